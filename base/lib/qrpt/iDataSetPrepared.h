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

// The same for elements bound to a data-set field.
struct IZvDataFieldPrepared : virtual IInterface {
  static constexpr TGUID IID{0xF29A1F71, 0xBB99, 0x4E62, {0xB1, 0xC2, 0x8B, 0x6A, 0xE0, 0xCB, 0x1A, 0x6E}};
  virtual UnicodeString GetFieldName() = 0;
  virtual void SetFieldName(const UnicodeString& AValue) = 0;
  virtual UnicodeString DataSetName() = 0;
  virtual UnicodeString OrigFieldName() = 0;
};
