// Lists of object identifiers as owners and stored choices hand them to
// condition links. The first byte picks the way in: the value of an
// identifier condition (one quoted ID or several joined by ","), the lines
// of its list, or the value of a memo user field filled from a roll (one
// selection, or a comma list of IDs); the rest is the text (UTF-8).
// A refused list raises the link's error; an
// accepted one must leave a fragment that stands as one closed condition
// (balanced parentheses, no ";" and no comment outside literals).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "iDynamicSQL.h"
#include "uDynamicSQLConditionLink.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "uError.h"
#include "uParams.h"
#include "uSql.h"

namespace {

IRef<IZvConditionLink> IdListLink(TZvDynamicSQLConditionDesc& ADesc, TZvDynSQLConditionKind AKind) {
  ADesc.ID = u"F";
  ADesc.Caption = u"Fuzz";
  ADesc.DataType = ctSpecial;
  ADesc.SpecialSubtype = 4;
  TStringList sql, params;
  sql.SetText(AKind == ckList ? u"A.O IN ({:VALUE})" : u"A.O = {:VALUE}");
  params.SetText(u"ClassID=C8AE0624B1B511D1950D0000E8D78F59");
  ADesc.NewKindParams(AKind)->SetSQL(sql);
  ADesc.SetParams(params);
  IRef<IZvConditionLink> link = TZvConditionLink::New(nullptr, &ADesc, nullptr, nullptr, nullptr, nullptr, nullptr);
  link->SetUsedKind(AKind);
  return link;
}

void CheckFragment(const UnicodeString& ASQL) {
  if (!ASQL.empty() && !CFxSql::IsFragment(ASQL)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  const uint8_t mode = data[0] % 3;
  const UnicodeString text = U16(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
  TZvDynamicSQLConditionDesc desc;
  if (mode == 2) {
    desc.ID = u"U5";
    IRef<IZvConditionLink> udf =
        TZvDynamicSQLConditionLinkRuntimeUDF::New(nullptr, &desc, nullptr, nullptr, nullptr, nullptr, nullptr);
    try {
      CheckFragment(dynamic_cast<TZvDynamicSQLConditionLinkRuntimeUDF&>(*udf).RollMemoFragment(text, u"A.U_Memo"));
    } catch (const EDynamicSQL&) {
    }
    return 0;
  }
  IRef<IZvConditionLink> link = IdListLink(desc, mode == 1 ? ckList : ckSingle);
  try {
    if (mode == 1) {
      TStringList lines;
      lines.SetText(text);
      link->SetValueList(&lines);
    } else {
      link->SetValue(text);
    }
    CheckFragment(link->GetFinalSQL());
  } catch (const EDynamicSQL&) {
  }
  Dispose<IZvConditionLink>::Now(link);
  return 0;
}
