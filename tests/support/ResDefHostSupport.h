// A fake host of restriction definitions in a test object space: the
// definitions, display-property objects and their rows kept as plain
// records (so a rolled-back transaction restores them whole), live objects
// loaded from and saved to those records, the class services (each can
// raise or lack its interface), a recording usage counter, every user's
// stored properties, the session user's company cache, a security service
// for the right to save global definitions, and a log of the calls that
// matter ("start", "commit", "rollback", "save <oid>", ...).
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BusinessObjectStubs.h"
#include "StringList.h"
#include "TestSupport.h"
#include "aClassesRestrictions.h"
#include "iOID.h"
#include "iZRLGuids.h"
#include "iZelvo.h"
#include "uAppContext.h"
#include "uObjectSpaces.h"
#include "uParams.h"
#include "uZRLMemoryStream.h"
#include "uZvSecurity.h"

namespace resdefhost {

class THost;

// One stored definition. An empty UserID marks it as global.
struct TDefRec {
  UnicodeString Name, UniqueID, ProgramPoint, UserID, ColDefName, Note;
  // The user whose own definitions list a global one (its author).
  UnicodeString ListedFor;
  TZvResDefKind Kind = cResDef_RollSite;
  TZvResDefVisibilityKind Visibility = cResDef_ForUserOnly;
  bool ColDefIsGlobal = false;
  // The bytes of a live definition's Values stream as of its last save; while the object is being
  // edited, the stream is ahead of them.
  TBytes Values;
};
struct TDispRec {
  UnicodeString Site, ProgramPoint, UserID;
  TZvResDefKind Kind = cResDef_RollSite;
  std::vector<UnicodeString> Rows;  // row identifiers in collection order
};
// Header is the OID of the display-property object the row belongs to. The link is kept twice,
// here and in TDispRec::Rows, so whoever adds or drops a row must keep both sides in step.
struct TRowRec {
  UnicodeString Header, Definition, Heading;
  bool Visible = true, Favorite = false, Default = false;
  int32_t Position = 0;
};
// What a transaction covers. StartTransaction copies it by value and RollBack assigns the copy
// back, so state that has to be undone belongs here; what lies directly in THost, such as Log,
// Next and Saves, keeps its value across a rollback.
struct TStore {
  std::vector<std::pair<UnicodeString, TDefRec>> Defs;  // in the host's listing order
  std::map<UnicodeString, TDispRec> Disps;
  std::map<UnicodeString, TRowRec> Rows;
  std::map<UnicodeString, std::map<UnicodeString, TBytes>> UserProps;  // user -> key -> stored list
  // Null when there is no such definition. The pointer leads into the vector, so adding a
  // definition or rolling back can invalidate it: use it at once, as Load and Save do.
  TDefRec* Def(const UnicodeString& AOID) {
    for (auto& [oid, r] : Defs)
      if (oid == AOID) return &r;
    return nullptr;
  }
};

inline bool NullOID(const UnicodeString& AOID) { return CFxOID::IsEmpty(AOID); }

// A reference that loads anew at each GetBusinessObject: two calls give two separate live objects,
// and unsaved changes in one are not seen in the other. The host is held by a plain pointer and
// must outlive the moniker.
class TMoniker : public TZvBusinessMonikerStub {
 public:
  TMoniker(THost* AHost, const TGUID& AClass, const UnicodeString& AOID) : fHost(AHost), fClass(AClass), fOID(AOID) {}
  UnicodeString GetOID() override { return fOID; }
  TGUID GetCLSID() override { return fClass; }
  // Looks at the OID alone. A moniker whose record has been removed still answers false here, and
  // GetBusinessObject then raises.
  bool GetIsNull() override { return NullOID(fOID); }
  IRef<IZvBusinessObject> GetBusinessObject() override;

 private:
  THost* fHost;
  TGUID fClass;
  UnicodeString fOID;
};

// The parts of a business object the store uses.
class TObjectBase : public TZvBusinessObjectStub {
 public:
  explicit TObjectBase(THost* AHost) : fHost(AHost) {}
  UnicodeString GetOID() override { return fOID; }
  TZvBusinessObjectStates GetState() override { return fState; }
  void Prefill() override {}
  // Only sets the bit beside the others. For a row of a collection the record is erased later,
  // when TDispProp::Save meets the bit.
  void MarkForDelete() override { fState |= 1u << osMarkForDelete; }

 protected:
  THost* fHost;
  UnicodeString fOID;
  // A bit set in which state s is the bit 1u << s. New leaves just osNew, Load and Save leave 0.
  // The setters do not touch it, so it says nothing about unsaved changes.
  TZvBusinessObjectStates fState = 0;
};

class TDefinition;
class TDispProp;
class TRow;

// The state the fake's objects share through a plain THost pointer. Live objects copy their record
// out of Store on Load and put it back on Save, and work on their own copy in between. The fixture
// helpers write Store directly, so they neither appear in Log nor count as saves.
class THost {
 public:
  TStore Store;
  std::vector<std::string> Log;
  // Outside TStore, so OIDs handed out in a transaction are not handed out again after its
  // rollback.
  int Next = 100;
  // The copy of Store taken at the start of a transaction, null when none is open. There is one
  // level: a second start replaces the copy.
  std::unique_ptr<TStore> Snapshot;
  // Raises from Save of the object with that name ("" for none) or of the
  // Nth save (0 for none).
  UnicodeString FailSaveOf;
  // Saves counts attempts of all classes together, failed ones included. With FailNthSave at 3 the
  // third attempt raises and the fourth passes again.
  int FailNthSave = 0, Saves = 0;
  // The rollback is refused as the database refuses one after a trigger
  // ended the transaction itself.
  bool FailRollBack = false;
  // Makes TSpace hand out a bare TClassBase, which implements none of the specific class
  // interfaces.
  bool ClassesWithoutInterface = false;
  // TSpace reads this at each call, so a test can change the user between two calls.
  UnicodeString CurrentUser = u"U000000001";
  IRef<IZvApplicationContext> App;

