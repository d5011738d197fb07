// The application menu as the page describes it through "shell:set_menu",
// checked and turned into plain records before any Qt menu is built.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "core/result.h"

namespace velto::shell {

enum class PredefinedItem { Quit, Minimize, Close };

struct CustomItem {
  std::string id;
  std::string label;
  std::string shortcut;  // Qt's portable key-sequence text ("Ctrl+Shift+B"), empty for none
};
struct SeparatorItem {};

using MenuItem = std::variant<CustomItem, SeparatorItem, PredefinedItem>;

struct Submenu {
  std::string label;
  std::vector<MenuItem> items;
};

// Turns an accelerator such as "CmdOrCtrl+Shift+B" into Qt's portable text
// ("Ctrl+Shift+B"; Qt shows Ctrl as the Command key on macOS). Fails on an
// empty part, an unknown modifier or a missing key.
Result<std::string> accelerator_to_key_sequence(const std::string& accelerator);

// Reads the `menu` argument: [{label, items: [{id, label, accelerator?} |
// {separator: true} | {predefined: "quit" | "minimize" | "close"}]}].
Result<std::vector<Submenu>> parse_menu(const nlohmann::json& menu);

}  // namespace velto::shell
