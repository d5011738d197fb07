/*
 * Runs the build pipeline against a shell script that stands in for the script runtime, so each
 * test decides what the sidecar prints, writes and how it ends. The script leaves its arguments
 * and a copy of the request in the temporary folder, and the tests read these to see what was
 * passed or whether it ran at all. Dispatch by target comes first, then the request and result
 * files, the failures and the environment of a sidecar run. The last tests cover the choice of the
 * app name and the marker that decides whether an output folder may be emptied.
 */
#include "core/build_pipeline.h"

#include <gtest/gtest.h>

#include "build_fixtures.h"
#include "core/builder_sidecar.h"
#include "core/managed_build_dir.h"

namespace velto {
namespace {

using nlohmann::json;
using testing::files_in;
using testing::read_text;
using testing::TempFolder;
using testing::write_program;
using testing::write_text;

// A host with its cache and resource folders in a temporary folder and a fake
// script runtime whose behaviour each test writes.
struct FakeHost {
  TempFolder root;
  HostEnvironment env;
  BuildTools tools;

  // None of these folders is created here, so a test can tell from their existence whether the
  // code under test touched them.
  FakeHost() {
    env.cache_dir = root / "cache";
    env.app_data_dir = root / "data";
    env.resource_dir = root / "resources";
    env.executable_path = root / "bin/velto";
    env.platform = "linux";
    // With the search variable and both lists of places empty, a runtime installed on the machine
    // running the tests is not picked up in place of the fake one.
    tools.runtime.path_variable = "";
    tools.runtime.bun_places = {};
    tools.runtime.node_places = {};
  }
  // The fake runtime records its arguments and the request it was given.
  void runtime(const std::string& behaviour) {
    // The script writes one argument per line, then copies the request from $2, because the
    // pipeline removes that file after the run. The test's own behaviour comes last, so an exit or
    // kill in it cannot skip the recording; it writes its result to $3.
    const auto program = write_program(
        root / "fake-bun", "printf '%s\\n' \"$@\" > \"" + (root / "args.txt").string() + "\"\n" + "cp \"$2\" \"" +
                               (root / "request-seen.json").string() + "\"\n" + behaviour);
    tools.runtime.bun_path_variable = program.string();
  }
  // Gives the file names joined by semicolons, and an empty string both for an empty folder and
  // for one that does not exist.
  std::string builder_files() const { return files_in(env.cache_dir / "builder"); }
};

const json kWebRequest = json::parse(R"({"project":{"schemaVersion":1,"scenes":[],"name":"Zed"},
                                        "options":{"target":"web","outputDirectory":"/tmp/x"}})");

TEST(BuildDispatch, WindowsIsRefusedBeforeAnythingElseHappens) {
  FakeHost host;
  host.runtime("exit 0");
  // The project is not even an object, so any check of it ahead of the target would give another
  // message. The missing args.txt and cache folder show that neither the sidecar nor its request
  // file was started on.
  const json request = json::parse(R"({"project":"not a project","options":{"target":"windows"}})");
  auto result = build_project_blocking(host.env, host.tools, request);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Portable Windows builds must be created on Windows");
  EXPECT_FALSE(std::filesystem::exists(host.root / "args.txt"));
  EXPECT_FALSE(std::filesystem::exists(host.env.cache_dir));
}

TEST(BuildDispatch, MacosGoesToThePortableExport) {
  FakeHost host;
  host.runtime("exit 0");
  // The message belongs to the portable export, and without args.txt the sidecar did not run,
  // although a working one was available.
  auto result = build_project_blocking(host.env, host.tools, json::parse(R"({"options":{"target":"macos"}})"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Portable macOS export must run from the packaged Velto.app");
  EXPECT_FALSE(std::filesystem::exists(host.root / "args.txt"));
}

// The parameter is the text of a whole request.
class SidecarDispatch : public ::testing::TestWithParam<const char*> {};

TEST_P(SidecarDispatch, EveryOtherRequestGoesToTheSidecar) {
  FakeHost host;
  // Whatever JSON the script leaves at $3 must come back as the result, which proves that the
  // answer came from the sidecar.
  host.runtime("echo '{\"ok\":1}' > \"$3\"");
  auto result = build_project_blocking(host.env, host.tools, json::parse(GetParam()));
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, json::parse(R"({"ok":1})"));
  EXPECT_TRUE(std::filesystem::exists(host.root / "args.txt"));
}

// Only the exact lower-case strings "macos" and "windows" are special. Other spellings, a number
// as target, options that are not an object and even a null request are passed on for the sidecar
// to judge.
INSTANTIATE_TEST_SUITE_P(Table, SidecarDispatch,
                         ::testing::Values(R"({"options":{}})", R"({"options":{"target":"web"}})",
                                           R"({"options":{"target":"MACOS"}})", R"({"options":{"target":"Windows"}})",
                                           R"({"options":{"target":7}})", R"({"options":"web"})", R"({})", "null",
                                           R"({"options":{"target":"linux"}})", R"({"options":{"target":"ps2"}})"));

TEST(BuilderSidecar, RunsTheScriptWithFourArgumentsAndACompactSortedRequest) {
  FakeHost host;
  host.runtime("echo '{\"target\":\"web\",\"extra\":{\"unknown\":[1,2]},\"outputPath\":\"/o\"}' > \"$3\"");
  // The keys are given out of order on purpose. The copy seen by the script has them sorted and
  // without spaces between tokens, while spaces inside values and the "é" stay as they were.
  const json request = json::parse(R"({"options":{"target":"web","b":1,"a":" x "},"project":{"z":1,"y":"é"}})");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, request);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(*result, json::parse(R"({"target":"web","extra":{"unknown":[1,2]},"outputPath":"/o"})"));

  EXPECT_EQ(read_text(host.root / "request-seen.json"),
            R"({"options":{"a":" x ","b":1,"target":"web"},"project":{"y":"é","z":1}})");
  const std::string args = read_text(host.root / "args.txt");
  const std::string builder = (host.env.cache_dir / "builder").string();
  // The four arguments are the script, the request path, the result path and the runtime folder,
  // in that order. The paths contain a number that changes per run, so only the fixed parts are
  // compared; rfind with position 0 matches only at the start.
  const std::string expected_start =
      (host.env.resource_dir / "scripts/run-builder-sidecar.mjs").string() + "\n" + builder + "/request-";
  EXPECT_EQ(args.rfind(expected_start, 0), 0u) << args;
  EXPECT_NE(args.find(".json\n" + builder + "/result-"), std::string::npos) << args;
  EXPECT_NE(args.find("\n" + (host.env.resource_dir / "dist-runtime").string() + "\n"), std::string::npos);
  EXPECT_EQ(host.builder_files(), "");
}

TEST(BuilderSidecar, RequestAndResultShareTheNanosecondNumber) {
  FakeHost host;
  host.runtime("echo '{}' > \"$3\"");
  ASSERT_TRUE(run_builder_sidecar(host.env, host.tools.runtime, kWebRequest).ok());
  std::istringstream lines(read_text(host.root / "args.txt"));
  std::string script, request_path, result_path;
  std::getline(lines, script);
  std::getline(lines, request_path);
  std::getline(lines, result_path);
  const auto number = [](const std::string& path, const std::string& prefix) {
    const auto name = std::filesystem::path(path).filename().string();
    // Cuts off the prefix and the five characters of ".json": "request-123.json" has 16
    // characters, and 16 - 8 - 5 leaves the three of "123".
    return name.substr(prefix.size(), name.size() - prefix.size() - 5);
  };
  const auto n = number(request_path, "request-");
  EXPECT_EQ(n, number(result_path, "result-"));
  // Nanoseconds since 1970 have had 19 digits since 2001, so a count in microseconds or
  // milliseconds would be too short.
  EXPECT_GE(n.size(), 19u);
  EXPECT_EQ(n.find_first_not_of("0123456789"), std::string::npos);
}

TEST(BuilderSidecar, FailedExitGivesTheTrimmedStandardErrorAndLeavesNoFiles) {
  FakeHost host;
  // A valid result file does not rescue a failed exit, and standard output does not get into the
  // message. Both files are gone afterwards, even though the run failed.
  host.runtime("echo '{}' > \"$3\"; echo noise; printf '  \\t broken \\n' >&2; exit 1");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "broken");
  EXPECT_EQ(host.builder_files(), "");
}

