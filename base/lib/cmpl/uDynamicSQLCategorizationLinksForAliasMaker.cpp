/*
 * Builds the filter conditions for the items of the firm categorization and adds them to the
 * resolver's links. For each item with a valid identifier, Make first creates a parent link over
 * the categories table, then a link for the item's value chosen by the item's kind, and last one
 * for the change date; the children name the parent by its ID. The helpers fill a condition
 * description and pass it through AddLink, which leaves it in the resolver's own list and makes
 * the link from it. The resolver is the state they share: it supplies the object space, selection
 * manager, controller and statement.
 */
#include "uDynamicSQLCategorizationLinksForAliasMaker.h"

#include <algorithm>

#include "iBOExtensions.h"
#include "iBusinessObjectsX.h"
#include "iDynamicSQLLinkMakerServices.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "uBusObj.h"
#include "uDBFunc.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uDynamicSQLConditionLinkWarehouse.h"
#include "uLogs.h"

// Codes 0 to 4 are the ones known here. Another code runs into the assertion, and ctSpecial is
// returned only if execution continues past it.
TZvDynamicConditionDataType ZvConvertCatDataTypeToDynSQLDataType(int32_t ACatDataType) {
  switch (ACatDataType) {
    case 0: return ctInteger;
    case 1: return ctExtended;
    case 2: return ctString;
    case 3: return ctBoolean;
    case 4: return ctDateTime;
    default: ZRL_ASSERT(false);
  }
  return ctSpecial;
}

// Unlike the conversion above, a type without a counterpart is accepted here and becomes
// ctSpecial.
TZvDynamicConditionDataType ZvDataTypeToConditionDataType(TZvDataType ADataType) {
  switch (ADataType) {
    case dtString:
    case dtMemo: return ctString;
    case dtSmallint:
    case dtInteger:
    case dtWord: return ctInteger;
    case dtBoolean: return ctBoolean;
    case dtFloat: return ctExtended;
    case dtDateTime: return ctDateTime;
    default: return ctSpecial;
  }
}

namespace {

// Each prefix is followed by the item's identifier to form a link ID. kItemPrefix is also the
// beginning of the other two, so a test for "starts with CatItem" would match all three kinds of
// link.
constexpr const char16_t* kItemPrefix = u"CatItem";
constexpr const char16_t* kValuePrefix = u"CatItemValue";
constexpr const char16_t* kChangeDatePrefix = u"CatItemChangeDate";

// An object identifier: ten ASCII letters or digits. Only such a text may
// stand between the apostrophes of the item link's SQL.
bool IsObjectID(const UnicodeString& AOID) {
  return AOID.size() == 10 && std::all_of(AOID.begin(), AOID.end(), [](Char c) {
           return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
         });
}

// The condition is bound to data set index 0 and starts with subtype 0; MakeItemLink changes the
// subtype afterwards.
std::unique_ptr<TZvDynamicSQLConditionDesc> NewDesc(const UnicodeString& AID, const UnicodeString& AParentID,
                                                    TZvDynamicConditionDataType ADataType,
                                                    const UnicodeString& ACaption) {
  auto d = std::make_unique<TZvDynamicSQLConditionDesc>();
  d->ID = AID;
  d->DataSet = 0;
  d->ParentID = AParentID;
  d->DataType = ADataType;
  d->SpecialSubtype = 0;
  d->Caption = ACaption;
  return d;
}

// Adds one kind of use to the description. Calling it again with another kind gives the user a
// choice, as MakeLinkedFieldValueLink does with ckSingle and ckList.
void SetKindSQL(TZvDynamicSQLConditionDesc* ADesc, TZvDynSQLConditionKind AKind,
                const std::vector<UnicodeString>& ALines) {
  TStringList sql;
  sql.AddStrings(ALines);
  ADesc->NewKindParams(AKind)->SetSQL(sql);
}

void AddParam(TZvDynamicSQLConditionDesc* ADesc, const UnicodeString& AName, const UnicodeString& AValue) {
  ADesc->Params()->Add(ZvParamToString(AName, AValue));
}

// The stored text read as a number with the item's precision (limited to
// 1 to 18) and scale, by dialect. A precision below the scale (an item
// whose precision was never set) tells nothing of the values: the widest
// precision. The databases refuse a cast whose scale exceeds its
// precision, and Firebird one too narrow for a value, and the whole list
// with it.
UnicodeString NumberExpression(int32_t APrecision, int32_t AScale) {
  // The result is a test for blank text, then AND, then the number, so a caller must append its
  // comparison directly: "BETWEEN ..." then applies to the number alone. The Oracle form uses
  // neither precision nor scale and turns text that does not match the pattern into 0.
  if (ZvIsOracle())
    return u"(StringValue<>' ') AND CASE WHEN (StringValue <> ' ' AND regexp_like(StringValue, "
           u"'^[0-9]+(\\.[0-9]+)?$')) THEN TO_NUMBER(StringValue, '999999999999999999.999999999999999999') ELSE 0 END";
  // Precision 10 with scale 2 gives NUMERIC(10,2); precision 0 with scale 2 is below the scale and
  // gives NUMERIC(18,2); precision 25 with scale 4 is limited to NUMERIC(18,4).
  const UnicodeString precision = IntToStr(APrecision < AScale ? 18 : std::clamp(APrecision, 1, 18));
  const UnicodeString scale = IntToStr(AScale);
  if (ZvIsMSSQL())
    return Format(u"(ltrim(rtrim(StringValue))<>'') AND CAST(StringValue AS NUMERIC(%s,%s))", {precision, scale});
  return Format(u"(Trim(StringValue)<>'') AND CAST(StringValue AS NUMERIC(%s,%s))", {precision, scale});
}

}  // namespace

