// Catalogue records: lists by category, hidden and priority rules, chat items and tags,
// profile gifts, and the localised names through the installed term lookup.
#include <gtest/gtest.h>

#include "backend/records/ChatListDTO.h"
#include "backend/records/ProfileGift.h"
#include "backend/records/RecordTerms.h"
#include "backend/records/ServerProductList.h"

using namespace zavik;

namespace {

// Feeds raw server replies to the catalogue records and checks the typed lists that come out. A
// record parses its text once in the constructor, sorts entries into lists by category or type,
// applies the hidden and priority rules, and keeps the text for ToString. Localised names are
// built later, on request, through functions installed in RecordTerms, which are shared state and
// have to be reset after use. The sample reply mixes plain and quoted numbers and flags, so that
// the lenient readers are exercised.
constexpr const char* kCatalogue = R"({
  "products":[{"id":"p1","store_specific_id":"coins_100","codename":"coins_100","category":"currency_pack","price_gems":"5"}],
  "currency_pack":[{"id":"c1","codename":"coins_100","coins":"100","hidden":"false"},{"id":"c2"}],
  "booster":[{"id":"b1","size":3,"duration":48,"rating_bonus":5,"protect_regular":"true","protect_promo":0,"hidden":false}],
  "skin":[{"id":"s1","type":1,"dlc_pack_id":"7","series_max":100,"series_sold":"40","default":true,"name_en":"Gold","description_he":"x"}],
  "cup":[{"id":"cup1","name_ru":"Kubok","image":"cup.png"}],
  "achievement":[{"id":"a1","codename":"first_win","hidden":"false","priority":3,"has_progress":1,"group":2}],
  "gift":[{"id":"g3","priority":3},{"id":"g1","priority":1},{"id":"g2","priority":2,"gift":"true"}],
  "chat":[{"codename":"hi","type":"phrase","priority":5},{"codename":"late","type":"phrase"},
          {"codename":"bye","type":"phrase","priority":1,"tags":["t1","t2"]},
          {"codename":"secret","type":"phrase","priority":0,"hidden":true},
          {"codename":"smile1","type":"smile","priority":2},{"codename":"cake","type":"gift","price_coins":"50"},
          {"codename":"odd","type":"sticker"}],
  "chat_tags":[{"id":"t2","priority":2,"type":"smiles"},{"id":"t1","priority":1,"icon":"i.png"},{"id":"t0","hidden":"true"}]
})";

// Reduces items to their codenames in list order, so that one comparison checks both which items
// were kept and how they were sorted.
std::vector<std::string> Codenames(const std::vector<ChatItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.Codename);
    return out;
}

