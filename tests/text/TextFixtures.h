// Small fixtures shared by the text tests.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "SysUtils.h"

// A fresh folder removed with everything in it at the end.
class TempDir {
 public:
  TempDir() {
    char buf[] = "/tmp/olvar_text_XXXXXX";
    FPath = ::mkdtemp(buf);
  }
  ~TempDir() { std::filesystem::remove_all(FPath); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string P(const std::string& rel = "") const { return FPath + "/" + rel; }
  UnicodeString U(const std::string& rel = "") const { return U16(P(rel)); }
  void Touch(const std::string& rel, const std::string& content = "") const {
    FILE* f = std::fopen(P(rel).c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
  }

 private:
  std::string FPath;
};

// Counts live instances, to see who frees an object and when.
class TCounted : public TObject {
 public:
  explicit TCounted(int& n) : FN(n) { ++FN; }
  ~TCounted() override { --FN; }

 private:
  int& FN;
};
