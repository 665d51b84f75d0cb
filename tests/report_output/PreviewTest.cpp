// The preview control: binding a printer, zoom, page turning with the
// wheel, the outline in a tree view, the pages' hyperlinks and their
// dispatch, and pictures of the preview.
#include "ReportOutputFixture.h"
#include "uFunc.h"
#include "PictureCompare.h"
#include "uZCLTreeView.h"

namespace {

class TPreviewTest : public TReportOutputTest {
 protected:
  void SetUp() override {
    TReportOutputTest::SetUp();
    Host = std::make_unique<TForm>(nullptr);
    Host->SetBounds(0, 0, 900, 700);
    Preview = new TQRPreview(Host.get());
    Preview->SetParent(Host.get());
    Preview->SetBounds(0, 0, 800, 600);
    Preview->Handle();
    ZvSetDesktopOpener([this](const std::vector<UnicodeString>& AArgv) {
      Opened.push_back(AArgv);
      return true;
    });
    QRHyperlinkSources().clear();
  }
  void TearDown() override {
    ZvSetDesktopOpener(nullptr);
    QRHyperlinkSources().clear();
    Host.reset();
    TReportOutputTest::TearDown();
  }
  // A finished job of APages pages; page 1 carries the links given.
  TQRPrinter* Job(int APages, const std::vector<std::pair<TRect, const char16_t*>>& ALinks = {}) {
    Jobs.push_back(std::make_unique<TQRPrinter>(nullptr));
    TQRPrinter& p = *Jobs.back();
    p.BeginDoc();
    for (int i = 1; i <= APages; ++i) {
      p.NewPage();
      DrawPage(p, i);
      if (i == 1)
        for (auto& [r, l] : ALinks) p.AddHyperlink(r, l);
    }
    p.EndDoc();
    return &p;
  }
  std::unique_ptr<TForm> Host;
  TQRPreview* Preview = nullptr;
  std::vector<std::unique_ptr<TQRPrinter>> Jobs;
  std::vector<std::vector<UnicodeString>> Opened;
};

TEST_F(TPreviewTest, ZoomLimitsAndFits) {
  TQRPrinter* p = Job(2);
  Preview->SetQRPrinter(p);
  EXPECT_EQ(p->Client(), Preview);
  EXPECT_TRUE(p->ShowingPreview());
  Preview->SetZoom(50);
  for (int z : {1, 2001}) {
    Preview->SetZoom(z);
    EXPECT_EQ(Preview->Zoom(), 50) << z;
  }
  for (int z : {2, 2000}) {
    Preview->SetZoom(z);
    EXPECT_EQ(Preview->Zoom(), z);
    EXPECT_EQ(Preview->ZoomState(), qrZoomOther);
  }
  // A4 at 8 canvas units a tenth of a millimetre: 800 / 16800 x 90.
  const int paper = p->XSize(p->PaperWidthValue());
  EXPECT_EQ(paper, 16800);
  Preview->ZoomToWidth();
  EXPECT_EQ(Preview->ZoomState(), qrZoomToWidth);
  EXPECT_EQ(Preview->Zoom(), 4);
  // The image: the paper at the zoom and 4 pixels of frame, centred.
  const int w = p->XSize(p->PaperWidthValue() / 100.0 * Preview->Zoom()) + 4;
  EXPECT_EQ(Preview->PreviewImage()->Width(), w);
  EXPECT_EQ(Preview->PreviewImage()->Left(), w < 800 ? (800 - w) / 2 : 0);
  EXPECT_EQ(Preview->PreviewImage()->Zoom(), Preview->Zoom());
  Preview->ZoomToFit();
  EXPECT_EQ(Preview->ZoomState(), qrZoomToFit);
  const int a = QRRound(800.0 / paper * 95), b = QRRound(600.0 / p->YSize(p->PaperLengthValue()) * 95);
  EXPECT_EQ(Preview->Zoom(), std::min(a, b));
  // A resize repeats the fit.
  Preview->SetBounds(0, 0, 400, 600);
  Preview->PreviewResize();
  EXPECT_EQ(Preview->Zoom(), std::min(QRRound(400.0 / paper * 95), b));
}

TEST_F(TPreviewTest, WithoutPrinterTheImageIsOfLetterSize) {
  Preview->SetZoom(100);
  EXPECT_EQ(Preview->PreviewImage()->Width(), QRRound(215.9) + 4);
  EXPECT_EQ(Preview->PreviewImage()->Height(), QRRound(279.4) + 4);
  Preview->SetPageNumber(1);
  EXPECT_FALSE(Preview->PreviewImage()->ImageOK());
}

TEST_F(TPreviewTest, BindingShowsPageOneWhenItIsAvailable) {
  auto p = std::make_unique<TQRPrinter>(nullptr);
  std::vector<int> notices;
  Preview->OnPageAvailable = [&](TObject*, int n) { notices.push_back(n); };
  Preview->SetQRPrinter(p.get());
  p->BeginDoc();
  p->NewPage();
  DrawPage(*p, 1);
  Application()->ProcessMessages();
  EXPECT_FALSE(Preview->PreviewImage()->ImageOK());
  p->NewPage();
  DrawPage(*p, 2);
  Application()->ProcessMessages();
  EXPECT_EQ(notices, (std::vector<int>{1}));
  ASSERT_TRUE(Preview->PreviewImage()->ImageOK());
  EXPECT_EQ(Preview->PreviewImage()->Metafile()->Bytes(), PageBytes(*p, 1));
  EXPECT_EQ(Preview->ZoomState(), qrZoomToWidth);
  p->EndDoc();
  Application()->ProcessMessages();
  // Unbinding tells the printer its preview closed.
  int after = 0;
  p->AfterPreview = [&](TObject*) { ++after; };
  TQRPrinter* other = Job(1);
  Preview->SetQRPrinter(other);
  EXPECT_FALSE(p->ShowingPreview());
  EXPECT_EQ(p->Client(), nullptr);
  EXPECT_EQ(after, 1);
}

// A printer shows in one preview at a time: binding it to a second one
// makes the first let go, so the printer going away leaves neither of them
// with a freed printer to resize, turn or paint.
TEST_F(TPreviewTest, ASecondPreviewTakesThePrinterFromTheFirst) {
  auto* second = new TQRPreview(Host.get());
  second->SetParent(Host.get());
  second->SetBounds(0, 0, 400, 300);
  TQRPrinter* p = Job(2);
  Preview->SetQRPrinter(p);
  second->SetQRPrinter(p);
  EXPECT_EQ(Preview->QRPrinter(), nullptr);
  EXPECT_EQ(Preview->PreviewImage()->QRPrinter(), nullptr);
  EXPECT_EQ(second->QRPrinter(), p);
  EXPECT_EQ(p->Client(), second);
  EXPECT_TRUE(p->ShowingPreview());
  Jobs.pop_back();  // the printer goes
  EXPECT_EQ(second->QRPrinter(), nullptr);
  for (TQRPreview* v : {Preview, second}) {
    v->SetBounds(0, 0, 500, 400);
    v->PreviewResize();
    v->SetPageNumber(2);
    v->WheelHook(0, -120, TPoint{0, 0});
    TZvCanvas canvas(500, 400);
    ZvPaintControl(v, canvas);
  }
}

TEST_F(TPreviewTest, PagesTurnWithTheWheelAndOnlyWithinTheJob) {
  TQRPrinter* p = Job(3);
  Preview->SetQRPrinter(p);
  Preview->SetZoom(200);
  int progress = 0;
  Preview->OnProgressUpdate = [&](TObject*, int) { ++progress; };
  TControlScrollBar& bar = Preview->VertScrollBar();
  // At the top of page 1 a turn up changes nothing.
  Preview->WheelHook(0, 120, TPoint{0, 0});
  EXPECT_EQ(Preview->PageNumber(), 1);
  // Down scrolls within the page first.
  Preview->WheelHook(0, -120, TPoint{0, 0});
  EXPECT_EQ(Preview->PageNumber(), 1);
  EXPECT_GT(bar.Position(), 0);
  // At the bottom the next page.
  bar.SetPosition(1 << 20);
  Preview->WheelHook(0, -120, TPoint{0, 0});
  EXPECT_EQ(Preview->PageNumber(), 2);
  EXPECT_EQ(bar.Position(), 0);
  EXPECT_EQ(progress, 1);
  // Up at the top goes back to the bottom of the page before.
  Preview->WheelHook(0, 120, TPoint{0, 0});
  EXPECT_EQ(Preview->PageNumber(), 1);
  EXPECT_GT(bar.Position(), 0);
  for (int n : {0, 4, 99}) {
    Preview->SetPageNumber(n);
    EXPECT_EQ(Preview->PageNumber(), 1) << n;
  }
  Preview->SetPageNumber(3);
  EXPECT_EQ(Preview->PageNumber(), 3);
  EXPECT_EQ(Preview->PreviewImage()->Metafile()->Bytes(), PageBytes(*p, 3));
}

// A job freed while its preview still shows it unbinds itself first: the
// preview's next resize, wheel turn or paint finds no printer instead of
// the freed one (under ASan the old way reads freed memory here).
TEST_F(TPreviewTest, AFreedPrinterLeavesItsPreview) {
  Host->Show();
  auto p = std::make_unique<TQRPrinter>(nullptr);
  p->BeginDoc();
  for (int i = 1; i <= 2; ++i) {
    p->NewPage();
    DrawPage(*p, i);
  }
  p->EndDoc();
  Preview->SetQRPrinter(p.get());
  Preview->ZoomToFit();
  ASSERT_TRUE(Preview->PreviewImage()->ImageOK());
  p.reset();
  EXPECT_EQ(Preview->QRPrinter(), nullptr);
  EXPECT_EQ(Preview->PreviewImage()->QRPrinter(), nullptr);
  EXPECT_FALSE(Preview->PreviewImage()->ImageOK());
  Preview->SetBounds(0, 0, 500, 400);
  Preview->PreviewResize();
  Preview->WheelHook(0, -120, TPoint{0, 0});
  Preview->SetPageNumber(2);
  Preview->Repaint();
  Application()->ProcessMessages();
  EXPECT_EQ(Preview->QRPrinter(), nullptr);
  // A printer whose client is some other control leaves it alone.
  TForm other(nullptr);
  auto q = std::make_unique<TQRPrinter>(nullptr);
  q->SetClient(&other);
  q.reset();
}

TEST_F(TPreviewTest, OutlineEntriesAppearInTheTreeView) {
  auto* tree = new TZCLTreeView(Host.get());
  tree->SetParent(Host.get());
  Preview->SetOutline(tree);
  auto p = std::make_unique<TQRPrinter>(nullptr);
  Preview->SetQRPrinter(p.get());
  p->BeginDoc();
  p->NewPage();
  p->AddOutline(0, u"Kapitola 1", Rect(0, 0, 10, 10));
  p->AddOutline(1, u"Oddíl 1.1", Rect(0, 10, 10, 20));
  p->NewPage();
  p->AddOutline(0, u"Kapitola 2", Rect(0, 0, 10, 10));
  ASSERT_EQ(tree->Items()->Count(), 3);
  ASSERT_EQ(tree->Items()->RootCount(), 2);
  EXPECT_EQ(tree->Items()->Root(0)->Text(), u"Kapitola 1");
  ASSERT_EQ(tree->Items()->Root(0)->Count(), 1);
  EXPECT_EQ(tree->Items()->Root(0)->Item(0)->Text(), u"Oddíl 1.1");
  EXPECT_EQ(tree->Items()->Root(1)->Text(), u"Kapitola 2");
  p->EndDoc();
  Preview->SetOutline(nullptr);
  Preview->SetQRPrinter(nullptr);
}

TEST_F(TPreviewTest, LinksOfTheShownPageAreHitAtTheZoom) {
  TQRPrinter* p = Job(2, {{Rect(10, 10, 20, 20), u"int:abc"}});
  Preview->SetQRPrinter(p);
  Preview->SetZoom(50);
  TQRPreviewImage* img = Preview->PreviewImage();
  ASSERT_TRUE(img->HyperlinksOK());
  struct {
    int X, Y;
    const char* Link;
  } cases[] = {{5, 5, "int:abc"}, {10, 10, "int:abc"}, {11, 5, ""}, {4, 4, ""}};
  for (auto& c : cases) EXPECT_EQ(S8(img->HyperlinkAt(c.X, c.Y)), c.Link) << c.X << "," << c.Y;
  // Entering and leaving.
  std::vector<std::string> events;
  Preview->OnHyperlink() = [&](TObject* S, TQRHyperlinkEventType E, const UnicodeString& L, bool& H) {
    events.push_back(std::to_string(E) + " " + S8(L) + (S == p ? "" : " ?"));
    H = E == heGoto;
  };
  img->MouseMove(0, 5, 5);
  EXPECT_EQ(img->Cursor(), crHandPoint);
  img->MouseMove(0, 6, 6);
  img->MouseMove(0, 30, 30);
  EXPECT_EQ(img->Cursor(), crDefault);
  img->MouseMove(0, 5, 5);
  img->MouseDown(mbLeft, 0, 5, 5);
  EXPECT_EQ(events, (std::vector<std::string>{"0 int:abc", "1 ", "0 int:abc", "2 int:abc"}));
  // Page 2 has no links.
  Preview->SetPageNumber(2);
  EXPECT_FALSE(img->HyperlinksOK());
  EXPECT_EQ(img->HyperlinkAt(5, 5), u"");
}

TEST_F(TPreviewTest, LinksGoToTheSourcesOrTheDesktop) {
  std::vector<std::string> asked;
  QRRegisterHyperlinkSource(u"abc", [&](TObject*, const UnicodeString& AParams) { asked.push_back("abc:" + S8(AParams)); });
  QRRegisterHyperlinkSource(u"doc", [&](TObject*, const UnicodeString& AParams) { asked.push_back("doc:" + S8(AParams)); });
  TPrintLogToMemory log;
  struct {
    const char16_t* Link;
    std::vector<std::string> Sources;
    const char* Opened;  // "" for none
  } cases[] = {
      {u"EXT:mailto:x", {}, "mailto:x"},
      {u"ext:abc", {}, ""},
      {u"int:abc1", {"abc:1"}, ""},
      {u"INT:zzz", {}, ""},
      {u"doc42", {"doc:42"}, ""},
      {u"Abc", {}, ""},
      {u"http://example.org/a", {}, "http://example.org/a"},
      {u"Ext:HTTPS://example.org/b", {}, "HTTPS://example.org/b"},
      {u"EXT:file:///etc/passwd", {}, ""},
      {u"EXT:http:evil", {}, ""},
      {u"javascript:alert(1)", {}, ""},
  };
  for (auto& c : cases) {
    asked.clear();
    Opened.clear();
    PerformHyperlink(nullptr, c.Link);
    EXPECT_EQ(asked, c.Sources) << S8(c.Link);
    if (*c.Opened) {
      ASSERT_EQ(Opened.size(), 1u) << S8(c.Link);
      EXPECT_EQ(Opened[0].back(), UnicodeString(std::u16string(c.Opened, c.Opened + strlen(c.Opened))));
    } else {
      EXPECT_TRUE(Opened.empty()) << S8(c.Link);
    }
  }
  std::string text = log.Text();
  EXPECT_NE(text.find("Hyperlink refused: file:///etc/passwd"), std::string::npos) << text;
  EXPECT_NE(text.find("Hyperlink refused: Abc"), std::string::npos) << text;
}

TEST_F(TPreviewTest, SourcesArePerThread) {
  QRRegisterHyperlinkSource(u"abc", [](TObject*, const UnicodeString&) {});
  size_t other = 99;
  std::thread([&] { other = QRHyperlinkSources().size(); }).join();
  EXPECT_EQ(other, 0u);
  EXPECT_EQ(QRHyperlinkSources().size(), 1u);
}

}  // namespace

