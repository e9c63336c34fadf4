#pragma once
// The online game tables of the local server behind the socket's "game:" topics. A table is
// opened on the first join of a room's topic ("game:" + room id) and runs until its match is over
// and its last socket has gone. Joins are checked against the room: a reservation (the rating
// join, or the room's creation) or, for a free room, its passcode.
//
// Frames: every match message is a push {"type":"command","command":{...}} to one socket, made
// for that socket's seat; the join is answered {"type":"join_result","join_result":{...}}, a
// refusal carrying the codes of GameTable. Moves and requests are answered by pushes only.
//
// Time: all tables share one virtual-clock scheduler. A driver thread moves it with real time
// times `Speed`; with `ManualClock` nothing moves it but AdvanceBy (tests, benchmarks).
// Every handler and every clock step runs under one lock.

#include "rules/SeededRandom.h"
#include "rules/VirtualClockScheduler.h"
#include "server/tables/GameTable.h"
#include "server/tables/TableStore.h"
#include "server/ws/ChannelRegistry.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zavik::server::tables {

struct GameTablesOptions {
    bool ManualClock = false;
    double Speed = 1;
    // The random source of shuffles, card ids and bots; 0 takes a seed from the system.
    uint64_t Seed = 0;
    // Told of every table's seat and phase changes.
    TableActivity Activity;
};

class GameTables {
public:
    static constexpr const char* kTopicPrefix = "game:";

    GameTables(TableStore& store, ws::ChannelRegistry& channels, GameTablesOptions options = {});
    ~GameTables();
    GameTables(const GameTables&) = delete;
    GameTables& operator=(const GameTables&) = delete;

    // Ends the driver thread (also done by the destructor).
    void Stop();

    // Moves the shared clock on, running every step that falls due (with the driver thread
    // too: it keeps real time from the new time on).
    void AdvanceBy(double seconds);
    double Now() const;

    std::size_t TableCount() const;
    // Runs `look` on the table of a room under the lock; false when there is none.
    bool Inspect(int64_t roomId, const std::function<void(GameTable&)>& look);

private:
    ws::ChannelReply OnJoin(const ws::SocketPeer& peer, const std::string& topic, const boost::json::object& payload);
    std::optional<ws::ChannelReply> OnEvent(const ws::SocketPeer& peer, const std::string& topic,
                                            const std::string& event, const boost::json::object& payload);
    void OnLeave(const ws::SocketPeer& peer, const std::string& topic);
    void PushMessage(const std::string& topic, SocketHandle socket, const CommandDTO& message);
    void Drive();
    // Closes the tables whose match is over and whose sockets have all gone.
    void DropFinished();

    TableStore& _store;
    ws::ChannelRegistry& _channels;
    GameTablesOptions _options;
    mutable std::mutex _mutex;
    VirtualClockScheduler _scheduler;
    SeededRandom _random;
    std::map<std::string, std::unique_ptr<GameTable>> _tables;  // by topic
    std::mutex _driverMutex;
    std::condition_variable _driverWake;
    bool _stopping = false;
    std::atomic<double> _clockOffset{0};
    std::thread _driver;
};

}  // namespace zavik::server::tables
