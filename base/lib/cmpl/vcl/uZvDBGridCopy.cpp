// The grid text (heading and row lines, cell texts per field kind), the
// copies of marked rows to the clipboard and to strings, and the copy of
// one cell. A copy walks the rows with the grid detached from its data
// source and restores the source, marks, position and left column on
// every way out.
#include <string>

#include "Clipbrd.h"
#include "Forms.h"
#include "iDatasetDataProtection.h"
#include "iGenericsSpecializedCollectionsFactory.h"
#include "iZRLFloats.h"
#include "iTCPComm.h"
#include "iZRLScope.h"
#include "uDataset.h"
#include "uFunc.h"
#include "uHelperTBookMarkList.h"
#include "uParams.h"
#include "uWaitWin.h"
#include "uZvDBGrid.h"

namespace {

UnicodeString WithoutCommas(const UnicodeString& AText) {
  UnicodeString r;
  r.reserve(AText.size());
  for (char16_t c : AText)
    if (c != u',') r += c;
  return r;
}

void CutTrailingTabs(UnicodeString& AText) {
  while (!AText.empty() && AText.back() == u'\t') AText.pop_back();
}

// Quoted, every inner quote doubled, so that a quote inside a value (a
// memo's included) never ends the cell early.
UnicodeString Quoted(const UnicodeString& AText) {
  UnicodeString r;
  r.reserve(AText.size() + 2);
  r += u'"';
  for (char16_t c : AText) {
    r += c;
    if (c == u'"') r += u'"';
  }
  r += u'"';
  return r;
}

UnicodeString QuotedCell(const UnicodeString& AText) { return Quoted(AText) + u"\t"; }

// A computed value goes unquoted (a number stays a number), unless it holds
// what would end its cell or row (a TAB, a line break) or starts with a
// quote, which the reader would take for the start of a quoted cell.
UnicodeString ComputedCell(const UnicodeString& AText) {
  const bool breaks = AText.find_first_of(u"\t\r\n") != UnicodeString::npos;
  return (breaks || (!AText.empty() && AText[0] == u'"') ? Quoted(AText) : AText) + u"\t";
}

// An integer's text with all its digits: as a float it has only 15 of
// them, and an identifier of 16 digits or more would come out rounded.
// The format is laid out on the power of ten with as many digits (a float
// with an exact text), whose run of digits then becomes the value's own;
// a format that splits the run (an exponent, literal text between
// placeholders) keeps the float's text.
UnicodeString LongIntegerText(const UnicodeString& AFormat, int64_t AValue) {
  if (AFormat.empty()) return IntToStr(AValue);
  const uint64_t magnitude = AValue < 0 ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
  const UnicodeString digits = AsciiToString(std::to_string(magnitude));
  double power = 1;
  for (size_t i = 1; i < digits.size(); ++i) power *= 10;
  UnicodeString text = ZRLFloat::FormatFloat(AFormat, AValue < 0 ? -power : power);
  const UnicodeString run = u"1" + UnicodeString(digits.size() - 1, u'0');
  const size_t at = text.find(run);
  if (at == UnicodeString::npos) return ZRLFloat::FormatFloat(AFormat, static_cast<double>(AValue));
  return text.replace(at, run.size(), digits);
}

// A numeric value in its display format without grouping; no value gives
// an empty text (not a zero in the format).
UnicodeString NumberText(TNumericField* AField) {
  if (AField->IsNull()) return UnicodeString();
  const UnicodeString format = WithoutCommas(AField->DisplayFormat());
  if (dynamic_cast<TIntegerField*>(AField)) {
    constexpr int64_t kFloatDigitsEnd = 1000000000000000;  // 10^15
    const int64_t v = AField->AsLargeInt();
    if (v >= kFloatDigitsEnd || v <= -kFloatDigitsEnd) return LongIntegerText(format, v);
  }
  return ZRLFloat::FormatFloat(format, AField->AsFloat());
}

// The text a cell shows of a field: a memo's content (its edit text
// would be only the placeholder of its kind), else the edit text.
UnicodeString FieldValueText(TField* AField) {
  if (dynamic_cast<TMemoField*>(AField)) return AField->IsNull() ? UnicodeString() : AField->AsString();
  return AField->Text();
}

}  // namespace

