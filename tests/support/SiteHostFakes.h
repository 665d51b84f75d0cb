// Test stand-ins for what the host application supplies around sites: a
// session context (services by identifier, objects by class, the modal
// clone, rolls, the logged flag), its company and central caches (stored
// properties by sub-key with read and write counts), a recording site with
// every site interface, a roll and a docking shell. Each records what was
// called on it; a test makes any call raise through OnCall.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "iBusinessObjectsX.h"
#include "iDataProtection.h"
#include "iSiteHostServices.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "Roll.Interfaces.h"
#include "Site.Interfaces.h"
#include "uAppContext.h"
#include "uError.h"
#include "uParams.h"

namespace sitefakes {

inline std::string U8s(const UnicodeString& s) { return S8(s); }

// The calls of all fakes of one test, in order, as "who.what".
struct TCallLog {
  // Shared by reference among the fakes of a test, so entries from a site, a roll and a shell
  // interleave in the order they really happened.
  std::vector<std::string> Calls;
  // Runs after each call is logged; a test raises from it.
  std::function<void(const std::string& ACall)> OnCall;
  // The call is stored before OnCall runs, so a call that a test makes raise still shows in the
  // log. Whatever a fake does after its logging line is skipped by such a raise, and what it did
  // before stays done.
  void Add(const std::string& ACall) {
    Calls.push_back(ACall);
    if (OnCall) OnCall(ACall);
  }
  // Forgets the logged calls but leaves OnCall in place, so a hook set earlier keeps firing.
  void Clear() { Calls.clear(); }
  // The calls that start with APrefix.
  std::vector<std::string> Of(const std::string& APrefix) const {
    // The match is on the beginning of the text only: "site.SetContainer" also returns
    // "site.SetContainer(nil)", and "site.Close" also returns "site.CloseQuery". Order is kept; no
    // match gives an empty list.
    std::vector<std::string> r;
    for (const std::string& c : Calls)
      if (c.rfind(APrefix, 0) == 0) r.push_back(c);
    return r;
  }
};

// Stored properties by sub-key, with counts of reads and writes.
class TPropertyStore {
 public:
  int Reads = 0, Writes = 0;
  // These affect Load and Save only; Delete, Stored and Put work whatever the flags say.
  bool RaiseOnLoad = false, RaiseOnSave = false;
  std::vector<UnicodeString> ReadKeys, WrittenKeys;
  // The attempt is counted and its key recorded before the possible raise, so failed loads are
  // visible to a test too. For a sub-key with nothing stored AParams is left untouched, which lets
  // the caller's preset defaults survive.
  void Load(const UnicodeString& ASubKey, TZvParameters* AParams) {
    ++Reads;
    ReadKeys.push_back(ASubKey);
    if (RaiseOnLoad) throw Exception(u"Nastavení nelze načíst");
    auto it = fStored.find(ASubKey);
    if (it != fStored.end()) AParams->Assign(it->second.get());
  }
  // Stores a separate set filled by Assign, so the caller keeps ownership of AParams. When the
  // save is told to fail, the attempt is counted but the set stored earlier remains as it was.
  void Save(const UnicodeString& ASubKey, TZvParameters* AParams) {
    ++Writes;
    WrittenKeys.push_back(ASubKey);
    if (RaiseOnSave) throw Exception(u"Nastavení nelze uložit");
    auto p = std::make_unique<TZvParameters>();
    p->Assign(AParams);
    fStored[ASubKey] = std::move(p);
  }
  // Counts as a write but records its key in DeletedKeys, not in WrittenKeys. After two saves and
  // one delete Writes is 3, WrittenKeys holds two keys and DeletedKeys one. Deleting a sub-key
  // that is not stored counts just the same.
  void Delete(const UnicodeString& ASubKey) {
    ++Writes;
    DeletedKeys.push_back(ASubKey);
    fStored.erase(ASubKey);
  }
  std::vector<UnicodeString> DeletedKeys;
  // What was saved last under the sub-key; nil when nothing.
  TZvParameters* Stored(const UnicodeString& ASubKey) {
    // Looking here changes no counter. The store keeps ownership: a later Save under the same
    // sub-key replaces the object and Delete destroys it, so the pointer must not be held across
    // either.
    auto it = fStored.find(ASubKey);
    return it == fStored.end() ? nullptr : it->second.get();
  }
  // Prepares stored properties without counting a write, so a test can seed settings and still
  // expect Writes to be 0. An existing set is returned as it is, not emptied; the reference is
  // valid until the next Save or Delete of that sub-key.
  TZvParameters& Put(const UnicodeString& ASubKey) {
    auto& p = fStored[ASubKey];
    if (!p) p = std::make_unique<TZvParameters>();
    return *p;
  }

