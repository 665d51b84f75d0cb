/*
 * Puts a frame together from exchangeable parts. TZvFrame forwards calls such as Refresh and
 * SetName to the current behaviour along with fFrame, which is a null frame until TNewAndDock has
 * made the real form. Activate runs that creator, which replaces fFrame, and switches to the
 * visible behaviour; Deactivate switches to the hidden one if the current behaviour agrees. Dock,
 * class, data source and contexts are kept by the creator, which the frame reaches through
 * interface casts. The parts come from two registries that uFrameInitialization has to fill before
 * the first frame is constructed.
 */
#include "uFrame.h"

#include "iFrameDataConversion.h"
#include "iZRLGuids.h"
#include "uFrameActivateEvent.h"
#include "uFrameBehaviorNotCreated.h"
#include "uFrameBehaviorNotVisible.h"
#include "uFrameBehaviorVisible.h"
#include "uFrameContextContainer.h"
#include "uFrameNull.h"
#include "uParams.h"
#include "uSimpleIOC.h"

namespace {
// Counts the starts, so that the first one builds the registries and the last matching
// finalization releases them.
int gFrameStarts = 0;
IRef<IZvSimpleIOC> gFrameRegistry;
IRef<IZvSimpleIOC> gNewAndDockRegistry;

template <class I>
IRef<I> NewPart(const IRef<IZvSimpleIOC>& ARegistry, const char16_t* AName) {
  // The name must match a registration in uFrameInitialization, and the object made there must
  // support I; the compiler checks neither.
  return ZvFrameCast<I>(ARegistry->New(AName));
}

// The application context's object-creation service, which must be there.
IRef<IInterface> CreateByClass(const IRef<IZvApplicationContext>& AAppContext, const TGUID& AClassID) {
  IRef<IZvObjectFactoryACe> factory = ZvQueryExtension<IZvObjectFactoryACe>(AAppContext);
  if (!factory) throw EIntfCastError(u"Interface not supported");
  return factory->CreateObject(AClassID);
}
}  // namespace

// ---------------------------------------------------------------------------
// TZvFrame::TNewAndDock

TZvFrame::TNewAndDock::TNewAndDock() : fFrameContext(NewPart<IZvFrameContextContainer>(Registry(), u"FrameContext")) {}

TZvFrame::TNewAndDock::~TNewAndDock() { Dispose(); }

HRESULT TZvFrame::TNewAndDock::QueryInterface(const TGUID& iid, void** obj) {
  // An interface added to the class has to be added to this list as well, or a query for it goes
  // straight to the base class.
  HRESULT r = ZvQueryOwnInterfaces<IZvFrameControllerKeeper, IZvFrameControllerInjection, IZvFrameSetup,
                                   IZvContextualObject2, IZvContextualObject, IZvAppContext2, IZvAppContext,
                                   IZvDisposable, INewAndDock>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}

IRef<IZvSimpleIOC> TZvFrame::TNewAndDock::Registry() { return gNewAndDockRegistry; }

void TZvFrame::TNewAndDock::Execute(IRef<IZvFrame>& AFrame) {
  // AFrame is left alone here, as the run that made the form has already handed it over. After a
  // failed run fFrame is empty again, so the next call starts anew.
  if (fFrame) return;
  if (ZRLGuid::IsNull(fCLSID)) throw ENewAndDock(SZvFrameNoCLSID);
  fFrame = ZvFrameCast<IZvFrameForm>(CreateByClass(fAppContext, fCLSID));
  // A class the service does not know gives nothing, which is no form.
  if (!fFrame) throw EIntfCastError(u"Interface not supported");
  try {
    // Controller and contexts go in before docking, the data source after it, so AfterDocked runs
    // with all of them handed over. The two context interfaces are optional for a form.
    ZvFrameCast<IZvFrameControllerInjection>(fFrame)->SetFrameController(fFrameController);
    fFrame->SetFrameContext(fFrameContext);
    if (IRef<IZvAppContext2> a = Supports<IZvAppContext2>(fFrame)) a->ConnectToAppContext(fAppContext);
    if (IRef<IZvContextualObject2> c = Supports<IZvContextualObject2>(fFrame)) c->InitContext(fContext);
    fFrame->Dock(fDock);
    fFrame->SetDataSource(fDataSource);
    fFrame->AfterDocked();
    if (fActivateEvent) fActivateEvent->SwitchRefreshOn();
    // Handed over last, so a failure in an earlier step leaves the caller with its previous frame.
    AFrame = ZvFrameCast<IZvFrame>(fFrame);
  } catch (...) {
    // The frame never receives this form: nobody else would own it.
    DisposeForm();
    throw;
  }
}

