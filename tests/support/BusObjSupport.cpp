/*
 * Supplies business objects that keep their field values in memory, together with the monikers,
 * collection and SQL table that go with them. Field codes tie the parts together: the class
 * objects register each field under a code, and an object's Own set decides which codes are
 * answered from its Values map and which go to the base class. Links and Collections override
 * reference lookups by the same codes. The SQL definition covers the firm's data under the same
 * field names, so a firm can also be read from and written to a FIRMA table.
 */
#include "BusObjSupport.h"

#include "iDataProtection.h"
#include "uError.h"

// Registers one field through the public record, so a class needs one line for each. ACode is the
// key under which the buffer objects later find the value, so it must match the codes in Own.
void ZvTestRegisterField(const TZvBusinessObjectClass& C, const TGUID& AClassID, const char16_t* AName, int32_t ACode,
                         TZvDataType AType, int32_t ASize, TZvBusinessFieldKinds AKind, const char16_t* ACaption,
                         TGUID ALinked, int32_t APrecision) {
  TZvBusinessFieldDescRecord r;
  r.Name = AName;
  r.Code = ACode;
  r.DataType = AType;
  r.Size = ASize;
  r.Precision = APrecision;
  r.Kind = AKind;
  r.SetDisplayLabel(ACaption);
  r.CLSID = ALinked;
  C.RegisterFieldStructure(AClassID, r);
}

void TTestFirmClass::RegisterStructure(const TGUID& AClassID) const {
  TZvBusinessObjectClass::RegisterStructure(AClassID);
  ZvTestRegisterField(*this, AClassID, u"Name", 1, dtString, 20);
  ZvTestRegisterField(*this, AClassID, u"Code", 5, dtString, 10, ZvFieldKinds({fkPersistent}), u"Kód");
  // An amount as the firm's tables keep it: 15 digits, 2 of them decimals.
  ZvTestRegisterField(*this, AClassID, u"Amount", 3, dtFloat, 15, ZvFieldKinds({fkPersistent}), u"Částka", TGUID{}, 2);
  ZvTestRegisterField(*this, AClassID, u"Datum", 4, dtDateTime, -1, ZvFieldKinds({fkPersistent}), u"Datum");
  ZvTestRegisterField(*this, AClassID, u"Note", 6, dtMemo, -1, ZvFieldKinds({fkPersistent}), u"Poznámka");
  // A link to another firm, held as a ten-character ID. Code 7 has its own unset value in
  // DoGetFieldValue.
  ZvTestRegisterField(*this, AClassID, u"Firm_ID", 7, dtString, 10, ZvFieldKinds({fkPersistent, fkObjectLink}), u"Odkaz", kTestFirmClass);
  // Code 8 is missing from the firm's Own set, since the rows are reached through
  // ResolveCollectionReference and not as a buffered value.
  ZvTestRegisterField(*this, AClassID, u"Rows", 8, dtString, 10, ZvFieldKinds({fkObjectCollection, fkOwned}), u"", kTestRowClass);
  ZvTestRegisterField(*this, AClassID, u"Blob", 9, dtBlob, -1, 0);
}

void TTestRowClass::RegisterStructure(const TGUID& AClassID) const {
  TZvBusinessObjectClass::RegisterStructure(AClassID);
  // Code and Name have the same codes, 5 and 1, as in the firm class.
  ZvTestRegisterField(*this, AClassID, u"Code", 5, dtString, 10);
  ZvTestRegisterField(*this, AClassID, u"Name", 1, dtString, 20);
}

// Values pass as normalized strings, so the caller's parameter keeps its own data type. A field
// that was never set reads as an empty string, except code 7, which reads as ten zeros, the same
// text the FIRMA table stores for no link.
void TTestBufferObject::DoGetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (!Own.count(ACode)) return TZvCustomBusinessObject::DoGetFieldValue(ACode, AValue);
  auto it = Values.find(ACode);
  if (it == Values.end())
    AValue->SetAsNormalizedString(ACode == 7 ? UnicodeString(u"0000000000") : UnicodeString());
  else
    AValue->SetAsNormalizedString(it->second->GetAsNormalizedString());
}

