// The report printer settings over the virtual printers: the paper table,
// reading the driver, writing the device mode, the failures and the
// default-printer check (docs/contracts/printing.md).
#include <gtest/gtest.h>

#include "PrintingFixture.h"
#include "QRPrntr.h"
#include "TestSupport.h"
#include "iZelvoClientACe.h"
#include "uAppContext.h"
#include "uError.h"
#include "uZelvoClientACe.h"

namespace {

// Drives the report printer settings and the default-printer check against an in-memory printer
// backend, with no real device involved. Most tests fill the backend, let Read bind a settings
// object to a newly built thread printer, change some settings and then look at the device mode
// the printer holds after ApplySettings. Changes to the backend's driver data belong before the
// read, since the settings take the driver's values at that point. The client class here is
// registered as an application extension, and its answer decides whether applying also writes the
// paper's width and length.
class TPreviewClient : public TZvZelvoClientACE {
 public:
  explicit TPreviewClient(bool AOn) : fOn(AOn) {}
  bool GetPreviewWithoutPrinter() override { return fOn; }

 private:
  bool fOn;
};

// Keeps the thread printer alive beside the settings that point at it, so that a test can pass
// *fPrinter to ModeOf after applying. A further Read destroys the previous printer, so settings
// returned by an earlier call must not be used after it.
class PrinterSettings : public TPrintingTest {
 protected:
  // Settings read from the named printer of a fresh thread printer.
  std::unique_ptr<TPrinterSettings> Read(const char16_t* ADevice) {
    fPrinter = std::make_unique<TThreadPrinter>();
    // The match is exact and the loop does not stop at a hit, so among equal names the last one
    // wins and an unknown name selects nothing. The qualified call runs TPrinter's own
    // SetPrinterIndex, whatever TThreadPrinter declares under that name.
    for (size_t i = 0; i < fPrinter->PrinterEntries().size(); ++i)
      if (fPrinter->PrinterEntries()[i].Device == ADevice) fPrinter->TPrinter::SetPrinterIndex(static_cast<int>(i));
    auto s = std::make_unique<TPrinterSettings>();
    s->SetPrinter(fPrinter.get());
    return s;
  }
  std::unique_ptr<TThreadPrinter> fPrinter;
};

TEST(PaperTable, DimensionsCodesAndTexts) {
  // Without a driver: A4 from the table, only Default is taken.
  TPrinterSettings s;
  // Lengths are in tenths of a millimetre: 2100 x 2970 is the 210 x 297 mm sheet.
  EXPECT_EQ(s.GetPaperWidth(), 2100);
  EXPECT_EQ(s.GetPaperLength(), 2970);
  s.SetPaperSize(TQRPaperSize::Env9);
  EXPECT_EQ(s.PaperSize(), TQRPaperSize::A4);
  // The width is stored while the size is still A4 and shows once Default is chosen, because
  // Default answers with the stored value and not with one from the table.
  s.SetPaperWidth(1000);
  s.SetPaperSize(TQRPaperSize::Default);
  EXPECT_EQ(s.PaperSize(), TQRPaperSize::Default);
  EXPECT_EQ(s.GetPaperWidth(), 1000);
  TQRPrinterSettings stored;
  EXPECT_EQ(stored.PaperSize, TQRPaperSize::A4);
  EXPECT_EQ(stored.OutputBin, TQRBin::Auto);
  EXPECT_EQ(stored.MemoryLimit, 50331648);
  EXPECT_EQ(stored.PaperSource(), 7);
  EXPECT_EQ(stored.Copies, 1);
  EXPECT_EQ(QRPaperInfo(TQRPaperSize::Env9).Code, 19);
  EXPECT_EQ(QRPaperInfo(TQRPaperSize::Custom).Code, 256);
  EXPECT_EQ(QRPaperInfo(TQRPaperSize::Default).Code, 0);
  EXPECT_EQ(S8(QRPaperSizeText(TQRPaperSize::Default)), "Default size");
  EXPECT_EQ(S8(QRPaperSizeText(TQRPaperSize::A4)), "A4 210 x 297 mm");
  EXPECT_EQ(S8(QRPaperSizeText(TQRPaperSize::A4Trans)), "A4 Transverse 297 z 210 mm");
  EXPECT_EQ(S8(QRPaperSizeText(TQRPaperSize::Custom)), "Custom Size");
  // From 1 to 68 the enumerator's value is also the driver's paper code, so reordering or
  // inserting sizes there would break the mapping.
  for (int i = 1; i < 69; ++i) EXPECT_EQ(QRPaperInfo(static_cast<TQRPaperSize>(i)).Code, i);
}

TEST_F(PrinterSettings, PaperSizesOfTheTableAndOfTheSettings) {
  UseBoth();
  auto s = Read(u"PDup");
  for (auto [size, width, length] : {std::tuple{TQRPaperSize::A4, 2100, 2970}, {TQRPaperSize::Env9, 984, 2254},
                                     {TQRPaperSize::Custom, 1234, 4321}}) {
    s->SetPaperSize(size);
    ASSERT_EQ(s->PaperSize(), size);
    // These values are written for each size, but only Custom gives them back. A4 and Env9 keep
    // answering with their table entry, so Env9 stays at 984 x 2254.
    s->SetPaperWidth(1234);
    s->SetPaperLength(4321);
    // Landscape must not swap the two: width and length stay those of the upright sheet.
    for (TPrinterOrientation o : {poPortrait, poLandscape}) {
      s->SetOrientation(o);
      ASSERT_EQ(s->Orientation(), o);
      EXPECT_EQ(s->GetPaperWidth(), width);
      EXPECT_EQ(s->GetPaperLength(), length);
    }
  }
}

TEST_F(PrinterSettings, ReadsTheDriverOfP600) {
  UseBoth();
  Backend.Printers[0].Defaults.dmCopies = 5;   // not offered: one copy
  Backend.Printers[0].Defaults.dmDuplex = 3;   // not offered: unchanged
  auto s = Read(u"P600");
  EXPECT_EQ(S8(s->Device()), "P600");
  // Only the file name of the path /usr/lib/drivers/p600.so is kept.
  EXPECT_EQ(S8(s->Driver()), "p600.so");
  EXPECT_EQ(S8(s->Port()), "LPT1:");
  EXPECT_EQ(s->PixelsPerX(), 600);
  EXPECT_EQ(s->PixelsPerY(), 600);
  EXPECT_EQ(s->LeftOffset(), 21);  // Round(50 / 600 * 254)
  EXPECT_EQ(s->TopOffset(), 21);
  // The device's pixels agree with the table: 4961 / 600 * 254 is 2100.2 and 7016 / 600 * 254 is
  // 2970.1, which round to A4 in tenths of a millimetre.
  EXPECT_EQ(s->PaperWidth(), 2100);
  EXPECT_EQ(s->PaperLength(), 2970);
  EXPECT_EQ(s->Copies(), 1);
  EXPECT_FALSE(s->Duplex());
  EXPECT_EQ(s->ExtendedDuplex(), 0);
  // The setter is guarded by what the driver offers, so the call is ignored without an error.
  s->SetDuplex(true);
  EXPECT_FALSE(s->Duplex());
  EXPECT_EQ(s->PaperSize(), TQRPaperSize::A4);
  EXPECT_EQ(s->PaperSource(), 7);
  EXPECT_EQ(s->PrintQuality(), 600);
  // Papers: A3 is not offered, Default always, Custom always supported.
  s->SetPaperSize(TQRPaperSize::A3);
  EXPECT_EQ(s->PaperSize(), TQRPaperSize::A4);
  // The driver lists the codes 1, 5 and 9. Legal is 5 and therefore supported, while A5 is 11 and
  // is not.
  EXPECT_TRUE(s->PaperSizeSupported(TQRPaperSize::Legal));
  EXPECT_FALSE(s->PaperSizeSupported(TQRPaperSize::A5));
  EXPECT_TRUE(s->PaperSizeSupported(TQRPaperSize::Custom));
  s->SetPaperSize(TQRPaperSize::Default);
  EXPECT_EQ(s->PaperSize(), TQRPaperSize::Default);
  s->SetPaperSize(TQRPaperSize::Custom);
  EXPECT_EQ(s->PaperSize(), TQRPaperSize::Custom);
}

TEST_F(PrinterSettings, DriverCodesAndOrientation) {
  struct {
    int16_t Code;
    // Codes 256 and 70 both lie beyond the run from 1 to 68: 256 is known as Custom, while 70 has
    // no entry and falls back to Default.
    TQRPaperSize Size;
  } cases[] = {{256, TQRPaperSize::Custom}, {70, TQRPaperSize::Default}, {9, TQRPaperSize::A4},
               {5, TQRPaperSize::Legal}};
  for (auto& c : cases) {
    UseBoth();
    Backend.Printers[0].Defaults.dmPaperSize = c.Code;
    EXPECT_EQ(Read(u"P600")->PaperSize(), c.Size) << c.Code;
  }
  // A landscape driver: the device answers its page turned, the settings
  // keep portrait terms.
  UseBoth();
  Backend.Printers[0].Defaults.dmOrientation = DMORIENT_LANDSCAPE;
  auto s = Read(u"P600");
  // 7016 is the printer's upright height, which proves the device really is turned before the
  // settings are checked.
  EXPECT_EQ(GetDeviceCaps(fPrinter->Handle(), PHYSICALWIDTH), 7016);
  EXPECT_EQ(s->PaperWidth(), 2100);
  EXPECT_EQ(s->PaperLength(), 2970);
}

TEST_F(PrinterSettings, AppliesDuplexCopiesAndPaper) {
  struct {
    bool Duplex;
    int Extended;
    int16_t Written;
  } duplex[] = {{true, 0, 3}, {false, 0, 1}, {true, 2, 2}, {false, 2, 2}};
  // Without an extended value the flag decides: true writes 3 and false writes 1. A nonzero
  // extended value wins over the flag, so {false, 2} still writes 2.
  for (auto& c : duplex) {
    UseBoth();
    auto s = Read(u"PDup");
    s->SetDuplex(c.Duplex);
    s->SetExtendedDuplex(c.Extended);
    s->ApplySettings();
    EXPECT_EQ(ModeOf(*fPrinter).dmDuplex, c.Written) << c.Duplex << " " << c.Extended;
  }
  // Copies, bin, orientation and collate are written with their flags even
  // where the driver does not offer them; duplex is not.
  UseBoth();
  auto s = Read(u"P600");
  s->SetCopies(4);
  s->SetCollate(1);
  s->SetOrientation(poLandscape);
  s->ApplySettings();
  DEVMODEW m = ModeOf(*fPrinter);
  EXPECT_EQ(m.dmFields & (DM_COPIES | DM_DEFAULTSOURCE | DM_ORIENTATION | DM_COLLATE),
            DM_COPIES | DM_DEFAULTSOURCE | DM_ORIENTATION | DM_COLLATE);
  EXPECT_FALSE(m.dmFields & DM_DUPLEX);
  EXPECT_EQ(m.dmCopies, 4);
  EXPECT_EQ(m.dmCollate, 1);
  EXPECT_EQ(m.dmOrientation, DMORIENT_LANDSCAPE);
  EXPECT_EQ(m.dmDefaultSource, 7);
  // After applying the guarded setters ignore values again.
  s->SetOrientation(poPortrait);
  EXPECT_EQ(s->Orientation(), poLandscape);
  // The printer was handed the device mode it holds.
  ASSERT_FALSE(Backend.Log().empty());
  // The logged line goes on with the device mode's handle, which is not predictable, so only its
  // beginning is compared: rfind from position 0 gives 0 exactly when the line starts with this
  // text.
  EXPECT_EQ(Backend.Log().back().rfind("SetPrinter \"P600\" \"P600 Driver\" \"LPT1:\" ", 0), 0u);
}

TEST_F(PrinterSettings, CustomPaperCode) {
  for (auto [size, code] : {std::pair{TQRPaperSize::A4, 300}, {TQRPaperSize::Default, 0}}) {
    UseBoth();
    // Starting from 0 makes the two outcomes distinct: 300 can only come from the custom code,
    // which replaces A4's own 9, and 0 shows that Default leaves the driver's code alone.
    Backend.Printers[1].Defaults.dmPaperSize = 0;
    auto s = Read(u"PDup");
    s->SetPaperSize(size);
    s->SetUseCustomPaperCode(true);
    s->SetCustomPaperCode(300);
    s->ApplySettings();
    EXPECT_EQ(ModeOf(*fPrinter).dmPaperSize, code);
  }
}

TEST_F(PrinterSettings, PreviewWithoutPrinterSetsOnlyThePaperSize) {
  for (bool preview : {true, false}) {
    // The context is rebuilt on each pass so that the client registered for the previous value is
    // gone.
    DisposeAppContext();
    CreateAppContext();
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvZelvoClientACe::IID, MakeObj<TPreviewClient>(preview));
    UseBoth();
    // With just the paper size flagged at the start, a width or length flag found later must have
    // been set by ApplySettings.
    Backend.Printers[1].Defaults.dmFields = DM_PAPERSIZE;
    auto s = Read(u"PDup");
    s->SetPaperSize(TQRPaperSize::A5);
    s->ApplySettings();
    DEVMODEW m = ModeOf(*fPrinter);
    EXPECT_EQ(m.dmPaperSize, 11);
    EXPECT_EQ((m.dmFields & (DM_PAPERWIDTH | DM_PAPERLENGTH)) != 0, !preview);
    if (!preview) {
      EXPECT_EQ(m.dmPaperWidth, 1480);
      EXPECT_EQ(m.dmPaperLength, 2100);
    }
  }
  // Leaves a context without the preview client, which would otherwise change what later tests
  // see.
  DisposeAppContext();
  CreateAppContext();
}

