// How a drop-down asks its edit for the width of the edit's button (so it
// repaints only the text area).
#pragma once

#include "Interfaces.h"
#include "iCorrectDataProtectionAccessible.h"
#include "iDataLinkControl.h"

struct IZCLEditButton : public virtual IInterface {
  static constexpr TGUID IID{0x6A32390A, 0x14DA, 0x4997, {0x8A, 0xEC, 0x3D, 0x32, 0x8A, 0xFB, 0x03, 0xC7}};
  // In pixels; 0 while the button is hidden.
  virtual int GetWidth() = 0;
};

struct IZCLButtonInCustomEdit : public virtual IInterface {
  static constexpr TGUID IID{0x767D3FFA, 0x49BB, 0x45D1, {0x86, 0x49, 0x80, 0x0C, 0xE0, 0xF8, 0xA5, 0xB5}};
  virtual IZCLEditButton* GetButton() = 0;
};

