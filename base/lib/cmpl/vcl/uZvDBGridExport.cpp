// The export of the grid's rows into a spreadsheet application: the grid
// text goes into a temporary file that the application imports in one
// operation; then the grid sets the columns' number formats, puts back
// values with line breaks and sizes the columns.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Forms.h"
#include "WholeFile.h"
#include "aRunConsts.h"
#include "iGenericsCollectionsFactory.h"
#include "iZRLEncodings.h"
#include "iZRLStrings.h"
#include "iZvAllowedIDsRestriction.h"
#include "uDataCol.h"
#include "uDataset.h"
#include "uFileUtils.h"
#include "uFunc.h"
#include "uHelperTBookMarkList.h"
#include "uParams.h"
#include "uWaitWin.h"
#include "uZvAutomation.h"
#include "uZvDBGrid.h"

namespace {

constexpr const char16_t* kExcel = u"Excel.Application";
constexpr const char16_t* kOpenOffice = u"com.sun.star.ServiceManager";

// How one entry of the identificator list is imported and formatted.
struct TColumnKind {
  int ImportType = 2;  // 1 general, 2 text
  bool HasFormat = false;
  UnicodeString Format;
};

bool IsDateOrTime(TFieldType AType) {
  return AType == ftDate || AType == ftTime || AType == ftDateTime || AType == ftTimeStamp;
}

// Every column that holds neither numbers nor dates is imported as text:
// a value starting with "=", "+", "-" or "@" then stays a value and never
// becomes a formula.
TColumnKind KindOf(TZvDBGrid* AGrid, const UnicodeString& AID, TDataSet* ADataSet) {
  // The field is tried before the column, in the same order as in BuildRowLine, so the kind
  // belongs to the text that line writes. An empty identificator, or one that matches neither,
  // keeps the defaults: text, with no format set afterwards.
  TColumnKind k;
  if (TField* f = AID.empty() ? nullptr : ADataSet->FindField(AID)) {
    if (auto* number = dynamic_cast<TNumericField*>(f)) {
      k.ImportType = 1;
      k.HasFormat = true;
      k.Format = TZvDBGrid::iConvertDisplayFormatToExcelFormat(number->DisplayFormat());
    } else if (f->DataType() == ftString || f->DataType() == ftWideString) {
      k.HasFormat = true;
      k.Format = u"@";
    } else if (IsDateOrTime(f->DataType())) {
      // General import with no format set: how the date is shown is left to the application.
      k.ImportType = 1;
    }
    return k;
  }
  if (TZvColumn* col = AID.empty() ? nullptr : AGrid->ZvColumns()->GetColumnByIdentificator(AID)) {
    TZvColExtender* ext = col->ColExtender();
    // The expression is searched whatever its case, so $date counts too; such a column is imported
    // like a date field.
    if (UpperCase(ext->GetExpression()).find(u"$DATE") != UnicodeString::npos) {
      k.ImportType = 1;
    } else if (ZRLString::IsBlank(ext->GetDisplayMask())) {
      k.HasFormat = true;
      // An empty format converts to @, so a computed value without a mask stays text.
      k.Format = TZvDBGrid::iConvertDisplayFormatToExcelFormat(u"");
    } else {
      k.ImportType = 1;
      k.HasFormat = true;
      k.Format = TZvDBGrid::iConvertDisplayFormatToExcelFormat(ext->GetDisplayMask());
    }
  }
  return k;
}

void ErrorBox(TControl* AGrid, const UnicodeString& AText) {
  ZvMessageBox(SZvExportErrorCaption, AText, mdError, mdbOk, 0, 0, dynamic_cast<TForm*>(GetParentForm(AGrid)), false, 0);
}

// The wait window of one application's step, stopped on every way out.
class TStepWait {
 public:
  TStepWait(const UnicodeString& ACaption, const UnicodeString& AText) { ZvWaitWinStart(ACaption, AText, 0); }
  ~TStepWait() { ZvWaitWinStop(100); }
  TStepWait(const TStepWait&) = delete;
  TStepWait& operator=(const TStepWait&) = delete;
};

// An integer answer of an application; ADefault for anything else.
int IntegerOr(const Variant& AValue, int ADefault) {
  if (!AValue.IsNumeric()) return ADefault;
  try {
    return AValue.AsInteger();
  } catch (const Exception&) {
    return ADefault;
  }
}

double NumberOr(const Variant& AValue, double ADefault) {
  if (!AValue.IsNumeric()) return ADefault;
  try {
    return AValue.AsDouble();
  } catch (const Exception&) {
    return ADefault;
  }
}

UnicodeString AbsolutePath(const UnicodeString& APath) {
  if (!APath.empty() && APath[0] == u'/') return APath;
  char buf[4096];
  if (!getcwd(buf, sizeof buf)) return APath;
  return UTF8ToString(buf) + u"/" + APath;
}

void RunExcel(TZvDBGrid* AGrid, const TZvAuto& app, TStrings* AIDs, const std::vector<TColumnKind>& AKinds,
              const UnicodeString& AFile, const TZvMultiLineRegister& ARegister) {
  app.Set(u"Visible", false);
  app.Get(u"Workbooks").Call(u"Add");
  const TZvAuto sheet = app.Get(u"ActiveSheet");
  // A text query that reads the file into the sheet from cell A1. The settings below take effect
  // at Refresh, so they must all come before it.
  const TZvAuto query =
      sheet.Get(u"QueryTables").Call(u"Add", {u"TEXT;" + AFile, sheet.Get(u"Cells", {1, 1}).AsVariant()});
  query.Set(u"Name", u"Seznam");
  query.Set(u"SaveData", true);
  query.Set(u"AdjustColumnWidth", true);
  // The code page that SaveTextToFile is given for this file; the two must stay the same.
  query.Set(u"TextFilePlatform", 65001);
  query.Set(u"TextFileStartRow", 1);
  query.Set(u"TextFileTabDelimiter", true);
  // Only the TAB separates, as BuildRowLine ends its cells with it; commas and semicolons may
  // stand in unquoted computed values.
  query.Set(u"TextFileSemicolonDelimiter", false);
  query.Set(u"TextFileCommaDelimiter", false);
  query.Set(u"TextFileSpaceDelimiter", false);
  const int n = AIDs->Count();
  // Zero-based like the identificators, while the sheet's columns count from 1: entry 0 is the
  // type of column 1.
  Variant types = VarArrayCreate(0, n - 1, varInteger);
  for (int i = 0; i < n; ++i) types.SetElement(i, Variant(AKinds[i].ImportType));
  query.Set(u"TextFileColumnDataTypes", types);
  query.Set(u"TextFileTrailingMinusNumbers", true);
  query.Call(u"Refresh");
  for (int i = 0; i < n; ++i)
    if (AKinds[i].HasFormat) app.Get(u"Columns", {i + 1}).Set(u"NumberFormat", AKinds[i].Format);
  // The file has spaces in place of these values' line breaks; here the true value replaces the
  // cell. The register holds the column in X and the row in Y, both from 1: the third column of
  // the first data row is X 3, Y 2, and Cells takes the row first.
  for (int i = 0; i < ARegister->GetCount(); ++i) {
    const TPair<UnicodeString, TPoint> cell = ARegister->GetItem(i);
    app.Get(u"ActiveSheet").Get(u"Cells", {cell.Value.Y, cell.Value.X}).Set(u"Value", cell.Key);
  }
  // After the values are put back, as they change the widths; the loop below then holds each
  // column to at most 100.
  app.Get(u"Cells").Get(u"EntireColumn").Call(u"AutoFit");
  for (int i = 0; i < n; ++i) {
    const TZvAuto column = app.Get(u"Columns", {i + 1});
    if (NumberOr(column.Get(u"ColumnWidth").AsVariant(), 0) > 100) column.Set(u"ColumnWidth", 100);
  }
  app.Set(u"Visible", true);
  const Variant caption = app.Get(u"Workbooks").Get(u"Application").Get(u"Caption").AsVariant();
  if (caption.IsString()) TZvDBGrid::WinActivate(caption.AsString());
}

// The filter options of the text import: TAB separated, '"' quoted, UTF-8,
// from line 1, then the column/type pairs (1 standard, 2 text); the
// thirteenth option, false, keeps the program from running as a formula a
// value that starts with "=": the rows are the users' data, not formulas.
UnicodeString OpenOfficeFilterOptions(const std::vector<TColumnKind>& AKinds) {
  UnicodeString pairs;
  // The first number of a pair is the column, from 1: import types 2 and 1 give 1/2/2/1, and the
  // whole text is 9,34,76,1,1/2/2/1,,,,,,,,false. The empty options hold the places up to the
  // thirteenth, so none may be dropped.
  for (size_t i = 0; i < AKinds.size(); ++i)
    pairs += (i ? u"/" : u"") + IntToStr(static_cast<int>(i + 1)) + u"/" + IntToStr(AKinds[i].ImportType);
  return u"9,34,76,1," + pairs + u",,,,,,,,false";
}

void RunOpenOffice(const TZvAuto& manager, const TZvAuto& desktop, TStrings* AIDs,
                   const std::vector<TColumnKind>& AKinds, const UnicodeString& AFile) {
  Variant props = VarArrayCreate(0, 2, varVariant);
  // Named outright, as the file has an xls name but holds TAB separated text.
  props.SetElement(0, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"FilterName", u"Text - txt - csv (StarCalc)"));
  props.SetElement(1, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"FilterOptions", OpenOfficeFilterOptions(AKinds)));
  props.SetElement(2, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"Hidden", true));
  const TZvAuto doc =
      desktop.Call(u"loadComponentFromURL", {ZvFileURLFromPath(AbsolutePath(AFile)), u"_blank", 0, props});
  auto column = [&](int i) {
    // The first sheet, with its columns counted from 0, unlike in RunExcel.
    return doc.Call(u"getSheets").Call(u"getByIndex", {0}).Call(u"getColumns").Call(u"getByIndex", {i});
  };
  const int n = AIDs->Count();
  for (int i = 0; i < n; ++i)
    if (AKinds[i].HasFormat)
      column(i).Call(u"setPropertyValue",
                     {u"NumberFormat", TZvDBGrid::iGetOONumberFormatId(manager.AsVariant(), doc.AsVariant(), AKinds[i].Format)});
  for (int i = 0; i < n; ++i) column(i).Call(u"setPropertyValue", {u"OptimalWidth", true});
  doc.Call(u"getCurrentController").Call(u"getFrame").Call(u"getContainerWindow").Call(u"setVisible", {true});
}

}  // namespace

