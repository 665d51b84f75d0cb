#include "uZCLChromiumHost.h"

#include "Forms.h"
#include "uZALChromium.h"

namespace {

// The keys held now: a dialog character reaches the host through the form's
// menu-key command, which no longer carries the key data.
TShiftState HeldShiftState() {
  TShiftState s = 0;
  if (GetKeyState(VK_SHIFT) < 0) s |= 1;
  if (GetKeyState(VK_MENU) < 0) s |= 2;
  if (GetKeyState(VK_CONTROL) < 0) s |= 4;
  return s;
}

}  // namespace

TZCLChromiumHost::TZCLChromiumHost(TComponent* AOwner, TZALChromium* ABrowser) : TWinControl(AOwner) {
  SetTabStop(true);
  SetBrowser(ABrowser);
}

TZCLChromiumHost::~TZCLChromiumHost() { Unbind(); }

void TZCLChromiumHost::SetBrowser(TZALChromium* ABrowser) {
  if (ABrowser == fBrowser) return;
  Unbind();
  fBrowser = ABrowser;
  Bind();
}

void TZCLChromiumHost::Bind() {
  if (!fBrowser) return;
  fBrowser->OnOwnerFormKeyDown = [this](Word& AKey, uint8_t AShift) { FormKeyDown(AKey, AShift); };
  fBrowser->HasParentWindow = HandleAllocated();
  if (HandleAllocated()) fBrowser->WindowCreated();
}

void TZCLChromiumHost::Unbind() {
  if (!fBrowser) return;
  fBrowser->OnOwnerFormKeyDown = nullptr;
  fBrowser = nullptr;
}

void TZCLChromiumHost::FormKeyDown(Word& AKey, uint8_t AShift) {
  auto* form = dynamic_cast<TForm*>(GetParentForm(this));
  if (!form || !form->OnKeyDown) return;
  uint16_t key = AKey;
  form->OnKeyDown(form, key, AShift);
  AKey = key;
}

void TZCLChromiumHost::CreateWnd() {
  TWinControl::CreateWnd();
  if (!fBrowser) return;
  fBrowser->HasParentWindow = true;
  fBrowser->WindowCreated();
}

void TZCLChromiumHost::DestroyWnd() {
  if (fBrowser) {
    fBrowser->WindowDestroyed();
    fBrowser->HasParentWindow = false;
  }
  TWinControl::DestroyWnd();
}

void TZCLChromiumHost::Dispatch(TMessage& Message) {
  if (!fBrowser) {
    TWinControl::Dispatch(Message);
    return;
  }
  switch (Message.Msg) {
    case CM_ENTER:
      fBrowser->CMEnter();
      TWinControl::Dispatch(Message);
      return;
    case CM_EXIT:
      fBrowser->CMExit();
      TWinControl::Dispatch(Message);
      return;
    case CM_DIALOGCHAR: {
      TShiftState shift = Message.LParam ? KeyDataToShiftState(static_cast<uint32_t>(Message.LParam))
                                         : HeldShiftState();
      if (fBrowser->DialogChar(static_cast<Char>(Message.WParam), shift)) {
        Message.Result = 1;
        return;
      }
      TWinControl::Dispatch(Message);
      return;
    }
    case CN_CHAR:
      TWinControl::Dispatch(Message);
      Message.Result = TZALChromium::CharNotificationResult(Message.LParam, Message.Result);
      return;
    default: TWinControl::Dispatch(Message);
  }
}
