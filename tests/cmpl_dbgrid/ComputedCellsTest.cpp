// How computed columns paint their cells: percentage bars, differences,
// check boxes, system two-field columns, the focused cell and back-fill
// rectangles, by pixels and by the canvas's and the style's logs.
#include "PictureCompare.h"
#include "StyleModes.h"
#include "TestExtender.h"
#include "VclGraphics.h"
#include "ZvDBGridFixture.h"
#include "iScriptEngine.h"
#include "uObjectHandles.h"

namespace {

// Searching backwards from position 0 can match only at the very start, so rfind works as a
// "starts with" test. The order of the calls is kept, and some tests rely on it.
std::vector<std::string> TextsOf(const std::vector<std::string>& ACalls) {
  std::vector<std::string> r;
  for (const std::string& c : ACalls)
    if (c.rfind("Text ", 0) == 0) r.push_back(c);
  return r;
}

// The text of a "Text x,y 'text' ..." call.
std::string TextOfCall(const std::string& ACall) {
  // Takes what stands between the first two quotes: "Text 4,2 'row 1' ..." gives "row 1". The call
  // must contain a quoted text, and that text must not contain a quote itself.
  const size_t a = ACall.find('\''), b = ACall.find('\'', a + 1);
  return ACall.substr(a + 1, b - a - 1);
}

class ZvComputedCells : public ZvDBGridTest {
 protected:
  // Removes the columns the grid starts with, so the column a test adds is the first data column
  // and its cells are found at IndicatorOffset.
  TZvDBGrid* Grid(int ARows = 3) {
    TZvDBGrid* g = NewGrid(ARows, 480);
    g->Columns()->Clear();
    return g;
  }
  // Paints the grid into a recording canvas (the style's log cleared).
  std::unique_ptr<TZvRecordingCanvas> Paint(TZvDBGrid* g) {
    // The canvas has the grid's size, so cell rectangles serve directly as pixel coordinates. It
    // is new for each painting and the style's log is emptied, so both hold the calls of this
    // painting only; the caller owns the image.
    auto image = std::make_unique<TZvRecordingCanvas>(g->Width(), g->Height(), clBlack);
    ZvClearStyleDrawLog();
    g->Invalidate();
    ZvPaintControl(g, *image);
    return image;
  }
};

}  // namespace

TEST_F(ZvComputedCells, PercentBarsFillTheirShareAndMarkOver100) {
  TZvDBGrid* g = Grid();
  TTestExtender* e = AddComputed(g, u"Pct", uddtPercent)->Ext();
  // Pixels are plain RGB values while the grid's colour may be a system colour, so the expected
  // colours are converted first. Green and red are looked up by style name, with a fixed colour as
  // the fallback.
  const TColor grid = ColorToRGB(g->Color());
  const TColor green = ColorToRGB(TZCLDBGrid::StyleColor(u"acl_SignalColor_Green", clGreen));
  const TColor red = ColorToRGB(TZCLDBGrid::StyleColor(u"acl_SignalColor_Red", clRed));
  struct TCase {
    double Value;
    int Width;
    int Edge;  // the first pixel past the bar
    bool Over;
  };
  // 0.25 and 0.75 of 10 pixels fall on a half: ties go to even.
  const TCase cases[] = {{0.5, 100, 50, false}, {1.0, 100, 100, false}, {1.2, 100, 100, true}, {-0.3, 100, 1, false},
                         {0.75, 10, 8, false},  {0.25, 10, 2, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Value);
    TZvRecordingCanvas target(c.Width, 20, clBlack);
    TCanvas canvas(&target);
    e->DrawPercentBar(&canvas, Rect(0, 0, c.Width, 20), {}, c.Value, u"x");
    const TColor bar = c.Over ? red : green;
    // Scans one line at half height and leaves out the outermost pixel on both sides, because the
    // bar is drawn in a rectangle shrunk by one.
    for (int x = 1; x < c.Width - 1; ++x) {
      const TColor p = target.GetPixel(x, 10);
      // The last six pixels may belong to the over-100 marker, whose shape is not fixed here; it
      // is checked by counting below.
      if (c.Over && x >= c.Width - 6) continue;  // the marker
      EXPECT_EQ(p, x < c.Edge ? bar : grid) << "x " << x;
    }
    EXPECT_EQ(target.GetPixel(c.Width / 2, 0), grid) << "shrunk by one";
    if (c.Over) {
      // The marker is looked for in 5 columns of 18 rows, 90 pixels in all. More than ten of them
      // must differ from the bar's red, which proves a marker without prescribing its exact form.
      int notRed = 0;
      for (int x = c.Width - 6; x < c.Width - 1; ++x)
        for (int y = 1; y < 19; ++y) notRed += target.GetPixel(x, y) != red;
      EXPECT_GT(notRed, 10) << "the marker";
    }
    EXPECT_TRUE(TextsOf(target.Calls).empty()) << "no text without DisplayPercent";
  }
  // The over-100 colour of its own, and the text.
  e->SetIsOver100Color(true);
  e->SetOver100Color(clBlue);
  e->SetDisplayPercent(true);
  TZvRecordingCanvas target(100, 20, clBlack);
  TCanvas canvas(&target);
  e->DrawPercentBar(&canvas, Rect(0, 0, 100, 20), {}, 1.2, u"120%");
  EXPECT_EQ(target.GetPixel(50, 10), ColorToRGB(clBlue));
  const std::vector<std::string> texts = TextsOf(target.Calls);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(TextOfCall(texts[0]), "120%");
}

