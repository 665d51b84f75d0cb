// The statement's choices as a parameter list: saving, restoring and
// resetting them, taking them over from another statement of the same
// definition, cloning, checking the links, and offering the values of
// chosen links for entry before a run.
#include "StringList.h"
#include "iConditionValuesEnteringDialog.h"
#include "iZelvo.h"
#include "uDynamicSQL.h"
#include "uDynamicSQLEventDispatcher.h"
#include "uError.h"
#include "uLogs.h"
#include "uParams.h"

namespace {

constexpr const char16_t* kConditions = u"CONDITIONS";
constexpr const char16_t* kOrders = u"ORDERS";
constexpr const char16_t* kSortByObjectKey = u"SORTBYOBJECTKEY";
constexpr const char16_t* kSortObjectKeyName = u"SORTOBJECTKEYNAME";
constexpr const char16_t* kQueryValues = u"{QUERRYVALUES}";

// Sets one state bit for the length of a block and clears it on the way out, also when an
// exception passes. AFlag is a bit number: flag 3 sets the value 8. The old state is not
// remembered, so an inner scope with the same flag clears the bit for the outer one too.
class TZvStateScope {
 public:
  TZvStateScope(TZvDynamicSqlStateTypes& AState, TZvDynamicSqlStateType AFlag)
      : fState(AState), fBit(static_cast<TZvDynamicSqlStateTypes>(1u << AFlag)) {
    fState |= fBit;
  }
  ~TZvStateScope() { fState &= static_cast<TZvDynamicSqlStateTypes>(~fBit); }
  TZvStateScope(const TZvStateScope&) = delete;
  TZvStateScope& operator=(const TZvStateScope&) = delete;

 private:
  TZvDynamicSqlStateTypes& fState;
  TZvDynamicSqlStateTypes fBit;
};

// Decides which ctSpecial links may be offered for entry; a link with another subtype is passed
// over even if its value bag asks for entry.
bool ArchivedSpecialSubtype(int32_t ASubtype) {
  switch (ASubtype) {
    case 0:
    case 8:
    case 16:
    case 17:
    case 18:
    case 21: return true;
    default: return false;
  }
}

}  // namespace

void TZvDynamicSQL::SaveLinks(TZvParameter* AParam) {
  AParam->Clear();
  TZvParameter* conditions = AParam->NewFromDataType(dtList, kConditions);
  TZvParameter* orders = AParam->NewFromDataType(dtList, kOrders);
  AParam->NewFromDataType(dtBoolean, kSortByObjectKey)->SetAsBoolean(fSortedByObjectKey);
  AParam->NewFromDataType(dtString, kSortObjectKeyName)->SetAsString(fSortObjectKeyName);
  for (int32_t i = 0; i < GetLinkCount(); ++i) {
    IRef<IZvConditionLink> l = GetLinks(i);
    // An unused link is still saved when security demands it or when its check box for documents
    // without rows is both enabled and ticked; otherwise that choice would be lost on loading.
    if (!l->GetUsed() && !l->MustUsedForSecurity() &&
        !(l->GetEnableWithDocumentsWithoutRowsCheckBox() && l->GetWithDocumentsWithoutRows()))
      continue;
    l->FillFValuesWithDates();
    // The member carries the link's ID as its name, and LoadFromParam finds the link again by it.
    l->SaveToParam(conditions->NewFromDataType(dtString, l->GetID()));
  }
  for (int32_t i = 0; i < GetOrderCount(); ++i) {
    IRef<IZvOrderLink> o = GetOrders(i);
    if (o->GetUsed()) o->SaveToParam(orders->NewFromDataType(dtString, o->GetID()));
  }
}

void TZvDynamicSQL::SaveToParam(TZvParameter* AParam) {
  TZvStateScope saving(fState, dsSaving);
  SaveLinks(AParam);
}