  // Pads the number to nine digits: with Next at 100, six zeros are put before it and the result
  // is O000000100. Thanks to the equal length, text order is creation order, and the maps keyed by
  // OID run through their objects in the order they were made.
  UnicodeString NewOID() {
    UnicodeString n = IntToStr(Next++);
    return u"O" + UnicodeString(9 - n.size(), u'0') + n;
  }
  void Add(const std::string& A) { Log.push_back(A); }
  std::vector<std::string> Of(const std::string& APrefix) const {
    std::vector<std::string> r;
    // A match at position 0 is a match of the beginning. The prefix "save " therefore also takes
    // "save row ..." and "save disp ...".
    for (const std::string& c : Log)
      if (c.rfind(APrefix, 0) == 0) r.push_back(c);
    return r;
  }
  // The Save methods call this after their log entry and before they touch the store, so a failing
  // save is logged and counted but changes nothing stored. AName is the definition's name, or the
  // fixed word "row" or "disp" for the other two classes.
  void CountSave(const UnicodeString& AName) {
    ++Saves;
    // The test for an empty FailSaveOf is needed because a definition without a name would
    // otherwise match the default and raise.
    if ((!FailSaveOf.empty() && AName == FailSaveOf) || (FailNthSave && Saves == FailNthSave))
      throw Exception(u"Uložení selhalo");
  }
  // Does not look for a record, so monikers of classes the host does not store, such as users, can
  // be made too.
  IRef<IZvBusinessMoniker> Moniker(const TGUID& AClass, const UnicodeString& AOID) {
    return IRef<IZvBusinessMoniker>(MakeObj<TMoniker>(this, AClass, AOID));
  }

  // Fixture helpers: a stored definition, display-property object and row.
  UnicodeString AddDef(const UnicodeString& AName, const UnicodeString& AUser, const TGUID& AProgramPoint,
                       TZvResDefKind AKind = cResDef_DynSiteRestriction,
                       TZvResDefVisibilityKind AVisibility = cResDef_ForUserOnly) {
    TDefRec r;
    r.Name = AName;
    r.UserID = AUser;
    r.ProgramPoint = ZRLGuid::Pack(AProgramPoint);
    r.Kind = AKind;
    // Without an owner the definition is global whatever AVisibility says, which agrees with
    // ListDefinitions, where an empty UserID means visible to everybody.
    r.Visibility = AUser.empty() ? cResDef_Global : AVisibility;
    // A value of its own for each definition, so FindByUniqueID can tell two added ones of the
    // same name apart.
    r.UniqueID = ZRLGuid::CreateNewPacked();
    UnicodeString oid = NewOID();
    Store.Defs.emplace_back(oid, r);
    return oid;
  }
  UnicodeString AddDisp(const UnicodeString& AUser, const TGUID& AProgramPoint, TZvResDefKind AKind,
                        const UnicodeString& ASite = u"01") {
    // The object starts without rows; AddRow fills it. A second one for the same user, program
    // point, kind and site is not refused, and FindDispProp then answers the one with the lower
    // OID.
    TDispRec r;
    r.UserID = AUser;
    r.ProgramPoint = ZRLGuid::Pack(AProgramPoint);
    r.Kind = AKind;
    r.Site = ASite;
    UnicodeString oid = NewOID();
    Store.Disps[oid] = r;
    return oid;
  }
  UnicodeString AddRow(const UnicodeString& ADisp, const UnicodeString& ADefinition, int32_t APosition,
                       bool AFavorite = false, bool ADefault = false) {
    TRowRec r;
    r.Header = ADisp;
    r.Definition = ADefinition;
    // Stored as given: equal positions and gaps are possible, which lets a test prepare such data.
    r.Position = APosition;
    r.Favorite = AFavorite;
    r.Default = ADefault;
    UnicodeString oid = NewOID();
    Store.Rows[oid] = r;
    // The other side of the link set in Header. ADisp must be the OID of a stored object, because
    // operator[] would add an empty one for an unknown key.
    Store.Disps[ADisp].Rows.push_back(oid);
    return oid;
  }
  // A user's stored default list under a key, as the company cache keeps it.
  void PutUserProperty(const UnicodeString& AUser, const UnicodeString& AKey, TZvParameters& AParams) {
    // The same place and byte form as TSpace::SaveProperties uses, so LoadProperties can read it
    // back, but for a user of the test's choice instead of the current one.
    Store.UserProps[AUser][AKey] = AParams.SaveToBytes();
  }
  bool HasUserProperty(const UnicodeString& AUser, const UnicodeString& AKey) {
    // Uses find, as operator[] would create an entry for a user who has none just by asking.
    auto u = Store.UserProps.find(AUser);
    return u != Store.UserProps.end() && u->second.count(AKey) > 0;
  }
  // The rows of a stored display-property object by position, as
  // "<definition>:<position><F when favourite><D when default>".
  std::vector<std::string> RowsOf(const UnicodeString& ADisp) {
    // The position is kept as a number beside the text, since sorting by text would put 10 before
    // 9.
    std::vector<std::pair<int32_t, std::string>> v;
    for (const UnicodeString& r : Store.Disps[ADisp].Rows) {
      const TRowRec& row = Store.Rows[r];
      // A favourite default row of definition O000000100 at position 2 becomes "O000000100:2FD".
      v.emplace_back(row.Position, S8(row.Definition) + ":" + std::to_string(row.Position) +
                                       (row.Favorite ? "F" : "") + (row.Default ? "D" : ""));
    }
    // Stable, so rows with equal positions stay in collection order and the result is the same on
    // each run.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> r;
    for (auto& [p, s] : v) r.push_back(s);
    return r;
  }
  std::vector<UnicodeString> DispsOf(const UnicodeString& AUser) {
    std::vector<UnicodeString> r;
    for (auto& [oid, d] : Store.Disps)
      if (d.UserID == AUser) r.push_back(oid);
    return r;
  }
  // Goes by the owner alone: a global definition listed for the user through ListedFor is not
  // included. An empty AUser gives the global ones.
  std::vector<UnicodeString> DefsOf(const UnicodeString& AUser) {
    std::vector<UnicodeString> r;
    for (auto& [oid, d] : Store.Defs)
      if (d.UserID == AUser) r.push_back(oid);
    return r;
  }

  // Everything stored, as text, to compare states.
  std::string Dump() {
    // Of a definition's values the text has the number of bytes, not the bytes, so replacing them
    // by others of equal length does not show. Stored user properties are not in the text either;
    // HasUserProperty asks about those.
    std::string r;
    for (auto& [oid, d] : Store.Defs)
      r += "def " + S8(oid) + " " + S8(d.Name) + " " + S8(d.UserID) + " " + S8(d.UniqueID) + " " + S8(d.Note) +
           " " + std::to_string(d.Values.size()) + "\n";
    for (auto& [oid, d] : Store.Disps) {
      r += "disp " + S8(oid) + " " + S8(d.UserID) + " " + S8(d.Site) + " " + std::to_string(d.Kind) + ":";
      for (const UnicodeString& row : d.Rows) r += " " + S8(row);
      r += "\n";
    }
    for (auto& [oid, row] : Store.Rows)
      r += "row " + S8(oid) + " " + S8(row.Header) + " " + S8(row.Definition) + " " + std::to_string(row.Position) +
           (row.Favorite ? "F" : "") + (row.Default ? "D" : "") + "\n";
    return r;
  }
  IRef<IZvBusinessObject> Create(const TGUID& AClass);
  // Raises for an unknown class or a missing record, so the caller need not test the result for
  // null.
  IRef<IZvBusinessObject> Load(const TGUID& AClass, const UnicodeString& AOID) {
    IRef<IZvBusinessObject> o = Create(AClass);
    o->Load(AOID, nullptr);
    return o;
  }
};

// The live form of a TDefRec. R is a private copy, so what the setters change is seen by others
// only after Save. The value bytes are the exception: the stream Values holds the current ones,
// and R.Values catches up in Save.
class TDefinition : public TObjectBase, public virtual IZvRestrictionDefinition {
 public:
  using TObjectBase::TObjectBase;
  TDefRec R;
  TZRLMemoryStream Values;