TEST_F(ZvComputedCells, ADifferenceShowsItsSignApart) {
  TZvDBGrid* g = Grid();
  TTestColumn* c = AddComputed(g, u"Diff", uddtDifferenceInQuantity);
  // Right alignment puts the number at one side of the cell and the sign at the other, so the
  // sign's position can be told from the number's.
  c->SetAlignment(taRightJustify);
  struct TCase {
    const char16_t* Text;
    const char* Shown;
    const char* Sign;
  };
  // A negative number loses its minus and a positive one gains a plus, each written as a separate
  // text. Zero has no sign, and "0,00" shows that it is recognised by value, with a decimal comma,
  // not by comparing with "0".
  for (const TCase& k : {TCase{u"-12", "12", "-"}, TCase{u"12", "12", "+"}, TCase{u"0", "0", ""},
                         TCase{u"0,00", "0,00", ""}}) {
    SCOPED_TRACE(k.Shown);
    TZvRecordingCanvas target(80, 20, clWhite);
    TCanvas canvas(&target);
    c->Ext()->DrawDifference(&canvas, Rect(0, 0, 80, 20), {}, k.Text);
    const std::vector<std::string> texts = TextsOf(target.Calls);
    // The number is written first and the sign second, so the indexes below depend on that order.
    ASSERT_EQ(texts.size(), *k.Sign ? 2u : 1u);
    EXPECT_EQ(TextOfCall(texts[0]), k.Shown);
    if (*k.Sign) {
      EXPECT_EQ(TextOfCall(texts[1]), k.Sign);
      // Skips the five characters of "Text " and reads up to the next space, which leaves "x,y".
      // The expected x is the width of one space in the canvas's font, and y is 2.
      EXPECT_EQ(texts[1].substr(5, texts[1].find(' ', 5) - 5), std::to_string(canvas.TextWidth(u" ")) + ",2")
          << "at the indent, two pixels down";
    }
  }
}

