/*
 * Keeps in the SQLite database what has to outlast a table: rooms, reservations, kicks, balances,
 * held stakes and ratings. Money moves through table_stakes: PayStake takes a bet from the balance
 * and records it, and the record ends in SettleStake, which pays the reward, or in a refund
 * through ReturnStake or CloseRoom. Balance and record change in one transaction, so a stop in
 * between leaves neither half done, and CloseAbandonedRooms can find open stakes at the next
 * start. SettleStake also runs the rating through the ladder. Chat items, gifts and passcodes are
 * passed on to the backend.
 */
#include "server/tables/TableStore.h"

#include "server/Backend.h"
#include "server/Database.h"

#include <boost/json.hpp>

#include <vector>

namespace zavik::server::tables {

namespace {

constexpr int kGameDone = 6;  // the phase of a finished room

// Runs `work` inside one write transaction: committed when it returns true, else rolled back.
template <class Work>
bool InTransaction(Database& db, Work&& work) {
    // IMMEDIATE takes SQLite's write lock at once, so no other connection can write between the
    // reads and updates of work. Transactions do not nest in SQLite: work must not call
    // InTransaction again, which is why RefundStake and ApplyRating leave it to their callers.
    if (!db.Exec("BEGIN IMMEDIATE")) return false;
    if (!work()) {
        db.Exec("ROLLBACK");
        return false;
    }
    if (db.Exec("COMMIT")) return true;
    // A COMMIT that fails, for instance because the database is busy, can leave the transaction
    // open; without this the next BEGIN would fail.
    db.Exec("ROLLBACK");
    return false;
}

// A column name cannot be bound as a parameter, so callers splice it into the SQL; it has to stay
// one of these two literals.
const char* CurrencyColumnOf(zavik::GameMode mode) {
    return mode == zavik::GameMode::Rating ? "coins" : "chips";
}

bool AddToBalance(Database& db, int64_t userId, zavik::GameMode mode, int64_t amount) {
    if (amount == 0) return true;
    const std::string column = CurrencyColumnOf(mode);
    return db.Prepare("UPDATE users SET " + column + " = " + column + " + ?1 WHERE id = ?2")
        .Bind(1, amount)
        .Bind(2, userId)
        .Run();
}

// Gives one held stake back and forgets it; true when there was none.
bool RefundStake(Database& db, int64_t roomId, int64_t userId) {
    // Currency and amount come from the stake's own record, not from the room, so what was paid is
    // what goes back. Credit and delete need the caller's transaction: the delete alone would lose
    // the money, the credit alone would let it be paid twice.
    auto held = db.Prepare("SELECT gamemode, amount FROM table_stakes WHERE room_id = ?1 AND user_id = ?2");
    held.Bind(1, roomId).Bind(2, userId);
    if (!held.Step()) return true;
    const auto mode = held.Int(0) == 1 ? zavik::GameMode::Free : zavik::GameMode::Rating;
    const int64_t amount = held.Int(1);
    return AddToBalance(db, userId, mode, amount) &&
           db.Prepare("DELETE FROM table_stakes WHERE room_id = ?1 AND user_id = ?2")
               .Bind(1, roomId)
               .Bind(2, userId)
               .Run();
}

}  // namespace

// The ladder is read once, so later changes to the settings do not reach this object. The primary
// key of table_stakes allows one stake per user and room.
BackendTableStore::BackendTableStore(Backend& backend)
    : _backend(backend), _ladder(LeagueLadder::FromJson(backend.Ladder())) {
    _backend.WithDatabase([](Database& db) {
        db.Exec(
            "CREATE TABLE IF NOT EXISTS table_stakes (room_id INTEGER NOT NULL, user_id INTEGER NOT NULL, "
            "gamemode INTEGER NOT NULL, amount INTEGER NOT NULL, PRIMARY KEY (room_id, user_id));"
            "CREATE TABLE IF NOT EXISTS room_kicks (room_id INTEGER NOT NULL, user_id INTEGER NOT NULL, "
            "PRIMARY KEY (room_id, user_id));");
    });
}

std::optional<TableRules> BackendTableStore::Room(int64_t roomId) {
    return _backend.WithDatabase([&](Database& db) -> std::optional<TableRules> {
        auto s = db.Prepare(
            "SELECT gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, coins_bet, chips_bet, "
            "passcode_hash, skin_table, skin_deck, skin_card_back, game_phase, owner FROM rooms WHERE id = ?1");
        s.Bind(1, roomId);
        if (!s.Step()) return std::nullopt;
        TableRules r;
        r.RoomId = roomId;
        r.GameMode = s.Int(0) == 1 ? zavik::GameMode::Free : zavik::GameMode::Rating;
        r.RoomSize = static_cast<int>(s.Int(1));
        r.DeckSize = static_cast<int>(s.Int(2));
        r.Perevodnoy = s.Int(3) != 0;
        r.Podkidnoy = static_cast<int>(s.Int(4));
        r.StepByStep = s.Int(5) != 0;
        r.CoinsBet = static_cast<int>(s.Int(6));
        r.ChipsBet = static_cast<int>(s.Int(7));
        r.HasPasscode = !s.Text(8).empty();
        r.SkinTable = s.Text(9);
        r.SkinDeck = s.Text(10);
        r.SkinCardBack = s.Text(11);
        r.Phase = static_cast<int>(s.Int(12));
        r.Owner = s.Int(13);
        return r;
    });
}

bool BackendTableStore::IsReserved(int64_t roomId, int64_t userId) {
    return _backend.WithDatabase([&](Database& db) {
        auto s = db.Prepare("SELECT 1 FROM room_players WHERE room_id = ?1 AND user_id = ?2");
        s.Bind(1, roomId).Bind(2, userId);
        return s.Step();
    });
}

void BackendTableStore::Unreserve(int64_t roomId, int64_t userId) {
    _backend.WithDatabase([&](Database& db) {
        db.Prepare("DELETE FROM room_players WHERE room_id = ?1 AND user_id = ?2")
            .Bind(1, roomId)
            .Bind(2, userId)
            .Run();
    });
}

bool BackendTableStore::PasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) {
    return _backend.RoomPasscodeOpens(roomId, userId, passcode);
}

