// Pictures found at run time: placement, pictures of expressions (Base64
// multi-format text, addresses of a local server, files) and of data (blobs
// and object paths), on printed pages and on the design surface.
#include <unistd.h>

#include <fstream>

#include "../http/TestHttpServer.h"
#include "../report_text/ReportTextFixture.h"
#include "FileSupport.h"
#include "Filer.h"
#include "ZCLGraphic.h"
#include "iDataSetPrepared.h"
#include "iZCLGraphic.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZRLTypeCasts.h"
#include "uRepChnl.h"

namespace {

// A bitmap of one colour with a marked top-left pixel.
TBitmap Plain(int AWidth, int AHeight, TColor AColor) {
  TBitmap b(AWidth, AHeight);
  for (int y = 0; y < AHeight; ++y)
    for (int x = 0; x < AWidth; ++x) b.SetPixel(x, y, AColor);
  // The marker tells the top row from the others, and leaves pixel (1, 0) in the plain colour.
  // DrawnColours reads that pixel, so a picture has to be at least 2 pixels wide.
  b.SetPixel(0, 0, clBlack);
  return b;
}

// The picture's file bytes in a format ("png", "bmp").
std::string FileBytes(const TBitmap& ABitmap, const char16_t* AFormat) {
  TMemoryStream s;
  TPicture::FindFormat(AFormat)->Save(s, ABitmap);
  return std::string(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// The framework's multi-format stream of a PNG, in Base64.
UnicodeString MultiFormatText(const TBitmap& ABitmap) {
  const std::string png = FileBytes(ABitmap, u"png");
  TMemoryStream bytes(TBytes(png.begin(), png.end()));
  // Declared before the picture that is given its pointer, so it is destroyed after that picture.
  std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(&bytes, true));
  TPicture p;
  p.SetGraphic(g.get());
  TMemoryStream out;
  ZCLMultiFormatImage::SaveToStream(&p, &out);
  return ZRLBase64::EncodeBase64(&out);
}

// The first pixel colour of every bitmap drawn on the page, in order.
std::vector<uint32_t> DrawnColours(const TMetafile& APage) {
  std::vector<uint32_t> out;
  EnumEnhMetaFile(APage, [&](const uint8_t* R, uint32_t ASize) {
    uint32_t type;
    memcpy(&type, R, 4);
    // 80 bytes of fixed record, a 40-byte bitmap header and one 4-byte pixel make 124; a shorter
    // record has no second pixel to read.
    if (type == EMR_STRETCHDIBITS && ASize > 124) {
      // Bottom-up rows: the last row of the bits is the picture's top; its
      // second pixel is the picture's colour.
      uint32_t offBits, cbBits, w, pixel;
      memcpy(&offBits, R + 56, 4);
      memcpy(&cbBits, R + 60, 4);
      memcpy(&w, R + 80 + 4, 4);
      // For 8 x 8 pixels of 4 bytes the bits take 256 bytes and a row 32, so the offset in the
      // bits is 256 - 32 + 4 = 228: the last stored row, second pixel. This holds for 32-bit
      // bitmaps only.
      memcpy(&pixel, R + offBits + cbBits - w * 4 + 4, 4);
      // The fourth byte of a pixel is no part of the colour and is masked off.
      out.push_back(pixel & 0xFFFFFF);
    }
    return true;
  });
  return out;
}

class TMultiFormatImageTest : public TReportTextTest {
 protected:
  void SetUp() override {
    TReportTextTest::SetUp();
    Pics = new TRxMemoryData(Form.get());
    Pics->SetName(u"PICS");
    Pics->FieldDefs().Add(u"NAME", ftWideString, 250);
    Pics->FieldDefs().Add(u"PHOTO", ftBlob);
    Pics->Open();
    Detail = Band(u"Detail1", rbDetail, 30);
  }
  // A record: the text and the blob's bytes.
  void Add(const UnicodeString& AName, const std::string& APhoto = {}) {
    Pics->Append();
    Pics->FieldByName(u"NAME")->SetAsString(AName);
    // Without bytes the blob field is left unset, which is how a record without a picture is made.
    if (!APhoto.empty())
      static_cast<TBlobField*>(Pics->FieldByName(u"PHOTO"))->SetAsBytes(TBytes(APhoto.begin(), APhoto.end()));
    Pics->Post();
  }
  template <class T>
  T* Picture(double ALeft = 10, double AWidth = 20, double AHeight = 20) {
    auto* p = new T(Form.get());
    p->SetParent(Detail);
    // The unit is chosen first because the numbers that follow are millimetres; set afterwards,
    // they would be taken in the unit the control had before.
    p->Size()->SetUnits(TQRUnit::MM);
    p->Size()->SetLeft(ALeft);
    p->Size()->SetTop(2);
    p->Size()->SetWidth(AWidth);
    p->Size()->SetHeight(AHeight);
    return p;
  }
  TQRMultiFormatImage* FromExpression(const UnicodeString& AExpression) {
    auto* p = Picture<TQRMultiFormatImage>();
    // The counter gives each picture on the form a name of its own, as components of one owner may
    // not share one.
    p->SetName(u"Img" + IntToStr(++fCount));
    p->SetStretch(true);
    p->SetPictureExpression(AExpression);
    p->SetReportChannel(ChannelID);
    return p;
  }
  // The run over the records; the pages' drawn colours, page by page.
  std::vector<uint32_t> Colours() {
    // Adding records leaves the cursor on the last one, so the run has to be started from the
    // first.
    Pics->First();
    Rep->SetDataSet(Pics);
    Run();
    std::vector<uint32_t> out;
    // Printer pages count from 1, and each one fetched is owned and freed here.
    for (int i = 1; i <= Printer->PageCount(); ++i) {
      std::unique_ptr<TMetafile> page(Printer->GetPage(i));
      for (uint32_t c : DrawnColours(*page)) out.push_back(c);
    }
    return out;
  }
  static UnicodeString Quoted(const UnicodeString& AText) { return u"'" + AText + u"'"; }
  // Written as a bitmap pixel reads, with red in the high byte. A TColor has red in the low byte,
  // so these can't be compared with clRed or clBlue directly.
  static constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kLime = 0x00FF00;
  TRxMemoryData* Pics = nullptr;
  TQRCustomBand* Detail = nullptr;

 private:
  int fCount = 0;
};

TEST_F(TMultiFormatImageTest, KeepingTheAspectRatio) {
  struct TCase {
    int PicW, PicH;
    bool Stretch, Keep, Center;
    TRect Expected;
  };
  // The target is 100 x 100 in every case. A 200 x 100 picture is scaled by a half to 100 x 50,
  // and centring moves it down by (100 - 50) / 2 = 25; a 100 x 200 one becomes 50 wide and moves
  // right by 25.
  const TCase cases[] = {
      {200, 100, true, true, true, Rect(0, 25, 100, 75)},   // wide: full width, centred
      {200, 100, true, true, false, Rect(0, 0, 100, 50)},   // not centred: at the top
      {100, 200, true, true, true, Rect(25, 0, 75, 100)},   // tall: full height
      {100, 100, true, true, true, Rect(0, 0, 100, 100)},   // equal ratios keep the rectangle
      {200, 100, false, true, true, Rect(0, 0, 100, 100)},  // without Stretch nothing changes
      {200, 100, true, false, true, Rect(0, 0, 100, 100)},
  };
  for (const TCase& c : cases) {
    auto* p = Picture<TQRMultiFormatImage>();
    TBitmap b(c.PicW, c.PicH);
    p->Picture()->SetGraphic(&b);
    p->SetStretch(c.Stretch);
    p->SetKeepAspectRatio(c.Keep);
    p->SetCenter(c.Center);
    EXPECT_EQ(p->ComputeKeepAspectRatio(Rect(0, 0, 100, 100)), c.Expected) << c.PicW << "x" << c.PicH;
  }
  auto* p = Picture<TQRMultiFormatImage>();
  TBitmap b(100, 100);
  p->Picture()->SetGraphic(&b);
  p->SetStretch(true);
  p->SetKeepAspectRatio(true);
  // A target that doesn't start at zero: 50 x 50 for a square picture, so its own offset must come
  // back unchanged.
  EXPECT_EQ(p->ComputeKeepAspectRatio(Rect(10, 20, 60, 70)), Rect(10, 20, 60, 70));
}

TEST_F(TMultiFormatImageTest, NaturalSizeIsClippedToTheControlOrToThePicture) {
  TBitmap b = Plain(96, 48, clRed);
  // At 96 dpi the picture is 25.4 mm wide and 12.7 mm high, so it is wider than the 10 mm control
  // but lower than its 30 mm.
  auto* clipped = Picture<TQRMultiFormatImage>(10, 10, 30);
  clipped->SetCenter(false);
  clipped->Picture()->SetGraphic(&b);
  auto* sized = Picture<TQRMultiFormatImage>(60, 10, 30);
  sized->SetCenter(false);
  sized->Picture()->SetGraphic(&b);
  sized->SetAutoSize(true);
  Add(u"");
  // Run for its pages only; the colours it returns are not needed.
  Colours();
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  const double f = Printer->XFactor();
  // Sizes in tenths of a millimetre: 96 pixels are one inch, 254 tenths, and 48 pixels are 127.
  const int w = QRRound(254 * f), h = QRRound(127 * f);
  auto bits = QRRecords(*page, EMR_STRETCHDIBITS);
  ASSERT_EQ(bits.size(), 2u);
  // The values follow the record's 8-byte header, so index 16 is the target width and 17 the
  // target height. The first picture is drawn in full size and only the clip cuts it.
  EXPECT_EQ(bits[0][16], w);
  EXPECT_EQ(bits[0][17], h);
  auto clips = QRRecords(*page, EMR_INTERSECTCLIPRECT);
  ASSERT_EQ(clips.size(), 2u);
  // The control's place in tenths of a millimetre from the margins: left 10 mm is 100 and top 2 mm
  // is 20. Its far edges are then 100 + 100 = 200 and 20 + 300 = 320.
  const int x = Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 100);
  const int y = Printer->YPos(Rep->Page()->Native(TQRPage::ixTopMargin) + 20);
  EXPECT_EQ(clips[0], (std::vector<int32_t>{x, y, Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 200),
                                            Printer->YPos(Rep->Page()->Native(TQRPage::ixTopMargin) + 320)}));
  const int x2 = Printer->XPos(Rep->Page()->Native(TQRPage::ixLeftMargin) + 600);
  // With AutoSize the clip takes the size of the picture, so the control's 10 mm no longer cut it.
  EXPECT_EQ(clips[1], (std::vector<int32_t>{x2, y, x2 + w, y + h}));
}

