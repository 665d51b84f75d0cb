/*
 * Holds the lookup data that the rest of the program reads directly: two parallel IBAN tables, the
 * grid records and the caption tables. The IBAN and grid tables are constant, while the caption
 * tables are mutable globals that stay empty until they are loaded. The first initialization call
 * loads them for the build's localisation, nested calls only count, and the matching last
 * finalization empties them again. A direct load for another localisation replaces the whole
 * content and leaves that count alone. Readers take the tables without a lock, so loading and
 * clearing must not overlap with reading.
 */
#include "aClasses.h"

// IBAN countries and their layouts, in table order (index 0: none).
const char16_t* const IBANCountryCodes[IBANCountryCount] = {
    u"--", u"AL", u"AN", u"AZ", u"BH", u"BE", u"BY", u"BA", u"BR", u"VG", u"BG", u"ME",
    u"CZ", u"DK", u"DO", u"EE", u"FI", u"FR", u"GI", u"GE", u"GT", u"HR", u"IQ", u"IE",
    u"IS", u"IT", u"IL", u"JO", u"QA", u"KZ", u"XK", u"CR", u"KW", u"CY", u"LB", u"LI",
    u"LT", u"LV", u"LU", u"HU", u"MK", u"MT", u"MU", u"MR", u"MD", u"MC", u"DE", u"NL",
    u"NO", u"PK", u"PS", u"PL", u"PT", u"AT", u"RO", u"GR", u"SV", u"SM", u"SA", u"SC",
    u"SK", u"SI", u"AE", u"RS", u"LC", u"ST", u"ES", u"SE", u"CH", u"TN", u"TR", u"UA",
    u"GB", u"TL",
};

// Paired with IBANCountryCodes by index, so a country must be inserted at the same place in both
// tables and the count raised with it. Index 12 is CZ, for example, and its pattern has 2 + 2 + 4
// + 6 + 10 = 24 positions, the full length of a Czech IBAN. The compiler rejects surplus entries,
// but a missing one leaves a null pointer at the end of the array.
const char16_t* const IBANPatterns[IBANCountryCount] = {
    u"", u"LLXXBBBEEEEYNNNNNNNNNNNNNNNN",
    u"LLXXBBBBEEEENNNNNNNNNNNN", u"LLXXBBBBNNNNNNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNN", u"LLXXBBBNNNNNNNYY",
    u"LLXXBBBBEEEENNNNNNNNNNNNNNNN", u"LLXXBBBEEENNNNNNNNYY",
    u"LLXXBBBBBBBBEEENNNNNNNNNNNNNN", u"LLXXBBBBNNNNNNNNNNNNNNNN",
    u"LLXXBBBBEEEENNNNNNNNNN", u"LLXXBBBNNNNNNNNNNNNNYY",
    u"LLXXBBBBFFFFFFNNNNNNNNNN", u"LLXXBBBBNNNNNNNNNY",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNN", u"LLXXBBNNNNNNNNNNNNNN",
    u"LLXXBBBBBBNNNNNNNY", u"LLXXBBBBBEEEEENNNNNNNNNNNYY",
    u"LLXXBBBBNNNNNNNNNNNNNNN", u"LLXXBBNNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBBBBBNNNNNNNNNN",
    u"LLXXBBBBEEENNNNNNNNNNNN", u"LLXXBBBBEEEEEENNNNNNNN",
    u"LLXXBBBBEENNNNNNOOOOOOOOOO", u"LLXXYBBBBBEEEEENNNNNNNNNNNN",
    u"LLXXBBBEEENNNNNNNNNNNNN", u"LLXXBBBBEEEENNNNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBNNNNNNNNNNNNN",
    u"LLXXBBEENNNNNNNNNNYY", u"LLXXRBBBNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBEEEEENNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBBBNNNNNNNNNNNN",
    u"LLXXBBBBBNNNNNNNNNNN", u"LLXXBBBBNNNNNNNNNNNNN",
    u"LLXXBBBNNNNNNNNNNNNN", u"LLXXBBBEEEEYNNNNNNNNNNNNNNNZ",
    u"LLXXBBBNNNNNNNNNNYY", u"LLXXBBBBEEEEENNNNNNNNNNNNNNNNNN",
    u"LLXXBBBBBBEENNNNNNNNNNNNRRRCCC", u"LL13BBBBBEEEEENNNNNNNNNNNYY",
    u"LLXXBBNNNNNNNNNNNNNNNNNN", u"LLXXBBBBBEEEEENNNNNNNNNNNYY",
    u"LLXXBBBBBBBBNNNNNNNNNN", u"LLXXBBBBNNNNNNNNNN",
    u"LLXXBBBBNNNNNNY", u"LLXXBBBBNNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBBBBBBNNNNNNNNNNNNNNNN",
    u"LL50BBBBEEEENNNNNNNNNNNYY", u"LLXXBBBBBNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNN", u"LLXXBBBEEEENNNNNNNNNNNNNNNN",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNNN", u"LLXXYBBBBBEEEEENNNNNNNNNNNN",
    u"LLXXBBNNNNNNNNNNNNNNNNNN", u"LLXXBBBBEEEENNNNNNNNNNNNNNNNCCC",
    u"LLXXBBBBFFFFFFNNNNNNNNNN", u"LLXXBBEEENNNNNNNNYY",
    u"LLXXBBBNNNNNNNNNNNNNNNN", u"LLXXBBBNNNNNNNNNNNNNYY",
    u"LLXXBBBBNNNNNNNNNNNNNNNNNNNNNNNN", u"LLXXBBBBEEEENNNNNNNNNNNNN",
    u"LLXXBBBBEEEEYYNNNNNNNNNN", u"LLXXBBBNNNNNNNNNNNNNNNNY",
    u"LLXXBBBBBNNNNNNNNNNNN", u"LL59BBEEENNNNNNNNNNNNNYY",
    u"LLXXBBBBBRNNNNNNNNNNNNNNNN", u"LLXXBBBBBBNNNNNNNNNNNNNNNNNNN",
    u"LLXXBBBBEEEEEENNNNNNNN", u"LL38BBBNNNNNNNNNNNNNNYY",
};

