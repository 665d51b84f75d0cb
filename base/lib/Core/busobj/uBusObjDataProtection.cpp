// The business object as the data-protection engine sees it: its logic
// object wired to the object space, the masked display, what it tells the
// engine about itself (field properties, subject fields, subject query),
// the refresh along its links, and the shields switched off for a piece of
// code together with those of the objects its expressions reach.
#include "Lists.h"
#include "SysUtils.h"
#include "iDataProtectionInternals.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "uBusObj.h"
#include "uCoreFunc.h"
#include "uError.h"
#include "iPersistActions.h"

namespace {

// The class whose persist actions 1 and 2 find the data subjects of a record.
constexpr TGUID kSubjectQueryClass{0x12994803, 0x371F, 0x44FB, {0x91, 0x7B, 0x2A, 0x85, 0x48, 0xCA, 0x82, 0xBC}};
// The separators before the identifier that precedes a dot.
constexpr const char16_t* kExpressionSeparators = u",:;!?-+*/=%\u00A7~|\\'\"<>(){}[] \t\r\n";

using TShields = IZvStrings<IRef<IZvDataProtectionBusinessObjectShield>>;

// A null moniker or an object without the shield interface gives a null shield, which TurnOffKept
// skips without adding anything to the list.
IRef<IZvDataProtectionBusinessObjectShield> ShieldOf(const IRef<IZvBusinessMoniker>& AMoniker) {
  return Supports<IZvDataProtectionBusinessObjectShield>(AMoniker ? AMoniker->GetBusinessObject() : nullptr);
}

// The shield is kept with its state before it was turned off.
void TurnOffKept(const IRef<IZvBusinessMoniker>& AMoniker, const IRef<TShields>& AShields) {
  IRef<IZvDataProtectionBusinessObjectShield> shield = ShieldOf(AMoniker);
  if (!shield) return;
  // The state has to be read before TurnOff. DataProtectionRestoreBOShieldActive later reads this
  // string to decide whether the shield is turned on again, so a shield that was already off stays
  // off.
  AShields->AddData(ZvBoolToStr(shield->GetActive()), shield);
  shield->TurnOff();
}

// A name pasted into the subject query: dot-separated SQL names only.
void CheckQueryName(const char16_t* AParameter, const UnicodeString& AValue) {
  UnicodeString rest = AValue;
  // An empty name is refused from the start. This also protects the back() call below, which is
  // evaluated only while ok is true.
  bool ok = !rest.empty();
  while (ok && !rest.empty()) ok = CFxStructure::ValidateNameForSQL(ZvToken(rest, u"."));
  // ZvToken removes the dot along with the part before it, so "Firms." leaves an empty rest after
  // one valid part and the loop accepts it. The test of the last character is what refuses it.
  // "Main.Firms" passes as two valid parts.
  if (!ok || AValue.back() == u'.')
    throw ZvError::CreateFmt(1555, u"Neplatný název \"%s\" v parametru %s dotazu na subjekty", esSerious,
                             {AValue, UnicodeString(AParameter)});
}

}  // namespace

// ---------------------------------------------------------------------------
// The logic

IRef<IZvDataProtectionLogic> TZvCustomBusinessObject::GetDataProtectionLogic() {
  // The mode is settled on access, not only when connecting: while the keeper behind the logic
  // object holds no data protection, every call switches the logic to its no-company mode. Code
  // that wants an answer from the engine should therefore come through here instead of reading
  // fDataProtection directly.
  IRef<IZvDataProtectionKeeper> keeper = Supports<IZvDataProtectionKeeper>(fDataProtection);
  if (keeper && !keeper->GetDataProtection())
    if (IRef<IZvDataProtectionLogicInternals> internals = Supports<IZvDataProtectionLogicInternals>(fDataProtection))
      internals->Switch2NoCompany();
  return fDataProtection;
}

// Passes the object space's data protection to the logic object and then selects its mode. Without
// a logic object that supports injection nothing happens.
void TZvCustomBusinessObject::ConnectDataProtection() {
  IRef<IZvDataProtectionInjection> injection = Supports<IZvDataProtectionInjection>(fDataProtection);
  if (!injection) return;
  IRef<IZvDataProtectionKeeper> keeper = Supports<IZvDataProtectionKeeper>(GetObjectSpace());
  if (!keeper) {
    // An object space that keeps no data protection clears the injected one and leaves the mode
    // alone; the next GetDataProtectionLogic call can then select the no-company mode.
    injection->SetDataProtection(nullptr);
    return;
  }
  injection->SetDataProtection(keeper->GetDataProtection());
  // The mode is chosen after the injection, from what this object says about its own use of data
  // protection. The logic object stays in place even when disabled.
  if (IRef<IZvDataProtectionLogicInternals> internals = Supports<IZvDataProtectionLogicInternals>(fDataProtection)) {
    if (UseOfDataProtection())
      internals->Switch2Company();
    else
      internals->Switch2Disabled();
  }
}