std::optional<PlayerRow> BackendTableStore::Player(int64_t userId) {
    return _backend.WithDatabase([&](Database& db) -> std::optional<PlayerRow> {
        auto s = db.Prepare(
            "SELECT username, country, avatar, avatar_thumb, avatar_frame_id, coins, chips, league, division "
            "FROM users WHERE id = ?1");
        s.Bind(1, userId);
        if (!s.Step()) return std::nullopt;
        PlayerRow p;
        p.UserName = s.Text(0);
        p.Country = s.Text(1);
        p.Avatar = s.Text(2);
        p.AvatarThumb = s.Text(3);
        p.AvatarFrameId = s.Text(4);
        p.Coins = s.Int(5);
        p.Chips = s.Int(6);
        p.League = static_cast<int>(s.Int(7));
        p.Division = static_cast<int>(s.Int(8));
        return p;
    });
}

bool BackendTableStore::PayStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t amount) {
    // Subtracting a negative amount would add to the balance.
    if (amount < 0) return false;
    return _backend.WithDatabase([&](Database& db) {
        auto held = db.Prepare("SELECT 1 FROM table_stakes WHERE room_id = ?1 AND user_id = ?2");
        held.Bind(1, roomId).Bind(2, userId);
        // A stake already held counts as paid, whatever its amount, so a repeated call does not
        // charge twice.
        if (held.Step()) return true;
        return InTransaction(db, [&] {
            const std::string column = CurrencyColumnOf(mode);
            // Check and withdrawal are one statement: with 80 coins and a stake of 100 no row
            // matches, Changes is 0, and the false return rolls back. A stake of 0 skips this but
            // is still recorded below.
            if (amount > 0 && !(db.Prepare("UPDATE users SET " + column + " = " + column + " - ?1 WHERE id = ?2 AND " +
                                           column + " >= ?1")
                                    .Bind(1, amount)
                                    .Bind(2, userId)
                                    .Run() &&
                                db.Changes() == 1))
                return false;
            return db.Prepare("INSERT INTO table_stakes (room_id, user_id, gamemode, amount) VALUES (?1, ?2, ?3, ?4)")
                .Bind(1, roomId)
                .Bind(2, userId)
                .Bind(3, mode == zavik::GameMode::Free ? 1 : 0)
                .Bind(4, amount)
                .Run();
        });
    });
}

void BackendTableStore::ReturnStake(int64_t roomId, int64_t userId) {
    _backend.WithDatabase([&](Database& db) { InTransaction(db, [&] { return RefundStake(db, roomId, userId); }); });
}

