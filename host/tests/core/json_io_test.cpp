/*
 * Checks the project's own JSON reader and writer, mostly by holding them against the nlohmann
 * library and against fixed texts. The writer has an indented form for files and a compact one for
 * lines; the reader returns a Result whose error names a line and column. Several tests send a
 * value through the writer and back through the reader, so a change to one side has to keep the
 * other in step.
 */
#include "core/json_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velto {
namespace {

using nlohmann::json;

TEST(JsonFileText, SortsKeysIndentsByTwoAndEndsWithOneLineFeed) {
  // Empty objects and arrays stay on one line even in the indented form, while filled ones are
  // spread out.
  const json value = json::parse(R"({"b": [1, {"z": null, "a": true}], "a": {}, "c": [], "d": "x"})");
  EXPECT_EQ(to_file_text(value),
            "{\n  \"a\": {},\n  \"b\": [\n    1,\n    {\n      \"a\": true,\n      \"z\": null\n    }\n  ],\n"
            "  \"c\": [],\n  \"d\": \"x\"\n}\n");
}

TEST(JsonFileText, MatchesTheLibraryLayoutForMixedDocuments) {
  // The library's output is the reference, byte for byte. The row of u is the largest 64-bit
  // unsigned number, which would be lost if it passed through a signed integer or a double.
  const json value = json::parse(R"({"name": "Ünïcode \"q\" \\ \n\t\u0001", "n": -12, "u": 18446744073709551615,
    "f": 0.1, "big": 1e300, "tiny": -2.5e-8, "nested": [[[]], {"k": [false]}]})");
  EXPECT_EQ(to_file_text(value), value.dump(2) + "\n");
  EXPECT_EQ(to_compact_text(value), value.dump());
}

TEST(JsonNumbers, WholeNumbersStayIntegersAndFloatsStayFloats) {
  struct Case {
    const char* text;
    json::value_t type;
    const char* written;
  };
  // A fraction or an exponent makes a number a float even when its value is whole, so 1e2 is
  // written back as 100.0. An integer of 30 digits does not fit 64 bits and becomes a float. A
  // number too small for a double, such as 1e-400, is accepted as zero.
  const std::vector<Case> cases = {
      {"1", json::value_t::number_unsigned, "1"},
      {"-7", json::value_t::number_integer, "-7"},
      {"1.0", json::value_t::number_float, "1.0"},
      {"1e2", json::value_t::number_float, "100.0"},
      {"0.30000000000000004", json::value_t::number_float, "0.30000000000000004"},
      {"123456789012345678901234567890", json::value_t::number_float, "1.2345678901234568e+29"},
      {"1e-400", json::value_t::number_float, "0.0"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_json_text(c.text);
    ASSERT_TRUE(parsed.ok()) << c.text << ": " << parsed.error();
    EXPECT_EQ(parsed->type(), c.type) << c.text;
    EXPECT_EQ(to_compact_text(*parsed), c.written) << c.text;
  }
}

TEST(JsonParse, ErrorsNameLineAndColumn) {
  struct Case {
    const char* text;
    const char* fragment;
  };
  // Lines and columns count from 1. A bad word is reported at its start: in the first row two
  // spaces, the key, the colon and a space fill columns 1 to 7, so tru is at 8. Text that ends
  // early is reported one past its last character, so the five characters of the open string give
  // column 6. A bad escape points at the letter after the backslash, and 1e400, too large for a
  // double, at the number's first digit.
  const std::vector<Case> cases = {
      {"{\n  \"a\": tru\n}", "line 2, column 8"},
      {"[1, 2,\n]", "line 2, column 1"},
      {"{\"a\" 1}", "line 1, column 6"},
      {"", "line 1, column 1"},
      {"{} x", "line 1, column 4"},
      {"\"open", "line 1, column 6"},
      {"\"bad \\q\"", "line 1, column 7"},
      {"[01]", "line 1, column 3"},
      {"\"\xff\"", "line 1, column 2"},
      {"\"tab\tinside\"", "line 1, column 5"},
      {"[1, 1e400]", "line 1, column 5"},
  };
  for (const auto& c : cases) {
    auto parsed = parse_json_text(c.text);
    ASSERT_FALSE(parsed.ok()) << c.text;
    EXPECT_NE(parsed.error().find(c.fragment), std::string::npos) << c.text << " -> " << parsed.error();
  }
}

TEST(JsonParse, StringEscapesAndSurrogatePairsRoundTrip) {
  auto parsed =
      parse_json_text(R"(["\u00e9\ud83d\ude00\/\b\f\n\r\t\"\\", "plain ascii that is long enough to use word steps"])");
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  // The two escapes d83d and de00 form one character, U+1F600, stored as the four bytes F0 9F 98
  // 80.
  EXPECT_EQ((*parsed)[0].get<std::string>(), "\xC3\xA9\xF0\x9F\x98\x80/\b\f\n\r\t\"\\");
  // The values are compared, not the texts, because a parsed \/ is a plain slash and need not be
  // written with its backslash again.
  auto again = parse_json_text(to_compact_text(*parsed));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(*again, *parsed);
  // Half of a surrogate pair stands for no character, so a high half with nothing fitting after it
  // and a low half on its own are both refused.
  EXPECT_FALSE(parse_json_text(R"("\ud83d alone")").ok());
  EXPECT_FALSE(parse_json_text(R"("\ude00")").ok());
}

