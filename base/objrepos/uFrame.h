// A frame of a host form: it stands in for its frame form until that form
// exists (the form is created and docked at the first activation) and
// records what the form misses while it is hidden. The frame is a state
// machine over three behaviours; the rules stand in
// docs/contracts/frames.md.
#pragma once

#include "iFrameBehavior.h"
#include "iFrameController.h"
#include "iFrameForms.h"
#include "iSimpleIOC.h"
#include "iZRLObjects.h"
#include "iZelvo.h"
#include "uDataSetEventHandlers.h"
#include "uZvObjects.h"

class TZvFrame : public TZvInterfacedObject,
                 public virtual IZvFrame2,
                 public virtual IZvFrameControllerKeeper,
                 public virtual IZvFrameControllerInjection,
                 public virtual IZvContextualObject2,
                 public virtual IZvContextualObject,
                 public virtual IZvAppContext2,
                 public virtual IZvAppContext,
                 public virtual IZvDisposable,
                 public virtual IZvFrame,
                 public virtual IZvFrameSetup {
 public:
  // The creator of the frame form.
  struct INewAndDock : public virtual IInterface {
    static constexpr TGUID IID{0x6DE16FCF, 0x490C, 0x457D, {0x86, 0xF4, 0x68, 0xBC, 0x1E, 0xAB, 0x5C, 0x24}};
    // Creates and docks the form unless it exists; AFrame then receives it.
    virtual void Execute(IRef<IZvFrame>& AFrame) = 0;
    virtual IRef<IZvFrameActivateEvent> GetActivateEvent() = 0;
    virtual void SetActivateEvent(const IRef<IZvFrameActivateEvent>& AValue) = 0;
  };

  class TNewAndDock : public TZvInterfacedObject,
                      public virtual IZvFrameControllerKeeper,
                      public virtual IZvFrameControllerInjection,
                      public virtual IZvFrameSetup,
                      public virtual IZvContextualObject2,
                      public virtual IZvContextualObject,
                      public virtual IZvAppContext2,
                      public virtual IZvAppContext,
                      public virtual IZvDisposable,
                      public virtual INewAndDock {
   public:
    TNewAndDock();
    ~TNewAndDock() override;
    HRESULT QueryInterface(const TGUID& iid, void** obj) override;

    void Execute(IRef<IZvFrame>& AFrame) override;
    IRef<IZvFrameActivateEvent> GetActivateEvent() override { return fActivateEvent; }
    void SetActivateEvent(const IRef<IZvFrameActivateEvent>& AValue) override { fActivateEvent = AValue; }

    IRef<IZvWinControl> GetDock() override { return fDock; }
    void SetDock(const IRef<IZvWinControl>& AValue) override { fDock = AValue; }
    TDataSource* GetDataSource() override { return fDataSource; }
    void SetDataSource(TDataSource* AValue) override { fDataSource = AValue; }
    TGUID GetCLSID() override { return fCLSID; }
    // Another class disposes and forgets the form made of the old one.
    void SetCLSID(const TGUID& AValue) override;
    IRef<IZvFrameContextContainer> GetFrameContext() override { return fFrameContext; }
    TGUID GetDataConversionCLSID() override { return fDataConversionCLSID; }
    void SetDataConversionCLSID(const TGUID& AValue) override { fDataConversionCLSID = AValue; }
    IRef<IZvFrameDataStamp> GetDataStamp() override { return fDataStamp; }
    void SetDataStamp(const IRef<IZvFrameDataStamp>& AValue) override { fDataStamp = AValue; }

    IRef<IZvFrameController> GetFrameController() override { return fFrameController; }
    void SetFrameController(const IRef<IZvFrameController>& AValue) override { fFrameController = AValue; }
    void InitContext(const IRef<IZvContext>& AContext) override { fContext = AContext; }
    IRef<IZvContext> GetContext() override { return fContext; }
    void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override { fAppContext = AAppContext; }
    IRef<IZvApplicationContext> GetAppContext() override { return fAppContext; }
    void Dispose() override;

    // The registry this class creates its parts from ("FrameContext").
    static IRef<IZvSimpleIOC> Registry();

   private:
    void DisposeForm();

    IRef<IZvFrameForm> fFrame;
    IRef<IZvApplicationContext> fAppContext;
    IRef<IZvContext> fContext;
    IRef<IZvWinControl> fDock;
    IRef<IZvFrameActivateEvent> fActivateEvent;
    TDataSource* fDataSource = nullptr;
    IRef<IZvFrameController> fFrameController;
    TGUID fCLSID{};
    IRef<IZvFrameContextContainer> fFrameContext;
    TGUID fDataConversionCLSID{};
    IRef<IZvFrameDataStamp> fDataStamp;
  };

  TZvFrame();
  ~TZvFrame() override;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // IZvFrame
  void Activate() override;
  void Deactivate() override;
  bool GetActivated() override;
  void Refresh() override;
  UnicodeString GetName() override;
  void SetName(const UnicodeString& AValue) override;
  // The frame's node of the host's settings: "Frames", then the dock's
  // tabbed path, "." and the frame's name (both lists, created when
  // missing; names compare ignoring case).
  void LoadProperties(TZvParameters* ACrate) override;
  void SaveProperties(TZvParameters* ACrate) override;
  void ResetToDefault() override;
  bool GetReadOnly() override;
  void SetReadOnly(bool AReadOnly) override;
  void FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) override;
  bool CanLeave() override;
  void Resync() override;
  void SetFirstFocus() override;
  // IZvFrame2: registers for the after-scroll notifications of the frame's
  // own data source only.
  void DatasetChangedOn(TDataSource* ADataSource, const IRef<IZvDatasetEvents>& ADataset) override;
  // IZvFrameSetup
  IRef<IZvWinControl> GetDock() override;
  void SetDock(const IRef<IZvWinControl>& AValue) override;
  TDataSource* GetDataSource() override;
  void SetDataSource(TDataSource* AValue) override;
  TGUID GetCLSID() override;
  void SetCLSID(const TGUID& AValue) override;
  IRef<IZvFrameContextContainer> GetFrameContext() override;
  TGUID GetDataConversionCLSID() override;
  void SetDataConversionCLSID(const TGUID& AValue) override;
  IRef<IZvFrameDataStamp> GetDataStamp() override;
  void SetDataStamp(const IRef<IZvFrameDataStamp>& AValue) override;
  // Controller and contexts
  IRef<IZvFrameController> GetFrameController() override;
  void SetFrameController(const IRef<IZvFrameController>& AValue) override;
  void InitContext(const IRef<IZvContext>& AContext) override;
  IRef<IZvContext> GetContext() override;
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  IRef<IZvApplicationContext> GetAppContext() override;
  // Breaks the references between the frame, its creator and its form;
  // afterwards every operation raises EFrame.
  void Dispose() override;

  // The registry of the frame's parts ("NewAndDock", "NullFrame",
  // "ActivateEvent" and the three behaviours).
  static IRef<IZvSimpleIOC> Registry();

 private:
  void CheckDisposed() const;
  UnicodeString NodeKey();
  void ConvertData(TZvParameters* ACrate, TZvParameters* ATarget);
  void AfterScroll(TDataSet* ADataSet);
  template <class I>
  IRef<I> Creator() const;

  IRef<IZvFrame> fFrame;
  IRef<INewAndDock> fNewAndDock;
  IRef<IZvFrameActivateEvent> fActivateEvent;
  IRef<IZvFrameBehavior> fBehavior;
  IRef<IZvFrameBehavior> fBehaviorNotCreated;
  IRef<IZvFrameBehavior> fBehaviorNotVisible;
  IRef<IZvFrameBehavior> fBehaviorVisible;
  IRef<IZvDataSetNotifyEventHandler> fHandlerOnAfterScroll;
};

inline constexpr const char16_t* SZvFrameNoCLSID = u"Parameter ACLSID must be specified";
inline constexpr const char16_t* SZvFrameDisposed = u"Was disposed!";
inline constexpr const char16_t* SZvFrameNoDock = u"Frame %s has no dock";

void uFrameInitialization();
void uFrameFinalization();
