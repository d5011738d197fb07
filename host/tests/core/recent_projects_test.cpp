/*
 * Tests for the list of recently opened projects, which is kept as a JSON file in an app data
 * folder. The tests create project files, add them with remember_recent_project and read the list
 * back with get_recent_projects; some write the list file by hand to see how odd content is
 * treated. The last test joins the list to DesktopState, where a project can be opened as recent
 * only if it is listed.
 */
#include "core/recent_projects.h"

#include <gtest/gtest.h>

#include "core/json_io.h"
#include "core/project_files.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::minimal_project;
using testing::TempDir;
using testing::write_text;

// Each test gets its own folder and so starts without a list file. The app data folder is not
// created here, so remembering a project has to cope with its absence.
class RecentList : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in declaration
  // order.
  std::filesystem::path app_data = dir / "app-data";

  // Writes a real file, because remembering a project fails when its path does not exist.
  std::filesystem::path project(const std::string& name, json document = minimal_project()) {
    const auto path = dir / "projects" / name;
    write_text(path, to_file_text(document));
    return path;
  }
  std::vector<std::string> paths() {
    std::vector<std::string> result;
    for (const auto& entry : get_recent_projects(app_data)) result.push_back(entry.at("path"));
    return result;
  }
};

// Seven projects go in and six stay: p6 down to p1, with p0 pushed out. Remembering p3 again moves
// it to the front and leaves the others in order, so p1 is not lost to a duplicate.
TEST_F(RecentList, KeepsTheSixNewestFirstAndMovesARepeatToTheFront) {
  std::vector<std::string> all;
  for (int i = 0; i < 7; ++i) {
    // (Built step by step: GCC 12 warns falsely on "p" + std::to_string(i).)
    std::string name = "p";
    name += std::to_string(i);
    name += ".velto";
    const auto path = project(name);
    all.push_back(path.string());
    ASSERT_TRUE(remember_recent_project(app_data, path, RecentProjectIdentity{}, nullptr).ok());
  }
  EXPECT_EQ(paths(), (std::vector<std::string>{all[6], all[5], all[4], all[3], all[2], all[1]}));
  ASSERT_TRUE(remember_recent_project(app_data, all[3], RecentProjectIdentity{}, nullptr).ok());
  EXPECT_EQ(paths(), (std::vector<std::string>{all[3], all[6], all[5], all[4], all[2], all[1]}));
  // The file itself is the sorted, indented form and round-trips.
  const std::string text = testing::read_text(app_data / kRecentProjectsFileName);
  auto parsed = parse_json_text(text);
  ASSERT_TRUE(parsed.ok());
  EXPECT_EQ(text, to_file_text(*parsed));
  EXPECT_EQ(parsed->size(), kMaxRecentProjects);
}

// The direct path, the linked folder and the path with .. all lead to one file. Entries are
// matched by resolved path, so the list keeps a single entry under the real one.
TEST_F(RecentList, TwoSpellingsOfOneFileGiveOneEntry) {
  const auto path = project("game.velto");
  std::filesystem::create_directory_symlink(dir / "projects", dir / "alias");
  ASSERT_TRUE(remember_recent_project(app_data, path, RecentProjectIdentity{}, nullptr).ok());
  ASSERT_TRUE(remember_recent_project(app_data, dir / "alias/game.velto", RecentProjectIdentity{}, nullptr).ok());
  ASSERT_TRUE(
      remember_recent_project(app_data, dir / "projects/../projects/game.velto", RecentProjectIdentity{}, nullptr)
          .ok());
  EXPECT_EQ(paths(), std::vector<std::string>{path.string()});
}

TEST_F(RecentList, EntryFieldsComeFromTheDocumentOrTheFileName) {
  json named = minimal_project();
  named["name"] = "Space Race";
  named["id"] = "project_1";
  const json preview = {{"sceneName", "Main"}, {"entityCount", 2}};
  ASSERT_TRUE(remember_recent_project(app_data, project("race.velto", named), recent_identity(named), preview).ok());
  // With no name in the identity, the file name is used without its last extension only, so
  // plain.velto.json becomes plain.velto. A null preview leaves the key out instead of storing
  // null.
  ASSERT_TRUE(remember_recent_project(app_data, project("plain.velto.json"), RecentProjectIdentity{}, nullptr).ok());
  const json list = get_recent_projects(app_data);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("name"), "plain.velto");
  EXPECT_FALSE(list[0].contains("preview"));
  EXPECT_FALSE(list[0].contains("projectId"));
  EXPECT_EQ(list[1].at("name"), "Space Race");
  EXPECT_EQ(list[1].at("projectId"), "project_1");
  EXPECT_EQ(list[1].at("preview"), preview);
  EXPECT_TRUE(list[1].at("lastOpenedAt").is_number_integer());
  // Not strictly greater, because both calls may fall on the same clock value.
  EXPECT_GE(list[0].at("lastOpenedAt").get<int64_t>(), list[1].at("lastOpenedAt").get<int64_t>());
}

