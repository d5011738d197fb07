// The save file of games played inside the desktop host: "save.json" in the
// application data folder, shared by every project the application plays.
// Nothing else is reachable through these functions.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

#include "core/result.h"

namespace velto {

inline constexpr const char* kGameSaveFileName = "save.json";

// The file's text (ill-formed UTF-8 replaced by U+FFFD), or null when there is
// no save file yet. The game parses it; a corrupt file starts an empty store.
Result<nlohmann::json> read_game_save(const std::filesystem::path& app_data_dir);

// Replaces the file with `text`, which must be a JSON object, through the
// atomic write, so a crash mid-write never leaves half a save.
Status write_game_save(const std::filesystem::path& app_data_dir, std::string_view text);

}  // namespace velto
