/*
 * Small file helpers that let tests build a scratch folder, fill it and inspect the bytes left
 * there.
 */
#include "HBDTestDriver.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::string MakeTempDir() {
  char tmpl[] = "/tmp/olvar-hbd-XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl must be a writable array.
  const char* d = mkdtemp(tmpl);
  return std::string(d ? d : "/tmp") + "/";
}

void RemoveTree(const std::string& APath) {
  std::error_code ec;
  std::filesystem::remove_all(APath, ec);
}

void WriteText(const std::string& AFile, const std::string& AText) {
  std::ofstream f(AFile, std::ios::binary);
  f << AText;
}

std::string ReadText(const std::string& AFile) {
  // A file that cannot be opened reads as empty text, just like an empty one.
  std::ifstream f(AFile, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool Exists(const std::string& AFile) {
  struct stat st;
  return ::stat(AFile.c_str(), &st) == 0;
}
