// The colour dialog: our own form with the 48 basic colours and the 16
// custom ones, shown modally over a parent window. A descendant may route
// the showing through its own modal routine.
#pragma once

#include <array>

#include "ExtCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"

class TZvColorDialogForm : public TForm {
 public:
  static constexpr int kBasicCount = 48, kCustomCount = 16, kColumns = 8, kSwatch = 20, kGap = 4;
  TZvColorDialogForm(TComponent* AOwner, TColor AColor, const std::array<TColor, kCustomCount>& ACustom);
  // 0 to 47 the basic colours, 48 to 63 the custom ones.
  void SelectSwatch(int AIndex);
  int SelectedSwatch() const { return fSelected; }
  TColor SelectedColor() const { return fColor; }
  TPanel* Swatch(int AIndex) const { return fSwatches[AIndex]; }
  TButton* OkButton() const { return fOk; }
  TButton* CancelButton() const { return fCancel; }

 private:
  std::array<TPanel*, kBasicCount + kCustomCount> fSwatches{};
  TButton* fOk = nullptr;
  TButton* fCancel = nullptr;
  TColor fColor;
  int fSelected = -1;
};

class TColorDialog : public TComponent {
 public:
  static const std::array<TColor, TZvColorDialogForm::kBasicCount>& BasicColors();
  explicit TColorDialog(TComponent* AOwner);
  TColor Color() const { return fColor; }
  void SetColor(TColor AValue) { fColor = AValue; }
  std::array<TColor, TZvColorDialogForm::kCustomCount>& CustomColors() { return fCustomColors; }
  // True when the user chose a colour (then Color holds it).
  bool Execute() { return Execute(HWND(0)); }
  virtual bool Execute(HWND AParentWnd);

 protected:
  // Shows the form modally over the window; the modal result.
  virtual int ShowDialogForm(TForm* AForm, HWND AParentWnd);

 private:
  TColor fColor = clBlack;
  std::array<TColor, TZvColorDialogForm::kCustomCount> fCustomColors;
};
