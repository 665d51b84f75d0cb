// The symbol controls' tests: barcode and QR controls on a detail band of
// a report over a memory table, the page's drawing read back record by
// record, QR bitmaps read back by their module grid.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../report_text/ReportTextFixture.h"
#include "Metafile.h"
#include "QRBarCode.h"
#include "QRCtrlsQRCode.h"
#include "iZRLGuids.h"
#include "uMixFunc.h"
#include "uQuricol.h"
#include "uZALZint.h"

// One drawing record of a page: its type and its 32-bit words after the
// head; a bitmap's pixels (top-down) when it is one.
struct TSymRecord {
  uint32_t Type = 0;
  std::vector<int32_t> V;
  int BmpWidth = 0, BmpHeight = 0;
  std::vector<uint32_t> Pixels;
  TRect Box() const { return Rect(V[0], V[1], V[2], V[3]); }
  // A bitmap's destination.
  TRect Dest() const { return Rect(V[4], V[5], V[4] + V[16], V[5] + V[17]); }
  bool Dark(int X, int Y) const { return (Pixels[static_cast<size_t>(Y) * BmpWidth + X] & 0xFFFFFF) == 0; }
};

inline std::vector<TSymRecord> ZvSymRecords(const TMetafile& APage) {
  std::vector<TSymRecord> out;
  EnumEnhMetaFile(APage, [&](const uint8_t* R, uint32_t ASize) {
    TSymRecord rec;
    memcpy(&rec.Type, R, 4);
    const uint32_t words = std::min<uint32_t>((ASize - 8) / 4, 18);
    rec.V.resize(18);
    memcpy(rec.V.data(), R + 8, words * 4);
    if (rec.Type == EMR_STRETCHDIBITS) {
      rec.BmpWidth = rec.V[8];
      rec.BmpHeight = rec.V[9];
      const uint8_t* bits = R + rec.V[12];
      rec.Pixels.resize(static_cast<size_t>(rec.BmpWidth) * rec.BmpHeight);
      for (int y = 0; y < rec.BmpHeight; ++y)  // bottom-up in the record
        memcpy(&rec.Pixels[static_cast<size_t>(rec.BmpHeight - 1 - y) * rec.BmpWidth],
               bits + static_cast<size_t>(y) * rec.BmpWidth * 4, static_cast<size_t>(rec.BmpWidth) * 4);
    }
    out.push_back(std::move(rec));
    return true;
  });
  return out;
}

// Whether the bitmap holds the QR symbol of the text: one sample in the
// middle of each 10-pixel module against zint's matrix (level L).
inline bool ZvSymHoldsQR(const TSymRecord& ABitmap, const UnicodeString& AText) {
  TZALZintMatrix m = TZALZintSymbol::EncodeQR(AText, 1);
  if (ABitmap.BmpWidth != m.Width * 10 || ABitmap.BmpHeight != m.Rows * 10) return false;
  for (int r = 0; r < m.Rows; ++r)
    for (int c = 0; c < m.Width; ++c)
      if (ABitmap.Dark(c * 10 + 5, r * 10 + 5) != m.Dark(r, c)) return false;
  return true;
}

