// A value or a user's SQL text as an owner hands it to a condition link,
// through the link's SQL. The first byte picks the way in: a text value, a
// number value, a full-text value, or a user's own SQL; the rest is the text
// (UTF-8). A refused value raises the link's error; an accepted one must
// leave a fragment that stands as one closed condition (balanced
// parentheses, no ";" and no comment outside literals), never more.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "uDynamicSQLConditionLink.h"
#include "uError.h"
#include "uParams.h"
#include "uSql.h"

namespace {

IRef<IZvConditionLink> FuzzLink(TZvDynamicSQLConditionDesc& ADesc, TZvDynamicConditionDataType AType,
                                const UnicodeString& ASQL, const UnicodeString& AParams) {
  ADesc.ID = u"F";
  ADesc.Caption = u"Fuzz";
  ADesc.DataType = AType;
  TStringList sql, params;
  sql.SetText(ASQL);
  params.SetText(AParams);
  ADesc.NewKindParams(ckSingle)->SetSQL(sql);
  ADesc.SetParams(params);
  IRef<IZvConditionLink> link = TZvConditionLink::New(nullptr, &ADesc, nullptr, nullptr, nullptr, nullptr, nullptr);
  link->SetUsedKind(ckSingle);
  return link;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 4;
  const UnicodeString text = U16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  TZvDynamicSQLConditionDesc desc;
  IRef<IZvConditionLink> link;
  if (mode == 3) {
    link = FuzzLink(desc, ctDynUserSQL, u"A.K = {:VALUE}", u"");
    link->SetValue(u"1");
    link->GetValueBag()->GetOrCreateParam(dtString, u"DYNUSERSQL")->SetAsString(text);
  } else {
    link = FuzzLink(desc, mode == 1 ? ctInteger : ctString, u"<<A.Name>> LIKE {:VALUE} AND A.X = 1",
                    mode == 2 ? u"FulltextAllow=1\r\nConvertWildChars=1" : u"IgnoreCase=1");
    if (mode == 2) link->GetValueBag()->GetOrCreateParam(dtBoolean, u"{FULLTEXTON}")->SetAsBoolean(true);
    try {
      link->SetValue(text);
    } catch (const EDynamicSQL&) {
      Dispose<IZvConditionLink>::Now(link);
      return 0;
    }
  }
  try {
    const UnicodeString sql = link->GetFinalSQL();
    if (!sql.empty() && !CFxSql::IsFragment(sql)) __builtin_trap();
  } catch (const EDynamicSQL&) {
  } catch (const ZvError& e) {
    if (e.ErrorCode() != 2921) __builtin_trap();
  }
  Dispose<IZvConditionLink>::Now(link);
  return 0;
}
