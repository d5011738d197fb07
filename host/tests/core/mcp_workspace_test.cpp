/*
 * Exercises the live link between the editor's host and an outside program that edits one shared
 * workspace file. Switching live on writes the project to that file and starts a watcher; the
 * watcher reads the file, leaves an outside change in the shared state and emits an event, and a
 * separate call takes the document from the state. The host's own writes go through the same
 * state, which lets the watcher tell them from outside ones. Tests that expect silence have to
 * wait through several polls, so the sleeps are part of what is checked.
 */
#include "core/mcp_workspace.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "build_fixtures.h"
#include "core/mcp_watcher.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using nlohmann::json;
using testing::read_text;
using testing::TempFolder;
using testing::write_text;

// Differing names give differing texts, and a changed text is what the watcher reports, so the
// name marks which write came through.
json project_named(const std::string& name) {
  return json{{"schemaVersion", 1}, {"name", name}, {"scenes", json::array()}};
}

// Collects emitted events with the time they arrived.
class EventLog {
 public:
  // The callback keeps a pointer to this log and can run on a watcher's thread, so the log has to
  // outlive the watchers and guard its list with the mutex.
  EventEmitter emitter() {
    return [this](const std::string& target, const std::string& event, const json& payload) {
      std::lock_guard<std::mutex> guard(mutex_);
      events_.push_back({target, event, payload, std::chrono::steady_clock::now()});
    };
  }
  struct Entry {
    std::string target, event;
    json payload;
    std::chrono::steady_clock::time_point at;
  };
  // Returns a copy made under the lock, so a test can look through it while the watcher goes on
  // adding entries.
  std::vector<Entry> entries() {
    std::lock_guard<std::mutex> guard(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::vector<Entry> events_;
};

// Polls every 5 ms and returns as soon as the condition holds, so a generous limit costs time just
// on failure.
bool wait_for(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(5ms);
  }
  // One last look, for a condition that came true during the final sleep.
  return condition();
}

// Writes like the MCP server does: a temporary file, then a rename.
void external_write(const fs::path& path, const std::string& text) {
  // The temporary file sits in the same folder, so the rename stays on one file system and swaps
  // the file in one step; a poll never meets half a text because of this helper.
  write_text(path.string() + ".server.tmp", text);
  fs::rename(path.string() + ".server.tmp", path);
}

class McpLive : public ::testing::Test {
 protected:
  void SetUp() override {
    // The count of watchers is kept outside this fixture, so the tests compare with its value at
    // the start and not with zero.
    baseline_ = running_mcp_watchers();
    env_.app_data_dir = root_ / "data";
    env_.resource_dir = root_ / "resources";
    env_.cache_dir = root_ / "cache";
    workspace_ = root_ / "data/mcp/active-project.velto.json";
  }
  // Watchers hold the state; let every one of them end before it goes.
  void TearDown() override {
    (void)set_mcp_live(state_, env_, log_.emitter(), false, nullptr);
    EXPECT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_; }, 2000ms));
  }

  TempFolder root_;
  HostEnvironment env_;
  DesktopState state_;
  EventLog log_;
  fs::path workspace_;
  int baseline_ = 0;
};

TEST_F(McpLive, StartingWritesTheWorkspaceAndEchoesNothing) {
  auto live = set_mcp_live(state_, env_, log_.emitter(), true, project_named("A"));
  ASSERT_TRUE(live.ok()) << live.error();
  EXPECT_EQ(*live, (json{{"active", true}, {"projectPath", workspace_.string()}}));
  // The host writes with an indent of two and a final newline, while the outside projects in these
  // tests are written in compact form.
  EXPECT_EQ(read_text(workspace_), project_named("A").dump(2) + "\n");
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_EQ(*get_mcp_live_state(state_, env_), (json{{"active", true}, {"projectPath", workspace_.string()}}));
}

TEST_F(McpLive, AnExternalEditArrivesPromptlyAndOnce) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  const auto written_at = std::chrono::steady_clock::now();
  external_write(workspace_, project_named("B").dump());
  ASSERT_TRUE(wait_for([&] { return !log_.entries().empty(); }, 1000ms));
  std::this_thread::sleep_for(500ms);  // several more ticks read the same file
  const auto entries = log_.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].target, kAllWindows);
  EXPECT_EQ(entries[0].event, "velto:mcp-project-changed");
  // The event names the file; the document is taken once, apart from it.
  EXPECT_EQ(entries[0].payload, (json{{"path", workspace_.string()}}));
  EXPECT_EQ(*take_mcp_project_change(state_), (json{{"path", workspace_.string()}, {"project", project_named("B")}}));
  EXPECT_EQ(*take_mcp_project_change(state_), json(nullptr));
  // One poll interval plus reading time; generous for a loaded machine.
  EXPECT_LT(entries[0].at - written_at, 400ms);
}

