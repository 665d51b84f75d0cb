// The standard filters of the file dialogs, by kind.
#pragma once

#include "System.h"

enum TZCLFileDialogFilterKind {
  fdfExecutable, fdfKRD, fdfJWD, fdfRTFEditor, fdfXLS, fdfExportEditor, fdfDataImport, fdfReportEditor, fdfZVB,
  fdfJEF, fdfSaveReportToFile, fdfXML, fdfCFG, fdfCFGandTXT, fdfDBF, fdfOpenOffice, fdfZVD, fdfZVP, fdfZVA,
  fdfKBF, fdfFDB, fdfDBO, fdfDEM, fdfDBE, fdfTST, fdfXLSg, fdfPDF, fdfPDFs, fdfKRS, fdfAll, fdfXLSX,
  fdfXLS_XLSM, fdfCSV
};
inline constexpr int kZCLFileDialogFilterKinds = fdfCSV + 1;

// The filter text of a file dialog: "caption (exts)|pattern" entries
// joined by "|". A value outside the kinds is an assertion failure.
UnicodeString ZCLDialogFilterKindToString(TZCLFileDialogFilterKind AKind);
