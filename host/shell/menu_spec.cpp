/*
 * Walks the menu JSON from submenus down to items and stops at the first fault, so a caller gets
 * either the complete list or one message naming the spot, with positions counted from 1.
 * parse_menu hands each entry to parse_item, which sends accelerator text on to
 * accelerator_to_key_sequence; that splits it at the plus signs and looks the pieces up in fixed
 * name tables. Nothing is kept between calls except those constant tables.
 */
#include "shell/menu_spec.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace velto::shell {
namespace {

using nlohmann::json;

std::string lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes of UTF-8 text can be where char is signed.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The result has at least one part, because the tail is pushed after the loop, so callers may use
// back(). Empty text gives one empty part.
std::vector<std::string> split_plus(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == '+') {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  // "Ctrl++" names the plus key itself.
  if (parts.size() >= 3 && parts.back().empty() && parts[parts.size() - 2].empty()) {
    // "Ctrl++" arrives as "Ctrl", "", "" and leaves as "Ctrl", "+". A lone "+" gives just two
    // empty parts, misses this case and is later refused as an unknown modifier.
    parts.pop_back();
    parts.back() = "+";
  }
  return parts;
}

// Keys are lower case, so look-ups must go through lower() first. The table also serves to spot a
// modifier standing where the key should be.
const std::map<std::string, std::string>& modifier_names() {
  static const std::map<std::string, std::string> names = {
      {"cmdorctrl", "Ctrl"}, {"commandorcontrol", "Ctrl"}, {"cmd", "Ctrl"}, {"command", "Ctrl"}, {"ctrl", "Ctrl"},
      {"control", "Ctrl"},   {"shift", "Shift"},           {"alt", "Alt"},  {"option", "Alt"},   {"super", "Meta"},
      {"meta", "Meta"},
  };
  return names;
}

// Returns an empty string for a key it does not know, which the caller turns into an error.
std::string key_name(const std::string& key) {
  static const std::map<std::string, std::string> named = {
      {"enter", "Return"},        {"return", "Return"}, {"esc", "Esc"},
      {"escape", "Esc"},          {"space", "Space"},   {"tab", "Tab"},
      {"backspace", "Backspace"}, {"delete", "Del"},    {"up", "Up"},
      {"down", "Down"},           {"left", "Left"},     {"right", "Right"},
      {"home", "Home"},           {"end", "End"},       {"pageup", "PgUp"},
      {"pagedown", "PgDown"},     {"plus", "+"},
  };
  if (auto found = named.find(lower(key)); found != named.end()) return found->second;
  // Counts bytes, not characters: "b" becomes "B", while a non-ASCII letter in UTF-8 takes several
  // bytes and ends up unknown.
  if (key.size() == 1) return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))));
  const std::string lowered = lower(key);
  // "f5" gives "F5"; "fn" fails the digit test and falls through to the empty result.
  if (lowered.size() >= 2 && lowered[0] == 'f' &&
      std::all_of(lowered.begin() + 1, lowered.end(), [](unsigned char c) { return std::isdigit(c); })) {
    return "F" + lowered.substr(1);
  }
  return {};
}

// The order of the tests decides the kind: `separator` wins over `predefined`, and both win over
// `id` and `label`, whose values are then not looked at.
Result<MenuItem> parse_item(const json& item, const std::string& menu_label, std::size_t index) {
  const std::string where = "menu item " + std::to_string(index + 1) + " of \"" + menu_label + "\"";
  if (!item.is_object()) return fail("invalid " + where + ": expected an object");
  if (item.contains("separator")) {
    // Comparing JSON values of different types gives unequal rather than throwing, so false, 1 or
    // "true" all end in this message.
    if (item.at("separator") != true) return fail("invalid " + where + ": `separator` must be true");
    return MenuItem{SeparatorItem{}};
  }
  if (item.contains("predefined")) {
    const json& kind = item.at("predefined");
    if (kind == "quit") return MenuItem{PredefinedItem::Quit};
    if (kind == "minimize") return MenuItem{PredefinedItem::Minimize};
    if (kind == "close") return MenuItem{PredefinedItem::Close};
    return fail("invalid " + where + ": `predefined` must be \"quit\", \"minimize\" or \"close\"");
  }
  // Each test guards the next: at() throws on a missing key and get() on a value that is not a
  // string.
  if (!item.contains("id") || !item.at("id").is_string() || item.at("id").get<std::string>().empty()) {
    return fail("invalid " + where + ": `id` must be a non-empty string");
  }
  if (!item.contains("label") || !item.at("label").is_string()) {
    return fail("invalid " + where + ": `label` must be a string");
  }
  CustomItem custom{item.at("id").get<std::string>(), item.at("label").get<std::string>(), {}};
  // An explicit null counts as no accelerator and leaves the shortcut empty.
  if (item.contains("accelerator") && !item.at("accelerator").is_null()) {
    if (!item.at("accelerator").is_string()) return fail("invalid " + where + ": `accelerator` must be a string");
    auto shortcut = accelerator_to_key_sequence(item.at("accelerator").get<std::string>());
    if (!shortcut) return fail("invalid " + where + ": " + shortcut.error());
    custom.shortcut = shortcut.value();
  }
  return MenuItem{std::move(custom)};
}

}  // namespace

// "cmdorctrl+shift+b" splits into three parts; the first two become "Ctrl+" and "Shift+", the last
// becomes "B", giving "Ctrl+Shift+B". Modifiers keep the order they were written in.
Result<std::string> accelerator_to_key_sequence(const std::string& accelerator) {
  const auto invalid = [&](const std::string& why) {
    return fail("invalid accelerator \"" + accelerator + "\": " + why);
  };
  if (accelerator.empty()) return invalid("it is empty");
  const std::vector<std::string> parts = split_plus(accelerator);
  std::string text;
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    auto found = modifier_names().find(lower(parts[i]));
    if (found == modifier_names().end()) return invalid("unknown modifier \"" + parts[i] + "\"");
    text += found->second + "+";
  }
  // Catches both "Ctrl+", whose last part is empty, and "Ctrl+Shift", whose last part is itself a
  // modifier.
  if (parts.back().empty() || modifier_names().count(lower(parts.back())) != 0) {
    return invalid("no key after the modifiers");
  }
  const std::string key = key_name(parts.back());
  if (key.empty()) return invalid("unknown key \"" + parts.back() + "\"");
  return text + key;
}

// An empty array is valid and gives an empty list, as does an empty `items` array within a
// submenu.
Result<std::vector<Submenu>> parse_menu(const json& menu) {
  if (!menu.is_array()) return fail("invalid menu: expected an array of submenus");
  std::vector<Submenu> submenus;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    const json& entry = menu.at(i);
    if (!entry.is_object() || !entry.contains("label") || !entry.at("label").is_string()) {
      return fail("invalid submenu " + std::to_string(i + 1) + ": `label` must be a string");
    }
    Submenu submenu{entry.at("label").get<std::string>(), {}};
    if (!entry.contains("items") || !entry.at("items").is_array()) {
      return fail("invalid submenu \"" + submenu.label + "\": `items` must be an array");
    }
    const json& items = entry.at("items");
    for (std::size_t k = 0; k < items.size(); ++k) {
      auto item = parse_item(items.at(k), submenu.label, k);
      // Returning here drops the submenus already read, so a half-valid menu never reaches the
      // caller.
      if (!item) return fail(item.error());
      submenu.items.push_back(std::move(item.value()));
    }
    submenus.push_back(std::move(submenu));
  }
  return submenus;
}

}  // namespace velto::shell
