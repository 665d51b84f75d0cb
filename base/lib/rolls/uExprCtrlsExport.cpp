// Running an export: the node protocol, the plain and XML forms, the row
// pass, repetitions, groups, aggregates, preparation and the values the
// results write.
#include <cmath>

#include "iAppContext.h"
#include "iBusinessObjects.h"
#include "iDataProtection.h"
#include "iDateTime.h"
#include "iGenericsCollectionsFactory.h"
#include "iObjectSpaces.h"
#include "iZRLFloats.h"
#include "iZRLStreams.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uDbUtil.h"
#include "uExprCtrls.h"
#include "uMixFunc.h"
#include "uRepChnl.h"
#include "uRepFunc.h"

namespace {

// The value of an evaluation; a data-protection refusal becomes its error.
template <class F>
TQREvResult Guarded(F AEvaluate) {
  // Only a data-protection refusal is turned into a resError value here. Any other exception
  // passes through to the caller. Callers in this unit answer resError by raising
  // kZvExportEvaluationError, so a refusal ends up as an ordinary export error that names the
  // property.
  try {
    return AEvaluate();
  } catch (const EDataProtection& e) {
    return TQREvResult::Error(e.Message());
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// The node protocol

void TZvCustomExportable::Export(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  // A phase the node does not take part in is skipped before Validate, so it raises no errors. In
  // a phase it does take part in, Validate runs ahead of CanExport, so a disabled XML item without
  // a name still raises.
  if (!GetExportPhases().Contains(APhase)) return;
  Validate(AStream, APhase);
  DoExport(AStream, APhase);
}

void TZvCustomExportable::DoExport(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  // The condition is tested before the scripts, so a node that is held back runs neither of them,
  // and a node's own BeforeScript cannot change the answer for the current pass.
  if (!CanExport()) return;
  RunBeforeScript();
  WriteBegin(AStream, APhase);
  WriteContent(AStream, APhase);
  WriteEnd(AStream, APhase);
  RunAfterScript();
}

void TZvCustomExportable::ExportChildren(TStream* AStream, TZvExportPhase APhase) {
  for (int i = 0; i < Count(); ++i) GetItem(i)->Export(AStream, APhase);
}

void TZvCustomExportable::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  ZRL_ASSERT(APhase == epRows);
  ExportChildren(AStream, epRows);
}

void TZvCustomExportable::WriteText(TStream* AStream, const UnicodeString& AText) {
  ZRL_ASSERT(AStream != nullptr);
  // Each call encodes its text on its own, so a caller must hand over whole surrogate pairs and
  // not spread one over two calls.
  if (AText.empty()) return;
  ZRLStream::WriteBytes(AStream, GetExportDefinition()->GetEncodingObj()->GetBytes(AText));
}

void TZvCustomExportable::Prepare() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->Prepare();
}

void TZvCustomExportable::UnPrepare() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->UnPrepare();
}

bool TZvExportable::CanExport() {
  if (!fEnabled) return false;
  // An empty condition means the item is written. The fEnabled test comes first, so the condition
  // of a disabled item is not evaluated.
  const UnicodeString condition = EffectiveCondition();
  if (condition.empty()) return true;
  return GetExportDefinition()->EvaluateCondition(this, u"Condition", condition);
}

void TZvExportable::RunBeforeScript() {
  const UnicodeString script = EffectiveBeforeScript();
  if (!script.empty()) GetExportDefinition()->RunScript(this, u"BeforeScript", script);
}

void TZvExportable::RunAfterScript() {
  const UnicodeString script = EffectiveAfterScript();
  if (!script.empty()) GetExportDefinition()->RunScript(this, u"AfterScript", script);
}

void TZvExportable::Validate(TStream* AStream, TZvExportPhase APhase) {
  if ((fItemKind == iekXMLTag || fItemKind == iekXMLAttr) && fItemName.empty())
    throw CreateExportError(kZvExportNameRequired, SZvExportNameRequired,
                            {ZvTranslatePublishedPropertyName(this, u"ItemName")}, u"ItemName");
  // An attribute can only stand inside an open tag. The test applies when the parent is itself a
  // TZvExportable; under any other kind of parent the attribute is let through.
  if (fItemKind == iekXMLAttr)
    if (auto* parent = dynamic_cast<TZvExportable*>(Parent()); parent && parent->ItemKind() != iekXMLTag)
      throw CreateExportError(kZvExportAttrWithoutTag, SZvExportAttrWithoutTag, {}, u"ItemKind");
}

