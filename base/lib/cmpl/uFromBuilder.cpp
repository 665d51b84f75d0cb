/*
 * Builds the FROM text by finding the dataset alias A, then asking a persistence-info object, made
 * through a small local registry, for the table of that alias's class in the given object space.
 */
#include "uFromBuilder.h"

#include "iBusinessObjectPersitenceInfo.h"
#include "iDynamicSQLInternals.h"
#include "iSimpleIOC.h"
#include "iZRLGuids.h"
#include "uBusinessObjectPersitenceInfo.h"
#include "uSimpleIOC.h"

namespace {

constexpr const char16_t* kPersistenceInfo = u"BusinessObjectPersitenceInfo";

// A function-local static, so the registry is built once, on first use, even when several threads
// call.
IZvSimpleIOC* FromBuilderRegistry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(kPersistenceInfo, [] { return IRef<IInterface>(MakeObj<TZvBusinessObjectPersitenceInfo>()); });
    return r;
  }();
  return registry.get();
}

}  // namespace

HRESULT TFromBuilder::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IFromBuilder)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

bool TFromBuilder::NeedReplace(const UnicodeString& ASQL) { return ASQL.find(u"{FROM}") != UnicodeString::npos; }

UnicodeString TFromBuilder::SQL() {
  UnicodeString table;
  // The description is tested first, so with none set the loop body never runs.
  for (int i = 0; fDatasetDesc && i < fDatasetDesc->AliasCount(); ++i) {
    TZvDynamicSQLAliasDesc* a = fDatasetDesc->Aliases(i);
    if (a->Alias != u"A") continue;
    IRef<IZvBusinessObjectPersitenceInfo> info =
        IntfCast<IZvBusinessObjectPersitenceInfo>(FromBuilderRegistry()->New(kPersistenceInfo));
    table = info->TableName(fObjectSpace, ZRLGuid::Unpack(a->CLSID));
    break;
  }
  return table + u" A";
}
