// The message a second launch of the editor sends to the running one: its
// argument list and working directory as one line of JSON.
#pragma once

#include <string>
#include <vector>

#include "core/result.h"

namespace velto::shell {

struct LaunchRequest {
  std::vector<std::string> arguments;
  std::string working_directory;
};

// At most this many bytes are read from a peer; a launch line is far smaller.
inline constexpr std::size_t kMaxHandoffBytes = 1 << 20;

std::string handoff_message(const LaunchRequest& request);  // ends with "\n"
Result<LaunchRequest> parse_handoff_message(const std::string& line);

}  // namespace velto::shell