void TZvExportable::WriteBegin(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  // These three phases produce output of their own, and WriteEnd tests the same three. The two
  // lists must stay alike, or a tag would be opened without being closed.
  if (APhase != epRows && APhase != epGroupHeader && APhase != epGroupFooter) return;
  if (fItemKind == iekXMLTag) {
    WriteText(AStream, u"<" + fItemName);
    // Attribute children have to be written while the start tag is still open, between the name
    // and the closing bracket. They go out as epRows even in a header or footer phase. A tag Row
    // with an attribute Id of value 7 gives <Row Id="7"> before any content.
    for (int i = 0; i < Count(); ++i)
      if (TZvExportable* child = GetItem(i)->AsExportable(); child && child->ItemKind() == iekXMLAttr)
        child->Export(AStream, epRows);
    WriteText(AStream, u">");
  } else if (fItemKind == iekXMLAttr) {
    WriteText(AStream, u" " + fItemName + u"=\"");
  }
}

void TZvExportable::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  if (APhase != epRows) return TZvCustomExportable::WriteContent(AStream, APhase);
  // Attribute children are left out because WriteBegin has already written them into the start
  // tag; exporting them here would repeat them as content.
  for (int i = 0; i < Count(); ++i)
    if (TZvExportable* child = GetItem(i)->AsExportable(); child && child->ItemKind() != iekXMLAttr)
      child->Export(AStream, epRows);
}

void TZvExportable::WriteEnd(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  if (APhase != epRows && APhase != epGroupHeader && APhase != epGroupFooter) return;
  if (fItemKind == iekXMLTag)
    WriteText(AStream, u"</" + fItemName + u">");
  else if (fItemKind == iekXMLAttr)
    WriteText(AStream, u"\"");
}

void TZvExportable::Prepare() {
  TZvCustomExportable::Prepare();
  // The definition is dropped after the children are prepared, so that nothing cached before this
  // run is carried into it. Subclasses clear their own lookups by overriding
  // ResetExportDefinition, which therefore runs at both ends of a run.
  ResetExportDefinition();
}

void TZvExportable::UnPrepare() {
  TZvCustomExportable::UnPrepare();
  ResetExportDefinition();
}

IRef<TZvReportChannel> TZvExportable::FindReportChannel() {
  IRef<IZvObjectSpace> space = GetObjectSpace();
  // Each missing link, from object space to context to channel extension, gives null instead of an
  // error. The caller has to treat null as a normal answer, as TZvExportableDbText does by falling
  // back to the plain field value.
  if (!space) return nullptr;
  IRef<IZvApplicationContext> context = space->GetAppContext();
  IRef<IZvRepChnlACe> channels = context ? ZvQueryExtension<IZvRepChnlACe>(context) : nullptr;
  if (!channels) return nullptr;
  return channels->ChannelByID(GetExportDefinition()->ExportChannel());
}

// Gives the evaluator the data sets, environment and report channel of the current definition.
// Both callers do this before they prepare the expression, and a new caller should keep that
// order.
void TZvExportable::SetUpEvaluator(TQREvaluator& AEvaluator) {
  TZvCustomExportDefinition* definition = GetExportDefinition();
  IRef<IZvList<TDataSet*>> dataSets = CFxCollectionsFactory<TDataSet*>::NewList();
  definition->FillDataSets(dataSets);
  AEvaluator.SetDataSetsList(dataSets);
  AEvaluator.SetEnvironment(definition->GetEnvironment());
  AEvaluator.SetReportChannel(definition->ExportChannel());
}

// Returns the one expression found in the text. If there are several, the error carries the
// property name passed in, so the message points at the property that holds the text.
UnicodeString TZvExportable::RequireSingleExpression(const UnicodeString& AText, const UnicodeString& APropertyName) {
  UnicodeString single;
  if (!ZvCheckSingleExpression(AText, single))
    throw CreateExportError(kZvExportSeveralExpressions, SZvExportSeveralExpressions, {}, APropertyName);
  return single;
}

