// Every backend operation: its address, verb, bearer, body and field order, and how its reply is
// handed on.
#include <gtest/gtest.h>

#include <functional>

#include "http_fixture.h"

namespace zavik {
namespace {

using engine::HttpBodyKind;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// A URL-encoded body as name/value pairs in order (values decoded).
Pairs FormPairs(const engine::HttpRequest& r) {
    // Undoes URL encoding in one pass, so a character produced by an escape is not decoded a
    // second time: %2B becomes a plus sign and stays one, while a bare plus becomes a space.
    auto decode = [](const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+')
                out.push_back(' ');
            else if (s[i] == '%' && i + 2 < s.size()) {
                // For a%26b the two digits after the percent sign are 26, which is 38 in base 16,
                // an ampersand. Skipping two more characters then lets the loop continue at b. A
                // percent sign with fewer than two characters behind it is copied as it stands.
                out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
                i += 2;
            } else
                out.push_back(s[i]);
        }
        return out;
    };
    // Multipart bodies are already split into parts and need no decoding. File parts are dropped
    // here, so a caller that cares about the picture has to look at the parts itself.
    if (r.bodyKind == HttpBodyKind::Multipart) return test::TextParts(r);
    Pairs out;
    size_t pos = 0;
    // Splits on the raw ampersands before decoding, so an encoded one inside a value cannot start
    // a new pair. An empty body never enters the loop and gives no pairs.
    while (pos < r.body.size()) {
        size_t amp = r.body.find('&', pos);
        std::string pair = r.body.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        // Only the first equals sign separates name from value, so a value such as proof== keeps
        // its own trailing signs even if they arrive unencoded.
        size_t eq = pair.find('=');
        out.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}

// Runs the controller's operations mostly from tables: a row holds a call and the request it
// should produce, and a loop clears the transport, makes the call and compares what was recorded.
// The later tests also answer requests, to check what the callbacks receive.
class HttpOperationsTest : public test::HttpFixture {
protected:
    // Gives each text field a different value, so a field sent under the wrong name shows up in
    // the comparison. Avatar is left unset, which keeps the sign-up forms URL-encoded; tests that
    // need a picture or a missing email change their own copy.
    AuthParams Params() {
        AuthParams p;
        p.Uuid = "uu-1";
        p.UserName = "bob";
        p.Email = "bob@example.org";
        p.Password = "pw-secret";
        p.Country = "DE";
        p.Confirmation = "proof==";
        p.RandomString = "abcdefghij";
        p.ExpiredAt = 1700000015;
        p.IdToken = "id-tok";
        p.AvatarURL = "https://pic/a.png";
        p.AccessToken = "acc-tok";
        p.SocialId = "soc-1";
        p.SocialId2 = "soc-2";
        p.AuthKey = "auth-key";
        p.SessionKey = "sess-key";
        return p;
    }
};

// One form post and its expected request. The fields are compared as an ordered list, so a new row
// must list them in the order the controller writes them, with decoded values.
struct FormCase {
    const char* name;
    std::function<void(HttpController&, const AuthParams&)> call;
    std::string path;
    bool bearer;
    Pairs fields;
};

TEST_F(HttpOperationsTest, FormOperations) {
    // A session is present even for the operations that must not send a bearer. Their rows
    // therefore prove that the header is left out on purpose, and not merely because there was no
    // token to send.
    SignedIn("tok");
    const AuthParams p = Params();
    // Accepts any number and type of arguments, so the same callback fits operations whose replies
    // have different signatures. No reply is played in this test, so only the outgoing request
    // matters.
    auto none = [](auto&&...) {};
    // Form values are text, so the rows also fix the conversions: the expiry becomes "1700000015",
    // a bool becomes "1" or "0", and VirtualCurrency::chips becomes "1". SignUp sends the one
    // password twice, the second time as password_confirmation. The two block-and-report calls are
    // given no platform, yet reporter_platform is expected in their bodies, so the controller has
    // to add it.
    const FormCase cases[] = {
        {"SignUp",
         [&](HttpController& h, const AuthParams& a) { h.SignUp(a, none); },
         "/users/sign_up",
         false,
         {{"username", "bob"},
          {"country", "DE"},
          {"email", "bob@example.org"},
          {"password", "pw-secret"},
          {"password_confirmation", "pw-secret"}}},
        {"SignUpUUID",
         [&](HttpController& h, const AuthParams& a) { h.SignUpUUID(a, none); },
         "/users/sign_up_uuid",
         false,
         {{"username", "bob"},
          {"expired_at", "1700000015"},
          {"confirmation", "proof=="},
          {"random_string", "abcdefghij"}}},
        {"SignUpGPG",
         [&](HttpController& h, const AuthParams& a) { h.SignUpGPG(a, none); },
         "/users/sign_up_gpg",
         false,
         {{"username", "bob"}, {"id_token", "id-tok"}}},
        {"SignUpFB",
         [&](HttpController& h, const AuthParams& a) { h.SignUpFB(a, none); },
         "/users/sign_up_fb",
         false,
         {{"fb_id", "soc-1"}, {"access_token", "acc-tok"}, {"username", "bob"}, {"avatar", "https://pic/a.png"}}},
        {"SignUpGC",
         [&](HttpController& h, const AuthParams& a) { h.SignUpGC(a, none); },
         "/users/sign_up_gc",
         false,
         {{"gc_id", "soc-1"}, {"gc_team_player_id", "soc-2"}, {"identity", "proof=="}, {"username", "bob"}}},
        {"SignUpVK",
         [&](HttpController& h, const AuthParams& a) { h.SignUpVK(a, none); },
         "/users/sign_up_vk",
         false,
         {{"access_token", "acc-tok"}, {"email", "bob@example.org"}}},
        {"SignUpOK",
         [&](HttpController& h, const AuthParams& a) { h.SignUpOK(a, none); },
         "/users/sign_up_ok",
         false,
         {{"access_token", "acc-tok"}, {"access_token_secret_key", "sess-key"}}},
        {"SignUpApple",
         [&](HttpController& h, const AuthParams& a) { h.SignUpApple(a, none); },
         "/users/sign_up_apple",
         false,
         {{"id_token", "id-tok"}, {"username", "bob"}}},
        {"AppendFB",
         [&](HttpController& h, const AuthParams& a) { h.AppendFB(a, none); },
         "/users/append_fb",
         true,
         {{"fb_id", "soc-1"}, {"access_token", "acc-tok"}}},
        {"AppendGC",
         [&](HttpController& h, const AuthParams& a) { h.AppendGC(a, none); },
         "/users/append_gc",
         true,
         {{"gc_id", "soc-1"}, {"gc_team_player_id", "soc-2"}, {"identity", "proof=="}}},
        {"AppendVK",
         [&](HttpController& h, const AuthParams& a) { h.AppendVK(a, none); },
         "/users/append_vk",
         true,
         {{"access_token", "acc-tok"}}},
        {"AppendOK",
         [&](HttpController& h, const AuthParams& a) { h.AppendOK(a, none); },
         "/users/append_ok",
         true,
         {{"access_token", "acc-tok"}, {"access_token_secret_key", "sess-key"}}},
        {"AppendApple",
         [&](HttpController& h, const AuthParams& a) { h.AppendApple(a, none); },
         "/users/append_apple",
         true,
         {{"id_token", "id-tok"}}},
        {"UpdateAvatar text",
         [&](HttpController& h, const AuthParams&) { h.UpdateAvatar(std::string("https://p/1"), none); },
         "/users/avatar",
         true,
         {{"avatar", "https://p/1"}}},
        {"UpdateUsername",
         [&](HttpController& h, const AuthParams&) { h.UpdateUsername("neo", none); },
         "/users/username",
         true,
         {{"username", "neo"}}},
        {"UpdateLocale",
         [&](HttpController& h, const AuthParams&) { h.UpdateLocale("de", none); },
         "/users/locale",
         true,
         {{"locale", "de"}}},
        {"UpdateSelectedCup",
         [&](HttpController& h, const AuthParams&) { h.UpdateSelectedCup("401", none); },
         "/users/selected_cup",
         true,
         {{"cup_id", "401"}}},
        {"DebugSetRating",
         [&](HttpController& h, const AuthParams&) { h.DebugSetRating(1500, none); },
         "/debug/users/set_rating",
         true,
         {{"amount", "1500"}}},
        {"ObtainAdsReward",
         [&](HttpController& h, const AuthParams&) { h.ObtainAdsReward(VirtualCurrency::chips, none); },
         "/ads_reward",
         true,
         {{"currency", "1"}}},
        {"PurchaseInternal",
         [&](HttpController& h, const AuthParams&) { h.PurchaseInternal("pack_1", none); },
         "/purchase/internal",
         true,
         {{"product", "pack_1"}}},
        {"PurchaseInternalGift",
         [&](HttpController& h, const AuthParams&) {
             // The three flags true, false, true come out as private 1, anon 0 and friend_request
             // 1, and the count 3 as text. The differing middle flag shows that anon is not filled
             // from one of its neighbours.
             h.PurchaseInternalGift("gift_rose", "9", 3, true, false, true, none);
         },
         "/purchase/internal_gift",
         true,
         {{"product", "gift_rose"},
          {"receiver_id", "9"},
          {"count", "3"},
          {"private", "1"},
          {"anon", "0"},
          {"friend_request", "1"}}},
        {"ObtainGift",
         [&](HttpController& h, const AuthParams&) { h.ObtainGift("55", none); },
         "/purchase/obtain_gift",
         true,
         {{"gift_id", "55"}}},
        {"InstallBooster",
         [&](HttpController& h, const AuthParams&) { h.InstallBooster(2, "b1", none); },
         "/boosters/install_booster",
         true,
         {{"slot", "2"}, {"booster_id", "b1"}}},
        {"SetCurrentAvatarFrame",
         [&](HttpController& h, const AuthParams&) { h.SetCurrentAvatarFrame("303", none); },
         "/skins/set_avatar_frame",
         true,
         {{"skin_id", "303"}}},
        {"FriendsRequest",
         [&](HttpController& h, const AuthParams&) { h.FriendsRequest("4", none); },
         "/friends/request",
         true,
         {{"second_user_id", "4"}}},
        {"FriendsAccept",
         [&](HttpController& h, const AuthParams&) { h.FriendsAccept("r1", none); },
         "/friends/accept",
         true,
         {{"relationship_id", "r1"}}},
        {"FriendsDecline",
         [&](HttpController& h, const AuthParams&) { h.FriendsDecline("r1", none); },
         "/friends/decline",
         true,
         {{"relationship_id", "r1"}}},
        {"FriendsBlock",
         [&](HttpController& h, const AuthParams&) { h.FriendsBlock("r1", none); },
         "/friends/block",
         true,
         {{"relationship_id", "r1"}}},
        {"FriendsDeleteMsgs",
         [&](HttpController& h, const AuthParams&) { h.FriendsDeleteMsgs("r1", none); },
         "/friends/delete_msgs",
         true,
         {{"relationship_id", "r1"}}},
        {"FriendsBlockUser",
         [&](HttpController& h, const AuthParams&) { h.FriendsBlockUser("4", none); },
         "/friends/block_user",
         true,
         {{"user_id", "4"}}},
        {"FriendsBlockUserAndReport",
         [&](HttpController& h, const AuthParams&) { h.FriendsBlockUserAndReport("4", none); },
         "/friends/block_user_and_report",
         true,
         {{"user_id", "4"}, {"reporter_platform", "LinuxPlayer"}}},
        {"FriendsBlockUserByUPG",
         [&](HttpController& h, const AuthParams&) { h.FriendsBlockUserByUPG("g1", none); },
         "/friends/block_user",
         true,
         {{"user_gift_id", "g1"}}},
        {"FriendsBlockUserAndReportByUPG",
         [&](HttpController& h, const AuthParams&) { h.FriendsBlockUserAndReportByUPG("g1", none); },
         "/friends/block_user_and_report",
         true,
         {{"user_gift_id", "g1"}, {"reporter_platform", "LinuxPlayer"}}},
        {"ReportAvatar",
         [&](HttpController& h, const AuthParams&) { h.ReportAvatar("7", "4", "LinuxPlayer", none); },
         "/reports/avatar",
         true,
         {{"reporter_id", "7"}, {"abuser_id", "4"}, {"reporter_platform", "LinuxPlayer"}}},
        {"ProfileGiftsDelete",
         [&](HttpController& h, const AuthParams&) { h.ProfileGiftsDelete("g1", none); },
         "/profile_gifts/delete",
         true,
         {{"user_gift_id", "g1"}}},
        {"RoomInvite",
         [&](HttpController& h, const AuthParams&) { h.RoomInvite("4", "12", "0042", none); },
         "/room/invite",
         true,
         {{"other_user_id", "4"}, {"room_id", "12"}, {"passcode", "0042"}}},
        {"AddDeviceTokenFCM",
         [&](HttpController& h, const AuthParams&) { h.AddDeviceTokenFCM("fcm", none); },
         "/notifications/add_fcm",
         true,
         {{"registration_token", "fcm"}}},
        {"UpdateIsInviteAllowed",
         [&](HttpController& h, const AuthParams&) { h.UpdateIsInviteAllowed(true, none); },
         "/notifications/is_invite_game_allowed",
         true,
         {{"value", "1"}}},
        {"UpdateIsFriendsAllowed",
         [&](HttpController& h, const AuthParams&) { h.UpdateIsFriendsAllowed(false, none); },
         "/notifications/is_friends_allowed",
         true,
         {{"value", "0"}}},
        {"UpdateIsMessagesAllowed",
         [&](HttpController& h, const AuthParams&) { h.UpdateIsMessagesAllowed(true, none); },
         "/notifications/is_messages_allowed",
         true,
         {{"value", "1"}}},
    };
    for (const FormCase& c : cases) {
        // All rows share the assertions below, so the trace is what tells a failing row from the
        // others.
        SCOPED_TRACE(c.name);
        // Drops the previous row's request. Without this the count below would grow with each row,
        // and a call that sent nothing could be checked against an old request.
        transport->Clear();
        c.call(*http, p);
        // An assertion rather than an expectation, because the checks below read the last request
        // and mean nothing if there is none. It ends the whole test, so the remaining rows are not
        // tried.
        ASSERT_EQ(transport->Requests().size(), 1u);
        EXPECT_EQ(Last().method, "POST");
        // The fixture's host ends in a slash and the paths start with one, yet a single slash is
        // expected between them. The controller must join the two without doubling it.
        EXPECT_EQ(Last().url, "http://backend.test:4000" + c.path);
        EXPECT_EQ(Last().bodyKind, HttpBodyKind::UrlEncoded) << "no avatar bytes: no file part";
        EXPECT_EQ(Header("Content-Type"), "application/x-www-form-urlencoded");
        // Checks only whether the header is there. Its exact text, "Bearer tok", is compared in
        // BodilessAndEmptyFormPosts.
        EXPECT_EQ(Header("Authorization").has_value(), c.bearer);
        // The version is expected on these posts whether or not they carry a bearer. The GET test
        // expects the opposite, so the header depends on the verb and not on the session.
        EXPECT_EQ(Header("client-version"), "1.3.8");
        EXPECT_EQ(FormPairs(Last()), c.fields);
    }
}

// One JSON post and its expected request. The body is the exact text to be sent, so key order,
// spacing and number or string form all count.
struct JsonCase {
    const char* name;
    std::function<void(HttpController&, const AuthParams&)> call;
    std::string path;
    bool bearer;
    std::string body;
};

// Covers the posts whose body is raw JSON. Some share an address with a form operation, such as
// /users/sign_up_vk, and differ only in the content type and the fields they send.
TEST_F(HttpOperationsTest, JsonOperations) {
    SignedIn("tok");
    const AuthParams p = Params();
    auto none = [](auto&&...) {};
    // Types matter here in a way they cannot in a form: amount is a bare number, 250 or -5, while
    // expired_at is a quoted string although the parameter is numeric. An empty uuid list still
    // sends "uuids":[] instead of dropping the key.
    const JsonCase cases[] = {
        {"SignIn", [&](HttpController& h, const AuthParams& a) { h.SignIn(a, none); }, "/users/sign_in", false,
         R"({"email":"bob@example.org","password":"pw-secret"})"},
        {"SignInUUID sends the expiry as a string",
         [&](HttpController& h, const AuthParams& a) { h.SignInUUID(a, none); }, "/users/sign_in_uuid", false,
         R"({"uuid":"uu-1","expired_at":"1700000015","confirmation":"proof=="})"},
        {"SignInGPG", [&](HttpController& h, const AuthParams& a) { h.SignInGPG(a, none); }, "/users/sign_in_gpg",
         false, R"({"id_token":"id-tok"})"},
        {"SignUpWebGLVK", [&](HttpController& h, const AuthParams& a) { h.SignUpWebGLVK(a, none); },
         "/users/sign_up_vk", false,
         R"({"viewer_id":"soc-1","auth_key":"auth-key","username":"bob","avatar":"https://pic/a.png"})"},
        {"SignInWebGLVK", [&](HttpController& h, const AuthParams& a) { h.SignInWebGLVK(a, none); },
         "/users/sign_in_vk", false, R"({"viewer_id":"soc-1","auth_key":"auth-key"})"},
        {"SignUpWebGLOK", [&](HttpController& h, const AuthParams& a) { h.SignUpWebGLOK(a, none); },
         "/users/sign_up_ok", false,
         R"({"logged_user_id":"soc-1","auth_sig":"auth-key","session_key":"sess-key","username":"bob","avatar":"https://pic/a.png"})"},
        {"SignInWebGLOK", [&](HttpController& h, const AuthParams& a) { h.SignInWebGLOK(a, none); },
         "/users/sign_in_ok", false, R"({"logged_user_id":"soc-1","auth_sig":"auth-key","session_key":"sess-key"})"},
        {"AppendGPG", [&](HttpController& h, const AuthParams& a) { h.AppendGPG(a, none); }, "/users/append_gpg", true,
         R"({"id_token":"id-tok"})"},
        {"UsersUUIDs",
         [&](HttpController& h, const AuthParams&) {
             h.UsersUUIDs({"a", "b"}, none);
         },
         "/users", false, R"({"uuids":["a","b"]})"},
        {"UsersUUIDs empty", [&](HttpController& h, const AuthParams&) { h.UsersUUIDs({}, none); }, "/users", false,
         R"({"uuids":[]})"},
        {"DebugSetCoins posts to the two-slash path",
         [&](HttpController& h, const AuthParams&) { h.DebugSetCoins(250, none); }, "/debug//users/set_coins", true,
         R"({"amount":250})"},
        {"DebugSetChips", [&](HttpController& h, const AuthParams&) { h.DebugSetChips(-5, none); },
         "/debug/users/set_chips", true, R"({"amount":-5})"},
    };
    for (const JsonCase& c : cases) {
        SCOPED_TRACE(c.name);
        transport->Clear();
        c.call(*http, p);
        ASSERT_EQ(transport->Requests().size(), 1u);
        EXPECT_EQ(Last().method, "POST");
        EXPECT_EQ(Last().url, "http://backend.test:4000" + c.path);
        // Raw means the controller built the body text itself, so the comparison below works on
        // the string directly and needs no FormPairs.
        EXPECT_EQ(Last().bodyKind, HttpBodyKind::Raw);
        EXPECT_EQ(Header("Content-Type"), "application/json");
        EXPECT_EQ(Header("Authorization").has_value(), c.bearer);
        EXPECT_EQ(Header("client-version"), "1.3.8");
        // Compared as text and not as parsed JSON, so even a harmless reordering of keys in the
        // controller fails here.
        EXPECT_EQ(Last().body, c.body);
    }
}

// One read operation. As a GET has no body, its arguments can only show in the address, which is
// written here in its encoded form.
struct GetCase {
    const char* name;
    std::function<void(HttpController&)> call;
    std::string address;  // path and query
    bool bearer;
};

// Shows how arguments turn into queries, and which reads go out without a bearer even though a
// session exists.
TEST_F(HttpOperationsTest, GetOperations) {
    SignedIn("tok");
    auto none = [](auto&&...) {};
    // An empty id leaves the query out altogether: GetRating("") asks for /users/rating and
    // GetRating("42") for /users/rating?id=42. Search terms are escaped, so "a&b c" becomes
    // a%26b%20c; a raw ampersand would end the term after a and start another parameter. A space
    // is written as %20 here, not as a plus sign.
    const GetCase cases[] = {
        {"GetClientSettings", [&](HttpController& h) { h.GetClientSettings(none); }, "/settings", false},
        {"GetRating own", [&](HttpController& h) { h.GetRating("", none); }, "/users/rating", true},
        {"GetRating other", [&](HttpController& h) { h.GetRating("42", none); }, "/users/rating?id=42", true},
        {"GetRatingLight", [&](HttpController& h) { h.GetRatingLight("42", none); }, "/users/rating_light?id=42", true},
        {"GetRatingHistory", [&](HttpController& h) { h.GetRatingHistory("", none); }, "/users/rating_history", true},
        {"GetHallOfFame", [&](HttpController& h) { h.GetHallOfFame(2, 3, none); }, "/users/hall?league=2&division=3",
         true},
        {"GetTops", [&](HttpController& h) { h.GetTops(none); }, "/top", true},
        {"UsersSearch term is encoded", [&](HttpController& h) { h.UsersSearch("a&b c", none); },
         "/users/search?term=a%26b%20c", true},
        {"UsersSearch id and name", [&](HttpController& h) { h.UsersSearch("5", "bo b", none); },
         "/users/search?user_id=5&username=bo%20b", true},
        {"GetCoins", [&](HttpController& h) { h.GetCoins(none); }, "/users/get_coins", true},
        {"GetChips", [&](HttpController& h) { h.GetChips(none); }, "/users/get_chips", true},
        {"GetGems", [&](HttpController& h) { h.GetGems(none); }, "/users/get_gems", true},
        {"GetAdsReward", [&](HttpController& h) { h.GetAdsReward(none); }, "/ads_reward", true},
        {"GetAdsInfo", [&](HttpController& h) { h.GetAdsInfo(none); }, "/ads_info", true},
        {"GetProductsList", [&](HttpController& h) { h.GetProductsList(none); }, "/purchase/products", false},
        {"ChatList", [&](HttpController& h) { h.ChatList(none); }, "/chat/list", false},
        {"CitiesList", [&](HttpController& h) { h.CitiesList(none); }, "/rating/cities", false},
        {"RoomSizesList", [&](HttpController& h) { h.RoomSizesList(none); }, "/rating/room_sizes", false},
        {"GetDLCList", [&](HttpController& h) { h.GetDLCList(none); }, "/dlc", false},
        {"GetUserBoosters", [&](HttpController& h) { h.GetUserBoosters(none); }, "/boosters/user_boosters", true},
        {"GetUserSkins", [&](HttpController& h) { h.GetUserSkins(none); }, "/skins/user_skins", true},
        {"FriendsList", [&](HttpController& h) { h.FriendsList(none); }, "/friends/list", true},
        {"ProfileGiftsList own", [&](HttpController& h) { h.ProfileGiftsList("", none); }, "/profile_gifts/user", true},
        {"ProfileGiftsList other", [&](HttpController& h) { h.ProfileGiftsList("9", none); },
         "/profile_gifts/user?user_id=9", true},
        {"ProfileGiftsParams", [&](HttpController& h) { h.ProfileGiftsParams(none); }, "/profile_gifts/params", true},
        {"VerifyToken", [&](HttpController& h) { h.VerifyToken(none); }, "/users/verify_token", true},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.name);
        transport->Clear();
        c.call(*http);
        ASSERT_EQ(transport->Requests().size(), 1u);
        EXPECT_EQ(Last().method, "GET");
        // The address is compared without decoding, so both the escaping and the order of the
        // query parameters are fixed.
        EXPECT_EQ(Last().url, "http://backend.test:4000" + c.address);
        EXPECT_EQ(Header("Authorization").has_value(), c.bearer);
        // Unlike the posts, reads are expected to carry no client version.
        EXPECT_FALSE(Header("client-version"));
        EXPECT_EQ(Last().bodyKind, HttpBodyKind::None);
    }
}

// Separates two kinds of post that both send nothing: one without any content type, and one that
// still announces a form. The body is empty in both, so only the header tells them apart.
TEST_F(HttpOperationsTest, BodilessAndEmptyFormPosts) {
    SignedIn("tok");
    auto none = [](auto&&...) {};
    // The calls use the fixture's http directly, as none of these operations takes data. formType
    // says whether a Content-Type header is expected despite the empty body.
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string path;
        bool formType;
    };
    const Case cases[] = {
        {"RefreshToken", [&] { http->RefreshToken(none); }, "/users/refresh_token", false},
        {"RechargeCoins", [&] { http->RechargeCoins(none); }, "/users/recharge_coins", false},
        {"RechargeChips", [&] { http->RechargeChips(none); }, "/users/recharge_chips", false},
        {"DeleteProfile", [&] { http->DeleteProfile(none); }, "/users/delete", true},
        {"RecoverProfile", [&] { http->RecoverProfile(none); }, "/users/recover", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->Clear();
        c.call();
        ASSERT_EQ(transport->Requests().size(), 1u);
        EXPECT_EQ(Last().method, "POST");
        EXPECT_EQ(Last().url, "http://backend.test:4000" + c.path);
        // Body and parts are checked separately, because a multipart request keeps its content in
        // parts and could leave the body text empty.
        EXPECT_TRUE(Last().body.empty());
        EXPECT_TRUE(Last().parts.empty());
        EXPECT_EQ(Header("Content-Type").has_value(), c.formType);
        // Compares the whole value, prefix included. A missing header would be an empty optional,
        // which is unequal to any text, so it fails here without being dereferenced.
        EXPECT_EQ(Header("Authorization"), "Bearer tok");
        EXPECT_EQ(Header("client-version"), "1.3.8");
    }
}

// With picture bytes present, the same sign-up calls that were URL-encoded in FormOperations must
// switch to multipart and add the picture as a file.
TEST_F(HttpOperationsTest, AvatarFileParts) {
    SignedIn("tok");
    AuthParams p = Params();
    // Four bytes are enough, since the test only compares them with what was sent. The first is
    // above 0x7F, so a text conversion that altered non-ASCII bytes would show.
    p.Avatar = {0x89, 'P', 'N', 'G'};
    auto none = [](auto&&...) {};
    struct Case {
        const char* name;
        std::function<void()> call;
        std::string fileName;
    };
    // The file name belongs to the operation: SignUpGC sends "avatar" with no extension, the other
    // rows "avatar.png". The rows capture p by reference, so they see the picture set above.
    const Case cases[] = {
        {"SignUp", [&] { http->SignUp(p, none); }, "avatar.png"},
        {"SignUpUUID", [&] { http->SignUpUUID(p, none); }, "avatar.png"},
        {"SignUpGPG", [&] { http->SignUpGPG(p, none); }, "avatar.png"},
        {"SignUpGC", [&] { http->SignUpGC(p, none); }, "avatar"},
        {"UpdateAvatar bytes", [&] { http->UpdateAvatar(p.Avatar, none); }, "avatar.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        transport->Clear();
        c.call();
        ASSERT_EQ(Last().bodyKind, HttpBodyKind::Multipart);
        // Taking the last part also fixes the order: the text fields come first and the file
        // closes the request.
        const auto& file = Last().parts.back();
        EXPECT_TRUE(file.isFile);
        EXPECT_EQ(file.name, "avatar");
        EXPECT_EQ(file.fileName, c.fileName);
        // The hex escape ends at P, which is not a hex digit, so the literal holds exactly four
        // characters. They must equal the bytes put into Avatar, without any encoding.
        EXPECT_EQ(file.value, std::string("\x89PNG", 4));
    }
    // Looks at the request left by the final row, UpdateAvatar with bytes. Adding a row after it,
    // or reordering the table, would make this check a different operation.
    EXPECT_TRUE(test::TextParts(Last()).empty()) << "the picture upload sends only the file part";
}

// The counterpart of the SignUpVK row in FormOperations, where the email is sent. With an empty
// one the field must vanish entirely; an empty email pair would fail the comparison.
TEST_F(HttpOperationsTest, SignUpVKLeavesOutAnEmptyEmail) {
    AuthParams p = Params();
    p.Email.clear();
    // The request is recorded during the call, so it can be read straight away. No reply is
    // played, and the null callback is not put to use.
    http->SignUpVK(p, nullptr);
    EXPECT_EQ(FormPairs(Last()), (Pairs{{"access_token", "acc-tok"}}));
}

// Follows a failed creation and a successful join from request to reply. The callbacks run when
// the test calls Respond, so the requests are examined before that.
TEST_F(HttpOperationsTest, RoomRequestsAndTheirReplies) {
    SignedIn("tok");
    GameData room;
    room.RoomSize = 3;
    room.DeckSize = 36;
    room.Perevodnoy = true;
    room.Podkidnoy = 1;
    room.ChipsBet = 500;
    room.Passcode = "4711";
    // Optional, so that a callback that never ran can be told from one that ran and handed over an
    // empty room.
    std::optional<GameData> created;
    std::optional<HttpResponseResult> result;
    http->RoomCreate(room, [&](const HttpResponseResult& r, const GameData& g) {
        result = r;
        created = g;
    });
    // The expected text comes from the room's own serializer, so this proves that the controller
    // sends that text unchanged; it does not pin the individual fields.
    EXPECT_EQ(Last().body, room.ToCreateFreeGameParams());
    EXPECT_EQ(Header("Content-Type"), "application/json");
    // The always-on line shows the room but not its passcode.
    EXPECT_TRUE(logs.Contains("Room Create params: "));
    // No other input of this test contains 4711, so finding it in the log could only mean that the
    // passcode was written out.
    EXPECT_FALSE(logs.Contains("4711"));
    // The error body feeds the result and not the room: code 2 must arrive in Error.Code while the
    // room stays without an id.
    transport->Respond(422, R"({"error":"not enough chips","code":2})");
    ASSERT_TRUE(created);
    EXPECT_FALSE(created->GameId.has_value()) << "a failed creation hands an empty room";
    EXPECT_EQ(result->Error.Code, 2);

    GameFilterParams filter;
    filter.RoomSize = {2, 3};
    filter.CoinsBet = 100;
    std::optional<GameData> joined;
    http->RatingGameJoin(filter, [&](const HttpResponseResult&, const GameData& g) { joined = g; });
    EXPECT_EQ(Last().url, "http://backend.test:4000/rating/join");
    // As with creation, the filter's own serializer supplies the expected body.
    EXPECT_EQ(Last().body, filter.ToFilterGamesParams());
    // A room parsed from a successful reply: id 77 becomes GameId, and the single entry in players
    // becomes one entry in PositionPlayer.
    transport->Respond(200, R"({"id":"77","room_size":2,"players":[{"id":"7","position":0}]})");
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->GameId, "77");
    EXPECT_EQ(joined->PositionPlayer.size(), 1u);
}

// Goes through the kinds of reply a callback can receive: a plain value, an optional object and a
// success flag. Variables are reused between calls, so an earlier result is still there until the
// next reply overwrites it.
TEST_F(HttpOperationsTest, RepliesAreParsedOnlyOnSuccess) {
    SignedIn("tok");
    // A currency reply is a value: a failure hands zeros.
    std::optional<CurrencyDTO> coins;
    http->GetCoins([&](const HttpResponseResult&, const CurrencyDTO& c) { coins = c; });
    // The failed reply carries readable amounts, 5 and 9. Zeros below therefore show that the
    // status decided and the body was not used.
    transport->Respond(500, R"({"amount":5,"max":9})");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->Amount, 0);
    EXPECT_EQ(coins->Max, 0);
    EXPECT_EQ(coins->RefillRate, 0);
    EXPECT_EQ(coins->Refill, 0);
    http->GetCoins([&](const HttpResponseResult&, const CurrencyDTO& c) { coins = c; });
    transport->Respond(200, R"({"amount":120,"diff":20})");
    // The variable held 0 from the failure, so 120 can only come from this second reply.
    EXPECT_EQ(coins->Amount, 120);
    EXPECT_EQ(coins->Diff, 20);

    // A failed sign-in hands no session, even with a JSON error body.
    AuthParams p = Params();
    // Two layers answer two questions: the outer one says whether the callback ran, the inner one
    // whether it was given a session. A single optional would make a failed sign-in look like a
    // missing callback.
    std::optional<std::optional<DSession>> got;
    http->SignIn(p, [&](const HttpResponseResult&, const std::optional<DSession>& s) { got = s; });
    // The body contains a jwt, so a session could be read from it. Getting none shows that a 401
    // stops the parsing, whatever the body holds.
    transport->Respond(401, R"({"error":"wrong","code":0,"jwt":"x"})");
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->has_value());
    http->SignIn(p, [&](const HttpResponseResult&, const std::optional<DSession>& s) { got = s; });
    transport->Respond(200, R"({"user_id":"7","jwt":"new-token","delete_status":1})");
    // The outer layer is still filled from the failed attempt, so reading through it is defined
    // even before this check. The inner value can only have come from the second reply.
    ASSERT_TRUE(got->has_value());
    EXPECT_EQ((*got)->AccessToken, "new-token");
    EXPECT_EQ((*got)->DeleteStatus, 1);

