// Field names and dotted paths: a path is resolved segment by segment
// through references and collection rows; value records are parameters
// named by the path they read or write; the typed accessors sit on top.
#include "uBusObj.h"

#include "Lists.h"
#include "iZRLStrings.h"
#include "uBusinessStructure.h"
#include "uError.h"
#include "uKeysDefinition.h"

namespace {

// Read result for a collection segment that matches no row, so a caller gets an identifier-shaped
// string where the row's identifier would stand.
constexpr const char16_t* kNullOID = u"0000000000";

bool IsLinkDesc(const TZvBusinessFieldDescRecord* D) { return ZvHasFieldKind(D->Kind, fkObjectLink); }
bool IsCollectionDesc(const TZvBusinessFieldDescRecord* D) { return ZvHasFieldKind(D->Kind, fkObjectCollection); }

// Marked noreturn because callers go on to use the pointer they have just tested, with no branch
// for the null case.
[[noreturn]] void RaiseNoReference() { throw ZvError::Create(1521, u"Požadována položka typu odkaz", esFatal); }

// AForbidden is a bit set indexed by the data type: bit n refuses the type whose ordinal is n.
// Zero therefore refuses nothing, which is what callers pass when they want no type check.
void CheckForbidden(const TZvBusinessFieldDescRecord* D, TZvDataTypes AForbidden) {
  if ((AForbidden >> D->DataType) & 1u) throw ZvError::Create(1556, u"Nepovolený datový typ.", esSerious);
}

// The empty value of the parameter's own type.
void SetEmptyValue(TZvParameter* P) {
  // A type outside these cases, a memo for example, keeps the value it already holds.
  switch (P->GetDataType()) {
    case dtString: P->SetAsString(UnicodeString()); break;
    case dtSmallint: case dtInteger: case dtWord: P->SetAsInteger(0); break;
    case dtBoolean: P->SetAsBoolean(false); break;
    case dtFloat: case dtCurrency: P->SetAsFloat(0); break;
    case dtDate: case dtTime: case dtDateTime: P->SetAsDateTime(0); break;
    default: break;
  }
}

bool IsLive(const IRef<IZvBusinessObject>& AObject) {
  TZvBusinessObjectStates s = AObject->GetState();
  return !ZvHasState(s, osDeleted) && !ZvHasState(s, osMarkForDelete);
}

// Goes from a moniker to the object behind it; an object that is absent or has no field access
// raises error 1521 instead of giving null.
IRef<IZvBusinessData> DataOf(const IRef<IZvBusinessMoniker>& M) {
  IRef<IZvBusinessData> d = Supports<IZvBusinessData>(M->GetBusinessObject());
  if (!d) RaiseNoReference();
  return d;
}

// The parameter named by the rest of a path while the rest is resolved;
// the full path again afterwards, also on an error.
class TRenamed {
 public:
  // The old name is copied in the initializer list, before SetName replaces it. Nested levels
  // unwind in reverse: for A.B.C the first level renames to B.C, the second to C, and the
  // destructors put back B.C and then A.B.C.
  TRenamed(TZvParameter* P, const UnicodeString& ARest) : fP(P), fName(P->Name()) { P->SetName(ARest); }
  ~TRenamed() { fP->SetName(fName); }
  TRenamed(const TRenamed&) = delete;
  TRenamed& operator=(const TRenamed&) = delete;

 private:
  TZvParameter* fP;
  UnicodeString fName;
};

}  // namespace

// Cuts at the first bracket or hash, so Rows[3] gives Rows. Descriptors are registered under the
// bare name, which is why GetFieldDesc strips the rest before it searches.
UnicodeString TZvCustomBusinessObject::GetPureFldName(const UnicodeString& AName) {
  size_t p = AName.find_first_of(u"[#");
  return p == UnicodeString::npos ? AName : AName.substr(0, p);
}

PZvBusinessFieldDescRecord TZvCustomBusinessObject::GetFieldDesc(const UnicodeString& AFldName) {
  PZvBusinessFieldDescRecord d = nullptr;
  // The error carries the name as the caller wrote it, index included, not the stripped one used
  // for the search.
  if (!FindFieldDesc(GetPureFldName(AFldName), d)) RaiseUnknownField(AFldName);
  return d;
}

