/*
 * Builds the slide-in and slide-out of the search panel as timed tweens on one shared sequence.
 * PlayShow and PlayHide each kill the running sequence before filling a new one, so the two never
 * move the same parts at once. PlayShow sets the start pose itself, which undoes what an earlier
 * hide left behind. Parts that are unset or destroyed are skipped, and the rest still play.
 */
#include "table/SearchPanelAnimations.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/uikit/UiKit.h"

namespace zavik {

using engine::Ease;
using engine::Tweens::AnchorPosX;

// Width of the first active canvas, or the reference width when there is none, so the slides have
// a distance even without a canvas.
float SearchPanelAnimations::ScreenWidth() {
    const auto& canvases = engine::Canvas::ActiveCanvases();
    return canvases.empty() ? engine::Canvas::kReferenceWidth : canvases.front()->size().x;
}

void SearchPanelAnimations::PlayShow() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    if (engine::GameObject* content = Content.Get()) content->SetActive(true);
    const float w = ScreenWidth(), d = _duration, t = _delay;
    // The start pose is set at once, not tweened: a hide leaves the titles at -w and the groups at
    // alpha 0. Titles keep their own height.
    for (engine::RectTransform* title : {TopPanelTitle.Get(), BotPanelTitle.Get()})
        if (title) title->SetAnchoredPosition(engine::Vec2(w, title->anchoredPosition().y));
    for (engine::RectTransform* panel : {TopPanel.Get(), BotPanel.Get()})
        if (panel) panel->SetAnchoredPosition(engine::Vec2(w, 0));
    for (engine::CanvasGroup* group : {TopGroup.Get(), BotGroup.Get()})
        if (group) group->SetAlpha(1);
    if (engine::RectTransform* background = Background.Get()) background->SetSizeDelta(engine::Vec2(0, 4));

    // With a duration of 2 and a delay of 0.3, the top panel moves from 5.3 to 6.3 and its title
    // starts at 6.55; the bottom panel moves from 5.8 to 6.8 and its title starts at 7.05. Each
    // title is a child of its panel in the built scene, so it begins its own slide once the panel
    // stands still.
    if (engine::RectTransform* r = TopPanel.Get())
        _sequence.Insert(t + 2.5f * d, AnchorPosX(r, 0, 0.5f * d).SetEase(Ease::OutCubic));
    if (engine::RectTransform* r = TopPanelTitle.Get())
        _sequence.Insert(t + 3.125f * d, AnchorPosX(r, 0, d).SetEase(Ease::OutCubic));
    if (engine::RectTransform* r = BotPanel.Get())
        _sequence.Insert(t + 2.75f * d, AnchorPosX(r, 0, 0.5f * d).SetEase(Ease::OutCubic));
    if (engine::RectTransform* r = BotPanelTitle.Get())
        _sequence.Insert(t + 3.375f * d, AnchorPosX(r, 0, d).SetEase(Ease::OutCubic));
    if (engine::RectTransform* r = Background.Get())
        _sequence.Insert(t + 3.5f * d,
                         engine::Tweens::SizeDelta(r, engine::Vec2(0, 264), 0.5f * d).SetEase(Ease::OutCubic));
    _sequence.SetAutoKill(true);
    _sequence.Play();
}

void SearchPanelAnimations::PlayHide() {
    _sequence.Kill();
    _sequence = engine::Tweens::Sequence();
    const float w = ScreenWidth(), d = _duration;
    // The bottom half repeats the top's motion half a duration later: the top fades from 0.1 to
    // 3.1 and the bottom from 1.1 to 4.1. The background is not tweened; it disappears when the
    // content is switched off.
    if (engine::RectTransform* r = TopPanelTitle.Get())
        _sequence.Insert(0.1f, AnchorPosX(r, -w, d).SetEase(Ease::InCubic));
    if (engine::CanvasGroup* g = TopGroup.Get())
        _sequence.Insert(0.1f, engine::Tweens::Fade(g, 0, 1.5f * d).SetEase(Ease::InCubic));
    if (engine::RectTransform* r = BotPanelTitle.Get())
        _sequence.Insert(0.5f * d + 0.1f, AnchorPosX(r, -w, d).SetEase(Ease::InCubic));
    if (engine::CanvasGroup* g = BotGroup.Get())
        _sequence.Insert(0.5f * d + 0.1f, engine::Tweens::Fade(g, 0, 1.5f * d).SetEase(Ease::InCubic));
    // The callback holds its own Ref instead of this component, and looks the object up again when
    // it runs, as the content may be gone by then.
    const engine::Ref<engine::GameObject> content = Content;
    _sequence.OnComplete([content] {
        if (engine::GameObject* c = content.Get()) c->SetActive(false);
    });
    _sequence.SetAutoKill(true);
    _sequence.Play();
}

void SearchPanelAnimations::KillAnimations() {
    _sequence.Kill();
}

void SearchPanelAnimations::OnDestroy() {
    // At shutdown the tween system goes with the service holder; nothing is undone then.
    if (uikit::ShouldCleanUp()) _sequence.Kill();
}

}  // namespace zavik
