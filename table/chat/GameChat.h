// The table chat: it waits until the catalogue holds phrases and smiles (checking every 3 s for
// as long as the table exists), then, 1 s later, fills the phrases and smiles tabs once. The
// table controller moves the chat buttons through it. Cells read phrase texts from the chat list
// stored in the preferences, which it reads when the catalogue is ready.
#pragma once

#include <optional>
#include <string>

#include "backend/records/ChatListDTO.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"

namespace zavik {

class GameChatAnimations;
class PhrasesChatTab;
class SmilesChatTab;

class GameChat : public engine::Behaviour, public IGameChat {
public:
    static const char* ClassName() { return "GameChat"; }
    static constexpr float kCheckInterval = 3;
    static constexpr float kInitDelay = 1;

    engine::Ref<zavik::PhrasesChatTab> PhrasesChatTab;
    engine::Ref<zavik::SmilesChatTab> SmilesChatTab;
    engine::Ref<zavik::GameChatAnimations> GameChatAnimations;

    void CheckChatList();
    void Init();
    void LocateButtonsToBot() override;
    void LocateButtonsToTop() override;
    void MoveButtonsToTop() override;
    void MoveButtonsToBot() override;
    void Hide() override {}

    bool Initiated() const { return _initiated; }

    // The phrase a list cell shows for `codename`: the stored chat list's text ("?" for a phrase
    // it lacks); before any list is stored, the catalogue's text.
    static std::string LocalizedPhrase(const std::string& codename);

protected:
    void Awake() override;
    void Start() override;

private:
    bool _initiated = false;
    std::optional<ChatListDTO> _chatList;
    // The chat of the table shown now: the last one created.
    static inline engine::Ref<GameChat> _current;
};

}  // namespace zavik
