// The game tables' store over the backend's SQLite database: a stake is taken once and held for
// its room until it is given back, spent or refunded when the room is closed, and the rooms left
// without a table are settled.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "server/tables/TableStore.h"
#include "tables_server_fixture.h"

namespace zavik::test {
namespace {

using server::Database;

// Drives the table store through its public calls and checks the result in the rows it leaves
// behind. User and Room prepare the starting rows, partly with direct SQL, so that the amounts and
// phases a test begins from are exact. The store then moves stakes, closes rooms, settles ratings
// or sends gifts, while Balance, Held and Phase read single values back. Profile takes the longer
// way through the backend's request handler, which shows that the client is told the same as the
// database holds.
class TableStoreTest : public TablesServerFixture {
protected:
    // Sign-up goes through the server, then both balances are overwritten with 1000 so that
    // expected amounts do not depend on what a new account is given. The token is kept by user id
    // because Profile has to authenticate as that user.
    int64_t User(const std::string& name) {
        const auto [idText, jwt] = SignUp(name);
        const int64_t id = std::stoll(idText);
        tokens[id] = jwt;
        backend->WithDatabase([&](Database& d) {
            d.Prepare("UPDATE users SET coins = 1000, chips = 1000 WHERE id = ?1").Bind(1, id).Run();
        });
        return id;
    }
    // Only the phase varies. The row's own bet stays at 100 chips whatever amount a test later
    // passes to PayStake.
    int64_t Room(int phase) {
        return backend->WithDatabase([&](Database& d) {
            d.Prepare(
                 "INSERT INTO rooms (owner, gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, "
                 "chips_bet, coins_bet, private, game_phase, created_at) VALUES (1, 1, 3, 36, 0, 0, 0, 100, 0, 0, ?1, "
                 "0)")
                .Bind(1, phase)
                .Run();
            // Read in the same callback as the insert, before another insert can replace the id.
            return d.LastInsertId();
        });
    }
    int64_t Balance(int64_t user, const char* column) {
        return backend->WithDatabase([&](Database& d) {
            // A bound parameter can stand for a value but not for a column name, so the name is
            // joined into the text; callers pass literals. A missing user gives -1, which no test
            // expects as a balance.
            auto q = d.Prepare(std::string("SELECT ") + column + " FROM users WHERE id = ?1");
            q.Bind(1, user);
            return q.Step() ? q.Int(0) : int64_t{-1};
        });
    }
    // The result of Room is dereferenced unchecked, so the room must exist.
    int Phase(int64_t room) { return store->Room(room)->Phase; }
    // The user's own profile as the client fetches it.
    json::object Profile(int64_t user) {
        // The user must come from User: for any other id the map lookup below would insert an
        // empty token and send that.
        server::ServerRequest r;
        r.method = "GET";
        r.path = "users/rating";
        r.headers["authorization"] = "Bearer " + tokens[user];
        const json::value v = json::parse(backend->Handle(r).body);
        return v.is_object() ? v.as_object() : json::object{};
    }
    std::map<int64_t, std::string> tokens;
    int64_t Held(int64_t room) {
        return backend->WithDatabase([&](Database& d) {
            // SUM over no rows is NULL, so COALESCE turns a room without stakes into 0. Currencies
            // are added together: 100 chips and 50 coins would read as 150.
            auto q = d.Prepare("SELECT COALESCE(SUM(amount), 0) FROM table_stakes WHERE room_id = ?1");
            q.Bind(1, room);
            return q.Step() ? q.Int(0) : int64_t{-1};
        });
    }
};

TEST_F(TableStoreTest, AStakeIsTakenOnceAndHeldUntilItIsGivenBackOrSpent) {
    const int64_t ann = User("ann"), bob = User("bob");
    const int64_t room = Room(0);
    EXPECT_TRUE(store->PayStake(room, ann, GameMode::Free, 100));
    // Paying again for the same room and user succeeds without charging: chips stay at 1000 - 100
    // = 900 and the room holds 100, not 200.
    EXPECT_TRUE(store->PayStake(room, ann, GameMode::Free, 100));
    EXPECT_EQ(Balance(ann, "chips"), 900);
    EXPECT_EQ(Held(room), 100);
    // 5000 is more than the 1000 chips bob has, so nothing is taken, not even a part.
    EXPECT_FALSE(store->PayStake(room, bob, GameMode::Free, 5000));
    EXPECT_EQ(Balance(bob, "chips"), 1000);
    EXPECT_EQ(Held(room), 100);

    store->ReturnStake(room, ann);
    // The second return finds no stake, so chips stop at 1000 instead of reaching 1100.
    store->ReturnStake(room, ann);
    EXPECT_EQ(Balance(ann, "chips"), 1000);
    EXPECT_EQ(Held(room), 0);

    // A rating stake is paid in coins; its settlement spends it and pays the reward.
    ASSERT_TRUE(store->PayStake(room, bob, GameMode::Rating, 100));
    EXPECT_EQ(Balance(bob, "coins"), 900);
    // The stake already left the balance, so only the reward is added: 900 + 150 = 1050.
    const server::tables::GameResult result = store->SettleStake(room, bob, GameMode::Rating, 150, 7, true);
    EXPECT_EQ(result.RatingDiff, 7);
    EXPECT_EQ(Balance(bob, "coins"), 1050);
    EXPECT_EQ(Balance(bob, "rating"), 7);
    EXPECT_EQ(Balance(bob, "games_count"), 1);
    EXPECT_EQ(Held(room), 0);
    store->ReturnStake(room, bob);  // nothing left to give back
    EXPECT_EQ(Balance(bob, "coins"), 1050);
}

TEST_F(TableStoreTest, RoomsLeftWithoutATableAreClosedAndEveryHeldStakeRefunded) {
    const int64_t ann = User("cal"), bob = User("dee");
    struct Case {
        const char* what;
        int phase;
        bool staked;
        bool closes;
    };
    // A phase 0 room appears twice because its stakes decide: with them it closes, without them it
    // stays. Phase 5 closes even with nothing held.
    const Case cases[] = {
        {"a search holding stakes", 0, true, true},
        {"a confirmation", 1, true, true},
        {"a match under way", 4, true, true},
        {"a begun match whose stakes were settled", 5, false, true},
        {"a room made but never joined", 0, false, false},
        {"a finished room", 6, false, false},
    };
    // Runs parallel to cases, so rooms[i] belongs to cases[i] in the checks below.
    std::vector<int64_t> rooms;
    for (const Case& c : cases) {
        rooms.push_back(Room(c.phase));
        if (c.staked) {
            ASSERT_TRUE(store->PayStake(rooms.back(), ann, GameMode::Free, 100));
            ASSERT_TRUE(store->PayStake(rooms.back(), bob, GameMode::Rating, 50));
        }
    }
    // Three of the cases are staked: 1000 - 3 * 100 = 700 chips and 1000 - 3 * 50 = 850 coins.
    EXPECT_EQ(Balance(ann, "chips"), 700);
    EXPECT_EQ(Balance(bob, "coins"), 850);

    // The three staked rooms and the one in phase 5.
    EXPECT_EQ(store->CloseAbandonedRooms(), 4);
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        EXPECT_EQ(Held(rooms[i]), 0) << cases[i].what;
        EXPECT_EQ(Phase(rooms[i]), cases[i].closes ? 6 : cases[i].phase) << cases[i].what;
    }
    EXPECT_EQ(Balance(ann, "chips"), 1000);
    EXPECT_EQ(Balance(bob, "coins"), 1000);
    // A second sweep finds nothing, since the closed rooms now stand in phase 6 and hold no
    // stakes.
    EXPECT_EQ(store->CloseAbandonedRooms(), 0);
}

TEST_F(TableStoreTest, AKickIsKeptForItsRoomOnly) {
    const int64_t ann = User("eli");
    const int64_t one = Room(0), two = Room(0);
    store->Kick(one, ann);
    // Kicking twice must be harmless, and the second room shows that the kick is looked up by room
    // as well as by user.
    store->Kick(one, ann);
    EXPECT_TRUE(store->IsKicked(one, ann));
    EXPECT_FALSE(store->IsKicked(two, ann));
}

TEST_F(TableStoreTest, APromotionSeriesFromTheTopOfADivisionEndsInTheNextDivision) {
    const int64_t ann = User("fay");
    // At the top of the first division, as "debug/users/set_rating" leaves a player.
    backend->WithDatabase([&](Database& d) {
        // 332 is one point short of the next division, which the series below enters at 333.
        d.Prepare("UPDATE users SET rating = 332, league = 0, division = 1 WHERE id = ?1").Bind(1, ann).Run();
    });
    const int64_t room = Room(0);
    auto game = [&](bool win) {
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return the settlement.
        EXPECT_TRUE(store->PayStake(room, ann, GameMode::Rating, 10));
        return store->SettleStake(room, ann, GameMode::Rating, 0, win ? 20 : -20, win);
    };
    // Reads the raw series row, with history parsed from its JSON text. No row gives an empty
    // object, which is how the end of a series is recognised.
    auto profile = [&] {
        const json::value p = json::parse(backend->WithDatabase([&](Database& d) {
            auto q = d.Prepare("SELECT size, history, wins, losses FROM promo_series WHERE user_id = ?1");
            q.Bind(1, ann);
            return q.Step() ? json::serialize(json::object{{"size", q.Int(0)},
                                                           {"history", json::parse(q.Text(1))},
                                                           {"wins", q.Int(2)},
                                                           {"losses", q.Int(3)}})
                            : std::string("{}");
        }));
        return p.as_object();
    };

    // This win asks for 20 points but only opens a series of three: the rating does not move and
    // the win itself is not counted in the series.
    server::tables::GameResult first = game(true);
    EXPECT_EQ(first.RatingDiff, 0);
    EXPECT_FALSE(first.Promo);
    EXPECT_EQ(profile()["size"].as_int64(), 3);
    json::object shown = Profile(ann);
    EXPECT_EQ(shown["promo_game"], json::value(true));
    EXPECT_EQ(shown["promo_size"], json::value(3));
    EXPECT_EQ(shown["deflation_size"], json::value(0));

    // The first game of the series, so history becomes [1] while the rating waits at 332.
    server::tables::GameResult second = game(true);
    EXPECT_TRUE(second.Promo);
    EXPECT_EQ(second.RatingDiff, 0);
    EXPECT_EQ(Balance(ann, "rating"), 332);
    EXPECT_EQ(json::serialize(profile()["history"]), "[1]");
    shown = Profile(ann);
    EXPECT_EQ(json::serialize(shown["promo_history"]), "[1]");
    EXPECT_EQ(shown["promo_win_count"], json::value(1));
    EXPECT_EQ(shown["promo_loose_count"], json::value(0));

    // The second win out of three already decides the series. The rating goes up by 1 to 333, not
    // by the 20 asked for, and the series row is gone.
    server::tables::GameResult third = game(true);
    EXPECT_TRUE(third.Promo);
    EXPECT_EQ(third.RatingDiff, 1);
    EXPECT_EQ(Balance(ann, "rating"), 333);
    EXPECT_EQ(Balance(ann, "division"), 2);
    EXPECT_TRUE(profile().empty());
    EXPECT_EQ(Profile(ann)["promo_game"], json::value(false));
}

TEST_F(TableStoreTest, AGiftAtTheTableIsChargedOnceAndStoredAsTheStoreStoresIt) {
    const int64_t ann = User("gus"), bob = User("hob");
    server::tables::GiftOrder order;
    order.Sender = ann;
    order.Receiver = bob;
    order.Codename = "gift_rose";  // 100 coins
    order.Private = true;
    const server::tables::GiftAnswer sent = store->SendGift(order);
    EXPECT_TRUE(sent.Ok) << sent.Reason;
    EXPECT_EQ(Balance(ann, "coins"), 900);
    const json::value gifts = Profile(bob)["user_gifts"];
    ASSERT_TRUE(gifts.is_array());
    ASSERT_EQ(gifts.as_array().size(), 1u);
    // The profile gives the sender's id as text, although the store takes it as a number.
    EXPECT_EQ(gifts.as_array()[0].at("sender_id"), json::value(std::to_string(ann)));
    EXPECT_EQ(gifts.as_array()[0].at("private"), json::value(true));

    // Short of the price: the currency is named and nothing is taken or stored.
    order.Codename = "gift_crown";  // 5 gems
    backend->WithDatabase(
        [&](Database& d) { d.Prepare("UPDATE users SET gems = 2 WHERE id = ?1").Bind(1, ann).Run(); });
    // The same order with only the codename changed; 2 gems do not cover the price of 5.
    const server::tables::GiftAnswer shortOf = store->SendGift(order);
    EXPECT_FALSE(shortOf.Ok);
    EXPECT_EQ(shortOf.Currency, "gems");
    EXPECT_EQ(Balance(ann, "gems"), 2);
    EXPECT_EQ(Profile(bob)["user_gifts"].as_array().size(), 1u);
    // Not a gift at all: refused without a currency.
    order.Codename = "no_such_gift";
    // The empty currency is what tells an unknown gift from one the sender cannot afford.
    const server::tables::GiftAnswer unknown = store->SendGift(order);
    EXPECT_FALSE(unknown.Ok);
    EXPECT_TRUE(unknown.Currency.empty());
}

}  // namespace
}  // namespace zavik::test
