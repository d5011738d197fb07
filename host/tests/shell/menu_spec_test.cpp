/*
 * Checks the translation of accelerator strings into key sequences and the parsing of a JSON menu
 * description into submenus of typed items. Both functions return a result that holds either a
 * value or an error text, so the tests assert ok() before they read one or the other. The two meet
 * in custom items, whose accelerator ends up as the shortcut and whose accelerator errors are
 * wrapped in the menu error.
 */
#include "shell/menu_spec.h"

#include <gtest/gtest.h>

namespace velto::shell {
namespace {

using nlohmann::json;

TEST(AcceleratorToKeySequence, TranslatesPortableAccelerators) {
  // Modifiers match in either case and letter keys come out upper case, so
  // "CommandOrControl+shift+z" gives "Ctrl+Shift+Z". In "Ctrl++" the first plus separates and the
  // second is the key itself. Some names change on the way: Option becomes Alt, Enter becomes
  // Return and Super becomes Meta.
  const std::pair<const char*, const char*> cases[] = {
      {"CmdOrCtrl+N", "Ctrl+N"},
      {"CmdOrCtrl+Shift+B", "Ctrl+Shift+B"},
      {"CommandOrControl+shift+z", "Ctrl+Shift+Z"},
      {"Alt+F4", "Alt+F4"},
      {"Option+Enter", "Alt+Return"},
      {"Ctrl++", "Ctrl++"},
      {"Super+Space", "Meta+Space"},
      {"F11", "F11"},
      {"CmdOrCtrl+d", "Ctrl+D"},
  };
  for (const auto& [accelerator, expected] : cases) {
    auto sequence = accelerator_to_key_sequence(accelerator);
    ASSERT_TRUE(sequence.ok()) << accelerator << ": " << sequence.error();
    EXPECT_EQ(sequence.value(), expected) << accelerator;
  }
}

TEST(AcceleratorToKeySequence, RefusesWhatNamesNoKey) {
  // The error quotes the whole input and then the part at fault. A trailing plus, as in
  // "CmdOrCtrl+", leaves no key, and a lone "Shift" counts as a modifier, so it gets the same
  // message.
  const std::pair<const char*, const char*> cases[] = {
      {"", "invalid accelerator \"\": it is empty"},
      {"CmdOrCtrl+", "invalid accelerator \"CmdOrCtrl+\": no key after the modifiers"},
      {"Shift", "invalid accelerator \"Shift\": no key after the modifiers"},
      {"Hyper+K", "invalid accelerator \"Hyper+K\": unknown modifier \"Hyper\""},
      {"CmdOrCtrl+Banana", "invalid accelerator \"CmdOrCtrl+Banana\": unknown key \"Banana\""},
  };
  for (const auto& [accelerator, message] : cases) {
    auto sequence = accelerator_to_key_sequence(accelerator);
    ASSERT_FALSE(sequence.ok()) << accelerator;
    EXPECT_EQ(sequence.error(), message);
  }
}

TEST(ParseMenu, ReadsSubmenusWithCustomSeparatorAndPredefinedItems) {
  const json menu = json::parse(R"([
    {"label": "Velto", "items": [{"predefined": "quit"}]},
    {"label": "File", "items": [
      {"id": "new-project", "label": "New Project…", "accelerator": "CmdOrCtrl+N"},
      {"separator": true},
      {"id": "save-project", "label": "Save Project File", "accelerator": null}]},
    {"label": "Window", "items": [{"predefined": "minimize"}, {"predefined": "close"}]}
  ])");
  auto parsed = parse_menu(menu);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  const auto& submenus = parsed.value();
  ASSERT_EQ(submenus.size(), 3u);
  EXPECT_EQ(submenus[0].label, "Velto");
  // std::get throws if the variant holds another alternative, so these reads also check the kind
  // of item.
  EXPECT_EQ(std::get<PredefinedItem>(submenus[0].items[0]), PredefinedItem::Quit);
  ASSERT_EQ(submenus[1].items.size(), 3u);
  const auto& first = std::get<CustomItem>(submenus[1].items[0]);
  EXPECT_EQ(first.id, "new-project");
  EXPECT_EQ(first.label, "New Project…");
  EXPECT_EQ(first.shortcut, "Ctrl+N");
  EXPECT_TRUE(std::holds_alternative<SeparatorItem>(submenus[1].items[1]));
  // A null accelerator is accepted and leaves the shortcut empty.
  EXPECT_EQ(std::get<CustomItem>(submenus[1].items[2]).shortcut, "");
  EXPECT_EQ(std::get<PredefinedItem>(submenus[2].items[0]), PredefinedItem::Minimize);
  EXPECT_EQ(std::get<PredefinedItem>(submenus[2].items[1]), PredefinedItem::Close);
}

TEST(ParseMenu, NamesTheFaultyEntry) {
  // Positions in the messages count from 1, and separators count too: in the "File" menu with a
  // separator followed by {"id": "x"}, the fault is in item 2. A submenu is named by its position
  // while its label is unusable, and by its label after that.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"label": "File"})", "invalid menu: expected an array of submenus"},
      {R"([{"items": []}])", "invalid submenu 1: `label` must be a string"},
      {R"([{"label": "File"}])", "invalid submenu \"File\": `items` must be an array"},
      {R"([{"label": "File", "items": [{"label": "Open"}]}])",
       "invalid menu item 1 of \"File\": `id` must be a non-empty string"},
      {R"([{"label": "File", "items": [{"separator": true}, {"id": "x"}]}])",
       "invalid menu item 2 of \"File\": `label` must be a string"},
      {R"([{"label": "Edit", "items": [{"predefined": "paste"}]}])",
       "invalid menu item 1 of \"Edit\": `predefined` must be \"quit\", \"minimize\" or \"close\""},
      {R"([{"label": "Edit", "items": [{"id": "undo", "label": "Undo", "accelerator": "Cmd+"}]}])",
       "invalid menu item 1 of \"Edit\": invalid accelerator \"Cmd+\": no key after the modifiers"},
      {R"([{"label": "Edit", "items": [{"separator": false}]}])",
       "invalid menu item 1 of \"Edit\": `separator` must be true"},
  };
  for (const auto& [menu, message] : cases) {
    auto parsed = parse_menu(json::parse(menu));
    ASSERT_FALSE(parsed.ok()) << menu;
    EXPECT_EQ(parsed.error(), message);
  }
}

}  // namespace
}  // namespace velto::shell
