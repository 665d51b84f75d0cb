// The control utilities: read-only rules over platform and framework
// classes (by class name), both recursive forms, placement, measures,
// finders, the grid column reset and the visibility test.
#include <gtest/gtest.h>

#include <functional>

#include "../controls/ControlsFixture.h"
#include "TestStyle.h"
#include "ComCtrls.h"
#include "ExtCtrls.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TypInfo.h"
#include "uCtlFunc.h"
#include "uDataset.h"
#include "uParams.h"
#include "uZvPanel.h"
#include "VclGraphics.h"
#include "ZvResources.h"

namespace {

// A control that publishes ReadOnly, as the framework's list box and
// speed button do.
template <class Base>
class TCtlTestWithReadOnly : public Base {
 public:
  using Base::Base;
  // The flag is merely kept; nothing else about the control changes with it. A change of TabStop,
  // Color or Enabled seen in a test therefore comes from the utilities.
  bool ReadOnly() const { return fReadOnly; }
  void SetReadOnly(bool v) { fReadOnly = v; }

 private:
  bool fReadOnly = false;
};
class TCtlTestListBox : public TCtlTestWithReadOnly<TListBox> {
 public:
  using TCtlTestWithReadOnly<TListBox>::TCtlTestWithReadOnly;
};
// Stand-ins of the framework's speed button and its history button.
class TCtlTestSpeedButton : public TCtlTestWithReadOnly<TGraphicControl> {
 public:
  using TCtlTestWithReadOnly<TGraphicControl>::TCtlTestWithReadOnly;
};
class TCtlTestHistoryButton : public TCtlTestSpeedButton {
 public:
  using TCtlTestSpeedButton::TCtlTestSpeedButton;
};

// A panel that answers the read-only messages itself.
class TCtlTestSelfPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // The result given to the set message: non-zero means handled, 0 sends the utility on to its
  // ordinary rules.
  int Answer = 1;
  // The result given to the get message: 1 is read-only, 2 is not, and 0 is no answer.
  int ReadOnlyAnswer = 0;
  int Commands = 0;
  // Both messages end here and do not reach the base class. The requested state is not looked at
  // either: the panel counts the command and leaves its children as they are, which is how the
  // recursive tests see whether the walk went past it.
  void WndProc(TMessage& M) override {
    if (M.Msg == ZV_WM_SETREADONLY) {
      ++Commands;
      M.Result = Answer;
      return;
    }
    if (M.Msg == ZV_WM_GETREADONLY) {
      M.Result = ReadOnlyAnswer;
      return;
    }
    TCustomControl::WndProc(M);
  }
};

// An edit bound to a field by name, as the data-aware edits publish it.
class TCtlTestDataEdit : public TEdit {
 public:
  using TEdit::TEdit;
  // The property is a bare string with no data set behind it, enough for code that looks up
  // "DataField" by name.
  const UnicodeString& DataField() const { return fDataField; }
  void SetDataField(const UnicodeString& v) { fDataField = v; }

 private:
  UnicodeString fDataField;
};

void CtlTestRegister() {
  // Class information outlives a single test while SetUp runs before each one, so the registration
  // is done once per process.
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TCtlTestListBox>(u"TCtlTestListBox", ZvClassInfo<TListBox>())
      .Prop(u"ReadOnly", &TCtlTestListBox::ReadOnly, &TCtlTestListBox::SetReadOnly);
  // The registered name differs from the C++ name on purpose of the rules, which go by class name:
  // this class has to appear as TZvSpeedButton.
  TZvClassBuilder<TCtlTestSpeedButton>(u"TZvSpeedButton", ZvClassInfo<TGraphicControl>())
      .Prop(u"ReadOnly", &TCtlTestSpeedButton::ReadOnly, &TCtlTestSpeedButton::SetReadOnly);
  TZvClassBuilder<TCtlTestHistoryButton>(u"TZvDBHistoryEditButton", ZvClassInfo<TCtlTestSpeedButton>());
  TZvClassBuilder<TCtlTestSelfPanel>(u"TCtlTestSelfPanel", ZvClassInfo<TCustomControl>());
  TZvClassBuilder<TCtlTestDataEdit>(u"TCtlTestDataEdit", ZvClassInfo<TEdit>())
      .Prop(u"DataField", &TCtlTestDataEdit::DataField, &TCtlTestDataEdit::SetDataField);
}