void TZvFrame::TNewAndDock::DisposeForm() {
  // The field is emptied before the form is disposed, so a call coming back during disposal finds
  // no form here.
  IRef<IZvFrameForm> form = std::move(fFrame);
  fFrame = nullptr;
  ::Dispose<IZvFrameForm>::Now(form);
}

void TZvFrame::TNewAndDock::SetCLSID(const TGUID& AValue) {
  if (AValue != fCLSID) DisposeForm();
  fCLSID = AValue;
}

void TZvFrame::TNewAndDock::Dispose() {
  // The form goes first, while the context, controller and data source it was given are still held
  // here.
  DisposeForm();
  fDataStamp = nullptr;
  fFrameContext = nullptr;
  fFrameController = nullptr;
  fDataSource = nullptr;
  fActivateEvent = nullptr;
  fDock = nullptr;
  fContext = nullptr;
  fAppContext = nullptr;
}

// ---------------------------------------------------------------------------
// TZvFrame

TZvFrame::TZvFrame() {
  IRef<IZvSimpleIOC> registry = Registry();
  // The creator and all three behaviours share this one event object, so what one of them records
  // there is available to the others and to Activate.
  fActivateEvent = NewPart<IZvFrameActivateEvent>(registry, u"ActivateEvent");
  fBehaviorNotCreated = NewPart<IZvFrameBehavior>(registry, u"BehaviorNotCreated");
  fBehaviorNotCreated->SetActivateEvent(fActivateEvent);
  fBehaviorNotVisible = NewPart<IZvFrameBehavior>(registry, u"BehaviorNotVisible");
  fBehaviorNotVisible->SetActivateEvent(fActivateEvent);
  fBehaviorVisible = NewPart<IZvFrameBehavior>(registry, u"BehaviorVisible");
  fBehaviorVisible->SetActivateEvent(fActivateEvent);
  // The state is the identity of the object held here: it is one of the three instances above, and
  // GetActivated compares references.
  fBehavior = fBehaviorNotCreated;
  fFrame = NewPart<IZvFrame>(registry, u"NullFrame");
  fNewAndDock = NewPart<INewAndDock>(registry, u"NewAndDock");
  fNewAndDock->SetActivateEvent(fActivateEvent);
  // The handler captures a bare this, so it must not outlive the frame; Dispose, which the
  // destructor also calls, gets rid of it.
  fHandlerOnAfterScroll = MakeObj<TZvDataSetNotifyEventHandler>(neAfterScroll, true,
                                                                [this](TDataSet* d) { AfterScroll(d); });
}

TZvFrame::~TZvFrame() { Dispose(); }

HRESULT TZvFrame::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvFrame2, IZvFrameControllerKeeper, IZvFrameControllerInjection,
                                   IZvContextualObject2, IZvContextualObject, IZvAppContext2, IZvAppContext,
                                   IZvDisposable, IZvFrame, IZvFrameSetup>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}

IRef<IZvSimpleIOC> TZvFrame::Registry() { return gFrameRegistry; }

void TZvFrame::CheckDisposed() const {
  // The creator reference doubles as the disposed mark: the constructor sets it and Dispose clears
  // it.
  if (!fNewAndDock) throw EFrame(SZvFrameDisposed);
}