void TZvDynamicSQL::LoadFromParam(TZvParameter* AParam) {
  // The guard runs on success and on failure alike. It takes the loading bit away before it sends
  // the message, so handlers already see the statement as loaded. The catch is needed because an
  // exception leaving a destructor ends the program.
  struct TLoaded {
    TZvDynamicSQL* Self;
    ~TLoaded() {
      Self->fState &= static_cast<TZvDynamicSqlStateTypes>(~(1u << dsLoading));
      TMessage m{};
      m.Msg = ZvMsgDynSqlLoaded;
      try {
        if (Self->FEventDispatcher) Self->FEventDispatcher->DispatchEvent(m);
      } catch (const std::exception& e) {
        // Raised while a failed load unwinds it could not be passed on.
        ZvErrorLog().LogException(e);
      }
    }
  } loaded{this};
  fState |= static_cast<TZvDynamicSqlStateTypes>(1u << dsLoading);
  // Links and orders that the list does not mention must not keep their earlier choice, so
  // everything is reset before the members are read.
  Clear(nullptr);
  if (TZvParameter* conditions = AParam->ParamByName(kConditions)) {
    for (int32_t i = 0; i < conditions->Count(); ++i) {
      TZvParameter* member = conditions->GetParam(i);
      IRef<IZvConditionLink> link = LinkByID(member->Name());
      // A member whose name is no link ID is tried as an alias, ignoring case, and the first link
      // with that alias wins. If none matches, the member is skipped without an error.
      for (int32_t j = 0; !link && !member->Name().empty() && j < GetLinkCount(); ++j) {
        IRef<IZvConditionLink> candidate = GetLinks(j);
        if (AnsiSameText(candidate->GetParams()->Values(u"Alias"), member->Name())) link = candidate;
      }
      if (link) link->LoadFromParam(member);
    }
  }
  if (TZvParameter* orders = AParam->ParamByName(kOrders)) {
    for (int32_t i = 0; i < orders->Count(); ++i)
      if (IRef<IZvOrderLink> order = OrderById(orders->GetParam(i)->Name())) order->LoadFromParam(orders->GetParam(i));
  }
  SetSortedbyObjectKey(AParam->ParamAsBoolean(kSortByObjectKey, false));
  SetSortObjectKeyName(AParam->ParamAsString(kSortObjectKeyName, UnicodeString()));
}

// The parameter is not used. The resolver may still be absent, in which case just the tweak joins
// are emptied; Setup(0) runs last, while the clearing bit is still set.
void TZvDynamicSQL::Clear(TZvParameter*) {
  TZvStateScope clearing(fState, dsClearing);
  fTweakJoin->ClearAll();
  if (FResolver) {
    for (int32_t i = 0; i < FResolver->GetLinkCount(); ++i) FResolver->GetLinks(i)->Clear();
    for (int32_t i = 0; i < FResolver->GetOrderCount(); ++i) FResolver->GetOrders(i)->Clear();
  }
  Setup(0);
}

UnicodeString TZvDynamicSQL::GetLinkValues() {
  TZvParameters saved;
  SaveToParam(&saved);
  return saved.ShowValues();
}

// Both statements must have the same definition ID. Links that exist only here keep their values.
// When a link is missing here and that is not ignored, the throw comes after the links before it
// have been taken over.
void TZvDynamicSQL::AssignConditions(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) {
  ZRL_ASSERT(ADynSQL && ADynSQL->GetID() == FID);
  for (int32_t i = 0; i < ADynSQL->GetLinkCount(); ++i) {
    IRef<IZvConditionLink> other = ADynSQL->GetLinks(i);
    if (IRef<IZvConditionLink> own = LinkByID(other->GetID())) {
      own->Assign(other);
    } else if (!AIgnoreMissingLink) {
      throw ZvError(Format(SZvDynSqlConditionGone, {other->GetCaption(), other->GetID()}));
    }
  }
}

void TZvDynamicSQL::AssignOrders(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink) {
  ZRL_ASSERT(ADynSQL && ADynSQL->GetID() == FID);
  for (int32_t i = 0; i < ADynSQL->GetOrderCount(); ++i) {
    IRef<IZvOrderLink> other = ADynSQL->GetOrders(i);
    if (IRef<IZvOrderLink> own = OrderById(other->GetID())) {
      own->Assign(other);
    } else if (!AIgnoreMissingLink) {
      throw ZvError(Format(SZvDynSqlOrderGone, {other->GetCaption(), other->GetID()}));
    }
  }
  // The sorting by object key belongs to the orders, so Assign with AWithoutOrders leaves it alone
  // as well.
  SetSortedbyObjectKey(ADynSQL->GetSortedByObjectKey());
  SetSortObjectKeyName(ADynSQL->GetSortObjectKeyName());
}

void TZvDynamicSQL::Assign(const IRef<IZvDynamicSQL>& ADynSQL, bool AIgnoreMissingLink, bool AWithoutOrders) {
  AssignConditions(ADynSQL, AIgnoreMissingLink);
  if (!AWithoutOrders) AssignOrders(ADynSQL, AIgnoreMissingLink);
}

// Missing links are not ignored here, so a copy that lacks one of the links fails to build. The
// half-filled copy is then disposed before the exception goes on.
IRef<IZvDynamicSQL> TZvDynamicSQL::Clone() {
  IRef<IZvDynamicSQL> r = New(FID, FObjectSpace, fDataSetFactoryClass, false);
  try {
    r->Assign(IRef<IZvDynamicSQL>(this), false, false);
  } catch (...) {
    ::Dispose<IZvDynamicSQL>::Now(r);
    throw;
  }
  return r;
}

