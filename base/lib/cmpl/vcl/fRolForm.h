// The large roll window and the service that opens a roll's site to let
// the user choose records: modally in a roll window, or docked into the
// main application's shell with the answer delivered later through the
// request messenger.
#pragma once

#include "fSitePop.h"
#include "uSiteRequests.h"

class TRollForm : public TZvPlacedSiteContainerForm {
 public:
  explicit TRollForm(TComponent* AOwner) : TRollForm(AOwner, 0) {}
  UnicodeString GetPropertiesSection() override { return u"RollFormContainers"; }
  IRef<IZvSiteContainer> CreateContainer() override;
  // The window's place next to the screen rectangle (the null rectangle:
  // centred).
  void NormalizePosition(const TRect& ARect);
  // The roll whose cached site the window's container may keep.
  IRef<IZvRoll> fRoll;

 protected:
  TRollForm(TComponent* AOwner, uint8_t AConstraintsKind);
  void FormShow(TObject* Sender) override;
  bool FocusWithBoard() override { return HandleAllocated() && Visible(); }
};

class TZvShowRoll : public TZvInterfacedObject, public virtual IZvShowRoll {
 public:
  // True when the site answered a modal choice positively; false without a
  // choice and for a docked site (AParams' "_AsyncRequest" says which).
  bool Execute(const IRef<IZvContext>& AContext, TForm* AParentForm, const IRef<IZvRoll>& ARoll,
               TZvParameters* AParams, const UnicodeString& ASiteCommand) override;
  virtual void ShowRollForm(TForm* AForm, TForm* AParentForm);
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  bool ModalPass(TRollForm* AForm, const IRef<IZvSite>& ASite, UnicodeString& ASiteCommand,
                 const IRef<TZvValidateRequest>& ARequest, TZvParameters* AParams, TForm* AParentForm);
};

// The roll's choice through the "ShowRoll" service of the unit's registry.
bool ZvShowRoll(const IRef<IZvContext>& AContext, TForm* AParentForm, const IRef<IZvRoll>& ARoll,
                TZvParameters* AParams, const UnicodeString& ASiteCommand);

void fRolFormInitialization();
void fRolFormFinalization();
