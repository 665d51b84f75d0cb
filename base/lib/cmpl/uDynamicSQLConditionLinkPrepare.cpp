// The condition link's preparation for one statement preparation: security
// links, negated roll links inverted into the complement of the selection,
// long ID lists moved into the selection table, and the roll, mask and
// negation rules these steps read.
#include <algorithm>
#include <unordered_set>

#include "DateUtils.h"
#include "iAppContext.h"
#include "iDBTypes.h"
#include "iOID.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "iZelvoClientACe.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionLink.h"
#include "uError.h"
#include "uLogs.h"
#include "uMixFunc.h"
#include "uObjects.h"
#include "uParams.h"
#include "uSql.h"
#include "uZvSecurity.h"

namespace {

// Negative means the client's setting decides. Of the other values 1 switches the move into a join
// on, so 0 and 2 both switch it off.
int gPrepMoveSeldatForTesting = -1;

// PrepareLinkForSelection uses this text in two ways: as the start of the sub-select it stores,
// and as a set of characters to strip from an old value. A change here changes both.
constexpr const char16_t* kPrepSubSelect = u"SELECT OBJ_ID FROM SELDAT WHERE SEL_ID=";

bool PrepMoveSeldat() {
  return gPrepMoveSeldatForTesting < 0 ? ZvSettings().QueryMoveSeldatCondition : gPrepMoveSeldatForTesting == 1;
}

// Enter and exit of one "ConditionLink" scope, the exit also on failure.
class TPrepScope : public TZvProfilerScope {
 public:
  TPrepScope(IRef<IZvProfiler> AProfiler, const char16_t* AName)
      : TZvProfilerScope(std::move(AProfiler), u"ConditionLink", AName) {}
};

// Sets a flag for the scope and clears it at its end.
class TPrepFlag {
 public:
  explicit TPrepFlag(bool& AFlag) : fFlag(AFlag) { fFlag = true; }
  // Writes false, not the earlier value, so two scopes on the same flag must follow one another
  // and not nest. PrepareLink closes its own scope before it calls RollNegation, which opens
  // another.
  ~TPrepFlag() { fFlag = false; }

 private:
  bool& fFlag;
};

bool PrepTrue(const UnicodeString& AText) {
  const UnicodeString t = AnsiUpperCase(Trim(AText));
  return t == u"TRUE" || t == u"1";
}

// By identifier first: object spaces that hand a company cache out answer
// it without being one.
template <class I>
IRef<I> PrepQuery(const IRef<IInterface>& AObject) {
  if (!AObject) return nullptr;
  IRef<I> r = ZvQueryInterface<I>(AObject);
  return r ? r : Supports<I>(AObject);
}

IRef<IZvCompanyCache> PrepCompanyCache(const IRef<IZvObjectSpace>& AObjectSpace) {
  return PrepQuery<IZvCompanyCache>(IRef<IInterface>(AObjectSpace));
}

UnicodeString PrepLinesText(TStrings* AList) {
  UnicodeString r;
  for (int i = 0; AList && i < AList->Count(); ++i) {
    if (i > 0) r += u"\r\n";
    r += AList->Get(i);
  }
  return r;
}

// Adds no apostrophes: the lines must already carry them, so 'A' and 'B' become 'A','B', ready for
// an IN list.
UnicodeString PrepJoined(TStrings* AList) {
  UnicodeString r;
  if (!AList) return r;
  for (int i = 0; i < AList->Count(); ++i) {
    if (i > 0) r += u",";
    r += AList->Get(i);
  }
  return r;
}

}  // namespace

void TZvConditionLink::SetMoveSeldatForTesting(int AValue) { gPrepMoveSeldatForTesting = AValue; }

IRef<IZvProfiler> TZvConditionLink::LinkProfiler() {
  if (IRef<IZvProfilerProperty> p = Supports<IZvProfilerProperty>(fResolver)) return p->GetProfiler();
  return nullptr;
}

// Subtype 16 is not among these. GetSecurityMask names it on its own, and RollNegation leaves it
// alone.
bool TZvConditionLink::IsRollSubtype() {
  if (GetDataType() != ctSpecial) return false;
  const int32_t subtype = GetSpecialSubtype();
  return subtype == 0 || subtype == 8 || subtype == 21;
}

// --- roll, mask and security

