// Common controls of the visual class library, as deep as the framework
// uses them so far: the progress bar over the native window class
// "msctls_progress32", answering its PBM_ messages.
#pragma once

#include "Controls.h"
#include "Themes.h"

enum TProgressBarOrientation { pbHorizontal, pbVertical };
enum TProgressBarStyle { pbstNormal, pbstMarquee };
enum TProgressBarState { pbsNormal, pbsError, pbsPaused };

enum : UINT {
  PBM_SETRANGE = 0x0401, PBM_SETPOS = 0x0402, PBM_DELTAPOS = 0x0403, PBM_SETSTEP = 0x0404, PBM_STEPIT = 0x0405,
  PBM_SETRANGE32 = 0x0406, PBM_GETRANGE = 0x0407, PBM_GETPOS = 0x0408, PBM_SETMARQUEE = 0x040A,
  PBM_SETSTATE = 0x0410, PBM_GETSTATE = 0x0411
};
enum : WPARAM { PBST_NORMAL = 1, PBST_ERROR = 2, PBST_PAUSED = 3 };

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);

  int Min() const { return fMin; }
  void SetMin(int AValue);
  int Max() const { return fMax; }
  void SetMax(int AValue);
  // Kept within Min .. Max.
  int Position() const { return fPosition; }
  void SetPosition(int AValue);
  int Step() const { return fStep; }
  void SetStep(int AValue) { fStep = AValue; }
  // One step; past Max the bar starts again at Min.
  void StepIt();
  // Moves by ADelta, kept within the range.
  void StepBy(int ADelta) { SetPosition(fPosition + ADelta); }
  TProgressBarOrientation Orientation() const { return fOrientation; }
  void SetOrientation(TProgressBarOrientation AValue);
  bool Smooth() const { return fSmooth; }
  void SetSmooth(bool AValue);
  TProgressBarStyle Style() const { return fStyle; }
  void SetStyle(TProgressBarStyle AValue);
  TProgressBarState State() const { return fState; }
  void SetState(TProgressBarState AValue);
  int MarqueeInterval() const { return fMarqueeInterval; }
  void SetMarqueeInterval(int AValue) { fMarqueeInterval = AValue; }

  // The filled part of the client rectangle (empty in marquee style).
  TRect BarRect() const;
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void PaintWindow(HDC ADC) override { PaintTo(ADC); }
  void Paint() override;

 private:
  int fMin = 0, fMax = 100, fPosition = 0, fStep = 10, fMarqueeInterval = 10;
  TProgressBarOrientation fOrientation = pbHorizontal;
  bool fSmooth = false;
  TProgressBarStyle fStyle = pbstNormal;
  TProgressBarState fState = pbsNormal;
};

// Edit controls: edit, memo, mask edit, combo box, clipboard.

// List boxes and buttons: list and check-list boxes, buttons, check boxes, radio buttons and groups.

// Containers and scrolling: scroll bars, group box, panel, bevel, image, paint box, scroll box.

// Menus and actions: menu items, action lists and links, tool bar, status bar, splitter.

// Tabs: the native tab window, tab and page controls, the form, tree-view and rich-edit hooks.
