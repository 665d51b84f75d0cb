// The frame controller: the frames of a host form and its child
// controllers, one tree per form. Every frame operation goes to the
// controller's own frames first, then to its child controllers.
#pragma once

#include <vector>

#include "iFrame.h"

ZRL_DECLARE_EXCEPTION(EFrameController, Exception);

struct IZvFrameController : public virtual IInterface {
  static constexpr TGUID IID{0x0F4857C7, 0xED5B, 0x4CC1, {0xBF, 0xC8, 0xF7, 0xEC, 0x47, 0x1A, 0xC7, 0x07}};
  // A child controller of this one.
  virtual IRef<IZvFrameController> New() = 0;
  virtual IRef<IZvFrameController> New(const UnicodeString& AName) = 0;
  virtual void Remove(const IRef<IZvFrameController>& AController) = 0;
  virtual void Remove(const IRef<IZvFrame>& AFrame) = 0;
  virtual void Add(const IRef<IZvFrame>& AFrame) = 0;
  // A new frame; its form is made at its first activation.
  virtual IRef<IZvFrame> Add(const UnicodeString& AFrameName, const IRef<IZvWinControl>& ADock, const TGUID& ACLSID,
                             const std::vector<IRef<IInterface>>& AContexts, TDataSource* ADataSource,
                             const TGUID& ADataConversionCLSID, const IRef<IZvFrameDataStamp>& ADataStamp) = 0;
  virtual bool GetIsInteractive() = 0;
  virtual void SetIsInteractive(bool AValue) = 0;
  virtual void FormShow() = 0;
  // Among this controller's own frames, by the exact name; nil when none.
  virtual IRef<IZvFrame> FindFrame(const UnicodeString& AFrameName) = 0;
  virtual IRef<IZvFrame> FrameByName(const UnicodeString& AFrameName) = 0;
};

struct IZvFrameControllerKeeper : public virtual IInterface {
  static constexpr TGUID IID{0xB0FB6830, 0x2272, 0x4AAA, {0x8A, 0x38, 0x9A, 0xD5, 0xA2, 0x40, 0xEF, 0x53}};
  virtual IRef<IZvFrameController> GetFrameController() = 0;
};

struct IZvFrameControllerInjection : public virtual IInterface {
  static constexpr TGUID IID{0x8F528660, 0xB728, 0x4681, {0xBE, 0x6B, 0x56, 0xF2, 0x02, 0x78, 0x32, 0x28}};
  virtual void SetFrameController(const IRef<IZvFrameController>& AValue) = 0;
};

// An active control that keeps the page controls' tab accelerators off
// (it takes the letters itself).
struct IZvNoProcessTabHotKey : public virtual IInterface {
  static constexpr TGUID IID{0xA4D3F217, 0x0B6E, 0x4C28, {0x93, 0x5F, 0x6E, 0x12, 0xC8, 0xB0, 0x7A, 0x3D}};
};
