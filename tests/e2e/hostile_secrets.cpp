// What a copy of the database or a forged request could take, and no longer does: guest uuids
// kept only as digests (an older database migrated once), provider sign-ins without a real check
// refused unless the server runs with --debug, sessions that end 30 days after their last
// refresh, anonymous and private gifts that tell others nothing, and pack addresses that never
// come from the request.
#include <gtest/gtest.h>

#include "server/Crypto.h"
#include "server/Database.h"
#include "support/HostilePeer.h"
#include "support/ServerProcess.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zavik {
namespace {

namespace h = test::hostile;
namespace fs = std::filesystem;

constexpr const char* kForm = "application/x-www-form-urlencoded";
constexpr const char* kSecret = "hostile-test-guest-secret";

// The proof is the Base64 of a SHA-256 taken over the secret with the text right behind it. Each
// byte of the text counts, so callers must keep the key order and the lack of spaces in the JSON
// they sign.
std::string Proof(const std::string& signedText) {
    return server::crypto::Base64(server::crypto::Sha256(kSecret + signedText));
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, in which no search finds anything.
std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each test starts its own server, because the flags and the database differ from test to test.
// The fixture therefore only prepares what a server needs beforehand: the guest secret in the
// environment and an empty directory for files.
class HostileSecretsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("ZAVIK_GUEST_SECRET", kSecret, 1);
        // The process id keeps test processes running side by side apart. Tests of one process
        // reuse the name, which works because TearDown removes the directory after each of them.
        dir = fs::temp_directory_path() / ("zavik-hostile-secrets-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    // Runs after the test body has returned, when its local servers and database handles are
    // already destroyed.
    void TearDown() override { fs::remove_all(dir); }

    // A new guest; its uuid, or "" when refused.
    static std::string GuestSignUp(int port) {
        // The same number goes into the signed text and into the form. Reading the clock a second
        // time for the form could give another second, and the proof would no longer match.
        const int64_t expiry = std::time(nullptr) + 15;
        const std::string random = "r4nd0m";
        const std::string proof =
            Proof(R"({"random_string":")" + random + R"(","expired_at":)" + std::to_string(expiry) + "}");
        // The proof is escaped because Base64 can contain '+', '/' and '=': an unescaped '+' would
        // be read as a space in a form.
        const h::Reply r = h::Request(port, "POST", "users/sign_up_uuid", kForm,
                                      "username=guest&expired_at=" + std::to_string(expiry) +
                                          "&confirmation=" + h::FormEscape(proof) + "&random_string=" + random);
        const boost::json::value v = r.Json();
        // The key is looked for before at(), which throws when it is missing. Callers check for
        // the empty string.
        if (r.status != 200 || !v.is_object() || !v.as_object().contains("uuid")) return {};
        return std::string(v.at("uuid").as_string());
    }
    static int GuestSignIn(int port, const std::string& uuid) {
        const int64_t expiry = std::time(nullptr) + 15;
        // The signed text holds the expiry as a bare number, while the body below sends it as a
        // quoted string. The proof can go into the JSON unescaped, since the Base64 alphabet has
        // neither quotes nor backslashes.
        const std::string proof = Proof(R"({"uuid":")" + uuid + R"(","expired_at":)" + std::to_string(expiry) + "}");
        const std::string body = R"({"uuid":")" + uuid + R"(","expired_at":")" + std::to_string(expiry) +
                                 R"(","confirmation":")" + proof + R"("})";
        return h::Request(port, "POST", "users/sign_in_uuid", "application/json", body).status;
    }

    fs::path dir;
};

