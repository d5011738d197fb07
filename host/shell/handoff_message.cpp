/*
 * Turns a launch request into a line of JSON and back; parsing checks each field's type before
 * reading it, so a malformed message becomes an error result.
 */
#include "shell/handoff_message.h"

#include <nlohmann/json.hpp>

#include "core/json_io.h"

namespace velto::shell {

std::string handoff_message(const LaunchRequest& request) {
  const nlohmann::json message{{"args", request.arguments}, {"cwd", request.working_directory}};
  return to_compact_text(message) + "\n";
}

Result<LaunchRequest> parse_handoff_message(const std::string& line) {
  // The false turns off exceptions, so bad text yields a discarded value.
  const auto message = nlohmann::json::parse(line, nullptr, false);
  if (message.is_discarded() || !message.is_object()) return fail("launch message is not a JSON object");
  if (!message.contains("args") || !message.at("args").is_array()) return fail("launch message has no argument list");
  LaunchRequest request;
  for (const auto& argument : message.at("args")) {
    if (!argument.is_string()) return fail("launch message has an argument that is not text");
    request.arguments.push_back(argument.get<std::string>());
  }
  // The folder is optional: when missing or not text, working_directory stays empty.
  if (message.contains("cwd") && message.at("cwd").is_string()) {
    request.working_directory = message.at("cwd").get<std::string>();
  }
  return request;
}

}  // namespace velto::shell
