// How the one window of a portable game is shaped from its build options.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velto {

struct PortableWindowShape {
  std::string title;
  double width = 1280;  // logical pixels, already at least 320
  double height = 720;  // logical pixels, already at least 180
  bool resizable = true;
  bool fullscreen = false;
};

// From a portable game record ({project, buildOptions}).
PortableWindowShape portable_window_shape(const nlohmann::json& game);

}  // namespace velto