template <class I>
IRef<I> TZvFrame::Creator() const {
  CheckDisposed();
  return ZvFrameCast<I>(fNewAndDock);
}

void TZvFrame::Activate() {
  CheckDisposed();
  // The first run replaces the null frame in fFrame, later runs keep the form. If it throws, the
  // behaviour has not changed yet and the frame stays as it was.
  fNewAndDock->Execute(fFrame);
  // Switched before the steps below, so GetActivated already answers true while they run. First
  // focus comes after name, data, properties and read-only state are in place.
  fBehavior = fBehaviorVisible;
  fActivateEvent->SetName(fFrame);
  ZvFrameCast<IZvFrameForm>(fFrame)->ActivateDataSource();
  fActivateEvent->LoadProperties(fFrame);
  fActivateEvent->SetReadOnly(fFrame);
  fActivateEvent->Refresh(fFrame);
  fActivateEvent->Resync(fFrame);
  fActivateEvent->SetFirstFocus(fFrame);
  fBehavior->Activate(fFrame);
}

void TZvFrame::Deactivate() {
  CheckDisposed();
  // The behaviour decides: on false the state stays as it is. fFrame is kept in both cases, so the
  // next Activate reuses the form.
  if (fBehavior->Deactivate(fFrame)) fBehavior = fBehaviorNotVisible;
}

bool TZvFrame::GetActivated() {
  CheckDisposed();
  return fBehavior == fBehaviorVisible;
}

void TZvFrame::Refresh() {
  CheckDisposed();
  fBehavior->Refresh(fFrame);
}

UnicodeString TZvFrame::GetName() {
  CheckDisposed();
  return fBehavior->GetName(fFrame);
}

void TZvFrame::SetName(const UnicodeString& AValue) {
  CheckDisposed();
  fBehavior->SetName(fFrame, AValue);
}

UnicodeString TZvFrame::NodeKey() {
  IRef<IZvWinControl> dock = GetDock();
  if (!dock) throw EFrame(Format(SZvFrameNoDock, {GetName()}));
  // A dock path "Main.Page1" and the name "Items" give "Main.Page1.Items". Another dock or name
  // means another key, and settings stored under the old one are no longer found.
  return dock->TabbedParentPath() + u"." + GetName();
}

void TZvFrame::ConvertData(TZvParameters* ACrate, TZvParameters* ATarget) {
  const TGUID conversion = GetDataConversionCLSID();
  // Without a conversion class the new node simply stays empty.
  if (ZRLGuid::IsNull(conversion)) return;
  IRef<IZvFrameDataConversion> converter =
      ZvFrameCast<IZvFrameDataConversion>(CreateByClass(GetAppContext(), conversion));
  if (!converter) throw EIntfCastError(u"Interface not supported");
  converter->Convert(ACrate, ATarget);
}

void TZvFrame::LoadProperties(TZvParameters* ACrate) {
  CheckDisposed();
  if (!ACrate) {
    // Passed on before NodeKey is called, so a null crate needs no dock.
    fBehavior->LoadProperties(fFrame, nullptr);
    return;
  }
  const UnicodeString key = NodeKey();
  TZvParameter* frames = ACrate->GetOrCreateParam(dtList, u"Frames");
  TZvParameter* node = frames->ParamByName(key);
  if (!node) {
    node = frames->NewFromDataType(dtList, key);
    // Runs just when the node is missing, with the whole crate as its source. The node then
    // exists, so the next load from the same crate does not convert again.
    ConvertData(ACrate, dynamic_cast<TZvParameters*>(node));
  }
  fBehavior->LoadProperties(fFrame, dynamic_cast<TZvParameters*>(node));
}

void TZvFrame::SaveProperties(TZvParameters* ACrate) {
  CheckDisposed();
  // Unlike LoadProperties, a null crate does not reach the behaviour at all.
  if (!ACrate) return;
  const UnicodeString key = NodeKey();
  TZvParameter* node = ACrate->GetOrCreateParam(dtList, u"Frames")->GetOrCreateParam(dtList, key);
  fBehavior->SaveProperties(fFrame, dynamic_cast<TZvParameters*>(node));
}

