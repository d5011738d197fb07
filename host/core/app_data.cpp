/*
 * Joins a relative path to the application data folder, judging by the path's text alone whether
 * it would leave that folder.
 */
#include "core/app_data.h"

#include "core/file_io.h"

namespace velto {

Result<std::filesystem::path> app_data_path(const std::filesystem::path& base_dir,
                                            const std::filesystem::path& relative) {
  if (base_dir.empty()) return fail("The application data directory could not be determined");
  if (relative.is_absolute() || relative.has_root_name()) {
    return fail("Invalid application data path: " + quoted_path(relative));
  }
  // Any ".." part is refused, even in "a/../b", which would stay inside.
  for (const auto& part : relative) {
    if (part == "..") return fail("Invalid application data path: " + quoted_path(relative));
  }
  return base_dir / relative;
}

}  // namespace velto
