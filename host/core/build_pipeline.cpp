/*
 * Chooses the route of a build from the request's options.target and passes the whole request on
 * unchanged. Of the tools, the signer serves only the macOS export and the runtime search only the
 * sidecar.
 */
#include "core/build_pipeline.h"

#include "core/builder_sidecar.h"
#include "core/portable_export.h"
#include "core/white_space.h"

namespace velto {

BuildTools BuildTools::from_process_environment() {
  BuildTools tools;
  tools.runtime = JsRuntimeSearch::from_process_environment();
  return tools;
}

// Trimming only tests for blankness: " My Game " is returned with its spaces, while "  " falls
// through to the project. The project's name gets no such test, so an empty one is returned as it
// is.
std::string effective_app_name(const nlohmann::json& options, const nlohmann::json& project) {
  if (options.is_object()) {
    const auto found = options.find("appName");
    if (found != options.end() && found->is_string()) {
      const auto& name = found->get_ref<const std::string&>();
      if (!trim_white_space(name).empty()) return name;
    }
  }
  if (project.is_object()) {
    const auto found = project.find("name");
    if (found != project.end() && found->is_string()) return found->get<std::string>();
  }
  return "Velto Game";
}

Result<nlohmann::json> build_project_blocking(const HostEnvironment& env, const BuildTools& tools,
                                              const nlohmann::json& request) {
  // Stays null when the request or its options are not objects or the target is absent; such
  // requests go to the sidecar too.
  const nlohmann::json* target = nullptr;
  if (request.is_object()) {
    const auto options = request.find("options");
    if (options != request.end() && options->is_object()) {
      const auto found = options->find("target");
      if (found != options->end()) target = &*found;
    }
  }
  // Exact, case-sensitive comparison; anything unrecognised is the sidecar's.
  if (target != nullptr && target->is_string()) {
    const auto& name = target->get_ref<const std::string&>();
    if (name == "windows") return fail(kWindowsBuildRefusal);
    if (name == "macos") return export_portable_macos_app(env, tools.signer, request);
  }
  return run_builder_sidecar(env, tools.runtime, request);
}

}  // namespace velto