// Long strings are scanned in blocks; a byte that needs escaping (or a
// multi-byte character) must be found wherever it sits in or across a block.
TEST(JsonStrings, SpecialBytesAtEveryBlockOffsetMatchTheLibrary) {
  // The first four must be escaped. The last three must pass through as they are, so a scan that
  // stops at them too must not change them.
  const std::vector<std::string> specials = {
      "\"", "\\", "\n", std::string(1, '\x01'), "\x7f", "\xC3\xA9", "\xF0\x9F\x98\x80"};
  for (const auto& special : specials) {
    // Seventy starting positions reach every place within a block of up to 64 bytes, including
    // characters of several bytes that cross its edge. The filler keeps the length the same, so
    // only the position changes.
    for (size_t offset = 0; offset < 70; ++offset) {
      const std::string text = std::string(offset, 'a') + special + std::string(70 - offset, 'b');
      // The second text also ends in the special character, right before the closing quote.
      const json value = json::array({text, text + special});
      const std::string written = to_compact_text(value);
      EXPECT_EQ(written, value.dump()) << "offset " << offset;
      auto parsed = parse_json_text(written);
      ASSERT_TRUE(parsed.ok()) << parsed.error();
      EXPECT_EQ(*parsed, value) << "offset " << offset;
    }
  }
  // A control character left raw inside a long string is refused wherever it is.
  for (size_t offset : {0, 5, 15, 16, 31, 32, 33, 47}) {
    // The offsets lie at the start of the text and on both sides of 16 and 32, where a block scan
    // is most likely to slip.
    const std::string text = "\"" + std::string(offset, 'a') + '\t' + std::string(40, 'b') + "\"";
    EXPECT_FALSE(parse_json_text(text).ok()) << "offset " << offset;
  }
}

TEST(JsonParse, RepeatedMemberKeepsTheLastValueAndDeepNestingIsRefused) {
  auto parsed = parse_json_text(R"({"a": 1, "a": 2})");
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(parsed->at("a"), 2);
  // The brackets are balanced, so depth is the only reason to refuse this text. It must come back
  // as an ordinary error and not exhaust the stack.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto nested = parse_json_text(deep);
  ASSERT_FALSE(nested.ok());
  EXPECT_NE(nested.error().find("nested too deeply"), std::string::npos);
}

TEST(JsonWrite, InvalidUtf8InStringsIsReplacedNotEmittedRaw) {
  // The literal is split because \xffb would be read as one longer hex escape. The expected text
  // is spelled out, since the library's dump() throws on invalid UTF-8 by default and cannot serve
  // as the reference.
  const json value = std::string("a\xff") + "b";
  EXPECT_EQ(to_compact_text(value),
            "\"a\xEF\xBF\xBD"
            "b\"");
}

}  // namespace
}  // namespace velto
