// The report printer over the virtual printers: coordinates and paper
// values, the job states and notices, printing the stored pages with
// ranges, emulated copies and placement, and saved-report files with
// their damage rules.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "FileSupport.h"
#include "ReportPrinterFixture.h"
#include "StdCtrls.h"
#include "iZCLDialogs.h"
#include "qrprnsu.h"
#include "iZelvoClientACe.h"
#include "uAppContext.h"
#include "uBaseObjects.h"
#include "uEMFUtils.h"
#include "uError.h"
#include "uRepFunc.h"
#include "uZelvoClientACe.h"

namespace {

std::vector<uint8_t> ReadFileBytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Types AText over an edit's whole text, as a user selecting it does.
void TypeOver(TEdit* AEdit, const char16_t* AText) {
  AEdit->SetFocus();
  AEdit->SelectAll();
  ZvSimulateText(AText);
  ZvPump();
}

// Enter on the form's default button.
void PressEnter() {
  ZvSimulateKey(VK_RETURN);
  ZvPump();
}

void WriteFileBytes(const std::string& APath, const std::vector<uint8_t>& ABytes) {
  std::ofstream out(APath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
}

template <class T>
void Put(std::vector<uint8_t>& B, size_t AAt, T AValue) {
  std::memcpy(B.data() + AAt, &AValue, sizeof(T));
}
template <class T>
T Get(const std::vector<uint8_t>& B, size_t AAt) {
  T v;
  std::memcpy(&v, B.data() + AAt, sizeof(T));
  return v;
}

}  // namespace

using ReportPrinter = TReportPrinterTest;

TEST_F(ReportPrinter, CoordinatesAndPaperValues) {
  TQRPrinter p(nullptr);
  EXPECT_TRUE(p.PrinterOK());
  EXPECT_EQ(p.PaperSize(), TQRPaperSize::A4);
  p.BeginDoc();
  EXPECT_EQ(p.XPos(100), 800);
  EXPECT_EQ(p.XSize(2100), 16800);
  EXPECT_EQ(p.YPos(0.0625), 0);  // halves to even
  EXPECT_EQ(p.YSize(0.1875), 2);
  EXPECT_EQ(p.XPos1(254), 96);
  p.AbortDoc();

  TQRPrinter q(nullptr);
  q.SetDestination(qrdPrinter);
  EXPECT_EQ(q.LeftWaste(), 42);
  q.BeginDoc();
  EXPECT_EQ(q.XPos(42), 0);
  q.AbortDoc();

  TFakeReport report;
  report.Exporting = true;
  TQRPrinter e(&report);
  EXPECT_DOUBLE_EQ(e.XFactor(), 96.0 / 254);
  EXPECT_DOUBLE_EQ(e.YFactor(), 96.0 / 254);
  EXPECT_EQ(e.ParentReport(), &report);

  TQRPrinter a(nullptr);
  a.SetPaperSize(TQRPaperSize::A4);
  a.SetOrientation(poPortrait);
  EXPECT_EQ(a.PaperWidthValue(), 2100);
  EXPECT_EQ(a.PaperLengthValue(), 2970);
  a.SetOrientation(poLandscape);
  EXPECT_EQ(a.PaperWidthValue(), 2970);
  EXPECT_EQ(a.PaperLengthValue(), 2100);
  a.SetPaperSize(TQRPaperSize::Custom);
  a.SetPaperWidth(1234);
  a.SetPaperLength(567);
  for (auto o : {poPortrait, poLandscape}) {
    a.SetOrientation(o);
    EXPECT_EQ(a.PaperWidthValue(), 1234);
    EXPECT_EQ(a.PaperLengthValue(), 567);
  }
}

TEST_F(ReportPrinter, ReportPageAgainstThePaper) {
  EXPECT_FALSE(TQRPrinter(nullptr).ReportPageDiffers());
  TFakeReport report;
  TQRPrinter p(&report);
  for (auto [width, differs] : {std::pair{2100.0004, false}, {2100.0, false}, {2100.01, true}, {2000.0, true}}) {
    report.Width = width;
    EXPECT_EQ(p.ReportPageDiffers(), differs) << width;
    EXPECT_EQ(report.Units, TQRUnit::MM);
  }
}

TEST_F(ReportPrinter, JobStatesAndTheirErrors) {
  TQRPrinter p(nullptr);
  EXPECT_EQ(p.Status(), mpReady);
  EXPECT_THROW_MSG(p.NewPage(), EQRError, "Illegal call to NewPage");
  p.EndDoc();  // nothing
  EXPECT_EQ(p.Status(), mpReady);
  p.BeginDoc();
  EXPECT_THROW_MSG(p.BeginDoc(), EQRError, "QRPrinter not ready");
  p.EndDoc();
  EXPECT_EQ(p.Status(), mpFinished);
  EXPECT_EQ(p.PageCount(), 0);
  EXPECT_EQ(p.GetPage(1), nullptr);
  // The header was written with no pages.
  std::vector<uint8_t> header(128);
  TQRStream* s = p.PageList()->Stream();
  ASSERT_TRUE(s);
  s->SetPosition(0);
  s->ReadBuffer(header.data(), 128);
  EXPECT_EQ(Get<int32_t>(header, 8), 0);
  EXPECT_EQ(header[4], 9);
  EXPECT_THROW_MSG(p.BeginDoc(), EQRError, "QRPrinter not ready");
  EXPECT_THROW_MSG(p.NewPage(), EQRError, "Illegal call to NewPage");

  // With the printer destination the settings reach the driver first.
  TQRPrinter q(nullptr);
  q.SetDestination(qrdPrinter);
  q.BeginDoc();
  Backend.ClearLog();
  q.SetCopies(3);
  EXPECT_THROW_MSG(q.BeginDoc(), EQRError, "QRPrinter not ready");
  EXPECT_FALSE(Backend.Log().empty());
  EXPECT_EQ(ModeOf(*ThreadPrinter()).dmCopies, 3);
  q.AbortDoc();
}

TEST_F(ReportPrinter, PagesOfAMetafileJob) {
  TQRMessages seen;
  auto* client = new TQRRecordingClient(&seen);
  client->HandleNeeded();
  TQRPrinter p(nullptr);
  p.SetClient(client);
  RunJob(p, 3);
  Application()->ProcessMessages();
  EXPECT_EQ(seen, (TQRMessages{{WM_QR_PAGEAVAILABLE, 1}, {WM_QR_PAGEAVAILABLE, 2}, {WM_QR_PAGEAVAILABLE, 3}}));
  EXPECT_EQ(p.AvailablePages(), 3);
  EXPECT_EQ(p.PageCount(), 3);
  EXPECT_EQ(p.GetPage(0), nullptr);
  EXPECT_EQ(p.GetPage(4), nullptr);
  std::unique_ptr<TMetafile> two(p.GetPage(2));
  ASSERT_TRUE(two);
  EXPECT_NEAR(two->Width(), 16800, 2);
  EXPECT_NEAR(two->Height(), 23760, 2);
  // The current page stays loaded when asked again.
  p.SetPageNumber(2);
  TMetafile* loaded = p.Page();
  ASSERT_TRUE(loaded);
  p.SetPageNumber(2);
  EXPECT_EQ(p.Page(), loaded);
  p.SetPageNumber(9);
  EXPECT_EQ(p.PageNumber(), 2);
  p.SetPageNumber(1);
  EXPECT_NE(p.Page(), nullptr);
  EXPECT_EQ(p.PageNumber(), 1);
  // No notice once the client is gone.
  seen.clear();
  delete client;
  EXPECT_EQ(p.Client(), nullptr);
  p.SetProgress(50);
  Application()->ProcessMessages();
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(p.Progress(), 50);
}

TEST_F(ReportPrinter, HyperlinksOutlineAbortAndCleanup) {
  TQRPrinter p(nullptr);
  p.AddHyperlink(Rect(0, 0, 1, 1), u"mimo");
  EXPECT_EQ(p.Hyperlinks(), nullptr);
  p.AddOutline(0, u"mimo", Rect(0, 0, 1, 1));
  p.BeginDoc();
  p.NewPage();
  p.AddHyperlink(Rect(1, 2, 3, 4), u"https://example.org");
  ASSERT_NE(p.Hyperlinks(), nullptr);
  EXPECT_EQ(p.Hyperlinks()->size(), 1u);
  p.AddOutline(0, u"Kapitola", Rect(1, 2, 3, 4));
  DrawPage(p, 1);
  // Abort keeps the open page.
  p.AbortDoc();
  EXPECT_EQ(p.Status(), mpFinished);
  EXPECT_EQ(p.PageList()->PageCount(), 1);
  EXPECT_EQ(p.Hyperlinks(), nullptr);
  ASSERT_EQ(p.PageList()->QROutline()->Count(), 1);
  EXPECT_EQ(p.PageList()->QROutline()->Node(0).Page, 1);
  // While the report exports the open page goes.
  TFakeReport report;
  TQRPrinter e(&report);
  e.BeginDoc();
  e.NewPage();
  report.Exporting = true;
  e.AbortDoc();
  EXPECT_EQ(e.PageList()->PageCount(), 0);
  // Cleanup of a busy job cancels it and leaves the printer ready.
  TQRPrinter b(nullptr);
  b.BeginDoc();
  b.NewPage();
  b.Cleanup();
  EXPECT_TRUE(b.Cancelled());
  EXPECT_EQ(b.Status(), mpReady);
  EXPECT_EQ(b.PageList()->Stream(), nullptr);
  b.BeginDoc();
  EXPECT_FALSE(b.Cancelled());
  b.EndDoc();
}

TEST_F(ReportPrinter, PreviewHooks) {
  TQRPrinter p(nullptr);
  int previews = 0, after = 0, exports = 0;
  p.OnPreview = [&](TObject* S) { previews += S == &p; };
  p.AfterPreview = [&](TObject* S) { after += S == &p; };
  TQRExportFilter filter(u"x");
  p.OnExportToFilter = [&](TQRExportFilter* F) { exports += F == &filter; };
  p.Preview();
  p.PreviewModal();
  p.ExportToFilter(&filter);
  EXPECT_EQ(previews, 2);
  EXPECT_EQ(exports, 1);
  p.SetShowingPreview(true);
  p.BeginDoc();
  p.SetShowingPreview(false);
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(p.Cancelled());
  // Closing without a master only clears the mark.
  p.SetShowingPreview(true);
  p.ClosePreview(nullptr);
  EXPECT_FALSE(p.ShowingPreview());
  EXPECT_EQ(after, 1);
  // With one the master is told, the printer in lParam.
  TQRMessages seen;
  TQRRecordingClient master(&seen);
  p.SetMaster(&master);
  p.ClosePreview(nullptr);
  EXPECT_EQ(seen, (TQRMessages{{WM_QR_CLOSEPREVIEW, 0}}));
  p.AbortDoc();
}

TEST_F(ReportPrinter, PrintRefusesLoggedErrorsAndDefersToTheMaster) {
  TQRPrinter p(nullptr);
  RunJob(p, 2);
  p.ReportErrorLogList()->CreateNewLog(u"Pole nelze vyhodnotit");
  try {
    p.Print();
    FAIL() << "printed with errors";
  } catch (const ZvError& e) {
    EXPECT_EQ(S8(e.Message()), "1x Pole nelze vyhodnotit");
  }
  EXPECT_TRUE(Backend.Jobs().empty());
  p.JustPrintWithError = true;
  p.Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 2);

