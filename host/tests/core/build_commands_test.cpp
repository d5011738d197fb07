// The build, portable-game and MCP commands through the command table, and
// the MCP watcher through `velto invoke --batch` with its event lines.
#include <gtest/gtest.h>

#include <thread>

#include "build_fixtures.h"
#include "core/child_process.h"
#include "core/commands.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::TempFolder;
using testing::write_text;

// A bench for running commands straight through the registry. Members are initialised in
// declaration order, so `state` and `env` must stand before `ctx`, which is built from them.
// `root` stands first and is therefore destroyed last: its folder is removed only after the state
// is gone.
struct CommandBench {
  TempFolder root;
  HostEnvironment env;
  DesktopState state;
  CommandRegistry registry;
  CommandContext ctx{state, env, nullptr};

  // The folders are only named here, not created; the Live test relies on that when it checks that
  // no workspace file exists yet. They are set after `ctx` was built, and the commands still have
  // to see them.
  CommandBench() {
    env.app_data_dir = root / "data";
    env.cache_dir = root / "cache";
    env.resource_dir = root / "resources";
    register_build_commands(registry);
  }
  // `args` must be well-formed JSON, since `json::parse` throws otherwise. Cases about bad
  // arguments therefore use valid JSON with a missing key or a wrong type.
  Result<json> call(const std::string& name, const char* args) { return registry.invoke(name, json::parse(args), ctx); }
};

TEST(BuildCommands, AreAllInTheTableAndOnlyTheBuildRunsOnATask) {
  CommandBench bench;
  const std::pair<const char*, bool> expected[] = {{"build_project", true},   {"get_portable_game", false},
                                                   {"set_mcp_live", false},   {"get_mcp_live_state", false},
                                                   {"get_mcp_config", false}, {"sync_mcp_project", false}};
  for (const auto& [name, on_task] : expected) {
    const CommandSpec* command = bench.registry.find(name);
    // Fatal, because the next check reads through the pointer.
    ASSERT_NE(command, nullptr) << name;
    EXPECT_EQ(command->runs_on == RunsOn::Task, on_task) << name;
  }
}

TEST(BuildCommands, GetPortableGameCopiesTheStoredRecordOrGivesNull) {
  CommandBench bench;
  // Comparing with `nullptr` asks for a JSON null: the call itself succeeds, and having no game is
  // a normal answer. The same bench is asked again below, so the command has to read the state at
  // each call.
  EXPECT_EQ(*bench.call("get_portable_game", "{}"), nullptr);
  const json game = json::parse(R"({"project":{"schemaVersion":1,"scenes":[]},"buildOptions":{"portable":true}})");
  ASSERT_TRUE(bench.state.with([&](DesktopStateInner& inner) { inner.portable_game = game; }).ok());
  EXPECT_EQ(*bench.call("get_portable_game", "{}"), game);
}

TEST(BuildCommands, ArgumentsAreCheckedBeforeTheCommandRuns) {
  CommandBench bench;
  // Each entry is ((command, arguments), message). A missing key and a value of the wrong type
  // give different messages: `{}` reports `enabled` as missing, while `"yes"` is reported as not
  // being a boolean.
  const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
      {{"build_project", "{}"}, "invalid args `request` for command `build_project`: missing required key request"},
      {{"set_mcp_live", "{}"}, "invalid args `enabled` for command `set_mcp_live`: missing required key enabled"},
      {{"set_mcp_live", R"({"enabled":"yes"})"},
       "invalid args `enabled` for command `set_mcp_live`: expected a boolean"},
      {{"sync_mcp_project", "{}"},
       "invalid args `project` for command `sync_mcp_project`: missing required key project"},
  };
  for (const auto& [call, message] : cases) {
    auto result = bench.call(call.first, call.second);
    ASSERT_FALSE(result.ok()) << call.first;
    EXPECT_EQ(result.error(), message);
  }
}

TEST(BuildCommands, WindowsBuildIsRefusedThroughTheTable) {
  CommandBench bench;
  // The request names a target but no project, so this message can only come back if the target is
  // refused before the project is missed.
  auto result = bench.call("build_project", R"({"request":{"options":{"target":"windows"}}})");
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Portable Windows builds must be created on Windows");
}

