// Sign-up, sign-in, guest proofs, provider sign-ins and links, token refresh, deletion and
// recovery, against a real zavik-server.
#include <gtest/gtest.h>

#include "server_client_fixture.h"

namespace zavik {
namespace {

// Plays account calls against a running server and turns each callback into a plain return value,
// so the tests read from top to bottom. Run takes a pointer to an HttpController method and hands
// back the HTTP result, with the session where the call yields one. Requests are authorised by the
// fixture's `session`, which SignUpEmail leaves set to the new account. Sign-in, refresh and
// deletion do not change it, so a test assigns it by hand to move to another token. Further down,
// two more fixtures start the server with other arguments: a minimum client version, and a
// database file that outlives one process.
class ServerAccountsTest : public test::ServerClientFixture {
protected:
    using SessionOp = void (HttpController::*)(const AuthParams&, HttpController::SessionCallback);
    using AppendOp = void (HttpController::*)(const AuthParams&, HttpController::Callback);

    // Waits for a call that answers with a session. The inner lambda copies `done` because that is
    // a parameter of the outer lambda, which may have returned by the time the reply arrives; `s`
    // lives in this frame and can be captured by reference.
    std::pair<HttpResponseResult, std::optional<DSession>> Run(SessionOp op, const AuthParams& p) {
        std::optional<DSession> s;
        HttpResponseResult r = Call([&](auto done) {
            (http->*op)(p, [&, done](const HttpResponseResult& res, const std::optional<DSession>& got) {
                // Stored before `done` is signalled, because `s` is read as soon as Call returns.
                s = got;
                done(res);
            });
        });
        return {r, s};
    }
    // Overload resolution picks this one by the callback type of the method passed: SignIn matches
    // SessionOp, AppendVK matches AppendOp. Here `done` itself serves as the callback, as there is
    // no payload to keep.
    HttpResponseResult Run(AppendOp op, const AuthParams& p) {
        return Call([&](auto done) { (http->*op)(p, done); });
    }
    // Returns the balance and drops the status, so a refused request shows only as an amount of 0.
    // The refresh test relies on this to tell a dead token from a live one.
    CurrencyDTO Coins() {
        CurrencyDTO c;
        Call([&](auto done) {
            http->GetCoins([&, done](const HttpResponseResult& r, const CurrencyDTO& got) {
                c = got;
                done(r);
            });
        });
        return c;
    }
};

TEST_F(ServerAccountsTest, EmailSignUpSignInRefreshDeleteRecover) {
    DSession first = SignUpEmail("alice", "correct-horse");
    EXPECT_FALSE(first.AccessToken.empty());
    EXPECT_TRUE(first.AuthEmail);
    // The identifier belongs to guest accounts; an e-mail account comes without one.
    EXPECT_FALSE(first.UUID.has_value());
    EXPECT_EQ(first.DeleteStatus, 0);

    AuthParams p;
    p.Email = "alice@example.org";
    p.Password = "wrong";
    auto [refused, none] = Run(&HttpController::SignIn, p);
    EXPECT_EQ(refused.StatusCode, 401);
    EXPECT_FALSE(none.has_value());

    p.Password = "correct-horse";
    auto [ok, signedIn] = Run(&HttpController::SignIn, p);
    ASSERT_TRUE(ok.Success);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->UserId, first.UserId);
    EXPECT_NE(signedIn->AccessToken, first.AccessToken) << "every sign-in issues its own token";

