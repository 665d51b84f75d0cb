// A framework data set that can be narrowed to a list of allowed object
// identifiers through its data parameters: the parameter
// "_AllowedStrings" (an object parameter holding a string list of the
// identifiers) given with SetDataParams restricts it to those rows, and
// the parameters kept beforehand undo the restriction. An export over
// such a data set walks it once instead of seeking every identifier.
#pragma once

#include "Interfaces.h"

class TZvParameters;

inline constexpr const char16_t* SZvAllowedStringsParam = u"_AllowedStrings";

// The data parameters as they were before the restriction.
struct IZvKeptDataParams : public virtual IInterface {
  static constexpr TGUID IID{0x2B6C4E17, 0x90A3, 0x4D52, {0x8E, 0x41, 0x6F, 0x1D, 0xC3, 0x7A, 0x05, 0x9B}};
  // Owned by the kept object.
  virtual TZvParameters* GetDataParams() = 0;
};

struct IZvDataParamsKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x7F3A2D90, 0x5C1B, 0x4A8E, {0xB2, 0x64, 0x19, 0xE0, 0x8D, 0x3C, 0x7A, 0x21}};
  // Keeps the data set's present parameters.
  virtual IRef<IZvKeptDataParams> KeepDataParams() = 0;
};

struct IZvAllowedIDsRestriction : public virtual IInterface {
  static constexpr TGUID IID{0xFBA9C912, 0x1B2A, 0x4690, {0x92, 0xF4, 0xBC, 0x3E, 0x54, 0x72, 0x41, 0xC5}};
  virtual IRef<IZvDataParamsKeeper> GetDataParamsKeeper() = 0;
};