// Three stages share one database file: a server stores a guest, the test rewrites that row to the
// old form, and a second server opens the result. Each stage has its own block, so that its server
// or connection is gone before the next one, or the byte search at the end, touches the file.
TEST_F(HostileSecretsTest, GuestUuidsAreKeptAsDigestsAndAnOlderDatabaseIsMigrated) {
    const fs::path db = dir / "server.sqlite";
    std::string migrated, fresh;
    {
        test::ServerProcess server({"--db", db.string()});
        ASSERT_NE(server.Port(), 0);
        migrated = GuestSignUp(server.Port());
        ASSERT_FALSE(migrated.empty());
    }
    // The database as an older server left it: the uuid in plain text, no schema version.
    {
        server::Database old(db.string());
        ASSERT_TRUE(old.IsOpen());
        // The row is found by its digest and gets the plain uuid back. An UPDATE that matches no
        // row is no error in SQLite, so success here doesn't prove that anything changed; the
        // search of the file's bytes below does.
        ASSERT_TRUE(old.Prepare("UPDATE users SET uuid = ?1 WHERE uuid = ?2")
                        .Bind(1, migrated)
                        .Bind(2, server::crypto::Sha256Hex(migrated))
                        .Run());
        // Zero is what SQLite reports for a database whose version was not set.
        ASSERT_TRUE(old.Exec("PRAGMA user_version = 0"));
    }
    // Without this check the searches at the end could pass on a file that had not held the plain
    // uuid in the first place.
    ASSERT_NE(FileBytes(db).find(migrated), std::string::npos) << "the fixture holds the plain uuid";
    {
        test::ServerProcess server({"--db", db.string()});
        ASSERT_NE(server.Port(), 0);
        EXPECT_EQ(GuestSignIn(server.Port(), migrated), 200);
        fresh = GuestSignUp(server.Port());
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(GuestSignIn(server.Port(), fresh), 200);
        // A server comparing the sent text directly with the stored column would accept this
        // value.
        EXPECT_EQ(GuestSignIn(server.Port(), server::crypto::Sha256Hex(fresh)), 401) << "the digest is no uuid";
        // The keychain's list of guest profiles finds both by their uuids.
        const h::Reply listed = h::Request(server.Port(), "POST", "users", "application/json",
                                           R"({"uuids":[")" + migrated + R"(",")" + fresh + R"("]})");
        EXPECT_EQ(listed.Json().is_object() ? listed.Json().at("data").as_array().size() : 0u, 2u) << listed.body;
    }
    // Raw bytes are searched rather than rows, because SQLite can leave old content in freed space
    // or in the write-ahead log where no query shows it. A missing log reads as empty and passes.
    for (const fs::path& file : {db, fs::path(db.string() + "-wal")}) {
        const std::string bytes = FileBytes(file);
        EXPECT_EQ(bytes.find(migrated), std::string::npos) << file;
        EXPECT_EQ(bytes.find(fresh), std::string::npos) << file;
    }
}

TEST_F(HostileSecretsTest, ProviderSignInsAndLinksAreRefusedWithoutDebug) {
    struct Case {
        const char* path;
        std::string body;
    };
    const Case signIns[] = {
        {"users/sign_up_gpg", "id_token=forged&username=x"},
        {"users/sign_in_gpg", "id_token=forged"},
        {"users/sign_up_vk", "access_token=forged"},
        {"users/sign_up_ok", "access_token=forged&access_token_secret_key=k"},
        {"users/sign_up_fb", "access_token=forged&id=1"},
        {"users/sign_up_apple", "id_token=forged"},
    };
    {
        test::ServerProcess server;
        ASSERT_NE(server.Port(), 0);
        for (const auto& c : signIns) {
            const h::Reply r = h::Request(server.Port(), "POST", c.path, kForm, c.body);
            // 401 is ruled out because a --debug server gives it for an identity it doesn't know,
            // as checked below; here the request must fail in another way.
            EXPECT_TRUE(r.status >= 400 && r.status != 401) << c.path << ": " << r.status << " " << r.body;
            EXPECT_FALSE(r.Json().is_object() && r.Json().as_object().contains("jwt")) << c.path;
        }
        const h::Account user = h::SignUp(server.Port(), "linker");
        const h::Reply link =
            h::Request(server.Port(), "POST", "users/append_gpg", kForm, "id_token=forged", user.token);
        // The refusal of a link is read from the code in the body, not from the HTTP status. The
        // -1 stands for a reply that is no JSON object and makes the comparison fail.
        EXPECT_EQ(link.Json().is_object() ? link.Json().at("code").to_number<int64_t>() : -1, 11) << link.body;
    }
    // The contrast: the same paths work with --debug. Sign-in comes before sign-up, since
    // afterwards the identity t1 would be known and the 401 could not be expected.
    test::ServerProcess debug({"--debug"});
    ASSERT_NE(debug.Port(), 0);
    EXPECT_EQ(h::Request(debug.Port(), "POST", "users/sign_in_gpg", kForm, "id_token=t1").status, 401)
        << "unknown identity, as before";
    EXPECT_EQ(h::Request(debug.Port(), "POST", "users/sign_up_gpg", kForm, "id_token=t1&username=x").status, 200);
}

