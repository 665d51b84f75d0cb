/*
 * Streams a roll descriptor and maintains the records that depend on it: a dynamic SQL, a program
 * point and the relation between them. The stream carries no field names, so ReadData and
 * WriteData must go through the fields in the same order. Flush stores the descriptor first and
 * the dependents after it, while Delete removes the dependents first. uDefRollObjInitialization
 * registers the class for persistence.
 */
#include "uDefRollObj.h"

#include "StringList.h"
#include "SysUtils.h"
#include "TypInfo.h"
#include "uDynamicSQLDescriptors.h"
#include "Filer.h"
#include "uError.h"

namespace {

// The packed forms of these two ids are written into the Code and Name conditions as their
// templates. Changing an id would leave conditions stored earlier with the old one.
constexpr TGUID kCodeTemplate{0x5A1C0DE1, 0x7C3B, 0x4E0A, {0x9D, 0x21, 0x6B, 0x43, 0x0C, 0x11, 0xD0, 0x01}};
constexpr TGUID kNameTemplate{0x5A1C0DE2, 0x7C3B, 0x4E0A, {0x9D, 0x21, 0x6B, 0x43, 0x0C, 0x11, 0xD0, 0x02}};

// A stored GUID: its packed text must be exactly that, or the stream is
// not one of ours.
TGUID ReadPackedGuid(TZvReader& AReader) {
  UnicodeString s = AReader.ReadString();
  if (s.size() != 26) throw EReadError(u"Neplatný identifikátor v uloženém číselníku: " + s);
  return ZRLGuid::Unpack(s);
}

void SetLines(TStrings* ALines, std::initializer_list<UnicodeString> AValues) {
  for (const UnicodeString& v : AValues) ALines->Add(v);
}

}  // namespace

UnicodeString ZvDefRollCodeTemplate() { return ZRLGuid::Pack(kCodeTemplate); }
UnicodeString ZvDefRollNameTemplate() { return ZRLGuid::Pack(kNameTemplate); }

void TZvDefRollDescriptor::ClearData() {
  TZvPersistCustomDescriptor::ClearData();
  System = HideSystemFields = false;
  for (UnicodeString* s : {&BOName, &BOUserName, &DynSQLName, &SiteUserDescription, &RollUserName, &SiteUserName,
                           &ProgPointName, &RollName, &SiteName, &SiteDefaultPage, &SiteDefaultPath,
                           &BOWebAPICollectionName})
    s->clear();
  SiteDefaultPosition = 0;
  BOCLSID = SiteCLSID = ProgPointID = DynSQLID = BitmapID = TGUID();
}

void TZvDefRollDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  RollName = Reader.ReadString();
  RollUserName = Reader.ReadString();
  BOName = Reader.ReadString();
  BOUserName = Reader.ReadString();
  BOCLSID = ReadPackedGuid(Reader);
  SiteName = Reader.ReadString();
  SiteUserName = Reader.ReadString();
  SiteUserDescription = Reader.ReadString();
  SiteDefaultPage = Reader.ReadString();
  SiteDefaultPosition = Reader.ReadInteger();
  SiteCLSID = ReadPackedGuid(Reader);
  DynSQLName = Reader.ReadString();
  DynSQLID = ReadPackedGuid(Reader);
  ProgPointName = Reader.ReadString();
  ProgPointID = ReadPackedGuid(Reader);
  System = Reader.ReadBoolean();
  BitmapID = ReadPackedGuid(Reader);
  // Later fields sit at the end and are read only from streams new enough to have them. A version
  // 2 stream gives HideSystemFields, while the path and the collection name become empty. The
  // version test must come first, or an older stream would be read past its last field.
  HideSystemFields = fReadVersion >= 2 && Reader.ReadBoolean();
  SiteDefaultPath = fReadVersion >= 3 ? Reader.ReadString() : UnicodeString();
  BOWebAPICollectionName = fReadVersion >= 4 ? Reader.ReadString() : UnicodeString();
}

// Writes the full layout, the one ReadData expects from version 4 on. A new field belongs at the
// end of both methods, with its own version test in ReadData.
void TZvDefRollDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteString(RollName);
  Writer.WriteString(RollUserName);
  Writer.WriteString(BOName);
  Writer.WriteString(BOUserName);
  Writer.WriteString(BOCLSIDPacked());
  Writer.WriteString(SiteName);
  Writer.WriteString(SiteUserName);
  Writer.WriteString(SiteUserDescription);
  Writer.WriteString(SiteDefaultPage);
  Writer.WriteInteger(SiteDefaultPosition);
  Writer.WriteString(SiteCLSIDPacked());
  Writer.WriteString(DynSQLName);
  Writer.WriteString(DynSQLIDPacked());
  Writer.WriteString(ProgPointName);
  Writer.WriteString(ProgPointIDPacked());
  Writer.WriteBoolean(System);
  Writer.WriteString(BitmapIDPacked());
  Writer.WriteBoolean(HideSystemFields);
  Writer.WriteString(SiteDefaultPath);
  Writer.WriteString(BOWebAPICollectionName);
}

void TZvDefRollDescriptor::Flush() {
  TZvPersistCustomDescriptor::Flush();
  FlushDependents();
}

