// The portable macOS export: a copy of the editor's own application bundle
// with the game data folder beside its executable, renamed in its Info.plist
// and signed ad hoc. The same executable then starts as the game.
#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/commands.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kGameBundleIdentifierPrefix = "dev.velto.game.";

// The whole export of a `BuildRequest`; returns its `BuildResult`. `signer`
// is the code-signing program ("/usr/bin/codesign" on macOS).
Result<nlohmann::json> export_portable_macos_app(const HostEnvironment& env, const std::filesystem::path& signer,
                                                 const nlohmann::json& request);

struct PortableProject {
  nlohmann::json project;  // the rewritten copy
  std::size_t asset_count = 0;
};

// The game data checked and decoded, nothing written yet: the rewritten copy
// of the project and the files it names under assets/game.
struct PreparedGameData {
  nlohmann::json project;
  std::vector<std::pair<std::string, std::string>> files;  // file name, bytes
};

// The longest application name, in characters, that names are made from
// (the limit of a bundle name); longer names are cut before any is derived.
inline constexpr std::size_t kAppNameLimit = 100;

// Nothing missing, no script changed on disk, every script compiled cleanly.
Status check_assets_packable(const nlohmann::json& project);

// Everything about the game data that can fail, before the output is
// touched: the packing checks, every asset's bytes decoded and one file name
// per asset (unique within the folder).
Result<PreparedGameData> prepare_portable_project(const nlohmann::json& project);

// Checks that every asset can be packaged, then writes the inline asset
// contents under `game_dir`/assets/game and returns the rewritten copy of the
// project (source links removed, scripts reduced to their compiled code).
Result<PortableProject> write_portable_project(const nlohmann::json& project, const std::filesystem::path& game_dir);

// The build options as stored in build-config.json: `outputDirectory`
// removed, `portable` true. A value that is not an object stays as it is.
nlohmann::json portable_build_config(const nlohmann::json& options);

// Lower-case ASCII letters and digits with single "-" between runs of
// anything else, made from the first `kAppNameLimit` characters; "velto-game"
// when nothing is left.
std::string portable_slug(const std::string& text);

// A name safe as a file name: control and reserved characters become "-",
// spaces and periods trimmed, at most 100 characters; "Velto Game" if empty.
std::string portable_executable_name(const std::string& text);

// Copies a folder tree; symbolic links are recreated with the same target
// text, permission bits are kept.
Status copy_directory_recursive(const std::filesystem::path& source, const std::filesystem::path& destination);

// Replaces the <string> value that follows "<key>KEY</key>", XML-escaped.
Result<std::string> replace_plist_string(const std::string& text, const std::string& key, const std::string& value);

// Ad-hoc signs the bundle with `signer` (--force --deep --sign - --timestamp=none).
Status sign_portable_macos_app(const std::filesystem::path& bundle, const std::filesystem::path& signer);

}  // namespace velto
