/*
 * Draws one status message and runs its whole life from a single tween sequence. MakePrefab
 * describes how the object is put together, Start launches PlayRise once the item is active, and
 * the sequence's completion destroys the object. Disabling the item ends it as well, so items are
 * never reused.
 */
#include "table/StatusBarItem.h"

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

engine::Prefab StatusBarItem::MakePrefab(float width) {
    // The width is captured by value because the builder runs later, whenever an item is
    // instantiated.
    return engine::Prefab("StatusBarItem", [width](engine::Transform* parent) {
        engine::GameObject* object = engine::GameObject::CreateUI("StatusBarItem", parent);
        // Built inactive: the item comes alive (and starts its life) when the line activates it.
        object->SetActive(false);
        auto* rect = static_cast<engine::RectTransform*>(object->transform());
        rect->SetSizeDelta(engine::Vec2(width, kHeight));
        auto* plate = object->AddComponent<engine::Image>();
        plate->SetSprite(engine::GeneratedArt::Panel(12, 0xFFFFFFFF));
        plate->type = engine::Image::Type::Sliced;
        plate->SetColor(engine::Color(0.07f, 0.12f, 0.10f, 0.78f));
        plate->raycastTarget = false;

        engine::GameObject* labelObject = engine::GameObject::CreateUI("Label", object->transform());
        auto* labelRect = static_cast<engine::RectTransform*>(labelObject->transform());
        labelRect->SetAnchors(engine::Vec2(0, 0), engine::Vec2(1, 1));
        // The label is stretched over the plate and made 16 units narrower, so a strip 600 wide
        // leaves 584 for the text.
        labelRect->SetSizeDelta(engine::Vec2(-16, 0));
        auto* label = labelObject->AddComponent<engine::Text>();
        label->SetFontSize(24);
        label->SetColor(engine::Color(0.95f, 0.95f, 0.92f, 1));
        label->SetAlignment(engine::TextAlignment::Center);
        label->SetRichText(false);
        label->raycastTarget = false;

        auto* item = object->AddComponent<StatusBarItem>();
        item->MainLabel = label;
        item->MainRect = rect;
        return object;
    });
}

void StatusBarItem::Start() {
    PlayRise();
}

// The rise takes the first 0.4 seconds, the fade starts at 2 seconds, and the item is destroyed at
// about 2.4. Only the text fades; the plate stays until the object goes.
void StatusBarItem::PlayRise() {
    _sequence.Kill();
    engine::RectTransform* rect = MainRect.Get();
    // The height must be zero before the tween starts, or there would be nothing to grow; the
    // width is kept.
    if (rect) rect->SetSizeDelta(engine::Vec2(rect->sizeDelta().x, 0));
    _sequence = engine::Tweens::Sequence();
    if (rect)
        _sequence.Insert(0, engine::Tweens::SizeDelta(rect, engine::Vec2(rect->sizeDelta().x, kHeight), kRiseSeconds));
    if (engine::Text* label = MainLabel.Get())
        _sequence.Insert(_liveTime, engine::Tweens::Fade(label, 0, kFadeSeconds));
    // A Ref rather than a raw pointer, since the object may already be destroyed when the sequence
    // completes.
    engine::Ref<engine::GameObject> self = gameObject();
    _sequence.OnComplete([self] {
        if (engine::GameObject* object = self.Get()) engine::Object::Destroy(object);
    });
    _sequence.SetAutoKill(true);
    _sequence.Play();
}

void StatusBarItem::OnDisable() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (!uikit::ShouldCleanUp()) return;
    _sequence.Kill();
    engine::Object::Destroy(gameObject());
}

}  // namespace zavik