TEST_F(ZvComputedCells, CheckBoxesClassicAndThemed) {
  TZvDBGrid* g = Grid();
  TTestColumn* c = AddComputed(g, u"Ok", uddtCheck);
  // Row 1 checked, row 2 not, row 3 protected.
  c->Ext()->Value = [](TDataSet* ds) {
    TZvEvalDisplayResult r = Shown(u"", 0, ds->RecNo() == 1);
    if (ds->RecNo() == 3) r.ExceptionType = ZvEvETDataProtection;
    return r;
  };
  // Gathers the check box calls of either drawing way: classic frame controls, or themed elements
  // of the check box part. Other themed elements are left out, so the count of three stands for
  // one box per row.
  auto boxes = [] {
    std::vector<std::string> r;
    for (const std::string& l : ZvStyleDrawLog())
      if (l.rfind("DrawFrameControl", 0) == 0 || (l.rfind("DrawElement", 0) == 0 && l.find(" Button 3 ") != std::string::npos))
        r.push_back(l);
    return r;
  };
  Paint(g);
  std::vector<std::string> classic = boxes();
  ASSERT_EQ(classic.size(), 3u) << ::testing::PrintToString(classic);
  // DFC_BUTTON; DFCS_CHECKED, nothing, DFCS_INACTIVE; 14 x 14.
  EXPECT_THAT(classic[0], ::testing::StartsWith("DrawFrameControl 4 1024 "));
  EXPECT_THAT(classic[1], ::testing::StartsWith("DrawFrameControl 4 0 "));
  EXPECT_THAT(classic[2], ::testing::StartsWith("DrawFrameControl 4 256 "));
  // Row 0 is the title, so row 1 is the first record's row, and IndicatorOffset is the grid column
  // of the first data column.
  const TRect cell = g->GridCellRect(g->IndicatorOffset(), 1);
  int l, t, r, b;
  // Reads the rectangle back from the log line; four converted numbers prove that the line has the
  // expected form before they are used.
  ASSERT_EQ(std::sscanf(classic[0].c_str(), "DrawFrameControl 4 1024 %d,%d,%d,%d", &l, &t, &r, &b), 4);
  EXPECT_EQ(r - l, 14);
  EXPECT_EQ(b - t, 14);
  EXPECT_EQ(t, cell.Top + (cell.Height() - 14) / 2);

  // Owns the style that is set next, so it has to live until the style is taken away again.
  TZvStyleModes modes;
  TStyleManager::SetStyle(&modes.Kvor());
  Paint(g);
  std::vector<std::string> themed = boxes();
  // The style is global. It is reset before the first assertion, because a failed ASSERT leaves
  // the test at once and would carry the style into later tests.
  TStyleManager::SetStyle(nullptr);
  ASSERT_EQ(themed.size(), 3u) << ::testing::PrintToString(themed);
  // Check box part 3: checked normal 5, unchecked normal 1, mixed normal 9.
  EXPECT_THAT(themed[0], ::testing::HasSubstr("Button 3 5 "));
  EXPECT_THAT(themed[1], ::testing::HasSubstr("Button 3 1 "));
  EXPECT_THAT(themed[2], ::testing::HasSubstr("Button 3 9 "));
}

TEST_F(ZvComputedCells, ASystemTwoFieldColumnCutsItsFirstTextFromTheFront) {
  TZvDBGrid* g = Grid(2);
  auto* c = static_cast<TZvColumn*>(g->Columns()->Add());
  // The field name joins two fields with dollar signs: the name is shown first and the ID after
  // it. The column stays a system column, so ActiveOnSystem is needed for the extender to draw it.
  c->SetFieldName(u"$Name$ID");
  c->ColExtender()->SetActiveOnSystem(true);
  c->SetWidth(50);
  ZvPump();
  std::unique_ptr<TZvRecordingCanvas> image = Paint(g);
  // A canvas of its own with the column's font measures the texts independently of the painted
  // image.
  TZvCanvas measure(10, 10, clWhite);
  TCanvas m(&measure);
  m.Font.Assign(&c->Font());
  // Room for the second part: the width of "Wy" covers two characters, so it is multiplied by the
  // field's display width and halved, with fractions rounded up.
  const int room = static_cast<int>(std::ceil(m.TextWidth(u"Wy") * fTable->FieldByName(u"ID")->DisplayWidth() / 2.0));
  // The longest end of "row 1" that fits left of the second part.
  std::u16string expected = u"row 1";
  while (!expected.empty() && 50 - room - m.TextWidth(expected) - 6 < 0) expected.erase(0, 1);
  // Makes sure that the case is really tested: if the whole "row 1" fitted, nothing would be cut
  // and the search below would prove nothing.
  ASSERT_LT(expected.size(), 5u) << "the column is narrow enough to cut";
  bool found = false, second = false;
  for (const std::string& t : TextsOf(image->Calls)) {
    found = found || TextOfCall(t) == StringToUTF8(expected);
    second = second || TextOfCall(t) == "1";
  }
  EXPECT_TRUE(found) << StringToUTF8(expected) << " in " << ::testing::PrintToString(image->Calls);
  EXPECT_TRUE(second);
}

