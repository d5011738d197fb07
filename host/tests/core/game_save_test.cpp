#include "core/game_save.h"

#include <gtest/gtest.h>

#include "core/commands.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::TempDir;

TEST(GameSave, NoFileReadsAsNothingAndEachWriteReplacesTheWholeText) {
  TempDir dir;
  const auto app_data = dir / "app-data";
  auto before = read_game_save(app_data);
  ASSERT_TRUE(before.ok());
  EXPECT_FALSE(before->has_value());
  ASSERT_TRUE(write_game_save(app_data, R"({"score":10,"name":"Ana"})").ok());
  ASSERT_TRUE(write_game_save(app_data, R"({"score":3})").ok());
  auto after = read_game_save(app_data);
  ASSERT_TRUE(after.ok());
  EXPECT_EQ(after->value(), R"({"score":3})");
  EXPECT_EQ(testing::read_text(app_data / kGameSaveFileName), R"({"score":3})");
}

TEST(GameSave, CommandsReadNullThenTheWrittenTextAndRefuseAMissingText) {
  TempDir dir;
  CommandRegistry registry;
  register_project_commands(registry);
  DesktopState state;
  HostEnvironment env;
  env.app_data_dir = dir / "app-data";
  CommandContext ctx{state, env, nullptr};
  EXPECT_EQ(*registry.invoke("read_game_save", json::object(), ctx), nullptr);
  EXPECT_EQ(registry.invoke("write_game_save", json::object(), ctx).error(),
            "invalid args `text` for command `write_game_save`: missing required key text");
  ASSERT_TRUE(registry.invoke("write_game_save", {{"text", "{\"lives\":2}"}}, ctx).ok());
  EXPECT_EQ(*registry.invoke("read_game_save", json::object(), ctx), "{\"lives\":2}");
}

}  // namespace
}  // namespace velto
