// The one option popup of the menus. A field hands it its title, the rect to grow from, the
// current index, the options and a callback; each call replaces the callback, so only the field
// that opened it last hears the answer. Options beyond its rows are not shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "menu/EnumPickerData.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace zavik {

class EnumPickerItem;
class FromCellPopupAnim;

class EnumPicker : public engine::Behaviour {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<zavik::FromCellPopupAnim> FromCellPopupAnim;
    std::vector<engine::Ref<EnumPickerItem>> Items;

    void SetData(const std::string& titleTerm, engine::RectTransform* sourceRect, int currentValue,
                 const std::vector<EnumPickerData::EnumPickerDataItem>& data, std::function<void(int)> callback);
    // Answers the index of the first checked row, 0 when none is checked.
    void OnClickOk();
    void HideImmediately();

private:
    std::function<void(int)> _callback;
};

}  // namespace zavik
