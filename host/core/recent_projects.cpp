/*
 * Keeps the recent-projects list in one JSON file, which is read afresh on each use and not
 * cached. Reading is lenient: a missing or broken file counts as an empty list and invalid entries
 * are dropped. Writing rebuilds the whole list with the new entry in front and reports its errors.
 * Opening from the list compares resolved paths, then reads the project and makes it current.
 */
#include "core/recent_projects.h"

#include <chrono>
#include <system_error>

#include "core/app_data.h"
#include "core/atomic_write.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/project_files.h"

namespace velto {
namespace {

using nlohmann::json;

Result<std::filesystem::path> recent_file(const std::filesystem::path& app_data_dir) {
  return app_data_path(app_data_dir, kRecentProjectsFileName);
}

// A given name is used as it is, even an empty one. Otherwise only the last extension is cut off:
// "game.velto" gives "game", but "game.velto.json" gives "game.velto".
std::string entry_name(const RecentProjectIdentity& identity, const std::filesystem::path& canonical) {
  if (identity.name) return *identity.name;
  const std::string stem = path_text(canonical.stem());
  return stem.empty() ? "Untitled project" : stem;
}

// Resolves the entry's path at the time of the comparison, so a link to the same file matches. An
// entry whose file is gone can't be resolved and never matches. Needs an entry that passed
// valid_recent_entry, as `at` and `get` throw otherwise.
bool same_canonical(const json& entry, const std::filesystem::path& canonical) {
  std::error_code error;
  const auto resolved = std::filesystem::canonical(entry.at("path").get<std::string>(), error);
  return !error && resolved == canonical;
}

}  // namespace

bool valid_recent_entry(const json& entry) {
  if (!entry.is_object()) return false;
  auto path = entry.find("path");
  auto name = entry.find("name");
  auto time = entry.find("lastOpenedAt");
  // Optional fields such as `projectId` and `preview` are not checked, so readers must test their
  // type themselves.
  return path != entry.end() && path->is_string() && name != entry.end() && name->is_string() && time != entry.end() &&
         time->is_number();
}

std::vector<json> read_recent_projects(const std::filesystem::path& app_data_dir) {
  std::vector<json> entries;
  auto file = recent_file(app_data_dir);
  if (!file) return entries;
  auto text = read_utf8_file(*file);
  if (!text) return entries;
  auto list = parse_json_text(*text);
  if (!list || !list->is_array()) return entries;
  for (auto& entry : *list) {
    // Counts accepted entries, not those read: with eight in the file and the first two invalid,
    // the other six are all returned.
    if (entries.size() == kMaxRecentProjects) break;
    if (valid_recent_entry(entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

json get_recent_projects(const std::filesystem::path& app_data_dir) {
  json list = json::array();
  for (auto& entry : read_recent_projects(app_data_dir)) {
    auto id = entry.find("projectId");
    if (id == entry.end() || !id->is_string()) {
      // Parses the project file without validating it or loading its assets, since only the `id`
      // is wanted. If reading or parsing fails, the entry stays in the list without a `projectId`.
      auto text = read_utf8_file(entry.at("path").get<std::string>());
      auto document = text ? parse_json_text(*text) : Result<json>(fail(text.error()));
      if (document && document->is_object()) {
        auto found = document->find("id");
        if (found != document->end() && found->is_string()) entry["projectId"] = *found;
      }
    }
    list.push_back(std::move(entry));
  }
  return list;
}

Result<int64_t> now_millis() {
  using namespace std::chrono;
  const auto since_epoch = system_clock::now().time_since_epoch();
  if (since_epoch.count() < 0) return fail("The system clock is set before 1970");
  // Whole seconds and the remainder are converted separately: 1.2349 s gives 1 and 234, together
  // 1234. Fractions of a millisecond are cut off, not rounded.
  const auto seconds = duration_cast<std::chrono::seconds>(since_epoch);
  const auto millis = duration_cast<milliseconds>(since_epoch - seconds);
  return static_cast<int64_t>(seconds.count()) * 1000 + static_cast<int64_t>(millis.count());
}

// Fields that are absent or not text stay empty, and a document that isn't an object gives an
// empty identity, so this can't fail on odd input.
RecentProjectIdentity recent_identity(const json& project) {
  RecentProjectIdentity identity;
  if (!project.is_object()) return identity;
  if (auto id = project.find("id"); id != project.end() && id->is_string()) identity.id = id->get<std::string>();
  if (auto name = project.find("name"); name != project.end() && name->is_string()) {
    identity.name = name->get<std::string>();
  }
  return identity;
}

Status remember_recent_project(const std::filesystem::path& app_data_dir, const std::filesystem::path& project_path,
                               const RecentProjectIdentity& identity, const json& preview) {
  // The file must exist, so a project has to be saved before it can be remembered.
  auto canonical = canonical_path(project_path);
  if (!canonical) return fail(canonical.error());
  auto now = now_millis();
  if (!now) return fail(now.error());

  json entry = json::object();
  entry["path"] = path_text(*canonical);
  entry["name"] = entry_name(identity, *canonical);
  entry["lastOpenedAt"] = *now;
  if (identity.id) entry["projectId"] = *identity.id;
  if (!preview.is_null()) entry["preview"] = preview;

  json list = json::array();
  // The new entry goes in first and takes one of the six places: with six other projects in the
  // file, the first five stay and the last drops out.
  list.push_back(entry);
  for (auto& old : read_recent_projects(app_data_dir)) {
    if (list.size() == kMaxRecentProjects) break;
    // Skips the project's earlier entry, so it moves to the front instead of appearing twice. Both
    // sides are compared as stored text, which remember_recent_project writes from the canonical
    // path.
    if (old.at("path") == entry.at("path")) continue;
    list.push_back(std::move(old));
  }
  auto file = recent_file(app_data_dir);
  if (!file) return fail(file.error());
  return atomic_write(*file, to_file_text(list));
}

// Leaves the list as it is: the order and `lastOpenedAt` change only through
// remember_recent_project.
Result<OpenedProject> open_recent_project(DesktopState& state, const std::filesystem::path& app_data_dir,
                                          const std::filesystem::path& project_path) {
  auto canonical = canonical_path(project_path);
  if (!canonical) return fail(canonical.error());
  bool listed = false;
  for (const auto& entry : read_recent_projects(app_data_dir)) {
    if (same_canonical(entry, *canonical)) {
      listed = true;
      break;
    }
  }
  // Checked before the file is read, so an unlisted path is neither loaded nor made current.
  if (!listed) return fail(kNotRecentMessage);
  auto document = read_project(*canonical);
  if (!document) return fail(document.error());
  auto stored = state.with([&](DesktopStateInner& inner) { inner.project_path = *canonical; });
  if (!stored) return fail(stored.error());
  return opened_project(*canonical, std::move(document).value());
}

}  // namespace velto
