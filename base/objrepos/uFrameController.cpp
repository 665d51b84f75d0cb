/*
 * Keeps a tree of frames and child controllers that can itself be used as a frame: a call on a
 * controller runs through its frames and then goes down into the children, mostly through the same
 * IZvFrame interface. The registry makes both kinds of object, so uFrameControllerInitialization
 * must run before New or the Add that builds a frame. The contexts are stored as well as passed
 * on, so that a frame added later receives them too. Dispose takes the tree apart, and the null
 * lists it leaves mark the controller as disposed.
 */
#include "uFrameController.h"

#include "iFrameForms.h"
#include "iGenericsCollectionsFactory.h"
#include "uFrame.h"
#include "uSimpleIOC.h"

namespace {
// Counts nested starts; the registry lives while the count is above zero.
int gControllerStarts = 0;
IRef<IZvSimpleIOC> gControllerRegistry;

// A snapshot, so that a step that changes the list does not change the walk.
template <class T>
std::vector<T> Items(const IRef<IZvList<T>>& AList) {
  // A null list gives an empty walk.
  return AList ? AList->ToArray() : std::vector<T>{};
}
}  // namespace

TZvFrameController::TZvFrameController()
    : fControllers(CFxCollectionsFactory<IRef<IZvFrameController>>::NewList()),
      fFrames(CFxCollectionsFactory<IRef<IZvFrame>>::NewList()) {}

TZvFrameController::~TZvFrameController() { Dispose(); }

HRESULT TZvFrameController::QueryInterface(const TGUID& iid, void** obj) {
  HRESULT r = ZvQueryOwnInterfaces<IZvFrame2, IZvFrameControllerInjection, IZvFrame, IZvContextualObject2,
                                   IZvContextualObject, IZvAppContext2, IZvAppContext, IZvDisposable,
                                   IZvFrameController>(this, iid, obj);
  return r == S_OK ? r : TZvInterfacedObject::QueryInterface(iid, obj);
}

IRef<IZvSimpleIOC> TZvFrameController::Registry() { return gControllerRegistry; }

void TZvFrameController::CheckDisposed() const {
  // Both lists exist from the constructor until Dispose clears them. Frames go first, so the check
  // already raises while the child controllers are being disposed.
  if (!fFrames || !fControllers) throw EFrameController(SZvFrameDisposed);
}

template <class F>
void TZvFrameController::Broadcast(F AStep) {
  CheckDisposed();
  // Each list is copied when its own walk starts: a frame added by a step is not visited in this
  // broadcast, but a child controller added by a frame's step is.
  for (const IRef<IZvFrame>& frame : Items(fFrames)) AStep(frame);
  for (const IRef<IZvFrameController>& child : Items(fControllers)) AStep(ZvFrameCast<IZvFrame>(child));
}

IRef<IZvFrameController> TZvFrameController::New() {
  CheckDisposed();
  IRef<IZvFrameController> child = ZvFrameCast<IZvFrameController>(Registry()->New(u"FrameController"));
  ZvFrameCast<IZvAppContext2>(child)->ConnectToAppContext(fAppContext);
  // The child needs its parent so that its Dispose can take it out of fControllers.
  ZvFrameCast<IZvFrameControllerInjection>(child)->SetFrameController(IRef<IZvFrameController>(this));
  fControllers->Add(child);
  return child;
}

IRef<IZvFrameController> TZvFrameController::New(const UnicodeString& AName) {
  IRef<IZvFrameController> child = New();
  // Names of child controllers are not checked for duplicates, and FindFrame does not search them.
  ZvFrameCast<IZvFrame>(child)->SetName(AName);
  return child;
}

void TZvFrameController::Remove(const IRef<IZvFrameController>& AController) {
  // A child's Dispose calls this on its parent, so a list that is already gone is skipped instead
  // of raising.
  if (fControllers) fControllers->Remove(AController);
}

void TZvFrameController::Remove(const IRef<IZvFrame>& AFrame) {
  if (fFrames) fFrames->Remove(AFrame);
}

void TZvFrameController::Add(const IRef<IZvFrame>& AFrame) {
  CheckDisposed();
  if (!AFrame) throw EFrameController(SZvFrameNil);
  const UnicodeString name = AFrame->GetName();
  // The frame must have its name before it is added. An empty name counts like any other, so a
  // second unnamed frame is refused. Only the names at this moment are compared; a later rename is
  // not checked here.
  if (FindFrame(name)) throw EFrameController(Format(SZvFrameExists, {name}));
  fFrames->Add(AFrame);
  ZvFrameCast<IZvAppContext2>(AFrame)->ConnectToAppContext(fAppContext);
  ZvFrameCast<IZvContextualObject2>(AFrame)->InitContext(fContext);
  ZvFrameCast<IZvFrameControllerInjection>(AFrame)->SetFrameController(IRef<IZvFrameController>(this));
}

