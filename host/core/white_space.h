// White space trimming for names and program output.
#pragma once

#include <string>
#include <string_view>

namespace velto {

// The UTF-8 forms of every Unicode White_Space character, so that a name made
// of, say, no-break or ideographic spaces counts as blank like one of ASCII
// blanks.
inline constexpr std::string_view kWhiteSpaceCharacters[] = {
    "\t",           "\n",           "\v",           "\f",           "\r", " ",
    "\xC2\x85",                                                      // NEXT LINE
    "\xC2\xA0",                                                      // NO-BREAK SPACE
    "\xE1\x9A\x80",                                                  // OGHAM SPACE MARK
    "\xE2\x80\x80", "\xE2\x80\x81", "\xE2\x80\x82", "\xE2\x80\x83",  // EN QUAD .. EM SPACE
    "\xE2\x80\x84", "\xE2\x80\x85", "\xE2\x80\x86", "\xE2\x80\x87",  // THREE-PER-EM .. FIGURE SPACE
    "\xE2\x80\x88", "\xE2\x80\x89", "\xE2\x80\x8A",                  // PUNCTUATION .. HAIR SPACE
    "\xE2\x80\xA8", "\xE2\x80\xA9",                                  // LINE and PARAGRAPH SEPARATOR
    "\xE2\x80\xAF",                                                  // NARROW NO-BREAK SPACE
    "\xE2\x81\x9F",                                                  // MEDIUM MATHEMATICAL SPACE
    "\xE3\x80\x80",                                                  // IDEOGRAPHIC SPACE
};

// Byte length of the white space character that `text` starts with (or ends
// with, when `at_end`), 0 when there is none.
inline size_t white_space_length(std::string_view text, bool at_end) {
  for (const std::string_view blank : kWhiteSpaceCharacters) {
    if (text.size() < blank.size()) continue;
    const auto edge = at_end ? text.substr(text.size() - blank.size()) : text.substr(0, blank.size());
    if (edge == blank) return blank.size();
  }
  return 0;
}

// `text` without Unicode white space at either end.
inline std::string trim_white_space(std::string_view text) {
  while (const size_t n = white_space_length(text, false)) text.remove_prefix(n);
  while (const size_t n = white_space_length(text, true)) text.remove_suffix(n);
  return std::string(text);
}

}  // namespace velto
