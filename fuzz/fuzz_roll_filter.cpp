// The roll filter's data as a stored filter definition brings it: any
// parameters of the kinds the roll filter reads (excluded and allowed
// identifier lists, the access list, the author's SQL, key parameters) with
// any values, joined into the one fragment of the roll filter and prepared
// into the whole statement. The input is records separated by new lines:
// the high four bits of a record's first byte pick the parameter's name
// (past the known names the record is "name=value" of its own), the rest
// is the value (UTF-8).
//
// A filter is refused with the dynamic SQL's error, or the joined fragment
// sits once in the prepared text (inside parentheses of its own beside
// other conditions), and nothing else of the statement changes: with the
// fragment taken out the text is that of a harmless filter. SQLite judges
// the rest (not the framework's own checks): it reads one statement only,
// every row it answers is one of the table's, and every parameter only
// narrows the rows: they are within those of the filter without it, and
// within those of the author's SQL evaluated alone.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "FuzzSqliteOracle.h"
#include "FuzzStatementRig.h"
#include "uCoreFunc.h"
#include "uError.h"

namespace {

using TFilter = std::vector<std::pair<UnicodeString, UnicodeString>>;

const char16_t* const kNames[] = {u"_Excluded",        u"_ExcludedStrings", u"_ExcludedInternal",
                                  u"_ExcludedStringsInternal", u"_Allowed", u"_AllowedStrings",
                                  u"_AllowedInternal", u"_AllowedStringsInternal", u"_SecurityAccess",
                                  u"_AndWhere",        u"@Code",            u"@@Code",
                                  u"@$Code"};

TFilter Split(const uint8_t* AData, size_t ASize) {
  TFilter r;
  size_t start = 0;
  while (start < ASize && r.size() < 8) {
    size_t end = start;
    while (end < ASize && AData[end] != '\n') ++end;
    if (end > start) {
      const uint8_t pick = AData[start];
      const UnicodeString rest =
          UTF8ToString(std::string(reinterpret_cast<const char*>(AData + start + 1), end - start - 1));
      if (pick < std::size(kNames) * 16) {
        r.emplace_back(kNames[pick / 16], rest);
      } else {
        const size_t eq = rest.find(u'=');
        r.emplace_back(rest.substr(0, eq), eq == UnicodeString::npos ? UnicodeString() : rest.substr(eq + 1));
      }
    }
    start = end + 1;
  }
  return r;
}

struct TPrepared {
  UnicodeString SQL, Fragment;
};

// Prepares the statement with the filter; false when it was refused.
bool Prepare(TFuzzStatementRig& ARig, const TFilter& AFilter, TPrepared& AOut) {
  return FuzzPrepare(
      ARig,
      [&](const IRef<IZvDynamicSQL>& s) {
        TFuzzStatementRig::Roll(s, AFilter);
        AOut.Fragment = StringReplace(s->LinkByID(ZvRollFilterLinkID)->GetFinalSQL(), u"\r\n", u" ", rfReplaceAll);
      },
      AOut.SQL);
}

// The prepared text with the fragment made "#": inside parentheses of its
// own beside other conditions, bare as the WHERE part's only one. The
// fragment must be there exactly once.
UnicodeString Skeleton(const TPrepared& AIn) {
  UnicodeString piece = u"(" + AIn.Fragment + u")";
  if (AIn.SQL.find(piece) == UnicodeString::npos) piece = u"WHERE " + AIn.Fragment + u" ";
  const size_t at = AIn.SQL.find(piece);
  if (at == UnicodeString::npos || AIn.SQL.find(piece, at + 1) != UnicodeString::npos) __builtin_trap();
  UnicodeString r = AIn.SQL;
  r.replace(at, piece.size(), u"#");
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size > 4096) return 0;
  static TFuzzStatementRig* rig = &FuzzStatementRig();
  static const UnicodeString reference = [] {
    TPrepared harmless;
    if (!Prepare(*rig, {{u"_AndWhere", u"1=1"}}, harmless)) __builtin_trap();
    return Skeleton(harmless);
  }();

  const TFilter filter = Split(data, size);
  TPrepared prepared;
  if (!Prepare(*rig, filter, prepared)) return 0;
  if (prepared.SQL.find_first_of(u"\uE000\uE001") != UnicodeString::npos) __builtin_trap();
  if (ZvIsBlank(prepared.Fragment)) return 0;
  if (Skeleton(prepared) != reference) __builtin_trap();

  static TFuzzSqliteOracle* oracle = new TFuzzSqliteOracle();
  const std::optional<TFuzzSqliteOracle::TRows> rows = oracle->Rows(prepared.SQL);
  if (!rows) return 0;  // SQLite refused the text: nothing of it ran
  for (size_t i = 0; i < filter.size(); ++i) {
    const UnicodeString& name = filter[i].first;
    // A key parameter's modifiers change its comparison, and a parameter
    // given twice may stand for the other: only the lists and the author's
    // SQL of their own.
    if (!name.starts_with(u'_')) continue;
    if (std::count_if(filter.begin(), filter.end(), [&](const auto& e) { return SameText(e.first, name); }) > 1) continue;
    TFilter without = filter;
    without.erase(without.begin() + static_cast<std::ptrdiff_t>(i));
    TPrepared wider;
    if (!Prepare(*rig, without.empty() ? TFilter{{u"_AndWhere", u"1=1"}} : without, wider)) continue;
    if (const std::optional<TFuzzSqliteOracle::TRows> r = oracle->Rows(wider.SQL))
      if (!TFuzzSqliteOracle::Within(*rows, *r)) __builtin_trap();
    if (SameText(name, u"_AndWhere") && !ZvIsBlank(filter[i].second))
      if (const std::optional<TFuzzSqliteOracle::TRows> alone = oracle->PieceRows(filter[i].second))
        if (!TFuzzSqliteOracle::Within(*rows, *alone)) __builtin_trap();
  }
  return 0;
}
