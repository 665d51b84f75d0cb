// Prepared expressions and used fields: the walk that lists the data-set
// fields a tree reads and rewrites references to protected fields so that
// they are read through the row's business object.
#include <algorithm>
#include <vector>

#include "iGenericsCollectionsFactory.h"

#include "iDataProtection.h"
#include "iObjectSpaces.h"
#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "iZelvo.h"
#include "uDataset.h"
#include "uDynamicSQLDescriptors.h"
#include "uExprCtrls.h"
#include "uLogs.h"
#include "uRepFunc.h"

namespace {

TZvCustomLog* ProtectionLog() { return ZvLogByName(u"DataProtectionReportExport"); }

// A name that stands as a factor of its own without its data set: a word
// outside string constants and brackets that is no operator word and no
// call, or the content of brackets; one with a point names its data set.
struct TFactorName {
  size_t Position;  // 0-based, in the text
  size_t Length;
  UnicodeString Name;  // as the compiler meets it in the normalised text
  bool InBrackets;
};

bool IsBlankChar(Char C) { return C == u' ' || C == u'\t'; }

bool IsNameStart(Char C) { return C == u'@' || (C >= u'A' && C <= u'Z') || (C >= u'a' && C <= u'z'); }

std::vector<TFactorName> FactorNames(const UnicodeString& AText, const std::vector<bool>& AQuoted) {
  std::vector<TFactorName> names;
  const size_t n = AText.size();
  for (size_t i = 0; i < n;) {
    if (AQuoted[i] || AText[i] == u'\'') {
      ++i;
    } else if (AText[i] == u'[') {
      const size_t close = AText.find(u']', i + 1);
      if (close == UnicodeString::npos) break;
      size_t begin = i + 1, end = close;
      while (begin < end && IsBlankChar(AText[begin])) ++begin;
      while (end > begin && IsBlankChar(AText[end - 1])) --end;
      // The export compiles the text without its blanks.
      UnicodeString name;
      for (size_t k = begin; k < end; ++k)
        if (!IsBlankChar(AText[k])) name += AText[k];
      if (!name.empty() && name.find(u'.') == UnicodeString::npos) names.push_back({begin, end - begin, name, true});
      i = close + 1;
    } else if (IsNameStart(AText[i]) && (i == 0 || (ZvIsExpressionSeparator(AText[i - 1]) && AText[i - 1] != u'!'))) {
      size_t end = i;
      while (end < n && !ZvIsExpressionSeparator(AText[end])) ++end;
      const UnicodeString word = AText.substr(i, end - i);
      size_t next = end;
      while (next < n && IsBlankChar(AText[next])) ++next;
      // A call with nothing between its parentheses is the bare name when
      // no function has it.
      bool call = next < n && AText[next] == u'(';
      if (call) {
        size_t inner = next + 1;
        while (inner < n && IsBlankChar(AText[inner])) ++inner;
        call = !(inner < n && AText[inner] == u')');
      }
      if (!call && word.find(u'.') == UnicodeString::npos && !SameText(word, u"and") && !SameText(word, u"or") &&
          !SameText(word, u"not"))
        names.push_back({i, end - i, word, false});
      i = end;
    } else {
      ++i;
    }
  }
  return names;
}

}  // namespace

// ---------------------------------------------------------------------------
// GetUsedFields per class

void TZvCustomExportable::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomExportDefinition* definition = GetExportDefinition();
  definition->PrepareScript(ADataSetNames, BeforeScriptPrepared());
  definition->PrepareScript(ADataSetNames, AfterScriptPrepared());
  ZvCheckForLegalDataSourceInScript(*ADataSetNames, EffectiveBeforeScript(), *AUsedFields);
  ZvCheckForLegalDataSourceInScript(*ADataSetNames, EffectiveAfterScript(), *AUsedFields);
  for (int i = 0; i < Count(); ++i) GetItem(i)->GetUsedFields(ADataSetNames, AUsedFields);
}

void TZvExportable::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomExportable::GetUsedFields(ADataSetNames, AUsedFields);
  GetExportDefinition()->PrepareExpression(ADataSetNames, ConditionPrepared());
  ZvCheckForLegalDataSourceInScript(*ADataSetNames, EffectiveCondition(), *AUsedFields);
}

void TZvExportableTableBand::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomGroupExportableBand::GetUsedFields(ADataSetNames, AUsedFields);
  AUsedFields->Add(fDatasetName + u".");
}

