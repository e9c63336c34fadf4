// The table chat as the player sees it, with the shipped catalogue and chat list: the phrases
// popup with its receiver list open, the smiles popup, and a seat's balloon, pop-up smile and a
// gift in flight. Every label of the popups fits its box in every shipped language, and the
// frames are drawn to look-shots/chat/ under the working directory in English and Arabic, for a
// person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "chat_table_fixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/device/Screen.h"
#include "engine/json/Json.h"
#include "engine/ui/Text.h"
#include "foundation/text/StringExtended.h"
#include "support/LookShots.h"
#include "table/BalloonPhraseAnimator.h"
#include "table/GiftMessageAnimator.h"
#include "table/SeatChatParts.h"

namespace zavik::test {
namespace {

std::string ReadAsset(const std::string& path) {
    std::ifstream in(std::filesystem::path(ZAVIK_SOURCE_DIR) / "assets" / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChatLook : public ChatTableFixture {
protected:
    void SetUp() override {
        ChatTableFixture::SetUp();
        engine::Screen::SetSize(750, 1334);
        // Seat names as players choose them, one in Arabic.
        game->PositionPlayerData.Find(3)->UserName = "\xd8\xb3\xd8\xa7\xd9\x85";
        game->PositionPlayerData.Find(4)->UserName = "Margarethe";
        StepSeconds(1.1f);
        ASSERT_TRUE(looks.Open("chat"));
    }

    std::string CatalogueText() const override { return ReadAsset("server/catalogue.json"); }

    void LoadCatalogue() override {
        ChatTableFixture::LoadCatalogue();
        // The stored chat list, as the catalogue cache keeps the server's "chat/list".
        const engine::JsonNode backend = engine::JsonNode::Parse(ReadAsset("server/backend.json"));
        engine::JsonNode reply = engine::JsonNode::MakeObject();
        reply.Set("data", backend["chat"]);
        Managers::Products()->UpdateChatList();
        Answer({{"chat/list", {200, reply.ToString()}}});
        ASSERT_TRUE(Managers::Preferences()->ChatList());
    }

    LookShots looks;
};

TEST_F(ChatLook, ThePopupsFitInEveryLanguage) {
    ASSERT_TRUE(chat->Initiated());
    for (const auto& language : engine::Localization::Instance().Languages()) {
        SCOPED_TRACE(language.name);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language.name));
        const bool drawn = language.name == "English" || language.name == "Arabic";
        Open(PopupType::GameChatPhrases);
        ExpectLabelsFit(phrasesPopup->gameObject(), language.name);
        if (drawn) looks.Shot("phrases_" + language.name);
        phrases->ChatDropDown->SwithDestinations();
        StepFrames(2);
        ExpectLabelsFit(phrasesPopup->gameObject(), language.name);
        // The list follows the language: its first phrase is the stored list's text in it.
        engine::ListScrollerCell* first = phrases->LoopChatPanel->Scroller->ActiveCellViews().front();
        EXPECT_EQ(dynamic_cast<LoopChatItem*>(first)->SelectedState->PhraseText->text(),
                  StringExtended::FixRTLFormat(engine::Localization::Instance().GetTranslation("Chat/hello")));
        if (drawn) looks.Shot("receivers_" + language.name);
        phrasesPopup->Hide();
        StepSeconds(0.4f);
        Open(PopupType::GameChatSmiles);
        ExpectLabelsFit(smilesPopup->gameObject(), language.name);
        if (drawn) looks.Shot("smiles_" + language.name);
        smilesPopup->Hide();
        StepSeconds(0.4f);
    }
}

TEST_F(ChatLook, ASeatShowsItsBalloonSmileAndAGiftInFlight) {
    const auto layouts = TableScene::LoadSeatLayouts();
    ASSERT_TRUE(layouts);
    engine::GameObject* content = game->GameplayContent.Get();
    auto* root = static_cast<engine::RectTransform*>(content->transform());
    const auto seatAt = [&](int view) {
        engine::GameObject* seat = engine::GameObject::CreateUI("Look seat", root);
        auto* rect = static_cast<engine::RectTransform*>(seat->transform());
        rect->SetSizeDelta(engine::Vec2(750, 1334));
        return BuildSeatChatParts(seat, layouts->Room(4)[static_cast<std::size_t>(view)], root);
    };
    const SeatChatParts left = seatAt(1);
    const SeatChatParts top = seatAt(2);
    const SeatChatParts main = seatAt(0);
    for (const char* language : {"English", "Arabic"}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(engine::Localization::Instance().SetCurrentLanguage(language));
        const std::string phrase = engine::Localization::Instance().GetTranslation("Chat/good_game");
        left.ChatBalloon->Show("Margarethe", phrase, false, 0);
        top.ChatSmile->ShowSmile("smile_love");
        main.WordsBalloon->Show("", engine::Localization::Instance().GetTranslation("Common/Words/Ready"), false, 0);
        auto* mainGift = dynamic_cast<GiftMessageAnimator*>(main.GiftAnimator);
        engine::GameObject* destination = engine::GameObject::CreateUI("Destination", root);
        static_cast<engine::RectTransform*>(destination->transform())
            ->SetAnchoredPosition(layouts->Room(4)[2].GiftDestination.Center);
        mainGift->LaunchMessage("gift_rose", "", nullptr,
                                static_cast<engine::RectTransform*>(destination->transform()));
        StepSeconds(0.9f);
        looks.Shot(std::string("seats_") + language);
        StepSeconds(6);
    }
}

}  // namespace
}  // namespace zavik::test
