// The area detail forms: made by the area, docked into the window's detail
// place, shown, hidden and filled there; and their look.
#include "../controls/ControlsFixture.h"
#include "iZRLStyle.h"
#include "uKvorStylesACe.h"
#include "uZvImageListACe.h"
#include "AreasFixture.h"
#include "PictureCompare.h"
#include "rProfilerBOWrapper.h"
#include "iProfilerMethodStatistics.h"
#include "uProfilerOutput.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"

namespace {

// A detail form that counts its start and raises on demand.
class TAreaFormsCounting : public TZvProfilerAreaForm {
 public:
  using TZvProfilerAreaForm::TZvProfilerAreaForm;
  // Shared by all instances, so a test sets it to 0 before making the forms it counts.
  static inline int Initialized = 0;
  void InitializeForm() override { ++Initialized; }

 protected:
  // Raises whatever it is given, so a test can see whether UpdateData lets a form's own error
  // through.
  void DoUpdateData(const IRef<IZvMethodStatistics>&) override { throw EConvertError(u"no detail here"); }
};

class TAreaFormsArea : public TZvProfilerAreaFrame {
 public:
  TAreaFormsArea() : TZvProfilerAreaFrame(u"TST", u"Test") {}

 protected:
  // Names the form class; making, owning and starting the form is left to the inherited
  // CreateForm.
  TZvClassRef GetFormClass() override {
    return ZvProfilerFormClass<TAreaFormsCounting>(u"TAreaFormsCounting", ZvProfilerAreaFormClass());
  }
};

class AreaForms : public AreasTest {
 protected:
  void SetUp() override {
    AreasTest::SetUp();
    ZvResetHeadless();
    ZvResetStyles();
    owner = std::make_unique<TComponent>(nullptr);
  }
  // Undoes SetUp in reverse: the forms go with their owner while the styles and the application
  // context they may use still exist.
  void TearDown() override {
    owner.reset();
    ZvResetStyles();
    ZvResetHeadless();
    AreasTest::TearDown();
  }
  std::unique_ptr<TComponent> owner;
};

TEST_F(AreaForms, TheAreaMakesItsFormOwnedAndStarted) {
  auto bo = MakeObj<TZvProfilerAreaBO>();
  TForm* f = Supports<IZvProfilerAreaFrame>(IRef<IZvProfilerArea>(bo))->CreateForm(owner.get());
  auto* form = dynamic_cast<TZvProfilerBOAreaForm*>(f);
  ASSERT_TRUE(form);
  EXPECT_EQ(form->Owner(), owner.get());
  // The cast picks the matching interface part of the object, since the addresses of its
  // interfaces need not be equal.
  EXPECT_EQ(form->ProfilerArea().get(), static_cast<IZvProfilerAreaFrame*>(bo.get()));
  EXPECT_EQ(form->lblDescription->Caption(), u"No detail avaliable.");
  // The label sits on the panel and not on the form itself, because the panel is what moves when
  // the form is docked.
  EXPECT_EQ(form->lblDescription->Parent(), form->pnFrame);
  EXPECT_EQ(form->pnFrame->Align(), alClient);
  EXPECT_EQ(form->pnFrame->BevelOuter(), bvNone);
  EXPECT_EQ(form->ClientWidth(), 612);
  EXPECT_EQ(form->ClientHeight(), 223);
  EXPECT_EQ(form->GetFocusControl(), nullptr);

  auto test = MakeObj<TAreaFormsArea>();
  TAreaFormsCounting::Initialized = 0;
  TForm* a = test->CreateForm(owner.get());
  TForm* b = test->CreateForm(owner.get());
  EXPECT_NE(a, b);
  EXPECT_EQ(TAreaFormsCounting::Initialized, 2) << "once per form";
  EXPECT_TRUE(dynamic_cast<TAreaFormsCounting*>(a));
  // One form from the BO area and two from the test area; asking an area again makes a new form.
  EXPECT_EQ(owner->ComponentCount(), 3);
}

// P23
TEST_F(AreaForms, DockedPanelShowsHidesAndUpdates) {
  auto test = MakeObj<TAreaFormsArea>();
  auto* form = dynamic_cast<TZvProfilerAreaForm*>(test->CreateForm(owner.get()));
  ASSERT_TRUE(form);
  // Both hosts outlive the panel: the owner is reset at the end of the test, before these locals
  // go.
  TForm host1(nullptr), host2(nullptr);
  host1.Show();
  host2.Show();
  // Gives the form a window of its own first, so the check after docking shows that SetDockTo
  // drops it.
  form->HandleNeeded();
  form->SetDockTo(&host1);
  EXPECT_EQ(form->GetDockTo(), &host1);
  EXPECT_FALSE(form->HandleAllocated());
  form->SetDockTo(&host2);
  // Docking again moves the panel to the new host without first taking it out of the old one by
  // hand.
  EXPECT_EQ(form->pnFrame->Parent(), &host2);
  EXPECT_FALSE(form->HandleAllocated());

  // Hiding twice and showing twice must do no more than doing it once, so a caller need not track
  // the state.
  form->DeactivateFrameForm();
  form->DeactivateFrameForm();
  EXPECT_FALSE(form->pnFrame->Visible());
  form->ActivateFrameForm();
  form->ActivateFrameForm();
  EXPECT_TRUE(form->pnFrame->Visible());

  try {
    // Null statistics stop at an assertion whose message names rProfilerArea. The label keeps its
    // text.
    form->UpdateData(nullptr);
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"rProfilerArea"), UnicodeString::npos);
  }
  EXPECT_EQ(form->lblDescription->Caption(), u"No detail avaliable.");
  // Real statistics need an output, and that needs the profiler extension, so a small context is
  // built for them.
  IRef<IZvApplicationContext> ctx = MakeObj<TZvApplicationContext>(nullptr);
  auto ace = MakeObj<TZvProfilerACe>();
  Supports<IZvApplicationContextInternals>(ctx)->RegisterExtension(IZvProfilerACe::IID, ace);
  ZvQueryExtension<IZvProfilerACe>(ctx);
  IRef<IZvProfilerOutput> out = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(ace));
  IRef<IZvMethodStatistics> stats = Supports<IZvProfilerOutputExportStatistics>(out)->NewMethodStatistics(
      Call(u"TST", u"c", u"m"), ogbAreaClassMethod);
  EXPECT_THROW(form->UpdateData(stats), EConvertError) << "passes out unchanged";
  // Released before the output it came from is disposed; the context goes last.
  stats = nullptr;
  ZvDisposeProfilerOutput(out);
  Supports<IZvDisposable>(ctx)->Dispose();
  // The panel goes with the form's owner; the hosts see it leave.
  owner.reset();
  EXPECT_EQ(host2.ControlCount(), 0);
}

