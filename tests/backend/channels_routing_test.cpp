// The lobby, lobby-statistics, room-list and private-chat channels over the socket service on
// fake sockets: every outbound frame as it goes on the wire, which inbound frame raises which
// static event with which record, the frames each channel ignores, the focus filter on the
// virtual clock, and the joins after a reconnection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backend/ChatChannel.h"
#include "backend/LobbyChannel.h"
#include "backend/LobbyStateChannel.h"
#include "backend/LobbyStateUpdater.h"
#include "backend/RoomsChannel.h"
#include "backend/RoomsUpdater.h"
#include "backend/WebSocketController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/net/FakeWebSocket.h"
#include "foundation/preferences/GamePreferences.h"
#include "foundation/services/LoggerService.h"
#include "foundation/services/Managers.h"
#include "support/EngineFixture.h"

namespace zavik {
namespace {

// Plays the server side of the socket by hand. The base fixture opens a fake socket under one
// controller, Make adds channel and screen components to it, and tests then compare the exact text
// sent or push frames in and note which static events fire. Frame builds an inbound message whose
// payload is raw JSON, while Out builds the outbound form. As the events are static, a test can
// listen without holding the channel, but a channel component must be present for frames to be
// routed. Reconnect replaces the socket, so counts of sent frames start again.
std::string Frame(const std::string& topic, const std::string& event, const std::string& payload) {
    return R"({"topic":")" + topic + R"(","event":")" + event + R"(","ref":null,"payload":)" + payload + "}";
}

// Outbound frames carry the ref "1" and wrap their text in a message member. The text is inserted
// without escaping, so one that contains quotes or backslashes has to be written out in full by
// the test.
std::string Out(const std::string& topic, const std::string& event, const std::string& message) {
    return R"({"topic":")" + topic + R"(","event":")" + event + R"(","ref":"1","payload":{"message":")" + message +
           R"("}})";
}

class ChannelsTest : public test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ws = engine::GameObject::Create("Socket")->AddComponent<WebSocketController>();
        WebSocketControllerrArgs args;
        args.Host = "http://127.0.0.1:4000/";
        ws->Init(args);
        // The fake factory has to be in place before Connect, otherwise the controller would open
        // its socket by another way and sockets.Last() would have nothing to offer.
        ws->SetSocketFactory(sockets.Factory());
        ws->SetSession(DSession(R"({"user_id":"42","jwt":"t"})"));
        ws->Connect();
        // Connecting alone does not open the fake socket; the test decides when that happens.
        // Every test therefore begins with a socket that is already open.
        sockets.Last().PlayOpen();
    }

    // A component on an inactive object, pointed at the test socket, then activated (as a prefab
    // would be).
    template <class T>
    T* Make(const char* name, bool active = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        // The object is inactive while the component is added, so the socket is set before the
        // component is enabled. Components that act on being enabled then use the test socket from
        // the start.
        go->SetActive(false);
        T* component = go->template AddComponent<T>();
        // Component types without a SetSocket method skip this line at compile time, which lets
        // one helper build both channels and screens.
        if constexpr (requires { component->SetSocket(ws); }) component->SetSocket(ws);
        // With active false the object stays switched off, so a test can build a hidden screen and
        // show it later.
        go->SetActive(active);
        return component;
    }

    std::vector<std::string> Sent() { return sockets.Last().Sent(); }
    // Does not erase anything; it notes how many frames have been sent so far, and SentSince
    // returns the ones after that mark.
    void ClearSent() { sent0 = sockets.Last().Sent().size(); }
    std::vector<std::string> SentSince() {
        const auto& all = sockets.Last().Sent();
        // The min guards against a mark that lies beyond the end, which can happen when a newer
        // socket with a shorter list has become the last one.
        return {all.begin() + static_cast<long>(std::min(sent0, all.size())), all.end()};
    }
    void Receive(const std::string& frame) { sockets.Last().PlayMessage(frame); }
    // Closes with 1006, the code for a connection lost without a closing handshake, and steps 0.6
    // s so that the controller makes its next socket. That socket has sent nothing, so the mark
    // returns to 0 before it opens and the joins sent on opening are all seen.
    void Reconnect() {
        sockets.Last().PlayClose(1006);
        StepSeconds(0.6f);
        sent0 = 0;
        sockets.Last().PlayOpen();
    }

    engine::FakeWebSocketFactory sockets;
    WebSocketController* ws = nullptr;
    // Index of the first frame SentSince returns, counted within the latest socket's list.
    std::size_t sent0 = 0;
};

