// Metafiles of our subset recorded and played (docs/contracts/printing.md,
// "The metafile subset"), and the record reader over them.
#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "Forms.h"
#include "Metafile.h"
#include "PictureCompare.h"
#include "TestSupport.h"
#include "uEMFUtils.h"

namespace {

// The same drawing calls on a canvas and on a metafile canvas.
void Text(TCanvas& C, int X, int Y, StringView T) { ZvTextOut(C, X, Y, T); }
void Text(TMetafileCanvas& C, int X, int Y, StringView T) { C.TextOut(X, Y, T); }
void Clip(TCanvas& C, const TRect& R) { C.Target()->IntersectClipRect(R); }
void Clip(TMetafileCanvas& C, const TRect& R) { C.IntersectClipRect(R); }
void Restore(TCanvas& C, int ASaved) { C.RestoreDC(ASaved); }
void Restore(TMetafileCanvas& C, int) { C.RestoreDC(-1); }
int Save(TCanvas& C) { return C.SaveDC(); }
int Save(TMetafileCanvas& C) {
  C.SaveDC();
  return 0;
}

TBitmap& Checker() {
  static TBitmap* b = [] {
    auto* bmp = new TBitmap(8, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 8; ++x) bmp->SetPixel(x, y, (x + y) % 2 ? clRed : clNavy);
    return bmp;
  }();
  return *b;
}

// A page of every kind of record, at K times its size.
template <class C>
void Scene(C& c, int K) {
  c.Pen = TPen(clBlack, K);
  c.MoveTo(10 * K, 10 * K);
  c.LineTo(200 * K, 20 * K);
  c.Brush.SetColor(clYellow);
  c.Rectangle(Rect(20 * K, 40 * K, 120 * K, 100 * K));
  c.Pen = TPen(clRed, K);
  c.Brush.SetColor(clAqua);
  c.Ellipse(Rect(140 * K, 40 * K, 240 * K, 100 * K));
  c.Brush.SetColor(clLime);
  c.RoundRect(Rect(20 * K, 110 * K, 120 * K, 170 * K), 20 * K, 20 * K);
  c.Pen = TPen(clGreen, K);
  c.Polygon({{150 * K, 110 * K}, {240 * K, 170 * K}, {140 * K, 170 * K}});
  c.Brush.SetStyle(bsClear);
  c.Font.SetName(u"Liberation Sans");
  c.Font.SetHeight(-14 * K);
  c.Font.SetColor(clMaroon);
  c.Font.SetOrientation(900);
  Text(c, 260 * K, 170 * K, u"Otočený");
  c.Font.SetOrientation(0);
  c.Font.SetColor(clBlack);
  Text(c, 20 * K, 180 * K, u"Hello AV");
  int saved = Save(c);
  Clip(c, Rect(150 * K, 180 * K, 200 * K, 220 * K));
  c.StretchDraw(Rect(140 * K, 175 * K, 220 * K, 235 * K), Checker());
  Restore(c, saved);
  c.Pen = TPen(clBlue, K);
  c.MoveTo(150 * K, 230 * K);
  c.LineTo(290 * K, 230 * K);
}

std::unique_ptr<TZvCanvas> Direct(int K) {
  auto canvas = std::make_unique<TZvCanvas>(300 * K, 240 * K, clWhite);
  TCanvas c(canvas.get());
  Scene(c, K);
  return canvas;
}

void Record(TMetafile& AMetafile) {
  AMetafile.SetWidth(300);
  AMetafile.SetHeight(240);
  TMetafileCanvas c(AMetafile, nullptr);
  Scene(c, 1);
}

std::unique_ptr<TZvCanvas> Played(const TMetafile& AMetafile, int K) {
  auto canvas = std::make_unique<TZvCanvas>(300 * K, 240 * K, clWhite);
  TCanvas c(canvas.get());
  PlayEnhMetaFile(c, AMetafile, Rect(0, 0, 300 * K, 240 * K));
  return canvas;
}

// Pixels differing by more than the channel tolerance.
int Differing(TZvCanvas& A, TZvCanvas& B, int AChannel) {
  int n = 0;
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x) {
      uint32_t a = A.PixelRow(y)[x], b = B.PixelRow(y)[x];
      for (int s = 0; s < 24; s += 8)
        if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > AChannel) {
          ++n;
          break;
        }
    }
  return n;
}

