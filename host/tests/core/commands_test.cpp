/*
 * Checks how a command call is validated and dispatched, and how the shared desktop state behaves
 * after a failure. One sample command serves both the table of argument errors and the registry
 * test, where the arguments pass the check before the handler sees them. The last test covers the
 * lock around DesktopState: an exception inside it reaches the caller and makes later uses fail.
 */
#include "core/commands.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

// Builds a command with one required and two optional arguments of different kinds, enough to
// reach the missing, null and wrong-kind cases. The handler reads visible with no test of its own
// and relies on the argument check having run first.
CommandSpec sample_spec() {
  return CommandSpec{
      "set_game_preview_touch_controls",
      {{"visible", ArgKind::Boolean}, {"project", ArgKind::Object, true}, {"label", ArgKind::Text, true}},
      [](const nlohmann::json& args, CommandContext&) -> Result<nlohmann::json> {
        return nlohmann::json(args.at("visible").get<bool>());
      }};
}

struct ArgumentCase {
  const char* args;
  const char* expected_error;  // empty: accepted
};

class ArgumentCheck : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(ArgumentCheck, NamesTheArgumentAndTheCommand) {
  const auto& param = GetParam();
  auto problem = check_arguments(sample_spec(), nlohmann::json::parse(param.args));
  EXPECT_EQ(problem, param.expected_error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArgumentCheck,
    ::testing::Values(
        ArgumentCase{R"({"visible": true})", ""}, ArgumentCase{R"({"visible": false, "project": null})", ""},
        ArgumentCase{R"({"enabled": true})",
                     "invalid args `visible` for command `set_game_preview_touch_controls`: missing required key "
                     "visible"},
        ArgumentCase{R"({"visible": "yes"})",
                     "invalid args `visible` for command `set_game_preview_touch_controls`: expected a boolean"},
        ArgumentCase{R"({"visible": true, "project": 3})",
                     "invalid args `project` for command `set_game_preview_touch_controls`: expected an object"},
        ArgumentCase{R"({"visible": true, "label": "a\u0000b"})",
                     "invalid args `label` for command `set_game_preview_touch_controls`: contains a NUL byte"},
        ArgumentCase{R"({"visible": true, "label": ""})", ""},
        ArgumentCase{R"([1])",
                     "invalid arguments for command set_game_preview_touch_controls: expected an object of named "
                     "arguments"}));

TEST(CommandRegistry, UnknownCommandAndHandlerResult) {
  CommandRegistry registry;
  registry.add(sample_spec());
  DesktopState state;
  HostEnvironment env;
  // The third member is the event emitter; it may stay null because the sample handler emits
  // nothing.
  CommandContext ctx{state, env, nullptr};
  EXPECT_EQ(registry.invoke("nope", nlohmann::json::object(), ctx).error(), "command nope not found");
  auto result = registry.invoke("set_game_preview_touch_controls", {{"visible", true}}, ctx);
  ASSERT_TRUE(result.ok());
  EXPECT_EQ(result.value(), nlohmann::json(true));
}

TEST(DesktopState, AnExceptionInsideThePoisonsTheLockForGood) {
  DesktopState state;
  EXPECT_TRUE(state.with([](DesktopStateInner& inner) { inner.mcp_live = true; }).ok());
  // The exception must pass through with() unchanged, not be turned into a failed Result; only
  // later calls see the failure as an error value.
  EXPECT_THROW((void)state.with([](DesktopStateInner&) -> int { throw std::runtime_error("boom"); }),
               std::runtime_error);
  // The flag was set before the failure, yet it can no longer be read: the callback's value is
  // replaced by the error.
  auto after = state.with([](DesktopStateInner& inner) { return inner.mcp_live; });
  ASSERT_FALSE(after.ok());
  EXPECT_EQ(after.error(), "poisoned lock: another task failed inside");
}

}  // namespace
}  // namespace velto