// Compares field by field and stops at the first difference. A field added to the record must be
// added here too, or two records that differ only in it count as equal; operator!= follows, as it
// negates this result.
bool TZvStatementFileAction::operator==(const TZvStatementFileAction& o) const {
  return ProcessedAll == o.ProcessedAll && StatementFileName == o.StatementFileName &&
         StatementMoveFolder == o.StatementMoveFolder && ActionType == o.ActionType && ZipExt == o.ZipExt &&
         Zipped == o.Zipped && ZippedFileName == o.ZippedFileName;
}

// This build is the Czech one.
int ZvNationalLocalization() { return 0; }

// Filled for localisation 1 only; otherwise all ten slots are empty strings, so an empty caption
// here is a normal state.
UnicodeString EmploymentTypeCaptions[10];
std::vector<UnicodeString> EmploymentTermCaptions;
// Only the first VATRateCount slots are valid; the rest are empty strings.
UnicodeString VATRateCaptions[6];
int VATRateCount = 0;
// Captions and codes are parallel lists: entry i of one belongs to entry i of the other. A
// position is not always the code, so look the code up instead of converting the index.
std::vector<UnicodeString> IncomeCategoryCaptions;
std::vector<UnicodeString> IncomeCategoryCodes;
std::vector<UnicodeString> ExpenseCategoryCaptions;
std::vector<UnicodeString> ExpenseCategoryCodes;

namespace {

// Accepts 0, 1 and 2. The loader tests only for 1 afterwards, so 0 and 2 produce the same
// captions.
void CheckLocalization(int loc) {
  if (loc < 0 || loc > 2)
    ZRLAssertFailed(Format(u"Unknown national localization %0:s", {IntToStr(loc)}), __FILE__, __LINE__);
}

// The fixed arrays keep their size and have each slot emptied, while the vectors lose their
// elements. Resetting the rate count keeps it in step with the emptied slots.
void ClearCaptions() {
  for (auto& s : EmploymentTypeCaptions) s.clear();
  for (auto& s : VATRateCaptions) s.clear();
  VATRateCount = 0;
  EmploymentTermCaptions.clear();
  IncomeCategoryCaptions.clear();
  IncomeCategoryCodes.clear();
  ExpenseCategoryCaptions.clear();
  ExpenseCategoryCodes.clear();
}

// Number of initializations not yet matched by a finalization. It is a plain int, so those calls
// must not run concurrently.
int gInitCount = 0;

}  // namespace

