// The platform's per-user folders and name, without Qt, so that the shell and
// the headless runner agree on them.
#pragma once

#include <filesystem>
#include <string>

namespace velto {

inline constexpr const char* kApplicationFolderName = "dev.velto.editor";

// $XDG_DATA_HOME (default ~/.local/share) + "/dev.velto.editor".
std::filesystem::path default_app_data_dir();
// $XDG_CACHE_HOME (default ~/.cache) + "/dev.velto.editor".
std::filesystem::path default_cache_dir();
// "darwin" on macOS, "linux" on Linux.
std::string host_platform();

}  // namespace velto
