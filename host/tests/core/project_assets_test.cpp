/*
 * Checks how a project's assets travel between the document in memory, where their bytes sit in
 * data URLs or source text, and separate files beside the project file. The first tests cover the
 * building blocks: file names, path limits, decoding and file times. The fixture tests then run
 * whole saves and opens on a temporary folder and compare the returned document, the project file
 * and the asset files. A recurring rule is that the document remembers each file's time, so a save
 * made from an outdated copy is refused until the project has been opened again.
 */
#include "core/project_assets.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/asset_content.h"
#include "core/asset_paths.h"
#include "core/base64.h"
#include "core/bulk_reply.h"
#include "core/json_io.h"
#include "core/project_files.h"
#include "project_test_support.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::minimal_project;
using testing::read_text;
using testing::TempDir;
using testing::write_text;

// The length is passed because the bytes contain zeros: 8 signature bytes, 4 length bytes and the
// 4 letters IHDR make 16. Built from the bare literal, the string would stop at the first zero,
// after 8 bytes.
const std::string kPngBytes = std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);

json image_asset(const std::string& id, const std::string& name) {
  return {{"id", id},
          {"name", name},
          {"type", "image"},
          {"mimeType", "image/png"},
          {"src", "data:image/png;base64," + encode_base64(kPngBytes)}};
}

// The source text and src disagree on purpose, so a test can tell which of them reached the disk.
// The name repeats the identifier, so script "s" ends up in the file s-s.ts.
json script_asset(const std::string& id, const std::string& source) {
  return {{"id", id},
          {"name", id + ".ts"},
          {"type", "script"},
          {"sourceText", source},
          {"src", "data:text/plain,stale"},
          {"compiledSource", "compiled"}};
}

// A run of characters that are not allowed becomes one dash, so " (" in "My Hero (1).png" gives
// "My-Hero-1-.png", and a two-byte letter also gives a single dash. Dots and dashes at the front
// are dropped, which turns "../../etc/passwd" into "etc-passwd". A part that is absent, not a
// string or empty after cleaning falls back to "asset" or "source.bin", and a name is cut at 120
// characters.
TEST(SafeAssetFileName, SanitisesIdentifierAndName) {
  const std::string long_name(300, 'n');
  const std::vector<std::pair<json, std::string>> cases = {
      {{{"id", "asset_9f2"}, {"name", "My Hero (1).png"}}, "asset_9f2-My-Hero-1-.png"},
      {{{"id", "..."}, {"name", "x.png"}}, "asset-x.png"},
      {{{"name", "x.png"}}, "asset-x.png"},
      {{{"id", "a"}}, "a-source.bin"},
      {{{"id", "a"}, {"name", "--..--"}}, "a-source.bin"},
      {{{"id", 7}, {"name", 8}}, "asset-source.bin"},
      {{{"id", "a"}, {"name", "h\xC3\xA9llo w\xC3\xB6rld.wav"}}, "a-h-llo-w-rld.wav"},
      {{{"id", "a"}, {"name", "../../etc/passwd"}}, "a-etc-passwd"},
      {{{"id", "a"}, {"name", long_name}}, "a-" + std::string(120, 'n')},
  };
  for (const auto& [asset, expected] : cases) EXPECT_EQ(safe_asset_file_name(asset), expected) << asset.dump();
}

