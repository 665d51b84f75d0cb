/*
 * Turns the condition and order descriptions of a statement into link objects and joins their SQL
 * into the WHERE and ORDER BY text of one data set. The build steps fill FLinks and FOrders, and
 * FixupLinkReferences then ties children to parents, which works only for links already in the
 * list. Runtime filters are links too: they come from a registry shared by all resolvers and are
 * later found by ID when a SetUp call passes them values. Descriptions created here are owned by
 * the resolver while links receive plain pointers to them, so Dispose releases the links first.
 */
#include "uDynamicSQLResolver.h"

#include <algorithm>

#include "Backend.Types.h"
#include "iAppContext.h"
#include "iBusinessObjects.h"
#include "iBusinessRevisions.h"
#include "iClassRegistry.h"
#include "uDynamicSQLCategorizationLinksForAliasMaker.h"
#include "uDynamicSQLConditionLinkRuntimeExactFilter.h"
#include "uDynamicSQLFastSearchConditionLinksMaker.h"
#include "uDynamicSQLConditionLinkRuntimeLikeFilter.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilter.h"
#include "uDynamicSQLConditionLinkRuntimeScriptingFilter.h"
#include "uDynamicSQLConditionLinkRuntimeSeekPaging.h"
#include "uDynamicSQLOrderLinkRuntimeSeekPaging.h"
#include "iDynamicSQLInternals.h"
#include "iLocalization.h"
#include "iSimpleIOC.h"
#include "iZRLDataSetSorter.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLConditionLinkWarehouse.h"
#include "uDynamicSQLOrderLink.h"
#include "uError.h"
#include "uSimpleIOC.h"

namespace {

constexpr const char16_t* kResolverScope = u"DynamicSQLResolver";

// Whether the character may stand inside a word of SQL.
bool ResolverWordChar(Char c) {
  // Characters above 127 count as word characters, so an accented name stays whole. Otherwise a
  // name such as "ÚASC" would be cut in two and its tail taken for the word ASC.
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || c > 127;
}

// The de-duplication key of one ORDER BY piece: without the words ASC and
// DESC (whole words, any case) and without blanks, upper-cased.
UnicodeString ResolverOrderKey(const UnicodeString& APiece) {
  // Both "A.Name desc" and "a.name" give the key "A.NAME", so pieces that differ just in
  // direction, case or blanks count as the same column.
  UnicodeString r;
  size_t i = 0;
  while (i < APiece.size()) {
    if (ResolverWordChar(APiece[i])) {
      size_t j = i;
      while (j < APiece.size() && ResolverWordChar(APiece[j])) ++j;
      // The comparison is made on the whole word, so a column such as A.DESCRIPTION keeps its
      // name.
      const UnicodeString word = AnsiUpperCase(APiece.substr(i, j - i));
      if (word != u"ASC" && word != u"DESC") r += word;
      i = j;
    } else {
      if (APiece[i] != u' ' && APiece[i] != u'\t') r += APiece[i];
      ++i;
    }
  }
  return r;
}

}  // namespace

IZvSimpleIOC* TZvDynamicSQLResolver::Registry() {
  // The registry is built at the first call and shared by all resolvers. The static reference
  // keeps it alive, which is why a plain pointer can be returned.
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(ZvResolverKeyRollFilter,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilter>()); });
    r->RegisterType(ZvResolverKeySeekPaging,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeSeekPaging>()); });
    r->RegisterType(ZvResolverKeyLikeFilter,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeLikeFilter>()); });
    r->RegisterType(ZvResolverKeyExactFilter,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeExactFilter>()); });
    r->RegisterType(ZvResolverKeySeekPagingOrder,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLOrderLinkRuntimeSeekPaging>()); });
    r->RegisterType(ZvResolverKeyScriptingFilter,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeScriptingFilter>()); });
    r->RegisterType(ZvResolverKeyFastSearchMaker,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLFastSearchConditionLinksMaker>()); });
    r->RegisterType(ZvResolverKeyCategorizationMaker,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLCategorizationLinksForAliasMaker>()); });
    return r;
  }();
  return registry.get();
}

TZvDynamicSQLResolver::TZvDynamicSQLResolver() = default;

// Dispose may have been called before, so it has to bear a second run; by then the references are
// null and the lists empty.
TZvDynamicSQLResolver::~TZvDynamicSQLResolver() { Dispose(); }

