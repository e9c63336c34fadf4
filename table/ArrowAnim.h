// The hint arrow: a pointer at the control the main player should use next (confirm, grab, pass
// or the beaten button). Armed by the controller whenever such a control shows, it waits 9 s and
// then shows, with a status line for the pass, grab and beaten buttons. Any move or tap of the
// main player restarts the wait. The wait is a delayed call by name, so it runs in engine time and
// not at the match's speed-up.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "table/TableViews.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace zavik {

class ArrowAnim : public engine::Behaviour, public IArrowAnim {
public:
    static const char* ClassName() { return "ArrowAnim"; }

    static constexpr float kDelaySeconds = 9;

    // The arrow as the table shows it: a gold arrow at `center` of `parent` pointing down at the
    // option buttons, hidden until it shows.
    static ArrowAnim* Build(engine::Transform* parent, engine::Vec2 center);

    Command CurrentAction() const override { return _currentAction; }
    void SetAction(Command action) override { SetCurrentAction(action); }
    void SetCurrentAction(Command action) { _currentAction = action; }
    void SetDelay() override;
    void SetDelayIfOpen() override;
    void Hide() override;
    void Show();

    bool IsOpen() const { return _isOpen; }

    engine::Ref<engine::GameObject> Arrow;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void SetArrowShown(bool shown);

    bool _isOpen = false;
    float _delay = kDelaySeconds;
    Command _currentAction = Command::confirm;
};

}  // namespace zavik
