// Single-byte encodings defined by the characters of their upper half.
#pragma once

#include "Encoding.h"

class TZvCustomEncoding : public TEncoding {
 public:
  TZvCustomEncoding() {
    FIsSingleByte = true;
    FMaxCharSize = 1;
  }
  size_t GetByteCount(StringView s) const override { return s.size(); }
  size_t GetCharCount(const uint8_t*, size_t n) const override { return n; }
  size_t GetMaxByteCount(size_t n) const override { return n; }
  size_t GetMaxCharCount(size_t n) const override { return n; }
  TBytes GetPreamble() const override { return {}; }
  UnicodeString GetMIMEName() const override { return GetEncodingName(); }

  // The characters of the bytes 0x80..0xFF in order.
  virtual void GetCodeTable(Char (&table)[128]) const = 0;
  // The byte written for a character the table does not hold: "?", so that
  // no other letter takes its place in the output. `replaced` reports it.
  virtual uint8_t GetUnmappedByte(Char c, bool& replaced) const;

 protected:
  bool DoGetBytes(StringView s, TBytes& out) const override;
  void DoGetChars(const uint8_t* bytes, size_t count, UnicodeString& out) const override;
};