// Turns the index of a collection segment into a zero-based position, or -1 when nothing matches.
// The index may be FIRST, LAST, a field|value pair or plain digits, as in Rows[LAST],
// Rows[Code|A1] or Rows[12].
int32_t TZvCustomBusinessObject::GetInternalIndex(const IRef<IZvBusinessMonikerCollection>& ACollection,
                                                  const UnicodeString& ASegment) {
  try {
    UnicodeString index = ASegment;
    // Without a bracket the whole segment is taken as the index; without a closing bracket, the
    // rest of the segment is. Rows[12] and Rows[12 both give 12, while a bare Rows ends as -1
    // since it is not made of digits.
    size_t open = ASegment.rfind(u'[');
    if (open != UnicodeString::npos) {
      size_t close = ASegment.find(u']', open);
      index = ASegment.substr(open + 1, close == UnicodeString::npos ? UnicodeString::npos : close - open - 1);
    }
    bool first = SameText(index, u"FIRST");
    if (first || SameText(index, u"LAST")) {
      // FIRST and LAST go by the position stored in the rows, not by the order in the collection,
      // and they pass over rows deleted or marked for deletion.
      int32_t found = -1;
      int32_t best = 0;
      int32_t n = ACollection->GetCount();
      for (int32_t i = 0; i < n; ++i) {
        IRef<IZvBusinessObject> bo = ACollection->GetBusinessObject(i);
        IRef<IZvDataRow> row = Supports<IZvDataRow>(bo);
        // Rows without a position cannot be compared, so the scan stops here and the answer is the
        // best row so far or, if there is none, the end of the collection order.
        if (!row) break;
        if (!IsLive(bo)) continue;
        int32_t pos = row->GetPosition();
        // With positions 5, 2, 9 FIRST answers index 1 and LAST index 2. The comparisons are
        // strict, so of two rows with the same position the earlier one wins.
        if (found < 0 || (first ? pos < best : pos > best)) {
          found = i;
          best = pos;
        }
      }
      if (found >= 0) return found;
      // No live row with a position was found: fall back to the collection's own order, which for
      // four rows is index 0 or 3.
      return first ? 0 : n - 1;
    }
    size_t bar = index.find(u'|');
    // The first bar divides field from value, so the value may contain further bars: Code|A|1
    // looks for A|1 in Code.
    if (bar != UnicodeString::npos) {
      UnicodeString field = index.substr(0, bar);
      UnicodeString value = index.substr(bar + 1);
      // The first matching row wins. Unlike FIRST and LAST, this search does not look at the
      // deletion states.
      for (int32_t i = 0; i < ACollection->GetCount(); ++i) {
        IRef<IZvBusinessData> row = Supports<IZvBusinessData>(ACollection->GetBusinessObject(i));
        if (!row) continue;
        // CreateFieldParamRec hands over ownership of a raw pointer, so it goes straight into a
        // unique_ptr. It is made anew for each row, because the row itself decides the type of the
        // field.
        std::unique_ptr<TZvParameter> p(row->CreateFieldParamRec(field));
        row->GetFieldValueRec(p.get(), 0, false);
        if (CfxBusinessKeyTyped::CompareParameterWithString(p.get(), value) == 0) return i;
      }
      return -1;
    }
    if (index.empty()) return -1;
    // A sign or a blank is refused here, so a negative number cannot reach the conversion.
    for (char16_t c : index)
      if (c < u'0' || c > u'9') return -1;
    return static_cast<int32_t>(StrToInt(index));
  } catch (const std::exception&) {
    // A failure anywhere above, including a row that cannot be read, counts as no match. One
    // failing row thus ends the search even if a later row would have matched.
    return -1;
  }
}

IRef<IZvBusinessMoniker> TZvCustomBusinessObject::GetCollectionItem(int32_t ACode, const UnicodeString& ASegment) {
  IRef<IZvBusinessMonikerCollection> c = ResolveLoadedCollectionReference(ACode);
  int32_t i = GetInternalIndex(c, ASegment);
  // Null means that no row matched. The callers differ on it: a read gives an empty value or the
  // null identifier, a write does nothing, and the makers of parameters raise an error.
  return i < 0 ? nullptr : c->GetBusinessMoniker(i);
}

