// Constant data of the business core: the IBAN country tables, the record
// that describes what happens to a processed statement file, the optional
// value record (TMaybe, from the runtime library) and the localised caption tables.
#pragma once

#include <vector>

#include "Core.Types.h"
#include "Interfaces.h"
#include "SysUtils.h"

// Entry 0 ("--", empty pattern) stands for "no IBAN country".
constexpr int IBANCountryCount = 74;
extern const char16_t* const IBANCountryCodes[IBANCountryCount];
// One letter per IBAN position: L country, X check digits, B bank, E branch,
// F account prefix, N account number, Y national check digit(s), Z second
// national check digit, O holder's id, C currency, R reserved; fixed check
// digits stand as digits.
extern const char16_t* const IBANPatterns[IBANCountryCount];

// What the driver does with a statement file once it has been read.
struct TZvStatementFileAction {
  bool ProcessedAll = false;
  UnicodeString StatementFileName;
  UnicodeString StatementMoveFolder;
  int32_t ActionType = 0;
  UnicodeString ZipExt;
  bool Zipped = false;
  UnicodeString ZippedFileName;

  // Strings compare exactly, letter case included.
  bool operator==(const TZvStatementFileAction& o) const;
  bool operator!=(const TZvStatementFileAction& o) const { return !(*this == o); }
};


// National localisation of the build: 0 Czech, 1 Slovak, 2 the third one.
int ZvNationalLocalization();

// Caption tables, filled by the unit initialization for the build's
// localisation.
extern UnicodeString EmploymentTypeCaptions[10];
extern std::vector<UnicodeString> EmploymentTermCaptions;
extern UnicodeString VATRateCaptions[6];
extern int VATRateCount;
extern std::vector<UnicodeString> IncomeCategoryCaptions;
extern std::vector<UnicodeString> IncomeCategoryCodes;
extern std::vector<UnicodeString> ExpenseCategoryCaptions;
extern std::vector<UnicodeString> ExpenseCategoryCodes;

// The grids of the business layer, in their order; the grid table below
// holds one record per value.
enum TZvGridClass : int32_t { gcFirstGrid = 0, gcLastGrid = 123 };
inline constexpr int kZvGridClassCount = 124;

// A grid's record: its enumeration value first, then the class
// identifiers of its business class and of its grid. Placeholder is set
// where the identifiers are not known yet: those records carry null
// identifiers.
struct TZvGridGuids {
  int32_t Grid;
  TGUID BusinessClass;
  TGUID GridClass;
  bool Placeholder;
};
extern const TZvGridGuids aClassesGridGuids[kZvGridClassCount];

// Who a data grid is, for the manager of its saved column layouts: its
// place among the business grids, its own identifier, the business class
// it lists and its name. The layout manager keys layouts by GridID only.
struct TZvGridIdentification {
  TZvGridClass GridIdentificator = gcFirstGrid;
  TGUID GridID{};
  TGUID BOCLSID{};
  UnicodeString Name;
};

// Fills the caption tables for a localisation (the unit initialization
// calls it with the build's one); an unknown localisation is an internal
// error.
void aClassesLoadCaptions(int ALocalization);

void aClassesInitialization();
void aClassesFinalization();

// A free text tag that the holder of a business object may attach to it;
// the object only keeps it.
struct IZvIEBusinessObject : public virtual IInterface {
  static constexpr TGUID IID{0x7BF25E2E, 0x0D4C, 0x4932, {0xBD, 0xFD, 0x5C, 0x92, 0xB9, 0x05, 0xDF, 0x61}};
  virtual void SetBOTag(const UnicodeString& AValue) = 0;
  virtual UnicodeString GetBOTag() = 0;
};

// A business object whose document can be confirmed (approved); the host's
// document classes implement it, reports ask whether a page is valid.
struct IZvDocConfirmationSubject : public virtual IInterface {
  static constexpr TGUID IID{0x0CD98991, 0xF791, 0x4A69, {0xA4, 0x9B, 0x7B, 0xD6, 0xBD, 0x6E, 0x47, 0xFD}};
  // Who confirmed the document (empty while it is not confirmed).
  virtual UnicodeString GetConfirmedBy() = 0;
  virtual bool GetIsConfirmed() = 0;
  // When it was confirmed (0 while it is not).
  virtual TDateTime GetConfirmedAt() = 0;
  // Whether this document is subject to confirmation at all.
  virtual bool GetConfirmationApplies() = 0;
};
