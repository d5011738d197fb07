/*
 * Checks a command's arguments against its declared kinds and passes them to its handler.
 * Registration copies the arguments and thread choice from the manifest into the registry's map;
 * invoke then finds the entry, checks the arguments and calls the handler. The map has no lock, so
 * adding commands must not overlap with lookups on other threads.
 */
#include "core/commands.h"

#include <stdexcept>
#include <utility>

namespace velto {
namespace {

const char* kind_name(ArgKind kind) {
  switch (kind) {
    case ArgKind::Text: return "a string";
    case ArgKind::Boolean: return "a boolean";
    case ArgKind::Number: return "a number";
    case ArgKind::Object: return "an object";
    case ArgKind::Array: return "an array";
    case ArgKind::Any: return "a value";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "a value";
}

bool fits(ArgKind kind, const nlohmann::json& value) {
  switch (kind) {
    case ArgKind::Text: return value.is_string();
    case ArgKind::Boolean: return value.is_boolean();
    case ArgKind::Number: return value.is_number();
    case ArgKind::Object: return value.is_object();
    case ArgKind::Array: return value.is_array();
    case ArgKind::Any: return true;
  }
  return false;
}

}  // namespace

const CommandDeclaration* declared_command(std::string_view name) {
  for (const CommandDeclaration& declaration : command_manifest()) {
    if (declaration.name == name) return &declaration;
  }
  return nullptr;
}

// Stops at the first problem, in declaration order. Null as a whole counts as no arguments, and
// undeclared names are not reported.
std::string check_arguments(const CommandSpec& entry, const nlohmann::json& args) {
  if (!args.is_null() && !args.is_object()) {
    return "invalid arguments for command " + entry.name + ": expected an object of named arguments";
  }
  for (const auto& argument : entry.arguments) {
    // The order matters: at() throws on a non-object or a missing key, so the two earlier tests
    // must shield it.
    const bool present = args.is_object() && args.contains(argument.name) && !args.at(argument.name).is_null();
    if (!present) {
      if (argument.optional) continue;
      return "invalid args `" + argument.name + "` for command `" + entry.name + "`: missing required key " +
             argument.name;
    }
    const auto& value = args.at(argument.name);
    if (!fits(argument.kind, value)) {
      return "invalid args `" + argument.name + "` for command `" + entry.name + "`: expected " +
             kind_name(argument.kind);
    }
    // Text arguments end up as paths and C strings, where a NUL byte would cut
    // them short and name some other file.
    if (value.is_string() && value.get_ref<const std::string&>().find('\0') != std::string::npos) {
      return "invalid args `" + argument.name + "` for command `" + entry.name + "`: contains a NUL byte";
    }
  }
  return {};
}

void CommandRegistry::add(CommandSpec entry) {
  // Copied first, because the entry is moved in the next call. Adding a name again replaces its
  // earlier entry.
  auto name = entry.name;
  commands_.insert_or_assign(std::move(name), std::move(entry));
}

void CommandRegistry::add_declared(const std::string& name, CommandHandler handler) {
  const CommandDeclaration* declaration = declared_command(name);
  if (declaration == nullptr) throw std::logic_error("command " + name + " is not declared in host/commands.json");
  add(CommandSpec{name, declaration->arguments, std::move(handler), declaration->runs_on});
}

// The pointer leads into the map and stays valid while other commands are added.
const CommandSpec* CommandRegistry::find(const std::string& name) const {
  auto found = commands_.find(name);
  return found == commands_.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandRegistry::names() const {
  std::vector<std::string> result;
  for (const auto& [name, entry] : commands_) result.push_back(name);
  return result;
}

Result<nlohmann::json> CommandRegistry::invoke(const std::string& name, nlohmann::json args,
                                               CommandContext& ctx) const {
  const CommandSpec* entry = find(name);
  if (entry == nullptr) return fail("command " + name + " not found");
  if (auto problem = check_arguments(*entry, args); !problem.empty()) return fail(problem);
  // Handlers thus receive an object even when the caller sent null.
  if (args.is_null()) args = nlohmann::json::object();
  // The handler runs on the calling thread; runs_on is not consulted here, so the caller must
  // choose the thread beforehand.
  return entry->handler(std::move(args), ctx);
}

}  // namespace velto
