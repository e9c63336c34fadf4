/*
 * Builds three captioned picker fields into the in-game menu's settings panel and joins them to
 * the table's code through two small adapters. PickerOptionField passes option-field calls on to
 * an EnumPickerData, and PickerPopupCloser passes the closing call on to the popup. The rows are
 * built first, then the hand orders are filled in, then the GameMenu is added and wired to the
 * rows. A click on a field opens the shared popup, and a changed index is announced through the
 * field's OnValueChanged.
 */
#include "menu/GameMenuSettings.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/records/HandSort.h"
#include "foundation/text/LocalizedFormatLabel.h"
#include "foundation/uikit/SceneBuild.h"
#include "menu/EnumPicker.h"
#include "menu/EnumPickerData.h"
#include "table/GameMenu.h"

namespace zavik {

void PickerOptionField::SetTexts(const std::vector<std::string>& texts) {
    EnumPickerData* field = Field.Get();
    if (!field) return;
    // Only the options are replaced. The chosen index stays, and the label is drawn again from the
    // new text at that index.
    field->Items.clear();
    for (const std::string& text : texts) {
        EnumPickerData::EnumPickerDataItem item;
        item.ContentType = EnumPickerData::PickerContentType::Text;
        item.Text = text;
        item.Localize = false;
        field->Items.push_back(item);
    }
    field->UpdateCurrentValue();
}

int PickerOptionField::Value() const {
    const EnumPickerData* field = Field.Get();
    return field ? field->Value() : 0;
}

void PickerOptionField::SetValue(int value) {
    if (EnumPickerData* field = Field.Get()) field->SetValue(value);
}

engine::Event<int>& PickerOptionField::ValueChanged() {
    EnumPickerData* field = Field.Get();
    // Without a field the caller still gets a real event to subscribe to, one that nothing here
    // raises. The reference points into the field or this object, so it must not be used after its
    // owner is gone.
    return field ? field->OnValueChanged : _none;
}

void PickerPopupCloser::HideImmediately() {
    if (EnumPicker* picker = Picker.Get()) picker->HideImmediately();
}

namespace {

using engine::Color;
using engine::Vec2;

const Color kText{0.95f, 0.95f, 0.92f, 1};
const Color kInk{0.08f, 0.1f, 0.09f, 1};
const Color kField{0.96f, 0.93f, 0.85f, 1};

using uikit::AddText;
using uikit::MakeRect;

PickerOptionField* BuildRow(engine::Transform* parent, const std::string& name, const std::string& captionTerm, float y,
                            EnumPicker* picker) {
    // The offset 62 is half of the field's height of 80 plus half of the caption's 44; a change to
    // either height needs a new offset.
    engine::GameObject* caption = MakeRect(name + "Caption", parent, Vec2(0, y + 62), Vec2(600, 44));
    engine::Text* captionText = AddText(caption, 30, kText);
    captionText->SetBold(true);
    auto* localized = caption->AddComponent<LocalizedFormatLabel>();
    localized->FormatTerm = captionTerm;
    localized->Label = captionText;
    localized->FixHAlignment = false;
    localized->SetArgs({});

    engine::GameObject* fieldObject = MakeRect(name, parent, Vec2(0, y), Vec2(560, 80));
    auto* body = fieldObject->AddComponent<engine::Image>();
    // The panel is drawn white so that the tint set next gives the field its colour.
    body->SetSprite(engine::GeneratedArt::Panel(24, 0xFFFFFFFF));
    body->SetColor(kField);
    body->type = engine::Image::Type::Sliced;
    auto* button = fieldObject->AddComponent<engine::Button>();
    auto* field = fieldObject->AddComponent<EnumPickerData>();
    field->TitleTerm = captionTerm;
    field->EnumPicker = picker;
    field->AnimationSourceRect = static_cast<engine::RectTransform*>(fieldObject->transform());
    engine::GameObject* value = MakeRect("CurrentValue", fieldObject->transform(), Vec2(0, 0), Vec2(520, 70));
    field->CurrentValue = AddText(value, 32, kInk);
    field->CurrentValue->SetBold(true);
    // No connection is stored for the click handler, so it captures a Ref and tests it before
    // using the field.
    engine::Ref<EnumPickerData> ref(field);
    button->onClick
        .Subscribe([ref] {
            if (ref) ref->Pick();
        })
        .Release();

    auto* option = fieldObject->AddComponent<PickerOptionField>();
    option->Field = field;
    return option;
}

}  // namespace

void BuildGameMenuSettings(GameMenuAnimations& menu, EnumPicker* picker) {
    engine::CanvasGroup* content = menu.ContentSettings.Get();
    if (!content) return;
    engine::GameObject* contentObject = content->gameObject();
    engine::Transform* parent = contentObject->transform();
    PickerOptionField* table = BuildRow(parent, "BackgroundDropdown", "GamePlay/Menu/Table", 180, picker);
    PickerOptionField* deck = BuildRow(parent, "DeckTypeDropdown", "GamePlay/Menu/Deck", 0, picker);
    PickerOptionField* sort = BuildRow(parent, "HandSortDropdown", "GamePlay/Menu/HandSort", -180, picker);
    // The options follow the order of kHandSortNames, so the picked index is a position in that
    // table. The label is not refreshed here; the field does that itself when it starts. The table
    // and deck fields are left without options here.
    if (EnumPickerData* field = sort->Field.Get()) {
        for (const auto& entry : kHandSortNames) {
            EnumPickerData::EnumPickerDataItem item;
            item.ContentType = EnumPickerData::PickerContentType::Text;
            item.Text = std::string("GamePlay/Menu/HandSort/") + std::string(entry.name);
            item.Localize = true;
            field->Items.push_back(item);
        }
    }
    // The handler runs each time the settings open, with the fields already in place.
    const bool wasActive = contentObject->activeSelf();
    // Switched off while the component is added and wired, so it does not become active with empty
    // dropdown refs. Restoring wasActive rather than true keeps a closed panel closed.
    contentObject->SetActive(false);
    auto* gameMenu = contentObject->AddComponent<GameMenu>();
    gameMenu->BackgroundDropdown = table;
    gameMenu->DeckTypeDropdown = deck;
    gameMenu->HandSortDropdown = sort;
    contentObject->SetActive(wasActive);

    if (picker) {
        auto* closer = picker->gameObject()->AddComponent<PickerPopupCloser>();
        closer->Picker = picker;
        menu.Picker = closer;
    }
}

}  // namespace zavik