  IRef<IZvBusinessMonikerCollection> GetRows() override { throw ENotImplemented(u"GetRows"); }
  void New() override {
    R = TDefRec();
    fOID = fHost->NewOID();
    fState = 1u << osNew;
  }
  void NewWithoutIdentity() override {
    R = TDefRec();
    // The object stays without an identity until Save gives it an OID.
    fOID = CFxOID::Null();
    fState = 1u << osNew;
  }
  bool Test(const UnicodeString& AOID) override { return fHost->Store.Def(AOID) != nullptr; }
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    TDefRec* r = fHost->Store.Def(AOID);
    if (!r) throw Exception(u"Definice " + AOID + u" neexistuje");
    // A copy: later changes in the store do not reach this object before the next Refresh.
    R = *r;
    fOID = AOID;
    fState = 0;
    // The stream may still hold the values of an earlier load, as it does in Refresh. After the
    // write its position is at the end, so it is set back for a reader to start at the first byte.
    Values.Clear();
    if (!R.Values.empty()) Values.WriteBuffer(R.Values.data(), static_cast<int64_t>(R.Values.size()));
    Values.SetPosition(0);
  }
  void Refresh() override {
    // Logged before the load, so the entry is there even when the record is gone and Load raises.
    // Unsaved changes are lost.
    fHost->Add("refresh " + S8(fOID));
    Load(fOID, nullptr);
  }
  void Save() override {
    fHost->Add("save " + S8(R.Name));
    fHost->CountSave(R.Name);
    // Comes after CountSave, so a save that fails uses up no OID and leaves the object without
    // identity as it was.
    if (NullOID(fOID)) fOID = fHost->NewOID();
    // SetDSQLValues and callers holding the stream from GetDSQLValues write to the stream only;
    // without this line the record would keep the old bytes.
    R.Values = Values.ToBytes();
    // A known record is replaced in place and keeps its position in the listing order; a new one
    // goes to the end.
    if (TDefRec* r = fHost->Store.Def(fOID))
      *r = R;
    else
      fHost->Store.Defs.emplace_back(fOID, R);
    fState = 0;
  }
  // Takes over the content, including the user and the unique ID, but neither the OID nor the
  // state. The source must be a TDefinition as well, otherwise the assertion fails.
  void Assign(const IRef<IZvBusinessObject>& ASource) override {
    auto* s = dynamic_cast<TDefinition*>(ASource.get());
    ZRL_ASSERT(s);
    R = s->R;
    // The source may have been edited since its last save, when its R.Values is behind its stream,
    // so the bytes come from the stream.
    R.Values = s->Values.ToBytes();
    Values.Clear();
    if (!R.Values.empty()) Values.WriteBuffer(R.Values.data(), static_cast<int64_t>(R.Values.size()));
  }
  // Nothing is stored before the clone is saved. It carries the UniqueID of the original, so
  // unless the caller sets another one, FindByUniqueID finds whichever of the two comes first in
  // the listing.
  IRef<IZvBusinessObject> Clone() override {
    IRef<TDefinition> c = MakeObj<TDefinition>(fHost);
    c->Assign(IRef<IZvBusinessObject>(this));
    c->fOID = fHost->NewOID();
    c->fState = 1u << osNew;
    return IRef<IZvBusinessObject>(c);
  }

  UnicodeString GetName() override { return R.Name; }
  UnicodeString GetUniqueID() override { return R.UniqueID; }
  TZvResDefKind GetKind() override { return R.Kind; }
  UnicodeString GetProgramPoint() override { return R.ProgramPoint; }
  // A new moniker at each call, built from the stored OID. For a set user it serves for its OID
  // and class only: Create knows no users class, so following it to an object raises.
  IRef<IZvBusinessMoniker> GetUser_ID() override { return fHost->Moniker(CLSID_ZvUsers, R.UserID); }
  // The stream itself, not a copy. It belongs to this object, and what a caller writes into it is
  // stored by the next Save.
  TZRLMemoryStream* GetDSQLValues() override { return &Values; }
  UnicodeString GetKindText() override { return UnicodeString(); }
  UnicodeString GetColDefName() override { return R.ColDefName; }
  bool GetColDefIsGlobal() override { return R.ColDefIsGlobal; }
  TZvResDefVisibilityKind GetVisibilityKind() override { return R.Visibility; }
  UnicodeString GetNote() override { return R.Note; }
  UnicodeString GetConditionsProps() override { return UnicodeString(); }
  IRef<IZvBusinessMoniker> GetCreatedBy_ID() override { return nullptr; }
  IRef<IZvBusinessMoniker> GetCorrectedBy_ID() override { return nullptr; }
  TDateTime GetLastChangeDate() override { return 0; }
  IRef<IZvBusinessMonikerCollection> GetRestrictionSharings() override { return nullptr; }
  TZvParameters* GetOriginalDefinition() override { return nullptr; }
  void SetName(const UnicodeString& AValue) override { R.Name = AValue; }
  void SetUniqueID(const UnicodeString& AValue) override { R.UniqueID = AValue; }
  void SetKind(TZvResDefKind AValue) override { R.Kind = AValue; }
  void SetProgramPoint(const UnicodeString& AValue) override { R.ProgramPoint = AValue; }
  void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) override {
    // A null moniker empties the user, which makes the definition count as global in the listings.
    R.UserID = AValue ? AValue->GetOID() : UnicodeString();
    UserMonikerClass = AValue ? AValue->GetCLSID() : TGUID{};
  }
  void SetDSQLValues(TZRLMemoryStream* AValue) override {
    // The whole content from its start, whatever its position.
    TBytes b = AValue->ToBytes();
    // The source has been copied to b before this, so a caller may pass the object's own stream;
    // clearing first would empty the source too.
    Values.Clear();
    if (!b.empty()) Values.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
    Values.SetPosition(0);
  }
  void SetColDefName(const UnicodeString& AValue) override { R.ColDefName = AValue; }
  void SetColDefIsGlobal(bool AValue) override { R.ColDefIsGlobal = AValue; }
  void SetVisibilityKind(TZvResDefVisibilityKind AValue) override { R.Visibility = AValue; }
  void SetNote(const UnicodeString& AValue) override { R.Note = AValue; }
  void SetConditionsProps(const UnicodeString&) override {}
  void SetCreatedBy_ID(const IRef<IZvBusinessMoniker>&) override {}
  void SetCorrectedBy_ID(const IRef<IZvBusinessMoniker>&) override {}
  void SetLastChangeDate(TDateTime) override {}
  void SetOriginalDefinition(TZvParameters*) override {}
  bool CompareWithOriginalDefinition(TZvParameters*, bool) override { return true; }
  void FillDefinitionFromParameters(TZvParameters*) override {}

  // The class of the moniker last given to SetUser_ID, all zero after a null one. The record keeps
  // just the OID, so this is not stored and GetUser_ID does not use it.
  TGUID UserMonikerClass{};
};

