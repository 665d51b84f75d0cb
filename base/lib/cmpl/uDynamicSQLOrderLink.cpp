/*
 * Keeps the choice made for one sort key, its direction and rank, beside a borrowed description
 * that supplies the ID, label and SQL. Both storage forms meet in the parameter list: the string
 * form is written from one and read back through one. Changes of kind go through SetUsedKind,
 * which also drops the temporary field name when a used key is switched off.
 */
#include "uDynamicSQLOrderLink.h"

#include <memory>

#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDBFunc.h"
#include "uDynamicSQLDescriptors.h"
#include "uParams.h"

TZvOrderLink::TZvOrderLink(TZvDynamicSQLKeyDesc* AKey) : fDescriptor(AKey) {}

TZvOrderLink::~TZvOrderLink() { Dispose(); }

HRESULT TZvOrderLink::QueryInterface(const TGUID& iid, void** obj) {
  if (iid == IZvOrderLink::IID) {
    *obj = static_cast<IZvOrderLink*>(this);
    _AddRef();
    return S_OK;
  }
  if (iid == IZvDisposable::IID) {
    *obj = static_cast<IZvDisposable*>(this);
    _AddRef();
    return S_OK;
  }
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

void TZvOrderLink::SaveToParam(TZvParameter* AParam) {
  AParam->Clear();
  AParam->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(static_cast<int32_t>(FUsedKind));
  AParam->NewFromDataType(dtInteger, u"Order")->SetAsInteger(fOrder);
}

// A missing member reads as okNone or as rank 0, whereas a new link starts with rank -1.
void TZvOrderLink::LoadFromParam(TZvParameter* AParam) {
  SetUsedKind(static_cast<TZvOrderKind>(AParam->ParamAsInteger(u"UsedKind", okNone)));
  SetOrder(AParam->ParamAsInteger(u"Order", 0));
}

void TZvOrderLink::SaveToString(UnicodeString& AString) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtList, UnicodeString()));
  SaveToParam(p.get());
  AString = GetID() + u";";
  // The order of the names fixes the field order LoadFromString expects: ID "K", kind 1 and rank 2
  // give "K;1;2;".
  for (const char16_t* name : {u"UsedKind", u"Order"})
    if (TZvParameter* m = p->ParamByName(name)) AString += IntToStr(m->GetAsInteger()) + u";";
}

void TZvOrderLink::LoadFromString(const UnicodeString& AString) {
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtList, UnicodeString()));
  UnicodeString rest = AString;
  ZvToken(rest, u";");
  // Both numbers are parsed before the link is touched, so a conversion that throws leaves its
  // kind and rank as they were.
  const int32_t kind = StrToInt(ZvToken(rest, u";"));
  const int32_t order = StrToInt(ZvToken(rest, u";"));
  p->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(kind);
  p->NewFromDataType(dtInteger, u"Order")->SetAsInteger(order);
  LoadFromParam(p.get());
}

void TZvOrderLink::Clear() {
  SetUsedKind(okNone);
  SetOrder(0);
}

void TZvOrderLink::Assign(const IRef<IZvOrderLink>& ALink) {
  SetUsedKind(ALink->GetUsedKind());
  SetOrder(ALink->GetOrder());
}

void TZvOrderLink::SetUsedKind(TZvOrderKind Value) {
  if (Value == FUsedKind) return;
  FUsedKind = Value;
  if (Value == okNone) fTemporarySortFieldName.clear();
}

UnicodeString TZvOrderLink::GetID() { return fDescriptor->ID; }
int32_t TZvOrderLink::GetDataSetIndex() { return fDescriptor->DataSet; }
UnicodeString TZvOrderLink::GetCaption() { return fDescriptor->DisplayLabel; }
UnicodeString TZvOrderLink::GetSQL() { return fDescriptor->SQL; }
bool TZvOrderLink::GetHidden() { return fDescriptor->Hidden; }

void TZvOrderLink::SetTemporarySortFieldName(const UnicodeString& Value) {
  ZRL_ASSERT(fTemporarySortFieldName.empty());
  fTemporarySortFieldName = Value;
}

// The mark added at the end gives the last column its direction. "A.X {DIR}, A.Y" ascending
// becomes "A.X ASC, A.Y ASC" on SQL Server, which has no NULLS FIRST syntax, and "A.X ASC NULLS
// FIRST, A.Y ASC NULLS FIRST" elsewhere.
UnicodeString TZvOrderLink::GetFinalSQL(TZvOrderKind AOrderKind) {
  const bool ascending = AOrderKind == okAscending;
  const UnicodeString direction = ZvGetActualDatabaseType() == dbMSSQL ? (ascending ? u"ASC" : u"DESC")
                                                                       : (ascending ? u"ASC NULLS FIRST" : u"DESC NULLS LAST");
  return ZRLString::SearchReplace(GetSQL() + u" {DIR}", u"{DIR}", direction, srAll);
}
