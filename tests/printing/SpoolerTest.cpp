// Our spooler calls over the virtual backend and the platform printer's
// device mode, device context and jobs (docs/contracts/printing.md).
#include <gtest/gtest.h>

#include <filesystem>

#include "FileSupport.h"
#include "PrintingFixture.h"
#include "TestSupport.h"

namespace {

class Spooler : public TPrintingTest {};

TEST_F(Spooler, MemoryHandlesAreNumbersOfATable) {
  int before = ZvGlobalBlockCount();
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 16);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_EQ(GlobalSize(h), 16u);
  EXPECT_EQ(ZvGlobalBlockCount(), before + 1);
  EXPECT_EQ(GlobalFree(h), 0u);
  EXPECT_EQ(GlobalLock(h), nullptr);
  EXPECT_EQ(GlobalSize(h), 0u);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalLock(0), nullptr);
  EXPECT_EQ(ZvGlobalBlockCount(), before);
}

TEST_F(Spooler, EnumerationSizesFirstAndListsEveryPrinter) {
  UseBoth(u"PDup");
  DWORD needed = 0, returned = 0;
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
  ASSERT_GT(needed, 2 * sizeof(PRINTER_INFO_2W));
  std::vector<uint8_t> small(needed - 1);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, small.data(), needed - 1, &needed, &returned));
  std::vector<uint8_t> buffer(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &returned));
  ASSERT_EQ(returned, 2u);
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(buffer.data());
  EXPECT_EQ(S8(UnicodeString(info[0].pPrinterName)), "P600");
  EXPECT_EQ(S8(UnicodeString(info[1].pDriverName)), "PDup Driver");
  EXPECT_EQ(S8(UnicodeString(info[1].pPortName)), "USB001");
  EXPECT_EQ(info[0].pDevMode->dmFields & DM_DUPLEX, 0u);
  EXPECT_TRUE(info[1].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  EXPECT_FALSE(info[0].Attributes & PRINTER_ATTRIBUTE_DEFAULT);
  // The default alone, level 5 only.
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 2, nullptr, 0, &needed, &returned));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_LEVEL);
  EXPECT_FALSE(EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, nullptr, 0, &needed, &returned));
  std::vector<uint8_t> def(needed);
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, def.data(), needed, &needed, &returned));
  EXPECT_EQ(S8(UnicodeString(reinterpret_cast<const PRINTER_INFO_5W*>(def.data())->pPrinterName)), "PDup");
  // Papers and drivers.
  EXPECT_EQ(DeviceCapabilitiesW(u"P600", u"LPT1:", DC_PAPERS, nullptr, nullptr), 3);
  WCHAR papers[3];
  DeviceCapabilitiesW(u"P600", u"LPT1:", DC_PAPERS, papers, nullptr);
  EXPECT_EQ(papers[2], 9);
  EXPECT_EQ(DeviceCapabilitiesW(u"Nobody", u"", DC_PAPERS, nullptr, nullptr), -1);
  HANDLE h = 0;
  EXPECT_FALSE(OpenPrinterW(u"Nobody", &h, nullptr));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
  ASSERT_TRUE(OpenPrinterW(u"pdup", &h, nullptr));
  EXPECT_FALSE(GetPrinterDriverW(h, nullptr, 2, nullptr, 0, &needed));
  std::vector<uint8_t> drv(needed);
  ASSERT_TRUE(GetPrinterDriverW(h, nullptr, 2, drv.data(), needed, &needed));
  EXPECT_EQ(S8(UnicodeString(reinterpret_cast<const DRIVER_INFO_2W*>(drv.data())->pDriverPath)),
            "/usr/lib/drivers/pdup.so");
  EXPECT_TRUE(ClosePrinter(h));
  EXPECT_FALSE(ClosePrinter(h));
}

TEST_F(Spooler, PrinterIndexDeviceModeAndJobs) {
  Backend.Printers = {ZvP600(), ZvPDup()};
  TPrinter p;
  EXPECT_EQ(p.Printers().size(), 2u);
  try {
    p.PrinterIndex();
    FAIL();
  } catch (const EPrinter& e) {
    EXPECT_EQ(S8(e.Message()), "There is no default printer currently selected");
  }
  EXPECT_THROW(p.SetPrinterIndex(2), EPrinter);
  Backend.DefaultName = u"PDup";
  p.Refresh();
  EXPECT_EQ(p.PrinterIndex(), 1);
  p.SetPrinterIndex(0);
  HDC dc = p.Handle();
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 50);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 4961);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4861);
  EXPECT_EQ(p.PageWidth(), 4861);
  p.SetOrientation(poLandscape);
  EXPECT_EQ(GetDeviceCaps(p.Handle(), PHYSICALWIDTH), 7016);
  EXPECT_EQ(p.PageWidth(), 6916);
  EXPECT_THROW(p.SetPrinter(u"Nobody", u"", u"", 0), EPrinter);
  // A job on a small printer: its PDF and the device mode it printed with.
  TZvPrinterDestination small = ZvPrinterDestination(u"Small", u"drv", u"FILE:", DM_ALLFIELDS);
  small.PhysicalWidth = 200, small.PhysicalHeight = 100;
  Backend.Printers.push_back(small);
  p.Refresh();
  p.SetPrinterIndex(2);
  p.SetCopies(2);
  p.Title = u"Výpis";
  p.BeginDoc();
  p.Canvas().Rectangle(Rect(10, 10, 50, 50));
  p.NewPage();
  p.EndDoc();
  std::vector<TZvPrintJob> jobs = Backend.Jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(S8(jobs[0].Device), "Small");
  EXPECT_EQ(S8(jobs[0].Title), "Výpis");
  EXPECT_EQ(jobs[0].Pages, 2);
  EXPECT_EQ(jobs[0].DevMode.dmCopies, 2);
  EXPECT_EQ(jobs[0].Pdf.substr(0, 5), "%PDF-");
}

}  // namespace

