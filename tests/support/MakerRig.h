// The rig of the user-field, fast-search and categorization tests: an
// object space with user-field structures per class, business classes and
// object makers a test sets, user-field definitions, fast-search
// definitions, a categorization with its items, and a firm whose fixed
// fields may link to other classes.
#pragma once

#include <map>
#include <set>

#include "BusinessObjectStubs.h"
#include "PrepareRig.h"
#include "iBusinessRevisions.h"
#include "iDynamicSQLLinkMakerServices.h"
#include "iSelectionData.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "uDynamicSQLCategorizationLinksForAliasMaker.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uError.h"

inline const TGUID kRowClass{0x5A5A0030, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x30}};
inline const TGUID kRollClass{0x5A5A0031, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x31}};

class TTestUserFieldDef : public TInterfacedObject, public virtual IZvUserFieldDef2 {
 public:
  UnicodeString GetFlags() override { return {}; }
  UnicodeString GetFieldRollCLSID() override { return RollCLSID; }
  int32_t GetEditMethod() override { return Method; }
  UnicodeString GetEnumeration() override { return Enumeration; }
  UnicodeString GetDefaultValue() override { return {}; }
  TZvUFDDataType GetFieldDBType() override { return DBType; }
  int32_t GetFieldPrecision() override { return Precision; }
  int32_t GetFirstValue() override { return FirstValue; }
  UnicodeString GetTextField() override { return TextField; }
  UnicodeString RollCLSID, Enumeration, TextField;
  TZvEditMethod Method = emDefault;
  TZvUFDDataType DBType = udtString;
  int32_t Precision = -1, FirstValue = 0;
};

// A selection stored in SELDAT of a test database through AExec, the
// values without their quotes.
class TExecSelection : public TInterfacedObject, public virtual IZvSelectionData {
 public:
  explicit TExecSelection(std::function<void(const UnicodeString&)> AExec) : fExec(std::move(AExec)) {}
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    OLVAR_TEST_ANSWER(IZvSelectionData)
    return TInterfacedObject::QueryInterface(iid, obj);
  }
  UnicodeString CreateSelection(const IRef<IZvList<UnicodeString>>& ASelection) override {
    const UnicodeString id = u"SEL" + IntToStr(++Calls);
    for (int i = 0; i < ASelection->GetCount(); ++i)
      fExec(u"INSERT INTO SELDAT (SEL_ID, OBJ_ID) VALUES ('" + id + u"', " + ASelection->GetItem(i) + u")");
    return id;
  }
  UnicodeString CreateSelection(TStrings*) override { return {}; }
  int Calls = 0;

 private:
  std::function<void(const UnicodeString&)> fExec;
};


// The dummy object of a class with user fields: it names its space, finds
// its user fields by name and keeps revisions when a test says.
class TTestUdfDummy : public TTestStatementClassObject,
                      public virtual IZvBusinessPersistence,
                      public virtual IZvBusinessRevisionServices {
 public:
  explicit TTestUdfDummy(IZvObjectSpace* ASpace) : fSpace(ASpace) { UserFields = true; }
  bool GetConnected() override { return true; }
  IRef<IZvObjectSpace> GetObjectSpace() override { return IRef<IZvObjectSpace>(fSpace); }
  TGUID GetPersistCLSID() override { return TGUID{}; }
  using TZvBusinessDataStub::FindFieldDesc;
  bool FindFieldDesc(const UnicodeString& AName, PZvBusinessFieldDescRecord& ADesc) override {
    return UserStructure && UserStructure->FindDescByName(AName, ADesc);
  }
  bool SupportsRevisions() override { return Revisions; }
  UnicodeString CreateRevision(const UnicodeString&, TZvParameters*) override { throw ENotImplemented(u"CreateRevision"); }
  void GetRevisionsData(TZvRevisionsData*) override {}
  void ChangeRevisionDescription(const UnicodeString&, const UnicodeString&) override {}
  void RevisionDelete(const UnicodeString&) override {}
  int32_t GetLastRevision() override { return 0; }
  bool CanCompareFieldWithRevision(int32_t) override { return false; }
  IRef<TZvStructure> UserStructure;
  bool Revisions = false;

 private:
  IZvObjectSpace* fSpace;
};

