// A whole online rating match on the real table scene against zavik-server on loopback (port 0):
// three seats, the test's user at the real table (its moves made by pointer, as a player makes
// them), a second user on a bare game channel of its own that plays the first legal move of each
// turn, and a server bot in the third seat. Each of the two users says one catalogue phrase to all:
// both channels receive both phrases, and the real table shows each on its sender's seat view
// only. At the end every card is accounted for and the loser wears the hat.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "backend/HttpController.h"
#include "backend/ProductsStorage.h"
#include "backend/WebGameChannel.h"
#include "backend/WebSocketController.h"
#include "backend/records/GameData.h"
#include "backend/records/GameFilterParams.h"
#include "engine/core/Dispatcher.h"
#include "engine/core/LogCapture.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/HttpTransport.h"
#include "engine/render/SdlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SceneRenderer.h"
#include "foundation/services/Managers.h"
#include "rules/records/JoinResultDTO.h"
#include "support/SeatViewSpy.h"
#include "support/ServerProcess.h"
#include "support/ServerServices.h"
#include "support/TableMatchDriver.h"
#include "support/TableSceneFixture.h"
#include "support/TablesSupport.h"
#include "table/Deck.h"
#include "table/TableScene.h"
#include "table/ZavikGame.h"
#include "table/ZavikHat.h"

namespace zavik::test {
namespace {

using Clock = std::chrono::steady_clock;

// The second user's seat: a game channel of its own with this as its table. It keeps the last
// message that carries the match, plays the first legal move of each new one, confirms in the
// search and writes down the chat messages it receives.
class PeerSeat final : public engine::Behaviour, public IWebGameTable {
public:
    static const char* ClassName() { return "PeerSeat"; }

    engine::Ref<WebGameChannel> Channel;
    std::optional<CommandDTO> Last;
    std::vector<CommandDTO> Chat;
    bool Joined = false;
    int Moves = 0;

    void JoinResult(const JoinResultDTO& result) override {
        Joined = result.Success;
        if (Joined && Channel) Channel->UpdateGame();
    }
#define ZAVIK_PEER_HANDLER(Name)                    \
    void Name(const CommandDTO& command) override { \
        Keep(command);                              \
    }
    ZAVIK_GAME_TABLE_MESSAGES(ZAVIK_PEER_HANDLER)
#undef ZAVIK_PEER_HANDLER
    void OnError(const ErrorDTO&) override {}
    void OnConnetionClosed() override {}

    // One look at the last message: confirm once, or the move it calls for.
    void Play() {
        if (!Last || !Channel || _played == _received) return;
        _played = _received;
        if (Last->GamePhase == GamePhase::Search && !_confirmed) {
            Channel->Confirm();
            _confirmed = true;
            return;
        }
        if (auto move = ChooseMove(*Last, Last->Position)) {
            CardValue card;
            card.Id = move->CardId;
            switch (move->Kind) {
                case Command::hit: Channel->HitCard(card); break;
                case Command::cover: Channel->CoverCard(card, move->Slot); break;
                case Command::grab: Channel->GrabCards(); break;
                case Command::pass: Channel->Pass(); break;
                default: return;
            }
            ++Moves;
        }
    }

private:
    void Keep(const CommandDTO& command) {
        if (command.Command == Command::chat_message) {
            Chat.push_back(command);
            return;
        }
        if (command.Command == Command::send_gift) return;
        if (command.Command == Command::validation_error) {
            // Refused: ask for the table as it stands.
            if (Channel) Channel->UpdateGame();
            return;
        }
        Last = command;
        ++_received;
    }

    int _received = 0;
    int _played = 0;
    bool _confirmed = false;
};

// One user of the server: REST with its own session, and a socket.
struct User {
    HttpController* Http = nullptr;
    WebSocketController* Socket = nullptr;
    std::optional<DSession> Session;
};

class TableMatchOnline : public TableScreenFixture {
protected:
    void SetUp() override {
        TableScreenFixture::SetUp();
        server = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--settings", std::string(ZAVIK_SOURCE_DIR) + "/assets/Zavik/Settings.json",
                                     "--assets", std::string(ZAVIK_SOURCE_DIR) + "/assets"});
        ASSERT_NE(server->Port(), 0) << "zavik-server did not start";
        engine::SetDefaultHttpTransport(transport);
        Managers::SetBackendOverride(server->Base());
    }
    void TearDown() override {
        for (User* u : {&main, &peer})
            if (u->Socket) u->Socket->Disconnect();
        engine::MainThreadDispatcher::Clear();
        server.reset();
        engine::SetDefaultHttpTransport(nullptr);
        Managers::SetBackendOverride("");
        TableScreenFixture::TearDown();
    }