// ---------------------------------------------------------------------------
// Iterating bands

void TZvCustomGroupExportableBand::Prepare() {
  // Both lists must be emptied before the inherited Prepare, because aggregate expressions below
  // this band add themselves to it while the children are being prepared. Clearing afterwards
  // would lose them, and not clearing at all would register them twice on a second run.
  fAggregates->Clear();
  fGroupManager->Clear();
  // Only direct children are collected, in child order. The group manager reads that order as
  // nesting, with the outermost group first.
  for (int i = 0; i < Count(); ++i)
    if (auto* group = dynamic_cast<TZvExportableGroupBand*>(GetItem(i))) fGroupManager->Add(group);
  TZvCustomExportableBand::Prepare();
}

void TZvCustomGroupExportableBand::UnPrepare() {
  TZvCustomExportableBand::UnPrepare();
  fGroupManager->Clear();
  fAggregates->Clear();
}

void TZvExportableTableBand::Validate(TStream* AStream, TZvExportPhase APhase) {
  TZvCustomGroupExportableBand::Validate(AStream, APhase);
  if (fDatasetName.empty())
    throw CreateExportError(kZvExportNoDatasetName, SZvExportNoDatasetName, {}, u"TableDatasetName");
  CheckDatasetName(fDatasetName);
}

void TZvExportableTableBand::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  if (APhase != epRows) return TZvCustomGroupExportableBand::WriteContent(AStream, APhase);
  TDataSet* dataSet = GetExportDefinition()->GetDataSet(fDatasetName);
  if (!dataSet) return;
  // A data set left past its start is rewound in place; only a forward-only
  // one has to be opened again. Reopening any other would lose a memory
  // table's rows, which it keeps only while open, so a second export of it
  // would write nothing.
  if (!dataSet->Bof()) {
    if (dataSet->IsUniDirectional()) {
      dataSet->Close();
      dataSet->Open();
    } else {
      dataSet->First();
    }
  }
  auto* common = dynamic_cast<TZvCommonDataSet*>(dataSet);
  auto atEnd = [&] { return common ? common->GetEOF() : dataSet->Eof(); };
  while (!atEnd()) {
    // For each row the aggregates come first, then the headers of groups that have to open, then
    // the row itself. Only after that does the data set move on, so that AfterNext can compare the
    // next row's group values with the current ones.
    DoAggregates();
    GroupManager()->BeforeNext(AStream, dataSet->Bof());
    TZvCustomGroupExportableBand::WriteContent(AStream, epRows);
    dataSet->Next();
    GroupManager()->AfterNext(AStream, dataSet->Eof(), dataSet);
  }
}

void TZvExportableRepetitionBand::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  ZRL_ASSERT(APhase == epRows);
  TQREvResult value;
  {
    // This evaluator lives only for the count and receives the report channel but no data sets.
    // The count is worked out once, before the first repetition, so nothing written during the
    // loop can change it.
    TQREvaluator evaluator;
    evaluator.SetReportChannel(GetExportDefinition()->ExportChannel());
    value = Guarded([&] { return evaluator.Calculate(fCountPrepared.GetExpression()); });
  }
  int64_t count = 0;
  switch (value.Kind) {
    case resInt: count = value.intResult; break;
    case resDouble:
      // A count past the 64 bits cannot be repeated; below one nothing is written.
      if (value.dblResult >= 9223372036854775808.0)
        throw CreateExportError(kZvExportEvaluationError, SZvExportEvaluationError, {SQROverflow},
                                u"RepetitionCondition");
      // Fractions are cut off, not rounded: 2.9 repeats twice and 0.5 not at all. Negative values
      // also give zero. The range test above must come first, because converting a double beyond
      // the int64_t range is undefined.
      count = value.dblResult < 1 ? 0 : static_cast<int64_t>(std::trunc(value.dblResult));
      break;
    case resString: {
      const UnicodeString text = Trim(value.strResult);
      // Blank text and text that is not a whole number both count as zero, while " 3 " is trimmed
      // and repeats three times.
      if (!text.empty() && !TryStrToInt64(text, count)) count = 0;
      break;
    }
    case resBool: count = value.booResult ? 1 : 0; break;
    case resError:
      throw CreateExportError(kZvExportEvaluationError, SZvExportEvaluationError, {value.strResult},
                              u"RepetitionCondition");
    default: ZRL_ASSERT(false);
  }
  for (int64_t i = 1; i <= count; ++i) {
    DoAggregates();
    // The loop counter stands in for the start and end of a data set. AfterNext gets null because
    // there is no row to step back to for the footers.
    GroupManager()->BeforeNext(AStream, i == 1);
    TZvCustomGroupExportableBand::WriteContent(AStream, epRows);
    GroupManager()->AfterNext(AStream, i == count, nullptr);
  }
}

