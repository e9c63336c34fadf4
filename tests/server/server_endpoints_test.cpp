// Profile, currency, social, room and catalogue operations of the client against a real
// zavik-server started with --debug.
#include <gtest/gtest.h>

#include "server_client_fixture.h"

namespace zavik {
namespace {

// The helpers turn the controller's callback style into return values, so a test reads top to
// bottom. Each takes an operation, gives it a matching callback and lets Call pump until the
// answer is in. Rec is for callbacks with an optional record, Val for those with a plain value,
// Res for those with the result alone, and Bool keeps just a success flag.
class ServerEndpointsTest : public test::ServerClientFixture {
protected:
    // T has to be named by the caller, since it appears only in the callback's signature, while Op
    // is deduced. The callback copies done but fills rec by reference, which works because Call
    // waits before rec is returned. An empty rec is how tests recognise a refused request.
    template <class T, class Op>
    std::pair<HttpResponseResult, std::optional<T>> Rec(Op op) {
        std::optional<T> rec;
        HttpResponseResult r = Call([&](auto done) {
            op([&, done](const HttpResponseResult& res, const std::optional<T>& got) {
                rec = got;
                done(res);
            });
        });
        return {r, rec};
    }
    // The value starts as T{}, so it is defined even when no answer arrives. A test that must tell
    // a refusal from a real zero looks at the result in first.
    template <class T, class Op>
    std::pair<HttpResponseResult, T> Val(Op op) {
        T value{};
        HttpResponseResult r = Call([&](auto done) {
            op([&, done](const HttpResponseResult& res, const T& got) {
                value = got;
                done(res);
            });
        });
        return {r, value};
    }
    // The sink from Call is passed on as it is, so this fits operations whose callback takes just
    // the result.
    template <class Op>
    HttpResponseResult Res(Op op) {
        return Call([&](auto done) { op(done); });
    }
    // Drops the HTTP result, so false does not say why a call was refused. Tests that need the
    // reason use Res with a small lambda that forwards the result and ignores the flag.
    template <class Op>
    bool Bool(Op op) {
        return Val<bool>([&](auto cb) { op(cb); }).second;
    }
    // Moves the server's clock forward through its debug endpoint, so refills can be tested
    // without waiting; 1200 is sent as the form field advance=1200. The assertion ends just this
    // helper when it fails, not the calling test.
    void AdvanceServerClock(int seconds) {
        HttpResponseResult r = Call([&](auto done) {
            http->SendPostRequest(http->Host() + "debug/clock", done, true, std::nullopt,
                                  HttpController::FormFields{{"advance", std::to_string(seconds)}});
        });
        ASSERT_TRUE(r.Success);
    }
};

// Walks one new account through reading, searching and changing profiles. The order matters: the
// change count of 1 relies on this being the account's first rename, and the session is dropped at
// the end because the earlier calls act as carol.
TEST_F(ServerEndpointsTest, ProfileAndUsers) {
    DSession me = SignUpEmail("carol");
    auto [r1, settings] = Rec<ClientSettings>([&](auto cb) { http->GetClientSettings(cb); });
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->MessengerEnabled);

    // An empty identifier asks for the caller's own profile, which the comparison with me.UserId
    // confirms.
    auto [r2, own] = Rec<UserRating>([&](auto cb) { http->GetRating("", cb); });
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Id, me.UserId);
    EXPECT_EQ(own->UserName(), "carol");
    EXPECT_GT(own->Coins(), 0);
    EXPECT_TRUE(own->AuthEmail);

    auto [r3, search] = Rec<UsersList>([&](auto cb) { http->UsersSearch("Ivan", cb); });
    ASSERT_TRUE(search);
    ASSERT_FALSE(search->Users.empty()) << "the seeded demo players are searchable";
    // Any seeded player will do; this identifier stands for "somebody else" in the light rating
    // and history requests below.
    const std::string other = search->Users.front().Id;
    auto [r4, theirs] = Rec<UserRating>([&](auto cb) { http->GetRatingLight(other, cb); });
    ASSERT_TRUE(theirs);
    EXPECT_EQ(theirs->Coins(), 0) << "another player's balances are not shown";
    // This overload takes an identifier ahead of the search text. With the text empty, the
    // identifier alone must narrow the list to one user.
    auto [r5, byName] = Rec<UsersList>([&](auto cb) { http->UsersSearch(me.UserId, "", cb); });
    ASSERT_TRUE(byName);
    ASSERT_EQ(byName->Users.size(), 1u);
    // Percent and underscore are wildcards in an SQL LIKE pattern, and ampersand and space need
    // escaping in a URL or form. Only success is checked, as the text need not match anyone.
    auto [r6, odd] = Rec<UsersList>([&](auto cb) { http->UsersSearch("a%_&b c", cb); });
    EXPECT_TRUE(r6.Success) << "odd characters are data, not syntax";