TEST_F(PrinterSettings, CancelledApplyWritesTheModeButDoesNotSelect) {
  UseBoth();
  auto s = Read(u"PDup");
  s->SetCopies(2);
  void* seen = nullptr;
  s->OnApplyPrinterSettings = [&](TObject*, bool& ACancel, void* AMode) {
    seen = AMode;
    ACancel = true;
  };
  // Cleared after the read, so whatever the log holds below was sent by ApplySettings.
  Backend.ClearLog();
  s->ApplySettings();
  EXPECT_NE(seen, nullptr);
  // The copies have reached the printer's mode although the handler cancelled; what the cancel
  // prevents is the SetPrinter call, hence the empty log.
  EXPECT_EQ(ModeOf(*fPrinter).dmCopies, 2);
  EXPECT_TRUE(Backend.Log().empty());
}

TEST_F(PrinterSettings, DriverNameIsTheFileOfTheDriverPath) {
  UseBoth();
  Backend.Printers[0].DriverPath = u"C:\\Windows\\System32\\spool\\DRIVERS\\x64\\3\\UNIDRV.DLL";
  EXPECT_EQ(S8(Read(u"P600")->Driver()), "UNIDRV.DLL");
  // A path without a separator is taken whole and cut to 63 characters.
  Backend.Printers[0].DriverPath = UnicodeString(100, u'd');
  EXPECT_EQ(Read(u"P600")->Driver().size(), 63u);
}