    // Refresh: a new token; the one it replaced no longer opens anything.
    session = signedIn;
    std::optional<DSession> refreshed;
    // The reply does not replace `session`, which keeps holding the token that was just exchanged.
    HttpResponseResult r = Call([&](auto done) {
        http->RefreshToken([&, done](const HttpResponseResult& res, const std::optional<DSession>& s) {
            refreshed = s;
            done(res);
        });
    });
    ASSERT_TRUE(r.Success);
    ASSERT_TRUE(refreshed);
    EXPECT_NE(refreshed->AccessToken, signedIn->AccessToken);
    // `session` still carries the token from before the refresh, so the same call gives 0 here and
    // a positive amount once the new session is assigned. Swapping these steps would leave the
    // revocation untested.
    EXPECT_EQ(Coins().Amount, 0) << "the old token is revoked";
    session = refreshed;
    EXPECT_GT(Coins().Amount, 0);
    EXPECT_TRUE(Call([&](auto done) { http->VerifyToken(done); }).Success);

    // Deletion marks the account and revokes the token; a later sign-in says so; recovery clears it.
    std::optional<bool> deleted;
    Call([&](auto done) {
        http->DeleteProfile([&, done](const HttpResponseResult& res, bool ok) {
            deleted = ok;
            done(res);
        });
    });
    // Comparing the optional with true also fails if the callback never ran.
    EXPECT_EQ(deleted, true);
    // `session` has not been touched since the deletion, so the 401 comes from the server having
    // revoked its token.
    EXPECT_EQ(Call([&](auto done) { http->VerifyToken(done); }).StatusCode, 401);
    auto [again, marked] = Run(&HttpController::SignIn, p);
    ASSERT_TRUE(marked);
    EXPECT_GE(marked->DeleteStatus, 1);
    // Recovery needs a live token. The deletion revoked the earlier one, so the session of the new
    // sign-in has to be in place first.
    session = marked;
    std::optional<bool> recovered;
    Call([&](auto done) {
        http->RecoverProfile([&, done](const HttpResponseResult& res, bool ok) {
            recovered = ok;
            done(res);
        });
    });
    EXPECT_EQ(recovered, true);
    // RecoverProfile reports only a bool, so another sign-in is needed to read the status back.
    auto [after, clean] = Run(&HttpController::SignIn, p);
    ASSERT_TRUE(clean);
    EXPECT_EQ(clean->DeleteStatus, 0);
}

TEST_F(ServerAccountsTest, SignUpRefusals) {
    SignUpEmail("bob");
    AuthParams p;
    p.UserName = "bob2";
    p.Email = "bob@example.org";
    p.Password = "another-pass";
    EXPECT_EQ(Run(&HttpController::SignUp, p).first.StatusCode, 409) << "the e-mail is taken";
    p.Email = "short@example.org";
    p.Password = "abc";
    EXPECT_EQ(Run(&HttpController::SignUp, p).first.StatusCode, 422) << "password too short";
    p.Password = "long-enough";
    p.Avatar = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'};
    EXPECT_EQ(Run(&HttpController::SignUp, p).first.StatusCode, 400) << "the avatar is no picture";
    // The eight-byte PNG signature and two zero bytes. There is no image data behind it, so
    // acceptance here rests on the signature and not on decoding the picture.
    p.Avatar = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0};
    auto [ok, s] = Run(&HttpController::SignUp, p);
    ASSERT_TRUE(s);
    EXPECT_NE(s->Avatar.find("pictures/"), std::string::npos);
    // The uploaded picture is served back.
    engine::HttpRequest get;
    // The avatar is a path relative to the server, so it is appended to the base as it stands. The
    // request carries no token.
    get.url = server->Base() + s->Avatar;
    std::optional<engine::HttpOutcome> outcome;
    transport->Send(get, [&](engine::HttpOutcome o) { outcome = std::move(o); });
    ASSERT_TRUE(Pump([&] { return outcome.has_value(); }));
    ASSERT_TRUE(outcome->response);
    EXPECT_EQ(outcome->response->statusCode, 200);
    // The length is given because the content holds zero bytes; built from the literal alone, the
    // string would end after the eight signature bytes.
    EXPECT_EQ(outcome->response->body, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
}

// A guest proves itself with a Confirmation computed over a compact JSON text. Sign-up covers the
// random string and the expiry, sign-in the uuid and the expiry. The text must hold the same
// values as the fields sent beside it.
TEST_F(ServerAccountsTest, GuestProofs) {
    AuthParams up;
    up.UserName = "guest";
    up.RandomString = "abcdefghij";
    up.ExpiredAt = ExpiryNow();
    // Uses the stored ExpiredAt instead of asking for the time again, since a second reading could
    // differ from the field and spoil the proof.
    up.Confirmation = Proof(R"({"random_string":"abcdefghij","expired_at":)" + std::to_string(up.ExpiredAt) + "}");
    auto [ok, s] = Run(&HttpController::SignUpUUID, up);
    ASSERT_TRUE(ok.Success) << ok.DataAsText;
    // Stops the test here if the identifier is absent, because it is dereferenced below for the
    // sign-in and the profile lookup.
    ASSERT_TRUE(s && s->UUID.has_value());
    EXPECT_TRUE(s->AuthUUID);
    EXPECT_TRUE(s->HasOnlyGuest());

    AuthParams in;
    in.Uuid = *s->UUID;
    in.ExpiredAt = ExpiryNow();
    in.Confirmation = Proof(R"({"uuid":")" + in.Uuid + R"(","expired_at":)" + std::to_string(in.ExpiredAt) + "}");
    auto [signedIn, again] = Run(&HttpController::SignInUUID, in);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->UserId, s->UserId);

