// The formats a print can be sent to as a file, as stored print settings
// keep them (a number).
#pragma once

#include <cstdint>

enum TZvPrintExportKind : uint8_t {
  pekExcel,
  pekHTML,
  pekCSV,
  pekRTF,
  pekAscii,
  pekPDF,
  pekExcelGraphic,
  pekPDFSigned,
  pekExcelXLSX
};

inline constexpr const char16_t* ZvPrintExportKindNames[pekExcelXLSX + 1] = {
    u"Excel 5 (XLS)",
    u"Hypertext Markup Language (HTM)",
    u"Textový soubor s oddělovači (CSV)",
    u"Rich Text Format (RTF)",
    u"Textový soubor (TXT)",
    u"Portable Data Format (PDF)",
    u"Excel 95 z grafické předlohy (XLS)",
    u"Portable Data Format s el. podpisem (PDF)",
    u"Excel 2007 (XLSX)",
};

// A stored number N from 1 to 9 is the kind of ordinal N - 1; 0, and any
// number no valid setting holds, is the default kind pekPDF.
TZvPrintExportKind ZvPrintToFileFormatFromInt(int32_t AValue);