// How one copy walk runs.
struct TZvDBGrid::TZvCopyWalk {
  bool Sequenced = true;
  bool ByIDs = true;        // else by bookmarks
  TStrings* IDs = nullptr;  // receives the rows' identifiers (by IDs)
  bool WithQuestion = false;
  int Limit = 0;
  int Heading = 1;              // 0 none, 2 the identificators only
  bool ForceMarksAgain = false;  // else only when rows were marked
  bool ShowWait = true;
  TStrings* Target = nullptr;  // nil: the clipboard
};

void TZvDBGrid::RunStages(std::exception_ptr AFailure, std::initializer_list<std::function<void()>> AStages) {
  for (const auto& stage : AStages) {
    try {
      stage();
    } catch (...) {
      if (!AFailure) AFailure = std::current_exception();
    }
  }
  if (AFailure) std::rethrow_exception(AFailure);
}

bool TZvDBGrid::AskBeforeCopy(bool AWithQuestion, int ALimit) {
  const int marked = SelectedRows()->Count();
  if (!AWithQuestion || marked == 0 || marked <= ALimit) return true;
  return ZvMessageBoxFmt(SZvCopyQuestionCaption, SZvCopyQuestionText, {marked}, mdConfirm, mdbYesNo, 0, 0,
                         ParentFormOfGrid(), false, 0) != mrNo;
}

IRef<IZvBookmarkList> TZvDBGrid::SortedMarkedBookmarks() {
  IRef<IZvBookmarkList> list = CFxSpecializedCollectionsFactory::NewBookmarkList();
  FillSortedListFromSelectedRows(list);
  return list;
}

void TZvDBGrid::MarkAgainByIDs(TStrings* AIDs) {
  // An empty list would mean every row.
  if (AIDs->Count() == 0) return;
  TZvParameters params;
  for (int i = 0; i < AIDs->Count(); ++i) params.NewFromDataType(dtString, u"")->SetAsString(AIDs->Strings(i));
  SelectRowsFromParams(&params);
}

// A seek or a move to a bookmark may search the whole data set; the next
// row is a step.
bool TZvDBGrid::MoveToRow(TDataSet* ADataSet, const TBookmark& ABookmark, bool AStep) {
  if (AStep && !ADataSet->Eof()) {
    ADataSet->Next();
    if (!ADataSet->Eof() && ADataSet->Bookmark().Bytes() == ABookmark.Bytes()) return true;
  }
  if (!ADataSet->BookmarkValid(ABookmark)) return false;
  ADataSet->GotoBookmark(ABookmark);
  return true;
}

bool TZvDBGrid::MoveToID(TZvDataDataSet* ADataSet, const UnicodeString& AID, bool AStep) {
  if (AStep && !ADataSet->Eof()) {
    ADataSet->Next();
    if (!ADataSet->Eof())
      if (TZvDataItem* item = ADataSet->CurrentItem(); item && item->GetID() == AID) return true;
  }
  return ADataSet->SeekID(AID);
}

UnicodeString TZvDBGrid::ComputedCopyValue(TZvColumn* AColumn, TDataSet* ADataSet) {
  TZvColExtender* ext = AColumn->ColExtender();
  const UnicodeString mask = ext->GetDisplayMask();
  const UnicodeString bare = WithoutCommas(mask);
  if (bare == mask) return ext->GetDisplayValueAsString(ADataSet);
  ext->SetDisplayMask(bare);
  UnicodeString value;
  {
    TZvScopeExit atEnd([&] { ext->SetDisplayMask(mask); });
    value = ext->GetDisplayValueAsString(ADataSet);
  }
  return value;
}

UnicodeString TZvDBGrid::GetFieldCopyText(TField* AField, TDataSet* ADataSet) {
  if (!TComponentHelper::DataProtectionAccessible(this, ADataSet, AField))
    return u"\"" + UnicodeString(SZvProtectedValue) + u"\"\t";
  if (AField->DataType() == ftDateTime && AField->AsFloat() == 0.0) return u"\t";
  if (auto* number = dynamic_cast<TNumericField*>(AField)) return NumberText(number) + u"\t";
  return QuotedCell(FieldValueText(AField));
}

UnicodeString TZvDBGrid::RegisterMultiLineValue(const UnicodeString& ACellText, const UnicodeString& AValue,
                                                const TZvMultiLineRegister& ARegister, int ARow, int ACol) {
  // The spreadsheet's text import ends a row at a lone LF or CR too (text
  // from other systems often has them), which would push the rest of the
  // row onto rows of its own.
  if (!ARegister || ACellText.find_first_of(u"\r\n") == UnicodeString::npos) return ACellText;
  ARegister->Add(TPair<UnicodeString, TPoint>(AValue, TPoint{ACol, ARow}));
  UnicodeString r;
  r.reserve(ACellText.size());
  for (size_t i = 0; i < ACellText.size(); ++i) {
    if (ACellText[i] == u'\r' || ACellText[i] == u'\n') {
      r += u' ';
      if (ACellText[i] == u'\r' && i + 1 < ACellText.size() && ACellText[i + 1] == u'\n') ++i;
    } else {
      r += ACellText[i];
    }
  }
  return r;
}