TEST(ResolveAssetSource, KeepsPathsInsideTheProjectFolder) {
  TempDir dir;
  const auto project = dir / "game/game.velto";
  write_text(dir / "game/assets/in.png", "x");
  write_text(dir / "outside.png", "secret");
  std::filesystem::create_symlink(dir / "outside.png", dir / "game/assets/link-out.png");
  // This link leads to the folder above the project, so up/outside.png leaves the project without
  // containing a single "..". Checking the text of the path alone would let it through.
  std::filesystem::create_directory_symlink(dir.path(), dir / "game/up");
  std::filesystem::create_symlink(dir / "game/assets/in.png", dir / "game/assets/link-in.png");
  // The target does not exist, yet the path must be refused: creating a file through this link
  // would put it outside the project.
  std::filesystem::create_symlink(dir / "nowhere.png", dir / "game/assets/dangling.png");

  const std::vector<std::pair<std::string, bool>> cases = {
      {"assets/in.png", true},        {"assets/new/deeper/file.png", true},
      {"assets/link-in.png", true},   {"../outside.png", false},
      {"/etc/passwd", false},         {"./assets/in.png", false},
      {"assets/../../x", false},      {"assets/link-out.png", false},
      {"up/outside.png", false},      {"up/new-file.png", false},
      {"assets/dangling.png", false}, {"", false},
  };
  for (const auto& [relative, allowed] : cases) {
    auto resolved = resolve_asset_source(project, relative);
    EXPECT_EQ(resolved.ok(), allowed) << relative << (resolved.ok() ? "" : " -> " + resolved.error());
    if (allowed) {
      // The answer is the plain joined path, not the target of a link: assets/link-in.png stays
      // link-in.png although it points at in.png. The file need not exist either, as
      // assets/new/deeper/file.png shows.
      EXPECT_EQ(*resolved, dir / "game" / relative);
    }
  }
  EXPECT_EQ(resolve_asset_source(project, "../outside.png").error(),
            "Invalid project-relative asset path: ../outside.png");
  // A bare file name has no parent part, so there is no folder to resolve the asset against.
  EXPECT_EQ(resolve_asset_source("game.velto", "assets/a.png").error(), kNoParentDirectoryMessage);
}

TEST(AssetSourceBytes, DecodesDataUrlsAndPrefersSourceText) {
  struct Case {
    json asset;
    std::optional<std::string> bytes;
  };
  // Source text wins for a script but is ignored for an image. A plus sign stays a plus, and %2F
  // and %2f both give a slash. A source that is not a data URL, or is absent, yields no bytes and
  // still counts as success, unlike the malformed ones in the next test.
  const std::vector<Case> cases = {
      {{{"type", "image"}, {"src", "data:image/png;base64,aGk="}}, "hi"},
      {{{"type", "image"}, {"src", "data:text/plain,a%20b"}}, "a b"},
      {{{"type", "image"}, {"src", "data:,a+b%2Fc%2f"}}, "a+b/c/"},
      {{{"type", "script"}, {"sourceText", "let x;"}, {"src", "data:,other"}}, "let x;"},
      {{{"type", "image"}, {"sourceText", "ignored"}, {"src", "data:,img"}}, "img"},
      {{{"type", "image"}, {"src", "https://example.invalid/a.png"}}, std::nullopt},
      {{{"type", "image"}, {"src", "data"}}, std::nullopt},
      {{{"type", "image"}}, std::nullopt},
  };
  for (const auto& c : cases) {
    auto bytes = asset_source_bytes(c.asset);
    ASSERT_TRUE(bytes.ok()) << c.asset.dump() << ": " << bytes.error();
    EXPECT_EQ(*bytes, c.bytes) << c.asset.dump();
  }
}

TEST(AssetSourceBytes, MalformedDataUrlsFailWithTheirTexts) {
  // The two rows with a two-byte letter differ in where the two places after the percent sign end.
  // In %4 plus the letter they end inside it, which is an encoding error; in % plus the letter
  // they cover it whole, which makes it a bad digit. The last row has 3 base64 characters, and the
  // length must be a multiple of 4.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"data:image/png;base64", kInvalidDataUrlMessage},
      {"data:", kInvalidDataUrlMessage},
      {"data:text/plain,trailing%", kInvalidPercentEncodingMessage},
      {"data:text/plain,short%4", kInvalidPercentEncodingMessage},
      {"data:text/plain,cut%4\xC3\xA9", kInvalidPercentEncodingMessage},
      {"data:text/plain,%zz", kInvalidDigitMessage},
      {"data:text/plain,%\xC3\xA9", kInvalidDigitMessage},
      {"data:image/png;base64,aGk", "Invalid base64 length 3"},
  };
  for (const auto& [src, message] : cases) {
    auto bytes = asset_source_bytes(json{{"type", "image"}, {"src", src}});
    ASSERT_FALSE(bytes.ok()) << src;
    EXPECT_EQ(bytes.error(), message) << src;
  }
}