// ---------------------------------------------------------------------------------------------
// Lobby

TEST_F(ChannelsTest, LobbyJoinsAtEveryOpeningAndSendsItsRequests) {
    LobbyChannel* lobby = Make<LobbyChannel>("Lobby");
    EXPECT_TRUE(Sent().empty());  // enabled after the socket opened: it waits for the next opening
    Reconnect();
    EXPECT_EQ(SentSince(), std::vector<std::string>{Out("lobby_v2", "phx_join", "hello")});
    // The second round shows that the join is repeated at each opening and is not doubled by the
    // one before.
    Reconnect();
    EXPECT_EQ(SentSince(), std::vector<std::string>{Out("lobby_v2", "phx_join", "hello")});

    ClearSent();
    lobby->UpdateGamesList();
    lobby->UpdateLobbyState();
    lobby->Leave();
    // Compares the whole list, so the order of the three requests and the absence of extra frames
    // are checked together. Leaving has an event name of its own and says "bye" instead of
    // "aloha".
    EXPECT_EQ(SentSince(),
              (std::vector<std::string>{Out("lobby_v2", "games:list", "aloha"), Out("lobby_v2", "lobby:state", "aloha"),
                                        Out("lobby_v2", "lobby:leave", "bye")}));
}

TEST_F(ChannelsTest, LobbyRaisesOneEventPerFrameWithItsRecord) {
    Make<LobbyChannel>("Lobby");
    std::vector<std::string> raised;
    std::vector<engine::Connection> c;
    auto note = [&](const std::string& what) { raised.push_back(what); };
    c.push_back(LobbyChannel::CurrentGamesReceived.Subscribe([&](const RoomsListDTO& r) {
        // Reads the second game, so a case has to list either no games or at least two. With g1
        // and g2 the note is "games:2:g2", which shows the count and that later elements are
        // parsed.
        note("games:" + std::to_string(r.Games.size()) + (r.Games.empty() ? "" : ":" + r.Games[1].GameId.value_or("")));
    }));
    c.push_back(
        LobbyChannel::JoinGameReceived.Subscribe([&](const GameData& g) { note("join:" + g.GameId.value_or("")); }));
    c.push_back(
        LobbyChannel::LeaveGameReceived.Subscribe([&](const GameData& g) { note("leave:" + g.GameId.value_or("")); }));
    // Writes the three counts and then the latitude cut to a whole number, or a dash when the
    // frame has no geodata.
    c.push_back(LobbyChannel::LobbyStateReceived.Subscribe([&](const LobbyState& s) {
        note("state:" + std::to_string(s.UsersCount) + ":" + std::to_string(s.RoomsCount) + ":" +
             std::to_string(s.OpenRoomsCount) + ":" + (s.GeoData ? std::to_string(int(s.GeoData->Latitude)) : "-"));
    }));
    c.push_back(LobbyChannel::PresenceDiffReceived.Subscribe(
        [&](const LobbyPresenceDiff& d) { note("diff:" + std::to_string(d.UsersCountDiff)); }));
    // Six events share the same record type, so the label is what tells them apart. It is captured
    // by value because the handler runs long after this call has returned.
    auto noteNotification = [&](const char* name) {
        return [&, name](const NotificationData& n) { note(std::string(name) + ":" + n.SenderId + ":" + n.Type); };
    };
    c.push_back(LobbyChannel::InviteReceived.Subscribe(noteNotification("invite")));
    c.push_back(LobbyChannel::FriendRequestReceived.Subscribe(noteNotification("request")));
    c.push_back(LobbyChannel::FriendRequestAcceptedReceived.Subscribe(noteNotification("accepted")));
    c.push_back(LobbyChannel::ProfileGiftReceived.Subscribe(noteNotification("profile_gift")));
    c.push_back(LobbyChannel::CurrencyGiftReceived.Subscribe(noteNotification("currency_gift")));
    c.push_back(LobbyChannel::NewMessageReceived.Subscribe(noteNotification("new_message")));

    // An empty expected text means that the frame must raise nothing at all.
    struct Case {
        std::string topic, event, payload, expected;
    };
    const std::string note7 = R"({"notification_data":{"type":"t","sender_id":"7"}})";
    // Missing members do not suppress an event: a join with an empty payload still fires, with no
    // game id. Counts are accepted as text too, so "5" reads as 5, and the presence frame with 3
    // joins and 1 leave gives a difference of 2.
    const Case cases[] = {
        {"lobby_v2", "games:list", R"({"games":[{"id":"g1"},{"id":"g2"}]})", "games:2:g2"},
        {"lobby_v2", "games:list", R"({})", "games:0"},
        {"lobby_v2", "games:join", R"({"game":{"id":"g3"}})", "join:g3"},
        {"lobby_v2", "games:leave", R"({"game":{"id":"g4"}})", "leave:g4"},
        {"lobby_v2", "games:join", R"({})", "join:"},
        {"lobby_v2", "lobby:state",
         R"({"users_count":12,"game_mode_1_count":3,"game_mode_1_open_rooms_count":2,"geodata":{"latitude":52,"longitude":13}})",
         "state:12:3:2:52"},
        {"lobby_v2", "lobby:state", R"({"users_count":"5"})", "state:5:0:0:-"},
        {"lobby_v2", "presence_diff", R"({"joins":{"users":{"count":3}},"leaves":{"users":{"count":1}}})", "diff:2"},
        {"lobby_v2", "notification:invite", note7, "invite:7:t"},
        {"lobby_v2", "notification:friend_request", note7, "request:7:t"},
        {"lobby_v2", "notification:friend_request_accepted", note7, "accepted:7:t"},
        {"lobby_v2", "notification:profile_gift", note7, "profile_gift:7:t"},
        {"lobby_v2", "notification:currency_gift", note7, "currency_gift:7:t"},
        {"lobby_v2", "notification:new_message", note7, "new_message:7:t"},
        // A notification without its fields reads "none" where the record says so.
        {"lobby_v2", "notification:invite", R"({"notification_data":{}})", "invite:none:none"},
        {"lobby_v2", "notification:invite", R"({})", "invite:none:none"},
        // Ignored: other topics (prefix, letter case, the statistics topic), unknown or no event.
        {"lobby_v2x", "games:join", R"({"game":{"id":"x"}})", ""},
        {"LOBBY_V2", "games:join", R"({"game":{"id":"x"}})", ""},
        {"lobby_state", "lobby:state", R"({"users_count":1})", ""},
        {"rooms", "rooms:list", R"({})", ""},
        {"lobby_v2", "notification:unknown", note7, ""},
        {"lobby_v2", "", R"({"game":{"id":"x"}})", ""},
        {"lobby_v2", "phx_reply", R"({"status":"ok","response":{}})", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.topic + " " + k.event + " " + k.payload);
        raised.clear();
        Receive(Frame(k.topic, k.event, k.payload));
        // The whole list is compared, so a frame that raised its event twice, or a second event
        // beside it, would fail the case.
        EXPECT_EQ(raised, k.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.expected});
    }
    raised.clear();
    // Neither a frame without a topic nor text that is not JSON may raise an event or stop the
    // channel.
    Receive(R"({"event":"games:join","payload":{"game":{"id":"x"}}})");  // no topic
    Receive("not json at all");
    EXPECT_TRUE(raised.empty());
}

