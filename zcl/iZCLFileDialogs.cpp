/*
 * Turns a filter kind into the filter string that a Windows file dialog expects. Constant captions
 * are paired with their patterns, a switch picks the pairs for the kind, and Join strings them
 * together in the order listed. That order is also the order in which the user sees the filters,
 * so moving an entry changes its index in the dialog. Nothing is cached: each call builds a new
 * string from the constants.
 */
#include "iZCLFileDialogs.h"

#include <initializer_list>

#include "SysUtils.h"

namespace {

// The captions are the resource texts; the suffixes hold the extensions
// and the pattern.
constexpr const char16_t* SExecutable = u"Spustitelné soubory";
constexpr const char16_t* SKRD = u"KVOR report data files";
constexpr const char16_t* SJWD = u"Kvor Window Definition";
constexpr const char16_t* SRTF = u"Rich Text Format";
constexpr const char16_t* STXT = u"Textový soubor";
constexpr const char16_t* SXLS = u"Excel 5";
constexpr const char16_t* SJEF = u"Kvor Export Format";
constexpr const char16_t* SZVR = u"Pakovaný formát";
constexpr const char16_t* SSTR = u"Streamovaný formát";
constexpr const char16_t* SXML = u"XML formát";
constexpr const char16_t* SJRF = u"Kvor Report Format";
constexpr const char16_t* SZVB = u"Soubor zálohy ZVB";
constexpr const char16_t* SPDF = u"Portable Data Format";
constexpr const char16_t* SPDFs = u"Portable Data Format s el. podpisem";
constexpr const char16_t* SXLSX = u"Excel 2007";
constexpr const char16_t* SXLSg = u"Excel 95 z grafické předlohy";
constexpr const char16_t* SCSV = u"Textový soubor s oddělovači";
constexpr const char16_t* SHTM = u"Hypertext Markup Language";
constexpr const char16_t* SCFG = u"Soubory CFG";
constexpr const char16_t* SDBF = u"Soubory DBF";
constexpr const char16_t* SODS = u"Soubory ODS";
constexpr const char16_t* SSXC = u"Soubory SXC";
constexpr const char16_t* SAll = u"Všechny soubory";
constexpr const char16_t* SZVD = u"Definiční soubor zálohy";
constexpr const char16_t* SZVP = u"Soubor záplaty";
constexpr const char16_t* SZVA = u"Soubory initdata";
constexpr const char16_t* SKBF = u"Soubor zálohy KBF";
constexpr const char16_t* SFDB = u"Databáze FB";
constexpr const char16_t* SDBO = u"DB Operace";
constexpr const char16_t* SDEM = u"Demodata";
constexpr const char16_t* SDBE = u"DB Export";
constexpr const char16_t* STST = u"Test";
constexpr const char16_t* SKRS = u"KRS - Kvor Restriction (definice omezení)";
constexpr const char16_t* SXLSM = u"Excel 97-2003 a Excel 2007 s makry";

// One line of the dialog's type list. The suffix starts with a blank because it is appended
// directly to the caption, and it holds the bar between the visible label and the pattern. Several
// patterns within one entry are separated by semicolons.
struct TEntry {
  const char16_t* Caption;
  const char16_t* Suffix;
};

// The entries named here are each used by at least two kinds; an entry needed once is written out
// in its own case.
constexpr TEntry kTxt{STXT, u" (txt)|*.txt"};
constexpr TEntry kAll{SAll, u" (*.*)|*.*"};
constexpr TEntry kXls{SXLS, u" (xls)|*.xls"};
// Has the same pattern as kXls, as kPdfs has the same as kPdf, so the extension of the chosen file
// does not tell such a pair apart.
constexpr TEntry kXlsg{SXLSg, u" (xls)|*.xls"};
constexpr TEntry kXlsx{SXLSX, u" (xlsx)|*.xlsx"};
constexpr TEntry kPdf{SPDF, u" (pdf)|*.pdf"};
constexpr TEntry kPdfs{SPDFs, u" (pdf)|*.pdf"};
constexpr TEntry kCsv{SCSV, u" (csv)|*.csv"};
constexpr TEntry kRtf{SRTF, u" (rtf)|*.rtf"};
constexpr TEntry kJef{SJEF, u" (jef)|*.jef"};
constexpr TEntry kXml{SXML, u" (xml)|*.xml"};
constexpr TEntry kCfg{SCFG, u" (cfg)|*.cfg"};

UnicodeString Join(std::initializer_list<TEntry> AEntries) {
  UnicodeString r;
  for (const TEntry& e : AEntries) {
    // The bar goes between entries only, because a stray one would shift the pairing of labels and
    // patterns. For fdfRTFEditor the result is "Rich Text Format (rtf)|*.rtf|Textový soubor
    // (txt)|*.txt".
    if (!r.empty()) r += u"|";
    r += UnicodeString(e.Caption) + e.Suffix;
  }
  return r;
}

}  // namespace

