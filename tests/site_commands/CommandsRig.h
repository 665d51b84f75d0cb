// The rig of the site commands' tests: the site form rig with a session
// whose security manager names users, a container whose active control a
// test sets, the localization and edition put back after each test.
#pragma once

#include "../site_form/SiteFormRig.h"
#include "DateUtils.h"
#include "iLocalization.h"
#include "iSiteSettings.h"
#include "uSystem.h"

namespace sitecommands {

using namespace siteform;

// The security manager of the session: names by user identifier.
class TNamingSecurity : public TInterfacedObject,
                        public virtual IZvSecurityManager,
                        public virtual IZvSecurityUserNames {
 public:
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  // One switch answers for every privilege. Point and table access stay granted whatever its
  // value.
  bool Privileged = true;
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return Privileged; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
  // A single identifier is known. Any other gives "?", so a wrong identifier shows up in the text,
  // and the name and login differ so that neither passes for the other.
  UnicodeString GetUserName(const UnicodeString& AUserID) override { return AUserID == u"0000000001" ? u"U" : u"?"; }
  UnicodeString GetUserLoginName(const UnicodeString& AUserID) override {
    return AUserID == u"0000000001" ? u"jnovak" : u"?";
  }
};

class TNamingCompany : public TFakeCompanyCache {
 public:
  // The company and the central cache each make their own manager, so clearing Privileged on one
  // does not change the other.
  IRef<IZvSecurityManager> Security = IRef<IZvSecurityManager>(MakeObj<TNamingSecurity>());
  IRef<IZvSecurityManager> GetSecurityManager() override { return Security; }
};

class TNamingCentral : public TFakeCentralCache {
 public:
  IRef<IZvSecurityManager> Security = IRef<IZvSecurityManager>(MakeObj<TNamingSecurity>());
  IRef<IZvSecurityManager> GetSecurityManager() override { return Security; }
  // Today is 0 until a test sets it, so an ordinary date gives "Eva" up to then.
  UnicodeString GetDayInfo(TDateTime ADate) override { return ADate == Today ? u"Jan" : u"Eva"; }
  TDateTime Today = 0;
  bool ScriptsActive = false;
  // The two lists are left as they came; only the result tells whether scripts are active.
  bool GetActiveScriptsList(TStrings*, TStrings*) override { return ScriptsActive; }
};

// A container that only reports its active control.
class TActiveControlContainer : public TInterfacedObject, public virtual IZvSiteContainer {
 public:
  // A borrowed pointer: the container neither frees the control nor notices when it goes.
  TWinControl* Active = nullptr;
  TMenuItem* MenuItemByName(const UnicodeString&) override { return nullptr; }
  TWinControl* GetActiveControl() override { return Active; }
  // The value is only stored; no focus moves.
  void SetActiveControl(TWinControl* AValue) override { Active = AValue; }
  TZvSiteContainerStatus GetStatus() override { return TZvSiteContainerStatus{}; }
  IRef<IZvSiteContainerProvider> CreateProvider() override { return nullptr; }
  IRef<IZvSite> GetSite() override { return nullptr; }
  void PostCloseSiteMessage() override {}
  void PostNotify(int) override {}
  void MakeVisible() override {}
  void SetSite(const IRef<IZvSite>&) override {}
  void UpdateContainer() override {}
  bool GetFrozen() override { return false; }
  void Freeze(const UnicodeString&, const TZvNotifyEvent&) override {}
  void UnFreeze() override {}
};

class CommandsRig : public SiteFormRig {
 protected:
  void SetUp() override {
    SiteFormRig::SetUp();
    Context->Shared().Company = Company;
    Context->Shared().Central = Central;
    // The localization and the settings are shared by the whole process, so they are copied before
    // a test can change them.
    fKind = CFxLocalization::Kind();
    fSettings = ZvSiteSettings();
  }
  void TearDown() override {
    // Only the rig's own container is taken off the site, and before the base class tears down.
    // The pointers are compared as interfaces, because the site holds its container as one.
    if (Site->Container.get() == static_cast<IZvSiteContainer*>(Container.get())) Site->Container = nullptr;
    SiteFormRig::TearDown();
    CFxLocalization::SetKind(fKind);
    // The edition has no saved copy; -1 withdraws the one a test set.
    ZvSetSystemIDForTesting(-1);
    ZvSiteSettings() = fSettings;
    ResetClock();
  }
  // The form in the container whose active control the test sets.
  TTestSiteForm* OpenInContainer() {
    TTestSiteForm* form = Open();
    // The container is attached after the form is open, so opening itself runs without it.
    Site->Container = IRef<IZvSiteContainer>(Container);
    return form;
  }
  // These exist before SetUp, which puts the first two into the shared context; a test can still
  // change them afterwards through these members.
  IRef<TNamingCompany> Company = MakeObj<TNamingCompany>();
  IRef<TNamingCentral> Central = MakeObj<TNamingCentral>();
  IRef<TActiveControlContainer> Container = MakeObj<TActiveControlContainer>();

 private:
  CFxLocalization::TKind fKind = CFxLocalization::lkCzech;
  TZvSiteSettings fSettings;
};

}  // namespace sitecommands