TEST_F(PrinterSettings, FiveFailedDriverReadsRaiseWithThePrinters) {
  UseBoth();
  Backend.Printers[0].DriverFailures = 5;
  TPrintLogToMemory log;
  try {
    Read(u"P600");
    FAIL() << "no error";
  } catch (const ZvError& e) {
    std::string m = S8(e.Message());
    EXPECT_EQ(m.rfind("Nepodařilo se načíst nastavení tiskárny, na tiskárně nebude možné tisknout\r\n\r\n", 0), 0u) << m;
    EXPECT_NE(m.find("Tiskárna: \"P600\""), std::string::npos) << m;
    EXPECT_NE(m.find("Tiskárny:\r\n  \"P600\", Ovladač: \"P600 Driver\", Port: \"LPT1:\"\r\n"), std::string::npos) << m;
    EXPECT_NE(m.find("  \"PDup\", Ovladač: \"PDup Driver\", Port: \"USB001\"\r\n"), std::string::npos) << m;
    EXPECT_NE(m.find("Code: 1797"), std::string::npos) << m;
    EXPECT_NE(m.find("Syst. chyba: The printer driver is unknown"), std::string::npos) << m;
  }
  std::string text = log.Text();
  // A refresh comes between attempts and not after the last one, so five attempts log four.
  EXPECT_EQ(TPrintLogToMemory::Count(text, "FPrinter.Refresh"), 4) << text;
  EXPECT_EQ(TPrintLogToMemory::Count(text, "Vyčerpány pokusy o získání tiskárny -> RaiseLastOSError"), 1);
  // Four failures: the fifth attempt reads the driver.
  UseBoth();
  Backend.Printers[0].DriverFailures = 4;
  EXPECT_EQ(Read(u"P600")->PixelsPerX(), 600);
}

