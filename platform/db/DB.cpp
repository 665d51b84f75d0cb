/*
 * Implements the field layer of a data set: definitions create field objects, and field objects
 * convert typed values to and from the native bytes of the current record. A read goes from a
 * typed getter through GetData to the data set, and a write goes from a typed setter through its
 * checks to SetData; blob fields use a stream from the data set instead. Field lists and object
 * fields hold the order and nesting, and each field points back to its data set. Changes to that
 * structure need a closed data set and end in ReshapeFields or a field list event, so that
 * dependants can follow.
 */
#include "DB.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

#include "DateUtils.h"
#include "Encoding.h"
#include "FloatFormat.h"
#include "MaskUtils.h"
#include "TypInfo.h"

using namespace DBConsts;

namespace {
// The integer form of a day's milliseconds, 24 * 60 * 60 * 1000, used where whole timestamps are
// compared and split.
constexpr int32_t kMSecsPerDay = 86400000;
}

// ---------------------------------------------------------------------------
// Errors and helpers

void DatabaseError(const UnicodeString& Message, TComponent* Component) {
  // Both paths throw, so callers may treat a call as the end of their own path and need no return
  // after it.
  if (Component && !Component->Name().empty()) throw EDatabaseError(Component->Name() + u": " + Message);
  throw EDatabaseError(Message);
}

void DatabaseErrorFmt(StringView Message, TVarRecs Args, TComponent* Component) {
  DatabaseError(Format(Message, Args), Component);
}

// The enum value is the index into the table, so the names must stay in the order of TFieldType,
// with one entry for each type.
UnicodeString FieldTypeName(TFieldType t) {
  static const char16_t* const names[] = {
      u"Unknown", u"String", u"SmallInt", u"Integer", u"Word", u"Boolean", u"Float", u"Currency", u"BCD", u"Date",
      u"Time", u"DateTime", u"Bytes", u"VarBytes", u"AutoInc", u"Blob", u"Memo", u"Graphic", u"FmtMemo",
      u"ParadoxOle", u"dBaseOle", u"TypedBinary", u"Cursor", u"FixedChar", u"WideString", u"LargeInt", u"ADT",
      u"Array", u"Reference", u"DataSet", u"OraBlob", u"OraClob", u"Variant", u"Interface", u"IDispatch", u"Guid",
      u"TimeStamp", u"FMTBcd", u"FixedWideChar", u"WideMemo", u"OraTimeStamp", u"OraInterval", u"LongWord",
      u"ShortInt", u"Byte", u"Extended", u"Connection", u"Params", u"Stream", u"TimeStampOffset", u"Object",
      u"Single"};
  return names[t];
}

// Splits a date value into a day number and the milliseconds within the day. The time comes from
// the absolute fraction: -1.25 gives the day before DateDelta and 21600000 ms, which is 06:00.
TTimeStamp DateTimeToTimeStamp(TDateTime v) {
  TTimeStamp ts;
  double days = std::trunc(v);
  ts.Time = static_cast<int32_t>(std::llround(std::fabs(v - days) * MSecsPerDay));
  ts.Date = DateDelta + static_cast<int32_t>(days);
  // A value such as 1.9999999999 rounds to 86400000 ms, which is no valid time of day; it becomes
  // 0 ms of the next day, or of the day before for a negative value.
  if (ts.Time >= kMSecsPerDay) {  // rounding reached midnight
    ts.Time -= kMSecsPerDay;
    ts.Date += v < 0 ? -1 : 1;
  }
  return ts;
}

TDateTime TimeStampToDateTime(const TTimeStamp& ts) {
  double days = static_cast<double>(ts.Date - DateDelta);
  double t = static_cast<double>(ts.Time) / kMSecsPerDay;
  // Before day zero the time still counts away from zero, so it is subtracted: day -1 with
  // 21600000 ms gives -1.25, as DateTimeToTimeStamp took it apart.
  return days < 0 ? days - t : days + t;
}

// Cuts one name out of a list separated by ";" and moves Pos behind the separator. Pos counts from
// 1: with "ID; Name" the first call returns "ID" and sets Pos to 4, the second returns "Name" and
// sets it to 9, past the end, which tells the caller to stop.
UnicodeString ExtractFieldName(StringView Fields, int& Pos) {
  int i = Pos;
  const int n = static_cast<int>(Fields.size());
  while (i <= n && Fields[static_cast<size_t>(i - 1)] != u';') ++i;
  UnicodeString r = Trim(Fields.substr(static_cast<size_t>(Pos - 1), static_cast<size_t>(i - Pos)));
  if (i <= n && Fields[static_cast<size_t>(i - 1)] == u';') ++i;
  Pos = i;
  return r;
}

// ---------------------------------------------------------------------------
// Field definitions

TFieldDef::TFieldDef(TCollection* Owner) : TCollectionItem(Owner) {}
TFieldDef::~TFieldDef() = default;

// Asks without creating the child list, which ChildDefs would do.
bool TFieldDef::HasChildDefs() const { return FChildDefs && FChildDefs->Count() > 0; }

// Creates the child list on first use. It inherits the data set of the collection this definition
// is in, and its FParentDef link is what lets a change deep down find its way to the top list.
TFieldDefs* TFieldDef::ChildDefs() {
  if (!FChildDefs) {
    auto* parent = static_cast<TFieldDefs*>(Collection());
    FChildDefs = std::make_unique<TFieldDefs>(this, parent ? parent->DataSet() : nullptr);
    FChildDefs->FParentDef = this;
  }
  return FChildDefs.get();
}

TFieldDef* TFieldDef::ParentDef() const {
  auto* c = static_cast<TFieldDefs*>(Collection());
  return c ? c->ParentDef() : nullptr;
}

// Builds the field object for this definition and, for object fields, its sub-fields by recursion.
// FieldName replaces the definition's own name when it is not empty. A data type without a field
// class raises an error before anything is created.
TField* TFieldDef::CreateField(TComponent* Owner, TObjectField* ParentField, const UnicodeString& FieldName) {
  TFieldFactory make = DefaultFieldClass(FDataType);
  if (!make) DatabaseErrorFmt(SUnknownFieldType, {FName});
  TField* f = make(Owner);
  try {
    f->SetFieldName(FieldName.empty() ? FName : FieldName);
    // The test asks the new field for its type, not the definition. Types outside this list, such
    // as ftBCD, keep the size their constructor gave them.
    if (f->DataType() == ftString || f->DataType() == ftWideString || f->DataType() == ftFixedChar ||
        f->DataType() == ftBytes || f->DataType() == ftVarBytes || f->IsBlob() || f->DataType() == ftGuid)
      f->SetSize(FSize);
    // A precision of 0 means none was given, and the field keeps its default.
    if (auto* fl = dynamic_cast<TFloatField*>(f); fl && FPrecision > 0) fl->SetPrecision(FPrecision);
    f->SetRequired(Required());
    if (FAttributes.Contains(faReadonly)) f->SetReadOnly(true);
    // A sub-field gets its data set from the object field it joins; SetDataSet would refuse to
    // place it directly.
    if (ParentField) {
      f->SetParentField(ParentField);
    } else {
      auto* defs = static_cast<TFieldDefs*>(Collection());
      f->SetDataSet(defs ? defs->DataSet() : nullptr);
    }
    // The object field has joined its data set or parent by now, so the children attached to it
    // take over the right data set. A ftDataSet field gets no sub-fields, as its columns belong to
    // the nested data set.
    if (auto* o = dynamic_cast<TObjectField*>(f); o && HasChildDefs() && f->DataType() != ftDataSet)
      for (int i = 0; i < FChildDefs->Count(); ++i) {
        TFieldDef* c = FChildDefs->Items(i);
        if (c->DataType() == ftUnknown || c->Attributes().Contains(faHiddenCol) || !DefaultFieldClass(c->DataType()))
          continue;
        c->CreateField(Owner, o);
      }
  } catch (...) {
    // Deleting an object field also frees the sub-fields made so far and takes them off the data
    // set's lists, so a failure leaves no half-built fields behind.
    delete f;
    throw;
  }
  return f;
}

