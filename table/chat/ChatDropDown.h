// The receiver chooser of the phrases tab: "to all" (receiver id "0") when broadcasting is
// allowed, then every other seated player in the seat map's order; the choice is shown on its
// button and read by the tab when it sends. It is rebuilt from the table's seats each time the
// chat opens, so a choice falls back to "to all" (or, without broadcasting, to the last listed
// player) then.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "rules/records/PlayerData.h"
#include "rules/records/SeatMap.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace zavik {

class ChatDropDown;

class ChatDtopDownItem : public engine::Behaviour {
public:
    static const char* ClassName() { return "ChatDtopDownItem"; }

    engine::Ref<engine::Text> ReceiverNameText;
    engine::Ref<zavik::ChatDropDown> ChatDropDown;

    void SetDestination(const std::string& receiverId, const std::string& receiverName);
    void OnClick();

    const std::string& ReceiverId() const { return _receiverId; }
    const std::string& ReceiverName() const { return _receiverName; }

private:
    std::string _receiverId;
    std::string _receiverName;
};

class ChatDropDown : public engine::Behaviour {
public:
    static const char* ClassName() { return "ChatDropDown"; }
    static constexpr const char* kToAll = "0";

    engine::Ref<engine::GameObject> Destinations;
    engine::Ref<engine::Text> ReceiverNameText;
    std::vector<engine::Ref<ChatDtopDownItem>> DestinationItems;
    bool AllowBroadcast = true;

    void Init(int playerPosition, const SeatMap<PlayerData>& seats, const std::optional<std::string>& recepientId);
    void SetDestination(const std::string& receiverId, const std::string& receiverName);
    void SwithDestinations();
    const std::string& GetReceiverId() const { return _receiverId; }
    const std::string& ReceiverName() const { return _receiverName; }

private:
    std::string _receiverId;
    std::string _receiverName;
};

}  // namespace zavik
