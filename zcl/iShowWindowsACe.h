// The window rules shared by the message boxes and the modal-dialog
// routine: the active window, creation parameters of modal, top-most and
// popup forms, the application's task-bar button, the system message box
// and the wait-window suspension around boxes and dialogs.
#pragma once

#include "Forms.h"

// Parents with a meaning of their own wherever a box or dialog takes one.
// They are never objects, but they are converted to base-class pointers
// (TCustomForm*) when compared, so they keep an object's alignment.
inline TForm* const ZvParentFormWithoutPopup = reinterpret_cast<TForm*>(static_cast<uintptr_t>(0xEFFFFFF0));
inline TForm* const ZvParentFormTopMost = reinterpret_cast<TForm*>(static_cast<uintptr_t>(0xDFFFFFF0));
inline constexpr HWND ZvParentWndWithoutPopup = 0xEFFFFFFF;
inline constexpr HWND ZvParentWndTopMost = 0xDFFFFFFF;

struct IZvShowWithoutPopupForm : public virtual IInterface {
  static constexpr TGUID IID{0xFFCC7418, 0x0486, 0x4BA5, {0xAE, 0xDE, 0xBD, 0xC1, 0x6F, 0x50, 0x93, 0x0C}};
  virtual bool GetWithoutPopupForm() = 0;
  virtual void SetWithoutPopupForm(bool AValue) = 0;
};

struct IZvShowTopMostForm : public virtual IInterface {
  static constexpr TGUID IID{0xAC0CB17F, 0x2DB7, 0x4D56, {0x91, 0xA7, 0x6C, 0x90, 0x32, 0xE3, 0x48, 0x27}};
  virtual bool GetTopMostForm() = 0;
  virtual void SetTopMostForm(bool AValue) = 0;
};

class CFxShowWindows {
 public:
  CFxShowWindows() = delete;
  static int MessageBox(const UnicodeString& AText, const UnicodeString& ACaption, uint32_t AFlags, HWND APopupWnd);
  // The active window, or the next visible one below it; 0 when none.
  static HWND ActiveWindowHandle();
  static void CreateModalFormParams(TCustomForm* AForm, TCreateParams& AParams);
  static void CreateModalFormParamsWithoutPopupForm(TCustomForm* AForm, TCreateParams& AParams);
  static void CreateModalFormTopMostForm(TCustomForm* AForm, TCreateParams& AParams);
  static void CreatePopupFormParams(TCustomForm* AForm, TCreateParams& AParams);
  static void CreateRuntimePopupFormParams(TCustomForm* AForm, TCreateParams& AParams);
  static void CreateTestingPopupFormParams(TCustomForm* AForm, TCreateParams& AParams);
  static HWND ActiveFormHandle();
  static TCustomForm* ActiveForm();
  static void ShowWindowOnTaskBar(HWND AHandle);
  static void ShowAppOnTaskBar(HWND AHandle);
  static void HideAppOnTaskBar(HWND AHandle);
  static void SetWindowText(HWND AHandle, const UnicodeString& AText);
  static void InitializeApplicationHandle(HWND AHandle);
  // Before (true) and after (false) a box or dialog: the calling thread's
  // wait window is suspended and brought back.
  static void MessageBoxHandler(HWND APopupWnd, bool ABefore);
  static void ModalDialogHandler(HWND APopupWnd, bool ABefore);
  static uint32_t GetAppExtStyle();
  static void SetAppExtStyle(uint32_t AExtStyle);
};