TEST_F(ZvComputedCells, TheFocusedCurrentCellTakesTheDefaultDrawingOnly) {
  TZvDBGrid* g = Grid(3);
  TTestColumn* c = AddComputed(g, u"Name", uddtDefault, 120);
  c->Ext()->Value = [](TDataSet* ds) { return Shown(u"v" + IntToStr(ds->RecNo())); };
  c->Ext()->SetConditionalFormat(true);
  // The condition holds on every row, so a missing bold or red in row 1 can come only from the
  // focus, not from the condition.
  c->Ext()->Condition = [] { return true; };
  c->Ext()->SetCondBold(true);
  c->Ext()->SetIsCondForeColor(true);
  c->Ext()->SetCondForeColor(clRed);
  ZvPump();
  g->SetFocus();
  ZvPump();
  // Without the focus the first row would be formatted like the others, so the test stops here if
  // the grid did not get it.
  ASSERT_TRUE(g->Focused());
  std::unique_ptr<TZvRecordingCanvas> image = Paint(g);
  // The log writes the colour's value (clRed is $0000FF).
  const char* kRed = "#0000FF";
  int plain = 0, formatted = 0;
  for (const std::string& t : TextsOf(image->Calls)) {
    const std::string text = TextOfCall(t);
    if (text == "v1") {
      ++plain;
      EXPECT_EQ(t.find(" bold"), std::string::npos) << t;
      EXPECT_EQ(t.find(kRed), std::string::npos) << t;
    } else if (text == "v2" || text == "v3") {
      ++formatted;
      EXPECT_NE(t.find(" bold"), std::string::npos) << t;
      EXPECT_NE(t.find(kRed), std::string::npos) << t;
    }
  }
  // The focused cell's text may be written more than once, so only a minimum is required. The two
  // other rows must each be written exactly once, with both formats.
  EXPECT_GE(plain, 1);
  EXPECT_EQ(formatted, 2);
}

TEST_F(ZvComputedCells, ABackFillRectangleTakesTheExpressionColourAlsoWhenFocused) {
  TZvDBGrid* g = Grid(3);
  TTestColumn* c = AddComputed(g, u"Fill", uddtDefault, 90);
  c->Ext()->Value = [](TDataSet*) { return Shown(u"f"); };
  c->Ext()->SetBackFillRectangle(true);
  c->Ext()->SetExpressionBackColor(u"Colour");
  // This is the colour the test extender yields for the expression; the expression's text only has
  // to be non-empty to ask for it.
  c->Ext()->BackColor = 0x00C000;
  ZvPump();
  g->SetFocus();
  ZvPump();
  std::unique_ptr<TZvRecordingCanvas> image = Paint(g);
  for (int row = 1; row <= 3; ++row) {
    SCOPED_TRACE(row);
    const TRect r = g->GridCellRect(g->IndicatorOffset(), row);
    // The rectangle is the cell drawn in by three pixels on each side, with corners rounded by
    // 3x3. Row 1 is the focused cell and must get it like the rest.
    const std::string wanted = "RoundRect " + std::to_string(r.Left + 3) + "," + std::to_string(r.Top + 3) + "," +
                               std::to_string(r.Right - 3) + "," + std::to_string(r.Bottom - 3) + " 3x3";
    EXPECT_NE(std::find(image->Calls.begin(), image->Calls.end(), wanted), image->Calls.end());
    // Five pixels in lies inside the rectangle and clear of the rounded corner; one pixel in lies
    // in the margin, which must keep a different colour.
    EXPECT_EQ(image->GetPixel(r.Left + 5, r.Top + 5), TColor(0x00C000));
    EXPECT_NE(image->GetPixel(r.Left + 1, r.Top + 1), TColor(0x00C000));
  }
  // Without a colour there is no rectangle, only the text.
  c->Ext()->SetExpressionBackColor(u"");
  image = Paint(g);
  for (const std::string& call : image->Calls) EXPECT_EQ(call.rfind("RoundRect", 0), std::string::npos) << call;
  EXPECT_EQ(TextsOf(image->Calls).size() >= 3, true);
}

