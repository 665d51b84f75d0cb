/*
 * Adds hidden full-text conditions to a resolver, one for the main data set's class and one for
 * each suitable row link whose class has a usable fast-search definition. Make picks the classes
 * and aliases and inserts the results; MakeLink looks up the definition, fills a descriptor and
 * has the warehouse build the link. The descriptors are stored with the resolver's internal part,
 * while new row links wait in a local list until the scan is over.
 */
#include "uDynamicSQLFastSearchConditionLinksMaker.h"

#include "iClassRegistry.h"
#include "iDynamicSQLLinkMakerServices.h"
#include "iZRLGuids.h"
#include "iObjectSpaces.h"
#include "uDynamicSQLConditionLinkWarehouse.h"
#include "uParams.h"

namespace {

// The look-up's answer for a class without a definition, compared as text.
constexpr const char16_t* kNoDefinition = u"0000000000";

}  // namespace

HRESULT TZvDynamicSQLFastSearchConditionLinksMaker::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLResolverInjection)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLFastSearchConditionLinksMaker)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// Returns null when the class has no definition, the definition already has a link, or it cannot
// be used. AMade carries the links of this run that the resolver does not know yet.
IRef<IZvConditionLink> TZvDynamicSQLFastSearchConditionLinksMaker::MakeLink(const UnicodeString& APackedCLSID,
                                                                           const UnicodeString& AAlias,
                                                                           const IRef<IZvConditionLink>& AParent,
                                                                           const std::vector<IRef<IZvConditionLink>>& AMade) {
  IRef<IZvObjectSpace> space = IntfCast<IZvObjectSpaceKeeper>(fDynaminSQLRecolver)->GetObjectSpace();
  IRef<IZvFastSearchDefinitionLookup> lookup =
      IntfCast<IZvFastSearchDefinitionLookup>(space->GetBusinessClass(ZvFastSearchLookupCLSID));
  const UnicodeString oid = lookup->GetDefinitionOID(APackedCLSID);
  if (oid == kNoDefinition) return nullptr;
  // Links made in this run are not among the resolver's yet; a definition
  // shared by two row links gets one link all the same.
  const UnicodeString id = u"FastSearch" + oid;
  if (fDynaminSQLRecolver->LinkByID(id)) return nullptr;
  for (const IRef<IZvConditionLink>& l : AMade)
    if (AnsiSameText(l->GetID(), id)) return nullptr;
  IRef<IZvBusinessObject> definition = space->CreateObject(ZvFastSearchDefinitionCLSID);
  definition->Load(oid, nullptr);
  IRef<IZvFastSearchConditionDefinition> condition = IntfCast<IZvFastSearchConditionDefinition>(definition);
  // Tested before the descriptor is created, so a refused definition leaves no entry in the
  // additional descriptors.
  if (!condition->GetCanBeUsed()) return nullptr;

  IRef<IZvDynamicSQLLinksMakerInternal> internal = IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver);
  auto owned = std::make_unique<TZvDynamicSQLConditionDesc>();
  TZvDynamicSQLConditionDesc* desc = owned.get();
  // Ownership moves to the list here. The raw pointer stays valid because moving a unique_ptr does
  // not move the object it points to.
  internal->GetAdditionalLinksDescs().push_back(std::move(owned));
  // The ID must equal the one tested for duplicates above, or a later run would not recognise this
  // link.
  desc->ID = u"FastSearch" + definition->GetOID();
  desc->DataSet = internal->GetMainDatasetIndex();
  desc->ParentID = AParent ? AParent->GetID() : UnicodeString();
  desc->DataType = ctString;
  desc->SpecialSubtype = 0;
  desc->Caption = u"Fulltext";
  desc->Alias = AAlias;
  TStringList sql;
  condition->GetIndex()->GetConditionSQL(&sql);
  desc->NewKindParams(ckSingle)->SetSQL(sql);
  TStringList params;
  for (const auto& [name, value] : {std::pair<const char16_t*, const char16_t*>{u"ConvertWildChars", u"True"},
                                    {u"IgnoreCase", u"True"},
                                    {u"FulltextAllow", u"True"},
                                    {u"FulltextOn", u"True"},
                                    {u"FulltextEscapeChar", u"\\"},
                                    {u"FastSearch", u"True"},
                                    {u"Hidden", u"True"}})
    params.Add(ZvParamToString(name, value));
  desc->SetParams(params);

  // The descriptor is complete by now, parameters included, because the warehouse applies the
  // template and clears the link before returning it.
  IRef<IZvConditionLink> link = TZvDynamicSQLConditionLinkWarehouse::CreateLink(
      desc->DataType, desc->SpecialSubtype, fDynaminSQLRecolver, desc,
      IntfCast<IZvSelectionManagerKeeper>(fDynaminSQLRecolver)->GetSelectionManager(), space,
      IntfCast<IZvDynamicSQLControllerKeeper>(fDynaminSQLRecolver)->GetController(),
      fDynaminSQLRecolver->GetAppContext(), fDynaminSQLRecolver->GetDynSQL());
  ZRL_ASSERT(link);
  link->SetParent(AParent);
  return link;
}

// Returns true if at least one link was added.
bool TZvDynamicSQLFastSearchConditionLinksMaker::Make() {
  IRef<IZvDynamicSQLLinksMakerInternal> internal = IntfCast<IZvDynamicSQLLinksMakerInternal>(fDynaminSQLRecolver);
  TZvDynamicSQLDatasetDesc* main = internal->GetMainDataset();
  if (!main) return false;
  // An installation without fast search has no look-up class.
  IRef<IZvClassRegistry> registry = ZvDynSqlClassRegistry(fDynaminSQLRecolver->GetAppContext());
  if (!registry || !registry->IsRegistered(ZRLGuid::Pack(ZvFastSearchLookupCLSID))) return false;
  bool made = false;
  if (TZvDynamicSQLAliasDesc* alias = internal->GetMainAliasForDataset(main)) {
    if (IRef<IZvConditionLink> link = MakeLink(alias->CLSID, alias->Alias, nullptr, {})) {
      // Inserted at once, so LinkByID finds it during the scan below and a row link with the same
      // definition gets no second one.
      internal->LinksInsert(0, link);
      made = true;
    }
  }
  std::vector<IRef<IZvConditionLink>> collected;
  // New links are only collected here. Inserting at index 0 during the scan would shift the rest:
  // the row at 2 would move to 3 and be visited again.
  for (int32_t i = 0; i < fDynaminSQLRecolver->GetLinkCount(); ++i) {
    IRef<IZvConditionLink> row = fDynaminSQLRecolver->GetLinks(i);
    if (row->GetDataType() != ctSpecial || row->GetSpecialSubtype() != 3) continue;
    TStringList pairs;
    pairs.SetText(row->GetConditionSqlFromDescriptor(ckLink));
    UnicodeString alias;
    // The link text decides if it names a table, even when it gives no alias: "TableName=T1" alone
    // ends with Y, not with the descriptor's alias.
    if (!pairs.Values(u"TableName").empty())
      alias = pairs.Values(u"Alias");
    else if (row->GetDescriptor())
      alias = row->GetDescriptor()->Alias;
    if (alias.empty()) alias = u"Y";
    if (IRef<IZvConditionLink> link = MakeLink(row->GetParamValue(u"ClassID"), alias, row, collected)) {
      collected.push_back(link);
      made = true;
    }
  }
  // Each insert goes to the front, so collected links A, B end up as B, A ahead of the main link.
  for (const IRef<IZvConditionLink>& link : collected) internal->LinksInsert(0, link);
  return made;
}
