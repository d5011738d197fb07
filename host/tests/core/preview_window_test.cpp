/*
 * Derives the preview window's size and title from project JSON and compares them with tables of
 * cases. The size starts at 1280 by 720, is overridden by numeric settings and then by the
 * viewport of one camera, and is finally clamped to 480–1600 by 320–1000. Width and height are
 * resolved separately, so they can come from different sources. Odd input falls back to a default
 * and does not fail.
 */
#include "core/preview_window.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using nlohmann::json;

// The name becomes part of the test's name, so it must be unique in the table and made of letters
// and digits. The width and height are the values expected after clamping.
struct SizeCase {
  const char* name;
  const char* project;
  double width;
  double height;
};

class PreviewWindowSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PreviewWindowSizeTest, GivesTheClampedLogicalSize) {
  const SizeCase& c = GetParam();
  const PreviewWindowSize size = preview_window_size(json::parse(c.project));
  // Sizes are doubles because fractional settings such as 800.5 by 600.25 come through without
  // rounding.
  EXPECT_DOUBLE_EQ(size.width, c.width);
  EXPECT_DOUBLE_EQ(size.height, c.height);
}

// The camera is the first enabled primary one, on an enabled entity, in the active scene, or in
// the first scene when the active id is unknown. A viewport value of 0 does not count: with
// settings of 1000 by 800 and a viewport of 0 by 700 the result is 1000 by 700. A chosen camera
// without y does not pass the search on to the next one, so 900 by 720 results and not 900 by 400.
// A camera of 320 by 180 is still clamped, to 480 by 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewWindowSizeTest,
    ::testing::Values(
        SizeCase{"NoSettingsNoCamera", R"({"scenes": []})", 1280, 720}, SizeCase{"NotAnObject", R"([1, 2])", 1280, 720},
        SizeCase{"SettingsWithinRange", R"({"settings": {"width": 800, "height": 600}})", 800, 600},
        SizeCase{"FractionalSettings", R"({"settings": {"width": 800.5, "height": 600.25}})", 800.5, 600.25},
        SizeCase{"HugeSettingsClamped", R"({"settings": {"width": 3840, "height": 2160}})", 1600, 1000},
        SizeCase{"TinySettingsClamped", R"({"settings": {"width": 10, "height": 10}})", 480, 320},
        SizeCase{"NonNumericSettingsIgnored", R"({"settings": {"width": "900", "height": null}})", 1280, 720},
        SizeCase{"SmallCameraClamped",
                 R"({"settings": {"width": 1000, "height": 800}, "scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 320, "y": 180}}]}]}]})",
                 480, 320},
        SizeCase{"CameraOverridesSettings",
                 R"({"settings": {"width": 1000, "height": 800}, "scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 900, "y": 500}}]}]}]})",
                 900, 500},
        SizeCase{"ZeroViewportKeepsSettings",
                 R"({"settings": {"width": 1000, "height": 800}, "scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 0, "y": 700}}]}]}]})",
                 1000, 700},
        SizeCase{"NonPrimaryCameraIgnored",
                 R"({"scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": false, "viewport": {"x": 900, "y": 500}}]}]}]})",
                 1280, 720},
        SizeCase{"DisabledCameraSkippedForNext",
                 R"({"scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": true, "enabled": false, "viewport": {"x": 900, "y": 500}}]},
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 700, "y": 400}}]}]}]})",
                 700, 400},
        SizeCase{"DisabledEntitySkipped",
                 R"({"scenes": [{"id": "s", "entities": [
                    {"enabled": false, "components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 900, "y": 500}}]},
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 700, "y": 400}}]}]}]})",
                 700, 400},
        SizeCase{"OnlyFirstPrimaryCameraCounts",
                 R"({"scenes": [{"id": "s", "entities": [
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 900}}]},
                    {"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 700, "y": 400}}]}]}]})",
                 900, 720},
        SizeCase{"ActiveSceneChosen",
                 R"({"activeSceneId": "b", "scenes": [
                    {"id": "a", "entities": [{"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 900, "y": 500}}]}]},
                    {"id": "b", "entities": [{"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 600, "y": 400}}]}]}]})",
                 600, 400},
        SizeCase{"UnknownActiveSceneFallsBackToFirst",
                 R"({"activeSceneId": "zz", "scenes": [
                    {"id": "a", "entities": [{"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 900, "y": 500}}]}]},
                    {"id": "b", "entities": [{"components": [{"type": "Camera2D", "primary": true, "viewport": {"x": 600, "y": 400}}]}]}]})",
                 900, 500},
        SizeCase{"SceneWithoutEntitiesUsesSettings",
                 R"({"settings": {"width": 640, "height": 480}, "scenes": [{"id": "a"}]})", 640, 480}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

TEST(PreviewWindowTitle, UsesTheNameOrGame) {
  // "Game" replaces a name that is absent or not a string. An empty string is still a name and is
  // used as it is, which leaves the title starting with a space.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"name": "Space Race"})", "Space Race \u2014 Game Preview"},
      {R"({"name": ""})", " \u2014 Game Preview"},
      {R"({"name": 42})", "Game \u2014 Game Preview"},
      {R"({})", "Game \u2014 Game Preview"},
  };
  for (const auto& [project, title] : cases) {
    EXPECT_EQ(preview_window_title(json::parse(project)), title) << project;
  }
}

}  // namespace
}  // namespace velto