UnicodeString TZvDBGrid::iConvertDisplayFormatToExcelFormat(const UnicodeString& AFormat) {
  // The result has a space between thousands and a comma before the decimals: #,##0.00 becomes #
  // ##0,00, and 0.0%;-0.0% becomes 0,0%. Only the section before the first semicolon counts, and
  // of the decimals only the zeros: 0.## gives a plain 0. An empty format gives @, the text
  // format.
  if (AFormat.empty()) return u"@";
  const size_t semi = AFormat.find(u';');
  const UnicodeString part = semi == UnicodeString::npos ? AFormat : AFormat.substr(0, semi);
  UnicodeString r = part.find(u',') != UnicodeString::npos ? u"# ##0" : u"0";
  const size_t dot = part.find(u'.');
  if (dot != UnicodeString::npos) {
    int zeros = 0;
    for (size_t i = dot + 1; i < part.size(); ++i)
      if (part[i] == u'0') ++zeros;
    if (zeros > 0) r += u"," + UnicodeString(static_cast<size_t>(zeros), u'0');
  }
  // The cell holds "12,50%", which the import reads as 0,125: only a
  // percent format shows it as the grid does, not 0,13.
  if (part.find(u'%') != UnicodeString::npos) r += u"%";
  return r;
}

Variant TZvDBGrid::iCreateOOValue(const Variant& AOOApp, const UnicodeString& AName, const Variant& AValue) {
  const TZvAuto value = TZvAuto(AOOApp).Call(u"Bridge_GetStruct", {u"com.sun.star.beans.PropertyValue"});
  value.Set(u"Name", AName);
  value.Set(u"Value", AValue);
  return value.AsVariant();
}