std::vector<uint32_t> Types(const TMetafile& AMetafile) {
  TMemoryStream stream;
  AMetafile.SaveToStream(stream);
  TEMRReader reader(&stream);
  auto e = reader.GetEnumerator();
  std::vector<uint32_t> types;
  while (e->MoveNext()) {
    EXPECT_EQ(e->Current().size() % 4, 0u) << "record " << types.size();
    types.push_back(e->CurrentType());
  }
  return types;
}

TEST(Metafile, PlaysBackAsDrawnAndScaled) {
  TMetafile m;
  Record(m);
  EXPECT_EQ(m.Width(), 300);
  EXPECT_EQ(m.Height(), 240);
  auto direct = Direct(1);
  auto played = Played(m, 1);
  // Nothing between: the same pixels; the rotated text really drew.
  EXPECT_EQ(Differing(*direct, *played, 0), 0);
  TZvCanvas blank(300, 240, clWhite);
  EXPECT_GT(Differing(*direct, blank, 0), 1000);
  int turned = 0;
  for (int y = 100; y < 170; ++y)
    for (int x = 255; x < 280; ++x) turned += direct->PixelRow(y)[x] != 0xFFFFFF;
  EXPECT_GT(turned, 30) << "the turned text stands above its point";
  auto direct2 = Direct(2);
  auto played2 = Played(m, 2);
  EXPECT_LE(Differing(*direct2, *played2, TZvPictureTolerance{}.Channel), 20);
}

TEST(Metafile, RecordsOfTheSubset) {
  TMetafile m;
  Record(m);
  std::vector<uint32_t> types = Types(m);
  ASSERT_GE(types.size(), 2u);
  EXPECT_EQ(types.front(), EMR_HEADER);
  EXPECT_EQ(types.back(), EMR_EOF);
  std::map<uint32_t, int> count;
  for (uint32_t t : types) ++count[t];
  for (uint32_t t : {EMR_CREATEPEN, EMR_CREATEBRUSHINDIRECT, EMR_EXTCREATEFONTINDIRECTW, EMR_SELECTOBJECT,
                     EMR_DELETEOBJECT, EMR_MOVETOEX, EMR_LINETO, EMR_RECTANGLE, EMR_ELLIPSE, EMR_ROUNDRECT,
                     EMR_POLYGON16, EMR_EXTTEXTOUTW, EMR_SETTEXTCOLOR, EMR_SETBKMODE, EMR_SAVEDC,
                     EMR_INTERSECTCLIPRECT, EMR_STRETCHDIBITS, EMR_RESTOREDC})
    EXPECT_GT(count[t], 0) << "type " << t;
  EXPECT_EQ(count[EMR_EXTTEXTOUTW], 2);
  // The header: signature, byte count, device size at 72 and 80.
  const std::vector<uint8_t>& b = m.Bytes();
  auto at = [&](size_t AOffset) {
    uint32_t v;
    std::memcpy(&v, b.data() + AOffset, 4);
    return v;
  };
  EXPECT_EQ(at(40), uint32_t(ENHMETA_SIGNATURE));
  EXPECT_EQ(at(48), b.size());
  EXPECT_EQ(at(52), types.size());
  EXPECT_EQ(int(at(72)), Screen()->Width());
  EXPECT_EQ(int(at(76)), Screen()->Height());
  EXPECT_EQ(int(at(80)), GetDeviceCaps(nullptr, HORZSIZE));
  // Each text record carries one advance a character.
  EnumEnhMetaFile(m, [&](const uint8_t* R, uint32_t ASize) {
    uint32_t type, n, offDx;
    std::memcpy(&type, R, 4);
    if (type != EMR_EXTTEXTOUTW) return true;
    std::memcpy(&n, R + 44, 4);
    std::memcpy(&offDx, R + 72, 4);
    EXPECT_EQ(ASize, offDx + 4 * n);
    EXPECT_TRUE(n == 7 || n == 8);
    return true;
  });
  // A metafile survives its stream; damaged bytes are refused.
  TMemoryStream s;
  m.SaveToStream(s);
  s.SetPosition(0);
  TMetafile again;
  again.LoadFromStream(s);
  EXPECT_EQ(again.Bytes(), m.Bytes());
  EXPECT_EQ(again.Width(), 300);
  std::vector<uint8_t> broken = m.Bytes();
  broken[88 + 4] = 6;  // the second record's size: no multiple of 4
  EXPECT_THROW(again.SetBytes(broken), EInvalidGraphic);
  EXPECT_THROW(again.SetBytes({}), EInvalidGraphic);
}