void TFieldDef::Assign(TPersistent* Source) {
  if (auto* s = dynamic_cast<TFieldDef*>(Source)) {
    FName = s->FName;
    FDataType = s->FDataType;
    FSize = s->FSize;
    FPrecision = s->FPrecision;
    FAttributes = s->FAttributes;
    FInternalCalcField = s->FInternalCalcField;
    // Children are copied into this definition's own list. A source without children empties an
    // existing list here but does not create one.
    if (s->HasChildDefs())
      ChildDefs()->Assign(s->FChildDefs.get());
    else if (FChildDefs)
      FChildDefs->Clear();
    return;
  }
  TCollectionItem::Assign(Source);
}

TFieldDefs::TFieldDefs(TPersistent* AOwner, TDataSet* ADataSet)
    : TOwnedCollection(AOwner, &CollectionItemClassOf<TFieldDef>), FDataSet(ADataSet) {}

// Adds a complete definition in one step. A missing or already used name, compared without regard
// to case, raises an error before the collection is touched.
TFieldDef* TFieldDefs::Add(const UnicodeString& Name, TFieldType DataType, int Size, bool Required) {
  if (Name.empty()) DatabaseError(u"Field name missing", FDataSet);
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(SDuplicateFieldName, {Name}, FDataSet);
  // The update bracket joins the changes below into one notification. It has to be closed on the
  // error path too, or the collection would stay locked and send no more notifications.
  BeginUpdate();
  TFieldDef* d;
  try {
    d = AddFieldDef();
    d->SetName(Name);
    d->SetDataType(DataType);
    d->SetSize(Size);
    d->SetRequired(Required);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
  return d;
}

int TFieldDefs::IndexOf(StringView Name) const {
  for (int i = 0; i < Count(); ++i)
    if (AnsiSameText(Items(i)->Name(), Name)) return i;
  return -1;
}

TFieldDef* TFieldDefs::Find(StringView Name) const {
  int i = IndexOf(Name);
  if (i < 0) DatabaseErrorFmt(SFieldNotFound, {UnicodeString(Name)}, FDataSet);
  return Items(i);
}

void TFieldDefs::Update() {
  if (FDataSet) FDataSet->InitFieldDefs();
}

// The collection calls this on a change. From a child list the loop climbs through FParentDef to
// the top list, because the data set's flat list covers nested definitions as well.
void TFieldDefs::Update(TCollectionItem*) {
  // Any change makes the flat list stale.
  for (TFieldDefs* d = this; d; d = d->FParentDef ? static_cast<TFieldDefs*>(d->FParentDef->Collection()) : nullptr)
    if (d->FDataSet && !d->FParentDef) d->FDataSet->FFieldDefListValid = false;
  if (FDataSet) FDataSet->FFieldDefListValid = false;
}

// ---------------------------------------------------------------------------
// Fields

TField::TField(TComponent* AOwner) : TComponent(AOwner) {}

// An open data set works with its fields, so it is closed before one disappears. An exception must
// not leave a destructor, hence the hand-over to the application.
TField::~TField() {
  if (FDataSet) {
    try {
      FDataSet->Close();
    } catch (...) {
      ApplicationHandleException(this);
    }
    // FDataSet is tested again because closing may have detached the field. Remove clears it for a
    // field it finds and marks the list stale itself; the next line covers a field the list did
    // not hold.
    if (FDataSet) FDataSet->FFields->Remove(this);
    if (FDataSet) FDataSet->FFieldListValid = false;
  }
  if (FParentField) std::erase(FParentField->FFields->FList, this);
}

// Moves a field with all its sub-fields to another data set, or out of any with null. Both data
// sets must be closed. A sub-field cannot be moved alone; null only detaches it from its object
// field.
void TField::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  if (FParentField) {
    // A sub-field belongs where its object field belongs.
    if (ADataSet) DatabaseErrorFmt(SFieldIsSubField, {DisplayName()}, ADataSet);
    SetParentField(nullptr);
    return;
  }
  if (FDataSet) {
    FDataSet->CheckInactive();
    // Remove sets this field's FDataSet to null, so the old data set is kept aside for the reshape
    // after it.
    TDataSet* old = FDataSet;
    FDataSet->FFields->Remove(this);
    old->ReshapeFields();
  }
  if (ADataSet) {
    ADataSet->CheckInactive();
    ADataSet->FFields->Add(this);
  }
  // The sub-fields follow their object field.
  std::function<void(TField*)> follow = [&](TField* F) {
    if (auto* o = dynamic_cast<TObjectField*>(F))
      for (TField* c : o->FFields->FList) {
        c->FDataSet = ADataSet;
        follow(c);
      }
  };
  // Runs before the reshape, which must find the sub-fields pointing to the same data set as their
  // object field, at every depth.
  follow(this);
  if (ADataSet) ADataSet->ReshapeFields();
}

// Puts the parents' names in front, separated by dots: "City" in "Addr" is "Addr.City". An element
// of an array skips the array's own name, so "Lines[0]" in the array "Lines" of "Addr" is
// "Addr.Lines[0]".
UnicodeString TField::FullName() const {
  if (!FParentField) return FFieldName;
  if (FParentField->DataType() == ftArray) {
    TObjectField* above = FParentField->ParentField();
    return above ? above->FullName() + u"." + FFieldName : FFieldName;
  }
  return FParentField->FullName() + u"." + FFieldName;
}

// Moves the field under another object field, or with null back to the top level. The lists are
// changed directly and not through Add and Remove, so that no event goes out while the move is
// half done.
void TField::SetParentField(TObjectField* Value) {
  if (Value == FParentField) return;
  // Climbs from the new parent to the top. Meeting this field on the way would make a ring, in
  // which the recursive walks over parents and sub-fields would never end.
  for (TField* p = Value; p; p = p->FParentField)
    if (p == this) DatabaseErrorFmt(SCircularParentField, {DisplayName()}, FDataSet);
  if (FDataSet) FDataSet->CheckInactive();
  if (Value && Value->FDataSet) Value->FDataSet->CheckInactive();
  TDataSet* old = FDataSet;
  if (FParentField)
    std::erase(FParentField->FFields->FList, this);
  else if (FDataSet)
    std::erase(FDataSet->FFields->FList, this);
  FParentField = Value;
  TDataSet* now = Value ? Value->FDataSet : nullptr;
  if (Value) Value->FFields->FList.push_back(this);
  else if (old)
    old->FFields->FList.push_back(this);
  // Without a new parent the field stays in its former data set as a top-level field.
  if (!Value) now = old;
  std::function<void(TField*)> follow = [&](TField* F) {
    F->FDataSet = now;
    if (auto* o = dynamic_cast<TObjectField*>(F))
      for (TField* c : o->FFields->FList) follow(c);
  };
  follow(this);
  // When the move stays within one data set, that set is reshaped only once.
  if (old && old != now) old->ReshapeFields();
  if (now) now->ReshapeFields();
}

