// Report and export elements whose stored text (an expression or a field
// name) can be replaced by a prepared copy for one run: whoever prepares
// a report for a data source sets the copies, the engine reads them.
#pragma once

#include "Interfaces.h"
#include "System.h"

// An expression kept as its stored text and a prepared copy.
struct IZvExpressionPrepared : virtual IInterface {
  static constexpr TGUID IID{0x60AF062B, 0x252A, 0x4698, {0x99, 0xB7, 0xFD, 0xF8, 0x5C, 0x0B, 0xC8, 0x04}};
  // The text to evaluate: the prepared copy, or the stored one where the
  // element says the copy is unset.
  virtual UnicodeString GetExpression() = 0;
  virtual void SetExpression(const UnicodeString& AValue) = 0;
  // The stored text as edited.
  virtual UnicodeString OrigExpression() = 0;
};

// Further prepared expressions of one element, one interface each, so an
// element can offer several.
struct IZvConditionPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0x9F0C7925, 0xD26C, 0x49F9, {0x98, 0xC1, 0xFD, 0x55, 0x28, 0xDB, 0xE8, 0xC4}};
};
struct IZvCountConditionPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0x3E7B10C4, 0x52A9, 0x4C1D, {0x9B, 0x60, 0x1F, 0x2D, 0x84, 0x6A, 0x35, 0xC1}};
};
struct IZvBeforeScriptPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0x6B1D9A02, 0x7E4F, 0x4B38, {0xA2, 0x15, 0x9C, 0x40, 0x77, 0xE3, 0x1B, 0x58}};
};
struct IZvAfterScriptPrepared : virtual IZvExpressionPrepared {
  static constexpr TGUID IID{0xC54F2E91, 0x0B37, 0x4D6A, {0x8E, 0x24, 0x51, 0xA9, 0xD6, 0x03, 0x7C, 0x92}};
};

// The same for elements bound to a data-set field.
struct IZvDataFieldPrepared : virtual IInterface {
  static constexpr TGUID IID{0xF29A1F71, 0xBB99, 0x4E62, {0xB1, 0xC2, 0x8B, 0x6A, 0xE0, 0xCB, 0x1A, 0x6E}};
  virtual UnicodeString GetFieldName() = 0;
  virtual void SetFieldName(const UnicodeString& AValue) = 0;
  virtual UnicodeString DataSetName() = 0;
  virtual UnicodeString OrigFieldName() = 0;
};

// The uncounted interface part of a prepared expression over texts that its
// holder keeps (the holder's life decides).
template <class I>
class TZvUncountedPrepared : public I {
 public:
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (obj) *obj = nullptr;
    if (iid != I::IID && iid != IZvExpressionPrepared::IID) return E_NOINTERFACE;
    if (obj) *obj = static_cast<I*>(this);
    return S_OK;
  }
};
