/*
 * Connects the socket topics of the form "game:" + id to live match tables and keeps these
 * running. Joins, events and leaves arrive through handlers registered with the channel registry,
 * find their table by topic in one map and call it; the table's messages go out through
 * PushMessage. One scheduler holds the timed steps of the tables and is moved on by the driver
 * thread or by AdvanceBy, with ended tables cleared after each move. All of this shares _mutex,
 * while _driverMutex only serves to put the driver to sleep and stop it.
 */
#include "server/tables/GameTables.h"

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <iostream>
#include <random>

namespace zavik::server::tables {

namespace json = boost::json;

namespace {

// Caps each text field read through TextOf, passcodes and product ids included, not only card ids.
constexpr std::size_t kMaxCardIdLength = 64;

std::optional<int64_t> RoomOfTopic(const std::string& topic) {
    const std::string_view prefix = GameTables::kTopicPrefix;
    if (topic.size() <= prefix.size() || topic.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    int64_t id = 0;
    const char* begin = topic.data() + prefix.size();
    const char* end = topic.data() + topic.size();
    auto [p, ec] = std::from_chars(begin, end, id);
    // The number has to fill the rest of the topic: "game:42" gives 42, while "game:42x" stops
    // before the end and "game:0" is no room id.
    if (ec != std::errc() || p != end || id <= 0) return std::nullopt;
    return id;
}

std::string TextOf(const json::object& payload, const char* key) {
    const json::value* v = payload.if_contains(key);
    if (!v || !v->is_string() || v->as_string().size() > kMaxCardIdLength) return {};
    return std::string(v->as_string());
}

// "table_position" travels as decimal text; a number is taken too. -1 when it is neither.
int SlotOf(const json::object& payload) {
    const json::value* v = payload.if_contains("table_position");
    if (!v) return -1;
    // The range is checked while the value is still 64 bits wide, so the cast cannot wrap a huge
    // number into a valid-looking slot.
    if (v->is_int64()) return v->as_int64() >= 0 && v->as_int64() < 1000 ? static_cast<int>(v->as_int64()) : -1;
    if (!v->is_string()) return -1;
    const json::string& s = v->as_string();
    int slot = -1;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), slot);
    if (ec != std::errc() || p != s.data() + s.size() || slot < 0) return -1;
    return slot;
}

// A whole number sent as a JSON number or as decimal text; 0 when it is neither.
int64_t NumberOf(const json::object& payload, const char* key) {
    const json::value* v = payload.if_contains(key);
    if (!v) return 0;
    if (v->is_int64()) return v->as_int64();
    // Twenty characters hold the longest 64-bit value, "-9223372036854775808": 19 digits and the
    // sign.
    if (!v->is_string() || v->as_string().size() > 20) return 0;
    int64_t n = 0;
    const json::string& text = v->as_string();
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    return ec == std::errc() && p == text.data() + text.size() ? n : 0;
}

// The error reply of a short balance (the client stays at the table for these codes), or none.
std::optional<ws::ChannelReply> ShortBalance(int code) {
    if (code == 0) return std::nullopt;
    const char* what = code == GameTable::kCodeNoCoins   ? "not enough coins"
                       : code == GameTable::kCodeNoChips ? "not enough chips"
                                                         : "not enough gems";
    return ws::ChannelReply::Error(
        json::object{{"type", "error"},
                     {"error", json::object{{"error", what}, {"code", code}, {"reason", "not enough currency"}}}});
}

json::object JoinResult(bool success, int code, const std::string& reason, GameMode mode) {
    json::object result{{"success", success}, {"code", code}, {"gamemode", static_cast<int>(mode)}};
    if (!reason.empty()) result["reason"] = reason;
    return json::object{{"type", "join_result"}, {"join_result", std::move(result)}};
}

uint64_t SystemSeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

}  // namespace

GameTables::GameTables(TableStore& store, ws::ChannelRegistry& channels, GameTablesOptions options)
    : _store(store), _channels(channels), _options(options), _random(options.Seed ? options.Seed : SystemSeed()) {
    // No table is open yet: a room that still holds stakes, or whose game had begun, lost its
    // table when the server last stopped. Its stakes go back and it closes.
    if (const int closed = _store.CloseAbandonedRooms())
        std::cerr << "zavik-server: closed " << closed << " room(s) whose table was gone, stakes refunded\n";
    // Registered only after the clean-up above, so a join cannot open a table whose room is about
    // to be closed.
    ws::ChannelHandlers handlers;
    handlers.leaveEvent = "game:leave";
    handlers.onJoin = [this](const ws::SocketPeer& peer, const std::string& topic, const json::object& payload) {
        return OnJoin(peer, topic, payload);
    };
    handlers.onEvent = [this](const ws::SocketPeer& peer, const std::string& topic, const std::string& event,
                              const json::object& payload) { return OnEvent(peer, topic, event, payload); };
    handlers.onLeave = [this](const ws::SocketPeer& peer, const std::string& topic) { OnLeave(peer, topic); };
    _channels.Register(std::string(kTopicPrefix) + "*", std::move(handlers));
    if (!_options.ManualClock) _driver = std::thread([this] { Drive(); });
}