TGUID TZvConditionLink::GetRollCLSID() {
  if (ZRLGuid::IsNull(fRollCLSID)) {
    const UnicodeString packed = Trim(GetParamValue(u"ClassID"));
    TGUID clsid{};
    if (!packed.empty()) {
      try {
        // A text that cannot be unpacked ends as the null GUID, so a missing, an unreadable and a
        // null "ClassID" all raise the same error below. Nothing is cached then, and the next call
        // tries again.
        clsid = ZRLGuid::Unpack(packed);
      } catch (const Exception&) {
        clsid = TGUID{};
      }
    }
    if (ZRLGuid::IsNull(clsid))
      throw ZvError(ZvErrDynSqlParamValue, SZvDynSqlParamValue, esSerious, {u"ClassID", GetID()});
    fRollCLSID = clsid;
  }
  return fRollCLSID;
}

int32_t TZvConditionLink::GetSecurityMask() {
  // A negative fSecurityMask means not yet known. The sources are asked in order: the roll already
  // held, the "SecurityMask" parameter, then the default of the roll's class. When none applies
  // the mask is 0, and IsSecurityLink takes the link as unsecured.
  if (fSecurityMask >= 0) return fSecurityMask;
  int32_t mask = 0;
  if (fRoll) {
    mask = fRoll->GetMask();
  } else if (ParamExist(u"SecurityMask")) {
    if (!TryStrToInt(Trim(GetParamValue(u"SecurityMask")), mask))
      throw ZvError(ZvErrDynSqlParamFormat, SZvDynSqlParamFormat, esSerious, {u"SecurityMask", GetID()});
  } else if (IsRollSubtype() || (GetDataType() == ctSpecial && GetSpecialSubtype() == 16)) {
    // A hidden link, or one not usable for the localization, keeps mask 0 without its class being
    // created.
    if (!GetHidden() && GetUsableForLocalization()) {
      const TGUID clsid = GetRollCLSID();
      if (IRef<IZvObjectFactoryACe> registry =
              ZvQueryExtension<IZvObjectFactoryACe>(fAppContext ? fAppContext : AppContext()))
        if (IRef<IZvRoll> roll = Supports<IZvRoll>(registry->CreateObject(clsid)))
          mask = roll->GetDefaultSecurityMask(IRef<IInterface>(fObjectSpace));
    }
  }
  fSecurityMask = mask;
  return mask;
}

IRef<IZvRoll> TZvConditionLink::GetRoll() {
  if (!fRoll) {
    const TGUID clsid = GetRollCLSID();
    // The mask must be known before the roll exists, because the provider needs it.
    // GetSecurityMask does not call back here; it reads fRoll, which is still nil at this point.
    const int32_t mask = GetSecurityMask();
    IRef<IZvRollProvider> provider = PrepQuery<IZvRollProvider>(IRef<IInterface>(GetContext()));
    if (!provider) throw EDynamicSQL(Format(u"Podmínka DynSQL \"%s\": relace nemá číselníky.", {GetID()}));
    fRoll = provider->GetRoll(clsid, mask);
  }
  return fRoll;
}

bool TZvConditionLink::IsSecurityLink() {
  TPrepScope scope(LinkProfiler(), u"IsSecurityLink");
  // Worked out once and then kept: the mask must be above 0, the user must hold neither freeing
  // privilege, and "NoDynSQLSecurity" must be off. The first privilege is asked about only when
  // the object space has a company cache, the second whenever there is a context. While the cached
  // answer stands, later changes of these are not noticed.
  if (fIsSecurityLink == Unspecified) {
    bool r = GetSecurityMask() > 0;
    if (r && PrepCompanyCache(fObjectSpace)) r = !ZvCheckPrivilege(GetContext(), ZvDynSqlNoSecurityPrivilege);
    if (r) {
      IRef<IZvContext> context = GetContext();
      r = !(context && ZvCheckPrivilege(context, ZvDynSqlNoSecurityPrivilege2));
    }
    if (r) r = !GetNoDynSQLSecurity();
    fIsSecurityLink = r ? TTrue : TFalse;
  }
  return fIsSecurityLink == TTrue;
}

void TZvConditionLink::SetUsedForSecurity(bool Value) {
  if (fUsedForSecurity == Value) return;
  // Switching on succeeds only for a link usable for the localization and leaves the kind as it
  // is. Switching off, or a refused switching on, ends with the kind reset to ckUnknown.
  if (GetUsableForLocalization()) {
    fUsedForSecurity = Value;
    if (Value) return;
  } else {
    fUsedForSecurity = false;
  }
  SetUsedKind(ckUnknown);
}

void TZvConditionLink::GetRollIDs(TStrings* AList, TZvParameters* AFilter) {
  IRef<IZvRoll> roll = GetRoll();
  roll->GetIDs(AFilter, AList, true);
  if (GetParamValue(u"ShowWithHidden") == u"True") roll->PopulateHidden(AList);
}