    // The keychain's guest profiles by identifier, without a session.
    session.reset();
    std::optional<UserRatingList> profiles;
    Call([&](auto done) {
        // An unknown identifier is left out of the reply and does not fail the request: two are
        // asked for, one profile comes back.
        http->UsersUUIDs({"unknown-uuid", *s->UUID},
                         [&, done](const HttpResponseResult& r, const std::optional<UserRatingList>& l) {
                             profiles = l;
                             done(r);
                         });
    });
    ASSERT_TRUE(profiles);
    ASSERT_EQ(profiles->List.size(), 1u);
    EXPECT_EQ(profiles->List.front().Id, s->UserId);
    EXPECT_EQ(profiles->List.front().UserName(), "guest");

    struct Case {
        const char* name;
        AuthParams params;
    };
    // Each bad request starts as a copy of the accepted sign-in and gets one fault. This one keeps
    // valid fields with a proof made over a different text.
    AuthParams badProof = in;
    badProof.Confirmation = Proof("{}");
    AuthParams expired = in;
    // Sixty seconds in the past. The proof is computed anew for that time, so it matches its
    // fields and only the expiry can be the reason for refusal.
    expired.ExpiredAt = static_cast<int>(std::time(nullptr)) - 60;
    expired.Confirmation =
        Proof(R"({"uuid":")" + in.Uuid + R"(","expired_at":)" + std::to_string(expired.ExpiredAt) + "}");
    AuthParams unknown = in;
    unknown.Uuid = "0000";
    // The proof is correct for the made-up uuid, so the refusal comes from there being no such
    // guest.
    unknown.Confirmation = Proof(R"({"uuid":"0000","expired_at":)" + std::to_string(in.ExpiredAt) + "}");
    for (const Case& c :
         {Case{"wrong proof", badProof}, Case{"expired proof", expired}, Case{"unknown guest", unknown}}) {
        SCOPED_TRACE(c.name);
        auto [refused, none] = Run(&HttpController::SignInUUID, c.params);
        // All three faults give the same status, so it does not tell a caller which check failed.
        EXPECT_EQ(refused.StatusCode, 401);
        EXPECT_FALSE(none);
    }
    up.Confirmation = Proof("tampered");
    EXPECT_EQ(Run(&HttpController::SignUpUUID, up).first.StatusCode, 401);
}

