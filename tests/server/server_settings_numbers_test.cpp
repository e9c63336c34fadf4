// The number fields of the backend's settings: every form a fixture may write a number in, and
// the routes that read a stake written as an integer, with a fraction, as text, or left out.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "server/Backend.h"
#include "server/Database.h"
#include "server/JsonFields.h"

namespace zavik::server {
namespace {

namespace json = boost::json;
namespace fs = std::filesystem;

// A settings field as a fixture may write it, and the whole number the backend takes it for.
struct Written {
    const char* kind;
    const char* value;  // JSON text; nullptr leaves the field out
    int64_t reads;
};

// Both unusual forms must come out as the same 100. The fraction is cut, since rounding 100.9 up
// to 101 would put a stake of 100 below the limit. A field left out counts as 0.
const Written kWritten[] = {
    {"integer", "100", 100},
    {"fraction", "100.9", 100},
    {"number as text", "\"100\"", 100},
    {"missing", nullptr, 0},
};

// The text is parsed so that each form keeps its JSON kind: the quoted 100 becomes a string and
// 100.9 a double. The null case has to erase, because leaving the key alone would keep the shipped
// value.
void Write(json::object& o, const char* key, const Written& w) {
    if (w.value)
        o[key] = json::parse(w.value);
    else
        o.erase(key);
}

class SettingsNumbersTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The backend was built on a reference to the database, so it has to go first.
        backend.reset();
        db.reset();
        // With an error_code, remove_all reports a failed clean-up there instead of throwing out
        // of TearDown.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // A fresh backend whose settings are the shipped ones changed by `edit`.
    void Start(const std::function<void(json::object&)>& edit) {
        backend.reset();
        db.reset();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests running at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("zavik-settings-" + std::to_string(::getpid()) + "-" + info->name());
        // copy_file fails when its target exists, so the files of an earlier pass or run are
        // removed first.
        fs::remove_all(dir);
        fs::create_directories(dir / "server");
        const fs::path shipped = fs::path(ZAVIK_SOURCE_DIR) / "assets" / "server";
        fs::copy_file(shipped / "catalogue.json", dir / "server" / "catalogue.json");
        std::ifstream in(shipped / "backend.json");
        std::stringstream text;
        text << in.rdbuf();
        json::object settings = json::parse(text.str()).as_object();
        edit(settings);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the backend is made.
        std::ofstream(dir / "server" / "backend.json") << json::serialize(settings);

        // Each call gets an empty in-memory database, which lets the tests sign up the same player
        // names again for every form.
        db = std::make_unique<Database>(":memory:");
        BackendOptions options;
        options.assetsDir = dir.string();
        backend = std::make_unique<Backend>(*db, options);
        ASSERT_TRUE(backend->Init());
    }

    ServerResponse Post(const std::string& path, const json::object& body, const std::string& token = {}) {
        ServerRequest r;
        r.method = "POST";
        r.path = path;
        r.headers["content-type"] = "application/json";
        if (!token.empty()) r.headers["authorization"] = "Bearer " + token;
        r.body = json::serialize(body);
        return backend->Handle(r);
    }

    // A new account's token (it starts with the settings' 500 coins and 5000 chips).
    std::string SignUp(const std::string& name) {
        ServerResponse r = Post("users/sign_up", {{"username", name},
                                                  {"email", name + "@example.org"},
                                                  {"password", "pass-word-1"},
                                                  {"password_confirmation", "pass-word-1"}});
        // A fatal ASSERT needs a void function, so this one records the failure and goes on;
        // without a token the empty string is returned, and Post then sends no authorization
        // header.
        EXPECT_EQ(r.status, 200) << r.body;
        json::value v = json::parse(r.body);
        return v.is_object() && v.as_object().contains("jwt") ? std::string(v.as_object().at("jwt").as_string()) : "";
    }

    fs::path dir;
    std::unique_ptr<Database> db;
    std::unique_ptr<Backend> backend;
};

// The fallback of -1 separates two outcomes: text that holds no number reads as 0, while a missing
// field, another JSON kind or a number beyond int64_t gives the fallback. Fractions are cut toward
// zero, so -2.9 gives -2 and not -3.
TEST(JsonFieldsTest, NumReadsEveryFormOfANumber) {
    struct Case {
        const char* value;  // JSON text; nullptr leaves the field out
        int64_t reads;
    } cases[] = {
        {"42", 42},        {"-7", -7},         {"9223372036854775807", INT64_MAX},
        {"2.9", 2},        {"-2.9", -2},       {"1e3", 1000},
        {"\"12\"", 12},    {"\" 12.5 \"", 12}, {"\"-3\"", -3},
        {"\"twelve\"", 0}, {"\"\"", 0},        {"1e300", -1},
        {"\"1e300\"", -1}, {"true", -1},       {"null", -1},
        {"[1]", -1},       {nullptr, -1},
    };
    for (const Case& c : cases) {
        json::object o;
        if (c.value) o["n"] = json::parse(c.value);
        EXPECT_EQ(Num(o, "n", -1), c.reads) << (c.value ? c.value : "missing");
    }
}

// The stakes 99 and 100 sit on either side of the limit. The three forms that read as 100 refuse
// 99 and take 100; a missing limit reads as 0, so both stakes pass.
TEST_F(SettingsNumbersTest, SmallestChipsStakeOfAPrivateRoom) {
    for (const Written& w : kWritten) {
        SCOPED_TRACE(w.kind);
        Start([&](json::object& settings) { Write(settings["rooms"].as_object(), "min_chips_bet", w); });
        auto create = [&](const std::string& player, int64_t chipsBet) {
            return Post("room/create",
                        {{"room_size", 2},
                         {"deck_size", 36},
                         {"perevodnoy", 0},
                         {"podkidnoy", 0},
                         {"stepbystep", 0},
                         {"chips_bet", chipsBet},
                         {"coins_bet", 0}},
                        SignUp(player));
        };
        ServerResponse below = create("below", 99);
        if (w.reads > 99) {
            EXPECT_EQ(below.status, 400) << below.body;
            // The message is checked too, so that a 400 given for some other reason does not count
            // as the limit working.
            EXPECT_NE(below.body.find("chips_bet below the smallest stake"), std::string::npos) << below.body;
        } else {
            EXPECT_EQ(below.status, 200) << below.body;
        }
        ServerResponse at = create("at", 100);
        EXPECT_EQ(at.status, 200) << at.body;
    }
}

// The join asks for a stake of 100, so it succeeds when the changed city still reads as 100. With
// the field missing that city's stake is 0 and no open stake matches.
TEST_F(SettingsNumbersTest, CoinsStakeOfARatingCity) {
    for (const Written& w : kWritten) {
        SCOPED_TRACE(w.kind);
        // The first city is the one of 100 coins, open to every league.
        Start([&](json::object& settings) { Write(settings["cities"].as_array()[0].as_object(), "coins_bet", w); });
        ServerResponse r = Post("rating/join", {{"coins_bet", 100}, {"room_size", json::array{2}}}, SignUp("player"));
        if (w.reads == 100) {
            EXPECT_EQ(r.status, 200) << r.body;
        } else {
            EXPECT_EQ(r.status, 400) << r.body;
            EXPECT_NE(r.body.find("coins_bet is no stake open to this player"), std::string::npos) << r.body;
        }
    }
}

}  // namespace
}  // namespace zavik::server
