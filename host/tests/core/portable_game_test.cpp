/*
 * Loads an exported game from a folder on disk and derives its window shape. The tests lay out
 * project.json, build-config.json and asset files beside an executable and hand the loader just
 * the executable's path, from which it finds the rest. A result can be a game, a success without a
 * value when there is no game folder, or an error that stops the start. One test feeds the loader
 * what the export produced, which holds the two sides to the same format.
 */
#include "core/portable_game.h"

#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "core/json_io.h"
#include "core/portable_export.h"
#include "core/portable_window.h"

namespace velto {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::TempFolder;
using testing::write_text;

// An exported game: the executable with its "game" folder beside it.
struct GameFolder {
  // Declared first because the two paths below are built from it during initialisation.
  TempFolder root;
  fs::path executable = root / "app/velto";
  fs::path game = root / "app/game";

  // Creates no game folder. Tests of the "no game here" answer rely on that, and the others add
  // the files they need.
  GameFolder() { write_text(executable, "binary"); }

  // The config is raw text and not a json value, so that a test can also write one that does not
  // parse.
  void write(const json& assets, const std::string& config = R"({"target":"linux","portable":true})") {
    json project = {{"schemaVersion", 1}, {"name", "G"}, {"scenes", json::array()}, {"assets", assets}};
    write_text(game / "project.json", project.dump(2) + "\n");
    write_text(game / "build-config.json", config);
  }
};

json asset_with_src(const std::string& src) {
  return json{{"id", "a"}, {"name", "hero.png"}, {"type", "image"}, {"mimeType", "image/png"}, {"src", src}};
}

TEST(PortableGameDirectory, NeedsBothGameFiles) {
  GameFolder folder;
  EXPECT_EQ(portable_game_directory(folder.executable), std::nullopt);
  write_text(folder.game / "project.json", "{}");
  EXPECT_EQ(portable_game_directory(folder.executable), std::nullopt);
  // A directory with the right name does not count as the config file. It has to be removed again
  // before a real file can be written under that name.
  fs::create_directories(folder.game / "build-config.json");
  EXPECT_EQ(portable_game_directory(folder.executable), std::nullopt);
  fs::remove(folder.game / "build-config.json");
  write_text(folder.game / "build-config.json", "{}");
  EXPECT_EQ(portable_game_directory(folder.executable), folder.game);
  EXPECT_EQ(portable_game_directory(fs::path()), std::nullopt);
}

TEST(LoadPortableGame, AnEditorWithoutGameFolderLoadsNothing) {
  GameFolder folder;
  auto result = load_portable_game(folder.executable);
  ASSERT_TRUE(result.ok()) << result.error();
  // Having no game is a success with an empty value, which callers can tell apart from a game that
  // exists but fails to load.
  EXPECT_EQ(*result, std::nullopt);
}

TEST(LoadPortableGame, InlinesPackagedAssetsAsDataUrls) {
  GameFolder folder;
  write_text(folder.game / "assets/game/a-hero.png", std::string("\x89PNG\r\n", 6));
  write_text(folder.game / "assets/game/b.bin", "abcd");
  // Without a mimeType the data URL falls back to application/octet-stream, although the asset's
  // type still says image.
  json untyped = asset_with_src("assets/game/b.bin");
  untyped.erase("mimeType");
  // Packaged paths are accepted with or without one leading "./". A src that is already a data URL
  // passes through unchanged, and an asset without src does not gain one.
  folder.write(json::array({asset_with_src("./assets/game/a-hero.png"), untyped,
                            asset_with_src("data:text/odd;base64,AAAA"), json{{"id", "no-src"}}}),
               R"({"width":100,"custom":[1]})");
  auto result = load_portable_game(folder.executable);
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  const json& game = **result;
  // The build options come back as written, unknown keys included, and the width of 100 is not
  // raised here. Minimums are applied later by portable_window_shape.
  EXPECT_EQ(game.at("buildOptions"), json::parse(R"({"width":100,"custom":[1]})"));
  const json& assets = game.at("project").at("assets");
  EXPECT_EQ(assets[0]["src"], "data:image/png;base64,iVBORw0K");
  EXPECT_EQ(assets[1]["src"], "data:application/octet-stream;base64,YWJjZA==");
  EXPECT_EQ(assets[2]["src"], "data:text/odd;base64,AAAA");
  EXPECT_EQ(assets[3], json::parse(R"({"id":"no-src"})"));
}

// What the export writes is what the start must load: scripts leave it with
// an empty `src`, inline contents as files under assets/game.
TEST(LoadPortableGame, StartsTheGameThatTheExportWrote) {
  GameFolder folder;
  // Three kinds of entry with an empty src: a script that keeps its text in the project, a JSON
  // asset whose text the export turns into a file, and an image without any contents.
  const json project = json::parse(R"({"schemaVersion":1,"name":"G","scenes":[],"assets":[
    {"id":"s1","name":"Player.ts","type":"script","src":"","sourceText":"let a = 1","compiledSource":"var a = 1;"},
    {"id":"m1","name":"level.json","type":"json","mimeType":"application/json","sourceText":"{}","src":""},
    {"id":"i1","name":"later.png","type":"image","src":""}]})");
  auto packaged = write_portable_project(project, folder.game);
  ASSERT_TRUE(packaged.ok()) << packaged.error();
  // The returned project is written, not the input, because its asset entries refer to the files
  // that the export has just packaged.
  write_text(folder.game / "project.json", to_file_text(packaged->project));
  write_text(folder.game / "build-config.json", to_file_text(portable_build_config(json{{"target", "linux"}})));

  auto result = load_portable_game(folder.executable);
  ASSERT_TRUE(result.ok()) << result.error();
  ASSERT_TRUE(result->has_value());
  const json& assets = (*result)->at("project").at("assets");
  // An empty src must not be resolved as a path, which would fail the start. The entry has to come
  // through equal to the packaged one.
  EXPECT_EQ(assets[0], packaged->project["assets"][0]);
  EXPECT_EQ(assets[0]["src"], "");
  // The two bytes of "{}" encode to "e30=", so the contents made the trip through a file and back.
  EXPECT_EQ(assets[1]["src"], "data:application/json;base64,e30=");
  EXPECT_EQ(assets[2]["src"], "");
}

