/*
 * Checks four independent rules of the shell: which window may call which command, which opened
 * URLs become file paths, how a launch request is written to a line and read back, and which MIME
 * type a file name gets. Most tests walk a table of inputs and expected results, and print the
 * input on failure to identify the row. The handoff round trip instead feeds the output of one
 * function into its counterpart.
 */
#include <gtest/gtest.h>

#include "shell/handoff_message.h"
#include "shell/open_url.h"
#include "shell/web_mime.h"
#include "shell/window_permissions.h"

namespace velto::shell {
namespace {

TEST(WindowPermissions, MainMayCallEverythingThePreviewOnlyItsFour) {
  struct Case {
    const char* label;
    const char* command;
    bool allowed;
  };
  // The preview is refused whatever is not granted to it, even a command with a preview name such
  // as set_game_preview_paused. A label that is neither window is refused too, including for
  // shell:window_label, which the preview may call.
  const Case cases[] = {
      {"main", "open_project_file", true},
      {"main", "shell:set_menu", true},
      {"main", "build_project", true},
      {"game-preview", "get_game_preview_project", true},
      {"game-preview", "get_game_preview_touch_controls", true},
      {"game-preview", "get_portable_game", true},
      {"game-preview", "shell:window_label", true},
      {"game-preview", "open_project_file", false},
      {"game-preview", "save_project_file", false},
      {"game-preview", "shell:open_dialog", false},
      {"game-preview", "set_game_preview_paused", false},
      {"game-preview", "build_project", false},
      {"other", "shell:window_label", false},
      {"", "current_project_path", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_allowed(c.label, c.command), c.allowed) << c.label << " " << c.command;
  }
  EXPECT_EQ(command_refusal("game-preview", "open_project_file"),
            "command `open_project_file` is not allowed in the window `game-preview`");
}

TEST(FilePathFromOpenUrl, AcceptsLocalHierarchicalUrlsOnly) {
  struct Case {
    const char* url;
    const char* path;  // nullptr: skipped
  };
  // The host must be empty or localhost, in either case. Percent escapes are decoded as UTF-8, so
  // %E2%9C%93 becomes the single character U+2713. "file:relative/game.velto" has the right scheme
  // but is skipped because its path doesn't start at the root.
  const Case cases[] = {
      {"file:///Users/ana/Space%20Race.velto", "/Users/ana/Space Race.velto"},
      {"file://localhost/tmp/game.velto", "/tmp/game.velto"},
      {"file://LOCALHOST/tmp/game.velto", "/tmp/game.velto"},
      {"file://otherhost/tmp/game.velto", nullptr},
      {"https://example.org/game.velto", nullptr},
      {"mailto:someone@example.org", nullptr},
      {"file:relative/game.velto", nullptr},
      {"file:///tmp/%E2%9C%93.velto", "/tmp/\u2713.velto"},
  };
  for (const Case& c : cases) {
    auto path = file_path_from_open_url(QUrl(QString::fromUtf8(c.url)));
    if (c.path == nullptr) {
      EXPECT_FALSE(path.has_value()) << c.url;
    } else {
      ASSERT_TRUE(path.has_value()) << c.url;
      EXPECT_EQ(path->string(), c.path) << c.url;
    }
  }
}

TEST(HandoffMessage, RoundTripsArgumentsAndWorkingDirectory) {
  // The space and the accented letters show that arguments survive without being split or
  // re-encoded.
  const LaunchRequest request{{"/opt/velto/velto", "/home/ana/space race.velto", "--flag", "\u00e9t\u00e9"},
                              "/home/ana"};
  const std::string line = handoff_message(request);
  ASSERT_EQ(line.back(), '\n');
  // The message ends in a newline that marks the end of the line; the parser is given the text
  // without it.
  auto parsed = parse_handoff_message(line.substr(0, line.size() - 1));
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed.value().arguments, request.arguments);
  EXPECT_EQ(parsed.value().working_directory, request.working_directory);
}

TEST(HandoffMessage, RefusesMalformedLines) {
  // "[1]" is valid JSON but not an object, so it shares the message for unparsable text. One
  // non-string argument, the 2 in the last row, rejects the whole message instead of being
  // dropped.
  const std::pair<const char*, const char*> cases[] = {
      {"not json", "launch message is not a JSON object"},
      {"[1]", "launch message is not a JSON object"},
      {R"({"cwd": "/"})", "launch message has no argument list"},
      {R"({"args": ["a", 2]})", "launch message has an argument that is not text"},
  };
  for (const auto& [line, message] : cases) {
    auto parsed = parse_handoff_message(line);
    ASSERT_FALSE(parsed.ok()) << line;
    EXPECT_EQ(parsed.error(), message);
  }
}

TEST(WebMimeType, NamesTheTypesOfTheFrontEndFiles) {
  // The last extension decides, regardless of case: "index.js.map" is JSON, not JavaScript, and
  // "hero.PNG" is image/png. A name without an extension or with an unknown one falls back to
  // application/octet-stream. The dot in the directory "/assets.d" doesn't change that.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-Bq1Nw.js", "text/javascript"},
      {"/assets/editor.worker.MJS", "text/javascript"},
      {"/assets/style.css", "text/css"},
      {"/assets/codicon.ttf", "font/ttf"},
      {"/assets/logo.svg", "image/svg+xml"},
      {"/assets/engine.wasm", "application/wasm"},
      {"/assets/jump.wav", "audio/x-wav"},
      {"/assets/theme.ogg", "audio/ogg"},
      {"/assets/theme.mp3", "audio/mpeg"},
      {"/assets/hero.PNG", "image/png"},
      {"/assets/index.js.map", "application/json"},
      {"/assets/LICENSE-data", "application/octet-stream"},
      {"/assets.d/file.unknown", "application/octet-stream"},
  };
  for (const auto& [file, type] : cases) EXPECT_EQ(web_mime_type(file), type) << file;
}

}  // namespace
}  // namespace velto::shell
