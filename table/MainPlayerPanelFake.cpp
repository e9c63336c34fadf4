/*
 * Copies the look of a live panel onto a still twin and fades that twin in and out. Show takes a
 * one-time snapshot through CopyState and then fades to 1, so later changes of the source stay
 * unseen until the next copy; Hide only fades. The fades share one _sequence, and each new one
 * stops the one before.
 */
#include "table/MainPlayerPanelFake.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace zavik {

namespace {

void CopySprite(const engine::Ref<engine::Image>& copy, const engine::Ref<engine::Image>& source) {
    if (copy && source) copy->SetSprite(source->sprite());
}

void CopyActive(const engine::Ref<engine::GameObject>& copy, const engine::Ref<engine::GameObject>& source) {
    // activeSelf reads the object's own switch, so an inactive parent on the source side does not
    // hide the copy.
    if (copy && source) copy->SetActive(source->activeSelf());
}

void CopyText(const engine::Ref<engine::Text>& copy, const engine::Ref<engine::Text>& source) {
    if (copy && source) {
        copy->SetText(source->text());
        // The direction flag goes with the text, or right-to-left text could be laid out the wrong
        // way.
        copy->SetRightToLeft(source->isRightToLeftText());
    }
}

}  // namespace

void MainPlayerPanelFake::CopyState() {
    CopySprite(LeagueFrame, LeagueFrameRef);
    CopySprite(LeagueMark, LeagueMarkRef);
    CopyActive(LeagueMarkGO, LeagueMarkGORef);
    CopyActive(LeagueMarkShadowGO, LeagueMarkShadowGORef);
    CopyActive(GlowGO, GlowGORef);
    if (Glow && GlowRef) Glow->SetColor(GlowRef->color());
    CopyText(Username, UsernameRef);
    CopyText(RatingValue, RatingValueRef);
    CopyText(CoinsValue, CoinsValueRef);
    CopyText(ChipsValue, ChipsValueRef);
    CopyActive(CoinsContainer, CoinsContainerRef);
    CopyActive(ChipsContainer, ChipsContainerRef);
    CopyActive(LostControlLabel, LostControlLabelRef);
    CopyActive(PassButton, PassButtonRef);
    CopyActive(BeatenButton, BeatenButtonRef);
    CopyActive(ConfirmButton, ConfirmButtonRef);
}

void MainPlayerPanelFake::FadeTo(float alpha) {
    // Stopped first so that two fades do not drive the same alpha at once.
    _sequence.Kill();
    engine::CanvasGroup* group = CanvasGroup.Get();
    if (!group) return;
    _sequence = engine::Tweens::Sequence();
    _sequence.Append(engine::Tweens::Fade(group, alpha, kFadeDuration).SetEase(engine::Ease::Linear));
    _sequence.SetAutoKill(true);
    _sequence.Play();
}

void MainPlayerPanelFake::Show() {
    CopyState();
    FadeTo(1);
}

void MainPlayerPanelFake::Hide() {
    FadeTo(0);
}

void MainPlayerPanelFake::HideImmediately() {
    // A fade still running would overwrite the zero alpha.
    _sequence.Kill();
    if (engine::CanvasGroup* group = CanvasGroup.Get()) group->SetAlpha(0);
}

void MainPlayerPanelFake::OnDestroy() {
    _sequence.Kill();
}

}  // namespace zavik