  TQRMessages seen;
  TQRRecordingClient master(&seen);
  p.SetMaster(&master);
  p.Print();
  Application()->ProcessMessages();
  EXPECT_EQ(seen, (TQRMessages{{WM_QR_PRINT, 0}}));
  EXPECT_EQ(Backend.Jobs().size(), 1u);
  // Pages of a file or a metafile print are printed here.
  p.SetPrintMetafile(true);
  p.Print();
  EXPECT_EQ(Backend.Jobs().size(), 2u);
}

TEST_F(ReportPrinter, PrinterJobOfAPageRange) {
  TQRPrinter p(nullptr);
  p.SetDestination(qrdPrinter);
  p.SetFirstPage(3);
  p.SetLastPage(5);
  int after = 0;
  p.AfterPrint = [&](TObject*) { ++after; };
  RunJob(p, 7);
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 3);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(p.PageCount(), 7);
  EXPECT_FALSE(ThreadPrinter()->Printing());
  // A stored job printed over a range reaching past its pages prints the
  // pages there are and no blank sheet; a range of none starts no job.
  TQRPrinter stored(nullptr);
  RunJob(stored, 7);
  const struct {
    int First, Last;
    std::vector<std::string> Printed;
  } ranges[] = {{6, 9, {"Strana 6", "Strana 7"}}, {-1, 2, {"Strana 1", "Strana 2"}}, {8, 9, {}}};
  for (const auto& r : ranges) {
    const size_t jobs = Backend.Jobs().size();
    stored.SetFirstPage(r.First);
    stored.SetLastPage(r.Last);
    stored.Print();
    std::vector<std::string> printed;
    if (Backend.Jobs().size() > jobs) {
      TTempFolder dir("olvar-range");
      ASSERT_TRUE(WriteFileBytes(dir.Path() + "job.pdf", Backend.Jobs().back().Pdf));
      const std::string text = RunTool("pdftotext '" + dir.Path() + "job.pdf' -");
      for (int i = 1; i <= 7; ++i)
        if (text.find("Strana " + std::to_string(i)) != std::string::npos) printed.push_back("Strana " + std::to_string(i));
      EXPECT_EQ(Backend.Jobs().back().Pages, static_cast<int>(r.Printed.size())) << r.First << " to " << r.Last;
    }
    EXPECT_EQ(printed, r.Printed) << r.First << " to " << r.Last;
  }
  // Without a range every page reaches the printer.
  TQRPrinter all(nullptr);
  all.SetDestination(qrdPrinter);
  const size_t jobs = Backend.Jobs().size();
  RunJob(all, 2);
  ASSERT_EQ(Backend.Jobs().size(), jobs + 1);
  EXPECT_EQ(Backend.Jobs().back().Pages, 2);
}