// Without data protection every field counts as accessible, and the logic object is not asked. The
// object passes itself along because the answer depends on the record it holds.
bool TZvCustomBusinessObject::Accessible(const UnicodeString& AFieldName) {
  if (!UseOfDataProtection() || !fDataProtection) return true;
  return GetDataProtectionLogic()->Accessible(AFieldName, IRef<IZvDataProtectionObject>(this));
}

bool TZvCustomBusinessObject::Accessible(int32_t AFieldCode) {
  if (!UseOfDataProtection() || !fDataProtection) return true;
  return GetDataProtectionLogic()->Accessible(AFieldCode, IRef<IZvDataProtectionObject>(this));
}

// The default is the opposite of the one in Accessible: with no data protection in use a field is
// accessible and not protected.
bool TZvCustomBusinessObject::IsProtected(const UnicodeString& AFieldName) {
  if (!UseOfDataProtection() || !fDataProtection) return false;
  return GetDataProtectionLogic()->IsProtected(AFieldName, IRef<IZvDataProtectionObject>(this));
}

// The value is read as text only when the field is accessible; otherwise the caller gets the fixed
// mask and cannot tell an empty value from a filled one.
UnicodeString TZvCustomBusinessObject::DataProtectionDisplayText(const UnicodeString& AFieldName) {
  UnicodeString r;
  RunProfiled(u"DataProtectionDisplayText", [&] {
    r = !UseOfDataProtection() || Accessible(AFieldName) ? GetFieldValueAsString(AFieldName) : UnicodeString(SZvProtectedValueMask);
  });
  return r;
}

// The display name is treated as one field called "DisplayName", so it is shown whole or masked
// whole.
UnicodeString TZvCustomBusinessObject::DisplayName() {
  UnicodeString r;
  RunProfiled(u"DataProtectionDisplayName", [&] { r = DataProtectionDisplayText(u"DisplayName"); });
  return r;
}

// Refreshes this object's own answer first and then passes the request on to the objects it links
// to and the rows it owns. Those that do not support the data-protection interface are left out.
void TZvCustomBusinessObject::DataProtectionRefreshUnaccessible() {
  GetDataProtectionLogic()->RefreshUnaccessible(IRef<IZvDataProtectionObject>(this));
  auto refresh = [](const IRef<IZvBusinessObject>& AObject) {
    if (IRef<IZvDataProtectionBusinessObject> o = Supports<IZvDataProtectionBusinessObject>(AObject))
      o->RefreshUnaccessible();
  };
  for (int32_t i = 0; fFStructure && i < fFStructure->GetCount(); ++i) {
    PZvBusinessFieldDescRecord d = fFStructure->GetDesc(i);
    // Links marked fkDataProtectionUnable are not followed. Of the rest, only a reference that is
    // filled and already bound is refreshed, so the walk does not bind linked objects just to
    // refresh them.
    if (ZvHasFieldKind(d->Kind, fkObjectLink) && !ZvHasFieldKind(d->Kind, fkDataProtectionUnable)) {
      IRef<IZvBusinessMoniker> m = ResolveReference(d->Code);
      if (m && !m->GetIsNull() && m->GetBinded()) refresh(m->GetBusinessObject());
    }
    // Both kinds are required: the collection must be owned by this object. It must also be loaded
    // already, and that test stands before ResolveCollectionReference so that a refresh does not
    // ask for rows nobody has used. Unbound rows are skipped for the same reason.
    if (ZvHasFieldKind(d->Kind, fkOwned) && ZvHasFieldKind(d->Kind, fkObjectCollection) &&
        IsCollectionLoaded(d->Code)) {
      IRef<IZvBusinessMonikerCollection> rows = ResolveCollectionReference(d->Code);
      for (int32_t r = 0; rows && r < rows->GetCount(); ++r)
        if (rows->GetBinded(r)) refresh(rows->GetBusinessObject(r));
    }
  }
}