// One loaded category item. OID is kept beside the interface because it goes into the link IDs and
// into SQL text; Make checks its form before a link method sees it.
struct TZvDynamicSQLCategorizationLinksForAliasMaker::TItem {
  UnicodeString OID;
  IRef<IZvCategoryItem> Data;
};

HRESULT TZvDynamicSQLCategorizationLinksForAliasMaker::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLResolverInjection)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLCategorizationLinksForAliasMaker)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// Makes a link but does not enter it among the resolver's links; the caller does that with
// LinksAdd, after its last settings. With AUDF set, ADataType and ASubtype are not used and
// AFieldName names the field; otherwise AFieldName is not used.
IRef<IZvConditionLink> TZvDynamicSQLCategorizationLinksForAliasMaker::AddLink(
    TZvDynamicConditionDataType ADataType, int32_t ASubtype, std::unique_ptr<TZvDynamicSQLConditionDesc> ADesc,
    bool AUDF, const UnicodeString& AFieldName) {
  IRef<IZvDynamicSQLLinksMakerInternal> internal = IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver);
  // The plain pointer is taken before ownership moves to the resolver's list. The link is created
  // from that pointer, so the description has to be in the list first and must not be removed
  // while the link is in use.
  TZvDynamicSQLConditionDesc* desc = ADesc.get();
  internal->GetAdditionalLinksDescs().push_back(std::move(ADesc));
  const IRef<IZvSelectionManager> selections =
      IntfCast<IZvSelectionManagerKeeper>(fDynaminSQLRecolver)->GetSelectionManager();
  const IRef<IZvObjectSpace> space = IntfCast<IZvObjectSpaceKeeper>(fDynaminSQLRecolver)->GetObjectSpace();
  const IRef<IZvDynamicSQLController> controller =
      IntfCast<IZvDynamicSQLControllerKeeper>(fDynaminSQLRecolver)->GetController();
  IRef<IZvConditionLink> link =
      AUDF ? TZvDynamicSQLConditionLinkWarehouse::CreateUDFLink(fDynaminSQLRecolver, desc, AFieldName, selections,
                                                               space, controller, fDynaminSQLRecolver->GetAppContext(),
                                                               fDynaminSQLRecolver->GetDynSQL())
           : TZvDynamicSQLConditionLinkWarehouse::CreateLink(ADataType, ASubtype, fDynaminSQLRecolver, desc,
                                                            selections, space, controller,
                                                            fDynaminSQLRecolver->GetAppContext(),
                                                            fDynaminSQLRecolver->GetDynSQL());
  return link;
}

// Creates the parent link, whose ID the value and change date links carry as ParentID.
IRef<IZvConditionLink> TZvDynamicSQLCategorizationLinksForAliasMaker::MakeItemLink(const TItem& AItem) {
  auto desc = NewDesc(kItemPrefix + AItem.OID, UnicodeString(), ctSpecial, AItem.Data->GetCaption());
  // The same subtype is passed to AddLink below; the two numbers have to be changed together.
  desc->SpecialSubtype = 3;
  // These lines are settings for the link rather than one SQL condition. The alias Y set here is
  // the one MakeChangeDateLink writes into its SQL. The identifier is put between apostrophes
  // without escaping, which relies on the IsObjectID test in Make: A100000101 gives
  // CategoryItem_ID='A100000101'.
  SetKindSQL(desc.get(), ckLink,
             {u"{:ANDWHERE}", u"TableName=FirmCategoriesMetadata", u"Alias=Y",
              Format(u"AddWhere=CategoryItem_ID='%s'", {AItem.OID}), u"CheckBoxCaption=Rozšířit o nevyplněné",
              u"CheckBoxNotChecked=TRUE", Format(u"WithoutRowsAddWhere=CategoryItem_ID='%s'", {AItem.OID})});
  desc->Params()->Add(u"CLASSID=" + ZRLGuid::Pack(ZvCategoryItemLinkCLSID));
  IRef<IZvConditionLink> link = AddLink(ctSpecial, 3, std::move(desc));
  if (link) IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver)->LinksAdd(link);
  return link;
}

