// The framework's panel. Its background is named by a colour kind and
// resolved at every paint from the active style, the framework's colour
// style or the system colours; as the bottom panel of a modal dialog it
// lays its buttons out by fixed rules; popups may overlap its border.
#pragma once

#include <memory>
#include <vector>

#include "ExtCtrls.h"
#include "iControls.h"
#include "iLabelOnPanel.h"
#include "iZCLOverlapControl.h"

// The panel's resolved background colour, asked by the panels inside it.
struct IZCLCustPanelBackgroundColor : public virtual IInterface {
  static constexpr TGUID IID{0x54A433A6, 0xD528, 0x479A, {0x81, 0x32, 0xAD, 0xDD, 0x50, 0xC2, 0xEE, 0x6A}};
  virtual TColor CalcBackgroundColor() = 0;
};

using TZCLCustPanelOnWndProcPropertyMethod = std::function<void(TMessage& Message)>;

class TZCLCustPanel : public TCustomPanel,
                      public virtual IZCLOverlappedControlInfo,
                      public virtual IZCLOverlappedControl,
                      public virtual IZCLCustPanelBackgroundColor,
                      public virtual IZvWinControl,
                      public virtual IZvLabelOnPanel {
 public:
  // A fixed underlying type: a stored value out of range is an assertion
  // failure, not undefined behaviour.
  enum TZCLPanelColor : int {
    pcDefault = 0, pcCustom = 1, pcWizardWhite = 2, pcTabSheetGray = 3, pcStyleDefined = 4, pcTransparent = 5,
    pcFormTitleBackground = 6, pcCustomStrict = 7
  };

  // A snapshot of a control and its children for one layout of a modal
  // dialog's bottom panel (sizes at 96 DPI, scaled).
  class TAdjustInModalDialog {
   public:
    TAdjustInModalDialog(TControl* AControl, bool AHasParent);
    // The look pass, then the layout pass.
    static void Adjust(TControl* AControl);
    static int GetOptimalWidth(TControl* AControl);
    TControl* Control() const { return FControl; }
    const std::vector<std::unique_ptr<TAdjustInModalDialog>>& Controls() const { return FControls; }

   private:
    void LookPass();
    void LayoutPass();
    // The width a child counts with: a button's the look pass gives it, a
    // panel's its optimal width.
    int CountedWidth(TControl* AChild, const TAdjustInModalDialog* ASnapshot) const;
    int OptimalWidth() const;
    bool FHasParent;
    TAlign FAlign;
    int FTop, FLeft, FWidth, FHeight;
    TControl* FControl;
    std::vector<std::unique_ptr<TAdjustInModalDialog>> FControls;
  };

  explicit TZCLCustPanel(TComponent* AOwner);
  ~TZCLCustPanel() override;

  TZCLPanelColor PanelColor() const { return fPanelColor; }
  void SetPanelColor(TZCLPanelColor AValue);
  const UnicodeString& ColorStyleDefName() const { return fColorStyleDefName; }
  void SetColorStyleDefName(const UnicodeString& AValue);
  bool PaintBorder() const { return fPaintBorder; }
  void SetPaintBorder(bool AValue);
  bool DesignFrame() const { return fDesignFrame; }
  void SetDesignFrame(bool AValue) { fDesignFrame = AValue; }
  bool BottomInModalDialog() const { return fBottomInModalDialog; }
  void SetBottomInModalDialog(bool AValue) { fBottomInModalDialog = AValue; }
  TZCLCustPanelOnWndProcPropertyMethod OnWndProc;

  void BottomInModalDialogAdjust();
  int GetOptimalWidth();
  // The kind resolved in the active style mode.
  TColor CalcBackgroundColor() override;
  virtual void PanelColorChanged(TZCLPanelColor) {}
  virtual void StyleChanged();
  bool IsCaptionStored();

  void Paint() override;
  void WndProc(TMessage& Message) override;
  void Dispatch(TMessage& Message) override;
  void ActionChange(TObject* Sender, bool CheckDefaults) override;

  // IZvLabelOnPanel
  bool GetLabelFontColor(TColor& AColor) override;
  // IZvWinControl
  TWinControl* GetParent() override { return Parent(); }
  TWinControl* GetControl() override { return this; }
  UnicodeString TabbedParentPath() override;
  bool IsOnVisiblePage() override;
  // IZCLOverlappedControlInfo
  TPoint GetScreenPosition() override;
  TRect GetOverlapRect(const TRect& R, TZCLOverlappingDirection ASide) override;
  HWND GetHandle() override { return Handle(); }
  TRect GetWindowClientRect() override;
  TColor GetBackgroundColor() override { return CalcBackgroundColor(); }
  // IZCLOverlappedControl
  bool Overlap(HWND AHWND, TRect& ARect, TZCLOverlappingDirection ASide, TColor AColor) override;
  void ReleaseOverlap(HWND AHWND, TZCLOverlappingDirection ASide) override;
  void NotifyOverlappers() override;

 protected:
  void CreateParams(TCreateParams& AParams) override;
  void Loaded() override;

 private:
  IZCLOverlappedControl* Executor();
  void ReloadStyleColor();
  TColor ParentBackgroundColor();
  TZCLPanelColor fPanelColor = pcDefault;
  UnicodeString fColorStyleDefName;
  TColor fStyleDefColor = clNone;
  bool fPaintBorder = false;
  bool fDesignFrame = true;
  bool fBottomInModalDialog = false;
  bool fAdjusting = false;
  IRef<IZCLOverlappedControl> fOverlappedExecutor;
};

class TZCLPanel : public TZCLCustPanel {
 public:
  using TZCLCustPanel::TZCLCustPanel;
};