// A null DynSQLID skips the dynamic SQL and a null ProgPointID skips the program point. The
// relation comes last because it refers to both by their ids.
void TZvDefRollDescriptor::FlushDependents() {
  const bool hasSQL = !ZRLGuid::IsNull(DynSQLID), hasPoint = !ZRLGuid::IsNull(ProgPointID);
  if (hasSQL) {
    auto it = TZvDynamicSQLIterator::Create(AppContext());
    TZvDynamicSQLDescriptor* d = it->NewSQL(DynSQLID);
    d->Name = DynSQLName;
    d->System = System;
    CompleteDynamicSQL(*d);
    d->Flush();
  }
  if (hasPoint) {
    auto it = TZvProgPointIterator::Create(AppContext());
    TZvProgPointDescriptor* p = it->NewProgPoint(ProgPointID);
    p->Name = ProgPointName;
    p->System = System;
    p->Flush();
  }
  if (hasSQL) {
    auto it = TZvProgPointRelationsIterator::Create(AppContext(), ProgPointID);
    TZvCustomProgPointRelationDescriptor* r = it->NewRelation(DynSQLID);
    r->System = System;
    r->Flush();
  }
}

// Adds only what is missing: each data set, condition and key is looked up first, and one already
// present is left as it is. A later change of RollUserName therefore does not reach the label of
// an existing MAIN.
void TZvDefRollDescriptor::CompleteDynamicSQL(TZvDynamicSQLDescriptor& D) {
  const UnicodeString cls = BOCLSIDPacked();
  // The class goes into SQL and condition texts only as this packed form.
  ZRL_ASSERT(cls.size() == 26);
  if (!D.DataSetByName(u"MAIN")) {
    TZvDynamicSQLDatasetDesc* ds = D.NewDataSet();
    ds->Name = u"MAIN";
    ds->SQL = SZvDefRollMainSQL;
    ds->DisplayLabel = RollUserName;
    // The conditions and keys below name this alias, as in A.Code, so it must stay A.
    TZvDynamicSQLAliasDesc* a = ds->NewAlias();
    a->Alias = u"A";
    a->CLSID = cls;
  }
  // Answers null when the condition exists already, so callers fill in only one they have just
  // made.
  auto condition = [&](const UnicodeString& AID, const UnicodeString& ATemplate) -> TZvDynamicSQLConditionDesc* {
    if (D.GetCondition(AID)) return nullptr;
    TZvDynamicSQLConditionDesc* c = D.NewCondition();
    c->ID = AID;
    c->DataSet = 0;
    c->Alias = u"A";
    c->Template = ATemplate;
    return c;
  };
  if (auto* c = condition(u"ID", SZvDefRollIDTemplate)) SetLines(c->Params(), {u"CLASSID=" + cls});
  condition(u"Code", ZvDefRollCodeTemplate());
  condition(u"Name", ZvDefRollNameTemplate());
  condition(u"Hidden", SZvDefRollHiddenTemplate);
  // This condition has no template, so its type, parameters and SQL are spelled out here. It is
  // marked hidden and always used, with the packed class as its single quoted value, which the SQL
  // compares with the alias's CLSID.
  if (auto* c = condition(u"CLSID", u"")) {
    c->Caption = u"Třída objektu";
    c->DataType = ctSpecial;
    c->SpecialSubtype = 1;
    SetLines(c->Params(), {u"Hidden=True", u"AlwaysUsed=True", u"NeverShow=True", u"Names=CLSID",
                           Format(u"Values='%s'", {cls})});
    SetLines(c->NewKindParams(ckSingle)->SQL(), {u"{ALIAS}.CLSID = {:VALUE}"});
  }
  struct {
    const char16_t *ID, *SQL, *Label;
  } const keys[] = {{u"Code", u"A.Code", u"Kód"}, {u"Name", u"A.Name", u"Název"}};
  for (const auto& k : keys) {
    // Keys are looked up by id within data set 0, the same one they are created for.
    if (D.GetKey(k.ID, 0)) continue;
    TZvDynamicSQLKeyDesc* key = D.NewKey();
    key->ID = k.ID;
    key->SQL = k.SQL;
    key->DataSet = 0;
    key->DisplayLabel = k.Label;
  }
}

bool TZvDefRollDescriptor::Delete() {
  // The descriptor's own id is taken before anything is deleted and is used only in the last step.
  // If deleting a dependent throws, the descriptor itself has not been deleted yet.
  const TGUID id = GetSQLID();
  if (!ZRLGuid::IsNull(ProgPointID)) {
    auto points = TZvProgPointIterator::Create(AppContext());
    // Relations are opened only for a program point that is listed, and the relation goes before
    // its point.
    if (points->Names().IndexOf(ProgPointIDPacked()) >= 0) {
      auto relations = TZvProgPointRelationsIterator::Create(AppContext(), ProgPointID);
      relations->DeleteRelation(DynSQLID);
    }
    points->DeleteProgPoint(ProgPointID);
  }
  if (!ZRLGuid::IsNull(DynSQLID)) TZvDynamicSQLIterator::Create(AppContext())->DeleteSQL(DynSQLID);
  return TZvPersistCustomDescriptor::Delete(id);
}

namespace {
bool gDefRollRegistered = false;
}

void uDefRollObjInitialization() {
  // Repeated calls do nothing, so the class is registered once.
  if (gDefRollRegistered) return;
  gDefRollRegistered = true;
  ZvRegisterPersistentClass(ZvDefRollDescriptorClassID,
                            TZvClassBuilder<TZvDefRollDescriptor>(u"TZvDefRollDescriptor",
                                                                  ZvClassInfo<TZvPersistCustomDescriptor>())
                                .Info());
}

// The registration stays in place and the flag stays set, so initialising again after this does
// not register anew.
void uDefRollObjFinalization() {}
