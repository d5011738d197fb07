// Paths handed to the project commands: NUL bytes, empty paths and very long
// paths give a clear message and change nothing.
#include <gtest/gtest.h>

#include "core/commands.h"
#include "core/file_io.h"
#include "core/project_files.h"
#include "core/recent_projects.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::minimal_project;
using testing::TempDir;

// Commands go through the registry instead of being called directly, so the argument check in
// front of them is tested too.
class PathArguments : public ::testing::Test {
 protected:
  // Must stay above env, whose initialiser builds paths from it: members are initialised in the
  // order they are declared.
  TempDir dir;
  DesktopState state;
  HostEnvironment env{dir / "app-data", dir / "cache", {}, {}, "linux"};
  CommandRegistry registry;

  void SetUp() override { register_project_commands(registry); }

  Result<json> call(const std::string& command, json args) {
    CommandContext ctx{state, env, nullptr};
    return registry.invoke(command, std::move(args), ctx);
  }
};

TEST_F(PathArguments, ANulByteIsRefusedAtTheArgumentCheckNamingTheArgument) {
  // The explicit length of 12 keeps the leading NUL. Read as a plain C string, the literal would
  // end before its first character and nothing would be tested.
  const std::string with_nul = (dir / "folder").string() + std::string("\0/game.velto", 12);
  for (const char* command :
       {"open_project_file", "save_project_file", "remember_recent_project", "open_recent_project"}) {
    // One set of arguments serves all four commands, including save_project_file, which also takes
    // a project.
    auto result = call(command, json{{"projectPath", with_nul}, {"project", minimal_project()}});
    ASSERT_FALSE(result.ok()) << command;
    EXPECT_EQ(result.error(),
              "invalid args `projectPath` for command `" + std::string(command) + "`: contains a NUL byte");
  }
  // A path cut at the NUL would name exactly this folder, so its absence shows that no command
  // created the shortened path. The recent list and the current project must stay untouched as
  // well.
  EXPECT_FALSE(std::filesystem::exists(dir / "folder"));
  EXPECT_EQ(get_recent_projects(env.app_data_dir), json::array());
  EXPECT_EQ(*current_project_path(state), json(nullptr));
}

TEST_F(PathArguments, AnEmptyPathSaysSo) {
  for (const char* command :
       {"open_project_file", "save_project_file", "remember_recent_project", "open_recent_project"}) {
    auto result = call(command, json{{"projectPath", ""}, {"project", minimal_project()}});
    ASSERT_FALSE(result.ok()) << command;
    EXPECT_EQ(result.error(), kEmptyProjectPathMessage) << command;
  }
  EXPECT_EQ(get_recent_projects(env.app_data_dir), json::array());
}

TEST_F(PathArguments, ErrorTextsQuoteAtMostThreeHundredCharactersOfAPath) {
  const std::string long_path = "/no-such-folder/" + std::string(5000, 'x') + ".velto";
  auto result = call("open_project_file", json{{"projectPath", long_path}});
  ASSERT_FALSE(result.ok());
  const std::string quoted = quoted_path(long_path);
  // The prefix "/no-such-folder/" takes 16 of the 300 characters, so 284 of the x's remain before
  // the ellipsis.
  EXPECT_EQ(quoted, long_path.substr(0, 300) + "\u2026");
  EXPECT_EQ(result.error(), "No such file or directory: " + quoted);

  // Characters, not bytes: a cut never splits one.
  const std::string accented = std::string(400, 'a').insert(299, "\xC3\xA9");
  EXPECT_EQ(quoted_path_text(accented), accented.substr(0, 301) + "\u2026");
  EXPECT_EQ(quoted_path_text("short/path"), "short/path");
  // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD and the message stays valid
  // text.
  EXPECT_EQ(quoted_path_text("bad\xFFname"), "bad\uFFFDname");
}

}  // namespace
}  // namespace velto
