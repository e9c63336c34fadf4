// The server's lobby and chat topics in-process, on sockets that only collect their frames: which
// user's socket each activity of another user reaches, on which topic, with which event and
// record; anonymous gifts name no sender; gifts and hidden messages reach the friendship's chat.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "backend/records/NotificationData.h"
#include "backend/records/PrivateChatMessageDTO.h"
#include "engine/json/Json.h"
#include "server/Backend.h"
#include "server/Database.h"
#include "server/channels/ChannelHub.h"
#include "server/ws/ChannelRegistry.h"

namespace zavik::server::channels {
namespace {

// Runs a real ChannelHub and Backend on an in-memory database and records what each fake socket is
// sent. SetUp adds three users and one friendship between alice and bob, which leaves carol as the
// outsider. A test opens sockets in the registry, joins topics with raw text frames, sets off an
// activity through Tell or a chat frame, and reads the result back with Got. Frames are stored and
// read under one shared mutex.
class ChannelHubTest : public ::testing::Test {
protected:
    // The order matters: the backend is built on the database, and the hub on an initialised
    // backend and the registry. Only then is the hub registered as activity listener, and the
    // users are added last. A failed Init stops the setup there.
    void SetUp() override {
        db = std::make_unique<Database>(":memory:");
        BackendOptions options;
        options.assetsDir = ZAVIK_SOURCE_DIR "/assets";
        backend = std::make_unique<Backend>(*db, options);
        ASSERT_TRUE(backend->Init());
        hub = std::make_unique<ChannelHub>(*backend, registry);
        backend->SetActivityListener(hub.get());
        alice = AddUser("alice");
        bob = AddUser("bob");
        carol = AddUser("carol");
        friendship = Sql("INSERT INTO friendships (user_one, user_two, status, action_user) VALUES (" +
                         std::to_string(alice) + ", " + std::to_string(bob) + ", 1, " + std::to_string(bob) + ")");
    }

    struct Socket {
        ws::SocketId id = 0;
        std::vector<engine::JsonNode> frames;
    };

    // Runs one statement and reads the new row's id inside the same WithDatabase call. The result
    // is meaningful for inserts only.
    int64_t Sql(const std::string& sql) {
        return backend->WithDatabase([&](Database& d) {
            d.Exec(sql);
            return d.LastInsertId();
        });
    }

    int64_t AddUser(const std::string& name) {
        return Sql("INSERT INTO users (username, country) VALUES ('" + name + "', 'PL')");
    }

    // The returned reference, and the pointer the callback captures, stay valid when more sockets
    // are opened: the vector owns each Socket through a unique_ptr, so growing it moves the
    // pointers and not the sockets.
    Socket& Open(int64_t user) {
        auto s = std::make_unique<Socket>();
        Socket* raw = s.get();
        raw->id = registry.AddSocket(
            user,
            [this, raw](std::string frame) {
                std::lock_guard lock(mutex);
                raw->frames.push_back(engine::JsonNode::Parse(frame));
            },
            [](int, std::string) {});
        sockets.push_back(std::move(s));
        return *raw;
    }

    // Sends the join as the text frame a client would send, so that a topic can also refuse it, as
    // happens to carol in the chat test.
    void Join(Socket& s, const std::string& topic) {
        registry.HandleFrame(
            s.id, R"({"topic":")" + topic + R"(","event":"phx_join","ref":"1","payload":{"message":"hello"}})");
    }

    // The frames of a socket on a topic with an event, in order.
    std::vector<engine::JsonNode> Got(const Socket& s, const std::string& topic, const std::string& event) {
        std::lock_guard lock(mutex);
        std::vector<engine::JsonNode> out;
        for (const engine::JsonNode& f : s.frames)
            if (f["topic"].AsText() == topic && f["event"].AsText() == event) out.push_back(f);
        return out;
    }

    // Reports an activity straight to the hub, with the Database that WithDatabase passes in, so a
    // test needs no backend request that would cause it.
    void Tell(const UserActivity& activity) {
        backend->WithDatabase([&](Database& d) {
            hub->OnActivity(d, activity);
            return 0;
        });
    }