// Makes an empty parameter typed after the last segment of the path; the caller owns it. Reading
// and writing then find the field by the parameter's name, so that name must be a valid path.
TZvParameter* TZvCustomBusinessObject::CreateFieldParamRec(const UnicodeString& APath) {
  size_t dot = APath.find(u'.');
  if (dot == UnicodeString::npos) {
    // Tested before the descriptor, since a count is an integer whatever the type of the field it
    // counts.
    if (ZvIsCountField(APath)) return TZvParameter::CreateFromDataType(dtInteger, APath);
    PZvBusinessFieldDescRecord d = GetFieldDesc(APath);
    return TZvParameter::CreateFromDataType(d->DataType, d->Name);
  }
  TZvParameter* r = nullptr;
  RunProfiled(u"CreateFieldParamRecDottedField", [&] {
    UnicodeString head = APath.substr(0, dot);
    UnicodeString rest = APath.substr(dot + 1);
    PZvBusinessFieldDescRecord d = GetFieldDesc(head);
    if (!IsLinkDesc(d) && !IsCollectionDesc(d)) RaiseNoReference();
    IRef<IZvBusinessData> maker;
    // An @ in the path asks for the class of the object actually referred to, so the reference has
    // to be resolved. Without it the declared class of the field is enough, and a dummy object of
    // that class describes the rest with no reference resolved.
    if (APath.find(u'@') != UnicodeString::npos) {
      IRef<IZvBusinessMoniker> m = IsCollectionDesc(d) ? GetCollectionItem(d->Code, head) : ResolveReference(d->Code);
      if (!m) RaiseNoReference();
      // A further @ in the rest makes the next level resolve a reference of its own, which needs
      // the real object and not a dummy of its class.
      if (rest.find(u'@') != UnicodeString::npos)
        maker = DataOf(m);
      else
        maker = Supports<IZvBusinessData>(GetObjectSpace()->GetDummyObject(m->GetCLSID()));
    } else {
      IRef<IZvObjectSpace> os = GetObjectSpace();
      if (!os) RaiseNoReference();
      maker = Supports<IZvBusinessData>(os->GetDummyObject(d->CLSID));
    }
    if (!maker) RaiseNoReference();
    // The next object sees just the rest of the path and names the parameter after it. Each level
    // then puts its own longer path back, so A.B.C comes out as C, then B.C, then A.B.C.
    r = maker->CreateFieldParamRec(rest);
    r->SetName(APath);
  });
  return r;
}

// Reads the field that the parameter's name points to. AForbidden is tested for a name without a
// dot; a dotted one goes through DottedValueRec, which passes 0 to the next object.
void TZvCustomBusinessObject::GetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden,
                                               bool AIgnoreDataProtection) {
  const UnicodeString name = AValue->Name();
  if (name.find(u'.') != UnicodeString::npos) {
    RunProfiled(u"GetFieldValueRecDottedField", [&] { DottedValueRec(AValue, false, AIgnoreDataProtection); });
    return;
  }
  PZvBusinessFieldDescRecord d = GetFieldDesc(name);
  CheckForbidden(d, AForbidden);
  if (ZvIsCountField(name)) {
    // A link field has no rows, so its count is 0; for other fields the collection is loaded first
    // to be counted.
    AValue->SetAsInteger(IsLinkDesc(d) ? 0 : ResolveLoadedCollectionReference(d->Code)->GetCount());
  } else if (IsCollectionDesc(d)) {
    IRef<IZvBusinessMoniker> m = GetCollectionItem(d->Code, name);
    AValue->SetAsString(m ? m->GetOID() : UnicodeString(kNullOID));
  } else {
    GetFieldValue(d->Code, AValue, AIgnoreDataProtection);
    if (d->DataType == dtString) {
      UnicodeString s = AValue->GetAsString();
      // A size below 1 is no limit (a field registered without one). The cut
      // keeps whole characters: half a pair written back is no text at all.
      if (d->Size > 0 && static_cast<int64_t>(s.size()) > d->Size)
        AValue->SetAsString(s.substr(0, ZRLString::WholeCharEdge(s, static_cast<size_t>(d->Size))));
    }
  }
}

