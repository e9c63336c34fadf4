// The text ciphers: Base64 against the standard's vectors and its refusals, the repeating-key
// XOR, and the AES text encoding against a vector made with the openssl command line
// (`openssl enc -aes-256-cbc -nopad` with the PBKDF2-HMAC-SHA1 key over the zero-padded text).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/LogCapture.h"
#include "foundation/records/GameSettings.h"
#include "foundation/services/Managers.h"
#include "foundation/text/AES.h"
#include "foundation/text/B64X.h"
#include "foundation/text/Base64.h"

namespace zavik {
namespace {

// Checks three text encodings on fixed inputs: Base64, an XOR with a repeating key, and AES with a
// key made from a password. Both ciphers return their bytes as Base64, so the Base64 tests are the
// ground for the others. Refused input is expected to give an empty result with a logged reason,
// or for Base64 an empty optional with an error text, and no exception. All but the last test pass
// their AES configuration explicitly; that one needs the platform fixture because the short forms
// read the build settings.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The cases cover each possible remainder: three bytes fill four characters, two leave one "=" and
// one leaves two, so "foob" ends in "Yg==". The last case has bytes above 0x7F, which must not be
// treated as signed.
TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xD0\x96", "0JY="},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(std::string_view(text)), encoded) << text;
        std::optional<std::vector<std::uint8_t>> decoded = Base64::Decode(encoded);
        // An empty text also decodes to a present, empty vector; an absent value is kept for
        // refusals.
        ASSERT_TRUE(decoded) << encoded;
        EXPECT_EQ(*decoded, Bytes(text)) << encoded;
    }
}

TEST(Base64Test, RefusesTextThatIsNoBase64WithItsReason) {
    // Positions count from zero. The length is checked first, so "Zm9v" with a line break fails as
    // five characters and the break is not skipped. Padding may stand only at the very end: in
    // "Zg==Zm9v" the first "=" is reported, at position 2, and in "Z===" it comes one character
    // too early, at position 1.
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9", "multiple of 4"}, {"Zm9v\n", "multiple of 4"}, {"Zm 9", "position 2"}, {"Zm9*", "position 3"},
        {"Z===", "position 1"},   {"Zg==Zm9v", "position 2"},  {"====", "position 0"},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Base64::Decode(text, &error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << ": " << error;
    }
}

// With the key byte 0x01, A (0x41) becomes @ (0x40), while B and C change places.
TEST(B64XTest, XorsWithTheRepeatingKeyAndUndoesItselfWithTheSameKey) {
    // One byte: every byte of the value is XORed with it.
    EXPECT_EQ(B64X::Encrypt("ABC", "\x01"), Base64::Encode(std::string_view("@CB")));

    std::vector<std::uint8_t> bytes = Bytes("attack and defence");
    const std::vector<std::uint8_t> key = Bytes("trump");
    // Works in place on bytes. The second call with the same key restores them, since x ^ k ^ k is
    // x.
    B64X::Encode(bytes, key);
    EXPECT_NE(bytes, Bytes("attack and defence"));
    EXPECT_EQ(bytes[0], 'a' ^ 't');
    // The key has five bytes, so index 5 uses key byte 5 % 5 = 0 again.
    EXPECT_EQ(bytes[5], 'k' ^ 't') << "the key starts again from its first byte";
    B64X::Encode(bytes, key);
    EXPECT_EQ(bytes, Bytes("attack and defence"));
}

TEST(B64XTest, AnEmptyKeyLeavesTheBytesAsTheyAre) {
    engine::test::LogCapture log;
    std::vector<std::uint8_t> bytes = Bytes("hand");
    std::span<std::uint8_t> result = B64X::Encode(bytes, {});
    // The returned span views the caller's own buffer, so it is valid only as long as that vector
    // is alive and not resized.
    EXPECT_EQ(result.data(), bytes.data());
    EXPECT_EQ(bytes, Bytes("hand"));
    // With nothing to XOR, the result is the plain Base64 of the text, and a warning is the only
    // sign of it.
    EXPECT_EQ(B64X::Encrypt("hand", ""), "aGFuZA==");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "empty key"));
}

// A salt and a 16-byte initialisation vector written as 32 hex digits. The expected cipher text
// below depends on both.
const AES::Config kConfig{"zavik-test-salt", "000102030405060708090a0b0c0d0e0f"};

TEST(AesTest, MatchesTheVectorOfTheOpensslCommandLine) {
    // The text has 31 bytes and is padded with one zero byte to 32, two blocks, which Base64
    // writes as 44 characters.
    const std::string encrypted = AES::Encrypt("The deck is shuffled: 36 cards.", "correct horse", kConfig);
    EXPECT_EQ(encrypted, "w7eiJMsIk34nyJL4ggwGePLuXL/t3LoFzentGSSumbw=");
    EXPECT_EQ(AES::Decrypt("w7eiJMsIk34nyJL4ggwGePLuXL/t3LoFzentGSSumbw=", "correct horse", kConfig),
              "The deck is shuffled: 36 cards.");
}

