// The inline content of asset records (data URLs and source texts) and the
// file times the host compares them by.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.h"

namespace velto {

inline constexpr const char* kInvalidDataUrlMessage = "Invalid asset data URL";
inline constexpr const char* kInvalidPercentEncodingMessage = "Invalid percent-encoded data URL";
inline constexpr const char* kInvalidDigitMessage = "invalid digit found in string";

// "image", "audio", "font", "json", "script", "tilemap", "spritesheet".
bool is_file_backed_asset_type(std::string_view type);
// "json", "script", "tilemap": their file content is `sourceText`.
bool is_text_asset_type(std::string_view type);
// The asset's `type` when it is text, else "".
std::string asset_type(const nlohmann::json& asset);

// The asset's `mimeType` when it is text (even empty), else "application/octet-stream".
std::string asset_media_type(const nlohmann::json& asset);
// "data:<media type>;base64,<content>".
std::string data_url(std::string_view media_type, std::string_view bytes);

// Percent-decodes the text after the comma of a plain data URL.
Result<std::string> percent_decode(std::string_view text);

// The bytes an asset record carries inline: `sourceText` for text types,
// else the decoded `src` data URL; none when there is neither.
Result<std::optional<std::string>> asset_source_bytes(const nlohmann::json& asset);

// Milliseconds since 1970-01-01 UTC (whole seconds × 1000 + whole
// sub-second milliseconds); 0 for times before 1970.
int64_t modified_millis(std::filesystem::file_time_type time);
// The modification time of the file at `path` (links followed).
Result<int64_t> file_modified_millis(const std::filesystem::path& path);

// `sourceModifiedAt` when it is a non-negative integer, else 0.
int64_t stored_modified_millis(const nlohmann::json& asset);

}  // namespace velto
