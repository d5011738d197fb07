/*
 * Checks which JavaScript runtime command is chosen from a set of candidate places.
 * JsRuntimeSearch carries every input of the choice, so the tests build one whose places lie
 * inside a temporary folder, install small programs there and compare the answer. Variables, a
 * home folder, fixed places and a PATH list are tried in a set order, with bun preferred to node
 * throughout.
 */
#include "core/js_runtime.h"

#include <gtest/gtest.h>

#include "build_fixtures.h"

namespace velto {
namespace {

using testing::TempFolder;
using testing::write_program;

// A machine with every candidate place inside one temporary folder.
struct FakeMachine {
  // root comes before search because the search paths are made from it and the folder must last as
  // long as they are used.
  TempFolder root;
  JsRuntimeSearch search;

  FakeMachine() {
    search.home = root / "home";
    search.bun_places = {root / "opt-homebrew/bun", root / "usr-local/bun"};
    search.node_places = {root / "opt-homebrew/node", root / "usr-local/node"};
    // Two folders joined by a colon, as in PATH, with path-a searched before path-b. Neither
    // exists until a test puts something in it.
    search.path_variable = (root / "path-a").string() + ":" + (root / "path-b").string();
    std::filesystem::create_directories(root / "home");
  }
  // Puts a small shell program at a place relative to the root and returns its full path; at()
  // gives the same path without creating anything.
  std::string install(const std::string& relative) { return write_program(root / relative, "exit 0").string(); }
  std::string at(const std::string& relative) const { return (root / relative).string(); }
};

// Finding nothing is not an error: the result is still a command name, with no folder in front.
TEST(JsRuntimeSearch, NothingInstalledGivesTheBareNameBun) {
  FakeMachine machine;
  EXPECT_EQ(resolve_js_runtime_command(machine.search), "bun");
}

TEST(JsRuntimeSearch, BunPathVariableWinsEvenWhenTheFileDoesNotExist) {
  FakeMachine machine;
  machine.install("home/.bun/bin/bun");
  // The variable is taken as given, with no look at the disk, and beats even an installed bun in
  // the home folder.
  machine.search.bun_path_variable = "/nowhere/bun";
  EXPECT_EQ(resolve_js_runtime_command(machine.search), "/nowhere/bun");
}

// Each row installs some candidates and names the one that must be chosen.
struct OrderCase {
  const char* label;
  std::vector<std::string> installed;
  const char* node_variable;  // nullptr: unset
  std::string expected;       // relative to the fake root, or a literal starting with "="
};

class JsRuntimeOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(JsRuntimeOrder, PicksTheFirstQualifyingCandidate) {
  FakeMachine machine;
  for (const auto& relative : GetParam().installed) machine.install(relative);
  if (GetParam().node_variable) machine.search.node_path_variable = GetParam().node_variable;
  // The root's path is known only at run time, so rows hold relative places: usr-local/node
  // becomes a path under the root. A leading = marks text to compare as it is, so
  // =/configured/node becomes /configured/node.
  const std::string expected =
      GetParam().expected.rfind("=", 0) == 0 ? GetParam().expected.substr(1) : machine.at(GetParam().expected);
  EXPECT_EQ(resolve_js_runtime_command(machine.search), expected) << GetParam().label;
}

// Read together, the rows fix the order: home bun, fixed bun, bun on PATH, node variable, fixed
// node, node on PATH. Each row installs a lower choice beside the expected one where there is one.
// In the third row a bun late on PATH still beats both a configured and an installed node.
INSTANTIATE_TEST_SUITE_P(
    Table, JsRuntimeOrder,
    ::testing::Values(
        OrderCase{
            "home bun before fixed places", {"home/.bun/bin/bun", "opt-homebrew/bun"}, nullptr, "home/.bun/bin/bun"},
        OrderCase{"fixed places in order", {"usr-local/bun", "opt-homebrew/bun"}, nullptr, "opt-homebrew/bun"},
        OrderCase{"bun on PATH before any node", {"path-b/bun", "usr-local/node"}, "/configured/node", "path-b/bun"},
        OrderCase{"first PATH folder wins", {"path-a/bun", "path-b/bun"}, nullptr, "path-a/bun"},
        OrderCase{"node variable when no bun", {"usr-local/node"}, "/configured/node", "=/configured/node"},
        OrderCase{"node in the fixed places", {"usr-local/node", "path-a/node"}, nullptr, "usr-local/node"},
        OrderCase{"node on PATH last", {"path-b/node"}, nullptr, "path-b/node"}));

TEST(JsRuntimeSearch, ADirectoryNamedBunOnThePathIsSkipped) {
  FakeMachine machine;
  // The folder sits earlier on the path than the real program, so a search that tested only for
  // existence would stop at it.
  std::filesystem::create_directories(machine.root / "path-a/bun");
  machine.install("path-b/bun");
  EXPECT_EQ(find_on_path("bun", machine.search.path_variable), machine.root / "path-b/bun");
  EXPECT_EQ(resolve_js_runtime_command(machine.search), machine.at("path-b/bun"));
}

TEST(JsRuntimeSearch, UnknownHomeSkipsTheHomeFolder) {
  FakeMachine machine;
  machine.install("home/.bun/bin/bun");
  // The program is still on disk under home; without a known home folder that place is not looked
  // at, and the search ends at the bare name.
  machine.search.home.reset();
  EXPECT_EQ(resolve_js_runtime_command(machine.search), "bun");
}

TEST(FindOnPath, UnsetPathFindsNothingAndNonExecutableFilesCount) {
  TempFolder root;
  testing::write_text(root / "bin/node", "not executable");
  EXPECT_EQ(find_on_path("node", std::nullopt), std::nullopt);
  // A plain text file without the execute bit is accepted, so a match here does not prove that the
  // program can be started.
  EXPECT_EQ(find_on_path("node", (root / "bin").string()), root / "bin/node");
  EXPECT_EQ(find_on_path("node", (root / "missing").string()), std::nullopt);
}

TEST(JsRuntimeSearch, BunPathVariableThatIsNotUnicodeIsIgnored) {
  FakeMachine machine;
  // The bytes FF and FE cannot occur in UTF-8. Such a value is treated as unset, not as an error,
  // so the search moves on and reaches the node variable.
  machine.search.bun_path_variable = std::string("/bad/\xff\xfe");
  machine.search.node_path_variable = "/configured/node";
  EXPECT_EQ(resolve_js_runtime_command(machine.search), "/configured/node");
}

}  // namespace
}  // namespace velto