TEST_F(ReportPrinter, EmulatedCopiesProgressAndCancel) {
  TQRPrinter p(nullptr);
  RunJob(p, 3);
  TQRMessages seen;
  auto client = std::make_unique<TQRRecordingClient>(&seen);
  client->HandleNeeded();
  p.SetClient(client.get());
  Application()->ProcessMessages();
  std::vector<int> printed;
  client->OnMessage = [&](uint32_t M, WPARAM) {
    if (M == WM_QR_PROGRESS) printed.push_back(p.PageNumber());
  };
  p.SetFirstPage(2);
  p.SetLastPage(3);
  p.SetCopies(2);
  p.EmulateCopies = true;
  seen.clear();
  p.Print();
  Application()->ProcessMessages();
  EXPECT_EQ(printed, (std::vector<int>{2, 3, 2, 3}));
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 4);
  EXPECT_EQ(Backend.Jobs()[0].DevMode.dmCopies, 1);
  EXPECT_EQ(p.Copies(), 2);
  EXPECT_EQ(seen, (TQRMessages{{WM_QR_PROGRESS, 25}, {WM_QR_PROGRESS, 50}, {WM_QR_PROGRESS, 75},
                               {WM_QR_PROGRESS, 100}}));

  // A page that cannot be read on the third round: copies given back,
  // the job given up (ended, its pages so far were the document).
  printed.clear();
  client->OnMessage = [&](uint32_t M, WPARAM W) {
    if (M == WM_QR_PROGRESS && W == 50) {
      // Page 2's record no longer says page 2.
      TQRStream* s = p.PageList()->Stream();
      s->SetPosition(128);
      int32_t wrong = 9;
      std::vector<uint8_t> b(12);
      s->ReadBuffer(b.data(), 12);
      s->SetPosition(Get<int64_t>(b, 4));
      s->WriteBuffer(&wrong, 4);
    }
  };
  EXPECT_THROW_MSG(p.Print(), EQRError, "Uložené stránky sestavy jsou poškozené.");
  EXPECT_EQ(p.Copies(), 2);
  EXPECT_FALSE(ThreadPrinter()->Printing());
  EXPECT_EQ(Backend.Jobs().size(), 1u);
}

