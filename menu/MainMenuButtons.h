// The three play tabs of the main menu, stacked like cards: tab 1 the rating game, tab 2 the free
// rooms, tab 3 the single player. Choosing a tab slides and straightens the headers above it and
// grows its label; the header and label sequences are built once and replayed either way, so a
// change of mind halfway simply turns them round. The fly-in of the three containers when the
// menu comes and their fly-out before a game are rebuilt each time.
#pragma once

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/CubicBezier.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class ApplySafeArea;

class MainMenuButtons : public engine::Behaviour {
public:
    // Rest position, tilt and open position of each header.
    struct HeaderPlace {
        engine::Vec2 rest;
        float tilt;
        engine::Vec2 open;
    };
    static constexpr std::array<HeaderPlace, 3> kHeaderPlaces = {{
        {{4.0f, -86.0f}, -0.47f, {1.1f, 409.3f}},
        {{2.0f, -198.2f}, 0.98f, {12.0f, 315.0f}},
        {{0.5f, -307.8f}, -1.11f, {-7.1f, 219.0f}},
    }};
    static constexpr float kLabelSizeClosed = 34;
    static constexpr float kLabelSizeOpen = 44;

    engine::Ref<zavik::ApplySafeArea> SafeArea;
    engine::Ref<engine::RectTransform> TabContainer1;
    engine::Ref<engine::RectTransform> TabContainer2;
    engine::Ref<engine::RectTransform> TabContainer3;
    engine::Ref<engine::RectTransform> Tab1;
    engine::Ref<engine::RectTransform> Tab2;
    engine::Ref<engine::RectTransform> Tab3;
    engine::Ref<engine::Text> Label1;
    engine::Ref<engine::Text> Label2;
    engine::Ref<engine::Text> Label3;
    engine::Ref<engine::GameObject> Content1;
    engine::Ref<engine::GameObject> Content2;
    engine::Ref<engine::GameObject> Content3;

    engine::Color ActiveLabelColor{59 / 255.0f, 62 / 255.0f, 74 / 255.0f, 1.0f};
    engine::Color InactiveLabelColor{60 / 255.0f, 63 / 255.0f, 74 / 255.0f, 0.8f};
    float _duration = 0.25f;
    float _textDuration = 0.1f;

    void OpenTab1();
    void OpenTab2();
    void OpenTab3();
    void Show();
    void PrepareRatingGame(float delay);
    void PrepareSingleGame(float delay);
    void SetTabsDefaultState();

    int LastOpenedTab() const { return _lastOpenedTab; }
    const engine::Sequence& ShowSequence() const { return _sequenceShow; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void SetUpTab(int index);
    void Prepare(float delay, float y1, float y2, float y3);
    void PlayHeader(int index, bool forward);
    void PlayLabel(int index, bool forward);
    void PlaySound(const char* name);
    float SafeY();
    const engine::CubicBezier& Curve(int number);

    int _lastOpenedTab = -1;
    engine::Sequence& HeaderSequence(int index);
    engine::Sequence& LabelSequence(int index);

    engine::Sequence _sequence1;
    engine::Sequence _sequence2;
    engine::Sequence _sequence3;
    engine::Sequence _sequence1Label;
    engine::Sequence _sequence2Label;
    engine::Sequence _sequence3Label;
    engine::Sequence _sequenceShow;
    std::optional<engine::CubicBezier> _curve1, _curve2, _curve3, _curve4, _curve5, _curve6, _curve7;
};

}  // namespace zavik