IRef<IZvFrame> TZvFrameController::Add(const UnicodeString& AFrameName, const IRef<IZvWinControl>& ADock,
                                       const TGUID& ACLSID, const std::vector<IRef<IInterface>>& AContexts,
                                       TDataSource* ADataSource, const TGUID& ADataConversionCLSID,
                                       const IRef<IZvFrameDataStamp>& ADataStamp) {
  IRef<IZvFrame> frame = ZvFrameCast<IZvFrame>(Registry()->New(u"Frame"));
  // Set before Add, which checks the name against the frames already listed.
  frame->SetName(AFrameName);
  IRef<IZvFrameSetup> setup = ZvFrameCast<IZvFrameSetup>(frame);
  setup->SetDock(ADock);
  setup->SetCLSID(ACLSID);
  setup->SetDataSource(ADataSource);
  setup->GetFrameContext()->Add(AContexts);
  setup->SetDataConversionCLSID(ADataConversionCLSID);
  setup->SetDataStamp(ADataStamp);
  try {
    Add(frame);
  } catch (...) {
    // Not taken: the frame goes with its creator part and links.
    ::Dispose<IZvFrame>::Now(frame);
    throw;
  }
  return frame;
}

void TZvFrameController::SetIsInteractive(bool AValue) {
  CheckDisposed();
  // Stored and handed down only; no frame is activated or deactivated by the change.
  fIsInteractive = AValue;
  for (const IRef<IZvFrameController>& child : Items(fControllers)) child->SetIsInteractive(AValue);
}

namespace {
bool OnVisiblePage(const IRef<IZvFrame>& AFrame) {
  IRef<IZvWinControl> dock = ZvFrameCast<IZvFrameSetup>(AFrame)->GetDock();
  // A frame without a dock counts as not visible, so FormShow and Activate skip it.
  return dock && dock->IsOnVisiblePage();
}
}  // namespace

void TZvFrameController::FormShow() {
  CheckDisposed();
  // Unlike Activate, this ignores fIsInteractive and leaves out frames that are already activated.
  for (const IRef<IZvFrame>& frame : Items(fFrames))
    if (OnVisiblePage(frame) && !frame->GetActivated()) frame->Activate();
  for (const IRef<IZvFrameController>& child : Items(fControllers)) child->FormShow();
}

IRef<IZvFrame> TZvFrameController::FindFrame(const UnicodeString& AFrameName) {
  CheckDisposed();
  // Searches this controller's own frames only, not those of its children.
  for (const IRef<IZvFrame>& frame : Items(fFrames))
    if (frame->GetName() == AFrameName) return frame;
  return nullptr;
}

IRef<IZvFrame> TZvFrameController::FrameByName(const UnicodeString& AFrameName) {
  IRef<IZvFrame> frame = FindFrame(AFrameName);
  if (!frame) throw EFrameController(Format(SZvFrameNotFound, {AFrameName}));
  return frame;
}

void TZvFrameController::Activate() {
  CheckDisposed();
  // The flag holds back only the frames of this controller. The children are called in either
  // case, and each goes by its own flag.
  if (fIsInteractive)
    for (const IRef<IZvFrame>& frame : Items(fFrames))
      if (OnVisiblePage(frame)) frame->Activate();
  for (const IRef<IZvFrameController>& child : Items(fControllers)) ZvFrameCast<IZvFrame>(child)->Activate();
}

void TZvFrameController::Deactivate() {
  Broadcast([](const IRef<IZvFrame>& f) { f->Deactivate(); });
}

// This and GetReadOnly raise at any time, not just after Dispose, so code that handles a child
// controller as an IZvFrame must not ask them.
bool TZvFrameController::GetActivated() { throw EFrame(SZvFrameNotToCall); }
bool TZvFrameController::GetReadOnly() { throw EFrame(SZvFrameNotToCall); }

void TZvFrameController::Refresh() {
  Broadcast([](const IRef<IZvFrame>& f) { f->Refresh(); });
}

void TZvFrameController::LoadProperties(TZvParameters* ACrate) {
  Broadcast([ACrate](const IRef<IZvFrame>& f) { f->LoadProperties(ACrate); });
}

void TZvFrameController::SaveProperties(TZvParameters* ACrate) {
  Broadcast([ACrate](const IRef<IZvFrame>& f) { f->SaveProperties(ACrate); });
}

void TZvFrameController::ResetToDefault() {
  Broadcast([](const IRef<IZvFrame>& f) { f->ResetToDefault(); });
}

void TZvFrameController::SetReadOnly(bool AReadOnly) {
  Broadcast([AReadOnly](const IRef<IZvFrame>& f) { f->SetReadOnly(AReadOnly); });
}

void TZvFrameController::Resync() {
  Broadcast([](const IRef<IZvFrame>& f) { f->Resync(); });
}

void TZvFrameController::SetFirstFocus() {
  Broadcast([](const IRef<IZvFrame>& f) { f->SetFirstFocus(); });
}

