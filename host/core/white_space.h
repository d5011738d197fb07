// White space trimming for names and program output.
#pragma once

#include <string>
#include <string_view>

namespace velto {

// `text` without ASCII white space at either end.
inline std::string trim_white_space(std::string_view text) {
  constexpr std::string_view kBlank = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(kBlank);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlank);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace velto