    auto [r7, history] = Rec<RatingHistory>([&](auto cb) { http->GetRatingHistory(other, cb); });
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->RatingSnapshots.empty());
    auto [r8, hall] = Rec<HallOfFameDTO>([&](auto cb) { http->GetHallOfFame(0, 1, cb); });
    ASSERT_TRUE(hall);
    EXPECT_FALSE(hall->Top.empty());
    auto [r9, tops] = Rec<TopListDTO>([&](auto cb) { http->GetTops(cb); });
    ASSERT_TRUE(tops);
    EXPECT_FALSE(tops->LadderTop.UserList.empty());
    EXPECT_EQ(tops->LadderTop.UserList.front().Rank, 1);

    auto [r10, renamed] = Rec<UserRating>([&](auto cb) { http->UpdateUsername("caroline", cb); });
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->UserName(), "caroline");
    EXPECT_EQ(renamed->UsernameChangesCount(), 1);
    // The explicit std::string selects the overload that takes a link, which comes back unchanged.
    // The Bytes overload further down uploads the picture itself.
    auto [r11, pictured] =
        Rec<UserRating>([&](auto cb) { http->UpdateAvatar(std::string("https://pics.example/a.png"), cb); });
    ASSERT_TRUE(pictured);
    EXPECT_EQ(pictured->Avatar(), "https://pics.example/a.png");
    const HttpController::Bytes jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3};
    auto [r12, uploaded] = Rec<UserRating>([&](auto cb) { http->UpdateAvatar(jpeg, cb); });
    ASSERT_TRUE(uploaded);
    // rfind with start position 0 can match only at the beginning, so a result of 0 means the path
    // starts with this prefix. The rest of the name is the server's choice.
    EXPECT_EQ(uploaded->Avatar().rfind("pictures/avatars/", 0), 0u);
    EXPECT_TRUE(Res([&](auto cb) { http->UpdateLocale("de", cb); }).Success);
    EXPECT_EQ(Res([&](auto cb) { http->UpdateSelectedCup("cup_x", cb); }).StatusCode, 403) << "a cup not owned";
    // "0" is accepted from a player who was just refused a cup, so it does not go through the same
    // ownership check.
    EXPECT_TRUE(Res([&](auto cb) { http->UpdateSelectedCup("0", cb); }).Success);
    // Sets the rating directly instead of playing for it. The league follows from the rating: 2500
    // puts the player in league 2.
    auto [r13, rated] = Rec<UserRating>([&](auto cb) { http->DebugSetRating(2500, cb); });
    ASSERT_TRUE(rated);
    EXPECT_EQ(rated->Rating, 2500);
    EXPECT_EQ(static_cast<int>(rated->League), 2);

    EXPECT_TRUE(Res([&](auto cb) { http->AddDeviceTokenFCM("device-token", cb); }).Success);
    EXPECT_TRUE(Res([&](auto cb) { http->UpdateIsInviteAllowed(false, cb); }).Success);
    EXPECT_TRUE(Res([&](auto cb) { http->UpdateIsFriendsAllowed(false, cb); }).Success);
    EXPECT_TRUE(Res([&](auto cb) { http->UpdateIsMessagesAllowed(false, cb); }).Success);
    // The flags are read back with a separate request, which shows that the server stored the
    // three changes and did not merely accept them.
    auto [r14, flags] = Rec<UserRating>([&](auto cb) { http->GetRating("", cb); });
    ASSERT_TRUE(flags);
    EXPECT_FALSE(flags->IsInviteGameAllowed());
    EXPECT_FALSE(flags->IsFriendsAllowed());
    EXPECT_FALSE(flags->IsMessagesAllowed());

    // Guest profiles by identifier, without a session.
    session.reset();
    // An unknown identifier gives an empty list, not a missing one, so the record itself must be
    // present.
    auto [r15, list] = Rec<UserRatingList>([&](auto cb) { http->UsersUUIDs({"no-such-uuid"}, cb); });
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->List.empty());
}