// The cast to the named interface matters: each interface has its own part of the object, and a
// caller must get the address of the one it asked for. The reference is added for the caller, as
// COM requires.
#define OLVAR_RESOLVER_ANSWER(I)  \
  if (iid == I::IID) {            \
    *obj = static_cast<I*>(this); \
    _AddRef();                    \
    return S_OK;                  \
  }

HRESULT TZvDynamicSQLResolver::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLResolver)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLExactFilter)
  OLVAR_RESOLVER_ANSWER(IZvBuildDynamicSQLResolver)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLConditionLinkRuntimeSpecRollFilter)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLSeekPaging)
  OLVAR_RESOLVER_ANSWER(IZvProfilerProperty)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLLinksMakerInternal)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLRollFilter)
  OLVAR_RESOLVER_ANSWER(IZvAppContext2)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLControllerInjection)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLControllerKeeper)
  OLVAR_RESOLVER_ANSWER(IZvSelectionManagerKeeper)
  OLVAR_RESOLVER_ANSWER(IZvObjectSpaceKeeper)
  OLVAR_RESOLVER_ANSWER(IZvObjectSpaceInjection)
  OLVAR_RESOLVER_ANSWER(IZvSelectionManagerInjection)
  OLVAR_RESOLVER_ANSWER(IZvDisposable)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLInjection)
  OLVAR_RESOLVER_ANSWER(IZvDynamicSQLLikeFilter)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}
#undef OLVAR_RESOLVER_ANSWER

// --- look-ups

IRef<IZvConditionLink> TZvDynamicSQLResolver::LinkByID(const UnicodeString& AID) {
  // The ID is compared without regard to case, and with duplicates the first link in the list
  // wins. No match gives null, which callers use as the test for "not built".
  for (const IRef<IZvConditionLink>& l : FLinks)
    if (AnsiSameText(l->GetID(), AID)) return l;
  return nullptr;
}

IRef<IZvConditionLink> TZvDynamicSQLResolver::GetLinks(int32_t AnIndex) {
  ZRL_ASSERT(AnIndex >= 0 && AnIndex < GetLinkCount());
  return FLinks[static_cast<size_t>(AnIndex)];
}

IRef<IZvOrderLink> TZvDynamicSQLResolver::GetOrders(int32_t AnIndex) {
  ZRL_ASSERT(AnIndex >= 0 && AnIndex < GetOrderCount());
  return FOrders[static_cast<size_t>(AnIndex)];
}

IRef<IZvOrderLink> TZvDynamicSQLResolver::OrderById(const UnicodeString& AID) {
  for (const IRef<IZvOrderLink>& o : FOrders)
    if (AnsiSameText(o->GetID(), AID)) return o;
  return nullptr;
}

int32_t TZvDynamicSQLResolver::GetOrderHiddenCount() {
  return static_cast<int32_t>(std::count_if(FOrders.begin(), FOrders.end(), [](const IRef<IZvOrderLink>& o) {
    return o->GetHidden();
  }));
}

int32_t TZvDynamicSQLResolver::GetDatasetIndex(const UnicodeString& ADatasetName) {
  // Without a statement or its descriptor the answer is -1, the same as for an unknown name.
  TZvDynamicSQLDescriptor* d = fDynSQL ? fDynSQL->GetDescriptor() : nullptr;
  if (!d) return -1;
  for (int i = 0; i < d->DataSetCount(); ++i)
    if (AnsiSameText(d->DataSets(i)->Name, ADatasetName)) return i;
  return -1;
}

TZvDynamicSQLDatasetDesc* TZvDynamicSQLResolver::GetMainDataset() {
  TZvDynamicSQLDescriptor* d = fDynSQL ? fDynSQL->GetDescriptor() : nullptr;
  return d ? d->DataSetByName(u"MAIN") : nullptr;
}

TZvDynamicSQLAliasDesc* TZvDynamicSQLResolver::GetMainAliasForDataset(TZvDynamicSQLDatasetDesc* ADataset) {
  ZRL_ASSERT(ADataset);
  // The main alias is the one named exactly "A"; unlike the data set names, it is compared with
  // regard to case.
  for (int i = 0; i < ADataset->AliasCount(); ++i)
    if (ADataset->Aliases(i)->Alias == u"A") return ADataset->Aliases(i);
  return nullptr;
}

UnicodeString TZvDynamicSQLResolver::GetMainAlias() {
  if (TZvDynamicSQLDatasetDesc* main = GetMainDataset())
    if (TZvDynamicSQLAliasDesc* alias = GetMainAliasForDataset(main)) return alias->Alias;
  return u"A";
}