TEST_F(ReportPrinter, CancelDuringPrintAbortsAfterTheCurrentPage) {
  TQRPrinter p(nullptr);
  RunJob(p, 4);
  TQRMessages seen;
  TQRRecordingClient client(&seen);
  client.HandleNeeded();
  p.SetClient(&client);
  Application()->ProcessMessages();
  seen.clear();
  client.OnMessage = [&](uint32_t M, WPARAM W) {
    if (M == WM_QR_PROGRESS && W == 25) p.Cancel();
  };
  p.Print();
  Application()->ProcessMessages();
  EXPECT_EQ(seen, (TQRMessages{{WM_QR_PROGRESS, 25}, {WM_QR_PROGRESS, 50}}));
  EXPECT_TRUE(Backend.Jobs().empty());
  EXPECT_FALSE(ThreadPrinter()->Printing());
}

TEST_F(ReportPrinter, PlacementOnTheSheet) {
  Select(u"P600");
  TFakeReport report;
  report.Width = report.Length = 1000;
  TQRPrinter p(&report);
  EXPECT_EQ(p.PrinterSettings()->LeftOffset(), 21);
  EXPECT_EQ(p.PrintTargetRect(), Rect(-50, -50, 4911, 6966));
  // Without offsets the report page lies where it is placed.
  auto d = ZvP600();
  d.Device = u"P600Z";
  d.OffsetX = d.OffsetY = 0;
  Backend.Printers.push_back(d);
  ThreadPrinter()->Refresh();
  Select(u"P600Z");
  TQRPrinter z(&report);
  ASSERT_EQ(z.PrinterSettings()->LeftOffset(), 0);
  z.PrintPlacementKind = ppkPlace;
  struct {
    TZvHorizontalPrintPosition H;
    TZvVerticalPrintPosition V;
    TRect Expected;
  } cases[] = {
      {hppMiddle, vppMiddle, Rect(1299, 2327, 3661, 4689)},
      {hppLeft, vppTop, Rect(0, 0, 2362, 2362)},
      {hppRight, vppBottom, Rect(2598, 4654, 4961, 7016)},
  };
  for (auto& c : cases) {
    z.HorizontalPrintPosition = c.H;
    z.VerticalPrintPosition = c.V;
    EXPECT_EQ(z.PrintTargetRect(), c.Expected) << int(c.H) << " " << int(c.V);
  }
  EXPECT_EQ(report.Units, TQRUnit::MM);
  z.HorizontalPrintPosition = static_cast<TZvHorizontalPrintPosition>(7);
  EXPECT_THROW(z.PrintTargetRect(), EAssertionFailed);
}

TEST_F(ReportPrinter, SaveAndLoad) {
  std::string path = TempPath("three.qrp");
  TQRPrinter p(nullptr);
  p.SetCompression(true);
  RunJob(p, 3);
  std::vector<std::vector<uint8_t>> saved;
  for (int i = 1; i <= 3; ++i) saved.push_back(PageBytes(p, i));
  p.Save(U16(path));

  SetPrintMetafileFromPreview(false);
  TQRPrinter l(nullptr);
  l.SetCompression(false);
  l.OnAfterPrintSetup = [](TQRPrinter*) {};
  l.OnExportToFilter = [](TQRExportFilter*) {};
  l.Load(U16(path));
  EXPECT_EQ(l.Status(), mpFinished);
  EXPECT_TRUE(l.ReportLoaded());
  EXPECT_TRUE(l.Compression());
  EXPECT_TRUE(GetPrintMetafileFromPreview());
  EXPECT_FALSE(l.OnAfterPrintSetup);
  EXPECT_FALSE(l.OnExportToFilter);
  ASSERT_EQ(l.PageCount(), 3);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(PageBytes(l, i), saved[i - 1]) << i;
  EXPECT_EQ(l.PaperSize(), TQRPaperSize::A4);
  EXPECT_EQ(l.Orientation(), poPortrait);
  SetPrintMetafileFromPreview(false);
  // A loaded report prints on the printer.
  l.Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 3);
  // Save before the end writes nothing; a printer job saves nothing either.
  std::string none = TempPath("none.qrp");
  TQRPrinter r(nullptr);
  r.Save(U16(none));
  struct stat st {};
  EXPECT_NE(::stat(none.c_str(), &st), 0);
  std::remove(path.c_str());
}

