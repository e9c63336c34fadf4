/*
 * Builds a row for the pot history and fills it in one of two ways: Set for a player, SetEmpty for
 * a place still being searched for. The prefab's build function creates the parts and stores them,
 * with the four circle pictures, in the row's fields. Set and SetEmpty then only swap the picture
 * and the texts, so one row can be refilled as players come and go.
 */
#include "table/BankHistoryItemView.h"

#include <string>

#include "engine/assets/GeneratedArt.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "foundation/uikit/SceneBuild.h"

namespace zavik {

namespace {

engine::GameObject* Part(const std::string& name, engine::Transform* parent, engine::Vec2 center, engine::Vec2 size) {
    return uikit::MakeRect(name, parent, center, size);
}

engine::Text* Label(engine::GameObject* object, engine::TextAlignment alignment, engine::Color color) {
    return uikit::AddText(object, 24, color, alignment);
}

// Direction follows the current language, not the text itself, so a Latin name in a right-to-left
// language is also set right to left.
void ShowText(engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(StringExtended::FixRTLFormat(text));
    label->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
}

}  // namespace

engine::Prefab BankHistoryItemView::MakePrefab(float width) {
    // The width is captured by value because the build runs later, when the prefab is used.
    return engine::Prefab("BankHistoryItemView", [width](engine::Transform* parent) {
        constexpr float kHeight = 40;
        engine::GameObject* object = engine::GameObject::CreateUI("BankHistoryItemView", parent);
        // The row is returned inactive; whoever creates it has to switch it on.
        object->SetActive(false);
        static_cast<engine::RectTransform*>(object->transform())->SetSizeDelta(engine::Vec2(width, kHeight));
        auto* row = object->AddComponent<BankHistoryItemView>();
        // Places are offsets from the row's middle. At a width of 400 the circle's centre is at
        // -180, the name starts at -140 and the amount ends at 195.
        engine::GameObject* circle =
            Part("Circle", object->transform(), engine::Vec2(-width / 2 + 20, 0), engine::Vec2(24, 24));
        row->Circle = circle->AddComponent<engine::Image>();
        row->Circle->raycastTarget = false;
        row->UsernameText =
            Label(Part("Username", object->transform(), engine::Vec2(-20, 0), engine::Vec2(width - 160, kHeight)),
                  engine::TextAlignment::Left, engine::Color(0.95f, 0.95f, 0.92f, 1));
        row->AmountText =
            Label(Part("Amount", object->transform(), engine::Vec2(width / 2 - 55, 0), engine::Vec2(100, kHeight)),
                  engine::TextAlignment::Right, engine::Color(0.93f, 0.72f, 0.25f, 1));
        row->InGameCircle = engine::GeneratedArt::Circle(48, 0x3FAE6AFF);
        row->LeftCircle = engine::GeneratedArt::Circle(48, 0x6B6B6BFF);
        row->WaitCircle = engine::GeneratedArt::Circle(48, 0xEEB840FF);
        row->SearchCircle = engine::GeneratedArt::Circle(48, 0x5A7F96FF);
        return object;
    });
}

void BankHistoryItemView::Set(GameMode gameMode, const BankHistoryItem& bankHistoryItem, bool inGame, bool isConfirm) {
    // Having left outranks having confirmed: inGame false with isConfirm true still gives
    // LeftCircle.
    if (engine::Image* circle = Circle.Get())
        circle->SetSprite(!inGame ? LeftCircle : (isConfirm ? InGameCircle : WaitCircle));
    ShowText(UsernameText.Get(), bankHistoryItem.Username);
    if (engine::Text* amount = AmountText.Get())
        amount->SetText(
            std::to_string(gameMode == GameMode::Free ? bankHistoryItem.ChipsAmount : bankHistoryItem.CoinsAmount));
}

void BankHistoryItemView::SetEmpty() {
    if (engine::Image* circle = Circle.Get()) circle->SetSprite(SearchCircle);
    ShowText(UsernameText.Get(), engine::Localization::Instance().GetTranslation("GamePlay/Search/SearchPlaceholder"));
    // Clears the stake that an earlier Set may have left in the row.
    if (engine::Text* amount = AmountText.Get()) amount->SetText("");
}

}  // namespace zavik
