// Text helpers around the expression evaluator (normal form of user texts,
// data-source references, the position of a multi-point name's second
// point) and the report's error collector. None of them raises for any text.
#pragma once

#include "Lists.h"
#include "StringList.h"

// The lines joined with blanks, comments removed, trimmed.
UnicodeString ZvArrangeExpression(const UnicodeString& AText);
// True when the text holds one statement; AExpression is it, normalised.
bool ZvCheckSingleExpression(const UnicodeString& AText, UnicodeString& AExpression);
// 1-based position of the second ".", 0 when there are fewer than two.
int32_t ZvSecondPoint(StringView AText);
// Adds to AReferences every reference «SOURCE.FIELD.PATH» of the expression
// to one of the data sources (upper-cased; with APositions "=" and the
// 1-based position in the trimmed, upper-cased, comment-free text).
void ZvCheckForLegalDataSource(const TStrings& ADataSources, const UnicodeString& AExpression,
                               TStrings& AReferences, bool APositions);
void ZvCheckForLegalDataSourceInScript(const TStrings& ADataSources, const UnicodeString& AScript,
                                       TStrings& AReferences);

class TZvReportErrorLog : public TObject {
 public:
  UnicodeString Description() const { return fDescription; }
  void SetDescription(const UnicodeString& AValue) { fDescription = AValue; }
  int32_t Count() const { return fCount; }
  void SetCount(int32_t AValue) { fCount = AValue; }

 private:
  UnicodeString fDescription;
  int32_t fCount = 0;
};

class TZvReportErrorLogList : public TObjectList {
 public:
  TZvReportErrorLogList() : TObjectList(true) {}
  TZvReportErrorLog* Item(int AIndex) const { return static_cast<TZvReportErrorLog*>(Get(AIndex)); }
  // Counts the text once more (exact, case counts) or appends it with 1.
  void CreateNewLog(const UnicodeString& AText);
  void Assign(const TZvReportErrorLogList& ASource);
  // "<count>x <text>" per entry, "------" between two entries.
  void ToStrings(TStrings& ABoard) const;
};