class TSymbolTest : public TReportTextTest {
 protected:
  void SetUp() override {
    TReportTextTest::SetUp();
    QRBarCodeInitialization();
    QRQRCodeInitialization();
    if (!GetClass(u"TDataSource")) {
      TZvClassBuilder<TDataSource>(u"TDataSource", ZvClassInfo<TComponent>())
          .Owned()
          .ObjectProp<TDataSet>(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
      RegisterClass(ZvClassInfo<TDataSource>());
    }
    if (!GetClass(u"TRxMemoryData")) {
      TZvClassBuilder<TRxMemoryData>(u"TRxMemoryData", ZvClassInfo<TDataSet>()).Owned();
      RegisterClass(ZvClassInfo<TRxMemoryData>());
    }
    Detail = Band(u"Detail1", rbDetail, 30);
  }
  void TearDown() override {
    CFxQuricol::SetLibraryAvailable(true);
    TReportTextTest::TearDown();
  }
  // A control on the detail band at (ALeft, 10) tenths of a millimetre.
  template <class T>
  T* Place(double ALeft, double AWidth, double AHeight) {
    auto* c = new T(Form.get());
    c->SetParent(Detail);
    c->Size()->SetUnits(TQRUnit::Native);
    c->Size()->SetLeft(ALeft);
    c->Size()->SetTop(10);
    c->Size()->SetWidth(AWidth);
    c->Size()->SetHeight(AHeight);
    return c;
  }
  // Where a control of the first detail prints, in printer pixels.
  TRect Printed(TQRPrintable* AControl) {
    const double l = Rep->Page()->Native(TQRPage::ixLeftMargin) + AControl->Size()->Native(TQRPrintableSize::ixLeft);
    const double t = Rep->Page()->Native(TQRPage::ixTopMargin) + AControl->Size()->Native(TQRPrintableSize::ixTop);
    return Rect(Printer->XPos(l), Printer->YPos(t),
                Printer->XPos(l + AControl->Size()->Native(TQRPrintableSize::ixWidth)),
                Printer->YPos(t + AControl->Size()->Native(TQRPrintableSize::ixHeight)));
  }
  std::vector<TSymRecord> Page(int ANumber = 1) {
    std::unique_ptr<TMetafile> page(Printer->GetPage(ANumber));
    return page ? ZvSymRecords(*page) : std::vector<TSymRecord>{};
  }
  // Records of a type lying within the rectangle.
  static std::vector<TSymRecord> Inside(const std::vector<TSymRecord>& ARecords, uint32_t AType, const TRect& R) {
    std::vector<TSymRecord> out;
    for (const TSymRecord& r : ARecords) {
      if (r.Type != AType) continue;
      TRect b = AType == EMR_STRETCHDIBITS ? r.Dest() : r.Box();
      if (AType == EMR_LINETO || AType == EMR_MOVETOEX) b = Rect(r.V[0], r.V[1], r.V[0], r.V[1]);
      if (b.Left >= R.Left && b.Top >= R.Top && b.Right <= R.Right && b.Bottom <= R.Bottom) out.push_back(r);
    }
    return out;
  }
  // The rectangles a barcode of the type and text draws into R (the same
  // geometry as the control's printing), as "l,t,r,b".
  static std::vector<std::string> SymbolRects(TBarcodeType ATyp, const UnicodeString& AText, const TRect& R,
                                              double AModul = 0) {
    TAsBarcode b(nullptr);
    b.SetTyp(ATyp);
    b.SetLeft(R.Left);
    b.SetTop(R.Top);
    b.SetWidth(R.Width());
    b.SetHeight(R.Height());
    b.SetText(AText);
    if (AModul > 0) b.SetModul(AModul);
    else b.FitModulToText();
    TMetafile m;
    {
      TMetafileCanvas c(m, nullptr);
      b.DrawBarcode(c);
    }
    return RectsOf(ZvSymRecords(m), Rect(-100000, -100000, 100000, 100000));
  }
  static std::vector<std::string> RectsOf(const std::vector<TSymRecord>& ARecords, const TRect& R) {
    std::vector<std::string> out;
    for (const TSymRecord& r : Inside(ARecords, EMR_RECTANGLE, R))
      out.push_back(std::to_string(r.V[0]) + "," + std::to_string(r.V[1]) + "," + std::to_string(r.V[2]) + "," +
                    std::to_string(r.V[3]));
    return out;
  }
  // A business object in the channel behind MAIN.<AField>'s identifiers.
  IRef<TTestReportObject> ChannelObject(const UnicodeString& AField, const UnicodeString& AOID) {
    const TGUID cls{0xAAAA0091, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
    auto obj = MakeObj<TTestReportObject>();
    Space->Objects[AOID] = IRef<IZvBusinessObject>(obj);
    TStringList classes;
    classes.Add(u"MAIN." + AField + u"=" + ZRLGuid::Pack(cls));
    Channels->ChannelByID(ChannelID)->ObjectManager()->SetFieldClasses(classes);
    return obj;
  }
  TQRCustomBand* Detail = nullptr;
};
