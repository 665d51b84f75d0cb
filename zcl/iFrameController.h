// What the frames subsystem offers the page controls: a frame told when
// its page is entered and left and asked before it is left, the frame
// controller (itself a frame) that sheets and page controls hold, and the
// marks a window or control sets to change the page controls' behaviour.
#pragma once

#include "Interfaces.h"

struct IZvFrame : public virtual IInterface {
  static constexpr TGUID IID{0x9C1CC18F, 0x8938, 0x4EEC, {0xA9, 0xB4, 0x37, 0x37, 0x57, 0xB9, 0x1F, 0xF4}};
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // False keeps the user on the frame's page.
  virtual bool CanLeave() = 0;
  virtual void SetReadOnly(bool AValue) = 0;
};

struct IZvFrameController : public virtual IInterface {
  static constexpr TGUID IID{0x0F4857C7, 0xED5B, 0x4CC1, {0xBF, 0xC8, 0xF7, 0xEC, 0x47, 0x1A, 0xC7, 0x07}};
};

// A holder that takes a frame controller.
struct IZvFrameControllerInjection : public virtual IInterface {
  static constexpr TGUID IID{0x2E9B7C14, 0x6D3A, 0x4F85, {0xB1, 0x0C, 0x5A, 0x83, 0xE2, 0x47, 0x19, 0xD6}};
  virtual void SetFrameController(const IRef<IZvFrameController>& AValue) = 0;
};

// A holder that answers its frame controller (nil for none).
struct IZvFrameControllerKeeper : public virtual IInterface {
  static constexpr TGUID IID{0x7B41A8E3, 0x2C95, 0x4D0F, {0x8E, 0x6A, 0x91, 0x3D, 0x0B, 0xF2, 0x54, 0xC8}};
  virtual IRef<IZvFrameController> GetFrameController() = 0;
};

// An active control that keeps the page controls' tab accelerators off
// (it takes the letters itself).
struct IZvNoProcessTabHotKey : public virtual IInterface {
  static constexpr TGUID IID{0xA4D3F217, 0x0B6E, 0x4C28, {0x93, 0x5F, 0x6E, 0x12, 0xC8, 0xB0, 0x7A, 0x3D}};
};

// A window that looks like a modal dialog: its sheets get no margins and
// its page controls continue their band into no container.
struct IZvModalDialogLook : public virtual IInterface {
  static constexpr TGUID IID{0x5C0E2D41, 0x7A3B, 0x4E61, {0x9B, 0x12, 0x3F, 0xA8, 0x6D, 0x20, 0xC4, 0x57}};
};
