// The scene's one popup registry: opens and closes popups by PopupType and keeps the open count
// (a plain counter, not a set: showing one popup twice counts two) with its change event.
// The first controller of a scene becomes Instance; a second one destroys itself. Instance reads
// empty once its scene is gone, so the next scene's controller takes over.
#pragma once

#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "foundation/popups/PopupType.h"

namespace zavik {

class SimplePopup;

class PopupController : public engine::Behaviour {
public:
    static PopupController* Instance() { return _instance.Get(); }

    // In scene order; the first popup of a type wins.
    std::vector<engine::Ref<SimplePopup>> Popups;
    engine::Event<int> ShowCountChanged;

    void ShowPopup(zavik::PopupType type);
    void ShowPopup(zavik::PopupType type, const std::any& args);
    void HidePopup(zavik::PopupType type);
    void HideImmediatelyPopup(zavik::PopupType type);
    void ShowImmediatelyPopup(zavik::PopupType type);
    void HideAllPopupsImmideately();
    SimplePopup* FindPopup(zavik::PopupType type) const;

    int ShowCount() const { return _showedCount; }
    // A negative value is ignored; any other is stored and raised, even when unchanged.
    void SetShowCount(int value);

    static void ResetForTests() { _instance.Reset(); }

protected:
    void Awake() override;

private:
    static inline engine::Ref<PopupController> _instance;
    int _showedCount = 0;
};

}  // namespace zavik
