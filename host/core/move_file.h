// Moving a finished file over one the user chose.
#pragma once

#include <filesystem>

#include "core/result.h"

namespace velto {

// Moves `from` to `to`, replacing `to`. Across file systems the bytes are
// first copied beside `to` and then renamed over it, so `to` is replaced
// only once the new content is whole: a failed copy leaves it untouched.
Status move_file_over(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace velto
