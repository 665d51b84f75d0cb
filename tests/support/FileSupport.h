// Helpers of the tests that look at the files a run wrote.
#pragma once

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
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

inline bool WriteFileBytes(const std::string& f, const std::string& ABytes) {
  std::ofstream out(f, std::ios::binary);
  out.write(ABytes.data(), static_cast<std::streamsize>(ABytes.size()));
  return static_cast<bool>(out);
}

// Whether a program of the system is on the path (tests that read what was
// written with outside tools skip without them).
inline bool ToolPresent(const char* ATool) {
  std::string cmd = std::string("command -v ") + ATool + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// What a shell command writes on its output, without the last line end.
inline std::string RunTool(const std::string& ACommand) {
  std::string out;
  if (FILE* p = popen(ACommand.c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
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

// While it lives, the process writes no file beyond ABytes: a write past
// them fails with EFBIG (the signal it would raise is ignored), as on a
// full disk.
class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t ABytes) : FPrevious(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &FOld);
    struct rlimit small = FOld;
    small.rlim_cur = ABytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FOld);
    std::signal(SIGXFSZ, FPrevious);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

 private:
  struct rlimit FOld {};
  void (*FPrevious)(int);
};