// The clock advances add up. After 29 days the token is refreshed; after 29 more it is day 58
// since sign-up but day 29 since the refresh, so the session holds. Two more days make 31 since
// the refresh, and it has ended.
TEST_F(HostileSecretsTest, ASessionEndsThirtyDaysAfterItsLastRefresh) {
    test::ServerProcess server({"--debug"});
    ASSERT_NE(server.Port(), 0);
    const h::Account user = h::SignUp(server.Port(), "sleeper");
    ASSERT_EQ(
        h::Request(server.Port(), "POST", "debug/clock", kForm, "advance=" + std::to_string(29 * 86400), user.token)
            .status,
        200);
    const h::Reply refreshed = h::Request(server.Port(), "POST", "users/refresh_token", "", "", user.token);
    ASSERT_EQ(refreshed.status, 200);
    // From here on the refreshed token is used, as the 30 days are counted for it.
    const std::string token(refreshed.Json().at("jwt").as_string());
    ASSERT_EQ(
        h::Request(server.Port(), "POST", "debug/clock", kForm, "advance=" + std::to_string(29 * 86400), token).status,
        200);
    EXPECT_EQ(h::Request(server.Port(), "GET", "users/rating", "", "", token).status, 200) << "29 days after refresh";
    ASSERT_EQ(
        h::Request(server.Port(), "POST", "debug/clock", kForm, "advance=" + std::to_string(2 * 86400), token).status,
        200);
    EXPECT_EQ(h::Request(server.Port(), "GET", "users/rating", "", "", token).status, 401);
    EXPECT_FALSE(h::OpenSocket(server.Port(), {user.userId, token})) << "nor does the socket take it";
}

TEST_F(HostileSecretsTest, AnonymousAndPrivateGiftsTellOthersNothing) {
    test::ServerProcess server({"--debug"});
    ASSERT_NE(server.Port(), 0);
    const h::Account sender = h::SignUp(server.Port(), "sender"), receiver = h::SignUp(server.Port(), "receiver"),
                     other = h::SignUp(server.Port(), "other");
    // The arguments are the private flag, then the anonymous flag. The first gift below is public
    // and anonymous, the second private with a named sender.
    auto give = [&](const char* priv, const char* anon) {
        return h::Request(server.Port(), "POST", "purchase/internal_gift", kForm,
                          "product=gift_rose&receiver_id=" + receiver.userId + "&count=1&private=" + priv +
                              "&anon=" + anon + "&friend_request=0",
                          sender.token)
            .status;
    };
    ASSERT_EQ(give("0", "1"), 200);
    ASSERT_EQ(give("1", "0"), 200);
    auto gifts = [&](const h::Account& viewer) {
        return h::Request(server.Port(), "GET", "profile_gifts/user?user_id=" + receiver.userId, "", "", viewer.token)
            .Json()
            .at("data")
            .as_array();
    };
    auto senderOfAnonymous = [](const boost::json::array& list) -> std::string {
        for (const auto& g : list)
            if (g.at("anon").as_bool()) return std::string(g.at("sender_id").as_string());
        return "<none>";
    };
    EXPECT_EQ(senderOfAnonymous(gifts(receiver)), "") << "the receiver is not told who sent it";
    EXPECT_EQ(senderOfAnonymous(gifts(other)), "");
    EXPECT_EQ(senderOfAnonymous(gifts(sender)), "");
    EXPECT_EQ(gifts(receiver).size(), 2u);
    // Another player sees just the public gift; the receiver sees both.
    EXPECT_EQ(gifts(other).size(), 1u);
    const boost::json::value profile =
        h::Request(server.Port(), "GET", "users/rating?id=" + receiver.userId, "", "", other.token).Json();
    EXPECT_EQ(profile.at("user_gifts_count").to_number<int64_t>(), 1) << "the private gift is not counted for others";
}

// The request is built by hand to carry a foreign Host header, which the server must not copy into
// the addresses it returns.
TEST_F(HostileSecretsTest, PackAddressesComeFromTheServerNotTheRequest) {
    test::ServerProcess server;
    ASSERT_NE(server.Port(), 0);
    h::asio::io_context io;
    h::tcp::socket socket(io);
    ASSERT_TRUE(h::Connect(io, socket, server.Port()));
    h::http::request<h::http::string_body> req{h::http::verb::get, "/dlc", 11};
    req.set(h::http::field::host, "evil.example:80");
    h::beast::error_code ec;
    h::RunBounded(
        io, socket, [&](auto done) { h::http::async_write(socket, req, done); }, ec);
    h::beast::flat_buffer buffer;
    h::http::response<h::http::string_body> res;
    h::RunBounded(
        io, socket, [&](auto done) { h::http::async_read(socket, buffer, res, done); }, ec);
    ASSERT_FALSE(ec);
    const boost::json::value v = boost::json::parse(res.body());
    // With an empty list the loops below would check nothing and the test would pass.
    ASSERT_FALSE(v.at("data").as_array().empty());
    const std::string expected = "http://127.0.0.1:" + std::to_string(server.Port()) + "/dlc/files/";
    for (const auto& pack : v.at("data").as_array())
        for (const auto& platform : pack.at("platforms").as_array()) {
            const std::string uri(platform.at("uri").as_string());
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // uri begins with the expected address.
            EXPECT_EQ(uri.rfind(expected, 0), 0u) << uri;
        }
}

}  // namespace
}  // namespace zavik
