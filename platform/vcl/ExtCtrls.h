// The timer component: OnTimer every Interval milliseconds of the platform
// clock, through a window timer of its own hidden window (so it runs only
// while its thread handles messages).
#pragma once

#include "Controls.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return fEnabled; }
  void SetEnabled(bool AValue);
  UINT Interval() const { return fInterval; }
  void SetInterval(UINT AValue);
  TNotifyEvent OnTimer;

 private:
  static LRESULT WndProc(HWND, UINT, WPARAM, LPARAM);
  void Update();
  HWND fWindow = 0;
  bool fEnabled = true;
  UINT fInterval = 1000;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewSize, bool& Accept)>;

// A bar between a control aligned to one side and the rest of its parent:
// dragging it resizes that control (see the contract's M14).
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int MinSize() const { return fMinSize; }
  void SetMinSize(int v) { fMinSize = v; }
  TResizeStyle ResizeStyle() const { return fResizeStyle; }
  void SetResizeStyle(TResizeStyle v) { fResizeStyle = v; }
  bool AutoSnap() const { return fAutoSnap; }
  void SetAutoSnap(bool v) { fAutoSnap = v; }
  bool Beveled() const { return fBeveled; }
  void SetBeveled(bool v) { fBeveled = v; Invalidate(); }
  // The control it resizes: the one aligned to the same side whose edge
  // touches the splitter; nullptr for none.
  TControl* FindResizeControl() const;
  // While a drag runs: the size the control would get.
  bool Dragging() const { return fControl != nullptr; }
  int DragSize() const { return fNewSize; }

  TCanResizeEvent OnCanResize;
  // OnMoved runs once at the release of a drag that resized.
  TNotifyEvent OnMoved, OnPaint;
  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Dispatch(TMessage& Message) override;

 private:
  bool Horizontal() const { return fAlign == alTop || fAlign == alBottom; }
  // The new size for the mouse at the parent point, within the limits.
  int SizeFor(int AParentPos) const;
  // True when the control changed size.
  bool Apply(int ASize);
  int fMinSize = 30;
  TResizeStyle fResizeStyle = rsPattern;
  bool fAutoSnap = true, fBeveled = false, fResized = false;
  TControl* fControl = nullptr;
  int fDownPos = 0, fOldSize = 0, fNewSize = 0, fMaxSize = 0;
};

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
