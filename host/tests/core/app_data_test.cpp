/*
 * Checks how paths under the application data folder are joined and how the default data and cache
 * folders follow the environment. The directory tests change real process variables through
 * ScopedEnv, whose nested scopes undo the changes in reverse order.
 */
#include "core/app_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/platform_dirs.h"

namespace velto {
namespace {

// Sets an environment variable for the scope and restores it afterwards.
class ScopedEnv {
 public:
  // An empty optional removes the variable for the scope, which differs from setting it to "". The
  // old value is copied into a string because a later setenv can invalidate getenv's pointer.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // A variable that did not exist before is removed again rather than left empty.
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive the object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// Joining with std::filesystem alone would let "/etc/passwd" replace the base and
// "../elsewhere.json" climb out of it, so both must give an error instead of a path.
TEST(AppDataPath, JoinsInsideTheBaseFolderOnly) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"recent-projects.json", "/data/dev.velto.editor/recent-projects.json"},
      {"mcp/active-project.velto.json", "/data/dev.velto.editor/mcp/active-project.velto.json"},
      {"../elsewhere.json", std::nullopt},
      {"/etc/passwd", std::nullopt},
  };
  for (const auto& [relative, expected] : cases) {
    auto path = app_data_path("/data/dev.velto.editor", relative);
    EXPECT_EQ(path.ok(), expected.has_value()) << relative;
    if (expected) {
      EXPECT_EQ(path->string(), *expected);
    }
  }
  EXPECT_EQ(app_data_path("", "recent-projects.json").error(),
            "The application data directory could not be determined");
}

#ifndef __APPLE__
TEST(PlatformDirs, FollowXdgVariablesWithHomeFallbacks) {
  ScopedEnv home("HOME", "/home/maker");
  {
    ScopedEnv data("XDG_DATA_HOME", "/xdg/data");
    ScopedEnv cache("XDG_CACHE_HOME", "/xdg/cache");
    EXPECT_EQ(default_app_data_dir(), "/xdg/data/dev.velto.editor");
    EXPECT_EQ(default_cache_dir(), "/xdg/cache/dev.velto.editor");
  }
  {
    ScopedEnv data("XDG_DATA_HOME", std::nullopt);
    // The XDG rules accept only absolute paths, so this relative value must give the same result
    // as an unset one: the folder under HOME.
    ScopedEnv cache("XDG_CACHE_HOME", "relative/ignored");
    EXPECT_EQ(default_app_data_dir(), "/home/maker/.local/share/dev.velto.editor");
    EXPECT_EQ(default_cache_dir(), "/home/maker/.cache/dev.velto.editor");
  }
  EXPECT_EQ(host_platform(), "linux");
}
#endif

}  // namespace
}  // namespace velto