// ---------------------------------------------------------------------------
// Groups

TZvGroupManager::TZvGroupManager(TZvCustomExportable* AOwner)
    : fOwner(AOwner), fItems(CFxCollectionsFactory<TZvExportableGroupBand*>::NewList()) {}

void TZvGroupManager::Add(TZvExportableGroupBand* AGroup) { fItems->Add(AGroup); }
void TZvGroupManager::Clear() { fItems->Clear(); }
TZvExportableGroupBand* TZvGroupManager::GetItem(int AIndex) { return fItems->GetItem(AIndex); }
int TZvGroupManager::GetItemCount() { return fItems->GetCount(); }

void TZvGroupManager::BeforeNext(TStream* AStream, bool AFirst) {
  const int count = GetItemCount();
  // On the first row each group takes its starting value, so that the first CheckGroupChange
  // compares with this row and not with a value from an earlier run.
  if (AFirst)
    for (int i = 0; i < count; ++i) GetItem(i)->InitGroupValue();
  // Headers open from the outermost group inwards. Only groups that are not open are started: all
  // of them on the first row, and afterwards just those that AfterNext has closed.
  for (int i = 0; i < count; ++i)
    if (!GetItem(i)->State().Contains(gbsBandStarted)) GetItem(i)->StartGroup(AStream);
}

void TZvGroupManager::AfterNext(TStream* AStream, bool ALast, TDataSet* ADataSet) {
  const int count = GetItemCount();
  // Every group is checked, even after an outer one has changed. Stopping early would leave the
  // inner groups holding the old value, and they would report a false change on a later row.
  for (int i = 0; i < count; ++i) GetItem(i)->CheckGroupChange();
  if (ALast) {
    // After the last row all open groups close, innermost first, whether or not their value
    // changed.
    for (int i = count - 1; i >= 0; --i)
      if (GetItem(i)->State().Contains(gbsBandStarted)) GetItem(i)->EndGroup(AStream);
    return;
  }
  int first = -1;
  // The outermost changed group decides how many close. With groups country, city and street, a
  // change of city gives first = 1, so street and then city end while country stays open. Street
  // ends even if its own value is the same on both rows.
  for (int i = 0; i < count && first < 0; ++i)
    if (GetItem(i)->State().Contains(gbsValueChanged)) first = i;
  if (first < 0) return;
  // Footers see the last row of the ending group.
  if (ADataSet) ADataSet->Prior();
  for (int i = count - 1; i >= first; --i)
    if (GetItem(i)->State().Contains(gbsBandStarted)) GetItem(i)->EndGroup(AStream);
  // Returns to the row that was current before the step back. Without it the last row of the ended
  // group would be written a second time.
  if (ADataSet) ADataSet->Next();
}

TQREvResult TZvExportableGroupBand::Evaluate() {
  TQREvResult value = Guarded([&] { return fEvaluator->Value(); });
  // An evaluation error stops the export, so a stored group value is never of kind resError and
  // the comparison in CheckGroupChange need not handle it.
  if (value.Kind == resError)
    throw CreateExportError(kZvExportEvaluationError, SZvExportEvaluationError, {value.strResult}, u"Expression");
  ZRL_ASSERT(value.Kind < resError);
  return value;
}

void TZvExportableGroupBand::InitGroupValue() { fGroupValue = Evaluate(); }