TEST_F(ReportPrinter, LoadGuessesThePaperFromTheFirstPage) {
  struct {
    TQRPaperSize Size;
    TPrinterOrientation Orientation;
  } cases[] = {{TQRPaperSize::Letter, poLandscape}, {TQRPaperSize::A4, poPortrait}, {TQRPaperSize::A4, poLandscape},
               {TQRPaperSize::Letter, poPortrait}, {TQRPaperSize::A5, poPortrait}};
  std::string path = TempPath("paper.qrp");
  for (auto& c : cases) {
    TQRPrinter p(nullptr);
    p.SetPaperSize(c.Size);
    p.SetOrientation(c.Orientation);
    ASSERT_EQ(p.PaperSize(), c.Size);
    RunJob(p, 1);
    p.Save(U16(path));
    // The header names another paper: the page decides.
    std::vector<uint8_t> b = ReadFileBytes(path);
    b[4] = static_cast<uint8_t>(TQRPaperSize::Legal);
    b[24] = c.Orientation == poPortrait ? 0 : 1;
    WriteFileBytes(path, b);
    TQRPrinter l(nullptr);
    l.Load(U16(path));
    EXPECT_EQ(l.PaperSize(), c.Size) << static_cast<int>(c.Size);
    EXPECT_EQ(l.Orientation(), c.Orientation) << static_cast<int>(c.Size);
  }
  std::remove(path.c_str());
}

TEST_F(ReportPrinter, DamagedFilesAreRefused) {
  std::string good = TempPath("good.qrp"), bad = TempPath("bad.qrp");
  {
    TQRPrinter missing(nullptr);
    EXPECT_THROW_MSG(missing.Load(U16(TempPath("missing.qrp"))), EQRError,
                     "Soubor sestavy nelze otevřít: Soubor nebo složka neexistuje.");
    EXPECT_EQ(missing.PageCount(), 0);
  }
  for (bool compressed : {false, true}) {
    TQRPrinter p(nullptr);
    p.SetCompression(compressed);
    RunJob(p, 3);
    p.Save(U16(good));
    const std::vector<uint8_t> b = ReadFileBytes(good);
    int64_t next1 = Get<int64_t>(b, 132);
    using TDamage = std::function<void(std::vector<uint8_t>&)>;
    std::vector<std::pair<const char*, TDamage>> damages = {
        {"short header", [](auto& d) { d.resize(100); }},
        {"negative count", [](auto& d) { Put<int32_t>(d, 8, -1); }},
        {"count beyond the file", [](auto& d) { Put<int32_t>(d, 8, 100000); }},
        {"another page number", [](auto& d) { Put<int32_t>(d, 128, 2); }},
        {"next inside the record", [](auto& d) { Put<int64_t>(d, 132, 140); }},
        {"next beyond the end", [](auto& d) { Put<int64_t>(d, 132, static_cast<int64_t>(d.size()) + 1); }},
        {"start field differs", [&](auto& d) { Put<int64_t>(d, static_cast<size_t>(next1 - 8), 129); }},
        {"data length beyond the record",
         [&](auto& d) {
           if (compressed)
             Put<int64_t>(d, 140, int64_t(1) << 40);
           else
             Put<uint32_t>(d, 140 + 48, 1u << 30);
         }},
        {"no metafile", [](auto& d) { std::memset(d.data() + 148, 0, 40); }},
        {"truncated", [](auto& d) { d.resize(d.size() - 10); }},
        {"paper size out of the table", [](auto& d) { d[4] = 200; }},
    };
    for (auto& [name, damage] : damages) {
      std::vector<uint8_t> d = b;
      damage(d);
      WriteFileBytes(bad, d);
      TQRPrinter l(nullptr);
      RunJob(l, 1);
      // The damage may sit in a page the load does not read: reading
      // every page finds it.
      try {
        l.Load(U16(bad));
        for (int i = 1; i <= l.PageCount(); ++i) delete l.GetPage(i);
        ADD_FAILURE() << name << (compressed ? " (compressed)" : "");
      } catch (const EQRError& e) {
        EXPECT_EQ(S8(e.Message()), "Uložené stránky sestavy jsou poškozené.") << name;
        // A damage found while loading leaves the printer ready and empty.
        if (l.Status() == mpReady) {
          EXPECT_EQ(l.PageList()->Stream(), nullptr) << name;
          EXPECT_EQ(l.PageCount(), 0) << name;
          EXPECT_EQ(l.GetPage(1), nullptr) << name;
        }
      }
    }
    // A missing file is the platform's error; the printer stays ready.
    TQRPrinter l(nullptr);
    EXPECT_ANY_THROW(l.Load(U16(TempPath("missing.qrp"))));
    EXPECT_EQ(l.Status(), mpReady);
  }
  std::remove(good.c_str());
  std::remove(bad.c_str());
}