TEST(AesTest, RoundTripsTextsOfEveryLength) {
    const std::string texts[] = {
        "",
        "sixteen bytes!!!",
        "a",
        "Several blocks of text: the attacker hits, the defender covers or grabs.",
        "\xD0\x9A\xD0\xBE\xD0\xB7\xD1\x8B\xD1\x80\xD1\x8C \xE2\x99\xA0 10",            // Cyrillic and a spade
        "\xD9\x88\xD8\xB1\xD9\x82\xD8\xA9 \xF0\x9F\x83\x8F \xE5\xA4\xA7\xE5\x90\x89",  // Arabic, a card, CJK
    };
    for (const std::string& text : texts) {
        const std::string encrypted = AES::Encrypt(text, "pass", kConfig);
        // Rounds up to whole blocks: 0 bytes stay 0, 1 byte becomes 16, and 16 bytes stay 16,
        // because zero padding adds no extra block to a full one.
        EXPECT_EQ(Base64::Decode(encrypted)->size(), (text.size() + 15) / 16 * 16) << text;
        EXPECT_EQ(AES::Decrypt(encrypted, "pass", kConfig), text) << text;
    }
    EXPECT_NE(AES::Encrypt("one", "pass", kConfig), AES::Encrypt("one", "Pass", kConfig));
}

// Zero padding has no form that decryption could check, so a wrong key goes unnoticed here. A
// caller has to judge the text itself and cannot rely on an empty result or a log line.
TEST(AesTest, AWrongPasswordGivesOtherTextAndNoError) {
    engine::test::LogCapture log;
    const std::string encrypted = AES::Encrypt("The deck is shuffled: 36 cards.", "correct horse", kConfig);
    const std::string wrong = AES::Decrypt(encrypted, "wrong horse", kConfig);
    EXPECT_NE(wrong, "The deck is shuffled: 36 cards.");
    EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST(AesTest, InputThatIsNoCipherTextGivesAnEmptyResultAndOneLogLine) {
    // The first text is valid Base64 of 32 characters, so it passes that step and fails on its 24
    // bytes. The other two fail earlier, their lengths not being multiples of 4.
    const std::pair<const char*, const char*> cases[] = {
        {"w7eiJMsIk34nyJL4ggwGePLuXL/t3LoF", "24 bytes, not a whole number of 16-byte blocks"},  // cut short
        {"w7eiJMsIk34nyJL4ggwGePLuXL/t3LoFzentGSSumb", "no Base64"},
        {"not base64!", "no Base64"},
    };
    for (const auto& [text, reason] : cases) {
        // A new capture for each case, so that the count of one belongs to this input alone.
        engine::test::LogCapture log;
        EXPECT_EQ(AES::Decrypt(text, "correct horse", kConfig), "") << text;
        ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u) << text;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, reason)) << log.Texts()[0];
        EXPECT_FALSE(log.Contains("correct horse")) << "the password is never logged";
    }
}

TEST(AesTest, RefusesAConfigurationItCannotUse) {
    // The vector cases are 8 bytes, 17 bytes, and 16 bytes whose last two characters are no hex
    // digits, so length and content are refused separately.
    const std::pair<AES::Config, const char*> cases[] = {
        {{"", "000102030405060708090a0b0c0d0e0f"}, "no salt"},
        {{"zavik-test-salt", "0001020304050607"}, "must be 16 bytes"},
        {{"zavik-test-salt", "000102030405060708090a0b0c0d0e0f00"}, "must be 16 bytes"},
        {{"zavik-test-salt", "000102030405060708090a0b0c0d0eZZ"}, "no hex digit"},
    };
    for (const auto& [config, reason] : cases) {
        engine::test::LogCapture log;
        EXPECT_EQ(AES::Encrypt("text", "pass", config), "") << reason;
        EXPECT_EQ(AES::Decrypt("w7eiJMsIk34nyJL4ggwGePLuXL/t3LoFzentGSSumbw=", "pass", config), "") << reason;
        // One line from Encrypt and one from Decrypt: both check the configuration on their own.
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u) << reason;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, reason)) << reason;
    }
}

class AesSettingsTest : public test::PlatformFixture {};

TEST_F(AesSettingsTest, TheShortFormsUseTheSaltAndVectorOfTheBuildSettings) {
    const GameSettings* settings = Managers::Settings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->AesSalt.size(), 15u);
    const AES::Config shipped{settings->AesSalt, settings->AesIV};
    const std::string encrypted = AES::Encrypt("a pot of 200 chips", "pw");
    // A refused configuration gives an empty text on both sides, and the equality below would then
    // pass without proving anything.
    ASSERT_FALSE(encrypted.empty());
    EXPECT_EQ(encrypted, AES::Encrypt("a pot of 200 chips", "pw", shipped));
    // Shows that the settings take part in the result, which the comparison with shipped alone
    // would not.
    EXPECT_NE(encrypted, AES::Encrypt("a pot of 200 chips", "pw", kConfig));
    EXPECT_EQ(AES::Decrypt(encrypted, "pw"), "a pot of 200 chips");
}

}  // namespace
}  // namespace zavik