void TZvDynamicSQLResolver::LinksInsert(int32_t AIndex, const IRef<IZvConditionLink>& ALink) {
  // An index equal to the count is allowed and appends the link.
  ZRL_ASSERT(AIndex >= 0 && AIndex <= GetLinkCount());
  FLinks.insert(FLinks.begin() + AIndex, ALink);
}

int32_t TZvDynamicSQLResolver::UsedLinksCount() {
  return static_cast<int32_t>(std::count_if(FLinks.begin(), FLinks.end(), [](const IRef<IZvConditionLink>& l) {
    // A link that is both used and demanded by security counts once.
    return l->GetUsed() || l->MustUsedForSecurity();
  }));
}

// --- preparation

void TZvDynamicSQLResolver::PrepareLinks(const UnicodeString& ADataSetName) {
  TZvDynSqlProfilerScope scope(fProfiler, kResolverScope, u"PrepareLinks");
  // A name that yields a negative index selects the links of all data sets, not none.
  const int32_t index = fDynSQL->GetDataSetIndex(ADataSetName);
  // A link is told its position in the whole list, not among the chosen ones: with links of data
  // sets 0, 1, 0 and index 0, the two prepared links receive 0 and 2. Inserting a link afterwards
  // shifts the positions behind it.
  for (size_t i = 0; i < FLinks.size(); ++i)
    if (index < 0 || FLinks[i]->GetDataset() == index) FLinks[i]->PrepareLink(static_cast<int32_t>(i));
}

void TZvDynamicSQLResolver::UnPrepareLinks(const UnicodeString& ADataSetName) {
  TZvDynSqlProfilerScope scope(fProfiler, kResolverScope, u"UnPrepareLinks");
  // The selection follows the same rule as in PrepareLinks, so the same name reaches the same
  // links.
  const int32_t index = fDynSQL->GetDataSetIndex(ADataSetName);
  for (const IRef<IZvConditionLink>& l : FLinks)
    if (index < 0 || l->GetDataset() == index) l->UnPrepareLink();
}

// --- WHERE and ORDER BY

UnicodeString TZvDynamicSQLResolver::GetWherePart(int32_t DatasetIndex, UnicodeString&) {
  if (fDynSQL && fDynSQL->GetNoSelect()) return UnicodeString();
  std::vector<UnicodeString> pieces;
  for (const IRef<IZvConditionLink>& l : FLinks) {
    if (l->GetIsReplacement() || l->GetDataset() != DatasetIndex) continue;
    // A link the user has not switched on still takes part when security uses it.
    if (!l->GetUsed() && !l->GetUsedForSecurity()) continue;
    // Only links without a parent are written here, so the result depends on FixupLinkReferences
    // having run.
    if (l->GetLinkTarget() != cltWhere || l->GetParent()) continue;
    // The order of the tests matters: the values are examined just for links that support leaving
    // out an empty condition and have it switched on.
    if (l->SupportExcludeIfEmpty() && l->GetExcludeIfEmpty() && l->CheckValuesEmpty()) continue;
    pieces.push_back(l->GetFinalSQL());
  }
  UnicodeString r;
  // A single piece needs no brackets. With several, each is wrapped so that an OR inside it cannot
  // reach over the joining AND: "x=1 OR y=2" and "z=3" become "(x=1 OR y=2) AND (z=3)".
  if (pieces.size() == 1) {
    r = pieces[0];
  } else {
    for (const UnicodeString& p : pieces) {
      // A blank piece would otherwise leave an empty pair of brackets, which is not valid SQL.
      if (ZRLString::IsBlank(p)) continue;
      if (!r.empty()) r += u" AND ";
      r += u"(" + p + u")";
    }
  }
  return StringReplace(r, u"\r\n", u" ", rfReplaceAll);
}