// Checks the rule of one channel of each kind: the earlier one stays the instance, and a later one
// neither handles frames nor joins.
TEST_F(ChannelsTest, ASecondChannelOfAKindDestroysItselfAndRaisesNothing) {
    LobbyChannel* first = Make<LobbyChannel>("Lobby 1");
    // A Ref is used here because it reads as null once its object has been destroyed, whereas a
    // plain pointer would be left dangling.
    engine::Ref<engine::GameObject> second(Make<LobbyChannel>("Lobby 2")->gameObject());
    RoomsChannel* rooms1 = Make<RoomsChannel>("Rooms 1");
    engine::Ref<engine::GameObject> rooms2(Make<RoomsChannel>("Rooms 2")->gameObject());
    ChatChannel* chat1 = Make<ChatChannel>("Chat 1");
    Make<ChatChannel>("Chat 2");
    LobbyStateChannel* stats1 = Make<LobbyStateChannel>("Stats 1");
    Make<LobbyStateChannel>("Stats 2");
    // The first ones are already the instances before a frame has passed. The step below is needed
    // for the later objects to be gone.
    EXPECT_EQ(LobbyChannel::Instance(), first);
    EXPECT_EQ(RoomsChannel::Instance(), rooms1);
    EXPECT_EQ(ChatChannel::Instance(), chat1);
    EXPECT_EQ(LobbyStateChannel::Instance(), stats1);
    StepFrames(1);
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(rooms2.Get(), nullptr);
    EXPECT_EQ(LobbyChannel::Instance(), first);

    int games = 0;
    auto c = LobbyChannel::JoinGameReceived.Subscribe([&](const GameData&) { ++games; });
    Receive(Frame("lobby_v2", "games:join", R"({"game":{"id":"g"}})"));
    EXPECT_EQ(games, 1);
    Reconnect();
    const std::vector<std::string> sent = SentSince();
    // Counts equal frames instead of comparing the list, because two kinds of channel join on this
    // opening. A surviving second channel would raise a count to 2.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out("lobby_v2", "phx_join", "hello")), 1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), Out("lobby_state", "phx_join", "hello")), 1);
}

