// The lobby, room-list and private-chat topics of the real zavik-server, reached by the client's
// own channels and by raw frames: two friends chat (history after the join, new messages to both
// sides, the other's lobby notification), friend requests and acceptances notify the other user,
// a third user cannot join or write to their chat, and the room list follows a new room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/ChatChannel.h"
#include "backend/LobbyChannel.h"
#include "backend/records/GameData.h"
#include "backend/records/LobbyState.h"
#include "backend/records/NotificationData.h"
#include "backend/records/RoomsListDTO.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/Managers.h"
#include "server_client_fixture.h"
#include "ws_client_fixture.h"

namespace zavik::test {
namespace {

class ChannelsServerTest : public ServerClientFixture {
protected:
    struct User {
        DSession session;
        std::unique_ptr<WsClient> socket;
    };

    // Signs a user up and opens a socket for them.
    User Connect(const std::string& name) {
        User u;
        u.session = SignUpEmail(name);
        u.socket = std::make_unique<WsClient>(server->Base(), name);
        u.socket->Connect(u.session.UserId, u.session.AccessToken);
        EXPECT_TRUE(WsClient::Pump([&] { return u.socket->opened == 1; }));
        return u;
    }

    // Runs one REST call in the name of `as`.
    HttpResponseResult As(const User& as, const std::function<void(HttpController::Callback)>& send) {
        session = as.session;
        return Call([&](auto done) { send(done); });
    }

    // Makes a and b friends; the relationship id.
    std::string Befriend(const User& a, const User& b) {
        HttpResponseResult r = As(a, [&](auto done) { http->FriendsRequest(b.session.UserId, done); });
        EXPECT_TRUE(r.Success) << r.DataAsText;
        const std::string id = engine::JsonNode::Parse(r.DataAsText)["relationship_id"].AsText();
        EXPECT_TRUE(As(b, [&](auto done) { http->FriendsAccept(id, done); }).Success);
        return id;
    }

    static engine::JsonNode Await(WsClient& c, std::size_t from, const std::string& topic, const std::string& event,
                                  const std::function<bool(const engine::JsonNode&)>& also = {}) {
        engine::JsonNode got;
        WsClient::Pump([&] { return !(got = c.Find(from, topic, event, also)).IsAbsent(); });
        return got;
    }

