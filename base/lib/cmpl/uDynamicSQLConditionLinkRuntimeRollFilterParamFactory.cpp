/*
 * Chooses the handler of a roll-filter parameter from its name and creates it through a registry.
 * CreateRollParam maps the name to a registry key, and the registry's maker for that key builds
 * the object. Adding a kind takes both a registration and a branch in CreateRollParam.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamFactory.h"

#include "iDynamicSQLInternals.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamAllowed.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamExcluded.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamSecurityAccess.h"
#include "uSimpleIOC.h"

namespace {

// Wraps the creation of a T as a registry function; each call makes a new object, so two
// parameters of one kind share no values.
template <class T>
TIOCFunc Maker() {
  return [] { return IRef<IInterface>(MakeObj<T>()); };
}

// Compares whole names by exact text, so "_excluded" does not match "_Excluded".
bool OneOf(const UnicodeString& AName, std::initializer_list<const char16_t*> ANames) {
  for (const char16_t* n : ANames)
    if (AName == n) return true;
  return false;
}

}  // namespace

IZvSimpleIOC* TZvDynamicSQLConditionLinkRuntimeRollFilterParamFactory::Registry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(kKeyExpression, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyExpression>());
    r->RegisterType(kKeyName, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamGenericKeyName>());
    r->RegisterType(kMultipleKey, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamMultipleKey>());
    r->RegisterType(kExcluded, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamExcluded>());
    r->RegisterType(kAllowed, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamAllowed>());
    r->RegisterType(kSecurityAccess, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamSecurityAccess>());
    r->RegisterType(kAndWhere, Maker<TZvDynamicSQLConditionLinkRuntimeRollFilterParamAndWhere>());
    return r;
  }();
  return registry.get();
}

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamFactory::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvRollFilterParamFactory)
  return TZvInterfacedObject::QueryInterface(iid, obj);
}

// For a name starting with "@" the second character decides alone: "@@Code" is a key name,
// "@$Code" several keys, and "@!Code" a key expression whose "!" is left for the handler to read.
IRef<IZvRollFilterParam> TZvDynamicSQLConditionLinkRuntimeRollFilterParamFactory::CreateRollParam(
    const UnicodeString& AParamName) {
  const char16_t* key = nullptr;
  if (!AParamName.empty() && AParamName[0] == u'@') {
    // A lone "@" has no second character; the zero stands in for it and the name counts as a key
    // expression.
    const Char second = AParamName.size() > 1 ? AParamName[1] : u'\0';
    key = second == u'@' ? kKeyName : second == u'$' ? kMultipleKey : kKeyExpression;
  } else if (OneOf(AParamName, {u"_Excluded", u"_ExcludedStrings", u"_ExcludedInternal", u"_ExcludedStringsInternal"})) {
    key = kExcluded;
  } else if (OneOf(AParamName, {u"_Allowed", u"_AllowedStrings", u"_AllowedInternal", u"_AllowedStringsInternal"})) {
    key = kAllowed;
  } else if (AParamName == u"_SecurityAccess") {
    key = kSecurityAccess;
  } else if (AParamName == u"_AndWhere") {
    key = kAndWhere;
  }
  // A null key means no branch matched, and the convertor relies on the null result to pass over
  // the parameter.
  return key ? Registry()->NewAs<IZvRollFilterParam>(key) : nullptr;
}
