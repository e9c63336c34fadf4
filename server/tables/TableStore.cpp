#include "server/tables/TableStore.h"

#include "server/Backend.h"
#include "server/Database.h"

#include <boost/json.hpp>

namespace zavik::server::tables {

std::optional<TableRules> BackendTableStore::Room(int64_t roomId) {
    return _backend.WithDatabase([&](Database& db) -> std::optional<TableRules> {
        auto s = db.Prepare(
            "SELECT gamemode, room_size, deck_size, perevodnoy, podkidnoy, stepbystep, coins_bet, chips_bet, "
            "passcode_hash, skin_table, skin_deck, skin_card_back, game_phase FROM rooms WHERE id = ?1");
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

bool BackendTableStore::Charge(int64_t userId, zavik::GameMode mode, int64_t amount) {
    if (amount <= 0) return true;
    return _backend.WithDatabase([&](Database& db) {
        const char* sql = mode == zavik::GameMode::Rating
                              ? "UPDATE users SET coins = coins - ?1 WHERE id = ?2 AND coins >= ?1"
                              : "UPDATE users SET chips = chips - ?1 WHERE id = ?2 AND chips >= ?1";
        return db.Prepare(sql).Bind(1, amount).Bind(2, userId).Run() && db.Changes() == 1;
    });
}

void BackendTableStore::Credit(int64_t userId, zavik::GameMode mode, int64_t amount) {
    if (amount <= 0) return;
    _backend.WithDatabase([&](Database& db) {
        const char* sql = mode == zavik::GameMode::Rating ? "UPDATE users SET coins = coins + ?1 WHERE id = ?2"
                                                          : "UPDATE users SET chips = chips + ?1 WHERE id = ?2";
        db.Prepare(sql).Bind(1, amount).Bind(2, userId).Run();
    });
}

void BackendTableStore::RecordResult(int64_t userId, zavik::GameMode mode, int ratingDiff, bool win) {
    _backend.WithDatabase([&](Database& db) {
        if (mode == zavik::GameMode::Rating)
            db.Prepare("UPDATE users SET rating = MAX(0, rating + ?1), rating_diff = ?1 WHERE id = ?2")
                .Bind(1, ratingDiff)
                .Bind(2, userId)
                .Run();
        db.Prepare("UPDATE users SET games_count = games_count + 1, wins_count = wins_count + ?1 WHERE id = ?2")
            .Bind(1, win ? 1 : 0)
            .Bind(2, userId)
            .Run();
    });
}

void BackendTableStore::SetRoomPhase(int64_t roomId, int phase) {
    _backend.WithDatabase([&](Database& db) {
        db.Prepare("UPDATE rooms SET game_phase = ?1 WHERE id = ?2").Bind(1, phase).Bind(2, roomId).Run();
    });
}

std::optional<ChatItemRow> BackendTableStore::ChatItem(const std::string& codename) {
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
    if (amount <= 0) return true;
    const char* sql = currency == "coins"   ? "UPDATE users SET coins = coins - ?1 WHERE id = ?2 AND coins >= ?1"
                      : currency == "chips" ? "UPDATE users SET chips = chips - ?1 WHERE id = ?2 AND chips >= ?1"
                      : currency == "gems"  ? "UPDATE users SET gems = gems - ?1 WHERE id = ?2 AND gems >= ?1"
                                            : nullptr;
    if (!sql) return false;
    return _backend.WithDatabase(
        [&](Database& db) { return db.Prepare(sql).Bind(1, amount).Bind(2, userId).Run() && db.Changes() == 1; });
}

}  // namespace zavik::server::tables