namespace {

// Pictures: the preview of a prepared report fitted into its window (zoom
// 100 is 80 pixels a millimetre, so a whole page shows at a few per cent)
// with its outline beside it, and the progress form at 45 %.
TEST_F(TPreviewTest, Pictures) {
  TZvPictureFonts fonts;
  // Aqua rows, each with a framed navy box.
  Detail->SetColor(clAqua);
  auto* box = new TQRRecPrintable(Form.get(), nullptr);
  box->SetParent(Detail);
  box->Size()->SetUnits(TQRUnit::MM);
  box->Size()->SetLeft(20);
  box->Size()->SetTop(3);
  box->Size()->SetWidth(120);
  box->Size()->SetHeight(14);
  box->Frame()->SetColor(clNavy);
  box->Frame()->SetWidth(4);
  for (int side = 0; side < 4; ++side) box->Frame()->SetSide(side, true);
  int n = 0;
  Detail->AfterPrint = [&](TQRCustomBand*, bool) {
    if (++n <= 3) Rep->QRPrinter()->AddOutline(0, u"Záznam " + IntToStr(n), Rect(0, 0, 10, 10));
    if (n == 2) Rep->QRPrinter()->AddOutline(1, u"Podrobnosti", Rect(0, 0, 10, 10));
  };
  Rep->Prepare();
  Host->SetBorderStyle(TFormBorderStyle::bsNone);
  Host->SetBounds(0, 0, 560, 520);
  Host->Show();
  Preview->SetBounds(0, 0, 400, 520);
  auto* tree = new TZCLTreeView(Host.get());
  tree->SetParent(Host.get());
  tree->SetBounds(400, 0, 160, 520);
  Preview->SetOutline(tree);
  Preview->SetQRPrinter(Rep->QRPrinter());
  Preview->ZoomToFit();
  EXPECT_EQ(Preview->Zoom(), 2);
  ASSERT_TRUE(Preview->PreviewImage()->ImageOK());
  Application()->ProcessMessages();
  ZvExpectPicture(Host.get(), "preview-page1-fit");

  TQRProgressForm form(nullptr);
  TQRPrinter p(Rep);
  form.SetQRPrinter(&p);
  p.SetProgress(45);
  SendMessageW(form.Handle(), WM_QR_PROGRESS, 45, 0);
  form.Show();
  Application()->ProcessMessages();
  ZvExpectPicture(&form, "progress-45");
  Preview->SetOutline(nullptr);
}

}  // namespace