TEST_F(ServerAccountsTest, ProvidersSignUpSignInAndLink) {
    AuthParams p;
    p.UserName = "gamer";
    p.IdToken = "gpg-token-1";
    auto [up, first] = Run(&HttpController::SignUpGPG, p);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->AuthGPG);
    auto [in, second] = Run(&HttpController::SignInGPG, p);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->UserId, first->UserId);
    // Sign-in does not create an account: a token that was never signed up is refused.
    AuthParams stranger;
    stranger.IdToken = "never-seen";
    EXPECT_EQ(Run(&HttpController::SignInGPG, stranger).first.StatusCode, 401);

    // Providers whose sign-up also signs in.
    struct Case {
        const char* name;
        SessionOp op;
        AuthParams params;
    };
    AuthParams fb;
    fb.SocialId = "fb-1";
    fb.AccessToken = "fb-token";
    AuthParams gc;
    gc.SocialId = "gc-1";
    gc.Confirmation = "signature";
    AuthParams vk;
    vk.AccessToken = "vk-token";
    // In this test `ok` holds the parameters of a provider, not a result as in the tests above.
    AuthParams ok;
    ok.AccessToken = "ok-token";
    ok.SessionKey = "ok-secret";
    AuthParams apple;
    apple.IdToken = "apple-token";
    AuthParams webvk;
    webvk.SocialId = "viewer-1";
    webvk.AuthKey = "key";
    AuthParams webok;
    webok.SocialId = "logged-1";
    webok.AuthKey = "sig";
    webok.SessionKey = "sk";
    for (const Case& c :
         {Case{"fb", &HttpController::SignUpFB, fb}, Case{"gc", &HttpController::SignUpGC, gc},
          Case{"vk", &HttpController::SignUpVK, vk}, Case{"ok", &HttpController::SignUpOK, ok},
          Case{"apple", &HttpController::SignUpApple, apple}, Case{"web vk", &HttpController::SignUpWebGLVK, webvk},
          Case{"web ok", &HttpController::SignUpWebGLOK, webok}}) {
        SCOPED_TRACE(c.name);
        // The same call twice with the same identity: the first creates the account, the second
        // has to find it again.
        auto [r1, s1] = Run(c.op, c.params);
        auto [r2, s2] = Run(c.op, c.params);
        ASSERT_TRUE(s1 && s2) << r1.DataAsText;
        EXPECT_EQ(s1->UserId, s2->UserId) << "the second call signs in to the same account";
    }
    auto [webIn, webSession] = Run(&HttpController::SignInWebGLVK, webvk);
    ASSERT_TRUE(webSession);
    auto [okIn, okSession] = Run(&HttpController::SignInWebGLOK, webok);
    ASSERT_TRUE(okSession);

    // Linking: a fresh identity links; one that belongs to another account is refused with 11.
    SignUpEmail("linker");
    // The link calls act on the account of the current session, which the sign-up just before has
    // set to linker.
    AuthParams link;
    link.AccessToken = "vk-token-2";
    EXPECT_TRUE(Run(&HttpController::AppendVK, link).Success);
    link.AccessToken = "vk-token";  // already the vk sign-up's account
    HttpResponseResult refused = Run(&HttpController::AppendVK, link);
    EXPECT_FALSE(refused.Success);
    EXPECT_EQ(refused.Error.Code, 11);
    AuthParams gpgLink;
    gpgLink.IdToken = "gpg-token-9";
    EXPECT_TRUE(Run(&HttpController::AppendGPG, gpgLink).Success);
    AuthParams appleLink;
    appleLink.IdToken = "apple-9";
    EXPECT_TRUE(Run(&HttpController::AppendApple, appleLink).Success);
    AuthParams fbLink;
    fbLink.SocialId = "fb-9";
    fbLink.AccessToken = "t";
    EXPECT_TRUE(Run(&HttpController::AppendFB, fbLink).Success);
    AuthParams gcLink;
    gcLink.SocialId = "gc-9";
    gcLink.Confirmation = "sig";
    EXPECT_TRUE(Run(&HttpController::AppendGC, gcLink).Success);
    AuthParams okLink;
    okLink.AccessToken = "ok-9";
    okLink.SessionKey = "s";
    EXPECT_TRUE(Run(&HttpController::AppendOK, okLink).Success);
    // The links show in the next session reply.
    std::optional<DSession> refreshed;
    // The link calls return no session, so the flags are read from a refresh. AuthEmail is checked
    // with them to show that linking keeps the original way in.
    Call([&](auto done) {
        http->RefreshToken([&, done](const HttpResponseResult& r, const std::optional<DSession>& s) {
            refreshed = s;
            done(r);
        });
    });
    ASSERT_TRUE(refreshed);
    EXPECT_TRUE(refreshed->AuthVK && refreshed->AuthGPG && refreshed->AuthApple && refreshed->AuthFB &&
                refreshed->AuthGC && refreshed->AuthOK && refreshed->AuthEmail);
}

