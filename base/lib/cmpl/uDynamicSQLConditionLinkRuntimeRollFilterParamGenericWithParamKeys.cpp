/*
 * Common ground of the parameters that need business keys: it holds the registry of SQL builders
 * for string, integer and float values, checks that keys were set, and leaves the condition to
 * DoGetSQLFragment. SetKeys has to come before GetSQLFragment.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys.h"

#include "iBusinessKeys.h"
#include "iZRLStrings.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLFloat.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLInteger.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLString.h"
#include "uSimpleIOC.h"

IZvSimpleIOC* TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys::Registry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(kStringSQL,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>()); });
    r->RegisterType(kIntegerSQL,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLInteger>()); });
    r->RegisterType(kFloatSQL,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLFloat>()); });
    return r;
  }();
  return registry.get();
}

// The convertor finds SetKeys through the first interface answered here; subclasses answer their
// own and then fall back to this method.
HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys::QueryInterface(const TGUID& iid,
                                                                                             void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys)
  OLVAR_DYNSQL_UNIT_ANSWER(IZvRollFilterParam)
  return TZvRollFilterServices::QueryInterface(iid, obj);
}

UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys::GetSQLFragment(
    TZvParameter* AParams) {
  // Checked once here, so implementations of DoGetSQLFragment can use fKeys without a test of
  // their own.
  if (!fKeys)
    throw EZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeysMusSet(SZvRollFilterKeysMustBeSet);
  return DoGetSQLFragment(AParams);
}

// The key's join SQL wins when it is not blank: with fJoinSQL "B.Code" and fSQL "A.Code" the
// condition is built on "B.Code".
UnicodeString TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericWithParamKeys::KeyFragment(
    const TZvBusinessKeyDescRecord& AKey) {
  return ZRLString::IsBlank(AKey.fJoinSQL) ? AKey.fSQL : AKey.fJoinSQL;
}
