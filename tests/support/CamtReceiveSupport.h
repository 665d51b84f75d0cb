// A camt.053 receive as the host starts it: a ČSOB driver set for SEPA
// statements in UTF-8 from the given folder, and the file named as the
// run's import file. The caller then calls ReceiveBankStatement.
#pragma once

#include <string>

#include "TestSupport.h"
#include "uHBDExports.h"
#include "uHBDSettings.h"
#include "uMultiCashDriver.h"
#include "uParams.h"

inline void StartCamtReceive(TZvMultiCashDriver& ADriver, const std::string& AFolder, const std::string& AFile) {
  ADriver.AfterConstruction();
  THBDParamsPtr p = HBDNewParams();
  HBDSetParamStr(*p, HBDKey::Bank, IntToStr(hbbCSOB_CZ));
  HBDSetParamInt(*p, HBDKey::SEPAStatementMode, 1);
  HBDSetParamInt(*p, HBDKey::ImportEncoding, 1);
  HBDSetParamStr(*p, HBDKey::SEPAImportPath, U16(AFolder));
  TMemoryStream ms;
  HBDSaveParams(*p, ms);
  CFxHBDExports::InitDriverProperties(&ADriver, ms.Memory(), int32_t(ms.Size()));
  const UnicodeString f = U16(AFolder + AFile);
  CFxHBDExports::SetExtraProperty(&ADriver, HBDKey::ImportFile, f.c_str());
}