// Stop joins the driver before the tables go, so no clock step is running in them. It has to come
// before _mutex is taken, which the driver may need to finish its round.
GameTables::~GameTables() {
    Stop();
    // Leave handlers may still come from sockets closing later; they find no table.
    std::lock_guard lock(_mutex);
    _tables.clear();
}

void GameTables::Stop() {
    {
        // The driver holds this mutex from testing the flag until it sleeps, so the wake-up cannot
        // slip in between and be lost.
        std::lock_guard lock(_driverMutex);
        _stopping = true;
    }
    _driverWake.notify_all();
    if (_driver.joinable()) _driver.join();
}

// The target comes from the time since start, not from adding up 5 ms rounds, so late wake-ups do
// not pile up. The driver takes _mutex while holding _driverMutex; code holding _mutex must
// therefore not call Stop, or each waits for the other.
void GameTables::Drive() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    std::unique_lock wait(_driverMutex);
    while (!_stopping) {
        _driverWake.wait_for(wait, std::chrono::milliseconds(5));
        if (_stopping) break;
        // With Speed 2, 3 real seconds gone and 10 seconds added by AdvanceBy, the target is 3 * 2
        // + 10 = 16.
        const double target =
            std::chrono::duration<double>(Clock::now() - start).count() * _options.Speed + _clockOffset.load();
        std::lock_guard lock(_mutex);
        // An AdvanceBy that got the lock after target was worked out may have moved the clock past
        // it; the round then leaves the clock alone, which must not go back.
        if (target > _scheduler.Now()) _scheduler.AdvanceTo(target);
        DropFinished();
    }
}

void GameTables::AdvanceBy(double seconds) {
    if (seconds <= 0) return;
    std::lock_guard lock(_mutex);
    // The driver keeps real time from here on, this far ahead.
    _clockOffset.store(_clockOffset.load() + seconds);
    _scheduler.AdvanceBy(seconds);
    DropFinished();
}

// The caller holds _mutex. A closed table goes even with sockets attached, a finished one waits
// for its last socket. Runs after the scheduler has returned, so no table is destroyed from inside
// its own step.
void GameTables::DropFinished() {
    for (auto it = _tables.begin(); it != _tables.end();)
        it = it->second->IsClosed() || (it->second->IsFinished() && !it->second->HasSockets()) ? _tables.erase(it)
                                                                                               : std::next(it);
}

double GameTables::Now() const {
    std::lock_guard lock(_mutex);
    return _scheduler.Now();
}

std::size_t GameTables::TableCount() const {
    std::lock_guard lock(_mutex);
    return _tables.size();
}

// The callback must not call Now, TableCount, AdvanceBy or Inspect: they take the same
// non-recursive mutex.
bool GameTables::Inspect(int64_t roomId, const std::function<void(GameTable&)>& look) {
    std::lock_guard lock(_mutex);
    auto it = _tables.find(std::string(kTopicPrefix) + std::to_string(roomId));
    if (it == _tables.end()) return false;
    look(*it->second);
    return true;
}

void GameTables::PushMessage(const std::string& topic, SocketHandle socket, const CommandDTO& message) {
    json::object payload;
    payload["type"] = "command";
    payload["command"] = json::parse(message.ToJson().ToString());
    _channels.Push(socket, topic, "command", payload);
}