// A saved report whose middle page is damaged fails to print with the
// reason, and its job is given up: ended, the pages before the damage
// came out as the document, a PDF of them written under its name.
TEST_F(ReportPrinter, APrintThatFailsOnADamagedPageLeavesNoDocument) {
  TTempFolder dir("olvar-qrp-print");
  TZvPrinterDestination folder = ZvP96();
  folder.Device = u"PF";
  folder.Folder = U16(dir.Path());
  Backend.Printers.push_back(folder);
  ThreadPrinter()->Refresh();
  Select(u"PF");
  const std::string path = dir.Path() + "report.qrp";
  {
    TQRPrinter p(nullptr);
    RunJob(p, 3);
    p.Save(U16(path));
  }
  std::vector<uint8_t> b = ReadFileBytes(path);
  const int64_t second = Get<int64_t>(b, 132);  // page 2's record
  std::memset(b.data() + second + 20, 0, 40);
  WriteFileBytes(path, b);
  TQRPrinter l(nullptr);
  l.Load(U16(path));
  l.SetTitle(u"Výkaz");
  EXPECT_THROW_MSG(l.Print(), EQRError, "Uložené stránky sestavy jsou poškozené.");
  EXPECT_TRUE(Backend.Jobs().empty());
  EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{"report.qrp"});
  EXPECT_FALSE(ThreadPrinter()->Printing());
}

TEST_F(ReportPrinter, SaveReplacesAFileWhole) {
  std::string path = TempPath("replace.qrp");
  WriteFileBytes(path, std::vector<uint8_t>(10, 1));
  TQRPrinter p(nullptr);
  RunJob(p, 1);
  p.Save(U16(path));
  std::vector<uint8_t> b = ReadFileBytes(path);
  EXPECT_EQ(b.size(), static_cast<size_t>(p.PageList()->Stream()->Size()));
  std::remove(path.c_str());
}

// A save that fails says why in Czech, keeps the file that was there and
// leaves nothing beside it; a folder is no saved report to open.
TEST_F(ReportPrinter, ASaveThatFailsSaysWhyAndKeepsTheOldFile) {
  TTempFolder dir("olvar-qrp-save");
  TQRPrinter p(nullptr);
  RunJob(p, 3);
  const std::string kept = dir.Path() + "kept.qrp";
  WriteFileBytes(kept, std::string("the old report"));
  ::mkdir((dir.Path() + "folder").c_str(), 0700);
  EXPECT_THROW_MSG(p.Save(U16(dir.Path() + "no-such-dir/x.qrp")), EQRError,
                   "Soubor sestavy nelze uložit: Soubor nebo složka neexistuje.");
  EXPECT_THROW_MSG(p.Save(U16(dir.Path() + "folder")), EQRError,
                   "Soubor sestavy nelze uložit: Cesta vede na složku, ne na soubor.");
  {
    // The write stops half-way.
    TFileSizeLimit limit(200);
    EXPECT_THROW_MSG(p.Save(U16(kept)), EQRError, "Soubor sestavy nelze uložit: Soubor by byl větší, než systém dovoluje.");
  }
  EXPECT_EQ(ReadFile(kept), "the old report");
  // The side files start with a dot.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "kept.qrp"}));
  TQRPrinter l(nullptr);
  EXPECT_THROW_MSG(l.Load(U16(dir.Path() + "folder")), EQRError,
                   "Soubor sestavy nelze otevřít: Cesta vede na složku, ne na soubor.");
  EXPECT_EQ(l.Status(), mpReady);
  EXPECT_EQ(l.PageCount(), 0);
}

TEST_F(ReportPrinter, PrinterIndexAndPort) {
  TPrintLogToMemory log;
  TQRPrinter p(nullptr);
  EXPECT_EQ(p.Printers().size(), 3u);
  EXPECT_EQ(p.PrinterIndex(), 0);
  p.SetPrinterIndex(2);
  EXPECT_EQ(p.PrinterIndex(), 2);
  EXPECT_EQ(S8(p.PrinterSettings()->Device()), "PDup");
  p.SetUseStandardPrinter(true);
  p.SetPrinterIndex(0);
  EXPECT_EQ(p.PrinterIndex(), 2);
  Backend.ClearLog();
  p.UpdatePort();
  ASSERT_EQ(Backend.Log().size(), 1u);
  EXPECT_NE(Backend.Log()[0].find("\"USB001\""), std::string::npos) << Backend.Log()[0];
  std::string text = log.Text();
  EXPECT_GE(TPrintLogToMemory::Count(text, "TQRPrinter.SetPrinterIndex"), 4) << text;
  EXPECT_GE(TPrintLogToMemory::Count(text, "TQRPrinter.Create"), 2) << text;
}

