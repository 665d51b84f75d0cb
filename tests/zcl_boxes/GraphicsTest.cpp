// Pictures: the kind of stored bytes, the multi-format image stream, the
// picture classes, bitmaps from named image lists and the image control.
#include <gif_lib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "GifImage.h"
#include "FileSupport.h"
#include "PictureCompare.h"
#include "ZclBoxesFixture.h"
#include "iZCLGraphic.h"
#include "uHelperTBitMap.h"
#include "uZCLImage.h"

namespace {

// Follows pictures from stored bytes to pixels and back: the kind is read from the first bytes or
// a class name, a graphic of that kind is created and loads itself, and TPicture carries it
// through streams and files. Input comes from the fuzz corpus through GraphicsSeed, which returns
// empty bytes if the file cannot be opened, or is built in place, as by EncodedGif. The later
// tests cover image lists, resources and the image control. Resources and picture classes are
// registered for the whole process, so a test that changes them restores them before it ends.
TBytes GraphicsSeed(const char* AName) {
  std::ifstream f(std::string(OLVAR_SOURCE_DIR "/fuzz/corpus/graphics/") + AName, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

TEST(ZclGraphics, TheKindComesFromTheSignatureAtItsPlace) {
  // The near misses matter as much as the hits: a wrong fourth byte or a signature cut short gives
  // gtUnknown, while 'x', 'P', 'N', 'G' still counts as PNG because the first byte is not
  // compared.
  struct {
    TBytes Bytes;
    TGraphicType Kind;
  } const rows[] = {
      {{0x47, 0x49, 0x46, 0x38, 0x39}, gtGif}, {{0x47, 0x49, 0x46, 0x37}, gtUnknown},
      {{'B', 'M', 0}, gtBmp},                  {{0xFF, 0xD8, 0xFF}, gtJpg},
      {{0xFF}, gtUnknown},                     {{0x89, 'P', 'N', 'G', 13}, gtPng},
      {{'x', 'P', 'N', 'G'}, gtPng},           {{0, 0, 1, 0, 1}, gtIco},
      {{1, 0, 0, 0}, gtEmf},                   {{0, 0, 2, 0}, gtUnknown},
      {{}, gtUnknown},
  };
  for (auto& r : rows) {
    for (int64_t at : {0, 1, 5}) {
      TMemoryStream s(r.Bytes);
      // The start is capped at the stream's size, so the one-byte row is tried from 0, 1 and 1,
      // and the empty one from 0 each time.
      s.SetPosition(std::min<int64_t>(at, static_cast<int64_t>(r.Bytes.size())));
      int64_t before = s.Position();
      EXPECT_EQ(ZCLGraphic::GetImageGraphicType(s), r.Kind) << r.Bytes.size() << " bytes from " << at;
      EXPECT_EQ(s.Position(), before) << "the position is kept";
    }
  }
  EXPECT_TRUE(ZCLGraphic::IsItIco(TBytes{0, 0, 1, 0}));
  EXPECT_FALSE(ZCLGraphic::IsItIco(TBytes{0, 0, 1}));
  EXPECT_EQ(ZCLGraphic::GetImageGraphicType(u"TJPEGImage"), gtJpg);
  EXPECT_EQ(ZCLGraphic::GetImageGraphicType(u"TZvGDIPPicture"), gtJpg);
  EXPECT_EQ(ZCLGraphic::GetImageGraphicType(u"TPngImage"), gtUnknown) << "letter case counts";
  EXPECT_EQ(ZCLGraphic::GetImageGraphicType(u"TPNGImage"), gtPng);
  EXPECT_EQ(ZCLMultiFormatImage::GetFileExt(gtUnknown), u"");
  EXPECT_EQ(ZCLMultiFormatImage::GetFileExt(u"TMetafile"), u".emf");
  EXPECT_EQ(ZCLMultiFormatImage::GetFileExt(gtJpg), u".jpg");
}

TEST(ZclGraphics, NewGraphicsOfEachKindLoadFromTheStreamsStart) {
  // An unknown kind gives null and no exception, so callers have to test the result.
  EXPECT_EQ(ZCLGraphic::NewGraphic(gtUnknown), nullptr);
  // NewGraphic returns a bare pointer that the caller owns, hence the unique_ptr around each call.
  std::unique_ptr<TGraphic> png(ZCLGraphic::NewGraphic(gtPng));
  EXPECT_NE(dynamic_cast<TPNGImage*>(png.get()), nullptr);
  std::unique_ptr<TGraphic> jpg(ZCLGraphic::NewGraphic(u"TJPEGImage"));
  EXPECT_NE(dynamic_cast<TZvGDIPPicture*>(jpg.get()), nullptr);

  TMemoryStream gif(GraphicsSeed("seed_gif"));
  // Position 3 lies inside the signature, so loading works only if the call goes back to the
  // start; afterwards it puts the 3 back.
  gif.SetPosition(3);
  std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(&gif, true));
  ASSERT_NE(dynamic_cast<TGIFImage*>(g.get()), nullptr);
  EXPECT_EQ(gif.Position(), 3);
  EXPECT_EQ(g->Width(), 1);
  TBitmap pixels;
  ASSERT_TRUE(g->AssignToBitmap(pixels));
  EXPECT_EQ(pixels.Pixel(0, 0), clRed);

  // The signature is good but the data stops right after it: the kind is recognised and the load
  // then throws, which is not the null of an unknown kind. The position is restored on this path
  // too.
  TMemoryStream broken(TBytes{'G', 'I', 'F', '8', '9', 'a', 1});
  EXPECT_THROW(std::unique_ptr<TGraphic>(ZCLGraphic::NewGraphic(&broken, true)), EInvalidGraphic);
  EXPECT_EQ(broken.Position(), 0);
}

// A GIF written by giflib's encoder into memory: one frame of the given size
// whose pixel (x, y) has the colour index APixel(x, y), rows sent in the
// frame's own order (interlaced or not).
TBytes EncodedGif(int AWidth, int AHeight, bool AInterlace, int (*APixel)(int, int)) {
  TBytes out;
  // giflib hands back the first argument of EGifOpen as UserData, which is how the bytes reach
  // out. The lambda may capture nothing, as it has to convert to a C function pointer. A count
  // lower than the one asked for would be taken as a write error.
  auto write = [](GifFileType* AGif, const GifByteType* ABytes, int ACount) {
    auto* o = static_cast<TBytes*>(AGif->UserData);
    o->insert(o->end(), ABytes, ABytes + ACount);
    return ACount;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write, &error);
  GifColorType colours[16];
  // Index i becomes red 16 * i and blue 255 - i, so 3 gives 48 and 252. The indexes all differ,
  // and swapped red and blue would show.
  for (int i = 0; i < 16; ++i) colours[i] = {static_cast<GifByteType>(i * 16), 0, static_cast<GifByteType>(255 - i)};
  ColorMapObject* map = GifMakeMapObject(16, colours);
  EGifSetGifVersion(gif, true);
  EGifPutScreenDesc(gif, AWidth, AHeight, 4, 0, map);
  EGifPutImageDesc(gif, 0, 0, AWidth, AHeight, AInterlace, nullptr);
  std::vector<int> order;
  if (AInterlace) {
    // The four interlace passes. With 11 rows the order is 0, 8, then 4, then 2, 6, 10, then 1, 3,
    // 5, 7, 9. giflib writes lines in the order it gets them, so the sorting has to be done here.
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < AHeight; y += step) order.push_back(y);
  } else {
    for (int y = 0; y < AHeight; ++y) order.push_back(y);
  }
  std::vector<GifPixelType> line(static_cast<size_t>(AWidth));
  for (int y : order) {
    for (int x = 0; x < AWidth; ++x) line[static_cast<size_t>(x)] = static_cast<GifPixelType>(APixel(x, y));
    EGifPutLine(gif, line.data(), AWidth);
  }
  // Closing writes the end of the file and frees gif, so out is complete only now. The colour map
  // is still ours to free, because giflib made its own copy.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

TEST(ZclGraphics, AGifFrameIsDecodedRowByRowInItsOwnOrder) {
  for (bool interlace : {false, true}) {
    // Eleven rows give the interlace passes 2, 1, 3 and 5 rows. Neighbouring rows differ in
    // colour, so a row put in the wrong place is noticed.
    TMemoryStream s(EncodedGif(3, 11, interlace, [](int x, int y) { return (x + y) % 16; }));
    TGIFImage gif;
    gif.LoadFromStream(s);
    TBitmap pixels;
    ASSERT_TRUE(gif.AssignToBitmap(pixels));
    ASSERT_EQ(pixels.Height(), 11);
    for (int y = 0; y < 11; ++y)
      for (int x = 0; x < 3; ++x) {
        int i = (x + y) % 16;
        // A TColor holds red in its low byte and blue in the third: x = 2, y = 3 is index 5, so
        // blue 250 and red 80.
        EXPECT_EQ(pixels.Pixel(x, y), TColor((255 - i) << 16 | i * 16)) << x << "," << y << " interlaced " << interlace;
      }
  }
  // A frame whose descriptor claims 20048 x 65351 pixels on a 1 x 1 screen,
  // in 60 bytes: refused when its data runs out, without first setting aside
  // the 1.3 GB the claim would need (which took the fuzzer seconds a try).
  TMemoryStream huge(GraphicsSeed("seed_gif_huge_frame"));
  TGIFImage bad;
  EXPECT_THROW(bad.LoadFromStream(huge), EInvalidGraphic);
  // Cut short inside the frame's rows: refused as a whole.
  TBytes whole = EncodedGif(40, 40, false, [](int x, int y) { return (x * 7 + y * 3) % 16; });
  TMemoryStream cut(TBytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));
  EXPECT_THROW(bad.LoadFromStream(cut), EInvalidGraphic);
}

// The picture of a GIF is what its frame paints: a huge logical screen
// around one pixel is no bitmap of the screen's size, and a frame claiming
// more pixels than its data can carry is refused before any is made.
TEST(ZclGraphics, AGifIsTheRectangleItsFramePaints) {
  TMemoryStream bomb(GraphicsSeed("gif_huge_screen"));  // 35 bytes, a 8191 x 8191 screen
  std::unique_ptr<TGraphic> g(ZCLGraphic::NewGraphic(&bomb, true));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Width(), 1);
  EXPECT_EQ(g->Height(), 1);
  TBitmap one;
  ASSERT_TRUE(g->AssignToBitmap(one));
  EXPECT_EQ(one.Pixel(0, 0), clBlack);