void TZvDBGrid::PrepareColumnEvaluation() {
  TZvDBGridColumns* cols = ZvColumns();
  for (int i = 0; i < cols->Count(); ++i) {
    TZvColExtender* ext = cols->Items(i)->ColExtender();
    if (!ext->GetActive()) continue;
    try {
      ext->GetEvaluator();
    } catch (const ETCPDisconnected&) {
      throw;
    } catch (const Exception&) {
      // The cells tell why when they are evaluated.
    }
    return;
  }
}

UnicodeString TZvDBGrid::BuildHeadingLine(TStrings* AIdentificators, TDataSet* ADataSet) {
  UnicodeString line;
  TZvDBGridColumns* cols = ZvColumns();
  for (int i = HasImageColumn() ? 1 : 0; i < cols->Count(); ++i) {
    TZvColumn* col = cols->Items(i);
    if (!col->Visible()) continue;
    line += col->Title()->Caption() + u"\t";
    UnicodeString id;
    const UnicodeString& name = col->FieldName();
    if (!name.empty()) {
      id = name;
      if (name[0] == u'$') {
        UnicodeString first, second;
        ZvSplitTwoFieldName(name, first, second);
        AIdentificators->Add(first);
        if (TField* f = ADataSet ? ADataSet->FindField(second) : nullptr) line += f->DisplayLabel();
        line += u"\t";
        id = second;
      }
    } else if (col->ColExtender()->GetActive()) {
      id = col->GetIdentificator();
    }
    // A column of neither kind keeps an empty entry: its cells stay empty
    // and the rows stay aligned with the heading.
    AIdentificators->Add(id);
  }
  CutTrailingTabs(line);
  return line;
}

UnicodeString TZvDBGrid::BuildRowLine(TStrings* AIdentificators, TDataSet* ADataSet,
                                      const TZvMultiLineRegister& ARegister, int& ARow) {
  UnicodeString line;
  for (int i = 0; i < AIdentificators->Count(); ++i) {
    const UnicodeString& id = AIdentificators->Strings(i);
    TField* f = id.empty() ? nullptr : ADataSet->FindField(id);
    TZvColumn* col = id.empty() || f ? nullptr : ZvColumns()->GetColumnByIdentificator(id);
    if (f) {
      // The value itself only where the cell shows it over lines: a masked
      // cell has no lines, and an object data set refuses to read a value
      // its object keeps from the user, which would end the whole copy.
      const UnicodeString text = GetFieldCopyText(f, ADataSet);
      const bool lines = ARegister && text.find_first_of(u"\r\n") != UnicodeString::npos;
      line += RegisterMultiLineValue(text, lines ? FieldValueText(f) : UnicodeString(), ARegister, ARow, i + 1);
    } else if (col) {
      const UnicodeString value = ComputedCopyValue(col, ADataSet);
      line += ComputedCell(RegisterMultiLineValue(value, value, ARegister, ARow, i + 1));
    } else {
      // Neither a field nor a column (no identificator, or the first field
      // of a two-field column that the data set lacks): an empty cell, so
      // that the cells after it stay under their captions.
      line += u"\t";
    }
  }
  CutTrailingTabs(line);
  ++ARow;
  return line;
}