 private:
  // The sets are held by pointer, so adding other sub-keys does not move those already handed out
  // by Stored or Put.
  std::map<UnicodeString, std::unique_ptr<TZvParameters>> fStored;
};

class TFakeCompanyCache : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  TPropertyStore Properties;
  UnicodeString CompanyName = u"Želvy s.r.o.", OrgIdentNumber = u"12345678", UserName = u"Novák";
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return u"0000000001"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override { Properties.Load(ASubKey, AParams); }
  void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override { Properties.Save(ASubKey, AParams); }
  void DeleteProperties(const UnicodeString& ASubKey) override { Properties.Delete(ASubKey); }
  UnicodeString GetCompanyName() override { return CompanyName; }
  UnicodeString GetOrgIdentNumber() override { return OrgIdentNumber; }
  UnicodeString GetUserName() override { return UserName; }
  // Nil unless a test supplies it, so code under test sees a company without security definitions
  // by default.
  IRef<IZvSecurityDefinitionManager> Definitions;
  IRef<IInterface> CompanyObjectSpace;
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return Definitions; }
  IRef<IInterface> GetCompanyObjectSpace() override { return CompanyObjectSpace; }
  TDateTime ViewedDate = 0;
  int ViewedDateWrites = 0;
  TDateTime GetViewedDate() override { return ViewedDate; }
  // Every call counts, even one that writes the value already held, so redundant writes can be
  // detected.
  void SetViewedDate(TDateTime AValue) override {
    ++ViewedDateWrites;
    ViewedDate = AValue;
  }
};

class TFakeCentralCache : public TInterfacedObject, public virtual IZvCentralCache {
 public:
  // A store of its own: the same sub-key saved through the company cache is not found here, and
  // the counts are kept apart.
  TPropertyStore Properties;
  IRef<IZvScriptingEngine> ScriptEngine;
  IRef<IZvSecurityManager> GetSecurityManager() override { return nullptr; }
  IRef<IZvSecurityDefinitionManager> Definitions;
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override { return Definitions; }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  IRef<IZvScriptingEngine> GetScriptEngine() override { return ScriptEngine; }
  void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override { Properties.Load(ASubKey, AParams); }
  void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override { Properties.Save(ASubKey, AParams); }
};