// Which fields are protected or unaccessible is an answer about one record,
// its subject among it: an object that comes to hold another record, or the
// same one read again, asks anew, or it would show that record's protected
// values under the previous record's answer.
void TZvCustomBusinessObject::ForgetRecordDataProtection() {
  if (IRef<IZvDataProtectionBusinessObjectFieldsInjection> sets =
          Supports<IZvDataProtectionBusinessObjectFieldsInjection>(fDataProtection)) {
    // A null set means that the answer is not known yet. The class-wide set is not cleared, since
    // it does not depend on the record.
    sets->SetProtected(nullptr);
    sets->SetUnaccessible(nullptr);
  }
}

// ---------------------------------------------------------------------------
// Field sets and shield

IRef<IZvDataProtectionFields> TZvCustomBusinessObject::GetProtected() {
  // The set comes from the logic object, which receives this object as the record to judge. The
  // result is carried out through a captured variable because RunProfiled runs the work as a
  // lambda; the other getters here do the same.
  IRef<IZvDataProtectionFields> r;
  RunProfiled(u"DataProtectionGetProtected",
              [&] { r = GetDataProtectionLogic()->Protected(IRef<IZvDataProtectionObject>(this)); });
  return r;
}

IRef<IZvDataProtectionFields> TZvCustomBusinessObject::GetUnaccessible() {
  IRef<IZvDataProtectionFields> r;
  RunProfiled(u"DataProtectionGetUnaccessible",
              [&] { r = GetDataProtectionLogic()->Unaccessible(IRef<IZvDataProtectionObject>(this)); });
  return r;
}

IRef<IZvDataProtectionFields> TZvCustomBusinessObject::GetClassProtected() {
  IRef<IZvDataProtectionFields> r;
  RunProfiled(u"DataProtectionGetClassProtected",
              [&] { r = GetDataProtectionLogic()->ClassProtected(IRef<IZvDataProtectionObject>(this)); });
  return r;
}

void TZvCustomBusinessObject::SetClassProtected(const IRef<IZvDataProtectionFields>& AValue) {
  RunProfiled(u"DataProtectionSetClassProtected", [&] {
    Supports<IZvDataProtectionBusinessObjectFieldsInjection>(GetDataProtectionLogic())->SetClassProtected(AValue);
  });
}

void TZvCustomBusinessObject::SetProtected(const IRef<IZvDataProtectionFields>& AValue) {
  RunProfiled(u"DataProtectionSetProtected", [&] {
    Supports<IZvDataProtectionBusinessObjectFieldsInjection>(GetDataProtectionLogic())->SetProtected(AValue);
  });
}

void TZvCustomBusinessObject::SetUnaccessible(const IRef<IZvDataProtectionFields>& AValue) {
  RunProfiled(u"DataProtectionSetUnaccessible", [&] {
    Supports<IZvDataProtectionBusinessObjectFieldsInjection>(GetDataProtectionLogic())->SetUnaccessible(AValue);
  });
}

// These three work on the object's own shield and need a logic object to be present.
// CallProcWithShieldsOff tests fDataProtection before it uses them.
bool TZvCustomBusinessObject::GetActive() { return GetDataProtectionLogic()->GetActive(); }

void TZvCustomBusinessObject::TurnOff() { GetDataProtectionLogic()->TurnOff(); }

void TZvCustomBusinessObject::TurnOn() { GetDataProtectionLogic()->TurnOn(); }

// ---------------------------------------------------------------------------
// What the engine asks of the object

void TZvCustomBusinessObject::AccessParams(const IRef<IZvDataProtectionDriverProvider>&, TZvParameters*) {}

// Only makes sure that the "Persons" list exists in the result; no person is added to it here.
// AccessSubjectFirm does the same with "Firms".
void TZvCustomBusinessObject::AccessSubjectPerson(TZvParameters* AResult, const UnicodeString&) {
  if (AResult) AResult->GetOrCreateParam(dtList, u"Persons");
}

void TZvCustomBusinessObject::AccessSubjectFirm(TZvParameters* AResult, const UnicodeString&) {
  if (AResult) AResult->GetOrCreateParam(dtList, u"Firms");
}

// Tells the engine under which class and name a field is known. An owned object has its fields
// reported under its owner's class with a dotted path: field "City" of an object whose moniker
// name is "Address_ID" becomes "Address_ID.City" with IsReferenced set. Any other object reports
// its own class and the bare name.
TZvDataProtectionField TZvCustomBusinessObject::FieldProperties(const UnicodeString& AFieldName) {
  TZvDataProtectionField r;
  if (IsOwned()) {
    RunProfiled(u"DataProtectionFieldPropertiesDottedFields", [&] {
      r.CLSID = OwnerClassID();
      r.Name = MonikerName() + u"." + AFieldName;
      r.IsReferenced = true;
    });
    return r;
  }
  r.CLSID = GetClassID();
  r.Name = AFieldName;
  r.IsReferenced = false;
  return r;
}

