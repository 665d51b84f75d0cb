// The resolver's user-defined field conditions: the build steps for the
// main class and for the classes of row links, and the shapes of a field's
// condition by its kind of editing, which the link makers use as well.
#include <algorithm>

#include "iBusinessFields.h"
#include "iBusinessStructure.h"
#include "iDynamicSQLLinkMakerServices.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uBusObj.h"
#include "uDynamicSQLCategorizationLinksForAliasMaker.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uDynamicSQLConditionLinkWarehouse.h"
#include "uDynamicSQLResolver.h"
#include "uError.h"

namespace {

// The framework error that leaves a class without its user-field links.
constexpr int kErrClassUserFieldsUnavailable = 1711;

// Appends an entry without looking for one of the same name, so it suits a description still being
// filled. The Prepare methods mostly go through SetValues, which replaces the entry of that name.
void AddParam(TZvDynamicSQLConditionDesc* ADesc, const UnicodeString& AName, const UnicodeString& AValue) {
  ADesc->Params()->Add(ZvParamToString(AName, AValue));
}

// The text is split into lines and stored under one condition kind, so a description can hold
// several kinds side by side, as the roll shape does with single, list and null.
void SetKindSQL(TZvDynamicSQLConditionDesc* ADesc, TZvDynSQLConditionKind AKind, const UnicodeString& ASQL) {
  TStringList sql;
  sql.SetText(ASQL);
  ADesc->NewKindParams(AKind)->SetSQL(sql);
}

// Puts a semicolon before each item but the first: 5, 6 and 7 become "5;6;7", and an empty vector
// gives an empty string.
UnicodeString Joined(const std::vector<UnicodeString>& AItems) {
  UnicodeString r;
  for (size_t i = 0; i < AItems.size(); ++i) r += (i ? u";" : u"") + AItems[i];
  return r;
}

}  // namespace

void TZvDynamicSQLResolver::CreateUserDefinedRowConditionLinks(const IRef<IZvConditionLinkList>& mList) {
  if (!mList) return;
  for (int i = 0; i < mList->GetCount(); ++i) {
    IRef<IZvConditionLink> row = mList->GetItem(i);
    UnicodeString alias = row->GetParamValue(u"Alias");
    if (ZRLString::IsBlank(alias)) alias = u"Y";
    // The row link's ID becomes both the parent and the prefix of the field links' IDs, so two row
    // links of the same class still yield different IDs as long as their own IDs differ.
    CreateUserDefinedLinksForClass(ZRLGuid::Unpack(row->GetParamValue(u"CLASSID")), alias, row->GetID());
  }
}

void TZvDynamicSQLResolver::CreateUserDefinedConditionLinks() {
  TZvDynamicSQLDatasetDesc* main = GetMainDataset();
  TZvDynamicSQLAliasDesc* alias = main ? GetMainAliasForDataset(main) : nullptr;
  // A statement without a main data set or without a main alias gets no links here, and neither
  // does an alias whose class ID unpacks to null.
  if (!alias) return;
  const TGUID cls = ZRLGuid::Unpack(alias->CLSID);
  if (ZRLGuid::IsNull(cls)) return;
  CreateUserDefinedLinksForClass(cls, alias->Alias, UnicodeString());
}