UnicodeString TZvDynamicSQLResolver::GetOrderPart(int32_t DatasetIndex) {
  std::vector<std::pair<UnicodeString, int32_t>> items;
  // In single-key mode data set 0 gets exactly one order. For another data set the result is
  // empty, and an order that belongs outside data set 0 raises an error.
  if (fDynSQL && fDynSQL->GetSingleKeys()) {
    if (FOrders.empty()) throw ZvError(ZvErrDynSqlSingleKeysNone, SZvDynSqlSingleKeysNone, esFatal);
    if (DatasetIndex != 0) {
      for (const IRef<IZvOrderLink>& o : FOrders)
        if (o->GetDataSetIndex() != 0)
          throw ZvError(ZvErrDynSqlSingleKeysOtherDataSet, Format(SZvDynSqlSingleKeysOtherDataSet, {o->GetCaption()}),
                        esFatal);
    } else {
      // The first used order in list sequence is taken; its order number plays no part in the
      // choice.
      auto used = std::find_if(FOrders.begin(), FOrders.end(), [](const IRef<IZvOrderLink>& o) {
        return o->GetDataSetIndex() == 0 && o->GetUsed();
      });
      if (used != FOrders.end())
        items.emplace_back((*used)->GetFinalSQL(), (*used)->GetOrder());
      else
        items.emplace_back(FOrders[0]->GetFinalSQL(okAscending), FOrders[0]->GetOrder());
    }
  } else {
    for (const IRef<IZvOrderLink>& o : FOrders)
      if (o->GetUsed() && o->GetDataSetIndex() == DatasetIndex) items.emplace_back(o->GetFinalSQL(), o->GetOrder());
  }
  // The sort is stable, so orders with equal numbers keep their sequence in the list.
  std::stable_sort(items.begin(), items.end(), [](const auto& A, const auto& B) { return A.second < B.second; });
  UnicodeString r;
  for (const auto& i : items) {
    // The comma is written only when some text precedes it, so blank leading pieces do not produce
    // a stray one.
    if (!ZRLString::IsBlank(r)) r += u",";
    r += i.first;
  }
  r = StringReplace(r, u"\r\n", u" ", rfReplaceAll);
  // An order's SQL may itself hold several columns, so duplicates are removed from the joined text
  // and not link by link.
  return r.empty() ? r : CreateUniqueListOrderBy(r);
}

UnicodeString TZvDynamicSQLResolver::CreateUniqueListOrderBy(const UnicodeString& AOrderBy) {
  // The text is cut at commas outside quotes and brackets, so "COALESCE(A.X,0),A.Y" gives two
  // pieces, not three.
  std::vector<UnicodeString> pieces;
  bool quoted = false;
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < AOrderBy.size(); ++i) {
    const Char c = AOrderBy[i];
    if (c == u'\'') {
      // A doubled quote inside a literal flips the flag twice and so leaves it unchanged.
      quoted = !quoted;
    } else if (!quoted) {
      if (c == u'(') {
        ++depth;
      } else if (c == u')') {
        // A surplus closing bracket must not take the depth below zero, or later commas would no
        // longer be seen as separators.
        if (depth > 0) --depth;
      } else if (c == u',' && depth == 0) {
        pieces.push_back(AOrderBy.substr(start, i - start));
        start = i + 1;
      }
    }
  }
  pieces.push_back(AOrderBy.substr(start));
  std::vector<UnicodeString> keys;
  UnicodeString r;
  bool first = true;
  for (const UnicodeString& p : pieces) {
    const UnicodeString key = ResolverOrderKey(p);
    // The first occurrence wins together with its direction: "A.Name desc,A.Code,A.NAME" becomes
    // "A.Name desc,A.Code". The dropped piece could not change the sorting, and some servers
    // refuse a column listed twice.
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    keys.push_back(key);
    if (!first) r += u",";
    r += p;
    first = false;
  }
  return r;
}

void TZvDynamicSQLResolver::FillSortCrate(IRef<IZRLFieldsSortCrate>& ACrate) {
  std::vector<std::pair<int32_t, UnicodeString>> lines;
  // Orders without a direction are left out; the others are gathered with their numbers, because
  // the crate is filled in the sequence of sorting.
  for (const IRef<IZvOrderLink>& o : FOrders)
    if (o->GetUsedKind() != okNone) lines.emplace_back(o->GetOrder(), o->GetID());
  std::stable_sort(lines.begin(), lines.end(), [](const auto& A, const auto& B) { return A.first < B.first; });
  for (const auto& line : lines) {
    // The order is looked up again by ID, through the statement when there is one, so the
    // direction comes from the order found there. An ID that finds nothing fails the assertion.
    IRef<IZvOrderLink> o = fDynSQL ? fDynSQL->OrderById(line.second) : OrderById(line.second);
    ZRL_ASSERT(o);
    switch (o->GetUsedKind()) {
      case okAscending: ACrate->Add(line.second, dssAscending, UnicodeString()); break;
      case okDescending: ACrate->Add(line.second, dssDescending, UnicodeString()); break;
      default: ZRL_ASSERT(false);
    }
  }
}

UnicodeString TZvDynamicSQLResolver::GetIdentHash() {
  UnicodeString text;
  // The hash depends on sequence as well as content: conditions come first and orders after them,
  // each in list order. Links of unknown kind and orders without a direction add nothing.
  for (const IRef<IZvConditionLink>& l : FLinks)
    if (l->GetUsedKind() != ckUnknown) text += l->GetIdentToHash();
  for (const IRef<IZvOrderLink>& o : FOrders)
    if (o->GetUsedKind() != okNone) text += o->GetFinalSQL();
  return ZvDynSqlIdentHash(text);
}

