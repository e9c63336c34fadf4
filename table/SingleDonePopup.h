// The popup that ends an offline game: it records the finishing place in the local statistics and
// shows the totals, a pie of the wins and one bar per place (places 1 to 5, then the losses), the
// bars growing one after another once the popup is shown.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "table/TableViews.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class WarningPopupAnim;

class SingleDonePopup : public engine::Behaviour, public ISingleDonePopup {
public:
    static const char* ClassName() { return "SingleDonePopup"; }
    static constexpr int kBars = 6;
    static constexpr float kMinHeight = 16;
    static constexpr float kMaxHeight = 128;
    static constexpr float kFirstBarStart = 0.25f;
    static constexpr float kBarStep = 0.25f;
    static constexpr float kBarGrowth = 0.7f;

    engine::Ref<zavik::WarningPopupAnim> PopupAnim;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Message;
    engine::Ref<engine::Image> PieChart;
    engine::Ref<engine::Text> GamesCount;
    engine::Ref<engine::Text> WinsCount;
    engine::Ref<engine::Text> LoosesCount;
    std::array<engine::Ref<engine::RectTransform>, kBars> PlacesColumns;
    std::array<engine::Ref<engine::Text>, kBars> PlacesCounts;

    void Show(int place, int zavikPlace, float delay) override;
    void PlayShow();
    void PrepareNewGame();
    void Hide();
    void HideImmediately() override;

    // "count(percent%)", the percentage of `total` rounded to the nearest whole, halves to even.
    static std::string CountWithShare(int count, int total);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void KillSequence();

    engine::Sequence _sequence;
};

}  // namespace zavik
