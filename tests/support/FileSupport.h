// Helpers of the tests that look at the files a run wrote.
#pragma once

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <sstream>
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
