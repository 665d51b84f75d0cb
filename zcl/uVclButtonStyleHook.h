// The framework's copy of the button style hook: it paints its own
// background (the style's parent background behind the face) and leaves
// the face to its descendant; it follows the mouse (each enter and leave
// repaints), and while the left button is held down each move decides
// "pressed" by the point it carries: pressed exactly while the window
// under that point is the button. Under a custom style the mouse's
// coming and going cross-fades: the picture shown before fades into the
// new state's over FadeDuration ms of the platform clock, repainted by a
// window timer; a press, a release or the focus shows at once.
#pragma once

#include <memory>

#include "Styles.h"

class TVclButtonStyleHook : public TMouseTrackControlStyleHook {
 public:
  explicit TVclButtonStyleHook(TControl* AControl) : TMouseTrackControlStyleHook(AControl) {}
  ~TVclButtonStyleHook() override;
  static constexpr uint32_t FadeDuration = 200;
  // The repaint step of a fade (ms) and its window timer.
  static constexpr uint32_t FadeStep = 20;
  static constexpr uintptr_t FadeTimer = 0x5A46;
  // A fade is under way (the picture it started from is kept).
  bool Fading() const { return fFadeFrom != nullptr; }
  bool Pressed() const { return fPressed; }
  bool MouseDown() const { return fMouseDown; }
  bool DoubleBuffered() const { return true; }
  // Background and face on any canvas whose origin is the control's.
  void PaintTo(TZvCanvas* ACanvas);

 protected:
  void WndProc(TMessage& Message) override;
  void MouseEnter() override { StartFade(false); }
  void MouseLeave() override { StartFade(true); }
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
  // The face as shown before the mouse came (AWasInControl false) or
  // left is kept and the fade toward the new state begins.
  void StartFade(bool AWasInControl);
  void StopFade();
  // The face in the present state, mixed with the kept picture by the
  // time gone, onto a raster canvas.
  void PaintFading(TZvCanvas* ACanvas);
  std::unique_ptr<TZvCanvas> fFadeFrom;
  uint64_t fFadeStart = 0;
  HWND fTimerWnd = 0;
};