void TZvExportableRepetitionBand::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomGroupExportableBand::GetUsedFields(ADataSetNames, AUsedFields);
  GetExportDefinition()->PrepareExpression(ADataSetNames, CountConditionPrepared());
  ZvCheckForLegalDataSource(*ADataSetNames, fCountPrepared.GetExpression(), *AUsedFields, false);
}

void TZvExportableGroupBand::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomExportableBand::GetUsedFields(ADataSetNames, AUsedFields);
  GetExportDefinition()->PrepareExpression(ADataSetNames, ExpressionPrepared());
  ZvCheckForLegalDataSource(*ADataSetNames, fExpressionPrepared.GetExpression(), *AUsedFields, false);
}

void TZvExportableExpression::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomExportableResult::GetUsedFields(ADataSetNames, AUsedFields);
  GetExportDefinition()->PrepareExpression(ADataSetNames, ExpressionPrepared());
  ZvCheckForLegalDataSource(*ADataSetNames, fExpressionPrepared.GetExpression(), *AUsedFields, false);
}

void TZvExportableDbText::GetUsedFields(TStrings* ADataSetNames, TStrings* AUsedFields) {
  TZvCustomExportableResult::GetUsedFields(ADataSetNames, AUsedFields);
  GetExportDefinition()->PrepareDataField(DataFieldPrepared());
  ZvCheckForLegalDataSource(*ADataSetNames, fDatasetName + u"." + EffectiveFieldName(), *AUsedFields, false);
}

// ---------------------------------------------------------------------------
// The definition's preparation

void TZvCustomExportDefinition::PrepareExpression(TStrings* ADataSetNames, IZvExpressionPrepared* AExpression) {
  // The references' positions count in the text without its comments, so
  // the rewrite works on that text too; the setting keeps its comments.
  UnicodeString text = Trim(AExpression->OrigExpression());
  ZvClearZelvoCommentsFromString(text);
  text = Trim(text);
  TStringList references(dupAccept, false, false);
  ZvCheckForLegalDataSource(*ADataSetNames, text, references, true);
  TZvExportDatasetProvider* provider = GetDatasetProvider();
  // A name inside a string constant is text the export writes, not a field.
  std::vector<bool> quoted(text.size(), false);
  for (size_t i = 0, inString = 0; i < text.size(); ++i) {
    if (text[i] == u'\'') inString ^= 1;
    quoted[i] = inString != 0;
  }
  // The references come data set by data set, not in the order of the
  // text: the replacements are made once all are known, from the end of
  // the text, so that none moves another.
  std::vector<TFieldRewrite> rewrites;
  for (int i = references.Count() - 1; i >= 0; --i) {
    const UnicodeString reference = references.Names(i);
    const int position = StrToIntDef(references.ValueFromIndex(i), 0);
    if (position >= 1 && static_cast<size_t>(position) <= quoted.size() && quoted[static_cast<size_t>(position - 1)])
      continue;
    UnicodeString field = reference;
    const UnicodeString dataSetPart = ZRLString::TrapStr(field, u'.');
    TDataSet* dataSet = provider ? provider->GetDataset(dataSetPart) : nullptr;
    UnicodeString path;
    GetProtectedFieldPath(dataSet, field, path);
    if (ZRLString::IsBlank(path) || position < 1) continue;
    const UnicodeString replacement = dataSetPart + u"." + path;
    CFxLog::LogFmt(ProtectionLog(), llDebug, u"Change field from \"%s\" to \"%s\"", {field, replacement});
    rewrites.push_back({static_cast<size_t>(position - 1), reference.size(), replacement});
  }
  PrepareBareNames(ADataSetNames, text, quoted, rewrites);
  std::stable_sort(rewrites.begin(), rewrites.end(),
                   [](const TFieldRewrite& A, const TFieldRewrite& B) { return A.Position > B.Position; });
  for (const TFieldRewrite& r : rewrites) text.replace(r.Position, r.Length, r.Replacement);
  AExpression->SetExpression(text);
}

