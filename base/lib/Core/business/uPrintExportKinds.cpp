/*
 * Maps a stored number to its format: 9 gives pekExcelXLSX, 10 falls back to pekPDF.
 */
#include "uPrintExportKinds.h"

TZvPrintExportKind ZvPrintToFileFormatFromInt(int32_t AValue) {
  if (AValue < 1 || AValue > pekExcelXLSX + 1) return pekPDF;
  return static_cast<TZvPrintExportKind>(AValue - 1);
}