// ---------------------------------------------------------------------------------------------
// Lobby statistics

TEST_F(ChannelsTest, StatisticsAreDroppedOutOfFocusAndForOneSecondAfter) {
    Make<LobbyStateChannel>("Stats");
    std::vector<int> users;
    auto c =
        LobbyStateChannel::LobbyStateReceived.Subscribe([&](const LobbyState& s) { users.push_back(s.UsersCount); });
    // Sends a statistics frame whose user count is the number given, so the list of users received
    // shows exactly which frames got through.
    auto state = [&](int n) {
        Receive(Frame("lobby_state", "lobby:state", R"({"users_count":)" + std::to_string(n) + "}"));
    };

    state(1);  // the initial -20 lets the first states through at once
    engine::Engine::Instance().SetApplicationFocus(false);
    StepSeconds(3.0f);
    state(2);  // out of focus
    engine::Engine::Instance().SetApplicationFocus(true);
    // Regaining the focus starts a one-second wait. States 3 and 4 come 0 and 0.5 s after it and
    // are dropped, while state 5 comes at 1.0 s and is accepted, so the limit itself already lets
    // a frame through.
    state(3);  // just back
    StepSeconds(0.5f);
    state(4);  // 0.5 s after
    StepSeconds(0.5f);
    state(5);  // 1.0 s after
    EXPECT_EQ(users, (std::vector<int>{1, 5}));

    // The statistics channel keeps only its own topic and event.
    users.clear();
    // This frame has the same event name as the statistics frame but the lobby topic. Each event
    // class is static, so the subscription is valid even though no lobby channel exists to raise
    // it.
    int lobbyStates = 0;
    auto l = LobbyChannel::LobbyStateReceived.Subscribe([&](const LobbyState&) { ++lobbyStates; });
    Receive(Frame("lobby_v2", "lobby:state", R"({"users_count":6})"));
    Receive(Frame("lobby_state", "presence_diff", R"({"users_count":7})"));
    Receive(Frame("lobby_statex", "lobby:state", R"({"users_count":8})"));
    EXPECT_TRUE(users.empty());
    EXPECT_EQ(lobbyStates, 0);  // no lobby channel in this scene
}