TEST(BuilderSidecar, SignalledSidecarFailsWithItsStandardError) {
  FakeHost host;
  // $$ is the shell's own process number, so the script kills itself and ends without an exit
  // code.
  host.runtime("echo 'about to die' >&2; kill -9 $$");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "about to die");
  EXPECT_EQ(host.builder_files(), "");
}

TEST(BuilderSidecar, ASilentFailureStillGetsAMessage) {
  // With nothing on standard error, the message is built from how the process ended, by exit code
  // or by signal number.
  const std::pair<const char*, const char*> cases[] = {
      {"exit 3", "The Velto build service failed with exit code 3"},
      {"kill -9 $$", "The Velto build service was ended by signal 9"},
  };
  for (const auto& [behaviour, message] : cases) {
    FakeHost host;
    host.runtime(behaviour);
    auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), message);
    EXPECT_EQ(host.builder_files(), "");
  }
}

TEST(BuilderSidecar, ASidecarPastTheTimeLimitIsEndedWithAClearMessage) {
  FakeHost host;
  // The result is already written when the limit strikes, but a run that was stopped still counts
  // as failed and its files are removed.
  host.runtime("echo '{}' > \"$3\"; sleep 30");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest, std::chrono::milliseconds(300));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "The Velto build service did not finish within 300 milliseconds and was stopped");
  EXPECT_EQ(host.builder_files(), "");
  // The limit is worded in a unit that suits it, with the singular for one: 10 minutes here, 1
  // second below and 300 milliseconds above.
  EXPECT_EQ(build_time_limit_message(kBuildTimeLimit),
            "The Velto build service did not finish within 10 minutes and was stopped");
  EXPECT_EQ(build_time_limit_message(std::chrono::seconds(1)),
            "The Velto build service did not finish within 1 second and was stopped");
}