TEST_F(ReportPrinter, PrintMetafileDirectDrawsTheRange) {
  TQRPrinter p(nullptr);
  p.PrintMetafileDirect(u"", 1, 2);
  EXPECT_TRUE(Backend.Jobs().empty());
  RunJob(p, 3);
  p.PrintMetafileDirect(u"", 2, 3);
  p.PrintMetafileDirect(u"", 3, 2);
  ASSERT_EQ(Backend.Jobs().size(), 2u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 2);
  EXPECT_EQ(Backend.Jobs()[1].Pages, 1);  // the printer's job always holds its first page
}

TEST_F(ReportPrinter, PrinterSetupTakesTheDialogsChoices) {
  TQRPrinter p(nullptr);
  RunJob(p, 4);
  int setups = 0;
  p.OnAfterPrintSetup = [&](TQRPrinter* P) { setups += P == &p; };
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TQRPrintForm*>(f);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->rbPages->Visible());
    form->cbPrinters->SetItemIndex(2);
    form->rbPages->SetChecked(true);
    form->edFrom->SetText(u"2");
    form->edTo->SetText(u"3");
    form->edCopies->SetText(u"2");
    f->SetModalResult(mrOk);
  });
  bool executed = false;
  p.PrinterSetup(false, executed, nullptr);
  EXPECT_TRUE(executed);
  EXPECT_EQ(p.PrinterIndex(), 2);
  EXPECT_EQ(S8(p.PrinterSettings()->Device()), "PDup");
  EXPECT_EQ(p.FirstPage(), 2);
  EXPECT_EQ(p.LastPage(), 3);
  EXPECT_EQ(p.Copies(), 2);
  EXPECT_EQ(setups, 1);
  // Cancelled: nothing taken.
  ZvSetModalHook([&](TCustomForm* f) { f->SetModalResult(mrCancel); });
  p.PrinterSetup(true, executed, nullptr);
  EXPECT_FALSE(executed);
  EXPECT_EQ(p.FirstPage(), 2);
  EXPECT_EQ(setups, 1);
  ZvSetModalHook(&ZvScriptedModalHook);
}

// The print form takes only what it can print, typed as a user types:
// letters for copies, a page past the report's four or a range backwards
// are refused in Czech and the form stays (here nobody corrects them, so
// it closes as cancelled); before, they became one copy, the whole report
// or no page at all, without a word.
TEST_F(ReportPrinter, PrinterSetupRefusesChoicesItCannotPrint) {
  TQRPrinter p(nullptr);
  RunJob(p, 4);
  const struct {
    const char16_t *Copies, *From, *To;
    const char* Box;  // none: taken
  } cases[] = {
      {u"dva", u"1", u"4", "Počet kopií musí být celé číslo od 1 do 9999."},
      {u"0", u"1", u"4", "Počet kopií musí být celé číslo od 1 do 9999."},
      {u"1", u"x", u"4", "Stránky musí být čísla od 1 do 4."},
      {u"1", u"2", u"5", "Stránky musí být čísla od 1 do 4."},
      {u"1", u"0", u"2", "Stránky musí být čísla od 1 do 4."},
      {u"1", u"3", u"2", "První stránka nesmí být za poslední."},
      {u"2", u"2", u"3", nullptr},
  };
  // Typing pages chooses the range, as in the system's dialog (here over
  // "Vše", the choice the form opens with).
  for (const auto& c : cases) {
    SCOPED_TRACE(S8(c.Copies) + " " + S8(c.From) + "-" + S8(c.To));
    ZvHeadlessDialogs().Reset();
    ZvSetModalHook([&](TCustomForm* f) {
      auto* form = dynamic_cast<TQRPrintForm*>(f);
      // The refusal's box is answered and recorded as a box.
      if (!form) return ZvScriptedModalHook(f);
      // Over each field's text, then Enter on the default button.
      EXPECT_TRUE(form->rbAll->Checked());
      const std::pair<TEdit*, const char16_t*> typed[] = {
          {form->edCopies, c.Copies}, {form->edFrom, c.From}, {form->edTo, c.To}};
      for (const auto& t : typed) TypeOver(t.first, t.second);
      PressEnter();
    });
    bool executed = false;
    p.PrinterSetup(false, executed, nullptr);
    std::vector<std::string> boxes;
    for (const auto& b : ZvHeadlessDialogs().Boxes()) boxes.push_back(S8(b.Info.Caption + u" / " + b.Info.Text));
    if (c.Box) {
      EXPECT_FALSE(executed);
      EXPECT_EQ(boxes, std::vector<std::string>{std::string("Tisk / ") + c.Box});
    } else {
      EXPECT_TRUE(executed);
      EXPECT_TRUE(boxes.empty());
    }
  }
  // The last choice only was taken.
  EXPECT_EQ(p.FirstPage(), 2);
  EXPECT_EQ(p.LastPage(), 3);
  EXPECT_EQ(p.Copies(), 2);
  ZvSetModalHook(&ZvScriptedModalHook);
}