void TZvConditionLink::GetAllowedIDs(TStrings* AList) {
  std::unique_ptr<TZvParameters> filter;
  // Without either parameter the filter stays nil and the roll is asked for its IDs unfiltered.
  if (ParamExist(u"FilterDocumentType") || ParamExist(u"@ToAccount")) {
    filter = std::make_unique<TZvParameters>();
    if (ParamExist(u"FilterDocumentType"))
      filter->NewFromDataType(dtString, u"FilterDocumentType")->SetAsString(GetParamValue(u"FilterDocumentType"));
    if (ParamExist(u"@ToAccount"))
      filter->NewFromDataType(dtBoolean, u"@ToAccount")->SetAsBoolean(PrepTrue(GetParamValue(u"@ToAccount")));
  }
  GetRollIDs(AList, filter.get());
}

void TZvConditionLink::FillSecurityIDs(TStrings* AList) {
  const UnicodeString v = GetValueCount() > 0 ? FValues->GetParam(0)->GetAsString() : UnicodeString();
  AList->Clear();
  // The roll's IDs are fetched when the first value is empty or contains the zero ID. For another
  // value the list stays empty.
  if (v.empty() || v.find(u"0000000000") != UnicodeString::npos) {
    if (FUsedKind != ckList) SetUsedKind(ckList);
    GetAllowedIDs(AList);
    // The zero ID stands for "nothing allowed". It keeps the list from being empty, so the
    // condition still has something to compare with.
    if (AList->Count() == 0) AList->Add(u"'0000000000'");
  }
}

void TZvConditionLink::FillSecurityValueList() {
  TStringList ids;
  // The IDs are gathered before the value list is fetched, since this call may switch the kind to
  // ckList.
  FillSecurityIDs(&ids);
  TStrings* list = GetValueList();
  list->BeginUpdate();
  TZvScopeExit atEnd([&] { list->EndUpdate(); });
  for (int i = 0; i < ids.Count(); ++i) list->Add(ids.Get(i));
}

void TZvConditionLink::BackupValues() {
  // Only the first save in a preparation counts. PrepareLink may save before it cuts the user's
  // IDs, and a second save from RollNegation would replace the user's choice with the cut one.
  if (fBackupMade) return;
  SaveToParam(fValuesBackup.get());
  fBackupMade = true;
}

bool TZvConditionLink::SupportNegation() {
  TPrepScope scope(LinkProfiler(), u"SupportNegation");
  if (fSupportNegation != Unspecified) return fSupportNegation == TTrue;
  bool r;
  if (ParamExist(u"ForceSupportNegation")) {
    r = GetBooleanParamValue(u"ForceSupportNegation");
  } else {
    // The mere presence of the parameter counts here, whatever its value; GetIsReplacement reads
    // the value.
    const bool replacement = ParamExist(u"ReplacementLink");
    switch (GetDataType()) {
      case ctString:
      case ctInteger:
      case ctExtended:
      case ctDateTime: r = !replacement; break;
      case ctSpecial:
        switch (GetSpecialSubtype()) {
          case 0: r = GetIsMultiSetup(); break;
          case 1: case 13: case 14: case 22: r = !replacement; break;
          case 4: case 8: r = true; break;
          default: r = false; break;
        }
        break;
      default: r = false; break;
    }
  }
  // Stored before the loop because the other links may ask this one in turn. Two links assigned
  // from each other would otherwise call one another without end.
  fSupportNegation = r ? TTrue : TFalse;
  if (r && fResolver) {
    // A link assigned from this one that offers none takes it away.
    for (int32_t i = 0; i < fResolver->GetLinkCount(); ++i) {
      IRef<IZvConditionLink> other = fResolver->GetLinks(i);
      if (!other || other.get() == static_cast<IZvConditionLink*>(this) || AnsiSameText(other->GetID(), GetID()))
        continue;
      if (AnsiSameText(other->GetAssignedFrom(), GetID()) && !other->SupportNegation()) {
        fSupportNegation = TFalse;
        break;
      }
    }
  }
  return fSupportNegation == TTrue;
}

bool TZvConditionLink::SupportExcludeIfEmpty() {
  // The forcing parameter wins over everything, also over a link that is always used. After it,
  // text conditions and special subtypes 0 and 8 offer the option.
  if (ParamExist(u"ForceSupportExcludeIfEmpty")) return GetBooleanParamValue(u"ForceSupportExcludeIfEmpty");
  if (GetAlwaysUsed()) return false;
  if (GetDataType() == ctString) return true;
  if (GetDataType() != ctSpecial) return false;
  const int32_t subtype = GetSpecialSubtype();
  return subtype == 0 || subtype == 8;
}

