// Scratch folders of the fuzz targets; no framework needed, so a target
// that links only the platform layer uses it too.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The process's own scratch folder in the temporary folder ("/tmp/olvar-fuzz-
// <AName>-XXXXXX/", with the slash), made on the first call and removed with
// all it holds when the process exits, so a campaign of many runs leaves
// nothing behind. A run that crashes keeps it, next to its crash input.
inline const std::string& FuzzScratchDir(const char* AName) {
  static std::string dir;
  static const bool made = [&] {
    std::string tmpl = std::string("/tmp/olvar-fuzz-") + AName + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) std::abort();
    dir = tmpl + "/";
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return true;
  }();
  (void)made;
  return dir;
}

// Empties the scratch folder between inputs, keeping the folder.
inline void FuzzEmptyDir(const std::string& ADir) {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(ADir, ec)) std::filesystem::remove_all(e.path(), ec);
}