void TTestBufferObject::DoSetFieldValue(int32_t ACode, TZvParameter* AValue) {
  if (!Own.count(ACode)) return TZvCustomBusinessObject::DoSetFieldValue(ACode, AValue);
  auto it = Values.find(ACode);
  // Writing the value already held ends here, before the protection check, so it succeeds even on
  // a protected field and is not counted in Writes. A field not yet set has nothing to compare
  // with, so its first write counts even if it is empty.
  if (it != Values.end() && it->second->GetAsNormalizedString() == AValue->GetAsNormalizedString()) return;
  // This must come before the map is touched: when it throws, the old value, Writes and the
  // updated state all stay as they were.
  CheckCanModifyField(ACode);
  // The buffer owns a clone, so the caller may change or free its parameter afterwards.
  Values[ACode].reset(AValue->Clone());
  ++Writes;
  SetUpdated();
}

void TTestBufferObject::CheckCanModifyField(int32_t ACode) {
  if (Protected.count(ACode)) throw ZvError::Create(1531, u"Položku nelze měnit", esSerious);
}

IRef<IZvBusinessMoniker> TTestBufferObject::ResolveReference(int32_t ACode) {
  auto it = Links.find(ACode);
  // An entry in the map wins even when it holds null; the base class is asked only for codes
  // without an entry.
  return it != Links.end() ? it->second : TZvCustomBusinessObject::ResolveReference(ACode);
}

IRef<IZvBusinessMonikerCollection> TTestBufferObject::ResolveCollectionReference(int32_t ACode) {
  auto it = Collections.find(ACode);
  return it != Collections.end() ? it->second : TZvCustomBusinessObject::ResolveCollectionReference(ACode);
}

const TTestFirmClass& TTestFirm::TheClass() {
  // Built at the first call and then shared by every firm, so the reference stays valid until the
  // program ends.
  static TTestFirmClass c;
  return c;
}

TTestFirm::TTestFirm(IRef<IZvApplicationContext> AContext) : TTestFirm(std::move(AContext), TheClass()) {}

TTestFirm::TTestFirm(IRef<IZvApplicationContext> AContext, const TTestFirmClass& AClass)
    : TTestBufferObject(kTestFirmClass, AClass, std::move(AContext)) {
  // These are the registered fields except Rows. Removing a code sends its reads and writes to the
  // base class.
  Own = {1, 3, 4, 5, 6, 7, 9};
}

// With a log set, the base load is skipped and AData is ignored. The line "#2 Load 0000000107"
// tells which object loaded which ID, and the name becomes "Firma 0000000107".
void TTestFirm::Load(const UnicodeString& AOID, const TZvParameters* AData) {
  // Without a log the firm loads as every business object does.
  if (!LoadLog) return TTestBufferObject::Load(AOID, AData);
  LoadLog->push_back(u"#" + IntToStr(Number) + u" Load " + AOID);
  LoadedOID = AOID;
  std::unique_ptr<TZvParameter> name(TZvParameter::CreateFromDataType(dtString, u"Name"));
  name->SetAsString(u"Firma " + AOID);
  // Stored directly and not through DoSetFieldValue, so loading neither counts as a write nor
  // marks the object updated, and a protected name does not stop it.
  Values[1] = std::move(name);
}

void TTestFirm::GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden, bool AIgnoreDataProtection) {
  // Only a read by the field name is refused, in any letter case, and callers that ask to ignore
  // protection pass through.
  if (ProtectName && !AIgnoreDataProtection && SameText(AValue->Name(), u"Name"))
    throw EDataProtection_CannotRead(u"Polo\u017eka Name je chr\u00e1n\u011bna");
  TTestBufferObject::GetFieldValueRec(AValue, AForbidden, AIgnoreDataProtection);
}

UnicodeString TTestFirm::GetDisplayName() {
  // Reads the buffer directly, so the display name is still available while ProtectName is on.
  auto it = Values.find(1);
  return it == Values.end() ? UnicodeString() : it->second->GetAsString();
}

bool TTestFlaggedFirm::GetUserFieldFlagDefinitions(TZvParameters* AFlags) {
  // The names are not in alphabetical order, so a list that was sorted can be told from one that
  // kept this order.
  for (const char16_t* n : {u"Zeta", u"Alfa", u"Beta"}) AFlags->NewFromDataType(dtList, n);
  return true;
}

const TTestRowClass& TTestRow::TheClass() {
  static TTestRowClass c;
  return c;
}

TTestRow::TTestRow(IRef<IZvApplicationContext> AContext)
    : TTestBufferObject(kTestRowClass, TheClass(), std::move(AContext)) {
  Own = {1, 5};
}