class RefusedAssetPath : public ::testing::TestWithParam<const char*> {};

TEST_P(RefusedAssetPath, StopsTheStartWithTheInvalidPathMessage) {
  GameFolder folder;
  write_text(folder.root / "secret.txt", "outside");
  // Gives the odd spellings of ok.png in the table a real file to reach, so they are refused for
  // their form and not because nothing is there.
  write_text(folder.game / "assets/game/ok.png", "x");
  // This link has an acceptable path inside the game folder but leads outside it. Checking the
  // text alone would let it through; the link has to be followed.
  fs::create_symlink(folder.root / "secret.txt", folder.game / "assets/game/link.png");
  folder.write(json::array({asset_with_src(GetParam())}));
  auto result = load_portable_game(folder.executable);
  ASSERT_FALSE(result.ok());
  // The message repeats the src exactly as the project spells it, including any leading "./".
  EXPECT_EQ(result.error(), std::string("Invalid portable asset path: ") + GetParam());
}

// A single leading "./" is accepted elsewhere in these tests, but a second one, or a "." or ".."
// further in, is refused even when the path would end up inside the folder.
INSTANTIATE_TEST_SUITE_P(Table, RefusedAssetPath,
                         ::testing::Values("../secret.txt", "./../secret.txt", "/etc/hostname",
                                           "./assets/./game/ok.png", "assets/game/../game/ok.png",
                                           "././assets/game/ok.png", "./assets/game/link.png"));

TEST(LoadPortableGame, FailsOnDamagedGameFiles) {
  struct Case {
    const char* label;
    std::function<void(GameFolder&)> arrange;
    std::string expected_start;
  };
  // The arrangements that break project.json first write a complete game and then damage that one
  // file, so the other file cannot be the cause. The expected text may stand anywhere in the
  // error; an empty one accepts any failure.
  const Case cases[] = {
      {"project not JSON",
       [](GameFolder& f) {
         f.write(json::array());
         write_text(f.game / "project.json", "{oops");
       },
       "parse error"},
      {"invalid project",
       [](GameFolder& f) {
         f.write(json::array());
         write_text(f.game / "project.json", R"({"schemaVersion":2,"scenes":[]})");
       },
       "The selected file is not a valid Velto project"},
      {"config not JSON", [](GameFolder& f) { f.write(json::array(), "nope"); }, ""},
      {"missing asset file", [](GameFolder& f) { f.write(json::array({asset_with_src("./assets/game/gone.png")})); },
       "No such file or directory"},
  };
  for (const auto& c : cases) {
    GameFolder folder;
    c.arrange(folder);
    auto result = load_portable_game(folder.executable);
    ASSERT_FALSE(result.ok()) << c.label;
    EXPECT_NE(result.error().find(c.expected_start), std::string::npos) << c.label << ": " << result.error();
  }
}

TEST(PortableWindowShape, FollowsTheBuildOptionsWithMinimums) {
  struct Case {
    const char* game;
    PortableWindowShape expected;
  };
  // Sizes below the minimum are raised, so 100 by 50 becomes 320 by 180. A missing width becomes
  // 1280 while a height of 900.5 is kept unrounded. The strings "false" and "true" are not
  // booleans and leave the defaults in place. A blank appName gives way to the project name, and
  // "Velto Game" is used when neither provides a title.
  const Case cases[] = {
      {R"({"project":{"name":"P"},"buildOptions":{"width":100,"height":50}})", {"P", 320, 180, true, false}},
      {R"({"project":{"name":"P"},"buildOptions":{"height":900.5}})", {"P", 1280, 900.5, true, false}},
      {R"({"project":{"name":"P"},"buildOptions":{"resizable":"false","fullscreen":"true"}})",
       {"P", 1280, 720, true, false}},
      {R"({"project":{"name":"P"},"buildOptions":{"resizable":false,"fullscreen":true}})",
       {"P", 1280, 720, false, true}},
      {R"({"project":{"name":"P"},"buildOptions":{"appName":"   "}})", {"P", 1280, 720, true, false}},
      {R"({"project":{},"buildOptions":{"appName":"Cave"}})", {"Cave", 1280, 720, true, false}},
      {R"({"project":{},"buildOptions":"odd"})", {"Velto Game", 1280, 720, true, false}},
  };
  for (const auto& c : cases) {
    const auto shape = portable_window_shape(json::parse(c.game));
    EXPECT_EQ(shape.title, c.expected.title) << c.game;
    EXPECT_EQ(shape.width, c.expected.width) << c.game;
    EXPECT_EQ(shape.height, c.expected.height) << c.game;
    EXPECT_EQ(shape.resizable, c.expected.resizable) << c.game;
    EXPECT_EQ(shape.fullscreen, c.expected.fullscreen) << c.game;
  }
}

}  // namespace
}  // namespace velto
