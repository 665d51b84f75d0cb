// The integration guide's examples as tests read them: the guide's text
// between two markers, the backticked names of a line, and the
// `Name` "value" pairs of a "gives" line.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The text of docs/INTEGRATION.md between the two markers; empty (and a
// test failure) when either is missing.
inline std::string GuideSection(const std::string& ABegin, const std::string& AEnd) {
  std::ifstream in(OLVAR_SOURCE_DIR "/docs/INTEGRATION.md", std::ios::binary);
  const std::string guide((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t begin = guide.find(ABegin), end = guide.find(AEnd);
  if (begin == std::string::npos || end == std::string::npos || end < begin) {
    ADD_FAILURE() << "docs/INTEGRATION.md has no " << ABegin << " … " << AEnd;
    return {};
  }
  return guide.substr(begin, end - begin);
}

// The names between backticks, in order.
inline std::vector<std::string> GuideNamesIn(const std::string& AText) {
  std::vector<std::string> names;
  for (size_t p = AText.find('`'); p != std::string::npos; p = AText.find('`', p + 1)) {
    const size_t q = AText.find('`', p + 1);
    if (q == std::string::npos) break;
    names.push_back(AText.substr(p + 1, q - p - 1));
    p = q;
  }
  return names;
}

// The `Name` "value" pairs of a text.
inline std::map<std::string, std::string> GuideGivens(const std::string& AText) {
  std::map<std::string, std::string> r;
  for (size_t p = AText.find('`'); p != std::string::npos; p = AText.find('`', p + 1)) {
    const size_t q = AText.find('`', p + 1), v1 = q == std::string::npos ? q : AText.find('"', q),
                 v2 = v1 == std::string::npos ? v1 : AText.find('"', v1 + 1);
    if (v2 == std::string::npos) {
      ADD_FAILURE() << "no `Name` \"value\" at: " << AText.substr(p);
      break;
    }
    r[AText.substr(p + 1, q - p - 1)] = AText.substr(v1 + 1, v2 - v1 - 1);
    p = v2;
  }
  return r;
}
