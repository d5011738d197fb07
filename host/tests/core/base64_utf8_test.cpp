#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base64.h"
#include "core/utf8.h"

namespace velto {
namespace {

TEST(Base64, EncodesAndDecodesEveryTailLength) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\x00\xff\xfe", 3), "AP/+"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(encode_base64(plain), encoded);
    auto decoded = decode_base64(encoded);
    ASSERT_TRUE(decoded.ok()) << encoded << ": " << decoded.error();
    EXPECT_EQ(*decoded, plain);
  }
  std::string all;
  for (int i = 0; i < 256 * 3; ++i) all += static_cast<char>(i * 7);
  EXPECT_EQ(*decode_base64(encode_base64(all)), all);
}

TEST(Base64, RefusesNonCanonicalOrMalformedText) {
  for (const char* bad : {"Zg", "Zg=", "Zh==", "Zm9=", "Zm 9v", "Z===", "=Zg=", "Zm9v\n", "Zm-v", "Z=g="}) {
    EXPECT_FALSE(decode_base64(bad).ok()) << bad;
  }
}

TEST(Utf8, FindsTheFirstIllFormedByte) {
  const std::vector<std::pair<std::string, std::optional<size_t>>> cases = {
      {"plain text", std::nullopt},
      {"\xC3\xA9t\xC3\xA9", std::nullopt},
      {"\xF0\x9F\x98\x80", std::nullopt},
      {"ab\xff", 2},
      {"\xC0\xAF", 0},              // overlong "/"
      {"abcdefgh\xED\xA0\x80", 8},  // surrogate
      {"\xF4\x90\x80\x80", 0},      // above U+10FFFF
      {"\xE2\x82", 0},              // cut short
  };
  for (const auto& [text, where] : cases) EXPECT_EQ(first_invalid_utf8(text), where) << text;
  EXPECT_EQ(lossy_utf8("a\xffz"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace velto
