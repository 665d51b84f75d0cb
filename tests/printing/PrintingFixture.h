// The virtual printers of the printing tests (docs/contracts/printing.md,
// "The virtual backend"): "P600" (600 pixels per inch, offsets 50 pixels,
// A4 at 4961 x 7016 pixels, a driver without duplex and copies, papers
// Letter, Legal and A4) and "PDup" (every field, papers 1 to 68).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LogSupport.h"
#include "Printers.h"
#include "Thread.Printers.h"
#include "uPrinterIndexFix.h"

inline TZvPrinterDestination ZvP600() {
  TZvPrinterDestination d = ZvPrinterDestination(u"P600", u"P600 Driver", u"LPT1:", DM_ALLFIELDS & ~(DM_DUPLEX | DM_COPIES));
  d.DriverPath = u"/usr/lib/drivers/p600.so";
  d.PixelsX = d.PixelsY = 600;
  d.OffsetX = d.OffsetY = 50;
  d.PhysicalWidth = 4961;
  d.PhysicalHeight = 7016;
  d.Papers = {1, 5, 9};
  return d;
}

inline TZvPrinterDestination ZvPDup() {
  TZvPrinterDestination d = ZvPrinterDestination(u"PDup", u"PDup Driver", u"USB001", DM_ALLFIELDS);
  d.DriverPath = u"/usr/lib/drivers/pdup.so";
  d.PixelsX = d.PixelsY = 300;
  d.PhysicalWidth = 2480;
  d.PhysicalHeight = 3508;
  d.Papers.clear();
  for (int16_t c = 1; c <= 68; ++c) d.Papers.push_back(c);
  return d;
}

// Installs a virtual backend with the given printers for the test.
class TPrintingTest : public ::testing::Test {
 protected:
  void SetUp() override { fOld = ZvSetPrinterBackend(&Backend); }
  void TearDown() override { ZvSetPrinterBackend(fOld == &Backend ? nullptr : fOld); }
  // The two printers, "P600" the default unless said otherwise.
  void UseBoth(const char16_t* ADefault = u"P600") {
    Backend.Printers = {ZvP600(), ZvPDup()};
    Backend.DefaultName = ADefault;
  }
  // The device mode the printer holds now.
  static DEVMODEW ModeOf(TPrinter& APrinter) {
    UnicodeString device, driver, port;
    HGLOBAL mode = 0;
    APrinter.GetPrinter(device, driver, port, mode);
    return *static_cast<DEVMODEW*>(GlobalLock(mode));
  }
  TZvVirtualPrinterBackend Backend;

 private:
  TZvPrinterBackend* fOld = nullptr;
};

// The print log written into this thread's memory monitor.
class TPrintLogToMemory : public TLogToMemory {
 public:
  TPrintLogToMemory() : TLogToMemory(*ZvPrintLog(), u"[Logs]\nEnabled=1\nLevel=6\n") { ZvMonitorList().SetMaxLogCount(2000); }
  static int Count(const std::string& AText, const std::string& APart) {
    int n = 0;
    for (size_t i = AText.find(APart); i != std::string::npos; i = AText.find(APart, i + 1)) ++n;
    return n;
  }
};
