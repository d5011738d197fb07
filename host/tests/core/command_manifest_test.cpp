// The host's command table against the manifest it is generated from: every
// command the core registers is declared there with the same arguments, and
// every declared command has its logic in the core or in the shell.
#include "core/command_manifest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "core/commands.h"

namespace velto {
namespace {

using nlohmann::json;

// Commands whose logic lives in the shell, beside its windows and dialogs.
const std::set<std::string> kShellCommands = {
    "open_game_preview",
    "get_game_preview_project",
    "set_game_preview_paused",
    "set_game_preview_touch_controls",
    "get_game_preview_touch_controls",
    "close_game_preview",
    "shell:window_label",
    "shell:bulk_endpoint",
    "shell:set_menu",
    "shell:open_dialog",
    "shell:save_dialog",
};

// Reads the manifest from the source tree through VELTO_SOURCE_DIR, so the tree has to be present
// when the tests run. A missing or malformed file makes json::parse throw, which fails the calling
// test instead of handing it an empty manifest.
json manifest_file() {
  std::ifstream in(std::string(VELTO_SOURCE_DIR) + "/host/commands.json");
  return json::parse(in);
}

// Fills a registry through the same two registration functions for each test that needs one. A
// further registration function has to be called here too, or its declared commands would be
// reported as having no logic.
CommandRegistry core_registry() {
  CommandRegistry registry;
  register_project_commands(registry);
  register_build_commands(registry);
  return registry;
}

TEST(CommandManifest, TheGeneratedTableMatchesTheManifestFile) {
  const json file = manifest_file();
  // The loop below walks only the manifest's entries, so a row that exists only in the generated
  // table would go unnoticed there. Equal counts close that direction.
  ASSERT_EQ(file.at("commands").size(), command_manifest().size());
  // Both maps are read with at(), which throws on an unknown word, so a new kind or thread name in
  // the manifest must be added here before the test can pass.
  const std::map<std::string, ArgKind> kinds = {{"text", ArgKind::Text},     {"boolean", ArgKind::Boolean},
                                                {"number", ArgKind::Number}, {"object", ArgKind::Object},
                                                {"array", ArgKind::Array},   {"any", ArgKind::Any}};
  const std::map<std::string, RunsOn> threads = {
      {"main", RunsOn::Main}, {"task", RunsOn::Task}, {"files", RunsOn::Files}};
  for (const json& entry : file.at("commands")) {
    const std::string name = entry.at("name");
    const CommandDeclaration* declared = declared_command(name);
    ASSERT_NE(declared, nullptr) << name;
    EXPECT_EQ(declared->runs_on, threads.at(entry.at("runsOn"))) << name;
    EXPECT_EQ(declared->windows, entry.at("windows").get<std::vector<std::string>>()) << name;
    // Arguments are compared by position, so their order is part of the contract. The sizes must
    // agree first because the loop uses one index for both lists.
    ASSERT_EQ(declared->arguments.size(), entry.at("arguments").size()) << name;
    for (size_t i = 0; i < declared->arguments.size(); ++i) {
      const json& argument = entry.at("arguments").at(i);
      EXPECT_EQ(declared->arguments[i].name, argument.at("name")) << name;
      EXPECT_EQ(declared->arguments[i].kind, kinds.at(argument.at("kind"))) << name;
      // The manifest may leave out the optional key; that counts as false, meaning the argument is
      // required.
      EXPECT_EQ(declared->arguments[i].optional, argument.value("optional", false)) << name;
    }
  }
  EXPECT_EQ(declared_command("no_such_command"), nullptr);
}

TEST(CommandManifest, EveryDeclaredCommandHasItsLogicInTheCoreOrTheShell) {
  const CommandRegistry registry = core_registry();
  for (const CommandDeclaration& declared : command_manifest()) {
    const bool in_core = registry.find(declared.name) != nullptr;
    // Comparing two booleans for inequality demands exactly one home per command: true with true
    // means it has two, false with false means it has none. The message tells the two failures
    // apart.
    EXPECT_NE(in_core, kShellCommands.count(declared.name) == 1)
        << declared.name
        << (in_core ? " is registered by the core and listed as a shell command"
                    : " is declared but has no logic in the core or the shell");
  }
  // The loop above starts from the declarations, so it cannot see a registered name that has none.
  // This one goes the other way.
  for (const std::string& name : registry.names()) EXPECT_NE(declared_command(name), nullptr) << name;
}

TEST(CommandManifest, RegisteredCommandsTakeTheDeclaredArgumentsAndThread) {
  const CommandRegistry registry = core_registry();
  for (const std::string& name : registry.names()) {
    const CommandSpec* entry = registry.find(name);
    const CommandDeclaration* declared = declared_command(name);
    ASSERT_NE(declared, nullptr) << name;
    EXPECT_EQ(entry->runs_on, declared->runs_on) << name;
    ASSERT_EQ(entry->arguments.size(), declared->arguments.size()) << name;
    for (size_t i = 0; i < entry->arguments.size(); ++i) {
      EXPECT_EQ(entry->arguments[i].name, declared->arguments[i].name) << name;
      EXPECT_EQ(entry->arguments[i].kind, declared->arguments[i].kind) << name;
    }
  }
}

TEST(CommandManifest, AddingLogicForAnUndeclaredCommandIsRefused) {
  CommandRegistry registry;
  // add_declared gets a name and a handler but no argument list, so without a declaration there is
  // nothing to take the arguments from. The refusal is an exception at registration, not a failed
  // Result at the first call.
  EXPECT_THROW(registry.add_declared("not_in_the_manifest",
                                     [](const json&, CommandContext&) -> Result<json> { return json(nullptr); }),
               std::logic_error);
}

}  // namespace
}  // namespace velto
