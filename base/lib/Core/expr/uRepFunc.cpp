/*
 * Brings report expressions into a one-line form, finds the data-source references in them, and
 * keeps a counted list of error texts. The single-statement check builds on the normalising
 * function, and the script search feeds the expression search one line at a time. The error list
 * owns its entries; a repeated text raises a count instead of adding an entry.
 */
#include "uRepFunc.h"

#include "qrexpr.h"
#include "uCoreFunc.h"


UnicodeString ZvArrangeExpression(const UnicodeString& AText) {
  TStringList lines;
  lines.SetText(AText);
  UnicodeString result;
  for (int i = 0; i < lines.Count(); ++i) {
    // A line already ending in a blank gets no second one, so an empty line leaves no gap: "A",
    // "", "B" gives "A B".
    if (!result.empty() && result.back() != u' ') result += u' ';
    result += lines.Get(i);
  }
  ZvClearZelvoCommentsFromString(result);
  return ZvTrim(result, u" ");
}

bool ZvCheckSingleExpression(const UnicodeString& AText, UnicodeString& AExpression) {
  UnicodeString text = ZvArrangeExpression(AText);
  // The token function takes the first statement off text, so the test below sees what follows the
  // first ";": "a;" passes, "a; b" does not.
  AExpression = ZvExpressionToken(text, u';');
  return ZvIsBlank(text);
}

int32_t ZvSecondPoint(StringView AText) {
  int points = 0;
  // "A.B.C" has its points at indexes 1 and 3, so the answer is 4.
  for (size_t i = 0; i < AText.size(); ++i)
    if (AText[i] == u'.' && ++points == 2) return static_cast<int32_t>(i + 1);
  return 0;
}

void ZvCheckForLegalDataSource(const TStrings& ADataSources, const UnicodeString& AExpression,
                               TStrings& AReferences, bool APositions) {
  UnicodeString clean = AnsiUpperCase(Trim(AExpression));
  ZvClearZelvoCommentsFromString(clean);
  for (int n = 0; n < ADataSources.Count(); ++n) {
    const UnicodeString pattern = AnsiUpperCase(ADataSources.Get(n)) + u".";
    StringView work = clean;
    size_t offset = 0;
    for (size_t from = 0;;) {
      size_t at = work.find(pattern, from);
      if (at == StringView::npos) break;
      // The name inside a longer word ("SUBORDERS.") is no reference, but the
      // references after it are: a reference missed here escapes the
      // data-protection rewrite of an export.
      if (at > 0 && !ZvIsExpressionSeparator(work[at - 1])) {
        from = at + 1;
        continue;
      }
      from = 0;
      size_t end = at;
      while (end < work.size() && !ZvIsExpressionSeparator(work[end])) ++end;
      UnicodeString ref(work.substr(at, end - at));
      if (APositions) ref += u"=" + IntToStr(static_cast<int64_t>(offset + at + 1));
      AReferences.Add(ref);
      if (end >= work.size()) break;
      // Positions count in the whole text although work shrinks: in "A.X+A.Y", with "+" as a
      // separator, the second search runs on "+A.Y" with offset 3, finds at = 1 and records 5.
      offset += end;
      work = work.substr(end);
    }
  }
}

void ZvCheckForLegalDataSourceInScript(const TStrings& ADataSources, const UnicodeString& AScript,
                                       TStrings& AReferences) {
  TStringList lines;
  lines.SetText(AScript);
  for (int i = 0; i < lines.Count(); ++i) ZvCheckForLegalDataSource(ADataSources, lines.Get(i), AReferences, false);
}

void TZvReportErrorLogList::CreateNewLog(const UnicodeString& AText) {
  for (int i = 0; i < Count(); ++i)
    if (Item(i)->Description() == AText) {
      Item(i)->SetCount(Item(i)->Count() + 1);
      return;
    }
  auto* log = new TZvReportErrorLog();
  log->SetDescription(AText);
  log->SetCount(1);
  Add(log);
}

void TZvReportErrorLogList::Assign(const TZvReportErrorLogList& ASource) {
  Clear();
  for (int i = 0; i < ASource.Count(); ++i) {
    // Entries are copied, not shared, because each list deletes its own.
    auto* log = new TZvReportErrorLog();
    log->SetDescription(ASource.Item(i)->Description());
    log->SetCount(ASource.Item(i)->Count());
    Add(log);
  }
}

void TZvReportErrorLogList::ToStrings(TStrings& ABoard) const {
  for (int i = 0; i < Count(); ++i) {
    if (i > 0) ABoard.Add(u"------");
    ABoard.Add(IntToStr(Item(i)->Count()) + u"x " + Item(i)->Description());
  }
}