// A row is either part of a live collection or loaded alone by its OID. Owner tells which: loading
// through TDispProp, AddNewObject and TDispProp::Clone set it, while a row from THost::Load has
// none.
class TRow : public TObjectBase, public virtual IZvRestrictionDispPropRow {
 public:
  using TObjectBase::TObjectBase;
  TRowRec R;
  // Not counted, since the owner already holds its rows and a reference back would keep both alive
  // for good. It is valid only as long as the owner lives.
  TDispProp* Owner = nullptr;  // the object whose collection holds the row

  void New() override {
    R = TRowRec();
    fOID = fHost->NewOID();
    fState = 1u << osNew;
  }
  bool Test(const UnicodeString& AOID) override { return fHost->Store.Rows.count(AOID) > 0; }
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    auto it = fHost->Store.Rows.find(AOID);
    if (it == fHost->Store.Rows.end()) throw Exception(u"Řádek " + AOID + u" neexistuje");
    R = it->second;
    fOID = AOID;
    fState = 0;
  }
  void Save() override {
    fHost->Add("save row " + S8(fOID));
    fHost->CountSave(u"row");
    // Writes the row's own record. The row list of the display-property object is not extended
    // here; that happens when the TDispProp is saved.
    fHost->Store.Rows[fOID] = R;
    fState = 0;
  }
  void Assign(const IRef<IZvBusinessObject>& ASource) override {
    auto* s = dynamic_cast<TRow*>(ASource.get());
    ZRL_ASSERT(s);
    // The row stays with its own object: a row under header A that is assigned from one under
    // header B takes B's definition, position and flags, but remains under A.
    UnicodeString header = R.Header;
    R = s->R;
    R.Header = header;
  }

  // Following this moniker loads a separate object from the store, not Owner, so unsaved rows of
  // the live collection are not visible through it.
  IRef<IZvBusinessMoniker> GetHeader() override { return fHost->Moniker(CLSID_ZvRestrictionDispProp, R.Header); }
  int32_t GetPosition() override { return R.Position; }
  int32_t GetPositionInterval() override { return 1; }
  void SetPosition(int32_t AValue) override { R.Position = AValue; }
  int32_t GetHighestPosition() override;
  TFuncRef<IRef<IZvBusinessMoniker>, bool> DecisionIgnoreRowPositionFunc() override { return nullptr; }

  IRef<IZvBusinessMoniker> GetRestrictionDefinition_ID() override {
    return fHost->Moniker(CLSID_ZvRestrictionDefinition, R.Definition);
  }
  bool GetIsVisible() override { return R.Visible; }
  bool GetIsFavorite() override { return R.Favorite; }
  UnicodeString GetHeadingName() override { return R.Heading; }
  TZvRestrictionSpecialKind GetSpecialKind() override { return cRSK_Saved; }
  bool GetIsDefault() override { return R.Default; }
  bool GetIsRed() override { return false; }
  UnicodeString GetName() override { return UnicodeString(); }
  UnicodeString GetShortName() override { return UnicodeString(); }
  UnicodeString GetNameExts() override { return UnicodeString(); }
  bool GetIsModified() override { return false; }
  UnicodeString GetNameForGrid() override { return UnicodeString(); }
  void SetRestrictionDefinition_ID(const IRef<IZvBusinessMoniker>& AValue) override {
    R.Definition = AValue ? AValue->GetOID() : UnicodeString();
  }
  void SetIsVisible(bool AValue) override { R.Visible = AValue; }
  void SetIsFavorite(bool AValue) override { R.Favorite = AValue; }
  void SetIsDefault(bool AValue) override { R.Default = AValue; }
  void SetIsRed(bool) override {}
  void SetIsModified(bool) override {}
  void SetSpecialKind(TZvRestrictionSpecialKind) override {}
  void SetHeadingName(const UnicodeString& AValue) override { R.Heading = AValue; }
};

// The live rows of one TDispProp. Taking a row out changes Items alone; its record goes when the
// owner is saved and finds the row missing. The operations listed with RESDEF_NI raise, so a test
// that reaches one fails there instead of going on with a made-up answer.
class TRows : public TInterfacedObject, public virtual IZvBusinessMonikerCollection {
 public:
  TRows(THost* AHost, TDispProp* AOwner) : fHost(AHost), fOwner(AOwner) {}
  std::vector<IRef<TRow>> Items;