// Fill supplies parameters named after fields, with the subject type as their integer value. The
// search runs from type to name and the first match wins; with no match the result is empty.
UnicodeString TZvCustomBusinessObject::GetSubjectFieldName(TZvDataProtectionSubjectType ASubjectType) {
  UnicodeString r;
  RunProfiled(u"DataProtectionSubjectFieldName", [&] {
    TZvParameters fields;
    Fill(&fields);
    for (int32_t i = 0; i < fields.Count(); ++i)
      if (fields.GetParam(i)->GetAsInteger() == static_cast<int32_t>(ASubjectType)) {
        r = fields.GetParam(i)->Name();
        // Leaves only the lambda; the name found is returned by the method after the profiled
        // block ends.
        return;
      }
  });
  return r;
}

// Runs a query for the subjects of a record and adds one "Subject" parameter to AParams for each
// identifier found. Table, subject field, subject and optional header table come from
// AQueryParams. A missing table or subject field means that there is nothing to look up, and
// AParams stays as it was.
void TZvCustomBusinessObject::DataProtectionAccessSubject(TZvParameters* AParams, TZvParameters* AQueryParams) {
  if (!AParams || !AQueryParams) return;
  UnicodeString table = AQueryParams->ParamAsString(u"TableName", u"");
  UnicodeString subjectField = AQueryParams->ParamAsString(u"SubjectFieldName", u"");
  UnicodeString subject = AQueryParams->ParamAsString(u"SubjectOID", u"");
  UnicodeString header = AQueryParams->ParamAsString(u"HeaderTableName", u"");
  if (ZRLString::IsBlank(table) || ZRLString::IsBlank(subjectField)) return;
  // The names are pasted into the query's text; a refusal keeps protection
  // closed rather than answering no subjects.
  CheckQueryName(u"TableName", table);
  CheckQueryName(u"SubjectFieldName", subjectField);
  // The header table is optional, and its presence selects the action: 2 with a header, 1 without.
  // Its name is checked only when it is given, because CheckQueryName refuses an empty one.
  const bool withHeader = !ZRLString::IsBlank(header);
  if (withHeader) CheckQueryName(u"HeaderTableName", header);
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(GetObjectSpace());
  AssertCondition(static_cast<bool>(services));
  IRef<IZvPersistAction> action =
      services->GetClassServices(kSubjectQueryClass)->GetFastClassAction(withHeader ? 2 : 1, true);
  // Registered before the inputs are filled, so the action is released on every way out, including
  // an exception from Execute or ReadLine.
  TZvScopeExit atEnd([&] { action->ReleaseAction(); });
  TZvInputRowBuffer* in = action->GetInputParams();
  // Names written as "@{...}" are replaced in the text of the query, which is why they were
  // checked above. SubjectOID is passed as an ordinary value and needs no such check.
  in->NewStrData(u"@{TableName}", table);
  in->NewStrData(u"@{SubjectFieldName}", subjectField);
  in->NewStrData(u"SubjectOID", subject);
  if (withHeader) in->NewStrData(u"@{HeaderTableName}", header);
  action->Execute(true);
  while (action->ReadLine()) {
    UnicodeString id = action->GetReadBuffer()->GetDataAsString(0);
    // Rows with an empty identifier are dropped. Repeated identifiers are kept, each as its own
    // parameter with the same name.
    if (!ZvIsEmptyOID(id)) AParams->NewFromDataType(dtString, u"Subject")->SetAsString(id);
  }
}