// A loaded category item or fast-search definition: what Load was given
// decides its answers.
struct TTestCatItemData {
  UnicodeString Caption, FieldName;
  int32_t Kind = 2, CatType = 2, Precision = 10, Scale = 2;
};
class TTestCatItem : public TZvBusinessObjectStub, public virtual IZvCategoryItem {
 public:
  explicit TTestCatItem(const std::map<UnicodeString, TTestCatItemData>& AItems) : fItems(AItems) {}
  void Load(const UnicodeString& AOID, const TZvParameters*) override {
    fOID = AOID;
    fData = fItems.at(AOID);
  }
  UnicodeString GetOID() override { return fOID; }
  UnicodeString GetCaption() override { return fData.Caption; }
  int32_t GetKind() override { return fData.Kind; }
  UnicodeString GetFieldName() override { return fData.FieldName; }
  int32_t GetCategoryDataType() override { return fData.CatType; }
  int32_t GetPrecision() override { return fData.Precision; }
  int32_t GetScale() override { return fData.Scale; }

 private:
  const std::map<UnicodeString, TTestCatItemData>& fItems;
  UnicodeString fOID;
  TTestCatItemData fData;
};

class TTestFsDefinition : public TZvBusinessObjectStub,
                          public virtual IZvFastSearchConditionDefinition,
                          public virtual IZvFastSearchConditionIndex {
 public:
  explicit TTestFsDefinition(const std::set<UnicodeString>& AUnusable) : fUnusable(AUnusable) {}
  void Load(const UnicodeString& AOID, const TZvParameters*) override { fOID = AOID; }
  UnicodeString GetOID() override { return fOID; }
  bool GetCanBeUsed() override { return fUnusable.count(fOID) == 0; }
  IRef<IZvFastSearchConditionIndex> GetIndex() override { return IRef<IZvFastSearchConditionIndex>(this); }
  void GetConditionSQL(TStrings* ASQL) override {
    ASQL->Add(u"A.ID IN (SELECT ID FROM FS_" + fOID + u"");
    ASQL->Add(u"WHERE {:VALUE})");
  }

 private:
  const std::set<UnicodeString>& fUnusable;
  UnicodeString fOID;
};

// The business-class objects of the fast-search look-up and of the
// categorization.
class TTestMakerClasses : public TInterfacedObject,
                          public virtual IZvBusinessClass,
                          public virtual IZvFastSearchDefinitionLookup,
                          public virtual IZvCategorizationClass {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return TGUID{}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return {}; }
  UnicodeString GetDefinitionOID(const UnicodeString& APacked) override {
    auto it = Definitions.find(APacked);
    return it == Definitions.end() ? UnicodeString(u"0000000000") : it->second;
  }
  void FillExcludedUserFieldCodes(TStrings* ACodes) override {
    for (const UnicodeString& c : Excluded) ACodes->Add(c);
  }
  void FillFieldNames(TStrings* ANames, bool ALinked) override {
    if (ALinked)
      for (const UnicodeString& n : FieldNames) ANames->Add(n);
  }
  void FillCategoryItemOIDs(TStrings* AOIDs) override {
    for (const UnicodeString& o : ItemOrder) AOIDs->Add(o);
  }
  std::map<UnicodeString, UnicodeString> Definitions;  // packed class -> definition
  std::vector<UnicodeString> Excluded, FieldNames, ItemOrder;
};

// A firm object whose fixed fields are Fixed, each linking to the class
// Links holds for its code.
class TTestLinkingFirm : public TZvBusinessObjectStub, public TZvBusinessDataStub, public TZvBusinessValidationStub {
 public:
  TTestLinkingFirm(IRef<TZvStructure> AFixed, const std::map<int32_t, std::pair<TGUID, int32_t>>& ALinks)
      : fFixed(std::move(AFixed)), fLinks(ALinks) {}
  IRef<IZvFieldsStructure> GetFieldDescriptions(TStrings*, TZvFieldsSource) override {
    return IRef<IZvFieldsStructure>(fFixed);
  }
  bool GetFieldRollInfo(int32_t ACode, TGUID& AClass, int32_t& AMask) override {
    auto it = fLinks.find(ACode);
    if (it == fLinks.end()) return false;
    AClass = it->second.first;
    AMask = it->second.second;
    return true;
  }