// --- build steps

IRef<IInterface> TZvDynamicSQLResolver::FromRegistry(const char16_t* AKey) {
  try {
    // Callers have to test for null. Only the "not registered" error is turned into null; an error
    // raised while the object is being created passes through.
    return Registry()->New(AKey);
  } catch (const ESimpleIOC_HaveNotBeenRegistered&) {
    // The unit of that link or maker is not part of this build.
    return nullptr;
  }
}

void TZvDynamicSQLResolver::CreateOrdinaryLinks(const IRef<IZvConditionLinkList>& mList) {
  const int kind = CFxLocalization::Kind();
  for (int32_t i = 0; i < fDynSQL->GetConditionCount(); ++i) {
    TZvDynamicSQLConditionDesc* desc = fDynSQL->GetConditionDesc(i);
    // The value is used as a bit number in the description's mask. For 2 the tested bit is 4, so a
    // mask of 6 keeps the condition and a mask of 5 skips it; from 8 up no condition is kept.
    if (kind >= 8 || !(desc->Legislatives() & (1u << kind))) continue;
    IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkWarehouse::CreateLink(
        desc->DataType, desc->SpecialSubtype, IRef<IZvDynamicSQLResolver>(this), desc, fSelectionManager,
        fObjectSpace, fController, fAppContext, fDynSQL);
    // Conditions may be skipped here and above, so a link's position in FLinks need not match the
    // index of its condition.
    if (!link) continue;
    FLinks.push_back(link);
    // Links of this subtype are also reported in mList, provided the caller passed one and the
    // link names a class. The ID is checked for its form before it is unpacked.
    if (link->GetDataType() == ctSpecial && link->GetSpecialSubtype() == 3 && mList) {
      const UnicodeString cls = link->GetParamValue(u"CLASSID");
      if (ZRLGuid::IsValidPackedGUID(cls) && !ZRLGuid::IsNull(ZRLGuid::Unpack(cls))) mList->Add(link);
    }
  }
}

void TZvDynamicSQLResolver::CreateCategorizationLinks() {
  // These links belong to one particular statement; for others the step does nothing.
  if (fDynSQL->GetID() != ZvCategorizedDynSqlID) return;
  TZvDynamicSQLDatasetDesc* main = GetMainDataset();
  TZvDynamicSQLAliasDesc* alias = main ? GetMainAliasForDataset(main) : nullptr;
  if (!alias) return;
  IRef<IInterface> maker = FromRegistry(ZvResolverKeyCategorizationMaker);
  if (!maker) return;
  // The maker must know the resolver before Make runs, since Make itself is told just the alias.
  IntfCast<IZvDynamicSQLResolverInjection>(maker)->SetDynamicSQLResolver(IRef<IZvDynamicSQLResolver>(this));
  IntfCast<IZvDynamicSQLCategorizationLinksForAliasMaker>(maker)->Make(alias->Alias);
}

void TZvDynamicSQLResolver::CreateUserDynSQLConditionLinkForDataset(const UnicodeString& ADatasetName) {
  const int32_t index = GetDatasetIndex(ADatasetName);
  if (index < 0) return;
  TZvDynamicSQLDatasetDesc* ds = fDynSQL->GetDescriptor()->DataSets(index);
  // Without one of these marks the data set's SQL has no place for a condition, so no link is
  // offered.
  if (ds->SQL.find(u"{WHERE}") == UnicodeString::npos && ds->SQL.find(u"{ANDWHERE}") == UnicodeString::npos) return;
  // The main data set gets the bare ID and others add their index, for example
  // "UserDynSQLCondition2" for index 2. The ID check below thus keeps one such link per data set
  // and makes a repeated call harmless.
  const UnicodeString id =
      AnsiSameText(ADatasetName, u"MAIN") ? UnicodeString(u"UserDynSQLCondition") : u"UserDynSQLCondition" + IntToStr(index);
  if (LinkByID(id)) return;
  auto desc = std::make_unique<TZvDynamicSQLConditionDesc>();
  desc->ID = id;
  desc->DataSet = index;
  desc->DataType = ctDynUserSQL;
  desc->SpecialSubtype = 0;
  desc->Caption = u"Výraz";
  desc->Alias = u"A";
  desc->NewKindParams(ckSingle);
  TStringList params;
  params.Add(u"ForceSupportNegation=False");
  desc->SetParams(params);
  // The pointer is taken before the description moves into the list. The list owns the object
  // through a unique pointer, so its address stays valid when the list grows.
  TZvDynamicSQLConditionDesc* d = desc.get();
  FAdditionalLinksDescs.push_back(std::move(desc));
  IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkWarehouse::CreateLink(
      ctDynUserSQL, 0, IRef<IZvDynamicSQLResolver>(this), d, fSelectionManager, fObjectSpace, fController, fAppContext,
      fDynSQL);
  if (link) FLinks.push_back(link);
}