// Returns the index of the first link whose values fail, with its message in fLastErrorMessage, or
// -1 and an empty message when all pass. Later links are not looked at after a failure.
int32_t TZvDynamicSQL::CheckLinks() {
  fLastErrorMessage.clear();
  for (int32_t i = 0; i < GetLinkCount(); ++i) {
    IRef<IZvConditionLink> l = GetLinks(i);
    if (!l->CheckValues()) {
      fLastErrorMessage = l->GetLastError();
      return i;
    }
  }
  return -1;
}

// The list that takes these lines is sorted as text, so the index is padded to four digits: "0002"
// sorts before "0010", while "10" would come before "2". Link 7 with ID "K", caption "Name" and
// the string value "abc" gives "0007;K;Name;abc".
UnicodeString TZvDynamicSQL::ArchiveLine(int32_t AIndex, const IRef<IZvConditionLink>& ALink) {
  UnicodeString number = IntToStr(AIndex);
  while (number.size() < 4) number.insert(number.begin(), u'0');
  UnicodeString r = number + u";" + ALink->GetID() + u";" + ALink->GetCaption();
  auto add = [&r](const UnicodeString& AValue) { r += u";" + AValue; };
  // The stored values, read without the used-kind checks of the link's
  // own getters.
  TZvParameters* values = ALink->GetValuesParams();
  const int32_t count = values ? values->Count() : 0;
  // An index past the stored values yields an empty text, so a string line has its value field,
  // and a date line its first two, even with nothing stored.
  auto value = [values, count](int32_t AIndex) {
    return AIndex < count ? values->GetParam(AIndex)->GetAsString() : UnicodeString();
  };
  switch (ALink->GetDataType()) {
    case ctString: add(value(0)); break;
    case ctInteger:
    case ctExtended:
      for (int32_t i = 0; i < count; ++i) add(value(i));
      break;
    case ctDateTime: {
      add(value(0));
      add(value(1));
      TZvParameter* bag = ALink->GetValueBag();
      if (TZvParameter* from = bag ? bag->ParamByName(u"DATEFROM") : nullptr) add(from->GetAsString());
      if (TZvParameter* to = bag ? bag->ParamByName(u"DATETO") : nullptr) add(to->GetAsString());
      break;
    }
    case ctSpecial:
      if (ALink->GetUsedKind() == ckSingle && count > 0) {
        add(value(0));
      } else if (ALink->GetUsedKind() == ckList && ALink->GetValueList()) {
        for (int i = 0; i < ALink->GetValueList()->Count(); ++i) add(ALink->GetValueList()->Strings(i));
      }
      break;
    default: break;
  }
  return r;
}

// Collects the used, visible links whose value bag asks for entry and passes them to the dialog;
// with none, it returns true without opening it. The link lines are rebuilt on each call, while
// the list of entered values is created once and kept for later calls.
bool TZvDynamicSQL::CheckAndQueryUncompleteConditions(TCustomForm* AParentForm, bool AInteractive) {
  if (fLinkValuesArchive) {
    fLinkValuesArchive->Clear();
  } else {
    fLinkValuesArchive = std::make_unique<TStringList>();
    fLinkValuesArchive->SetSorted(true);
  }
  for (int32_t i = 0; i < GetLinkCount(); ++i) {
    IRef<IZvConditionLink> l = GetLinks(i);
    if (!l->GetUsed() || l->GetHidden()) continue;
    TZvParameter* bag = l->GetValueBag();
    if (!bag || !bag->ParamAsBoolean(kQueryValues, false)) continue;
    const TZvDynamicConditionDataType type = l->GetDataType();
    const bool archived = type == ctString || type == ctInteger || type == ctExtended || type == ctDateTime ||
                          (type == ctSpecial && ArchivedSpecialSubtype(l->GetSpecialSubtype()));
    if (archived) fLinkValuesArchive->Add(ArchiveLine(i, l));
  }
  if (fLinkValuesArchive->Count() == 0) return true;
  if (!fEnteredValuesArchive) {
    fEnteredValuesArchive = std::make_unique<TStringList>();
    fEnteredValuesArchive->SetSorted(true);
  }
  return CFxConditionValuesEnteringDialog::Execute(ZvGetContext(IRef<IInterface>(FObjectSpace)),
                                                   fLinkValuesArchive.get(), fEnteredValuesArchive.get(),
                                                   IRef<IZvDynamicSQL>(this), AParentForm, !AInteractive);
}