HRESULT TTestRow::ObjQueryInterface(const TGUID& iid, void** obj) {
  // The interfaces added here are tried first, and any other ID goes on to the base class. The
  // other query methods below follow the same pattern.
  if (ZvQueryOwnInterfaces<IZvDataRow, IZvNotPositionedDataRow>(this, iid, obj) == S_OK) return S_OK;
  return TTestBufferObject::ObjQueryInterface(iid, obj);
}

HRESULT TBoundMoniker::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvBusinessMoniker, IZvBusinessMonikerInternalServices>(this, iid, obj) == S_OK) return S_OK;
  return TZvBusinessMonikerStub::QueryInterface(iid, obj);
}

HRESULT TTestCollection::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvBusinessMonikerCollection>(this, iid, obj) == S_OK) return S_OK;
  return TInterfacedObject::QueryInterface(iid, obj);
}

// Stops at the first row that fails, whatever AValidateAll says, as that flag is only handed to
// the row. With row 0 valid, row 1 without an object and row 2 failing, AErrorIndex is 2. When all
// rows pass, the output arguments are left untouched.
bool TTestCollection::ValidateAll(bool AValidateAll, TStrings* AErrors, int32_t& AErrorIndex,
                                  TVec<TValidationRec>& AValidations) {
  for (int32_t i = 0; i < GetCount(); ++i) {
    IRef<IZvBusinessObject> row = Rows[i]->Object;
    if (!row || row->Validate(AValidateAll)) continue;
    row->GetValidateErrors(AErrors);
    AErrorIndex = i;
    AValidations = row->GetValidations();
    return false;
  }
  return true;
}

HRESULT TOwnedTestMoniker::QueryInterface(const TGUID& iid, void** obj) {
  if (ZvQueryOwnInterfaces<IZvBusinessMonikerRelease, IZvOwnedBusinessMoniker>(this, iid, obj) == S_OK) return S_OK;
  return TBoundMoniker::QueryInterface(iid, obj);
}

IRef<IZvBusinessMoniker> TTestMonikerMaker::CreateMoniker(TZvCOMObject* AOwner, int32_t, const TGUID& ACLSID, bool,
                                                          const UnicodeString& AName) {
  // Counts both kinds of moniker. Without an owner the moniker has no object and the name is not
  // used; with one it gets the name and the shared log.
  ++Made;
  if (!AOwner) return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(ACLSID, nullptr));
  return IRef<IZvBusinessMoniker>(MakeObj<TOwnedTestMoniker>(ACLSID, AName, Log));
}

void ZvTestDefineFirmTable(TTestSQLSession& ASQL) {
  // NOTE is a memo to the session (its declared type names it), of text
  // affinity to SQLite, so a long note is read whole and never as a number.
  ASQL.Exec(
      u"create table FIRMA(ID VARCHAR(10), OBJVERSION INTEGER, NAME VARCHAR(20), CODE VARCHAR(10),"
      u" DATUM DATETIME, FIRM_ID VARCHAR(10), AMOUNT NUMERIC(15, 2), NOTE MEMO TEXT);"
      u"insert into FIRMA values('0000000107', 3, 'Firma A', 'A', 45000, '0000000000', 0, '');");
  auto& d = ASQL.DefineClass(kTestFirmClass);
  // The aliases give the columns the names under which the fields are registered.
  d.CmdSelect =
      u"select ID, OBJVERSION as ObjVersion, NAME as Name, CODE as Code, DATUM as Datum, FIRM_ID as Firm_ID,"
      u" AMOUNT as Amount, NOTE as Note from FIRMA where ID = :ID";
  d.CmdInsert =
      u"insert into FIRMA(ID, OBJVERSION, NAME, CODE, DATUM, FIRM_ID, AMOUNT, NOTE)"
      u" values(:OBJID, :ObjVersion + 1, :Name, :Code, :Datum, :Firm_ID, :Amount, :Note)";
  // The version in the where clause guards against overwriting a newer row: the row inserted above
  // goes from 3 to 4, and a second update still carrying 3 then matches nothing.
  d.CmdUpdate =
      u"update FIRMA set NAME = :Name, CODE = :Code, DATUM = :Datum, FIRM_ID = :Firm_ID,"
      u" AMOUNT = :Amount, NOTE = :Note,"
      u" OBJVERSION = :ObjVersion + 1 where ID = :OBJID and OBJVERSION = :ObjVersion";
  // The delete takes its version as :VER and its key as :ID, unlike the update, which uses
  // :ObjVersion and :OBJID.
  d.CmdDelete = u"delete from FIRMA where ID = :ID and OBJVERSION = :VER";
  d.CmdAllIDs = u"select count(*) from FIRMA";
}
