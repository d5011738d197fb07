#include "core/game_save.h"

#include "core/app_data.h"
#include "core/atomic_write.h"
#include "core/file_io.h"

namespace velto {

Result<std::optional<std::string>> read_game_save(const std::filesystem::path& app_data_dir) {
  auto file = app_data_path(app_data_dir, kGameSaveFileName);
  if (!file) return fail(file.error());
  bool not_found = false;
  auto text = read_file_bytes(*file, &not_found);
  if (not_found) return std::optional<std::string>();
  if (!text) return fail(text.error());
  return std::optional<std::string>(std::move(text).value());
}

Status write_game_save(const std::filesystem::path& app_data_dir, const std::string& text) {
  auto file = app_data_path(app_data_dir, kGameSaveFileName);
  if (!file) return fail(file.error());
  return atomic_write(*file, text);
}

}  // namespace velto
