/*
 * Runs commands through the command-line runner and compares what it prints. A single command
 * writes its value to one stream or its error to the other and returns a status, while a batch
 * writes JSON lines for results, errors and events alike to the output stream. Capture stands in
 * for both streams using temporary files that are read back afterwards. Events may come from other
 * threads, so the last tests check that their lines arrive whole and during the batch.
 */
#include "cli/invoke_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "core/json_io.h"
#include "project_test_support.h"

namespace velto::cli {
namespace {

using nlohmann::json;
using velto::testing::TempDir;

// Captures what the runner prints.
class Capture {
 public:
  // The temporary file disappears when it is closed. The runner gets only the raw pointer, so a
  // Capture has to outlive the runner and any thread that still prints through it.
  Capture() : file_(std::tmpfile()) {}
  ~Capture() { std::fclose(file_); }
  std::FILE* file() { return file_; }
  std::string text() {
    // Buffered output must be flushed before rewinding to read. Each call starts from the
    // beginning again, so text() and lines() can both be used once the writing is over.
    std::fflush(file_);
    std::rewind(file_);
    std::string out;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file_)) > 0) out.append(buffer, got);
    return out;
  }
  // Cuts the captured text at line feeds and parses each piece, so it suits only output made of
  // whole JSON lines, each closed by a line feed.
  std::vector<json> lines() {
    std::vector<json> result;
    const std::string all = text();
    size_t at = 0;
    while (at < all.size()) {
      const size_t end = all.find('\n', at);
      result.push_back(*velto::parse_json_text(all.substr(at, end - at)));
      at = end + 1;
    }
    return result;
  }

 private:
  std::FILE* file_;
};

// The platform is a fixed word, so the expected output is the same on whatever system runs the
// tests.
HostEnvironment environment(const TempDir& dir) {
  HostEnvironment env;
  env.app_data_dir = dir / "app-data";
  env.cache_dir = dir / "cache";
  env.platform = "linux";
  return env;
}

TEST(InvokeRunner, OneCommandPrintsItsResultOrItsError) {
  TempDir dir;
  struct Case {
    std::string command;
    std::string args;
    int status;
    std::string out;
    std::string err;
  };
  // Each row fills only one of the two streams: status 0 goes with output, status 1 with an error
  // line. open_game_preview is a shell command, so this runner does not know it. In {bad the brace
  // is column 1 and the b is column 2, the place the message names.
  const std::vector<Case> cases = {
      {"desktop_platform", "{}", 0, "\"linux\"\n", ""},
      {"current_project_path", "{}", 0, "null\n", ""},
      {"get_recent_projects", "{}", 0, "[]\n", ""},
      {"open_project_file", "{}", 1, "",
       "invalid args `projectPath` for command `open_project_file`: missing required key projectPath\n"},
      {"open_project_file", R"({"projectPath": 3})", 1, "",
       "invalid args `projectPath` for command `open_project_file`: expected a string\n"},
      {"no_such_command", "{}", 1, "", "command no_such_command not found\n"},
      {"open_game_preview", R"({"project": {}})", 1, "", "command open_game_preview not found\n"},
      {"desktop_platform", "{bad", 1, "",
       "invalid arguments for command desktop_platform: JSON parse error at line 1, column 2: unexpected "
       "character 'b', expected a member name\n"},
      {"reimport_project_assets", R"({"project": {"schemaVersion": 1, "scenes": [], "assets": []}})", 1, "",
       "Save the project file before reimporting external assets\n"},
  };
  for (const auto& c : cases) {
    // Fresh captures and a fresh runner per row keep output and opened projects of one case out of
    // the next.
    Capture out, err;
    InvokeRunner runner(environment(dir), out.file(), err.file());
    EXPECT_EQ(runner.run_one(c.command, ArgumentText(c.args)), c.status) << c.command;
    EXPECT_EQ(out.text(), c.out) << c.command;
    EXPECT_EQ(err.text(), c.err) << c.command;
  }
}

TEST(InvokeRunner, BatchSleepsAreClampedToAMinute) {
  using Ms = std::chrono::duration<double, std::milli>;
  // The rows cover a value far beyond the limit, one millisecond above it, a fraction that must
  // survive, and zero.
  EXPECT_EQ(batch_sleep_duration(1e300), Ms(60000));
  EXPECT_EQ(batch_sleep_duration(60001), Ms(60000));
  EXPECT_EQ(batch_sleep_duration(2.5), Ms(2.5));
  EXPECT_EQ(batch_sleep_duration(0), Ms(0));
  // The clamped wait is one the clock can add to now without overflowing.
  const auto now = std::chrono::steady_clock::now();
  // steady_clock counts in whole ticks on common platforms, and 1e300 milliseconds would not fit
  // such a count. After clamping, the cast gives one minute, so the sum lies later than now.
  EXPECT_GT(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(batch_sleep_duration(1e300)), now);
}