void TZvExportableGroupBand::CheckGroupChange() {
  // The flag describes only the latest step, so it is cleared before each comparison; otherwise
  // one change would end the group on every following row.
  fState.Exclude(gbsValueChanged);
  TQREvResult value = Evaluate();
  // A different kind counts as a change by itself: going from integer 1 to double 1.0 starts a new
  // group.
  bool changed = value.Kind != fGroupValue.Kind;
  if (!changed) switch (value.Kind) {
      case resInt: changed = value.intResult != fGroupValue.intResult; break;
      // Doubles are compared with a tolerance, so rounding noise does not split a group. The
      // stored value is replaced only on a change, so rows are measured against the value that
      // opened the group and not against the previous row.
      case resDouble: changed = !CFxFloat::Equal(value.dblResult, fGroupValue.dblResult, 6); break;
      case resString: changed = value.strResult != fGroupValue.strResult; break;
      case resBool: changed = value.booResult != fGroupValue.booResult; break;
      default: ZRL_ASSERT(false);
    }
  if (changed) {
    fState.Include(gbsValueChanged);
    fGroupValue = value;
  }
}

void TZvExportableGroupBand::StartGroup(TStream* AStream) {
  // Export runs the full node protocol, so for a group that is an XML tag the header and the
  // footer each form a complete element. The group counts as started even when its condition kept
  // the header from being written, and EndGroup will still try the footer.
  Export(AStream, epGroupHeader);
  fState.Include(gbsBandStarted);
}

void TZvExportableGroupBand::EndGroup(TStream* AStream) {
  Export(AStream, epGroupFooter);
  fState.Exclude(gbsBandStarted);
}

void TZvExportableGroupBand::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  ZRL_ASSERT(APhase == epGroupHeader || APhase == epGroupFooter);
  for (int i = 0; i < Count(); ++i) {
    TZvCustomExportable* child = GetItem(i);
    // Only direct children that match the phase are written: header bands for epGroupHeader,
    // footer bands for epGroupFooter. Other children of a group band produce no output here.
    if (APhase == epGroupHeader ? dynamic_cast<TZvExportableGroupHeaderBand*>(child) != nullptr
                                : dynamic_cast<TZvExportableGroupFooterBand*>(child) != nullptr)
      child->Export(AStream, APhase);
  }
}

void TZvExportableGroupBand::Prepare() {
  SetUpEvaluator(*fEvaluator);
  fEvaluator->Prepare(RequireSingleExpression(fExpressionPrepared.GetExpression(), u"Expression"));
  // Clears flags left by a run that was broken off. A leftover gbsBandStarted would make
  // BeforeNext skip the first header.
  fState = {};
  TZvCustomExportableBand::Prepare();
}

void TZvExportableGroupBand::UnPrepare() {
  TZvCustomExportableBand::UnPrepare();
  fState = {};
  fEvaluator->UnPrepare();
}

// Header and footer bands write every child as rows; an attribute child of
// one that is an XML tag is written once, as an attribute, by WriteBegin,
// and left out here.
static void ExportBandChildren(TZvExportable& ABand, TStream* AStream) {
  ZRL_ASSERT(AStream != nullptr);
  for (int i = 0; i < ABand.Count(); ++i) {
    TZvCustomExportable* child = ABand.GetItem(i);
    TZvExportable* exportable = child->AsExportable();
    if (ABand.ItemKind() == iekXMLTag && exportable && exportable->ItemKind() == iekXMLAttr) continue;
    // The children receive epRows and not the band's own phase, so ordinary items can be placed in
    // headers and footers without knowing about groups.
    child->Export(AStream, epRows);
  }
}

void TZvExportableGroupHeaderBand::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(APhase == epGroupHeader);
  ExportBandChildren(*this, AStream);
}

void TZvExportableGroupFooterBand::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(APhase == epGroupFooter);
  ExportBandChildren(*this, AStream);
}