    // Members are destroyed in reverse order: the hub goes before the registry and the backend it
    // refers to, and the backend before its database.
    std::unique_ptr<Database> db;
    std::unique_ptr<Backend> backend;
    ws::ChannelRegistry registry;
    std::unique_ptr<ChannelHub> hub;
    std::vector<std::unique_ptr<Socket>> sockets;
    std::mutex mutex;
    int64_t alice = 0, bob = 0, carol = 0, friendship = 0;
};

TEST_F(ChannelHubTest, EachNotificationReachesOnlyItsRecipientsLobby) {
    Socket& a = Open(alice);
    Socket& b = Open(bob);
    Socket& c = Open(carol);
    for (Socket* s : {&a, &b, &c}) Join(*s, "lobby_v2");
    // The CurrencyGift activity carries only this row's id. The codename pack_1 expected in the
    // notification therefore has to come from the database.
    const int64_t gift = Sql("INSERT INTO chat_gifts (codename, sender_id, recipient_id) VALUES ('pack_1', " +
                             std::to_string(alice) + ", " + std::to_string(bob) + ")");
    using Kind = UserActivity::Kind;
    struct Case {
        UserActivity activity;
        // The detail joins the fields that matter for one kind into a single text, for instance
        // room 77 and passcode 1234 into "77/1234", so one comparison serves all rows.
        std::string event, type, detail;
    };
    const Case cases[] = {
        {{.kind = Kind::Invite, .actor = alice, .target = bob, .roomId = 77, .passcode = "1234"},
         "notification:invite",
         "invite",
         "77/1234"},
        {{.kind = Kind::FriendRequest, .actor = alice, .target = bob, .relationshipId = friendship},
         "notification:friend_request",
         "friend_request",
         std::to_string(friendship)},
        {{.kind = Kind::FriendRequestAccepted, .actor = alice, .target = bob, .relationshipId = friendship},
         "notification:friend_request_accepted",
         "friend_request_accepted",
         std::to_string(friendship)},
        {{.kind = Kind::ProfileGift, .actor = alice, .target = bob, .giftCodename = "gift_rose", .count = 3},
         "notification:profile_gift",
         "profile_gift",
         "gift_rose x3"},
        {{.kind = Kind::CurrencyGift, .actor = alice, .target = bob, .giftId = gift},
         "notification:currency_gift",
         "currency_gift",
         "pack_1"},
    };
    // Collects the Ref of each notification; insert reports false for a number seen before, which
    // proves that the refs differ across kinds.
    std::set<int> refs;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.event);
        Tell(k.activity);
        std::vector<engine::JsonNode> got = Got(b, "lobby_v2", k.event);
        ASSERT_EQ(got.size(), 1u);
        NotificationData n(got[0]["payload"]["notification_data"].ToString());
        EXPECT_EQ(n.Type, k.type);
        EXPECT_EQ(n.SenderId, std::to_string(alice));
        EXPECT_EQ(n.SenderUsername, "alice");
        EXPECT_TRUE(refs.insert(n.Ref).second) << "a ref used twice";
        std::string detail;
        if (k.type == "invite")
            detail = n.GameId + "/" + n.Passcode;
        else if (k.type == "profile_gift")
            detail = n.GiftCodename + " x" + std::to_string(n.Count);
        else if (k.type == "currency_gift")
            detail = n.GiftCodename;
        else
            detail = n.RelationshipId;
        EXPECT_EQ(detail, k.detail);
        // Alice and carol have joined the same lobby topic, so their silence shows that delivery
        // goes by recipient and not by topic.
        EXPECT_TRUE(Got(a, "lobby_v2", k.event).empty());
        EXPECT_TRUE(Got(c, "lobby_v2", k.event).empty());
    }

    // An anonymous gift names no sender.
    Tell({.kind = Kind::ProfileGift,
          .actor = alice,
          .target = carol,
          .giftCodename = "gift_rose",
          .count = 1,
          .anon = true});
    std::vector<engine::JsonNode> anon = Got(c, "lobby_v2", "notification:profile_gift");
    ASSERT_EQ(anon.size(), 1u);
    NotificationData n(anon[0]["payload"]["notification_data"].ToString());
    EXPECT_TRUE(n.Anon);
    // The sender fields hold the word "none" instead of being left out, although the activity
    // itself still names alice as the actor.
    EXPECT_EQ(n.SenderId, "none");
    EXPECT_EQ(n.SenderUsername, "none");
}

TEST_F(ChannelHubTest, ChatChangesReachBothSidesOfTheFriendshipOnly) {
    const std::string topic = "chat:" + std::to_string(friendship);
    Socket& a = Open(alice);
    Socket& b = Open(bob);
    Socket& c = Open(carol);
    Join(a, topic);
    Join(b, topic);
    Join(c, topic);  // refused
    // Two subscribers after three joins: carol is no side of this friendship, so her join added
    // nothing.
    EXPECT_EQ(registry.Subscribers(topic).size(), 2u);

    registry.HandleFrame(
        a.id, R"({"topic":")" + topic + R"(","event":"chat:message","ref":"1","payload":{"message":"one"}})");
    const int64_t gift = Sql("INSERT INTO chat_gifts (codename, sender_id, recipient_id) VALUES ('pack_1', " +
                             std::to_string(alice) + ", " + std::to_string(bob) + ")");
    // No friendship is given here, only the gift. The hub has to find the chat from the gift's
    // sender and recipient.
    Tell({.kind = UserActivity::Kind::GiftObtained, .actor = bob, .giftId = gift});
    Tell({.kind = UserActivity::Kind::MessagesHidden, .actor = bob, .relationshipId = friendship});

    for (Socket* s : {&a, &b}) {
        std::vector<std::string> kinds;
        for (const engine::JsonNode& f : Got(*s, topic, "chat:message")) kinds.push_back(f["payload"]["type"].AsText());
        EXPECT_EQ(kinds, (std::vector<std::string>{"messages", "message", "gift_obtained", "messsages_hidden"}));
        std::vector<engine::JsonNode> frames = Got(*s, topic, "chat:message");
        // Index 2 follows from the order checked above: the history sent on joining, the message,
        // then the gift. Bob obtained it, but the sender in the record is still alice.
        Gift obtained(frames[2]["payload"]["gift"]);
        EXPECT_EQ(obtained.Id, std::to_string(gift));
        EXPECT_TRUE(obtained.Obtained);
        EXPECT_EQ(obtained.SenderId, std::to_string(alice));
    }
    EXPECT_TRUE(Got(c, topic, "chat:message").empty());

    // The hidden line is not in a later history; a new one is.
    registry.HandleFrame(
        b.id, R"({"topic":")" + topic + R"(","event":"chat:message","ref":"1","payload":{"message":"two"}})");
    // Joining again sends a fresh history, which is then the last chat frame, hence back() below.
    // Bob hid the messages, yet "one" is missing from alice's history too, so hiding works for
    // both sides.
    Join(a, topic);
    std::vector<engine::JsonNode> frames = Got(a, topic, "chat:message");
    PrivateChatMessagesDTO history(frames.back()["payload"]["messages"]);
    ASSERT_EQ(history.Messages.size(), 1u);
    EXPECT_EQ(history.Messages[0].Message, "two");
    EXPECT_EQ(history.Messages[0].SpeakerId, std::to_string(bob));
}

}  // namespace
}  // namespace zavik::server::channels