void TField::SetFieldName(const UnicodeString& v) {
  // A change of case alone, such as "id" to "ID", skips the search, which ignores case and would
  // report the field as its own duplicate.
  if (!SameText(v, FFieldName)) {
    if (FParentField ? FParentField->FFields->FindField(v) != nullptr : FDataSet && FDataSet->FFields->FindField(v))
      DatabaseErrorFmt(SDuplicateFieldName, {v}, FDataSet);
  }
  FFieldName = v;
}

void TField::SetFieldKind(TFieldKind v) {
  if (FDataSet) FDataSet->CheckInactive();
  FFieldKind = v;
}

// The size decides how many bytes string and binary fields move to and from the record, so it is
// fixed while the data set is open.
void TField::SetSize(int v) {
  if (FDataSet) FDataSet->CheckInactive();
  FSize = v;
}

int TField::Index() const {
  if (FParentField) return FParentField->FFields->IndexOf(const_cast<TField*>(this));
  if (!FDataSet) return -1;
  // Outside object view the list also holds sub-fields: a field's index
  // counts the data set's own fields only.
  int n = 0;
  // In a list holding Addr, its sub-field City and then ID, ID gets index 1, since City is passed
  // without being counted.
  for (TField* f : FDataSet->FFields->FList) {
    if (f == this) return n;
    if (!f->FParentField) ++n;
  }
  return -1;
}

// Moves the field among its siblings: within the object field for a sub-field, otherwise among the
// top-level fields. Positions out of range are clamped, so 9 among three fields means the last
// place, 2.
void TField::SetIndex(int Value) {
  if (FParentField) {
    const int before = Index();
    FParentField->FFields->SetFieldIndex(this, Value);
    // The object field's list is a view and sends no event of its own, so the data set is told
    // from here, and only if the position really changed.
    if (FDataSet && Index() != before) {
      FDataSet->ReshapeFields();
      // In object view the data set's own list stays as it was.
      if (FDataSet->ObjectView()) FDataSet->DataEvent(deFieldListChange, 0);
    }
    return;
  }
  if (!FDataSet) return;
  std::vector<TField*> top;
  for (TField* f : FDataSet->FFields->FList)
    if (!f->FParentField) top.push_back(f);
  auto it = std::find(top.begin(), top.end(), this);
  if (it == top.end()) return;
  const int cur = static_cast<int>(it - top.begin());
  Value = std::clamp(Value, 0, static_cast<int>(top.size()) - 1);
  if (Value == cur) return;
  top.erase(it);
  top.insert(top.begin() + Value, this);
  // Only the top-level fields are put back, in their new order; placing the sub-fields again is
  // left to ReshapeFields.
  FDataSet->FFields->FList = top;
  FDataSet->ReshapeFields();
}

// The field's own settings are asked first and the data set last. Only stored and internally
// calculated fields can be modified at all.
bool TField::CanModify() const {
  if (FReadOnly || !FDataSet) return false;
  if (FFieldKind != fkData && FFieldKind != fkInternalCalc) return false;
  return FDataSet->CanModify();
}

bool TField::IsIndexField() const { return FDataSet && FDataSet->GetIsIndexField(const_cast<TField*>(this)); }

void TField::SetLookupDataSet(TDataSet* v) {
  if (v == FDataSet && v) DatabaseErrorFmt(SCircularLookup, {DisplayName()}, FDataSet);
  // The old data set is released from its notice before the pointer changes; the new one will
  // announce its destruction to this field.
  if (FLookupDataSet) FLookupDataSet->RemoveFreeNotification(this);
  FLookupDataSet = v;
  if (v) v->FreeNotification(this);
}

// Returns false for a null value. Buffer may be null when only that answer is wanted. While
// OnValidate runs, the answer comes from the proposed value handed to Validate and not from the
// record.
bool TField::GetData(void* Buffer, bool NativeFormat) {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  if (FValidating) {
    if (FValueBuffer && Buffer) std::memcpy(Buffer, FValueBuffer, static_cast<size_t>(DataSize()));
    return FValueBuffer != nullptr;
  }
  return FDataSet->GetFieldData(this, Buffer, NativeFormat);
}

void TField::SetData(const void* Buffer, bool NativeFormat) {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  FDataSet->SetFieldData(this, Buffer, NativeFormat);
}

// A blob without content counts as null. Other fields read into a scratch buffer of at least one
// byte, so GetData gets a real address even when DataSize is 0.
bool TField::IsNull() {
  if (IsBlob()) return AsBytes().empty();
  std::vector<uint8_t> tmp(static_cast<size_t>(std::max(DataSize(), 1)));
  return !GetData(tmp.data());
}

// Always raises, which is why the getters below need no return value.
void TField::AccessError(StringView TypeName) {
  DatabaseErrorFmt(SFieldAccessError, {DisplayName(), UnicodeString(TypeName)});
}

// These defaults refuse every conversion; a field class overrides the ones it supports.
UnicodeString TField::GetAsString() { AccessError(u"String"); }
void TField::SetAsStringValue(const UnicodeString&) { AccessError(u"String"); }
int32_t TField::GetAsInteger() { AccessError(u"Integer"); }
void TField::SetAsIntegerValue(int32_t) { AccessError(u"Integer"); }
// The integer fields override this one, so that their range check sees all 64 bits.
void TField::SetAsLargeIntValue(int64_t v) { SetAsIntegerValue(static_cast<int32_t>(v)); }
double TField::GetAsFloat() { AccessError(u"Float"); }
void TField::SetAsFloatValue(double) { AccessError(u"Float"); }
bool TField::GetAsBoolean() { AccessError(u"Boolean"); }
void TField::SetAsBooleanValue(bool) { AccessError(u"Boolean"); }
TDateTime TField::GetAsDateTime() { AccessError(u"DateTime"); }
void TField::SetAsDateTimeValue(TDateTime) { AccessError(u"DateTime"); }
Variant TField::GetAsVariant() { AccessError(u"Variant"); }
void TField::SetVarValue(const Variant&) { AccessError(u"Variant"); }
TBytes TField::AsBytes() {
  TBytes b(static_cast<size_t>(DataSize()));
  if (!GetData(b.data())) return {};
  return b;
}

// Null and empty variants are turned into Clear here, so through this path SetVarValue receives
// only real values.
void TField::SetAsVariant(const Variant& v) {
  if (v.IsNull() || v.IsEmpty())
    Clear();
  else
    SetVarValue(v);
}

// The text for editing; DisplayText passes true for the text to show. An OnGetText handler
// replaces GetText entirely and starts from an empty string.
UnicodeString TField::Text() {
  UnicodeString t;
  if (OnGetText)
    OnGetText(this, t, false);
  else
    GetText(t, false);
  return t;
}

