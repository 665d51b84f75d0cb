/*
 * Makes and feeds the text builder for conditions on A.ID. A private registry supplies a builder
 * for each call, which then gets its negation, column and services before the values of the
 * parameter are read. The caller finishes the work by calling GetSQL on the result. If no values
 * were taken, that call writes a condition that is false for every record.
 */
#include "uDynamicSQLConditionLinkRuntimeRollFilterParamList.h"

#include "StringList.h"
#include "iSimpleIOC.h"
#include "iZRLStrings.h"
#include "uDynamicSQLConditionLinkRuntimeRollFilterSQLString.h"
#include "uParams.h"
#include "uSimpleIOC.h"

namespace {

// Built once, on the first call; the static reference keeps the registry alive, so the raw pointer
// handed out stays valid between calls.
IZvSimpleIOC* ListRegistry() {
  static const IRef<IZvSimpleIOC> registry = [] {
    IRef<IZvSimpleIOC> r = ZvCreateSimpleIOC();
    r->RegisterType(TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::kStringSQL,
                    [] { return IRef<IInterface>(MakeObj<TZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>()); });
    return r;
  }();
  return registry.get();
}

}  // namespace

HRESULT TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::QueryInterface(const TGUID& iid, void** obj) {
  OLVAR_DYNSQL_UNIT_ANSWER(IZvRollFilterParam)
  return TZvRollFilterServices::QueryInterface(iid, obj);
}

IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString> TZvDynamicSQLConditionLinkRuntimeRollFilterParamList::Builder(
    TZvParameter* AParams, const UnicodeString& APrefix, bool ANegation) {
  IRef<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString> builder =
      ListRegistry()->NewAs<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLString>(kStringSQL);
  if (ANegation) builder->SetIsNegation(true);
  builder->SetFragment(u"A.ID");
  // The services must be in place before GetSQL, which asks them for the limit and the selection
  // data when the identifier list is long.
  Inject(builder);
  const UnicodeString& name = AParams->Name();
  // A name that does not start with a non-empty APrefix leaves the builder without values, so its
  // GetSQL gives "1=0", or "not 1=0" when negated.
  if (APrefix.empty()) {
    Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues>(builder)->SetSemicolonValues(
        AParams->GetAsString());
  } else if (ZRLString::Left(name, static_cast<int>(APrefix.size())) == APrefix) {
    if (name.find(u"Strings") != UnicodeString::npos) {
      // A parameter without a list object holds no identifier.
      TObject* object = AParams->GetAsObject();
      // The cast gives null both for a null object and for one of another class, so the object is
      // tested too: the first means an empty list, the second is an error.
      auto* strings = dynamic_cast<TStrings*>(object);
      if (object && !strings) throw EInvalidCast(u"Parametr " + name + u" nedrží seznam textů.");
      builder->SetStringsValues(strings);
    } else {
      Supports<IZvDynamicSQLConditionLinkRuntimeRollFilterSQLSemicolonValues>(builder)->SetSemicolonValues(
          AParams->GetAsString());
    }
  }
  return builder;
}