Variant TZvDBGrid::iGetOONumberFormatId(const Variant& AServiceManager, const Variant& AOODoc,
                                        const UnicodeString& ANumberFormat) {
  const TZvAuto locale = TZvAuto(AServiceManager).Call(u"Bridge_GetStruct", {u"com.sun.star.lang.Locale"});
  locale.Set(u"Language", u"");
  locale.Set(u"Country", u"");
  const TZvAuto formats = TZvAuto(AOODoc).Get(u"NumberFormats");
  // -1 is the answer for a format the document does not have yet, and also the default for an
  // answer that is no number; both lead to addNew. When that throws or gives no number, key 4 is
  // used, so a format the application rejects does not end the export.
  int key = IntegerOr(formats.Call(u"queryKey", {ANumberFormat, locale.AsVariant(), true}).AsVariant(), -1);
  if (key == -1) {
    try {
      key = IntegerOr(formats.Call(u"addNew", {ANumberFormat, locale.AsVariant()}).AsVariant(), 4);
    } catch (const std::exception&) {
      key = 4;
    }
  }
  return Variant(static_cast<int32_t>(key));
}

bool TZvDBGrid::WinActivate(const UnicodeString& AWinTitle) {
  for (HWND h : ZvTopLevelWindows()) {
    // The whole title must match, and the first window that has it wins.
    if (GetWindowTextW(h) != AWinTitle) continue;
    auto* form = dynamic_cast<TCustomForm*>(TWinControl::FindControl(h));
    if (form && form->WindowState() == wsMinimized) {
      form->SetWindowState(wsNormal);
    } else {
      SetActiveWindow(h);
    }
    return true;
  }
  return false;
}