// Follows one screen through show, hide, show again and reconnection. The updater on the screen
// makes the channel join and leave, and the channel's own handler must be attached exactly once
// whenever the screen is visible.
TEST_F(ChannelsTest, StatisticsScreenJoinsLeavesAndRejoinsSubscribedOnce) {
    LobbyStateChannel* channel = Make<LobbyStateChannel>("Stats");
    int states = 0;
    auto c = LobbyStateChannel::LobbyStateReceived.Subscribe([&](const LobbyState&) { ++states; });
    const std::string join = Out("lobby_state", "phx_join", "hello");
    const std::string leave = Out("lobby_state", "lobby_state:leave", "bye");

    LobbyStateUpdater* updater = Make<LobbyStateUpdater>("Screen");
    EXPECT_EQ(SentSince(), std::vector<std::string>{join});
    updater->gameObject()->SetActive(false);
    EXPECT_EQ(SentSince(), (std::vector<std::string>{join, leave}));
    // Hiding the screen also ends the subscription, so a late statistics frame from the server is
    // dropped although the channel object is still active.
    EXPECT_FALSE(channel->IsSubscribed());
    Receive(Frame("lobby_state", "lobby:state", "{}"));
    EXPECT_EQ(states, 0);

    // Shown again while the channel's own component stayed enabled: subscribed again, once.
    ClearSent();
    updater->gameObject()->SetActive(true);
    updater->gameObject()->SetActive(false);
    updater->gameObject()->SetActive(true);
    EXPECT_EQ(SentSince(), (std::vector<std::string>{join, leave, join}));
    Receive(Frame("lobby_state", "lobby:state", "{}"));
    // The screen has been shown three times by now. A handler added on each showing without being
    // removed would count more than 1 here.
    EXPECT_EQ(states, 1);

    // A reconnection while the screen is shown: one join by the channel, one by the updater.
    Reconnect();
    // Both parties react to the opening, so two identical joins are expected on the wire. The
    // check after it shows that the double join does not double the event.
    EXPECT_EQ(SentSince(), (std::vector<std::string>{join, join}));
    Receive(Frame("lobby_state", "lobby:state", "{}"));
    EXPECT_EQ(states, 2);
}

TEST_F(ChannelsTest, StatisticsScreenHiddenWhileTheSocketIsClosedSendsNothing) {
    LobbyStateChannel* channel = Make<LobbyStateChannel>("Stats");
    LobbyStateUpdater* updater = Make<LobbyStateUpdater>("Screen");
    sockets.Last().PlayClose(1006);
    // The count is taken after the close, so a leave written to the dead socket would show as a
    // difference.
    const std::size_t before = sockets.Last().Sent().size();
    updater->gameObject()->SetActive(false);
    EXPECT_EQ(sockets.Last().Sent().size(), before);
    EXPECT_TRUE(channel->IsSubscribed());  // nothing was left, so nothing is unsubscribed
}

// ---------------------------------------------------------------------------------------------
// Room list

TEST_F(ChannelsTest, RoomScreenShownAndHiddenThreeTimesPairsJoinsAndLeaves) {
    RoomsChannel* channel = Make<RoomsChannel>("Rooms");
    // The screen is made switched off, so the loop controls the first showing as well.
    engine::GameObject* screen = Make<RoomsUpdater>("Free rooms", false)->gameObject();
    for (int i = 0; i < 3; ++i) {
        screen->SetActive(true);
        EXPECT_TRUE(channel->IsSubscribed());
        screen->SetActive(false);
    }
    EXPECT_FALSE(channel->IsSubscribed());
    const std::string join = Out("rooms", "phx_join", "hello");
    const std::string leave = Out("rooms", "rooms:leave", "bye");
    // Three complete pairs in strict turn: hiding sends one leave, and showing again sends one
    // join. A join left over from an earlier round would break the order.
    EXPECT_EQ(SentSince(), (std::vector<std::string>{join, leave, join, leave, join, leave}));
}

TEST_F(ChannelsTest, RoomListRejoinsAfterAReconnectionOnlyWhileShown) {
    Make<RoomsChannel>("Rooms");
    engine::GameObject* screen = Make<RoomsUpdater>("Free rooms")->gameObject();
    // Unlike the statistics screen, which gives two joins after a reconnection, the room list
    // gives one.
    Reconnect();
    EXPECT_EQ(SentSince(), std::vector<std::string>{Out("rooms", "phx_join", "hello")});
    // Hiding sends a leave on the old socket. Reconnect then moves on to a new one, so that leave
    // is not in the list checked below, and an empty list means that the hidden screen did not
    // join again.
    screen->SetActive(false);
    Reconnect();
    EXPECT_TRUE(SentSince().empty());
}