UnicodeString TField::DisplayText() {
  UnicodeString t;
  if (OnGetText)
    OnGetText(this, t, true);
  else
    GetText(t, true);
  return t;
}

void TField::SetText(const UnicodeString& v) {
  if (OnSetText)
    OnSetText(this, v);
  else
    SetTextValue(v);
}

// Lets OnValidate judge a value before it is stored. For the length of the call GetData answers
// from Buffer, so the handler reads the proposed value through the usual getters, and a null
// Buffer reads as a null field. A handler refuses the value by throwing.
void TField::Validate(const void* Buffer) {
  if (!OnValidate) return;
  FValueBuffer = Buffer;
  FValidating = true;
  try {
    OnValidate(this);
  } catch (...) {
    // Without this reset on the error path, later reads would still go to a buffer that may be
    // gone.
    FValidating = false;
    FValueBuffer = nullptr;
    throw;
  }
  FValidating = false;
  FValueBuffer = nullptr;
}

void TField::Change() {
  if (OnChange) OnChange(this);
}

void TField::FocusControl() {
  if (FDataSet && FDataSet->Active()) {
    // The event carries the address of this local pointer, so a receiver may use it only during
    // the call.
    TField* f = this;
    FDataSet->DataEvent(deFocusControl, reinterpret_cast<NativeInt>(&f));
  }
}

// Fetches the value by matching this data set's key fields with the lookup data set's. An
// incomplete setup or a closed lookup data set gives null, and so does a null lookup result,
// through SetAsVariant.
void TField::CalcLookupValue() {
  if (!FLookupDataSet || !FLookupDataSet->Active() || FKeyFields.empty() || FLookupKeyFields.empty() ||
      FLookupResultField.empty()) {
    Clear();
    return;
  }
  SetAsVariant(FLookupDataSet->Lookup(FLookupKeyFields, FDataSet->FieldValues(FKeyFields), FLookupResultField));
}

// --- strings

TStringField::TStringField(TComponent* AOwner) : TField(AOwner) {
  FDataType = ftString;
  FSize = 20;
}

UnicodeString TStringField::GetAsString() {
  // The extra zero byte guarantees an end for strlen even when the value fills the whole field.
  std::vector<char> b(static_cast<size_t>(DataSize()) + 1, 0);
  if (!GetData(b.data())) return {};
  return AnsiToUnicode(std::string_view(b.data(), std::strlen(b.data())));
}

// The size counts ANSI bytes, not characters of the given text. Longer text is cut, and the rest
// of the buffer stays zero.
void TStringField::SetAsStringValue(const UnicodeString& v) {
  AnsiString a = UnicodeToAnsi(v);
  std::vector<char> b(static_cast<size_t>(DataSize()), 0);
  std::memcpy(b.data(), a.data(), std::min(a.size(), static_cast<size_t>(FSize)));
  SetData(b.data());
}

// A null field reads as empty text, which is no integer, so it raises an error here and does not
// give 0.
int32_t TStringField::GetAsInteger() {
  UnicodeString s = GetAsString();
  int32_t v;
  if (!TryStrToInt(s, v)) DatabaseErrorFmt(SNotAnInteger, {s, DisplayName()});
  return v;
}

double TStringField::GetAsFloat() { return StrToFloat(GetAsString()); }
void TStringField::SetAsFloatValue(double v) { SetAsStringValue(FloatToStr(v)); }

bool TStringField::GetAsBoolean() {
  UnicodeString s = UpperCase(GetAsString());
  // Only the first letter counts, in either case: "yes" and "True" are true, while "1", "no" and
  // empty text are false.
  return !s.empty() && (s[0] == u'T' || s[0] == u'Y');
}

TDateTime TStringField::GetAsDateTime() { return StrToDateTime(GetAsString()); }
void TStringField::SetAsDateTimeValue(TDateTime v) { SetAsStringValue(DateTimeToStr(v)); }

Variant TStringField::GetAsVariant() {
  if (IsNull()) return Variant::Null();
  return GetAsString();
}

// The edit mask shapes only the text to show; for editing the plain value is returned.
void TStringField::GetText(UnicodeString& Text, bool DisplayText) {
  Text = GetAsString();
  if (DisplayText && !FEditMask.empty()) Text = FormatMaskText(FEditMask, Text);
}

TWideStringField::TWideStringField(TComponent* AOwner) : TStringField(AOwner) { FDataType = ftWideString; }

UnicodeString TWideStringField::GetAsString() {
  std::vector<char16_t> b(static_cast<size_t>(FSize) + 2, 0);
  if (!GetData(b.data())) return {};
  // The search for the end stops after FSize + 1 units, within the buffer, even if no zero was
  // delivered.
  size_t n = 0;
  while (n < static_cast<size_t>(FSize) + 1 && b[n]) ++n;
  return UnicodeString(b.data(), n);
}

void TWideStringField::SetAsStringValue(const UnicodeString& v) {
  std::vector<char16_t> b(static_cast<size_t>(FSize) + 1, 0);
  // The size counts UTF-16 units. With a size of 3, "ab" followed by a surrogate pair is first cut
  // to 3 units and then to 2, leaving "ab".
  size_t n = std::min(v.size(), static_cast<size_t>(FSize));
  // A text cut to the size keeps whole characters: half of a surrogate pair
  // would be stored as a character that is none.
  if (n > 0 && n < v.size() && v[n - 1] >= 0xD800 && v[n - 1] <= 0xDBFF) --n;
  std::memcpy(b.data(), v.data(), n * 2);
  SetData(b.data());
}

TGuidField::TGuidField(TComponent* AOwner) : TStringField(AOwner) {
  FDataType = ftGuid;
  // The length of a GUID as text: 32 hex digits, 4 hyphens and 2 braces.
  FSize = 38;
}

// --- numbers

TNumericField::TNumericField(TComponent* AOwner) : TField(AOwner) { FAlignment = taRightJustify; }

// Judges single characters for typing; whether the whole text is a number shows only when it is
// parsed.
bool TNumericField::IsValidChar(Char c) const {
  return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.' || c == u',' || c == u'e' || c == u'E';
}

TIntegerField::TIntegerField(TComponent* AOwner) : TNumericField(AOwner) { FDataType = ftInteger; }

namespace {
// The integer family's native forms: T in the field's bytes.
template <class T>
bool ReadNative(TField* f, int64_t& v) {
  T x = 0;
  if (!f->GetData(&x)) return false;
  v = static_cast<int64_t>(x);
  return true;
}
template <class T>
void WriteNative(TField* f, int64_t v) {
  // The cast keeps only the low bits, so the value must have passed CheckRange, as
  // SetAsLargeIntValue sees to.
  T x = static_cast<T>(v);
  f->SetData(&x);
}
}  // namespace

// GetValue and PutValue are the only places that know the stored width. The other methods of the
// integer family work on 64 bits, and a subclass changes just this pair.
bool TIntegerField::GetValue(int64_t& v) { return ReadNative<int32_t>(this, v); }
void TIntegerField::PutValue(int64_t v) { WriteNative<int32_t>(this, v); }