// The write sits between BeginUpdate and EndUpdate. A failure closes the bracket with
// EndFailedUpdate before it is passed on, so that an update never stays open.
void TZvCustomBusinessObject::SetFieldValueRec(TZvParameter* AValue, TZvDataTypes AForbidden) {
  BeginUpdate();
  try {
    const UnicodeString name = AValue->Name();
    if (name.find(u'.') != UnicodeString::npos) {
      RunProfiled(u"SetFieldValueRecDottedField", [&] { DottedValueRec(AValue, true, false); });
    } else {
      // Looked up before the count test, so a count of an unknown field still raises an error
      // although a count itself is not written.
      PZvBusinessFieldDescRecord d = GetFieldDesc(name);
      CheckForbidden(d, AForbidden);
      // A count is computed, never stored: writing one leaves the field as
      // it is.
      if (ZvIsCountField(name)) {
      } else if (IsCollectionDesc(d)) {
        // Writing to a collection segment binds an existing row to another identifier. It adds no
        // row, and when the index matches nothing the write is dropped.
        if (IRef<IZvBusinessMoniker> m = GetCollectionItem(d->Code, name))
          if (IRef<IZvBusinessMonikerInternalServices> s = Supports<IZvBusinessMonikerInternalServices>(m))
            s->BindToIdentity(AValue->GetAsString());
      } else {
        InternalSetFieldValue(d->Code, AValue, false);
      }
    }
  } catch (...) {
    EndFailedUpdate();
    throw;
  }
  EndUpdate(true);
}

// Handles one segment for both directions and leaves the rest to the object it leads to. Reading
// Firm.Name resolves Firm, renames the parameter to Name, lets the target read Name, and gives the
// parameter its full path back on leaving.
void TZvCustomBusinessObject::DottedValueRec(TZvParameter* AValue, bool AWrite, bool AIgnoreDataProtection) {
  const UnicodeString path = AValue->Name();
  size_t dot = path.find(u'.');
  UnicodeString head = path.substr(0, dot);
  TRenamed renamed(AValue, path.substr(dot + 1));
  PZvBusinessFieldDescRecord d = GetFieldDesc(head);
  bool collection = IsCollectionDesc(d);
  if (!IsLinkDesc(d) && !collection) RaiseNoReference();
  IRef<IZvBusinessMoniker> m = collection ? GetCollectionItem(d->Code, head) : ResolveReference(d->Code);
  // A path through an empty reference is no error: a read gives the empty value of the parameter's
  // type and a write is ignored.
  if (!m || m->GetIsNull()) {
    if (!AWrite) SetEmptyValue(AValue);
    return;
  }
  bool owned = ZvHasFieldKind(d->Kind, fkOwned);
  // Owned objects and collection rows count as parts of this object and are not checked here.
  // Other references are checked on each write, and on a read unless the caller asked to ignore
  // protection.
  bool checked = AWrite ? !(collection || owned) : !AIgnoreDataProtection && !collection && !owned;
  // Uses the copy of the full path taken at the start, as the parameter itself now carries the
  // shortened name.
  if (checked && UseOfDataProtection() && !Accessible(path)) {
    IRef<IZvBusinessObject> bo = m->GetBusinessObject();
    RaiseProtected(AWrite, path, bo ? bo->GetDisplayTypeName() : UnicodeString(), m->GetOID());
  }
  IRef<IZvBusinessData> target = DataOf(m);
  if (AWrite)
    target->SetFieldValueRec(AValue, 0);
  else
    target->GetFieldValueRec(AValue, 0, AIgnoreDataProtection);
}

void TZvCustomBusinessObject::GetFieldValues(TZvParameters* AParams, bool AIgnoreDataProtection) {
  RunProfiled(u"GetFieldValues", [&] {
    CheckNotInvalid();
    // Stops at the first failing parameter; those before it already hold their new values.
    for (int32_t i = 0; i < AParams->Count(); ++i) GetFieldValueRec(AParams->GetParam(i), 0, AIgnoreDataProtection);
  });
}

void TZvCustomBusinessObject::SetFieldValues(TZvParameters* AParams) {
  CheckNotInTransition();
  CheckNotInvalid();
  // An outer bracket around the whole list; each SetFieldValueRec opens and closes its own inside
  // it.
  BeginUpdate();
  try {
    for (int32_t i = 0; i < AParams->Count(); ++i) SetFieldValueRec(AParams->GetParam(i), 0);
  } catch (...) {
    EndFailedUpdate();
    throw;
  }
  EndUpdate(true);
}