TEST_F(ChannelsTest, RoomListFramesRaiseTheirOwnRecords) {
    Make<RoomsChannel>("Rooms");
    Make<RoomsUpdater>("Free rooms");
    std::vector<std::string> got;
    // Writes the open room ids, each followed by a comma, and then both counts. The first frame
    // becomes "5,6,9:2": rooms 5 and 6, nine rooms in total, two of them open.
    auto c = RoomsChannel::RoomListReceived.Subscribe([&](const SearchRoomsListDTO& r) {
        std::string rooms;
        for (const GameData& g : r.OpenRooms) rooms += g.GameId.value_or("") + ",";
        got.push_back(rooms + std::to_string(r.RoomsCount) + ":" + std::to_string(r.OpenRoomsCount));
    });
    Receive(Frame(
        "rooms", "rooms:list",
        R"({"game_mode_1_open_rooms":[{"id":"5"},{"id":"6"}],"game_mode_1_count":9,"game_mode_1_open_rooms_count":2})"));
    // An empty payload still raises the event, with no rooms and both counts at 0. The three
    // frames after it are ignored for a foreign topic, a foreign event and a capital letter in the
    // topic.
    Receive(Frame("rooms", "rooms:list", R"({})"));
    Receive(Frame("lobby_v2", "rooms:list", R"({"game_mode_1_count":1})"));
    Receive(Frame("rooms", "rooms:update", R"({"game_mode_1_count":1})"));
    Receive(Frame("Rooms", "rooms:list", R"({"game_mode_1_count":1})"));
    EXPECT_EQ(got, (std::vector<std::string>{"5,6,9:2", "0:0"}));
}

// The updater may be shown in a scene without a rooms channel. It then has no one to join through
// and must neither send nor fail.
TEST_F(ChannelsTest, RoomScreenWithoutAChannelJoinsNothing) {
    Make<RoomsUpdater>("Free rooms");
    EXPECT_TRUE(Sent().empty());
}

// ---------------------------------------------------------------------------------------------
// Private chat

class ChatChannelTest : public ChannelsTest {
protected:
    void SetUp() override {
        ChannelsTest::SetUp();
        // The preferences are told that the local user is 42 before the chat is made. A
        // relationship names two users, and the friend and the right message counter depend on
        // which of them is the local one.
        Managers::Preferences()->SetSession(DSession(R"({"user_id":"42","jwt":"t"})"));
        chat = Make<ChatChannel>("Chat");
    }

    // Everything the chat raises, one line per event.
    void Listen() {
        // The handlers capture the fixture and write into raised, so a test that wants to see
        // events calls Listen before it plays any frames.
        c.push_back(ChatChannel::MessageReceived.Subscribe(
            [&](const PrivateChatMessageDTO& m) { raised.push_back("message:" + m.SpeakerId + ":" + m.Message); }));
        c.push_back(ChatChannel::MessagesReceived.Subscribe([&](const PrivateChatMessagesDTO& m) {
            std::string s = "messages:" + std::to_string(m.Messages.size());
            for (const auto& one : m.Messages) s += ":" + one.Message;
            raised.push_back(s);
        }));
        c.push_back(ChatChannel::RelationshipReceived.Subscribe([&](const FriendRelationship& r) {
            raised.push_back("relationship:" + r.RelationshipId + ":" + r.FriendId + ":" +
                             std::to_string(r.MessageCounter));
        }));
        c.push_back(ChatChannel::MsgsDeletedReceived.Subscribe(
            [&](const FriendRelationship& r) { raised.push_back("hidden:" + r.RelationshipId + ":" + r.FriendId); }));
        c.push_back(ChatChannel::GiftObtainedReceived.Subscribe(
            [&](const Gift& g) { raised.push_back("gift:" + g.Id + ":" + (g.Obtained ? "obtained" : "open")); }));
    }

    ChatChannel* chat = nullptr;
    std::vector<std::string> raised;
    std::vector<engine::Connection> c;
};

