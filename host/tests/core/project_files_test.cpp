/*
 * Exercises the host's project file functions against real files in a fresh TempDir per test, from
 * path and schema checks through reading, opening and saving to opens requested by the system.
 * Those calls return a result that is tested with ok() before its value or error() is used, and
 * refusals are matched against the shared message constants. Each stateful test builds its own
 * DesktopState, passes it through the calls, and then observes it with current_project_path and
 * consume_opened_project. A failed operation is therefore checked twice: by its error, and by the
 * state or the files on disk staying as they were.
 */
#include "core/project_files.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/json_io.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::minimal_project;
using testing::TempDir;
using testing::write_text;

// The recorder fills this by position. Target and event are both strings, so swapping those two
// fields would still compile but would mix up the recorded values.
struct RecordedEvent {
  std::string target;
  std::string event;
  json payload;
};

// The emitter holds the vector by reference, so the vector must outlive it. Several emitters made
// from one vector append to the same list in call order.
EventEmitter recorder(std::vector<RecordedEvent>& events) {
  return [&events](const std::string& target, const std::string& event, const json& payload) {
    events.push_back({target, event, payload});
  };
}

TEST(SupportedProjectPath, NeedsAnAbsolutePathWithAProjectExtension) {
  // Matching is on the end of the path text and is case-sensitive. "/p/.json" counts as supported
  // although std::filesystem gives such a name no extension, so a check built on path::extension()
  // would fail here. A trailing slash, or a byte that is not valid UTF-8, makes the path
  // unsupported.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"/p/game.velto", true},  {"/p/game.velto.json", true}, {"/p/old.json", true},  {"/p/.json", true},
      {"game.velto", false},    {"/p/game.VELTO", false},     {"/p/game.txt", false}, {"/p/game.velto/", false},
      {"/p/\xff.velto", false}, {"/p/game.velto.bak", false},
  };
  for (const auto& [path, supported] : cases) EXPECT_EQ(supported_project_path(path), supported) << path;
}

TEST(ValidateProject, NeedsIntegerSchemaVersionOneAndScenesArray) {
  // The 1.0 case needs a check of the number's type: nlohmann::json compares 1.0 and 1 as equal,
  // so comparing values alone would accept it.
  const std::vector<std::pair<std::string, bool>> cases = {
      {R"({"schemaVersion": 1, "scenes": []})", true},
      {R"({"schemaVersion": 1.0, "scenes": []})", false},
      {R"({"schemaVersion": 2, "scenes": []})", false},
      {R"({"schemaVersion": "1", "scenes": []})", false},
      {R"({"schemaVersion": 1, "scenes": {}})", false},
      {R"({"schemaVersion": 1})", false},
      {R"([1])", false},
  };
  for (const auto& [text, valid] : cases) {
    auto value = parse_json_text(text);
    // Every case is well-formed JSON, including the array, so a refusal below comes from
    // validate_project and not from the parser.
    ASSERT_TRUE(value.ok());
    auto checked = validate_project(*value);
    EXPECT_EQ(checked.ok(), valid) << text;
    if (!valid) {
      EXPECT_EQ(checked.error(), kInvalidProjectMessage) << text;
    }
  }
}

TEST(ReadProject, RefusesBadFilesWithTheRightMessage) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    std::string message_part;
  };
  const std::vector<Case> cases = {
      {"not-utf8.velto", "{\"name\": \"\xff\"}", "invalid UTF-8"},
      {"not-json.velto", "{\"schemaVersion\": 1,\n \"scenes\": [}", "line 2, column 13"},
      {"not-project.velto", R"({"schemaVersion": 1.0, "scenes": []})", kInvalidProjectMessage},
      {"no-assets.velto", R"({"schemaVersion": 1, "scenes": []})", kAssetsMissingMessage},
      {"bad-assets.velto", R"({"schemaVersion": 1, "scenes": [], "assets": {}})", kAssetsMissingMessage},
  };
  for (const auto& c : cases) {
    write_text(dir / c.name, c.bytes);
    auto read = read_project(dir / c.name);
    ASSERT_FALSE(read.ok()) << c.name;
    EXPECT_NE(read.error().find(c.message_part), std::string::npos) << c.name << " -> " << read.error();
  }
  auto missing = read_project(dir / "absent.velto");
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file"), std::string::npos);
}

TEST(OpenProjectFile, RecordsTheCanonicalTargetOfALink) {
  TempDir dir;
  write_text(dir / "real/game.velto", to_file_text(minimal_project()));
  // The file is opened through a linked directory, but both the returned path and the stored one
  // must name the real location. The comparison also relies on the TempDir path itself being free
  // of links.
  std::filesystem::create_directory_symlink(dir / "real", dir / "alias");
  DesktopState state;
  auto opened = open_project_file(state, dir / "alias/game.velto");
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened->path, (dir / "real/game.velto").string());
  EXPECT_EQ(*current_project_path(state), json((dir / "real/game.velto").string()));
}

