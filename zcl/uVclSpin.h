// The spin button: an up and a down button stacked in one windowed
// control, beside edits (the time edit holds one). A button held down
// repeats its click, first after 400 ms, then every 100 ms. Under an
// application style the buttons paint as flat rectangles with an arrow in
// seven colours of their own; otherwise as speed buttons with glyphs.
#pragma once

#include <memory>

#include "ExtCtrls.h"
#include "uVCLSpeedButton.h"

enum TTimeBtnStateItem { tbFocusRect, tbAllowTimer };
using TTimeBtnState = TSet<TTimeBtnStateItem>;

// The seven colours of a styled spin button.
struct TVCLSpinColors {
  TColor BackEnabled = 0, BackDisabled = 0, BackHot = 0, BackFocused = 0;
  TColor FrontEnabled = 0, FrontDisabled = 0, FrontHot = 0;
};

class TVCLTimerSpeedButton : public TVCLSpeedButton {
 public:
  explicit TVCLTimerSpeedButton(TComponent* AOwner);
  ~TVCLTimerSpeedButton() override;
  TTimeBtnState& TimeBtnState() { return fTimeBtnState; }
  bool IsDownButton() const { return fDownButton; }
  void SetDownButton(bool AValue) { fDownButton = AValue; }
  TVCLSpinColors Colors;
  TTimer* RepeatTimer() const { return fRepeatTimer; }
  void Paint() override;

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void TimerExpired(TObject*);
  TTimer* fRepeatTimer = nullptr;
  TTimeBtnState fTimeBtnState;
  bool fDownButton = false;
};

class TVCLSpinButton : public TWinControl {
 public:
  explicit TVCLSpinButton(TComponent* AOwner);

  TVCLTimerSpeedButton* UpButton() const { return fUpButton; }
  TVCLTimerSpeedButton* DownButton() const { return fDownButton; }
  TVCLTimerSpeedButton* FocusedButton() const { return fFocusedButton; }
  void SetFocusedButton(TVCLTimerSpeedButton* AButton);
  TWinControl* FocusControl() const { return fFocusControl; }
  void SetFocusControl(TWinControl* AValue);
  // nullptr loads the bitmap resource "SpinUp" ("SpinDown").
  void SetUpGlyph(TBitmap* AValue);
  void SetDownGlyph(TBitmap* AValue);
  TBitmap* UpGlyph() { return fUpButton->Glyph(); }
  TBitmap* DownGlyph() { return fDownButton->Glyph(); }
  int UpNumGlyphs() const { return fUpButton->NumGlyphs(); }
  void SetUpNumGlyphs(int AValue) { fUpButton->SetNumGlyphs(AValue); }
  int DownNumGlyphs() const { return fDownButton->NumGlyphs(); }
  void SetDownNumGlyphs(int AValue) { fDownButton->SetNumGlyphs(AValue); }

  // The colours: written into both buttons, read from the up button.
  TColor ButtonBackColorEnabled() const { return fUpButton->Colors.BackEnabled; }
  void SetButtonBackColorEnabled(TColor AValue);
  TColor ButtonBackColorDisabled() const { return fUpButton->Colors.BackDisabled; }
  void SetButtonBackColorDisabled(TColor AValue);
  TColor ButtonBackColorHot() const { return fUpButton->Colors.BackHot; }
  void SetButtonBackColorHot(TColor AValue);
  TColor ButtonBackColorFocused() const { return fUpButton->Colors.BackFocused; }
  void SetButtonBackColorFocused(TColor AValue);
  TColor ButtonFrontColorEnabled() const { return fUpButton->Colors.FrontEnabled; }
  void SetButtonFrontColorEnabled(TColor AValue);
  TColor ButtonFrontColorDisabled() const { return fUpButton->Colors.FrontDisabled; }
  void SetButtonFrontColorDisabled(TColor AValue);
  TColor ButtonFrontColorHot() const { return fUpButton->Colors.FrontHot; }
  void SetButtonFrontColorHot(TColor AValue);

  TZvNotifyEvent OnUpClick, OnDownClick;

  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Loaded() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
  void AdjustButtons();

 protected:
  void CreateWnd() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TVCLTimerSpeedButton* CreateButton(bool ADown);
  void BtnClick(TObject* Sender);
  void BtnMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void SetColors(TColor TVCLSpinColors::*AField, TColor AValue);
  TVCLTimerSpeedButton* fUpButton = nullptr;
  TVCLTimerSpeedButton* fDownButton = nullptr;
  TVCLTimerSpeedButton* fFocusedButton = nullptr;
  TWinControl* fFocusControl = nullptr;
  TVCLSpinColors fColors;
};

// Makes the spin button known to form files (once a process).
void uVclSpinInitialization();
