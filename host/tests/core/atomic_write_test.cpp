#include "core/atomic_write.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "project_test_support.h"

namespace velto {
namespace {

using testing::TempDir;

TEST(AtomicWrite, TemporaryNameReplacesTheExtensionWithTheProcessId) {
  const std::string pid = std::to_string(::getpid());
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/p/game.velto", "/p/game." + pid + ".tmp"},
      {"/p/game", "/p/game." + pid + ".tmp"},
      {"/p/game.velto.json", "/p/game.velto." + pid + ".tmp"},
  };
  for (const auto& [path, temp] : cases) EXPECT_EQ(atomic_temp_path(path).string(), temp);
}

TEST(AtomicWrite, CreatesMissingFoldersAndReplacesTheWholeFile) {
  TempDir dir;
  const auto target = dir / "a/b/c/list.json";
  ASSERT_TRUE(atomic_write(target, "first version, longer than the second").ok());
  ASSERT_TRUE(atomic_write(target, "second").ok());
  EXPECT_EQ(testing::read_text(target), "second");
  EXPECT_FALSE(std::filesystem::exists(atomic_temp_path(target)));
}

TEST(AtomicWrite, AFailedRenameLeavesTheOldTargetAndNoTemporary) {
  TempDir dir;
  // A non-empty folder at the target path cannot be replaced by a file.
  const auto target = dir / "project.velto";
  std::filesystem::create_directories(target / "inside");
  auto written = atomic_write(target, "{}");
  ASSERT_FALSE(written.ok());
  EXPECT_NE(written.error().find(target.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  EXPECT_FALSE(std::filesystem::exists(atomic_temp_path(target)));
}

TEST(AtomicWrite, AParentThatIsAFileFailsWithTheSystemText) {
  TempDir dir;
  testing::write_text(dir / "file", "x");
  auto written = atomic_write(dir / "file/inner.json", "{}");
  ASSERT_FALSE(written.ok());
  EXPECT_FALSE(written.error().empty());
}

}  // namespace
}  // namespace velto
