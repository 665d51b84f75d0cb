// The settings blob as the module streams it (docs/INTEGRATION.md, "The
// settings blob"): read into a tree of parameters and written back, every
// parameter the tool does not change kept byte for byte. Plain C++: the
// tool links nothing of the module.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace hbdblob {

struct TBadBlob : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Class identifiers of the stream.
enum : int32_t { kList = 1, kString = 2, kBoolean = 3, kInteger = 4 };

struct TParam {
  int32_t ClassID = kList;
  std::string Name;  // UTF-8
  uint8_t Kind = 0;
  std::vector<TParam> Members;
  // The value as the stream holds it (its tag and payload); empty for a
  // list. A parameter read from a blob keeps its own bytes.
  std::string Value;

  // The text of a string, integer or Boolean value ("A"/"N"); false for
  // other kinds.
  bool Text(std::string& AText) const;
  static TParam OfString(const std::string& AName, const std::string& AText);
  static TParam OfInteger(const std::string& AName, int32_t AValue);
  static TParam OfBoolean(const std::string& AName, bool AValue);
};

// Raises TBadBlob for bytes that are not a whole settings blob.
TParam Read(const std::vector<uint8_t>& ABytes);
std::vector<uint8_t> Write(const TParam& ARoot);

// The member of that name (ASCII letters compared without case); null
// when none.
const TParam* Find(const TParam& ARoot, const std::string& AName);
// Replaces the member of that name, or adds it at the end.
void Put(TParam& ARoot, TParam AParam);
void Remove(TParam& ARoot, const std::string& AName);

std::u16string FromUTF8(const std::string& AText);
std::string ToUTF8(const std::u16string& AText);

}  // namespace hbdblob