// A session context: services by identifier, objects by class, rolls by
// class. Its modal clone shares everything but offers no docking shell.
class TFakeContext : public TInterfacedObject,
                     public virtual IZvContext,
                     public virtual IZvContextServices,
                     public virtual IZvRollProvider,
                     public virtual IZvContextMarks,
                     public virtual IZvContextMarkRemoval {
 public:
  // Everything a context and its clones have in common. The logged flag and the marks stay outside
  // because they belong to one context: a mark put on a clone must not turn its source modal.
  struct TShared {
    IRef<TFakeCompanyCache> Company = MakeObj<TFakeCompanyCache>();
    IRef<TFakeCentralCache> Central = MakeObj<TFakeCentralCache>();
    std::map<TGUID, IRef<IInterface>> Services;
    std::map<TGUID, std::function<IRef<IInterface>()>> Classes;
    std::map<TGUID, IRef<IZvRoll>> Rolls;
    // Class identifiers in text form, one for each creation attempt through any context that
    // shares this block.
    std::vector<std::string> Created;
    IRef<IInterface> ObjectSpace;
  };
  TFakeContext() : fShared(std::make_shared<TShared>()) {}
  // Joins an existing shared block; Clone uses it. The default constructor starts a fresh block
  // with its own caches.
  explicit TFakeContext(std::shared_ptr<TShared> AShared) : fShared(std::move(AShared)) {}

  TShared& Shared() { return *fShared; }
  void SetService(const TGUID& AID, const IRef<IInterface>& AService) { fShared->Services[AID] = AService; }
  // The factory runs on each CreateContextualObject, so the factory decides whether callers get a
  // new object or the same one every time. Registering a class again replaces the former factory.
  void RegisterClass(const TGUID& AClassID, std::function<IRef<IInterface>()> AMake) {
    fShared->Classes[AClassID] = std::move(AMake);
  }
  bool Logged = true;
  // Derived from the marks, not stored: a clone is modal only once the modal form mark has been
  // added to it or was copied from its source.
  bool Modal() { return HasMark(ZvModalFormContextMark); }

  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(fShared->Central); }
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(fShared->Company); }
  IRef<IInterface> GetObjectSpace() override { return fShared->ObjectSpace; }
  // The argument has no effect. Services, classes, rolls and caches are reached through the shared
  // block, so a service set later on either context is seen by both. Logged and the marks are
  // copied as they are now, and later changes to them stay on the context where they are made.
  IRef<IZvContext> Clone(bool) override {
    auto c = MakeObj<TFakeContext>(fShared);
    c->Logged = Logged;
    c->fMarks = fMarks;
    return IRef<IZvContext>(c);
  }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return Logged; }
  void Logon(const UnicodeString&) override { Logged = true; }
  UnicodeString GetConnectionName() override { return u"Test"; }
  // The request is noted before the look-up, so Created also lists classes that were not
  // registered and ended in the error.
  IRef<IInterface> CreateContextualObject(const TGUID& AClassID) override {
    fShared->Created.push_back(U8s(ZRLGuid::ToString(AClassID)));
    auto it = fShared->Classes.find(AClassID);
    if (it == fShared->Classes.end())
      throw ZvError(0, u"Třída %s nebyla registrována!", esSerious, {ZRLGuid::ToString(AClassID)});
    return it->second();
  }
  IRef<IInterface> GetService(const TGUID& AID) override {
    // A modal form's context offers no docking shell.
    if (AID == ZvShellServiceID && Modal()) return nullptr;
    // An unknown service gives nil without raising, unlike an unregistered class in
    // CreateContextualObject. The shell test above comes first because the shell stays registered
    // in the shared block, where contexts without the modal mark still find it.
    auto it = fShared->Services.find(AID);
    return it == fShared->Services.end() ? nullptr : it->second;
  }
  // Hands out the one registered instance on every request, whatever the second argument, so state
  // a roll keeps, such as its site, carries over between requests. An unregistered class gives
  // nil.
  IRef<IZvRoll> GetRoll(const TGUID& AClassID, int32_t) override {
    auto it = fShared->Rolls.find(AClassID);
    return it == fShared->Rolls.end() ? nullptr : it->second;
  }
  // Adding the same mark twice stores it twice; RemoveMark erases every occurrence, so a single
  // removal is enough to clear it.
  void AddMark(const TGUID& AMark) override { fMarks.push_back(AMark); }
  bool HasMark(const TGUID& AMark) override {
    for (const TGUID& m : fMarks)
      if (m == AMark) return true;
    return false;
  }
  void RemoveMark(const TGUID& AMark) override { std::erase(fMarks, AMark); }

 private:
  std::shared_ptr<TShared> fShared;
  std::vector<TGUID> fMarks;
};

class TFakeCallerSite : public TInterfacedObject, public virtual IZvCallerSite {
 public:
  explicit TFakeCallerSite(const TGUID& AID) : ID(AID) {}
  TGUID ID;
  TGUID GetSiteID() override { return ID; }
};