TEST(Metafile, DeviceCallsOfText) {
  TFont f;
  f.SetName(u"Liberation Sans");
  f.SetHeight(-40);
  // The fixed metrics kern nothing.
  EXPECT_EQ(GetKerningPairs(f, 0, nullptr), 0);
  {
    TZvPictureFonts fonts;
    int n = GetKerningPairs(f, 0, nullptr);
    ASSERT_GT(n, 0);
    std::vector<KERNINGPAIR> pairs(n);
    EXPECT_EQ(GetKerningPairs(f, n, pairs.data()), n);
    bool av = false;
    for (auto& p : pairs) av |= p.wFirst == u'A' && p.wSecond == u'V' && p.iKernAmount < 0;
    EXPECT_TRUE(av);
  }
  TZvCanvas dc(10, 10);
  TSize size;
  EXPECT_TRUE(GetTextExtentPoint32W(&dc, u"abc", 3, &size));
  EXPECT_EQ(size.cx, dc.TextExtent(u"abc").cx);
  EXPECT_EQ(SetGraphicsMode(&dc, GM_COMPATIBLE), GM_COMPATIBLE);
  EXPECT_EQ(SetGraphicsMode(&dc, GM_ADVANCED), 0);
  EXPECT_EQ(SetMapMode(&dc, MM_TEXT), MM_TEXT);
  EXPECT_EQ(SetMapMode(&dc, 8), 0);
}

// Character spacing: a text whose advances differ from the font's own (a
// kerned pair of fine printing) puts each character where its advances
// say; the font's own advances draw the text as a whole text does.
TEST(Metafile, TextsTakeTheirCharacterSpacing) {
  TZvPictureFonts fonts;
  TFont f;
  f.SetName(u"Liberation Sans");
  f.SetHeight(-40);
  const int a = ZvTextMetrics().TextWidth(f, u"A"), av = ZvTextMetrics().TextWidth(f, u"AV");
  // The ink columns, leftmost and rightmost, of "AV" played from a
  // metafile with the given advances (none: the plain text call).
  // The ink columns, leftmost and rightmost, of a text played from a
  // metafile at X with the given advances (none: the plain text call).
  auto ink = [&](int X, const UnicodeString& AText, const std::vector<int>* ADx, TZvCanvas& APage) {
    TMetafile m;
    m.SetWidth(200);
    m.SetHeight(80);
    {
      TMetafileCanvas c(m, nullptr);
      c.Font = f;
      c.Brush.SetStyle(bsClear);
      if (ADx) c.ExtTextOut(X, 10, AText, ADx);
      else c.TextOut(X, 10, AText);
    }
    TCanvas canvas(&APage);
    PlayEnhMetaFile(canvas, m, Rect(0, 0, 200, 80));
    int from = APage.Width(), to = -1;
    for (int x = 0; x < APage.Width(); ++x)
      for (int y = 0; y < APage.Height(); ++y)
        if (canvas.Pixel(x, y) != clWhite) {
          from = std::min(from, x);
          to = std::max(to, x);
        }
    return std::make_pair(from, to);
  };
  TZvCanvas plain(200, 80, clWhite), natural(200, 80, clWhite);
  const auto p = ink(10, u"AV", nullptr, plain);
  const std::vector<int> own{a, av - a};
  EXPECT_EQ(ink(10, u"AV", &own, natural), p);
  TCanvas pc(&plain), nc(&natural);
  bool same = true;
  for (int x = 0; x < 200; ++x)
    for (int y = 0; y < 80; ++y) same = same && pc.Pixel(x, y) == nc.Pixel(x, y);
  EXPECT_TRUE(same);
  // The V stands where the first advance puts it, as a V drawn there
  // alone; the A stays.
  for (int shift : {-6, 12}) {
    TZvCanvas spaced(200, 80, clWhite), alone(200, 80, clWhite);
    const std::vector<int> dx{a + shift, av - a};
    const auto v = ink(10 + a + shift, u"V", nullptr, alone);
    EXPECT_EQ(ink(10, u"AV", &dx, spaced), std::make_pair(p.first, v.second)) << shift;
  }
  // Advances far past any page, as a metafile's bytes may say: the first
  // character stays, the others fall off the page.
  TZvCanvas far(200, 80, clWhite), first(200, 80, clWhite);
  const std::vector<int> huge{INT_MAX, INT_MAX, INT_MIN};
  EXPECT_EQ(ink(10, u"AVA", &huge, far), ink(10, u"A", nullptr, first));
}

