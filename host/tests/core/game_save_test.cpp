/*
 * Checks that the game's save is one file in the application data folder, read back as text and
 * replaced only by a valid record. The fixture gives each test its own folder, and the tests look
 * at the file directly as well as through the read and write functions. The last test takes the
 * same path through the command registry, where arguments are checked before the save code runs.
 */
#include "core/game_save.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// dir must be declared before app_data, since members are initialised in that order and app_data
// is built from it. Nothing here creates app_data, so the first read also covers a missing folder.
class GameSave : public ::testing::Test {
 protected:
  TempDir dir;
  std::filesystem::path app_data = dir / "app-data";
  std::filesystem::path file() const { return app_data / kGameSaveFileName; }
  // directory_iterator throws when the folder does not exist, so call this only after a write has
  // succeeded.
  std::vector<std::string> folder_entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(app_data)) names.push_back(entry.path().filename());
    return names;
  }
};

TEST_F(GameSave, ReadsNothingBeforeTheFirstSaveAndTheTextAfterwards) {
  auto none = read_game_save(app_data);
  ASSERT_TRUE(none.ok()) << none.error();
  EXPECT_TRUE(none->is_null());
  write_text(file(), "{\"level\":3}");
  auto text = read_game_save(app_data);
  ASSERT_TRUE(text.ok()) << text.error();
  // The save comes back as a JSON string holding the record's text, not as the parsed object. The
  // expected value is therefore json built from a string, not json::parse.
  EXPECT_EQ(*text, json("{\"level\":3}"));
}

TEST_F(GameSave, ACorruptFileIsReadAsTextForTheGameToRefuse) {
  write_text(file(), "{\"name\":\"\xff\"");
  auto text = read_game_save(app_data);
  ASSERT_TRUE(text.ok()) << text.error();
  // The stray byte 0xFF is replaced by U+FFFD, whose UTF-8 form is EF BF BD, and the missing
  // closing brace stays missing. Reading does not judge the record.
  EXPECT_EQ(*text, json("{\"name\":\"\xEF\xBF\xBD\""));
}

TEST_F(GameSave, ThreeWritesInARowLeaveTheThirdRecordAndNoTemporaryFile) {
  for (const char* record : {"{\"step\":1}", "{\"step\":2}", "{\"step\":3}"}) {
    auto written = write_game_save(app_data, record);
    ASSERT_TRUE(written.ok()) << written.error();
  }
  EXPECT_EQ(read_text(file()), "{\"step\":3}");
  // The whole folder listing is compared, so a leftover file of any name fails the test.
  EXPECT_EQ(folder_entries(), std::vector<std::string>{kGameSaveFileName});
}

struct RefusedSave {
  const char* name;
  const char* text;
  const char* message_part;
};

class GameSaveRefuses : public GameSave, public ::testing::WithParamInterface<RefusedSave> {};

TEST_P(GameSaveRefuses, TextThatIsNoRecordAndKeepsTheLastSave) {
  // A good record goes in first, so that the last check can show the refused write left it
  // untouched.
  ASSERT_TRUE(write_game_save(app_data, "{\"kept\":true}").ok());
  auto refused = write_game_save(app_data, GetParam().text);
  ASSERT_FALSE(refused.ok());
  EXPECT_NE(refused.error().find(GetParam().message_part), std::string::npos) << refused.error();
  EXPECT_EQ(read_text(file()), "{\"kept\":true}");
}

// The first and third texts fail in the parser, so their message names a line. The list is valid
// JSON and is refused for its kind instead.
INSTANTIATE_TEST_SUITE_P(Cases, GameSaveRefuses,
                         ::testing::Values(RefusedSave{"HalfARecord", "{\"step\":", "line 1"},
                                           RefusedSave{"AList", "[1,2]", "must be a JSON object"},
                                           RefusedSave{"Empty", "", "line 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameSave, AnUnknownApplicationDataFolderIsAnError) {
  // An empty path stands for an unknown folder. The write is given a valid record, so only the
  // folder can be the reason for its failure.
  EXPECT_FALSE(read_game_save({}).ok());
  EXPECT_FALSE(write_game_save({}, "{}").ok());
}

TEST(GameSaveCommands, ReadNullThenTheWrittenTextAndRefuseAMissingText) {
  TempDir dir;
  CommandRegistry registry;
  register_project_commands(registry);
  DesktopState state;
  HostEnvironment env;
  env.app_data_dir = dir / "app-data";
  CommandContext ctx{state, env, nullptr};
  // Before the first save the command succeeds with a JSON null, matching what the direct read
  // gives.
  EXPECT_EQ(*registry.invoke("read_game_save", json::object(), ctx), nullptr);
  EXPECT_EQ(registry.invoke("write_game_save", json::object(), ctx).error(),
            "invalid args `text` for command `write_game_save`: missing required key text");
  ASSERT_TRUE(registry.invoke("write_game_save", {{"text", "{\"lives\":2}"}}, ctx).ok());
  EXPECT_EQ(*registry.invoke("read_game_save", json::object(), ctx), "{\"lives\":2}");
}

}  // namespace
}  // namespace velto
