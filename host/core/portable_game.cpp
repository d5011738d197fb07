#include "core/portable_game.h"

#include "core/base64.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/project_files.h"
#include "core/utf8.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A relative path made only of ordinary names: no root, no "." or "..".
bool plain_relative(const fs::path& relative) {
  if (relative.empty() || relative.is_absolute() || relative.has_root_path()) return false;
  for (const auto& part : relative) {
    if (part.empty() || part == "." || part == "..") return false;
  }
  return true;
}

// `inner` equals `outer` or lies below it, compared component by component.
bool lies_inside(const fs::path& inner, const fs::path& outer) {
  auto a = inner.begin();
  for (auto b = outer.begin(); b != outer.end(); ++b, ++a) {
    if (a == inner.end() || *a != *b) return false;
  }
  return true;
}

Result<nlohmann::json> read_json_file(const fs::path& path) {
  auto text = read_utf8_file(path);
  if (!text) return fail(text.error());
  return parse_json_text(*text);
}

// Replaces a packaged asset's relative `src` by a data URL of the file.
Status inline_asset(nlohmann::json& asset, const fs::path& game_dir) {
  const std::string src = asset.at("src").get<std::string>();
  if (src.size() > 4 && src.rfind("data:", 0) == 0) return ok_status();
  // An empty `src` names no file: the export leaves it on every script (its
  // code travels in `compiledSource`) and on assets without content.
  if (src.empty()) return ok_status();
  const std::string invalid = "Invalid portable asset path: " + quoted_path_text(src);
  const std::string relative = src.rfind("./", 0) == 0 ? src.substr(2) : src;
  if (!plain_relative(fs::path(relative))) return fail(invalid);
  std::error_code ec;
  const fs::path file = fs::canonical(game_dir / relative, ec);
  if (ec) return fail(ec.message() + ": " + quoted_path(game_dir / relative));
  // A symbolic link inside the folder may still lead out of it.
  if (!lies_inside(file, game_dir)) return fail(invalid);
  auto bytes = read_file_bytes(file);
  if (!bytes) return fail(bytes.error());
  if (!asset.is_object()) return fail(kInvalidAssetMetadataMessage);
  const auto mime = asset.find("mimeType");
  const std::string media_type =
      mime != asset.end() && mime->is_string() ? mime->get<std::string>() : "application/octet-stream";
  asset["src"] = "data:" + media_type + ";base64," + encode_base64(*bytes);
  return ok_status();
}

}  // namespace

std::optional<fs::path> portable_game_directory(const fs::path& executable_path) {
  if (executable_path.empty() || !executable_path.has_parent_path()) return std::nullopt;
  const fs::path dir = executable_path.parent_path() / "game";
  std::error_code ec;
  if (fs::is_regular_file(dir / "project.json", ec) && fs::is_regular_file(dir / "build-config.json", ec)) {
    return dir;
  }
  return std::nullopt;
}

Result<std::optional<nlohmann::json>> load_portable_game(const fs::path& executable_path) {
  const auto dir = portable_game_directory(executable_path);
  if (!dir) return std::optional<nlohmann::json>{};
  auto project = read_json_file(*dir / "project.json");
  if (!project) return fail(project.error());
  if (auto valid = validate_project(*project); !valid) return fail(valid.error());
  std::error_code ec;
  const fs::path game_dir = fs::canonical(*dir, ec);
  if (ec) return fail(ec.message() + ": " + quoted_path(*dir));

  auto assets = project->find("assets");
  if (assets != project->end() && assets->is_array()) {
    for (auto& asset : *assets) {
      if (!asset.is_object() || !asset.contains("src") || !asset.at("src").is_string()) continue;
      if (auto inlined = inline_asset(asset, game_dir); !inlined) return fail(inlined.error());
    }
  }
  auto options = read_json_file(*dir / "build-config.json");
  if (!options) return fail(options.error());
  return std::optional<nlohmann::json>(
      nlohmann::json{{"buildOptions", std::move(*options)}, {"project", std::move(*project)}});
}

}  // namespace velto