TEST_F(TMultiFormatImageTest, ExpressionsNameAPictureInBase64AFileOrNothing) {
  TTempFolder dir("olvar-pictures");
  const std::string file = dir.Path() + "blue.png";
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the report reads it.
  std::ofstream(file, std::ios::binary) << FileBytes(Plain(8, 8, clBlue), u"png");
  // Each record its own picture: Base64, a file, nothing, a missing file.
  Add(MultiFormatText(Plain(8, 8, clRed)));
  Add(U16(file));
  Add(u"");
  Add(U16(dir.Path() + "missing.png"));
  Add(u"x");
  TQRMultiFormatImage* image = FromExpression(u"PICS.NAME");
  FromExpression(u"12");   // an integer: no text, no picture, no entry
  FromExpression(u"1;2");  // the first part only, logged once
  std::vector<uint32_t> colours = Colours();
  // "1;2" prints the picture of "1": none.
  EXPECT_EQ(colours, (std::vector<uint32_t>{kRed, kBlue}));
  // The picture of the last print is emptied after it.
  EXPECT_EQ(image->Picture()->Graphic(), nullptr);
  EXPECT_FALSE(image->PictureLoaded());
  std::vector<std::string> log = ErrorLog();
  const std::string prefix = "Obrázek není možné načíst (Obrázek, Detail (Detail1)):\r\n";
  // One entry for "1;2" and one each for the missing file and "x". The empty text and the integer
  // print nothing and log nothing.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0], "Chyba ve výrazu (Obrázek, Detail (Detail1)):\r\n1;2");
  for (const std::string& name : {dir.Path() + "missing.png", std::string("x")}) {
    const auto it = std::find_if(log.begin(), log.end(), [&](const std::string& l) {
      // Besides the opening and the name there must be some text between them, the reason. Its
      // wording is checked in the next test.
      return l.rfind(prefix, 0) == 0 && l.size() > prefix.size() + name.size() + 2 &&
             l.compare(l.size() - name.size() - 2, std::string::npos, "\r\n" + name) == 0;
    });
    EXPECT_NE(it, log.end()) << name;
  }
}