    // Frames and main-thread work until `done`, for at most `limit` of real time.
    static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto giveUp = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > giveUp) return false;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void Open(User& user, const std::string& name) {
        auto* services = engine::GameObject::Create("Services " + name);
        user.Http = AddServerHttp(services, server->Base(), transport, user.Session);
        user.Socket = AddServerSocket(services, server->Base());

        AuthParams params;
        params.UserName = name;
        params.Email = name + "@example.org";
        params.Password = "pass-word-1";
        params.Country = "DE";
        user.Http->SignUp(params, [&user](const HttpResponseResult&, const std::optional<DSession>& s) {
            if (s) user.Session = s;
        });
        ASSERT_TRUE(RunUntil([&] { return user.Session.has_value(); }, std::chrono::seconds(20))) << name;
        user.Socket->SetSession(*user.Session);
        user.Socket->Connect();
        ASSERT_TRUE(RunUntil([&] { return user.Socket->IsConnectionOpen(); }, std::chrono::seconds(20))) << name;
    }

    std::string JoinRatingGame(User& user) {
        GameFilterParams filter;
        filter.RoomSize = {3};
        filter.DeckSize = {36};
        filter.Podkidnoy = {1};
        filter.Perevodnoy = {0};
        filter.StepByStep = {1};
        filter.Private = {0};
        filter.CoinsBet = 100;
        std::optional<std::string> gameId;
        user.Http->RatingGameJoin(filter, [&](const HttpResponseResult& r, const GameData& game) {
            gameId = r.Success ? game.GameId.value_or("") : std::string();
        });
        EXPECT_TRUE(RunUntil([&] { return gameId.has_value(); }, std::chrono::seconds(20)));
        return gameId.value_or("");
    }

    std::unique_ptr<ServerProcess> server;
    std::shared_ptr<engine::CurlHttpTransport> transport = std::make_shared<engine::CurlHttpTransport>(
        [](std::function<void()> work) { engine::MainThreadDispatcher::Post(std::move(work)); });
    User main, peer;
};