// A recording site with every interface a host may ask of it. Its
// components are the test's (not owned); SetContainer links back as a
// real site does.
class TRecordingSite : public TInterfacedObject,
                       public virtual IZvSite,
                       public virtual IZvWindowEvents,
                       public virtual IZvCOMObject,
                       public virtual IZvContextualObject,
                       public virtual IZvRollSite,
                       public virtual IZvFrameSite,
                       public virtual IZvSiteDiagnostics {
 public:
  // The name becomes the prefix of each log entry, which tells several sites in one log apart. The
  // log is held by reference and must outlive the site, including references to it that other
  // objects still hold.
  TRecordingSite(TCallLog& ALog, const std::string& AName = "site") : fLog(ALog), fName(AName) {}
  TGUID CLSID{0x1B2C3D4E, 0x0001, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
  IRef<IZvContext> Context;
  UnicodeString Caption = u"Faktury";
  int32_t HelpContext = 7;
  int DefaultWidth = 640, DefaultHeight = 480, SmallWidth = 320, SmallHeight = 240;
  // A component left nil is skipped by EnumComponents, so a test chooses which parts the site
  // offers.
  TComponent* Menu = nullptr;
  TComponent* Panel = nullptr;
  TComponent* StatusBar = nullptr;
  TComponent* SmallPanel = nullptr;
  bool AllowClose = true;
  bool Detailed = false, AsyncMode = false;
  int ConstraintMaxWidth = -1;  // -1: the window's own
  bool Closed = false;
  IRef<IZvSiteRequest> Request;
  IRef<IZvSiteContainer> Container;

  // Links back through the container; letting go unlinks it. The same
  // container again (the container's own call while it links) is nothing.
  void SetContainer(const IRef<IZvSiteContainer>& AValue) override {
    // Ends the recursion: linking calls the container's SetSite, and a container that answers by
    // calling SetContainer with itself stops here, neither logged nor linked twice. Nil is not
    // caught, so a repeated SetContainer(nil) is logged again although nothing is left to unlink.
    if (AValue && AValue.get() == Container.get()) return;
    Call(AValue ? "SetContainer" : "SetContainer(nil)");
    // The old container is moved to a local and the new one stored before either is called, so a
    // call back into the site already finds the new state. Going from A to B, Container is B
    // first, then A gets SetSite(nil), then B gets SetSite with this site. The local also keeps A
    // alive until its call returns.
    IRef<IZvSiteContainer> old = std::move(Container);
    Container = AValue;
    if (old) old->SetSite(nullptr);
    if (AValue) AValue->SetSite(IRef<IZvSite>(this));
  }
  IRef<IZvSiteContainer> GetContainer() override { return Container; }
  // AType is only logged and filters nothing: all components that are set are reported in the
  // fixed order 0, 1, 2, 4, and the caller has to pick by the number passed to AProc.
  void EnumComponents(int AType, const TZvEnumComponentsProc& AProc) override {
    Call("EnumComponents(" + std::to_string(AType) + ")");
    if (Menu) AProc(0, Menu);
    if (Panel) AProc(1, Panel);
    if (StatusBar) AProc(2, StatusBar);
    if (SmallPanel) AProc(4, SmallPanel);
  }
  void AfterContainerLink() override { Call("AfterContainerLink"); }
  void BeforeContainerUnlink() override { Call("BeforeContainerUnlink"); }
  UnicodeString GetCaption() override { return Caption; }
  int32_t GetHelpContext() override { return HelpContext; }
  void GetDefaultSize(int& AWidth, int& AHeight) override {
    AWidth = DefaultWidth;
    AHeight = DefaultHeight;
  }
  void ApplySiteCommand(const UnicodeString& ACommand) override { Call("ApplySiteCommand(" + U8s(ACommand) + ")"); }
  void OpenDone() override { Call("OpenDone"); }
  // The flag is set before the call is logged, so Closed is true even when OnCall raises. The
  // container is not touched; unlinking takes a separate SetContainer(nil).
  void Close() override {
    Closed = true;
    Call("Close");
  }
  void DestroyForm(bool AOnlyDestroy) override { Call(AOnlyDestroy ? "DestroyForm(true)" : "DestroyForm(false)"); }
  // The request is kept before logging, so a test can examine it from within OnCall.
  void InitRequest(const IRef<IZvSiteRequest>& ARequest) override {
    Request = ARequest;
    Call("InitRequest");
  }
  void VerifyFormExists() override { Call("VerifyFormExists"); }
  TGUID GetSiteCLSID() override { return CLSID; }
  TGUID GetReportProgramPoint() override { return TGUID{}; }
  UnicodeString GetFormClassName() override { return u"TFakeSiteForm"; }

  // Logged first: if OnCall raises, CanClose keeps the value the caller passed in.
  void CloseQuery(bool& CanClose) override {
    Call("CloseQuery");
    CanClose = AllowClose;
  }
  void Show() override { Call("Show"); }
  void Hide() override { Call("Hide"); }
  void Activate() override { Call("Activate"); }
  void Deactivate() override { Call("Deactivate"); }
  // The character is logged as its number, so "A" appears as "KeyPress(65)". Key is left unchanged
  // here and in KeyDown and KeyUp, so to the caller the site never consumes a key.
  void KeyPress(char16_t& Key) override { Call("KeyPress(" + std::to_string(int(Key)) + ")"); }
  void KeyDown(uint16_t& Key, uint8_t) override { Call("KeyDown(" + std::to_string(Key) + ")"); }
  void KeyUp(uint16_t& Key, uint8_t) override { Call("KeyUp(" + std::to_string(Key) + ")"); }
  // Records the key code and answers false, meaning the site did not handle the shortcut and the
  // caller's own handling goes on.
  bool IsShortCut(TWMKey& AMessage) override {
    Call("IsShortCut(" + std::to_string(AMessage.CharCode) + ")");
    return false;
  }

  TGUID GetCOMCLSID() override { return CLSID; }
  IRef<IZvContext> GetContext() override { return Context; }

  void StopDetailed() override { Call("StopDetailed"); }
  void GetDefaultSmallSize(int& AWidth, int& AHeight) override {
    AWidth = SmallWidth;
    AHeight = SmallHeight;
  }
  bool GetAsyncMode() override { return AsyncMode; }
  // Only this call or a test sets AsyncMode, and nothing here switches it back.
  void StartAsyncMode() override {
    AsyncMode = true;
    Call("StartAsyncMode");
  }
  bool GetDetailed() override { return Detailed; }
  // Logs on every call, including one that sets the value already held, and does not call
  // DetailedChanged itself.
  void SetDetailed(bool AValue) override {
    Detailed = AValue;
    Call(AValue ? "SetDetailed(true)" : "SetDetailed(false)");
  }
  void DisableCommand() override { Call("DisableCommand"); }
  void DetailedChanged() override { Call("DetailedChanged"); }
  void SetRolled(bool AValue) override { Call(AValue ? "SetRolled(true)" : "SetRolled(false)"); }
  // Writes at most the maximum width; the other three limits keep what the caller put in. With
  // ConstraintMaxWidth at -1 the width stays as well, while 0 is a real limit and is written.
  void GetConstraints(int&, int&, int& AMaxWidth, int&) override {
    Call("GetConstraints");
    if (ConstraintMaxWidth >= 0) AMaxWidth = ConstraintMaxWidth;
  }
  // IZvFrameSite's Activate and Deactivate share the window events' names;
  // the log does not tell them apart.

 private:
  void Call(const std::string& AWhat) { fLog.Add(fName + "." + AWhat); }
  TCallLog& fLog;
  std::string fName;
};

// A roll: texts by identifier for look-ups, a kept site, a site class.
class TFakeRoll : public TInterfacedObject, public virtual IZvRoll {
 public:
  explicit TFakeRoll(TCallLog& ALog) : fLog(ALog) {}
  // An identifier missing here is not an error: LookUp returns the identifier itself as its text.
  std::map<UnicodeString, UnicodeString> Texts;
  bool ProtectedData = false;
  bool SiteCaching = false;
  TGUID SiteClass{0x1B2C3D4E, 0x0002, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};
  IRef<IZvSite> KeptSite;
  UnicodeString PrefillID;
  int32_t Mask = 5;
  std::vector<UnicodeString> CorrectDrop;  // identifiers CorrectSelected drops

  bool FindExact(TZvParameters*) override { return false; }
  bool FindPart(TZvParameters*) override { return false; }
  void InitParams(TZvParameters*) override {}
  // "_ID" holds one identifier, or several joined by ";" with
  // "_MultiChoice": "_Text" gets their texts, comma-separated.
  bool LookUp(TZvParameters* AParams) override {
    fLog.Add("roll.LookUp");
    if (ProtectedData) throw EDataProtection(u"Chráněný údaj");
    UnicodeString ids = AParams->ParamAsString(u"_ID", u""), text;
    size_t from = 0;
    // With "a;b" and only "a" known as "Alfa", the first pass takes "a", the second takes "b", and
    // the result is "Alfa,b". The bound includes the size itself, so an empty "_ID" makes one
    // pass, and "a;" ends with an empty item, giving "Alfa,".
    while (from <= ids.size()) {
      size_t to = ids.find(u';', from);
      if (to == UnicodeString::npos) to = ids.size();
      UnicodeString one = ids.substr(from, to - from);
      auto it = Texts.find(one);
      // Testing from as well as text keeps the comma when the first item's text is empty: ";b"
      // gives ",b", so positions in the result still match positions in "_ID".
      if (!text.empty() || from > 0) text += u",";
      text += it == Texts.end() ? one : it->second;
      from = to + 1;
    }
    AParams->GetOrCreateParam(dtString, u"_Text")->SetAsString(text);
    return true;
  }
  // With no PrefillID it returns false and leaves the parameters alone. Otherwise only "_ID" is
  // filled; the text is not, so a caller that needs it has to get it by LookUp.
  bool Prefill(TZvParameters* AParams, TZvPrefillingMethod) override {
    fLog.Add("roll.Prefill");
    if (ProtectedData) throw EDataProtection(u"Chráněný údaj");
    if (PrefillID.empty()) return false;
    AParams->GetOrCreateParam(dtString, u"_ID")->SetAsString(PrefillID);
    return true;
  }
  void CorrectSelected(TZvParameters* AParams) override {
    fLog.Add("roll.CorrectSelected");
    if (ProtectedData) throw EDataProtection(u"Chráněný údaj");
    // A missing "_SelectedList", or one holding an object of another class, ends the call quietly
    // with nothing dropped.
    auto* list = dynamic_cast<TZvParameters*>(AParams->ParamAsObject(u"_SelectedList", nullptr));
    if (!list) return;
    // Runs from the end so that deleting an item does not shift those still to be visited.
    for (int i = list->Count() - 1; i >= 0; --i)
      for (const UnicodeString& drop : CorrectDrop)
        if (list->GetParam(i)->GetAsString() == drop) {
          list->Delete(i);
          // After the deletion index i names another item or none at all, so comparing it with the
          // remaining identifiers would be wrong.
          break;
        }
  }
  int32_t GetMask() override { return Mask; }
  IRef<IZvSite> GetRollSite() override { return KeptSite; }
  // Logged before the site is stored, so a raise from OnCall leaves the previously kept site in
  // place.
  void SetRollSite(const IRef<IZvSite>& ASite) override {
    fLog.Add(ASite ? "roll.SetRollSite" : "roll.SetRollSite(nil)");
    KeptSite = ASite;
  }
  TGUID SiteClassID() override { return SiteClass; }
  bool HasSiteCaching() override { return SiteCaching; }

 private:
  TCallLog& fLog;
};

// The shell's container of a docked site: it takes a roll, nothing more.
class TFakeShellContainer : public TInterfacedObject,
                            public virtual IZvSiteContainer,
                            public virtual IZvRollInjection {
 public:
  IRef<IZvSite> Site;
  IRef<IZvRoll> Roll;
  TMenuItem* MenuItemByName(const UnicodeString&) override { return nullptr; }
  TWinControl* GetActiveControl() override { return nullptr; }
  void SetActiveControl(TWinControl*) override {}
  // Active exactly while a site is held; an empty status set otherwise.
  TZvSiteContainerStatus GetStatus() override { return Site ? TZvSiteContainerStatus{scActive} : TZvSiteContainerStatus{}; }
  IRef<IZvSiteContainerProvider> CreateProvider() override { return nullptr; }
  IRef<IZvSite> GetSite() override { return Site; }
  void PostCloseSiteMessage() override {}
  void PostNotify(int) override {}
  void MakeVisible() override {}
  // Only stores the site and does not call it back; the site starts both linking and unlinking.
  // Once linked, site and container refer to each other, and SetContainer(nil) on the site clears
  // both sides.
  void SetSite(const IRef<IZvSite>& AValue) override { Site = AValue; }
  void UpdateContainer() override {}
  bool GetFrozen() override { return false; }
  void Freeze(const UnicodeString&, const TZvNotifyEvent&) override {}
  void UnFreeze() override {}
  void SetRoll(const IRef<IZvRoll>& ARoll) override { Roll = ARoll; }
};

// The docking shell: docks a site into a container of its own; can refuse
// with the shell's error 5201.
class TFakeShell : public TInterfacedObject, public virtual IZvSiteContainerProvider {
 public:
  explicit TFakeShell(TCallLog& ALog) : fLog(ALog) {}
  bool Raise5201 = false;
  // The container of the latest successful docking; an earlier one lives on only through the site
  // that holds it.
  IRef<TFakeShellContainer> Container;
  void PushSite(const IRef<IZvSite>& ASite) override { Dock("shell.PushSite", ASite); }
  void PinSite(const IRef<IZvSite>& ASite) override { Dock("shell.PinSite", ASite); }

 private:
  // The attempt is logged even when refused. A refusal comes before a new container is made, so
  // Container still shows the previous docking, or nil. The new container is stored before the
  // site is linked, so it can be inspected even if the site raises while linking.
  void Dock(const std::string& AWhat, const IRef<IZvSite>& ASite) {
    fLog.Add(AWhat);
    if (Raise5201) throw ZvError(5201, u"Agendu nelze otevřít", esSerious);
    Container = MakeObj<TFakeShellContainer>();
    ASite->SetContainer(IRef<IZvSiteContainer>(Container));
  }
  TCallLog& fLog;
};

// A roll master that does nothing; a test overrides what it looks at.
class TRollMasterStub : public TInterfacedObject, public virtual IZvRollMaster {
 public:
  void AfterConstruction() override {}
  void BeforeDestruction() override {}
  void Init(const IRef<IZvContext>&, const TGUID&, int32_t, const UnicodeString&, const UnicodeString&) override {}
  UnicodeString GetDisplayText(TZvParameters*) override { return {}; }
  void CorrectSelected(TZvParameters*, TZvParameters*) override {}
  bool Prefill() override { return false; }
  void SetOnBeforeValidate(const TEventValidate&) override {}
  void SetOnAfterValidate(const TEventValidate&) override {}
  void SetOnValidateFinished(const TZvValidateFinishedEvent&) override {}
  void SetAddOnFilterParams(TZvParameters*) override {}
  IRef<IZvRoll> GetRoll() override { return nullptr; }
  TEventValidate GetOnBeforeValidate() override { return {}; }
  TEventValidate GetOnAfterValidate() override { return {}; }
  TZvValidateFinishedEvent GetOnValidateFinished() override { return {}; }
  TGUID GetRollClassID() override { return TGUID{}; }
  bool GetInAsyncRequest() override { return false; }
  TZvParameters* GetAddOnFilterParams() override { return nullptr; }
  bool Execute(TForm*, TZvParameters*, TWinControl*, bool, const UnicodeString&) override { return false; }
};

// The host's operation rights: allowed operations by "<packed site>|<packed
// operation>"; every question is recorded.
class TFakeOperationRights : public TZvApplicationContextExtension, public virtual IZvOperationRightsACe {
 public:
  TFakeOperationRights() { Expose<IZvOperationRightsACe>(); }
  std::set<std::string> Allowed;
  std::vector<std::string> Asked;
  bool Raise = false;
  bool CanPerformOperation(const IRef<IZvContext>&, const UnicodeString& APackedSite, const TGUID& AOperation) override {
    // The site identifier arrives already packed and only the operation is packed here, so entries
    // in Allowed must use the packed form on both sides of the bar. The context plays no part in
    // the answer.
    const std::string key = U8s(APackedSite) + "|" + U8s(ZRLGuid::Pack(AOperation));
    Asked.push_back(key);
    if (Raise) throw Exception(u"Služba práv není dostupná");
    // An operation not listed is refused, so with Allowed empty every question is answered false.
    return Allowed.count(key) > 0;
  }
};

// The host's print site: records each call with the definition, the kind
// and the parameters' names; closed through IZvSite.
class TFakePrintSite : public TInterfacedObject, public virtual IZvPrintSite, public virtual IZvSite {
 public:
  explicit TFakePrintSite(TCallLog& ALog) : fLog(ALog) {}
  bool Raise = false;
  // The parameters of the last call that passed any. A call with nil leaves the former content, so
  // Last alone does not prove that the latest call had parameters.
  TZvParameters Last;
  void Print(const UnicodeString& ADefinition, TZvParameters* AParams, TCustomForm*) override {
    Record("printsite.Print(" + U8s(ADefinition) + ")", AParams);
  }
  void PrintToFile(const UnicodeString& ADefinition, TZvParameters* AParams, const UnicodeString& ACommand,
                   int32_t AKind) override {
    Record("printsite.PrintToFile(" + U8s(ADefinition) + "," + U8s(ACommand) + "," + std::to_string(AKind) + ")",
           AParams);
  }
  void PrintToEmail(const UnicodeString& ADefinition, TZvParameters* AParams, int32_t AKind) override {
    Record("printsite.PrintToEmail(" + U8s(ADefinition) + "," + std::to_string(AKind) + ")", AParams);
  }
  void SetContainer(const IRef<IZvSiteContainer>&) override {}
  IRef<IZvSiteContainer> GetContainer() override { return nullptr; }
  void EnumComponents(int, const TZvEnumComponentsProc&) override {}
  void AfterContainerLink() override {}
  void BeforeContainerUnlink() override {}
  UnicodeString GetCaption() override { return {}; }
  int32_t GetHelpContext() override { return 0; }
  void GetDefaultSize(int&, int&) override {}
  void ApplySiteCommand(const UnicodeString&) override {}
  void OpenDone() override {}
  // Does not go through Record, so closing still succeeds when Raise is set, and a test can check
  // that the site is closed after a failed print.
  void Close() override { fLog.Add("printsite.Close"); }
  void DestroyForm(bool) override {}
  void InitRequest(const IRef<IZvSiteRequest>&) override {}
  void VerifyFormExists() override {}
  TGUID GetSiteCLSID() override { return CLSID_ZvPrintSite; }
  TGUID GetReportProgramPoint() override { return TGUID{}; }

 protected:
  // Logs, then takes over the parameters, and raises last, so a test of a failing print can still
  // see what was asked for. A raise from OnCall comes earlier and leaves Last unchanged.
  void Record(const std::string& ACall, TZvParameters* AParams) {
    fLog.Add(ACall);
    if (AParams) Last.Assign(AParams);
    if (Raise) throw Exception(u"Tisk selhal");
  }
  TCallLog& fLog;
};

// The host's export site: answers Async, records the call.
class TFakeExportSite : public TFakePrintSite, public virtual IZvExportSite {
 public:
  using TFakePrintSite::TFakePrintSite;
  bool Async = false;
  bool Export(TObject*, const IRef<IZvContext>&, const UnicodeString& ADefinition, TZvParameters* AParams) override {
    // Record comes from the print site, so Raise makes an export fail with the same message and
    // Async is then never returned. Closing this site is likewise logged as "printsite.Close", and
    // GetSiteCLSID still answers the print site's identifier.
    Record("exportsite.Export(" + U8s(ADefinition) + ")", AParams);
    return Async;
  }
};

}  // namespace sitefakes