void TZvFrame::ResetToDefault() {
  CheckDisposed();
  fBehavior->ResetToDefault(fFrame);
}

bool TZvFrame::GetReadOnly() {
  CheckDisposed();
  return fBehavior->GetReadOnly(fFrame);
}

void TZvFrame::SetReadOnly(bool AReadOnly) {
  CheckDisposed();
  fBehavior->SetReadOnly(fFrame, AReadOnly);
}

void TZvFrame::FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) {
  CheckDisposed();
  // The behaviour may change while it runs (the focus attempt activates).
  IRef<IZvFrameBehavior> behavior = fBehavior;
  IRef<IZvFrame> inner = fFrame;
  // The frame passes itself so that the behaviour can activate it; the local references keep the
  // old behaviour and inner frame alive until the call returns.
  behavior->FocusControl(IRef<IZvFrame>(this), inner, ADataSource, AFieldName, AFocused);
}

bool TZvFrame::CanLeave() {
  CheckDisposed();
  return fBehavior->CanLeave(fFrame);
}

void TZvFrame::Resync() {
  CheckDisposed();
  fBehavior->Resync(fFrame);
}

void TZvFrame::SetFirstFocus() {
  CheckDisposed();
  fBehavior->SetFirstFocus(fFrame);
}

void TZvFrame::DatasetChangedOn(TDataSource* ADataSource, const IRef<IZvDatasetEvents>& ADataset) {
  CheckDisposed();
  if (!ADataSource || ADataSource != GetDataSource() || !ADataset) return;
  // A source that has a data set registers the handler, one that has lost it unregisters.
  if (ADataSource->DataSet())
    ADataset->AddEvent(fHandlerOnAfterScroll);
  else
    ADataset->RemoveEvent(fHandlerOnAfterScroll);
}

void TZvFrame::AfterScroll(TDataSet*) {
  // A notification during or after Dispose is ignored here, where Refresh would raise EFrame.
  if (fBehavior && fFrame) fBehavior->Refresh(fFrame);
}

// The setup values are stored in the creator, which gives dock and data source to the form in
// Execute; the contexts further down are passed to the current inner frame as well.
IRef<IZvWinControl> TZvFrame::GetDock() { return Creator<IZvFrameSetup>()->GetDock(); }
void TZvFrame::SetDock(const IRef<IZvWinControl>& AValue) { Creator<IZvFrameSetup>()->SetDock(AValue); }
TDataSource* TZvFrame::GetDataSource() { return Creator<IZvFrameSetup>()->GetDataSource(); }
void TZvFrame::SetDataSource(TDataSource* AValue) { Creator<IZvFrameSetup>()->SetDataSource(AValue); }
TGUID TZvFrame::GetCLSID() { return Creator<IZvFrameSetup>()->GetCLSID(); }

void TZvFrame::SetCLSID(const TGUID& AValue) {
  IRef<IZvFrameSetup> setup = Creator<IZvFrameSetup>();
  if (AValue == setup->GetCLSID()) return;
  // The frame returns to its initial state before the creator disposes the old form, so no call
  // can reach that form through fFrame. The next Activate makes one of the new class.
  fBehavior = fBehaviorNotCreated;
  fFrame = NewPart<IZvFrame>(Registry(), u"NullFrame");
  setup->SetCLSID(AValue);
}

IRef<IZvFrameContextContainer> TZvFrame::GetFrameContext() { return Creator<IZvFrameSetup>()->GetFrameContext(); }
TGUID TZvFrame::GetDataConversionCLSID() { return Creator<IZvFrameSetup>()->GetDataConversionCLSID(); }
void TZvFrame::SetDataConversionCLSID(const TGUID& AValue) {
  Creator<IZvFrameSetup>()->SetDataConversionCLSID(AValue);
}
IRef<IZvFrameDataStamp> TZvFrame::GetDataStamp() { return Creator<IZvFrameSetup>()->GetDataStamp(); }
void TZvFrame::SetDataStamp(const IRef<IZvFrameDataStamp>& AValue) { Creator<IZvFrameSetup>()->SetDataStamp(AValue); }

