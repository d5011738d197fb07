/*
 * Works out the preview window's size by letting later sources override earlier ones: built-in
 * defaults, project settings, then a camera's viewport, with the clamp last. A value of the wrong
 * type leaves the earlier one standing. Each axis is handled alone, so the width may come from the
 * camera and the height from the settings. The title is built separately.
 */
#include "core/preview_window.h"

#include <algorithm>

namespace velto {
namespace {

using nlohmann::json;

// Only an explicit false disables a record; an absent or non-boolean flag counts as enabled.
bool is_disabled(const json& record) {
  return record.is_object() && record.contains("enabled") && record.at("enabled").is_boolean() &&
         !record.at("enabled").get<bool>();
}

// The active scene, else the first one; null when the document has none.
const json* chosen_scene(const json& project) {
  if (!project.contains("scenes") || !project.at("scenes").is_array() || project.at("scenes").empty()) return nullptr;
  const json& scenes = project.at("scenes");
  // An id that matches no scene falls through to the first scene.
  if (project.contains("activeSceneId") && project.at("activeSceneId").is_string()) {
    for (const json& scene : scenes) {
      if (scene.is_object() && scene.contains("id") && scene.at("id") == project.at("activeSceneId")) return &scene;
    }
  }
  return &scenes.front();
}

// The first match in document order wins, and a disabled entity hides its cameras.
const json* primary_camera(const json& scene) {
  if (!scene.is_object() || !scene.contains("entities") || !scene.at("entities").is_array()) return nullptr;
  for (const json& entity : scene.at("entities")) {
    if (!entity.is_object() || is_disabled(entity)) continue;
    if (!entity.contains("components") || !entity.at("components").is_array()) continue;
    for (const json& component : entity.at("components")) {
      if (!component.is_object() || is_disabled(component)) continue;
      // The null defaults make absent keys compare unequal instead of throwing.
      if (component.value("type", json()) == "Camera2D" && component.value("primary", json()) == true) {
        return &component;
      }
    }
  }
  return nullptr;
}

void take_number(const json& record, const char* key, double& target, bool positive_only) {
  if (!record.is_object() || !record.contains(key) || !record.at(key).is_number()) return;
  const double value = record.at(key).get<double>();
  // Negating the comparison also rejects NaN, which `value <= 0` would let through.
  if (positive_only && !(value > 0)) return;
  target = value;
}

}  // namespace

PreviewWindowSize preview_window_size(const json& project) {
  PreviewWindowSize size{1280, 720};
  if (project.is_object() && project.contains("settings")) {
    // Zero or negative settings are accepted here because the final clamp raises them: a width of
    // -5 ends as 480.
    take_number(project.at("settings"), "width", size.width, false);
    take_number(project.at("settings"), "height", size.height, false);
  }
  if (const json* scene = project.is_object() ? chosen_scene(project) : nullptr) {
    if (const json* camera = primary_camera(*scene); camera && camera->contains("viewport")) {
      take_number(camera->at("viewport"), "x", size.width, true);
      take_number(camera->at("viewport"), "y", size.height, true);
    }
  }
  // Clamping after all sources bounds the camera's values too: a viewport of 1920 by 1080 gives
  // 1600 by 1000.
  size.width = std::clamp(size.width, kPreviewMinWidth, kPreviewMaxWidth);
  size.height = std::clamp(size.height, kPreviewMinHeight, kPreviewMaxHeight);
  return size;
}

std::string preview_window_title(const json& project) {
  const bool named = project.is_object() && project.contains("name") && project.at("name").is_string();
  return (named ? project.at("name").get<std::string>() : std::string("Game")) + " \u2014 Game Preview";
}

}  // namespace velto
