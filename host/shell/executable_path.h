// Where the running executable lives, known before Qt starts, and the
// resource folder that is installed beside it.
#pragma once

#include <filesystem>

namespace velto::shell {

std::filesystem::path running_executable_path(const char* argv0);

// `Contents/Resources` in a macOS bundle, `resources/` beside the executable elsewhere.
std::filesystem::path resource_folder_for(const std::filesystem::path& executable);

}  // namespace velto::shell
