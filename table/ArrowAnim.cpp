/*
 * Shows a hint arrow once a delay has run out, together with a status bar message for the current
 * action. SetDelay opens the hint and schedules Show, SetDelayIfOpen restarts the wait, and Hide
 * ends both. The open flag covers the waiting time as well as the time the arrow is visible.
 */
#include "table/ArrowAnim.h"

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "foundation/uikit/UiKit.h"
#include "table/StatusBar.h"

namespace zavik {

ArrowAnim* ArrowAnim::Build(engine::Transform* parent, engine::Vec2 center) {
    engine::GameObject* holder = engine::GameObject::CreateUI("HintArrow", parent);
    auto* holderRect = static_cast<engine::RectTransform*>(holder->transform());
    holderRect->SetAnchors(engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    holderRect->SetAnchoredPosition(center);
    holderRect->SetSizeDelta(engine::Vec2(72, 72));
    // The component sits on the holder and only the child graphic is toggled, so hiding the arrow
    // does not disable this behaviour and trigger OnDisable.
    auto* arrow = holder->AddComponent<ArrowAnim>();

    engine::GameObject* graphic = engine::GameObject::CreateUI("Arrow", holder->transform());
    auto* rect = static_cast<engine::RectTransform*>(graphic->transform());
    rect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
    rect->SetSizeDelta(engine::Vec2(0, 0));
    rect->SetLocalEulerAngles(engine::Vec3(0, 0, -90));
    auto* image = graphic->AddComponent<engine::Image>();
    image->SetSprite(engine::GeneratedArt::Icon(engine::IconKind::Arrow, 96));
    image->SetColor(engine::Color(0.93f, 0.72f, 0.25f, 1));
    image->raycastTarget = false;
    graphic->SetActive(false);
    arrow->Arrow = graphic;
    return arrow;
}

void ArrowAnim::Awake() {
    // The delayed calls find Show by this name, so it must match the one passed to Invoke and
    // CancelInvoke.
    RegisterInvoke("Show", &ArrowAnim::Show);
}

void ArrowAnim::SetArrowShown(bool shown) {
    if (engine::GameObject* arrow = Arrow.Get()) arrow->SetActive(shown);
}

void ArrowAnim::SetDelay() {
    // Repeated calls leave a running wait alone instead of pushing the hint back.
    if (_isOpen) return;
    _isOpen = true;
    CancelInvoke("Show");
    Invoke("Show", _delay);
}

void ArrowAnim::SetDelayIfOpen() {
    if (!_isOpen) return;
    SetArrowShown(false);
    // Without the cancel, the earlier call could still show the arrow before the new delay is
    // over.
    CancelInvoke("Show");
    Invoke("Show", _delay);
}

void ArrowAnim::Hide() {
    if (!_isOpen) return;
    CancelInvoke("Show");
    _isOpen = false;
    SetArrowShown(false);
}

void ArrowAnim::Show() {
    if (StatusBar* status = StatusBar::Instance()) {
        switch (_currentAction) {
            case Command::pass: status->SpawnGoPass(); break;
            case Command::grab: status->SpawnGoGrab(); break;
            case Command::fill: status->SpawnGoBeaten(); break;
            default: break;
        }
    }
    SetArrowShown(true);
}

void ArrowAnim::OnDisable() {
    if (uikit::ShouldCleanUp()) Hide();
}

}  // namespace zavik