TEST(BuilderSidecar, SuccessWithoutAResultFileFailsWithTheSystemText) {
  FakeHost host;
  // A zero exit alone is not success; the result file must be there to read. Only part of the
  // error is compared, as the rest of its wording is not fixed here.
  host.runtime("exit 0");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("No such file or directory"), std::string::npos) << result.error();
  EXPECT_EQ(host.builder_files(), "");
}

TEST(BuilderSidecar, ResultThatIsNotJsonFailsWithTheParserText) {
  FakeHost host;
  // The file exists but holds broken JSON, so the failure comes back as an error result and the
  // parser's exception does not escape.
  host.runtime("echo '{not json' > \"$3\"");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("parse error"), std::string::npos) << result.error();
  EXPECT_EQ(host.builder_files(), "");
}

TEST(BuilderSidecar, MissingRuntimeGivesTheBuildServiceMessageAndKeepsTheRequest) {
  FakeHost host;
  // Nothing exists at this path, so the start itself fails. Unlike the failures after a start,
  // this one leaves the request file in the builder folder.
  host.tools.runtime.bun_path_variable = (host.root / "no-such-bun").string();
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), std::string(kBuildServiceStartMessage) + " No such file or directory");
  EXPECT_EQ(host.builder_files().rfind("request-", 0), 0u);
}

TEST(BuilderSidecar, UnknownResourceFolderFailsBeforeTheSidecarRuns) {
  FakeHost host;
  host.runtime("echo '{}' > \"$3\"");
  // An empty path stands for an unknown resource folder. Only the failure and the missing args.txt
  // are checked, not the wording.
  host.env.resource_dir.clear();
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(std::filesystem::exists(host.root / "args.txt"));
}

TEST(BuilderSidecar, TellsTheSidecarWhichExecutableToPackage) {
  FakeHost host;
  // The script echoes the environment variable into its result, so the test sees the value the
  // child process really received. No file exists at that path; it is passed on as text.
  host.runtime("printf '{\"exe\":\"%s\"}' \"$VELTO_HOST_EXECUTABLE\" > \"$3\"");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->at("exe"), host.env.executable_path.string());
}