void TZvDBGrid::SaveTextToFile(const UnicodeString& AFileName, const UnicodeString& AText, int ACodePage) {
  std::unique_ptr<TEncoding> encoding = ZRLEncoding::NewEncoding(ACodePage);
  // The encoding's preamble goes in front of the text, so that a reader can tell the encoding from
  // the first bytes; an empty preamble adds nothing.
  TBytes bytes = encoding->Preamble();
  const TBytes text = encoding->GetBytes(AText);
  bytes.insert(bytes.end(), text.begin(), text.end());
  // The file is there whole or not at all, and only its owner may read it.
  TWholeFileStream::WriteFile(AFileName, bytes, 0600);
}

void TZvDBGrid::ExportToSpreadsheet(TStrings* AIdentificators, const IRef<IZvTempFile>& AFile, TDataSet* ADataSet,
                                    const TZvMultiLineRegister& ARegister) {
  // 1 asks for Excel, 2 for OpenOffice. A missing switch or one that is no number gives 0: Excel
  // if its class exists, else OpenOffice.
  const int choice = StrToIntDef(ZvGetCmdLineSwitchValue(SZvExportSwitch), 0);
  std::vector<TColumnKind> kinds;
  // One entry per identificator in the same order; RunExcel and RunOpenOffice index the two lists
  // together.
  for (int i = 0; i < AIdentificators->Count(); ++i) kinds.push_back(KindOf(this, AIdentificators->Strings(i), ADataSet));
  const UnicodeString file = AFile->GetPath();
  bool used = false;
  // A choice of 1 skips the test for the class, so a missing Excel shows the start error instead
  // of being passed over silently.
  const bool tryExcel = choice == 1 || (choice == 0 && ZvAutomationClassExists(kExcel));
  if (tryExcel) {
    TStepWait wait(u"Excel", SZvExcelSearchText);
    TZvAuto app;
    bool started = true;
    // Only the start is caught here. A failure inside RunExcel goes on to the caller, so
    // OpenOffice is not tried after it.
    try {
      app = TZvAuto(ZvCreateAutomationObject(kExcel));
    } catch (const std::exception&) {
      started = false;
    }
    if (!started) {
      ErrorBox(this, SZvExcelStartFailed);
    } else {
      ZvWaitWinChangeText(SZvSpreadsheetPrepareText);
      used = true;
      RunExcel(this, app, AIdentificators, kinds, file, ARegister);
    }
  }
  // Reached also when Excel failed to start, even with choice 1, but then only if the OpenOffice
  // class exists.
  const bool tryOpenOffice = !used && (choice == 2 || ZvAutomationClassExists(kOpenOffice));
  if (tryOpenOffice) {
    TStepWait wait(u"OpenOffice", SZvOpenOfficeSearchText);
    TZvAuto manager, desktop;
    bool started = true;
    try {
      manager = TZvAuto(ZvCreateAutomationObject(kOpenOffice));
      desktop = manager.Call(u"CreateInstance", {u"com.sun.star.frame.Desktop"});
    } catch (const std::exception&) {
      started = false;
    }
    if (!started) {
      ErrorBox(this, SZvOpenOfficeStartFailed);
    } else {
      ZvWaitWinChangeText(SZvSpreadsheetPrepareText);
      used = true;
      RunOpenOffice(manager, desktop, AIdentificators, kinds, file);
    }
  }
  if (!used) ErrorBox(this, SZvNoSpreadsheet);
}