TEST(CatalogueRecords, ReadsEveryListOfTheReply) {
    ServerProductList list{std::string(kCatalogue)};
    // The received text comes back byte for byte, line breaks included, and not a fresh
    // serialisation.
    EXPECT_EQ(list.ToString(), kCatalogue);
    ASSERT_EQ(list.Products.size(), 1u);
    EXPECT_EQ(list.Products[0].StoreSpecificId, "coins_100");
    EXPECT_EQ(list.Products[0].PriceGems, 5);

    ASSERT_EQ(list.CurrencyPackList.size(), 2u);  // hidden ones kept
    // The entry itself names no category; the value comes from the list it was found in.
    EXPECT_EQ(list.CurrencyPackList[0].ProductCategory, "currency_pack");
    EXPECT_FALSE(list.CurrencyPackList[0].Hidden);
    EXPECT_TRUE(list.CurrencyPackList[1].Hidden);  // no "hidden": hidden
    EXPECT_EQ(list.CurrencyPackList[0].Coins, 100);

    ASSERT_EQ(list.BoosterList.size(), 1u);
    const ProductDescription& b = list.BoosterList[0];
    EXPECT_EQ(b.ProductCategory, "booster");
    EXPECT_EQ(b.Duration, 48);
    EXPECT_EQ(b.RatingBonus, 5);
    EXPECT_TRUE(b.ProtectRegular);
    EXPECT_TRUE(b.ProtectPromo);  // 0 is non-empty text
    // A JSON false reads as false here, and so does the text "false" in the first currency pack,
    // whereas the number 0 above does not.
    EXPECT_FALSE(b.Hidden);

    ASSERT_EQ(list.SkinList.size(), 1u);
    EXPECT_EQ(list.SkinList[0].Type, 1);
    EXPECT_EQ(list.SkinList[0].DlcPackId, "7");
    EXPECT_EQ(list.SkinList[0].SeriesSold, 40);
    EXPECT_TRUE(list.SkinList[0].Default);
    EXPECT_EQ(list.SkinList[0].NameEn, "Gold");
    EXPECT_EQ(list.SkinList[0].DescriptionHe, "x");
    EXPECT_EQ(list.CupList.at(0).NameRu, "Kubok");
    EXPECT_EQ(list.CupList.at(0).ProductCategory, "cup");

    ASSERT_EQ(list.AchievementList.size(), 1u);
    EXPECT_TRUE(list.AchievementList[0].HasProgress);
    // An absent flag is false here, unlike Hidden on a currency pack, where absence means true.
    EXPECT_FALSE(list.AchievementList[0].Obtained);
    EXPECT_EQ(list.AchievementList[0].Group, 2);

    ASSERT_EQ(list.ProfileGiftList.size(), 3u);
    // Gifts are sorted by ascending priority: the reply sends g3, g1, g2 and the list holds g1,
    // g2, g3.
    EXPECT_EQ(list.ProfileGiftList[0].Id, "g1");
    EXPECT_EQ(list.ProfileGiftList[2].Id, "g3");
    // The reply's key is "gift", but the stored category is "profile_gift", so code that matches
    // on the category must use the longer name.
    EXPECT_EQ(list.ProfileGiftList[0].ProductCategory, "profile_gift");
    EXPECT_TRUE(list.ProfileGiftList[1].Gift);

    // hidden items and unknown types dropped; a missing priority sorts last
    EXPECT_EQ(Codenames(list.ChatPhrases), (std::vector<std::string>{"bye", "hi", "late"}));
    // "late" has no priority and gets this default, which places it behind 1 and 5. "secret" has
    // priority 0 and would lead the list if it were not hidden.
    EXPECT_EQ(list.ChatPhrases[2].Priority, ChatItem::kDefaultPriority);
    EXPECT_EQ(Codenames(list.ChatSmiles), (std::vector<std::string>{"smile1"}));
    EXPECT_EQ(Codenames(list.ChatGifts), (std::vector<std::string>{"cake"}));
    EXPECT_EQ(list.ChatGifts[0].PriceCoins, 50);
    EXPECT_TRUE(list.ChatPhrases[0].HasTag("t2"));
    // Tags are compared whole: "t" is a prefix of "t1" and "t2" but matches neither.
    EXPECT_FALSE(list.ChatPhrases[0].HasTag("t"));
    EXPECT_FALSE(list.ChatPhrases[1].HasTag("t1"));

    // Only t0, marked hidden, is dropped. t1 and t2 say nothing about it and stay, so for tags a
    // missing "hidden" means visible, the opposite of the currency pack rule.
    ASSERT_EQ(list.ChatTags.size(), 2u);
    EXPECT_EQ(list.ChatTags[0].Id, "t1");
    EXPECT_EQ(list.ChatTags[0].Icon, "i.png");
    EXPECT_EQ(list.ChatTags[1].Type, "smiles");
    EXPECT_TRUE(list.FullList.empty());
}

TEST(CatalogueRecords, AnUnreadableReplyGivesEmptyLists) {
    // An error page is not JSON. Construction must still succeed with empty lists, and the page
    // stays readable through ToString.
    ServerProductList list{std::string("<html>502</html>")};
    EXPECT_TRUE(list.Products.empty());
    EXPECT_TRUE(list.SkinList.empty());
    EXPECT_TRUE(list.ChatPhrases.empty());
    EXPECT_EQ(list.ToString(), "<html>502</html>");
}

