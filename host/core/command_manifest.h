// The declared bridge contract: every command a page may call, with the
// windows allowed to call it, its arguments and where it runs. The table is
// generated at build time from host/commands.json (tools/bridge/generate.mjs),
// the same manifest that types the front end's calls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velto {

enum class ArgKind { Text, Boolean, Number, Object, Array, Any };

struct ArgumentSpec {
  std::string name;
  ArgKind kind;
  bool optional = false;  // optional arguments may be absent or null
};

// Main: the GUI thread. Task: the task pool, side by side with other tasks.
// Files: the file worker, off the GUI thread, one command at a time in the
// order the pages sent them.
enum class RunsOn { Main, Task, Files };

struct CommandDeclaration {
  std::string name;
  std::vector<ArgumentSpec> arguments;
  std::vector<std::string> windows;  // labels of the windows whose pages may call it
  RunsOn runs_on = RunsOn::Main;
  std::string result;  // the front end's type of the success value
};

const std::vector<CommandDeclaration>& command_manifest();

// The declaration of `name`, or null for a command nobody declared.
const CommandDeclaration* declared_command(std::string_view name);

}  // namespace velto