// The fixture owns one form of 400 by 300 that the tests fill through Add. Deleting the form in
// TearDown also frees the components it owns, so the tests delete nothing themselves.
class CtlFuncTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    CtlTestRegister();
    form = new TForm(nullptr);
    form->SetBounds(0, 0, 400, 300);
  }
  void TearDown() override {
    delete form;
    ControlsTest::TearDown();
  }
  // The form is the owner whatever the parent is, so controls nested deep in other controls are
  // freed with it too. An empty name leaves the control unnamed.
  template <class T>
  T* Add(TWinControl* AParent, const UnicodeString& AName = {}) {
    T* c = new T(form);
    if (!AName.empty()) c->SetName(AName);
    c->SetParent(AParent);
    return c;
  }
  TForm* form = nullptr;
};

TEST_F(CtlFuncTest, SetReadOnlyFollowsTheClassRules) {
  auto* group = Add<TGroupBox>(form);
  auto* button = Add<TButton>(form);
  auto* edit = Add<TEdit>(form);
  auto* list = Add<TCtlTestListBox>(form);
  auto* history = Add<TCtlTestHistoryButton>(form);
  // Both tab stops start on, which lets the checks show that the edit loses its own while the list
  // box keeps it.
  edit->SetTabStop(true);
  list->SetTabStop(true);
  // One call covers five classes with different outcomes: the group box stays as it is, the button
  // is disabled, and the edit, the list box and the history button become read-only.
  ZvSetReadOnly({group, button, edit, list, history}, true);
  EXPECT_TRUE(group->Enabled());
  EXPECT_FALSE(button->Enabled());
  EXPECT_TRUE(edit->ReadOnly());
  EXPECT_FALSE(edit->TabStop());
  EXPECT_EQ(edit->Color(), static_cast<TColor>(0xFF000016));
  EXPECT_TRUE(list->ReadOnly());
  EXPECT_TRUE(list->TabStop());
  EXPECT_EQ(list->Color(), static_cast<TColor>(0xFF000016));
  // Unlike the plain button, the history button stays enabled, since its read-only state goes
  // through the property.
  EXPECT_TRUE(history->Enabled());
  EXPECT_TRUE(history->ReadOnly());
  EXPECT_TRUE(ZvGetReadOnly(edit));
  // The button has no ReadOnly; being disabled is what counts as read-only for it.
  EXPECT_TRUE(ZvGetReadOnly(button));

  // Turned off by hand to show that releasing the read-only state sets the tab stop of a list box,
  // although locking it did not clear it.
  list->SetTabStop(false);
  ZvSetReadOnly({group, button, edit, list, history}, false);
  EXPECT_TRUE(button->Enabled());
  EXPECT_FALSE(edit->ReadOnly());
  EXPECT_TRUE(edit->TabStop());
  EXPECT_EQ(edit->Color(), static_cast<TColor>(0xFF000005));
  EXPECT_TRUE(list->TabStop());
  EXPECT_FALSE(history->ReadOnly());
  EXPECT_FALSE(ZvGetReadOnly(edit));

  // A list box without a ReadOnly property is disabled instead (result false).
  auto* plain = Add<TListBox>(form);
  // The result false says that the property could not be set, not that nothing happened: the list
  // box is disabled, and ZvGetReadOnly reports that as read-only.
  EXPECT_FALSE(CFxCtrls::SetReadOnly(plain, true));
  EXPECT_FALSE(plain->Enabled());
  EXPECT_TRUE(ZvGetReadOnly(plain));
}