TEST_F(TMultiFormatImageTest, AFileThatGivesNoPictureIsToldWhyInCzech) {
  TTempFolder dir("olvar-pictures");
  // A PNG has an 8-byte signature and a 25-byte header chunk, 33 bytes together. Cut at 40, it is
  // still recognisable as a PNG but has no pixels.
  std::ofstream(dir.Path() + "cut.png", std::ios::binary) << FileBytes(Plain(8, 8, clRed), u"png").substr(0, 40);
  std::ofstream(dir.Path() + "note.txt", std::ios::binary) << "text";
  const std::string big = dir.Path() + "big.png";
  std::ofstream(big, std::ios::binary).close();
  // Extending the empty file puts it one byte over the limit without writing its contents.
  ASSERT_EQ(::truncate(big.c_str(), TQRMultiFormatImage::kMaxPictureBytes + 1), 0);
  const struct {
    std::string Name, Why;
  } cases[] = {
      {dir.Path() + "missing.png", "Soubor nebo složka neexistuje."},
      {dir.Path() + "cut.png", "Data nejsou obrázek podporovaného formátu, nebo jsou poškozená."},
      {dir.Path() + "note.txt", "Data nejsou obrázek podporovaného formátu, nebo jsou poškozená."},
      {dir.Path(), "Cesta vede na složku, ne na soubor."},
      {big, "Soubor je větší než 20971520 bajtů."},
  };
  for (const auto& c : cases) Add(U16(c.Name));
  FromExpression(u"PICS.NAME");
  EXPECT_EQ(Colours(), std::vector<uint32_t>{});
  std::vector<std::string> expected;
  for (const auto& c : cases)
    expected.push_back("Obrázek není možné načíst (Obrázek, Detail (Detail1)):\r\n" + c.Why + "\r\n" + c.Name);
  // The whole log is compared, so there must be exactly one entry for each record, in the order of
  // the records.
  EXPECT_EQ(ErrorLog(), expected);
}