// Starts the server with a minimum client version of 2.0, above the version this client reports.
class ServerLegacyClientTest : public test::ServerClientFixture {
protected:
    std::vector<std::string> ServerArgs() const override { return {"--min-client-version", "2.0"}; }
};

// No account exists for this address, so code 9 shows that the version is judged before the
// credentials matter.
TEST_F(ServerLegacyClientTest, TooOldClientIsRefusedWithCode9) {
    AuthParams p;
    p.Email = "x@example.org";
    p.Password = "whatever";
    std::optional<DSession> s;
    HttpResponseResult r = Call([&](auto done) {
        http->SignIn(p, [&, done](const HttpResponseResult& res, const std::optional<DSession>& got) {
            s = got;
            done(res);
        });
    });
    EXPECT_FALSE(r.Success);
    EXPECT_EQ(r.Error.Code, 9);
    EXPECT_FALSE(s);
}

}  // namespace
}  // namespace zavik

namespace zavik {
namespace {

// Keeps the server's data in a file under the temporary directory, so that a second process can
// open what the first one stored.
class ServerFileStateTest : public test::ServerClientFixture {
protected:
    std::vector<std::string> ServerArgs() const override { return {"--db", DbPath()}; }
    std::string DbPath() const { return (TempDir() / "server.sqlite").string(); }
};

TEST_F(ServerFileStateTest, AccountsAndSessionsSurviveARestart) {
    DSession s = SignUpEmail("ruth", "persist-me");
    // The first process has to be gone before the second opens the same file. Assigning alone
    // would not do: make_unique starts the new server before the assignment destroys the old one.
    server.reset();
    server = std::make_unique<test::ServerProcess>(ServerArgs());
    // Port 0 means the server did not come up, and nothing after this would make sense.
    ASSERT_NE(server->Port(), 0);
    HttpControllerArgs args;
    // The new process may listen on another port, so the controller is pointed at its address.
    // `session` is left alone and still holds the token issued by the first process.
    args.Host = server->Base();
    args.ClientVersion = "1.3.8";
    http->Init(args);
    EXPECT_TRUE(Call([&](auto done) { http->VerifyToken(done); }).Success) << "the stored token still opens";
    AuthParams p;
    // Signing in by password checks the stored account itself, apart from the stored token.
    p.Email = "ruth@example.org";
    p.Password = "persist-me";
    std::optional<DSession> again;
    Call([&](auto done) {
        http->SignIn(p, [&, done](const HttpResponseResult& r, const std::optional<DSession>& got) {
            again = got;
            done(r);
        });
    });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->UserId, s.UserId);
    std::optional<UsersList> demo;
    Call([&](auto done) {
        http->UsersSearch("Ivan12", [&, done](const HttpResponseResult& r, const std::optional<UsersList>& l) {
            demo = l;
            done(r);
        });
    });
    ASSERT_TRUE(demo);
    // Seeding again on the second start would give two players of this name in the same file.
    EXPECT_EQ(demo->Users.size(), 1u) << "demo players are seeded once";
}

}  // namespace
}  // namespace zavik
