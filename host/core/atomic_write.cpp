#include "core/atomic_write.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/file_io.h"

namespace velto {

std::filesystem::path atomic_temp_path(const std::filesystem::path& path) {
  std::filesystem::path temp = path;
  temp.replace_extension(std::to_string(::getpid()) + ".tmp");
  return temp;
}

Status atomic_write(const std::filesystem::path& path, std::string_view bytes) {
  if (auto made = create_folders(path.parent_path()); !made) return made;
  const std::filesystem::path temp = atomic_temp_path(path);
  if (auto wrote = write_file_bytes(temp, bytes); !wrote) {
    std::remove(temp.c_str());
    return wrote;
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    const int error = errno;
    std::remove(temp.c_str());  // no stray temporary beside the untouched target
    return fail(system_error_text(error, path));
  }
  return ok_status();
}

}  // namespace velto