namespace {

// The system-event script: its canvas hook makes the cell's font bold.
struct THookEngine : TInterfacedObject, IZvScriptingEngine {
  // Names of the hooks run so far, in order, which lets the test see that the right one was
  // called.
  std::vector<std::string> Hooks;
  bool IsAvailableScript(TZvScriptKind, const UnicodeString&) override { return true; }
  // Notes the hook and then acts as the script would, changing the live canvas it was handed. The
  // canvas comes as the third element, in the form of an integer handle that must be turned back
  // into an address.
  Variant Run(TZvScriptKind, const UnicodeString&, const UnicodeString& AHook, Variant& AParams) override {
    Hooks.push_back(StringToUTF8(AHook));
    // The context, the grid and the canvas, each as a handle.
    auto* canvas = static_cast<TCanvas*>(const_cast<void*>(TZvObjectHandles::LookupAddress(AParams.GetElement(2).AsInt64())));
    // A handle that no longer resolves gives null and is skipped; the hook is still recorded.
    if (canvas) canvas->Font.SetStyle(TFontStyles{fsBold});
    return {};
  }
  Variant Run1(TZvScriptKind, const UnicodeString&, const UnicodeString&, Variant&) override { return {}; }
  bool HasScript(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return false; }
  Variant CreateScriptingArgs(std::initializer_list<TZvScriptArg>) override { return {}; }
  void ClearCache(TZvScriptKind) override {}
  UnicodeString ScriptSignature(TZvScriptKind, const UnicodeString&, const UnicodeString&) override { return {}; }
  IRef<IZvList<TScriptFunction>> GetScriptFuncs(TZvScriptKinds, std::function<bool(const TScriptFunction&)>) override {
    return nullptr;
  }
};

// Supplies the script engine and answers null or empty to everything else. The engine is held as a
// member, so each request gets the same one and its list of hooks can be read after the painting.
struct THookCentral : TInterfacedObject, IZvCentralCache {
  IRef<THookEngine> Engine = MakeObj<THookEngine>();
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return nullptr; }
  TGUID GetConnectionGUID() override { return {}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvScriptingEngine> GetScriptEngine() override { return IRef<IZvScriptingEngine>(Engine.get()); }
};

// The middle link of the chain from object space to script engine: the space hands out this
// context, the context its central cache, and the cache its engine. The other members do nothing,
// except that the context reports itself as logged in.
struct THookContext : TZvInterfacedObject, IZvContext {
  IRef<THookCentral> Central = MakeObj<THookCentral>();
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central.get()); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return nullptr; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
};