// For items whose value is kept as text in StringValue. The category data type decides both the
// comparison and how the text is converted, since numbers and dates have to be compared as
// numbers, not character by character.
void TZvDynamicSQLCategorizationLinksForAliasMaker::MakeStoredValueLink(const TItem& AItem,
                                                                        const UnicodeString& AnAlias,
                                                                        const UnicodeString& AParentID) {
  const TZvDynamicConditionDataType type = ZvConvertCatDataTypeToDynSQLDataType(AItem.Data->GetCategoryDataType());
  auto desc = NewDesc(kValuePrefix + AItem.OID, AParentID, type, AItem.Data->GetCaption());
  AddParam(desc.get(), u"FakeUDFAlias", AnAlias);
  switch (type) {
    case ctString:
      // The escape character in the SQL and the ConvertWildChars parameter belong together: the
      // entered text is used as a LIKE pattern.
      SetKindSQL(desc.get(), ckSingle, {u"StringValue LIKE {:VALUE} ESCAPE '~'"});
      AddParam(desc.get(), u"ConvertWildChars", u"True");
      break;
    case ctInteger:
    case ctExtended:
      SetKindSQL(desc.get(), ckRange,
                 {Format(u"%s BETWEEN {:LOW} AND {:HIGH}",
                         {NumberExpression(AItem.Data->GetPrecision(), AItem.Data->GetScale())})});
      break;
    case ctDateTime:
      // Dates are stored as numbers in text form. BETWEEN includes both ends, so one is taken off
      // the upper bound: LOW 45000 and HIGH 45001 give BETWEEN 45000 AND 45000, which matches a
      // stored 45000 but not 45001. The dialects differ in the blank test and in the conversion.
      if (ZvIsOracle())
        SetKindSQL(desc.get(), ckRange,
                   {u"(StringValue<>' ') AND TO_NUMBER(StringValue, '999999999999999999.999999999999999999') "
                    u"BETWEEN {:LOW} AND {:HIGH}-1"});
      else if (ZvIsMSSQL())
        SetKindSQL(desc.get(), ckRange,
                   {u"(ltrim(rtrim(StringValue))<>'') AND CAST(StringValue AS DOUBLE PRECISION) BETWEEN {:LOW} AND "
                    u"{:HIGH}-1"});
      else
        SetKindSQL(desc.get(), ckRange,
                   {u"(Trim(StringValue)<>'') AND CAST(StringValue AS DOUBLE PRECISION) BETWEEN {:LOW} AND {:HIGH}-1"});
      break;
    case ctBoolean:
      SetKindSQL(desc.get(), ckSingle, {ZvIsOracle() ? u"StringValue = {:VALUE}" : u"StringValue LIKE {:VALUE}"});
      break;
    // Reached only by ctSpecial, which the conversion returns for an unknown code; such a
    // description has no SQL kind.
    default: break;
  }
  IRef<IZvConditionLink> link = AddLink(type, 0, std::move(desc));
  if (link) IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver)->LinksAdd(link);
}

void TZvDynamicSQLCategorizationLinksForAliasMaker::MakeChangeDateLink(const TItem& AItem,
                                                                       const UnicodeString& AParentID) {
  auto desc = NewDesc(kChangeDatePrefix + AItem.OID, AParentID, ctDateTime, u"Datum aktualizace");
  // The range is half open: a change at the exact moment of HIGH falls outside, while one at LOW
  // falls inside. The column is read through alias Y of the parent link, so this condition has no
  // meaning without it.
  SetKindSQL(desc.get(), ckRange, {u"Y.ChangeDate$DATE >= {:LOW} AND Y.ChangeDate$DATE < {:HIGH}"});
  IRef<IZvConditionLink> link = AddLink(ctDateTime, 0, std::move(desc));
  if (link) IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver)->LinksAdd(link);
}

