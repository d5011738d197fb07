// The portable start: an executable with a game folder beside it starts as
// that game instead of the editor.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "core/result.h"

namespace velto {

// The game folder that makes this executable a portable game, if there is one.
std::optional<std::filesystem::path> portable_game_directory(const std::filesystem::path& executable_path);

// The portable game record (project with inlined assets and build config), or
// nothing when the executable is not a portable game.
Result<std::optional<nlohmann::json>> load_portable_game(const std::filesystem::path& executable_path);

}  // namespace velto