// The copies typed are the copies printed, on a driver that counts them
// itself (P96) and on one that does not (P600): one copy typed over an
// earlier three printed three, the device mode's.
TEST_F(ReportPrinter, TheCopiesTypedAreTheCopiesPrinted) {
  for (const char16_t* device : {u"P96", u"P600"}) {
    SCOPED_TRACE(S8(device));
    Select(device);
    TQRPrinter p(nullptr);
    RunJob(p, 2);
    for (const char16_t* typed : {u"3", u"1", u"2", u"1"}) {
      std::string shown;
      ZvSetModalHook([&](TCustomForm* f) {
        auto* form = dynamic_cast<TQRPrintForm*>(f);
        if (!form) return ZvScriptedModalHook(f);
        shown = S8(form->edCopies->Text());
        TypeOver(form->edCopies, typed);
        PressEnter();
      });
      const std::string before = std::to_string(p.Copies());
      bool executed = false;
      p.PrinterSetup(false, executed, nullptr);
      ASSERT_TRUE(executed);
      EXPECT_EQ(shown, before);
      EXPECT_EQ(p.Copies(), StrToInt(typed)) << S8(typed);
    }
    // The driver that counts them is asked for the one copy typed last.
    const size_t jobs = Backend.Jobs().size();
    p.Print();
    ASSERT_EQ(Backend.Jobs().size(), jobs + 1);
    if (std::u16string_view(device) == u"P96") {
      EXPECT_EQ(Backend.Jobs().back().DevMode.dmCopies, 1);
    }
  }
  ZvSetModalHook(&ZvScriptedModalHook);
}

// Collation unchecked after a print that collated is no collation: the
// device mode's earlier choice won over the unchecked box.
TEST_F(ReportPrinter, CollationUncheckedIsNoCollation) {
  TQRPrinter p(nullptr);
  RunJob(p, 2);
  for (bool collate : {true, false}) {
    SCOPED_TRACE(collate);
    ZvSetModalHook([&](TCustomForm* f) {
      auto* form = dynamic_cast<TQRPrintForm*>(f);
      if (!form) return ZvScriptedModalHook(f);
      TypeOver(form->edCopies, u"2");
      // Space on the box when it shows the other choice.
      form->chCollate->SetFocus();
      if (form->chCollate->Checked() != collate) ZvSimulateKey(VK_SPACE);
      ZvPump();
      PressEnter();
    });
    bool executed = false;
    p.PrinterSetup(false, executed, nullptr);
    ASSERT_TRUE(executed);
    EXPECT_EQ(p.Collate(), collate ? 1 : 0);
    const size_t jobs = Backend.Jobs().size();
    p.Print();
    ASSERT_EQ(Backend.Jobs().size(), jobs + 1);
    EXPECT_EQ(Backend.Jobs().back().DevMode.dmCollate, collate ? 1 : 0);
  }
  ZvSetModalHook(&ZvScriptedModalHook);
}

// Another printer chosen in the print form (the arrow key in its list)
// keeps the landscape orientation: its driver's defaults printed a
// landscape report on portrait sheets.
TEST_F(ReportPrinter, AnotherPrinterChosenKeepsTheOrientation) {
  TQRPrinter p(nullptr);
  p.SetOrientation(poLandscape);
  RunJob(p, 1);
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TQRPrintForm*>(f);
    if (!form) return ZvScriptedModalHook(f);
    form->cbPrinters->SetFocus();
    ZvSimulateKey(VK_DOWN);
    ZvPump();
    PressEnter();
  });
  bool executed = false;
  p.PrinterSetup(false, executed, nullptr);
  ZvSetModalHook(&ZvScriptedModalHook);
  ASSERT_TRUE(executed);
  EXPECT_EQ(S8(p.PrinterSettings()->Device()), "P600");
  EXPECT_EQ(p.Orientation(), poLandscape);
  const size_t jobs = Backend.Jobs().size();
  p.Print();
  ASSERT_EQ(Backend.Jobs().size(), jobs + 1);
  EXPECT_EQ(Backend.Jobs().back().DevMode.dmOrientation, DMORIENT_LANDSCAPE);
}

namespace {
class TReportPreviewClient : public TZvZelvoClientACE {
 public:
  bool GetPreviewWithoutPrinter() override { return true; }
};
}  // namespace

TEST_F(ReportPrinter, PagesWithoutAPrinterFollowTheScreen) {
  DisposeAppContext();
  CreateAppContext();
  Supports<IZvApplicationContextInternals>(AppContext())
      ->RegisterExtension(IZvZelvoClientACe::IID, MakeObj<TReportPreviewClient>());
  TFakeReport report;
  report.Exporting = true;
  TQRPrinter p(&report);
  EXPECT_DOUBLE_EQ(p.XFactor(), 8.0);
  RunJob(p, 1);
  std::unique_ptr<TMetafile> page(p.GetPage(1));
  ASSERT_TRUE(page);
  TEMFResolutionHeader screen = CFxEMFUtils::GetResolution(nullptr);
  ASSERT_GT(screen.szlDevice[0], 0);
  EXPECT_NEAR(page->MMWidth(), MulDiv(16800, screen.szlMillimeters[0] * 100, screen.szlDevice[0]), 1);
  DisposeAppContext();
  CreateAppContext();
}
