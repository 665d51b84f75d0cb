// The framework's tool bar and the style hook that paints it whenever a
// custom visual style is active. The hook reads the buttons through the
// tool-bar window's messages (count, rectangles, button information, the
// image list, the drop-down rectangles), so it paints any tool-bar window
// of the class it is registered for the same way.
#pragma once

#include "ComCtrls.h"
#include "Styles.h"

class TZCLCustToolBar : public TToolBar {
 public:
  using TToolBar::TToolBar;
  // A tool bar renamed at design time with an empty caption takes the name.
  void SetName(const UnicodeString& AValue) override;
  // The caption goes to the form file only when it is not empty, differs
  // from the name and no action supplies it.
  bool IsCaptionStored();
};

class TZCLToolBar : public TZCLCustToolBar {
 public:
  using TZCLCustToolBar::TZCLCustToolBar;
};

class TZCLToolBarStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TZCLToolBarStyleHook(TControl* AControl);

  int ArrowDownButtonIndex() const { return FArrowDownButtonIndex; }
  int HotButtonIndex() const { return FHotButtonIndex; }
  bool RuntimeThemesEnabled() const { return FRuntimeThemesEnabled; }
  bool OverridePaint() const { return FOverridePaint; }
  bool OverridePaintNC() const { return FOverridePaintNC; }
  bool DoubleBuffered() const { return FDoubleBuffered; }
  // The image list the tool-bar window reports now (nullptr for none).
  TImageList* Images() const { return FImages; }

  // What WM_PAINT runs, on a canvas whose origin is the tool bar's.
  virtual void Paint(TZvCanvas* ACanvas);
  // The edges of EdgeBorders over the whole window.
  virtual void PaintNC(TZvCanvas* ACanvas);

  // What the hook reads of button I through the window.
  struct TButtonInfo {
    int Command = 0;
    int Image = -1;
    uint8_t State = 0;
    uint8_t Style = 0;
    UnicodeString Text;
  };
  int ButtonCount();
  TRect ItemRect(int I);
  TButtonInfo ItemInfo(int I);
  int DropDownWidth(int I);
  // The face of a button (the table of states and styles).
  static TThemedToolBar FaceOf(const TButtonInfo& AInfo, bool AHot, bool AArrowDown);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseLeave() override;
  void ApplyImageList();
  virtual void DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails, const UnicodeString& AText,
                               TRect& ARect, TTextFormat AFlags);

 private:
  TWinControl* ToolBarWindow() const;
  LRESULT Send(UINT AMsg, WPARAM AWParam = 0, LPARAM ALParam = 0);
  void InvalidateToolBar();
  void PaintMessage();

  int FArrowDownButtonIndex = -1;
  int FHotButtonIndex = -1;
  TImageList* FImages = nullptr;
  bool FRuntimeThemesEnabled = false;
  bool FOverridePaint = false, FOverridePaintNC = false, FDoubleBuffered = false;
};

inline constexpr const char16_t* kZCLToolBarStyleHook = u"TZCLToolBarStyleHook";

void uZCLToolBarInitialization();
void uZCLToolBarFinalization();
