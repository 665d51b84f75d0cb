// Code page 895, the Kamenický encoding of Czech and Slovak texts.
#pragma once

#include "uCustEncodings.h"

inline constexpr const char16_t* SEncodingNameCP895 = u"895   (Kamenicky)";

class TZvEncodingCP895 : public TZvCustomEncoding {
 public:
  int GetCodePage() const override { return 895; }
  UnicodeString GetEncodingName() const override { return SEncodingNameCP895; }
  std::unique_ptr<TEncoding> Clone() const override { return std::make_unique<TZvEncodingCP895>(); }
  void GetCodeTable(Char (&table)[128]) const override;
};