TEST_F(CtlFuncTest, ReadOnlyMessagesDecideForControlsThatAnswer) {
  auto* self = Add<TCtlTestSelfPanel>(form);
  struct Case {
    int Answer;
    bool ReadOnly;
  } cases[] = {{1, true}, {2, false}, {0, false}};
  for (const Case& c : cases) {
    self->ReadOnlyAnswer = c.Answer;
    EXPECT_EQ(ZvGetReadOnly(self), c.ReadOnly) << c.Answer;
  }
  // Answer is still 1 here, so the message alone settles the call.
  EXPECT_TRUE(CFxCtrls::SetReadOnly(self, true));
  self->Answer = 0;
  EXPECT_FALSE(CFxCtrls::SetReadOnly(self, true));  // no answer, no ReadOnly property
}

TEST_F(CtlFuncTest, RecursiveFormsSkipWhatAnswersOrIsExcepted) {
  // The tree is a panel with three children: the answering panel holding inner, the excepted panel
  // holding keep, and the edit named other. Each edit shows whether the walk reached its branch.
  auto* panel = Add<TPanel>(form);
  auto* self = Add<TCtlTestSelfPanel>(panel);
  auto* inner = Add<TEdit>(self);
  auto* excepted = Add<TPanel>(panel);
  auto* keep = Add<TEdit>(excepted);
  auto* other = Add<TEdit>(panel);

  // A plain panel answers nothing and has no ReadOnly: false.
  EXPECT_FALSE(ZvSetReadOnlyRecursive(panel, true, {excepted}));
  EXPECT_FALSE(inner->ReadOnly());  // the answering panel handled its subtree
  EXPECT_FALSE(keep->ReadOnly());
  EXPECT_TRUE(other->ReadOnly());
  EXPECT_EQ(self->Commands, 1);
  // The exception list applies to the starting control as well.
  EXPECT_FALSE(ZvSetReadOnlyRecursive(excepted, true, {excepted}));

  // The plain form walks into every subtree first; only the control's own
  // rule asks it afterwards.
  self->Commands = 0;
  ZvSetReadOnlyRecursive(panel, true);
  EXPECT_TRUE(inner->ReadOnly());
  EXPECT_TRUE(keep->ReadOnly());
  EXPECT_EQ(self->Commands, 1);
}

TEST_F(CtlFuncTest, PageControlsPassTheStateToTheirPagesOnly) {
  auto* pages = Add<TPageControl>(form);
  auto* sheet = new TTabSheet(form);
  // A sheet enters its page control through SetPageControl, which is why Add with its SetParent is
  // not used for sheets.
  sheet->SetPageControl(pages);
  auto* edit = Add<TEdit>(sheet);
  pages->SetEnabled(true);
  ZvSetReadOnlyRecursive(pages, true);
  EXPECT_TRUE(edit->ReadOnly());
  // Neither the page control nor the sheet has to be disabled for the edit to be locked. A
  // disabled window takes no input for its children either, so the pages could no longer be
  // turned.
  EXPECT_TRUE(pages->Enabled());
  EXPECT_TRUE(sheet->Enabled());
}