// Answers false when the firm class has no user-defined field of this name. Each false return
// comes before AddLink, so nothing is left behind in the resolver and Make can try
// MakeLinkedFieldValueLink with the same link ID.
bool TZvDynamicSQLCategorizationLinksForAliasMaker::MakeUserFieldValueLink(const UnicodeString& AFieldName,
                                                                           const UnicodeString& AnAlias,
                                                                           const UnicodeString& AParentID,
                                                                           const UnicodeString& AID,
                                                                           const UnicodeString& ACaption) {
  IRef<IZvObjectSpace> space = IntfCast<IZvObjectSpaceKeeper>(fDynaminSQLRecolver)->GetObjectSpace();
  IRef<IZvBusinessObject> dummy = space->GetDummyObject(ZvFirmClassCLSID);
  if (!dummy || !dummy->CanGetUserDefinedFields()) return false;
  IRef<IZvBusinessData> data = Supports<IZvBusinessData>(dummy);
  PZvBusinessFieldDescRecord field = nullptr;
  if (!data || !data->FindFieldDesc(AFieldName, field) || !field) return false;
  // A field that exists but carries no user field definition is refused here, which is how an
  // ordinary field of the class gets to the other method.
  IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(field->UserFieldDef2);
  if (!def) return false;

  // An empty caption falls back to the display label of the field.
  auto owned = NewDesc(AID, AParentID, ZvDataTypeToConditionDataType(field->DataType),
                       ACaption.empty() ? field->fDisplayLabel : ACaption);
  // The later AddLink call reads DataType through this pointer because the same call moves the
  // owner away, and C++ does not fix the order in which arguments are evaluated.
  TZvDynamicSQLConditionDesc* desc = owned.get();
  const int32_t method = def->GetEditMethod();
  AddParam(desc, u"FakeUDFCLSID", ZRLGuid::Pack(ZvFirmClassCLSID));
  AddParam(desc, u"FakeUDFAlias", AnAlias);
  AddParam(desc, u"FakeUDFFieldCode", IntToStr(field->Code));
  AddParam(desc, u"FakeUDFEditMethod", IntToStr(method));
  AddParam(desc, u"FakeUDFFieldDBType", IntToStr(static_cast<int32_t>(def->GetFieldDBType())));
  IRef<IZvDynamicSQLLinksMakerInternal> internal = IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver);
  const TZvDataType type = field->DataType;
  // The first matching branch wins, so the order matters. An integer with an edit method other
  // than emDefault becomes an enumeration, and only a plain integer gets to the number branch. A
  // string with emRoll goes to the roll, with emCheckListBox to the key enumeration, and otherwise
  // to the plain string form at the end, as does a memo without emRoll.
  if ((type == dtString || type == dtMemo) && method == emRoll)
    internal->PrepareUserDefinedLinkForRoll(desc, def, false);
  else if (type == dtInteger && method != emDefault)
    internal->PrepareUserDefinedLinkForEnumeration(desc, def);
  else if (type == dtString && method == emCheckListBox)
    internal->PrepareUserDefinedLinkForKeyEnumeration(desc, def);
  else if (type == dtInteger || type == dtFloat || type == dtDateTime)
    internal->PrepareUserDefinedLinkForNumber(desc, def->GetFieldPrecision(), type == dtFloat);
  else
    internal->PrepareUserDefinedLinkForString(desc);
  IRef<IZvConditionLink> link = AddLink(desc->DataType, 0, std::move(owned), true, field->Name);
  // Defaults come first and the kind second, so that the link starts with ckUnknown whatever the
  // defaults set. It is entered among the links only when both are done.
  link->SetDefaultValues();
  link->SetUsedKind(ckUnknown);
  internal->LinksAdd(link);
  return true;
}