// The stake left the balance in PayStake and is only forgotten here, so reward must be the whole
// payout: after a stake of 100, a reward of 200 is a net gain of 100 and a reward of 0 a loss of
// 100. Only rating games fill the result; for free games it keeps its defaults.
GameResult BackendTableStore::SettleStake(int64_t roomId, int64_t userId, zavik::GameMode mode, int64_t reward,
                                          int ratingDiff, bool win) {
    GameResult result;
    _backend.WithDatabase([&](Database& db) {
        InTransaction(db, [&] {
            bool ok = db.Prepare("DELETE FROM table_stakes WHERE room_id = ?1 AND user_id = ?2")
                          .Bind(1, roomId)
                          .Bind(2, userId)
                          .Run();
            ok = ok && AddToBalance(db, userId, mode, reward);
            if (ok && mode == zavik::GameMode::Rating) ok = ApplyRating(db, userId, ratingDiff, win, result);
            return ok && db.Prepare(
                               "UPDATE users SET games_count = games_count + 1, wins_count = wins_count + ?1 "
                               "WHERE id = ?2")
                             .Bind(1, win ? 1 : 0)
                             .Bind(2, userId)
                             .Run();
        });
    });
    return result;
}

// Runs inside the transaction of SettleStake; a false return undoes the payout as well.
bool BackendTableStore::ApplyRating(Database& db, int64_t userId, int ratingDiff, bool win, GameResult& result) {
    // The reads are finished before anything is written.
    int rating = 0;
    PromoSeries series;
    {
        auto user = db.Prepare("SELECT rating FROM users WHERE id = ?1");
        user.Bind(1, userId);
        if (!user.Step()) return false;
        rating = static_cast<int>(user.Int(0));
        auto held = db.Prepare("SELECT size, history, wins, losses FROM promo_series WHERE user_id = ?1");
        held.Bind(1, userId);
        if (held.Step()) {
            series.Size = static_cast<int>(held.Int(0));
            boost::system::error_code ec;
            // With ec given, parse reports bad text instead of throwing. The series then goes on
            // with an empty history, which does not change its outcome, since the ladder decides
            // by Size, Wins and Losses.
            const boost::json::value history = boost::json::parse(held.Text(1), ec);
            if (!ec && history.is_array())
                for (const boost::json::value& h : history.as_array())
                    series.History.push_back(h.is_int64() ? static_cast<int>(h.as_int64()) : 0);
            series.Wins = static_cast<int>(held.Int(2));
            series.Losses = static_cast<int>(held.Int(3));
        }
    }
    const LadderStep step = _ladder.Apply(rating, series, ratingDiff, win);
    // The change reported is the one the ladder made: a gain of 20 may count as 10 at a division's
    // top and as 0 during a series.
    result.RatingDiff = step.RatingDiff;
    result.Promo = step.Promo;
    bool ok = db.Prepare("UPDATE users SET rating = ?1, rating_diff = ?2, league = ?3, division = ?4 WHERE id = ?5")
                  .Bind(1, step.Rating)
                  .Bind(2, step.RatingDiff)
                  .Bind(3, _ladder.LeagueOf(step.Rating))
                  .Bind(4, _ladder.DivisionOf(step.Rating))
                  .Bind(5, userId)
                  .Run();
    // No row means no series, so one that was just won or lost has to be deleted, or the next game
    // would be counted towards it.
    if (!step.Series.Active())
        return ok && db.Prepare("DELETE FROM promo_series WHERE user_id = ?1").Bind(1, userId).Run();
    boost::json::array history;
    for (int h : step.Series.History) history.push_back(h);
    return ok && db.Prepare(
                       "INSERT OR REPLACE INTO promo_series (user_id, size, history, wins, losses) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)")
                     .Bind(1, userId)
                     .Bind(2, step.Series.Size)
                     .Bind(3, boost::json::serialize(history))
                     .Bind(4, step.Series.Wins)
                     .Bind(5, step.Series.Losses)
                     .Run();
}

void BackendTableStore::CloseRoom(int64_t roomId) {
    _backend.WithDatabase([&](Database& db) {
        InTransaction(db, [&] {
            // The ids are collected first because RefundStake deletes from the table this query
            // reads.
            std::vector<int64_t> users;
            auto held = db.Prepare("SELECT user_id FROM table_stakes WHERE room_id = ?1");
            held.Bind(1, roomId);
            while (held.Step()) users.push_back(held.Int(0));
            for (int64_t user : users)
                if (!RefundStake(db, roomId, user)) return false;
            // Phase and refunds stand or fall together. If one refund fails, the room keeps its
            // phase and its stakes, and CloseAbandonedRooms finds it again at the next start.
            return db.Prepare("UPDATE rooms SET game_phase = ?1 WHERE id = ?2")
                .Bind(1, kGameDone)
                .Bind(2, roomId)
                .Run();
        });
    });
}