ws::ChannelReply GameTables::OnJoin(const ws::SocketPeer& peer, const std::string& topic, const json::object& payload) {
    const std::optional<int64_t> roomId = RoomOfTopic(topic);
    if (!roomId)
        return ws::ChannelReply::Error(
            JoinResult(false, GameTable::kCodeNoSuchTable, "no such game", GameMode::Rating));
    const std::string passcode = TextOf(payload, "passcode");

    std::lock_guard lock(_mutex);
    auto it = _tables.find(topic);
    GameTable* table = it == _tables.end() ? nullptr : it->second.get();
    std::optional<TableRules> rules = table ? std::optional<TableRules>(table->Rules()) : _store.Room(*roomId);
    if (!rules)
        return ws::ChannelReply::Error(
            JoinResult(false, GameTable::kCodeNoSuchTable, "no such game", GameMode::Rating));

    // A seat already held, a reservation, or a free room's passcode lets the user in; a rating
    // table only takes players the rating join sent to it.
    const bool seated = table && table->SeatOfUser(peer.userId) != 0;
    // A seat holder skips the store checks and needs no reservation or passcode to return. For
    // others a kick outweighs both, and the passcode is tried only in a free room without a
    // reservation.
    const bool allowed =
        seated || (!_store.IsKicked(*roomId, peer.userId) &&
                   (_store.IsReserved(*roomId, peer.userId) ||
                    (rules->GameMode == GameMode::Free && _store.PasscodeOpens(*roomId, peer.userId, passcode))));
    if (!allowed)
        return ws::ChannelReply::Error(
            JoinResult(false, GameTable::kCodeNotAllowed, "not allowed at this table", rules->GameMode));

    // A closed table stays in the map until the next clean-up. It is replaced here, with the rules
    // read afresh because the phase in its copy may be out of date.
    if (table && table->IsClosed()) {
        _tables.erase(topic);
        table = nullptr;
        rules = _store.Room(*roomId);
        if (!rules)
            return ws::ChannelReply::Error(
                JoinResult(false, GameTable::kCodeNoSuchTable, "no such game", GameMode::Rating));
    }
    if (!table) {
        // Only a room still in its search phase gets a new table; a later one would start its
        // match over.
        if (rules->Phase != static_cast<int>(GamePhase::Search))
            return ws::ChannelReply::Error(
                JoinResult(false, GameTable::kCodeNoSeat, "the game has begun", rules->GameMode));
        auto made = std::make_unique<GameTable>(
            *rules, _scheduler, _random, _store,
            [this, topic](SocketHandle socket, const CommandDTO& message) { PushMessage(topic, socket, message); },
            _options.Activity);
        table = made.get();
        _tables.emplace(topic, std::move(made));
    }
    GameTable::JoinAnswer answer = table->Join(peer.userId, peer.socket);
    if (!answer.Success) {
        // A table opened just for this refused join has neither sockets nor seats and goes again;
        // the reply needs only the local answer and rules.
        if (!table->HasSockets() && table->State().PositionPlayer.empty()) _tables.erase(topic);
        return ws::ChannelReply::Error(JoinResult(false, answer.Code, answer.Reason, rules->GameMode));
    }
    return ws::ChannelReply::Ok(JoinResult(true, 0, {}, rules->GameMode));
}

// An event for a topic without a table is dropped. Only chat messages and gifts can return a reply
// here, and only for a short balance.
std::optional<ws::ChannelReply> GameTables::OnEvent(const ws::SocketPeer& peer, const std::string& topic,
                                                    const std::string& event, const json::object& payload) {
    std::lock_guard lock(_mutex);
    auto it = _tables.find(topic);
    if (it == _tables.end()) return std::nullopt;
    GameTable& t = *it->second;
    const SocketHandle s = peer.socket;
    if (event == "game:update")
        t.Update(s);
    else if (event == "game:draw")
        t.Draw(s);
    else if (event == "game:fill")
        t.Fill(s);
    else if (event == "game:confirm")
        t.Confirm(s);
    else if (event == "game:recover_control")
        t.RecoverControl(s);
    else if (event == "game:hit")
        t.Hit(s, TextOf(payload, "card_id"));
    else if (event == "game:passing")
        t.Passing(s, TextOf(payload, "card_id"));
    else if (event == "game:cover")
        t.Cover(s, TextOf(payload, "card_id"), SlotOf(payload));
    else if (event == "game:pass")
        t.Pass(s);
    else if (event == "game:grab")
        t.Grab(s);
    else if (event == "game:force_start")
        t.ForceStart(s);
    else if (event == "game:force_finish")
        t.ForceFinish(s, static_cast<int>(std::clamp<int64_t>(NumberOf(payload, "place"), 0, 1000)));
    else if (event == "game:kick")
        t.Kick(s, TextOf(payload, "kick_id"));
    else if (event == "game:chat_message")
        return ShortBalance(t.ChatMessage(s, TextOf(payload, "receiver_id"), TextOf(payload, "product_id")));
    else if (event == "game:send_gift") {
        // The sender is not filled in here; the table gets the socket beside the order.
        GiftOrder order;
        order.Receiver = NumberOf(payload, "receiver_id");
        order.Codename = TextOf(payload, "product_id");
        order.Count = NumberOf(payload, "count");
        // Only the text "1" sets a flag; a JSON true or the number 1 reads as off.
        order.Private = TextOf(payload, "private") == "1";
        order.Anon = TextOf(payload, "anon") == "1";
        order.FriendRequest = TextOf(payload, "friend_request") == "1";
        return ShortBalance(t.SendGift(s, order));
    }
    return std::nullopt;
}

void GameTables::OnLeave(const ws::SocketPeer& peer, const std::string& topic) {
    const bool socketGone = !_channels.HasSocket(peer.socket);
    std::lock_guard lock(_mutex);
    auto it = _tables.find(topic);
    if (it == _tables.end()) return;
    it->second->Leave(peer.socket, socketGone);
    // Besides the cases of DropFinished, a table with no seat taken goes with its last socket, so
    // the next join starts from a fresh table and the room's stored rules.
    if (it->second->IsClosed() ||
        ((it->second->IsFinished() || it->second->State().PositionPlayer.empty()) && !it->second->HasSockets()))
        _tables.erase(it);
}

}  // namespace zavik::server::tables
