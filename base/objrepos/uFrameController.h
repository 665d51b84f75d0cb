// The frame controller of a host form: its frames and child controllers.
// Broadcasts reach the frames first, then the child controllers, each in
// the order of adding; a raising one ends the broadcast. After Dispose the
// operations raise EFrameController "Was disposed!" (Remove, the name, the
// interactive flag, the contexts' getters and the parent's setter answer).
#pragma once

#include "iFrameController.h"
#include "iGenericsCollections.h"
#include "iSimpleIOC.h"
#include "iZRLObjects.h"
#include "iZelvo.h"
#include "uZvObjects.h"

class TZvFrameController : public TZvInterfacedObject,
                           public virtual IZvFrame2,
                           public virtual IZvFrameControllerInjection,
                           public virtual IZvFrame,
                           public virtual IZvContextualObject2,
                           public virtual IZvContextualObject,
                           public virtual IZvAppContext2,
                           public virtual IZvAppContext,
                           public virtual IZvDisposable,
                           public virtual IZvFrameController {
 public:
  TZvFrameController();
  ~TZvFrameController() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvFrameController
  IRef<IZvFrameController> New() override;
  IRef<IZvFrameController> New(const UnicodeString& AName) override;
  void Remove(const IRef<IZvFrameController>& AController) override;
  void Remove(const IRef<IZvFrame>& AFrame) override;
  void Add(const IRef<IZvFrame>& AFrame) override;
  IRef<IZvFrame> Add(const UnicodeString& AFrameName, const IRef<IZvWinControl>& ADock, const TGUID& ACLSID,
                     const std::vector<IRef<IInterface>>& AContexts, TDataSource* ADataSource,
                     const TGUID& ADataConversionCLSID, const IRef<IZvFrameDataStamp>& ADataStamp) override;
  bool GetIsInteractive() override { return fIsInteractive; }
  void SetIsInteractive(bool AValue) override;
  void FormShow() override;
  IRef<IZvFrame> FindFrame(const UnicodeString& AFrameName) override;
  IRef<IZvFrame> FrameByName(const UnicodeString& AFrameName) override;

  // IZvFrame, IZvFrame2
  void Activate() override;
  void Deactivate() override;
  bool GetActivated() override;
  void Refresh() override;
  UnicodeString GetName() override { return fName; }
  void SetName(const UnicodeString& AValue) override { fName = AValue; }
  void LoadProperties(TZvParameters* ACrate) override;
  void SaveProperties(TZvParameters* ACrate) override;
  void ResetToDefault() override;
  bool GetReadOnly() override;
  void SetReadOnly(bool AReadOnly) override;
  void FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) override;
  bool CanLeave() override;
  void Resync() override;
  void SetFirstFocus() override;
  void DatasetChangedOn(TDataSource* ADataSource, const IRef<IZvDatasetEvents>& ADataset) override;

  // Contexts and parent
  void SetFrameController(const IRef<IZvFrameController>& AValue) override { fParentController = AValue; }
  void InitContext(const IRef<IZvContext>& AContext) override;
  IRef<IZvContext> GetContext() override { return fContext; }
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
  void Dispose() override;

  // The registry of controllers and frames ("FrameController", "Frame").
  static IRef<IZvSimpleIOC> Registry();

 private:
  void CheckDisposed() const;
  // The frames, then the child controllers (as frames), in order.
  template <class F>
  void Broadcast(F AStep);

  UnicodeString fName;
  IRef<IZvList<IRef<IZvFrameController>>> fControllers;
  IRef<IZvList<IRef<IZvFrame>>> fFrames;
  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvContext> fContext;
  bool fIsInteractive = false;
  IRef<IZvFrameController> fParentController;
};

inline constexpr const char16_t* SZvFrameNil = u"Parameter AFrame is nil!";
inline constexpr const char16_t* SZvFrameExists = u"Parameter AFrame with name \"%s\" already exists in Frames collection";
inline constexpr const char16_t* SZvFrameNotFound = u"Frame with name \"%s\" not found";
inline constexpr const char16_t* SZvFrameNotToCall = u"The method is not intended to call.";

void uFrameControllerInitialization();
void uFrameControllerFinalization();
