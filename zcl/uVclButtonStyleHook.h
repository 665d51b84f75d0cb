// The framework's copy of the button style hook: it paints its own
// background (the style's parent background behind the face) and leaves
// the face to its descendant; it follows the mouse (each enter and leave
// repaints), and while the left button is held down each move decides
// "pressed" by the point it carries: pressed exactly while the window
// under that point is the button.
#pragma once

#include "Styles.h"

class TVclButtonStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TVclButtonStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {}
  bool Pressed() const { return fPressed; }
  bool MouseDown() const { return fMouseDown; }
  bool DoubleBuffered() const { return true; }
  // Background and face on any canvas whose origin is the control's.
  void PaintTo(TZvCanvas* ACanvas);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseEnter() override { Control()->Invalidate(); }
  void MouseLeave() override { Control()->Invalidate(); }
  virtual void PaintBackground(TZvCanvas* ACanvas);
  // The face: nothing here, the descendant paints.
  virtual void Paint(TZvCanvas*) {}
  // The style's text in its button font colour.
  void DrawControlText(TZvCanvas* ACanvas, const TThemedElementDetails& ADetails, const UnicodeString& AText,
                       TRect& ARect, TTextFormat AFlags);
  bool ControlFocused() const;
  bool fPressed = false;
  bool fMouseDown = false;

 private:
  void PaintMessage();
  void SetPressed(bool AValue);
};