 private:
  IRef<TZvStructure> fFixed;
  const std::map<int32_t, std::pair<TGUID, int32_t>>& fLinks;
};

class TMakerSpace : public TTestStatementSpace, public virtual IZvUserDefinedStructureService {
 public:
  using TTestStatementSpace::TTestStatementSpace;
  void ClearStructures() override {}
  void GetStructure(const TGUID& AClassID, const TGUID&, IRef<IInterface>& AStructure) override {
    const UnicodeString packed = ZRLGuid::Pack(AClassID);
    if (Failing.count(packed)) throw ZvError(FailCode, u"Třída nemá čitelnou strukturu.", esSerious);
    auto it = Structures.find(packed);
    AStructure = it == Structures.end() ? nullptr : IRef<IInterface>(it->second);
  }
  IRef<IZvBusinessClass> GetBusinessClass(const TGUID& AClass) override {
    return AClass == ZvFastSearchLookupCLSID || AClass == ZvCategorizationCLSID ? IRef<IZvBusinessClass>(Classes)
                                                                                 : nullptr;
  }
  IRef<IZvBusinessClass> CreateClassObject(const TGUID& AClass) override { return GetBusinessClass(AClass); }
  IRef<IZvBusinessObject> CreateObject(const TGUID& AClass) override {
    if (AClass == ZvFastSearchDefinitionCLSID) return IRef<IZvBusinessObject>(MakeObj<TTestFsDefinition>(Unusable));
    if (AClass == ZvCategoryItemCLSID) return IRef<IZvBusinessObject>(MakeObj<TTestCatItem>(Items));
    if (AClass == ZvFirmClassCLSID) return IRef<IZvBusinessObject>(MakeObj<TTestLinkingFirm>(Fixed, FirmLinks));
    return TTestStatementSpace::CreateObject(AClass);
  }
  // The dummy object of a class with user fields in a structure of its
  // own, which the space hands out as the class's user-field structure.
  TTestUdfDummy* UdfClass(const TGUID& AClass) {
    IRef<TTestUdfDummy> d = MakeObj<TTestUdfDummy>(this);
    d->UserStructure = MakeObj<TZvStructure>();
    Structures[ZRLGuid::Pack(AClass)] = d->UserStructure;
    Objects[ZRLGuid::Pack(AClass)] = d;
    return d.get();
  }
  // A user field marked for dynamic SQL unless AKinds says otherwise.
  TTestUserFieldDef* UserField(const TGUID& AClass, const UnicodeString& AName, int32_t ACode, TZvDataType AType,
                               int32_t APos, TZvBusinessFieldKinds AKinds = ZvFieldKinds({fkUseInDynSQL})) {
    IRef<TTestUserFieldDef> def = MakeObj<TTestUserFieldDef>();
    TZvBusinessFieldDescRecord f;
    f.Name = AName;
    f.Code = ACode;
    f.DataType = AType;
    f.Kind = AKinds;
    f.PosIndex = APos;
    f.fDisplayLabel = AName + u" label";
    f.Size = 20;
    f.UserFieldDef2 = IRef<IInterface>(static_cast<IZvUserFieldDef2*>(def.get()));
    Structures.at(ZRLGuid::Pack(AClass))->RegisterField(f);
    return def.get();
  }

  std::map<UnicodeString, IRef<TZvStructure>> Structures;
  std::set<UnicodeString> Failing;
  int FailCode = 1711;
  IRef<TTestMakerClasses> Classes = MakeObj<TTestMakerClasses>();
  std::set<UnicodeString> Unusable;
  std::map<UnicodeString, TTestCatItemData> Items;
  IRef<TZvStructure> Fixed = MakeObj<TZvStructure>();
  std::map<int32_t, std::pair<TGUID, int32_t>> FirmLinks;
};