TEST_F(PrinterSettings, DefaultPrinterCheck) {
  // Gives the error's message, or an empty string when the check passes. Each call builds its own
  // printer, so changes to the backend between calls are seen.
  auto check = [&]() -> std::string {
    TPrinter p;
    try {
      iZvCheckDefaultPrinter(&p);
      return "";
    } catch (const ZvError& e) {
      EXPECT_EQ(e.ErrorCode(), 0);
      EXPECT_EQ(e.Severity(), esFatal);
      return S8(e.Message());
    }
  };
  UseBoth();
  EXPECT_EQ(check(), "");
  Backend.DefaultName = u"pdup";  // ignoring case
  EXPECT_EQ(check(), "");
  Backend.DefaultName = u"X";
  EXPECT_EQ(check(), "Výchozí tiskárna \"X\" nebyla v systému nalezena. [QR,metoda hledání = EnumPrinters]");
  Backend.DefaultName = u"   ";
  // A blank name is left out together with its quotes, which is why two spaces remain in the text.
  EXPECT_EQ(check(), "Výchozí tiskárna  nebyla v systému nalezena. [QR,metoda hledání = EnumPrinters]");
  // Only the profile names it.
  Backend.DefaultListed = false;
  Backend.DefaultName = u"Printer A";
  EXPECT_EQ(check(), "Výchozí tiskárna \"Printer A\" nebyla v systému nalezena. [QR,metoda hledání = GetProfileString]");
  // A failed lookup has its own message, even though DefaultName is still filled.
  Backend.DefaultError = ERROR_INVALID_NAME;
  EXPECT_EQ(check(), "V systému není zvolena výchozí tiskárna (QR).");
  Backend.DefaultError = 0;
  Backend.Printers.clear();
  EXPECT_EQ(check(), "V systému není dostupná žádná nainstalovaná  tiskárna (QR).");
}

