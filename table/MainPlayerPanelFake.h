// The still copy of the main player's panel that stands above the in-game menu's veil: when the
// menu opens it takes the live panel's look (pictures, texts, which blocks and buttons show) and
// fades in over 0.1667 s; it fades out the same way when the menu closes. Every pair of copy and
// source is optional; a pair with either side missing is skipped.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/GameMenuAnimations.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace zavik {

class SpriteNormalizer;

class MainPlayerPanelFake : public engine::Behaviour, public IMainPlayerPanelFake {
public:
    static const char* ClassName() { return "MainPlayerPanelFake"; }

    static constexpr float kFadeDuration = 0.1667f;

    void CopyState();
    void Show() override;
    void Hide() override;
    void HideImmediately();

    engine::Ref<engine::CanvasGroup> CanvasGroup;
    engine::Ref<SpriteNormalizer> Avatar;

    engine::Ref<engine::Image> LeagueFrame, LeagueFrameRef;
    engine::Ref<engine::Image> LeagueMark, LeagueMarkRef;
    engine::Ref<engine::GameObject> LeagueMarkGO, LeagueMarkGORef;
    engine::Ref<engine::GameObject> LeagueMarkShadowGO, LeagueMarkShadowGORef;
    engine::Ref<engine::GameObject> GlowGO, GlowGORef;
    engine::Ref<engine::Image> Glow, GlowRef;
    engine::Ref<engine::Text> Username, UsernameRef;
    engine::Ref<engine::Text> RatingValue, RatingValueRef;
    engine::Ref<engine::Text> CoinsValue, CoinsValueRef;
    engine::Ref<engine::Text> ChipsValue, ChipsValueRef;
    engine::Ref<engine::GameObject> CoinsContainer, CoinsContainerRef;
    engine::Ref<engine::GameObject> ChipsContainer, ChipsContainerRef;
    engine::Ref<engine::GameObject> LostControlLabel, LostControlLabelRef;
    engine::Ref<engine::GameObject> PassButton, PassButtonRef;
    engine::Ref<engine::GameObject> BeatenButton, BeatenButtonRef;
    engine::Ref<engine::GameObject> ConfirmButton, ConfirmButtonRef;

protected:
    void OnDestroy() override;

private:
    void FadeTo(float alpha);

    engine::Sequence _sequence;
};

}  // namespace zavik