TEST(InvokeRunner, ABatchRunsLinesInOrderOnOneState) {
  TempDir dir;
  const auto project = dir / "p/game.velto";
  velto::testing::write_text(project, velto::to_file_text(velto::testing::minimal_project()));
  const json open = {{"command", "open_project_file"}, {"args", {{"projectPath", project.string()}}}};
  // Eight lines go in and six answers come out, because the blank line and the successful sleep
  // print nothing. The carriage return after the sleep and the missing line feed at the end must
  // both be tolerated.
  const std::string batch = velto::to_compact_text(open) + "\n" +
                            "\n"
                            "{\"sleep\": 1}\r\n"
                            "{\"command\": \"current_project_path\"}\n"
                            "not json\n"
                            "{\"args\": {}}\n"
                            "{\"sleep\": -1}\n"
                            "{\"command\": \"consume_opened_project\", \"args\": null}";
  Capture out, err;
  InvokeRunner runner(environment(dir), out.file(), err.file());
  runner.run_batch(batch);
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 6u) << out.text();
  EXPECT_EQ(lines[0].at("ok"), true);
  EXPECT_EQ(lines[0].at("value").at("path"), project.string());
  // The path was set by the first line and is read by a later one, which works only if the whole
  // batch shares one state.
  EXPECT_EQ(lines[1], (json{{"ok", true}, {"value", project.string()}}));
  EXPECT_EQ(lines[2].at("ok"), false);
  EXPECT_NE(lines[2].at("error").get<std::string>().find("line 1, column 1"), std::string::npos);
  EXPECT_EQ(lines[3].at("ok"), false);
  // A negative sleep is answered as an error, unlike a too long one, which is clamped. The batch
  // still goes on to the next line.
  EXPECT_EQ(lines[4].at("ok"), false);
  // Null for args is accepted as no arguments.
  EXPECT_EQ(lines[5], (json{{"ok", true}, {"value", nullptr}}));
  // In a batch, failures are part of the numbered answers on the output stream, so the error
  // stream stays empty even though three lines failed.
  EXPECT_EQ(err.text(), "");
}

TEST(InvokeRunner, EventsFromOtherThreadsPrintDuringABatch) {
  TempDir dir;
  // Declared outside the runner's scope because the handler adds threads to it by reference.
  std::vector<std::thread> background;
  const auto add = [&background](CommandRegistry& registry) {
    registry.add(CommandSpec{"start_ticker",
                             {{"count", ArgKind::Number}},
                             [&background](const json& args, CommandContext& ctx) -> Result<json> {
                               const int count = args.at("count").get<int>();
                               // The emitter is copied into the thread, since the thread goes on
                               // after the handler has returned and must not hold on to the
                               // context reference.
                               background.emplace_back([emit = ctx.emit, count] {
                                 for (int i = 0; i < count; ++i) {
                                   std::this_thread::sleep_for(std::chrono::milliseconds(5));
                                   emit(kAllWindows, "velto:tick", json{{"i", i}});
                                 }
                               });
                               return json("started");
                             }});
  };
  Capture out, err;
  {
    InvokeRunner runner(environment(dir), out.file(), err.file(), add);
    // Three ticks 5 ms apart need about 15 ms, so the 300 ms sleep leaves ample room for them.
    // They must therefore land after the first answer and before the last.
    runner.run_batch(
        "{\"command\": \"start_ticker\", \"args\": {\"count\": 3}}\n{\"sleep\": 300}\n"
        "{\"command\": \"desktop_platform\"}\n");
    // The threads emit through the runner, so they are joined before the closing brace destroys
    // it.
    for (auto& thread : background) thread.join();
  }
  const auto lines = out.lines();
  ASSERT_EQ(lines.size(), 5u) << out.text();
  EXPECT_EQ(lines[0], (json{{"ok", true}, {"value", "started"}}));
  for (int i = 0; i < 3; ++i) {
    // An event line carries event and payload and no ok member, which is how a reader tells it
    // from an answer.
    EXPECT_EQ(lines[1 + i], (json{{"event", "velto:tick"}, {"payload", {{"i", i}}}}));
  }
  EXPECT_EQ(lines[4], (json{{"ok", true}, {"value", "linux"}}));
}

TEST(LineWriter, LinesFromManyThreadsNeverInterleave) {
  Capture out;
  LineWriter writer(out.file());
  // The long payload makes each write take longer, giving threads that are not kept apart a good
  // chance to mix their text.
  const std::string long_text(20000, 'x');
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&writer, &long_text, t] {
      for (int i = 0; i < 50; ++i) writer.json_line(json{{"event", "e"}, {"payload", {{"t", t}, {"s", long_text}}}});
    });
  }
  for (auto& thread : threads) thread.join();
  const auto lines = out.lines();
  // Eight threads with 50 lines each give 400. A torn line would fail to parse, change the count
  // or alter the payload.
  ASSERT_EQ(lines.size(), 400u);
  for (const auto& line : lines) EXPECT_EQ(line.at("payload").at("s"), long_text);
}

}  // namespace
}  // namespace velto::cli