TEST(CatalogueRecords, ChatListKeepsHiddenItems) {
    const std::string text = R"({"data":[{"codename":"secret","type":"phrase","hidden":true,"priority":2},
      {"codename":"hi","type":"phrase","priority":1},{"codename":"smile1","type":"smile"},{"codename":"x","type":"other"}]})";
    ChatListDTO chat(text);
    // Sorted by priority as in the catalogue (1 before 2), but the hidden item stays, so callers
    // of this record have to look at the flag themselves.
    EXPECT_EQ(Codenames(chat.Phrases), (std::vector<std::string>{"hi", "secret"}));
    EXPECT_EQ(chat.Smiles.size(), 1u);
    // The item of type "other" lands in none of the three lists.
    EXPECT_TRUE(chat.Gifts.empty());
    EXPECT_EQ(chat.ToString(), text);

    // The first function looks a term up and the second reworks the text found. The brackets and
    // the prefix make that order visible: "hi" becomes Chat/hi, then <Chat/hi>, then
    // fixed:<Chat/hi>.
    RecordTerms::Install([](std::string_view term) { return "<" + std::string(term) + ">"; },
                         [](std::string_view text) { return "fixed:" + std::string(text); });
    EXPECT_EQ(chat.GetLocalizedPhrase("hi"), "fixed:<Chat/hi>");
    // A miss gives a bare "?", without the "fixed:" prefix, so it does not pass through the
    // installed functions.
    EXPECT_EQ(chat.GetLocalizedPhrase("smile1"), "?");  // only among the smiles
    Achievement a(engine::JsonNode::Parse(R"({"codename":"first_win"})"));
    EXPECT_EQ(a.GetLocName(), "fixed:<Achievements/first_win_name>");
    EXPECT_EQ(a.GetLocDescription(), "fixed:<Achievements/first_win_description>");
    // The installed functions outlive the records, so they are removed here; without them a name
    // is simply its term, which other tests rely on.
    RecordTerms::Reset();
    EXPECT_EQ(a.GetLocName(), "Achievements/first_win_name");
}

TEST(CatalogueRecords, ProfileGiftsNewestFirstAndParams) {
    UserProfileGiftsDTO gifts(R"({"data":[
      {"id":"mid","inserted_at":"2024-03-02T00:00:00","expires_on":"2024-04-01T00:00:00","count":2,"anon":"1"},
      {"id":"old","inserted_at":"2024-03-01T00:00:00"},
      {"id":"new","inserted_at":"2024-03-03T00:00:00.500000","sender_id":"s","user_id":"u","gift_id":"rose"}]})");
    // Gifts are ordered by inserted_at, latest first: the reply sends mid, old, new and the list
    // holds new, mid, old.
    ASSERT_EQ(gifts.UserGifts.size(), 3u);
    EXPECT_EQ(gifts.UserGifts[0].Id, "new");
    EXPECT_EQ(gifts.UserGifts[1].Id, "mid");
    EXPECT_EQ(gifts.UserGifts[2].Id, "old");
    EXPECT_EQ(gifts.UserGifts[0].GiftId, "rose");
    EXPECT_EQ(gifts.UserGifts[1].ExpiresOn, ParseHelper::MakeDate(2024, 4, 1));
    EXPECT_TRUE(gifts.UserGifts[1].Anon);
    // An absent expiry reads as the fixed fallback date and not as now, so it lies in the past
    // instead of moving with the clock.
    EXPECT_EQ(gifts.UserGifts[2].ExpiresOn, ParseHelper::FallbackDate());

    ProfileGiftsParams p(R"({"min_count_coins":1,"max_count_coins":"10","min_count_chips":2,"max_count_chips":20,
      "min_count_gems":3,"max_count_gems":30,"border_1":5,"border_2":"9","coeff_1":1,"coeff_2":2,"coeff_3":3})");
    EXPECT_EQ(p.max_count_coins, 10);
    EXPECT_EQ(p.max_count_gems, 30);
    EXPECT_EQ(p.border_2, 9);
    EXPECT_EQ(p.coeff_3, 3);
    // Parameters missing from the reply are 0, so code that divides by one has to allow for that.
    EXPECT_EQ(ProfileGiftsParams("{}").coeff_1, 0);
}

}  // namespace