// Follows the balances of one new account while the server's clock is moved. The steps build on
// each other: each expected amount comes from the balance and the clock left by the step before.
TEST_F(ServerEndpointsTest, BalancesRegenerateAndAdvertsPay) {
    SignUpEmail("dave");
    auto [r0, set] = Val<CurrencyDTO>([&](auto cb) { http->DebugSetCoins(100, cb); });
    ASSERT_TRUE(r0.Success) << r0.DataAsText;
    EXPECT_EQ(set.Amount, 100);
    auto [r1, coins] = Val<CurrencyDTO>([&](auto cb) { http->GetCoins(cb); });
    EXPECT_EQ(coins.Amount, 100);
    // 120 an hour is one coin every 30 seconds, which the clock step below relies on.
    EXPECT_EQ(coins.RefillRate, 120);
    EXPECT_EQ(coins.Max, 1000);
    AdvanceServerClock(40 * 30);  // 40 coins at 120 an hour
    auto [r2, accrued] = Val<CurrencyDTO>([&](auto cb) { http->GetCoins(cb); });
    EXPECT_EQ(accrued.Refill, 40);
    EXPECT_EQ(accrued.Amount, 100) << "accrued coins wait until collected";
    // Collecting moves the accrued coins into the balance: 100 + 40 = 140, with Diff reporting the
    // 40 and Refill back at 0.
    auto [r3, collected] = Val<CurrencyDTO>([&](auto cb) { http->RechargeCoins(cb); });
    EXPECT_EQ(collected.Amount, 140);
    EXPECT_EQ(collected.Diff, 40);
    EXPECT_EQ(collected.Refill, 0);
    // Ten hours at 120 an hour would bring 1200 coins, but a balance of 140 leaves room for just
    // 860 below the maximum of 1000.
    AdvanceServerClock(10 * 3600);
    auto [r4, capped] = Val<CurrencyDTO>([&](auto cb) { http->GetCoins(cb); });
    EXPECT_EQ(capped.Refill, 1000 - 140) << "the refill stops at the ceiling";

    // The clock has already moved by more than ten hours, yet the recharge adds just the 10 chips
    // that take 9990 to 10000.
    auto [r5, chips] = Val<CurrencyDTO>([&](auto cb) { http->DebugSetChips(9990, cb); });
    EXPECT_EQ(chips.Amount, 9990);
    auto [r6, full] = Val<CurrencyDTO>([&](auto cb) { http->RechargeChips(cb); });
    EXPECT_EQ(full.Amount, 10000);
    auto [r7, gems] = Val<CurrencyDTO>([&](auto cb) { http->GetGems(cb); });
    // Nothing above touches gems, so this is the amount a new account starts with.
    EXPECT_EQ(gems.Amount, 20);

    auto [r8, ads] = Rec<AdsRewardDTO>([&](auto cb) { http->GetAdsReward(cb); });
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads->AdsRewardCounter, 5);
    EXPECT_EQ(ads->AdsRewardValueCoins, 50);
    int counter = ads->AdsRewardCounter;
    // Uses up the whole allowance, alternating the currency: coins for i = 0, 2 and 4, chips for i
    // = 1 and 3. The remaining count runs 4, 3, 2, 1, 0, which is counter - i - 1.
    for (int i = 0; i < counter; ++i) {
        auto [r, paid] = Rec<AdsRewardDTO>(
            [&](auto cb) { http->ObtainAdsReward(i % 2 ? VirtualCurrency::chips : VirtualCurrency::coins, cb); });
        ASSERT_TRUE(paid);
        // Picks the difference field that matches the requested currency: an advert pays 500 chips
        // or 50 coins.
        EXPECT_EQ(i % 2 ? paid->ChipsDiff : paid->CoinsDiff, i % 2 ? 500 : 50);
        EXPECT_EQ(paid->AdsRewardCounter, counter - i - 1);
    }
    auto [r9, refused] = Rec<AdsRewardDTO>([&](auto cb) { http->ObtainAdsReward(VirtualCurrency::coins, cb); });
    EXPECT_FALSE(refused) << "the allowance is used up";
    EXPECT_FALSE(Rec<AdsRewardDTO>([&](auto cb) { http->ObtainAdsReward(VirtualCurrency::gems, cb); }).second);
    // Six hours are enough to bring the used-up allowance of 0 back to the full 5.
    AdvanceServerClock(6 * 3600);
    auto [r10, recharged] = Rec<AdsRewardDTO>([&](auto cb) { http->GetAdsReward(cb); });
    ASSERT_TRUE(recharged);
    EXPECT_EQ(recharged->AdsRewardCounter, 5);
    auto [r11, info] = Rec<AdsInfo>([&](auto cb) { http->GetAdsInfo(cb); });
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->BannerEnabled);
    EXPECT_FALSE(info->UserHasPayments) << "a new user has paid nothing";
    // Switches the payment mark on and then off again, so the answer is seen to follow it in both
    // directions.
    for (const char* value : {"1", "0"}) {
        HttpResponseResult set = Call([&](auto done) {
            http->SendPostRequest(http->Host() + "debug/users/set_payments", done, true, std::nullopt,
                                  HttpController::FormFields{{"value", value}});
        });
        ASSERT_TRUE(set.Success) << value;
        auto [r12, after] = Rec<AdsInfo>([&](auto cb) { http->GetAdsInfo(cb); });
        ASSERT_TRUE(after);
        // Wrapping value in std::string compares the text; comparing two character pointers would
        // compare addresses.
        EXPECT_EQ(after->UserHasPayments, std::string(value) == "1");
    }
}