// ---------------------------------------------------------------------------
// Results

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// AWidth units of AText from AStart, never half a surrogate pair: a pair cut
// at either end gives way to a space, so the width stays.
UnicodeString WholeCharacters(const UnicodeString& AText, size_t AStart, size_t AWidth) {
  size_t begin = AStart, end = AStart + AWidth;
  bool padFront = false, padBack = false;
  // The start falls inside a pair when the unit there is a low surrogate preceded by a high one.
  // Skipping that unit drops the half character, and the space added in front makes up for it.
  if (begin > 0 && begin < AText.size() && IsLowSurrogate(AText[begin]) && IsHighSurrogate(AText[begin - 1])) {
    ++begin;
    padFront = true;
  }
  // Say the text is a letter, a surrogate pair and a letter, four units in all, and the first two
  // are wanted. Unit 2 is a low surrogate, so the end moves back to 1 and the result is the first
  // letter and a space. The test end > begin keeps a one-unit range already emptied at the front
  // from being padded twice.
  if (end > begin && end < AText.size() && IsLowSurrogate(AText[end]) && IsHighSurrogate(AText[end - 1])) {
    --end;
    padBack = true;
  }
  UnicodeString text = end > begin ? AText.substr(begin, end - begin) : UnicodeString();
  if (padFront) text.insert(text.begin(), u' ');
  if (padBack) text += u' ';
  return text;
}

}  // namespace

UnicodeString TZvCustomExportableResult::ApplyWidth(const UnicodeString& AText, bool AWhole) {
  // A negative width means no limit and no padding.
  if (fWidth < 0) return AText;
  const size_t width = static_cast<size_t>(fWidth);
  UnicodeString text = AText;
  if (text.size() > width) {
    // Numbers and dates arrive with AWhole set. Cutting digits would leave a value that looks
    // valid but is wrong, so they raise an error where plain text is shortened.
    if (AWhole)
      throw CreateExportError(kZvExportValueTooWide, SZvExportValueTooWide,
                              {AText, GetDisplayName(), IntToStr(fWidth)}, u"Width");
    switch (fAlignment) {
      // Right-aligned text keeps its end and loses its beginning; the default case does the
      // opposite.
      case taRightJustify: text = WholeCharacters(text, text.size() - width, width); break;
      case taCenter: {
        // Alternately from the start and from the end, the start first.
        const size_t extra = text.size() - width;
        // For seven units in a width of four, extra is 3 and front is 2: two units go from the
        // start and one from the end.
        const size_t front = (extra + 1) / 2;
        text = WholeCharacters(text, front, width);
        break;
      }
      default: text = WholeCharacters(text, 0, width); break;
    }
  } else if (text.size() < width) {
    const size_t missing = width - text.size();
    switch (fAlignment) {
      case taRightJustify: text = UnicodeString(missing, u' ') + text; break;
      case taCenter: {
        // An odd remainder goes in front: with three spaces missing, two stand before the text and
        // one after it.
        const size_t before = (missing + 1) / 2;
        text = UnicodeString(before, u' ') + text + UnicodeString(missing - before, u' ');
        break;
      }
      default: text += UnicodeString(missing, u' '); break;
    }
  }
  return text;
}

void TZvCustomExportableResult::WriteContent(TStream* AStream, TZvExportPhase APhase) {
  ZRL_ASSERT(AStream != nullptr);
  ZRL_ASSERT(APhase == epRows);
  // GetResult sets this flag as a side effect, so it is cleared first and the result is fetched in
  // a statement of its own. Calling GetResult inside the ApplyWidth argument list would leave it
  // open whether the flag is read before or after it is set.
  fResultWhole = false;
  const UnicodeString result = GetResult();
  UnicodeString value = ApplyWidth(result, fResultWhole);
  // Escaping follows the width step, so the width counts the characters of the value and not of
  // its entities, and a cut cannot fall inside an entity.
  if (ItemKind() == iekXMLTag || ItemKind() == iekXMLAttr) value = ZvReplaceXMLSpecialChars(value);
  WriteText(AStream, value);
  TZvExportable::WriteContent(AStream, APhase);
}

void TZvCustomExportableResult::WriteEnd(TStream* AStream, TZvExportPhase APhase) {
  TZvExportable::WriteEnd(AStream, APhase);
  // The line break follows the closing tag or quote, outside the element.
  if (APhase == epRows && fCRLF) WriteText(AStream, u"\r\n");
}

UnicodeString TZvCustomExportableResult::FormatFraction(double AValue, const UnicodeString& AMask,
                                                        const UnicodeString& ANamedMask) {
  // A separate flag records that the lookup was made, because finding no object space or no
  // display formats is a valid answer that should not be looked up again for every value. The
  // result is kept until ResetExportDefinition.
  if (!fSpaceLooked) {
    fSpace = GetObjectSpace();
    fDisplayFormats = dynamic_cast<IZvDisplayFormats*>(fSpace.get());
    fSpaceLooked = true;
  }
  // A named mask takes precedence over the plain mask.
  return ZvFormatNumeric(ANamedMask.empty() ? AMask : ANamedMask, AValue, fDisplayFormats, u"");
}

