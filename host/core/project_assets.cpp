#include "core/project_assets.h"

#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/asset_content.h"
#include "core/asset_paths.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/utf8.h"

namespace velto {
namespace {

using nlohmann::json;

inline constexpr const char* kAssetsMissing = "Project assets are missing";
inline constexpr const char* kInvalidAssetMetadata = "Invalid asset metadata";

std::optional<std::string> text_source_path(const json& asset) {
  if (!asset.is_object()) return std::nullopt;
  auto found = asset.find("sourcePath");
  if (found == asset.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

void mark_missing(json& asset) {
  asset["src"] = "";
  asset["sourceChanged"] = false;
  asset["missing"] = true;
}

// Sets the content fields of `asset` from the file's bytes. With `keep_src`,
// `src` already is the data URL that encoding would give and stays as it is.
Status refresh_from_content(json& asset, std::string bytes, int64_t current, bool changed, bool keep_src) {
  const bool text = is_text_asset_type(asset_type(asset));
  if (text) {
    if (auto problem = utf8_error(bytes)) return fail(*problem);
  }
  if (!keep_src) asset["src"] = data_url(asset_media_type(asset), bytes);
  asset["size"] = bytes.size();
  asset["sourceModifiedAt"] = current;
  asset["sourceChanged"] = changed;
  asset["missing"] = false;
  if (text) asset["sourceText"] = std::move(bytes);
  return ok_status();
}

bool file_exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// True when `src` is already the data URL that encoding the bytes decoded
// from it gives: the same media type, and (decoding being canonical) the same
// base64 text.
bool src_is_reencoding(const json& asset, bool decoded_from_base64_src) {
  if (!decoded_from_base64_src) return false;
  const auto& src = asset.at("src").get_ref<const std::string&>();
  const std::string header = "data:" + asset_media_type(asset) + ";base64,";
  return src.compare(0, header.size(), header) == 0;
}

bool decodes_from_src(const json& asset) {
  // asset_source_bytes prefers sourceText for text types.
  if (is_text_asset_type(asset_type(asset))) {
    auto text = asset.find("sourceText");
    if (text != asset.end() && text->is_string()) return false;
  }
  auto src = asset.find("src");
  if (src == asset.end() || !src->is_string()) return false;
  const auto& url = src->get_ref<const std::string&>();
  const size_t comma = url.find(',');
  return url.rfind("data:", 0) == 0 && comma != std::string::npos && comma >= 7 &&
         url.compare(comma - 7, 7, ";base64") == 0;
}

Status store_one(const std::filesystem::path& project_file, json& asset) {
  const auto given = text_source_path(asset);
  const bool existing = given && !given->empty();
  const std::string relative = existing ? *given : "assets/" + safe_asset_file_name(asset);
  auto target = resolve_asset_source(project_file, relative);
  if (!target) return fail(target.error());
  const bool flagged = asset.contains("missing") && asset["missing"].is_boolean() && asset["missing"].get<bool>();
  const bool text = is_text_asset_type(asset_type(asset));
  const bool present = file_exists(*target);

  bool write = false;
  if (existing && present) {
    const int64_t stored = stored_modified_millis(asset);
    auto current = file_modified_millis(*target);
    if (!current) return fail(current.error());
    if (flagged || (stored != 0 && stored / 1000 != *current / 1000))
      return fail(asset_changed_on_disk_message(relative));
    write = true;
  } else if (!flagged) {
    write = true;
  } else {
    write = text && asset.contains("sourceText") && asset["sourceText"].is_string();
  }

  std::optional<std::string> written;
  bool from_base64_src = false;
  if (write) {
    auto bytes = asset_source_bytes(asset);
    if (!bytes) return fail(bytes.error());
    if (bytes->has_value()) {
      from_base64_src = decodes_from_src(asset);
      if (auto made = create_folders(target->parent_path()); !made) return made;
      if (auto wrote = write_file_bytes(*target, **bytes); !wrote) return wrote;
      written = std::move(**bytes);
    }
  }
  asset["sourcePath"] = relative;

  if (!file_exists(*target)) {
    mark_missing(asset);
    return ok_status();
  }
  auto current = file_modified_millis(*target);
  if (!current) return fail(current.error());
  if (written) {
    const bool keep_src = src_is_reencoding(asset, from_base64_src);
    return refresh_from_content(asset, std::move(*written), *current, false, keep_src);
  }
  auto bytes = read_file_bytes(*target);
  if (!bytes) return fail(bytes.error());
  return refresh_from_content(asset, std::move(bytes).value(), *current, false, false);
}

Status hydrate_one(const std::filesystem::path& project_file, json& asset, const std::string& source_path) {
  auto target = resolve_asset_source(project_file, source_path);
  if (!target) return fail(target.error());
  const int64_t stored = stored_modified_millis(asset);
  bool not_found = false;
  auto bytes = read_file_bytes(*target, &not_found);
  if (!bytes) {
    if (!not_found) return fail(bytes.error());
    mark_missing(asset);
    return ok_status();
  }
  auto current = file_modified_millis(*target);
  if (!current) return fail(current.error());
  const bool changed = stored != 0 && stored / 1000 != *current / 1000;
  return refresh_from_content(asset, std::move(bytes).value(), *current, changed, false);
}

json* assets_array(json& document) {
  if (!document.is_object()) return nullptr;
  auto found = document.find("assets");
  return found != document.end() && found->is_array() ? &*found : nullptr;
}

}  // namespace

std::string asset_changed_on_disk_message(const std::string& relative) {
  return "Asset source changed on disk: " + relative + ". Reimport external assets before saving.";
}

Status hydrate_project_assets(const std::filesystem::path& project_file, json& document) {
  json* assets = assets_array(document);
  if (!assets) return fail(kAssetsMissing);
  for (auto& asset : *assets) {
    const auto source_path = text_source_path(asset);
    if (!source_path) continue;
    if (auto done = hydrate_one(project_file, asset, *source_path); !done) return done;
  }
  return ok_status();
}

Status store_project_assets(const std::filesystem::path& project_file, json& document) {
  json* assets = assets_array(document);
  if (!assets) return fail(kAssetsMissing);
  for (auto& asset : *assets) {
    if (!is_file_backed_asset_type(asset_type(asset))) continue;
    if (auto done = store_one(project_file, asset); !done) return done;
  }
  return ok_status();
}

Status to_file_form(json& document) {
  json* assets = assets_array(document);
  if (!assets) return fail(kAssetsMissing);
  for (auto& asset : *assets) {
    if (!asset.is_object()) return fail(kInvalidAssetMetadata);
  }
  for (auto& asset : *assets) {
    if (text_source_path(asset)) {
      asset["src"] = "";
      if (is_text_asset_type(asset_type(asset))) asset.erase("sourceText");
    }
    asset.erase("sourceChanged");
    asset.erase("missing");
  }
  return ok_status();
}

Result<std::string> file_form_text(json& document) {
  json* assets = assets_array(document);
  if (!assets) return fail(kAssetsMissing);
  for (const auto& asset : *assets) {
    if (!asset.is_object()) return fail(kInvalidAssetMetadata);
  }
  // Move the left-out members aside, write, then put them back.
  struct Stashed {
    json* asset;
    std::string key;
    std::optional<json> value;  // none: the member was absent and is removed again
  };
  std::vector<Stashed> stash;
  const auto set_aside = [&](json& asset, const char* key) {
    auto found = asset.find(key);
    if (found == asset.end()) {
      stash.push_back({&asset, key, std::nullopt});
      return;
    }
    stash.push_back({&asset, key, std::move(*found)});
    asset.erase(key);
  };
  for (auto& asset : *assets) {
    if (text_source_path(asset)) {
      set_aside(asset, "src");
      asset["src"] = "";
      if (is_text_asset_type(asset_type(asset))) set_aside(asset, "sourceText");
    }
    set_aside(asset, "sourceChanged");
    set_aside(asset, "missing");
  }
  std::string text = to_file_text(document);
  for (auto& item : stash) {
    if (item.value) {
      (*item.asset)[item.key] = std::move(*item.value);
    } else {
      item.asset->erase(item.key);
    }
  }
  return text;
}

}  // namespace velto
