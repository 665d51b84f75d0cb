// The application object as a project hands it out. A library has no
// message loop of its own; its application object refuses most of this.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <typeinfo>

#include "Interfaces.h"
#include "SysUtils.h"

class TForm;  // the visual layer's form

using TZvExceptionEvent = std::function<void(TObject* ASender, const std::exception& E)>;
using TZvMessageEvent = std::function<void(void* AMsg, bool& AHandled)>;

struct IZvApplication : public virtual IInterface {
  static constexpr TGUID IID{0xE6E57671, 0x5793, 0x4E63, {0xA1, 0xE0, 0xDD, 0x83, 0xDC, 0xEA, 0x2A, 0xDF}};
  virtual UnicodeString GetTitle() = 0;
  virtual void SetTitle(const UnicodeString& AValue) = 0;
  virtual uintptr_t GetHandle() = 0;
  virtual void Initialize() = 0;
  virtual bool GetMainFormOnTaskBar() = 0;
  virtual void SetMainFormOnTaskBar(bool AValue) = 0;
  virtual bool GetTerminated() = 0;
  // A new form of the given class.
  virtual TForm* CreateForm(const std::type_info& AInstanceClass) = 0;
  virtual void ProcessMessages() = 0;
  virtual void Terminate() = 0;
  virtual void Run() = 0;
  virtual bool GetShowMainForm() = 0;
  virtual void SetShowMainForm(bool AValue) = 0;
  virtual UnicodeString GetExeName() = 0;
  virtual void ShowException(const std::exception& E) = 0;
  virtual TForm* GetMainForm() = 0;
  virtual void CreateHandle() = 0;
  virtual TZvExceptionEvent GetOnException() = 0;
  virtual void SetOnException(const TZvExceptionEvent& AValue) = 0;
  virtual TZvMessageEvent GetOnMessage() = 0;
  virtual void SetOnMessage(const TZvMessageEvent& AValue) = 0;
};
