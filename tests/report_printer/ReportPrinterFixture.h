// The report printer's tests: virtual printers, a fake report, a client
// window that records the printer's messages and pages drawn by a job.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../printing/PrintingFixture.h"
#include "Controls.h"
#include "Forms.h"
#include "Metafile.h"
#include "PictureCompare.h"
#include "QRPrntr.h"
#include "TestSupport.h"

// The statement raises AType with the message AText.
#define EXPECT_THROW_MSG(AStatement, AType, AText)                      \
  do {                                                                  \
    try {                                                               \
      AStatement;                                                       \
      ADD_FAILURE() << "nothing raised: " #AStatement;                  \
    } catch (const AType& e) {                                          \
      EXPECT_EQ(S8(e.Message()), std::string(AText)) << #AStatement;    \
    }                                                                   \
  } while (0)

// "P96": 96 pixels per inch, offsets 16 pixels (42 tenths of a
// millimetre), A4 at 794 x 1123, every field, papers 1 to 68.
inline TZvPrinterDestination ZvP96() {
  TZvPrinterDestination d = ZvPrinterDestination(u"P96", u"P96 Driver", u"LPT2:", DM_ALLFIELDS);
  d.DriverPath = u"/usr/lib/drivers/p96.so";
  d.OffsetX = d.OffsetY = 16;
  d.Papers.clear();
  for (int16_t c = 1; c <= 68; ++c) d.Papers.push_back(c);
  return d;
}

// A report as the printer reads it.
class TFakeReport : public TObject, public IQRPrinterReport {
 public:
  bool Exporting = false;
  bool UseStandard = false;
  int MemoryLimit = QRDefaultMemoryLimit;
  // The page in tenths of a millimetre; other units read it scaled.
  double Width = 2100, Length = 2970;
  TQRUnit Units = TQRUnit::MM;
  int UnitChanges = 0;
  bool QRExporting() const override { return Exporting; }
  bool QRUseStandardprinter() const override { return UseStandard; }
  int QRMemoryLimit() const override { return MemoryLimit; }
  TQRUnit QRPageUnits() const override { return Units; }
  void SetQRPageUnits(TQRUnit AUnits) override {
    Units = AUnits;
    ++UnitChanges;
  }
  double QRPageWidth() const override { return Units == TQRUnit::Native ? Width : Width / 10; }
  double QRPageLength() const override { return Units == TQRUnit::Native ? Length : Length / 10; }
};

using TQRMessages = std::vector<std::pair<uint32_t, int>>;

// A window keeping the printer's messages it receives.
class TQRRecordingClient : public TCustomControl {
 public:
  explicit TQRRecordingClient(TQRMessages* ASeen) : TCustomControl(nullptr), fSeen(ASeen) {}
  std::function<void(uint32_t, WPARAM)> OnMessage;
  void WndProc(TMessage& M) override {
    if (M.Msg >= WM_QR_PROGRESS && M.Msg <= WM_QR_CLOSEPREVIEW) {
      fSeen->emplace_back(M.Msg, static_cast<int>(M.WParam));
      if (OnMessage) OnMessage(M.Msg, M.WParam);
    }
    TCustomControl::WndProc(M);
  }

 private:
  TQRMessages* fSeen;
};

class TReportPrinterTest : public TPrintingTest {
 protected:
  void SetUp() override {
    TPrintingTest::SetUp();
    Backend.Printers = {ZvP96(), ZvP600(), ZvPDup()};
    Backend.DefaultName = u"P96";
    ThreadPrinter()->Refresh();
    ThreadPrinter()->TPrinter::SetPrinterIndex(-1);
  }
  void TearDown() override {
    Application()->ProcessMessages();
    TPrintingTest::TearDown();
  }
  // Selects the printer by device name.
  static void Select(const char16_t* ADevice) {
    auto& e = ThreadPrinter()->PrinterEntries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].Device == ADevice) ThreadPrinter()->TPrinter::SetPrinterIndex(static_cast<int>(i));
  }
  // A job of APages pages, each a frame and its number.
  static void RunJob(TQRPrinter& P, int APages) {
    P.BeginDoc();
    for (int i = 1; i <= APages; ++i) {
      P.NewPage();
      DrawPage(P, i);
    }
    P.EndDoc();
  }
  static void DrawPage(TQRPrinter& P, int ANumber) {
    TMetafileCanvas& c = *P.Canvas();
    c.Pen = TPen(clBlack, P.XSize(5));
    c.Brush.SetStyle(bsClear);
    c.Rectangle(Rect(P.XPos(100), P.YPos(100), P.XPos(2000), P.YPos(2870)));
    c.Font.SetName(u"Liberation Sans");
    c.Font.SetHeight(-P.YSize(60));
    c.TextOut(P.XPos(200), P.YPos(200), u"Strana " + IntToStr(ANumber));
  }
  // The bytes of stored page AIndex.
  static std::vector<uint8_t> PageBytes(TQRPrinter& P, int AIndex) {
    std::unique_ptr<TMetafile> m(P.GetPage(AIndex));
    return m ? m->Bytes() : std::vector<uint8_t>();
  }
  static std::string TempPath(const std::string& AName) {
    return ::testing::TempDir() + "olvar-qrp-test-" + std::to_string(::getpid()) + "-" + AName;
  }
};
