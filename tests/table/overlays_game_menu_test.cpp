// The in-game menu's settings: the skins offered, and picks that count once however often the
// settings were opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "rules/records/JoinResultDTO.h"
#include "support/EngineFixture.h"
#include "table/GameMenu.h"
#include "table/RecordingTableViews.h"
#include "table/ZavikGame.h"
#include "table/overlays_fixture.h"

namespace zavik::test {
namespace {

// Builds one catalogue entry from the fields that decide whether and where a skin is offered.
// Hidden outweighs Default and ownership, and a lower Priority comes earlier in the list.
ProductDescription Skin(const std::string& id, SkinType type, int priority, bool isDefault = false,
                        bool hidden = false) {
    ProductDescription skin;
    skin.Id = id;
    skin.Codename = "skin_" + id;
    skin.Type = static_cast<int>(type);
    skin.Priority = priority;
    skin.Default = isDefault;
    skin.Hidden = hidden;
    return skin;
}

// Writes the owned skins as JSON text and lets the record read it, so the tests use its own
// parsing. An id listed twice gives two entries, and an empty list gives an empty data array. Ids
// are inserted without escaping, so they must be free of quotes and backslashes.
UserSkinsDTO Owned(const std::vector<std::string>& ids) {
    std::string text = R"({"data":[)";
    for (std::size_t i = 0; i < ids.size(); ++i)
        text += (i ? "," : "") + std::string(R"({"skin_id":")") + ids[i] + R"(","series_num":0})";
    return UserSkinsDTO(text + "]}");
}

// An option field that only keeps its value and raises its event, as the menus' fields do.
class FakeOptionField final : public engine::Behaviour, public IOptionField {
public:
    std::vector<std::string> texts;
    int value = 0;
    engine::Event<int> changed;

    void SetTexts(const std::vector<std::string>& t) override { texts = t; }
    int Value() const override { return value; }
    // The new value is stored before the event is raised, so a listener that reads Value() already
    // sees it. Setting the value it already has raises nothing.
    void SetValue(int v) override {
        const int old = value;
        value = v;
        if (old != v) changed.Invoke(v);
    }
    engine::Event<int>& ValueChanged() override { return changed; }
};

class GameMenuTest : public EngineFixture {};

// Owning c, b, c and g shows all the rules at once. The default a joins them, g drops out as
// hidden, and c stays twice. Sorted by priorities 1, 3, 3 and 5 the result is b, c, c, a.
TEST_F(GameMenuTest, OfferedSkinsAreVisibleOnesOfTheTypeDefaultsAndOneEntryPerOwnedCopyByPriority) {
    // Each entry has its purpose: d is a default but hidden, f is visible but neither a default
    // nor owned in any case, and e is the only skin of the Table type.
    const std::vector<ProductDescription> catalogue = {
        Skin("a", SkinType::Deck, 5, true),        Skin("b", SkinType::Deck, 1),        Skin("c", SkinType::Deck, 3),
        Skin("d", SkinType::Deck, 0, true, true),  Skin("e", SkinType::Table, 0, true), Skin("f", SkinType::Deck, 2),
        Skin("g", SkinType::Deck, 4, false, true),
    };
    struct Case {
        const char* name;
        SkinType type;
        std::vector<std::string> owned;
        std::vector<std::string> offered;
    };
    const Case cases[] = {
        {"owns nothing", SkinType::Deck, {}, {"a"}},
        {"owns two, one twice, one hidden", SkinType::Deck, {"c", "b", "c", "g"}, {"b", "c", "c", "a"}},
        {"owned skin of the other type", SkinType::Table, {"b"}, {"e"}},
        {"unknown owned id", SkinType::Deck, {"zz"}, {"a"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> ids;
        for (const ProductDescription& skin : GameMenu::GetSkins(c.type, Owned(c.owned), catalogue))
            ids.push_back(skin.Id);
        EXPECT_EQ(ids, c.offered) << c.name;
    }
}

// Opening the settings hooks the menu to the field's event. If closing did not undo that, the
// three openings and the fourth below would make a single pick sort the hand several times, so the
// test counts the sorts.
TEST_F(GameMenuTest, OpeningTheSettingsAgainNeverMakesOnePickCountTwice) {
    auto* game = engine::GameObject::Create("ZavikGame")->AddComponent<ZavikGame>();
    game->GameplayContent = engine::GameObject::Create("GameplayContent");
    CountingChannel channel;
    game->ChannelOverride = &channel;
    RecordingTableViews views(*game);
    CommandDTO snapshot;
    snapshot.Command = Command::update_game;
    snapshot.RoomSize = 2;
    snapshot.Position = 1;
    snapshot.GamePhase = GamePhase::Action;
    snapshot.DeckSize = 36;
    for (int seat = 1; seat <= 2; ++seat) {
        PlayerData player;
        player.Position = seat;
        player.Id = "user" + std::to_string(seat);
        snapshot.PositionPlayer.Set(seat, player);
    }
    // The snapshot is captured by value, so it must be complete at this point; later changes to
    // the local variable would not reach the game. The callback is in place before the join, which
    // leads to the first snapshot request.
    channel.onUpdateGame = [game, snapshot] { game->UpdateGame(snapshot); };
    game->SetGameId(false, "g1", "", true, 0, 0);
    game->StartInitialization();
    game->JoinResult(JoinResultDTO(true, std::nullopt));
    // The sort is checked on the main player's hand, so the test stops here if the table never got
    // one.
    ASSERT_NE(game->MainHand(), nullptr);

    GamePreferences* preferences = Managers::Preferences();
    ASSERT_NE(preferences, nullptr);
    preferences->SetUserSkins(Owned({}));
    // Gives a known starting order. The openings must show this value in the field and leave it
    // stored as it is.
    preferences->SetCurrentHandSort(HandSort::ByRank);

    engine::GameObject* settings = engine::GameObject::Create("ContentSettings");
    // The object is kept inactive while it is put together, so the menu has its sort field
    // assigned before the settings open for the first time.
    settings->SetActive(false);
    auto* sortField = settings->AddComponent<FakeOptionField>();
    auto* menu = settings->AddComponent<GameMenu>();
    menu->HandSortDropdown = sortField;

    // Each pass opens and closes the settings once, and the field must show the stored order every
    // time.
    for (int opening = 0; opening < 3; ++opening) {
        settings->SetActive(true);
        EXPECT_EQ(sortField->value, static_cast<int>(HandSort::ByRank));
        settings->SetActive(false);
    }
    EXPECT_EQ(preferences->CurrentHandSort(), HandSort::ByRank);  // filling stored nothing
    // Clears out whatever the openings logged, so the count below belongs to the one pick.
    views.Log->Clear();

    // This is the fourth opening, and the settings stay open for the pick. Only a changed value
    // raises the event, so the order chosen has to differ from ByRank.
    settings->SetActive(true);
    sortField->SetValue(static_cast<int>(HandSort::BySuitInv));
    EXPECT_EQ(preferences->CurrentHandSort(), HandSort::BySuitInv);
    EXPECT_EQ(views.Log->Count("S2v0.Hand.Sort()"), 1);

    // A value outside the orders changes nothing.
    views.Log->Clear();
    // The handler is called directly, past the field, with one value below the valid range and one
    // above it. Neither may be stored or cause a sort.
    for (int bad : {-1, 6}) menu->OnSortChanged(bad);
    EXPECT_EQ(preferences->CurrentHandSort(), HandSort::BySuitInv);
    EXPECT_EQ(views.Log->Count("S2v0.Hand.Sort()"), 0);
}

}  // namespace
}  // namespace zavik::test
