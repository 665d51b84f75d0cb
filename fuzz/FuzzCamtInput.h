// The camt.053 targets' input: the first byte chooses the bank and the
// encoding setting, the rest is the statement file, written into the
// target's scratch folder and named as the run's import file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "FuzzScratch.h"
#include "iHBD.h"
#include "uHBDServices.h"
#include "uHBDSettings.h"

struct TFuzzCamtInput {
  THBDParamsPtr Settings = HBDNewParams(), Extra = HBDNewParams();
  TFuzzCamtInput(const char* ATarget, const uint8_t* AData, size_t ASize) {
    const std::string& dir = FuzzScratchDir(ATarget);
    const std::string file = dir + "s.xml";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(AData + 1), std::streamsize(ASize - 1));
    HBDSetParamInt(*Settings, HBDKey::Bank, AData[0] % HBDBankCount);
    HBDSetParamInt(*Settings, HBDKey::ImportEncoding, (AData[0] >> 6) & 1);
    HBDSetParamStr(*Settings, HBDKey::SEPAImportPath, UTF8ToString(dir));
    HBDSetParamStr(*Extra, HBDKey::ImportFile, UTF8ToString(file));
  }
};
