// Helpers of the tests that look at the files a run wrote.
#pragma once

#include <dirent.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The names in a folder, sorted, without the dot entries.
inline std::vector<std::string> ListDir(const std::string& d) {
  std::vector<std::string> r;
  if (DIR* dir = opendir(d.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') r.push_back(e->d_name);
    closedir(dir);
  }
  std::sort(r.begin(), r.end());
  return r;
}

// A fresh folder under /tmp for one test, removed with all it holds when
// the object goes. Path() ends with "/".
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& APrefix) {
    std::string t = "/tmp/" + APrefix + "-XXXXXX";
    if (!mkdtemp(t.data())) throw std::runtime_error("cannot make a folder like " + t);
    FPath = t + "/";
  }
  ~TTempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};
