// The framework's push button: caption alignment, a hyperlink look, a
// transparent one-pixel border under custom styles, and the rules of its
// optimal width (automatic sizing, the bottom panels of modal dialogs);
// and its style hook, which paints it under a custom style.
#pragma once

#include "StdCtrls.h"
#include "uVclButtonStyleHook.h"

enum TZCLPaintStyle { bpsButtonStyle, bpsLinkStyle };

class TZCLCustButton : public TCustomButton {
 public:
  explicit TZCLCustButton(TComponent* AOwner);
  TAlignment CaptionAlignment() const { return fCaptionAlignment; }
  void SetCaptionAlignment(TAlignment AValue);
  bool DrawTransparentBorder() const { return fDrawTransparentBorder; }
  void SetDrawTransparentBorder(bool AValue);
  TZCLPaintStyle PaintStyle() const { return fPaintStyle; }
  void SetPaintStyle(TZCLPaintStyle AValue);

  // The caption's width as the style services measure it, with four times
  // the left content margin of a defaulted push button.
  virtual int ThemedCaptionWidth();
  // The caption's text width + 20.
  virtual int PlainCaptionWidth();
  // PlainCaptionWidth, with the left offset for a left-aligned caption.
  virtual int PlainCaptionWidthWithOffset();
  virtual int GetCaptionLeft();
  virtual int GetCaptionRight();
  virtual int LeftJustifyCaptionOffset() { return 10; }
  // Without style services the plain width, under the system style the
  // themed one, under a custom style the plain width with offset.
  virtual int GetOptimalWidth();

  void ActionChange(TObject* Sender, bool CheckDefaults) override;
  // Whether the caption goes to the form file.
  bool IsCaptionStored();
  void SetName(const UnicodeString& AValue) override;

 protected:
  void AdjustSize() override;

 private:
  // A canvas of the button's font for measuring.
  int CaptionTextWidth();
  TAlignment fCaptionAlignment = taCenter;
  bool fDrawTransparentBorder = true;
  TZCLPaintStyle fPaintStyle = bpsButtonStyle;
};

class TZCLButton : public TZCLCustButton {
 public:
  using TZCLCustButton::TZCLCustButton;
};

// Paints the framework's button under a custom style: the face by state,
// a command link's caption, note and glyph, a split button's part, the
// link look, the default and focus frames and the caption.
class TZCLButtonStyleHook : public TVclButtonStyleHook {
 public:
  explicit TZCLButtonStyleHook(TControl* AControl) : TVclButtonStyleHook(AControl) {}
  // -1 unknown, 1 the window style says default, 0 it says not.
  int DefaultByStyle() const { return fDefaultByStyle; }

 protected:
  void WndProc(TMessage& Message) override;
  void Paint(TZvCanvas* ACanvas) override;

 private:
  bool IsDefault();
  int fDefaultByStyle = -1;
};

// The hook's name as the style engine knows it.
inline constexpr const char16_t* kZCLButtonStyleHook = u"TZCLButtonStyleHook";

void uZCLButtonInitialization();
void uZCLButtonFinalization();