bool TZvDynamicSQLResolver::MainClassSupportsRevisions() {
  TZvDynamicSQLDatasetDesc* main = GetMainDataset();
  TZvDynamicSQLAliasDesc* alias = main ? GetMainAliasForDataset(main) : nullptr;
  // Without an object space the class cannot be asked, and the answer is no.
  if (!alias || !fObjectSpace) return false;
  IRef<IZvBusinessObject> dummy = fObjectSpace->GetDummyObject(alias->CLSID);
  IRef<IZvBusinessRevisionServices> revisions = Supports<IZvBusinessRevisionServices>(dummy);
  return revisions && revisions->SupportsRevisions();
}

void TZvDynamicSQLResolver::CreateRevisionsConditionLinks() {
  if (!MainClassSupportsRevisions()) return;
  // The check above has already proved that the main data set and its alias exist, so neither is
  // tested again.
  const UnicodeString alias = GetMainAliasForDataset(GetMainDataset())->Alias;
  auto desc = std::make_unique<TZvDynamicSQLConditionDesc>();
  desc->ID = u"IncludeRevisions";
  desc->DataSet = GetMainDatasetIndex();
  desc->DataType = ctBoolean;
  desc->SpecialSubtype = 0;
  desc->Caption = u"Včetně revizí";
  desc->Alias = alias;
  TStringList sql;
  // With the value 'N' the text demands that Revided_ID be null, while 'A' makes the first part
  // true and lets all rows pass.
  sql.Add(Format(u"({:VALUE} = 'A') OR (({:VALUE} = 'N') AND (%s.Revided_ID IS NULL))", {alias}));
  desc->NewKindParams(ckSingle)->SetSQL(sql);
  TStringList params;
  for (const char16_t* line : {u"Hidden=True", u"AlwaysHidden=True", u"AlwaysUsed=True", u"DefaultComboIndex=0"})
    params.Add(line);
  desc->SetParams(params);
  TZvDynamicSQLConditionDesc* d = desc.get();
  FAdditionalLinksDescs.push_back(std::move(desc));
  IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkWarehouse::CreateLink(
      ctBoolean, 0, IRef<IZvDynamicSQLResolver>(this), d, fSelectionManager, fObjectSpace, fController, fAppContext,
      fDynSQL);
  // Unlike the user's expression, this link is required: going on without it would drop the
  // revision condition unnoticed.
  ZRL_ASSERT(link);
  link->SetUsedKind(ckSingle);
  // The quotes are part of the value, because {:VALUE} stands in the SQL without any. The link
  // starts out with revisions excluded.
  link->SetValue(u"'N'");
  FLinks.push_back(link);
}

bool TZvDynamicSQLResolver::CreateFastSearchConditionLinks() {
  IRef<IInterface> maker = FromRegistry(ZvResolverKeyFastSearchMaker);
  if (!maker) return false;
  IntfCast<IZvDynamicSQLResolverInjection>(maker)->SetDynamicSQLResolver(IRef<IZvDynamicSQLResolver>(this));
  // False can mean that no maker is registered or that the maker itself answered so; the caller
  // cannot tell these apart.
  return IntfCast<IZvDynamicSQLFastSearchConditionLinksMaker>(maker)->Make();
}

// This is more than a look-up: each call runs the maker again.
bool TZvDynamicSQLResolver::CheckFastSearchLink() { return CreateFastSearchConditionLinks(); }