// Rewrites AParamsAll in place. A parameter also present in AParamsEnabled takes its value from
// there; the others are cleared or anonymized according to AMode, and under any other mode keep
// their value. A null AParamsEnabled means that no field is enabled.
void TZvCustomBusinessObject::FillValuesFromEnabledFields(TZvParameters* AParamsAll, TZvParameters* AParamsEnabled,
                                                          TZvDataProtectionDisabledFieldsFillMode AMode) {
  RunProfiled(u"DataProtectionFillValuesFromEnabledFields", [&] {
    for (int32_t i = 0; i < AParamsAll->Count(); ++i) {
      TZvParameter* p = AParamsAll->GetParam(i);
      if (TZvParameter* enabled = AParamsEnabled ? AParamsEnabled->ParamByName(p->Name()) : nullptr) {
        p->Assign(enabled);
        continue;
      }
      if (AMode == dpfmClear) {
        p->ClearData();
      } else if (AMode == dpfmAnonymize) {
        // Anonymizing puts in a neutral value that fits the data type, so that later readers still
        // find a value of the kind they expect: the mask for text, zero for numbers and dates,
        // false for booleans.
        switch (p->GetDataType()) {
          case dtString: p->SetAsString(SZvProtectedValueMask); break;
          case dtSmallint:
          case dtInteger:
          case dtWord: p->SetAsInteger(0); break;
          case dtBoolean: p->SetAsBoolean(false); break;
          case dtFloat:
          case dtCurrency:
          case dtBCD: p->SetAsFloat(0.0); break;
          case dtDate:
          case dtTime:
          case dtDateTime: p->SetAsDateTime(0); break;
          default: p->SetAsInteger(0); break;
        }
      }
    }
  });
}

// ---------------------------------------------------------------------------
// Links of expressions and their shields

void TZvCustomBusinessObject::DataProtectionGetObjectLinkFieldsFromExpression(
    const UnicodeString& AExpression, const IRef<IZvStrings<UnicodeString>>& AList) {
  // Collects the link fields that an expression goes through, each with the rest of its path when
  // that path has more links. "A_ID.B_ID.Code+X" adds "A_ID" with the data "B_ID.Code";
  // "A_ID.Code+B_ID.Name" adds "A_ID" and "B_ID" without data. An expression with no dot reaches
  // no other object and adds nothing.
  RunProfiled(u"DataProtectionGetObjectLinkFieldsFromExpression", [&] {
    if (AExpression.find(u'.') == UnicodeString::npos) return;
    RunProfiled(u"GetObjectLinkFieldsFromExpressionDottedField", [&] {
      UnicodeString s;
      for (char16_t c : AExpression)
        if (c != u' ') s += c;
      UnicodeString t = ZvToken(s, u".");
      while (!ZRLString::IsBlank(s)) {
        // The identifier just before the dot.
        size_t cut = t.find_last_of(kExpressionSeparators);
        // The token may begin with other parts of the expression, so only what follows the last
        // separator is the field: "X+A_ID" gives "A_ID".
        UnicodeString n = cut == UnicodeString::npos ? t : t.substr(cut + 1);
        if (s.find(u'.') == UnicodeString::npos) {
          AList->Add(n);
        } else {
          // The path ends at the next separator. If a dot is left in it, further links follow and
          // the path is kept as data; a single name such as "Code" is the field finally read, so
          // the link alone is enough.
          t = ZvToken(s, kExpressionSeparators);
          if (t.find(u'.') == UnicodeString::npos)
            AList->Add(n);
          else
            AList->AddData(n, t);
        }
        // Once no dot remains, no further link can follow, and clearing the rest ends the loop.
        // Otherwise the scan moves on to the text before the next dot.
        if (s.find(u'.') == UnicodeString::npos)
          s.clear();
        else
          t = ZvToken(s, u".");
      }
    });
  });
}

void TZvCustomBusinessObject::DataProtectionGetObjectLinkFields(const IRef<IZvStrings<UnicodeString>>& AList) {
  RunProfiled(u"DataProtectionGetObjectLinkFields", [&] {
    // Either structure may be missing, and the loop condition then passes over it.
    for (const IRef<IZvKeysStructure>& keys : {fKStructure, GetUserKeysStructure()})
      for (int32_t i = 0; keys && i < keys->GetKeyCount(); ++i)
        DataProtectionGetObjectLinkFieldsFromExpression(keys->GetKeyDesc(i)->fExpression, AList);
  });
}

