/*
 * Opens and saves project files and keeps the desktop state's record of the current one. Opening
 * resolves the path, then reads, parses and validates the document and fills its asset records
 * from disk; only after all of that succeeds does the state change. Saving writes the asset files
 * first, then the project text, and remembers the resolved path last. A project opened by the
 * system is parked in the state and announced by a small notice, and the receiver then fetches the
 * whole document once.
 */
#include "core/project_files.h"

#include <system_error>
#include <utility>

#include "core/atomic_write.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/project_assets.h"
#include "core/utf8.h"

namespace velto {
namespace {

bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

}  // namespace

// Looks only at the path's text, never at the disk. Suffixes are matched case-sensitively:
// "/a/b.velto" passes, while "b.velto" (relative) and "/a/b.VELTO" do not.
bool supported_project_path(const std::filesystem::path& path) {
  if (!path.is_absolute()) return false;
  const std::string name = path.filename().string();
  if (name.empty() || first_invalid_utf8(name)) return false;
  return ends_with(name, ".velto") || ends_with(name, ".velto.json") || ends_with(name, ".json");
}

// Checks just the version and the scenes array. A missing "assets" array passes here and is
// refused later, by hydration on open or by the check in `save_project_file`.
Status validate_project(const nlohmann::json& project) {
  if (!project.is_object()) return fail(kInvalidProjectMessage);
  auto version = project.find("schemaVersion");
  // Only the integer 1 counts: 1.0 reads as a float and is refused.
  const bool version_one =
      version != project.end() &&
      ((version->is_number_unsigned() && version->get<uint64_t>() == 1) ||
       (version->is_number_integer() && !version->is_number_unsigned() && version->get<int64_t>() == 1));
  auto scenes = project.find("scenes");
  if (!version_one || scenes == project.end() || !scenes->is_array()) return fail(kInvalidProjectMessage);
  return ok_status();
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  auto bytes = read_file_bytes(path);
  if (!bytes) return bytes;
  if (auto problem = utf8_error(*bytes)) return fail(*problem + ": " + quoted_path(path));
  return bytes;
}

Result<nlohmann::json> read_project(const std::filesystem::path& path) {
  auto text = read_utf8_file(path);
  if (!text) return fail(text.error());
  auto document = parse_json_text(*text);
  if (!document) return document;
  if (auto valid = validate_project(*document); !valid) return fail(valid.error());
  // Asset paths are resolved against `path`, so callers pass the canonical one: for a linked
  // project file, assets are looked up beside the link's target.
  if (auto hydrated = hydrate_project_assets(path, *document); !hydrated) return fail(hydrated.error());
  return document;
}

std::string path_text(const std::filesystem::path& path) {
  return lossy_utf8(path.native());
}

OpenedProject opened_project(const std::filesystem::path& path, nlohmann::json document) {
  return OpenedProject{path_text(path), std::move(document)};
}

nlohmann::json opened_project_value(OpenedProject&& opened) {
  nlohmann::json value = nlohmann::json::object();
  value["path"] = std::move(opened.path);
  value["project"] = std::move(opened.project);
  return value;
}

// std::filesystem::canonical fails for a file that does not exist, so a save can call this only
// after its write.
Result<std::filesystem::path> canonical_path(const std::filesystem::path& path) {
  if (path.empty()) return fail(kEmptyProjectPathMessage);
  std::error_code error;
  auto canonical = std::filesystem::canonical(path, error);
  if (error) return fail(error.message() + ": " + quoted_path(path));
  return canonical;
}

// `projectId` is null when the document's id is absent, not text or empty.
nlohmann::json opened_project_notice(const OpenedProject& opened) {
  const auto id = opened.project.find("id");
  const bool named = id != opened.project.end() && id->is_string() && !id->get_ref<const std::string&>().empty();
  return {{"path", opened.path}, {"projectId", named ? *id : nlohmann::json(nullptr)}};
}

// An unsupported path is ignored and counts as success. The suffix is tested before links are
// resolved, so here the link's own name decides; `open_project_file` tests the resolved name.
Status open_project_from_system(DesktopState& state, const EventEmitter& emit, const std::filesystem::path& path) {
  if (!supported_project_path(path)) return ok_status();
  auto canonical = canonical_path(path);
  if (!canonical) return fail(canonical.error());
  auto document = read_project(*canonical);
  if (!document) return fail(document.error());
  OpenedProject opened = opened_project(*canonical, std::move(document).value());
  // Stored before the notice goes out, so a listener that reacts at once finds the document
  // waiting. `opened` is copied because the notice still reads it, and a project not yet taken is
  // replaced.
  auto stored = state.with([&](DesktopStateInner& inner) {
    inner.project_path = *canonical;
    inner.pending_opened_project = opened;
  });
  if (!stored) return fail(stored.error());
  if (emit) {
    try {
      // The notice names the file and its identity; the document itself, which may be tens of
      // megabytes, waits for consume_opened_project instead of crossing the GUI thread's channel.
      emit(kAllWindows, kProjectFileOpenedEvent, opened_project_notice(opened));
    } catch (const std::exception& error) {
      return fail(error.what());
    }
  }
  return ok_status();
}

// Relative arguments are skipped, since `supported_project_path` requires an absolute path; the
// first match wins.
std::optional<std::string> open_project_argument(const std::vector<std::string>& args) {
  for (const auto& arg : args) {
    if (supported_project_path(std::filesystem::path(arg))) return arg;
  }
  return std::nullopt;
}

Result<OpenedProject> open_project_file(DesktopState& state, const std::filesystem::path& project_path) {
  auto canonical = canonical_path(project_path);
  if (!canonical) return fail(canonical.error());
  if (!supported_project_path(*canonical)) return fail(kUnsupportedProjectMessage);
  auto document = read_project(*canonical);
  if (!document) return fail(document.error());
  auto stored = state.with([&](DesktopStateInner& inner) { inner.project_path = *canonical; });
  if (!stored) return fail(stored.error());
  return opened_project(*canonical, std::move(document).value());
}

Result<OpenedProject> save_project_file(DesktopState& state, const std::filesystem::path& project_path,
                                        nlohmann::json project) {
  if (auto valid = validate_project(project); !valid) return fail(valid.error());
  if (project_path.empty()) return fail(kEmptyProjectPathMessage);
  std::filesystem::path path = project_path;
  // Appends to the file name: "/a/game" becomes "/a/game.velto", but "/a/game.v2" already has an
  // extension and stays.
  if (!path.has_extension()) path += ".velto";
  if (!path.is_absolute()) return fail(kRelativeProjectPathMessage);
  // Tested before any folder or file is made, so a document without assets leaves the disk
  // untouched.
  auto assets = project.find("assets");
  if (assets == project.end() || !assets->is_array()) return fail(kAssetsMissingMessage);

  // The project file's folder may not exist yet (atomic_write would create
  // it); asset paths are resolved against it, so make it before storing assets.
  if (auto made = create_folders(path.parent_path()); !made) return fail(made.error());

  // Must precede `file_form_text`: it gives new assets their `sourcePath`, which decides whose
  // inline content is left out. If it fails, the existing project file has not been replaced.
  if (auto stored = store_project_assets(path, project); !stored) return fail(stored.error());
  auto text = file_form_text(project);
  if (!text) return fail(text.error());
  if (auto wrote = atomic_write(path, *text); !wrote) return fail(wrote.error());
  auto canonical = canonical_path(path);
  if (!canonical) return fail(canonical.error());
  auto remembered = state.with([&](DesktopStateInner& inner) { inner.project_path = *canonical; });
  if (!remembered) return fail(remembered.error());
  // The returned document still has its inline content, with asset records refreshed by the store
  // step.
  return opened_project(*canonical, std::move(project));
}

Result<nlohmann::json> current_project_path(DesktopState& state) {
  return state.with([](DesktopStateInner& inner) -> nlohmann::json {
    if (!inner.project_path) return nullptr;
    return path_text(*inner.project_path);
  });
}

// `waiting` selects which optional slot of the state to empty; the result is null when nothing
// waits.
Result<nlohmann::json> take_waiting_project(DesktopState& state,
                                            std::optional<OpenedProject> DesktopStateInner::*waiting) {
  auto taken = state.with([waiting](DesktopStateInner& inner) {
    // Moving from an optional leaves it engaged, so the reset is what makes a second call find
    // nothing.
    std::optional<OpenedProject> project = std::move(inner.*waiting);
    (inner.*waiting).reset();
    return project;
  });
  if (!taken) return fail(taken.error());
  if (!taken->has_value()) return nlohmann::json(nullptr);
  return opened_project_value(std::move(**taken));
}

Result<nlohmann::json> consume_opened_project(DesktopState& state) {
  return take_waiting_project(state, &DesktopStateInner::pending_opened_project);
}

}  // namespace velto
