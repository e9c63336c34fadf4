// Switches the rating tab between its new-game look and its continue look: the continue look
// while the user has a rating game running. A left game is judged against the current games as
// they were before the leave, through CurrentGamesList's GameLeaving.
#pragma once

#include "backend/records/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace zavik {

class RatingCurrentState : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> ContinueState;
    engine::Ref<engine::GameObject> NewState;

    bool IsContinueShown() const { return _continueShown; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetContinue(bool shown);

    bool _continueShown = false;
    engine::Connection _joined;
    engine::Connection _leaving;
};

}  // namespace zavik