  int32_t GetCount() override { return static_cast<int32_t>(Items.size()); }
  IRef<IZvBusinessObject> GetBusinessObject(int32_t AIndex) override {
    return IRef<IZvBusinessObject>(Items.at(AIndex));
  }
  IRef<IZvBusinessObject> AddNewObject() override;
  // AIndex must lie between 0 and GetCount() - 1. The rows behind it move down by one, so a loop
  // that removes rows should run from the end.
  void Remove(int32_t AIndex) override { Items.erase(Items.begin() + AIndex); }
  void RemoveAll() override { Items.clear(); }
  void Clear() override { Items.clear(); }
// The signature is a single macro argument: commas within its parentheses are allowed, but one
// outside them, as between two template arguments of a return type, would split it.
#define RESDEF_NI(sig) \
  sig override { throw ENotImplemented(u"rows"); }
  RESDEF_NI(IRef<IZvBusinessMonikerEnumerator> GetEnumerator(const TZvBusinessMonikerFilter&))
  RESDEF_NI(bool GetConnected())
  RESDEF_NI(IRef<IZvObjectSpace> GetObjectSpace())
  RESDEF_NI(void ConnectToObjectSpace(const IRef<IInterface>&))
  RESDEF_NI(TGUID GetCLSID())
  RESDEF_NI(void Unbind(int32_t))
  RESDEF_NI(void UnbindAll())
  RESDEF_NI(void Save(int32_t))
  RESDEF_NI(void SaveAll())
  RESDEF_NI(void DeleteAll())
  RESDEF_NI(void MarkForDeleteAll())
  RESDEF_NI(int32_t GetCountOfNotDeleted())
  RESDEF_NI(bool GetExistsNotDeleted())
  RESDEF_NI(int32_t AddOID(const UnicodeString&))
  RESDEF_NI(int32_t AddObject(const IRef<IZvBusinessObject>&))
  RESDEF_NI(int32_t AddMoniker(const IRef<IZvBusinessMoniker>&))
  RESDEF_NI(IRef<IZvBusinessObject> AddNewObjectWithoutIdentity())
  RESDEF_NI(int32_t AddRecord(const TZvCustomRowBuffer*))
  RESDEF_NI(int32_t AddEntityValues(const IRef<IEntityValues>&))
  RESDEF_NI(int32_t AddParams(const TZvParameters*))
  RESDEF_NI(int32_t AddInstance(TZvCOMObject*))
  RESDEF_NI(int32_t IndexOfOID(const UnicodeString&))
  RESDEF_NI(int32_t IndexOfObject(const IRef<IZvBusinessObject>&))
  RESDEF_NI(int32_t IndexOfMoniker(const IRef<IZvBusinessMoniker>&))
  RESDEF_NI(int32_t GetLastSender())
  RESDEF_NI(IRef<IZvBusinessObject> GetBusinessObjectByOID(const UnicodeString&))
  RESDEF_NI(IRef<IZvBusinessMoniker> GetFirstBusinessMoniker())
  RESDEF_NI(IRef<IZvBusinessMoniker> GetLastBusinessMoniker())
  RESDEF_NI(IRef<IZvBusinessObject> GetFirstBusinessObject())
  RESDEF_NI(IRef<IZvBusinessObject> GetLastBusinessObject())
  RESDEF_NI(bool ValidateAll(bool, TStrings*, int32_t&, TVec<TValidationRec>&))
  RESDEF_NI(void SetKeysDefinition(const IRef<IZvKeysDefinition>&))
  RESDEF_NI(IRef<IZvKeysDefinition> GetKeysDefinition())
  RESDEF_NI(bool GetHasAnyNotDeletedRow())
  RESDEF_NI(void DisableUnique())
  RESDEF_NI(void FillBusinesObjectList(const IRef<IZvInterfaceList>&))
  RESDEF_NI(void FillBusinesObjectListByPosition(TInterfaceList*, bool))
  RESDEF_NI(void FillBusinesMonikerListByKey(const UnicodeString&, TInterfaceList*, bool))
  RESDEF_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinesMonikerList(bool))
  RESDEF_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(bool))
  RESDEF_NI(IRef<IZvList<IRef<IZvBusinessObject>>> GetBusinesObjectList(const UnicodeString&, bool))
  RESDEF_NI(IRef<IZvList<IRef<IZvDataRow>>> GetBusinesObjectListByPosition(bool))
  RESDEF_NI(IRef<IZvList<IRef<IZvBusinessMoniker>>> GetBusinessMonikerListByPosition(bool))
  RESDEF_NI(IRef<IZvDataRow> GetFirstPositionedRow(bool))
  RESDEF_NI(UnicodeString GetOID(int32_t))
  RESDEF_NI(bool GetBinded(int32_t))
  RESDEF_NI(bool GetIsNull(int32_t))
  RESDEF_NI(UnicodeString GetDisplayName(int32_t))
  RESDEF_NI(IRef<IZvBusinessMoniker> GetBusinessMoniker(int32_t))
  RESDEF_NI(TMaybe<IRef<IEntityQuery>> GetEntityQuery())
  RESDEF_NI(void SetEntityQuery(const TMaybe<IRef<IEntityQuery>>&))
  RESDEF_NI(bool IsChange())
  RESDEF_NI(bool IsAnyBinded())
#undef RESDEF_NI

 private:
  THost* fHost;
  // Passed on to new rows as their Owner; not counted, because the owner holds this collection.
  TDispProp* fOwner;
};

// The live form of a TDispRec with its rows. The collection Rows is what counts while the object
// lives; R.Rows has the OIDs as last loaded or saved and is rebuilt by Save.
class TDispProp : public TObjectBase, public virtual IZvRestrictionDispProp {
 public:
  // The collection just stores the this pointer and calls nothing on it, as the object is still
  // being constructed.
  explicit TDispProp(THost* AHost) : TObjectBase(AHost), Rows(MakeObj<TRows>(AHost, this)) {}
  TDispRec R;
  IRef<TRows> Rows;

  IRef<IZvBusinessMonikerCollection> GetRows() override { return IRef<IZvBusinessMonikerCollection>(Rows); }
  void New() override {
    R = TDispRec();
    R.Site = u"01";  // what the host's New and Prefill give
    fOID = fHost->NewOID();
    fState = 1u << osNew;
    Rows->Items.clear();
  }
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    auto it = fHost->Store.Disps.find(AOID);
    if (it == fHost->Store.Disps.end()) throw Exception(u"Vlastnosti " + AOID + u" neexistují");
    R = it->second;
    fOID = AOID;
    fState = 0;
    Rows->Items.clear();
    // Each OID listed must have a record in Store.Rows, otherwise the row's Load raises and with
    // it this one.
    for (const UnicodeString& r : R.Rows) {
      IRef<TRow> row = MakeObj<TRow>(fHost);
      row->Load(r, nullptr);
      // Lets GetHighestPosition count the live rows, unsaved ones included.
      row->Owner = this;
      Rows->Items.push_back(row);
    }
  }
  void Save() override {
    // The object and its rows are one save: the rows are written straight to the store, so they
    // give no "save row" entry and do not raise the count.
    fHost->Add("save disp " + S8(fOID));
    fHost->CountSave(u"disp");
    // Rows marked for deletion and rows taken out go; the others are
    // stored in collection order.
    std::vector<UnicodeString> kept;
    for (const IRef<TRow>& row : Rows->Items) {
      // The record goes, but the row remains in Items with its mark; a second Save meets it again
      // and erases nothing more.
      if (row->GetState() & (1u << osMarkForDelete)) {
        fHost->Store.Rows.erase(row->GetOID());
        continue;
      }
      // A new row has no header yet and a row of a clone still has that of the original, so the
      // link is set here for each row kept.
      row->R.Header = fOID;
      fHost->Store.Rows[row->GetOID()] = row->R;
      kept.push_back(row->GetOID());
    }
    // Finds the rows that were taken out of the collection and so were not met above. With A, B
    // and C stored, B removed and C marked, kept is A: the loop above erased C, and this one
    // erases B and tries C again without effect. On the first save there is no old record to
    // compare with.
    auto old = fHost->Store.Disps.find(fOID);
    if (old != fHost->Store.Disps.end())
      for (const UnicodeString& r : old->second.Rows)
        if (std::find(kept.begin(), kept.end(), r) == kept.end()) fHost->Store.Rows.erase(r);
    R.Rows = kept;
    // Has to follow the comparison, which reads the old row list from the very record replaced
    // here.
    fHost->Store.Disps[fOID] = R;
    fState = 0;
  }
  IRef<IZvBusinessObject> Clone() override {
    IRef<TDispProp> c = MakeObj<TDispProp>(fHost);
    c->R = R;
    // The copied list names the rows of the original; the clone's Save fills it with those of its
    // own.
    c->R.Rows.clear();
    c->fOID = fHost->NewOID();
    c->fState = 1u << osNew;
    for (const IRef<TRow>& row : Rows->Items) {
      IRef<TRow> r = MakeObj<TRow>(fHost);
      // New comes before the copy of R because it resets R. It is needed for the OID: with the
      // same OIDs, saving the clone would overwrite the original's rows.
      r->New();
      r->R = row->R;
      r->Owner = c.get();
      c->Rows->Items.push_back(r);
    }
    return IRef<IZvBusinessObject>(c);
  }

  UnicodeString GetSite() override { return R.Site; }
  UnicodeString GetProgramPoint() override { return R.ProgramPoint; }
  TZvResDefKind GetKind() override { return R.Kind; }
  IRef<IZvBusinessMoniker> GetUser_ID() override { return fHost->Moniker(CLSID_ZvUsers, R.UserID); }
  void SetSite(const UnicodeString& AValue) override { R.Site = AValue; }
  void SetProgramPoint(const UnicodeString& AValue) override { R.ProgramPoint = AValue; }
  void SetKind(TZvResDefKind AValue) override { R.Kind = AValue; }
  void SetUser_ID(const IRef<IZvBusinessMoniker>& AValue) override {
    R.UserID = AValue ? AValue->GetOID() : UnicodeString();
  }
  // Searches the live collection, so a row added but not yet saved is found, and so is one marked
  // for deletion. The first match wins, and null means none.
  IRef<IZvRestrictionDispPropRow> FindRow(const UnicodeString& AResDefOID) override {
    for (const IRef<TRow>& row : Rows->Items)
      if (row->R.Definition == AResDefOID) return IRef<IZvRestrictionDispPropRow>(row);
    return nullptr;
  }
  UnicodeString GetDefaultID() override { return UnicodeString(); }
  // Positions stay as the caller set them, gaps included.
  void RenumberPositionsOfRows() override {}
};