// Reads the catalogues and then buys from them. Purchases come before the inventory checks, since
// the expected counts of two skins and one booster are exactly what this test bought.
TEST_F(ServerEndpointsTest, CatalogueAndPurchases) {
    SignUpEmail("erin");
    auto [r0, catalogue] = Rec<ServerProductList>([&](auto cb) { http->GetProductsList(cb); });
    ASSERT_TRUE(catalogue);
    EXPECT_FALSE(catalogue->Products.empty());
    EXPECT_FALSE(catalogue->ProfileGiftList.empty());
    // The line is written by the client while it handles the product list, so finding it also
    // shows that logging is switched on in the fixture.
    EXPECT_TRUE(logs.Contains("HTTPController GetProductsList products parse time: "));
    auto [r1, chat] = Rec<ChatListDTO>([&](auto cb) { http->ChatList(cb); });
    ASSERT_TRUE(chat);
    EXPECT_FALSE(chat->Phrases.empty());
    auto [r2, cities] = Rec<Cities>([&](auto cb) { http->CitiesList(cb); });
    ASSERT_TRUE(cities);
    EXPECT_EQ(cities->List.size(), 3u);
    auto [r3, sizes] = Rec<RoomSizes>([&](auto cb) { http->RoomSizesList(cb); });
    ASSERT_TRUE(sizes);
    EXPECT_FALSE(sizes->List.empty());
    auto [r4, packs] = Rec<DlcPacksList>([&](auto cb) { http->GetDLCList(cb); });
    ASSERT_TRUE(packs);
    for (const auto& pack : packs->List) EXPECT_FALSE(pack.Id.empty());

    // Buying: a skin for coins, an avatar frame for gems, a booster; refusals 5 and 6.
    Val<CurrencyDTO>([&](auto cb) { http->DebugSetCoins(5000, cb); });
    EXPECT_TRUE(Bool([&](auto cb) { http->PurchaseInternal("table_green", cb); }));
    // PurchaseInternal reports a result and a flag, while Res supplies a sink for the result
    // alone. The inner lambda bridges the two, so the error code can be read, which Bool would
    // discard.
    HttpResponseResult again = Res(
        [&](auto cb) { http->PurchaseInternal("table_green", [cb](const HttpResponseResult& r, bool) { cb(r); }); });
    EXPECT_EQ(again.Error.Code, 6) << "a skin is owned once";
    // An unknown product answers with the same code 6 as a skin already owned, so the code alone
    // does not tell the two apart.
    EXPECT_EQ(Res([&](auto cb) {
                  http->PurchaseInternal("no_such_thing", [cb](const HttpResponseResult& r, bool) { cb(r); });
              }).Error.Code,
              6);
    EXPECT_TRUE(Bool([&](auto cb) { http->PurchaseInternal("frame_gold", cb); }));
    EXPECT_TRUE(Bool([&](auto cb) { http->PurchaseInternal("booster_1", cb); }));
    // Emptying the balance makes the price the only obstacle for the next booster, which gives
    // code 5 instead of 6.
    Val<CurrencyDTO>([&](auto cb) { http->DebugSetCoins(0, cb); });
    HttpResponseResult poor =
        Res([&](auto cb) { http->PurchaseInternal("booster_2", [cb](const HttpResponseResult& r, bool) { cb(r); }); });
    EXPECT_EQ(poor.Error.Code, 5);

    auto [r5, skins] = Rec<UserSkinsDTO>([&](auto cb) { http->GetUserSkins(cb); });
    ASSERT_TRUE(skins);
    // The table skin and the avatar frame are both counted here; the booster has its own list,
    // checked below.
    EXPECT_EQ(skins->List.size(), 2u);
    // Frame 303 can be selected and comes back as the current one, while 304, which this account
    // does not own, is refused with 403.
    auto [r6, frame] = Rec<UserCurrentSkin>([&](auto cb) { http->SetCurrentAvatarFrame("303", cb); });
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->AvatarFrameId, "303");
    auto [r7, notOwned] = Rec<UserCurrentSkin>([&](auto cb) { http->SetCurrentAvatarFrame("304", cb); });
    EXPECT_EQ(r7.StatusCode, 403);

    auto [r8, boosters] = Rec<UserBoostersDTO>([&](auto cb) { http->GetUserBoosters(cb); });
    ASSERT_TRUE(boosters);
    ASSERT_EQ(boosters->List.size(), 1u);
    // The 1 passed here comes back as Active on the installed booster. Booster 201 was not bought,
    // so the call for it below is refused.
    auto [r9, installed] = Rec<UserBoostersDTO>([&](auto cb) { http->InstallBooster(1, "200", cb); });
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed->List.front().Active, 1);
    EXPECT_EQ(Rec<UserBoostersDTO>([&](auto cb) { http->InstallBooster(0, "201", cb); }).first.StatusCode, 403);
    EXPECT_EQ(Res([&](auto cb) { http->ObtainGift("12345", cb); }).StatusCode, 404);
}

