#include "core/project_assets.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/asset_content.h"
#include "core/asset_paths.h"
#include "core/atomic_write.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/utf8.h"

namespace velto {
namespace {

using nlohmann::json;

inline constexpr const char* kAssetsMissing = "Project assets are missing";
inline constexpr const char* kInvalidAssetMetadata = "Invalid asset metadata";
inline constexpr const char* kLinkedAssetWriteMessage = "Refusing to write an asset through a symbolic link: ";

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

bool is_link(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
}

// True when the file at `path` already holds exactly `bytes`: same size
// first, then the same content, so that unchanged assets are not rewritten.
bool holds_bytes(const std::filesystem::path& path, std::string_view bytes) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error || size != bytes.size()) return false;
  auto current = read_file_bytes(path);
  return current && *current == bytes;
}

// Writes `bytes` whole (never a cut-short file, even when the save is ended
// half-way), unless the file already holds them. A link is never written
// through: its target may be a file the project does not own. The folder is
// synced by the caller once all assets are written; `renamed` tells it that
// this folder needs it.
Status store_bytes(const std::filesystem::path& target, const std::string& relative, std::string_view bytes,
                   bool& renamed) {
  if (holds_bytes(target, bytes)) return ok_status();
  if (is_link(target)) return fail(kLinkedAssetWriteMessage + quoted_path_text(relative));
  auto wrote = atomic_write(target, bytes, FolderSync::by_caller);
  renamed = static_cast<bool>(wrote);
  return wrote;
}

// One save's file name for every file-backed asset: existing `sourcePath`s
// stay as they are unless an earlier asset (or the project file itself)
// already has that name; new files get "assets/<safe name>", made unique.
std::vector<std::string> assign_file_names(const std::filesystem::path& project_file, const json& assets) {
  std::set<std::string> taken{folded_file_name(project_file.filename().string())};
  std::vector<std::string> names(assets.size());
  std::vector<bool> fresh(assets.size(), false);
  for (size_t i = 0; i < assets.size(); ++i) {
    if (!is_file_backed_asset_type(asset_type(assets[i]))) continue;
    const auto given = text_source_path(assets[i]);
    const std::string normal =
        given ? std::filesystem::path(*given).lexically_normal().generic_string() : std::string();
    if (!given || given->empty() || !taken.insert(folded_file_name(normal)).second) {
      fresh[i] = true;
      continue;
    }
    names[i] = *given;
  }
  for (size_t i = 0; i < assets.size(); ++i) {
    if (fresh[i]) names[i] = claim_unique_name("assets/" + safe_asset_file_name(assets[i]), taken);
  }
  return names;
}

// Stores one asset's file; `written_folder` receives the folder a new file was renamed into.
Status store_one(const std::filesystem::path& project_file, json& asset, const std::string& relative,
                 std::optional<std::filesystem::path>& written_folder) {
  const auto given = text_source_path(asset);
  const bool existing = given && *given == relative;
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
      bool renamed = false;
      auto wrote = store_bytes(*target, relative, **bytes, renamed);
      if (renamed) written_folder = target->parent_path();
      if (!wrote) return wrote;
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

// At most this many asset files are written at once. Each write ends with a flush to disk;
// flushes of different files overlap instead of queuing one behind the other.
constexpr size_t kAssetWriters = 8;

// Writes the listed assets' files, each on one of a few threads (every asset has its own file
// name in a save, so the writes are independent, and each touches only its own record). Every
// folder a file was renamed into is synced once at the end, before the save goes on to the
// project file that names those files. The failure reported is the one of the earliest asset in
// the list, as a sequential save would.
Status store_in_parallel(const std::filesystem::path& project_file, json& assets, const std::vector<std::string>& names,
                         const std::vector<size_t>& indices) {
  std::vector<std::optional<std::string>> errors(indices.size());
  std::vector<std::optional<std::filesystem::path>> written_folders(indices.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t k = next++; k < indices.size(); k = next++) {
      const size_t i = indices[k];
      if (auto done = store_one(project_file, assets[i], names[i], written_folders[k]); !done) errors[k] = done.error();
    }
  };
  {
    std::vector<std::jthread> helpers;
    const size_t count = std::min(kAssetWriters, indices.size());
    for (size_t t = 1; t < count; ++t) helpers.emplace_back(work);
    work();
  }
  std::set<std::filesystem::path> folders;
  for (const auto& folder : written_folders) {
    if (folder) folders.insert(*folder);
  }
  for (const auto& folder : folders) sync_folder(folder);
  for (const auto& error : errors) {
    if (error) return fail(*error);
  }
  return ok_status();
}

json* assets_array(json& document) {
  if (!document.is_object()) return nullptr;
  auto found = document.find("assets");
  return found != document.end() && found->is_array() ? &*found : nullptr;
}

}  // namespace

std::string asset_changed_on_disk_message(const std::string& relative) {
  return "Asset source changed on disk: " + quoted_path_text(relative) + ". Reimport external assets before saving.";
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
  const std::vector<std::string> names = assign_file_names(project_file, *assets);
  // Temporary files of an earlier save that was ended half-way go first.
  std::set<std::filesystem::path> cleaned;
  const auto clean = [&](const std::filesystem::path& dir) {
    if (cleaned.insert(dir).second) remove_stale_temporary_files(dir);
  };
  clean(project_file.parent_path());
  std::vector<size_t> file_backed;
  for (size_t i = 0; i < assets->size(); ++i) {
    if (!is_file_backed_asset_type(asset_type((*assets)[i]))) continue;
    if (auto target = resolve_asset_source(project_file, names[i])) clean(target->parent_path());
    file_backed.push_back(i);
  }
  return store_in_parallel(project_file, *assets, names, file_backed);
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
