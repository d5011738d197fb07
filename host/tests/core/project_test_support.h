// Temporary folders and small file helpers for the project-file tests.
#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>

namespace velto::testing {

class TempDir {
 public:
  TempDir() {
    std::random_device random;
    // The process id and a random number keep test processes that run side by side out of each
    // other's folders.
    path_ = std::filesystem::temp_directory_path() /
            ("velto-test-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
    std::filesystem::create_directories(path_);
    // canonical needs an existing path, so it follows the creation. With links in the temp root
    // resolved, tests can compare their paths as strings with resolved ones.
    path_ = std::filesystem::canonical(path_);
  }
  ~TempDir() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time, perhaps while the other object still uses
  // it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& relative) const { return path_ / relative; }

 private:
  std::filesystem::path path_;
};

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// A file that cannot be opened reads as an empty string.
inline std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

// Moves the file's modification time by `delta` (positive: later).
inline void shift_mtime(const std::filesystem::path& path, std::chrono::seconds delta) {
  std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + delta);
}

// The version must stay the integer 1, since validation refuses 1.0.
inline nlohmann::json minimal_project(nlohmann::json assets = nlohmann::json::array()) {
  return nlohmann::json{{"schemaVersion", 1}, {"scenes", nlohmann::json::array()}, {"assets", std::move(assets)}};
}

}  // namespace velto::testing
