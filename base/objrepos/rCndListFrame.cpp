/*
 * Base for the frames of a condition list: it supplies a client-aligned panel, remembers where the
 * designed controls stood, and hands out the frame height and context. Frames are created by class
 * through New, and AfterConstruction records the positions before it calls UpdateFrame. Release
 * detaches the frame at once but leaves its destruction to a posted message that Dispatch
 * receives.
 */
#include "rCndListFrame.h"

#include "StringList.h"
#include "TypInfo.h"
#include "iDPIScaling.h"
#include "uCtlFunc.h"
#include "uZvPanel.h"

TZvConditionListFrame::TZvConditionListFrame(TComponent* AOwner)
    : TFrame(AOwner), fOriginalCoordinates(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 115, 26);
  pnAll = new TZvPanel(this);
  pnAll->SetName(u"pnAll");
  pnAll->SetParent(this);
  pnAll->SetCaption(u" ");
  pnAll->SetBevelOuter(bvNone);
  pnAll->SetAlign(alClient);
  pnAll->SetParentFont(false);
  pnAll->Font().SetName(u"Tahoma");
  pnAll->Font().SetHeight(-11);
}

TZvConditionListFrame::~TZvConditionListFrame() = default;

HRESULT TZvConditionListFrame::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvContextualObject::IID) {
    *obj = static_cast<IZvContextualObject*>(this);
    return S_OK;
  }
  return TFrame::QueryInterface(iid, obj);
}

// A null class gives a null frame, while a class outside this hierarchy raises an exception; that
// check is what makes the static_cast below valid.
TZvConditionListFrame* TZvConditionListFrame::New(TZvConditionListFrameClass AClass, TComponent* AOwner) {
  if (!AClass) return nullptr;
  if (!AClass->InheritsFrom(ZvClassInfo<TZvConditionListFrame>()))
    throw EInvalidOperation(u"Class " + AClass->ClassName + u" is no condition frame");
  return static_cast<TZvConditionListFrame*>(TCustomFrame::New(AClass, AOwner));
}

void TZvConditionListFrame::AfterConstruction() {
  TFrame::AfterConstruction();
  for (int i = 0; i < ComponentCount(); ++i) {
    TComponent* c = Components(i);
    if (c == pnAll) continue;
    if (auto* control = dynamic_cast<TControl*>(c)) RecordCoordinates(control);
  }
  UpdateFrame();
}

void TZvConditionListFrame::RecordCoordinates(TControl* AControl) {
  // The first position recorded under a name stays. A control edValue at 8, 3 is stored as
  // edValue=8,3.
  if (fOriginalCoordinates->IndexOfName(AControl->Name()) >= 0) return;
  fOriginalCoordinates->Add(AControl->Name() + u"=" +
                            Format(u"%d,%d", {AControl->Left(), AControl->Top()}));
}

void TZvConditionListFrame::CalcFrameHeight(int& AHeight) { AHeight = CndListMetrics().FrameHeight; }

int TZvConditionListFrame::FrameHeight() {
  // A negative height means not yet calculated. CalcFrameHeight runs on first use, and its result
  // is kept.
  if (fFrameHeight < 0) CalcFrameHeight(fFrameHeight);
  return fFrameHeight;
}

IRef<IZvContext> TZvConditionListFrame::GetContext() {
  IRef<IZvContext> r;
  if (OnGetContext) r = OnGetContext(this);
  return r;
}

void TZvConditionListFrame::SetReadOnly(bool AValue) {
  if (AValue == fReadOnly) return;
  fReadOnly = AValue;
  // Reaches the controls on pnAll at this moment; one added later does not get the state from a
  // repeated call with the same value.
  for (int i = 0; i < pnAll->ControlCount(); ++i) ZvSetReadOnlyRecursive(pnAll->Controls(i), AValue);
}

int TZvConditionListFrame::ScreenFontHeight() { return CFxDPIScaling::GetScaledFontHeight(); }

void TZvConditionListFrame::Release() {
  SetParent(nullptr);
  // Clearing the parent leaves ownership alone, so the component list keeps its length during the
  // loop.
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i))) control->SetParent(nullptr);
  fReleasing = true;
  // The frame's own window carries the message: when the owner goes first,
  // it frees the frame and the window with it, and the message is dropped.
  PostMessageW(Handle(), ZvMsgFrameRelease, 0, 0);
}

void TZvConditionListFrame::Dispatch(TMessage& Message) {
  if (Message.Msg == ZvMsgFrameRelease) {
    // Free destroys this object, so nothing may touch a member afterwards. Without a preceding
    // Release the message is swallowed.
    if (fReleasing) Free();
    return;
  }
  TFrame::Dispatch(Message);
}

void rCndListFrameInitialization() {
  ZvRegisterControlClasses();
  TZvClassBuilder<TZvConditionListFrame>(u"TZvConditionListFrame", ZvClassInfo<TFrame>()).Owned();
}

void rCndListFrameFinalization() {}
