// A driver for the tests: records what the flows hand it and writes or
// parses what a test sets up.
#pragma once

#include <functional>
#include <string>

#include "uHBDDriver.h"
#include "uHBDObj.h"

class TTestDriver : public TZvHBDDriver {
 public:
  std::function<void(TZvHBDPaymentOrder&)> OnExport;
  std::function<void(const UnicodeString&, TZvHBDBankStatement&)> OnParse;
  // In place of the whole receive flow, for statements no parser makes.
  std::function<bool(std::unique_ptr<TZvHBDBankStatement>&)> OnRead;
  UnicodeString LastContent;
  int ParseCalls = 0;

  UnicodeString GetDriverName() override { return u"MultiCash"; }
  TGUID GetDriverID() override {
    return TGUID{0x0D1750A6, 0x0F7A, 0x4D11, {0xBC, 0x08, 0xB9, 0xA2, 0xD4, 0xCB, 0xD6, 0x09}};
  }
  int32_t GetBankInfo() override { return 0; }
  std::unique_ptr<TZvHBDPropertiesDialogSeam> CreatePropertiesDialogForm() override { return nullptr; }

  using TZvHBDDriver::WriteOrderFile;
  bool ReadBankStatement(std::unique_ptr<TZvHBDBankStatement>& AStatement) override {
    return OnRead ? OnRead(AStatement) : TZvHBDDriver::ReadBankStatement(AStatement);
  }

 protected:
  void ParseBankStatement(StringView AContent, TZvHBDBankStatement& AStatement) override {
    ++ParseCalls;
    LastContent = UnicodeString(AContent);
    if (OnParse) OnParse(LastContent, AStatement);
  }
  void ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) override {
    if (OnExport) OnExport(AOrder);
  }
};

// A fresh temporary folder (with a trailing "/"), removed by the test.
std::string MakeTempDir();
void RemoveTree(const std::string& APath);
void WriteText(const std::string& AFile, const std::string& AText);
std::string ReadText(const std::string& AFile);
bool Exists(const std::string& AFile);