void TZvCustomBusinessObject::SetFieldsFromTemplate(TZvParameters* AParams) {
  for (int32_t i = 0; i < AParams->Count(); ++i) {
    TZvParameters one;
    // Each value travels in a list of its own, so a refusal costs just that one. The clone keeps
    // the template's parameter out of the short-lived list.
    one.Add(AParams->GetParam(i)->Clone());
    try {
      SetFieldValues(&one);
    } catch (const std::exception&) {
      // A field that cannot be written is left out; the others still are.
    }
  }
}

// With paths, gives one description per path in the order asked for; without them, the complete
// fixed and user structures selected by AKind.
IRef<IZvFieldsStructure> TZvCustomBusinessObject::GetFieldDescriptions(TStrings* APaths, TZvFieldsSource AKind) {
  IRef<IZvFieldsStructureCloneServices> out;
  StructureManager::Read([&](const IRef<IZvStructureManager>& m) { m->CreateNewStructure(out); });
  if (APaths && APaths->Count() > 0) {
    // Reused for each path, so each branch has to overwrite or clear the whole record, or details
    // of the previous path would remain.
    TZvBusinessFieldDescRecord rec;
    for (int i = 0; i < APaths->Count(); ++i) {
      const UnicodeString path = APaths->Get(i);
      size_t dot = path.find(u'.');
      if (dot == UnicodeString::npos) {
        if (ZvIsCountField(path)) {
          CFxStructure::ClearFieldStructure(rec);
          rec.DataType = dtInteger;
        } else {
          rec = *GetFieldDesc(path);
        }
      } else {
        RunProfiled(u"GetFieldDescriptionsDottedField", [&] {
          UnicodeString head = path.substr(0, dot);
          UnicodeString rest = path.substr(dot + 1);
          PZvBusinessFieldDescRecord d = GetFieldDesc(head);
          bool user = d->Code >= ZvFirstUserFieldCode;
          // Skips a fixed head when user fields are asked for and a user head when fixed ones are.
          // An entry with just its name is still added, so the result stays in step with APaths.
          if (AKind != fsBoth && (AKind == fsUser) != user) {
            // A head of the other source is not described.
            CFxStructure::ClearFieldStructure(rec);
            rec.Name = path;
            return;
          }
          bool collection = IsCollectionDesc(d);
          if (!IsLinkDesc(d) && !collection) RaiseNoReference();
          IRef<IZvBusinessData> describer;
          // The same choice as in CreateFieldParamRec: the real object for an @ in the rest, a
          // dummy of the actual class for one in the head, otherwise a dummy of the declared
          // class.
          if (head.find(u'@') != UnicodeString::npos || rest.find(u'@') != UnicodeString::npos) {
            IRef<IZvBusinessMoniker> m = collection ? GetCollectionItem(d->Code, head) : ResolveReference(d->Code);
            if (!m) RaiseNoReference();
            describer = rest.find(u'@') != UnicodeString::npos
                            ? DataOf(m)
                            : Supports<IZvBusinessData>(GetObjectSpace()->GetDummyObject(m->GetCLSID()));
          } else {
            IRef<IZvObjectSpace> os = GetObjectSpace();
            if (!os) RaiseNoReference();
            describer = Supports<IZvBusinessData>(os->GetDummyObject(d->CLSID));
          }
          if (!describer) RaiseNoReference();
          // Recurses through the single-path form, which takes one more segment off at each level.
          rec = describer->GetFieldDescription(rest);
        });
      }
      out->AddField(rec, path);
    }
  } else {
    if (AKind != fsUser && fFStructure) out->AddFields(fFStructure);
    if (SupportsUserFields() && AKind != fsFixed) {
      IRef<IZvBOFieldsStructure> u = GetUserFieldsStructure();
      if (u && !u->IsEmpty()) out->AddFields(u);
    }
  }
  return Supports<IZvFieldsStructure>(out);
}

TZvBusinessFieldDescRecord TZvCustomBusinessObject::GetFieldDescription(const UnicodeString& APath) {
  TStringList one;
  one.Add(APath);
  IRef<IZvFieldsStructure> s = GetFieldDescriptions(&one, fsBoth);
  AssertCondition(s && s->GetCount() == 1);
  // Copied by value, because the structure that holds the record is released when the function
  // returns.
  TZvBusinessFieldDescRecord r = *s->GetDesc(0);
  r.Name = APath;
  return r;
}