void TZvConditionLink::InvertSelection(TStrings* AList) {
  TPrepScope scope(LinkProfiler(), u"InvertSelection");
  ZRL_ASSERT(AList);
  AList->Clear();
  TStringList source;
  // A security link is inverted within what the user may see, so the complement cannot bring in
  // IDs outside that set.
  if (IsSecurityLink()) GetAllowedIDs(&source);
  else GetRollIDs(&source, nullptr);
  // IDs are compared exactly, apostrophes included. With the source 'A','B','C' and 'B' held, 'A'
  // and 'C' remain. A missing value list holds nothing, so the whole source comes back; a kind
  // other than ckSingle and ckList gives an empty result.
  if (FUsedKind == ckSingle) {
    const UnicodeString v = GetValueCount() > 0 ? FValues->GetParam(0)->GetAsString() : UnicodeString();
    for (int i = 0; i < source.Count(); ++i)
      if (source.Get(i) != v) AList->Add(source.Get(i));
  } else if (FUsedKind == ckList) {
    std::unordered_set<UnicodeString> held;
    for (int i = 0; FValueList && i < FValueList->Count(); ++i) held.insert(FValueList->Get(i));
    for (int i = 0; i < source.Count(); ++i)
      if (!held.count(source.Get(i))) AList->Add(source.Get(i));
  }
}

void TZvConditionLink::RollNegation() {
  TPrepScope scope(LinkProfiler(), u"PrepareLink.iRollNegation");
  if (!IsRollSubtype()) return;
  // Only replacement and security links are turned into their complement here; another negated
  // link passes through with its values unchanged. Subtype 21 supports negation only when
  // "ForceSupportNegation" says so.
  const bool negate = SupportNegation() && GetIsNegation() && (GetIsReplacement() || IsSecurityLink());
  const bool exclude =
      SupportExcludeIfEmpty() && GetExcludeIfEmpty() && IsSecurityLink() && CheckValuesEmpty();
  if (!negate && !exclude) return;
  TPrepFlag flag(fCanCallLinkChange);
  BackupValues();
  TStringList inverted;
  // Must run before the kind is changed below, because it reads the current kind and values to
  // know what was selected.
  InvertSelection(&inverted);
  // The size of the complement picks the kind. Three source IDs with one held leave two, which
  // makes a list; two with one held leave one, which becomes a single value unless the link is
  // always a list. An empty complement becomes the zero ID, which selects nothing.
  if (inverted.Count() > 1) {
    SetUsedKind(ckList);
    GetValueList()->Assign(inverted);
  } else if (AlwaysList()) {
    SetUsedKind(ckList);
    if (inverted.Count() == 0) inverted.Add(u"'0000000000'");
    GetValueList()->Assign(inverted);
  } else {
    SetUsedKind(ckSingle);
    StoreValue(0, inverted.Count() > 0 ? inverted.Get(0) : UnicodeString(u"'0000000000'"), false);
  }
}

// --- preparation