// An object space that is a company cache: its contexts run the script.
class THookSpace : public TGridObjectSpace, public virtual IZvCompanyCache {
 public:
  // Answers for the company cache first and leaves every other interface to the base class.
  // Without this step the grid could not reach the company cache by asking the space for it.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (ZvQueryOwnInterfaces<IZvCompanyCache>(this, iid, obj) == S_OK) return S_OK;
    return TGridObjectSpace::QueryInterface(iid, obj);
  }
  // Both bases declare the counting methods, so they are forwarded to one of them; the object then
  // has a single count whichever interface is held.
  int32_t _AddRef() override { return TGridObjectSpace::_AddRef(); }
  int32_t _Release() override { return TGridObjectSpace::_Release(); }
  UnicodeString GetLoginID() override { return u"jan"; }
  UnicodeString GetUserID() override { return u"U1"; }
  // Returns the one shared context instead of a new one, so the scripts run in the engine that the
  // test inspects.
  IRef<IZvContext> CreateContext() override { return IRef<IZvContext>(Context.get()); }
  IRef<THookContext> Context = MakeObj<THookContext>();
};

}  // namespace

TEST_F(ZvComputedCells, TheCanvasHookMayChangeTheFontBeforeTheCellIsPainted) {
  TZvDBGrid* g = Grid(2);
  TTestColumn* c = AddComputed(g, u"Text", uddtDefault, 90);
  c->Ext()->Value = [](TDataSet*) { return Shown(u"hooked"); };
  IRef<THookSpace> space = MakeObj<THookSpace>();
  // The handler refers to a local variable of this test, so it must be taken off the grid before
  // the test ends.
  g->OnGetObjectSpace = [&](TObject*) { return IRef<IZvObjectSpace>(space.get()); };
  ZvPump();
  // A first painting with scripting off shows that the font is not bold by itself, so the bold
  // text later can come only from the hook.
  std::unique_ptr<TZvRecordingCanvas> image = Paint(g);
  for (const std::string& t : TextsOf(image->Calls))
    if (TextOfCall(t) == "hooked") { EXPECT_EQ(t.find(" bold"), std::string::npos) << "scripting off: " << t; }
  CFxScripting::SetOn();
  image = Paint(g);
  // Scripting is a global switch and is turned off right after the painting, before any assertion
  // can end the test early.
  CFxScripting::Stop();
  int hooked = 0;
  for (const std::string& t : TextsOf(image->Calls))
    if (TextOfCall(t) == "hooked") {
      ++hooked;
      EXPECT_NE(t.find(" bold"), std::string::npos) << t;
    }
  EXPECT_EQ(hooked, 2);
  // Checked with ASSERT because the next line reads the first element.
  ASSERT_FALSE(space->Context->Central->Engine->Hooks.empty());
  EXPECT_EQ(space->Context->Central->Engine->Hooks[0], "CanvasForUserDefColumn_Hook");
  g->OnGetObjectSpace = nullptr;
}

TEST_F(ZvComputedCells, ABoxIsPlacedByTheColumnsAlignment) {
  TZvDBGrid* g = Grid(1);
  TTestColumn* c = AddComputed(g, u"Ok", uddtCheck);
  struct TCase {
    TAlignment Align;
    TRect Cell;
    TRect Box;
  };
  // The box is 14 x 14 and the indent 3. In a cell from 10 to 60 it spans 10 + 3 = 13 to 27 on the
  // left, 60 - 3 - 14 = 43 to 57 on the right, and starts at 10 + (50 - 14) / 2 = 28 when centred.
  // Vertically it is always centred: (20 - 14) / 2 = 3. A dimension in which the box does not fit
  // takes the cell's extent, and the indent is dropped there too.
  const TCase cases[] = {
      {taLeftJustify, Rect(10, 0, 60, 20), Rect(13, 3, 27, 17)},
      {taRightJustify, Rect(10, 0, 60, 20), Rect(43, 3, 57, 17)},
      {taCenter, Rect(10, 0, 60, 20), Rect(28, 3, 42, 17)},
      // Lower or narrower than the box: the cell's own extent.
      {taCenter, Rect(10, 0, 60, 10), Rect(28, 0, 42, 10)},
      {taRightJustify, Rect(10, 0, 20, 20), Rect(10, 3, 20, 17)},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Align);
    c->SetAlignment(k.Align);
    EXPECT_EQ(c->Ext()->GetBoxRect(k.Cell, 3, TSize{14, 14}), k.Box);
  }
}
