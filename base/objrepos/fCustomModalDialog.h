// The base form of the framework's modal dialogs: the caller's session
// context (cloned for the modal form) and the application context, a frame
// controller of its own, settings remembered per dialog under
// "CustModalDlg\<name>\" in the user's property store of the company cache
// ("FH"/"FW" for sizeable borders, "RollComboEdits", the frames' keys), and
// message boxes parented to the right form while the dialog is hidden.
#pragma once

#include <memory>

#include "Forms.h"
#include "UITypes.h"
#include "ZRLMessageBox.h"
#include "iFrameController.h"
#include "iSimpleIOC.h"
#include "iZCLDialogs.h"
#include "iZRLObjects.h"
#include "iZelvo.h"

class TZvParameters;

class TZvCustomModalDialog : public TForm,
                             public virtual IZvModalDialogLook,
                             public virtual IZvCutomModalDialog,
                             public virtual IZvContextualObject2,
                             public virtual IZvAppContext2,
                             public virtual IZvAppContext,
                             public virtual IZvContextualObject {
 public:
  // The form with its frame controller. AfterCreate is run by Create<T>
  // (a constructor cannot reach a descendant's override).
  explicit TZvCustomModalDialog(TComponent* AOwner);
  ~TZvCustomModalDialog() override;
  template <class T, class... A>
  static T* Create(A&&... AArgs) {
    std::unique_ptr<T> form(new T(std::forward<A>(AArgs)...));
    static_cast<TZvCustomModalDialog*>(form.get())->AfterCreate();
    return form.release();
  }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

  // The session context: a clone made for the modal form (nil clears it);
  // the controller gets the caller's context itself.
  void InitContext(const IRef<IZvContext>& AContext) override;
  IRef<IZvContext> GetContext() override { return fContext; }
  // The context's object space; the dialog must have a context.
  IRef<IInterface> GetObjectSpace();
  void ConnectToAppContext(const IRef<IZvApplicationContext>& AAppContext) override;
  // The stored application context, else the context's; ZvError 1553 when
  // there is none.
  IRef<IZvApplicationContext> GetAppContext() override;
  // Loads the stored settings once, before the first paint.
  void DialogLoadProperties() override;
  // The dialog's settings into and out of one list; descendants call the
  // inherited ones first, then read and write their own keys.
  virtual void LoadingProperties(TZvParameters* AParams);
  virtual void SavingProperties(TZvParameters* AParams);

  TCustomForm* ParentForm() const { return fParentForm; }
  void SetParentForm(TCustomForm* AValue) { fParentForm = AValue; }
  IRef<IZvFrameController> FrameController() const { return fFrameController; }
  // The dialog when visible, else ParentForm, else the form hosting a
  // docked owner, else nil.
  TCustomForm* MessageParentForm();
  int MessageBox(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                 TMsgDlgButtons AButtons = mdbOk, int ADefault = 0, TMsgDlgParams AParams = 0, bool AWithBeep = false);
  void ShowMessage(const UnicodeString& ACaption, const UnicodeString& AText, TMsgDlgType AType,
                   bool AWithBeep = false);
  int ShowModalDialog(TForm* AForm);
  void ShowSimpleMessage(const UnicodeString& AText);

  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormDestroy(TObject* Sender);

  // The registry the dialog's frame controller comes from
  // ("FrameController").
  static IRef<IZvSimpleIOC> Registry();

 protected:
  virtual UnicodeString GetPropertiesKey();
  virtual UnicodeString GetPropertiesName();
  virtual bool IsSizeable();
  virtual bool StoresProperties() { return true; }
  virtual void LoadProperties();
  virtual void SaveProperties();
  virtual void AfterInitContext() {}
  virtual void AfterCreate() {}
  virtual void AfterLoadingProperties() {}

  void CreateParams(TCreateParams& AParams) override;
  void WndProc(TMessage& Message) override;

  IRef<IZvApplicationContext> fAppContext;
  IRef<IZvContext> fContext;
  bool fPropertyLoaded = false;
  std::unique_ptr<TZvParameters> fLoadPars;
  TCustomForm* fParentForm = nullptr;
  IRef<IZvFrameController> fFrameController;

 private:
  // Applying or writing settings failed: a box, unless the failure must
  // travel (communication errors).
  void ReportPropertiesFailure(const char16_t* AText);
};

inline constexpr uint32_t ZV_REDRAW_FORM = 0x4429;
inline constexpr const char16_t* SZvPropertiesLoadFailed = u"Nepodařilo se načíst parametry nastavení.";
inline constexpr const char16_t* SZvPropertiesSaveFailed = u"Nepodařilo se uložit parametry nastavení.";

void fCustomModalDialogInitialization();
void fCustomModalDialogFinalization();