void TZvDynamicSQLResolver::AddRuntimeLink(const char16_t* AKey) {
  IRef<IInterface> made = FromRegistry(AKey);
  if (!made) return;
  // A runtime link must support all the interfaces requested below. It receives its surroundings
  // first and enters the list last, so a half-connected link is never found by ID.
  IRef<IZvConditionLink> link = IntfCast<IZvConditionLink>(made);
  IntfCast<IZvDynamicSQLResolverInjection>(link)->SetDynamicSQLResolver(IRef<IZvDynamicSQLResolver>(this));
  IntfCast<IZvSelectionManagerInjection>(link)->SetSelectionManager(fSelectionManager);
  IntfCast<IZvObjectSpaceInjection>(link)->SetObjectSpace(fObjectSpace);
  IntfCast<IZvDynamicSQLControllerInjection>(link)->SetDynamicSQLController(fController);
  IntfCast<IZvAppContext2>(link)->ConnectToAppContext(fAppContext);
  IntfCast<IZvDynamicSQLInjection>(link)->SetDynamicSQL(fDynSQL);
  IntfCast<IZvDatasetInjection>(link)->SetDataset(GetMainDatasetIndex());
  FLinks.push_back(link);
}

void TZvDynamicSQLResolver::FixupLinkReferences() {
  for (const IRef<IZvConditionLink>& l : FLinks) {
    TZvDynamicSQLConditionDesc* d = l->GetDescriptor();
    // A link without a description, such as one that does not come from a definition, has its
    // parent cleared. Running the step again is possible, as each parent is set anew.
    l->SetParent(d ? LinkByID(d->ParentID) : nullptr);
  }
}

void TZvDynamicSQLResolver::CreateOrdinaryOrders() {
  // The sequence has a meaning: the order that ends up first in FOrders is the default in
  // single-key mode.
  for (int32_t i = 0; i < fDynSQL->GetKeyCount(); ++i)
    FOrders.push_back(IRef<IZvOrderLink>(MakeObj<TZvOrderLink>(fDynSQL->GetKeyDesc(i))));
}

void TZvDynamicSQLResolver::CreateUserDefinedOrders() {
  for (int32_t i = 0; i < fDynSQL->GetUserFieldKeyCount(); ++i)
    FOrders.push_back(IRef<IZvOrderLink>(MakeObj<TZvOrderLink>(fDynSQL->GetUserFieldKeyDesc(i))));
}

void TZvDynamicSQLResolver::CreateRevisionsOrders() {
  if (!MainClassSupportsRevisions()) return;
  // The member owns the description and the order gets a plain pointer to it. A second run would
  // replace the object under the earlier order, so this step belongs once in a build.
  fRevisionKeyDesc = std::make_unique<TZvDynamicSQLKeyDesc>();
  fRevisionKeyDesc->ID = u"Revision";
  fRevisionKeyDesc->SQL = GetMainAliasForDataset(GetMainDataset())->Alias + u".Revision";
  fRevisionKeyDesc->DataSet = GetMainDatasetIndex();
  fRevisionKeyDesc->DisplayLabel = u"Číslo revize";
  fRevisionKeyDesc->Hidden = true;
  FOrders.push_back(IRef<IZvOrderLink>(MakeObj<TZvOrderLink>(fRevisionKeyDesc.get())));
}

void TZvDynamicSQLResolver::CreateDynamicSQLOrderLinkRuntimeSeekPaging() {
  IRef<IInterface> made = FromRegistry(ZvResolverKeySeekPagingOrder);
  if (!made) return;
  IRef<IZvOrderLink> order = IntfCast<IZvOrderLink>(made);
  // An order needs just the data set here; the other surroundings given to runtime conditions are
  // not passed.
  IntfCast<IZvDatasetInjection>(order)->SetDataset(GetMainDatasetIndex());
  FOrders.push_back(order);
}

void TZvDynamicSQLResolver::CreateDynamicSQLOrderLinkID() {
  // An order with this ID from the definition takes precedence, and the check also stops a second
  // run from replacing the description.
  if (OrderById(u"ID")) return;
  TZvDynamicSQLDatasetDesc* main = GetMainDataset();
  TZvDynamicSQLAliasDesc* alias = main ? GetMainAliasForDataset(main) : nullptr;
  if (!alias || !ZRLGuid::IsValidPackedGUID(alias->CLSID)) return;
  IRef<IZvClassRegistry> registry = ZvDynSqlClassRegistry(fAppContext);
  // The order is added only for a class known to the registry; with no registry at hand the step
  // is left out.
  if (!registry || !registry->IsRegistered(alias->CLSID)) return;
  fIDKeyDesc = std::make_unique<TZvDynamicSQLKeyDesc>();
  fIDKeyDesc->ID = u"ID";
  // The alias can be written as a constant because the look-up above accepts no main alias other
  // than "A".
  fIDKeyDesc->SQL = u"A.ID";
  fIDKeyDesc->DataSet = GetMainDatasetIndex();
  fIDKeyDesc->DisplayLabel = u"Interní identifikátor";
  fIDKeyDesc->Hidden = true;
  FOrders.push_back(IRef<IZvOrderLink>(MakeObj<TZvOrderLink>(fIDKeyDesc.get())));
}

