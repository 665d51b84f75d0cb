/*
 * Walks a roll's parameters in order, has the factory make a handler for each name, and joins the
 * conditions the handlers return. Handlers live for one parameter, so no state passes between
 * them.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterConvertor.h"

#include "Roll.Interfaces.h"
#include "iDynamicSQLInternals.h"
#include "iZRLStrings.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamFactory.h"
#include "uParams.h"
#include "uSimpleIOC.h"

IZvSimpleIOC* TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor::Registry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(kParamFactory,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterParamFactory>()); });
    return r;
  }();
  return registry.get();
}

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterConvertor)
  return TZvRollFilterServices::QueryInterface(iid, obj);
}

// Null filter data gives an empty text. Given "_Excluded" without identifiers, an unknown name and
// "_Allowed", the result is the condition of "_Allowed" alone.
UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterConvertor::GetSQLFragment(
    const TZvParameters* AFilters, const IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterParamKeys>& AParamKeys) {
  if (!AFilters) return UnicodeString();
  IRef<IZvRollFilterParamFactory> factory = Registry()->NewAs<IZvRollFilterParamFactory>(kParamFactory);
  std::vector<UnicodeString> pieces;
  for (TZvParameter* p : *AFilters) {
    IRef<IZvRollFilterParam> param = factory->CreateRollParam(p->Name());
    // A name of no known kind is skipped without an error.
    if (!param) continue;
    // Keys must be set before GetSQLFragment, which raises for a key parameter that has none.
    if (auto keyed = Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys>(param))
      keyed->SetKeys(AParamKeys);
    Inject(param);
    const UnicodeString condition = param->GetSQLFragment(p);
    if (!ZRLString::IsBlank(condition)) pieces.push_back(condition);
  }
  return ZvDynSqlAndPieces(pieces);
}