void TZvDBGrid::CopyWalk(const TZvCopyWalk& AWalk) {
  TDataSet* ds = LinkedDataSet();
  auto* data = dynamic_cast<TZvDataDataSet*>(ds);
  // Seeking by identifier needs a framework data set and a list to hold them.
  // A closed data set has no rows to copy (and no current row to stand for
  // them).
  if (!ds || !ds->Active() || (AWalk.ByIDs && (!data || !AWalk.IDs))) return;
  if (!AskBeforeCopy(AWalk.WithQuestion, AWalk.Limit)) return;
  // The rows.
  IRef<IZvBookmarkList> bookmarks;
  if (AWalk.ByIDs) {
    FillSortedStringsFromSelectedRows(AWalk.IDs);
  } else {
    bookmarks = SortedMarkedBookmarks();
  }
  const bool markedBefore = SelectedRows()->Count() > 0;
  // The position.
  const int recNo = AWalk.Sequenced ? ds->RecNo() : 0;
  const TBookmark kept = AWalk.Sequenced ? TBookmark() : ds->Bookmark();
  const int leftCol = LeftCol();
  BeginUpdate();
  TDataSource* source = DataSource();
  std::exception_ptr failure;
  bool waiting = false;
  try {
    PrepareColumnEvaluation();
    SetDataSource(nullptr);
    TStringList ids;
    UnicodeString text;
    const UnicodeString heading = BuildHeadingLine(&ids, ds);
    if (AWalk.Heading == 2) {
      AWalk.Target->Assign(ids);
    } else {
      if (AWalk.Heading != 0) text = heading + u"\r\n";
      const int count = AWalk.ByIDs ? AWalk.IDs->Count() : bookmarks->GetCount();
      if (AWalk.ShowWait) {
        ZvWaitWinStartProgress(u"", SZvCopyWaitText, count, 0);
        waiting = true;
      }
      int row = 0;
      if (AWalk.ByIDs) {
        bool found = false;
        for (int i = 0; i < count; ++i) {
          found = MoveToID(data, AWalk.IDs->Strings(i), found);
          if (found) text += BuildRowLine(&ids, ds, nullptr, row) + u"\r\n";
          if (waiting) ZvWaitWinStepIt();
        }
      } else {
        bool found = false;
        for (int i = 0; i < bookmarks->GetCount();) {
          const TBookmark b = bookmarks->GetItem(i);
          found = MoveToRow(ds, b, found);
          if (found) {
            text += BuildRowLine(&ids, ds, nullptr, row) + u"\r\n";
            ++i;
          } else {
            bookmarks->Delete(i);
          }
          if (waiting) ZvWaitWinStepIt();
        }
      }
      if (waiting) {
        waiting = false;
        ZvWaitWinStop(100);
      }
      if (AWalk.Target) {
        AWalk.Target->Add(text);
      } else {
        Clipboard()->SetAsText(text);
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  const bool marksAgain = AWalk.ForceMarksAgain || markedBefore;
  RunStages(failure, {[&] {
                        if (waiting) ZvWaitWinStop(100);
                      },
                      // The position first, while the grid is still detached: a move
                      // seen by the grid would make it check every mark again.
                      [&] {
                        if (AWalk.Sequenced) {
                          if (ds->RecNo() != recNo) ds->SetRecNo(recNo);
                        } else if (!kept.Empty() && ds->BookmarkValid(kept)) {
                          ds->GotoBookmark(kept);
                        }
                      },
                      [&] { SetDataSource(source); },
                      [&] {
                        if (!marksAgain) return;
                        if (AWalk.ByIDs) {
                          MarkAgainByIDs(AWalk.IDs);
                        } else {
                          for (int i = 0; i < bookmarks->GetCount(); ++i)
                            TBookmarkListHelper::Select(*SelectedRows(), bookmarks->GetItem(i).Bytes());
                        }
                      },
                      [&] { SetLeftCol(leftCol); }, [&] { EndUpdate(); },
                      // Marks set again one by one move no row and repaint
                      // none of the grid: the panel would still count none.
                      [&] { RefreshInfoGridPanel(); }});
}

void TZvDBGrid::SaveDataToClipboard(bool AWithQuestion, int ALimit) {
  TProfilerScope scope(this, u"SaveDataToClipboard");
  if (!IsDataDataSetDriven()) return;
  TStringList ids;
  if (IsDataSetSequenced()) {
    SaveDataToClipboardSequenced(&ids, AWithQuestion, ALimit);
  } else {
    SaveDataToClipboardNotSequenced(&ids, AWithQuestion, ALimit);
  }
}

void TZvDBGrid::SaveDataToClipboardSequenced(TStrings* AList, bool AWithQuestion, int ALimit) {
  TZvCopyWalk w;
  w.IDs = AList;
  w.WithQuestion = AWithQuestion;
  w.Limit = ALimit;
  CopyWalk(w);
}

void TZvDBGrid::SaveDataToClipboardNotSequenced(TStrings* AList, bool AWithQuestion, int ALimit) {
  TZvCopyWalk w;
  w.Sequenced = false;
  w.IDs = AList;
  w.WithQuestion = AWithQuestion;
  w.Limit = ALimit;
  CopyWalk(w);
}

void TZvDBGrid::SaveDataToClipboard2(bool AWithQuestion, int ALimit) {
  TProfilerScope scope(this, u"SaveDataToClipboard2");
  if (!IsDataSetDriven()) return;
  if (IsDataSetSequenced()) {
    SaveDataToClipboard2Sequenced(AWithQuestion, ALimit);
  } else {
    SaveDataToClipboard2NotSequenced(AWithQuestion, ALimit);
  }
}

void TZvDBGrid::SaveDataToClipboard2Sequenced(bool AWithQuestion, int ALimit) {
  TZvCopyWalk w;
  w.ByIDs = false;
  w.WithQuestion = AWithQuestion;
  w.Limit = ALimit;
  CopyWalk(w);
}

void TZvDBGrid::SaveDataToClipboard2NotSequenced(bool AWithQuestion, int ALimit) {
  TZvCopyWalk w;
  w.Sequenced = false;
  w.ByIDs = false;
  w.WithQuestion = AWithQuestion;
  w.Limit = ALimit;
  CopyWalk(w);
}

void TZvDBGrid::SaveDataToStrings(bool AWithQuestion, int AWithColumnHeading, bool ASelectRowsAgain, bool AShowWaitWin,
                                  int ALimit, TStrings* AList) {
  TProfilerScope scope(this, u"SaveDataToStrings");
  if (!AList) return;
  AList->Clear();
  if (!IsDataDataSetDriven()) return;
  TStringList ids;
  if (IsDataSetSequenced()) {
    SaveDataToStringsSequenced(&ids, AWithQuestion, AWithColumnHeading, ASelectRowsAgain, AShowWaitWin, ALimit, AList);
  } else {
    SaveDataToStringsNotSequenced(&ids, AWithQuestion, AWithColumnHeading, ASelectRowsAgain, AShowWaitWin, ALimit,
                                  AList);
  }
}

void TZvDBGrid::SaveDataToStringsSequenced(TStrings* mList, bool AWithQuestion, int AWithColumnHeading,
                                           bool ASelectRowsAgain, bool AShowWaitWin, int ALimit, TStrings* AList) {
  StringsWalk(mList, AWithQuestion, AWithColumnHeading, ASelectRowsAgain, AShowWaitWin, ALimit, AList, true);
}

void TZvDBGrid::SaveDataToStringsNotSequenced(TStrings* mList, bool AWithQuestion, int AWithColumnHeading,
                                              bool ASelectRowsAgain, bool AShowWaitWin, int ALimit, TStrings* AList) {
  StringsWalk(mList, AWithQuestion, AWithColumnHeading, ASelectRowsAgain, AShowWaitWin, ALimit, AList, false);
}

void TZvDBGrid::StringsWalk(TStrings* mList, bool AWithQuestion, int AWithColumnHeading, bool ASelectRowsAgain,
                            bool AShowWaitWin, int ALimit, TStrings* AList, bool ASequenced) {
  if (!AList) return;
  TZvCopyWalk w;
  w.IDs = mList;
  w.WithQuestion = AWithQuestion;
  w.Limit = ALimit;
  w.Heading = AWithColumnHeading == 0 ? 0 : AWithColumnHeading == 2 ? 2 : 1;
  w.ForceMarksAgain = ASelectRowsAgain;
  w.ShowWait = AShowWaitWin;
  w.Target = AList;
  w.Sequenced = ASequenced;
  CopyWalk(w);
}

void TZvDBGrid::CopyCellContentToClipboard() {
  TColumn* pressed = PressedCol();
  TZvColumn* col = dynamic_cast<TZvColumn*>(pressed);
  if (!col) {
    const int i = SelectedIndex();
    if (i < 0 || i >= ZvColumns()->Count()) return;
    col = ZvColumns()->Items(i);
  }
  UnicodeString id = col->FieldName();
  if (!id.empty()) {
    if (id[0] == u'$') {
      UnicodeString second;
      ZvSplitTwoFieldName(UnicodeString(col->FieldName()), id, second);
    }
  } else if (col->ColExtender()->GetActive()) {
    id = col->GetIdentificator();
  }
  if (id.empty()) return;
  TDataSet* ds = LinkedDataSet();
  if (!ds) return;
  UnicodeString text;
  if (TField* f = ds->FindField(id)) {
    if (!TComponentHelper::DataProtectionAccessible(this, ds, f)) {
      text = SZvProtectedValue;
    } else if (auto* number = dynamic_cast<TNumericField*>(f)) {
      text = NumberText(number);
    } else {
      text = FieldValueText(f);
    }
  } else {
    text = ComputedCopyValue(col, ds);
  }
  Clipboard()->SetAsText(text);
}