TEST_F(CtlFuncTest, TheObjectDataSetsReadOnlyServiceFollowsTheseRules) {
  // Initialization installs the service and finalization withdraws it, so the test calls both
  // around its checks.
  uCtlFuncInitialization();
  IRef<IZvReadOnlyControlsService> service = ZvReadOnlyControlsService();
  ASSERT_TRUE(static_cast<bool>(service));
  auto* pages = Add<TPageControl>(form);
  auto* sheet = new TTabSheet(form);
  sheet->SetPageControl(pages);
  auto* bound = Add<TCtlTestDataEdit>(sheet);
  bound->SetDataField(u"Name");
  auto* plain = Add<TEdit>(sheet);
  UnicodeString field;
  EXPECT_TRUE(service->GetDataField(bound, field));
  EXPECT_EQ(field, u"Name");
  // An edit that publishes no DataField gives false, which keeps it apart from a bound one.
  EXPECT_FALSE(service->GetDataField(plain, field));
  std::vector<TControl*> children;
  // Starts as true so that the false for the page control must come from the call.
  bool self = true;
  service->GetWalkChildren(pages, children, self);
  EXPECT_EQ(children, (std::vector<TControl*>{sheet}));
  EXPECT_FALSE(self);
  service->GetWalkChildren(sheet, children, self);
  // The vector still held the sheet from the call before; finding just the two edits shows that
  // its contents are replaced.
  EXPECT_EQ(children, (std::vector<TControl*>{bound, plain}));
  EXPECT_TRUE(self);
  service->SetReadOnly(bound, true);
  EXPECT_TRUE(bound->ReadOnly());
  uCtlFuncFinalization();
  EXPECT_FALSE(static_cast<bool>(ZvReadOnlyControlsService()));
}

TEST_F(CtlFuncTest, FormPlacementKeepsTheWorkArea) {
  // One monitor of 1024 by 768 whose work area ends at 740, so the results do not depend on the
  // machine that runs the test.
  Screen()->SetMonitors({TMonitor{0, Rect(0, 0, 1024, 768), Rect(0, 0, 1024, 740), true, 96}});
  form->SetPosition(poDesigned);
  // The arguments are top 10, left 20, width 1200, height 500 and the state.
  ZvSetForm(form, 10, 20, 1200, 500, 1);
  int top, left, width, height, state;
  ZvGetForm(form, top, left, width, height, state);
  EXPECT_EQ(state, 3);
  EXPECT_EQ(width, 1200);
  // The form is wider than the monitor. Its width is kept and its left edge moves to 1024 - 1200 =
  // -176, so that the right edge meets the edge of the work area.
  EXPECT_EQ(left + width, 1024);
  EXPECT_EQ(top, 10);

  form->SetPosition(poScreenCenter);
  ZvSetForm(form, 5, 5, 400, 300, 1);
  ZvGetForm(form, top, left, width, height, state);
  // A centred form ignores the position passed in: left is 312 and top is 234. The top comes from
  // the full height of 768; the work area of 740 would give 220.
  EXPECT_EQ(left, (1024 - 400) / 2);
  EXPECT_EQ(top, (768 - 300) / 2);

  TZvParameters params;
  ZvGetForm(form, &params);
  // An assertion that ends the test, since the lookups by name below make sense only when the list
  // is filled.
  ASSERT_EQ(params.Count(), 5);
  EXPECT_EQ(params.ParamByName(u"Width")->GetAsInteger(), 400);
  EXPECT_EQ(params.ParamByName(u"State")->GetAsInteger(), 0);  // hidden form
}

TEST_F(CtlFuncTest, MeasuresUseTheControlFont) {
  auto* edit = Add<TEdit>(form);
  int avg = ZvCharsToPixels(edit, 1, dtMin);
  EXPECT_GT(avg, 0);
  int w = ZvCharsToPixels(edit, 1, dtMax);
  // The average measure is made of the two others: 25 times the one-character minimum plus twice
  // the one-character maximum.
  EXPECT_EQ(ZvCharsToPixels(edit, 25, dtAverage), 25 * avg + 2 * w);
  EXPECT_EQ(ZvTextToPixels(edit, u"abc"), ZvFixedTextWidth(edit->Font(), u"abc") + 1);
  // Without a control there is no font to measure with, and the result is 0.
  EXPECT_EQ(ZvTextToPixels(nullptr, u"abc"), 0);
  EXPECT_EQ(ZvCharsToPixels(nullptr, 3, dtMin), 0);
}

