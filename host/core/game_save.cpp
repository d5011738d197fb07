/*
 * Loads and stores one save text under the application data folder; loading passes it on unparsed
 * as a JSON string, while storing parses it only to check it.
 */
#include "core/game_save.h"

#include "core/app_data.h"
#include "core/atomic_write.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/utf8.h"

namespace velto {

namespace {

constexpr const char* kGameSaveNotObjectMessage = "The game save must be a JSON object";

}  // namespace

Result<nlohmann::json> read_game_save(const std::filesystem::path& app_data_dir) {
  auto file = app_data_path(app_data_dir, kGameSaveFileName);
  if (!file) return fail(file.error());
  bool not_found = false;
  auto bytes = read_file_bytes(*file, &not_found);
  // Must come before the error test, since a missing file also makes the read fail.
  if (not_found) return nlohmann::json(nullptr);
  if (!bytes) return fail(bytes.error());
  return nlohmann::json(lossy_utf8(*bytes));
}

Status write_game_save(const std::filesystem::path& app_data_dir, std::string_view text) {
  auto file = app_data_path(app_data_dir, kGameSaveFileName);
  if (!file) return fail(file.error());
  auto parsed = parse_json_text(text);
  if (!parsed) return fail(parsed.error());
  if (!parsed->is_object()) return fail(kGameSaveNotObjectMessage);
  // Writes the caller's text, not the parsed value, so layout and member order stay as given.
  return atomic_write(*file, text);
}

}  // namespace velto
