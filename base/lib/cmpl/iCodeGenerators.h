// What a business class offers the record-code generator: its code settings
// and formula, and optionally the store that remembers the last code handed
// out in each series. The classes implement these; the generator only asks.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

struct IZvCodeGenerators;
struct IZvContext;
class TZvParameters;

struct IZvCodeFormulaProvider : public virtual IInterface {
  static constexpr TGUID IID{0xF4104B40, 0xAB57, 0x11D4, {0xB3, 0x05, 0x00, 0x60, 0x97, 0x38, 0x72, 0x3E}};
  // The persist action that answers the highest code of a series (-1: the
  // class keeps no codes in the database) and the field code of the code
  // field, for the given extra inputs.
  virtual void GetCodeSettings(int32_t& AAction, int32_t& AFieldCode, TZvParameters* AAdditionalParams) = 0;
  // The class's formula text for a user.
  virtual UnicodeString GetCodeFormula(const IRef<IZvContext>& AContext) = 0;
};

struct IZvCodeGeneratorsProvider : public virtual IInterface {
  static constexpr TGUID IID{0x044E300D, 0x297E, 0x494A, {0xBB, 0xD2, 0x76, 0x00, 0x99, 0x62, 0xCA, 0x2B}};
  virtual IRef<IZvCodeGenerators> GetCodeGenerators(TZvParameters* AAdditionalParams) = 0;
};

struct IZvCodeGenerators : public virtual IInterface {
  static constexpr TGUID IID{0x13F32F87, 0x178D, 0x4980, {0xA0, 0xAD, 0xA1, 0x13, 0xF8, 0xB6, 0xB4, 0xA1}};
  // The last code stored for the series of the mask; empty when none.
  virtual UnicodeString ReadLastCode(const UnicodeString& ACodeMask) = 0;
  virtual void WriteLastCode(const UnicodeString& ACodeMask, const UnicodeString& ACode) = 0;
};