TEST_F(ChatChannelTest, FramesOfTheOpenChatRaiseByTheirKind) {
    Listen();
    chat->Init("17");
    // Init chooses the chat and Join sends the request. The chat id becomes part of the topic, so
    // 17 gives "chat:17".
    chat->Join();
    EXPECT_EQ(SentSince(), std::vector<std::string>{Out("chat:17", "phx_join", "hello")});

    // The same friendship seen from both sides. Here user 42 is user one, so the friend is 7 and
    // the counter is 3. In relAsTwo user 42 is user two, so the friend is again 7 but the counter
    // is 9.
    const std::string rel =
        R"({"id":"17","status":1,"user_one_id":"42","user_two_id":"7","user_one_message_counter":3,"user_two_message_counter":9})";
    const std::string relAsTwo =
        R"({"id":"17","status":1,"user_one_id":"7","user_two_id":"42","user_one_message_counter":3,"user_two_message_counter":9})";
    struct Case {
        std::string topic, payload, expected;
    };
    // The kind decides the event, and each kind needs its own payload member, so "message" without
    // a message raises nothing. In the reply form the kind comes from "response" while the message
    // itself stays at the top level. The topic must match in full, which is why "chat:170" is not
    // taken for chat 17.
    const Case cases[] = {
        {"chat:17", R"({"type":"message","message":{"speaker":"7","message":"hi"}})", "message:7:hi"},
        {"chat:17", R"({"type":"messages","messages":[{"speaker":"7","message":"a"},{"speaker":"42","message":"b"}]})",
         "messages:2:a:b"},
        {"chat:17", R"({"type":"messages","messages":[]})", "messages:0"},
        {"chat:17", R"({"type":"relationship","relationship":)" + rel + "}", "relationship:17:7:3"},
        {"chat:17", R"({"type":"relationship","relationship":)" + relAsTwo + "}", "relationship:17:7:9"},
        {"chat:17", R"({"type":"messsages_hidden","relationship":)" + rel + "}", "hidden:17:7"},
        {"chat:17", R"({"type":"gift_obtained","gift":{"id":"g5","obtained":true}})", "gift:g5:obtained"},
        // The kind of a reply sits under "response".
        {"chat:17", R"({"status":"ok","response":{"type":"message","x":1},"message":{"speaker":"7","message":"r"}})",
         "message:7:r"},
        // Ignored: the hidden kind spelled with two letters s, missing payload members, errors,
        // unknown kinds, frames without a kind, other chats and look-alike topics.
        {"chat:17", R"({"type":"messages_hidden","relationship":)" + rel + "}", ""},
        {"chat:17", R"({"type":"message"})", ""},
        {"chat:17", R"({"type":"gift_obtained"})", ""},
        {"chat:17", R"({"status":"error","response":{"reason":"unmatched topic"}})", ""},
        {"chat:17", R"({"type":"error","response":{"error":"no"}})", ""},
        {"chat:17", R"({"type":"typing","message":{"speaker":"7","message":"x"}})", ""},
        {"chat:17", R"({"message":{"speaker":"7","message":"x"}})", ""},
        {"chat:18", R"({"type":"message","message":{"speaker":"7","message":"x"}})", ""},
        {"chat:170", R"({"type":"message","message":{"speaker":"7","message":"x"}})", ""},
        {"lobby_v2", R"({"type":"message","message":{"speaker":"7","message":"x"}})", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.topic + " " + k.payload);
        raised.clear();
        Receive(Frame(k.topic, "chat:message", k.payload));
        EXPECT_EQ(raised, k.expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{k.expected});
    }
    raised.clear();
    // The topic and the event are right, but there is no payload to read a kind from.
    Receive(R"({"topic":"chat:17","event":"chat:message","ref":null})");  // no payload
    EXPECT_TRUE(raised.empty());
}

TEST_F(ChatChannelTest, WithoutAChatNothingIsSentOrRaised) {
    Listen();
    // With no Init there is no chat id, so all three calls have no topic to send on and must do
    // nothing.
    chat->Join();
    chat->SendTextMessage("hello");
    chat->Leave();
    EXPECT_TRUE(SentSince().empty());
    // The topic here is the prefix with an empty id. A channel that merely compared the topic with
    // prefix plus id would accept it while no chat is open.
    Receive(Frame("chat:", "chat:message", R"({"type":"message","message":{"speaker":"7","message":"x"}})"));
    EXPECT_TRUE(raised.empty());
}