struct MakerRig : PrepareRig {
  MakerRig() {
    space = IRef<TTestStatementSpace>(makers);
    space->LinkClass = kStmtLinkClass;
  }
  ~MakerRig() override {
    for (IRef<IZvDynamicSQL>& s : made) ::Dispose<IZvDynamicSQL>::Now(s);
    made.clear();
    // The dummies name their space; let go of them first.
    makers->Objects.clear();
  }
  // MAIN over the class AClass under alias A; AMore adds conditions.
  void StoreOver(const TGUID& AClass, const std::function<void(TZvDynamicSQLDescriptor&)>& AMore = {}) {
    StoreMain(0, kMainSQL, [&](TZvDynamicSQLDescriptor& d, TZvDynamicSQLDatasetDesc* main) {
      Alias(main, u"A", UnicodeString(), ZRLGuid::Pack(AClass));
      if (AMore) AMore(d);
    });
  }
  // A row link to ARowClass with one more parameter line and the lines of
  // its link kind ("{:ANDWHERE}" unless given).
  static TZvDynamicSQLConditionDesc* RowLink(TZvDynamicSQLDescriptor& D, const UnicodeString& AID,
                                             const TGUID& ARowClass, const UnicodeString& AMore = {},
                                             const UnicodeString& ALinkSQL = {}) {
    std::vector<UnicodeString> params{u"CLASSID=" + ZRLGuid::Pack(ARowClass)};
    if (!AMore.empty()) params.push_back(AMore);
    TZvDynamicSQLConditionDesc* c = Condition(D, AID, ctSpecial, params);
    c->SpecialSubtype = 3;
    TStringList sql;
    sql.SetText(ALinkSQL.empty() ? UnicodeString(u"{:ANDWHERE}") : ALinkSQL);
    c->NewKindParams(ckLink)->SetSQL(sql);
    return c;
  }
  // The fast-search look-up is known to the class registry.
  void WithFastSearch() { classes->Known.insert(ZRLGuid::Pack(ZvFastSearchLookupCLSID)); }
  // The IDs of the statement's links in their order.
  static std::vector<UnicodeString> LinkIDs(const IRef<IZvDynamicSQL>& AStatement) {
    std::vector<UnicodeString> r;
    for (int32_t i = 0; i < AStatement->GetLinkCount(); ++i) r.push_back(AStatement->GetLinks(i)->GetID());
    return r;
  }
  static TZvDynamicSQLConditionDesc* Desc(const IRef<IZvDynamicSQL>& AStatement, const UnicodeString& AID) {
    IRef<IZvConditionLink> l = AStatement->LinkByID(AID);
    return l ? l->GetDescriptor() : nullptr;
  }
  // The SQL of a kind of a description, "(none)" without one.
  static UnicodeString KindSQL(TZvDynamicSQLConditionDesc* ADesc, TZvDynSQLConditionKind AKind) {
    TZvDynamicSQLConditionKindParamDesc* k = ADesc->GetKindParams(AKind);
    return k ? Trim(k->SQL()->Text()) : UnicodeString(u"(none)");
  }
  static UnicodeString Param(const IRef<IZvConditionLink>& ALink, const UnicodeString& AName) {
    return ALink->GetParamValue(AName);
  }
  static bool HasParam(const IRef<IZvConditionLink>& ALink, const UnicodeString& AName) {
    return ALink->GetParams()->IndexOfName(AName) >= 0;
  }