// Limits set on the field replace those of the type as soon as one of them is not 0. With only
// FMaxValue set to 100 the range is 0 to 100; with both 0 the type's range holds.
void TIntegerField::CheckRange(int64_t v) {
  int64_t lo = FMinRange, hi = FMaxRange;
  if (FMinValue != 0 || FMaxValue != 0) {
    lo = FMinValue;
    hi = FMaxValue;
  }
  if (v < lo || v > hi)
    DatabaseErrorFmt(SFieldRangeError, {static_cast<double>(v), DisplayName(), static_cast<double>(lo),
                                        static_cast<double>(hi)});
}

UnicodeString TIntegerField::GetAsString() {
  int64_t v;
  return GetValue(v) ? IntToStr(v) : UnicodeString();
}

// Blank text clears the field. Other text is parsed with 64 bits, so a number too big for the
// field reaches the range check and gets its message with the allowed limits.
void TIntegerField::SetAsStringValue(const UnicodeString& v) {
  if (Trim(v).empty()) {
    Clear();
    return;
  }
  int64_t x;
  if (!TryStrToInt64(v, x)) DatabaseErrorFmt(SNotAnInteger, {v, DisplayName()});
  SetAsLargeIntValue(x);
}

// A null field reads as 0; IsNull or the variant getter tells the two apart.
int32_t TIntegerField::GetAsInteger() {
  int64_t v;
  return GetValue(v) ? static_cast<int32_t>(v) : 0;
}

int64_t TIntegerField::GetAsLargeInt() {
  int64_t v;
  return GetValue(v) ? v : 0;
}

void TIntegerField::SetAsLargeIntValue(int64_t v) {
  CheckRange(v);
  PutValue(v);
}

// Rounds to the nearest integer, halves away from zero: 2.5 becomes 3 and -2.5 becomes -3.
void TIntegerField::SetAsFloatValue(double v) { SetAsLargeIntValue(static_cast<int64_t>(std::llround(v))); }

Variant TIntegerField::GetAsVariant() {
  int64_t v;
  if (!GetValue(v)) return Variant::Null();
  if (FDataType == ftLargeint) return Variant(v);
  return Variant(static_cast<int32_t>(v));
}

void TIntegerField::GetText(UnicodeString& Text, bool DisplayText) {
  int64_t v;
  if (!GetValue(v)) {
    Text.clear();
    return;
  }
  // An empty edit format falls back to the display format, and with both empty the plain number is
  // shown.
  const UnicodeString& fmt = DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
  Text = fmt.empty() ? IntToStr(v) : FormatFloat(fmt, static_cast<double>(v));
}

// With no limits set on the field, 40000 is refused by CheckRange before PutValue narrows it to 16
// bits.
TSmallintField::TSmallintField(TComponent* AOwner) : TIntegerField(AOwner) {
  FDataType = ftSmallint;
  FMinRange = INT16_MIN;
  FMaxRange = INT16_MAX;
}

bool TSmallintField::GetValue(int64_t& v) { return ReadNative<int16_t>(this, v); }
void TSmallintField::PutValue(int64_t v) { WriteNative<int16_t>(this, v); }

TWordField::TWordField(TComponent* AOwner) : TIntegerField(AOwner) {
  FDataType = ftWord;
  FMinRange = 0;
  FMaxRange = UINT16_MAX;
}

bool TWordField::GetValue(int64_t& v) { return ReadNative<uint16_t>(this, v); }
void TWordField::PutValue(int64_t v) { WriteNative<uint16_t>(this, v); }

TAutoIncField::TAutoIncField(TComponent* AOwner) : TIntegerField(AOwner) { FDataType = ftAutoInc; }

TLargeintField::TLargeintField(TComponent* AOwner) : TIntegerField(AOwner) {
  FDataType = ftLargeint;
  FMinRange = INT64_MIN;
  FMaxRange = INT64_MAX;
}

// The native form is already 64 bits wide, so the value passes without conversion.
bool TLargeintField::GetValue(int64_t& v) { return GetData(&v); }
void TLargeintField::PutValue(int64_t v) { SetData(&v); }

TFloatField::TFloatField(TComponent* AOwner) : TNumericField(AOwner) { FDataType = ftFloat; }

double TFloatField::GetAsFloat() {
  double v = 0;
  return GetData(&v) ? v : 0;
}

// Unlike the integer family there is no range from the type: with both limits 0 every value is
// accepted, otherwise both apply.
void TFloatField::SetAsFloatValue(double v) {
  if ((FMinValue != 0 || FMaxValue != 0) && (v < FMinValue || v > FMaxValue))
    DatabaseErrorFmt(SFieldRangeError, {v, DisplayName(), FMinValue, FMaxValue});
  SetData(&v);
}

UnicodeString TFloatField::GetAsString() {
  double v;
  return GetData(&v) ? FloatToStr(v) : UnicodeString();
}

void TFloatField::SetAsStringValue(const UnicodeString& v) {
  if (Trim(v).empty()) {
    Clear();
    return;
  }
  double x;
  if (!TryStrToFloat(v, x)) DatabaseErrorFmt(SNotAFloat, {v, DisplayName()});
  SetAsFloatValue(x);
}

Variant TFloatField::GetAsVariant() {
  double v;
  if (!GetData(&v)) return Variant::Null();
  // A currency field hands out a Currency variant, so code that looks at the variant's type treats
  // the value as money.
  return FCurrency ? Variant(Currency::FromDouble(v)) : Variant(v);
}

void TFloatField::GetText(UnicodeString& Text, bool DisplayText) {
  double v;
  if (!GetData(&v)) {
    Text.clear();
    return;
  }
  // A format string wins over the currency setting. Without one, a currency value shows with the
  // currency sign but is edited as a plain number with two decimals.
  const UnicodeString& fmt = DisplayText || FEditFormat.empty() ? FDisplayFormat : FEditFormat;
  if (!fmt.empty())
    Text = FormatFloat(fmt, v);
  else if (FCurrency)
    Text = DisplayText ? FloatToStrF(v, ffCurrency, FPrecision, 2) : FloatToStrF(v, ffFixed, FPrecision, 2);
  else
    Text = FloatToStrF(v, ffGeneral, FPrecision, 0);
}

TCurrencyField::TCurrencyField(TComponent* AOwner) : TFloatField(AOwner) {
  FDataType = ftCurrency;
  FCurrency = true;
}

TBCDField::TBCDField(TComponent* AOwner) : TNumericField(AOwner) {
  FDataType = ftBCD;
  FSize = 4;
}

// The value travels as a double in the first 8 bytes of a larger buffer. SetAsFloatValue writes
// the same form with the rest zero, so the two must change together.
double TBCDField::GetAsFloat() {
  uint8_t b[34] = {};
  if (!GetData(b)) return 0;
  double v;
  std::memcpy(&v, b, 8);
  return v;
}

void TBCDField::SetAsFloatValue(double v) {
  uint8_t b[34] = {};
  std::memcpy(b, &v, 8);
  SetData(b);
}

// Null is tested first, because GetAsFloat gives 0 for it and the text would be "0".
UnicodeString TBCDField::GetAsString() { return IsNull() ? UnicodeString() : FloatToStr(GetAsFloat()); }

void TBCDField::SetAsStringValue(const UnicodeString& v) {
  if (Trim(v).empty()) {
    Clear();
    return;
  }
  double x;
  if (!TryStrToFloat(v, x)) DatabaseErrorFmt(SNotAFloat, {v, DisplayName()});
  SetAsFloatValue(x);
}

