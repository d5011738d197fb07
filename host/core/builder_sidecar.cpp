/*
 * Runs the builder script as a child process and exchanges JSON with it through two files in the
 * cache folder. The request is written first, the script gets both paths as arguments, and the
 * result file is read only after the program has succeeded. Failures at each step come back as one
 * text, chosen by sidecar_failure_text when the program ran but did not succeed.
 */
#include "core/builder_sidecar.h"

#include <chrono>

#include "core/child_process.h"
#include "core/file_io.h"
#include "core/json_io.h"
#include "core/resources.h"
#include "core/utf8.h"
#include "core/white_space.h"

namespace velto {
namespace {

namespace fs = std::filesystem;

// Nanoseconds since the Unix epoch, in decimal: the same number names the
// request and the result file of one build.
Result<std::string> exchange_number() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  // A negative count would turn into a huge number in the unsigned cast below.
  if (since_epoch.count() < 0) return fail("system clock is set before the Unix epoch");
  const auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch).count();
  return std::to_string(static_cast<unsigned long long>(nanos));
}

// The error_code overload does not throw on file system errors, so a failed cleanup cannot turn a
// finished build into an error.
void remove_quietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The sidecar's own words; a sidecar that died silently still gets a message
// the build window can show instead of an empty one.
std::string sidecar_failure_text(const ProgramOutcome& outcome, std::chrono::milliseconds limit) {
  // Quit and time limit come before the error output, so whatever a stopped sidecar had printed
  // does not hide why it ended.
  if (outcome.ended_on_quit) return kBuildStoppedOnQuitMessage;
  if (outcome.timed_out) return build_time_limit_message(limit);
  std::string text = trim_white_space(lossy_utf8(outcome.standard_error));
  if (!text.empty()) return text;
  if (outcome.signalled) return "The Velto build service was ended by signal " + std::to_string(outcome.signal_number);
  return "The Velto build service failed with exit code " + std::to_string(outcome.exit_code);
}

std::string count_of(long long count, const char* unit) {
  return std::to_string(count) + " " + unit + (count == 1 ? "" : "s");
}

}  // namespace

std::string build_time_limit_message(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  // Takes the largest unit that divides the limit exactly: 120000 ms gives "2 minutes", 90000 ms
  // "90 seconds" and 1500 ms "1500 milliseconds".
  const std::string span = ms % 60000 == 0  ? count_of(ms / 60000, "minute")
                           : ms % 1000 == 0 ? count_of(ms / 1000, "second")
                                            : count_of(ms, "millisecond");
  return "The Velto build service did not finish within " + span + " and was stopped";
}

Result<nlohmann::json> run_builder_sidecar(const HostEnvironment& env, const JsRuntimeSearch& runtime,
                                           const nlohmann::json& request, std::chrono::milliseconds time_limit) {
  // With an empty cache path the folder below would become the relative "builder", created in the
  // current working directory.
  if (env.cache_dir.empty()) return fail("The application cache directory is unknown");
  const fs::path builder_folder = env.cache_dir / "builder";
  std::error_code ec;
  fs::create_directories(builder_folder, ec);
  if (ec) return fail(ec.message());

  auto number = exchange_number();
  if (!number) return fail(number.error());
  const fs::path request_path = builder_folder / ("request-" + *number + ".json");
  const fs::path result_path = builder_folder / ("result-" + *number + ".json");

  // Compact, keys sorted (nlohmann's object map keeps them in order); strings
  // that are not UTF-8 are written with U+FFFD instead of failing the build.
  const std::string request_text = to_compact_text(request);
  if (auto written = write_file_bytes(request_path, request_text); !written) return fail(written.error());

  auto script = resource_or_repository(env, kBuilderScriptResource);
  if (!script) return fail(script.error());
  auto runtime_folder = resource_or_repository(env, kRuntimeTemplateResource);
  if (!runtime_folder) return fail(runtime_folder.error());

  const std::string program = resolve_js_runtime_command(runtime);
  std::vector<std::pair<std::string, std::string>> extra_environment;
  if (!env.executable_path.empty()) {
    extra_environment.emplace_back(kHostExecutableVariable, lossy_utf8(env.executable_path.string()));
  }
  // The script receives its arguments by position: script, request file, result file, runtime
  // template folder. Changing this order means changing the script as well.
  auto outcome = run_program(program,
                             {lossy_utf8(script->string()), lossy_utf8(request_path.string()),
                              lossy_utf8(result_path.string()), lossy_utf8(runtime_folder->string())},
                             extra_environment, ProgramLimits{time_limit});
  if (!outcome) return fail(std::string(kBuildServiceStartMessage) + " " + outcome.error());

  remove_quietly(request_path);
  if (!outcome->succeeded()) {
    // A failed run may still have left a result file; it is dropped unread.
    remove_quietly(result_path);
    return fail(sidecar_failure_text(*outcome, time_limit));
  }

  auto text = read_file_bytes(result_path);
  if (!text) return fail(text.error());
  // The text is already in memory, so the file can go before parsing, and malformed JSON leaves no
  // file behind.
  remove_quietly(result_path);
  try {
    // The parser rejects malformed UTF-8, hence the conversion first; remaining syntax errors are
    // caught and returned as the error text.
    return nlohmann::json::parse(lossy_utf8(*text));
  } catch (const nlohmann::json::exception& error) {
    return fail(error.what());
  }
}

}  // namespace velto
