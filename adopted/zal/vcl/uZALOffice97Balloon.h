// The help balloon's pieces: a light-yellow form with a rounded border that
// is shown modally and sized from code, and its flat buttons (a topic with
// a bullet, or the arrows to the previous and the next page) whose font
// changes while the mouse is over them.
#pragma once

#include "Forms.h"

inline constexpr TColor clZvBalloonBack = static_cast<TColor>(0xCCFFFF);

class TZvOffice97Balloon : public TForm {
 public:
  explicit TZvOffice97Balloon(TComponent* AOwner);

 protected:
  void PaintWindow(HDC ADC) override;
};

class TZvOffice97Button : public TGraphicControl {
 public:
  // 1 a plain button, 2 the previous page, 3 the next page, 4 a topic.
  enum : int { ctButton = 1, ctPrevious = 2, ctNext = 3, ctTopic = 4 };
  explicit TZvOffice97Button(TComponent* AOwner);
  int ControlType() const { return fControlType; }
  void SetControlType(int AValue);
  bool AutoHeight() const { return fAutoHeight; }
  void SetAutoHeight(bool AValue);
  TFont& HoverFont() { return fHoverFont; }
  void SetHoverFont(const TFont& AValue);
  bool Hovered() const { return fHovered; }
  int HelpContext() const { return fHelpContext; }
  void SetHelpContext(int AValue) { fHelpContext = AValue; }
  bool Cancel() const { return fCancel; }
  void SetCancel(bool AValue) { fCancel = AValue; }
  void SetText(const UnicodeString& AValue) override;
  void Paint() override;
  void Dispatch(TMessage& Message) override;

 private:
  // The height the caption needs (auto height).
  void AdjustHeight();
  int fControlType = ctButton, fHelpContext = 0;
  bool fAutoHeight = false, fHovered = false, fCancel = false;
  TFont fHoverFont;
};