TEST(ModifiedMillis, CountsWholeMillisecondsAndClampsBefore1970) {
  using namespace std::chrono;
  // The extra 999 microseconds check that part of a millisecond is cut off and not rounded up:
  // 1700000000123.999 ms must still give 1700000000123.
  const auto at = [](milliseconds since_epoch) {
    return file_clock::from_sys(sys_time<nanoseconds>(since_epoch + microseconds(999)));
  };
  EXPECT_EQ(modified_millis(at(milliseconds(1700000000123))), 1700000000123);
  EXPECT_EQ(modified_millis(at(milliseconds(0))), 0);
  EXPECT_EQ(modified_millis(at(milliseconds(-5000))), 0);
}

// Both helpers work on the same state and path, so a test reads as a sequence of saves and opens.
// They use EXPECT and return null on failure, because the ASSERT macros of GoogleTest can't be
// used in a function that returns a value.
class SavedProject : public ::testing::Test {
 protected:
  TempDir dir;
  DesktopState state;
  std::filesystem::path path = dir / "game/game.velto";

  json save(const json& project) {
    auto saved = save_project_file(state, path, project);
    EXPECT_TRUE(saved.ok()) << saved.error();
    return saved.ok() ? saved->project : json();
  }
  json open() {
    auto opened = open_project_file(state, path);
    EXPECT_TRUE(opened.ok()) << opened.error();
    return opened.ok() ? opened->project : json();
  }
};

TEST_F(SavedProject, NewAssetsAreWrittenUnderAssetsAndComeBackAsExternal) {
  const json project = minimal_project(
      json::array({image_asset("asset_9f2", "My Hero (1).png"), script_asset("script_1", "export const x = 1;\n"),
                   json{{"id", "frame"}, {"type", "sprite-frame"}}}));
  const json stored = save(project);
  const json& image = stored["assets"][0];
  EXPECT_EQ(image["sourcePath"], "assets/asset_9f2-My-Hero-1-.png");
  // The returned document keeps the data URL, while the project file checked below holds an empty
  // src.
  EXPECT_EQ(image["src"], project["assets"][0]["src"]);
  EXPECT_EQ(image["size"], kPngBytes.size());
  EXPECT_EQ(image["missing"], false);
  EXPECT_EQ(image["sourceChanged"], false);
  EXPECT_EQ(read_text(dir / "game/assets/asset_9f2-My-Hero-1-.png"), kPngBytes);
  // The script's file comes from sourceText, not from its stale src.
  EXPECT_EQ(read_text(dir / "game/assets/script_1-script_1.ts"), "export const x = 1;\n");
  // The stale src is replaced as well: the returned URL is built again from the bytes of the
  // source text.
  EXPECT_EQ(stored["assets"][1]["src"],
            "data:application/octet-stream;base64," + encode_base64("export const x = 1;\n"));
  // An entry without a source of its own passes through unchanged and gets no file.
  EXPECT_EQ(stored["assets"][2], project["assets"][2]);

  // The project file is read directly here, because an open would fill in the fields that the file
  // leaves out.
  auto file = parse_json_text(read_text(path));
  ASSERT_TRUE(file.ok());
  for (const auto& asset : (*file)["assets"]) {
    EXPECT_FALSE(asset.contains("sourceChanged"));
    EXPECT_FALSE(asset.contains("missing"));
  }
  EXPECT_EQ((*file)["assets"][0]["src"], "");
  EXPECT_FALSE((*file)["assets"][1].contains("sourceText"));
  EXPECT_EQ((*file)["assets"][1]["compiledSource"], "compiled");
  // Opening reads the asset files back in, so it must arrive at the same document that the save
  // returned.
  EXPECT_EQ(open(), stored);
}

TEST_F(SavedProject, ATouchedFileReopensAsChangedAndTheNextSaveClearsIt) {
  save(minimal_project(json::array({image_asset("img", "a.png")})));
  // The time moves an hour back, so a check that looks just for a newer file would miss it.
  testing::shift_mtime(dir / "game/assets/img-a.png", std::chrono::seconds(-3600));
  const json reopened = open();
  EXPECT_EQ(reopened["assets"][0]["sourceChanged"], true);
  // This save goes through because the reopened document carries the file's present time. The
  // document from before the shift would be refused, as the stale copy test shows.
  const json saved = save(reopened);
  EXPECT_EQ(saved["assets"][0]["sourceChanged"], false);
  EXPECT_EQ(open()["assets"][0]["sourceChanged"], false);
}

