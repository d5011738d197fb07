// `velto invoke`: runs host commands without a display, for scripts, CI and
// end-to-end tests of the host's rules.
//
//   velto invoke [--app-data DIR] [--cache DIR] COMMAND [ARGS_JSON | -]
//   velto invoke [--app-data DIR] [--cache DIR] --batch FILE
//
// One command prints its JSON result on stdout (exit 0) or its error text on
// stderr (exit 1); "-" reads the arguments from stdin (documents larger than a
// command line allows). A batch runs JSON lines in order on one DesktopState.
#if defined(__linux__)
#include <malloc.h>  // mallopt; macOS has no such header
#endif
#include <sys/mman.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "cli/cli.h"
#include "cli/invoke_runner.h"
#include "core/file_io.h"
#include "core/platform_dirs.h"

namespace velto::cli {
namespace {

constexpr const char* kUsage =
    "usage: velto invoke [--app-data DIR] [--cache DIR] COMMAND [ARGS_JSON | -]\n"
    "       velto invoke [--app-data DIR] [--cache DIR] --batch FILE\n";

struct InvokeOptions {
  std::optional<std::string> app_data;
  std::optional<std::string> cache;
  std::optional<std::string> batch_file;
  std::optional<std::string> command;
  std::optional<std::string> args_text;
};

// Returns the options or a usage problem.
Result<InvokeOptions> parse_options(int argc, char** argv) {
  InvokeOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    const auto value = [&](const char* flag) -> Result<std::string> {
      if (i + 1 >= argc) return fail(std::string(flag) + " needs a value");
      return std::string(argv[++i]);
    };
    if (!options.command && (arg == "--app-data" || arg == "--cache" || arg == "--batch")) {
      auto given = value(arg.c_str());
      if (!given) return fail(given.error());
      if (arg == "--app-data") options.app_data = *given;
      if (arg == "--cache") options.cache = *given;
      if (arg == "--batch") options.batch_file = *given;
    } else if (!options.command && !options.batch_file) {
      options.command = arg;
    } else if (options.command && !options.args_text) {
      options.args_text = arg;
    } else {
      return fail("unexpected argument " + arg);
    }
  }
  if (options.batch_file && options.command) return fail("--batch takes no command");
  if (!options.batch_file && !options.command) return fail("a command or --batch FILE is needed");
  return options;
}

// Large documents become tens of megabytes of heap memory, and first touches
// of 4 KiB pages (one fault and one page clearing each) cost more than the
// work on them. The heap's first stretch is marked for transparent huge pages,
// so touching it costs one fault per 2 MiB. Freed, the block stays in the
// heap (see the mallopt calls) and later allocations take their memory from it;
// only the address range is reserved here, no memory is touched.
void mark_heap_for_huge_pages() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  constexpr size_t kBytes = 240UL << 20;  // below the mmap threshold, so it comes from the heap
  char* block = static_cast<char*>(std::malloc(kBytes));
  if (!block) return;
  const uintptr_t huge_page = 2 << 20;
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(block) + huge_page - 1) & ~(huge_page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + kBytes) & ~(huge_page - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
  std::free(block);
#endif
}

HostEnvironment make_environment(const InvokeOptions& options, const char* argv0) {
  HostEnvironment env;
  env.app_data_dir = options.app_data ? std::filesystem::path(*options.app_data) : default_app_data_dir();
  env.cache_dir = options.cache ? std::filesystem::path(*options.cache) : default_cache_dir();
  std::error_code error;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) exe = std::filesystem::absolute(argv0, error);
  env.executable_path = exe;
  env.resource_dir = exe.parent_path() / "resources";
  env.platform = host_platform();
  if (env.app_data_dir.is_relative()) env.app_data_dir = std::filesystem::absolute(env.app_data_dir, error);
  if (env.cache_dir.is_relative()) env.cache_dir = std::filesystem::absolute(env.cache_dir, error);
  return env;
}

}  // namespace

int run_invoke(int argc, char** argv) {
#ifdef __GLIBC__
  // Documents carry tens of megabytes of data URLs in blocks of a few hundred
  // kilobytes. By default glibc maps and unmaps each such block, so every
  // asset pays fresh page faults; keeping freed memory in the heap lets the
  // next asset reuse it.
  mallopt(M_MMAP_THRESHOLD, 256 << 20);
  mallopt(M_TRIM_THRESHOLD, 512 << 20);
#endif
  auto options = parse_options(argc, argv);
  if (!options) {
    std::fprintf(stderr, "velto invoke: %s\n%s", options.error().c_str(), kUsage);
    return 2;
  }
  InvokeRunner runner(make_environment(*options, argv[0]));
  if (options->batch_file) {
    auto lines = read_file_bytes(*options->batch_file);
    if (!lines) {
      std::fprintf(stderr, "%s\n", lines.error().c_str());
      return 1;
    }
    runner.run_batch(*lines);
    return 0;
  }
  const std::string given = options->args_text.value_or("{}");
  mark_heap_for_huge_pages();
  return runner.run_one(*options->command, given == "-" ? ArgumentText::from_stdin() : ArgumentText(given));
}

}  // namespace velto::cli