TEST_F(RecentList, RememberingRefusesMissingFiles) {
  auto missing = remember_recent_project(app_data, dir / "gone.velto", RecentProjectIdentity{}, nullptr);
  ASSERT_FALSE(missing.ok());
  EXPECT_NE(missing.error().find("No such file"), std::string::npos);
  // The refusal comes before the list is written, so not even an empty list file appears.
  EXPECT_FALSE(std::filesystem::exists(app_data / kRecentProjectsFileName));
}

// Two of the five entries survive. A missing time, a path that is not a string and an entry that
// is not an object are each dropped, while a fractional time such as 1.5 is accepted. An entry
// whose project file is gone also stays, just without a projectId.
TEST_F(RecentList, ReadingDropsInvalidEntriesAndFillsProjectIdsFromFiles) {
  json with_id = minimal_project();
  with_id["id"] = "from_file";
  const auto a = project("a.velto", with_id);
  write_text(app_data / kRecentProjectsFileName,
             to_file_text(json::array({
                 json{{"path", a.string()}, {"name", "A"}, {"lastOpenedAt", 3}},
                 json{{"path", "/nowhere.velto"}, {"name", "no time"}},
                 json{{"path", 5}, {"name", "bad path"}, {"lastOpenedAt", 2}},
                 "not an object",
                 json{{"path", "/gone.velto"}, {"name", "Gone"}, {"lastOpenedAt", 1.5}},
             })));
  const json list = get_recent_projects(app_data);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].at("projectId"), "from_file");
  EXPECT_EQ(list[1].at("name"), "Gone");
  EXPECT_FALSE(list[1].contains("projectId"));
  // The file is not rewritten by reading.
  auto on_disk = parse_json_text(testing::read_text(app_data / kRecentProjectsFileName));
  EXPECT_FALSE((*on_disk)[0].contains("projectId"));
}

// The texts cover an object, broken JSON, invalid UTF-8 and null. Each reads as an empty list, as
// does a folder that does not exist, so callers need no separate error path.
TEST_F(RecentList, MalformedFilesCountAsEmpty) {
  for (const std::string text : {"{}", "[", "\xff", "null"}) {
    write_text(app_data / kRecentProjectsFileName, text);
    EXPECT_EQ(get_recent_projects(app_data), json::array()) << text;
  }
  EXPECT_EQ(get_recent_projects(dir / "never-created"), json::array());
}

TEST_F(RecentList, OpeningNeedsAListedProject) {
  const auto listed = project("listed.velto");
  const auto other = project("other.velto");
  ASSERT_TRUE(remember_recent_project(app_data, listed, RecentProjectIdentity{}, nullptr).ok());
  DesktopState state;
  // This project exists and is valid, so being absent from the list is the only reason to refuse
  // it.
  auto refused = open_recent_project(state, app_data, other);
  EXPECT_EQ(refused.error(), kNotRecentMessage);
  EXPECT_EQ(*current_project_path(state), json(nullptr));
  std::filesystem::create_directory_symlink(dir / "projects", dir / "alias");
  // The list holds the real path, so a request through the link has to be resolved before it is
  // looked up.
  auto opened = open_recent_project(state, app_data, dir / "alias/listed.velto");
  ASSERT_TRUE(opened.ok()) << opened.error();
  EXPECT_EQ(opened->path, listed.string());
  EXPECT_EQ(*current_project_path(state), json(listed.string()));
  // The entry is still listed after its file is deleted, and the error must name the missing file
  // instead of claiming the project is not recent.
  std::filesystem::remove(listed);
  EXPECT_NE(open_recent_project(state, app_data, listed).error().find("No such file"), std::string::npos);
}

}  // namespace
}  // namespace velto
