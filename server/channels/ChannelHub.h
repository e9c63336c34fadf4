#pragma once
// The socket topics of the menus on the local server:
//   "lobby_v2"     the user's current games ("games:list" answered as a push), lobby states with
//                  counters and geodata, presence diffs, and the six notifications sent when
//                  another user acts (invites, friend requests and acceptances, profile and
//                  currency gifts, new private messages);
//   "lobby_state"  lobby states while a statistics screen is shown;
//   "rooms"        the open free rooms ("rooms:list");
//   "chat:" + id   the private chat of one friendship: only its two users may join; the history
//                  is pushed after the join as {"type":"messages","messages":[...]}, every new
//                  message goes to both sides, and changes of the friendship, hidden messages and
//                  obtained gifts are pushed as they happen.
// Messages are stored in SQLite (bind parameters only). The text of a private chat is never
// written to a log line.
//
// Locking: socket handlers run one at a time (the registry serialises them) and reach the
// database through Backend::WithDatabase; OnActivity comes from the REST half under the backend's
// lock with its database. No lock of this class is held while waiting for the backend's.

#include "server/channels/UserActivity.h"
#include "server/ws/ChannelRegistry.h"

#include <boost/json/object.hpp>

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace zavik::server {
class Backend;
}

namespace zavik::server::channels {

class ChannelHub : public ActivityListener {
public:
    static constexpr const char* kLobbyTopic = "lobby_v2";
    static constexpr const char* kLobbyStateTopic = "lobby_state";
    static constexpr const char* kRoomsTopic = "rooms";
    static constexpr const char* kChatPrefix = "chat:";
    // Longest private-chat line accepted, in bytes.
    static constexpr std::size_t kMaxMessageBytes = 2000;
    // How many of the latest messages the history after a join holds.
    static constexpr int kHistorySize = 100;

    // Creates the message table and registers the four topics.
    ChannelHub(Backend& backend, ws::ChannelRegistry& channels);

    // From the REST half, under its lock.
    void OnActivity(Database& db, const UserActivity& activity) override;

    // For the game tables, without the backend's lock held: the free rooms changed (seats,
    // phases), or a user's current games did.
    void RoomsChanged();
    void GameJoined(int64_t userId, int64_t roomId);
    void GameLeft(int64_t userId, int64_t roomId);

private:
    // Lobby.
    ws::ChannelReply OnLobbyJoin(const ws::SocketPeer& peer);
    void AfterLobbyJoin(const ws::SocketPeer& peer);
    std::optional<ws::ChannelReply> OnLobbyEvent(const ws::SocketPeer& peer, const std::string& event);
    void OnLobbyLeave(const ws::SocketPeer& peer);
    void AfterStateJoin(const ws::SocketPeer& peer);
    void AfterRoomsJoin(const ws::SocketPeer& peer);

    // Private chat.
    ws::ChannelReply OnChatJoin(const ws::SocketPeer& peer, const std::string& topic);
    void AfterChatJoin(const ws::SocketPeer& peer, const std::string& topic);
    std::optional<ws::ChannelReply> OnChatEvent(const ws::SocketPeer& peer, const std::string& topic,
                                                const std::string& event, const boost::json::object& payload);

    // Building blocks (the database is the caller's, under the backend's lock).
    boost::json::object LobbyState(Database& db, std::optional<int64_t> arrivedUser);
    boost::json::object RoomsList(Database& db);
    boost::json::object CurrentGames(Database& db, int64_t userId);
    boost::json::object Notification(Database& db, const std::string& type, int64_t sender, bool hideSender);
    void Notify(int64_t userId, const std::string& event, boost::json::object data);
    void PushToUser(int64_t userId, const std::string& topic, const std::string& event,
                    const boost::json::object& payload, ws::SocketId except = 0);
    void BroadcastCounters(Database& db, std::optional<int64_t> arrivedUser);
    void PushRelationship(Database& db, int64_t relationshipId, const char* type);
    std::size_t LobbySocketsOf(int64_t userId, ws::SocketId except) const;
    std::size_t LobbyUsers() const;

    Backend& _backend;
    ws::ChannelRegistry& _channels;
    std::atomic<int64_t> _nextRef{1};
};

}  // namespace zavik::server::channels