int BackendTableStore::CloseAbandonedRooms() {
    std::vector<int64_t> rooms = _backend.WithDatabase([](Database& db) {
        std::vector<int64_t> found;
        // UNION drops duplicates, so a room with stakes that was also in play is listed once. The
        // first half finds stakes whatever the phase; the second finds begun matches without any.
        // A room in phase 0 with no stakes is left as it is.
        auto s = db.Prepare(
            "SELECT room_id FROM table_stakes UNION SELECT id FROM rooms WHERE game_phase > 0 AND game_phase < ?1");
        s.Bind(1, kGameDone);
        while (s.Step()) found.push_back(s.Int(0));
        return found;
    });
    for (int64_t room : rooms) CloseRoom(room);
    return static_cast<int>(rooms.size());
}

void BackendTableStore::Kick(int64_t roomId, int64_t userId) {
    _backend.WithDatabase([&](Database& db) {
        db.Prepare("INSERT OR IGNORE INTO room_kicks (room_id, user_id) VALUES (?1, ?2)")
            .Bind(1, roomId)
            .Bind(2, userId)
            .Run();
    });
}

bool BackendTableStore::IsKicked(int64_t roomId, int64_t userId) {
    return _backend.WithDatabase([&](Database& db) {
        auto s = db.Prepare("SELECT 1 FROM room_kicks WHERE room_id = ?1 AND user_id = ?2");
        s.Bind(1, roomId).Bind(2, userId);
        return s.Step();
    });
}

void BackendTableStore::Credit(int64_t userId, zavik::GameMode mode, int64_t amount) {
    // Needs no transaction, as a single UPDATE is applied whole or not at all; held stakes are not
    // touched.
    if (amount <= 0) return;
    _backend.WithDatabase([&](Database& db) { AddToBalance(db, userId, mode, amount); });
}

void BackendTableStore::SetRoomPhase(int64_t roomId, int phase) {
    _backend.WithDatabase([&](Database& db) {
        db.Prepare("UPDATE rooms SET game_phase = ?1 WHERE id = ?2").Bind(1, phase).Bind(2, roomId).Run();
    });
}

std::optional<ChatItemRow> BackendTableStore::ChatItem(const std::string& codename) {
    // The item is looked up through the backend's own request path, so the tables see the list
    // that a GET of chat/list returns. It is asked for and parsed anew on each call.
    ServerRequest request;
    request.method = "GET";
    request.path = "chat/list";
    const ServerResponse answer = _backend.Handle(request);
    boost::system::error_code ec;
    const boost::json::value list = boost::json::parse(answer.body, ec);
    if (ec || !list.is_object()) return std::nullopt;
    const boost::json::value* data = list.as_object().if_contains("data");
    if (!data || !data->is_array()) return std::nullopt;
    auto text = [](const boost::json::object& o, const char* key) {
        const boost::json::value* v = o.if_contains(key);
        return v && v->is_string() ? std::string(v->as_string()) : std::string();
    };
    auto number = [](const boost::json::object& o, const char* key) -> int64_t {
        const boost::json::value* v = o.if_contains(key);
        return v && v->is_int64() ? v->as_int64() : 0;
    };
    for (const boost::json::value& item : data->as_array()) {
        if (!item.is_object() || text(item.as_object(), "codename") != codename) continue;
        const boost::json::object& o = item.as_object();
        return ChatItemRow{codename,
                           text(o, "type"),
                           text(o, "image"),
                           number(o, "price_coins"),
                           number(o, "price_chips"),
                           number(o, "price_gems")};
    }
    return std::nullopt;
}

bool BackendTableStore::Pay(int64_t userId, const std::string& currency, int64_t amount) {
    // Nothing to pay counts as paid, and this comes before the currency is looked at, so a free
    // item may name none.
    if (amount <= 0) return true;
    const char* sql = currency == "coins"   ? "UPDATE users SET coins = coins - ?1 WHERE id = ?2 AND coins >= ?1"
                      : currency == "chips" ? "UPDATE users SET chips = chips - ?1 WHERE id = ?2 AND chips >= ?1"
                      : currency == "gems"  ? "UPDATE users SET gems = gems - ?1 WHERE id = ?2 AND gems >= ?1"
                                            : nullptr;
    if (!sql) return false;
    // Changes tells a paid amount from a short balance: the UPDATE itself succeeds either way, but
    // touches no row when the balance is below amount or the user is unknown.
    return _backend.WithDatabase(
        [&](Database& db) { return db.Prepare(sql).Bind(1, amount).Bind(2, userId).Run() && db.Changes() == 1; });
}

GiftAnswer BackendTableStore::SendGift(const GiftOrder& order) {
    const Backend::GiftOutcome sent = _backend.TableGift(order.Sender, order.Receiver, order.Codename, order.Count,
                                                         order.Private, order.Anon, order.FriendRequest);
    // Any status but 200 is a refusal; currency and text are handed on in both cases.
    return GiftAnswer{sent.status == 200, sent.currency, sent.text};
}

}  // namespace zavik::server::tables
