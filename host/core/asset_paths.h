// Where asset files live beside a project, and names that are safe on disk.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

inline constexpr const char* kInvalidAssetPathPrefix = "Invalid project-relative asset path: ";
inline constexpr const char* kNoParentDirectoryMessage = "The project path has no parent directory";

// Letters, digits, "-", "." and "_" only; hyphen runs collapsed; "." and "-"
// trimmed from both ends; at most 120 characters.
std::string sanitize_asset_name_part(std::string_view text);

// "<sanitised id>-<sanitised name>", with "asset" and "source.bin" standing in
// for missing or empty parts.
std::string safe_asset_file_name(const nlohmann::json& asset);

// The form in which two file names count as the same one: ASCII case folded,
// as macOS folders compare them.
std::string folded_file_name(std::string_view name);

// `name` when no name in `taken` has its folded form, else the first free
// "<stem>-2<extension>", "<stem>-3<extension>", ...; the result is added to
// `taken` (folded).
std::string claim_unique_name(const std::string& name, std::set<std::string>& taken);

// The absolute path of `relative` inside the project file's folder. Refuses
// absolute paths, "." or ".." parts, and anything that reaches outside the
// folder through a symbolic link; the returned path is not canonicalised. A
// dangling link inside the folder resolves (reading it finds no file).
Result<std::filesystem::path> resolve_asset_source(const std::filesystem::path& project_file,
                                                   std::string_view relative);

}  // namespace velto
