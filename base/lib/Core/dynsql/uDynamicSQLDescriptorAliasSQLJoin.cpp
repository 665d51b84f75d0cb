#include "uDynamicSQLDescriptorAliasSQLJoin.h"

#include "iZRLStrings.h"
#include "uLogs.h"
#include "uSql.h"

namespace {

// One comparison after ON: left alias, left field, right alias, right field.
struct TJoinComparison {
  UnicodeString JoinAlias;
  UnicodeString Slots[4];
  int Taken = 0;
  UnicodeString FoundAlias, FoundField;

  // The join's own side names the other side as the parent; a comparison
  // that names neither keeps the alias found earlier.
  void Evaluate() {
    FoundField.clear();
    const UnicodeString own = UpperCase(JoinAlias);
    if (own == UpperCase(Slots[0])) {
      FoundField = Slots[3];
      FoundAlias = Slots[2];
    } else if (own == UpperCase(Slots[2])) {
      FoundField = Slots[1];
      FoundAlias = Slots[0];
    }
  }
  // More names than a comparison of two columns holds: no binding.
  void Stop() {
    FoundAlias.clear();
    FoundField.clear();
    for (UnicodeString& s : Slots) s.clear();
  }
};

}  // namespace

bool TZvSQLJoin::FindParentBinding(const UnicodeString& AFragment, TZvSQLJoinBindingResult& ABindingResult) {
  TZvCustomLog* log = ZvLogByName(u"DataProtectionReportExport");
  CFxLog::Log(log, llDebug, [&] { return u"Parse SQL JOIN Fragment: \"" + AFragment + u"\""; });
  ABindingResult = TZvSQLJoinBindingResult();
  try {
    TJoinComparison c;
    bool on = false, stopped = false;
    for (TZvSqlTokenizer t(AFragment); !stopped && !t.Eof(); t.Next()) {
      IRef<IZvSqlTokenizerToken> tok = t.GetCurrent();
      const TZvSqlToken kind = tok->GetToken();
      if (!on) {
        if (kind == zstIdent) c.JoinAlias = tok->GetValue();
        else if (kind == zstOn) on = true;
        continue;
      }
      switch (kind) {
        case zstAnd:
        case zstOr:
          // The slots stay: a shorter next comparison sees the rest.
          c.Evaluate();
          c.Taken = 0;
          break;
        case zstIdent:
        case zstString:
          if (c.Taken >= 4) {
            c.Stop();
            stopped = true;
          } else {
            c.Slots[c.Taken++] = tok->GetValue();
          }
          break;
        case zstParameter:
          // A parameter stands for an alias and a field that are no column.
          if (c.Taken > 2) {
            c.Stop();
            stopped = true;
          } else {
            c.Slots[c.Taken].clear();
            c.Slots[c.Taken + 1].clear();
            c.Taken += 2;
          }
          break;
        default:
          break;
      }
    }
    if (ZRLString::IsBlank(c.FoundField)) c.Evaluate();
    ABindingResult.Alias = c.FoundAlias;
    ABindingResult.FieldName = c.FoundField;
    return true;
  } catch (const std::exception&) {
    ABindingResult = TZvSQLJoinBindingResult();
    CFxLog::Log(log, llException, StringView(u"Parse SQL JOIN Error."));
    return false;
  }
}