TEST_F(SavedProject, AnAnswerSendsBackOnlyTheFileMetadataASaveGaveItsAssets) {
  // The first save gives a new image its file metadata: that alone goes back, not its data URL.
  // Saving the refreshed document again changes nothing, and every asset is a bare reference.
  const json project =
      minimal_project(json::array({image_asset("a", "a.png"), json{{"id", "f"}, {"type", "sprite-frame"}}}));
  const json first_args = {{"projectPath", path.string()}, {"project", project}};
  json first = opened_project_value(std::move(save_project_file(state, path, project)).value());
  // Copied now, because the next call replaces the asset entries inside the answer with
  // references.
  const json refreshed_image = first["project"]["assets"][0];
  EXPECT_EQ(refer_to_request_assets(copies_of(*carried_assets(first_args)), first), 2u);
  const json& image = first["project"]["assets"][0];
  EXPECT_EQ(image[kWithKey]["sourcePath"], "assets/a-a.png");
  EXPECT_FALSE(image[kWithKey].contains("src"));
  // The reference and its changes make the refreshed asset again.
  json rebuilt = project["assets"][0];
  // The update overwrites or adds the listed fields and keeps the rest, src among them, so the
  // data URL from the request survives.
  rebuilt.update(image[kWithKey]);
  EXPECT_EQ(rebuilt, refreshed_image);
  EXPECT_EQ(first["project"]["assets"][1], (json{{kSameAsRequestKey, 1}}));

  const json refreshed = save(project);
  json second = opened_project_value(std::move(save_project_file(state, path, refreshed)).value());
  EXPECT_EQ(refer_to_request_assets(copies_of(refreshed["assets"]), second), 2u);
  EXPECT_EQ(second["project"]["assets"], (json{{{kSameAsRequestKey, 0}}, {{kSameAsRequestKey, 1}}}));
  EXPECT_EQ(second["project"]["scenes"], refreshed["scenes"]);
}

TEST_F(SavedProject, SavingAStaleCopyFailsNamingTheFile) {
  const json stored = save(minimal_project(json::array({image_asset("img", "a.png")})));
  testing::shift_mtime(dir / "game/assets/img-a.png", std::chrono::seconds(-3600));
  // A refused save must leave the project file as it was, byte for byte.
  const std::string before = read_text(path);
  auto saved = save_project_file(state, path, stored);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), asset_changed_on_disk_message("assets/img-a.png"));
  // The sentence is spelled out as well, so a change to the function that builds the message is
  // noticed here.
  EXPECT_EQ(saved.error(), "Asset source changed on disk: assets/img-a.png. Reimport external assets before saving.");
  EXPECT_EQ(read_text(path), before);
}

TEST_F(SavedProject, ManyAssetsAreAllWrittenAndTheEarliestStaleFileIsTheOneNamed) {
  // More assets than files are written at once, so several writers share the work.
  json assets = json::array();
  for (int i = 0; i < 40; ++i) assets.push_back(image_asset("img" + std::to_string(i), "a.png"));
  const json stored = save(minimal_project(assets));
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(stored["assets"][i]["sourcePath"], "assets/img" + std::to_string(i) + "-a.png");
    EXPECT_EQ(read_text(dir / ("game/assets/img" + std::to_string(i) + "-a.png")), kPngBytes);
  }
  // The order of this list and the names are chosen apart from the asset order: 31 is shifted
  // first, and as text "img22" sorts before "img7". The expected img7 can therefore come only from
  // the position in the asset list, whichever writer finishes first.
  for (int i : {31, 7, 22})
    testing::shift_mtime(dir / ("game/assets/img" + std::to_string(i) + "-a.png"), std::chrono::seconds(-3600));
  auto saved = save_project_file(state, path, stored);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), asset_changed_on_disk_message("assets/img7-a.png"));
}

TEST_F(SavedProject, ADeletedFileIsMissingAndOnlyTextAssetsAreRecreated) {
  save(minimal_project(json::array({image_asset("img", "a.png"), script_asset("s", "let a = 1;")})));
  std::filesystem::remove(dir / "game/assets/img-a.png");
  std::filesystem::remove(dir / "game/assets/s-s.ts");
  json reopened = open();
  for (const auto& asset : reopened["assets"]) {
    EXPECT_EQ(asset["missing"], true);
    EXPECT_EQ(asset["src"], "");
  }
  // The reopened script lost its text with its file; give it text again.
  reopened["assets"][1]["sourceText"] = "let a = 2;";
  const json saved = save(reopened);
  // The reopened image has an empty src, so there are no bytes to write back. It stays flagged as
  // missing, and the save still succeeds.
  EXPECT_EQ(saved["assets"][0]["missing"], true);
  EXPECT_FALSE(std::filesystem::exists(dir / "game/assets/img-a.png"));
  EXPECT_EQ(saved["assets"][1]["missing"], false);
  EXPECT_EQ(read_text(dir / "game/assets/s-s.ts"), "let a = 2;");
}

