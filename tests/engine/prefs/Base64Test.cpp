/*
 * Pins Encode and Decode as inverses on canonical Base64, and Decode as strict about the rest.
 * Known pairs fix the alphabet and the padding, generated buffers then cover byte values and tail
 * lengths, and a table of malformed texts must each give std::nullopt. The tests share no state,
 * so they can run in any order.
 */
#include "engine/prefs/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Copies the characters into unsigned bytes, the element type Encode is given and Decode is
// compared with. Empty text gives an empty vector.
std::vector<std::uint8_t> BytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

struct Vector {
    std::string plain;
    std::string encoded;
};

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors) {
    const std::vector<Vector> vectors = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.plain);
        EXPECT_EQ(engine::Base64::Encode(BytesOf(v.plain)), v.encoded);
        EXPECT_EQ(engine::Base64::Decode(v.encoded), BytesOf(v.plain));
    }
}

// Lengths from 0 to 300 run through the remainders 0, 1 and 2 modulo 3, so no padding, two padding
// characters and one all turn up many times.
TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    for (std::size_t length = 0; length <= 300; ++length) {
        std::vector<std::uint8_t> bytes(length);
        for (std::size_t i = 0; i < length; ++i) {
            // Steps of 7, which shares no factor with 256, visit all 256 values before one
            // repeats, so a buffer of 256 bytes or more holds each of them. For length 3 the bytes
            // are 252, 245 and 238.
            bytes[i] = static_cast<std::uint8_t>(255 - (i * 7 + length) % 256);
        }
        const std::string text = engine::Base64::Encode(bytes);
        SCOPED_TRACE(length);
        // Each started group of three bytes costs four characters: 4 bytes make (4 + 2) / 3 = 2
        // groups, so 8 characters.
        EXPECT_EQ(text.size(), (length + 2) / 3 * 4);
        EXPECT_EQ(text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                         "0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(engine::Base64::Decode(text), bytes);
    }
}

TEST(Base64, EncodesTheTopOfTheAlphabet) {
    // 0xFB 0xEF 0xFF is 111110 111110 111111 111111: "+", "+", "/", "/".
    EXPECT_EQ(engine::Base64::Encode(std::vector<std::uint8_t>{0xFB, 0xEF, 0xFF}), "++//");
    EXPECT_EQ(engine::Base64::Decode("++//"), (std::vector<std::uint8_t>{0xFB, 0xEF, 0xFF}));
}

struct Rejected {
    std::string text;
    const char* why;
};

TEST(Base64, RejectsEverythingButTheCanonicalForm) {
    // With two padding characters only the top two bits of the second character carry data. 'g' is
    // 100000 and passes; 'h' is 100001, and dropping its low bits would make "Zh==" a second
    // spelling of "f".
    const std::vector<Rejected> cases = {
        {"Zg", "padding left off"},
        {"Zg=", "length not a multiple of four"},
        {"Zm9vY", "length not a multiple of four"},
        {"Zg===", "three padding characters"},
        {"====", "padding only"},
        {"A===", "one character and three padding characters"},
        {"Zm9v====", "a whole group of padding"},
        {"=Zm9", "padding at the start"},
        {"Zg=a", "padding inside the last group"},
        {"Zg==Zm9v", "padding before the last group"},
        {"Zh==", "non-zero bits cut off by two padding characters"},
        {"Zm9=", "non-zero bits cut off by one padding character"},
        {"Zm-v", "URL-safe alphabet"},
        {"Zm_v", "URL-safe alphabet"},
        {"Zm9v-A==", "outside the alphabet in a group cut by two padding characters"},
        {"Zm9v.AA=", "outside the alphabet in a group cut by one padding character"},
        {"=A==", "padding at the start of a padded group"},
        {"Zm9v\nZm9", "line break"},
        {"Zm9v\r\nZm9vYg", "CR LF line break"},
        {"Zm 9", "space inside a group"},
        {"Zm9 Zm9v", "space between groups"},
        {std::string("Zm\0v", 4), "NUL byte"},
        {"Zm\xC3\xA9", "byte above 0x7F"},
        {"\xFF\xFF\xFF\xFF", "byte 0xFF"},
    };
    for (const Rejected& c : cases) {
        SCOPED_TRACE(c.why);
        // Comparing with nullopt tells a refusal from an empty vector, which is the proper result
        // for empty text.
        EXPECT_EQ(engine::Base64::Decode(c.text), std::nullopt) << "\"" << c.text << "\"";
    }
}

}  // namespace
