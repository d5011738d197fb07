/*
 * Exercises the atomic file writer on real temporary folders: the names of its temporary files,
 * the mode of the result, cleanup after dead writers, and what remains when a write fails. The
 * recurring check is that the target holds either the complete old or the complete new content and
 * that no temporary file stays beside it.
 */
#include "core/atomic_write.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "project_test_support.h"

namespace velto {
namespace {

using testing::TempDir;

// Names of files in `dir` other than `keep`.
std::vector<std::string> other_files(const std::filesystem::path& dir, const std::string& keep) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().filename() != keep) names.push_back(entry.path().filename().string());
  }
  return names;
}

TEST(AtomicWrite, TemporaryNamesAreHiddenRandomAndRecognised) {
  const std::string pid = std::to_string(::getpid());
  const std::string first = atomic_temp_name("/p/game.velto");
  const std::string second = atomic_temp_name("/p/game.velto");
  EXPECT_NE(first, second);
  // rfind with position 0 can match only at the start, so this is a prefix test; for process 4711
  // the prefix is ".game.velto.4711-".
  EXPECT_EQ(first.rfind(".game.velto." + pid + "-", 0), 0u) << first;
  long found = 0;
  EXPECT_TRUE(is_atomic_temp_name(first, &found));
  EXPECT_EQ(found, ::getpid());
  // Near misses that cleanup must not take for its own: no leading dot, no process id, a suffix
  // that is not hexadecimal (the final "g" in the fifth), or no original file name before the id.
  // The accepted name below differs from the fifth only in that last digit.
  for (const char* name : {"game.velto", ".game.velto.tmp", ".game.velto.12-XYZ.tmp", "game.4711.tmp",
                           ".a.12-0123456789abcdeg.tmp", ".12-0123456789abcdef.tmp"}) {
    EXPECT_FALSE(is_atomic_temp_name(name)) << name;
  }
  EXPECT_TRUE(is_atomic_temp_name(".a.12-0123456789abcdef.tmp"));
}

TEST(AtomicWrite, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
  TempDir dir;
  TempDir outside;
  const auto target = dir / "game.velto";
  const auto victim = outside / "victim.txt";
  testing::write_text(victim, "keep me");
  // The names a predictable writer would use: the pid form, and a plain ".tmp".
  for (const std::string& name : {"game." + std::to_string(::getpid()) + ".tmp", std::string("game.velto.tmp")}) {
    // Opening either name for writing without care would follow the link and overwrite the victim
    // in the other folder.
    std::filesystem::create_symlink(victim, dir / name);
  }
  ASSERT_TRUE(atomic_write(target, "saved").ok());
  EXPECT_EQ(testing::read_text(victim), "keep me");
  // symlink_status does not follow links, so this proves that the target itself is a regular file
  // and not a link to one.
  EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
  EXPECT_EQ(testing::read_text(target), "saved");
}

TEST(AtomicWrite, AReplacedFileKeepsItsModeAndANewOneGets0644) {
  TempDir dir;
  const auto kept = dir / "private.json";
  testing::write_text(kept, "old");
  // Mode 0600 differs from the 0644 expected of new files, so a replacement that fell back to the
  // default would show.
  std::filesystem::permissions(kept, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  ASSERT_TRUE(atomic_write(kept, "new").ok());
  EXPECT_EQ(std::filesystem::status(kept).permissions() & std::filesystem::perms::mask,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  const auto fresh = dir / "fresh.json";
  // Pinned so that the expected 0644 does not depend on the shell that runs the test. The umask
  // belongs to the whole process, hence it is put back afterwards.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(atomic_write(fresh, "x").ok());
  ::umask(mask);
  EXPECT_EQ(static_cast<int>(std::filesystem::status(fresh).permissions() & std::filesystem::perms::mask), 0644);
}

TEST(AtomicWrite, StaleTemporariesOfEndedWritersAreRemovedOthersKept) {
  TempDir dir;
  // A child that exits at once gives a process id that no longer runs.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and stream flushing that the child inherited from the test
  // process.
  if (child == 0) ::_exit(0);
  // The child must be reaped by waitpid: until then it remains a zombie, and its id still counts
  // as an existing process.
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string dead = ".game.velto." + std::to_string(child) + "-0123456789abcdef.tmp";
  // Carries this test's own process id, which is certainly running, so cleanup has to leave it
  // alone.
  const std::string alive = atomic_temp_name(dir / "game.velto");
  for (const auto& name : {dead, alive, std::string("notes.tmp")}) testing::write_text(dir / name, "x");
  // Only the dead writer's file counts; "notes.tmp" ends in .tmp but lacks the dot, id and random
  // part.
  EXPECT_EQ(remove_stale_temporary_files(dir.path()), 1);
  EXPECT_FALSE(std::filesystem::exists(dir / dead));
  EXPECT_TRUE(std::filesystem::exists(dir / alive));
  EXPECT_TRUE(std::filesystem::exists(dir / "notes.tmp"));
}

TEST(AtomicWrite, CreatesMissingFoldersAndReplacesTheWholeFile) {
  TempDir dir;
  const auto target = dir / "a/b/c/list.json";
  // The first text is deliberately longer, so overwriting in place without truncating would leave
  // its tail after "second".
  ASSERT_TRUE(atomic_write(target, "first version, longer than the second").ok());
  ASSERT_TRUE(atomic_write(target, "second").ok());
  EXPECT_EQ(testing::read_text(target), "second");
  EXPECT_TRUE(other_files(target.parent_path(), "list.json").empty());
}

TEST(AtomicWrite, AFailedRenameLeavesTheOldTargetAndNoTemporary) {
  TempDir dir;
  // A non-empty folder at the target path cannot be replaced by a file.
  const auto target = dir / "project.velto";
  std::filesystem::create_directories(target / "inside");
  auto written = atomic_write(target, "{}");
  ASSERT_FALSE(written.ok());
  // The message has to name the target, the path the caller knows, and not just a temporary file.
  EXPECT_NE(written.error().find(target.string()), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(target / "inside"));
  // The target itself is left out of the listing, so a temporary file forgotten on the failure
  // path would be the only entry.
  EXPECT_TRUE(other_files(dir.path(), "project.velto").empty());
}

TEST(AtomicWrite, AParentThatIsAFileFailsWithTheSystemText) {
  TempDir dir;
  testing::write_text(dir / "file", "x");
  // The parent folder cannot be created because a regular file holds its name, so the failure
  // comes before any rename.
  auto written = atomic_write(dir / "file/inner.json", "{}");
  ASSERT_FALSE(written.ok());
  // Only checked for being non-empty, since the wording comes from the operating system.
  EXPECT_FALSE(written.error().empty());
}

}  // namespace
}  // namespace velto