// Works in two phases: links are first collected in a local list, then sorted and appended to
// FLinks. An error while collecting therefore leaves FLinks as it was, though descriptions made up
// to then stay in FAdditionalLinksDescs.
void TZvDynamicSQLResolver::CreateUserDefinedLinksForClass(const TGUID& AClassID, const UnicodeString& AAlias,
                                                           const UnicodeString& AParentID) {
  if (!fObjectSpace) return;
  try {
    IRef<IZvBusinessObject> dummy = fObjectSpace->GetDummyObject(AClassID);
    // The categorization keeps some of the firm's user fields for itself.
    TStringList excluded(dupIgnore, true, false);
    if (dummy && AClassID == ZvFirmClassCLSID) {
      IRef<IZvBusinessPersistence> persistence = Supports<IZvBusinessPersistence>(dummy);
      IRef<IZvObjectSpace> space = persistence ? persistence->GetObjectSpace() : nullptr;
      IRef<IZvBusinessClass> categorization = space ? space->GetBusinessClass(ZvCategorizationCLSID) : nullptr;
      if (IRef<IZvCategorizationClass> c = Supports<IZvCategorizationClass>(categorization))
        c->FillExcludedUserFieldCodes(&excluded);
    }
    IRef<IZvConditionLinkList> made = TZvConditionLinkList::New();
    if (dummy && dummy->CanGetUserDefinedFields()) {
      IRef<IZvBusinessPersistence> persistence = Supports<IZvBusinessPersistence>(dummy);
      // The dummy's own object space is preferred, and the resolver's serves only when the dummy
      // offers no persistence. If the space has no structure service, fields stays null and the
      // loop below does not run.
      IRef<IZvObjectSpace> space = persistence ? persistence->GetObjectSpace() : fObjectSpace;
      IRef<IZvUserDefinedStructureService> provider = Supports<IZvUserDefinedStructureService>(space);
      IRef<IInterface> got;
      if (provider) provider->GetStructure(AClassID, IZvFieldsStructure::IID, got);
      IRef<IZvFieldsStructure> fields = Supports<IZvFieldsStructure>(got);
      for (int32_t i = 0; fields && i < fields->GetCount(); ++i) {
        PZvBusinessFieldDescRecord f = fields->GetDesc(i);
        if (!ZvHasFieldKind(f->Kind, fkUseInDynSQL)) continue;
        // Excluded codes are compared as decimal text, the form IntToStr gives. For classes other
        // than the firm class the list is empty and nothing is skipped.
        if (excluded.IndexOf(IntToStr(f->Code)) >= 0) continue;
        IRef<IZvUserFieldDef2> def = Supports<IZvUserFieldDef2>(f->UserFieldDef2);
        ZRL_ASSERT(def);
        auto owned = std::make_unique<TZvDynamicSQLConditionDesc>();
        TZvDynamicSQLConditionDesc* desc = owned.get();
        // The resolver takes ownership before the link is made. The raw pointer stays good when
        // the vector grows, because only the unique_ptrs move, not the descriptions they hold.
        FAdditionalLinksDescs.push_back(std::move(owned));
        desc->ID = AParentID + f->Name;
        desc->DataSet = 0;
        desc->ParentID = AParentID;
        // A first value only: the roll and both enumeration shapes overwrite it with ctSpecial,
        // while the number and string shapes keep it.
        desc->DataType = ZvDataTypeToConditionDataType(f->DataType);
        desc->SpecialSubtype = 0;
        desc->Caption = f->fDisplayLabel;
        AddParam(desc, u"FakeUDFCLSID", ZRLGuid::Pack(AClassID));
        AddParam(desc, u"FakeUDFAlias", AAlias);
        AddParam(desc, u"FakeUDFFieldCode", IntToStr(f->Code));
        // This entry depends on the field's case-sensitive mark, whereas the plain IgnoreCase
        // entry after it is set for every field.
        if (!ZvHasFieldKind(f->Kind, fkUDFCaseSensitive)) AddParam(desc, u"FakeUDFIgnoreCase", u"True");
        AddParam(desc, u"IgnoreCase", u"True");
        if (f->ShowTime) AddParam(desc, u"IncludeTime", u"1");
        const int32_t method = def->GetEditMethod();
        AddParam(desc, u"FakeUDFEditMethod", IntToStr(method));
        AddParam(desc, u"FakeUDFFieldDBType", IntToStr(static_cast<int32_t>(def->GetFieldDBType())));
        // The first matching branch decides, so the order matters. An integer with any edit method
        // but emDefault, even emRoll, becomes an enumeration; with emDefault it falls through to
        // the number range. A string with emCheckListBox takes the key enumeration, but a memo
        // with it ends in the string shape.
        if ((f->DataType == dtString || f->DataType == dtMemo) && method == emRoll)
          PrepareUserDefinedLinkForRoll(desc, def, true);
        else if (f->DataType == dtInteger && method != emDefault)
          PrepareUserDefinedLinkForEnumeration(desc, def);
        else if (f->DataType == dtString && method == emCheckListBox)
          PrepareUserDefinedLinkForKeyEnumeration(desc, def);
        else if (f->DataType == dtInteger || f->DataType == dtFloat || f->DataType == dtDateTime)
          PrepareUserDefinedLinkForNumber(desc, def->GetFieldPrecision(), f->DataType == dtFloat);
        else
          PrepareUserDefinedLinkForString(desc);
        IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkWarehouse::CreateUDFLink(
            IRef<IZvDynamicSQLResolver>(this), desc, f->Name, fSelectionManager, fObjectSpace, fController,
            fAppContext, fDynSQL);
        // Cleared first so that the field's position is the only line of the description when the
        // list is sorted below.
        link->GetDescription()->Clear();
        link->GetDescription()->Add(IntToStr(f->PosIndex));
        made->Add(link);
      }
    }
    // Sorted by falling position and taken from the end: rising positions.
    made->Sort(TZvConditionLinkList::TZvConditionLinkComparer::New());
    // With positions 30, 20, 10 after the sort, FLinks receives 10, 20, 30. Deleting the last item
    // shifts no other index, and the link is already held by FLinks when it leaves the list.
    for (int i = made->GetCount() - 1; i >= 0; --i) {
      FLinks.push_back(made->GetItem(i));
      made->Delete(i);
    }
  } catch (const ZvError& e) {
    // Only this one code is swallowed; any other framework error goes on to the caller unchanged.
    if (e.ErrorCode() != kErrClassUserFieldsUnavailable) throw;
  }
}