TEST_F(SavedProject, AFileThatReappearsWhileFlaggedMissingBlocksTheSave) {
  save(minimal_project(json::array({image_asset("img", "a.png")})));
  std::filesystem::remove(dir / "game/assets/img-a.png");
  const json reopened = open();
  // The document says the file is gone, so whatever stands there now is unknown to it. The save
  // stops instead of deciding between the two.
  write_text(dir / "game/assets/img-a.png", "back again");
  auto saved = save_project_file(state, path, reopened);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), asset_changed_on_disk_message("assets/img-a.png"));
}

TEST_F(SavedProject, AnAssetPathLeavingTheFolderIsRefusedOnOpenAndSave) {
  write_text(dir / "secret.txt", "do not read");
  json asset = script_asset("s", "x");
  asset["sourcePath"] = "../secret.txt";
  // The project file is written by hand, since the save further down refuses this path and could
  // not produce such a file.
  write_text(path, to_file_text(minimal_project(json::array({asset}))));
  auto opened = open_project_file(state, path);
  ASSERT_FALSE(opened.ok());
  EXPECT_EQ(opened.error(), "Invalid project-relative asset path: ../secret.txt");
  auto saved = save_project_file(state, path, minimal_project(json::array({asset})));
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(read_text(dir / "secret.txt"), "do not read");
}

TEST_F(SavedProject, ATextAssetFileThatIsNotUtf8FailsTheOpen) {
  save(minimal_project(json::array({script_asset("s", "ok")})));
  // The byte ff never occurs in UTF-8. Image files may hold any bytes, but a script's file has to
  // become a JSON string, so the open fails.
  write_text(dir / "game/assets/s-s.ts", "bad \xff byte");
  auto opened = open_project_file(state, path);
  ASSERT_FALSE(opened.ok());
  EXPECT_NE(opened.error().find("invalid UTF-8"), std::string::npos);
}

// Identifier and name alone decide the file name, so two calls that differ just in the bytes give
// two versions of the same file.
json image_with_bytes(const std::string& id, const std::string& name, const std::string& bytes) {
  json asset = image_asset(id, name);
  asset["src"] = "data:image/png;base64," + encode_base64(bytes);
  return asset;
}

// A file that is replaced by renaming a new one over it gets another inode number, so an equal
// number shows that the old file is still in place.
ino_t inode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_ino;
}

TEST_F(SavedProject, ChangedAssetFilesAreReplacedWholeAndUnchangedOnesAreLeftAlone) {
  json stored = save(minimal_project(json::array({image_asset("img", "a.png"), script_asset("s", "one")})));
  const auto image = dir / "game/assets/img-a.png";
  const auto script = dir / "game/assets/s-s.ts";
  // A second name for the script's file shows whether it was rewritten in place.
  std::filesystem::create_hard_link(script, dir / "script-before-save.ts");
  // An old time makes a rewrite visible, because a fresh write would carry the present time. The
  // open that follows picks up the shifted time, without which the save would be refused as stale.
  testing::shift_mtime(image, std::chrono::seconds(-60));
  stored = open();
  const auto image_time = std::filesystem::last_write_time(image);
  const ino_t image_inode = inode_of(image);

  stored["assets"][1]["sourceText"] = "two";
  save(stored);
  EXPECT_EQ(read_text(script), "two");
  // The second name still leads to the old content, so the save put a new file in place of the old
  // one and did not write into it.
  EXPECT_EQ(read_text(dir / "script-before-save.ts"), "one");
  EXPECT_EQ(std::filesystem::last_write_time(image), image_time);
  EXPECT_EQ(inode_of(image), image_inode);
}

