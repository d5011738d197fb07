// Whole-file replacement that never leaves a half-written file: the bytes go
// to a temporary file named with the process id, then a rename replaces the
// target in one step.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/result.h"

namespace velto {

// The temporary name beside `path`: its extension replaced by "<pid>.tmp"
// (game.velto -> game.4711.tmp; a name without extension gets ".<pid>.tmp").
std::filesystem::path atomic_temp_path(const std::filesystem::path& path);

// Creates missing parent folders, writes `bytes` to the temporary file and
// renames it over `path`. Errors carry the operating system's text.
Status atomic_write(const std::filesystem::path& path, std::string_view bytes);

}  // namespace velto
