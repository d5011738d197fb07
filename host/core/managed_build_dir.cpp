/*
 * Replaces a build folder as a whole, and only when it carries the marker file that a build puts
 * there. A build makes a staging folder beside the target, fills it, then swaps it in or discards
 * it; both share one parent folder, so the swap is made of plain renames. The marker lets the
 * check, the swap and the removal of stale folders tell a managed folder from a user's own. A
 * separate guard refuses an output folder that overlaps the folders a build copies from.
 */
#include "core/managed_build_dir.h"

#include <vector>

#include "core/atomic_write.h"
#include "core/file_io.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Compares whole components, so /a/bc is not within /a/b, while a path is within itself. It never
// looks at the disk, so links have to be resolved beforehand.
bool lexically_within(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // a trailing separator
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

// Where `path` is or will be: links resolved as far as the path exists.
fs::path resolved(const fs::path& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path.lexically_normal();
  fs::path result = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : result;
}

// Staging folders of this build folder that a build ended half-way (a crash,
// a kill) left behind: only managed folders of writers that no longer run.
void remove_stale_staging_directories(const fs::path& dir) {
  // For /out/game-macos the prefix is ".game-macos.", so a folder such as ".other-macos.x" is left
  // alone.
  const std::string prefix = "." + dir.filename().string() + ".";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    long pid = 0;
    if (name.rfind(prefix, 0) != 0 || !is_atomic_temp_name(name, &pid) || writer_still_runs(pid)) continue;
    std::error_code status_error;
    if (entry.symlink_status(status_error).type() != fs::file_type::directory) continue;
    // The marker itself must be a regular file; a link of that name does not qualify a folder for
    // removal.
    if (fs::symlink_status(entry.path() / kManagedBuildMarker, status_error).type() != fs::file_type::regular) continue;
    fs::remove_all(entry.path(), status_error);
  }
}

}  // namespace

Status check_managed_build_directory(const fs::path& dir) {
  std::error_code ec;
  // Metadata that cannot be read counts as an absent folder.
  const auto metadata = fs::status(dir, ec);
  if (ec || metadata.type() == fs::file_type::not_found) return ok_status();
  // An existing folder without the marker is refused even when it is empty.
  const auto marker = fs::symlink_status(dir / kManagedBuildMarker, ec);
  if (ec || marker.type() != fs::file_type::regular) {
    return fail("Refusing to overwrite an unmanaged directory: " + quoted_path(dir));
  }
  return ok_status();
}

Status prepare_managed_build_directory(const fs::path& dir) {
  if (auto checked = check_managed_build_directory(dir); !checked) return checked;
  std::error_code ec;
  // Removes the whole tree, so the marker check has to come first.
  fs::remove_all(dir, ec);
  if (ec) return fail(ec.message());
  fs::create_directories(dir, ec);
  if (ec) return fail(ec.message());
  return write_file_bytes(dir / kManagedBuildMarker, kManagedBuildMarkerText);
}

Result<fs::path> create_staging_build_directory(const fs::path& dir) {
  if (auto made = create_folders(dir.parent_path()); !made) return fail(made.error());
  remove_stale_staging_directories(dir);
  const fs::path staging = dir.parent_path() / atomic_temp_name(dir);
  std::error_code ec;
  // create_directory returns false without an error when the folder exists already, hence the text
  // supplied here.
  if (!fs::create_directory(staging, ec))
    return fail((ec ? ec.message() : "File exists") + ": " + quoted_path(staging));
  // Marked before any content arrives, so that the stale sweep recognises the folder if the build
  // is killed while filling it.
  if (auto marked = write_file_bytes(staging / kManagedBuildMarker, kManagedBuildMarkerText); !marked) {
    discard_staging_build_directory(staging);
    return fail(marked.error());
  }
  return staging;
}

Status swap_in_build_directory(const fs::path& staging, const fs::path& dir) {
  // Checked again, because the folder may have changed while the staging folder was being filled.
  if (auto checked = check_managed_build_directory(dir); !checked) return checked;
  std::error_code ec;
  // A dangling link passes the check as absent but still occupies the name, so the link itself is
  // looked at and moved aside.
  const bool previous = fs::exists(fs::symlink_status(dir, ec));
  const fs::path aside = staging.string() + ".previous";
  if (previous) {
    fs::rename(dir, aside, ec);
    if (ec) return fail(ec.message() + ": " + quoted_path(dir));
  }
  fs::rename(staging, dir, ec);
  if (ec) {
    std::error_code ignored;
    if (previous) fs::rename(aside, dir, ignored);  // put the good build back
    return fail(ec.message() + ": " + quoted_path(dir));
  }
  if (previous) fs::remove_all(aside, ec);
  return ok_status();
}

void discard_staging_build_directory(const fs::path& staging) {
  std::error_code ignored;
  fs::remove_all(staging, ignored);
}

Status check_outside_sources(const fs::path& build_folder, const std::vector<fs::path>& sources) {
  const fs::path target = resolved(build_folder);
  for (const auto& source : sources) {
    const fs::path copied = resolved(source);
    // Both directions count: output inside a source would be copied into itself, and a source
    // inside the output would go with the old build.
    if (lexically_within(target, copied) || lexically_within(copied, target)) {
      return fail(kOutputInsideSourceMessage + quoted_path(build_folder));
    }
  }
  return ok_status();
}

}  // namespace velto