TEST_F(SavedProject, TwoSavesAtOnceLeaveEachFileWholeFromOneOfThem) {
  // Two versions of one asset, the second much shorter: interleaved in-place
  // writes would leave the short bytes followed by the long one's tail.
  const std::string long_bytes(256 * 1024, 'L');
  const std::string short_bytes(1000, 's');
  save(minimal_project(json::array({image_with_bytes("img", "a.png", long_bytes)})));
  const json base = open();
  const auto saver = [&](const std::string& bytes) {
    // Each thread has a state of its own, so no lock inside a shared state can put the saves in
    // order. What keeps the file whole must work on the disk alone.
    DesktopState own;
    for (int i = 0; i < 20; ++i) {
      json project = base;
      project["assets"][0]["src"] = "data:image/png;base64," + encode_base64(bytes);
      // The other save may have changed the file since; its time is no refusal here.
      project["assets"][0].erase("sourceModifiedAt");
      (void)save_project_file(own, path, project);
    }
  };
  std::atomic<bool> saving{true};
  // A plain int is enough: the reader thread alone changes it, and it is read here after that
  // thread has been joined.
  int torn = 0;
  // Anyone reading the file meanwhile (a reopen, a game) sees one whole version.
  std::thread reader([&] {
    while (saving.load()) {
      const std::string seen = read_text(dir / "game/assets/img-a.png");
      if (seen != long_bytes && seen != short_bytes) ++torn;
    }
  });
  std::thread first(saver, long_bytes);
  std::thread second(saver, short_bytes);
  first.join();
  second.join();
  // Cleared after both savers have finished, so the reader covers the whole time in which files
  // are replaced.
  saving = false;
  reader.join();
  EXPECT_EQ(torn, 0);
  const std::string on_disk = read_text(dir / "game/assets/img-a.png");
  EXPECT_TRUE(on_disk == long_bytes || on_disk == short_bytes) << on_disk.size() << " bytes";
}

TEST_F(SavedProject, TemporaryFilesOfAnEndedSaveAreRemovedByTheNextSave) {
  save(minimal_project(json::array({image_asset("img", "a.png")})));
  // The child ends at once and is waited for, which yields the number of a process that is no
  // longer running. The temporary names below carry that number. The child leaves through _exit,
  // so it runs none of the test program's own cleanup.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  const std::string tail = "." + std::to_string(child) + "-00112233445566ff.tmp";
  // One leftover lies beside the project file and one in the assets folder, so the next save has
  // to tidy both places. A name is a dot, the target's file name, the process number, a dash, 16
  // hex digits and .tmp.
  const auto leftovers = {dir / ("game/.game.velto" + tail), dir / ("game/assets/.img-a.png" + tail)};
  for (const auto& file : leftovers) write_text(file, "half");
  save(open());
  for (const auto& file : leftovers) EXPECT_FALSE(std::filesystem::exists(file)) << file;
}

TEST_F(SavedProject, EveryAssetGetsItsOwnFileAndExistingNamesStay) {
  const std::string long_name(130, 'n');
  json kept = image_with_bytes("a b", "x.png", "kept");
  // The space in "a b" would clean to a dash as well, so this asset and the one with identifier
  // "a-b" both want a-b-x.png. The path already recorded here settles who keeps it.
  kept["sourcePath"] = "assets/a-b-x.png";
  write_text(dir / "game/assets/a-b-x.png", "kept");
  kept["sourceModifiedAt"] = 0;
  json on_project_file = script_asset("p", "not the project");
  // This path names the project file itself. Writing the script there would destroy the project,
  // so the asset is expected to get a fresh name.
  on_project_file["sourcePath"] = "game.velto";
  const json project = minimal_project(json::array({
      image_with_bytes("a-b", "x.png", "first"),  // cleans to the name the kept asset already has
      kept,
      image_with_bytes("a", long_name + "1.png", "second"),
      image_with_bytes("a", long_name + "2.png", "third"),
      image_with_bytes("A", "N", "upper"),
      image_with_bytes("a", "n", "lower"),  // the same file on a folder that ignores case
      on_project_file,
  }));
  const json stored = save(project);
  // The first asset gets the suffix although it comes earlier, because the second already owns the
  // name. The two long names differ after 130 letters, so the cut at 120 makes them equal, and
  // "-2" is added after the cut. "A-N" and "a-n" count as equal on any file system, so the
  // lower-case one becomes "a-n-2".
  const std::vector<std::string> expected = {"assets/a-b-x-2.png",
                                             "assets/a-b-x.png",
                                             "assets/a-" + std::string(120, 'n'),
                                             "assets/a-" + std::string(120, 'n') + "-2",
                                             "assets/A-N",
                                             "assets/a-n-2",
                                             "assets/p-p.ts"};
  const json reopened = open();
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(stored["assets"][i]["sourcePath"], expected[i]) << i;
    // The first six are images and are compared by their data URLs; the seventh is a script and
    // comes back as source text.
    if (i < 6) {
      EXPECT_EQ(reopened["assets"][i]["src"], project["assets"][i]["src"]) << i;
    }
  }
  EXPECT_EQ(reopened["assets"][6]["sourceText"], "not the project");
  // The project file still parses as a project, so the script that pointed at it did not replace
  // it.
  EXPECT_EQ(parse_json_text(read_text(path))->at("schemaVersion"), 1);
}