void TZvCustomExportDefinition::PrepareBareNames(TStrings* ADataSetNames, const UnicodeString& AText,
                                                 const std::vector<bool>& AQuoted,
                                                 std::vector<TFieldRewrite>& ARewrites) {
  const std::vector<TFactorName> names = FactorNames(AText, AQuoted);
  if (names.empty()) return;
  // The names resolve as the export's evaluators resolve them: the first
  // active data set that has the field, a bare name only when no report
  // function has it.
  TQREvaluator evaluator;
  IRef<IZvList<TDataSet*>> dataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  FillDataSets(dataSets);
  evaluator.SetDataSetsList(dataSets);
  evaluator.SetReportChannel(ExportChannel());
  for (auto n = names.rbegin(); n != names.rend(); ++n) {
    TDataSet* dataSet = nullptr;
    if (!evaluator.NameField(n->Name, n->InBrackets, &dataSet) || !dataSet) continue;
    // Named with its data set, the field would be rewritten only for a
    // data set of the list; so it is here.
    bool listed = false;
    for (int i = 0; i < ADataSetNames->Count() && !listed; ++i) listed = SameText(ADataSetNames->Get(i), dataSet->Name());
    if (!listed) continue;
    const UnicodeString field = AnsiUpperCase(n->Name);
    UnicodeString path;
    ProtectedFieldPath(dataSet, field, path, false);
    if (ZRLString::IsBlank(path)) continue;
    const UnicodeString replacement = AnsiUpperCase(dataSet->Name()) + u"." + path;
    CFxLog::LogFmt(ProtectionLog(), llDebug, u"Change field from \"%s\" to \"%s\"", {field, replacement});
    ARewrites.push_back({n->Position, n->Length, replacement});
  }
}

void TZvCustomExportDefinition::PrepareScript(TStrings* ADataSetNames, IZvExpressionPrepared* AScript) {
  TStringList lines;
  lines.SetText(AScript->OrigExpression());
  TZvInternalExpressionPrepared line;
  for (int i = 0; i < lines.Count(); ++i) {
    line.SetExpression(UnicodeString());
    line.SetOrigExpression(lines.Get(i));
    PrepareExpression(ADataSetNames, &line);
    lines.Put(i, line.GetExpression());
  }
  lines.SetTrailingLineBreak(false);
  AScript->SetExpression(lines.Text());
}

void TZvCustomExportDefinition::PrepareDataField(IZvDataFieldPrepared* ADataField) {
  TDataSet* dataSet = GetDataSet(ADataField->DataSetName());
  UnicodeString path;
  GetProtectedFieldPath(dataSet, ADataField->OrigFieldName(), path);
  if (!ZRLString::IsBlank(path)) ADataField->SetFieldName(path);
}

void TZvCustomExportDefinition::GetProtectedFieldPath(TDataSet* ADataSet, const UnicodeString& AFieldName,
                                                      UnicodeString& APath) {
  ProtectedFieldPath(ADataSet, AFieldName, APath, true);
}

void TZvCustomExportDefinition::ProtectedFieldPath(TDataSet* ADataSet, const UnicodeString& AFieldName,
                                                   UnicodeString& APath, bool AWarnUnknown) {
  if (!ADataSet) {
    CFxLog::LogFmt(ProtectionLog(), llText, u"Can't change the field \"%s\" due to unassigned dataset.", {AFieldName});
    return;
  }
  if (AFieldName.find(u'.') != UnicodeString::npos) return;
  auto* custom = dynamic_cast<TZvCustomDataSet*>(ADataSet);
  auto* description = custom ? dynamic_cast<TZvDynamicSQLDatasetDesc*>(custom->DataPointer()) : nullptr;
  if (!description) return;
  TZvDynamicSQLFieldDesc* field = description->FieldByName(AFieldName);
  if (!field) return;

  const UnicodeString qualified = ADataSet->Name() + u"." + AFieldName;
  IRef<IZvContext> context = ZvGetContext(IRef<IInterface>(GetObjectSpace()));
  IRef<IZvDataProtection> protection = context ? Supports<IZvDataProtection>(context->GetCompanyCache()) : nullptr;
  if (!protection) {
    // Without a session context nothing tells which fields are protected.
    if (AWarnUnknown)
      CFxLog::LogFmt(ProtectionLog(), llWarning,
                     u"It is not possible to determine whether the field \"%s\" is under data protection.", {qualified});
    return;
  }
  IRef<IZvDataProtectionFields> fields =
      protection->ClassProtectedFields()->GetItem(ZRLGuid::Unpack(field->MasterMonikerPCLSID));
  if (field->PrefixedField) {
    const UnicodeString binding = field->SQLJoinBinding.FieldName;
    if (fields->Contains(AnsiUpperCase(field->OriginalFieldName)) && !ZRLString::IsBlank(binding) &&
        ADataSet->FindField(binding))
      APath = binding + u"." + field->OriginalFieldName;
    return;
  }
  if (fields->Contains(AnsiUpperCase(field->FieldName)))
    APath = u"ID." + field->FieldName;
  else if (AWarnUnknown)
    CFxLog::LogFmt(ProtectionLog(), llWarning,
                   u"It is not possible to determine whether the field \"%s\" is under data protection.", {qualified});
}