void TZvFrameController::DatasetChangedOn(TDataSource* ADataSource, const IRef<IZvDatasetEvents>& ADataset) {
  CheckDisposed();
  for (const IRef<IZvFrame>& frame : Items(fFrames))
    ZvFrameCast<IZvFrame2>(frame)->DatasetChangedOn(ADataSource, ADataset);
  for (const IRef<IZvFrameController>& child : Items(fControllers))
    ZvFrameCast<IZvFrame2>(child)->DatasetChangedOn(ADataSource, ADataset);
}

bool TZvFrameController::CanLeave() {
  // The first refusal ends the walk, so later frames are not asked; a controller with no frames
  // and no children may leave.
  CheckDisposed();
  for (const IRef<IZvFrame>& frame : Items(fFrames))
    if (!frame->CanLeave()) return false;
  for (const IRef<IZvFrameController>& child : Items(fControllers))
    if (!ZvFrameCast<IZvFrame>(child)->CanLeave()) return false;
  return true;
}

void TZvFrameController::FocusControl(TDataSource* ADataSource, const UnicodeString& AFieldName, bool& AFocused) {
  // AFocused goes in and out: true on entry means the request is already met, and the first frame
  // or child that sets it ends the walk.
  if (AFocused) return;
  CheckDisposed();
  for (const IRef<IZvFrame>& frame : Items(fFrames)) {
    frame->FocusControl(ADataSource, AFieldName, AFocused);
    if (AFocused) return;
  }
  for (const IRef<IZvFrameController>& child : Items(fControllers)) {
    ZvFrameCast<IZvFrame>(child)->FocusControl(ADataSource, AFieldName, AFocused);
    if (AFocused) return;
  }
}

void TZvFrameController::InitContext(const IRef<IZvContext>& AContext) {
  CheckDisposed();
  // Kept for frames added later, which get it from Add.
  fContext = AContext;
  for (const IRef<IZvFrame>& frame : Items(fFrames)) ZvFrameCast<IZvContextualObject2>(frame)->InitContext(AContext);
  for (const IRef<IZvFrameController>& child : Items(fControllers))
    ZvFrameCast<IZvContextualObject2>(child)->InitContext(AContext);
}

void TZvFrameController::ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) {
  CheckDisposed();
  fAppContext = AAppContext;
  for (const IRef<IZvFrame>& frame : Items(fFrames))
    ZvFrameCast<IZvAppContext2>(frame)->ConnectToAppContext(AAppContext);
  for (const IRef<IZvFrameController>& child : Items(fControllers))
    ZvFrameCast<IZvAppContext2>(child)->ConnectToAppContext(AAppContext);
}

// Can run again, as the destructor calls it too: the second time there is no parent and no list
// left to handle.
void TZvFrameController::Dispose() {
  // Kept alive while its parent lets go of it.
  IRef<IInterface> self = TakeReference();
  // Moved out before the parent is called, so that a Dispose reached again from there does not
  // repeat the removal.
  if (IRef<IZvFrameController> parent = std::move(fParentController)) {
    fParentController = nullptr;
    parent->Remove(IRef<IZvFrameController>(this));
  }
  if (fFrames) {
    // The count is read anew on each turn and the entry leaves the list before it is disposed. A
    // Remove called back from the frame thus does not disturb the loop, even if it takes out other
    // frames.
    while (fFrames->GetCount() > 0) {
      IRef<IZvFrame> frame = fFrames->GetItem(0);
      fFrames->Delete(0);
      ::Dispose<IZvFrame>::Now(frame);
    }
    fFrames = nullptr;
  }
  if (fControllers) {
    while (fControllers->GetCount() > 0) {
      IRef<IZvFrameController> child = fControllers->GetItem(0);
      fControllers->Delete(0);
      ::Dispose<IZvFrameController>::Now(child);
    }
    fControllers = nullptr;
  }
  // Released last, so the getters still answer with the contexts while frames and children are
  // being disposed.
  fAppContext = nullptr;
  fContext = nullptr;
}

void uFrameControllerInitialization() {
  // The first start sees 0 and builds the registry; a second sees 1 and only raises the count to
  // 2.
  if (gControllerStarts++ > 0) return;
  gControllerRegistry = ZvCreateSimpleIOC();
  gControllerRegistry->RegisterType(u"FrameController",
                                    [] { return IRef<IInterface>(MakeObj<TZvFrameController>()); });
  gControllerRegistry->RegisterType(u"Frame", [] { return IRef<IInterface>(MakeObj<TZvFrame>()); });
}

void uFrameControllerFinalization() {
  // With two starts the first call takes 2 to 1 and keeps the registry, the second takes 1 to 0
  // and releases it. A call without a start is ignored, so the count never goes below zero.
  if (gControllerStarts == 0 || --gControllerStarts > 0) return;
  gControllerRegistry = nullptr;
}