// --- runtime filters

template <class I>
IRef<I> TZvDynamicSQLResolver::RuntimeLink(const char16_t* AID, bool ARollFilter) {
  IRef<IZvConditionLink> link = LinkByID(AID);
  if (!link) {
    const UnicodeString text = UnicodeString(AID) + u" is not available";
    // The flag selects the exception type. The exact and like filters pass false and so raise the
    // same type as seek paging, with the link's ID in the text to tell them apart.
    if (ARollFilter) throw EDynamicSQLRollFilterNotAvailable(text);
    throw EDynamicSQLSeekPagingNotAvailable(text);
  }
  return IntfCast<I>(link);
}

void TZvDynamicSQLResolver::SetUpExactFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeExactFilter>(ZvExactFilterLinkID, false)
      ->BuildSQLFragment(ASQLExpression, ADataType);
}

void TZvDynamicSQLResolver::SetUpLikeFilter(const UnicodeString& ASQLExpression, TZvDataType ADataType) {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeLikeFilter>(ZvLikeFilterLinkID, false)
      ->BuildSQLFragment(ASQLExpression, ADataType);
}

void TZvDynamicSQLResolver::SetUp(TZvParameters* AFilterData) {
  // Both SetUp forms for the roll filter reach the same link; this one prepares its SQL from
  // parameters, the other hands it a list of specific filters.
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeRollFilter>(ZvRollFilterLinkID, true)->PrepareSQLFragment(AFilterData);
}

void TZvDynamicSQLResolver::SetUp(const IRef<IZvSpecificFiltersList>& AParams) {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeRollFilter>(ZvRollFilterLinkID, true)->InsertSpecifictFilter(AParams);
}

void TZvDynamicSQLResolver::Clear() {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeRollFilter>(ZvRollFilterLinkID, true)->ClearSpecificFilters();
}

void TZvDynamicSQLResolver::SetOnAlterSpecificFiltersCallBack(const TZvAlterSpecificFiltersCallBackEvent& AValue) {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeRollFilter>(ZvRollFilterLinkID, true)
      ->SetOnAlterSpecificFiltersCallBack(AValue);
}

void TZvDynamicSQLResolver::SetUp(TZvParameter* AOrderValue, TZvParameter* AOrderID, TZvOrderKind ADirection) {
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeSeekPaging>(ZvSeekPagingLinkID, false)
      ->BuildSQLFragment(AOrderValue, AOrderID, ADirection);
}

void TZvDynamicSQLResolver::Deactivate() {
  // The link stays in the list and can be set up again; without that link the call raises an
  // error.
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeSeekPaging>(ZvSeekPagingLinkID, false)->Deactivate();
}

void TZvDynamicSQLResolver::SetUpCompliant(const UnicodeString& AField, const UnicodeString& AFieldValue,
                                           TZvDataType AFieldType, bool AIsUField, bool AIsUnicode) {
  // The object space is the resolver's own, so it must have been set before this call.
  RuntimeLink<IZvDynamicSQLConditionLinkRuntimeSeekPaging>(ZvSeekPagingLinkID, false)
      ->BuildSQLFragmentCompliant(fObjectSpace, AField, AFieldValue, AFieldType, AIsUField, AIsUnicode);
}

// --- release

void TZvDynamicSQLResolver::Dispose() {
  // Links were given a reference to this resolver and the resolver holds the links, so neither
  // side would be freed by counting alone; this explicit release breaks the circle.
  fDynSQL = nullptr;
  fSelectionManager = nullptr;
  fObjectSpace = nullptr;
  fController = nullptr;
  fAppContext = nullptr;
  // The list is emptied before its links are disposed, so a link that calls back into the resolver
  // meanwhile finds no half-released neighbours.
  std::vector<IRef<IZvConditionLink>> links = std::move(FLinks);
  FLinks.clear();
  for (IRef<IZvConditionLink>& l : links) ::Dispose<IZvConditionLink>::Now(l);
  std::vector<IRef<IZvOrderLink>> orders = std::move(FOrders);
  FOrders.clear();
  for (IRef<IZvOrderLink>& o : orders) ::Dispose<IZvOrderLink>::Now(o);
  // The descriptions go last, because links and orders hold plain pointers to them until they are
  // disposed.
  FAdditionalLinksDescs.clear();
  fIDKeyDesc.reset();
  fRevisionKeyDesc.reset();
}