void TZvCustomExportableResult::ResetExportDefinition() {
  TZvExportable::ResetExportDefinition();
  fSpace = nullptr;
  fDisplayFormats = nullptr;
  fSpaceLooked = false;
}

void TZvExportableExpression::DoExport(TStream* AStream, TZvExportPhase APhase) {
  TZvCustomExportableResult::DoExport(AStream, APhase);
  // This also runs when the condition held the item back, since the inherited DoExport simply
  // returns in that case. A hidden subtotal therefore still starts afresh for the next group.
  if (fResetAfterExport) fEvaluator->Reset();
}

void TZvExportableExpression::Prepare() {
  SetUpEvaluator(*fEvaluator);
  const UnicodeString expression = fExpressionPrepared.GetExpression();
  if (!ZRLString::IsBlank(expression)) {
    fEvaluator->Prepare(RequireSingleExpression(expression, u"Expression"));
    if (fEvaluator->IsAggreg()) {
      TZvCustomGroupExportableBand* band = nullptr;
      // The aggregate belongs to the nearest enclosing band that iterates, however deep it lies. A
      // total in a group footer thus registers with the table or repetition band around the group
      // and is fed by that band's passes.
      for (TZvHierarchicalComponent* p = Parent(); p && !band; p = p->Parent())
        band = dynamic_cast<TZvCustomGroupExportableBand*>(p);
      if (!band)
        throw CreateExportError(kZvExportAggregateOutsideBand, SZvExportAggregateOutsideBand, {}, u"Expression");
      band->AddAggregate(this);
    }
    fEvaluator->Reset();
  }
  TZvCustomExportableResult::Prepare();
}

void TZvExportableExpression::UnPrepare() {
  // A blank expression is never prepared, hence the test. The data set list is released in either
  // case, because SetUpEvaluator assigns it before looking at the expression.
  if (fEvaluator->Prepared()) fEvaluator->UnPrepare();
  fEvaluator->SetDataSetsList(nullptr);
  TZvCustomExportableResult::UnPrepare();
}

void TZvExportableExpression::DoAggregate() {
  if (fEvaluator->Prepared()) fEvaluator->DoAggregate();
}

UnicodeString TZvExportableExpression::GetResult() {
  if (ZRLString::IsBlank(fExpressionPrepared.GetExpression())) return {};
  TQREvResult value = Guarded([&] { return fEvaluator->Value(); });
  // Numeric results must not be shortened, so ApplyWidth is told to refuse them when they are too
  // wide.
  fResultWhole = value.Kind == resInt || value.Kind == resDouble;
  switch (value.Kind) {
    case resInt: return ZRLFloat::FormatFloat(fMask, static_cast<double>(value.intResult));
    case resDouble: return FormatFraction(value.dblResult, fMask, fNamedMask);
    case resString: return value.strResult;
    case resBool: return ZvBoolToLanguage(value.booResult);
    case resError:
      throw CreateExportError(kZvExportEvaluationError, SZvExportEvaluationError, {value.strResult}, u"Expression");
  }
  ZRL_ASSERT(false);
  return {};
}

TDataSet* TZvExportableDbText::CachedDataSet() {
  // The flag, not the pointer, tells whether the lookup was made, so a name that finds no data set
  // is also remembered for the run.
  if (!fDataSetLooked) {
    fDataSet = GetExportDefinition()->GetDataSet(fDatasetName);
    fDataSetLooked = true;
  }
  return fDataSet;
}

void TZvExportableDbText::ResetExportDefinition() {
  TZvCustomExportableResult::ResetExportDefinition();
  fKindField = nullptr;
  fDataSet = nullptr;
  fDataSetLooked = false;
  fChannel = nullptr;
  fChannelLooked = false;
}