void TZvDBGrid::ExportData(bool AWithQuestion, int ALimit) {
  TProfilerScope scope(this, u"ExportData");
  TStringList ids;
  if (IsDataSetSequenced()) {
    ExportDataSequenced(&ids, AWithQuestion, ALimit);
  } else {
    ExportDataNotSequenced(&ids, AWithQuestion, ALimit);
  }
}

void TZvDBGrid::ExportDataSequenced(TStrings* AList, bool AWithQuestion, int ALimit) {
  ExportWalk(AList, true, AWithQuestion, ALimit);
}

void TZvDBGrid::ExportDataNotSequenced(TStrings* AList, bool AWithQuestion, int ALimit) {
  TProfilerScope scope(this, u"ExportDataNotSequenced");
  ExportWalk(AList, false, AWithQuestion, ALimit);
}

void TZvDBGrid::ExportWalk(TStrings* AList, bool ASequenced, bool AWithQuestion, int ALimit) {
  TDataSet* ds = LinkedDataSet();
  // A closed data set has no rows to export.
  if (!ds || !ds->Active()) return;
  // Decides the way of the whole walk: when set, the rows go by identifiers in AList; when null,
  // by bookmarks.
  auto* data = IsDataDataSetDriven() ? dynamic_cast<TZvDataDataSet*>(ds) : nullptr;
  if (data && !AList) return;  // the identifiers need a list
  // Taken before the grid is detached; the last stages ask it whether marks are to be set again.
  const bool markedBefore = SelectedRows()->Count() > 0;
  if (!AskBeforeCopy(AWithQuestion, ALimit)) return;
  const int recNo = ASequenced ? ds->RecNo() : 0;
  const TBookmark kept = ASequenced ? TBookmark() : ds->Bookmark();
  const int leftCol = LeftCol();
  BeginUpdate();
  TZvMultiLineRegister multiLine = CFxCollectionsFactory<TPair<UnicodeString, TPoint>>::NewList();
  int row = 2;
  TDataSource* source = DataSource();
  TDataSetNotifyEvent afterScroll = ds->AfterScroll;
  std::unique_ptr<TStringList> ids = std::make_unique<TStringList>();
  IRef<IZvBookmarkList> bookmarks;
  std::exception_ptr failure;
  bool waiting = false;
  try {
    // Suspended already while the marks are put in data order, which may
    // walk the data set.
    ds->AfterScroll = nullptr;
    // The rows: identifiers of a framework data set, else bookmarks; both
    // in data order.
    if (data) {
      FillSortedStringsFromSelectedRows(AList);
    } else {
      bookmarks = SortedMarkedBookmarks();
    }
    const int count = data ? AList->Count() : bookmarks->GetCount();
    PrepareColumnEvaluation();
    SetDataSource(nullptr);
    // Fills ids with one entry per cell, which BuildRowLine and KindOf then follow, so it must
    // come before the first row.
    UnicodeString text = BuildHeadingLine(ids.get(), ds) + u"\r\n";
    ZvWaitWinStartProgress(u"", SZvExportWaitText, count, 0);
    waiting = true;
    // Only a framework data set that is not sequenced is narrowed, and only if it offers the
    // interface; else its rows are sought one by one.
    auto* restriction = (data && !ASequenced) ? SupportsPtr<IZvAllowedIDsRestriction>(ds) : nullptr;
    if (restriction) {
      // The data set narrowed to the identifiers and walked once.
      IRef<IZvKeptDataParams> before = restriction->GetDataParamsKeeper()->KeepDataParams();
      TZvParameters params;
      params.GetOrCreateParam(dtObject, SZvAllowedStringsParam)->SetAsObject(AList);
      data->SetDataParams(&params);
      std::exception_ptr walkFailure;
      try {
        for (ds->First(); !ds->Eof(); ds->Next()) {
          text += BuildRowLine(ids.get(), ds, multiLine, row) + u"\r\n";
          ZvWaitWinStepIt();
        }
      } catch (...) {
        walkFailure = std::current_exception();
      }
      // The old parameters come back even after a failed walk, while params still exists.
      // RunStages runs the second stage whatever the first does and throws the first failure
      // again, which the outer catch takes.
      RunStages(walkFailure, {[&] { data->SetDataParams(before->GetDataParams()); },
                              [&] {
                                if (data->Collection()) data->Collection()->SortedSoftly();
                              }});
    } else if (data) {
      bool found = false;
      for (int i = 0; i < AList->Count(); ++i) {
        // After a hit the next row is tried first, so neighbouring rows cost one step each; after
        // a miss the next identifier is sought straight away. Rows that are not found are left out
        // of the text.
        found = MoveToID(data, AList->Strings(i), found);
        if (found) text += BuildRowLine(ids.get(), ds, multiLine, row) + u"\r\n";
        ZvWaitWinStepIt();
      }
    } else if (bookmarks->GetCount() == 0) {
      // No bookmarks means the current row, if there is one.
      if (!ds->IsEmpty()) text += BuildRowLine(ids.get(), ds, multiLine, row) + u"\r\n";
    } else {
      bool found = false;
      for (int i = 0; i < bookmarks->GetCount();) {
        const TBookmark b = bookmarks->GetItem(i);
        found = MoveToRow(ds, b, found);
        if (found) {
          text += BuildRowLine(ids.get(), ds, multiLine, row) + u"\r\n";
          ++i;
        } else {
          // The index stays, as the next bookmark moves into this place. Deleted here, the
          // vanished row is also not marked again at the end.
          bookmarks->Delete(i);
        }
        ZvWaitWinStepIt();
      }
    }
    // Cleared before the stop, so that the last stages do not stop the window a second time.
    waiting = false;
    ZvWaitWinStop(100);
    // Removed when the reference goes, on every way out.
    IRef<IZvTempFile> file = CFxTempFile::NewWithExt(u"xls");
    SaveTextToFile(file->GetPath(), text, 65001);
    ExportToSpreadsheet(ids.get(), file, ds, multiLine);
  } catch (...) {
    // Kept, not passed on yet: the grid and the data set are restored first, and RunStages throws
    // it again at the end.
    failure = std::current_exception();
  }
  // Each stage runs even if one before it fails. AfterScroll returns ahead of the position, so its
  // handler can hear of the final move but not of those during the walk.
  RunStages(failure, {[&] {
                        if (waiting) ZvWaitWinStop(100);
                      },
                      [&] { ids.reset(); }, [&] { ds->AfterScroll = afterScroll; },
                      // The position first, while the grid is still detached: a move
                      // seen by the grid would make it check every mark again.
                      [&] {
                        if (ASequenced) {
                          if (ds->RecNo() != recNo) ds->SetRecNo(recNo);
                        } else if (!kept.Empty() && ds->BookmarkValid(kept)) {
                          ds->GotoBookmark(kept);
                        }
                      },
                      [&] { SetDataSource(source); },
                      [&] {
                        if (!markedBefore) return;
                        if (data) {
                          MarkAgainByIDs(AList);
                        } else if (!bookmarks) {
                          // There is no list if the failure came before it was built.
                          return;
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
