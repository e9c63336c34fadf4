// Rating-game joining, room creation and invitations of the local backend. The tables themselves
// run over the socket; here the rooms are made, seated and guarded by their passcodes.
#include "server/Backend.h"

#include "server/Crypto.h"
#include "server/JsonFields.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <vector>

namespace zavik::server {

namespace json = boost::json;

namespace {

// The range checks in RatingJoin and RoomCreate take any number from 24 to 52, so this test is
// still needed behind them: 40 passes the range but is no deck.
bool IsDeckSize(int64_t n) {
    return n == 24 || n == 36 || n == 52;
}
// Cards dealt to every seat at the start of a match.
constexpr int64_t kHandSize = 6;

// An optional list of allowed values: absent is "any"; present, every element must be an
// integer inside [min, max].
std::optional<std::vector<int64_t>> AllowedList(const json::object& body, const char* key, int64_t min, int64_t max,
                                                bool* bad) {
    // Absent and refused lists both come back as nullopt and differ only in *bad. The flag is set
    // to true but never cleared here, so one flag can serve several calls in a row and be tested
    // once after the last of them.
    const json::value* v = body.if_contains(key);
    if (!v) return std::nullopt;
    // A key that is present with JSON null is no array and therefore counts as malformed, not as
    // absent.
    if (!v->is_array() || v->as_array().size() > 16) {
        *bad = true;
        return std::nullopt;
    }
    std::vector<int64_t> out;
    for (const auto& e : v->as_array()) {
        // Only a value held as int64 passes: 2.0 is parsed as a double and refused even where 2 is
        // in range. One bad element discards the whole list.
        if (!e.is_int64() || e.as_int64() < min || e.as_int64() > max) {
            *bad = true;
            return std::nullopt;
        }
        out.push_back(e.as_int64());
    }
    return out;
}

// An empty list allows everything, just as an absent one does; the lambda first in RatingJoin
// treats the two alike as well.
bool Allows(const std::optional<std::vector<int64_t>>& list, int64_t value) {
    return !list || list->empty() || std::find(list->begin(), list->end(), value) != list->end();
}

}  // namespace

// Only a salted digest of a passcode is kept; nullopt when the room does not exist.
std::optional<bool> Backend::PasscodeOpens(int64_t roomId, const std::string& passcode) {
    // Takes no lock and counts no tries; RoomPasscodeOpens adds both around it.
    auto r = _db.Prepare("SELECT passcode_salt, passcode_hash FROM rooms WHERE id = ?1");
    r.Bind(1, roomId);
    if (!r.Step()) return std::nullopt;
    // An empty stored hash marks a room without a passcode, so whatever passcode is sent opens it.
    // RoomCreate stores an empty salt and hash for such rooms.
    if (r.Text(1).empty()) return true;
    // The salt goes before the passcode, in the same order as in RoomCreate; changing one side
    // alone would lock every room that has a passcode.
    return crypto::ConstantTimeEquals(crypto::Sha256Hex(r.Text(0) + passcode), r.Text(1));
}

// Tests a passcode with a limit on failed tries, kept per user and room. The lock is held from the
// lookup to the recording of a failure, so two simultaneous tries through here cannot both pass
// MayTry before the first failure is counted.
bool Backend::RoomPasscodeOpens(int64_t roomId, int64_t userId, const std::string& passcode) {
    std::lock_guard lock(_mutex);
    // The empty passcode is a probe: passcodes are four digits, so true here means the room has
    // none, and nullopt means there is no such room. Neither case touches the guard.
    const std::optional<bool> open = PasscodeOpens(roomId, "");
    if (!open) return false;
    if (*open) return true;  // a room without a passcode
    // The steady clock does not jump when the system time is set. The offset is added in seconds,
    // and the same moment is used for asking the guard and for recording the failure.
    const PasscodeGuard::Clock now =
        std::chrono::duration_cast<PasscodeGuard::Clock>(std::chrono::steady_clock::now().time_since_epoch()) +
        std::chrono::seconds(_clockOffset.load());
    // The guard is asked before the passcode is compared, so while it refuses, even the right
    // passcode gets false. The refusal itself is not recorded as another failure.
    if (!_passcodes.MayTry(userId, roomId, now)) return false;
    if (PasscodeOpens(roomId, passcode).value_or(false)) return true;
    _passcodes.Failed(userId, roomId, now);
    return false;
}

// Builds the room as clients see it, with its players in seat order. It reads through the
// connection passed in, so on the connection that has just written it also sees the new seat. An
// unknown room gives an empty object.
json::object Backend::RoomJson(Database& db, int64_t roomId) {
    json::object o;
    auto s = db.Prepare(
        "SELECT gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, chips_bet, coins_bet, private, "
        "game_phase FROM rooms WHERE id = ?1");
    s.Bind(1, roomId);
    if (!s.Step()) return o;
    // Ids go out as strings and amounts as numbers. The column numbers follow the SELECT list from
    // 0, so inserting a column there shifts the numbers used below.
    o["id"] = std::to_string(roomId);
    o["game_phase"] = s.Int(9);
    o["room_size"] = s.Int(1);
    o["deck_size"] = s.Int(2);
    o["perevodnoy"] = s.Int(3) != 0;
    o["podkidnoy"] = s.Int(4);
    o["stepbystep"] = s.Int(5) != 0;
    o["chips_bet"] = s.Int(6);
    o["coins_bet"] = s.Int(7);
    o["gamemode"] = s.Int(0);
    o["private"] = s.Int(8) != 0;
    json::array players;
    auto p = db.Prepare(
        "SELECT u.id, u.username, u.country, u.avatar, u.avatar_thumb, u.chips, rp.position, u.league, u.division, "
        "u.avatar_frame_id FROM room_players rp JOIN users u ON u.id = rp.user_id WHERE rp.room_id = ?1 "
        "ORDER BY rp.position");
    // The inner join leaves out a seat whose user row is gone, so the array can be shorter than
    // the number of seats taken.
    p.Bind(1, roomId);
    while (p.Step())
        players.push_back(json::object{{"id", std::to_string(p.Int(0))},
                                       {"username", p.Text(1)},
                                       {"country", p.Text(2)},
                                       {"avatar", p.Text(3)},
                                       {"avatar_thumb", p.Text(4)},
                                       {"chips", p.Int(5)},
                                       {"position", p.Int(6)},
                                       {"controlled_by_bot", false},
                                       {"is_bot", false},
                                       {"online", false},
                                       {"league", p.Int(7)},
                                       {"division", p.Int(8)},
                                       {"avatar_frame_id", p.Text(9)}});
    o["players"] = std::move(players);
    return o;
}

// Seats the caller in a rating room: it checks the filter, then the stake against the configured
// cities and the caller's coins, looks for a waiting room that fits, and makes one if none does.
// Everything that can refuse the request comes before the first insert.
ServerResponse Backend::RatingJoin(Call& c) {
    if (_maintenance) return Error(503, 10, "server maintenance");
    if (!c.body.IsJson()) return Bad("a JSON filter is required");
    json::object body;
    // Text fields are wrapped as JSON strings as they stand, because parsing their bare text as
    // JSON would fail; other kinds are parsed back from their text. A text where a list is
    // expected is then refused by AllowedList.
    for (const auto& [key, field] : c.body.fields) {
        boost::system::error_code ec;
        json::value v = field.kind == RequestField::Kind::Text ? json::value(json::string(field.value))
                                                               : json::parse(field.value, ec);
        if (ec) return Bad("malformed filter");
        body[key] = std::move(v);
    }
    bool bad = false;
    auto perevodnoy = AllowedList(body, "perevodnoy", 0, 1, &bad);
    auto podkidnoy = AllowedList(body, "podkidnoy", 0, 2, &bad);
    auto stepbystep = AllowedList(body, "stepbystep", 0, 1, &bad);
    auto roomSize = AllowedList(body, "room_size", 2, 6, &bad);
    auto deckSize = AllowedList(body, "deck_size", 24, 52, &bad);
    auto priv = AllowedList(body, "private", 0, 1, &bad);
    const json::value* coinsBetValue = body.if_contains("coins_bet");
    // coins_bet is the one required key and must be a single integer, since rooms with different
    // stakes are never matched.
    if (bad || !coinsBetValue || !coinsBetValue->is_int64()) return Bad("malformed filter");
    if (deckSize)
        for (int64_t d : *deckSize)
            if (!IsDeckSize(d)) return Bad("deck_size must be 24, 36 or 52");
    int64_t coinsBet = coinsBetValue->as_int64();

    // The stake must be one of the cities, open to the caller's league.
    auto me = _db.Prepare("SELECT coins, league FROM users WHERE id = ?1");
    me.Bind(1, c.userId);
    if (!me.Step()) return Error(404, 0, "user not found");
    // A city counts only if both its stake and its min_league fit. When the configuration holds no
    // cities array, nothing matches and every join is refused.
    bool cityFound = false;
    if (const json::value* cities = _config.if_contains("cities"); cities && cities->is_array())
        for (const auto& city : cities->as_array())
            if (city.is_object() && Num(city.as_object(), "coins_bet") == coinsBet &&
                Num(city.as_object(), "min_league") <= me.Int(1))
                cityFound = true;
    if (!cityFound) return Bad("coins_bet is no stake open to this player");
    // The balance is compared but nothing is deducted here.
    if (me.Int(0) < coinsBet) return Error(422, 1, "not enough coins");

    // An open rating room that fits the filter, else a new one with the filter's first choices.
    auto open = _db.Prepare(
        "SELECT r.id, r.room_size, r.deck_size, r.perevodnoy, r.podkidnoy, r.stepbystep, r.private, "
        "(SELECT COUNT(*) FROM room_players p WHERE p.room_id = r.id) FROM rooms r "
        "WHERE r.gamemode = 0 AND r.game_phase = 0 AND r.coins_bet = ?1 AND r.passcode_hash = '' "
        "AND NOT EXISTS (SELECT 1 FROM room_players p WHERE p.room_id = r.id AND p.user_id = ?2) ORDER BY r.id");
    // The query leaves rooms that have not started, have this stake and no passcode, and do not
    // seat the caller already. They come in order of id, so the oldest fitting room is filled
    // first.
    open.Bind(1, coinsBet).Bind(2, c.userId);
    int64_t roomId = 0;
    int64_t seats = 0;
    while (open.Step()) {
        // Column 7 is the number of seated players and column 1 the room size: a room for 4 with 4
        // players is passed over, one with 3 goes on to the filter.
        if (open.Int(7) >= open.Int(1)) continue;
        if (Allows(roomSize, open.Int(1)) && Allows(deckSize, open.Int(2)) && Allows(perevodnoy, open.Int(3)) &&
            Allows(podkidnoy, open.Int(4)) && Allows(stepbystep, open.Int(5)) && Allows(priv, open.Int(6))) {
            roomId = open.Int(0);
            seats = open.Int(7);
            break;
        }
    }
    // Turns a filter list into one setting for a new room: [2, 1] gives 2, while an absent or
    // empty list gives the fallback.
    auto first = [](const std::optional<std::vector<int64_t>>& l, int64_t fallback) {
        return l && !l->empty() ? l->front() : fallback;
    };
    if (roomId == 0) {
        // The new room takes the filter's first seat count and the first deck of the filter that
        // deals every seat a full hand: a seat dealt no card could never leave the game.
        const int64_t seatCount = first(roomSize, 2);
        int64_t deck = first(deckSize, 36);
        // With room_size [5] and deck_size [24, 36] the first deck is too small, 24 against 5 * 6
        // = 30, and the search settles on 36. The list surely exists when it is read below:
        // without one the deck is 36, which is enough even for 6 seats.
        if (deck < seatCount * kHandSize) {
            deck = 0;
            for (int64_t d : *deckSize)
                if (d >= seatCount * kHandSize) {
                    deck = d;
                    break;
                }
            if (deck == 0)
                return Bad("no deck_size of the filter deals six cards to each of its first room_size seats");
        }
        _db.Prepare(
               "INSERT INTO rooms (owner, gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, "
               "chips_bet, "
               "coins_bet, private, created_at) VALUES (?1, 0, ?2, ?3, ?4, ?5, ?6, 0, ?7, ?8, ?9)")
            .Bind(1, c.userId)
            .Bind(2, seatCount)
            .Bind(3, deck)
            .Bind(4, first(perevodnoy, 0))
            .Bind(5, first(podkidnoy, 0))
            .Bind(6, first(stepbystep, 0))
            .Bind(7, coinsBet)
            .Bind(8, first(priv, 0))
            .Bind(9, Now())
            .Run();
        // Must be read before the insert into room_players, which can replace the connection's
        // last row id.
        roomId = _db.LastInsertId();
    }
    // The number of players already seated serves as the new position: the third to join gets 2.
    // For a new room seats is still 0, so its maker gets position 0.
    _db.Prepare("INSERT INTO room_players (room_id, user_id, position) VALUES (?1, ?2, ?3)")
        .Bind(1, roomId)
        .Bind(2, c.userId)
        .Bind(3, seats)
        .Run();
    return Json(RoomJson(_db, roomId));
}

// Makes a custom room (gamemode 1), played for chips and optionally closed by a passcode, and
// seats its owner at position 0. All checks run before the first insert, so a refused request
// leaves no half-made room.
ServerResponse Backend::RoomCreate(Call& c) {
    if (_maintenance) return Error(503, 10, "server maintenance");
    if (!c.body.IsJson()) return Bad("a JSON room is required");
    auto number = [&](const char* key, int64_t min, int64_t max) -> std::optional<int64_t> {
        const RequestField* f = c.body.Find(key);
        // A missing field, a number sent as text and a value out of range all give nullopt, which
        // makes these fields required.
        if (!f || f->kind != RequestField::Kind::Number) return std::nullopt;
        int64_t v = 0;
        auto [end, ec] = std::from_chars(f->value.data(), f->value.data() + f->value.size(), v);
        // The whole text must be consumed: from_chars reads 2 from "2.5" and stops at the point,
        // so end falls short and the value is refused.
        if (ec != std::errc() || end != f->value.data() + f->value.size() || v < min || v > max) return std::nullopt;
        return v;
    };
    // Unlike number, a missing field here is fine and gives an empty string. Only a wrong kind or
    // too long a text gives nullopt.
    auto text = [&](const char* key, size_t max) -> std::optional<std::string> {
        const RequestField* f = c.body.Find(key);
        if (!f) return std::string();
        if (f->kind != RequestField::Kind::Text || f->value.size() > max) return std::nullopt;
        return f->value;
    };
    auto roomSize = number("room_size", 2, 6);
    auto deckSize = number("deck_size", 24, 52);
    auto perevodnoy = number("perevodnoy", 0, 1);
    auto podkidnoy = number("podkidnoy", 0, 2);
    auto stepbystep = number("stepbystep", 0, 1);
    auto chipsBet = number("chips_bet", 0, 1000000000);
    auto coinsBet = number("coins_bet", 0, 1000000000);
    auto passcode = text("passcode", 4);
    auto skinTable = text("skin_table", 64), skinDeck = text("skin_deck", 64), skinBack = text("skin_card_back", 64);
    if (!roomSize || !deckSize || !IsDeckSize(*deckSize) || !perevodnoy || !podkidnoy || !stepbystep || !chipsBet ||
        !coinsBet || !passcode || !skinTable || !skinDeck || !skinBack)
        return Bad("room_size, deck_size, perevodnoy, podkidnoy, stepbystep, chips_bet and coins_bet are required");
    // 24 cards serve at most 4 seats, since 5 * 6 = 30; 36 cards serve all 6.
    if (*deckSize < *roomSize * kHandSize) return Bad("deck_size cannot deal six cards to each of room_size seats");
    // The length limit above still lets 1 to 3 characters through, so the exact length is tested
    // here. An empty passcode means an open room.
    if (!passcode->empty() && (passcode->size() != 4 || !std::all_of(passcode->begin(), passcode->end(),
                                                                     [](char ch) { return ch >= '0' && ch <= '9'; })))
        return Bad("passcode must be four digits");

    const json::value* roomCfg = _config.if_contains("rooms");
    // A named object gives rc something to refer to when the configuration has no rooms section,
    // and it must outlive rc.
    const json::object empty;
    const json::object& rc = roomCfg && roomCfg->is_object() ? roomCfg->as_object() : empty;
    if (*chipsBet < Num(rc, "min_chips_bet")) return Bad("chips_bet below the smallest stake");
    auto me = _db.Prepare("SELECT chips, payed_group FROM users WHERE id = ?1");
    me.Bind(1, c.userId);
    if (!me.Step()) return Error(404, 0, "user not found");
    // A configured value of 0 or less switches the VIP rule off. With 5000, a bet of 5000 already
    // needs a nonzero payed_group. This is tested before the balance, so a player lacking both
    // gets code 3, not 2.
    int64_t vipBet = Num(rc, "vip_min_chips_bet");
    if (vipBet > 0 && *chipsBet >= vipBet && me.Int(1) == 0) return Error(422, 3, "VIP status required");
    if (me.Int(0) < *chipsBet) return Error(422, 2, "not enough chips");

    std::string salt, hash;
    // 8 random bytes make a 16-character salt, new for each room, so equal passcodes give
    // different hashes. Without a passcode both texts stay empty, which PasscodeOpens reads as
    // open.
    if (!passcode->empty()) {
        salt = crypto::RandomHex(8);
        hash = crypto::Sha256Hex(salt + *passcode);
    }
    _db.Prepare(
           "INSERT INTO rooms (owner, gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, chips_bet, "
           "coins_bet, private, passcode_salt, passcode_hash, skin_table, skin_deck, skin_card_back, created_at) "
           "VALUES (?1, 1, ?2, ?3, ?4, ?5, ?6, ?7, 0, ?8, ?9, ?10, ?11, ?12, ?13, ?14)")
        .Bind(1, c.userId)
        .Bind(2, *roomSize)
        .Bind(3, *deckSize)
        .Bind(4, *perevodnoy)
        .Bind(5, *podkidnoy)
        .Bind(6, *stepbystep)
        .Bind(7, *chipsBet)
        .Bind(8, passcode->empty() ? 0 : 1)
        .Bind(9, salt)
        .Bind(10, hash)
        .Bind(11, *skinTable)
        .Bind(12, *skinDeck)
        .Bind(13, *skinBack)
        .Bind(14, Now())
        .Run();
    int64_t roomId = _db.LastInsertId();
    _db.Prepare("INSERT INTO room_players (room_id, user_id, position) VALUES (?1, ?2, 0)")
        .Bind(1, roomId)
        .Bind(2, c.userId)
        .Run();
    Tell({.kind = UserActivity::Kind::RoomsChanged, .actor = c.userId, .roomId = roomId});
    return Json(RoomJson(_db, roomId));
}

// Invites another user into a room where the caller sits. The passcode is needed only if the room
// has one.
ServerResponse Backend::RoomInvite(Call& c) {
    auto other = ParseId(c.body.Text("other_user_id").value_or(""));
    auto room = ParseId(c.body.Text("room_id").value_or(""));
    auto passcode = c.body.Text("passcode").value_or("");
    if (!other || !room || passcode.size() > 4) return Bad("other_user_id and room_id are required");
    // The result is kept until the seat check is done: a caller who is not seated gets the same
    // answer whether or not the passcode was right.
    std::optional<bool> opens = PasscodeOpens(*room, passcode);
    if (!opens) return Error(404, 0, "room not found");
    auto seated = _db.Prepare("SELECT 1 FROM room_players WHERE room_id = ?1 AND user_id = ?2");
    seated.Bind(1, *room).Bind(2, c.userId);
    if (!seated.Step()) return Error(403, 0, "only a player of the room can invite");
    if (!*opens) return Error(403, 0, "wrong passcode");
    if (*other == c.userId || !UserExists(_db, *other)) return Error(404, 0, "user not found");
    auto allowed = _db.Prepare("SELECT invite_allowed FROM users WHERE id = ?1");
    allowed.Bind(1, *other);
    // Only a block set by the invited user counts here; a caller's own block on that user does not
    // stop the invitation.
    if (!allowed.Step() || allowed.Int(0) == 0 || IsBlocked(*other, c.userId))
        return Error(403, 0, "invitations not allowed");
    _db.Prepare("INSERT INTO invites (room_id, sender, receiver, created_at) VALUES (?1, ?2, ?3, ?4)")
        .Bind(1, *room)
        .Bind(2, c.userId)
        .Bind(3, *other)
        .Bind(4, Now())
        .Run();
    // The stored invite has no passcode. It travels only in this event, in clear, because the room
    // keeps nothing but its hash.
    Tell({.kind = UserActivity::Kind::Invite,
          .actor = c.userId,
          .target = *other,
          .roomId = *room,
          .passcode = passcode});
    return Json(json::object{{"status", "ok"}});
}

}  // namespace zavik::server