// The row has an OID at once but no record, no definition and position 0. The caller fills it in,
// and saving the owner stores it.
inline IRef<IZvBusinessObject> TRows::AddNewObject() {
  IRef<TRow> row = MakeObj<TRow>(fHost);
  row->New();
  row->Owner = fOwner;
  Items.push_back(row);
  return IRef<IZvBusinessObject>(row);
}

// Answers 0 when there are no rows. With stored positions 1 and 2 and an unsaved row at 3, a row
// with an Owner answers 3, while one loaded alone sees just the stored rows under its header and
// answers 2. Rows marked for deletion still count in the live collection.
inline int32_t TRow::GetHighestPosition() {
  int32_t highest = 0;
  if (Owner) {
    for (const IRef<TRow>& r : Owner->Rows->Items) highest = std::max(highest, r->R.Position);
  } else {
    for (auto& [oid, r] : fHost->Store.Rows)
      if (r.Header == R.Header) highest = std::max(highest, r.Position);
  }
  return highest;
}

// Null only for a null OID; a missing record or a class the host does not know raises.
inline IRef<IZvBusinessObject> TMoniker::GetBusinessObject() {
  if (NullOID(fOID)) return nullptr;
  return fHost->Load(fClass, fOID);
}

// The new object is empty and has no OID until New or Load is called.
inline IRef<IZvBusinessObject> THost::Create(const TGUID& AClass) {
  if (AClass == CLSID_ZvRestrictionDefinition) return IRef<IZvBusinessObject>(MakeObj<TDefinition>(this));
  if (AClass == CLSID_ZvRestrictionDispProp) return IRef<IZvBusinessObject>(MakeObj<TDispProp>(this));
  if (AClass == CLSID_ZvRestrictionDispPropRow) return IRef<IZvBusinessObject>(MakeObj<TRow>(this));
  throw Exception(u"Neznámá třída " + ZRLGuid::ToString(AClass));
}

// Neutral answers to the general class questions. It is the base of TAllClasses and also serves
// alone as the class object that lacks the specific interfaces.
class TClassBase : public TInterfacedObject, public virtual IZvBusinessClass {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return UnicodeString(); }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return UnicodeString(); }
};