IRef<IZvFrameController> TZvFrame::GetFrameController() {
  return Creator<IZvFrameControllerKeeper>()->GetFrameController();
}
void TZvFrame::SetFrameController(const IRef<IZvFrameController>& AValue) {
  Creator<IZvFrameControllerInjection>()->SetFrameController(AValue);
}

void TZvFrame::InitContext(const IRef<IZvContext>& AContext) {
  // The creator keeps the context for a form made later, the inner frame gets it now; the null
  // frame therefore has to support this interface too.
  Creator<IZvContextualObject2>()->InitContext(AContext);
  ZvFrameCast<IZvContextualObject2>(fFrame)->InitContext(AContext);
}
IRef<IZvContext> TZvFrame::GetContext() { return Creator<IZvContextualObject>()->GetContext(); }

void TZvFrame::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  Creator<IZvAppContext2>()->ConnectToAppContext(AAppContext);
  ZvFrameCast<IZvAppContext2>(fFrame)->ConnectToAppContext(AAppContext);
}
IRef<IZvApplicationContext> TZvFrame::GetAppContext() { return Creator<IZvAppContext>()->GetAppContext(); }

void TZvFrame::Dispose() {
  // Makes a second call harmless, such as the destructor's after an explicit Dispose.
  if (!fNewAndDock) return;
  fActivateEvent = nullptr;
  // Order matters: the frame lets go of the form, then the scroll handler goes, then the creator
  // disposes the form, and the behaviours are dropped last.
  fFrame = nullptr;
  ::Dispose<IZvDataSetNotifyEventHandler>::Now(fHandlerOnAfterScroll);
  ::Dispose<INewAndDock>::Now(fNewAndDock);
  fBehavior = fBehaviorNotCreated = fBehaviorNotVisible = fBehaviorVisible = nullptr;
}

// ---------------------------------------------------------------------------

void uFrameInitialization() {
  // The first call sees 0 and goes on; a second sees 1, returns and leaves the count at 2.
  if (gFrameStarts++ > 0) return;
  gFrameRegistry = ZvCreateSimpleIOC();
  gFrameRegistry->RegisterType(u"NewAndDock", [] { return IRef<IInterface>(MakeObj<TZvFrame::TNewAndDock>()); });
  gFrameRegistry->RegisterType(u"NullFrame", [] { return IRef<IInterface>(MakeObj<TZvNullFrame>()); });
  gFrameRegistry->RegisterType(u"ActivateEvent", [] { return IRef<IInterface>(MakeObj<TZvFrameActivateEvent>()); });
  gFrameRegistry->RegisterType(u"BehaviorNotCreated",
                               [] { return IRef<IInterface>(MakeObj<TZvFrameBehaviorNotCreated>()); });
  gFrameRegistry->RegisterType(u"BehaviorVisible", [] { return IRef<IInterface>(MakeObj<TZvFrameBehaviorVisible>()); });
  gFrameRegistry->RegisterType(u"BehaviorNotVisible",
                               [] { return IRef<IInterface>(MakeObj<TZvFrameBehaviorNotVisible>()); });
  // The TNewAndDock constructor takes its frame context from here, so this registry must be filled
  // before a frame is made.
  gNewAndDockRegistry = ZvCreateSimpleIOC();
  gNewAndDockRegistry->RegisterType(u"FrameContext",
                                    [] { return IRef<IInterface>(MakeObj<TZvFrameContextContainer>()); });
}

void uFrameFinalization() {
  // From a count of 2 the first call stops at 1 and the second releases at 0; further calls return
  // without going below zero.
  if (gFrameStarts == 0 || --gFrameStarts > 0) return;
  gNewAndDockRegistry = nullptr;
  gFrameRegistry = nullptr;
}
