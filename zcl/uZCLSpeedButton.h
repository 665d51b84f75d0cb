// The framework's speed button: its glyph from a named image list of the
// image-list registry, and a drop-down menu opened by every press, with a
// small downward mark at the right edge.
#pragma once

#include "Menus.h"
#include "uVCLSpeedButton.h"

class TZCLCustSpeedButton : public TVCLSpeedButton {
 public:
  explicit TZCLCustSpeedButton(TComponent* AOwner);

  TPopupMenu* DropDownMenu() const { return fDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* AValue);
  bool MarkDropDown() const { return fMarkDropDown; }
  void SetMarkDropDown(bool AValue);
  const UnicodeString& ImageListName() const { return fImageListName; }
  // A new name loads the glyph when an image index is set.
  void SetImageListName(const UnicodeString& AValue);
  int ImageIndex() const { return fImageIndex; }
  // Negative and unchanged values are ignored.
  void SetImageIndex(int AValue);
  // Whether the glyph goes to the form file.
  bool IsGlyphStored() const { return fImageListName.empty() || fImageIndex < 0; }

  // Opens the menu whatever its AutoPopup says.
  bool CheckBtnMenuDropDown();
  // Where the menu opens, in button coordinates.
  TPoint DropDownPoint();
  void Paint() override;

  static constexpr int kDropDownMarkWidth = 11;

 protected:
  TRect AdjustContentRect(const TRect& ARect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  bool DropDown(TPoint APoint, bool AForce);
  // The glyph goes to a stream as "Glyph.Data" while IsGlyphStored.
  void DefineProperties(TFiler* Filer) override;

 private:
  void LoadGlyph();
  void DrawDropDownMark(TZvCanvas* ACanvas, int X, int Y, TColor AColor);
  TPopupMenu* fDropDownMenu = nullptr;
  bool fMarkDropDown = true;
  UnicodeString fImageListName;
  int fImageIndex = -1;
};

class TZCLSpeedButton : public TZCLCustSpeedButton {
 public:
  using TZCLCustSpeedButton::TZCLCustSpeedButton;
};

// Class information of the framework's buttons for component streams.
void uZCLSpeedButtonInitialization();
void uZCLSpeedButtonFinalization();