TEST_F(CtlFuncTest, FindersWalkDepthFirst) {
  auto* panel = Add<TPanel>(form, u"pn");
  Add<TCtlTestListBox>(panel, u"lbItems");
  auto* edit = Add<TEdit>(form, u"edName");
  // The search ignores case and goes below the first level: the list box is a child of the panel,
  // not of the form.
  EXPECT_EQ(ZvFindChildControl(form, u"LBITEMS"), panel->Controls(0));
  EXPECT_EQ(ZvFindChildControl(form, u"lbItems", u"TListBox"), nullptr);  // a descendant does not match
  EXPECT_EQ(ZvFindChildControl(form, u"lbItems", u"TCtlTestListBox"), panel->Controls(0));
  // The class name is compared without regard to case as well.
  EXPECT_EQ(ZvFindChildControlByClass(form, u"tedit"), edit);

  TMainMenu menu(form);
  auto* file = new TMenuItem(form);
  file->SetName(u"miFile");
  menu.Items()->Add(file);
  auto* open = new TMenuItem(form);
  open->SetName(u"miOpen");
  // The second item hangs under the first, so finding it takes a step down into the submenu.
  file->Add(open);
  EXPECT_EQ(ZvMenuItemByName(u"MIOPEN", menu.Items()), open);
  EXPECT_EQ(ZvMenuItemByName(u"miNone", menu.Items()), nullptr);
}

// A grid reduced to the numbers the layout works with. The calls change Widths directly, so the
// tests read the outcome there.
class TCtlTestGrid : public IZvGridColumnsLayout {
 public:
  std::vector<int> Widths{50, 60};
  int Client = 200;
  bool Indicator = true, Lines = true;
  int ColumnCount() override { return static_cast<int>(Widths.size()); }
  // The index is used unchecked, so the code under test has to stay within ColumnCount.
  int ColumnWidth(int I) override { return Widths[I]; }
  void SetColumnWidth(int I, int W) override { Widths[I] = W; }
  int ColumnDefaultWidth(int) override { return 64; }
  bool ShowsIndicator() override { return Indicator; }
  bool ShowsColLines() override { return Lines; }
  int GridClientWidth() override { return Client; }
};

TEST_F(CtlFuncTest, GridColumnsFillTheClientWidth) {
  TCtlTestGrid grid;
  // Column -1 stands for the last one. Its new width is 60 + 200 - 122 - 1 = 137.
  ZvResetDBGridColumns(&grid, -1, 60);
  // total 10 + 51 + 61 = 122: the last column takes the rest but one pixel.
  EXPECT_EQ(grid.Widths[1], 60 + 200 - 122 - 1);
  grid.Widths = {50, 60};
  // One pixel is left over and one is always held back, so the width stays 60 + 123 - 122 - 1 =
  // 60. The column index 5 lies past the end and does no harm to the widths.
  grid.Client = 123;  // total one pixel short
  ZvResetDBGridColumns(&grid, 5, 60);
  EXPECT_EQ(grid.Widths[1], 60);
  grid.Client = 100;
  // A width of -1 takes the column's default, 64. The total is then 10 + 65 + 61 = 136, more than
  // the client width of 100, so there is nothing to hand out.
  ZvResetDBGridColumns(&grid, 0, -1);
  EXPECT_EQ(grid.Widths[0], 64);
  TCtlTestGrid empty;
  // With no columns there is no last one to widen, and the call must return without asking for a
  // width.
  empty.Widths.clear();
  EXPECT_NO_THROW(ZvResetDBGridColumns(&empty, -1, 10));
}