// Plays both sides of a gift and a friendship with two accounts. Gina signs up last, so she is the
// sender until session is set to Frank's, and again once it is set back to hers. The gift and
// relationship identifiers are kept in locals because both users refer to the same records.
TEST_F(ServerEndpointsTest, ProfileGiftsAndFriends) {
    DSession friendSession = SignUpEmail("frank");
    DSession me = SignUpEmail("gina");
    auto [r0, params] = Rec<ProfileGiftsParams>([&](auto cb) { http->ProfileGiftsParams(cb); });
    ASSERT_TRUE(params);
    EXPECT_EQ(params->max_count_coins, 50);

    // Three roses at 100 coins, anonymous, with a friend request.
    EXPECT_TRUE(Bool(
        [&](auto cb) { http->PurchaseInternalGift("gift_rose", friendSession.UserId, 3, false, true, true, cb); }));
    auto [r1, coins] = Val<CurrencyDTO>([&](auto cb) { http->GetCoins(cb); });
    // A new account starts with 500 coins and the three roses cost 300, which leaves 200.
    EXPECT_EQ(coins.Amount, 500 - 300);
    // Three more roses would cost 300 against the 200 left, so the purchase is refused with code
    // 5, the same code as for the booster that could not be paid for.
    HttpResponseResult tooPoor = Res([&](auto cb) {
        http->PurchaseInternalGift("gift_rose", friendSession.UserId, 3, false, false, false,
                                   [cb](const HttpResponseResult& r, bool) { cb(r); });
    });
    EXPECT_EQ(tooPoor.Error.Code, 5);
    // One rose costs 100 and Gina still has 200, so money is not the reason for this refusal.
    EXPECT_FALSE(Bool([&](auto cb) { http->PurchaseInternalGift("gift_rose", me.UserId, 1, false, false, false, cb); }))
        << "no gifts to oneself";
    EXPECT_FALSE(Bool([&](auto cb) {
        http->PurchaseInternalGift("gift_rose", friendSession.UserId, 999, false, false, false, cb);
    })) << "count above the allowed maximum";

    // Three roses bought together are stored as one gift with a count of 3, not as three entries.
    auto [r2, theirGifts] =
        Rec<UserProfileGiftsDTO>([&](auto cb) { http->ProfileGiftsList(friendSession.UserId, cb); });
    ASSERT_TRUE(theirGifts);
    ASSERT_EQ(theirGifts->UserGifts.size(), 1u);
    EXPECT_EQ(theirGifts->UserGifts.front().Count, 3);
    EXPECT_TRUE(theirGifts->UserGifts.front().Anon);
    EXPECT_EQ(theirGifts->UserGifts.front().SenderId, "") << "an anonymous sender stays hidden";
    // One rose lasts 24 hours; the second and third add half of that each (before "border_1").
    EXPECT_EQ(theirGifts->UserGifts.front().ExpiresOn - theirGifts->UserGifts.front().InsertedAt,
              std::chrono::hours(48));
    const std::string giftId = theirGifts->UserGifts.front().Id;
    // The session is still Gina's here, so this is the sender trying to delete. Frank deletes the
    // same gift later and succeeds.
    EXPECT_FALSE(Bool([&](auto cb) { http->ProfileGiftsDelete(giftId, cb); })) << "only the receiver deletes a gift";

    // The friend request came with the gift; the receiver accepts it.
    auto [r3, mine] = Rec<FriendsListDTO>([&](auto cb) { http->FriendsList(cb); });
    ASSERT_TRUE(mine);
    ASSERT_EQ(mine->FriendRelationships.size(), 1u);
    const std::string rel = mine->FriendRelationships.front().RelationshipId;
    EXPECT_EQ(Res([&](auto cb) { http->FriendsAccept(rel, cb); }).StatusCode, 422) << "the sender cannot accept";
    // Changing the session is all it takes to act as Frank, as the controller asks the fixture for
    // it. The calls down to the next assignment are his.
    session = friendSession;
    EXPECT_TRUE(Res([&](auto cb) { http->FriendsAccept(rel, cb); }).Success);
    auto [r4, theirs] = Rec<FriendsListDTO>([&](auto cb) { http->FriendsList(cb); });
    ASSERT_TRUE(theirs);
    // Status 1 marks the accepted request. FriendId names the other side, so Frank's list shows
    // Gina.
    EXPECT_EQ(theirs->FriendRelationships.front().Status, 1);
    EXPECT_EQ(theirs->FriendRelationships.front().FriendId, me.UserId);
    EXPECT_TRUE(Res([&](auto cb) { http->FriendsDeleteMsgs(rel, cb); }).Success);
    // The receiver blocks (and reports) the sender through the gift on their profile.
    EXPECT_TRUE(Bool([&](auto cb) { http->FriendsBlockUserByUPG(giftId, cb); }));
    // Blocking through a gift finds the sender by the gift's identifier, so it has to come before
    // the gift is deleted. An unknown gift is refused, as the end of this test shows.
    EXPECT_TRUE(Bool([&](auto cb) { http->FriendsBlockUserAndReportByUPG(giftId, cb); }));
    EXPECT_TRUE(Bool([&](auto cb) { http->ProfileGiftsDelete(giftId, cb); }));
    // An empty identifier asks for the caller's own gifts, as it does for ratings.
    auto [r4b, gone] = Rec<UserProfileGiftsDTO>([&](auto cb) { http->ProfileGiftsList("", cb); });
    ASSERT_TRUE(gone);
    EXPECT_TRUE(gone->UserGifts.empty());
    // Gina has already been blocked through the gift; blocking her again by user or by
    // relationship still reports success.
    EXPECT_TRUE(Bool([&](auto cb) { http->FriendsBlockUserAndReport(me.UserId, cb); }));
    EXPECT_TRUE(Res([&](auto cb) { http->FriendsBlock(rel, cb); }).Success);
    // The first identifier is the reporter and must belong to the session. Swapping the two
    // identifiers, as in the next call, gives 403.
    EXPECT_TRUE(Res([&](auto cb) { http->ReportAvatar(friendSession.UserId, me.UserId, "LinuxPlayer", cb); }).Success);
    EXPECT_EQ(Res([&](auto cb) { http->ReportAvatar(me.UserId, friendSession.UserId, "LinuxPlayer", cb); }).StatusCode,
              403)
        << "a report is made in one's own name";

    // Back to Gina, who now meets the block from the other side: her new request to Frank is
    // refused.
    session = me;
    EXPECT_EQ(Res([&](auto cb) { http->FriendsRequest(friendSession.UserId, cb); }).StatusCode, 403) << "blocked";
    auto [r5, demo] = Rec<UsersList>([&](auto cb) { http->UsersSearch("Olga", cb); });
    ASSERT_TRUE(demo && !demo->Users.empty());
    EXPECT_TRUE(Res([&](auto cb) { http->FriendsRequest(demo->Users.front().Id, cb); }).Success);
    auto [r6, pending] = Rec<FriendsListDTO>([&](auto cb) { http->FriendsList(cb); });
    ASSERT_TRUE(pending);
    std::string pendingId;
    // The entry is looked up by the friend's identifier because the list may also hold the
    // relationship with Frank, so its position says nothing.
    for (const auto& f : pending->FriendRelationships)
        if (f.FriendId == demo->Users.front().Id) pendingId = f.RelationshipId;
    ASSERT_FALSE(pendingId.empty());
    // Gina sent this request herself. A sender may not accept a request, but may decline it.
    EXPECT_TRUE(Res([&](auto cb) { http->FriendsDecline(pendingId, cb); }).Success);
    EXPECT_TRUE(Bool([&](auto cb) { http->FriendsBlockUser(demo->Users.front().Id, cb); }));
    EXPECT_FALSE(Bool([&](auto cb) { http->FriendsBlockUserByUPG("999", cb); }));
    EXPECT_FALSE(Bool([&](auto cb) { http->FriendsBlockUserAndReportByUPG("999", cb); }));
}

