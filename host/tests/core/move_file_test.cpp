/*
 * Moves one file over another in a scratch folder and checks both outcomes: the target takes the
 * new contents and the source is gone, or the move fails and the target keeps its old bytes. The
 * fixture makes a folder for the test before its body runs and deletes it afterwards.
 */
#include "core/move_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace velto {
namespace {
namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class MoveFileOver : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test name keeps tests of this fixture in separate folders within a run. Removing the
    // folder first clears files that an interrupted run with the same name may have left.
    dir_ =
        fs::temp_directory_path() / ("velto-move-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                     "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(MoveFileOver, ReplacesTheChosenFileAndRemovesTheSource) {
  write_text(dir_ / "staged.json", "new");
  write_text(dir_ / "chosen.json", "old");
  ASSERT_TRUE(move_file_over(dir_ / "staged.json", dir_ / "chosen.json").ok());
  EXPECT_EQ(read_text(dir_ / "chosen.json"), "new");
  EXPECT_FALSE(fs::exists(dir_ / "staged.json"));
}

TEST_F(MoveFileOver, AFailedMoveLeavesTheChosenFileWhole) {
  write_text(dir_ / "chosen.json", "old");
  auto moved = move_file_over(dir_ / "missing.json", dir_ / "chosen.json");
  ASSERT_FALSE(moved.ok());
  EXPECT_NE(moved.error().find("missing.json"), std::string::npos);
  EXPECT_EQ(read_text(dir_ / "chosen.json"), "old");
}

}  // namespace
}  // namespace velto