TEST(OpenProjectFile, RefusesALinkWhoseTargetHasNoProjectExtensionAndKeepsTheState) {
  TempDir dir;
  write_text(dir / "good.velto", to_file_text(minimal_project()));
  write_text(dir / "notes.txt", to_file_text(minimal_project()));
  // The link's own name passes the extension check and the target holds a valid project, so only
  // the extension of the resolved target can cause the refusal.
  std::filesystem::create_symlink(dir / "notes.txt", dir / "link.velto");
  DesktopState state;
  ASSERT_TRUE(open_project_file(state, dir / "good.velto").ok());
  auto opened = open_project_file(state, dir / "link.velto");
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), kUnsupportedProjectMessage);
  // Truncated JSON behind a supported name fails later, while reading. Neither failure may replace
  // good.velto as the current project.
  write_text(dir / "broken.velto", "{");
  EXPECT_FALSE(open_project_file(state, dir / "broken.velto").ok());
  EXPECT_EQ(*current_project_path(state), json((dir / "good.velto").string()));
}

TEST(SaveProjectFile, AppendsTheDefaultExtensionAndWritesSortedFileText) {
  TempDir dir;
  DesktopState state;
  json project = minimal_project();
  project["name"] = "Sorted";
  // Added last but expected first in the file: keys are written in sorted order, so
  // "activeSceneId" comes before "assets".
  project["activeSceneId"] = "scene_1";
  // Neither folder exists yet, so the save has to create both, and the name without an extension
  // becomes game.velto.
  auto saved = save_project_file(state, dir / "new/folder/game", project);
  ASSERT_TRUE(saved.ok()) << saved.error();
  EXPECT_EQ(saved->path, (dir / "new/folder/game.velto").string());
  const std::string text = testing::read_text(dir / "new/folder/game.velto");
  EXPECT_EQ(text, to_file_text(project));
  EXPECT_LT(text.find("activeSceneId"), text.find("assets"));
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(*current_project_path(state), json(saved->path));
  // Round trip: what was saved opens to the same document.
  auto reopened = read_project(dir / "new/folder/game.velto");
  ASSERT_TRUE(reopened.ok());
  EXPECT_EQ(*reopened, project);
}

TEST(SaveProjectFile, RefusesBadInputBeforeWritingAnything) {
  TempDir dir;
  DesktopState state;
  const json image = {{"id", "a"}, {"name", "x.png"}, {"type", "image"}, {"src", "data:image/png;base64,AAAA"}};
  struct Case {
    std::filesystem::path path;
    json project;
    std::string message;
  };
  // A valid image precedes the number 5, so the check has to go through the whole array and not
  // stop at the first entry.
  json not_object_asset = minimal_project(json::array({image, 5}));
  const std::vector<Case> cases = {
      {"relative/game.velto", minimal_project(json::array({image})), kRelativeProjectPathMessage},
      {dir / "v.velto", json{{"schemaVersion", 1.0}, {"scenes", json::array()}}, kInvalidProjectMessage},
      {dir / "a.velto", json{{"schemaVersion", 1}, {"scenes", json::array()}}, kAssetsMissingMessage},
      {dir / "m.velto", not_object_asset, kInvalidAssetMetadataMessage},
  };
  for (const auto& c : cases) {
    auto saved = save_project_file(state, c.path, c.project);
    ASSERT_FALSE(saved.ok()) << c.path;
    EXPECT_EQ(saved.error(), c.message) << c.path;
    EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
  }
  // The relative case would otherwise leave a folder in the working directory, outside the reach
  // of TempDir.
  EXPECT_FALSE(std::filesystem::exists("relative"));
  EXPECT_EQ(*current_project_path(state), json(nullptr));
}

TEST(SaveProjectFile, AFailedSaveLeavesTheOldFileWhole) {
  TempDir dir;
  DesktopState state;
  const auto path = dir / "game.velto";
  ASSERT_TRUE(save_project_file(state, path, minimal_project()).ok());
  const std::string before = testing::read_text(path);
  // Percent signs are not in the base64 alphabet. The save must fail and leave the bytes of the
  // earlier successful save unchanged.
  const json bad_image = {{"id", "b"}, {"type", "image"}, {"src", "data:image/png;base64,%%%"}};
  auto saved = save_project_file(state, path, minimal_project(json::array({bad_image})));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(testing::read_text(path), before);
}

