/*
 * Exports a project as a macOS app by copying the bundle the host itself runs from, putting the
 * game's data into the copy, renaming it and signing it. The export first checks the request, the
 * template and the target, then builds in a staging folder and swaps that into place; when filling
 * or swapping fails, the staging folder is discarded. Preparing a project yields cleaned JSON and
 * the asset bytes in memory, which the export and write_portable_project both write out. The text
 * helpers derive the folder name, the bundle name and the Info.plist values from the app name.
 */
#include "core/portable_export.h"

#include <optional>
#include <set>

#include "core/asset_content.h"
#include "core/asset_paths.h"
#include "core/atomic_write.h"
#include "core/build_pipeline.h"
#include "core/child_process.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/managed_build_dir.h"
#include "core/project_files.h"
#include "core/utf8.h"
#include "core/white_space.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// A path need not be valid UTF-8, and nlohmann throws when it dumps an ill-formed string, so paths
// are cleaned before they go into a record.
std::string text_of(const fs::path& path) {
  return lossy_utf8(path.string());
}

// Decodes UTF-8 into at most `limit` code points; ill-formed bytes count as
// U+FFFD each, so no more than 4 bytes per code point are ever read.
std::u32string code_points(std::string_view text, size_t limit = std::u32string::npos) {
  std::u32string out;
  // The slice may cut a character, but never one that counts. With a limit of 2, 8 bytes are kept,
  // and a character cut at their end has at least two whole ones before it.
  const std::string clean = lossy_utf8(limit == std::u32string::npos ? text : text.substr(0, limit * 4));
  for (size_t i = 0; i < clean.size() && out.size() < limit;) {
    const auto lead = static_cast<unsigned char>(clean[i]);
    // The lead byte gives the length and the high bits. E2 84 AA has length 3 and gives 0x2000 +
    // 0x100 + 0x2A = U+212A. Reading the following bytes without a bounds check relies on the
    // cleaned text being well formed.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
    out.push_back(code);
    i += length;
  }
  return out;
}

