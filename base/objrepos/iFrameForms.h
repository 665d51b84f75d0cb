// What a frame form offers its frame besides IZvFrame: docking, its data
// source and the contexts it may ask for.
#pragma once

#include "iFrame.h"

struct IZvFrameForm : public virtual IInterface {
  static constexpr TGUID IID{0x52ACC2D8, 0x969A, 0x4B50, {0xBD, 0xA8, 0x51, 0x6A, 0x92, 0x48, 0x6A, 0x83}};
  virtual void ParentVisible(bool AVisible) = 0;
  virtual void Dock(const IRef<IZvWinControl>& AParent) = 0;
  virtual void AfterDocked() = 0;
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* AValue) = 0;
  virtual void ActivateDataSource() = 0;
  virtual void SetFrameContext(const IRef<IZvFrameContextContainer>& AValue) = 0;
};

// The interface I of an object that must have it: the platform's
// interface-cast error when it does not (nil stays nil).
template <class I, class T>
IRef<I> ZvFrameCast(const IRef<T>& AObj) {
  if (!AObj) return nullptr;
  IRef<I> r = Supports<I>(AObj);
  if (!r) throw EIntfCastError(u"Interface not supported");
  return r;
}
