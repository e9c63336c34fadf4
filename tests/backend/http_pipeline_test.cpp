// The REST pipeline on a recording transport: outcomes, headers, body forms and log lines.
#include <gtest/gtest.h>

#include "foundation/preferences/GamePreferences.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "http_fixture.h"

namespace zavik {
namespace {

using engine::HttpBodyKind;
using engine::HttpRequestState;

// Adds nothing to the shared fixture. In the tests below, Last() and Header() read the most recent
// request on the recording transport, so each group of checks has to follow its own send directly.
class HttpPipelineTest : public test::HttpFixture {};

// Each row sends one GET without authentication, completes it by hand on the transport and
// compares every field of the result that reaches the callback.
TEST_F(HttpPipelineTest, OutcomesBecomeResults) {
    struct Case {
        const char* name;
        std::optional<int> status;  // nullopt: no response
        HttpRequestState state;
        std::string body;
        bool success;
        // -1 is the expected code when no response arrived, whatever the state says.
        int statusCode;
        // The expected error falls into three groups. A success or a missing response leaves
        // "unknown" with code 0. A failed status whose body is not JSON, the empty body included,
        // gives "unknown error" with code -1 and reason "invalid json". A JSON error body supplies
        // its own values, and a missing reason becomes an empty string, as in the 422 row.
        std::string error;
        int code;
        std::string reason;
    };
    const Case cases[] = {
        {"200", 200, HttpRequestState::Finished, R"({"a":1})", true, 200, "unknown", 0, "unknown"},
        {"201", 201, HttpRequestState::Finished, "{}", true, 201, "unknown", 0, "unknown"},
        {"304 counts as success", 304, HttpRequestState::Finished, "", true, 304, "unknown", 0, "unknown"},
        {"500 with an HTML body", 500, HttpRequestState::Finished, "<html>oops</html>", false, 500, "unknown error", -1,
         "invalid json"},
        {"422 with an error body", 422, HttpRequestState::Finished, R"({"error":"x","code":10})", false, 422, "x", 10,
         ""},
        {"401", 401, HttpRequestState::Finished, R"({"error":"unauthorized","code":0,"reason":"r"})", false, 401,
         "unauthorized", 0, "r"},
        {"empty error body", 404, HttpRequestState::Finished, "", false, 404, "unknown error", -1, "invalid json"},
        {"request time-out", std::nullopt, HttpRequestState::TimedOut, "", false, -1, "unknown", 0, "unknown"},
        {"connect time-out", std::nullopt, HttpRequestState::ConnectionTimedOut, "", false, -1, "unknown", 0,
         "unknown"},
        {"connection refused", std::nullopt, HttpRequestState::Error, "", false, -1, "unknown", 0, "unknown"},
        {"finished without a response", std::nullopt, HttpRequestState::Finished, "", false, -1, "unknown", 0,
         "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The optional tells a callback that has not run yet from one that ran with a
        // default-looking result.
        std::optional<HttpResponseResult> got;
        http->SendGetRequest(
            http->Host() + "users/rating?id=3", [&](const HttpResponseResult& r) { got = r; }, false);
        ASSERT_FALSE(got) << "completions come from the transport, not from the call";
        // The optional is tested for presence, not for its number. Rows without a status pass
        // their state on with no response, which is how Finished can be paired with a missing
        // response.
        if (c.status)
            transport->Respond(*c.status, c.body);
        else
            transport->Complete(engine::HttpOutcome{c.state, std::nullopt});
        ASSERT_TRUE(got);
        EXPECT_EQ(got->Success, c.success);
        // Url holds the path alone: the host in front and the query "?id=3" behind it are both cut
        // off.
        EXPECT_EQ(got->Url, "/users/rating");
        EXPECT_EQ(got->State, c.state);
        EXPECT_EQ(got->StatusCode, c.statusCode);
        EXPECT_EQ(got->DataAsText, c.status ? c.body : "");
        EXPECT_EQ(got->Data, c.status ? c.body : "");
        EXPECT_EQ(got->Error.Error, c.error);
        EXPECT_EQ(got->Error.Code, c.code);
        EXPECT_EQ(got->Error.Reason, c.reason);
        // Raw is filled only for a response that failed. The 500 row expects "<html>oops</html>"
        // here, while the 200 row expects an empty string although its body is {"a":1}.
        EXPECT_EQ(got->Error.Raw, c.status && !c.success ? c.body : "");
        EXPECT_EQ(got->IsInvalidLoginAccreditation(), c.statusCode == 401);
    }
}

// Runs the same check for GET and POST, since the two go through different methods that must
// refuse in the same way.
TEST_F(HttpPipelineTest, AuthenticatedCallWithoutSessionAnswersAtOnceAndSendsNothing) {
    for (bool post : {false, true}) {
        SCOPED_TRACE(post ? "POST" : "GET");
        std::optional<HttpResponseResult> got;
        auto cb = [&](const HttpResponseResult& r) { got = r; };
        if (post)
            http->SendPostRequest(http->Host() + "users/locale", cb, true, std::nullopt,
                                  HttpController::FormFields{{"locale", "en"}});
        else
            http->SendGetRequest(http->Host() + "users/rating", cb, true);
        ASSERT_TRUE(got) << "the callback runs before the call returns";
        EXPECT_TRUE(transport->Requests().empty());
        EXPECT_FALSE(got->Success);
        EXPECT_EQ(got->State, HttpRequestState::Error);
        // No request was sent, so this 400 is produced locally. It differs from the -1 that a
        // request without a response gets.
        EXPECT_EQ(got->StatusCode, 400);
        EXPECT_EQ(got->DataAsText, "{}");
        // The error text is empty here, not the "unknown" that the outcome table expects when a
        // response is missing.
        EXPECT_EQ(got->Error.Error, "");
        EXPECT_EQ(got->Error.Code, 0);
        EXPECT_EQ(got->Error.Reason, "");
    }
}

TEST_F(HttpPipelineTest, HeaderRules) {
    // The session stays in place for the calls that follow, so a missing bearer further down comes
    // from the call's own flag and not from being signed out.
    SignedIn("tok-123");
    http->SendGetRequest(http->Host() + "users/rating", nullptr, true);
    EXPECT_EQ(Header("Authorization"), "Bearer tok-123");
    EXPECT_FALSE(Header("client-version")) << "no GET carries the client version";
    EXPECT_EQ(Last().bodyKind, HttpBodyKind::None);
    EXPECT_EQ(Last().connectTimeoutSeconds, 5);
    EXPECT_EQ(Last().timeoutSeconds, 10);

    // Authentication is off for this call, so the token must stay out even though a session
    // exists. A body passed as a raw string is labelled as JSON.
    http->SendPostRequest(http->Host() + "users/sign_in", nullptr, false, std::string("{}"), std::nullopt);
    EXPECT_FALSE(Header("Authorization"));
    EXPECT_EQ(Header("client-version"), "1.3.8");
    EXPECT_EQ(Header("Content-Type"), "application/json");

    http->SendPostRequest(http->Host() + "users/refresh_token", nullptr, true, std::nullopt, std::nullopt);
    EXPECT_EQ(Header("Authorization"), "Bearer tok-123");
    EXPECT_EQ(Header("client-version"), "1.3.8");

    // One session has an empty token and the other has none. Both count as a session, so the call
    // is sent instead of being answered with the local 400.
    for (const char* stored : {R"({"user_id":"7","jwt":""})", R"({"user_id":"7"})"}) {
        session = DSession(std::string(stored));
        // Clearing first makes the size check below count this round's request alone, and keeps
        // Header() from reading an older one.
        transport->Clear();
        http->SendGetRequest(http->Host() + "top", nullptr, true);
        ASSERT_EQ(transport->Requests().size(), 1u);
        EXPECT_EQ(Header("Authorization"), "Bearer ") << "an empty token still goes out: " << stored;
    }
}

// Walks through the choice of body form: short fields are URL-encoded, a long value or a file
// turns the form into multipart, and no fields at all means no body.
TEST_F(HttpPipelineTest, BodyForms) {
    SignedIn("t");
    using Fields = HttpController::FormFields;
    const std::string url = http->Host() + "users/avatar";

    // In "x y&z" the space becomes "+" and the ampersand "%26", so the value cannot be mistaken
    // for the start of another field.
    http->SendPostRequest(url, nullptr, true, std::nullopt,
                          Fields{{"a", "x y&z"}, {"gone", std::nullopt}, {"empty", ""}});
    EXPECT_EQ(Last().bodyKind, HttpBodyKind::UrlEncoded);
    EXPECT_EQ(Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(Last().body, "a=x+y%26z&empty=") << "a field without a value is left out, an empty one is sent";

    // One value of 300 characters moves the whole form to multipart, the short field "a" included.
    const std::string longValue(300, 'v');
    http->SendPostRequest(url, nullptr, true, std::nullopt, Fields{{"a", "1"}, {"long", longValue}});
    EXPECT_EQ(Last().bodyKind, HttpBodyKind::Multipart);
    EXPECT_EQ(test::TextParts(Last()),
              (std::vector<std::pair<std::string, std::string>>{{"a", "1"}, {"long", longValue}}));

    const std::string exactly256(256, 'v');
    http->SendPostRequest(url, nullptr, true, std::nullopt, Fields{{"a", exactly256}});
    EXPECT_EQ(Last().bodyKind, HttpBodyKind::UrlEncoded) << "256 characters still go URL-encoded";

    // The only field is short, so it is the file that forces multipart here. The first byte lies
    // outside ASCII, which shows that file content passes through unchanged.
    const HttpController::Bytes png = {0x89, 'P', 'N', 'G'};
    http->SendPostRequest(url, nullptr, true, std::nullopt, Fields{{"username", "bob"}}, std::string("avatar.png"),
                          &png);
    ASSERT_EQ(Last().bodyKind, HttpBodyKind::Multipart);
    // The form field comes first and the file after it, so the file is part 1.
    ASSERT_EQ(Last().parts.size(), 2u);
    EXPECT_EQ(Last().parts[1].name, "avatar");
    EXPECT_EQ(Last().parts[1].fileName, "avatar.png");
    EXPECT_EQ(Last().parts[1].contentType, "application/octet-stream");
    EXPECT_TRUE(Last().parts[1].isFile);
    // The hex escape ends before "P", which is not a hex digit, so the literal holds exactly the
    // four bytes of the vector above.
    EXPECT_EQ(Last().parts[1].value, std::string("\x89PNG", 4));

    // An empty field list is still a form, unlike the nullopt in the last call of this test, which
    // means there is no body at all.
    http->SendPostRequest(url, nullptr, true, std::nullopt, Fields{});
    EXPECT_EQ(Header("Content-Type"), "application/x-www-form-urlencoded") << "a field-less form keeps its type";
    EXPECT_TRUE(Last().body.empty());

    http->SendPostRequest(url, nullptr, true, std::nullopt, std::nullopt);
    EXPECT_FALSE(Header("Content-Type")) << "a body-less POST names no content type";
    EXPECT_EQ(Last().bodyKind, HttpBodyKind::None);
}

// Three requests fail in three ways: an error status, a time-out and a finish without a response.
// Each has its own log line, checked after all three are done.
TEST_F(HttpPipelineTest, LogLines) {
    http->SendGetRequest(http->Host() + "settings", nullptr, false);
    transport->Respond(500, "bad");
    http->SendGetRequest(http->Host() + "settings", nullptr, false);
    transport->Fail(HttpRequestState::TimedOut);
    http->SendGetRequest(http->Host() + "settings", nullptr, false);
    transport->Complete(engine::HttpOutcome{HttpRequestState::Finished, std::nullopt});
    // Stays false when no line starts with the expected head, so a missing log line fails the test
    // too.
    bool timed = false;
    for (const auto& line : logs.Texts()) {
        const std::string head = "HttpController. Request to http://backend.test:4000/settings finished in ";
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test.
        if (line.rfind(head, 0) != 0) continue;
        std::string seconds = line.substr(head.size());
        // " seconds." is 9 characters long, and the first character that is neither a digit nor a
        // dot must be the space that opens it. "0.012 seconds." has 14 characters and its space at
        // 5, so it passes; "1e-05 seconds." stops at the "e" and fails. The size check comes first
        // because the subtraction would wrap around on a shorter text.
        timed = seconds.size() > 9 && seconds.substr(seconds.size() - 9) == " seconds." &&
                seconds.find_first_not_of("0123456789.") == seconds.size() - 9;
    }
    EXPECT_TRUE(timed) << "the elapsed time is a plain decimal number of seconds";
    EXPECT_TRUE(logs.Contains("Error. HttpResponseResult StatusCode: 500, DataAsText: bad, AbsolutePath: /settings"));
    EXPECT_TRUE(logs.Contains("Error. HttpResponseResult: request not finished. AbsolutePath: /settings"));
    EXPECT_TRUE(logs.Contains("Error. HttpResponseResult: responce is null. AbsolutePath: /settings"));
}

// A null callback is allowed: the response still arrives and must be taken without calling
// anything.
TEST_F(HttpPipelineTest, NoCallbackDropsTheOutcome) {
    http->SendGetRequest(http->Host() + "settings", nullptr, false);
    EXPECT_TRUE(transport->Respond(200, "{}"));
}

}  // namespace
}  // namespace zavik

namespace zavik {
namespace {

// Uses the engine fixture because the controller under test is the one Managers hands out, not one
// built for the test.
class HttpServiceTest : public test::EngineFixture {};

TEST_F(HttpServiceTest, TheServiceReadsTheSessionFromThePreferencesOnEveryRequest) {
    auto transport = std::make_shared<engine::FakeHttpTransport>();
    // The fake becomes the default before the controller is fetched, so that the service's
    // requests land in it.
    engine::SetDefaultHttpTransport(transport);
    HttpController* http = Managers::Http();
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->Host(), Managers::Settings()->HttpHost());
    // Other services may ask for their own data at start-up; only the calls below count.
    auto sentTo = [&](const std::string& path) {
        // Collects copies of the requests whose URL equals host plus path exactly, so a result
        // stays valid while later calls add more requests.
        std::vector<engine::HttpRequest> out;
        for (const auto& r : transport->Requests())
            if (r.url == http->Host() + path) out.push_back(r);
        return out;
    };