TEST_F(CtlFuncTest, ToolbarMinWidthIsTheLastVisibleRightEdge) {
  auto* bar = Add<TToolBar>(form);
  EXPECT_EQ(CFxCtrls::GetToolbarMinWidth(bar), 0);
  auto* a = Add<TButton>(bar);
  a->SetBounds(0, 0, 40, 20);
  auto* b = Add<TButton>(bar);
  b->SetBounds(200, 0, 30, 20);
  // This button would reach to 230, but hidden controls do not count.
  b->SetVisible(false);
  // Compared with the button's actual edge and not with 40, because a toolbar may move the
  // controls it holds.
  EXPECT_EQ(CFxCtrls::GetToolbarMinWidth(bar), a->Left() + a->Width());
  // Written out with try and catch because the text of the exception is checked too: it must name
  // the unit.
  try {
    CFxCtrls::GetToolbarMinWidth(nullptr);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"uCtlFunc"), UnicodeString::npos);
  }
}

TEST_F(CtlFuncTest, IsDisplayedNeedsTheActivePage) {
  auto* pages = Add<TPageControl>(form);
  auto* first = new TTabSheet(form);
  first->SetPageControl(pages);
  auto* second = new TTabSheet(form);
  second->SetPageControl(pages);
  auto* edit = Add<TEdit>(second);
  // The edit itself is visible, but it sits on the second page while the first is in front.
  pages->SetActivePage(first);
  EXPECT_FALSE(CFxCtrls::IsDisplayed(edit));
  pages->SetActivePage(second);
  // True although the test never shows the form: the answer depends on the page, not on the form
  // being on screen.
  EXPECT_TRUE(CFxCtrls::IsDisplayed(edit));
  // Being on the active page is not enough; a disabled control does not count as displayed.
  edit->SetEnabled(false);
  EXPECT_FALSE(CFxCtrls::IsDisplayed(edit));
  // A control without a parent cannot be displayed anywhere.
  TEdit loose(nullptr);
  EXPECT_FALSE(CFxCtrls::IsDisplayed(&loose));
}

TEST_F(CtlFuncTest, PanelMakersPlaceNameAndHoldLabels) {
  TZvPanel* bordered = CFxCtrls::CreateBorderedPanel(form, form, u"Bordered", 6, alTop);
  EXPECT_EQ(bordered->Owner(), form);
  EXPECT_EQ(bordered->Parent(), form);
  EXPECT_EQ(bordered->Name(), u"Bordered");
  EXPECT_EQ(bordered->Align(), alTop);
  EXPECT_EQ(bordered->BorderWidth(), 6);
  EXPECT_EQ(bordered->BevelInner(), bvNone);
  EXPECT_EQ(bordered->BevelOuter(), bvNone);
  // A panel normally takes its name as its caption when it is named, so an empty caption shows
  // that the maker clears it.
  EXPECT_TRUE(bordered->Caption().empty());

  auto* label = Add<TLabel>(form, u"Caption1");
  // With automatic sizing the label would fit itself to its text and the 80 by 15 checked below
  // would not hold.
  label->SetAutoSize(false);
  label->SetBounds(30, 40, 80, 15);
  TZvPanel* holder = CFxCtrls::CreateLabelPanel(form, form, label);
  EXPECT_EQ(label->Parent(), holder);
  EXPECT_EQ(holder->Parent(), form);
  EXPECT_TRUE(holder->ParentBackground());
  // The label is shown where it was: the panel takes its place and size.
  EXPECT_EQ((TRect{holder->Left(), holder->Top(), holder->Left() + holder->Width(), holder->Top() + holder->Height()}),
            (TRect{30, 40, 110, 55}));
  // The position moved to the panel, so the label starts at the panel's own corner; keeping 30 and
  // 40 would shift it twice.
  EXPECT_EQ(label->Left(), 0);
  EXPECT_EQ(label->Top(), 0);

  struct Case {
    std::function<void()> Call;
  } failing[] = {{[&] { CFxCtrls::CreateBorderedPanel(nullptr, form, u"X", 0, alNone); }},
                 {[&] { CFxCtrls::CreateLabelPanel(nullptr, form, label); }},
                 {[&] { CFxCtrls::CreateLabelPanel(form, nullptr, label); }},
                 {[&] { CFxCtrls::CreateLabelPanel(form, form, nullptr); }},
                 {[&] { CFxCtrls::PassPanelUnderAllLabels(nullptr); }}};
  // Each call leaves out one required argument, and each must end in an assertion failure.
  for (const Case& c : failing) EXPECT_THROW(c.Call(), EAssertionFailed);
}

