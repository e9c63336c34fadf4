// The card view: which pictures the two bodies show, the atlas region each material samples, the
// card-back bank, the neutral state of a pooled card and the shadow that follows the card.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "cards_fixture.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture.h"
#include "engine/json/Json.h"
#include "engine/render/WorldRenderers.h"
#include "foundation/preferences/GamePreferences.h"
#include "table/CardBackBank.h"
#include "table/CardDrag.h"
#include "table/CardShadowFast.h"
#include "table/SpriteHighlight.h"

namespace zavik::test {
namespace {

using engine::Vec3;

// Puts made-up cards beside one live card-back bank and checks what they draw, where their shadow
// falls and what a reset undoes. The mesh materials hold only a texture with an offset and a
// scale, so the helpers turn that window back into a sprite name, and the expectations can be read
// as pictures. SetUp creates the bank before a test makes its first card. Card changes made by a
// direct call are checked at once, while the shadow and the removal of a second bank are checked
// after a stepped frame.
class CardViewTest : public CardsFixture {
protected:
    void SetUp() override {
        CardsFixture::SetUp();
        bank = engine::GameObject::Create("Card Backs")->AddComponent<CardBackBank>();
    }

    // Divides each atlas rect by its page size to get the 0 to 1 window a material uses, and
    // accepts a match within 1e-6. The atlas is searched before the bank, whose names get the
    // prefix "bank " so that the two sources stay apart in a failed expectation. "?" means that
    // neither source holds the picture.
    static std::string Name(const std::shared_ptr<engine::Texture>& texture, engine::Vec2 offset, engine::Vec2 scale,
                            const Card& card) {
        for (const auto& sprite : card.Atlas->sprites())
            if (sprite->texture == texture && std::fabs(sprite->rect.x / texture->width() - offset.x) < 1e-6f &&
                std::fabs(sprite->rect.y / texture->height() - offset.y) < 1e-6f &&
                std::fabs(sprite->rect.width / texture->width() - scale.x) < 1e-6f &&
                std::fabs(sprite->rect.height / texture->height() - scale.y) < 1e-6f)
                return sprite->name;
        // Bank pictures are matched by texture alone, without offset or scale, so this tells two
        // backs apart only while each has a texture of its own.
        for (const auto& sprite : CardBackBank::GeneratedAtlas()->sprites())
            if (sprite->texture == texture) return "bank " + sprite->name;
        return "?";
    }

    // What the flat body and the two faces of the mesh show, by sprite name.
    struct Shown {
        std::string flat, back, face;
    };
    // Material 0 of the mesh is the back and material 1 the face. A flat body without a sprite
    // gives an empty name, which differs from the "?" of an unrecognised material.
    Shown ShownBy(const Card& card) const {
        const engine::CardMesh* mesh = card.DoubleSidedBodyMeshRenderer.Get();
        const engine::Material& back = mesh->materials[0];
        const engine::Material& face = mesh->materials[1];
        return {card.spriteRenderer->sprite ? card.spriteRenderer->sprite->name : "",
                Name(back.mainTexture, back.mainTextureOffset, back.mainTextureScale, card),
                Name(face.mainTexture, face.mainTextureOffset, face.mainTextureScale, card)};
    }