    static std::function<bool(const engine::JsonNode&)> OfType(const std::string& type) {
        return [type](const engine::JsonNode& f) { return f["payload"]["type"].AsText() == type; };
    }
};

TEST_F(ChannelsServerTest, FriendsChatAndTheOtherIsNotified) {
    User a = Connect("chat_friend_a");
    User b = Connect("chat_friend_b");
    ASSERT_EQ(b.socket->Ask("lobby_v2", "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");

    // A's side runs the client's own channels.
    Managers::Preferences()->SetSession(a.session);
    auto* lobbyObject = engine::GameObject::Create("Lobby");
    lobbyObject->SetActive(false);
    LobbyChannel* lobby = lobbyObject->AddComponent<LobbyChannel>();
    lobby->SetSocket(a.socket->ws);
    lobbyObject->SetActive(true);
    const std::size_t fromA = a.socket->frames.size();
    lobby->Join();
    // The acceptance is only pushed to a joined lobby: wait for the join's reply first.
    ASSERT_FALSE(Await(*a.socket, fromA, "lobby_v2", "phx_reply").IsAbsent());
    std::vector<NotificationData> accepted;
    auto acceptedConnection = LobbyChannel::FriendRequestAcceptedReceived.Subscribe(
        [&](const NotificationData& n) { accepted.push_back(n); });

    // The request reaches B's lobby, the acceptance A's.
    std::size_t fromB = b.socket->frames.size();
    const std::string relationship = Befriend(a, b);
    engine::JsonNode request = Await(*b.socket, fromB, "lobby_v2", "notification:friend_request");
    ASSERT_FALSE(request.IsAbsent());
    NotificationData requestRecord(request["payload"]["notification_data"].ToString());
    EXPECT_EQ(requestRecord.Type, "friend_request");
    EXPECT_EQ(requestRecord.SenderId, a.session.UserId);
    EXPECT_EQ(requestRecord.SenderUsername, "chat_friend_a");
    EXPECT_EQ(requestRecord.RelationshipId, relationship);
    ASSERT_TRUE(WsClient::Pump([&] { return accepted.size() == 1; }));
    EXPECT_EQ(accepted[0].SenderId, b.session.UserId);
    EXPECT_NE(accepted[0].Ref, requestRecord.Ref);

    auto* chatObject = engine::GameObject::Create("Chat");
    chatObject->SetActive(false);
    ChatChannel* chat = chatObject->AddComponent<ChatChannel>();
    chat->SetSocket(a.socket->ws);
    chatObject->SetActive(true);
    std::vector<PrivateChatMessagesDTO> histories;
    std::vector<PrivateChatMessageDTO> messages;
    std::vector<engine::Connection> c;
    c.push_back(
        ChatChannel::MessagesReceived.Subscribe([&](const PrivateChatMessagesDTO& h) { histories.push_back(h); }));
    c.push_back(ChatChannel::MessageReceived.Subscribe([&](const PrivateChatMessageDTO& m) { messages.push_back(m); }));
    chat->Init(relationship);
    chat->Join();
    ASSERT_TRUE(WsClient::Pump([&] { return histories.size() == 1; }));
    EXPECT_TRUE(histories[0].Messages.empty());

    const std::string topic = "chat:" + relationship;
    ASSERT_EQ(b.socket->Ask(topic, "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");

    // A writes: both sides get the message, B's lobby the notification.
    fromB = b.socket->frames.size();
    chat->SendTextMessage("first secret line");
    ASSERT_TRUE(WsClient::Pump([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].SpeakerId, a.session.UserId);
    EXPECT_EQ(messages[0].Message, "first secret line");
    engine::JsonNode atB = Await(*b.socket, fromB, topic, "chat:message", OfType("message"));
    EXPECT_EQ(atB["payload"]["message"]["message"].AsText(), "first secret line");
    engine::JsonNode told = Await(*b.socket, fromB, "lobby_v2", "notification:new_message");
    NotificationData toldRecord(told["payload"]["notification_data"].ToString());
    EXPECT_EQ(toldRecord.SenderId, a.session.UserId);
    EXPECT_EQ(toldRecord.RelationshipId, relationship);
    EXPECT_EQ(toldRecord.Message, "first secret line");

    // B answers with a text that looks like JSON; A's channel reads it as text.
    b.socket->ws->Send(R"({"topic":")" + topic +
                       R"(","event":"chat:message","ref":"1","payload":{"message":"{\"second\":\"secret line\"}"}})");
    ASSERT_TRUE(WsClient::Pump([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1].SpeakerId, b.session.UserId);
    EXPECT_EQ(messages[1].Message, R"({"second":"secret line"})");

    // After a reconnection the chat joins again and the history holds both lines in order.
    a.socket->ws->Connect();
    ASSERT_TRUE(WsClient::Pump([&] { return histories.size() == 2; }));
    ASSERT_EQ(histories[1].Messages.size(), 2u);
    EXPECT_EQ(histories[1].Messages[0].Message, "first secret line");
    EXPECT_EQ(histories[1].Messages[1].SpeakerId, b.session.UserId);

    // B hides the messages: A is told, and the next history is empty.
    std::vector<FriendRelationship> hidden;
    c.push_back(ChatChannel::MsgsDeletedReceived.Subscribe([&](const FriendRelationship& r) { hidden.push_back(r); }));
    ASSERT_TRUE(As(b, [&](auto done) { http->FriendsDeleteMsgs(relationship, done); }).Success);
    ASSERT_TRUE(WsClient::Pump([&] { return hidden.size() == 1; }));
    EXPECT_EQ(hidden[0].RelationshipId, relationship);
    EXPECT_EQ(hidden[0].FriendId, b.session.UserId);  // seen from A, whose id is in the session
    chat->Join();
    ASSERT_TRUE(WsClient::Pump([&] { return histories.size() == 3; }));
    EXPECT_TRUE(histories[2].Messages.empty());

    // The private text never reaches the server's log.
    EXPECT_EQ(server->Log().find("secret line"), std::string::npos);
}

TEST_F(ChannelsServerTest, OnlyTheTwoUsersOfAFriendshipReachItsChat) {
    User a = Connect("chat_guard_a");
    User b = Connect("chat_guard_b");
    User c = Connect("chat_guard_c");
    const std::string relationship = Befriend(a, b);
    const std::string topic = "chat:" + relationship;
    ASSERT_EQ(a.socket->Ask(topic, "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");

    struct Case {
        std::string topic, reason;
    };
    const Case cases[] = {
        {topic, "forbidden"},          // a friendship of two others
        {"chat:999999", "forbidden"},  // no such friendship
        {"chat:abc", "forbidden"},     // no id at all
        {"chat:" + relationship + " OR 1=1", "forbidden"},
        {"chat:", "unmatched topic"},  // not even a chat topic
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.topic);
        engine::JsonNode reply = c.socket->Ask(k.topic, "phx_join", R"({"message":"hello"})");
        EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
        EXPECT_EQ(reply["payload"]["response"]["reason"].AsText(), k.reason);
    }
    // Writing without a join is refused as well, and A hears nothing of it.
    const std::size_t fromA = a.socket->frames.size();
    engine::JsonNode reply = c.socket->Ask(topic, "chat:message", R"({"message":"intruder"})");
    EXPECT_EQ(reply["payload"]["response"]["reason"].AsText(), "unmatched topic");
    a.socket->Ask("phoenix", "heartbeat", "{}", "2");
    EXPECT_TRUE(a.socket->Find(fromA, topic, "chat:message").IsAbsent());

    // Once blocked, the friends are told and the chat takes no more lines.
    ASSERT_TRUE(As(b, [&](auto done) { http->FriendsBlock(relationship, done); }).Success);
    engine::JsonNode change = Await(*a.socket, fromA, topic, "chat:message", OfType("relationship"));
    EXPECT_EQ(change["payload"]["relationship"]["status"].AsInt(), 2);
    reply = a.socket->Ask(topic, "chat:message", R"({"message":"after the block"})");
    EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
    EXPECT_EQ(reply["payload"]["response"]["type"].AsText(), "error");
}

TEST_F(ChannelsServerTest, APendingRequestOpensTheChatButTakesNoLines) {
    User a = Connect("chat_pending_a");
    User b = Connect("chat_pending_b");
    HttpResponseResult r = As(a, [&](auto done) { http->FriendsRequest(b.session.UserId, done); });
    const std::string topic = "chat:" + engine::JsonNode::Parse(r.DataAsText)["relationship_id"].AsText();
    ASSERT_EQ(a.socket->Ask(topic, "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");
    engine::JsonNode reply = a.socket->Ask(topic, "chat:message", R"({"message":"too early"})");
    EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
    const std::size_t from = a.socket->frames.size();
    reply = a.socket->Ask(topic, "chat:message", R"({"message":""})");
    EXPECT_EQ(reply["payload"]["status"].AsText(), "error");
    EXPECT_TRUE(a.socket->Find(from, topic, "chat:message").IsAbsent());
}

TEST_F(ChannelsServerTest, LobbyAndRoomListFollowUsersAndRooms) {
    User a = Connect("lobby_rooms_a");
    ASSERT_EQ(a.socket->Ask("lobby_v2", "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");
    engine::JsonNode state = Await(*a.socket, 0, "lobby_v2", "lobby:state");
    EXPECT_EQ(state["payload"]["users_count"].AsInt(), 1);
    EXPECT_FALSE(state["payload"].HasKey("geodata"));
    ASSERT_EQ(a.socket->Ask("lobby_state", "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");
    ASSERT_EQ(a.socket->Ask("rooms", "phx_join", R"({"message":"hello"})")["payload"]["status"].AsText(), "ok");
    engine::JsonNode list = Await(*a.socket, 0, "rooms", "rooms:list");
    const int roomsBefore = list["payload"]["game_mode_1_count"].AsInt();

    // A second user online: A gets the presence diff.
    std::size_t from = a.socket->frames.size();
    User b = Connect("lobby_rooms_b");
    b.socket->Ask("lobby_v2", "phx_join", R"({"message":"hello"})");
    engine::JsonNode diff = Await(*a.socket, from, "lobby_v2", "presence_diff");
    EXPECT_EQ(LobbyPresenceDiff(diff["payload"]).UsersCountDiff, 1);
    // ... and the statistics the new count with where the new user is (signed up in DE).
    LobbyState arrived(Await(*a.socket, from, "lobby_state", "lobby:state")["payload"]);
    EXPECT_EQ(arrived.UsersCount, 2);
    ASSERT_TRUE(arrived.GeoData.has_value());
    EXPECT_NEAR(arrived.GeoData->Latitude, 51.2, 0.01);

    // B creates a free room: the room list shows it, and B's games list holds it.
    from = a.socket->frames.size();
    GameData room;
    room.RoomSize = 2;
    room.DeckSize = 36;
    room.ChipsBet = 100;
    std::string roomId;
    session = b.session;
    Call([&](auto done) {
        http->RoomCreate(room, [&, done](const HttpResponseResult& r, const GameData& g) {
            roomId = g.GameId.value_or("");
            done(r);
        });
    });
    ASSERT_FALSE(roomId.empty());
    list = Await(*a.socket, from, "rooms", "rooms:list", [&](const engine::JsonNode& f) {
        return f["payload"]["game_mode_1_count"].AsInt() == roomsBefore + 1;
    });
    ASSERT_FALSE(list.IsAbsent());
    SearchRoomsListDTO rooms(list["payload"]);
    ASSERT_FALSE(rooms.OpenRooms.empty());
    EXPECT_EQ(rooms.OpenRooms[0].GameId.value_or(""), roomId);
    EXPECT_EQ(rooms.OpenRooms[0].PositionPlayer.Get(0).Id, b.session.UserId);

    from = b.socket->frames.size();
    b.socket->ws->Send(R"({"topic":"lobby_v2","event":"games:list","ref":"1","payload":{"message":"aloha"}})");
    engine::JsonNode games = Await(*b.socket, from, "lobby_v2", "games:list");
    RoomsListDTO current(games["payload"]["games"]);
    ASSERT_EQ(current.Games.size(), 1u);
    EXPECT_EQ(current.Games[0].GameId.value_or(""), roomId);

    // B invites A: A's lobby gets the invite with the room.
    from = a.socket->frames.size();
    ASSERT_TRUE(As(b, [&](auto done) { http->RoomInvite(a.session.UserId, roomId, "", done); }).Success);
    engine::JsonNode invite = Await(*a.socket, from, "lobby_v2", "notification:invite");
    NotificationData inviteRecord(invite["payload"]["notification_data"].ToString());
    EXPECT_EQ(inviteRecord.GameId, roomId);
    EXPECT_EQ(inviteRecord.SenderId, b.session.UserId);

    // B goes away: A sees one user fewer.
    from = a.socket->frames.size();
    b.socket->ws->Disconnect();
    diff = Await(*a.socket, from, "lobby_v2", "presence_diff");
    EXPECT_EQ(LobbyPresenceDiff(diff["payload"]).UsersCountDiff, -1);
}

}  // namespace
}  // namespace zavik::test
