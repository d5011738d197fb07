// `velto build`: a headless build of a saved project through the same
// pipeline as the editor's build window, for CI and scripts.
//
//   velto build PROJECT --target TARGET --out DIR [--app-name NAME]
//               [--width W --height H] [--cache DIR]
//
// Prints the build's result record on stdout and exits 0, or prints the error
// on stderr and exits 1 (2 for a usage problem).
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "core/build_pipeline.h"
#include "core/platform_dirs.h"
#include "core/project_files.h"

namespace velto::cli {
namespace {

namespace fs = std::filesystem;

// Printed after a usage problem only; failures of the build itself print their error text alone.
constexpr const char* kUsage =
    "usage: velto build PROJECT --target TARGET --out DIR [--app-name NAME] [--width W --height H] [--cache DIR]\n";

// Filled by parse_arguments, which refuses an empty target or out. The optional fields stay unset
// when their flag is absent, so that build_options can tell "not given" from a given value and
// fall back to the project's settings or a default.
struct BuildArguments {
  std::string project;
  std::string target;
  std::string out;
  std::optional<std::string> app_name;
  std::optional<double> width;
  std::optional<double> height;
  std::optional<std::string> cache;
};

// The whole text must be one number: "12px" fails because from_chars stops before its end, and "
// 12" fails because from_chars skips no blanks. The test is written as !(value > 0) so that NaN,
// which compares false with everything, is refused along with zero and negatives.
Result<double> positive_number(const std::string& flag, const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) {
    return fail(flag + " needs a positive number, got " + text);
  }
  return value;
}

// Reading starts at index 2, after the program name and the verb. The one bare argument is the
// project, in any position among the options; a repeated option keeps its last value. The checks
// for required arguments come after the loop because order is free.
Result<BuildArguments> parse_arguments(int argc, char** argv) {
  BuildArguments parsed;
  bool have_project = false;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      if (have_project) return fail("unexpected argument " + arg);
      parsed.project = arg;
      have_project = true;
      continue;
    }
    // Every option takes a value, so this check comes before the name is looked at. The next
    // argument is consumed as it stands, even when it begins with "--".
    if (i + 1 >= argc) return fail(arg + " needs a value");
    const std::string value = argv[++i];
    if (arg == "--target") {
      parsed.target = value;
    } else if (arg == "--out") {
      parsed.out = value;
    } else if (arg == "--app-name") {
      parsed.app_name = value;
    } else if (arg == "--cache") {
      parsed.cache = value;
    } else if (arg == "--width" || arg == "--height") {
      auto number = positive_number(arg, value);
      if (!number) return fail(number.error());
      (arg == "--width" ? parsed.width : parsed.height) = *number;
    } else {
      return fail("unknown option " + arg);
    }
  }
  if (!have_project) return fail("a project file is needed");
  if (parsed.target.empty()) return fail("--target is needed");
  if (parsed.out.empty()) return fail("--out is needed");
  // setting_or settles each side on its own, so a lone --width 800 would be paired with the
  // project's or the default height.
  if (parsed.width.has_value() != parsed.height.has_value()) return fail("--width and --height go together");
  return parsed;
}

// Describes this process to the pipeline. Path lookups use the error_code overloads, so a failed
// one does not throw.
HostEnvironment build_environment(const BuildArguments& arguments, const char* argv0) {
  HostEnvironment env;
  std::error_code error;
  // On Linux this link names the running binary wherever it was started from. Where /proc is
  // absent the read fails and argv0 is taken relative to the current directory.
  auto exe = fs::read_symlink("/proc/self/exe", error);
  if (error) exe = fs::absolute(argv0, error);
  env.executable_path = exe;
  env.resource_dir = exe.parent_path() / "resources";
  env.app_data_dir = default_app_data_dir();
  env.cache_dir = arguments.cache ? fs::absolute(*arguments.cache, error) : default_cache_dir();
  env.platform = host_platform();
  return env;
}

// The viewport a build starts with: the given size, else the project's own.
double setting_or(const nlohmann::json& project, const char* key, std::optional<double> given, double fallback) {
  // A settings entry that is missing or not a number is passed over, not reported. For a project
  // with width 800, --width 640 gives 640, no flag gives 800, and a width stored as text gives the
  // fallback.
  if (given) return *given;
  const auto settings = project.find("settings");
  if (settings != project.end() && settings->is_object()) {
    const auto value = settings->find(key);
    if (value != settings->end() && value->is_number()) return value->get<double>();
  }
  return fallback;
}

// The same options the build window starts from.
nlohmann::json build_options(const BuildArguments& arguments, const nlohmann::json& project) {
  std::error_code error;
  // The output folder is made absolute against the current directory and tidied by its text alone,
  // without following links: "build/../dist" run from /work becomes /work/dist. An absent
  // --app-name is sent as an empty text.
  return nlohmann::json{{"target", arguments.target},
                        {"outputDirectory", fs::absolute(arguments.out, error).lexically_normal().string()},
                        {"width", setting_or(project, "width", arguments.width, 1280)},
                        {"height", setting_or(project, "height", arguments.height, 720)},
                        {"fullscreen", false},
                        {"resizable", true},
                        {"appName", arguments.app_name.value_or("")},
                        {"orientation", "auto"},
                        {"iconAssetId", nullptr}};
}

}  // namespace

// Each stage returns before the next begins, so nothing is read from disk until the arguments have
// parsed, and stdout stays empty unless the build succeeds.
int run_build(int argc, char** argv) {
  auto arguments = parse_arguments(argc, argv);
  if (!arguments) {
    std::fprintf(stderr, "velto build: %s\n%s", arguments.error().c_str(), kUsage);
    return 2;
  }
  std::error_code error;
  const fs::path project_path = fs::absolute(arguments->project, error);
  auto project = read_project(project_path);
  if (!project) {
    std::fprintf(stderr, "%s\n", project.error().c_str());
    return 1;
  }
  const HostEnvironment env = build_environment(*arguments, argv[0]);
  nlohmann::json request{{"project", *project}, {"options", build_options(*arguments, *project)}};
  auto result = build_project_blocking(env, BuildTools::from_process_environment(), request);
  if (!result) {
    std::fprintf(stderr, "%s\n", result.error().c_str());
    return 1;
  }
  // The replace handler puts U+FFFD in place of bytes that are not valid UTF-8; the default
  // handler would throw here, after the build has finished.
  std::printf("%s\n", result->dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
}

}  // namespace velto::cli