    CardBackBank* bank = nullptr;
};

TEST_F(CardViewTest, TheBodiesShowFaceAndBackByValueOpenFlagAndCardBack) {
    struct Case {
        const char* label;
        CardValue value;
        bool open;
        const char* cardBack;
        Shown shown;
    };
    const CardValue ace("as", CardRank::rank_A, CardSuit::suit_S);
    const CardValue hidden;
    // The first two rows differ only in the open flag, and only the flat picture changes: the mesh
    // carries the ace on its face side even while the card is closed. A card of hidden value has
    // no face to show, so the back stands in on both sides, open or not. A chosen back that the
    // bank lacks falls back to "rank_I suit_I".
    const Case cases[] = {
        {"closed ace", ace, false, "card_back_default", {"rank_I suit_I", "rank_I suit_I", "rank_A suit_S"}},
        {"open ace", ace, true, "card_back_default", {"rank_A suit_S", "rank_I suit_I", "rank_A suit_S"}},
        {"hidden card, open", hidden, true, "card_back_default", {"rank_I suit_I", "rank_I suit_I", "rank_I suit_I"}},
        {"hidden card, closed",
         hidden,
         false,
         "card_back_default",
         {"rank_I suit_I", "rank_I suit_I", "rank_I suit_I"}},
        {"the bank's back", ace, false, "back_blue", {"back_blue", "bank back_blue", "rank_A suit_S"}},
        {"the bank's back, hidden card", hidden, true, "back_blue", {"back_blue", "bank back_blue", "bank back_blue"}},
        {"a back the bank lacks", ace, false, "back_missing", {"rank_I suit_I", "rank_I suit_I", "rank_A suit_S"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Set before the card is made, and in each row, so that no row inherits the back chosen by
        // the one before it.
        Managers::Preferences()->SetCurrentCardBack(c.cardBack);
        Card* card = MakeCard(c.value);
        card->SetIsOpened(c.open);
        const Shown shown = ShownBy(*card);
        EXPECT_EQ(shown.flat, c.shown.flat);
        EXPECT_EQ(shown.back, c.shown.back);
        EXPECT_EQ(shown.face, c.shown.face);
        // The valid flag redraws but never changes a picture.
        card->SetIsValid(true);
        const Shown again = ShownBy(*card);
        EXPECT_EQ(again.flat, shown.flat);
        EXPECT_EQ(again.face, shown.face);
    }
}

TEST_F(CardViewTest, AMaterialSamplesItsSpritesRegionCountedFromTheBottomOfTheAtlasPage) {
    Card* card = MakeCard(CardValue("10d", CardRank::rank_10, CardSuit::suit_D));
    // The sprite is the reference for the checks below, so a null one ends the test here before it
    // is dereferenced.
    const auto face = card->GetSprite("rank_10 suit_D");
    ASSERT_NE(face, nullptr);
    const engine::Material& m = card->DoubleSidedBodyMeshRenderer->materials[1];
    const float w = static_cast<float>(face->texture->width()), h = static_cast<float>(face->texture->height());
    EXPECT_EQ(m.mainTexture, face->texture);
    EXPECT_FLOAT_EQ(m.mainTextureOffset.x, face->rect.x / w);
    EXPECT_FLOAT_EQ(m.mainTextureOffset.y, face->rect.y / h);
    EXPECT_FLOAT_EQ(m.mainTextureScale.x, 180 / w);
    EXPECT_FLOAT_EQ(m.mainTextureScale.y, 265 / h);
    // The pack places diamonds in its second row from the top: far from the bottom of the page.
    EXPECT_FLOAT_EQ(face->rect.y, h - 2 * 265);
    EXPECT_FLOAT_EQ(card->WidthInUnits(), 180);
    // Unequal factors show which axis each size follows: the width is 180 * 0.7 = 126 and the
    // height 265 * 0.5 = 132.5. With equal factors a mix-up of the axes could go unnoticed.
    card->transform()->SetLocalScale(Vec3(0.7f, 0.5f, 1));
    EXPECT_FLOAT_EQ(card->WidthInUnits(), 126);
    EXPECT_FLOAT_EQ(card->HeigthInUnits(), 132.5f);
}

TEST_F(CardViewTest, TheBankDrawsEveryCardBackOfTheCatalogueAndASecondBankRemovesItself) {
    const std::string text = [] {
        std::ifstream in(std::string(ZAVIK_SOURCE_DIR) + "/assets/server/catalogue.json");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }();
    const engine::JsonNode catalogue = engine::JsonNode::Parse(text);
    ASSERT_FALSE(catalogue.IsAbsent());
    const engine::JsonNode skins = catalogue["skin"];
    int backs = 0;
    for (int i = 0; i < skins.Count(); ++i) {
        const engine::JsonNode skin = skins[i];
        // Only skins of type 2 are looked up in the bank; the rest are passed over and not
        // counted.
        if (skin["type"].AsInt() != 2) continue;
        ++backs;
        const std::string codename = skin["codename"].AsText();
        const auto sprite = bank->GetCardBack(codename);
        // Stops at the first missing back and prints its codename, since the size checks need a
        // sprite.
        ASSERT_NE(sprite, nullptr) << codename;
        EXPECT_EQ(sprite->rect.width, 180);
        EXPECT_EQ(sprite->rect.height, 265);
    }
    // Without this a catalogue with no matching skin would pass, as the loop would have checked
    // nothing.
    EXPECT_GT(backs, 0);
    EXPECT_EQ(bank->GetCardBack("no_such_back"), nullptr);

    engine::GameObject* second = engine::GameObject::Create("Second Bank");
    second->AddComponent<CardBackBank>();
    // The second bank's object is checked for destruction only after a frame has run; the first
    // must still be the instance then.
    StepFrames(1);
    EXPECT_EQ(CardBackBank::Instance(), bank);
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(CardViewTest, TheNeutralStateClosesStopsUnbendsHidesTheShadowsAndGoesOneSided) {
    // The card is first opened, marked valid, made double-sided, given a shadow, bent and set
    // moving, so that the matching checks after the reset can fail if it skips one of them.
    Card* card = MakeCard(CardValue("qh", CardRank::rank_Q, CardSuit::suit_H));
    CardAnimation* animation = card->CardAnimation.Get();
    card->SetIsOpened(true);
    card->SetIsValid(true);
    animation->ChangeMeshStateToDoubleSided();
    animation->ShowShadowNormal();
    auto* bend = card->GetComponentInChildren<engine::BendDeformer>(true);
    bend->SetEnabled(true);
    bend->angle = 12;
    CardAnimationParams move;
    move.Name = CardAnimationName::move;
    // Far longer than the two frames stepped below, so the move is still running when the reset
    // comes. The assertion before the reset confirms it.
    move.Duration = 1;
    animation->PlayAnimation(move);
    StepFrames(2);
    ASSERT_TRUE(card->IsAnimated());

    // No frame is stepped after this call, so the reset has to take full effect before it returns,
    // the stopping of the animation included.
    card->SetDefaultState();
    EXPECT_FALSE(card->IsOpened());
    EXPECT_FALSE(card->IsValid());
    EXPECT_TRUE(card->CardDrag->IsDragStopped());
    EXPECT_FALSE(card->IsAnimated());
    EXPECT_FALSE(bend->enabled());
    EXPECT_FLOAT_EQ(bend->angle, 0);
    EXPECT_EQ(bend->pivotRotation, Vec3(0, 0, 45));
    EXPECT_FALSE(animation->ShadowNormall->IsActive);
    EXPECT_FALSE(animation->ShadowSmall->IsActive);
    EXPECT_EQ(animation->CurrentMeshState(), MeshState::OneSided);
    EXPECT_TRUE(animation->OneSidedBody->activeSelf());
    EXPECT_FALSE(animation->DoubleSidedBody->activeSelf());
}

TEST_F(CardViewTest, TheShadowLiesUnderATableSizedCardAndSlidesDownLeftAsTheCardGrows) {
    Card* card = MakeCard();
    card->transform()->SetPosition(Vec3(100, 200, -10));
    CardShadowFast* shadow = card->CardAnimation->ShadowNormall->GetComponent<CardShadowFast>();
    ASSERT_NE(shadow, nullptr);
    struct Case {
        float scale;
        float shift;
    };
    // The shift is 100 units for each unit of scale above 0.547: (1.0 - 0.547) * 100 = 45.3 and
    // (0.7 - 0.547) * 100 = 15.3. The last case is smaller than the one before it, so a shadow
    // that only added to its earlier offset would fail.
    for (const Case c : {Case{0.547f, 0}, Case{1.0f, 45.3f}, Case{0.7f, 15.3f}}) {
        card->transform()->SetLocalScale(Vec3(c.scale, c.scale, 1));
        // The shadow is read after a frame because it takes up the card's new scale during the
        // update.
        StepFrames(1);
        const Vec3 p = shadow->transform()->position();
        EXPECT_NEAR(p.x, 100 - c.shift, 1e-3f) << c.scale;
        EXPECT_NEAR(p.y, 200 - c.shift, 1e-3f) << c.scale;
        // The shadow's z stays 91 above the card's at each scale, here 81 for a card at -10.
        EXPECT_NEAR(p.z, -10 + 91, 1e-3f) << c.scale;
    }
}

}  // namespace
}  // namespace zavik::test
