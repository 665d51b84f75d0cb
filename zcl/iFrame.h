// A frame: a small form of a class named by a class identifier, created on
// demand and docked into a window control of its host form, then driven
// through IZvFrame. The frames of a form live in its frame controller
// (iFrameController.h); the rules stand in docs/contracts/frames.md.
#pragma once

#include "DB.h"
#include "iControls.h"
#include "iFrameContextContainer.h"
#include "iFrameDataStamp.h"
#include "uDataSetEventHandlers.h"

class TZvParameters;

ZRL_DECLARE_EXCEPTION(EFrame, Exception);
ZRL_DECLARE_EXCEPTION(ENewAndDock, Exception);

struct IZvFrame : public virtual IInterface {
  static constexpr TGUID IID{0x9C1CC18F, 0x8938, 0x4EEC, {0xA9, 0xB4, 0x37, 0x37, 0x57, 0xB9, 0x1F, 0xF4}};
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual bool GetActivated() = 0;
  virtual void Refresh() = 0;
  virtual UnicodeString GetName() = 0;
  virtual void SetName(const UnicodeString& AValue) = 0;
  virtual void LoadProperties(TZvParameters* ACrate) = 0;
  virtual void SaveProperties(TZvParameters* ACrate) = 0;
  virtual void ResetToDefault() = 0;
  virtual bool GetReadOnly() = 0;
  virtual void SetReadOnly(bool AReadOnly) = 0;
  // Moves the focus to the control of the field; AFocused true once a
  // control took it.
  virtual void FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) = 0;
  virtual bool CanLeave() = 0;
  virtual void Resync() = 0;
  virtual void SetFirstFocus() = 0;
};

struct IZvFrame2 : public virtual IInterface {
  static constexpr TGUID IID{0xAF575A6F, 0x38B3, 0x48A0, {0xB9, 0x17, 0x4E, 0x46, 0xAE, 0xDA, 0x6A, 0xE9}};
  // The data source's data set was exchanged: ADataset is where the frame
  // registers for its notifications.
  virtual void DatasetChangedOn(TDataSource* ADataSource, const IRef<IZvDatasetEvents>& ADataset) = 0;
};

// What a frame is made of before its form exists.
struct IZvFrameSetup : public virtual IInterface {
  static constexpr TGUID IID{0x00D0FD4F, 0x402E, 0x4DEB, {0x9A, 0x46, 0xD9, 0x02, 0x98, 0xFC, 0xC0, 0xEB}};
  virtual IRef<IZvWinControl> GetDock() = 0;
  virtual void SetDock(const IRef<IZvWinControl>& AValue) = 0;
  virtual TDataSource* GetDataSource() = 0;
  virtual void SetDataSource(TDataSource* AValue) = 0;
  virtual TGUID GetCLSID() = 0;
  virtual void SetCLSID(const TGUID& AValue) = 0;
  virtual IRef<IZvFrameContextContainer> GetFrameContext() = 0;
  virtual TGUID GetDataConversionCLSID() = 0;
  virtual void SetDataConversionCLSID(const TGUID& AValue) = 0;
  virtual IRef<IZvFrameDataStamp> GetDataStamp() = 0;
  virtual void SetDataStamp(const IRef<IZvFrameDataStamp>& AValue) = 0;
};