void TZvConditionLink::PrepareLink(int32_t ALinkIndex) {
  TPrepScope scope(LinkProfiler(), u"PrepareLink");
  // Preparing twice in a row must start from the user's own values. Without this step a negated
  // link would invert its complement again and return to the original selection.
  if (fLinkPrepared) UnPrepareLink();
  CheckValueList();
  // The previous preparation may have left cltJoin here, and UnPrepareLink does not reset it.
  fLinkTarget = cltWhere;
  fLinkPrepared = true;
  if (IsSecurityLink()) {
    TPrepFlag flag(fCanCallLinkChange);
    const bool company = static_cast<bool>(PrepCompanyCache(fObjectSpace));
    if (!company) {
      // Without a company cache nobody can tell what the user may see: the
      // link lets nothing through rather than everything.
      ZvErrorLog().LogException(EDynamicSQL(Format(
          u"Podmínka DynSQL \"%s\": relace nemá firemní cache, bezpečnostní podmínka nepropustí žádný záznam.",
          {GetID()})));
    }
    if (MustUsedForSecurity()) {
      ZRL_ASSERT(!GetIsNegation());
      SetUsedForSecurity(true);
      // Needed also when SetUsedForSecurity refused, since it then resets the kind to ckUnknown.
      if (FUsedKind == ckUnknown) SetUsedKind(ckList);
      if (company) {
        FillSecurityValueList();
      } else {
        if (FUsedKind != ckList) SetUsedKind(ckList);
        GetValueList()->Clear();
        GetValueList()->Add(u"'0000000000'");
      }
      const int32_t subtype = GetDataType() == ctSpecial ? GetSpecialSubtype() : -1;
      if (subtype == 8 || subtype == 21) {
        // The options are added only where missing, so values already in the bag stay.
        // "{WITHNULL}" starts as 1 only when the link is really used for security and
        // "SecurityWithNull" is on.
        TZvParameter* bag = GetValueBag();
        if (!bag->ParamByName(u"{WITHCHILDREN}")) bag->NewFromDataType(dtString, u"{WITHCHILDREN}")->SetAsString(u"0");
        if (!bag->ParamByName(u"{WITHNULL}"))
          bag->NewFromDataType(dtString, u"{WITHNULL}")
              ->SetAsString(GetUsedForSecurity() && GetSecurityWithNull() ? u"1" : u"0");
        if (subtype == 21 && !bag->ParamByName(u"{EXTENDEDSORTING}"))
          bag->NewFromDataType(dtString, u"{EXTENDEDSORTING}")->SetAsString(u"0");
      }
    } else if (GetUsed() && (FUsedKind == ckSingle || FUsedKind == ckList)) {
      // The user's own IDs are cut to what the roll allows now, whoever set
      // them; the backup keeps the choice.
      TStringList ids;
      // Without a company cache the allowed set stays empty. Every ID the user chose then drops
      // out and the zero ID takes its place.
      if (company) GetAllowedIDs(&ids);
      std::unordered_set<UnicodeString> allowed;
      for (int i = 0; i < ids.Count(); ++i) allowed.insert(ids.Get(i));
      BackupValues();
      if (FUsedKind == ckSingle) {
        if (!allowed.count(GetValues(0))) StoreValue(0, u"'0000000000'", false);
      } else {
        TStringList kept;
        for (int i = 0; i < GetValueList()->Count(); ++i)
          if (allowed.count(GetValueList()->Get(i))) kept.Add(GetValueList()->Get(i));
        if (kept.Count() == 0) kept.Add(u"'0000000000'");
        GetValueList()->Assign(kept);
      }
    }
  }
  // The steps below work with the value list, so a list condition that has just a value gets that
  // value as its first line.
  if (GetUsed() && FUsedKind == ckList && (!FValueList || FValueList->Count() == 0) && GetValueCount() > 0)
    GetValueList()->Add(FValues->GetParam(0)->GetAsString());
  // The order matters: the negation needs the plain IDs, already cut to the allowed ones, while
  // the next step may replace the value with a sub-select or a join.
  RollNegation();
  PrepareLinkForSelection(ALinkIndex);
}

UnicodeString TZvConditionLink::GetIDFieldFromSQL() {
  try {
    TZvSqlTokenizer t(PrepLinesText(FSQL.get()));
    std::vector<IRef<IZvSqlTokenizerToken>> tokens;
    // Three tokens that are not white space decide. SQL beginning "A.Firm_ID =" gives "A.Firm_ID",
    // while "Firm_ID =" gives nothing because the alias is missing. The "_ID" ending is matched
    // without regard to case.
    for (; !t.Eof() && tokens.size() < 3; t.Next()) {
      IRef<IZvSqlTokenizerToken> token = t.GetCurrent();
      if (token->GetToken() != zstWhiteSpace) tokens.push_back(token);
    }
    if (tokens.size() == 3 && tokens[0]->GetToken() == zstIdent && tokens[1]->GetToken() == zstDot &&
        tokens[2]->GetToken() == zstIdent) {
      const UnicodeString field = tokens[2]->GetValue();
      if (field.size() >= 3 && AnsiSameText(field.substr(field.size() - 3), u"_ID"))
        return tokens[0]->GetValue() + u"." + field;
    }
  } catch (const Exception&) {
    // SQL the tokenizer cannot read begins with no ID field.
  }
  return UnicodeString();
}