TEST_F(McpLive, AChangeNotTakenBeforeLiveGoesOffIsDropped) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  external_write(workspace_, project_named("B").dump());
  ASSERT_TRUE(wait_for([&] { return !log_.entries().empty(); }, 1000ms));
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), false, nullptr).ok());
  // The event had already gone out, so whoever reacts to it late must be ready for null here.
  EXPECT_EQ(*take_mcp_project_change(state_), json(nullptr));
}

TEST_F(McpLive, TheSameExternalTextTwiceIsDeliveredOnce) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  external_write(workspace_, project_named("B").dump());
  ASSERT_TRUE(wait_for([&] { return log_.entries().size() == 1; }, 1000ms));
  // The rename brings in a new file with the same text, so a check of the file's identity or time
  // alone would report it again.
  external_write(workspace_, project_named("B").dump());
  std::this_thread::sleep_for(450ms);
  EXPECT_EQ(log_.entries().size(), 1u);
}

TEST_F(McpLive, TheHostsOwnSyncIsNeverEchoed) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  auto synced = sync_mcp_project(state_, env_, project_named("C"));
  ASSERT_TRUE(synced.ok()) << synced.error();
  EXPECT_EQ(*synced, (json{{"synced", true}, {"projectPath", workspace_.string()}}));
  EXPECT_EQ(read_text(workspace_), project_named("C").dump(2) + "\n");
  std::this_thread::sleep_for(450ms);
  EXPECT_TRUE(log_.entries().empty());
}

// Pins down that writing the file and recording its text look like one step to a tick. If a tick
// could read the new text before the state knew it as the host's own, it would emit an event for
// it. Each round writes a different name, so no write can hide behind an equal text, and the tight
// loop packs the ticks far more densely than the normal polling.
TEST_F(McpLive, TicksRacingTheHostsWritesNeverEchoThem) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  std::atomic<bool> done{false};
  std::thread ticker([&] {
    while (!done.load()) mcp_watch_once(state_, log_.emitter(), workspace_);
  });
  for (int i = 0; i < 300; ++i) ASSERT_TRUE(sync_mcp_workspace(state_, env_, project_named(std::to_string(i))).ok());
  done = true;
  ticker.join();
  EXPECT_TRUE(log_.entries().empty()) << log_.entries().size() << " of the host's own writes came back";
  // An outside change is still news.
  external_write(workspace_, project_named("outside").dump());
  EXPECT_EQ(mcp_watch_once(state_, log_.emitter(), workspace_), McpTick::Continue);
  EXPECT_FALSE(log_.entries().empty());
}

TEST_F(McpLive, InvalidWritesAreIgnoredAndALaterValidOneDelivered) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  // Three states have to pass without an event: a text cut off in the middle, well-formed JSON
  // that is no valid project, and no file at all. The delivery of D afterwards shows that the
  // watcher was still running.
  external_write(workspace_, "{\"schemaVersion\": 1, \"scen");
  std::this_thread::sleep_for(350ms);
  external_write(workspace_, R"({"schemaVersion":2,"scenes":[]})");
  std::this_thread::sleep_for(350ms);
  fs::remove(workspace_);
  std::this_thread::sleep_for(350ms);
  EXPECT_TRUE(log_.entries().empty());
  external_write(workspace_, project_named("D").dump());
  ASSERT_TRUE(wait_for([&] { return log_.entries().size() == 1; }, 1000ms));
  EXPECT_EQ(take_mcp_project_change(state_)->at("project"), project_named("D"));
}

TEST_F(McpLive, StartingTwiceLeavesOneWatcher) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A2")).ok());
  // The first watcher may run on for a moment after the second start, hence the wait. The later
  // check shows that the count stays at one above the baseline.
  EXPECT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_ + 1; }, 1000ms));
  std::this_thread::sleep_for(400ms);
  EXPECT_EQ(running_mcp_watchers(), baseline_ + 1);
}

TEST_F(McpLive, StoppingEndsTheWatcherWithinATickAndKeepsTheFile) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  ASSERT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_ + 1; }, 1000ms));
  auto stopped = set_mcp_live(state_, env_, log_.emitter(), false, nullptr);
  ASSERT_TRUE(stopped.ok());
  EXPECT_EQ(*stopped, (json{{"active", false}, {"projectPath", workspace_.string()}}));
  EXPECT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_; }, 400ms));
  // With the watcher gone, an outside edit still lands in the file but produces no event.
  external_write(workspace_, project_named("E").dump());
  std::this_thread::sleep_for(350ms);
  EXPECT_TRUE(log_.entries().empty());
  EXPECT_TRUE(fs::exists(workspace_));
}