TEST_F(AreaForms, TheBaseFormLooksTheSameDocked) {
  // The framework's style from its shipped file.
  TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
  IRef<IZvApplicationContext> ctx = MakeObj<TZvApplicationContext>(nullptr);
  auto images = MakeObj<TZvHeadlessImageListACe>();
  auto kvor = MakeObj<TZvKvorStyleManagerACe>();
  Supports<IZvApplicationContextInternals>(ctx)->RegisterExtension(IZvImageListACeBase::IID, images);
  Supports<IZvApplicationContextInternals>(ctx)->RegisterExtension(IZvKvorStyleManagerACe::IID, kvor);
  // Process-wide, so it is cleared again at the end, before the context that supplies the style is
  // disposed.
  CurrentStyle() = Supports<IZvStyle>(ctx);
  ZvGetExtension<IZvKvorStyleManagerACe>(ctx)->SetKvorStyle();
  for (const char* mode : {"off", "system", "framework"}) {
    SCOPED_TRACE(mode);
    // Clears the style of the round before, so the three modes do not mix.
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(std::string(mode) == "system");
    if (std::string(mode) == "framework") TStyleManager::SetStyle(kvor->KvorStyle());
    auto bo = MakeObj<TZvProfilerAreaBO>();
    auto* form = dynamic_cast<TZvProfilerAreaForm*>(bo->CreateForm(owner.get()));
    ASSERT_TRUE(form);
    auto host = std::make_unique<TForm>(nullptr);
    // The size is the form's own client size, and without a border the docked panel fills the
    // whole picture.
    host->SetBounds(0, 0, 612, 223);
    host->SetBorderStyle(TFormBorderStyle::bsNone);
    host->Show();
    form->SetDockTo(host.get());
    ZvPump();
    // Docking may already have painted. With the log cleared after the pump, what it holds comes
    // from drawing the picture, and the search below relies on that.
    ZvClearPaintLog();
    ZvExpectPicture(host.get(), std::string("area-form-") + mode);
    bool drawn = false;
    for (const std::string& line : ZvPaintLog())
      if (line.find("lblDescription") != std::string::npos) drawn = true;
    EXPECT_TRUE(drawn);
    EXPECT_EQ(form->lblDescription->Left(), 12);
    EXPECT_EQ(form->lblDescription->Top(), 9);
    EXPECT_EQ(form->lblDescription->Font().Name(), u"MS Shell Dlg 2");
    EXPECT_EQ(form->lblDescription->Font().Height(), -11);
    // The fixture's owner would keep the form until the end of the test. Deleting it here also
    // takes its panel out of the host before the host goes.
    delete form;
  }
  TStyleManager::SetStyle(nullptr);
  CurrentStyle() = nullptr;
  Supports<IZvDisposable>(ctx)->Dispose();
  TZvKvorStyleManagerACe::SetStylesFolder(u"");
}

}  // namespace
