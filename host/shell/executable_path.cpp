/*
 * Finds the running program's path by asking the system first and falling back to argv0, and
 * derives the resource folder from it.
 */
#include "shell/executable_path.h"

#include <system_error>

#if defined(__APPLE__)
#include <mach-o/dyld.h>

#include <vector>
#endif

namespace velto::shell {

std::filesystem::path running_executable_path(const char* argv0) {
  std::error_code ec;
#if defined(__APPLE__)
  uint32_t size = 0;
  // With no buffer this call only reports the size needed.
  _NSGetExecutablePath(nullptr, &size);
  std::vector<char> buffer(size + 1, '\0');
  if (_NSGetExecutablePath(buffer.data(), &size) == 0) {
    auto resolved = std::filesystem::canonical(buffer.data(), ec);
    if (!ec) return resolved;
  }
#else
  auto resolved = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return resolved;
#endif
  if (argv0 == nullptr) return {};
  auto absolute = std::filesystem::absolute(argv0, ec);
  // If no absolute path can be made, argv0 is returned as given.
  return ec ? std::filesystem::path(argv0) : absolute;
}

std::filesystem::path resource_folder_for(const std::filesystem::path& executable) {
#if defined(__APPLE__)
  // For X.app/Contents/MacOS/x this gives X.app/Contents/Resources.
  return executable.parent_path().parent_path() / "Resources";
#else
  return executable.parent_path() / "resources";
#endif
}

}  // namespace velto::shell