TEST_F(McpLive, StartingNeedsAValidProject) {
  auto missing = set_mcp_live(state_, env_, log_.emitter(), true, nullptr);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(), "A project is required to start MCP Live");
  auto invalid = set_mcp_live(state_, env_, log_.emitter(), true, json{{"schemaVersion", 1}});
  ASSERT_FALSE(invalid.ok());
  EXPECT_EQ(invalid.error(), "The selected file is not a valid Velto project");
  EXPECT_EQ(get_mcp_live_state(state_, env_)->at("active"), false);
  // A refused start must not leave a watcher behind.
  EXPECT_EQ(running_mcp_watchers(), baseline_);
}

// Being offline is decided before the project is validated, so a plain string gives a normal
// answer with synced false and not an error.
TEST_F(McpLive, SyncWhileOfflineWritesNothingEvenForAnInvalidProject) {
  auto synced = sync_mcp_project(state_, env_, json("not a project"));
  ASSERT_TRUE(synced.ok());
  EXPECT_EQ(*synced, (json{{"synced", false}}));
  EXPECT_FALSE(fs::exists(workspace_));
}

// With no server script in the resource folder the answer is still a success: available is false,
// reason says what to do, and both paths are filled in. A null project means the workspace is left
// unwritten.
TEST_F(McpLive, ConfigWithoutServerIsUnavailableAndNullWritesNothing) {
  auto config = get_mcp_config(state_, env_, JsRuntimeSearch{}, nullptr);
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(*config, (json{{"available", false},
                           {"reason", "Run make mcp before configuring MCP"},
                           {"projectPath", workspace_.string()},
                           {"serverPath", (env_.resource_dir / "dist-mcp/velto-mcp.mjs").string()},
                           {"config", nullptr}}));
  EXPECT_FALSE(fs::exists(workspace_));
}

TEST_F(McpLive, ConfigWithAProjectRewritesTheWorkspaceAndNamesTheServer) {
  // The presence of this file is what turns available to true, compared with the test above.
  write_text(env_.resource_dir / "dist-mcp/velto-mcp.mjs", "// server");
  JsRuntimeSearch runtime;
  runtime.bun_path_variable = "/opt/bun/bin/bun";
  auto config = get_mcp_config(state_, env_, runtime, project_named("F"));
  ASSERT_TRUE(config.ok()) << config.error();
  EXPECT_EQ(read_text(workspace_), project_named("F").dump(2) + "\n");
  EXPECT_EQ(config->at("available"), true);
  EXPECT_EQ(config->at("reason"), nullptr);
  const std::string server = (env_.resource_dir / "dist-mcp/velto-mcp.mjs").string();
  const std::string runtime_dir = (env_.resource_dir / "dist-runtime").string();
  // Both sides pass through the JSON library, which sorts object keys, so the comparison does not
  // depend on the order in which they were written.
  EXPECT_EQ(config->at("config").dump(),
            json::parse(R"({"mcpServers":{"velto":{"args":[")" + server + R"(","--project",")" + workspace_.string() +
                        R"("],"command":"/opt/bun/bin/bun","env":{"VELTO_RUNTIME_TEMPLATE_DIRECTORY":")" + runtime_dir +
                        R"("}}}})")
                .dump());
  // Writing through the config records the text, so a later Live start is quiet.
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("F")).ok());
  std::this_thread::sleep_for(350ms);
  EXPECT_TRUE(log_.entries().empty());
}

TEST_F(McpLive, APoisonedLockEndsTheWatcher) {
  ASSERT_TRUE(set_mcp_live(state_, env_, log_.emitter(), true, project_named("A")).ok());
  ASSERT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_ + 1; }, 1000ms));
  // An exception that escapes a call holding the state's lock poisons that lock. From then on
  // reading the live state fails with a fixed message, and the watcher must end by itself, without
  // live being switched off.
  EXPECT_THROW((void)state_.with([](DesktopStateInner&) { throw std::runtime_error("boom"); }), std::runtime_error);
  EXPECT_TRUE(wait_for([&] { return running_mcp_watchers() == baseline_; }, 1000ms));
  auto state = get_mcp_live_state(state_, env_);
  ASSERT_FALSE(state.ok());
  EXPECT_EQ(state.error(), kPoisonedLockMessage);
}

}  // namespace
}  // namespace velto