TEST(OpenProjectFromSystem, StoresAPendingProjectAndTellsAllWindowsWhereToCollectIt) {
  TempDir dir;
  json first = minimal_project();
  first["name"] = "first";
  json second = minimal_project();
  second["name"] = "second";
  // Only the second project is given an id; the first one's notice is expected to carry a null
  // projectId.
  second["id"] = "project_2";
  write_text(dir / "first.velto", to_file_text(first));
  write_text(dir / "second.velto.json", to_file_text(second));
  DesktopState state;
  std::vector<RecordedEvent> events;
  ASSERT_TRUE(open_project_from_system(state, recorder(events), dir / "first.velto").ok());
  ASSERT_TRUE(open_project_from_system(state, recorder(events), dir / "second.velto.json").ok());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1].target, kAllWindows);
  EXPECT_EQ(events[1].event, kProjectFileOpenedEvent);
  // The notice is small: the document stays with the host until it is collected.
  EXPECT_EQ(events[0].payload, (json{{"path", (dir / "first.velto").string()}, {"projectId", nullptr}}));
  // The extra parentheses keep the commas inside the braces from being read as separate macro
  // arguments.
  EXPECT_EQ(events[1].payload, (json{{"path", (dir / "second.velto.json").string()}, {"projectId", "project_2"}}));
  // There is one pending slot, not a queue: the second open replaced the first. Collecting empties
  // the slot, so the next call yields null, while the current project path stays set.
  auto consumed = consume_opened_project(state);
  ASSERT_TRUE(consumed.ok());
  EXPECT_EQ(consumed->at("path"), (dir / "second.velto.json").string());
  EXPECT_EQ(consumed->at("project").at("name"), "second");
  EXPECT_EQ(*consume_opened_project(state), json(nullptr));
  EXPECT_EQ(*current_project_path(state), json((dir / "second.velto.json").string()));
}

TEST(OpenProjectFromSystem, IgnoresUnsupportedPathsAndReportsUnreadableOnes) {
  TempDir dir;
  write_text(dir / "notes.txt", "hello");
  write_text(dir / "invalid.velto", R"({"schemaVersion": 1.0, "scenes": []})");
  DesktopState state;
  std::vector<RecordedEvent> events;
  // An unsupported path counts as success with no effect, whereas a supported path with bad
  // content returns an error. None of the three emits an event or changes the state.
  EXPECT_TRUE(open_project_from_system(state, recorder(events), dir / "notes.txt").ok());
  EXPECT_TRUE(open_project_from_system(state, recorder(events), "relative.velto").ok());
  auto invalid = open_project_from_system(state, recorder(events), dir / "invalid.velto");
  ASSERT_FALSE(invalid.ok());
  EXPECT_EQ(invalid.error(), kInvalidProjectMessage);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(*consume_opened_project(state), json(nullptr));
  EXPECT_EQ(*current_project_path(state), json(nullptr));
}

TEST(OpenProjectArgument, TakesTheFirstSupportedArgumentProgramPathIncluded) {
  // The first element is not skipped as the program name, so a launcher path ending in .json wins
  // over a later project. An empty list gives no result.
  const std::vector<std::pair<std::vector<std::string>, std::optional<std::string>>> cases = {
      {{"/usr/bin/velto", "/p/a.velto", "/p/b.velto"}, "/p/a.velto"},
      {{"/usr/bin/velto", "relative.velto", "/p/notes.txt"}, std::nullopt},
      {{"/apps/launcher.json", "/p/a.velto"}, "/apps/launcher.json"},
      {{}, std::nullopt},
  };
  for (const auto& [args, expected] : cases) EXPECT_EQ(open_project_argument(args), expected);
}

TEST(DesktopStateLock, APoisonedLockFailsEveryLaterCommand) {
  DesktopState state;
  // The exception passes through with() to the caller and leaves the lock poisoned for good, so
  // later commands return an error instead of reading state that may be half changed. The explicit
  // int return type is needed because a body that only throws would be deduced as void.
  EXPECT_THROW((void)state.with([](DesktopStateInner&) -> int { throw std::runtime_error("inside"); }),
               std::runtime_error);
  auto path = current_project_path(state);
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error(), kPoisonedLockMessage);
  EXPECT_EQ(consume_opened_project(state).error(), kPoisonedLockMessage);
}

TEST(PathText, ReplacesInvalidUtf8) {
  // The single bad byte becomes the three-byte UTF-8 form of U+FFFD, so the text is always valid
  // UTF-8 but may no longer name the same file.
  EXPECT_EQ(path_text(std::filesystem::path("/p/\xff.velto")), "/p/\xEF\xBF\xBD.velto");
}

}  // namespace
}  // namespace velto