TEST_F(SavedProject, ABrokenLinkIsAMissingAssetAndIsNeverWrittenThrough) {
  save(minimal_project(json::array({image_asset("img", "a.png"), script_asset("s", "x")})));
  for (const char* name : {"game/assets/img-a.png", "game/assets/s-s.ts"}) {
    std::filesystem::remove(dir / name);
    // The link target is a relative name in the same folder that does not exist, so the link is
    // there but leads nowhere.
    std::filesystem::create_symlink("gone-" + std::filesystem::path(name).filename().string(), dir / name);
  }
  json reopened = open();
  for (const auto& asset : reopened["assets"]) EXPECT_EQ(asset["missing"], true);
  // Reimporting runs through the command registry, as a call by name, and must report the broken
  // link as missing too, without failing.
  auto reimported = CommandRegistry();
  register_project_commands(reimported);
  CommandContext ctx{state, HostEnvironment{}, nullptr};
  auto again = reimported.invoke("reimport_project_assets", json{{"project", reopened}}, ctx);
  ASSERT_TRUE(again.ok()) << again.error();
  EXPECT_EQ((*again)["project"]["assets"][0]["missing"], true);

  // New text would normally bring a missing script back, as in the test with deleted files. Here
  // it gives the save something to write, and the link is what stops it.
  reopened["assets"][1]["sourceText"] = "y";
  auto saved = save_project_file(state, path, reopened);
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Refusing to write an asset through a symbolic link: assets/s-s.ts");
  // Had the write followed the link, the target would now exist.
  EXPECT_FALSE(std::filesystem::exists(dir / "game/assets/gone-s-s.ts"));
}

TEST(FileForm, EmptiesSrcAndDropsEditorOnlyFields) {
  json document = minimal_project(json::array({
      json{{"type", "script"},
           {"sourcePath", "assets/a.ts"},
           {"src", "data:,x"},
           {"sourceText", "x"},
           {"sourceChanged", true},
           {"missing", false}},
      json{{"type", "image"}, {"src", "data:,inline"}, {"sourceChanged", false}},
      json{{"type", "image"}, {"sourcePath", "assets/b.png"}},
  }));
  const json before = document;
  // The text is made from the document itself, which must come back unchanged. The in-place
  // conversion below serves as the measure: both ways have to give the same text.
  auto text = file_form_text(document);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(document, before);  // made whole again
  ASSERT_TRUE(to_file_form(document).ok());
  EXPECT_EQ(*text, to_file_text(document));
  EXPECT_EQ(document["assets"][0], (json{{"type", "script"}, {"sourcePath", "assets/a.ts"}, {"src", ""}}));
  // Without a source path the inline data is the sole copy of the bytes, so src is kept.
  EXPECT_EQ(document["assets"][1], (json{{"type", "image"}, {"src", "data:,inline"}}));
  // An asset with a source path gets an empty src even if it had none before, so file entries look
  // alike.
  EXPECT_EQ(document["assets"][2], (json{{"type", "image"}, {"sourcePath", "assets/b.png"}, {"src", ""}}));
  // The entry is a number and not an object, which is an error and not something to skip.
  json bad = minimal_project(json::array({1}));
  EXPECT_EQ(to_file_form(bad).error(), "Invalid asset metadata");
}

}  // namespace
}  // namespace velto