Variant TBCDField::GetAsVariant() {
  if (IsNull()) return Variant::Null();
  return Variant(Currency::FromDouble(GetAsFloat()));
}

// --- Boolean

TBooleanField::TBooleanField(TComponent* AOwner) : TField(AOwner) { FDataType = ftBoolean; }

// Splits the texts for true and false at the first ";": in "Yes;No" it stands at 4, so characters
// 1 to 3 give "Yes" and the rest from 5 gives "No". Without a ";" the false text is empty.
void TBooleanField::SetDisplayValues(const UnicodeString& v) {
  FDisplayValues = v;
  int p = Pos(u";", v);
  if (v.empty()) {
    FTrueText = u"True";
    FFalseText = u"False";
  } else if (p == 0) {
    FTrueText = v;
    FFalseText.clear();
  } else {
    FTrueText = Copy(v, 1, p - 1);
    FFalseText = Copy(v, p + 1, static_cast<int>(v.size()));
  }
}

bool TBooleanField::GetAsBoolean() {
  int16_t x = 0;
  return GetData(&x) && x != 0;
}

void TBooleanField::SetAsBooleanValue(bool v) {
  // True is stored as -1, all 16 bits set; the getters accept any value other than 0 as true.
  int16_t x = v ? -1 : 0;
  SetData(&x);
}

UnicodeString TBooleanField::GetAsString() {
  int16_t x = 0;
  if (!GetData(&x)) return {};
  return x ? FTrueText : FFalseText;
}

void TBooleanField::SetAsStringValue(const UnicodeString& v) {
  UnicodeString t = Trim(v);
  if (t.empty()) {
    Clear();
    return;
  }
  // The start of a text is enough, in either case: with "Yes;No" a typed "y" is true and "n"
  // false. The true text is tried first, so it wins if both match, and an empty text matches
  // nothing.
  auto starts = [&](const UnicodeString& full) {
    return !full.empty() && t.size() <= full.size() && AnsiSameText(full.substr(0, t.size()), t);
  };
  if (starts(FTrueText))
    SetAsBooleanValue(true);
  else if (starts(FFalseText))
    SetAsBooleanValue(false);
  else
    DatabaseErrorFmt(SNotABoolean, {v, DisplayName()});
}

Variant TBooleanField::GetAsVariant() {
  int16_t x = 0;
  if (!GetData(&x)) return Variant::Null();
  return Variant(x != 0);
}

// --- dates and times

TDateTimeField::TDateTimeField(TComponent* AOwner) : TField(AOwner) { FDataType = ftDateTime; }

// Undoes the three forms SetAsDateTimeValue writes: ftDateTime is one double counting milliseconds
// over all days, ftDate an integer day number, ftTime the integer milliseconds of a day. Null
// reads as 0.
TDateTime TDateTimeField::GetAsDateTime() {
  if (FDataType == ftDateTime) {
    double ms = 0;
    if (!GetData(&ms)) return 0;
    TTimeStamp ts;
    // Rounding down keeps the remaining time between 0 and a full day even for a negative total.
    ts.Date = static_cast<int32_t>(std::floor(ms / kMSecsPerDay));
    ts.Time = static_cast<int32_t>(ms - static_cast<double>(ts.Date) * kMSecsPerDay);
    return TimeStampToDateTime(ts);
  }
  int32_t x = 0;
  if (!GetData(&x)) return 0;
  TTimeStamp ts;
  if (FDataType == ftDate) {
    ts.Date = x;
  } else {
    // DateDelta is day zero, so a bare time gives just a fraction of a day: 21600000 ms becomes
    // 0.25.
    ts.Date = DateDelta;
    ts.Time = x;
  }
  return TimeStampToDateTime(ts);
}

void TDateTimeField::SetAsDateTimeValue(TDateTime v) {
  TTimeStamp ts = DateTimeToTimeStamp(v);
  if (FDataType == ftDateTime) {
    double ms = static_cast<double>(ts.Date) * kMSecsPerDay + ts.Time;
    SetData(&ms);
  } else {
    // A date field drops the time of day and a time field drops the day.
    int32_t x = FDataType == ftDate ? ts.Date : ts.Time;
    SetData(&x);
  }
}

UnicodeString TDateTimeField::DefaultFormat(const TFormatSettings& fs) const {
  return fs.ShortDateFormat + u" " + fs.LongTimeFormat;
}

// SetAsStringValue calls Parse, so a date or time field needs only its own version of it to read
// its own kind of text.
TDateTime TDateTimeField::Parse(const UnicodeString& v) const { return StrToDateTime(v); }
TDateTime TDateField::Parse(const UnicodeString& v) const { return StrToDate(v); }
TDateTime TTimeField::Parse(const UnicodeString& v) const { return StrToTime(v); }

UnicodeString TDateTimeField::GetAsString() {
  UnicodeString t;
  // Passing false leaves the display format out, so the text follows the format settings and not a
  // form meant only for showing.
  GetText(t, false);
  return t;
}

void TDateTimeField::SetAsStringValue(const UnicodeString& v) {
  if (Trim(v).empty())
    Clear();
  else
    SetAsDateTimeValue(Parse(v));
}

Variant TDateTimeField::GetAsVariant() {
  if (IsNull()) return Variant::Null();
  return Variant::FromDate(GetAsDateTime());
}

void TDateTimeField::GetText(UnicodeString& Text, bool DisplayText) {
  // GetAsDateTime gives 0 for null, which would otherwise be shown as a real date.
  if (IsNull()) {
    Text.clear();
    return;
  }
  const TFormatSettings& fs = GlobalFormatSettings();
  UnicodeString fmt = DisplayText && !FDisplayFormat.empty() ? FDisplayFormat : DefaultFormat(fs);
  Text = FormatDateTime(fmt, GetAsDateTime(), fs);
}

TDateField::TDateField(TComponent* AOwner) : TDateTimeField(AOwner) { FDataType = ftDate; }
TTimeField::TTimeField(TComponent* AOwner) : TDateTimeField(AOwner) { FDataType = ftTime; }

// --- bytes and blobs

TBinaryField::TBinaryField(TComponent* AOwner) : TField(AOwner) { FSize = 16; }

TBytes TBinaryField::AsBytes() {
  TBytes b(static_cast<size_t>(DataSize()));
  if (!GetData(b.data())) return {};
  // The stored form begins with a 16-bit length, followed by the data. A length of 3 returns bytes
  // 2 to 4; a length above the field's size is cut to it, so the copy stays inside the buffer.
  if (FDataType == ftVarBytes) {
    uint16_t n;
    std::memcpy(&n, b.data(), 2);
    n = std::min<uint16_t>(n, static_cast<uint16_t>(FSize));
    return TBytes(b.begin() + 2, b.begin() + 2 + n);
  }
  return b;
}

Variant TBinaryField::GetAsVariant() {
  if (IsNull()) return Variant::Null();
  return VarArrayFromBytes(AsBytes());
}