TEST_F(ChatChannelTest, TextIsSentAsAnEscapedStringAndLeaveForgetsTheChat) {
    Listen();
    chat->Init("17");
    // The text is itself valid JSON. It must travel as one string with its quotes escaped and must
    // not become an object in the payload. No join appears below, because Init and sending text do
    // not cause one.
    chat->SendTextMessage(R"({"a":"b"})");
    chat->Leave();
    EXPECT_EQ(SentSince(),
              (std::vector<std::string>{
                  R"({"topic":"chat:17","event":"chat:message","ref":"1","payload":{"message":"{\"a\":\"b\"}"}})",
                  Out("chat:17", "chat:leave", "bye")}));
    EXPECT_FALSE(chat->IsSubscribed());
    // Forgetting the id is what protects the later steps: the late frame no longer matches, and
    // the reconnection has no chat to join again.
    EXPECT_TRUE(chat->ChatId().empty());
    // The server may still send on the old topic before it has seen the leave.
    Receive(Frame("chat:17", "chat:message", R"({"type":"message","message":{"speaker":"7","message":"late"}})"));
    EXPECT_TRUE(raised.empty());
    Reconnect();
    EXPECT_TRUE(SentSince().empty());
}

TEST_F(ChatChannelTest, OpeningAnotherChatLeavesTheFirstAndDeliversOnce) {
    Listen();
    chat->Init("17");
    chat->Join();
    // The screen opens another friend's chat without having left the first.
    chat->Init("18");
    chat->Join();
    // The test never calls Leave, yet the leave for chat 17 goes out, and before the join for chat
    // 18. At most one chat is joined at a time.
    EXPECT_EQ(SentSince(),
              (std::vector<std::string>{Out("chat:17", "phx_join", "hello"), Out("chat:17", "chat:leave", "bye"),
                                        Out("chat:18", "phx_join", "hello")}));
    Receive(Frame("chat:18", "chat:message", R"({"type":"message","message":{"speaker":"7","message":"once"}})"));
    Receive(Frame("chat:17", "chat:message", R"({"type":"message","message":{"speaker":"7","message":"old"}})"));
    EXPECT_EQ(raised, std::vector<std::string>{"message:7:once"});

    // The same chat initialised twice stays one subscription.
    raised.clear();
    chat->Init("18");
    Receive(Frame("chat:18", "chat:message", R"({"type":"message","message":{"speaker":"7","message":"again"}})"));
    // A second subscription from the repeated Init would put the same line into the list twice.
    EXPECT_EQ(raised, std::vector<std::string>{"message:7:again"});

    // Only the open chat is joined again after a reconnection.
    Reconnect();
    EXPECT_EQ(SentSince(), std::vector<std::string>{Out("chat:18", "phx_join", "hello")});
}

// Sends private text along four routes, which are the player's own message, a single message, a
// list of old messages and a lobby notification with a preview. It then searches both logs for the
// words they share.
TEST_F(ChatChannelTest, PrivateTextNeverReachesALogLine) {
    LoggerServiceArgs logArgs;
    logArgs.IsLogEnabled = true;
    // Both switches are on so that frames really are logged. With logging off, the search for the
    // private text would succeed without proving anything.
    logArgs.IsWritelogEnabled = true;
    engine::GameObject::Create("Log")->AddComponent<LoggerService>()->Init(logArgs);
    Make<LobbyChannel>("Lobby");
    Listen();
    // Gives the lobby notification a subscriber, so its route through the channel is exercised
    // too. It does not write to raised.
    auto n = LobbyChannel::NewMessageReceived.Subscribe([](const NotificationData&) {});
    engine::test::LogCapture log;
    chat->Init("17");
    chat->Join();
    chat->SendTextMessage("my secret line");
    Receive(Frame("chat:17", "chat:message",
                  R"({"type":"message","message":{"speaker":"7","message":"their secret line"}})"));
    Receive(Frame("chat:17", "phx_reply",
                  R"({"type":"messages","messages":[{"speaker":"7","message":"old secret line"}]})"));
    Receive(Frame("lobby_v2", "notification:new_message",
                  R"({"notification_data":{"type":"new_message","sender_id":"7","message":"preview secret line"}})"));
    // The two entries are the single message and the list. The list arrived as a phx_reply, so the
    // payload's kind picks the event and not the frame's event name. The check also proves that
    // the texts were parsed before the logs are searched.
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_TRUE(log.Contains("chat:17"));       // the frames were logged ...
    EXPECT_FALSE(log.Contains("secret line"));  // ... without their texts
    // The logger keeps a text of its own beside the captured lines, so it is searched separately.
    EXPECT_EQ(LoggerService::GameLog().find("secret line"), std::string::npos);
}

}  // namespace
}  // namespace zavik
