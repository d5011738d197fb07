#include "core/portable_game.h"

namespace velto {

std::optional<std::filesystem::path> portable_game_directory(const std::filesystem::path& executable_path) {
  std::error_code ec;
  const auto dir = executable_path.parent_path() / "game";
  if (std::filesystem::is_regular_file(dir / "project.json", ec)) return dir;
  return std::nullopt;
}

Result<std::optional<nlohmann::json>> load_portable_game(const std::filesystem::path& executable_path) {
  if (!portable_game_directory(executable_path)) return std::optional<nlohmann::json>{};
  return fail("portable games are not loadable yet");
}

}  // namespace velto