void TZvCustomBusinessObject::DataProtectionBOShieldDeactivate(const IRef<IZvStrings<UnicodeString>>& ANames,
                                                               const IRef<TShields>& AShields, bool& ADeactivated) {
  RunProfiled(u"DataProtectionBOShieldDeactivate", [&] {
    // With the object's own shield already off, the linked shields are left untouched and AShields
    // stays empty.
    if (!GetActive()) return;
    ADeactivated = false;
    // No names, no fields to walk (key values ask this on every call).
    if (ANames->GetCount() == 0) return;
    // Sorting puts equal names side by side. The inner loop depends on this: it starts at the
    // first match and stops at the first different name.
    ANames->Sort();
    IRef<IZvFieldsStructure> fields = GetFieldDescriptions(nullptr, fsBoth);
    for (int32_t f = 0; f < fields->GetCount(); ++f) {
      PZvBusinessFieldDescRecord d = fields->GetDesc(f);
      int32_t first = ANames->IndexOf(d->Name);
      if (first < 0) continue;
      IRef<IZvBusinessMoniker> m = ResolveReference(d->Code);
      if (!m || m->GetIsNull()) continue;
      TurnOffKept(m, AShields);
      ADeactivated = true;
      // One link may be listed several times with different paths, such as "B_ID.Code" and
      // "C_ID.Name". Each path is followed from the same starting object.
      for (int32_t i = first; i < ANames->GetCount() && SameText(ANames->GetString(i), d->Name); ++i) {
        UnicodeString path = ANames->GetDataValue(i);
        IRef<IZvBusinessMoniker> at = m;
        // Each round takes one link off the path, and the walk ends when no dot is left. For
        // "B_ID.Code" it resolves "B_ID", turns off that object's shield and stops, since "Code"
        // is a plain field of the object reached.
        while (at && path.find(u'.') != UnicodeString::npos) {
          RunProfiled(u"DataProtectionBOShieldDeactivateDottedField", [&] {
            UnicodeString next = ZvToken(path, u".");
            IRef<IZvBusinessData> data = Supports<IZvBusinessData>(at->GetBusinessObject());
            if (!data) {
              at = nullptr;
              // Ends only this round's lambda; the null set just before is what stops the loop.
              return;
            }
            TZvBusinessFieldDescRecord nd = data->GetFieldDescription(next);
            at = data->ResolveReference(nd.Code);
            if (at && !at->GetIsNull()) TurnOffKept(at, AShields);
          });
        }
      }
    }
  });
}

// Undoes DataProtectionBOShieldDeactivate. It works only while this object's own shield is active,
// so TurnOn has to be called first.
void TZvCustomBusinessObject::DataProtectionRestoreBOShieldActive(const IRef<TShields>& AShields, bool ADeactivated) {
  RunProfiled(u"DataProtectionRestoreBOShieldActive", [&] {
    if (!GetActive()) return;
    if (ADeactivated)
      for (int32_t i = 0; i < AShields->GetCount(); ++i)
        if (ZvStrToBool(AShields->GetString(i))) AShields->GetDataValue(i)->TurnOn();
    AShields->Clear();
  });
}

void TZvCustomBusinessObject::CallProcWithShieldsOff(
    const std::function<void(const IRef<IZvStrings<UnicodeString>>&)>& ACollector, const std::function<void()>& AProc) {
  // With no logic object there is no shield to switch, so the procedure runs directly and the
  // collector is not called.
  if (!fDataProtection) return AProc();
  bool deactivated = false;
  IRef<TShields> shields = CFxCollectionsFactory<IRef<IZvDataProtectionBusinessObjectShield>>::NewStrings();
  IRef<IZvStrings<UnicodeString>> names = CFxCollectionsFactory<UnicodeString>::NewStrings();
  ACollector(names);
  // Must come before TurnOff: with the object's own shield off it would return at once and leave
  // the linked shields active while AProc runs.
  DataProtectionBOShieldDeactivate(names, shields, deactivated);
  TurnOff();
  // Runs also when AProc throws, so the shields do not stay off after a failure. The object's own
  // shield goes on first because the restore does nothing while it is inactive.
  TZvScopeExit atEnd([&] {
    TurnOn();
    DataProtectionRestoreBOShieldActive(shields, deactivated);
  });
  AProc();
}

// Covers the links used by the key expressions, for code that works with key values.
// DataProtectionCallProcWithTurnOff takes the links from one given expression instead.
void TZvCustomBusinessObject::CallProcWithShieldsOff(const std::function<void()>& AProc) {
  CallProcWithShieldsOff([&](const IRef<IZvStrings<UnicodeString>>& ANames) { DataProtectionGetObjectLinkFields(ANames); },
                         AProc);
}

void TZvCustomBusinessObject::DataProtectionCallProcWithTurnOff(const UnicodeString& AIndexExpression,
                                                                const std::function<void()>& AProc) {
  CallProcWithShieldsOff(
      [&](const IRef<IZvStrings<UnicodeString>>& ANames) {
        DataProtectionGetObjectLinkFieldsFromExpression(AIndexExpression, ANames);
      },
      AProc);
}