void TZvConditionLink::PrepareLinkForSelection(int32_t ALinkIndex) {
  TPrepScope scope(LinkProfiler(), u"PrepareLinkForSelection");
  if (!GetUsed() && !GetUsedForSecurity()) return;
  const int32_t subtype = GetDataType() == ctSpecial ? GetSpecialSubtype() : -1;
  if (FUsedKind == ckSingle && AlwaysList()) {
    UnicodeString v = GetValues(0), id;
    if (ZvTrimApostrofes(v).size() == 10) {
      id = v;
    } else {
      const UnicodeString marks = kPrepSubSelect;
      // Here the sub-select text is a set of characters. Those it contains are removed from both
      // ends, stopping at an apostrophe, which it lacks. What is left counts as an ID only if ten
      // characters remain without the apostrophes.
      size_t b = 0, e = v.size();
      while (b < e && marks.find(v[b]) != UnicodeString::npos) ++b;
      while (e > b && marks.find(v[e - 1]) != UnicodeString::npos) --e;
      const UnicodeString stripped = v.substr(b, e - b);
      if (ZvTrimApostrofes(stripped).size() == 10) id = stripped;
    }
    TStringList one;
    if (!id.empty()) one.Add(id);
    SyncSelection(&one);
    StoreValue(0, kPrepSubSelect + QuotedStr(FSelectionID), false);
  } else if (FUsedKind == ckList || (FUsedKind == ckSpecial && subtype == 25)) {
    TStrings* list = FValueList.get();
    const int count = list ? list->Count() : 0;
    // Used when the client extension gives no limit. The comparison below includes the limit
    // itself: with 200, a list of 199 IDs stays in the SQL text and one of 200 goes to the
    // selection table.
    int32_t limit = 200;
    if (IRef<IZvZelvoClientACe> client =
            ZvQueryExtension<IZvZelvoClientACe>(fAppContext ? fAppContext : AppContext()))
      limit = client->GetLimitForUseSeldat();
    if (AlwaysList() || count >= limit) {
      TStringList empty;
      SyncSelection(list ? list : &empty);
      // An inner join can only keep rows that have a match. It therefore cannot express a negation
      // or let rows with null through, and it cannot stand inside a parent's composite condition
      // or replace a text.
      bool join = PrepMoveSeldat() && !FParent && !GetIsReplacement() && !GetWithNull() && !GetSecurityWithNull() &&
                  !GetIsNegation();
      if (join) {
        TZvDynamicSQLDatasetDesc* desc = fDynamicSQL ? fDynamicSQL->GetDataSetDesc(GetDataset()) : nullptr;
        join = desc && desc->MatchingJoinWhereMarks();
      }
      const UnicodeString field = join ? GetIDFieldFromSQL() : UnicodeString();
      if (!field.empty()) {
        // The link's index makes the alias unique within the statement. Index 3 with the field
        // A.Firm_ID gives JOIN SELDAT SLD3 ON SLD3.OBJ_ID=A.Firm_ID AND SLD3.SEL_ID= and the
        // quoted selection ID.
        const UnicodeString n = IntToStr(ALinkIndex);
        StoreValue(0, u"JOIN SELDAT SLD" + n + u" ON SLD" + n + u".OBJ_ID=" + field + u" AND SLD" + n +
                          u".SEL_ID=" + QuotedStr(FSelectionID), false);
        fLinkTarget = cltJoin;
      } else {
        StoreValue(0, kPrepSubSelect + QuotedStr(FSelectionID), false);
        fLinkTarget = cltWhere;
      }
    } else if (GetValueCount() > 0) {
      StoreValue(0, PrepJoined(list), false);
    }
  }
}

void TZvConditionLink::SyncSelection(TStrings* AIDs) {
  ZRL_ASSERT(AIDs && fSelectionManager);
  // Three cases: no selection yet, so one is created and filled; a selection and new IDs, so only
  // the difference is sent; a selection and no IDs, so it is dropped. If A and B were stored and B
  // and C are wanted, A is removed and C added.
  if (FSelectionID.empty()) {
    FSelectionID = fSelectionManager->CreateSelection();
    fSelectionManager->AddToSelection(FSelectionID, AIDs);
    if (NeedsExpandSelection()) {
      ExpandSelectionIDs(AIDs, FSelectionID);
      if (fExpandSelectionsIDs->Count() > 0) fSelectionManager->AddToSelection(FSelectionID, fExpandSelectionsIDs.get());
    }
  } else if (AIDs->Count() > 0) {
    // IDs compare exactly; hashed look-ups keep long lists linear.
    std::unordered_set<UnicodeString> wanted, old;
    for (int i = 0; i < AIDs->Count(); ++i) wanted.insert(AIDs->Get(i));
    for (int i = 0; i < fOldSelectionsIDs->Count(); ++i) old.insert(fOldSelectionsIDs->Get(i));
    TStringList added, removed;
    for (int i = 0; i < AIDs->Count(); ++i)
      if (!old.count(AIDs->Get(i))) added.Add(AIDs->Get(i));
    for (int i = 0; i < fOldSelectionsIDs->Count(); ++i)
      if (!wanted.count(fOldSelectionsIDs->Get(i))) removed.Add(fOldSelectionsIDs->Get(i));
    if (removed.Count() > 0) {
      fSelectionManager->RemoveFromSelection(FSelectionID, &removed);
      if (NeedsExpandSelection()) {
        // The empty selection ID makes the expansion use a temporary selection holding just the
        // removed IDs; the added ones are handled likewise below. Removal comes first, so an
        // ancestor shared by a removed and an added firm is put back.
        ExpandSelectionIDs(&removed, UnicodeString());
        if (fExpandSelectionsIDs->Count() > 0)
          fSelectionManager->RemoveFromSelection(FSelectionID, fExpandSelectionsIDs.get());
      }
    }
    if (added.Count() > 0) {
      fSelectionManager->AddToSelection(FSelectionID, &added);
      if (NeedsExpandSelection()) {
        ExpandSelectionIDs(&added, UnicodeString());
        if (fExpandSelectionsIDs->Count() > 0) fSelectionManager->AddToSelection(FSelectionID, fExpandSelectionsIDs.get());
      }
    }
  } else {
    DropSelection();
  }
  fOldSelectionsIDs->SetSorted(false);
  // Kept as the base for the next call's difference.
  fOldSelectionsIDs->Assign(*AIDs);
}

