// The game preview window's size and title, worked out from the document the
// editor sends. Qt-free so the rule is tested on its own.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace velto {

inline constexpr double kPreviewMinWidth = 480;
inline constexpr double kPreviewMaxWidth = 1600;
inline constexpr double kPreviewMinHeight = 320;
inline constexpr double kPreviewMaxHeight = 1000;

struct PreviewWindowSize {
  double width;
  double height;
};

// The logical inner size: the primary camera's viewport, else the project's
// settings, else 1280 by 720, clamped to 480..1600 by 320..1000.
PreviewWindowSize preview_window_size(const nlohmann::json& project);

// "<name> — Game Preview", with "Game" when the document's name is not text.
std::string preview_window_title(const nlohmann::json& project);

}  // namespace velto