TEST(Metafile, PagePicture) {
  TZvPictureFonts fonts;
  TMetafile m;
  Record(m);
  TZvCanvas page(794, 1123, clWhite);
  TCanvas c(&page);
  PlayEnhMetaFile(c, m, Rect(40, 60, 754, 631));
  EXPECT_TRUE(ZvPictureMatches(page, "tests/printing/data/metafile-page.png"));
}

// ---------------------------------------------------------------------------
// The record reader

std::vector<uint8_t> RecordBytes(uint32_t AType, uint32_t ASize, size_t ABody) {
  std::vector<uint8_t> r(8 + ABody, 0);
  std::memcpy(r.data(), &AType, 4);
  std::memcpy(r.data() + 4, &ASize, 4);
  return r;
}

std::string ReadAll(std::vector<uint8_t> ABytes, std::vector<uint32_t>& ATypes) {
  TMemoryStream s(std::move(ABytes));
  try {
    TEMRReader reader(&s);
    auto e = reader.GetEnumerator();
    while (e->MoveNext()) ATypes.push_back(e->CurrentType());
    return "";
  } catch (const Exception& e) {
    return S8(e.Message());
  }
}

TEST(EmrReader, MalformedStreams) {
  std::vector<uint32_t> types;
  EXPECT_EQ(ReadAll({}, types), "Is not EMR stream - unexpected length less then 8");
  {
    TMemoryStream s(TBytes(16, 0));
    s.SetPosition(4);
    try {
      TEMREnumerator e(&s);
      FAIL();
    } catch (const Exception& e) {
      EXPECT_EQ(S8(e.Message()), "EMR stream position must be zero when start enumerationg");
    }
  }
  // A truncated last record: the earlier ones first.
  std::vector<uint8_t> bytes = RecordBytes(1, 12, 4);
  std::vector<uint8_t> second = RecordBytes(14, 20, 12);
  std::vector<uint8_t> third = RecordBytes(70, 40, 4);
  for (auto* r : {&second, &third}) bytes.insert(bytes.end(), r->begin(), r->end());
  EXPECT_EQ(ReadAll(bytes, types), "Invalid EMR stream - unable to read record body");
  EXPECT_EQ(types, (std::vector<uint32_t>{1, 14}));
  for (uint32_t size : {4u, 10u, 0u, 0xFFFFFFF8u}) {
    types.clear();
    EXPECT_EQ(ReadAll(RecordBytes(1, size, 8), types), "Invalid EMR stream - unable to read record body") << size;
    EXPECT_TRUE(types.empty());
  }
  types.clear();
  std::vector<uint8_t> headTail = RecordBytes(1, 8, 0);
  headTail.insert(headTail.end(), {1, 2, 3});
  EXPECT_EQ(ReadAll(headTail, types), "Invalid EMR stream - unable to read record header");
  EXPECT_EQ(types.size(), 1u);
}

TEST(EmrReader, ResolutionOfTheScreenAndOfAPrinter) {
  TEMFResolutionHeader screen = CFxEMFUtils::GetResolution(nullptr);
  EXPECT_EQ(screen.szlDevice[0], Screen()->Width());
  EXPECT_EQ(screen.szlDevice[1], Screen()->Height());
  EXPECT_EQ(screen.szlMillimeters[0], MulDiv(Screen()->Width(), 254, Screen()->PixelsPerInch() * 10));
  EXPECT_EQ(screen.szlMillimeters[1], MulDiv(Screen()->Height(), 254, Screen()->PixelsPerInch() * 10));
  TZvCanvas dc(1, 1);
  ZvRegisterDeviceCaps(&dc, TZvDeviceCaps{600, 600, 4961, 7016, 50, 50});
  TEMFResolutionHeader printer = CFxEMFUtils::GetResolution(&dc);
  ZvUnregisterDeviceCaps(&dc);
  EXPECT_EQ(printer.szlDevice[0], 4861);
  EXPECT_EQ(printer.szlDevice[1], 6916);
  EXPECT_EQ(printer.szlMillimeters[0], 206);  // 4861 / 600 * 25.4
  EXPECT_EQ(printer.szlMillimeters[1], 293);
}

}  // namespace
