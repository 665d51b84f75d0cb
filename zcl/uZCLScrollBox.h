// The framework's scroll box: a background colour of the framework's
// style, one line of scrolling per wheel notch (Ctrl scrolls sideways),
// popups that overlap it (the overlapped executor), and its style hook,
// which paints the background and keeps a thumb drag over a track without
// length inside the bar's range.
#pragma once

#include "Forms.h"
#include "Styles.h"
#include "iControls.h"
#include "iZCLOverlapControl.h"

enum TZCLScrollBoxColor { sbcDefault, sbcColor };

class TZCLCustScrollBox : public TScrollBox, public virtual IZCLOverlappedControlInfo,
                          public virtual IZCLOverlappedControl, public virtual IZvWinControl {
 public:
  explicit TZCLCustScrollBox(TComponent* AOwner);
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  TZCLScrollBoxColor ScrollBoxColor() const { return fScrollBoxColor; }
  void SetScrollBoxColor(TZCLScrollBoxColor AValue);
  bool SuppressMouseWheelEvent() const { return fSuppressMouseWheelEvent; }
  void SetSuppressMouseWheelEvent(bool AValue) { fSuppressMouseWheelEvent = AValue; }

  // IZCLOverlappedControlInfo.
  TPoint GetScreenPosition() override;
  TRect GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) override;
  HWND GetHandle() override { return Handle(); }
  TRect GetWindowClientRect() override;
  TColor GetBackgroundColor() override;
  // IZCLOverlappedControl: forwarded to the executor, made on first use.
  bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) override;
  void NotifyOverlappers() override;
  // IZvWinControl.
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override;
  bool IsOnVisiblePage() override;

  void Dispatch(TMessage& Message) override;

 private:
  IZCLOverlappedControl* Executor();
  TZCLScrollBoxColor fScrollBoxColor = sbcDefault;
  bool fSuppressMouseWheelEvent = false;
  IRef<IZCLOverlappedControl> fOverlappedExecutor;
};

class TZCLScrollBox : public TZCLCustScrollBox {
 public:
  explicit TZCLScrollBox(TComponent* AOwner);
};

class TZCLScrollBoxStyleHook : public TScrollBoxStyleHook {
 public:
  using TScrollBoxStyleHook::TScrollBoxStyleHook;

 protected:
  void PaintBackground(HDC ACanvas) override;
  void WMMouseMove(TMessage& Message) override;
};

void uZCLScrollBoxInitialization();
void uZCLScrollBoxFinalization();
