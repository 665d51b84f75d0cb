// A profiling handler frame docked into a shown host form, over the
// statistics of a scripted replay: threads 7 and 9, methods of the areas BO,
// PA and SRV (and, on demand, of an area no one registered).
#pragma once

#include <gtest/gtest.h>

#include "../controls/ControlsFixture.h"
#include "PictureCompare.h"
#include "ProfilerSupport.h"
#include "iProfilerAreas.h"
#include "rProfilingHandler.h"
#include "StdCtrls.h"
#include "rProfilerArea.h"
#include "uZCLLabel.h"
#include "uZCLPanel.h"
#include "uZCLSplitter.h"
#include "uZCLTreeView.h"
#include "uZCLFileDialogs.h"
#include "uProfilerOutput.h"
#include "iZRLStyle.h"
#include "uKvorStylesACe.h"
#include "uZvImageListACe.h"

// Against the reviewed picture "reference/<name>.png" beside the tests.
#define ZvExpectReference(AControl, AName)                                                                      \
  EXPECT_TRUE(ZvControlMatchesPicture(                                                                          \
      (AControl), std::string(__FILE__).substr(0, std::string(__FILE__).find_last_of('/')) + "/reference/" +    \
                      std::string(AName) + ".png",                                                              \
      std::string(OLVAR_BINARY_DIR) + "/pictures"))

inline std::vector<TProfilerReplayEvent> FrameReplay(bool AUnknownArea = false) {
  std::vector<TProfilerReplayEvent> e = {
      {7, true, "BO/TFirma/Load", 100},   {7, true, "PA/TDoklad/Save", 110}, {7, false, "PA/TDoklad/Save", 130},
      {7, true, "SRV/TCPServer/Send", 131}, {7, false, "SRV/TCPServer/Send", 132}, {7, false, "BO/TFirma/Load", 160},
      {7, true, "BO/TFirma/SAVE", 170},   {7, false, "BO/TFirma/SAVE", 175}, {9, true, "BO/TFirma/Load", 200},
      {9, false, "BO/TFirma/Load", 203},  {9, true, "PA/TDoklad/Validate", 210}, {9, false, "PA/TDoklad/Validate", 290},
      {9, true, "BO/TFirma/Load", 300},   {9, false, "BO/TFirma/Load", 301}};
  if (AUnknownArea) {
    e.push_back({9, true, "XYZ/TNic/Run", 400});
    e.push_back({9, false, "XYZ/TNic/Run", 401});
  }
  return e;
}

// The screen point of a list view's row ARow (0: the first below the header).
inline TPoint RowPoint(TListView* AView, int ARow) {
  return AView->ClientToScreen(TPoint{20, AView->HeaderHeight() + ARow * AView->ItemHeight() + 3});
}

// A shown borderless host of 1000 × 600 with a frame docked into it.
inline TZvProfilingHandlerFrame* ZvDockedFrame(std::unique_ptr<TForm>& AHost, bool AWithDetail = true) {
  AHost = std::make_unique<TForm>(nullptr);
  AHost->SetBorderStyle(TFormBorderStyle::bsNone);
  AHost->SetBounds(0, 0, 1000, 600);
  AHost->Show();
  auto* frame = new TZvProfilingHandlerFrame(AHost.get());
  frame->SetDockTo(AHost.get());
  if (!AWithDetail) frame->HideMethodDetail();
  frame->Initialize();
  ZvPump();
  return frame;
}

class FrameTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    Supports<IZvApplicationContextInternals>(Ctx)->RegisterExtension(IZvProfilerACe::IID, Ace);
    ZvQueryExtension<IZvProfilerACe>(Ctx);
    RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace));
    Frame = ZvDockedFrame(Host);
  }
  void TearDown() override {
    Host.reset();
    for (auto& o : Outputs) ZvDisposeProfilerOutput(o);
    Outputs.clear();
    Supports<IZvDisposable>(Ctx)->Dispose();
    ControlsTest::TearDown();
  }
  IRef<IZvMethodsList> Statistics(const std::vector<TProfilerReplayEvent>& AEvents) {
    IRef<IZvProfilerOutput> out = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(Ace));
    out->Init(1000);
    ProfilerReplay(*Supports<IZvProfilerOutputExport>(out), AEvents);
    Outputs.push_back(out);
    return Supports<IZvMethodsList>(out);
  }
  void Show(bool AUnknownArea = false) {
    Frame->SetMethodsList(Statistics(FrameReplay(AUnknownArea)));
    ZvPump();
  }
  // The method list's captions in row order.
  std::vector<std::string> Rows(TListView* AView = nullptr) {
    TListView* v = AView ? AView : Frame->lvMethodStatistics;
    std::vector<std::string> r;
    for (int i = 0; i < v->Items()->Count(); ++i) r.push_back(S8(v->Items()->Item(i)->Caption()));
    return r;
  }
  std::string SelectedCaption() {
    TListItem* s = Frame->lvMethodStatistics->Selected();
    return s ? S8(s->Caption()) : std::string("<none>");
  }
  void SetFilter(const UnicodeString& AText) {
    // As typed: the text, then the change.
    Frame->edMethodStatisticsFilter->SetText(AText);
    Frame->edMethodStatisticsFilter->OnChange(Frame->edMethodStatisticsFilter);
    ZvPump();
  }
  // The shipped framework style on the frame's context, for pictures under
  // both looks (StyleMode); DropStyles ends it.
  void UseShippedStyles() {
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    Kvor = MakeObj<TZvKvorStyleManagerACe>();
    Supports<IZvApplicationContextInternals>(Ctx)->RegisterExtension(IZvImageListACeBase::IID,
                                                                      MakeObj<TZvHeadlessImageListACe>());
    Supports<IZvApplicationContextInternals>(Ctx)->RegisterExtension(IZvKvorStyleManagerACe::IID, Kvor);
    CurrentStyle() = Supports<IZvStyle>(Ctx);
    ZvGetExtension<IZvKvorStyleManagerACe>(Ctx)->SetKvorStyle();
  }
  // "system" or "framework".
  void StyleMode(const std::string& AMode) {
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(AMode == "system");
    if (AMode == "framework") TStyleManager::SetStyle(Kvor->KvorStyle());
    ZvPump();
  }
  void DropStyles() {
    TStyleManager::SetStyle(nullptr);
    CurrentStyle() = nullptr;
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
    Kvor = nullptr;
  }
  // Whether a line of the paint log names AName.
  static bool Painted(const std::string& AName) {
    for (const std::string& line : ZvPaintLog())
      if (line.find(AName) != std::string::npos) return true;
    return false;
  }
  // The screen point of a list view's client point.
  TPoint ScreenOf(TControl* AControl, int X, int Y) { return AControl->ClientToScreen(TPoint{X, Y}); }

  IRef<IZvApplicationContext> Ctx = MakeObj<TZvApplicationContext>(nullptr);
  IRef<TZvProfilerACe> Ace = MakeObj<TZvProfilerACe>();
  std::vector<IRef<IZvProfilerOutput>> Outputs;
  std::unique_ptr<TForm> Host;
  TZvProfilingHandlerFrame* Frame = nullptr;
  IRef<TZvKvorStyleManagerACe> Kvor;
};
