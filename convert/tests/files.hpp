#pragma once

// What a conversion left in a test's folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "command.hpp"

namespace define::convert::testing {

inline std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The names in the folder, sorted.
inline std::vector<std::string> Files(const define::testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The lines of a conversion's output but those of the information
// entries (00-database-short, 00-database-info) that WordNet and StarDict
// sources are given, for tests of the other lines.
inline std::string WithoutInformation(const std::string& out) {
  std::string kept;
  for (std::size_t at = 0; at < out.size();) {
    const std::size_t end = std::min(out.find('\n', at), out.size() - 1) + 1;
    const std::string_view line = std::string_view(out).substr(at, end - at);
    if (!line.starts_with("00-database-"))
      kept.append(line);
    at = end;
  }
  return kept;
}

// The command in the folder with the hook (output_hook.cpp) preloaded,
// and `env`, which tells the hook what to do.
inline define::testing::Command Hooked(const define::testing::TempDir& dir, std::vector<std::string> env) {
  env.insert(env.end(), {"LD_PRELOAD=" DEFINE_HOOK_LIBRARY, "ASAN_OPTIONS=verify_asan_link_order=0"});
  return std::move(define::testing::Command(dir).Env(std::move(env)));
}

// Whether the command ended as it does on a failure it reports.
inline bool Failed(const define::testing::Result& result) {
  return WIFEXITED(result.status) && WEXITSTATUS(result.status) == 1;
}

}  // namespace define::convert::testing