    // Bool replies hand the success flag.
    std::optional<bool> deleted;
    http->DeleteProfile([&](const HttpResponseResult&, bool ok) { deleted = ok; });
    transport->Respond(200, "{}");
    EXPECT_EQ(deleted, true);
    // Reuses the flag, which is true from the deletion, so seeing false afterwards proves that
    // this callback ran and reported the 422.
    http->PurchaseInternal("pack_1", [&](const HttpResponseResult&, bool ok) { deleted = ok; });
    transport->Respond(422, R"({"code":5})");
    EXPECT_EQ(deleted, false);

    // Profiles from the text, or from the parsed object for edits.
    std::optional<std::optional<UserRating>> profile;
    http->UpdateUsername("neo", [&](const HttpResponseResult&, const std::optional<UserRating>& u) { profile = u; });
    transport->Respond(200, R"({"id":"7","username":"neo","coins":3})");
    // The outer layer is tested first, so the inner one is never read when the callback did not
    // run. The assertion then protects the dereferences that follow.
    ASSERT_TRUE(profile && profile->has_value());
    EXPECT_EQ((*profile)->Id, "7");
    EXPECT_EQ((*profile)->UserName(), "neo");
    http->GetRating("", [&](const HttpResponseResult&, const std::optional<UserRating>& u) { profile = u; });
    // A timeout brings no body at all. The profile still held neo from the edit, so finding it
    // empty shows that the callback was run with nothing and was not skipped.
    transport->Fail(engine::HttpRequestState::TimedOut);
    EXPECT_FALSE(profile->has_value());
}

// Fixes the log texts as they are written, which are not always the method names: FriendsList is
// logged as GetFriendsList. Anyone searching logs by these strings depends on them, so a change
// has to be made here too.
TEST_F(HttpOperationsTest, DebugLinesNameTheOperation) {
    SignedIn("tok");
    // The calls pass null callbacks and get no replies, so the lines checked below are written
    // while the request is being sent.
    http->GetCoins(nullptr);
    http->FriendsList(nullptr);
    http->UpdateIsInviteAllowed(true, nullptr);
    http->FriendsRequest("44", nullptr);
    http->ObtainGift("g9", nullptr);
    http->UsersUUIDs({"guest-uuid-1"}, nullptr);
    http->SignOut();
    EXPECT_TRUE(logs.Contains("HTTP GetCoins"));
    EXPECT_TRUE(logs.Contains("HTTP GetFriendsList"));
    EXPECT_TRUE(logs.Contains("HTTP UpdateInInviteAllowed"));
    EXPECT_TRUE(logs.Contains("HTTP FriendsRequest 44"));
    EXPECT_TRUE(logs.Contains("HTTP ObtanGift g9"));
    EXPECT_TRUE(logs.Contains("HTTP UsersUUIDs. data: "));
    EXPECT_FALSE(logs.Contains("guest-uuid-1")) << "guest identifiers are credentials";
    EXPECT_TRUE(logs.Contains("Must be implemented HttpController.SignOut()"));
    // Scans each captured line for the session token. The match is on the bare letters tok, so a
    // log text containing a word such as token would fail too, even without leaking anything.
    for (const auto& line : logs.Texts()) EXPECT_EQ(line.find("tok"), std::string::npos) << line;
}

}  // namespace
}  // namespace zavik