void aClassesLoadCaptions(int loc) {
  CheckLocalization(loc);
  // Needed when reloading for another localisation: the employment types and VAT slots 2 to 5 are
  // assigned in one branch only, so going from 1 to 0, or back, would otherwise leave old texts in
  // them.
  ClearCaptions();
  const bool sk = loc == 1;
  if (sk) {
    // The digit that starts each text equals its index, so the order must not change.
    static const char16_t* const kTypes[10] = {
        u"0 - hlavní pracovní poměr",      u"1 - zkrácený pracovní poměr",
        u"2 - dohoda o pracovní činnosti", u"3 - dohoda o provedení práce",
        u"4 - dohoda o brigádnické činnosti studentů",
        u"5 - společníci a jednatelé",     u"6 - členové družstva",
        u"7 - domáčtí pracovníci",         u"8 - nezařazeno",
        u"9 - rezerva"};
    for (int i = 0; i < 10; ++i) EmploymentTypeCaptions[i] = kTypes[i];
  }

  EmploymentTermCaptions = {u"nezadáno", u"neurčitou", u"určitou"};
  // Appended as index 3, so indexes 0 to 2 mean the same in every localisation.
  if (sk) EmploymentTermCaptions.push_back(u"se žákem učiliště");

  VATRateCaptions[0] = u"Snížená sazba";
  VATRateCaptions[1] = u"Normální sazba";
  // Two rates here, with slots 2 to 5 left empty by the clearing above; the other branch fills all
  // six.
  if (sk) {
    VATRateCount = 2;
  } else {
    VATRateCaptions[2] = u"Sazba 1.pásmo";
    VATRateCaptions[3] = u"Sazba 2.pásmo";
    VATRateCaptions[4] = u"Sazba 3.pásmo";
    VATRateCaptions[5] = u"Sazba 4.pásmo";
    VATRateCount = 6;
  }

  IncomeCategoryCaptions = {u"Příjmy za výrobky, zboží a služby", u"Ostatní daněné příjmy", u"Příjem DPH",
                            u"Vklady podnikatele", u"Ostatní příjmy nepodléhající dani"};
  IncomeCategoryCodes = {u"0", u"1", u"2", u"3", u"4"};
  // The additions go to the end of both lists in the same order, so the common entries keep their
  // positions. Index 5 then has code 100 and index 6 code 101.
  if (sk) {
    IncomeCategoryCaptions.insert(IncomeCategoryCaptions.end(), {u"Příjmy za zboží", u"Příjmy za výrobky a služby"});
    IncomeCategoryCodes.insert(IncomeCategoryCodes.end(), {u"100", u"101"});
  }

  ExpenseCategoryCaptions = {u"Nákup materiálu, zboží a služeb", u"Mzdy", u"Pojistné", u"Provozní režie",
                             u"Výdej DPH", u"Výběry podnikatele", u"Nákup dlouhodobého majetku",
                             u"Ostatní neodečitatelné výdaje"};
  ExpenseCategoryCodes = {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7"};
  if (sk) {
    // Replaces only the caption; the entry keeps its position and its code 3.
    ExpenseCategoryCaptions[3] = u"Ostatní výdaje";
    // Eight common entries plus three make eleven: indexes 8, 9 and 10 carry the codes 100, 101
    // and 111.
    ExpenseCategoryCaptions.insert(ExpenseCategoryCaptions.end(), {u"Zásoby", u"Služby", u"Tvorba sociálního fondu"});
    ExpenseCategoryCodes.insert(ExpenseCategoryCodes.end(), {u"100", u"101", u"111"});
  }
}

void aClassesInitialization() {
  // The old value is tested, so only the step from 0 to 1 loads; a second call goes from 1 to 2
  // and leaves the tables as they are.
  if (gInitCount++ == 0) aClassesLoadCaptions(ZvNationalLocalization());
}

void aClassesFinalization() {
  // After two initializations the first call goes from 2 to 1 and keeps the captions, the second
  // reaches 0 and clears them. The test for a positive count makes a surplus call do nothing; a
  // count of -1 would make the next initialization skip its load.
  if (gInitCount > 0 && --gInitCount == 0) ClearCaptions();
}

// Every record is a placeholder until the grids' class identifiers are
// known; the order (record i holds value i) is what the start-up checks.
const TZvGridGuids aClassesGridGuids[kZvGridClassCount] = {
    {0, {}, {}, true},
    {1, {}, {}, true},
    {2, {}, {}, true},
    {3, {}, {}, true},
    {4, {}, {}, true},
    {5, {}, {}, true},
    {6, {}, {}, true},
    {7, {}, {}, true},
    {8, {}, {}, true},
    {9, {}, {}, true},
    {10, {}, {}, true},
    {11, {}, {}, true},
    {12, {}, {}, true},
    {13, {}, {}, true},
    {14, {}, {}, true},
    {15, {}, {}, true},
    {16, {}, {}, true},
    {17, {}, {}, true},
    {18, {}, {}, true},
    {19, {}, {}, true},
    {20, {}, {}, true},
    {21, {}, {}, true},
    {22, {}, {}, true},
    {23, {}, {}, true},
    {24, {}, {}, true},
    {25, {}, {}, true},
    {26, {}, {}, true},
    {27, {}, {}, true},
    {28, {}, {}, true},
    {29, {}, {}, true},
    {30, {}, {}, true},
    {31, {}, {}, true},
    {32, {}, {}, true},
    {33, {}, {}, true},
    {34, {}, {}, true},
    {35, {}, {}, true},
    {36, {}, {}, true},
    {37, {}, {}, true},
    {38, {}, {}, true},
    {39, {}, {}, true},
    {40, {}, {}, true},
    {41, {}, {}, true},
    {42, {}, {}, true},
    {43, {}, {}, true},
    {44, {}, {}, true},
    {45, {}, {}, true},
    {46, {}, {}, true},
    {47, {}, {}, true},
    {48, {}, {}, true},
    {49, {}, {}, true},
    {50, {}, {}, true},
    {51, {}, {}, true},
    {52, {}, {}, true},
    {53, {}, {}, true},
    {54, {}, {}, true},
    {55, {}, {}, true},
    {56, {}, {}, true},
    {57, {}, {}, true},
    {58, {}, {}, true},
    {59, {}, {}, true},
    {60, {}, {}, true},
    {61, {}, {}, true},
    {62, {}, {}, true},
    {63, {}, {}, true},
    {64, {}, {}, true},
    {65, {}, {}, true},
    {66, {}, {}, true},
    {67, {}, {}, true},
    {68, {}, {}, true},
    {69, {}, {}, true},
    {70, {}, {}, true},
    {71, {}, {}, true},
    {72, {}, {}, true},
    {73, {}, {}, true},
    {74, {}, {}, true},
    {75, {}, {}, true},
    {76, {}, {}, true},
    {77, {}, {}, true},
    {78, {}, {}, true},
    {79, {}, {}, true},
    {80, {}, {}, true},
    {81, {}, {}, true},
    {82, {}, {}, true},
    {83, {}, {}, true},
    {84, {}, {}, true},
    {85, {}, {}, true},
    {86, {}, {}, true},
    {87, {}, {}, true},
    {88, {}, {}, true},
    {89, {}, {}, true},
    {90, {}, {}, true},
    {91, {}, {}, true},
    {92, {}, {}, true},
    {93, {}, {}, true},
    {94, {}, {}, true},
    {95, {}, {}, true},
    {96, {}, {}, true},
    {97, {}, {}, true},
    {98, {}, {}, true},
    {99, {}, {}, true},
    {100, {}, {}, true},
    {101, {}, {}, true},
    {102, {}, {}, true},
    {103, {}, {}, true},
    {104, {}, {}, true},
    {105, {}, {}, true},
    {106, {}, {}, true},
    {107, {}, {}, true},
    {108, {}, {}, true},
    {109, {}, {}, true},
    {110, {}, {}, true},
    {111, {}, {}, true},
    {112, {}, {}, true},
    {113, {}, {}, true},
    {114, {}, {}, true},
    {115, {}, {}, true},
    {116, {}, {}, true},
    {117, {}, {}, true},
    {118, {}, {}, true},
    {119, {}, {}, true},
    {120, {}, {}, true},
    {121, {}, {}, true},
    {122, {}, {}, true},
    {123, {}, {}, true},
};