    bool refused = false;
    // Nothing on the transport is completed here, so the flag can be set only by a callback that
    // runs inside the call.
    http->GetCoins([&](const HttpResponseResult& r, const CurrencyDTO&) { refused = r.StatusCode == 400; });
    EXPECT_TRUE(refused) << "nothing stored yet";
    EXPECT_TRUE(sentTo("users/get_coins").empty());

    // The session goes straight into the preferences, behind the controller's back. The same
    // controller must pick it up on its next request.
    Managers::Preferences()->SetSession(DSession(std::string(R"({"user_id":"3","jwt":"stored-token"})")));
    http->GetCoins(nullptr);
    ASSERT_EQ(sentTo("users/get_coins").size(), 1u);
    EXPECT_EQ(sentTo("users/get_coins").back().Header("Authorization"), "Bearer stored-token");

    // Now the other direction: a session set through the controller must reach the preferences and
    // replace the token used from then on.
    http->SetSession(DSession(std::string(R"({"user_id":"3","jwt":"second"})")));
    EXPECT_EQ(Managers::Preferences()->Session()->AccessToken, "second");
    http->GetGems(nullptr);
    ASSERT_EQ(sentTo("users/get_gems").size(), 1u);
    EXPECT_EQ(sentTo("users/get_gems").back().Header("Authorization"), "Bearer second");
    // The default transport outlives this test, so the fake is taken out again before other tests
    // run.
    engine::SetDefaultHttpTransport(nullptr);
}

}  // namespace
}  // namespace zavik
