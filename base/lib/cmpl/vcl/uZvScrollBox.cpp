/*
 * Implements a scroll box that carries its own application context and answers print requests by
 * painting its own window. Dispatch handles WM_PRINTCLIENT and passes other messages to the base.
 * The unit functions register the class and its style hook behind a start counter, so
 * initialization and finalization belong in pairs.
 */
#include "uZvScrollBox.h"

#include "uZCLHookRegistry.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "iAppContext.h"

namespace {
int gZvScrollBoxUnitStarts = 0;
constexpr const char16_t* kZvScrollBoxHookClass = u"TZCLScrollBoxStyleHook";
constexpr LPARAM kPrintCheckVisible = 0x1;  // PRF_CHECKVISIBLE
}  // namespace

TZvScrollBox::TZvScrollBox(TComponent* AOwner) : TZCLScrollBox(AOwner) {
  HorzScrollBar().SetTracking(true);
  VertScrollBar().SetTracking(true);
}

HRESULT TZvScrollBox::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvAppContext2, IZvAppContext, IZvContextualObject>(this, iid, obj) == S_OK) return S_OK;
  return TZCLScrollBox::QueryInterface(iid, obj);
}

IRef<IZvApplicationContext> TZvScrollBox::GetAppContext() { return fAppContext ? fAppContext : AppContext(); }

void TZvScrollBox::SetParentBackground(bool AValue) {
  if (AValue) ControlStyle().Include(csParentBackground);
  else ControlStyle().Exclude(csParentBackground);
  Invalidate();
}

void TZvScrollBox::Loaded() {
  TZCLScrollBox::Loaded();
  // Placed after the base Loaded, so a parent background set by streaming is switched off at run
  // time.
  if (!ComponentState().Contains(csDesigning)) SetParentBackground(false);
}

void TZvScrollBox::Dispatch(TMessage& Message) {
  if (Message.Msg == WM_PRINTCLIENT) {
    // A request with Result already 1, or a visibility check on a hidden box, reaches the base
    // unchanged.
    if (Message.Result == 1 || ((Message.LParam & kPrintCheckVisible) && !Visible())) {
      TZCLScrollBox::Dispatch(Message);
      return;
    }
    // The box paints itself on its own window, not into the requester's
    // device context.
    TMessage paint = Message;
    paint.Msg = WM_PAINT;
    // A zero WParam tells the paint handler that no device context is supplied.
    paint.WParam = 0;
    paint.LParam = 0;
    TZCLScrollBox::Dispatch(paint);
    Message.Result = paint.Result;
    return;
  }
  TZCLScrollBox::Dispatch(Message);
}

void uZvScrollBoxInitialization() {
  if (gZvScrollBoxUnitStarts++ > 0) return;
  uZCLScrollBoxInitialization();
  TZvClassBuilder<TZvScrollBox>(u"TZvScrollBox", ZvClassInfo<TZCLScrollBox>()).Owned();
  ZvRegisterControlHook(u"TZvScrollBox", kZvScrollBoxHookClass);
}

void uZvScrollBoxFinalization() {
  // The zero test keeps an unmatched call from driving the counter negative.
  if (gZvScrollBoxUnitStarts == 0 || --gZvScrollBoxUnitStarts > 0) return;
  ZvUnregisterControlHook(u"TZvScrollBox", kZvScrollBoxHookClass);
  uZCLScrollBoxFinalization();
}