// For a fixed field of the firm class that refers to a roll. Answers true only if a link was
// really added.
bool TZvDynamicSQLCategorizationLinksForAliasMaker::MakeLinkedFieldValueLink(const UnicodeString& AFieldName,
                                                                             const UnicodeString& AParentID,
                                                                             const UnicodeString& AID) {
  IRef<IZvObjectSpace> space = IntfCast<IZvObjectSpaceKeeper>(fDynaminSQLRecolver)->GetObjectSpace();
  if (!space->GetDummyObject(ZvFirmClassCLSID)) return false;
  TStringList names(dupIgnore, false, false);
  IntfCast<IZvCategorizationClass>(space->CreateClassObject(ZvCategorizationCLSID))->FillFieldNames(&names, true);
  // The name must be among those the categorization class lists; a field of the firm class alone
  // is not enough.
  if (names.IndexOf(AFieldName) < 0) return false;
  IRef<IZvBusinessData> firm = IntfCast<IZvBusinessData>(space->CreateObject(ZvFirmClassCLSID));
  IRef<IZvFieldsStructure> fields = firm->GetFieldDescriptions(nullptr, fsFixed);
  bool made = false;
  for (int32_t i = 0; fields && i < fields->GetCount(); ++i) {
    PZvBusinessFieldDescRecord field = fields->GetDesc(i);
    if (!AnsiSameText(field->Name, AFieldName)) continue;
    IRef<IZvBusinessValidation> validation =
        IntfCast<IZvBusinessValidation>(space->CreateObject(ZvFirmClassCLSID));
    TGUID linked = ZRLGuid::Null;
    int32_t mask = 0;
    // A field without roll information gives no class to choose from, so it is passed over and the
    // answer can stay false.
    if (!validation->GetFieldRollInfo(field->Code, linked, mask)) continue;
    auto desc = NewDesc(AID, AParentID, ctSpecial, field->fDisplayLabel);
    AddParam(desc.get(), u"ClassID", ZRLGuid::Pack(linked));
    AddParam(desc.get(), u"SecurityMask", IntToStr(mask));
    AddParam(desc.get(), u"TextField", u"Code");
    AddParam(desc.get(), u"DisplayField", u"Code");
    // The SQL takes the name as the class spells it, since the match above ignores case. For a
    // field Country_ID the two kinds read "A.Country_ID = {:VALUE}" and "A.Country_ID IN
    // ({:LIST})"; the alias A is fixed in the text.
    SetKindSQL(desc.get(), ckSingle, {Format(u"A.%s = {:VALUE}", {field->Name})});
    SetKindSQL(desc.get(), ckList, {Format(u"A.%s IN ({:LIST})", {field->Name})});
    IRef<IZvConditionLink> link = AddLink(ctSpecial, 0, std::move(desc));
    // Without a link nothing is entered, though the description already handed over stays in the
    // resolver's list.
    if (!link) continue;
    link->SetUsedKind(ckUnknown);
    IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver)->LinksAdd(link);
    made = true;
  }
  return made;
}

// AnAlias reaches the value links only, as their FakeUDFAlias parameter.
void TZvDynamicSQLCategorizationLinksForAliasMaker::Make(const UnicodeString& AnAlias) {
  IRef<IZvObjectSpace> space = IntfCast<IZvObjectSpaceKeeper>(fDynaminSQLRecolver)->GetObjectSpace();
  TStringList oids(dupAccept, false, true);
  IntfCast<IZvCategorizationClass>(space->GetBusinessClass(ZvCategorizationCLSID))->FillCategoryItemOIDs(&oids);
  for (int i = 0; i < oids.Count(); ++i) {
    IRef<IZvBusinessObject> object = space->CreateObject(ZvCategoryItemCLSID);
    // An error while loading is not caught here: it ends the loop, and the links of the items
    // before it stay in the resolver.
    object->Load(oids.Get(i), nullptr);
    TItem item{object->GetOID(), IntfCast<IZvCategoryItem>(object)};
    // Has to come before the first link, because the identifier becomes part of SQL text and of
    // link IDs. A text such as A1'0000001 has ten characters but fails on the apostrophe; the item
    // is logged and the loop goes on with the next one.
    if (!IsObjectID(item.OID)) {
      ZvErrorLog().LogException(EDynamicSQL(
          Format(u"Položka kategorizace \"%s\" nemá platný identifikátor, podmínky pro ni nevzniknou.", {item.OID})));
      continue;
    }
    MakeItemLink(item);
    const UnicodeString parent = kItemPrefix + item.OID;
    const UnicodeString valueID = kValuePrefix + item.OID;
    // Kind 0 reads a user-defined field, kind 1 tries that first and then a linked fixed field,
    // kinds 2 and 3 use the stored text. For another kind, or when no field is found, the item
    // keeps just its parent and change date links.
    switch (item.Data->GetKind()) {
      case 0: MakeUserFieldValueLink(item.Data->GetFieldName(), AnAlias, parent, valueID, item.Data->GetCaption()); break;
      case 1:
        if (!MakeUserFieldValueLink(item.Data->GetFieldName(), AnAlias, parent, valueID, item.Data->GetCaption()))
          MakeLinkedFieldValueLink(item.Data->GetFieldName(), parent, valueID);
        break;
      case 2:
      case 3: MakeStoredValueLink(item, AnAlias, parent); break;
      default: break;
    }
    MakeChangeDateLink(item, parent);
  }
}
