// The recent-projects list: "recent-projects.json" in the application data
// folder, at most six entries, newest first.
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/desktop_state.h"
#include "core/result.h"

namespace velto {

inline constexpr const char* kRecentProjectsFileName = "recent-projects.json";
inline constexpr size_t kMaxRecentProjects = 6;
inline constexpr const char* kNotRecentMessage = "This project is not in the recent projects list";

// An entry counts when `path` and `name` are text and `lastOpenedAt` a number.
bool valid_recent_entry(const nlohmann::json& entry);

// The valid entries of the file, at most six; anything unreadable is an empty list.
std::vector<nlohmann::json> read_recent_projects(const std::filesystem::path& app_data_dir);

// The list with a missing `projectId` filled from each project file (not saved back).
nlohmann::json get_recent_projects(const std::filesystem::path& app_data_dir);

// What the list keeps of a project besides its path: the editor sends these
// few fields, never the whole document again.
struct RecentProjectIdentity {
  std::optional<std::string> id;    // the document's `id`
  std::optional<std::string> name;  // the document's `name`
};

// The identity of a whole document: its text `id` and `name`, where present.
RecentProjectIdentity recent_identity(const nlohmann::json& project);

// Puts the project first in the list (replacing an entry with the same path)
// and writes the list. `preview` is stored when it is not null. Without a
// name the entry is named after the file.
Status remember_recent_project(const std::filesystem::path& app_data_dir, const std::filesystem::path& project_path,
                               const RecentProjectIdentity& identity, const nlohmann::json& preview);

// Opens a project that the list holds (compared by canonical path).
Result<OpenedProject> open_recent_project(DesktopState& state, const std::filesystem::path& app_data_dir,
                                          const std::filesystem::path& project_path);

// Milliseconds since 1970-01-01 UTC now; fails for a clock before 1970.
Result<int64_t> now_millis();

}  // namespace velto
