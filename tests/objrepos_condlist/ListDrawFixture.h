// The condition list shown, painted into recording canvases and driven by
// keys, clicks, the wheel and the scroll bar through the pump.
#pragma once

#include <string>
#include <vector>

#include "CondListFixture.h"
#include "PictureCompare.h"
#include "VclGraphics.h"
#include "WinApi.h"

struct ListDrawTest : CondListTest {
  // Links "R0" .. "R<n-1>" of record sets, whose frame class is not
  // registered here: checked rows stay one line high and keep the focus.
  std::vector<TRecCndLink*> Plain(int ACount) {
    std::vector<TRecCndLink*> r;
    for (int i = 0; i < ACount; ++i) r.push_back(Link(u"R" + IntToStr(i), {}, ctSpecial));
    return r;
  }
  // The calls painting the whole list records.
  std::vector<std::string> DrawLog() {
    TZvRecordingCanvas c(list->Width(), list->Height());
    ZvPaintControl(list, c);
    return c.Calls;
  }
  // The calls of a repaint of the area only.
  std::vector<std::string> DrawLog(const TRect& AArea) {
    TZvRecordingCanvas c(list->Width(), list->Height());
    ZvPaintControl(list, c);
    c.Calls.clear();
    TZvCanvas* old = ZvPaintTarget();
    const TPoint origin = ZvPaintTargetOrigin();
    ZvSetPaintTarget(&c, list->ClientToScreen(TPoint{0, 0}));
    RedrawWindow(list->Handle(), &AArea, RDW_INVALIDATE | RDW_UPDATENOW);
    ZvSetPaintTarget(old, origin);
    return c.Calls;
  }
  SCROLLINFO Bar() {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    GetScrollInfo(list->Handle(), SB_VERT, si);
    return si;
  }
  static bool Has(const std::vector<std::string>& ALog, const std::string& APart) {
    for (const std::string& l : ALog)
      if (l.find(APart) != std::string::npos) return true;
    return false;
  }
  static int CountOf(const std::vector<std::string>& ALog, const std::string& APart) {
    int n = 0;
    for (const std::string& l : ALog)
      if (l.find(APart) != std::string::npos) ++n;
    return n;
  }
  // The screen point of a client point of the list.
  TPoint At(int X, int Y) { return list->ClientToScreen(TPoint{X, Y}); }
  void Click(int X, int Y) {
    const TPoint p = At(X, Y);
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  }
  void Key(uint16_t AKey) {
    ZvSimulateKey(AKey);
    ZvPump();
  }
  void Focus() {
    list->SetFocus();
    ZvPump();
  }
};