TEST_F(CtlFuncTest, LabelsGetPanelsOnlyUnderAStyle) {
  auto* box = Add<TPanel>(form);
  box->SetBounds(0, 0, 300, 200);
  auto* first = Add<TLabel>(box, u"First");
  first->SetBounds(10, 10, 50, 15);
  // The edit between the two labels shows that other controls stay in place. It also matters for
  // the walk: a label that moves into a panel leaves the child list of the box, and the second
  // label must still be found.
  auto* edit = Add<TEdit>(box);
  auto* second = Add<TLabel>(box, u"Second");
  second->SetBounds(10, 40, 50, 15);
  CFxCtrls::PassPanelUnderAllLabels(box);
  EXPECT_EQ(first->Parent(), box) << "no style, no panels";
  EXPECT_EQ(box->ControlCount(), 3);

  TTestStyle style;
  TStyleManager::SetStyle(&style);
  CFxCtrls::PassPanelUnderAllLabels(box);
  // These checks end the test on failure, because the lines below follow the parent pointers.
  ASSERT_NE(dynamic_cast<TZvPanel*>(first->Parent()), nullptr);
  ASSERT_NE(dynamic_cast<TZvPanel*>(second->Parent()), nullptr);
  EXPECT_NE(first->Parent(), second->Parent());
  EXPECT_EQ(first->Parent()->Parent(), box);
  EXPECT_EQ(first->Parent()->Top(), 10);
  EXPECT_EQ(second->Parent()->Top(), 40);
  EXPECT_EQ(edit->Parent(), box);
  // The style object is local, so it is withdrawn before the function ends.
  TStyleManager::SetStyle(nullptr);
}

TEST_F(CtlFuncTest, AJpegResourceBecomesTheImagesPicture) {
  TBitmap pixels(5, 4);
  pixels.Canvas().Brush.SetColor(clWhite);
  pixels.Canvas().FillRect(Rect(0, 0, 5, 4));
  TMemoryStream encoded;
  // The picture is encoded in memory by the registered format, so the test needs no image file.
  TPicture::FindFormat(u"jpg")->Save(encoded, pixels);
  // The resource table holds raw pointers into these bytes, so the bytes and the table are static
  // and do not vanish with the function's locals. The bytes are filled in a separate statement,
  // which runs again if the test is repeated.
  static TBytes jpeg;
  jpeg = encoded.Bytes();
  static const TBytes damaged = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F'};
  static TZvResource resources[2];
  resources[0] = {u"JPEG", u"LarkAbout", jpeg.data(), jpeg.size()};
  resources[1] = {u"JPEG", u"Broken", damaged.data(), damaged.size()};
  ZvRegisterResources(HInstance(), resources, 2);
  TImage image(form);
  // The resource is registered as "LarkAbout", so this also shows that names are matched without
  // regard to case.
  ZvLoadImageFromJPEGResource(&image, HInstance(), u"larkabout");
  EXPECT_EQ(image.Picture().Width(), 5);
  EXPECT_EQ(image.Picture().Height(), 4);
  // This resource is found but cannot be decoded, which gives a different exception from a name
  // that is not registered at all.
  EXPECT_THROW(ZvLoadImageFromJPEGResource(&image, HInstance(), u"Broken"), EInvalidGraphic);
  EXPECT_EQ(image.Picture().Width(), 5) << "a damaged picture leaves the old one";
  EXPECT_THROW(ZvLoadImageFromJPEGResource(&image, HInstance(), u"HawkAbout"), EResNotFound);
  ZvUnregisterResources(HInstance(), resources);
}

}  // namespace