// Covers rooms made by a player and rating games found by a filter. Hank creates the room and
// opens the rating table; Iris then joins that table and stays the current user, so the later
// refusals and the maintenance checks are made as her.
TEST_F(ServerEndpointsTest, RoomsAndRatingGames) {
    DSession host = SignUpEmail("hank");
    GameData room;
    room.RoomSize = 2;
    room.DeckSize = 36;
    room.Perevodnoy = true;
    room.Podkidnoy = 1;
    room.ChipsBet = 200;
    room.Passcode = "0420";
    auto [r0, created] = Val<GameData>([&](auto cb) { http->RoomCreate(room, cb); });
    ASSERT_TRUE(r0.Success) << r0.DataAsText;
    ASSERT_TRUE(created.GameId.has_value());
    EXPECT_EQ(created.GameMode, GameMode::Free);
    // The request sets a passcode and never Private, so the server derives the flag.
    EXPECT_TRUE(created.Private);
    // The one player is the creator, who is seated without a separate join.
    EXPECT_EQ(created.PositionPlayer.size(), 1u);
    // Searches the raw answer rather than the parsed record, so the passcode would be found under
    // whatever field name it came back.
    EXPECT_EQ(r0.DataAsText.find("0420"), std::string::npos) << "the passcode is not handed back";

    GameData rich = room;
    // The two high stakes fail for different reasons: 50000 answers code 2 and 100000 answers code
    // 3. No room identifier comes with the first refusal.
    rich.ChipsBet = 50000;
    auto [r1, poor] = Val<GameData>([&](auto cb) { http->RoomCreate(rich, cb); });
    EXPECT_EQ(r1.Error.Code, 2);
    EXPECT_FALSE(poor.GameId.has_value());
    rich.ChipsBet = 100000;
    EXPECT_EQ(Val<GameData>([&](auto cb) { http->RoomCreate(rich, cb); }).first.Error.Code, 3) << "VIP stakes";

    auto [r2, guestList] = Rec<UsersList>([&](auto cb) { http->UsersSearch("Maria", cb); });
    ASSERT_TRUE(guestList && !guestList->Users.empty());
    const std::string invitee = guestList->Users.front().Id;
    EXPECT_TRUE(Res([&](auto cb) { http->RoomInvite(invitee, *created.GameId, "0420", cb); }).Success);
    // Even the creator has to give the right passcode when inviting; being in the room is not
    // enough.
    EXPECT_EQ(Res([&](auto cb) { http->RoomInvite(invitee, *created.GameId, "1111", cb); }).StatusCode, 403);

    // Room and deck size are lists of acceptable values, while the stake is a single number. Both
    // players use this same filter, which is why they can meet.
    GameFilterParams filter;
    filter.RoomSize = {2};
    filter.DeckSize = {36};
    filter.CoinsBet = 100;
    auto [r3, game] = Val<GameData>([&](auto cb) { http->RatingGameJoin(filter, cb); });
    ASSERT_TRUE(r3.Success) << r3.DataAsText;
    EXPECT_EQ(game.GameMode, GameMode::Rating);
    EXPECT_EQ(game.CoinsBet, 100);
    // A second player lands at the same table.
    SignUpEmail("iris");
    auto [r4, same] = Val<GameData>([&](auto cb) { http->RatingGameJoin(filter, cb); });
    ASSERT_TRUE(same.GameId.has_value());
    // An equal identifier shows that Iris joined Hank's table instead of opening another, and with
    // two players a table of size 2 is full.
    EXPECT_EQ(same.GameId, game.GameId);
    EXPECT_EQ(same.PositionPlayer.size(), 2u);
    // The passcode is correct this time, so the refusal comes from Iris not being in Hank's room.
    EXPECT_EQ(Res([&](auto cb) { http->RoomInvite(invitee, *created.GameId, "0420", cb); }).StatusCode, 403)
        << "only a player of the room invites";
    filter.CoinsBet = 2500;
    EXPECT_EQ(Val<GameData>([&](auto cb) { http->RatingGameJoin(filter, cb); }).first.StatusCode, 400)
        << "a stake above the player's league";

    // Maintenance: both ways into a match answer code 10.
    auto maintenance = [&](const char* value) {
        // The result is returned so that the assertion stands in the test body and stops the whole
        // test if the switch fails.
        return Call([&](auto done) {
            http->SendPostRequest(http->Host() + "debug/maintenance", done, true, std::nullopt,
                                  HttpController::FormFields{{"value", value}});
        });
    };
    ASSERT_TRUE(maintenance("1").Success);
    // Puts the stake back to one that was accepted before, so code 10 can come only from
    // maintenance and not from the league limit.
    filter.CoinsBet = 100;
    EXPECT_EQ(Val<GameData>([&](auto cb) { http->RatingGameJoin(filter, cb); }).first.Error.Code, 10);
    EXPECT_EQ(Val<GameData>([&](auto cb) { http->RoomCreate(room, cb); }).first.Error.Code, 10);
    ASSERT_TRUE(maintenance("0").Success);
    // The same room that was refused a moment ago is now created, which shows that the switch was
    // the cause and that it is off again.
    EXPECT_TRUE(Val<GameData>([&](auto cb) { http->RoomCreate(room, cb); }).first.Success);
    (void)host;
}

}  // namespace
}  // namespace zavik

