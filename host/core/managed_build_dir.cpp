#include "core/managed_build_dir.h"

#include "core/file_io.h"
#include "core/utf8.h"

namespace velto {

Status prepare_managed_build_directory(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Metadata that cannot be read counts as an absent folder.
  const auto metadata = fs::status(dir, ec);
  const bool exists = !ec && metadata.type() != fs::file_type::not_found;
  if (exists) {
    if (!fs::is_regular_file(dir / kManagedBuildMarker, ec)) {
      return fail("Refusing to overwrite an unmanaged directory: " + quoted_path(dir));
    }
    fs::remove_all(dir, ec);
    if (ec) return fail(ec.message());
  }
  fs::create_directories(dir, ec);
  if (ec) return fail(ec.message());
  return write_file_bytes(dir / kManagedBuildMarker, kManagedBuildMarkerText);
}

}  // namespace velto