void TZvDynamicSQLResolver::PrepareUserDefinedLinkForRoll(TZvDynamicSQLConditionDesc* ACondDesc,
                                                          const IRef<IZvUserFieldDef2>& AUserFieldDef2,
                                                          bool AWithNull) {
  ZRL_ASSERT(ACondDesc && AUserFieldDef2);
  ACondDesc->DataType = ctSpecial;
  ACondDesc->SpecialSubtype = 0;
  const UnicodeString enumeration = AUserFieldDef2->GetEnumeration();
  if (!ZRLString::IsBlank(enumeration)) {
    TStringList lines;
    lines.SetText(enumeration);
    // The enumeration text of a roll field holds parameter lines, which are all copied first so
    // that the settings below can override entries of the same name.
    ACondDesc->Params()->AddStrings(lines);
    // The presence of the name decides, not its value: "DynSQLSecurityMask=" beside
    // "SecurityMask=5" gives 0, since a mask that is empty or not a number is turned into 0. The
    // result is always stored under SecurityMask.
    const UnicodeString mask =
        lines.IndexOfName(u"DynSQLSecurityMask") >= 0 ? lines.Values(u"DynSQLSecurityMask") : lines.Values(u"SecurityMask");
    ACondDesc->Params()->SetValues(u"SecurityMask", IntToStr(StrToIntDef(Trim(mask), 0)));
  }
  const UnicodeString roll = AUserFieldDef2->GetFieldRollCLSID();
  // A null roll class leaves any CLASSID line copied from the enumeration in place; a blank text
  // field does the same for TextField.
  if (!ZRLGuid::IsNull(ZRLGuid::Unpack(roll))) ACondDesc->Params()->SetValues(u"CLASSID", roll);
  const UnicodeString text = AUserFieldDef2->GetTextField();
  if (!ZRLString::IsBlank(text)) ACondDesc->Params()->SetValues(u"TextField", text);
  SetKindSQL(ACondDesc, ckSingle, u"{:VALUE}");
  SetKindSQL(ACondDesc, ckList, u"{:LIST}");
  // The null kind is added on request only; the class build above always requests it.
  if (AWithNull) SetKindSQL(ACondDesc, ckNull, u"{:VALUE} IS NOT NULL");
}