namespace zavik {
namespace {

// Adds nothing to the fixture; it gives the concurrency test a suite name of its own.
class ServerConcurrencyTest : public test::ServerClientFixture {};

// Starts 24 requests without waiting in between, unlike the other tests, which finish one call
// before the next. The callbacks all run inside Pump on the test's own thread, so the plain int
// counters need no lock.
TEST_F(ServerConcurrencyTest, ManyCallsInFlightAllComplete) {
    SignUpEmail("zoe");
    constexpr int kCalls = 24;
    int done = 0, succeeded = 0;
    for (int i = 0; i < kCalls; ++i) {
        // Each callback keeps a copy of this lambda, but the copies refer to the same two
        // counters.
        auto count = [&](const HttpResponseResult& r) {
            ++done;
            succeeded += r.Success ? 1 : 0;
        };
        // The remainder spreads the calls evenly over three operations, eight each. The locale
        // calls fall on i = 2, 5, 8 and so on, alternating between "en" and "de".
        if (i % 3 == 0)
            http->GetCoins([count](const HttpResponseResult& r, const CurrencyDTO&) { count(r); });
        else if (i % 3 == 1)
            http->GetRating("", [count](const HttpResponseResult& r, const std::optional<UserRating>&) { count(r); });
        else
            http->UpdateLocale(i % 2 ? "de" : "en", count);
    }
    // Waits for every answer, failed ones included; the comparison below then separates a lost
    // answer from a refused request.
    ASSERT_TRUE(Pump([&] { return done == kCalls; }));
    EXPECT_EQ(succeeded, kCalls);
}

}  // namespace
}  // namespace zavik
