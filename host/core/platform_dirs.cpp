/*
 * Works out the per-user folders from environment variables, and the platform's name from the
 * compiler's macros. It creates no folder, and returns an empty path when no base folder is known.
 */
#include "core/platform_dirs.h"

#include <cstdlib>

namespace velto {
namespace {

std::filesystem::path home_dir() {
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; the folders built on it would otherwise be relative to the
  // working directory.
  return home && *home ? std::filesystem::path(home) : std::filesystem::path();
}

// An XDG variable counts only when it holds an absolute path.
std::filesystem::path xdg_dir(const char* variable, const char* fallback_below_home) {
  const char* value = std::getenv(variable);
  if (value && *value == '/') return std::filesystem::path(value);
  const auto home = home_dir();
  return home.empty() ? std::filesystem::path() : home / fallback_below_home;
}

}  // namespace

std::filesystem::path default_app_data_dir() {
#ifdef __APPLE__
  const auto home = home_dir();
  return home.empty() ? home : home / "Library/Application Support" / kApplicationFolderName;
#else
  // With XDG_DATA_HOME=data, a relative path, and HOME=/home/u the base is /home/u/.local/share.
  const auto base = xdg_dir("XDG_DATA_HOME", ".local/share");
  return base.empty() ? base : base / kApplicationFolderName;
#endif
}

std::filesystem::path default_cache_dir() {
#ifdef __APPLE__
  const auto home = home_dir();
  return home.empty() ? home : home / "Library/Caches" / kApplicationFolderName;
#else
  const auto base = xdg_dir("XDG_CACHE_HOME", ".cache");
  return base.empty() ? base : base / kApplicationFolderName;
#endif
}

std::string host_platform() {
#ifdef __APPLE__
  return "darwin";
#elif defined(_WIN32)
  return "win32";
#else
  // Any system that is neither macOS nor Windows reports this name.
  return "linux";
#endif
}

}  // namespace velto