void TBinaryField::SetVarValue(const Variant& v) {
  TBytes src;
  if (const TBytes* b = v.ByteArray())
    src = *b;
  else
    src = UnicodeToBytes(v.AsString());
  // The buffer starts zeroed and data beyond the size is cut. Three bytes put in a larger ftBytes
  // field come back padded with zeros, while ftVarBytes keeps the length and returns just the
  // three.
  TBytes data(static_cast<size_t>(DataSize()), 0);
  size_t n = std::min(src.size(), static_cast<size_t>(FSize));
  if (FDataType == ftVarBytes) {
    uint16_t len = static_cast<uint16_t>(n);
    std::memcpy(data.data(), &len, 2);
    std::memcpy(data.data() + 2, src.data(), n);
  } else {
    std::memcpy(data.data(), src.data(), n);
  }
  SetData(data.data());
}

UnicodeString TBinaryField::GetAsString() {
  TBytes b = AsBytes();
  return AnsiToUnicode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

void TBinaryField::SetAsStringValue(const UnicodeString& v) {
  AnsiString a = UnicodeToAnsi(v);
  SetVarValue(VarArrayFromBytes(TBytes(a.begin(), a.end())));
}

TBytesField::TBytesField(TComponent* AOwner) : TBinaryField(AOwner) { FDataType = ftBytes; }
TVarBytesField::TVarBytesField(TComponent* AOwner) : TBinaryField(AOwner) { FDataType = ftVarBytes; }

TBlobField::TBlobField(TComponent* AOwner) : TField(AOwner) { FDataType = ftBlob; }

// Reads the whole content through a stream the data set creates and this method owns. No stream
// means no content, and the position is set because the stream need not start at 0.
TBytes TBlobField::AsBytes() {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  std::unique_ptr<TStream> s = FDataSet->CreateBlobStream(this, bmRead);
  TBytes b;
  if (!s) return b;
  b.resize(static_cast<size_t>(s->Size()));
  s->SetPosition(0);
  if (!b.empty()) s->ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  return b;
}

// The write stream is opened even for an empty value, with nothing written to it, and is destroyed
// on leaving.
void TBlobField::SetAsBytes(const TBytes& v) {
  if (!FDataSet) DatabaseErrorFmt(SDataSetMissing, {DisplayName()});
  std::unique_ptr<TStream> s = FDataSet->CreateBlobStream(this, bmWrite);
  if (s && !v.empty()) s->WriteBuffer(v.data(), static_cast<int64_t>(v.size()));
}

// Only a modified blob makes the data set close it; after the call the field counts as unmodified.
void TBlobField::FreeBuffers() {
  if (FModified && FDataSet) FDataSet->CloseBlob(this);
  FModified = false;
}

void TBlobField::LoadFromStream(TStream& s) {
  // Takes what lies between the current position and the end: a stream of 100 bytes at position 40
  // gives 60.
  TBytes b(static_cast<size_t>(s.Size() - s.Position()));
  if (!b.empty()) s.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  SetAsBytes(b);
}

void TBlobField::SaveToStream(TStream& s) {
  TBytes b = AsBytes();
  if (!b.empty()) s.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

UnicodeString TBlobField::GetAsString() {
  TBytes b = AsBytes();
  return AnsiToUnicode(std::string_view(reinterpret_cast<const char*>(b.data()), b.size()));
}

void TBlobField::SetAsStringValue(const UnicodeString& v) {
  AnsiString a = UnicodeToAnsi(v);
  SetAsBytes(TBytes(a.begin(), a.end()));
}

Variant TBlobField::GetAsVariant() {
  TBytes b = AsBytes();
  // Matches IsNull, for which an empty blob is null too.
  if (b.empty()) return Variant::Null();
  return VarArrayFromBytes(b);
}

void TBlobField::SetVarValue(const Variant& v) {
  if (const TBytes* b = v.ByteArray())
    SetAsBytes(*b);
  else
    SetAsStringValue(v.AsString());
}

// Shows the type in place of the content, and the case tells whether there is any: "(Memo)" for an
// empty memo, "(MEMO)" for a filled one.
void TBlobField::GetText(UnicodeString& Text, bool DisplayText) {
  Text = u"(" + FieldTypeName(FDataType) + u")";
  if (!IsNull()) Text = u"(" + UpperCase(FieldTypeName(FDataType)) + u")";
}

TMemoField::TMemoField(TComponent* AOwner) : TBlobField(AOwner) { FDataType = ftMemo; }

UnicodeString TMemoField::GetAsString() { return TBlobField::GetAsString(); }
void TMemoField::SetAsStringValue(const UnicodeString& v) { TBlobField::SetAsStringValue(v); }

TWideMemoField::TWideMemoField(TComponent* AOwner) : TMemoField(AOwner) { FDataType = ftWideMemo; }

// The bytes are the Unicode text itself, without the ANSI conversion of the other memos.
// SetAsStringValue below is the counterpart, and both must use the same form.
UnicodeString TWideMemoField::GetAsString() {
  TBytes b = AsBytes();
  return BytesToUnicode(b.data(), b.size());
}

void TWideMemoField::SetAsStringValue(const UnicodeString& v) { SetAsBytes(UnicodeToBytes(v)); }

TGraphicField::TGraphicField(TComponent* AOwner) : TBlobField(AOwner) { FDataType = ftGraphic; }

// --- variants

TVariantField::TVariantField(TComponent* AOwner) : TField(AOwner) { FDataType = ftVariant; }

// The record holds only a 64-bit handle in its first 8 bytes; the variant itself is kept by the
// data set, which StoreVariant and StoredVariant give access to.
Variant TVariantField::GetAsVariant() {
  uint8_t b[24] = {};
  if (!GetData(b)) return Variant::Null();
  int64_t h;
  std::memcpy(&h, b, 8);
  // GetData has already raised an error for a field without a data set, so the pointer can be
  // used.
  return FDataSet->StoredVariant(h);
}

void TVariantField::SetVarValue(const Variant& v) {
  if (v.IsNull() || v.IsEmpty()) {
    Clear();
    return;
  }
  uint8_t b[24] = {};
  int64_t h = FDataSet->StoreVariant(v);
  std::memcpy(b, &h, 8);
  SetData(b);
}

UnicodeString TVariantField::GetAsString() {
  Variant v = GetAsVariant();
  return v.IsNull() ? UnicodeString() : VarToStr(v);
}

namespace {
// Gives every field class a creating function of the same signature, so that DefaultFieldClass can
// return a plain function pointer.
template <class T>
TField* Make(TComponent* o) {
  return new T(o);
}
}  // namespace

// Chooses the field class for a data type, or null where there is none, which callers must test.
// Types that share a class also end up with its type: a field made for ftFixedChar reports
// ftString.
TFieldFactory DefaultFieldClass(TFieldType t) {
  switch (t) {
    case ftString:
    case ftFixedChar: return &Make<TStringField>;
    case ftWideString:
    case ftFixedWideChar: return &Make<TWideStringField>;
    case ftSmallint: return &Make<TSmallintField>;
    case ftInteger: return &Make<TIntegerField>;
    case ftWord: return &Make<TWordField>;
    case ftAutoInc: return &Make<TAutoIncField>;
    case ftLargeint: return &Make<TLargeintField>;
    case ftBoolean: return &Make<TBooleanField>;
    case ftFloat: return &Make<TFloatField>;
    case ftCurrency: return &Make<TCurrencyField>;
    case ftBCD: return &Make<TBCDField>;
    case ftDate: return &Make<TDateField>;
    case ftTime: return &Make<TTimeField>;
    case ftDateTime: return &Make<TDateTimeField>;
    case ftBytes: return &Make<TBytesField>;
    case ftVarBytes: return &Make<TVarBytesField>;
    case ftBlob:
    case ftTypedBinary:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftOraBlob: return &Make<TBlobField>;
    case ftMemo:
    case ftFmtMemo:
    case ftOraClob: return &Make<TMemoField>;
    case ftWideMemo: return &Make<TWideMemoField>;
    case ftGraphic: return &Make<TGraphicField>;
    case ftVariant: return &Make<TVariantField>;
    case ftGuid: return &Make<TGuidField>;
    case ftADT: return &Make<TADTField>;
    case ftArray: return &Make<TArrayField>;
    case ftDataSet: return &Make<TDataSetField>;
    default: return nullptr;
  }
}

// --- the field list

TFields::~TFields() {
  // The data set's own list cuts its fields' back pointers, so that they do not reach for it when
  // they are destroyed later. A view only borrows its fields and leaves them as they are.
  if (!FView)
    for (TField* f : FList) f->FDataSet = nullptr;
}

TField* TFields::Fields(int Index) const {
  if (Index < 0 || Index >= Count()) DatabaseError(SFieldIndexError, FDataSet);
  return FList[static_cast<size_t>(Index)];
}

void TFields::Add(TField* Field) {
  FList.push_back(Field);
  // A view, such as an object field's list, only records the pointer; the data set link and the
  // event are matters of the data set's own list.
  if (FView) return;
  Field->FDataSet = FDataSet;
  if (FDataSet) FDataSet->FFieldListValid = false;
  if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

// A field that is not in the list is left untouched, including its data set link. No event goes
// out from a data set that is being destroyed.
void TFields::Remove(TField* Field) {
  for (auto it = FList.begin(); it != FList.end(); ++it)
    if (*it == Field) {
      FList.erase(it);
      if (FView) return;
      Field->FDataSet = nullptr;
      if (FDataSet) FDataSet->FFieldListValid = false;
      if (FDataSet && !FDataSet->ComponentState().Contains(csDestroying)) FDataSet->DataEvent(deFieldListChange, 0);
      return;
    }
}

void TFields::Clear() {
  if (FView) {
    FList.clear();
    return;
  }
  while (!FList.empty()) {
    TField* f = FList.back();
    FList.pop_back();
    // A sub-field goes with its object field.
    if (f->FParentField) continue;
    // With the link cut, the field's destructor neither closes the data set nor searches this
    // list, which is being emptied right now.
    f->FDataSet = nullptr;
    f->Free();
  }
}

int TFields::IndexOf(TField* Field) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i] == Field) return static_cast<int>(i);
  return -1;
}