  // The same frame moved: the part of it within the screen is the picture.
  struct TCase {
    // The picture is the frame cut to the screen: left 8 and width 4 on a screen 10 wide leave 2
    // columns. Left 10 leaves none, which is refused. The last case would leave one pixel, yet it
    // is refused too, since 8000 x 8000 is claimed over the data of a single pixel.
    uint16_t ScreenW, ScreenH, Left, Top, Width, Height;
    int PictureW, PictureH;  // 0: refused
  } cases[] = {
      {10, 10, 2, 3, 4, 5, 4, 5},  {10, 10, 8, 8, 4, 5, 2, 2},     {10, 10, 10, 0, 4, 4, 0, 0},
      {8191, 8191, 8190, 8190, 1, 1, 1, 1}, {1, 1, 0, 0, 8000, 8000, 0, 0},
  };
  for (const TCase& c : cases) {
    // Sizes of 100 and more are encoded as one pixel; the large numbers are written into the
    // headers afterwards, so the claim and the data disagree.
    TBytes gif = EncodedGif(c.Width < 100 ? c.Width : 1, c.Height < 100 ? c.Height : 1, false, [](int, int) { return 3; });
    // GIF numbers are little-endian: 8191 is stored as 0xFF, 0x1F.
    auto put16 = [&](size_t at, uint16_t v) {
      gif[at] = static_cast<uint8_t>(v);
      gif[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(6, c.ScreenW);
    put16(8, c.ScreenH);
    // The image descriptor follows the screen's 16 colours (and no extension).
    const size_t desc = 13 + 16 * 3;
    ASSERT_EQ(gif[desc], 0x2C);
    put16(desc + 1, c.Left);
    put16(desc + 3, c.Top);
    put16(desc + 5, c.Width);
    put16(desc + 7, c.Height);
    TMemoryStream s(gif);
    TGIFImage image;
    const std::string what = std::to_string(c.Left) + "," + std::to_string(c.Top) + " " + std::to_string(c.Width);
    if (c.PictureW == 0) {
      EXPECT_THROW(image.LoadFromStream(s), EInvalidGraphic) << what;
      continue;
    }
    image.LoadFromStream(s);
    TBitmap pixels;
    ASSERT_TRUE(image.AssignToBitmap(pixels)) << what;
    EXPECT_EQ(pixels.Width(), c.PictureW) << what;
    EXPECT_EQ(pixels.Height(), c.PictureH) << what;
    EXPECT_EQ(pixels.Pixel(0, 0), TColor((255 - 3) << 16 | 3 * 16)) << what;
  }
}

TEST(ZclGraphics, APictureIsStoredBehindItsClassName) {
  TPicture picture;
  picture.Bitmap().SetSize(2, 1);
  picture.Bitmap().SetPixel(1, 0, clBlue);
  TMemoryStream stored;
  ZCLMultiFormatImage::SaveToStream(&picture, &stored);
  const TBytes& b = stored.Bytes();
  ASSERT_GT(b.size(), 11u);
  // The layout is a four-byte little-endian length, the class name without a terminator, then the
  // graphic's own data, here starting at byte 11 with the 'B' of a bitmap file.
  EXPECT_EQ(TBytes(b.begin(), b.begin() + 11), (TBytes{7, 0, 0, 0, 'T', 'B', 'i', 't', 'm', 'a', 'p'}));
  EXPECT_EQ(b[11], 'B');

  TPicture back;
  ZCLMultiFormatImage::LoadFromStream(&back, &stored);
  ASSERT_NE(dynamic_cast<TBitmap*>(back.Graphic()), nullptr);
  EXPECT_EQ(back.Bitmap().Pixel(1, 0), clBlue);

  // A PNG keeps its kind and its bytes.
  TMemoryStream png(GraphicsSeed("seed_multiformat_png"));
  TPicture p;
  ZCLMultiFormatImage::LoadFromStream(&p, &png);
  ASSERT_NE(dynamic_cast<TPNGImage*>(p.Graphic()), nullptr);
  TMemoryStream again;
  ZCLMultiFormatImage::SaveToStream(&p, &again);
  EXPECT_EQ(again.Bytes(), GraphicsSeed("seed_multiformat_png"));
  // A file replaces the graphic of another kind, and one is written from
  // its pixels.
  const std::string file = testing::TempDir() + "/zcl-boxes-picture.bmp";
  p.SaveToFile(U16(file));
  TPicture fromFile;
  fromFile.LoadFromFile(U16(file));
  EXPECT_EQ(fromFile.Width(), 2);
  p.LoadFromFile(U16(file));
  EXPECT_NE(dynamic_cast<TBitmap*>(p.Graphic()), nullptr);
  std::remove(file.c_str());

  // Headers that name nothing known, or promise more than there is.
  auto header = [](int32_t ALength, const std::string& AName) {
    TBytes r{static_cast<uint8_t>(ALength), static_cast<uint8_t>(ALength >> 8), static_cast<uint8_t>(ALength >> 16),
             static_cast<uint8_t>(ALength >> 24)};
    r.insert(r.end(), AName.begin(), AName.end());
    return r;
  };
  for (const TBytes& bad : {header(9, "TWICImage"), header(40, "TBitmap"), header(-7, "TBitmap"),
                            header(0, ""), TBytes{7, 0}}) {
    TMemoryStream s(bad);
    EXPECT_EQ(ZCLMultiFormatImage::CreateGraphicFromZCLMultiFormatImageStream(&s), nullptr);
    s.SetPosition(0);
    // Loading from a bad header neither throws nor clears the target: back still holds the bitmap
    // with the blue pixel read earlier.
    ZCLMultiFormatImage::LoadFromStream(&back, &s);
    EXPECT_EQ(back.Bitmap().Pixel(1, 0), clBlue) << "left as it was";
  }
}

TEST(ZclGraphics, APartlyTransparentPngKeepsItsAlphaInABitmap) {
  TMemoryStream s(GraphicsSeed("seed_png"));
  TPNGImage png;
  png.LoadFromStream(s);
  TBitmap b;
  png.AssignTo(b);
  EXPECT_EQ(b.PixelFormat(), pf32bit);
  EXPECT_EQ(b.AlphaFormat(), afDefined);
  // Alpha is the top byte of each pixel. The 128 is the telling value: a conversion that knew only
  // transparent and opaque would turn it into 0 or 255.
  EXPECT_EQ(b.ScanLine(0)[0] >> 24, 128u);
  EXPECT_EQ(b.ScanLine(0)[1] >> 24, 255u);
}

TEST_F(ZclBoxesTest, BitmapsFromNamedImageLists) {
  TBitmap b;
  // Written as try and catch because the message is checked as well; ADD_FAILURE reports the case
  // where nothing was thrown.
  try {
    TBitmapHelper::LoadFromImageList(b, u"Nope", 0);
    ADD_FAILURE();
  } catch (const EImageListACe& e) {
    EXPECT_EQ(e.Message(), u"ImageList se jménem 'Nope' neexistuje");
  }
  TBitmapHelper::LoadFromImageList(b, u"ToolbarImages", 0);
  EXPECT_EQ(b.Width(), 16);
  EXPECT_EQ(b.Height(), 16);
  EXPECT_EQ(b.Pixel(0, 0), clFuchsia) << "the numbered cell leaves its corner uncovered";
  EXPECT_TRUE(b.Transparent());
  // Fixed mode means the stored colour counts as transparent, not one picked from a pixel of the
  // bitmap.
  EXPECT_EQ(b.TransparentMode(), tmFixed);
  EXPECT_EQ(b.TransparentColor(), clFuchsia);
  // List images are 16 wide, so a width still 3 proves that neither the index past the end nor the
  // null list touched the bitmap.
  TBitmap untouched(3, 3);
  TBitmapHelper::LoadFromImageList(untouched, u"ToolbarImages", 45);
  TBitmapHelper::CopyFromImageList(untouched, nullptr, 0, clFuchsia);
  EXPECT_EQ(untouched.Width(), 3) << "an index outside the list does nothing";
}

TEST_F(ZclBoxesTest, TheImageControlLoadsFromAListOrAResource) {
  TZCLImage image(nullptr);
  image.SetImageIndex(2);
  image.SetImageListName(u"MessageBoxTypeImages");
  EXPECT_TRUE(image.Picture().Bitmap().Empty()) << "the name alone loads nothing";
  image.SetImageIndex(0);
  EXPECT_EQ(image.Width(), 32);
  TColor centre = image.Picture().Bitmap().Pixel(16, 16);
  // A negative index is ignored, not taken as "no image": both the index and the picture stay.
  image.SetImageIndex(-1);
  EXPECT_EQ(image.ImageIndex(), 0);
  EXPECT_EQ(image.Picture().Bitmap().Pixel(16, 16), centre);
  EXPECT_FALSE(image.IsPictureStored());

  // The table keeps a bare pointer into these bytes, so they are static and declared before it;
  // both must last as long as the registration.
  static const TBytes png = GraphicsSeed("seed_png");
  static const TZvResource table[] = {{u"PNG", u"Dot", png.data(), png.size()}};
  ZvRegisterResources(HInstance(), table, 1);
  // The type is given as "png" but registered as "PNG", so letter case does not count here.
  image.LoadFromResourceName(0, u"Dot", u"png");
  EXPECT_EQ(image.Picture().Width(), 2);
  try {
    // No resource X exists either, yet the error is about the extension, so the type is checked
    // before the lookup.
    image.LoadFromResourceName(0, u"X", u"jpg");
    ADD_FAILURE();
  } catch (const EZCLImage& e) {
    EXPECT_EQ(e.Message(), u"Neznámá přípona souboru (X jpg)");
  }
  ZvUnregisterResources(HInstance(), table);
  EXPECT_THROW(image.LoadFromResourceName(0, u"Dot", u"PNG"), EResNotFound);
}

}  // namespace

TEST_F(ZclBoxesTest, PngAndJpgFilesLoadAsTheRegisteredPictureClasses) {
  TTempFolder dir("olvar-formats");
  TBitmap pixels(4, 3);
  pixels.Canvas().Brush.SetColor(clRed);
  pixels.Canvas().FillRect(Rect(0, 0, 4, 3));
  TPicture source;
  source.Assign(&pixels);
  // The extension alone chooses the format; the source is the same bitmap each time.
  for (const char* name : {"a.png", "a.jpg", "a.bmp"}) source.SaveToFile(U16(dir.Path() + name));

  auto loaded = [&](const char* AName) {
    auto p = std::make_unique<TPicture>();
    p->LoadFromFile(U16(dir.Path() + AName));
    return p;
  };
  auto png = loaded("a.png");
  EXPECT_NE(dynamic_cast<TPNGImage*>(png->Graphic()), nullptr);
  EXPECT_EQ(png->Bitmap().Pixel(1, 1), clRed);
  // The picture is a temporary that lives to the end of the statement, long enough for the cast.
  // Pixels are not compared, as JPEG is lossy.
  EXPECT_NE(dynamic_cast<TZvGDIPPicture*>(loaded("a.jpg")->Graphic()), nullptr);
  EXPECT_NE(dynamic_cast<TBitmap*>(loaded("a.bmp")->Graphic()), nullptr);
  EXPECT_EQ(TPicture::FileFormatDescription(u"png"), u"Portable Network Graphics");
  EXPECT_EQ(TPicture::FileFormatDescription(u".JPG"), u"jpeg file");

  // At unit end the classes go and the plain bitmap readers are back.
  uZCLImageFinalization();
  EXPECT_NE(dynamic_cast<TBitmap*>(loaded("a.png")->Graphic()), nullptr);
  EXPECT_EQ(TPicture::FileFormatClassName(u"jpg"), u"");
  // Registered again because later tests in the process need these classes.
  uZCLImageInitialization();
  EXPECT_EQ(TPicture::FileFormatClassName(u"jpg"), u"TZvGDIPPicture");
}

TEST_F(ZclBoxesTest, TheMessageTypeImagesInPictures) {
  // Six cells of 40 plus a closing gap of 8: the last image starts at 208 and ends at 240 of 248.
  auto form = ZclMakeForm(6 * 40 + 8, 48, clWhite);
  for (int i = 0; i < 6; ++i) {
    auto* image = new TZCLImage(form.get());
    image->SetParent(form.get());
    image->SetBounds(8 + 40 * i, 8, 32, 32);
    image->SetTransparent(true);
    // The name goes before the index because a name alone loads nothing; it is the index set
    // afterwards that fetches the image.
    image->SetImageListName(u"MessageBoxTypeImages");
    image->SetImageIndex(i);
  }
  ZvPump();
  ZvExpectPicture(form.get(), "zcl-image-message-types");
}
