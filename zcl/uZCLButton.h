// The framework's push button: caption alignment, a hyperlink look, a
// transparent one-pixel border under custom styles, and the rules of its
// optimal width (automatic sizing, the bottom panels of modal dialogs);
// and its style hook, which paints it under a custom style.
#pragma once

#include <memory>

#include "StdCtrls.h"
#include "VclGraphics.h"
#include "uVclButtonStyleHook.h"

enum TZCLPaintStyle { bpsButtonStyle, bpsLinkStyle };

class TZCLCustButton : public TCustomButton {
 public:
  explicit TZCLCustButton(TComponent* AOwner);
  ~TZCLCustButton() override;
  TAlignment CaptionAlignment() const { return fCaptionAlignment; }
  void SetCaptionAlignment(TAlignment AValue);
  bool DrawTransparentBorder() const { return fDrawTransparentBorder; }
  void SetDrawTransparentBorder(bool AValue);
  TZCLPaintStyle PaintStyle() const { return fPaintStyle; }
  void SetPaintStyle(TZCLPaintStyle AValue);

  // The glyph beside the caption: an image of Images by the state, the
  // state's own index where set (-1: ImageIndex), a disabled button
  // without its own image greyed. -1 everywhere: no glyph.
  TImageList* Images() const { return fImages; }
  void SetImages(TImageList* AValue);
  int ImageIndex() const { return fImageIndex; }
  void SetImageIndex(int AValue) { SetIndex(fImageIndex, AValue); }
  int HotImageIndex() const { return fHotImageIndex; }
  void SetHotImageIndex(int AValue) { SetIndex(fHotImageIndex, AValue); }
  int PressedImageIndex() const { return fPressedImageIndex; }
  void SetPressedImageIndex(int AValue) { SetIndex(fPressedImageIndex, AValue); }
  int DisabledImageIndex() const { return fDisabledImageIndex; }
  void SetDisabledImageIndex(int AValue) { SetIndex(fDisabledImageIndex, AValue); }
  // The focused button's image.
  int SelectedImageIndex() const { return fSelectedImageIndex; }
  void SetSelectedImageIndex(int AValue) { SetIndex(fSelectedImageIndex, AValue); }
  // A pen over the button counts as the mouse.
  int StylusHotImageIndex() const { return fStylusHotImageIndex; }
  void SetStylusHotImageIndex(int AValue) { SetIndex(fStylusHotImageIndex, AValue); }
  // The index drawn in the state (-1: none) and whether it is drawn in
  // its own colours (false: greyed).
  int ImageIndexFor(bool APressed, bool AHot, bool AFocused, bool& AColoured) const;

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
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void SetIndex(int& AField, int AValue);
  TImageList* fImages = nullptr;
  std::unique_ptr<TChangeLink> fImageChangeLink;
  int fImageIndex = -1, fHotImageIndex = -1, fPressedImageIndex = -1, fDisabledImageIndex = -1,
      fSelectedImageIndex = -1, fStylusHotImageIndex = -1;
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