UnicodeString TZvExportableDbText::FormatChannelValue(const TQREvResult& AValue) {
  fResultWhole = AValue.Kind == resInt || AValue.Kind == resDouble;
  switch (AValue.Kind) {
    case resInt:
      // Without a mask the integer is written directly and keeps all its digits; only a masked one
      // goes through double.
      return fMask.empty() ? IntToStr(AValue.intResult)
                             : ZRLFloat::FormatFloat(fMask, static_cast<double>(AValue.intResult));
    case resDouble: return FormatFraction(AValue.dblResult, fMask, fNamedMask);
    case resString: return AValue.strResult;
    case resBool: return ZvBoolToLanguage(AValue.booResult);
    case resError:
      throw CreateExportError(kZvExportEvaluationError, SZvExportEvaluationError, {AValue.strResult}, u"FieldName");
    default: return {};
  }
}

UnicodeString TZvExportableDbText::GetResult() {
  TDataSet* dataSet = CachedDataSet();
  if (!dataSet) return {};
  UnicodeString fieldName = EffectiveFieldName();
  const size_t dot = fieldName.find(u'.');
  // For a name such as Customer.City only the part before the dot is a field of the data set. Its
  // string value is then passed to the object manager together with the full dotted name.
  TField* field = dataSet->FindField(dot == UnicodeString::npos ? fieldName : fieldName.substr(0, dot));
  if (!field) return {};
  if (dot != UnicodeString::npos) {
    if (!fChannelLooked) {
      fChannelLooked = true;
      fChannel = FindReportChannel();
    }
    // Without a channel or an object manager the dotted name falls through to the code below,
    // which writes the value of the field before the dot.
    if (fChannel && fChannel->ObjectManager()) {
      TQREvResult value = Guarded([&] {
        return fChannel->ObjectManager()->EvaluateDatasetField(fMask, fDatasetName + u"." + fieldName, field->AsString());
      });
      return FormatChannelValue(value);
    }
  }
  switch (KindOf(field)) {
    case fkText: return field->Text();
    case fkBoolean: return ZvBoolToLanguage(field->AsBoolean());
    case fkDateTime: {
      fResultWhole = true;
      const TDateTime value = field->AsDateTime();
      // A zero date stands for no value and gives empty text, which ApplyWidth may still pad.
      return CFxFloat::IsZero(value, 6) ? UnicodeString() : CFxDateTime::FormatDateTime(fMask, value);
    }
    case fkNumeric: fResultWhole = true; return FormatFraction(field->AsFloat(), fMask, fNamedMask);
    default: ZRL_ASSERT(false);
  }
  return {};
}

TZvExportableDbText::TFieldKind TZvExportableDbText::KindOf(TField* AField) {
  // The kind is remembered for the last field, so the chain of casts does not run on every row.
  // The data type is compared as well, so a field object whose type has changed is classified
  // again.
  if (AField == fKindField && AField->DataType() == fKindType) return fKind;
  if (dynamic_cast<TBlobField*>(AField) || dynamic_cast<TWideStringField*>(AField))
    fKind = fkText;
  else if (dynamic_cast<TBooleanField*>(AField))
    fKind = fkBoolean;
  else if (dynamic_cast<TDateTimeField*>(AField))
    fKind = fkDateTime;
  else if (dynamic_cast<TNumericField*>(AField))
    fKind = fkNumeric;
  else
    fKind = fkUnsupported;
  fKindField = AField;
  fKindType = AField->DataType();
  return fKind;
}

UnicodeString TZvExportableSystemData::GetResult() {
  TZvCustomExportDefinition* definition = GetExportDefinition();
  const TDateTime time = definition->SysDataTime();
  // Times and dates must not be cut, so a width too small for them raises an error; a title may be
  // shortened. The width covers fText as well, since it is part of the returned text.
  fResultWhole = fSysDataType != sdtExportTitle;
  switch (fSysDataType) {
    case sdtTime: return fText + CFxDateTime::FormatDateTime(u"t", time);
    // Truncating drops the time of day, which is the fraction of a TDateTime: 45000.75 becomes
    // 45000. The format "c" leaves out the time at exactly midnight, so only the date appears.
    case sdtDate: return fText + CFxDateTime::FormatDateTime(u"c", std::trunc(time));
    case sdtDateTime: return fText + CFxDateTime::FormatDateTime(u"c", time);
    case sdtExportTitle: return fText + definition->GetTitle();
  }
  return fText;
}