// One object for all five class services, so a query for any of them succeeds whichever class ID
// was asked for. It works on Store directly and therefore sees what has been saved, not the
// changes in live objects.
class TAllClasses : public TClassBase,
                    public virtual IZvRestrictionDefinitionClass,
                    public virtual IZvUserPropertiesClass,
                    public virtual IZvResDefUsageClass,
                    public virtual IZvRestrictionDispPropClass,
                    public virtual IZvRestrictionDispPropRowClass {
 public:
  explicit TAllClasses(THost* AHost) : fHost(AHost) {}

  // Adds to ARecords without clearing it, one parameter list per definition, in the order of
  // Store.Defs.
  void ListDefinitions(const TGUID& AProgramPoint, TZvResDefKind AKind, const UnicodeString& AUserID,
                       TZvParametersList& ARecords) override {
    fHost->Add("ListDefinitions " + S8(AUserID));
    for (auto& [oid, d] : fHost->Store.Defs) {
      if (d.ProgramPoint != ZRLGuid::Pack(AProgramPoint) || d.Kind != AKind) continue;
      // For user A this lets through global definitions, those of A, and those of B that are
      // shared; B's unshared ones are skipped.
      if (!d.UserID.empty() && d.UserID != AUserID && d.Visibility != cResDef_Shared) continue;
      auto r = std::make_unique<TZvParameters>();
      r->NewFromDataType(dtString, u"ID")->SetAsString(oid);
      r->NewFromDataType(dtString, u"Name")->SetAsString(d.Name);
      // The store marks a global definition by an empty user, while the listing gives the null OID
      // in its place.
      r->NewFromDataType(dtString, u"User_ID")->SetAsString(d.UserID.empty() ? CFxOID::Null() : d.UserID);
      r->NewFromDataType(dtString, u"ColDefName")->SetAsString(d.ColDefName);
      // The flag travels as a string, A for true and N for false.
      r->NewFromDataType(dtString, u"ColDefIsGlobal")->SetAsString(d.ColDefIsGlobal ? u"A" : u"N");
      r->NewFromDataType(dtString, u"UniqueID")->SetAsString(d.UniqueID);
      ARecords.push_back(std::move(r));
    }
  }
  // The user's own definitions and the global ones listed for them. Unlike in ListDefinitions,
  // shared definitions of other users and global ones of other authors are left out.
  void ListUserDefinitionIDs(const UnicodeString& AUserID, TStrings* AIDs) override {
    for (auto& [oid, d] : fHost->Store.Defs)
      if (d.UserID == AUserID || d.ListedFor == AUserID) AIDs->Add(oid);
  }
  void ListUserDefinitionIDsAt(const UnicodeString& AUserID, const TGUID& AProgramPoint, TStrings* AIDs) override {
    for (auto& [oid, d] : fHost->Store.Defs)
      if ((d.UserID == AUserID || d.ListedFor == AUserID) && d.ProgramPoint == ZRLGuid::Pack(AProgramPoint))
        AIDs->Add(oid);
  }
  // Name, user, program point and kind must all match, and the first match wins. When the answer
  // is false, AOID is left as it was.
  bool FindUserDefinition(const UnicodeString& AName, const UnicodeString& AUserID, const TGUID& AProgramPoint,
                          TZvResDefKind AKind, UnicodeString& AOID) override {
    for (auto& [oid, d] : fHost->Store.Defs)
      if (d.Name == AName && d.UserID == AUserID && d.ProgramPoint == ZRLGuid::Pack(AProgramPoint) &&
          d.Kind == AKind) {
        AOID = oid;
        return true;
      }
    return false;
  }
  UnicodeString FindByUniqueID(const UnicodeString& AUniqueID) override {
    for (auto& [oid, d] : fHost->Store.Defs)
      if (d.UniqueID == AUniqueID) return oid;
    return CFxOID::Null();
  }

  // One record for each user who has something under AKey; the others are skipped. Data holds the
  // stored bytes, which the caller has to load into parameters itself.
  void LoadAllUsersProperties(const UnicodeString& AKey, TZvParametersList& ARecords) override {
    for (auto& [user, keys] : fHost->Store.UserProps) {
      auto it = keys.find(AKey);
      if (it == keys.end()) continue;
      auto r = std::make_unique<TZvParameters>();
      r->NewFromDataType(dtString, u"User_ID")->SetAsString(user);
      r->NewFromDataType(dtBytes, u"Data")->SetAsBytes(it->second);
      ARecords.push_back(std::move(r));
    }
  }
  void DeleteUserProperties(const UnicodeString& AUserID, const UnicodeString& AKey) override {
    fHost->Add("DeleteUserProperties " + S8(AUserID));
    // Deleting what is not there is no error: operator[] supplies an empty map for an unknown
    // user, and erase accepts a missing key.
    fHost->Store.UserProps[AUserID].erase(AKey);
  }

  // The counter is common to all definitions: the first call answers 1, the next one 2 even for
  // another definition. The log entry tells which one was meant, so AResDef must not be null.
  int32_t IncreaseUsage(const IRef<IZvRestrictionDefinition>& AResDef, const TGUID& AProgPoint,
                        TZvResDefKind AKind) override {
    fHost->Add("IncreaseUsage " + S8(AResDef->GetOID()) + " " + S8(ZRLGuid::Pack(AProgPoint)) + " " +
               std::to_string(AKind));
    return ++Usage;
  }

  // All four values must match exactly. When nothing fits, the answer is the null OID, and
  // creating an object is up to the caller.
  UnicodeString FindDispProp(const UnicodeString& AProgramPoint, TZvResDefKind AKind, const UnicodeString& AUser_ID,
                             const UnicodeString& ASite) override {
    fHost->Add("FindDispProp " + S8(ASite));
    for (auto& [oid, d] : fHost->Store.Disps)
      if (d.ProgramPoint == AProgramPoint && d.Kind == AKind && d.UserID == AUser_ID && d.Site == ASite) return oid;
    return CFxOID::Null();
  }

  // Goes through the display-property objects, because a row record does not know its user.
  void ListDefinitionRows(const UnicodeString& ADefinitionID, const UnicodeString& AUser_ID, TStrings* AIDs) override {
    for (auto& [oid, d] : fHost->Store.Disps)
      if (d.UserID == AUser_ID)
        for (const UnicodeString& r : d.Rows)
          if (fHost->Store.Rows[r].Definition == ADefinitionID) AIDs->Add(r);
  }
  void ListUserRows(const UnicodeString& AUser_ID, const UnicodeString& AProgramPoint, TStrings* AIDs) override {
    // A null program point stands for all of them, and the comparison below is then skipped.
    const bool all = ZRLGuid::IsNull(AProgramPoint);
    for (auto& [oid, d] : fHost->Store.Disps)
      if (d.UserID == AUser_ID && (all || d.ProgramPoint == AProgramPoint))
        for (const UnicodeString& r : d.Rows) AIDs->Add(r);
  }

  int32_t Usage = 0;

 private:
  THost* fHost;
};

// Registered in the application context, it gives monikers that load from this host to code that
// asks the context for the factory.
class TMonikerFactory : public TZvApplicationContextExtension, public virtual IZvBusinessMonikerFactory {
 public:
  explicit TMonikerFactory(THost* AHost) : fHost(AHost) { Expose<IZvBusinessMonikerFactory>(); }
  IRef<IZvBusinessMoniker> NewMoniker(const TGUID& AClassID, const UnicodeString& AOID) override {
    return fHost->Moniker(AClassID, AOID);
  }

 private:
  THost* fHost;
};

// The session's object space and the session user's company cache in one
// object (the store asks the space for the current user).
class TSpace : public TZvObjectSpaceStub, public virtual IZvCompanyCache {
 public:
  // Classes is made from the parameter because fHost is declared after it and is not set yet at
  // that point.
  explicit TSpace(THost* AHost) : Classes(MakeObj<TAllClasses>(AHost)), fHost(AHost) {}
  IRef<TAllClasses> Classes;
  bool InTransaction = false;

