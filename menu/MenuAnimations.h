// The menu's transitions, reached from anywhere as MenuAnimations::Instance(): the first instance
// of a scene serves, a later one removes itself when it wakes. Each operation hands its road to
// the scene's StartGameAnim. The start-up road holds the menu back behind the start screen with
// StartAppMenu and brings it in with ShowMenu.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace zavik {

class StartGameAnim;

class MenuAnimations : public engine::Behaviour {
public:
    static MenuAnimations* Instance() { return _instance.Get(); }

    // An object hidden by StartAppMenu and shown by ShowMenu besides the menu's own elements
    // (optional).
    engine::Ref<engine::GameObject> MenuRoot;
    engine::Ref<zavik::StartGameAnim> StartGameAnim;

    void StartAppMenu();
    void ShowMenu();
    void StartRatingGame();
    void StartSingleGame();
    void CreateRoom();
    void JoinRoom();
    void ForceFromMainMenu();
    void ForceFromGame();
    void RestartGame();
    void ForceShowStatistics();
    void ForceShowFriends();

    static void ResetForTests() { _instance.Reset(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    zavik::StartGameAnim* Anim(const char* operation) const;

    static inline engine::Ref<MenuAnimations> _instance;
};

}  // namespace zavik
