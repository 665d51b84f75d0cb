// User SQL through the SQL tokenizer and the SQL text helpers. The token
// stream with its start-character sets must give exactly what the plain
// rule walk gives.
#include <cstddef>
#include <cstdint>

#include "StringList.h"
#include "uMixFunc.h"
#include "uRegex.h"
#include "uSql.h"

namespace {

struct TRun {
  std::vector<std::pair<int, UnicodeString>> Tokens;
  UnicodeString Error;
};

TRun Walk(const UnicodeString& ASql, bool AStartSets) {
  TRun r;
  try {
    IRef<IZvSqlTokenizer> t(MakeObj<TZvSqlTokenizer>(ASql, AStartSets));
    for (; !t->Eof(); t->Next()) r.Tokens.emplace_back(t->GetCurrent()->GetToken(), t->GetCurrent()->GetValue());
  } catch (const Exception& e) {
    r.Error = e.ClassName() + u": " + e.Message();
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  // UTF-8 texts (the seeds) and raw UTF-16 alike.
  UnicodeString sql = (size % 2 == 0 && size > 0 && data[0] == 0xFF)
                          ? UnicodeString(reinterpret_cast<const Char*>(data + 2), (size - 2) / 2)
                          : UTF8ToString(std::string(reinterpret_cast<const char*>(data), size));
  TRun fast = Walk(sql, true), plain = Walk(sql, false);
  if (fast.Tokens != plain.Tokens || fast.Error != plain.Error) __builtin_trap();
  if (plain.Error.empty()) {
    UnicodeString joined;
    for (auto& t : plain.Tokens) joined += t.second;
    if (joined != sql) __builtin_trap();  // every character lands in a token
  }
  try {
    TStringList fields;
    CFxSql::GetSelectFields(sql, &fields);
  } catch (const Exception&) {
  }
  try {
    TStringList tables;
    (void)GetTableNamesFromSQL(sql, &tables);
    (void)ZvIsOneSelectStatement(sql);
  } catch (const Exception&) {
  }
  try {
    (void)CFxSql::IsTableAliasUsed(sql.substr(0, 8), sql);
  } catch (const Exception&) {
  }
  return 0;
}