  bool GetInTransaction() override { return InTransaction; }
  IRef<IZvBusinessObject> CreateObject(const TGUID& ACLSID) override { return fHost->Create(ACLSID); }
  IRef<IZvBusinessClass> CreateClassObject(const TGUID& ACLSID) override { return ClassFor(ACLSID); }
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& ACLSID) override { return ClassFor(ACLSID); }
  void StartTransaction(TZvTransactionType) override {
    fHost->Add("start");
    InTransaction = true;
    // Copies the records only. Live objects are outside the snapshot and keep their changes and
    // OIDs after a rollback.
    fHost->Snapshot = std::make_unique<TStore>(fHost->Store);
  }
  void Commit() override {
    fHost->Add("commit");
    InTransaction = false;
    // Saves went straight into Store during the transaction, so committing means just dropping the
    // copy.
    fHost->Snapshot.reset();
  }
  void RollBack() override {
    fHost->Add("rollback");
    InTransaction = false;
    // Without a snapshot, as after a commit, there is nothing to restore and the store stays as it
    // is.
    if (fHost->Snapshot) fHost->Store = *fHost->Snapshot;
    fHost->Snapshot.reset();
    // Raised last, when the store is already restored and the transaction closed, since in the
    // case played here the database has undone the work itself.
    if (fHost->FailRollBack) throw Exception(u"cannot rollback - no transaction is active");
  }
  IRef<IZvApplicationContext> GetAppContext() override { return fHost->App; }

  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return fHost->CurrentUser; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  void LoadProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    auto& keys = fHost->Store.UserProps[fHost->CurrentUser];
    auto it = keys.find(ASubKey);
    // With nothing stored under the key, AParams stays as the caller passed it.
    if (it != keys.end()) AParams->LoadFromBytes(it->second);
  }
  void SaveProperties(const UnicodeString& ASubKey, TZvParameters* AParams) override {
    fHost->Store.UserProps[fHost->CurrentUser][ASubKey] = AParams->SaveToBytes();
  }
  void DeleteProperties(const UnicodeString& ASubKey) override {
    // Logged even when there is nothing to delete.
    fHost->Add("DeleteProperties " + S8(ASubKey));
    fHost->Store.UserProps[fHost->CurrentUser].erase(ASubKey);
  }

 private:
  // Ignores the class ID. Each request gets the same TAllClasses, so its Usage adds up over a
  // test. The switch is read at each call and can be changed midway.
  IRef<IZvBusinessClass> ClassFor(const TGUID& ACLSID) {
    if (fHost->ClassesWithoutInterface) return IRef<IZvBusinessClass>(MakeObj<TClassBase>());
    return IRef<IZvBusinessClass>(Classes);
  }
  THost* fHost;
};

// The security service: one point, the global definitions' save, granted or not.
struct TSecurityPoint : TInterfacedObject, IZvSecurityPoint {
  UnicodeString Get_Name() override { return u"Definice omezení"; }
  UnicodeString Get_GroupName() override { return u"Obecné"; }
  // 0 is the number of the one operation the point knows; -1 stands for an unknown one.
  int32_t GetOperationID(const TGUID& AOperation) override { return AOperation == ZvGlobalDefSaveOperation ? 0 : -1; }
};
// Plays both security interfaces. A test sets Granted for the answer and reads Questions to see
// how often access was asked for.
struct TSecurity : TInterfacedObject, IZvSecurityManager, IZvSecurityDefinitionManager {
  bool Granted = true;
  int Questions = 0;
  IRef<IZvSecurityPoint> GetPoint(const UnicodeString& APointID) override {
    return APointID == ZRLGuid::Pack(ZvGlobalDefSecuredPoint) ? IRef<IZvSecurityPoint>(MakeObj<TSecurityPoint>())
                                                               : nullptr;
  }
  // The arguments do not matter: Granted holds for each user, point and operation. This is the one
  // check that counts; the two below grant without counting.
  bool PointAccessCheck(const UnicodeString&, const UnicodeString&, int32_t) override {
    ++Questions;
    return Granted;
  }
  bool PrivilegeCheck(const UnicodeString&, const UnicodeString&) override { return true; }
  bool GetTableAcces(const UnicodeString&, const UnicodeString&, int32_t) override { return true; }
};
struct TCentral : TInterfacedObject, IZvCentralCache {
  IRef<TSecurity> Security = MakeObj<TSecurity>();
  // Both getters hand out the same TSecurity, so a test changes the answers of both through
  // Security.
  IRef<IZvSecurityManager> GetSecurityManager() override { return IRef<IZvSecurityManager>(Security.get()); }
  IRef<IZvSecurityDefinitionManager> GetSecurityDefinitionManager() override {
    return IRef<IZvSecurityDefinitionManager>(Security.get());
  }
  TGUID GetConnectionGUID() override { return TGUID{}; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
};

class TContext : public TInterfacedObject, public virtual IZvContext {
 public:
  TContext(IRef<TSpace> ASpace, IRef<IZvApplicationContext> AApp) : Space(std::move(ASpace)), App(std::move(AApp)) {}
  IRef<TSpace> Space;
  IRef<IZvApplicationContext> App;
  IRef<TCentral> Central = MakeObj<TCentral>();
  IRef<IZvCentralCache> GetCentralCache() override { return IRef<IZvCentralCache>(Central); }
  // The same object as GetObjectSpace gives, through its other interface.
  IRef<IZvCompanyCache> GetCompanyCache() override { return IRef<IZvCompanyCache>(Space); }
  IRef<IInterface> GetObjectSpace() override { return IRef<IInterface>(static_cast<IZvObjectSpace*>(Space.get())); }
  // Not a copy: the clone shares the space, the caches and the transaction with this context.
  IRef<IZvContext> Clone(bool) override { return IRef<IZvContext>(this); }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
  IRef<IZvApplicationContext> GetAppContext() override { return App; }
};

// The whole fake: a host, its space and a context over an application
// context (a new one unless the test brings its own).
struct TFakeHost {
  explicit TFakeHost(IRef<IZvApplicationContext> AApp = nullptr) {
    App = AApp ? AApp : IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
    // TSpace::GetAppContext answers from the host, so the host needs the same context as this
    // object.
    Host.App = App;
    Monikers = MakeObj<TMonikerFactory>(&Host);
    Supports<IZvApplicationContextInternals>(App)->RegisterExtension(
        IZvBusinessMonikerFactory::IID, IRef<IZvApplicationContextExtension>(Monikers));
    Space = MakeObj<TSpace>(&Host);
    Context = MakeObj<TContext>(Space, App);
  }
  // A context brought by the test may outlive this object and would otherwise keep a factory
  // pointing to a destroyed host.
  ~TFakeHost() { Supports<IZvApplicationContextInternals>(App)->UnregisterExtension(IZvBusinessMonikerFactory::IID, false); }
  // Declared first and so destroyed last, because the factory, the space and the class services
  // hold plain pointers to it. Objects a test obtained from the fake must likewise not be used
  // after it is gone.
  THost Host;
  IRef<IZvApplicationContext> App;
  IRef<TMonikerFactory> Monikers;
  IRef<TSpace> Space;
  IRef<TContext> Context;
  IRef<IZvContext> Ctx() { return IRef<IZvContext>(Context); }
  IRef<IZvObjectSpace> Os() { return IRef<IZvObjectSpace>(static_cast<IZvObjectSpace*>(Space.get())); }
  // Reads the stored state into a new object, typed so that a test can reach R and Values. It
  // leaves no log entry and raises when the definition is missing.
  IRef<TDefinition> Def(const UnicodeString& AOID) {
    IRef<TDefinition> d = MakeObj<TDefinition>(&Host);
    d->Load(AOID, nullptr);
    return d;
  }
};

}  // namespace resdefhost