void TZvDynamicSQLResolver::PrepareUserDefinedLinkForEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                                                 const IRef<IZvUserFieldDef2>& AUserFieldDef2) {
  ZRL_ASSERT(ACondDesc && AUserFieldDef2);
  ACondDesc->DataType = ctSpecial;
  ACondDesc->SpecialSubtype = 14;
  const UnicodeString enumeration = AUserFieldDef2->GetEnumeration();
  const int32_t first = AUserFieldDef2->GetFirstValue();
  TStringList lines;
  lines.SetText(enumeration);
  std::vector<UnicodeString> values, names;
  for (int i = 0; i < lines.Count(); ++i) {
    // Values count up from the field's first value, one per line: with first value 5 and lines A,
    // B, C, Values is "5;6;7" and Names is "A;B;C". Both lists must keep the same order and
    // length, as they are matched by position.
    values.push_back(IntToStr(first + i));
    names.push_back(lines.Get(i));
  }
  ACondDesc->Params()->SetValues(u"FakeUDFEnumSource", enumeration);
  ACondDesc->Params()->SetValues(u"Values", Joined(values));
  ACondDesc->Params()->SetValues(u"Names", Joined(names));
  ACondDesc->Params()->Add(Format(u"FirstValue=%d", {first}));
  SetKindSQL(ACondDesc, ckSingle, u"{:VALUE}");
}

// Expects lines of the form name=flag and offers only the names whose flag is exactly 1.
void TZvDynamicSQLResolver::PrepareUserDefinedLinkForKeyEnumeration(TZvDynamicSQLConditionDesc* ACondDesc,
                                                                    const IRef<IZvUserFieldDef2>& AUserFieldDef2) {
  ZRL_ASSERT(ACondDesc && AUserFieldDef2);
  ACondDesc->DataType = ctSpecial;
  ACondDesc->SpecialSubtype = 14;
  const UnicodeString enumeration = AUserFieldDef2->GetEnumeration();
  TStringList lines;
  lines.SetText(enumeration);
  std::vector<UnicodeString> values, names;
  for (int i = 0; i < lines.Count(); ++i) {
    if (lines.ValueFromIndex(i) != u"1") continue;
    names.push_back(lines.Names(i));
    // The value is the rank among the kept names, not the line number: A=1, B=0, C=1 gives Names
    // "A;C" and Values "1;2". The size is read before the push, hence the added 1.
    values.push_back(IntToStr(static_cast<int32_t>(values.size()) + 1));
  }
  ACondDesc->Params()->SetValues(u"FakeUDFKeyEnumSource", enumeration);
  ACondDesc->Params()->SetValues(u"Names", Joined(names));
  ACondDesc->Params()->SetValues(u"Values", Joined(values));
  SetKindSQL(ACondDesc, ckSingle, u"{:VALUE}");
}

void TZvDynamicSQLResolver::PrepareUserDefinedLinkForNumber(TZvDynamicSQLConditionDesc* ACondDesc,
                                                            int32_t ADecimalPlaces, bool AIsFloat) {
  ZRL_ASSERT(ACondDesc);
  SetKindSQL(ACondDesc, ckRange, u"{:LOW}{:HIGH}");
  // Integers and dates never get this entry, and a precision of -1 suppresses it for floats as
  // well; a float with precision 2 gets "DecimalPlaces=2".
  if (AIsFloat && ADecimalPlaces != -1) ACondDesc->Params()->Add(Format(u"DecimalPlaces=%d", {ADecimalPlaces}));
}

// The fallback shape for fields no other branch takes; it leaves the data type set by the caller
// untouched.
void TZvDynamicSQLResolver::PrepareUserDefinedLinkForString(TZvDynamicSQLConditionDesc* ACondDesc) {
  ZRL_ASSERT(ACondDesc);
  SetKindSQL(ACondDesc, ckSingle, u"{:VALUE}");
  ACondDesc->Params()->SetValues(u"ConvertWildChars", u"True");
}
