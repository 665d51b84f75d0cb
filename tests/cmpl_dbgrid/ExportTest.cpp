// The export to spreadsheets: the number-format conversion, the export
// file, the choice of the application, the calls made to each (through
// recording providers), the restoring of the data set, the restriction to
// allowed identifiers; and the automation seam itself with its live
// provider over a stand-in office program.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "CopyFixture.h"
#include "aRunConsts.h"
#include "iZvAllowedIDsRestriction.h"
#include "uComObj.h"
#include "uParams.h"
#include "uZvAutomation.h"
#include "uZvLabel.h"
#include "uZvPanel.h"

namespace {

// Program IDs that serve both as keys for registering a provider and as the names the export looks
// up. The tests register and drop providers under the same two constants, so a typo in one place
// cannot leave a provider behind.
constexpr const char16_t* kExcel = u"Excel.Application";
constexpr const char16_t* kOffice = u"com.sun.star.ServiceManager";

// Opened in binary so that CR LF pairs and the three BOM bytes compare exactly. A file that cannot
// be opened gives an empty string and no error, which the waiting loops further down rely on.
std::string ReadFile(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Exists(const std::string& APath) {
  struct stat st {};
  return stat(APath.c_str(), &st) == 0;
}

// Keeps just the nine permission bits, so the result compares with an octal literal such as 0600.
// A missing file gives -1, which no real mode can equal.
int Mode(const std::string& APath) {
  struct stat st {};
  return stat(APath.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}

// The calls and writes of a recording (reads left out).
std::vector<std::string> Calls(const IRef<TZvAutomationRecording>& ARecording) {
  std::vector<std::string> r;
  // The recording puts "? " before a property read. Searching backwards from position 0 can match
  // nowhere but at the start of the line, so a write or call that carries "? " inside an argument
  // is kept.
  for (const UnicodeString& l : ARecording->Log())
    if (l.rfind(u"? ", 0) != 0) r.push_back(StringToUTF8(l));
  return r;
}

// Replaces the command line of the test process for each test, so an export switch cannot leak in
// from outside or from an earlier test. Tests pick the applications with Register, pick the switch
// with Switch, and read the exported file through CatchFile.
class ZvDBGridExportTest : public ZvDBGridCopyTest {
 protected:
  void SetUp() override {
    ZvDBGridCopyTest::SetUp();
    ZvSetCmdLineParams({u"olvar"});
  }
  void TearDown() override {
    // Providers are registered process-wide, not per fixture, so they are dropped here even when a
    // test ended early on a failed assertion. The base fixture goes down last because its grid and
    // data set were set up first.
    ZvUnregisterAutomationProvider(kExcel);
    ZvUnregisterAutomationProvider(kOffice);
    ZvSetCmdLineParams({});
    ZvDBGridCopyTest::TearDown();
  }
  // Registers the applications asked for (the other one goes).
  void Register(bool AExcel, bool AOffice) {
    // Both references are cleared first, so an application that was not asked for is null
    // afterwards. The table test depends on this when it checks the pointer before reading the
    // log.
    Excel = Office = nullptr;
    ZvUnregisterAutomationProvider(kExcel);
    ZvUnregisterAutomationProvider(kOffice);
    if (AExcel) Excel = ZvRegisterRecordingProvider(kExcel);
    if (AOffice) Office = ZvRegisterRecordingProvider(kOffice);
  }
  // A null value leaves the switch out altogether, which is a different case from a switch with a
  // value. The first entry stays the same in both forms, so the switch is always the second one.
  void Switch(const char16_t* AValue) {
    if (AValue) {
      ZvSetCmdLineParams({u"olvar", u"/ExportDataToOffice=" + UnicodeString(AValue)});
    } else {
      ZvSetCmdLineParams({u"olvar"});
    }
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> r;
    for (auto& b : ZvHeadlessDialogs().Boxes()) r.push_back(StringToUTF8(b.Info.Text));
    return r;
  }
  // Kinds: a string, a memo, a date and time, a formatted float and an
  // integer without a format.
  TCopyGrid* ExportGrid() {
    TCopyGrid* g = KindsGrid();
    // The memo has a line break, so it must come back as a separate cell write. 45000.25 is a date
    // with a quarter of a day, 6:00. The columns chosen next fix the positions the tests expect:
    // Name 1, Memo 2, Stamp 3, Amount 4, Count 5.
    fKinds->Row(u"x", u"a\r\nb", 45000.25, 45000, 1234.5, 3);
    UseColumns(g, {u"Name", u"Memo", u"Stamp", u"Amount", u"Count"});
    fKinds->First();
    return g;
  }
  // The export file as the application found it at the import call.
  void CatchFile(const IRef<TZvAutomationRecording>& ARecording) {
    // The export removes its file before it returns, so the content and mode have to be read
    // inside the call that hands the file over. Excel gets the path behind the five characters
    // "TEXT;", hence substr(5); OpenOffice gets a file URL, which is turned back into a path.
    ARecording->OnCall = [this](const UnicodeString& AMethod, const TZvAutoArgs& AArgs) {
      UnicodeString path;
      if (AMethod == u"ActiveSheet.QueryTables.Add") path = AArgs[0].AsString().substr(5);
      if (AMethod == u"CreateInstance().loadComponentFromURL") path = ZvPathFromFileURL(AArgs[0].AsString());
      // Other calls leave the path empty. Returning here keeps what the import call captured from
      // being overwritten by the calls that follow it.
      if (path.empty()) return;
      FilePath = StringToUTF8(path);
      FileBytes = ReadFile(FilePath);
      FileMode = Mode(FilePath);
    };
  }
  IRef<TZvAutomationRecording> Excel, Office;
  std::string FilePath, FileBytes;
  int FileMode = -1;
};

TEST(ZvDBGridExportFormats, DisplayFormatsConvertToTheSpreadsheetsFormat) {
  // The thousands comma becomes a blank and the decimal point a comma. Optional decimals are
  // dropped ("0.##" gives "0"), and so are a second section after the semicolon and literal text
  // such as the currency. The percent sign survives, without the blank before it: "#,##0.0
  // %;-#,##0.0 %" gives "# ##0,0%". An empty format gives "@".
  const std::pair<const char16_t*, const char*> cases[] = {
      {u"#,##0.00", "# ##0,00"}, {u"0.000", "0,000"}, {u"#,##0", "# ##0"},
      {u"0.##", "0"},           {u"", "@"},          {u"#,##0.00;-#,##0.00", "# ##0,00"},
      {u"0", "0"},              {u"#,##0.0 Kč", "# ##0,0"}, {u"0.00%", "0,00%"},
      {u"#,##0.0 %;-#,##0.0 %", "# ##0,0%"},
  };
  for (auto& [in, out] : cases)
    EXPECT_EQ(StringToUTF8(TZvDBGrid::iConvertDisplayFormatToExcelFormat(in)), out) << StringToUTF8(in);
}

TEST(ZvDBGridExportFile, TheTextIsWrittenWholeWithItsPreambleForTheOwnerOnly) {
  const std::string dir = "/tmp/olvar-export-test-" + std::to_string(getpid());
  mkdir(dir.c_str(), 0700);
  const std::string file = dir + "/a.xls";
  {
    // The old content is longer than the new, so an overwrite that did not cut the file would
    // leave a visible tail. The stream closes at the end of the block, before the mode is changed
    // and the file written again.
    std::ofstream old(file);
    old << "old content that is longer";
  }
  // The existing file starts out readable by others, so the 0600 expected below proves that the
  // mode is tightened on an overwrite too, not just on a new file.
  chmod(file.c_str(), 0644);
  TZvDBGrid::SaveTextToFile(UTF8ToString(file), u"Žluť\r\n", 65001);
  // Code page 65001 is UTF-8: the BOM EF BB BF comes first, then Ž as C5 BD and ť as C5 A5, with
  // the line break kept as CR LF.
  EXPECT_EQ(ReadFile(file), "\xEF\xBB\xBF\xC5\xBDlu\xC5\xA5\r\n");
  EXPECT_EQ(Mode(file), 0600);
  // A folder that does not exist: an error, and nothing is left behind.
  EXPECT_THROW(TZvDBGrid::SaveTextToFile(UTF8ToString(dir + "/none/b.xls"), u"x", 65001), Exception);
  EXPECT_FALSE(Exists(dir + "/none/b.xls.part"));
  unlink(file.c_str());
  rmdir(dir.c_str());
}

TEST_F(ZvDBGridExportTest, TheFileHoldsTheGridTextWithMultiLineValuesRegisteredAndGoesAway) {
  TZvDBGrid* g = ExportGrid();
  UseColumns(g, {u"Name", u"Memo", u"Amount"});
  Register(true, false);
  CatchFile(Excel);
  g->ExportData(false, 0);
  // String and memo values are quoted and the headings and numbers are not. The CR LF in the memo
  // becomes a single blank, and the amount 1234.5 is written with its two decimals and a decimal
  // comma.
  EXPECT_EQ(FileBytes, "\xEF\xBB\xBFName\tMemo\tAmount\r\n\"x\"\t\"a b\"\t1234,50\r\n");
  EXPECT_EQ(FileMode, 0600);
  EXPECT_FALSE(FilePath.empty());
  EXPECT_FALSE(Exists(FilePath)) << "removed when the export returns";
  const auto calls = Calls(Excel);
  // The heading takes sheet row 1, so the first data row is row 2; Memo is the second exported
  // column. The value written there still has its original CR LF.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ActiveSheet.Cells(2, 2).Value := \"a\r\nb\""), calls.end());
  // A failing call reaches the caller; the file goes all the same and the
  // grid is itself again.
  Excel->Fail(u"Refresh()", u"import failed");
  // Cleared so that the check after the failing export proves a second file was written, and not
  // that the path of the first export is still remembered.
  FilePath.clear();
  EXPECT_THROW(g->ExportData(false, 0), EOleSysError);
  ASSERT_FALSE(FilePath.empty());
  EXPECT_FALSE(Exists(FilePath));
  // The grid is detached from its source while the rows are walked. After an exception the same
  // source must be attached again and the update lock back at zero, or the grid would stay blank
  // or frozen.
  EXPECT_EQ(g->DataSource(), fSources.back().get());
  EXPECT_EQ(g->UpdateLock(), 0);
  EXPECT_TRUE(WaitStopped());
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// The spreadsheet imports the file line by line and ends a line at any
// line break, a lone LF or CR as well as CR LF: every value with a break
// is written on its row with blanks and put into its cell afterwards, so
// each row keeps all its cells.
TEST_F(ZvDBGridExportTest, AValueWithAnyLineBreakStaysInItsRowAndCellAfterTheImport) {
  TZvDBGrid* g = KindsGrid();
  fKinds->Row(u"Novák\nsyn", u"řádek 1\r\nřádek 2", 1, 1, 1, 1);
  fKinds->Row(u"Žluťoučký kůň", u"web\nform\rmac\r\n", 2, 2, 2, 2);
  UseColumns(g, {u"Name", u"Memo", u"Count"});
  fKinds->First();
  // Both rows have to be marked, because an export without marks writes just the current row.
  g->SelectAll();
  Register(true, false);
  CatchFile(Excel);
  g->ExportData(false, 0);
  ASSERT_EQ(FileBytes.substr(0, 3), "\xEF\xBB\xBF");
  std::vector<std::string> lines;
  std::string line;
  const std::string text = FileBytes.substr(3);
  // Splits the text the way the import does: a lone CR or LF ends a line, and CR LF counts as one
  // break because the LF is skipped. A break left inside a value would therefore show up as an
  // extra line.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') {
      line += text[i];
      continue;
    }
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(line);
    line.clear();
  }
  // Nothing is left over when the last row ends with a line break as well.
  EXPECT_TRUE(line.empty());
  // Each break becomes one blank: "web\nform\rmac\r\n" has three, a LF, a CR and a CR LF, and
  // gives "web form mac " with a blank at the end.
  EXPECT_EQ(lines, (std::vector<std::string>{"Name\tMemo\tCount", "\"Novák syn\"\t\"řádek 1 řádek 2\"\t1",
                                             "\"Žluťoučký kůň\"\t\"web form mac \"\t2"}));
  std::vector<std::string> cells;
  for (const std::string& c : Calls(Excel))
    if (c.rfind("ActiveSheet.Cells(", 0) == 0) cells.push_back(c);
  // Three of the six values contain a break, and just those are written again. The second data row
  // is sheet row 3, because the heading comes first. Count has no break and gets no write.
  EXPECT_EQ(cells, (std::vector<std::string>{"ActiveSheet.Cells(2, 1).Value := \"Novák\nsyn\"",
                                             "ActiveSheet.Cells(2, 2).Value := \"řádek 1\r\nřádek 2\"",
                                             "ActiveSheet.Cells(3, 2).Value := \"web\nform\rmac\r\n\""}));
}

// A grid over a closed data set has no rows to hand over: its copies and
// its export do nothing, instead of failing with the data set's error.
TEST_F(ZvDBGridExportTest, AClosedDataSetIsNeitherCopiedNorExported) {
  TCopyGrid* g = NarrowTableGrid(3);
  fTable->Close();
  ZvPump();
  Register(true, true);
  // Known text is put on the clipboard beforehand, so the check below can tell an untouched
  // clipboard from one that was emptied or overwritten.
  Clipboard()->SetAsText(u"před");
  EXPECT_NO_THROW(g->SaveDataToClipboard2(false, 0));
  EXPECT_NO_THROW(g->ExportData(false, 0));
  EXPECT_EQ(Clip(), "před");
  // Both applications are registered, so an empty log means the export stopped before it started
  // one, not that none was available.
  EXPECT_TRUE(Excel->Log().empty());
  EXPECT_TRUE(Office->Log().empty());
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
  EXPECT_EQ(g->DataSource(), fSources.back().get());
  EXPECT_EQ(g->UpdateLock(), 0);
}

TEST_F(ZvDBGridExportTest, TheSwitchAndTheRegisteredClassesChooseTheApplication) {
  const std::string excelFailed = "Nepodařilo se spustit aplikaci MS-Excel.";
  const std::string officeFailed = "Nepodařilo se spustit aplikaci OpenOffice.";
  const std::string none = "Nebyl nalezen žádný tabulkový procesor.";
  // Each case gives the switch, the applications registered, the one expected to be used and the
  // boxes shown. With "1" and no Excel, a failure box appears and OpenOffice is tried next. With
  // "2" and no OpenOffice there is no such turn to Excel: two boxes and no export. A value that is
  // no number acts like no switch, while "7" ends at OpenOffice without a box.
  struct {
    const char16_t* Switch;
    bool Excel, Office;
    bool ExcelUsed, OfficeUsed;
    std::vector<std::string> Boxes;
  } cases[] = {
      {nullptr, false, true, false, true, {}},
      {nullptr, true, true, true, false, {}},
      {nullptr, false, false, false, false, {none}},
      {u"1", false, true, false, true, {excelFailed}},
      {u"1", false, false, false, false, {excelFailed, none}},
      {u"2", true, true, false, true, {}},
      {u"2", true, false, false, false, {officeFailed, none}},
      {u"abc", true, true, true, false, {}},
      {u"7", true, true, false, true, {}},
  };
  TZvDBGrid* g = NewGrid(2);
  for (auto& c : cases) {
    const std::string what = StringToUTF8(c.Switch ? UnicodeString(c.Switch) : u"(none)") +
                             (c.Excel ? " Excel" : "") + (c.Office ? " OpenOffice" : "");
    Switch(c.Switch);
    Register(c.Excel, c.Office);
    // Without the reset the boxes of earlier cases would pile up and the comparison would fail
    // from the second failing case on.
    ZvHeadlessDialogs().Reset();
    g->ExportData(false, 0);
    EXPECT_EQ(BoxTexts(), c.Boxes) << what;
    for (auto& b : ZvHeadlessDialogs().Boxes()) EXPECT_EQ(StringToUTF8(b.Info.Caption), "Chyba") << what;
    EXPECT_EQ(Excel && !Excel->Log().empty(), c.ExcelUsed) << what;
    EXPECT_EQ(Office && !Office->Log().empty(), c.OfficeUsed) << what;
  }
}

TEST_F(ZvDBGridExportTest, ExcelIsDrivenInItsOrder) {
  TZvDBGrid* g = ExportGrid();
  Register(true, false);
  // The plain name answers for any column, and the entry for column 4 takes precedence there. With
  // 40 and 130 the log shows one width being set, column 4 brought down to 100, while the narrower
  // columns are left alone.
  Excel->Answer(u"ColumnWidth", 40);
  Excel->Answer(u"Columns(4).ColumnWidth", 130);
  // The recorded application reports the same title as the form created below, which stands for
  // its window. The export finds that window by its exact title.
  Excel->Answer(u"Caption", u"Sešit1 - Excel");
  CatchFile(Excel);
  auto* window = new TForm(fForm.get());
  window->SetCaption(u"Sešit1 - Excel");
  window->Show();
  // Shown last, so the grid's own form is in front when the export starts. The check of the active
  // window would prove nothing if the other form were active already.
  fForm->Show();
  g->ExportData(false, 0);
  const std::string q = "ActiveSheet.QueryTables.Add().";
  // The order matters: the application is hidden first and shown at the very end, and the
  // multi-line cell is written after Refresh, which would otherwise import over it. The string and
  // memo columns get data type 2, the others 1. Number formats go to columns 1, 4 and 5; the memo
  // and the date get none.
  EXPECT_EQ(Calls(Excel), (std::vector<std::string>{
                              "Visible := False",
                              "Workbooks.Add()",
                              "ActiveSheet.QueryTables.Add(\"TEXT;" + FilePath + "\", <ActiveSheet.Cells(1, 1)>)",
                              q + "Name := \"Seznam\"",
                              q + "SaveData := True",
                              q + "AdjustColumnWidth := True",
                              q + "TextFilePlatform := 65001",
                              q + "TextFileStartRow := 1",
                              q + "TextFileTabDelimiter := True",
                              q + "TextFileSemicolonDelimiter := False",
                              q + "TextFileCommaDelimiter := False",
                              q + "TextFileSpaceDelimiter := False",
                              q + "TextFileColumnDataTypes := [2, 2, 1, 1, 1]",
                              q + "TextFileTrailingMinusNumbers := True",
                              q + "Refresh()",
                              "Columns(1).NumberFormat := \"@\"",
                              "Columns(4).NumberFormat := \"# ##0,00\"",
                              "Columns(5).NumberFormat := \"@\"",
                              "ActiveSheet.Cells(2, 2).Value := \"a\r\nb\"",
                              "Cells.EntireColumn.AutoFit()",
                              "Columns(4).ColumnWidth := 100",
                              "Visible := True",
                          }));
  EXPECT_EQ(GetActiveWindow(), window->Handle()) << "the application's window comes to the front";
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

// The sheet reads the cell "12,50%" as 0,125: the column's format keeps
// the percent, so that it shows 12,50% as the grid does (0,13 without it).
// A 64-bit integer reaches the file with all its digits.
TEST_F(ZvDBGridExportTest, APercentColumnShowsItsPercentsAndLongIntegersKeepTheirDigits) {
  TRxMemoryData t(nullptr);
  t.FieldDefs().Add(u"Ratio", ftFloat);
  t.FieldDefs().Add(u"Big", ftLargeint);
  t.Open();
  static_cast<TNumericField*>(t.FieldByName(u"Ratio"))->SetDisplayFormat(u"0.00%");
  t.Append();
  // The percent format adds the sign without multiplying, so 12.5 shows as 12,50%.
  t.FieldByName(u"Ratio")->SetAsFloat(12.5);
  // Above 2 to the power of 53, where a double no longer holds every integer. A conversion through
  // floating point on the way to the file would change the last digits.
  t.FieldByName(u"Big")->SetAsLargeInt(1234567890123456789);
  t.Post();
  TZvDBGrid* g = GridOver(&t);
  Register(true, false);
  CatchFile(Excel);
  g->ExportData(false, 0);
  EXPECT_EQ(FileBytes, "\xEF\xBB\xBFRatio\tBig\r\n12,50%\t1234567890123456789\r\n");
  std::vector<std::string> formats;
  for (const std::string& c : Calls(Excel))
    if (c.find("NumberFormat") != std::string::npos) formats.push_back(c);
  EXPECT_EQ(formats, (std::vector<std::string>{"Columns(1).NumberFormat := \"0,00%\"",
                                               "Columns(2).NumberFormat := \"@\""}));
  // The grid and its source refer to the local table, which is destroyed at the end of this
  // function, before TearDown runs. They have to go first.
  fForm.reset();
  fSources.clear();
}

TEST_F(ZvDBGridExportTest, OpenOfficeGetsTheFilterTheFileURLAndTheColumnFormats) {
  // A temporary folder with a blank in its name.
  const std::string tmp = "/tmp/olvar export " + std::to_string(getpid());
  mkdir(tmp.c_str(), 0700);
  const char* oldTmp = std::getenv("TMPDIR");
  // The value is copied because a later setenv may invalidate the pointer getenv returned. The
  // pointer itself is used afterwards just to tell a variable that was not set from one that was
  // empty.
  const std::string keepTmp = oldTmp ? oldTmp : "";
  setenv("TMPDIR", tmp.c_str(), 1);
  TZvDBGrid* g = ExportGrid();
  Register(false, true);
  // The answer -1 means the format has no key yet, so the export goes on to addNew and must use
  // the 77 it returns.
  Office->Answer(u"queryKey()", -1);
  Office->Answer(u"addNew()", 77);
  CatchFile(Office);
  g->ExportData(false, 0);
  const auto calls = Calls(Office);
  const std::string load = "CreateInstance().loadComponentFromURL(";
  std::string loadCall;
  for (const std::string& c : calls)
    if (loadCall.empty() && c.rfind(load, 0) == 0) loadCall = c;
  ASSERT_FALSE(loadCall.empty());
  // The blank in the folder name must arrive as %20. The filter options checked next carry the
  // column types as pairs, 1/2/2/2/3/1/4/1/5/1: columns 1 and 2 get type 2, the rest type 1, as in
  // the list Excel receives.
  EXPECT_NE(loadCall.find("\"file:///tmp/olvar%20export%20"), std::string::npos) << loadCall;
  EXPECT_NE(loadCall.find(
                "\"_blank\", 0, [{Name=\"FilterName\", Value=\"Text - txt - csv (StarCalc)\"}, "
                "{Name=\"FilterOptions\", Value=\"9,34,76,1,1/2/2/2/3/1/4/1/5/1,,,,,,,,false\"}, {Name=\"Hidden\", Value=True}])"),
            std::string::npos)
      << loadCall;
  EXPECT_EQ(FilePath.rfind(tmp, 0), 0u);
  std::vector<std::string> columns;
  // Cuts away the chain of objects before the last call, so the calls compare by method and
  // arguments. Which column a format went to is checked separately below.
  for (const std::string& c : calls)
    if (c.find("setPropertyValue(") != std::string::npos || c.find("setVisible(") != std::string::npos)
      columns.push_back(c.substr(c.rfind(").") + 2));
  // Three of the five columns get a number format, all five get their optimal width, and the
  // document is made visible last.
  const std::vector<std::string> expected{
      "setPropertyValue(\"NumberFormat\", 77)",   "setPropertyValue(\"NumberFormat\", 77)",
      "setPropertyValue(\"NumberFormat\", 77)",   "setPropertyValue(\"OptimalWidth\", True)",
      "setPropertyValue(\"OptimalWidth\", True)", "setPropertyValue(\"OptimalWidth\", True)",
      "setPropertyValue(\"OptimalWidth\", True)", "setPropertyValue(\"OptimalWidth\", True)",
      "setVisible(True)"};
  EXPECT_EQ(columns, expected);
  // Columns are counted from 0 here, so index 3 is Amount, the column Excel addresses as
  // Columns(4).
  EXPECT_NE(std::find(calls.begin(), calls.end(),
                      "CreateInstance().loadComponentFromURL().getSheets().getByIndex().getColumns().getByIndex(3)"),
            calls.end());
  for (const std::string& c : calls) EXPECT_EQ(c.find("Cells"), std::string::npos) << "no register: " << c;
  // A format the application refuses gets key 4.
  Office->Fail(u"addNew()", u"refused");
  // The log of the first export is dropped, so the count that follows covers the second one alone.
  // It expects 3, one for each column that got 77 before.
  Office->ClearLog();
  g->ExportData(false, 0);
  int fours = 0;
  for (const std::string& c : Calls(Office)) fours += c.find("setPropertyValue(\"NumberFormat\", 4)") != std::string::npos;
  EXPECT_EQ(fours, 3);
  if (oldTmp) {
    setenv("TMPDIR", keepTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  std::system(("rm -rf '" + tmp + "'").c_str());
}


TEST_F(ZvDBGridExportTest, TheWalkSuspendsAfterScrollAndTakesMarksInDataOrder) {
  TZvDBGrid* g = NewGrid(6);
  g->SetMultiSelect(true);
  Register(true, false);
  CatchFile(Excel);
  int scrolls = 0;
  // The export keeps this handler away while it walks the rows. The counter is read at the import
  // call, when the file is already written and the return to the row has not yet happened.
  fTable->AfterScroll = [&](TDataSet*) { ++scrolls; };
  int scrollsAtImport = -1;
  // The hook set by CatchFile is kept and called from the new one; replacing it outright would
  // leave FileBytes empty.
  auto catchFile = Excel->OnCall;
  Excel->OnCall = [&](const UnicodeString& AMethod, const TZvAutoArgs& AArgs) {
    catchFile(AMethod, AArgs);
    if (AMethod == u"ActiveSheet.QueryTables.Add") scrollsAtImport = scrolls;
  };
  auto* panel = new TZvInfoGridPanel(fForm.get());
  panel->SetParent(fForm.get());
  g->SetInfoGridPanel(panel);
  // Marked in the order 5, 2 while the file must list 2 before 5, so the order of marking cannot
  // pass for the order of the data.
  Mark(fTable.get(), {5, 2}, g);
  fTable->RecNoTo(3);
  // Marking and moving to row 3 have already fired the handler, so counting starts again just
  // before the export.
  scrolls = 0;
  g->ExportData(false, 0);
  EXPECT_EQ(scrollsAtImport, 0) << "not called during the walk";
  EXPECT_EQ(FileBytes, "\xEF\xBB\xBFID\tName\tAmount\r\n2\t\"row 2\"\t200\r\n5\t\"row 5\"\t500\r\n");
  EXPECT_EQ(fTable->RecNo(), 3);
  EXPECT_EQ(scrolls, 1) << "back for the return to the row";
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
  // Detached for the walk, the grid lost its marks and got them back; the
  // panel under it counts them again.
  ZvPump();
  EXPECT_EQ(StringToUTF8(panel->SelectedLabel()->Caption()), "2 ");
  EXPECT_TRUE(panel->SelectedPanel()->Visible());
  // Moves from row 3 to row 4. That makes row 4 the current one for the last export, which has no
  // marks to go by.
  fTable->Next();
  EXPECT_EQ(scrolls, 2) << "the handler is back";
  // No marks: the heading and the current row.
  g->UnselectAll();
  g->ExportData(false, 0);
  EXPECT_EQ(FileBytes, "\xEF\xBB\xBFID\tName\tAmount\r\n4\t\"row 4\"\t400\r\n");
}

// A data set that offers the allowed-identifiers restriction and records
// what it is given.
class TRestrictedItemsSet : public TOIDItemsSet,
                            public virtual IZvAllowedIDsRestriction,
                            public virtual IZvDataParamsKeeper,
                            public virtual IZvKeptDataParams {
 public:
  using TOIDItemsSet::TOIDItemsSet;
  // The data set plays the keeper and the kept parameters itself, so asking for either, and
  // handing the parameters back, ends up in this one object where it is recorded.
  IRef<IZvDataParamsKeeper> GetDataParamsKeeper() override { return IRef<IZvDataParamsKeeper>(this); }
  IRef<IZvKeptDataParams> KeepDataParams() override {
    ++Kept;
    return IRef<IZvKeptDataParams>(this);
  }
  TZvParameters* GetDataParams() override { return &Before; }
  // Records each parameter set as a short text. The set handed out by GetDataParams is recognised
  // by its address and noted as "before"; any other is noted by the name and type of its first
  // parameter, or as "empty". A run that restricts and then restores gives two entries, the second
  // being "before".
  void SetDataParams(TZvParameters* Value) override {
    TZvParameter* p = Value->Count() > 0 ? Value->GetParam(0) : nullptr;
    Given.push_back(Value == &Before ? "before"
                                     : p ? StringToUTF8(p->Name()) + ":" + std::to_string(static_cast<int>(p->GetDataType()))
                                         : "empty");
    if (p && p->GetDataType() == dtObject) Allowed = dynamic_cast<TStrings*>(p->GetAsObject());
    // Copied as text on each call, because the list belongs to the caller. The pointer from the
    // first call is still set when the old parameters come back, so the text compared in the test
    // is the list as it stood at the restore.
    if (Allowed) AllowedText = StringToUTF8(Allowed->Text());
    TOIDItemsSet::SetDataParams(Value);
  }
  TZvParameters Before;
  std::vector<std::string> Given;
  TStrings* Allowed = nullptr;
  std::string AllowedText;
  int Kept = 0, Firsts = 0;

 protected:
  // Counts how often the data set is positioned on its start, which shows whether the export made
  // one pass or started over.
  void InternalFirst() override {
    ++Firsts;
    TOIDItemsSet::InternalFirst();
  }
};

TEST_F(ZvDBGridExportTest, ARestrictedDataSetIsWalkedOnceFromFirstToEnd) {
  auto data = std::make_unique<TRestrictedItemsSet>(4);
  data->Open();
  TZvDBGrid* g = GridOver(data.get());
  Mark(data.get(), {3, 1}, g);
  // Leaves row 2 current, the position expected after the export. The counter is cleared further
  // down because this call counts as well.
  data->First();
  data->Next();
  Register(true, false);
  CatchFile(Excel);
  data->Firsts = 0;
  TStringList ids;
  // The list goes in empty and the export fills it with the IDs of the marked rows, in data order
  // although row 3 was marked before row 1. The data set must receive this very object, not a
  // copy.
  g->ExportDataNotSequenced(&ids, false, 0);
  EXPECT_EQ(data->Kept, 1);
  EXPECT_EQ(data->Given, (std::vector<std::string>{"_AllowedStrings:" + std::to_string(static_cast<int>(dtObject)), "before"}));
  EXPECT_EQ(data->Allowed, &ids);
  EXPECT_EQ(data->AllowedText, StringToUTF8(RowID(1) + u"\r\n" + RowID(3) + u"\r\n"));
  EXPECT_EQ(data->Firsts, 1);
  // This double does not narrow itself: every row of one pass.
  EXPECT_EQ(Lines(FileBytes.substr(3)).size(), 5u);
  EXPECT_EQ(data->RecNo(), 2);
  EXPECT_EQ(g->SelectedRows()->Count(), 2);
  // The form with its grid and then the sources go before the data set, which is a local and would
  // otherwise be destroyed while they still refer to it.
  fForm.reset();
  fSources.clear();
}

TEST_F(ZvDBGridExportTest, WinActivateFindsOnlyAWindowOfExactlyThatTitle) {
  auto* other = new TForm(fForm.get());
  other->SetCaption(u"Sešit1 - Excel");
  other->Show();
  // Minimised and behind the grid's form, so a successful call has to do both: restore the window
  // and bring it to the front.
  other->SetWindowState(wsMinimized);
  fForm->Show();
  // The beginning of a title is not enough; a match on part of it could raise a window of some
  // other program.
  EXPECT_FALSE(TZvDBGrid::WinActivate(u"Sešit1"));
  EXPECT_FALSE(TZvDBGrid::WinActivate(u"Microsoft Excel"));
  EXPECT_TRUE(TZvDBGrid::WinActivate(u"Sešit1 - Excel"));
  EXPECT_EQ(other->WindowState(), wsNormal) << "a minimised window is restored";
  EXPECT_TRUE(TZvDBGrid::WinActivate(u"Sešit1 - Excel"));
  EXPECT_EQ(GetActiveWindow(), other->Handle());
}

// ---------------------------------------------------------------------------
// The automation seam

TEST(ZvAutomation, ClassesAreFoundByProgramIDInTheComRegistry) {
  EXPECT_FALSE(ZvAutomationClassExists(u"Olvar.Test"));
  EXPECT_THROW(ZvCreateAutomationObject(u"Olvar.Test"), EOleSysError);
  IRef<TZvAutomationRecording> rec = ZvRegisterRecordingProvider(u"Olvar.Test");
  EXPECT_TRUE(ZvAutomationClassExists(u"Olvar.Test"));
  EXPECT_TRUE(ComRegistry().count(u"Olvar.Test\\Clsid"));
  // An answer is keyed by the member's name alone and so applies wherever in the object tree it is
  // read; here it is reached through Items(1).
  rec->Answer(u"Count", 3);
  TZvAuto obj(ZvCreateAutomationObject(u"Olvar.Test"));
  EXPECT_EQ(obj.Get(u"Items", {1}).Get(u"Count").AsVariant().AsInteger(), 3);
  obj.Get(u"Items", {2}).Set(u"Text", u"a");
  const TZvAuto s = obj.Call(u"Make", {u"x", true, 2.5});
  s.Set(u"Name", u"n");
  EXPECT_EQ(StringToUTF8(VarToStr(s.Get(u"Name").AsVariant())), "n") << "a structure reads back what it got";
  // The log has three forms: reads start with "? ", writes use ":=", and calls stand bare with
  // their arguments. The result of a call is named with empty parentheses, so Make("x", True, 2.5)
  // is followed by Make().Name.
  EXPECT_EQ(rec->Log(), (std::vector<UnicodeString>{u"? Items(1)", u"? Items(1).Count", u"? Items(2)",
                                                      u"Items(2).Text := \"a\"", u"Make(\"x\", True, 2.5)",
                                                      u"Make().Name := \"n\"", u"? Make().Name"}));
  rec->Fail(u"Broken()", u"no");
  EXPECT_THROW(obj.Call(u"Broken"), EOleSysError);
  EXPECT_THROW(TZvAuto(Variant(5)).Get(u"x"), EOleSysError) << "no object";
  ZvUnregisterAutomationProvider(u"Olvar.Test");
  EXPECT_FALSE(ZvAutomationClassExists(u"Olvar.Test"));
  EXPECT_EQ(obj.Get(u"Items", {1}).Get(u"Count").AsVariant().AsInteger(), 3) << "held objects outlive the class";
  EXPECT_FALSE(ComRegistry().count(u"Olvar.Test\\Clsid"));
}

TEST(ZvAutomation, FileURLsArePercentEncodedAbsolutePaths) {
  EXPECT_EQ(StringToUTF8(ZvFileURLFromPath(u"/home/u/a b.xls")), "file:///home/u/a%20b.xls");
  // The URL takes the UTF-8 bytes, so Ž becomes %C5%BD. The # must become %23, since it would
  // otherwise begin a fragment and cut the file name short.
  EXPECT_EQ(StringToUTF8(ZvFileURLFromPath(u"/tmp/Žluť#1.xls")), "file:///tmp/%C5%BDlu%C5%A5%231.xls");
  EXPECT_EQ(StringToUTF8(ZvPathFromFileURL(u"file:///tmp/%C5%BDlu%C5%A5%231.xls")), "/tmp/Žluť#1.xls");
  EXPECT_THROW(ZvPathFromFileURL(u"http://host/a.xls"), EConvertError);
  // A decoded NUL would end the path early in the system calls, which would then open /tmp/a, so
  // the URL is refused.
  EXPECT_THROW(ZvPathFromFileURL(u"file:///tmp/a%00b"), EConvertError);
}

// The live provider over a stand-in office program on the PATH that writes
// its arguments, one per line.
TEST(ZvAutomation, TheLiveProviderStartsTheOfficeProgramWithSeparateArguments) {
  const std::string root = "/tmp/olvar-live-" + std::to_string(getpid());
  const std::string bin = root + "/bin", out = root + "/args.txt";
  mkdir(root.c_str(), 0700);
  mkdir(bin.c_str(), 0700);
  {
    std::ofstream script(bin + "/soffice");
    // Writes to a temporary name and renames it at the end. The loop waiting for the file
    // therefore cannot find it half written.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out << ".tmp'\nmv '" << out
           << ".tmp' '" << out << "'\n";
  }
  chmod((bin + "/soffice").c_str(), 0700);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const std::string keepCache = oldCache ? oldCache : "";
  setenv("PATH", (bin + ":" + oldPath).c_str(), 1);
  // The provider keeps its copies below the cache folder, so pointing it here keeps the test out
  // of the user's own cache and lets the final removal take everything along.
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  ZvUnregisterAutomationProvider(kOffice);
  EXPECT_EQ(StringToUTF8(ZvFindOfficeProgram()), bin + "/soffice");
  ASSERT_TRUE(ZvRegisterLiveOfficeProvider(ZvFindOfficeProgram()));
  // An empty program path is refused and leaves the registration made just before in place.
  EXPECT_FALSE(ZvRegisterLiveOfficeProvider(u""));
  EXPECT_TRUE(ZvAutomationClassExists(kOffice));
  // A file whose name would mean something to a shell.
  const std::string file = root + "/a b;$(touch x).xls";
  {
    std::ofstream f(file);
    f << "data";
  }
  TZvAuto manager(ZvCreateAutomationObject(kOffice));
  TZvAuto desktop = manager.Call(u"CreateInstance", {u"com.sun.star.frame.Desktop"});
  Variant props = VarArrayCreate(0, 1, varVariant);
  props.SetElement(0, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"FilterName", u"Text - txt - csv (StarCalc)"));
  props.SetElement(1, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"FilterOptions", u"9,34,76,1,1/2"));
  TZvAuto doc = desktop.Call(u"loadComponentFromURL", {ZvFileURLFromPath(UTF8ToString(file)), u"_blank", 0, props});
  // The live provider cannot carry out work on the document's sheets. It logs the call as skipped,
  // but must still return something the rest of the chain can be called on, or the export would
  // break off here.
  doc.Call(u"getSheets").Call(u"getByIndex", {0}).Call(u"setPropertyValue", {u"OptimalWidth", true});
  EXPECT_EQ(TZvDBGrid::iGetOONumberFormatId(manager.AsVariant(), doc.AsVariant(), u"0,00").AsInteger(), 4);
  // The program runs on its own after the call returns, so its output is awaited for up to 100
  // times 20 ms, two seconds.
  for (int i = 0; i < 100 && !Exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string args = ReadFile(out);
  const std::string folder = root + "/cache/olvar/spreadsheet-export";
  // Filter name and options are joined with a colon into one argument, blanks included. The file
  // passed on is a copy in the cache folder, whose name ends with the original one, as the next
  // check shows.
  EXPECT_EQ(args.rfind("--calc\n--infilter=Text - txt - csv (StarCalc):9,34,76,1,1/2\n" + folder + "/", 0), 0u) << args;
  EXPECT_NE(args.find("-a b;$(touch x).xls\n"), std::string::npos) << args;
  EXPECT_FALSE(Exists(root + "/x")) << "no shell saw the name";
  EXPECT_EQ(Mode(folder), 0700);
  bool skipped = false;
  for (const UnicodeString& l : ZvLiveOfficeLog()) skipped |= l.find(u"skipped: Document.getSheets()") == 0;
  EXPECT_TRUE(skipped);
  ZvUnregisterAutomationProvider(kOffice);
  setenv("PATH", oldPath.c_str(), 1);
  if (oldCache) {
    setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  std::system(("rm -rf '" + root + "'").c_str());
}

// An export the spreadsheet program cannot take: a file gone before it was
// copied, or a program that does not start; the user is told why in Czech.
TEST(ZvAutomation, TheLiveProviderTellsWhyTheSpreadsheetCannotOpenTheFile) {
  const std::string root = "/tmp/olvar-live-fail-" + std::to_string(getpid());
  mkdir(root.c_str(), 0700);
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const std::string keepCache = oldCache ? oldCache : "";
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  // A program whose interpreter is not there: it cannot be started.
  const std::string program = root + "/soffice";
  {
    std::ofstream script(program);
    // The script exists and is executable, but its interpreter does not, so starting it fails with
    // the same "no such file" error as a missing file. The beginnings of the two messages tell the
    // cases apart.
    script << "#!" << root << "/no-shell\n";
  }
  chmod(program.c_str(), 0700);
  const std::string file = root + "/rows.xls", gone = root + "/gone.xls";
  {
    std::ofstream f(file);
    f << "data";
  }
  struct TCase {
    const char* Name;
    std::string File;
    UnicodeString Told;
  } cases[] = {
      {"the file is gone", gone,
       u"Soubor " + UTF8ToString(gone) + u" pro tabulkový program nelze otevřít: Soubor nebo složka neexistuje."},
      {"the program does not start", file,
       u"Tabulkový program " + UTF8ToString(program) + u" nelze spustit: Soubor nebo složka neexistuje."},
  };
  ZvUnregisterAutomationProvider(kOffice);
  ASSERT_TRUE(ZvRegisterLiveOfficeProvider(UTF8ToString(program)));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TZvAuto manager(ZvCreateAutomationObject(kOffice));
    TZvAuto desktop = manager.Call(u"CreateInstance", {u"com.sun.star.frame.Desktop"});
    Variant props = VarArrayCreate(0, 0, varVariant);
    props.SetElement(0, TZvDBGrid::iCreateOOValue(manager.AsVariant(), u"FilterName", u"Text - txt - csv (StarCalc)"));
    // Stays empty if nothing is thrown, so a call that wrongly succeeds fails the comparison as
    // well.
    UnicodeString told;
    try {
      desktop.Call(u"loadComponentFromURL", {ZvFileURLFromPath(UTF8ToString(c.File)), u"_blank", 0, props});
    } catch (const Exception& e) {
      told = e.Message();
    }
    EXPECT_EQ(told, c.Told);
  }
  // No copy is left behind for a program that never started.
  std::vector<std::string> left;
  const std::string folder = root + "/cache/olvar/spreadsheet-export";
  // A folder that was never created cannot be opened, which also counts as nothing left behind.
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d))
      if (e->d_name[0] != '.') left.push_back(e->d_name);
    closedir(d);
  }
  EXPECT_TRUE(left.empty());
  ZvUnregisterAutomationProvider(kOffice);
  if (oldCache) {
    setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  // The program may still be writing its profile.
  std::system(("rm -rf '" + root + "' 2>/dev/null").c_str());
}

}  // namespace

#include "ExtenderFixture.h"

namespace {

// Computed columns in the export: a number with its mask, a date without
// a format, text with "@".
TEST_F(ZvExtenderTest, ComputedColumnsAreExportedByTheirExpressionAndMask) {
  TZvMemoryDataset* m = NewMemory({{u"Qty", ftInteger}, {u"Price", ftFloat}});
  m->Open();
  // 1000 times 1.2345 is 1234.5, a value that needs both the thousands blank and the decimals of
  // the mask.
  m->AppendRecord({Variant(1000), Variant(1.2345)});
  Attach(m);
  struct {
    const char16_t* Expression;
    const char16_t* Mask;
  } columns[] = {{u"Qty * Price", u"#,##0.00"}, {u"$DATE", u"dd.mm.yyyy"}, {u"Qty", u" "}};
  int n = 0;
  for (auto& c : columns) {
    TZvColExtender* e = NewColumn(udtExpression, uddtDefault, c.Expression);
    e->SetDisplayMask(c.Mask);
    e->SetColumnID(u"C" + IntToStr(++n));
  }
  ZvPump();
  ZvSetCmdLineParams({u"olvar"});
  IRef<TZvAutomationRecording> excel = ZvRegisterRecordingProvider(kExcel);
  ZvUnregisterAutomationProvider(kOffice);
  Grid->ExportData(false, 0);
  std::vector<std::string> formats;
  // The text after the last dot is compared, which works because the converted formats have a
  // decimal comma and no dot. The date column takes type 1 and gets no number format, so two
  // formats are expected for three columns.
  for (const std::string& c : Calls(excel))
    if (c.find("TextFileColumnDataTypes") != std::string::npos || c.find("NumberFormat") != std::string::npos)
      formats.push_back(c.substr(c.find('.') == std::string::npos ? 0 : c.rfind('.') + 1));
  EXPECT_EQ(formats, (std::vector<std::string>{"TextFileColumnDataTypes := [1, 1, 2]", "NumberFormat := \"# ##0,00\"",
                                               "NumberFormat := \"@\""}));
  ZvUnregisterAutomationProvider(kExcel);
  ZvSetCmdLineParams({});
}

// A computed value that starts like a formula is imported as the text it
// is, never run as a formula, also in a column the import reads as
// standard (one of an expression over the date). Judged by the office program itself: the
// stand-in hands the file and the filter to the real program, which saves
// what it imported as text.
TEST_F(ZvExtenderTest, AValueLikeAFormulaStaysTextInTheOfficeProgram) {
  const UnicodeString office = ZvFindOfficeProgram();
  if (office.empty()) GTEST_SKIP() << "no office program";
  const std::string root = "/tmp/olvar-formula-" + std::to_string(getpid());
  const std::string bin = root + "/bin", out = root + "/out";
  mkdir(root.c_str(), 0700);
  mkdir(bin.c_str(), 0700);
  {
    // Called as: --calc --infilter=<filter> <file>.
    std::ofstream script(bin + "/soffice");
    // The second argument is the import filter and the third the file, passed on unchanged so that
    // the real program imports as it would for a user. A profile of its own keeps it apart from an
    // office program already running under the user's profile.
    script << "#!/bin/sh\nexec '" << StringToUTF8(office) << "' --headless '-env:UserInstallation=file://" << root
           << "/profile' \"$2\" --convert-to 'csv:Text - txt - csv (StarCalc):9,34,76,1' --outdir '" << out
           << "' \"$3\" >/dev/null 2>&1\n";
  }
  chmod((bin + "/soffice").c_str(), 0700);
  const char* oldCache = std::getenv("XDG_CACHE_HOME");
  const std::string keepCache = oldCache ? oldCache : "";
  setenv("XDG_CACHE_HOME", (root + "/cache").c_str(), 1);
  TZvMemoryDataset* m = NewMemory({{u"Popis$DATE", ftWideString}});
  m->Open();
  m->AppendRecord({Variant(UnicodeString(u"=1+1"))});
  Attach(m);
  TZvColExtender* e = NewColumn(udtExpression, uddtDefault, u"Popis$DATE");
  e->SetColumnID(u"C1");
  ZvPump();
  // The switch asks for OpenOffice, and Excel is unregistered below as well, so the export has to
  // go through the live provider and the script.
  ZvSetCmdLineParams({u"olvar", u"/ExportDataToOffice=2"});
  ZvUnregisterAutomationProvider(kExcel);
  ZvUnregisterAutomationProvider(kOffice);
  ASSERT_TRUE(ZvRegisterLiveOfficeProvider(UTF8ToString(bin + "/soffice")));
  Grid->ExportData(false, 0);
  std::string saved;
  // Waits up to 1500 times 40 ms, one minute, since a first start has to build a new profile. An
  // output file that is still empty counts as not there yet.
  for (int i = 0; i < 1500 && saved.empty(); ++i) {
    if (DIR* d = opendir(out.c_str())) {
      while (dirent* f = readdir(d))
        if (f->d_name[0] != '.') saved = ReadFile(out + "/" + f->d_name);
      closedir(d);
    }
    if (saved.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  // Had the value been run as a formula, the saved text would hold its result, 2, in place of the
  // characters =1+1.
  EXPECT_NE(saved.find("\"=1+1\"\n"), std::string::npos) << saved;
  ZvUnregisterAutomationProvider(kOffice);
  ZvSetCmdLineParams({});
  if (oldCache) {
    setenv("XDG_CACHE_HOME", keepCache.c_str(), 1);
  } else {
    unsetenv("XDG_CACHE_HOME");
  }
  // The program may still be writing its profile.
  std::system(("rm -rf '" + root + "' 2>/dev/null").c_str());
}

}  // namespace