TEST(BuildCommands, McpCommandsShareTheLiveState) {
  CommandBench bench;
  const std::string workspace = (bench.env.app_data_dir / "mcp/active-project.velto.json").string();
  EXPECT_EQ(*bench.call("get_mcp_live_state", "{}"), (json{{"active", false}, {"projectPath", workspace}}));
  // Leaving `project` out and passing null must mean the same. Neither this command nor the state
  // query may create the workspace file, which the next check confirms.
  EXPECT_EQ(*bench.call("get_mcp_config", "{}"), *bench.call("get_mcp_config", R"({"project":null})"));
  EXPECT_FALSE(fs::exists(workspace));
  // While Live is off a sync is no error; it answers `synced: false`.
  EXPECT_EQ(*bench.call("sync_mcp_project", R"({"project":{"schemaVersion":1,"scenes":[]}})"),
            (json{{"synced", false}}));
  // Turning Live off when it is already off succeeds and answers in the same form as
  // `get_mcp_live_state`.
  EXPECT_EQ(*bench.call("set_mcp_live", R"({"enabled":false})"), (json{{"active", false}, {"projectPath", workspace}}));
}

// The watcher end to end: a batch turns Live on and waits; meanwhile the test
// edits the workspace file as the MCP server would.
TEST(VeltoInvokeBatch, PrintsTheWatchersChangeEventOnce) {
  TempFolder root;
  const fs::path batch = root / "batch.jsonl";
  // One JSON object per line, run in order. The sleep keeps the process alive with Live on, so the
  // watcher has time to see the edit before the change is taken.
  write_text(
      batch,
      R"({"command":"set_mcp_live","args":{"enabled":true,"project":{"schemaVersion":1,"scenes":[],"name":"A"}}})"
      "\n"
      R"({"sleep":1500})"
      "\n"
      R"({"command":"take_mcp_project_change"})"
      "\n"
      R"({"command":"set_mcp_live","args":{"enabled":false}})"
      "\n");
  const fs::path workspace = root / "data/mcp/active-project.velto.json";
  // The edit has to fall inside the batch's sleep: 600 ms leaves the process time to start and
  // turn Live on, and about 900 ms of the 1500 remain for the watcher. Any earlier and the `mcp`
  // folder the rename needs might not exist yet.
  std::thread editor([&] {
    std::this_thread::sleep_for(600ms);
    write_text(root / "server.tmp", R"({"schemaVersion":1,"scenes":[],"name":"B"})");
    // The text is written beside the workspace and moved over it in one step, so the watcher
    // cannot read a half-written file.
    fs::rename(root / "server.tmp", workspace);
  });
  auto outcome = run_program(std::string(VELTO_TEST_BINARY_DIR) + "/velto",
                             {"invoke", "--app-data", (root / "data").string(), "--cache", (root / "cache").string(),
                              "--batch", batch.string()});
  // Joined before the first fatal check: leaving the test with a joinable thread would end the
  // whole test program.
  editor.join();
  ASSERT_TRUE(outcome.ok()) << outcome.error();
  ASSERT_TRUE(outcome->succeeded()) << outcome->standard_error;

  std::vector<json> lines;
  std::istringstream text(outcome->standard_output);
  for (std::string line; std::getline(text, line);) lines.push_back(json::parse(line));
  // Four batch lines give three answers, as the sleep prints nothing, plus one event. A repeated
  // event would make it five.
  ASSERT_EQ(lines.size(), 4u) << outcome->standard_output;
  EXPECT_EQ(lines[0], (json{{"ok", true}, {"value", {{"active", true}, {"projectPath", workspace.string()}}}}));
  EXPECT_EQ(lines[1], (json{{"event", "velto:mcp-project-changed"}, {"payload", {{"path", workspace.string()}}}}));
  // The event carried only the path; the edited project, now named B, comes with this answer.
  EXPECT_EQ(lines[2], (json{{"ok", true},
                            {"value",
                             {{"path", workspace.string()},
                              {"project", json::parse(R"({"schemaVersion":1,"scenes":[],"name":"B"})")}}}}));
  EXPECT_EQ(lines[3].at("value").at("active"), false);
}

}  // namespace
}  // namespace velto