TEST_F(TableMatchOnline, AThreeSeatMatchIsPlayedByPointerWithAPhraseToAllAndEndsWithTheHatOnTheLoser) {
    engine::test::LogCapture capture;
    // The catalogue's phrases, as the chat popup offers them.
    ProductsStorage* products = Managers::Products();
    ASSERT_NE(products, nullptr);
    products->UpdateProducts();
    ASSERT_TRUE(RunUntil([&] { return products->ChatPhrases() != nullptr; }, std::chrono::seconds(20)));
    std::vector<std::string> phrases;
    for (const ChatItem& item : *products->ChatPhrases())
        if (item.PriceCoins == 0 && !item.Hidden) phrases.push_back(item.Codename);
    ASSERT_GE(phrases.size(), 2u) << "two free phrases in the catalogue";

    Open(main, "tabletop");
    Open(peer, "peerseat");
    const std::string gameId = JoinRatingGame(main);
    ASSERT_FALSE(gameId.empty());
    ASSERT_EQ(JoinRatingGame(peer), gameId) << "the second user joins the open room";

    auto* peerObject = engine::GameObject::Create("Peer");
    auto* peerChannel = peerObject->AddComponent<WebGameChannel>();
    auto* peerSeat = peerObject->AddComponent<PeerSeat>();
    peerSeat->Channel = peerChannel;
    peerChannel->SetSocket(peer.Socket);
    peerChannel->SetTable(peerSeat);
    peerChannel->Init(gameId, "");

    BuildTableOnlyScene(engine::SceneManager::GetActiveScene());
    ZavikGame* game = ZavikGame::Instance();
    ASSERT_NE(game, nullptr);
    game->WebChannel->SetSocket(main.Socket);
    const std::vector<std::vector<SeatViewSpy*>> spies = SeatViewSpy::InstallOn(*game);
    game->SetGameId(false, gameId, "", true, 100, 0);
    game->StartInitialization();

    TableMatchDriver::Options options;
    options.FrameSeconds = 1.0f / 60.0f;
    options.MaxFrames = 2000000;
    options.RealSleep = std::chrono::milliseconds(2);
    options.RealTimeLimit = std::chrono::minutes(7);
    TableMatchDriver driver(*game, options);
    bool mainSaid = false, peerSaid = false;
    auto nextReport = Clock::now();
    driver.OnFrame = [&] {
        peerSeat->Play();
        if (Clock::now() > nextReport) {
            // A line every ten seconds, to follow a slow match.
            nextReport = Clock::now() + std::chrono::seconds(10);
            const auto& now = game->LastCommand();
            std::printf("phase %d (peer %d), updating %d, %s\n", now ? static_cast<int>(now->GamePhase) : -1,
                        peerSeat->Last ? static_cast<int>(peerSeat->Last->GamePhase) : -1, game->IsUpdating(),
                        driver.Describe().c_str());
            std::fflush(stdout);
        }
        const auto& last = game->LastCommand();
        if (!last || last->GamePhase != GamePhase::Action) return;
        if (!mainSaid) {
            game->SendChatMessage("0", phrases[0]);
            mainSaid = true;
        }
        // The second user answers once the first phrase has reached it.
        if (!peerSaid && !peerSeat->Chat.empty()) {
            peerChannel->ChatMessage("0", phrases[1]);
            peerSaid = true;
        }
    };
    ASSERT_TRUE(driver.PlayToEnd()) << driver.Describe();
    SCOPED_TRACE(driver.Describe());
    std::printf("%s; the second user made %d moves\n", driver.Describe().c_str(), peerSeat->Moves);
    EXPECT_GT(driver.Count(TableMatchDriver::Move::Kind::Confirm), 0) << "the confirm button was tapped";
    EXPECT_GT(driver.Moves().size(), 1u);

    // Both users' channels received both phrases, each naming its sender and "to all".
    ASSERT_TRUE(RunUntil([&] { return peerSeat->Chat.size() >= 2; }, std::chrono::seconds(10)));
    ASSERT_EQ(peerSeat->Chat.size(), 2u);
    EXPECT_EQ(peerSeat->Chat[0].SenderId.value_or(""), main.Session->UserId);
    EXPECT_EQ(peerSeat->Chat[0].Codename.value_or(""), phrases[0]);
    EXPECT_EQ(peerSeat->Chat[1].SenderId.value_or(""), peer.Session->UserId);
    EXPECT_EQ(peerSeat->Chat[1].Codename.value_or(""), phrases[1]);
    for (const CommandDTO& chat : peerSeat->Chat) EXPECT_EQ(chat.ReceiverId.value_or(""), "0");

    // The real table routed each phrase to its sender's seat view, and to no other.
    const CommandDTO done = *game->LastCommand();
    const int mainSeat = game->Position;
    const int peerSeatNo = done.GetPlayerPosition(peer.Session->UserId);
    ASSERT_GT(peerSeatNo, 0);
    ASSERT_NE(peerSeatNo, mainSeat);
    for (int seat = 1; seat <= 3; ++seat) {
        SCOPED_TRACE(seat);
        auto* spy = dynamic_cast<SeatViewSpy*>(game->PlayerAt(seat));
        ASSERT_NE(spy, nullptr);
        std::vector<std::string> expected;
        if (seat == mainSeat) expected = {"ChatMessage(, " + products->GetLocalizedChatPhrase(phrases[0]) + ")"};
        if (seat == peerSeatNo) expected = {"ChatMessage(, " + products->GetLocalizedChatPhrase(phrases[1]) + ")"};
        EXPECT_EQ(spy->Matching("ChatMessage("), expected);
    }
    EXPECT_EQ(capture.Count("Chat phrase not found"), 0u);

    // Every card of the deck is in the finished game's record.
    std::size_t total = done.Deck.size() + done.Table.size() + done.Muck.size();
    for (int seat = 1; seat <= 3; ++seat) total += done.GetHand(seat).size();
    EXPECT_EQ(total, 36u);

    // The loser wears the hat once the winners' rewards have played; the delay is 2 s a player out.
    // (The last two hands may run out together: a draw has no loser and no hat.)
    const int loser = done.GetZavik();
    auto* hat = dynamic_cast<ZavikHat*>(game->ZavikHat.Get());
    ASSERT_NE(hat, nullptr);
    StepSeconds(static_cast<float>(done.PlayersOut.size()) * 2 + 1.5f);
    if (loser > 0) {
        EXPECT_EQ(hat->MainRect->Parent(), game->PlayerAt(loser)->ZavikHatSocket());
        EXPECT_TRUE(hat->ContentRect->gameObject()->activeInHierarchy());
        EXPECT_FLOAT_EQ(hat->ContentRect->anchoredPosition().y, ZavikHat::kRestY);
        EXPECT_FLOAT_EQ(hat->ContentImage->color().a, 1.0f);
    } else {
        std::printf("the game ended in a draw\n");
        EXPECT_FALSE(hat->ContentRect->gameObject()->activeInHierarchy());
    }
    int rewards = 0;
    for (SeatViewSpy* spy : spies[1]) rewards += static_cast<int>(spy->Matching("PlaySetRatingValue(").size());
    EXPECT_GT(rewards, 0) << "the players out were given their rating change";

    // The table as the player sees it, with the hat on the loser.
    StepFrames(30);
    auto renderer = engine::SdlRenderer::Create(engine::SdlRenderer::Mode::Headless, 750, 1334);
    ASSERT_NE(renderer, nullptr);
    engine::SceneRenderer scene;
    scene.Render(*renderer);
    const std::filesystem::path shot = std::filesystem::temp_directory_path() / "zavik-table-match-online.png";
    ASSERT_TRUE(renderer->SaveScreenshot(shot.string()));
    std::printf("the finished table: %s (loser at seat %d, main seat %d)\n", shot.string().c_str(), loser, mainSeat);

    game->LeaveGame();
    EXPECT_EQ(game->Channel(), nullptr);
}

}  // namespace
}  // namespace zavik::test
