#include "engine/io/Base64.h"

#include <gtest/gtest.h>

namespace {

struct Vector {
    const char* plain;
    const char* encoded;
};

// RFC 4648 section 10, plus bytes that exercise the high alphabet ("+", "/") and non-ASCII text.
const Vector kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"foo", "Zm9v"},
    {"fo", "Zm8="},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xfb\xff\xbf", "+/+/"},
    {"Ch\xc3\xa2teau \xe6\x88\xb0", "Q2jDonRlYXUg5oiw"},
};

TEST(Base64, EncodesAndDecodesKnownVectors) {
    for (const auto& v : kVectors) {
        EXPECT_EQ(engine::base64::encode(v.plain), v.encoded) << v.plain;
        EXPECT_EQ(engine::base64::decode(v.encoded), std::optional<std::string>(v.plain)) << v.encoded;
    }
}

TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t len = 0; len <= all.size(); len += 37) {
        const std::string part = all.substr(0, len);
        EXPECT_EQ(engine::base64::decode(engine::base64::encode(part)), part) << len;
    }
}

TEST(Base64, ToleratesSurroundingWhitespace) {
    EXPECT_EQ(engine::base64::decode("Zm9vYmFy\n"), "foobar");
    EXPECT_EQ(engine::base64::decode("Zm8=\r\n"), "fo");
    EXPECT_EQ(engine::base64::decode("  Zg==  \n\n"), "f");
}

TEST(Base64, RejectsInvalidInput) {
    const char* bad[] = {
        "Zm9",        // length not a multiple of four
        "Zm9v!mFy",   // character outside the alphabet
        "Zm=v",       // padding in the middle
        "Z===",       // three padding characters
        "====",       // nothing but padding
        "Zm9\nYmFy",  // line break inside: save files are written without any
        "Zm9-",       // URL-safe alphabet is not ours
        "Zg==Zg==",   // padding before more data
    };
    for (const char* text : bad) EXPECT_EQ(engine::base64::decode(text), std::nullopt) << text;
}

}  // namespace
