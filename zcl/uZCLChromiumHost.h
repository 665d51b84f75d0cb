// The window that holds a browser control on a form: it turns the window
// layer's focus and key routing into the control's own rules (focus flag,
// Alt keys handed to the form, characters passed on to the page) and tells
// the control when its window exists.
#pragma once

#include "Controls.h"

class TZALChromium;

class TZCLChromiumHost : public TWinControl {
 public:
  // ABrowser outlives the host (the form owns both; the host is freed first
  // or the browser is handed over with SetBrowser(nullptr)).
  TZCLChromiumHost(TComponent* AOwner, TZALChromium* ABrowser);
  ~TZCLChromiumHost() override;

  TZALChromium* Browser() const { return fBrowser; }
  void SetBrowser(TZALChromium* ABrowser);

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;

 private:
  TZALChromium* fBrowser = nullptr;
  void Bind();
  void Unbind();
  // Hands a key to the key-down handler of the host's form, when the form is
  // of the platform's form class and has one.
  void FormKeyDown(Word& AKey, uint8_t AShift);
};
