// The framework's style hook of scrolling controls under a custom style:
// the platform's scrolling hook with every drawing step and window message
// traced into the log "GridPaintMsg" (with a running message number), its
// own bar painting that refuses rectangles of absurd size, the corner
// between two bars filled in the style manager's colour, and a thumb drag
// that reaches the control as one thumb-position request after the
// release. Other units register it for their controls; its unit only
// makes the hook class known to the style engine.
#pragma once

#include "Styles.h"

class TZvCustomLog;

class TZCLScrollingStyleHook : public TScrollingStyleHook {
 public:
  explicit TZCLScrollingStyleHook(TControl* AControl) : TScrollingStyleHook(AControl) {}
  // The messages numbered while the trace log was active.
  int32_t NumberMessage() const { return fNumberMessage; }
  // A rectangle the bar painters may use: each side 0 .. 1,048,576.
  static bool IsSaneRect(const TRect& R);

 protected:
  void WndProc(TMessage& Message) override;
  void Paint(HDC ACanvas) override;
  void PaintBackground(HDC ACanvas) override;
  void PaintNC(HDC ACanvas) override;
  void DrawBorder() override;
  void DrawHorzScroll(HDC DC) override;
  void DrawVertScroll(HDC DC) override;
  void PaintScroll() override;
  void CMChildKey(TMessage& Message) override;
  void WMHScroll(TMessage& Message) override;
  void WMVScroll(TMessage& Message) override;
  void WMLButtonUp(TMessage& Message) override;
  void WMNCLButtonUp(TMessage& Message) override;

 private:
  // The trace log when it writes; nullptr otherwise.
  static TZvCustomLog* ActiveLog();
  UnicodeString Tag() const;
  template <class F>
  void Traced(const char16_t* ABefore, const char16_t* AAfter, const char16_t* AException, F ARun);
  void DrawBar(HDC DC, bool AHorizontal);
  void PostDragEnd();
  int32_t fNumberMessage = 0;
};

// The hook class "TZCLScrollingStyleHook" made known to the style engine
// (no control class is registered for it here).
void uZCLScrollingStyleHookInitialization();
void uZCLScrollingStyleHookFinalization();