TEST(BuilderSidecar, StandardInputIsTheNullDevice) {
  FakeHost host;
  // read fails at once at the end of input, which is what the null device gives. With the input of
  // the test program inherited, it could wait or pick up data.
  host.runtime(
      "if read line; then echo '{\"stdin\":\"data\"}' > \"$3\"; else echo '{\"stdin\":\"empty\"}' > \"$3\"; fi");
  auto result = run_builder_sidecar(host.env, host.tools.runtime, kWebRequest);
  ASSERT_TRUE(result.ok()) << result.error();
  EXPECT_EQ(result->at("stdin"), "empty");
}

TEST(EffectiveAppName, FallsBackFromTheOptionsToTheProjectToTheDefault) {
  struct Case {
    const char* options;
    const char* project;
    const char* expected;
  };
  // A name counts as blank if only white space is left, including Unicode kinds such as U+00A0 and
  // U+3000. A name that is not blank is returned with its outer spaces kept, and a value that is
  // not a string is passed over like a missing one.
  const Case cases[] = {
      {R"({"appName":" Space "})", R"({"name":"P"})", " Space "},
      {R"({"appName":"  "})", R"({"name":"P"})", "P"},
      {R"({"appName":"\u00a0\u3000\u2009\t"})", R"({"name":"P"})", "P"},
      {R"({"appName":"\u00a0Space\u3000"})", R"({"name":"P"})", "\u00a0Space\u3000"},
      {R"({"appName":7})", R"({"name":"P"})", "P"},
      {R"({})", R"({"name":3})", "Velto Game"},
      {"null", "null", "Velto Game"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(effective_app_name(json::parse(c.options), json::parse(c.project)), c.expected) << c.options;
  }
}

TEST(ManagedBuildDirectory, AMissingFolderIsCreatedWithOnlyTheMarker) {
  TempFolder root;
  // The parents "a" and "b" do not exist either, so the whole chain must be created.
  const auto dir = root / "a/b/out";
  ASSERT_TRUE(prepare_managed_build_directory(dir).ok());
  EXPECT_EQ(files_in(dir), ".velto-build;");
  EXPECT_EQ(read_text(dir / ".velto-build"), "Generated by Velto.\n");
  EXPECT_EQ(read_text(dir / ".velto-build").size(), 20u);
}

TEST(ManagedBuildDirectory, AManagedFolderIsEmptiedAndMarkedAgain) {
  TempFolder root;
  const auto dir = root / "out";
  // The marker counts by being there, not by its text: "anything" is enough to allow the emptying,
  // and the standard text replaces it. The old file sits in a subfolder to show that removal goes
  // all the way down.
  write_text(dir / ".velto-build", "anything");
  write_text(dir / "old/file.txt", "old");
  ASSERT_TRUE(prepare_managed_build_directory(dir).ok());
  EXPECT_EQ(files_in(dir), ".velto-build;");
  EXPECT_EQ(read_text(dir / ".velto-build"), "Generated by Velto.\n");
}

// The parameter says what stands in the marker's place; in each case the folder also holds a file
// that must survive.
class UnmanagedFolder : public ::testing::TestWithParam<const char*> {};

TEST_P(UnmanagedFolder, IsRefusedAndLeftUntouched) {
  TempFolder root;
  const auto dir = root / "out";
  write_text(dir / "mine.txt", "keep");
  if (std::string(GetParam()) == "marker folder") std::filesystem::create_directories(dir / ".velto-build");
  if (std::string(GetParam()) == "marker link") {
    write_text(root / "elsewhere", "x");
    // The link's target is never created, so the link leads nowhere.
    std::filesystem::create_directory_symlink(root / "nowhere", dir / ".velto-build");
  }
  if (std::string(GetParam()) == "marker link to a file") {
    write_text(root / "elsewhere", "Generated by Velto.\n");
    // The target is a regular file with the right text, so a check that followed the link would
    // accept it. The refusal shows that the marker itself must be a regular file.
    std::filesystem::create_symlink(root / "elsewhere", dir / ".velto-build");
  }
  auto result = prepare_managed_build_directory(dir);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Refusing to overwrite an unmanaged directory: " + dir.string());
  EXPECT_EQ(read_text(dir / "mine.txt"), "keep");
}

INSTANTIATE_TEST_SUITE_P(Table, UnmanagedFolder,
                         ::testing::Values("no marker", "marker folder", "marker link", "marker link to a file"));

}  // namespace
}  // namespace velto
