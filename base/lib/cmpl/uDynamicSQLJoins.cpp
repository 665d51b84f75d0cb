/*
 * Builds the text that takes the place of {JOIN} in three stages: joins of the description's
 * aliases named in the SQL, then the values of join-target links, then the joins of roll filters.
 * The stages share fUsedAliases, which records the aliases whose join is in already, so a later
 * stage does not add one again. ReplaceJoins sets this state up for a single call, and Expand and
 * AddNeededJoins work on it.
 */
#include "uDynamicSQLJoins.h"

#include "Roll.Interfaces.h"
#include "StringList.h"
#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uSql.h"

namespace {

constexpr const char16_t* kJoinBreak = u"\r\n";

bool JoinBlank(const UnicodeString& AText) { return ZRLString::IsBlank(AText); }

}  // namespace

HRESULT TZvDynamicSQLJoins::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLJoins)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

bool TZvDynamicSQLJoins::Used(const UnicodeString& AAlias) const { return fUsedAliases->IndexOf(AAlias) >= 0; }

// Example: if AJoin is "JOIN B ON B.ID = C.B_ID" and C has a join of its own, C's join goes in
// front, itself expanded in the same way. The alias is marked before the recursion, so two joins
// that name each other cannot recurse for ever.
UnicodeString TZvDynamicSQLJoins::Expand(const UnicodeString& AJoin) {
  ZRL_ASSERT_MSG(fUsedAliases && fDatasetDesc, u"uDynamicSQLJoins");
  UnicodeString result = AJoin;
  for (int i = 0; i < fDatasetDesc->AliasCount(); ++i) {
    TZvDynamicSQLAliasDesc* a = fDatasetDesc->Aliases(i);
    if (JoinBlank(a->JoinSQL) || Used(a->Alias) || !CFxSql::IsTableAliasUsed(a->Alias, AJoin)) continue;
    fUsedAliases->Add(a->Alias);
    result = ZvIncStringEx(Expand(a->JoinSQL), result, kJoinBreak, false);
  }
  return result;
}

void TZvDynamicSQLJoins::AddNeededJoins(const UnicodeString& ASQL) {
  for (int i = 0; i < fDatasetDesc->AliasCount(); ++i) {
    TZvDynamicSQLAliasDesc* a = fDatasetDesc->Aliases(i);
    if (JoinBlank(a->JoinSQL) || Used(a->Alias) || !CFxSql::IsTableAliasUsed(a->Alias, ASQL)) continue;
    fUsedAliases->Add(a->Alias);
    fJoinSQL = ZvIncStringEx(fJoinSQL, Expand(a->JoinSQL), kJoinBreak, false);
  }
}

UnicodeString TZvDynamicSQLJoins::ReplaceJoins(const UnicodeString& ASQL, TZvDynamicSQLDatasetDesc* ADatasetDesc,
                                               const UnicodeString& AJoinSQL, int32_t mDatasetIndex,
                                               const IRef<IZvDynamicSQLResolver>& Resolver) {
  fJoinSQL = AJoinSQL;
  fDatasetDesc = ADatasetDesc;
  fUsedAliases = std::make_unique<TStringList>(dupIgnore, false, false);
  // Drops the list on every way out, the throws below included, so a call of Expand outside
  // ReplaceJoins meets its assertion.
  struct TRelease {
    std::unique_ptr<TStringList>& List;
    ~TRelease() { List.reset(); }
  } release{fUsedAliases};

  AddNeededJoins(ASQL);
  const int32_t count = Resolver ? Resolver->GetLinkCount() : 0;
  for (int32_t i = 0; i < count; ++i) {
    IRef<IZvConditionLink> l = Resolver->GetLinks(i);
    if (l->GetIsReplacement() || l->GetDataset() != mDatasetIndex) continue;
    if (!l->GetUsed() && !l->GetUsedForSecurity()) continue;
    if (l->GetLinkTarget() != cltJoin || l->GetParent()) continue;
    const UnicodeString value = l->GetValue();
    // The value may name aliases of the description; their joins have to stand before it.
    AddNeededJoins(value);
    // The link's JOIN SQL is its value: it goes in as given.
    fJoinSQL = ZvIncStringEx(fJoinSQL, ZvDynSqlMarkPasted(value), kJoinBreak, false);
  }
  for (int32_t i = 0; i < count; ++i) {
    IRef<IZvConditionLink> l = Resolver->GetLinks(i);
    if (l->GetDataset() != mDatasetIndex) continue;
    IRef<IZvSQLPartsProvider> provider = Supports<IZvSQLPartsProvider>(l);
    if (!provider) continue;
    TZvRollDynamicSQL parts;
    provider->Provide(&parts);
    TZvRollDynamicSQL::TZvRollDynamicSQLJoins& joins = parts.Joins();
    for (int j = 0; j < joins.GetCount(); ++j) {
      const UnicodeString alias = joins.GetAlias(j);
      // A clash with a description alias throws even when ASQL does not use the alias. A clash
      // between two roll filters shows only when the first one's alias was taken, because unused
      // aliases do not enter the list.
      for (int k = 0; k < fDatasetDesc->AliasCount(); ++k)
        if (AnsiSameText(fDatasetDesc->Aliases(k)->Alias, alias))
          throw EDynamicSQLJoinsSameSystemAliasAlreadyDefined(
              Format(SZvJoinsSameSystemAlias, {alias, fDatasetDesc->Aliases(k)->JoinSQL}));
      if (Used(alias)) throw EDynamicSQLJoinsAliasDefinedByOtherCondition(Format(SZvJoinsAliasByOtherCondition, {alias}));
      if (!CFxSql::IsTableAliasUsed(alias, ASQL)) continue;
      fUsedAliases->Add(alias);
      fJoinSQL = ZvIncStringEx(fJoinSQL, Expand(joins.GetJoinSQL(j)), kJoinBreak, false);
    }
  }
  // With nothing to join, fJoinSQL is still AJoinSQL as passed in; if that is empty, the mark just
  // disappears.
  return StringReplace(ASQL, u"{JOIN}", fJoinSQL, rfReplaceAll | rfIgnoreCase);
}