TEST_F(TMultiFormatImageTest, AddressesOfALocalServer) {
  TTestHttpServer server;
  const std::string png = FileBytes(Plain(8, 8, clLime), u"png");
  // The first three addresses give the same valid PNG and differ only in the declared type. A
  // parameter after image/png does no harm, while text/html gives neither a picture nor an entry.
  server.SetBody("/lower.png", "image/png", png);
  server.SetBody("/params.png", "image/png; charset=x", png);
  server.SetBody("/page.html", "text/html", png);
  // A redirect from the server to a local file must end as a reported failure, not as a read of
  // that file.
  server.SetRedirect("/to-file", 302, "file:///etc/passwd");
  server.SetBody("/huge.png", "image/png", std::string(TQRMultiFormatImage::kMaxPictureBytes + 1, 'x'));
  server.SetBody("/cut.png", "image/png", png.substr(0, 40));
  server.SetCode("/missing.png", 404);
  for (const char* path : {"/lower.png", "/params.png", "/page.html", "/to-file", "/huge.png", "/cut.png"})
    Add(U16(server.Url(path)));
  const std::string missing = server.Url("/missing.png");
  Add(U16(missing.substr(0, 7) + "jan:tajne@" + missing.substr(7)));
  FromExpression(u"PICS.NAME");
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kLime, kLime}));
  // One download a print.
  EXPECT_EQ(server.Requests().size(), 7u);
  std::vector<std::string> log = ErrorLog();
  ASSERT_EQ(log.size(), 4u);
  // The user reads why in Czech, and never the password of the address.
  const std::string prefix = "Obrázek není možné načíst (Obrázek, Detail (Detail1)):\r\n";
  EXPECT_EQ(log[2], prefix + "Data nejsou obrázek podporovaného formátu, nebo jsou poškozená.\r\n" + server.Url("/cut.png"));
  EXPECT_EQ(log[3].substr(log[3].find(":\r\n") + 3), "Server odpověděl chybou HTTP 404.\r\n" + missing);
  // For the redirect and the oversized body only the opening and the address are checked; the
  // reason between them is left open.
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(log[i].rfind(prefix, 0), 0u) << log[i];
    const std::string url = server.Url(i == 0 ? "/to-file" : "/huge.png");
    EXPECT_EQ(log[i].substr(log[i].size() - url.size() - 2), "\r\n" + url);
  }
}

