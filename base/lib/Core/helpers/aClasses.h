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

// ---------------------------------------------------------------------------
// Restriction definitions: the kinds, visibilities and class identifiers of
// the host's classes. The interfaces those classes answer stand in
// aClassesRestrictions.h, apart, so that this header stays light.

// Where a stored restriction is used; the decimal ordinal is part of the
// stored default's key and of the exchange file.
enum TZvResDefKind : uint8_t {
  cResDef_RollSite,
  cResDef_DynSiteRestriction,
  cResDef_DynSiteMark,
  cResDef_DynSiteFind,
  cResDef_ReportSite,
  cResDef_SelectionWizard,
  cResDef_Special
};
inline constexpr int kZvResDefKindCount = 7;
// The kind names messages show, by ordinal.
inline constexpr const char16_t* SZvResDefKindNames[kZvResDefKindCount] = {
    u"Definice filtrování a označování v číselnících",
    u"Definice omezení v dokladových agendách",
    u"Definice označení v dokladových agendách",
    u"Definice hledání v dokladových agendách",
    u"Definice omezení v reportingových agendách",
    u"Definice omezení ve výběrových průvodcích",
    u"Definice omezení speciální využití",
};
// Who may use a definition: its owner alone, everybody, those it is shared with.
enum TZvResDefVisibilityKind : uint8_t { cResDef_ForUserOnly, cResDef_Global, cResDef_Shared };
// What a display-property row stands for in the definition lists.
enum TZvRestrictionSpecialKind : uint8_t {
  cRSK_Saved,
  cRSK_New,
  cRSK_FakeHeading,
  cRSK_DefaultSelection,
  cRSK_FactoryFilter
};

// The host's business classes of restriction definitions.
inline constexpr TGUID CLSID_ZvRestrictionDefinition{
    0x1D1E6EDF, 0xC6E6, 0x44F1, {0x89, 0x95, 0xE3, 0x1E, 0xA2, 0xD4, 0x37, 0x46}};
inline constexpr TGUID CLSID_ZvRestrictionDefinitionClass{
    0xFF8047A7, 0x60F9, 0x450A, {0xB1, 0xE8, 0x5B, 0xFA, 0xCC, 0xD8, 0x81, 0xF3}};
inline constexpr TGUID CLSID_ZvUserProperties{
    0x2A128D2D, 0x630C, 0x11D4, {0xB4, 0xF9, 0x00, 0x10, 0x5A, 0x30, 0x93, 0x59}};
inline constexpr TGUID CLSID_ZvResDefUsage{0xEF296E14, 0x4683, 0x4C5E, {0xBF, 0x41, 0xAA, 0x3D, 0x35, 0x61, 0x57, 0x72}};
inline constexpr TGUID CLSID_ZvUsers{0x6DD78C10, 0x363B, 0x11D4, {0xA0, 0xB8, 0x00, 0x10, 0x60, 0x90, 0x27, 0x21}};
inline constexpr TGUID CLSID_ZvRestrictionDispProp{
    0x6D165BA6, 0x2AAC, 0x4083, {0x9D, 0x45, 0x35, 0xE2, 0x9D, 0x7F, 0xF2, 0x71}};
inline constexpr TGUID CLSID_ZvRestrictionDispPropClass{
    0x8541CEB5, 0xC6C1, 0x4DF5, {0x96, 0xAD, 0xDD, 0xB1, 0x27, 0xB7, 0xB6, 0x83}};
inline constexpr TGUID CLSID_ZvRestrictionDispPropRow{
    0x17E8119F, 0x14DB, 0x495B, {0x8F, 0x96, 0x0B, 0xF3, 0x00, 0xFF, 0x70, 0xD8}};
inline constexpr TGUID CLSID_ZvRestrictionDispPropRowClass{
    0xC83F4D9A, 0x23FD, 0x48AA, {0xB7, 0x67, 0x6C, 0xA1, 0x96, 0xDE, 0xE3, 0x9F}};

// Accounting records: one business class for the journal's entries and the
// accounting requests, each kind with an agenda of its own.
inline constexpr TGUID ZvAccountingBusinessClass{
    0xC813F040, 0x25F9, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
// The class object that tells the two kinds apart (IZvAccountingOIDFilter).
inline constexpr TGUID ZvAccountingFilterClass{
    0x960E016A, 0x1D98, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
inline constexpr TGUID ZvAccountingJournalSite{
    0x74255091, 0xD307, 0x11D2, {0x99, 0x15, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
inline constexpr TGUID ZvAccountingRequestsSite{
    0x74255096, 0xD307, 0x11D2, {0x99, 0x15, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};

// A roll whose values are not record identifiers: its record-set condition
// keeps values of any length and takes nothing from a record clipboard.
inline constexpr TGUID ZvNonOIDValuesRoll{
    0xD6D5D6E1, 0xD840, 0x11D1, {0x8E, 0x62, 0x00, 0x40, 0x95, 0x45, 0x2B, 0x84}};

class TStrings;
// What the host's business layer answers for the accounting records: keeps
// in AOIDs only the journal's identifiers (AJournal true) or only the
// requests' (false).
struct IZvAccountingOIDFilter : public virtual IInterface {
  static constexpr TGUID IID{0xC813F043, 0x25F9, 0x11D2, {0x99, 0x11, 0x00, 0xE0, 0xED, 0x01, 0x11, 0xA9}};
  virtual void FilterOIDs(TStrings* AOIDs, bool AJournal) = 0;
};
