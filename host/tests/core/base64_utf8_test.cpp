/*
 * Checks the base64 codec and the UTF-8 functions against small tables of exact texts and, for
 * long inputs, against a slow encoder written here as an independent yardstick. Encoded text is
 * compared with the expected text before it is decoded again, so a mistake made in both directions
 * cannot cancel itself out. Refused base64 must fail and, inside long texts, must also name the
 * symbol and its offset. The UTF-8 table expects the byte offset where the first bad sequence
 * starts, or nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
  // Since 7 is odd, i * 7 passes through all 256 byte values in each run of 256 steps, so zero and
  // negative chars are covered too.
  for (int i = 0; i < 256 * 3; ++i) all += static_cast<char>(i * 7);
  EXPECT_EQ(*decode_base64(encode_base64(all)), all);
}

// Six bits at a time, the slow and obvious way.
std::string reference_base64(const std::string& bytes) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    // Bytes past the end count as zero bits, and count bytes need count + 1 symbols. For "f" the
    // group is 0x660000, which gives 25 'Z' and 32 'g', then two '='.
    for (size_t k = 0; k < 3; ++k) group = (group << 8) | (k < count ? static_cast<uint8_t>(bytes[i + k]) : 0);
    for (size_t k = 0; k < 4; ++k) out += k <= count ? alphabet[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Long texts go through the block path; every length and every symbol value
// must come out as the plain algorithm gives them.
TEST(Base64, LongTextsOfEveryLengthMatchThePlainAlgorithm) {
  std::string bytes;
  uint32_t seed = 12345;
  for (size_t length = 0; length <= 200; ++length) {
    const std::string encoded = encode_base64(bytes);
    ASSERT_EQ(encoded, reference_base64(bytes)) << "length " << length;
    auto decoded = decode_base64(encoded);
    ASSERT_TRUE(decoded.ok()) << decoded.error();
    ASSERT_EQ(*decoded, bytes) << "length " << length;
    // The unsigned multiply wraps by definition, so the bytes are the same on every run. The byte
    // is added after the checks, which keeps bytes.size() equal to length.
    seed = seed * 1103515245 + 12345;
    bytes += static_cast<char>(seed >> 16);
  }
}

// A bad symbol is named with its offset wherever it sits in a long text.
TEST(Base64, BadSymbolsInLongTextsAreNamedAtTheirOffset) {
  const std::string good = encode_base64(std::string(120, 'x'));
  for (const char bad : {'-', '=', '\n', '\x80', '@', '[', '`', '{', ':'}) {
    // 120 bytes encode to 160 symbols without padding. The last group of four is left out, so
    // offsets run from 0 to 155.
    for (size_t offset = 0; offset + 4 < good.size(); ++offset) {
      std::string text = good;
      text[offset] = bad;
      auto decoded = decode_base64(text);
      ASSERT_FALSE(decoded.ok()) << offset;
      if (bad == '=') continue;  // early padding has its own texts
      EXPECT_EQ(decoded.error(), "Invalid base64 symbol " + std::to_string(static_cast<uint8_t>(bad)) + " at offset " +
                                     std::to_string(offset));
    }
  }
}

TEST(Base64, RefusesNonCanonicalOrMalformedText) {
  // "Zh==" and "Zm9=" have the right shape, but their last symbol carries leftover bits that are
  // not zero: 'h' is 33, where "Zg==" has 32.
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
  // The one bad byte becomes the three bytes of U+FFFD, and its neighbours stay as they are.
  EXPECT_EQ(lossy_utf8("a\xffz"), "a\xEF\xBF\xBDz");
}

}  // namespace
}  // namespace velto