TEST_F(TMultiFormatImageTest, AProtectedValueEmptiesThePictureAndReportsIt) {
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  obj->Add(u"SECRET", dtString, MultiFormatText(Plain(8, 8, clRed)), 0, true);
  // The path is followed in steps: NAME holds this key, the key leads to the object, and SECRET is
  // a value of that object. The class set for PICS.NAME below tells the channel that the field
  // refers to an object.
  Space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TStringList classes;
  classes.Add(u"PICS.NAME=" + ZRLGuid::Pack(cls));
  Channels->ChannelByID(ChannelID)->ObjectManager()->SetFieldClasses(classes);
  Add(u"0000000007");
  TQRMultiFormatImage* logged = FromExpression(u"PICS.NAME.SECRET");
  TBitmap b = Plain(8, 8, clBlue);
  // A picture left from before must not be printed in place of the protected one, so the run has
  // to draw nothing, not blue.
  logged->Picture()->SetGraphic(&b);
  std::vector<std::string> messages;
  logged->OnLogDataProtectErrorOnPrintedComponentEvent = [&](TObject* Sender, const UnicodeString& AError) {
    EXPECT_EQ(Sender, logged);
    messages.push_back(S8(AError));
  };
  // This second picture has no handler. The first one's message goes to its handler and this one's
  // to the channel's log, so each place ends with exactly one.
  FromExpression(u"PICS.NAME.SECRET");
  EXPECT_EQ(Colours(), std::vector<uint32_t>{});
  EXPECT_EQ(messages, (std::vector<std::string>{"chráněno"}));
  EXPECT_EQ(ErrorLog(), (std::vector<std::string>{"chráněno"}));
}

TEST_F(TMultiFormatImageTest, AStoredPictureWithoutExpressionPrintsOnEveryRecord) {
  TBitmap b = Plain(8, 8, clRed);
  auto* fixed = Picture<TQRMultiFormatImage>();
  fixed->SetStretch(true);
  fixed->Picture()->SetGraphic(&b);
  Add(u"a");
  Add(u"b");
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kRed}));
  // A fixed picture must survive its printing, unlike one loaded from an expression, or the second
  // record would print none.
  EXPECT_NE(fixed->Picture()->Graphic(), nullptr);
  // The picture is stored only while there is no expression.
  EXPECT_TRUE(fixed->IsPictureStored());
  fixed->SetPictureExpression(u"PICS.NAME");
  EXPECT_FALSE(fixed->IsPictureStored());
}

TEST_F(TMultiFormatImageTest, APreparedExpressionReplacesTheStoredOne) {
  Add(MultiFormatText(Plain(8, 8, clBlue)));
  // The stored text names no picture, so a blue one can come only from the prepared expression.
  TQRMultiFormatImage* image = FromExpression(u"'none'");
  IZvExpressionPrepared* prepared = nullptr;
  ASSERT_EQ(image->QueryInterface(IZvExpressionPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  prepared->SetExpression(u"PICS.NAME");
  EXPECT_EQ(prepared->OrigExpression(), u"'none'");
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kBlue}));
}

// ---------------------------------------------------------------------------
// Pictures of data

class TDBImageTest : public TMultiFormatImageTest {
 protected:
  TQRDBMultiFormatImage* FromData(const char16_t* AField) {
    auto* p = Picture<TQRDBMultiFormatImage>();
    p->SetDataSet(Pics);
    p->SetDataSetName(u"PICS");
    p->SetDataField(AField);
    p->SetStretch(true);
    p->SetReportChannel(ChannelID);
    return p;
  }
};

