// One row of the option popup: a toggle and one layout per content type (coins, chips, players
// with icons or a dice range and a hint, text, bet with city, scale and league mark).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/EnumPickerData.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class SpriteAtlas;
class Text;
class Toggle;
}  // namespace engine

namespace zavik {

class EnumPickerItem : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> Toggle;
    engine::Ref<engine::Image> ToggleImage;
    // One object per content type, in the order of PickerContentType.
    std::vector<engine::Ref<engine::GameObject>> Contents;
    engine::Ref<engine::Text> Value0;
    engine::Ref<engine::Text> Value1;
    engine::Ref<engine::Text> Value2;
    engine::Ref<engine::Text> ValueDice2;
    engine::Ref<engine::Text> Hint2;
    std::vector<engine::Ref<engine::GameObject>> Icons2;
    engine::Ref<engine::RectTransform> ContainerNormal2;
    engine::Ref<engine::RectTransform> ContainerDice2;
    engine::Ref<engine::Text> Value3;
    engine::Ref<engine::Text> Value4Amount;
    engine::Ref<engine::Text> Value4Rating;
    engine::Ref<engine::Text> Value4City;
    engine::Ref<engine::Image> Value4League;
    std::shared_ptr<engine::SpriteAtlas> LeagueAtlas;

    void SetData(const EnumPickerData::EnumPickerDataItem& item);
    void SetPlayersData(const EnumPickerData::EnumPickerDataItem& item);

    bool IsOn() const;
    void SetIsOn(bool on);
};

}  // namespace zavik
