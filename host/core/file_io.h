// Plain whole-file reading and writing with the operating system's error text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

// The longest path an error text quotes, in characters; longer ones are cut
// and end in "…", so that a hostile path cannot flood a message.
inline constexpr size_t kQuotedPathLimit = 300;

// `path` as text for a message: invalid UTF-8 replaced by U+FFFD, at most
// `kQuotedPathLimit` characters.
std::string quoted_path_text(std::string_view path);
inline std::string quoted_path(const std::filesystem::path& path) {
  return quoted_path_text(path.native());
}

// "<operating system text>: <path>".
std::string system_error_text(int error_number, const std::filesystem::path& path);

// Whole file content. `not_found` (when given) is set when the file is absent.
Result<std::string> read_file_bytes(const std::filesystem::path& path, bool* not_found = nullptr);

// Creates or truncates `path` and writes `bytes` to it (not atomic).
Status write_file_bytes(const std::filesystem::path& path, std::string_view bytes);

// Creates `dir` and its missing ancestors.
Status create_folders(const std::filesystem::path& dir);

}  // namespace velto