TEST_F(TDBImageTest, EachRecordPrintsItsOwnBlobAndNoPictureWhenItHasNone) {
  Add(u"", FileBytes(Plain(8, 8, clRed), u"png"));
  // Bytes that are not recognised as a picture print nothing and log nothing; the cut PNG further
  // down is the one that is reported.
  Add(u"", "no picture at all");
  Add(u"", FileBytes(Plain(6, 6, clBlue), u"bmp"));
  const UnicodeString multi = MultiFormatText(Plain(4, 4, clLime));
  // The blob gets the decoded stream itself, where an expression would get it as Base64 text.
  const TBytes stream = ZRLBase64::DecodeBase64(multi);
  Add(u"", std::string(stream.begin(), stream.end()));
  // A damaged picture prints none and is reported; the run goes on.
  Add(u"", FileBytes(Plain(8, 8, clRed), u"png").substr(0, 40));
  Add(u"", FileBytes(Plain(8, 8, clBlue), u"png"));
  FromData(u"PHOTO");
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kBlue, kLime, kBlue}));
  std::vector<std::string> log = ErrorLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0],
            "Obrázek není možné načíst (Obrázek z databáze, Detail (Detail1)):\r\nData nejsou obrázek podporovaného "
            "formátu, nebo jsou poškozená.");
}

TEST_F(TDBImageTest, AnObjectPathReadsTheBytesOfTheChannelsText) {
  const TGUID cls{0xAAAA0001, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};
  auto obj = MakeObj<TTestReportObject>();
  const std::string bmp = FileBytes(Plain(4, 4, clRed), u"bmp");
  // The bytes of the BMP are carried as text, and the picture has to turn them back into the same
  // bytes.
  obj->Add(u"DATA", dtString, ZRLTypeCast::AnsiStringToString(bmp));
  Space->Objects[u"0000000007"] = IRef<IZvBusinessObject>(obj);
  TStringList classes;
  classes.Add(u"PICS.NAME=" + ZRLGuid::Pack(cls));
  Channels->ChannelByID(ChannelID)->ObjectManager()->SetFieldClasses(classes);
  // The blob is blue and the object's picture red, so the colour drawn tells which of the two was
  // read.
  Add(u"0000000007", FileBytes(Plain(4, 4, clBlue), u"bmp"));
  FromData(u"NAME.DATA");
  // With an unknown channel the field before the point is read: a text
  // field gives no picture; a blob its bytes.
  FromData(u"NAME.DATA")->SetReportChannel(u"nowhere");
  FromData(u"PHOTO.DATA")->SetReportChannel(u"nowhere");
  // Red comes through the object, then the text field read under the unknown channel gives
  // nothing, and PHOTO gives blue.
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed, kBlue}));
}

// The stream handlers an older report calls while it loads.
class TLoadingDBImage : public TQRDBMultiFormatImage {
 public:
  using TQRDBMultiFormatImage::TQRDBMultiFormatImage;
  using TQRDBMultiFormatImage::Loaded;
};

TEST_F(TDBImageTest, AnOlderFormNamesItsDataSourceAndAPreparedFieldStandsIn) {
  auto* source = new TDataSource(Form.get());
  source->SetName(u"Source1");
  source->SetDataSet(Pics);
  TMemoryStream stored;
  {
    TWriter w(stored);
    // The handler reads a bare identifier, so the stream holds only the name and no property
    // around it.
    w.WriteIdent(u"Source1");
  }
  // It has the same owner as Source1, the form, where that name can be found.
  TLoadingDBImage image(Form.get());
  TMemoryStream in(stored.Bytes());
  TReader r(in);
  image.ReadDataSource(r);
  image.Loaded();
  EXPECT_EQ(image.DataSet(), Pics);
  // The prepared field name of a run replaces the stored one.
  IZvDataFieldPrepared* prepared = nullptr;
  ASSERT_EQ(image.QueryInterface(IZvDataFieldPrepared::IID, reinterpret_cast<void**>(&prepared)), S_OK);
  image.SetDataField(u"NAME");
  prepared->SetFieldName(u"PHOTO");
  EXPECT_EQ(image.FieldName(), u"PHOTO");
  EXPECT_EQ(prepared->OrigFieldName(), u"NAME");
}