// The inverse of code_points: U+00E9 becomes C3 A9. Values are not checked, so they have to be
// real code points, as code_points delivers them.
std::string utf8_of(const std::u32string& points) {
  std::string out;
  for (const char32_t c : points) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Full Unicode lower-casing as far as the slug can see it. Every non-ASCII
// result becomes a separator anyway, so only mappings that end in ASCII
// letters matter: A-Z, KELVIN SIGN (to "k") and CAPITAL I WITH DOT ABOVE,
// whose full mapping is "i" followed by COMBINING DOT ABOVE.
std::u32string lower_case_for_slug(const std::u32string& points) {
  std::u32string out;
  for (const char32_t c : points) {
    if (c >= U'A' && c <= U'Z') {
      out.push_back(c - U'A' + U'a');
    } else if (c == 0x212A) {
      out.push_back(U'k');
    } else if (c == 0x0130) {
      out.push_back(U'i');
      // The slug turns this mark into a separator, so a name that starts with U+0130 followed by
      // "stanbul" gives "i-stanbul".
      out.push_back(0x0307);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// A non-object, an absent key and a value of another type all read as empty text, so callers need
// no checks of their own.
std::string member_text(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string asset_display_name(const nlohmann::json& asset) {
  if (asset.is_object()) {
    const auto name = asset.find("name");
    if (name != asset.end() && name->is_string()) return name->get<std::string>();
  }
  return "asset";
}

// Only a real boolean counts; 1 or "true" reads as false.
bool member_is_true(const nlohmann::json& asset, const char* key) {
  if (!asset.is_object()) return false;
  const auto found = asset.find(key);
  return found != asset.end() && found->is_boolean() && found->get<bool>();
}

bool is_script(const nlohmann::json& asset) {
  return member_text(asset, "type") == "script";
}

// Needs non-empty compiled source and an empty diagnostics list. One entry of any kind blocks the
// build, while an absent list counts as no errors.
bool script_ready(const nlohmann::json& asset) {
  const auto compiled = asset.find("compiledSource");
  if (compiled == asset.end() || !compiled->is_string() || compiled->get_ref<const std::string&>().empty()) {
    return false;
  }
  const auto diagnostics = asset.find("diagnostics");
  return diagnostics == asset.end() || !diagnostics->is_array() || diagnostics->empty();
}

}  // namespace

// Stops at the first asset that stands in the way; for a script, a missing source is reported
// before an outside change, and that before errors. A project without an asset list passes here
// and is refused by prepare_portable_project.
Status check_assets_packable(const nlohmann::json& project) {
  const auto assets = project.find("assets");
  if (assets == project.end() || !assets->is_array()) return ok_status();
  for (const auto& asset : *assets) {
    const auto name = asset_display_name(asset);
    if (member_is_true(asset, "missing")) return fail("Cannot build while asset source files are missing: " + name);
    if (!is_script(asset)) continue;
    if (member_is_true(asset, "sourceChanged")) {
      return fail("Cannot build script changed outside the editor: " + name + ". Reimport and save the project first.");
    }
    if (!script_ready(asset)) return fail("Cannot build while script has errors: " + name);
  }
  return ok_status();
}

namespace {

Result<fs::path> template_bundle(const fs::path& executable) {
  if (executable.empty()) return fail("The path of the running executable is unknown");
  // Climbs from a path like /Applications/Velto.app/Contents/MacOS/Velto to the nearest folder
  // ending in .app. The root is its own parent and a relative path runs out into an empty one;
  // either ends the loop.
  for (fs::path at = executable;; at = at.parent_path()) {
    if (at.extension() == ".app") return at;
    if (at == at.parent_path() || at.empty()) break;
  }
  return fail("Portable macOS export must run from the packaged Velto.app");
}

Status ensure_output_directory(const std::string& output) {
  std::error_code ec;
  const fs::path dir(output);
  const auto metadata = fs::status(dir, ec);
  if (ec || metadata.type() == fs::file_type::not_found) {
    fs::create_directories(dir, ec);
    if (ec) return fail(ec.message());
  }
  // Also catches a regular file at that path, which the step above leaves alone.
  if (!fs::is_directory(dir, ec)) return fail("Build output path is not a directory: " + quoted_path_text(output));
  return ok_status();
}

// Looks for what later steps rely on: the folder that receives the game's data and the property
// list that rename_bundle edits.
Status check_template(const fs::path& bundle) {
  std::error_code ec;
  if (!fs::is_directory(bundle / "Contents" / "MacOS", ec) ||
      !fs::is_regular_file(bundle / "Contents" / "Info.plist", ec)) {
    return fail("Invalid macOS app template: " + quoted_path(bundle));
  }
  return ok_status();
}

Status rename_bundle(const fs::path& plist_path, const std::string& app_name, const std::string& slug) {
  auto text = read_file_bytes(plist_path);
  if (!text) return fail(text.error());
  std::string plist = *text;
  const std::pair<const char*, std::string> values[] = {
      {"CFBundleDisplayName", app_name},
      {"CFBundleName", app_name},
      {"CFBundleIdentifier", kGameBundleIdentifierPrefix + slug},
      {"LSApplicationCategoryType", "public.app-category.games"},
  };
  // The replacements happen in memory and are written once at the end, so a missing key leaves the
  // file as it was.
  for (const auto& [key, value] : values) {
    auto replaced = replace_plist_string(plist, key, value);
    if (!replaced) return fail(replaced.error());
    plist = std::move(*replaced);
  }
  return write_file_bytes(plist_path, plist);
}

}  // namespace

nlohmann::json portable_build_config(const nlohmann::json& options) {
  if (!options.is_object()) return options;
  nlohmann::json config = options;
  // The folder the user chose belongs to this export and does not travel with the game.
  config.erase("outputDirectory");
  config["portable"] = true;
  return config;
}

Result<PreparedGameData> prepare_portable_project(const nlohmann::json& project) {
  if (auto checked = check_assets_packable(project); !checked) return fail(checked.error());
  // Works on a copy, so the caller's project keeps its source paths and script texts.
  PreparedGameData out{project, {}};
  auto assets = out.project.find("assets");
  if (assets == out.project.end() || !assets->is_array()) return fail("Project assets are missing");
  std::set<std::string> taken;
  for (auto& asset : *assets) {
    const bool script = is_script(asset);
    std::optional<std::string> bytes;
    if (!script) {
      // Read while the asset still has its original src and sourcePath; both are replaced or
      // erased further down.
      auto source = asset_source_bytes(asset);
      if (!source) return fail(source.error());
      bytes = std::move(*source);
    }
    // Erasing by key throws on anything but an object, so others are refused first.
    if (!asset.is_object()) return fail("Invalid asset metadata");
    for (const char* key : {"sourcePath", "sourceModifiedAt", "sourceChanged", "missing"}) asset.erase(key);
    if (script) {
      // A script travels inside the project JSON as its compiledSource, which the check above
      // found to be non-empty. It therefore gets no file and no path.
      asset["src"] = "";
      for (const char* key : {"sourceText", "sourceMap", "diagnostics"}) asset.erase(key);
    } else if (bytes) {
      // The set lives across the loop, so that two assets called hero.png do not end up in one
      // file.
      std::string file_name = claim_unique_name(safe_asset_file_name(asset), taken);
      // Relative to the game folder, and matching the place where write_prepared_game_data puts
      // the files.
      asset["src"] = "./assets/game/" + file_name;
      out.files.emplace_back(std::move(file_name), std::move(*bytes));
    }
  }
  return out;
}

namespace {

Result<std::size_t> write_prepared_game_data(const PreparedGameData& prepared, const fs::path& game_dir) {
  const fs::path asset_dir = game_dir / "assets" / "game";
  if (auto created = create_folders(asset_dir); !created) return fail(created.error());
  for (const auto& [file_name, bytes] : prepared.files) {
    if (auto written = write_file_bytes(asset_dir / file_name, bytes); !written) return fail(written.error());
  }
  // Counts assets, not files: two images and a script give 3 although two files were written. The
  // member exists, because preparing a project without an asset list fails.
  return prepared.project.at("assets").size();
}

// Steps 10 to 17 of the export, inside the staging folder.
Status fill_bundle(const fs::path& bundle, const fs::path& app, const PreparedGameData& prepared,
                   const nlohmann::json& options, const std::string& app_name, const std::string& slug,
                   const fs::path& signer) {
  // The copy comes first, as the steps after it add to or edit what it brings.
  if (auto copied = copy_directory_recursive(bundle, app); !copied) return copied;
  std::error_code ec;
  // The template's signature covers its old content and would no longer match the changed bundle.
  const fs::path old_signature = app / "Contents" / "_CodeSignature";
  if (fs::exists(fs::symlink_status(old_signature, ec))) {
    fs::remove_all(old_signature, ec);
    if (ec) return fail(ec.message());
  }
  const fs::path game_dir = app / "Contents" / "MacOS" / "game";
  if (auto written = write_prepared_game_data(prepared, game_dir); !written) return fail(written.error());
  if (auto written = atomic_write(game_dir / "project.json", to_file_text(prepared.project)); !written) return written;
  if (auto written = atomic_write(game_dir / "build-config.json", to_file_text(portable_build_config(options)));
      !written) {
    return written;
  }
  if (auto renamed = rename_bundle(app / "Contents" / "Info.plist", app_name, slug); !renamed) return renamed;
  // Has to stay the last step, because a file changed after signing would break the signature.
  return sign_portable_macos_app(app, signer);
}

}  // namespace

// Writes the asset files only; the cleaned project goes back to the caller, who gets no
// project.json from here.
Result<PortableProject> write_portable_project(const nlohmann::json& project, const fs::path& game_dir) {
  auto prepared = prepare_portable_project(project);
  if (!prepared) return fail(prepared.error());
  auto count = write_prepared_game_data(*prepared, game_dir);
  if (!count) return fail(count.error());
  return PortableProject{std::move(prepared->project), *count};
}

Result<nlohmann::json> export_portable_macos_app(const HostEnvironment& env, const fs::path& signer,
                                                 const nlohmann::json& request) {
  auto bundle = template_bundle(env.executable_path);
  if (!bundle) return fail(bundle.error());
  if (!request.is_object() || !request.contains("project")) return fail("Build project is missing");
  const nlohmann::json& project = request.at("project");
  if (auto valid = validate_project(project); !valid) return fail(valid.error());
  if (!request.contains("options")) return fail("Build options are missing");
  const nlohmann::json& options = request.at("options");
  // Options that are not an object read as empty text here, and are refused as if no folder had
  // been chosen.
  const std::string output = member_text(options, "outputDirectory");
  // Trimmed for this test only; the path is used as given.
  if (trim_white_space(output).empty()) return fail("Choose a build output directory");
  if (auto ready = ensure_output_directory(output); !ready) return fail(ready.error());
  if (auto checked = check_template(*bundle); !checked) return fail(checked.error());

  const std::string app_name = effective_app_name(options, project);
  const std::string slug = portable_slug(app_name);
  // With the app name "My Game!" and the output /out, the folder is /out/my-game-macos and the
  // bundle inside it is "My Game!.app".
  const fs::path build_folder = fs::path(output) / (slug + "-macos");
  // Everything that can refuse the build does so before the output changes.
  if (auto inside = check_outside_sources(build_folder, {*bundle}); !inside) return fail(inside.error());
  if (auto managed = check_managed_build_directory(build_folder); !managed) return fail(managed.error());
  // Asset bytes are read now, so an unreadable source ends the export while an earlier build is
  // still in place.
  auto prepared = prepare_portable_project(project);
  if (!prepared) return fail(prepared.error());

  auto staging = create_staging_build_directory(build_folder);
  if (!staging) return fail(staging.error());
  const std::string bundle_name = portable_executable_name(app_name) + ".app";
  auto filled = fill_bundle(*bundle, *staging / bundle_name, *prepared, options, app_name, slug, signer);
  // Either step leaves its failure in the same variable, so one clean-up serves both.
  if (filled) filled = swap_in_build_directory(*staging, build_folder);
  if (!filled) {
    discard_staging_build_directory(*staging);
    return fail(filled.error());
  }
  // The paths name the final folder, since the staging folder has been renamed to it.
  return nlohmann::json{{"artifactPaths", nlohmann::json::array({text_of(build_folder / bundle_name)})},
                        {"includedAssetCount", prepared->project.at("assets").size()},
                        {"outputPath", text_of(build_folder)},
                        {"target", "macos"}};
}

std::string portable_slug(const std::string& text) {
  std::string out;
  // A run of other characters gives one hyphen, and none at the start: "Äpfel & Birnen 2" becomes
  // "pfel-birnen-2". Only the first kAppNameLimit code points are looked at.
  bool separated = false;
  for (const char32_t c : lower_case_for_slug(code_points(text, kAppNameLimit))) {
    const bool ascii_alnum = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
    if (ascii_alnum) {
      out.push_back(static_cast<char>(c));
      separated = false;
    } else if (!out.empty() && !separated) {
      out.push_back('-');
      separated = true;
    }
  }
  while (!out.empty() && out.back() == '-') out.pop_back();
  // Empty when the text had no ASCII letter or digit in that range, as with a name in Japanese
  // script.
  return out.empty() ? "velto-game" : out;
}

// Unlike the slug, this keeps case, inner spaces and non-ASCII letters, as the result is the name
// the user sees.
std::string portable_executable_name(const std::string& text) {
  std::u32string points = code_points(text);
  for (char32_t& c : points) {
    // 127 to 159 are DEL and the C1 control characters.
    const bool control = c < 32 || (c >= 127 && c <= 159);
    if (control || std::u32string_view(U"\"*/:<>?\\|").find(c) != std::u32string_view::npos) c = U'-';
  }
  // A leading dot would hide the bundle. "..A/B. " becomes "A-B": the slash is replaced first,
  // then both ends are trimmed.
  const auto trimmed = [](char32_t c) { return c == U' ' || c == U'.'; };
  size_t first = 0;
  while (first < points.size() && trimmed(points[first])) ++first;
  size_t last = points.size();
  while (last > first && trimmed(points[last - 1])) --last;
  if (first == last) return "Velto Game";
  // Counted in code points, so the cut cannot split a UTF-8 sequence.
  return utf8_of(points.substr(first, std::min<size_t>(last - first, 100)));
}

Status copy_directory_recursive(const fs::path& source, const fs::path& destination) {
  std::error_code ec;
  fs::create_directories(destination, ec);
  if (ec) return fail(ec.message());
  fs::directory_iterator entries(source, ec);
  if (ec) return fail(ec.message() + ": " + text_of(source));
  for (const auto& entry : entries) {
    const fs::path target = destination / entry.path().filename();
    // Looks at the entry itself and not at what it points to. Links are copied as links, which
    // framework folders inside a macOS bundle depend on.
    const auto status = entry.symlink_status(ec);
    if (ec) return fail(ec.message() + ": " + text_of(entry.path()));
    if (fs::is_symlink(status)) {
      const auto link_target = fs::read_symlink(entry.path(), ec);
      if (ec) return fail(ec.message() + ": " + text_of(entry.path()));
      fs::create_symlink(link_target, target, ec);
    } else if (fs::is_directory(status)) {
      if (auto copied = copy_directory_recursive(entry.path(), target); !copied) return copied;
      // Set once the content is in, because a read-only mode set earlier would stop files from
      // being created in the folder.
      fs::permissions(target, status.permissions(), fs::perm_options::replace, ec);
    } else {
      fs::copy_file(entry.path(), target, fs::copy_options::overwrite_existing, ec);
      // Carries the executable bit over. It runs only after a successful copy, as it would
      // otherwise overwrite the copy's error.
      if (!ec) fs::permissions(target, status.permissions(), fs::perm_options::replace, ec);
    }
    if (ec) return fail(ec.message() + ": " + text_of(target));
  }
  return ok_status();
}

// A plain text search that takes the first string element after the key, so it needs a property
// list in XML form. The key is matched with its tags, which keeps CFBundleName from matching
// inside a longer key.
Result<std::string> replace_plist_string(const std::string& text, const std::string& key, const std::string& value) {
  const std::string key_element = "<key>" + key + "</key>";
  const auto key_at = text.find(key_element);
  if (key_at == std::string::npos) return fail("macOS app template is missing " + key);
  const auto open_at = text.find("<string>", key_at + key_element.size());
  if (open_at == std::string::npos) return fail("macOS app template has an invalid " + key);
  const auto value_at = open_at + std::string_view("<string>").size();
  const auto close_at = text.find("</string>", value_at);
  if (close_at == std::string::npos) return fail("macOS app template has an invalid " + key);

  // The value lands in XML, so "R&D" has to be written as "R&amp;D".
  std::string escaped;
  for (const char c : value) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped.push_back(c);
    }
  }
  // Only the text between the tags is exchanged; the rest of the file stays byte for byte.
  return text.substr(0, value_at) + escaped + text.substr(close_at);
}

// The identity "-" asks codesign for an ad-hoc signature, which needs no certificate. --force
// replaces signatures already there, --deep covers nested code, and --timestamp=none keeps it from
// asking a timestamp server.
Status sign_portable_macos_app(const fs::path& bundle, const fs::path& signer) {
  // Signing a bundle takes seconds; one that hangs must not hold the build.
  auto outcome = run_program(signer.string(), {"--force", "--deep", "--sign", "-", "--timestamp=none", bundle.string()},
                             {}, ProgramLimits{std::chrono::minutes(5)});
  if (!outcome) return fail("Could not start the built-in macOS code signer: " + outcome.error());
  // Told apart from an ordinary failure, as a signer that was stopped may have printed nothing to
  // explain it.
  if (outcome->timed_out || outcome->ended_on_quit) {
    return fail("Could not ad-hoc sign the exported macOS app: the code signer was stopped");
  }
  if (!outcome->succeeded()) {
    return fail("Could not ad-hoc sign the exported macOS app: " +
                trim_white_space(lossy_utf8(outcome->standard_error)));
  }
  return ok_status();
}

}  // namespace velto
