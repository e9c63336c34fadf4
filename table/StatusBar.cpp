/*
 * Builds the container for the status messages and turns game events into lines in it. The Spawn
 * methods for events choose a translation term and its arguments, SpawnTerm translates and formats
 * them, and Spawn creates an item from the prefab and activates it. The bar keeps no list of its
 * items, as each one removes itself. A single instance is held in a static reference, and names
 * come from the table controller when there is one.
 */
#include "table/StatusBar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/text/Localization.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "table/StatusBarItem.h"
#include "table/ZavikGame.h"

namespace zavik {

StatusBar* StatusBar::Build(engine::Transform* parent, engine::Vec2 center, float width) {
    engine::GameObject* object = engine::GameObject::CreateUI("StatusBar", parent);
    auto* rect = static_cast<engine::RectTransform*>(object->transform());
    rect->SetAnchors(engine::Vec2(0.5f, 0.5f), engine::Vec2(0.5f, 0.5f));
    // With the pivot at the top middle, `center` is where the top edge sits, and the items stack
    // down from there.
    rect->SetPivot(engine::Vec2(0.5f, 1));
    rect->SetAnchoredPosition(center);
    rect->SetSizeDelta(engine::Vec2(width, StatusBarItem::kHeight * 4));
    auto* layout = object->AddComponent<engine::VerticalLayoutGroup>();
    layout->childAlignment = engine::ChildAlignment::UpperCenter;
    layout->spacing = 4;
    // Without forced expansion the items keep their own size instead of being spread over the
    // container.
    layout->childForceExpandWidth = false;
    layout->childForceExpandHeight = false;
    auto* bar = object->AddComponent<StatusBar>();
    bar->Root = rect;
    bar->ItemPrefab = StatusBarItem::MakePrefab(width);
    return bar;
}

void StatusBar::Awake() {
    // The first bar to awake keeps the instance; a later one removes its whole object.
    if (_instance && _instance.Get() != this) {
        engine::Log::Warning("StatusBar: a second status line in the scene is removed");
        engine::Object::Destroy(gameObject());
        return;
    }
    _instance = this;
}

void StatusBar::OnDestroy() {
    // The check keeps a removed second bar from clearing the reference to the first.
    if (_instance.Get() == this) _instance = nullptr;
}

std::string StatusBar::PlayerName(int position) {
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->GetPositionPlayerName(position) : std::string("Player");
}

std::string StatusBar::MainPlayerName() {
    ZavikGame* game = ZavikGame::Instance();
    return game ? game->GetMainPlayerName() : std::string("Player");
}

void StatusBar::SpawnGoHit(const std::string& otherName) {
    SpawnTerm("GamePlay/StatusBar/GoHit0", {MainPlayerName(), otherName});
}

void StatusBar::SpawnGoCover() {
    SpawnTerm("GamePlay/StatusBar/GoHit0", {MainPlayerName()});
}

void StatusBar::SpawnGoPass() {
    SpawnTerm("GamePlay/StatusBar/GoHit0", {MainPlayerName()});
}

void StatusBar::SpawnGoBeaten() {
    SpawnTerm("GamePlay/StatusBar/GoHit0", {MainPlayerName()});
}

void StatusBar::SpawnGoGrab() {
    SpawnTerm("GamePlay/StatusBar/GoHit0", {MainPlayerName()});
}

void StatusBar::SpawnGoReady() {
    SpawnTerm(std::string("GamePlay/StatusBar/GoReady") + "0", {MainPlayerName()});
}

void StatusBar::SpawnJoin(int position, int bet) {
    ZavikGame* game = ZavikGame::Instance();
    // Without a controller the term for other players is used, with "Player" as the name.
    const bool main = game && game->IsMainPlayer(position);
    SpawnTerm(main ? "GamePlay/StatusBar/JoinMain" : "GamePlay/StatusBar/JoinOther", {PlayerName(position), bet});
}

void StatusBar::SpawnTrump(CardSuit trumpSuit) {
    engine::Localization& localization = engine::Localization::Instance();
    // The suit's name is itself a translation, looked up by CardSuitName and then inserted into
    // the trump line.
    const std::string suit =
        localization.GetTranslation(std::string("Enum/Suit/") + std::string(CardSuitName(trumpSuit)));
    SpawnTerm("GamePlay/StatusBar/Trump", {suit});
}

void StatusBar::SpawnTerm(const std::string& term, const std::vector<FormatArg>& args) {
    const std::string text = StringFormat::Format(engine::Localization::Instance().GetTranslation(term), args);
    // The right-to-left fix comes after formatting so that it covers the inserted names too.
    Spawn(StringExtended::FixRTLFormat(text));
}

void StatusBar::Spawn(const std::string& message) {
    engine::RectTransform* root = Root.Get();
    if (!root) {
        engine::Log::Error("StatusBar: no container for the message");
        return;
    }
    engine::GameObject* item = ItemPrefab.Instantiate(root);
    if (!item) return;
    item->transform()->SetLocalScale(engine::Vec3(1, 1, 1));
    // The newest message goes below the earlier ones, since the layout group follows sibling
    // order.
    item->transform()->SetAsLastSibling();
    if (auto* component = item->GetComponent<StatusBarItem>()) {
        if (engine::Text* label = component->MainLabel.Get()) {
            label->SetText(message);
            label->SetRightToLeft(engine::Localization::Instance().IsRight2Left());
        }
    }
    // Activation comes last: the prefab builds its items inactive, so the text is in place before
    // the item's life starts.
    item->SetActive(true);
}

}  // namespace zavik
