// A speech balloon at a seat: the seat's chat balloon (phrases sent at the table) and its words
// balloon (ready, grab, pass, beaten). A transient balloon grows in, stays three seconds, fades
// and hides itself six seconds after it began; a permanent one stays until it is hidden. Its
// sequences run at 1 / ZavikGame::TimeScale, so they speed up with the table.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/SeatParts.h"

namespace engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class BalloonPhraseAnimator : public engine::Behaviour, public IBalloonPhrase {
public:
    static const char* ClassName() { return "BalloonPhraseAnimator"; }
    // The width of a balloon whose labels measure nothing.
    static constexpr float kEmptyWidth = 170;
    // A transient balloon hides itself this long after its delay.
    static constexpr float kTransientLife = 6;

    engine::Ref<engine::RectTransform> BalloonsRect;
    engine::Ref<engine::CanvasGroup> AlphaGroup;
    engine::Ref<engine::Text> TextMesh1;  // the receiver's name
    engine::Ref<engine::Text> TextMesh2;  // the phrase
    engine::Ref<engine::GameObject> Container;
    float StartRectWidth = 55;
    float AdditionalEndRectWidth = 90;

    void Show(const std::string& name, const std::string& message, bool permanent, float delay) override;
    void ShowPremanent(const std::string& name, const std::string& message) override;
    void ShowPremanentWithDelay();
    void Hide(bool ignoreShowedPermanently, bool fast) override;
    void SetDefaultState() override;

    bool ShowedPermanently() const { return _showedPermanently; }
    const engine::Sequence& CurrentSequence() const { return _sequence; }

    BalloonPhraseAnimator();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Sequence _sequence;
    bool _showedPermanently = false;
    bool _isFirstShow = true;
    std::string _name;
    std::string _message;
};

// The ease both balloons use: flat at both ends, 3t^2 - 2t^3.
float BalloonDefaultCurve(float time, float duration, float, float);

}  // namespace zavik
