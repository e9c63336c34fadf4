/*
 * Fills a fixed set of rows from a list of options, opens the popup from the caller's rect, and on
 * OK passes the chosen index to the stored callback. Row i stands for option i both when filling
 * and when answering, so a row's position in Items is the answer itself.
 */
#include "menu/EnumPicker.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/popups/PopupAnim.h"
#include "foundation/text/StringExtended.h"
#include "menu/EnumPickerItem.h"

namespace zavik {

void EnumPicker::SetData(const std::string& titleTerm, engine::RectTransform* sourceRect, int currentValue,
                         const std::vector<EnumPickerData::EnumPickerDataItem>& data,
                         std::function<void(int)> callback) {
    _callback = std::move(callback);
    if (engine::Text* title = Title.Get()) {
        const bool rightToLeft = engine::Localization::Instance().IsRight2Left();
        title->SetText(StringExtended::FixRTLFormat(engine::Localization::Instance().GetTranslation(titleTerm)));
        title->SetRightToLeft(rightToLeft);
        title->SetHorizontalAlignment(rightToLeft ? engine::HorizontalAlignment::Right
                                                  : engine::HorizontalAlignment::Left);
    }
    for (std::size_t i = 0; i < Items.size(); ++i) {
        EnumPickerItem* row = Items[i].Get();
        if (row == nullptr) continue;
        // Rows are reused between fields: with 5 rows and 3 options, rows 3 and 4 are switched
        // off, and a later, longer list switches them on again.
        if (i >= data.size()) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        row->SetData(data[i]);
        row->SetIsOn(static_cast<int>(i) == currentValue);
    }
    if (zavik::FromCellPopupAnim* anim = FromCellPopupAnim.Get()) anim->Show(sourceRect);
}

void EnumPicker::OnClickOk() {
    int chosen = 0;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        EnumPickerItem* row = Items[i].Get();
        // SetData does not uncheck the rows it hides, so a toggle may still be on from an earlier,
        // longer list; only active rows count.
        if (row != nullptr && row->gameObject()->activeSelf() && row->IsOn()) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    if (_callback) _callback(chosen);
}

void EnumPicker::HideImmediately() {
    if (zavik::FromCellPopupAnim* anim = FromCellPopupAnim.Get()) anim->HideImmediately();
}

}  // namespace zavik