bool TZvConditionLink::NeedsExpandSelection() {
  if (!GetIsReplacement()) return false;
  try {
    return GetRollCLSID() == ZvFirmRollCLSID;
  } catch (const ZvError&) {
    return false;
  }
}

void TZvConditionLink::ExpandSelectionIDs(TStrings* AIDs, const UnicodeString& ASelectionID) {
  if (!NeedsExpandSelection()) return;
  fExpandSelectionsIDs->Clear();
  UnicodeString id = ASelectionID;
  const bool temporary = ZvIsBlank(id);
  if (temporary) id = fSelectionManager->CreateSelection();
  // Set up before the selection is filled, so a temporary selection is deleted even if filling or
  // expanding raises.
  TZvScopeExit atEnd([&] { if (temporary) fSelectionManager->DeleteSelection(id); });
  if (temporary) fSelectionManager->AddToSelection(id, AIDs);
  // Without this option the expansion list stays empty, and SyncSelection then adds or removes
  // nothing more.
  if (GetBooleanParamValue(u"ExpandFirmAncestor")) {
    IRef<IZvFirmServices> firms = Supports<IZvFirmServices>(fObjectSpace->CreateObject(ZvFirmServicesCLSID));
    ZRL_ASSERT(firms);
    firms->FirmsWithAncestors(id, fExpandSelectionsIDs.get());
  }
}

void TZvConditionLink::DropSelection() {
  if (FSelectionID.empty()) return;
  // The link forgets the selection before deleting it, so a failed deletion does not leave it
  // pointing at that ID.
  const UnicodeString id = FSelectionID;
  FSelectionID.clear();
  fOldSelectionsIDs->Clear();
  fSelectionManager->DeleteSelection(id);
}

void TZvConditionLink::UnPrepareLink() {
  TPrepScope scope(LinkProfiler(), u"UnPrepareLink");
  // Has to come before the restore, because switching security off resets the kind to ckUnknown
  // and would wipe out the choice just loaded. The selection itself is kept, so the next
  // preparation can send only what changed.
  if (fUsedForSecurity) SetUsedForSecurity(false);
  if (!fLinkPrepared) return;
  fLinkPrepared = false;
  if (fBackupMade) {
    // The user's own choice comes back, also after an exclusion.
    fBackupMade = false;
    // While this is set RepairStoredIDs returns at once, so the user's IDs come back as they were
    // saved.
    fRestoring = true;
    {
      TZvScopeExit atEnd([&] { fRestoring = false; });
      LoadFromParam(fValuesBackup.get());
    }
    fValuesBackup->ClearMembers();
  }
}

// --- periods

void TZvConditionLink::GetValuesForSubType16(int32_t ASelectType) {
  if (ASelectType < 1 || !fObjectSpace) return;
  // Types 1 and 2 give one period, the current and the previous. Types 3 and 4 list the current
  // and the previous quarter, 5 the current year and 6 the year before. All are counted from the
  // start of the current accounting period, not from today.
  FUsedKind = ASelectType > 2 ? ckList : ckSingle;
  IRef<IZvPeriodList> periods = Supports<IZvPeriodList>(fObjectSpace->CreateObject(ZvPeriodListCLSID));
  if (!periods) return;
  UnicodeString current;
  TDateTime from = 0;
  if (!periods->GetActualPeriod(current, from)) return;
  fSelectType = ASelectType;
  if (ASelectType <= 2) {
    const UnicodeString id = ASelectType == 1 ? current : periods->GetPreviousPeriodID();
    if (GetValueCount() > 0) StoreValue(0, id.empty() ? UnicodeString(u"'0000000000'") : QuotedStr(id), false);
    return;
  }
  Word y, m, d;
  DecodeDate(from, y, m, d);
  TDateTime first, last;
  if (ASelectType <= 4) {
    // May gives (5 + 2) / 3 = 2, so the months 4 to 6. For type 4 in February the quarter drops
    // from 1 to 0 and becomes quarter 4 of the year before. The upper bound is the first day of
    // the third month, which is enough because periods are chosen by the day they begin.
    int q = (m + 2) / 3, year = y;
    if (ASelectType == 4 && --q < 1) {
      q = 4;
      --year;
    }
    first = EncodeDate(static_cast<Word>(year), static_cast<Word>((q - 1) * 3 + 1), 1);
    last = EncodeDate(static_cast<Word>(year), static_cast<Word>((q - 1) * 3 + 3), 1);
  } else {
    const Word year = static_cast<Word>(ASelectType == 6 ? y - 1 : y);
    first = EncodeDate(year, 1, 1);
    last = EncodeDate(year, 12, 31);
  }
  TStringList ids;
  periods->ListPeriods(first, last, &ids);
  TStrings* list = GetValueList();
  list->Clear();
  for (int i = 0; i < ids.Count(); ++i) list->Add(QuotedStr(ids.Get(i)));
  if (list->Count() == 0) list->Add(u"0000000000");
}