TEST_F(TDBImageTest, TheExpandedHeightIsThePicturesAndExportsGetTheControl) {
  // 57 pixels is lower than the control's 20 mm, about 76 pixels, so the two heights can't be
  // mistaken for each other.
  Add(u"", FileBytes(Plain(8, 57, clRed), u"png"));
  TQRDBMultiFormatImage* image = FromData(u"PHOTO");
  Pics->First();
  // The height is asked for between Prepare and Unprepare, with the data set on the record whose
  // picture counts.
  image->Prepare();
  double h = 0;
  image->GetExpandedHeight(h);
  EXPECT_EQ(h, 57);
  image->Unprepare();
  // A text field gives no picture, so the height of the control itself is returned and replaces
  // the 57 left in h.
  FromData(u"NAME")->GetExpandedHeight(h);
  EXPECT_EQ(h, image->Height());
  Rep->SetExportFilter(Filter.get());
  EXPECT_EQ(Colours(), (std::vector<uint32_t>{kRed}));
  // Both pictures are handed over (the band is too).
  EXPECT_EQ(std::count_if(Filter->Log.begin(), Filter->Log.end(),
                          [&](const std::string& l) {
                            // 20 mm at 96 dpi is 75.6, rounded to 76. The control on NAME is
                            // handed over at this size too, although it draws no picture.
                            return l.rfind("graphic ", 0) == 0 && l.find(" 76x76") != std::string::npos;
                          }),
            2);
}

TEST_F(TDBImageTest, APageOfPicturesAndTheDesignSurface) {
  TZvPictureFonts fonts;
  // Four quarters of different colours, so a picture that is mirrored, upside down or cut on the
  // wrong side can't match.
  TBitmap wide(120, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 120; ++x)
      wide.SetPixel(x, y, x < 60 ? (y < 20 ? clRed : clBlue) : (y < 20 ? clLime : clYellow));
  // The picture is 3 : 1, so with its ratio kept it fills the 40 mm width and only about 13.3 mm
  // of the 25 mm height.
  auto* kept = Picture<TQRMultiFormatImage>(5, 40, 25);
  kept->Picture()->SetGraphic(&wide);
  kept->SetStretch(true);
  kept->SetKeepAspectRatio(true);
  kept->Frame()->SetDrawTop(true);
  kept->Frame()->SetDrawBottom(true);
  auto* centred = Picture<TQRMultiFormatImage>(55, 20, 20);
  centred->Picture()->SetGraphic(&wide);
  Add(u"", FileBytes(wide, u"png"));
  TQRDBMultiFormatImage* data = FromData(u"PHOTO");
  data->Size()->SetLeft(85);
  // 60 mm by 20 mm is again 3 : 1, so stretching to the control doesn't distort this one.
  data->Size()->SetWidth(60);
  Colours();
  std::unique_ptr<TMetafile> page(Printer->GetPage(1));
  TZvCanvas c(794, 140, clWhite);
  TCanvas canvas(&c);
  // The page is played at its full A4 size at 96 dpi, 794 x 1123; the canvas is 140 pixels high
  // and so keeps just the top strip with the pictures.
  PlayEnhMetaFile(canvas, *page, Rect(0, 0, 794, 1123));
  EXPECT_TRUE(ZvPictureMatches(c, "tests/report_pictures/pictures/pictures-page.png"));
  // The designer: both diagonals and the field's name.
  TForm surface(nullptr);
  surface.SetClientSize(200, 100);
  surface.SetColor(clSilver);
  surface.Show();
  auto* designed = new TQRDBMultiFormatImage(&surface);
  designed->SetParent(&surface);
  designed->SetBounds(10, 10, 150, 70);
  // Only the names are set and no data set is attached, so what is drawn can't come from data.
  designed->SetDataSetName(u"Orders");
  designed->SetDataField(u"PHOTO");
  // A negative height is the height of the characters in pixels, without the leading above them.
  designed->Font().SetHeight(-11);
  TZvCanvas d(200, 100, clSilver);
  ZvPaintControl(&surface, d);
  EXPECT_TRUE(ZvPictureMatches(d, "tests/report_pictures/pictures/data-picture-design.png"));
}

}  // namespace
