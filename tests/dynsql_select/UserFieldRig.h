// The rig of the user-field links: a business object of the user-field
// class, its field descriptions by code, and links made through the
// warehouse over the preparation rig.
#pragma once

#include "PrepRig.h"
#include "iBOExtensions.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uDynamicSQLConditionLinkWarehouse.h"

// Lets a test describe user fields by code and then build links over them. Field enters a
// description in the rig's one UdfObject, which the space returns when an object of this class is
// created; Udf then derives the link's type from that description and passes class, alias, code
// and edit method as parameters. A field must therefore be described before its link is made.
// Single and Range fill the finished link.
inline const TGUID kUdfClass{0x11111111, 0x2222, 0x3333, {0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}};

// A business object of the user-field class: the user-data table UDT and
// the field descriptions by code.
class UdfObject : public TZvBusinessObjectStub, public TZvBusinessDataStub {
 public:
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (iid == IZvBusinessData::IID) {
      *obj = static_cast<IZvBusinessData*>(this);
      _AddRef();
      return S_OK;
    }
    return TZvBusinessObjectStub::QueryInterface(iid, obj);
  }
  UnicodeString UserDataTableName() override { return u"UDT"; }
  // An unknown code gives null. The pointer leads into the map, whose nodes do not move, so it
  // stays valid while further fields are added.
  PZvBusinessFieldDescRecord GetFieldDesc(int32_t ACode) override {
    auto it = Fields.find(ACode);
    return it == Fields.end() ? nullptr : &it->second;
  }
  using TZvBusinessDataStub::GetFieldDesc;
  std::map<int32_t, TZvBusinessFieldDescRecord> Fields;
};

struct UserFieldRig : PrepRig {
  IRef<UdfObject> object = MakeObj<UdfObject>();
  const UnicodeString P = ZRLGuid::Pack(kUdfClass);
  UserFieldRig() {
    space->Objects[kUdfClass] = IRef<IZvBusinessObject>(object);
    ZvSetActualDatabaseTypeForTesting(dbFirebird);
  }
  // Creates the description or overwrites code, type and name of the one already there. The
  // reference returned is the stored record, so a test can set further members on it.
  TZvBusinessFieldDescRecord& Field(int32_t ACode, TZvDataType AType, const UnicodeString& AName = u"U_F") {
    TZvBusinessFieldDescRecord& d = object->Fields[ACode];
    d.Code = ACode;
    d.DataType = AType;
    d.Name = AName;
    return d;
  }
  IRef<IZvConditionLink> Udf(int32_t ACode, TZvEditMethod AEdit = emDefault, std::vector<UnicodeString> AParams = {},
                             const UnicodeString& AColumn = u"U_F", TZvUFDDataType ADBType = udtString) {
    // The caller's parameters come first and the fixed ones after them. Enumeration values are
    // written as their numbers, because parameters are texts.
    AParams.insert(AParams.end(), {u"FakeUDFCLSID=" + P, u"FakeUDFAlias=A", u"FakeUDFFieldCode=" + IntToStr(ACode),
                                   u"FakeUDFEditMethod=" + IntToStr(AEdit),
                                   u"FakeUDFFieldDBType=" + IntToStr(ADBType), u"ConvertWildChars=1"});
    TZvDynamicConditionDataType type = ctString;
    // Indexing the map would silently add an empty description for a code not yet described, so
    // Field has to come first. Types other than the three listed keep ctString.
    switch (object->Fields[ACode].DataType) {
      case dtInteger: type = ctInteger; break;
      case dtFloat: type = ctExtended; break;
      case dtBoolean: type = ctBoolean; break;
      default: break;
    }
    // The conditions consist of marks alone, so the text a link generates is not mixed with SQL
    // from the description.
    TZvDynamicSQLConditionDesc* d = Desc(u"U" + IntToStr(ACode), type,
                                         {{ckSingle, u"{:VALUE}"}, {ckRange, u"{:LOW} {:HIGH}"}, {ckList, u"{:LIST}"}},
                                         AParams);
    IRef<IZvConditionLink> l = TZvDynamicSQLConditionLinkWarehouse::CreateUDFLink(
        IRef<IZvDynamicSQLResolver>(resolver), d, AColumn, IRef<IZvSelectionManager>(manager),
        IRef<IZvObjectSpace>(space), IRef<IZvDynamicSQLController>(controller), app.Context(),
        IRef<IZvDynamicSQL>(statement));
    // Puts the link among those that the PrepRig destructor disposes of.
    resolver->Links.push_back(l);
    return l;
  }
  // Casts to a reference, so a link of another class throws std::bad_cast instead of yielding a
  // null pointer.
  static TZvGeneratedConditionLink& Gen(const IRef<IZvConditionLink>& ALink) {
    return dynamic_cast<TZvGeneratedConditionLink&>(*ALink);
  }
  static void Single(const IRef<IZvConditionLink>& ALink, const UnicodeString& AValue, bool ANegated = false) {
    ALink->SetUsedKind(ckSingle);
    ALink->SetValue(AValue);
    if (ANegated) ALink->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
  }
  // Slot 0 is the low bound and slot 1 the high one. Values are passed as given, so strings need
  // their quotes already.
  static void Range(const IRef<IZvConditionLink>& ALink, const UnicodeString& ALow, const UnicodeString& AHigh,
                    bool ANegated = false) {
    ALink->SetUsedKind(ckRange);
    ALink->SetValues(0, ALow);
    ALink->SetValues(1, AHigh);
    if (ANegated) ALink->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
  }
};