// Compares the plain field name without regard to case, not the full name with its parents, and
// returns the first match or null.
TField* TFields::FindField(StringView FieldName) const {
  for (TField* f : FList)
    if (AnsiSameText(f->FFieldName, FieldName)) return f;
  return nullptr;
}

TField* TFields::FieldByName(StringView FieldName) const {
  TField* f = FindField(FieldName);
  if (!f) DatabaseErrorFmt(SFieldNotFound, {UnicodeString(FieldName)}, FDataSet);
  return f;
}

TField* TFields::FieldByNumber(int FieldNo) const {
  for (TField* f : FList)
    if (f->FFieldNo == FieldNo) return f;
  return nullptr;
}

// Value is the final place after the move, clamped to the list: moving A to 2 in A, B, C gives B,
// C, A. An unknown field is ignored.
void TFields::SetFieldIndex(TField* Field, int Value) {
  int cur = IndexOf(Field);
  if (cur < 0) return;
  int n = Count();
  if (Value < 0) Value = 0;
  if (Value >= n) Value = n - 1;
  if (Value == cur) return;
  FList.erase(FList.begin() + cur);
  FList.insert(FList.begin() + Value, Field);
  if (FDataSet) FDataSet->DataEvent(deFieldListChange, 0);
}

// --- object fields

TObjectField::TObjectField(TComponent* AOwner)
    : TField(AOwner), FFields(std::make_unique<TFields>(nullptr, true)) {}

// Closes the data set here already, because the base destructor, which does the same, runs only
// after the sub-fields are gone.
TObjectField::~TObjectField() {
  if (FDataSet) {
    try {
      FDataSet->Close();
    } catch (...) {
      ApplicationHandleException(this);
    }
  }
  // The sub-fields go first, last first, each leaving the data set's lists.
  while (!FFields->FList.empty()) {
    TField* c = FFields->FList.back();
    FFields->FList.pop_back();
    // With the parent and data set links cleared, the sub-field's own destructor does not touch
    // the list this loop is working on or close the data set again.
    c->FParentField = nullptr;
    if (c->FDataSet) {
      std::erase(c->FDataSet->FFields->FList, c);
      c->FDataSet->FFieldListValid = false;
      c->FDataSet = nullptr;
    }
    c->Free();
  }
}

// Joins the sub-fields' values, so two of them read "(Main Street, 12)"; a nested object field
// adds its own parentheses inside.
UnicodeString TObjectField::GetAsString() {
  UnicodeString r = u"(";
  for (size_t i = 0; i < FFields->FList.size(); ++i) {
    if (i) r += u", ";
    r += FFields->FList[i]->AsString();
  }
  return r + u")";
}

// Has the same shape as GetAsString, but for display each sub-field gives its display text, with
// its own formats and handlers applied.
void TObjectField::GetText(UnicodeString& Text, bool DisplayText) {
  if (!DisplayText) {
    Text = GetAsString();
    return;
  }
  Text = u"(";
  for (size_t i = 0; i < FFields->FList.size(); ++i) {
    if (i) Text += u", ";
    Text += FFields->FList[i]->DisplayText();
  }
  Text += u")";
}

TADTField::TADTField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftADT); }

TArrayField::TArrayField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftArray); }

TDataSetField::TDataSetField(TComponent* AOwner) : TObjectField(AOwner) { SetDataType(ftDataSet); }

// The nested data set is not owned. The free notification makes sure that Notification hears of
// its destruction and drops the pointer.
void TDataSetField::SetNestedDataSet(TDataSet* Value) {
  if (Value == FNestedDataSet) return;
  if (FNestedDataSet) FNestedDataSet->RemoveFreeNotification(this);
  FNestedDataSet = Value;
  if (Value) Value->FreeNotification(this);
}

void TDataSetField::Notification(TComponent* AComponent, TOperation Operation) {
  TObjectField::Notification(AComponent, Operation);
  if (Operation == opRemove && AComponent == FNestedDataSet) FNestedDataSet = nullptr;
}

UnicodeString TDataSetField::GetAsString() { return u"(DataSet)"; }

// The class description is built only on the first call, while the registration by name runs on
// each one.
void ZvRegisterDataSourceClass() {
  if (!ZvClassInfo<TDataSource>())
    TZvClassBuilder<TDataSource>(u"TDataSource", ZvClassInfo<TComponent>())
        .Owned()
        .ObjectProp<TDataSet>(u"DataSet", &TDataSource::DataSet, &TDataSource::SetDataSet);
  RegisterClass(ZvClassInfo<TDataSource>());
}
