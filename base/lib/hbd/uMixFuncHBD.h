// Statement-file utilities of the drivers.
#pragma once

#include "SysUtils.h"
#include "aClasses.h"  // TZvStatementFileAction

class TZvParameters;

class CFxHBDUtil {
 public:
  CFxHBDUtil() = delete;
  // A regular file (not a folder) of that name exists.
  static bool FileExists(const UnicodeString& AFileName);
  // The fixed statement file of the settings (path setting named by
  // AImportPathParamName + DefaultImportFileName) when the settings allow
  // one and it exists; otherwise false and an empty name.
  static bool ExistsDefaultImportFileName(TZvParameters& AHBDParams, const UnicodeString& AImportPathParamName,
                                          UnicodeString& ADefaultImportFileName);
  static bool BankAccountIsEmpty(const UnicodeString& ABankAccount);
  // The first 10 characters; empty when they are zeros only.
  static UnicodeString CorrectSpecSymbol(const UnicodeString& AValue);
  static UnicodeString StatementFileActionText(int32_t AActionType);
  // Carries out the action for a caller that asks for it; no flow of the
  // drivers calls it.
  static bool ManageStatementFileAfterProcesing(const TZvStatementFileAction& AFileAct, bool AAuto);
};
