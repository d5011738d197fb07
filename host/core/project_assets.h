// Asset files beside a project: reading them into the records on open and
// reimport, writing inline content out on save, and the file form of a
// document (inline content left out).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "core/result.h"

namespace velto {

inline constexpr const char* kReimportUnsavedMessage = "Save the project file before reimporting external assets";

// "Asset source changed on disk: <path>. Reimport external assets before saving."
std::string asset_changed_on_disk_message(const std::string& relative);

// Fills every asset that has a text `sourcePath` from its file: `src` (data
// URL), `size`, `sourceModifiedAt`, `sourceChanged`, `missing` and, for text
// types, `sourceText`. A missing file marks the asset missing; other errors fail.
Status hydrate_project_assets(const std::filesystem::path& project_file, nlohmann::json& document);

// The store step of saving: writes every file-backed asset's inline content
// beside the project (new ones under "assets/"), refusing files changed on disk
// since they were read, and refreshes the records from the files.
Status store_project_assets(const std::filesystem::path& project_file, nlohmann::json& document);

// The file form, in place: `src` emptied and text-type `sourceText` removed
// for assets with a `sourcePath`; `sourceChanged` and `missing` removed from all.
Status to_file_form(nlohmann::json& document);

// The project file text of `document` in file form. The document is changed
// only while the text is made and is whole again on return; this spares a
// deep copy of megabytes of data URLs.
Result<std::string> file_form_text(nlohmann::json& document);

}  // namespace velto