// ---------------------------------------------------------------------------
// Typed accessors

namespace {
// Binary types that the string accessors refuse with error 1556 rather than convert to text.
constexpr TZvDataTypes kNoBytes = (1u << dtBytes) | (1u << dtVarBytes) | (1u << dtBlob);
}

namespace {

// A parameter made for the path, read, and its value taken; AFullName
// reads it under the path itself rather than the field's registered name.
template <class F>
auto ReadTyped(TZvCustomBusinessObject& O, const UnicodeString& APath, TZvDataTypes AForbidden, bool AFullName,
               F AValueOf) {
  std::unique_ptr<TZvParameter> p(O.CreateFieldParamRec(APath));
  // For a dotted path this changes nothing, since CreateFieldParamRec has already named the
  // parameter by the full path.
  if (AFullName) p->SetName(APath);
  O.GetFieldValueRec(p.get(), AForbidden, false);
  return AValueOf(*p);
}

template <class F>
void WriteTyped(TZvCustomBusinessObject& O, const UnicodeString& APath, TZvDataTypes AForbidden, F ASetValue) {
  std::unique_ptr<TZvParameter> p(O.CreateFieldParamRec(APath));
  // The parameter has the field's own type, so the setter called here may differ from it; the
  // parameter then has to convert the value.
  ASetValue(*p);
  O.SetFieldValueRec(p.get(), AForbidden);
}

}  // namespace

UnicodeString TZvCustomBusinessObject::GetFieldValueAsString(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, kNoBytes, false, [](TZvParameter& p) { return p.GetAsString(); });
}

int32_t TZvCustomBusinessObject::GetFieldValueAsInteger(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, 0, false, [](TZvParameter& p) { return p.GetAsInteger(); });
}

double TZvCustomBusinessObject::GetFieldValueAsFloat(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, 0, false, [](TZvParameter& p) { return p.GetAsFloat(); });
}

TDateTime TZvCustomBusinessObject::GetFieldValueAsDateTime(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, 0, false, [](TZvParameter& p) { return p.GetAsDateTime(); });
}

bool TZvCustomBusinessObject::GetFieldValueAsBoolean(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, 0, true, [](TZvParameter& p) { return p.GetAsBoolean(); });
}

TBytes TZvCustomBusinessObject::GetFieldValueAsBytes(const UnicodeString& AFieldName) {
  return ReadTyped(*this, AFieldName, 0, true, [](TZvParameter& p) { return p.GetAsBytes(); });
}

void TZvCustomBusinessObject::SetFieldValueAsString(const UnicodeString& AFieldName, const UnicodeString& AValue) {
  WriteTyped(*this, AFieldName, kNoBytes, [&](TZvParameter& p) { p.SetAsString(AValue); });
}

void TZvCustomBusinessObject::SetFieldValueAsInteger(const UnicodeString& AFieldName, int32_t AValue) {
  WriteTyped(*this, AFieldName, 0, [&](TZvParameter& p) { p.SetAsInteger(AValue); });
}

void TZvCustomBusinessObject::SetFieldValueAsFloat(const UnicodeString& AFieldName, double AValue) {
  WriteTyped(*this, AFieldName, 0, [&](TZvParameter& p) { p.SetAsFloat(AValue); });
}

void TZvCustomBusinessObject::SetFieldValueAsDateTime(const UnicodeString& AFieldName, TDateTime AValue) {
  WriteTyped(*this, AFieldName, 0, [&](TZvParameter& p) { p.SetAsDateTime(AValue); });
}

void TZvCustomBusinessObject::SetFieldValueAsBoolean(const UnicodeString& AFieldName, bool AValue) {
  WriteTyped(*this, AFieldName, 0, [&](TZvParameter& p) { p.SetAsBoolean(AValue); });
}

void TZvCustomBusinessObject::SetFieldValueAsBytes(const UnicodeString& AFieldName, const TBytes& AValue) {
  WriteTyped(*this, AFieldName, 0, [&](TZvParameter& p) { p.SetAsBytes(AValue); });
}
