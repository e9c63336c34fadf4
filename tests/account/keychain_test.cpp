// The guest profiles of the device keychain: which entries are read, in which order, and what a
// profile holds.
#include <gtest/gtest.h>

#include <memory>

#include "account/KeychainHelper.h"
#include "engine/device/DeviceKeychain.h"

namespace zavik {
namespace {

// Runs KeychainHelper against a fresh in-memory keychain for each test. SetUp hands that keychain
// to DeviceKeychain as the current one, which is how the helper's static calls reach it, while the
// fixture keeps a raw pointer for planting entries directly, malformed ones included. The tests
// then read profiles back through the helper, or turn them to text and back, and compare keys and
// fields.
class Keychain : public ::testing::Test {
protected:
    void SetUp() override {
        auto memory = std::make_unique<engine::MemoryKeychain>();
        // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
        keychain = memory.get();
        engine::DeviceKeychain::SetCurrent(std::move(memory));
    }
    void TearDown() override { engine::DeviceKeychain::SetCurrent(nullptr); }

    // The user name is derived from the id, so user "2" is stored as "N2", the value checked at
    // the end of the order test.
    void Add(const std::string& name, const std::string& uuid, const std::string& userId) {
        keychain->SetValue(name, KeychainProfile(uuid, userId, "N" + userId, "").Serialize());
    }
    static std::vector<std::string> Keys(const std::vector<KeychainProfile>& profiles) {
        std::vector<std::string> keys;
        for (const KeychainProfile& p : profiles) keys.push_back(p.Key);
        return keys;
    }

    engine::MemoryKeychain* keychain = nullptr;
};

TEST_F(Keychain, ReadsValidProfileEntriesWithThePreferredOneSwappedFirst) {
    Add("profile_aaaaaaaa", "u1", "1");
    // This holds a complete profile, so its name alone can be what keeps it out of the results.
    keychain->SetValue("other_entry", KeychainProfile("u9", "9", "", "").Serialize());
    Add("profile_bbbbbbbb", "u2", "2");
    keychain->SetValue("profile_empty000", "");
    // The JSON parses but has no user_id, so the entry is skipped as invalid rather than as
    // unreadable.
    keychain->SetValue("profile_nouser00", R"({"uuid":"u3"})");
    // The upper-case prefix still counts: the match on the name ignores case.
    Add("PROFILE_cccccccc", "u4", "4");

    struct Row {
        std::string first;
        std::vector<std::string> order;
    };
    const Row rows[] = {
        {"", {"profile_aaaaaaaa", "profile_bbbbbbbb", "PROFILE_cccccccc"}},
        {"profile_aaaaaaaa", {"profile_aaaaaaaa", "profile_bbbbbbbb", "PROFILE_cccccccc"}},
        // Third of the names kept: it swaps places with the first, which moves to third.
        {"PROFILE_cccccccc", {"PROFILE_cccccccc", "profile_bbbbbbbb", "profile_aaaaaaaa"}},
        {"profile_missing0", {"profile_aaaaaaaa", "profile_bbbbbbbb", "PROFILE_cccccccc"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Keys(KeychainHelper::GetAllProfiles(row.first)), row.order) << row.first;
        std::deque<KeychainProfile> queue = KeychainHelper::GetAllProfilesQueue(row.first);
        // An assertion that stops the test, because front() on an empty deque is undefined.
        ASSERT_EQ(queue.size(), row.order.size());
        EXPECT_EQ(queue.front().Key, row.order.front());
    }
    const std::vector<KeychainProfile> all = KeychainHelper::GetAllProfiles("");
    EXPECT_EQ(all[1].Uuid, "u2");
    EXPECT_EQ(all[1].UserId, "2");
    EXPECT_EQ(all[1].UserName, "N2");
}

TEST_F(Keychain, ProfilesFromTextAndFromValues) {
    EXPECT_FALSE(KeychainProfile("").IsValid);
    EXPECT_FALSE(KeychainProfile(R"({"uuid":"u"})").IsValid);
    EXPECT_FALSE(KeychainProfile("not json").IsValid);
    // An invalid profile turns into empty text, not into partial JSON.
    EXPECT_EQ(KeychainProfile(R"({"user_id":"1"})").Serialize(), "");
    const KeychainProfile made("u", "1", "Ann", "");
    EXPECT_EQ(made.Serialize(), R"({"uuid":"u","user_id":"1","user_name":"Ann","avatar_thumb":""})");
    const KeychainProfile read(made.Serialize());
    EXPECT_TRUE(read.IsValid);
    EXPECT_EQ(read.UserName, "Ann");
}

TEST_F(Keychain, GetProfileAndAddProfile) {
    EXPECT_TRUE(KeychainHelper::AddProfile("profile_abcd1234", KeychainProfile("u", "1", "Ann", "t")));
    std::optional<KeychainProfile> p = KeychainHelper::GetProfile("profile_abcd1234");
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->Key, "profile_abcd1234");
    EXPECT_EQ(p->AvatarThumb, "t");
    EXPECT_FALSE(KeychainHelper::GetProfile("profile_none0000").has_value());
    EXPECT_FALSE(KeychainHelper::AddProfile("profile,bad", KeychainProfile("u", "1", "", "")))
        << "a name with a comma would break the list of names";
}

}  // namespace
}  // namespace zavik