// --- repairs of a stored form

bool TZvConditionLink::StoredIDs(TZvParameter* AParam, TStrings* AList) {
  AList->Clear();
  bool fromList = false;
  if (TZvParameter* list = AParam->ParamByName(u"ValueList")) {
    TStringList lines;
    lines.SetText(list->GetAsString());
    for (int i = 0; i < lines.Count(); ++i)
      if (!ZvIsBlank(lines.Get(i))) AList->Add(ZvTrimApostrofes(Trim(lines.Get(i))));
    fromList = true;
  }
  TZvParameter* values = AParam->ParamByName(u"Values");
  // The single value is read only when the value list gave no IDs. It is split at commas and empty
  // pieces are skipped, so A, B,,C gives three IDs. The result tells WriteStoredIDs which of the
  // two places to write back to.
  if (AList->Count() == 0 && values && values->Count() == 1) {
    const UnicodeString v = ZvTrimApostrofes(values->GetParam(0)->GetAsString());
    size_t start = 0;
    for (;;) {
      const size_t comma = v.find(u',', start);
      const UnicodeString part = Trim(v.substr(start, comma == UnicodeString::npos ? UnicodeString::npos : comma - start));
      if (!part.empty()) AList->Add(part);
      if (comma == UnicodeString::npos) break;
      start = comma + 1;
    }
    fromList = false;
  }
  return fromList;
}

void TZvConditionLink::WriteStoredIDs(TZvParameter* AParam, TStrings* AList, bool AFromList) {
  if (AFromList) {
    UnicodeString text;
    for (int i = 0; i < AList->Count(); ++i) {
      if (i > 0) text += u"\r";
      text += QuotedStr(AList->Get(i));
    }
    // The parameter is there: AFromList is true only when StoredIDs found it.
    AParam->ParamByName(u"ValueList")->SetAsString(text);
    return;
  }
  TZvParameter* values = AParam->ParamByName(u"Values");
  if (!values || values->Count() == 0) return;
  // Each ID quoted on its own: the value stays a list of identifiers.
  UnicodeString text;
  for (int i = 0; i < AList->Count(); ++i) {
    if (i > 0) text += u",";
    text += QuotedStr(AList->Get(i));
  }
  values->GetParam(0)->SetAsString(text);
}

void TZvConditionLink::RepairStoredIDs(TZvParameter* AParam) {
  // Without "ClassID" the call to GetRollCLSID below would raise.
  if (fRestoring || !ParamExist(u"ClassID")) return;
  TStringList ids, result;
  if (GetRollCLSID() == ZvFirmRollCLSID) {
    const bool fromList = StoredIDs(AParam, &ids);
    if (ids.Count() > 0) {
      IRef<IZvFirmServices> firms = Supports<IZvFirmServices>(fObjectSpace->CreateObject(ZvFirmServicesCLSID));
      ZRL_ASSERT(firms);
      firms->ReplaceFirms(&ids, &result, GetContext());
      WriteStoredIDs(AParam, &result, fromList);
    }
  }
  if (GetSecurityMask() != 0) {
    // The IDs are read again so that the roll corrects the list with replaced firms already
    // written back.
    const bool fromList = StoredIDs(AParam, &ids);
    if (ids.Count() > 0) {
      TZvParameters selected;
      TZvParameter* list = selected.NewFromDataType(dtList, u"_SelectedList");
      for (int i = 0; i < ids.Count(); ++i) list->NewFromDataType(dtString, IntToStr(i))->SetAsString(ids.Get(i));
      // The roll changes the list in place, so the result is read back under the same name. If
      // that list is gone afterwards, the stored selection becomes empty.
      GetRoll()->CorrectSelected(&selected);
      result.Clear();
      if (TZvParameter* corrected = selected.ParamByName(u"_SelectedList"))
        for (int32_t i = 0; i < corrected->Count(); ++i) result.Add(corrected->GetParam(i)->GetAsString());
      WriteStoredIDs(AParam, &result, fromList);
    }
  }
}
