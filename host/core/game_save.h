// A game's save file inside the desktop host: "save.json" in the application
// data folder, shared by every project the process plays. The page owns the
// record's format; the host only reads the text and replaces it atomically.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/result.h"

namespace velto {

inline constexpr const char* kGameSaveFileName = "save.json";

// The file's text, or nothing when no game has saved yet.
Result<std::optional<std::string>> read_game_save(const std::filesystem::path& app_data_dir);

// Replaces the file with `text` through a temporary file and a rename.
Status write_game_save(const std::filesystem::path& app_data_dir, const std::string& text);

}  // namespace velto