namespace {

// The virtual printers' file the host tool writes, and a printer of it
// that writes its jobs into a folder.
TEST_F(Spooler, PrintersOfTheFileAndJobsWrittenIntoTheirFolder) {
  TTempFolder dir("olvar-vprinters");
  const std::string file = dir.Path() + "printers.ini";
  ASSERT_TRUE(WriteFileBytes(file, "; by the host tool\n[Štítky 300]\nDpi=300\nWidth=1500\nHeight=600\nDefault=0\n\n"
                                   "[Kancelář]\r\nDpi=600\r\nOffsetX=50\r\nFolder=" + dir.Path() +
                                       "\r\nDefault=1\r\nColour=1\r\n"));
  std::vector<TZvPrinterDestination> printers;
  ASSERT_TRUE(ZvReadVirtualPrinters(UTF8ToString(file), printers));
  ASSERT_EQ(printers.size(), 2u);
  EXPECT_EQ(S8(printers[0].Device), "Štítky 300");
  EXPECT_EQ(printers[0].PixelsY, 300);
  EXPECT_EQ(printers[0].PhysicalWidth, 1500);
  EXPECT_EQ(printers[0].PhysicalHeight, 600);
  EXPECT_FALSE(printers[0].Default);
  EXPECT_TRUE(printers[0].Folder.empty());
  EXPECT_EQ(S8(printers[1].Device), "Kancelář");
  EXPECT_EQ(printers[1].PhysicalWidth, 4961) << "A4 at its resolution";
  EXPECT_EQ(printers[1].PhysicalHeight, 7016);
  EXPECT_EQ(printers[1].OffsetX, 50);
  EXPECT_EQ(printers[1].OffsetY, 0);
  EXPECT_TRUE(printers[1].Default);
  EXPECT_EQ(S8(printers[1].Folder), dir.Path());
  // No file, or a file of no printer: nothing read.
  ASSERT_TRUE(WriteFileBytes(dir.Path() + "none.ini", "Dpi=300\n"));
  EXPECT_FALSE(ZvReadVirtualPrinters(u"/no/such/printers.ini", printers));
  EXPECT_FALSE(ZvReadVirtualPrinters(UTF8ToString(dir.Path() + "none.ini"), printers));
  EXPECT_EQ(printers.size(), 2u);

  Backend.Printers = printers;
  Backend.DefaultName = u"Kancelář";
  ASSERT_TRUE(WriteFileBytes(dir.Path() + "Výpis.pdf", "the user's own"));
  TPrinter p;
  for (const char16_t* title : {u"Výpis", u"../Výpis"}) {
    p.Title = title;
    p.BeginDoc();
    p.Canvas().TextOut(100, 100, title);
    p.EndDoc();
  }
  const std::vector<TZvPrintJob> jobs = Backend.Jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(ReadFile(dir.Path() + "Výpis.pdf"), "the user's own");
  EXPECT_EQ(ReadFile(dir.Path() + "Výpis (2).pdf"), jobs[0].Pdf);
  EXPECT_EQ(ReadFile(dir.Path() + "_Výpis.pdf"), jobs[1].Pdf) << "no folder parts from the title";
  // A folder that cannot take the file: the job fails and says where.
  Backend.Printers[1].Folder = UTF8ToString(dir.Path() + "missing");
  p.BeginDoc();
  try {
    p.EndDoc();
    ADD_FAILURE() << "the job was reported written";
  } catch (const EPrinter& e) {
    EXPECT_EQ(S8(e.Message()), "Dokument nelze zapsat do složky " + dir.Path() + "missing: Soubor nebo složka neexistuje.");
  }
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(Backend.Jobs().size(), 2u);
  // A title too long for a file name is cut to fit, whole characters kept,
  // and a second job of it takes the next name.
  Backend.Printers[1].Folder = UTF8ToString(dir.Path());
  UnicodeString longTitle;
  for (int i = 0; i < 200; ++i) longTitle += u"č";
  for (int n = 0; n < 2; ++n) {
    p.Title = longTitle;
    p.BeginDoc();
    p.Canvas().TextOut(100, 100, u"Dlouhý");
    p.EndDoc();
  }
  ASSERT_EQ(Backend.Jobs().size(), 4u);
  const std::string cut = S8(longTitle.substr(0, 122));
  EXPECT_EQ(ReadFile(dir.Path() + cut + ".pdf"), Backend.Jobs()[2].Pdf);
  EXPECT_EQ(ReadFile(dir.Path() + cut + " (2).pdf"), Backend.Jobs()[3].Pdf);
  // A printer removed while its job runs: the job fails, nothing is written.
  p.Title = u"Odebraná";
  p.BeginDoc();
  p.Canvas().TextOut(100, 100, u"x");
  Backend.Printers.pop_back();
  try {
    p.EndDoc();
    ADD_FAILURE() << "the job was reported printed";
  } catch (const EPrinter& e) {
    EXPECT_EQ(e.Message(), u"Dokument nelze vytisknout: tiskárna Kancelář již není k dispozici.");
  }
  EXPECT_FALSE(p.Printing());
  EXPECT_EQ(Backend.Jobs().size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "Odebraná.pdf"));
}

}  // namespace
