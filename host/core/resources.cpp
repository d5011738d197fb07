/*
 * Builds the path of an installed resource from the environment's folder, refusing an empty
 * folder.
 */
#include "core/resources.h"

namespace velto {

Result<std::filesystem::path> resource_or_repository(const HostEnvironment& env, const std::string& relative) {
  if (env.resource_dir.empty()) return fail("The application resource directory is unknown");
  return env.resource_dir / relative;
}

}  // namespace velto