TEST_F(PrinterSettings, ProfileNamesTheDefaultWithDriverAndPort) {
  UseBoth();
  TZvPrinterDestination a = ZvPrinterDestination(u"Printer A", u"drv", u"Ne00:", DM_ALLFIELDS);
  Backend.Printers.push_back(a);
  Backend.DefaultName = u"Printer A";
  Backend.DefaultListed = false;
  WCHAR buffer[64];
  GetProfileStringW(u"windows", u"device", u"", buffer, 64);
  // The middle field reads winspool and not the destination's own driver, drv.
  EXPECT_EQ(S8(UnicodeString(buffer)), "Printer A,winspool,Ne00:");
  TPrinter p;
  // Here the printer named by the profile is also in the list, so the check that fails for the
  // same name in the previous test passes.
  EXPECT_NO_THROW(iZvCheckDefaultPrinter(&p));
}

TEST_F(PrinterSettings, ResetDriverAndChangePrinterIndexSelectWithoutDeviceMode) {
  UseBoth();
  TThreadPrinter printer;
  printer.TPrinter::SetPrinterIndex(0);
  {
    TPrintLogToMemory log;
    Backend.ClearLog();
    CFxPrinterIndexFix::ChangePrinterIndex(&printer, 1);
    std::string text = log.Text();
    EXPECT_NE(text.find("nastavuji printer index 1"), std::string::npos) << text;
    EXPECT_NE(text.find("nastaven printer index 1"), std::string::npos) << text;
    EXPECT_NE(text.find("SetPrinter parameters: Device: \"PDup\" Driver: \"PDup Driver\" Port: \"USB001\" DeviceMode: \"0\""),
              std::string::npos)
        << text;
    EXPECT_EQ(Backend.Log(), std::vector<std::string>{"SetPrinter \"PDup\" \"PDup Driver\" \"USB001\" 0"});
  }
  EXPECT_EQ(printer.PrinterIndex(), 1);
  // Two printers make 1 the last index, so 2 is refused; a null printer, below, is simply ignored.
  EXPECT_THROW(CFxPrinterIndexFix::ChangePrinterIndex(&printer, 2), EPrinter);
  CFxPrinterIndexFix::ChangePrinterIndex(nullptr, 0);
  // The driver's device mode is dropped: the next read is the driver's default.
  printer.SetCopies(3);
  TPrintLogToMemory log;
  Backend.ClearLog();
  ResetDriver(&printer);
  EXPECT_EQ(Backend.Log(), std::vector<std::string>{"SetPrinter \"PDup\" \"PDup Driver\" \"USB001\" 0"});
  EXPECT_EQ(printer.Copies(), 1);
  EXPECT_NE(log.Text().find("ResetDriver GetPrinter DevMode: "), std::string::npos);
}

}  // namespace
