// Project files: recognising, reading, validating and handing them to the
// front end.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/commands.h"
#include "core/desktop_state.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kInvalidProjectMessage = "The selected file is not a valid Velto project";
inline constexpr const char* kUnsupportedProjectMessage = "Unsupported Velto project file";
inline constexpr const char* kRelativeProjectPathMessage = "The project path must be absolute";
inline constexpr const char* kEmptyProjectPathMessage = "The project path is empty";
inline constexpr const char* kAssetsMissingMessage = "Project assets are missing";
inline constexpr const char* kInvalidAssetMetadataMessage = "Invalid asset metadata";
inline constexpr const char* kProjectFileOpenedEvent = "velto:project-file-opened";

// Absolute, last component valid UTF-8 ending ".velto", ".velto.json" or ".json".
bool supported_project_path(const std::filesystem::path& path);

// An object whose `schemaVersion` is the integer 1 and whose `scenes` is an array.
Status validate_project(const nlohmann::json& project);

// Reads the whole file; refuses bytes that are not UTF-8 with the decoder's text.
Result<std::string> read_utf8_file(const std::filesystem::path& path);

// Reads, parses, validates and hydrates the project's assets from disk.
Result<nlohmann::json> read_project(const std::filesystem::path& path);

// The path as text with invalid UTF-8 replaced by U+FFFD.
std::string path_text(const std::filesystem::path& path);

OpenedProject opened_project(const std::filesystem::path& path, nlohmann::json document);
// What the opened-file event carries: {path, projectId} (the id null when the
// document has none); the page collects the document with consume_opened_project.
nlohmann::json opened_project_notice(const OpenedProject& opened);
// Takes the project waiting in that member of the state ({path, project}),
// leaving none; null when none waits.
Result<nlohmann::json> take_waiting_project(DesktopState& state,
                                            std::optional<OpenedProject> DesktopStateInner::*waiting);
// The JSON value of `opened`, moving the document instead of copying it.
nlohmann::json opened_project_value(OpenedProject&& opened);

// Canonical absolute path (links resolved, the file must exist); the error is
// the operating system's text, or "The project path is empty".
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path);

// A project handed over by the command line, the operating system or a second
// launch: read it, make it the current and pending project, and emit
// "velto:project-file-opened" to all windows with its notice. Unsupported
// paths are ignored.
Status open_project_from_system(DesktopState& state, const EventEmitter& emit, const std::filesystem::path& path);

// The first argument (program path included) that is a supported project path.
std::optional<std::string> open_project_argument(const std::vector<std::string>& args);

// Command logic, also used by the recent list and the runner.
Result<OpenedProject> open_project_file(DesktopState& state, const std::filesystem::path& project_path);
// Takes the document by value: callers that are done with it move it in, and
// the saved form is made from it in place.
Result<OpenedProject> save_project_file(DesktopState& state, const std::filesystem::path& project_path,
                                        nlohmann::json project);
Result<nlohmann::json> current_project_path(DesktopState& state);
Result<nlohmann::json> consume_opened_project(DesktopState& state);

}  // namespace velto
