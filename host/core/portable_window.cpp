/*
 * Turns a portable game record into the title, size and flags of its window. Each size or flag is
 * looked up, checked for its JSON type and given a default when absent or of another type.
 */
#include "core/portable_window.h"

#include <algorithm>

#include "core/build_pipeline.h"

namespace velto {
namespace {

// The result points into `object`, so it is valid only while that value lives unchanged.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

PortableWindowShape portable_window_shape(const nlohmann::json& game) {
  // A null value stands in for an absent section; `member` finds nothing in it, so the defaults
  // below apply.
  static const nlohmann::json kNothing;
  const nlohmann::json* options_member = member(game, "buildOptions");
  const nlohmann::json* project_member = member(game, "project");
  const nlohmann::json& options = options_member ? *options_member : kNothing;
  const nlohmann::json& project = project_member ? *project_member : kNothing;

  PortableWindowShape shape;
  shape.title = effective_app_name(options, project);
  const auto* width = member(options, "width");
  const auto* height = member(options, "height");
  // Games may be smaller than the editor, but never unusably small.
  shape.width = std::max(width && width->is_number() ? width->get<double>() : 1280.0, 320.0);
  // A height of 100 becomes 180; a height stored as text becomes 720.
  shape.height = std::max(height && height->is_number() ? height->get<double>() : 720.0, 180.0);
  const auto* resizable = member(options, "resizable");
  shape.resizable = resizable && resizable->is_boolean() ? resizable->get<bool>() : true;
  const auto* fullscreen = member(options, "fullscreen");
  shape.fullscreen = fullscreen && fullscreen->is_boolean() && fullscreen->get<bool>();
  return shape;
}

}  // namespace velto