UnicodeString ZCLDialogFilterKindToString(TZCLFileDialogFilterKind AKind) {
  switch (AKind) {
    case fdfExecutable: return Join({{SExecutable, u" (exe, cmd, bat)|*.exe;*.cmd;*.bat"}});
    case fdfKRD: return Join({{SKRD, u" (krd)|*.krd"}});
    case fdfJWD: return Join({{SJWD, u" (jwd)|*.jwd"}});
    case fdfRTFEditor: return Join({kRtf, kTxt});
    case fdfXLS: return Join({kXls});
    case fdfExportEditor: return Join({kJef, kTxt});
    case fdfDataImport: return Join({{SZVR, u" (zvr)|*.zvr"}, {SSTR, u" (str)|*.str"}, kXml});
    case fdfReportEditor: return Join({{SJRF, u" (jrf)|*.jrf"}, kTxt});
    case fdfZVB: return Join({{SZVB, u" (zvb)|*.zvb"}});
    case fdfJEF: return Join({kJef});
    case fdfSaveReportToFile:
      // Positions matter most here: entries one and two both match *.pdf, four and five both match
      // *.xls, so only the index of the filter shows which variant the user picked.
      return Join({kPdf, kPdfs, kXlsx, kXls, kXlsg, kCsv, kTxt, kRtf, {SHTM, u" (htm)|*.htm"}});
    case fdfXML: return Join({kXml});
    case fdfCFG: return Join({kCfg});
    case fdfCFGandTXT: return Join({kCfg, kTxt});
    case fdfDBF: return Join({{SDBF, u" (dbf)|*.dbf"}});
    case fdfOpenOffice: return Join({{SODS, u" (ods)|*.ods"}, {SSXC, u" (sxc)|*.sxc"}, kAll});
    case fdfZVD: return Join({{SZVD, u" (zvd)|*.zvd"}});
    case fdfZVP: return Join({{SZVP, u" (zvp)|*.zvp"}});
    case fdfZVA: return Join({{SZVA, u" (zva)|*.zva"}});
    case fdfKBF: return Join({{SKBF, u" (kbf)|*.kbf"}});
    case fdfFDB: return Join({{SFDB, u" (fdb)|*.fdb"}});
    case fdfDBO: return Join({{SDBO, u" (dbo)|*.dbo"}, kAll});
    case fdfDEM: return Join({{SDEM, u" (dem)|*.dem"}, kAll});
    case fdfDBE: return Join({{SDBE, u" (dbe)|*.dbe"}, kAll});
    case fdfTST: return Join({{STST, u" (tst)|*.tst"}, kAll});
    case fdfXLSg: return Join({kXlsg});
    case fdfPDF: return Join({kPdf});
    case fdfPDFs: return Join({kPdfs});
    case fdfKRS: return Join({{SKRS, u" (krs)|*.krs"}});
    case fdfAll: return Join({kAll});
    case fdfXLSX: return Join({kXlsx});
    case fdfXLS_XLSM: return Join({{SXLSM, u" (xls, xlsm)|*.xls;*.xlsm"}});
    case fdfCSV: return Join({kCsv});
  }
  // Reached when no case matched. The switch has no default, which lets a compiler warn when a new
  // kind is added without its case.
  ZRLAssertFailed(u"Assertion failure", "iZCLFileDialogs", __LINE__);
}