  // The firm list over Firms with three category items: the region as
  // text, the turnover as a number and the founding day as a date.
  static constexpr const char16_t* kRegion = u"R000000001";
  static constexpr const char16_t* kTurnover = u"N000000001";
  static constexpr const char16_t* kFounded = u"D000000001";
  void StoreCategorizedFirms() {
    Store(ZvCategorizedDynSqlID, [](TZvDynamicSQLDescriptor& d) {
      TZvDynamicSQLDatasetDesc* main = DataSet(d, u"MAIN", u"SELECT {FIELDS} FROM Firms A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}");
      Field(main, u"ID", u"A.ID");
      Alias(main, u"A", UnicodeString(), ZRLGuid::Pack(ZvFirmClassCLSID));
    });
    for (const auto& [oid, data] : {std::pair{kRegion, TTestCatItemData{u"Region", {}, 2, 2}},
                                    std::pair{kTurnover, TTestCatItemData{u"Turnover", {}, 2, 1, 10, 2}},
                                    std::pair{kFounded, TTestCatItemData{u"Founded", {}, 3, 4}}}) {
      makers->Items[oid] = data;
      makers->Classes->ItemOrder.push_back(oid);
    }
  }
  static UnicodeString FirmID(int AIndex) { return Format(u"FI%.8d", {AIndex}); }
  // The firms 1 to ACount with their category values: the even ones in
  // the north, a turnover of (i mod 50).5 and a founding day 44000 + i mod 30.
  static std::vector<UnicodeString> CategorizedFirmsInserts(int ACount) {
    std::vector<UnicodeString> r{
        u"CREATE TABLE Firms (ID VARCHAR(10), Code VARCHAR(20))",
        u"CREATE TABLE FirmCategoriesMetadata (Parent_ID VARCHAR(10), CategoryItem_ID VARCHAR(10), "
        u"StringValue VARCHAR(40), ChangeDate$DATE DOUBLE PRECISION)",
        u"CREATE TABLE SELDAT (SEL_ID VARCHAR(10), OBJ_ID VARCHAR(10))"};
    for (int i = 1; i <= ACount; ++i) {
      const UnicodeString id = FirmID(i);
      r.push_back(u"INSERT INTO Firms VALUES ('" + id + u"', 'C" + IntToStr(i) + u"')");
      const UnicodeString values[] = {i % 2 == 0 ? u"North" : u"South", IntToStr(i % 50) + u".5",
                                      IntToStr(44000 + i % 30)};
      const char16_t* items[] = {kRegion, kTurnover, kFounded};
      for (int k = 0; k < 3; ++k)
        r.push_back(u"INSERT INTO FirmCategoriesMetadata VALUES ('" + id + u"', '" + items[k] + u"', '" + values[k] +
                    u"', " + IntToStr(45000 + i) + u")");
    }
    return r;
  }
  // The firm statement restricted to the north and to the first
  // AAllowed firms through the roll filter; with ANumbers also to a
  // turnover of 10 to 20 and a founding day of 44010 to 44014,
  // both days included.
  IRef<IZvDynamicSQL> NewRestrictedFirms(int AAllowed, bool ANumbers) {
    IRef<IZvDynamicSQL> s = New(ZvCategorizedDynSqlID);
    Use(s->LinkByID(u"CatItemValue" + UnicodeString(kRegion)), u"'North'");
    if (ANumbers) {
      for (const auto& [oid, low, high] : {std::tuple{kTurnover, u"10", u"20"}, std::tuple{kFounded, u"44010", u"44014"}}) {
        IRef<IZvConditionLink> l = s->LinkByID(u"CatItemValue" + UnicodeString(oid));
        l->SetUsedKind(ckRange);
        l->SetValues(0, low);
        l->SetValues(1, high);
      }
    }
    UnicodeString allowed;
    for (int i = 1; i <= AAllowed; ++i) allowed += FirmID(i) + u";";
    TZvParameters data;
    data.NewFromDataType(dtString, u"_Allowed")->SetAsString(allowed);
    IntfCast<IZvDynamicSQLRollFilter>(s)->SetUp(&data);
    return s;
  }
  // The firms NewRestrictedFirms lets through, in the order of their IDs.
  static std::vector<UnicodeString> ExpectedFirms(int AAllowed, bool ANumbers) {
    std::vector<UnicodeString> r;
    for (int i = 1; i <= AAllowed; ++i) {
      const bool numbers = i % 50 >= 10 && i % 50 < 20 && 44000 + i % 30 >= 44010 && 44000 + i % 30 <= 44014;
      if (i % 2 == 0 && (!ANumbers || numbers)) r.push_back(FirmID(i));
    }
    return r;
  }
  IRef<TMakerSpace> makers = MakeObj<TMakerSpace>(app.Context());
};
