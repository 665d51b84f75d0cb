// The panel-grid definition: defaults of a new one, the containers its
// readers create, own colours, and the exchange file written and read back,
// including files that must change nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "FileSupport.h"
#include "LogSupport.h"
#include "ZvErrorSupport.h"
#include "uError.h"
#include "uZvShowGridDefinition.h"

namespace {

class ShowGridDefinition : public ::testing::Test {
 protected:
  // Path() and the name are joined with nothing between them, so Path() has to end in a separator
  // for a file to lie inside the folder.
  TTempFolder Dir{"olvar-showgrid"};
  std::string FilePath(const char* AName) const { return Dir.Path() + AName; }
  UnicodeString FileName(const char* AName) const { return UTF8ToString(FilePath(AName)); }
  // The stream is a temporary that closes at the end of the statement, so the whole text is on
  // disk before an import opens the file. An existing file of the same name is replaced, which the
  // loops below rely on.
  void Write(const char* AName, const std::string& AText) const { std::ofstream(FilePath(AName)) << AText; }

  // A 3 x 2 definition with cells of every kind of value.
  static void Fill(TZvShowGridDefinition& D) {
    // The counts come first, and every index below stays inside them: rows 0 to 1, columns 0 to 2.
    // ExpectSameCells walks exactly these 2 x 3 cells, so a larger grid here needs its loops
    // widened too.
    D.SetColCount(3);
    D.SetRowCount(2);
    D.SetTimeOut(450);
    D.SetHeightOption(hoMax);
    D.SetAggregateTimeout(2500);
    D.SetSQLDesc(u"Součty");
    D.SetSQLExpr(u"select 1 as A");
    // Column 1 gets no width, so a comparison of all three columns also covers one that was not
    // set.
    D.SetColWidths(0, 120);
    D.SetColWidths(2, 40);
    D.SetColCondition(1, u"A > 0");
    D.SetRowCondition(1, u"B < 3");
    // Cell calls take the row first and the column second: (1, 2) is the last cell of this grid,
    // not row 2.
    D.SetCellType(0, 0, 1);
    D.SetCellData(0, 0, u"Name");
    D.SetCellType(1, 2, 3);
    D.SetCellData(1, 2, u"Amount & <tax>");
    D.SetCellAggregateFunction(1, 2, afSum);
    D.SetCellAlignment(1, 2, 2);
    D.SetCellBold(1, 2, true);
    // Only this cell gets an own background and only (0, 1) an own font colour. The export test
    // counts on there being a single background colour in the file.
    D.SetCellColor(1, 2, clRed);
    D.SetCellFontColor(0, 1, clBlue);
    D.SetCellCondition(0, 1, u"X = 'ž'");
    D.SetCellDisplayFormat(1, 2, u"#,##0.00");
  }

  static void ExpectSameCells(TZvShowGridDefinition& A, TZvShowGridDefinition& B) {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(testing::Message() << "cell " << r << "," << c);
        EXPECT_EQ(A.GetCellType(r, c), B.GetCellType(r, c));
        EXPECT_EQ(A.GetCellData(r, c), B.GetCellData(r, c));
        EXPECT_EQ(A.GetCellCondition(r, c), B.GetCellCondition(r, c));
        EXPECT_EQ(A.GetCellAlignment(r, c), B.GetCellAlignment(r, c));
        EXPECT_EQ(A.GetCellBold(r, c), B.GetCellBold(r, c));
        // The own flag is compared beside the colour because a cell without its own colour still
        // reads a default one. Equal colours alone would not show whether the member is present on
        // both sides.
        EXPECT_EQ(A.GetOwnCellColor(r, c), B.GetOwnCellColor(r, c));
        EXPECT_EQ(A.GetCellColor(r, c), B.GetCellColor(r, c));
        EXPECT_EQ(A.GetOwnCellFontColor(r, c), B.GetOwnCellFontColor(r, c));
        EXPECT_EQ(A.GetCellFontColor(r, c), B.GetCellFontColor(r, c));
        EXPECT_EQ(A.GetCellAggregateFunction(r, c), B.GetCellAggregateFunction(r, c));
        EXPECT_EQ(A.GetCellDisplayFormat(r, c), B.GetCellDisplayFormat(r, c));
      }
  }
};

// The expected values are what the getters answer when nothing has been set. Other tests lean on
// them: a 5 x 5 grid, width 80 and time-out 300 are what a target holds before an import changes
// it.
TEST_F(ShowGridDefinition, NewDefinitionReadsTheDefaults) {
  TZvShowGridDefinition d;
  EXPECT_EQ(d.GetColCount(), 5);
  EXPECT_EQ(d.GetRowCount(), 5);
  EXPECT_EQ(d.GetTimeOut(), 300);
  EXPECT_EQ(d.GetAggregateTimeout(), 1000);
  EXPECT_EQ(d.GetHeight(), 0);
  EXPECT_EQ(d.GetHeightOption(), hoAuto);
  EXPECT_EQ(d.GetDefaultDefinitionCaption(), u"Základní definice");
  EXPECT_EQ(d.GetSQLDesc(), u"SQL");
  EXPECT_EQ(d.GetSQLExpr(), u"");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d.GetColWidths(i), 80);
    for (int j = 0; j < 5; ++j) EXPECT_EQ(d.GetCellType(i, j), 0);
  }
  // Without the window layer's styles a cell takes the system colours.
  EXPECT_EQ(d.GetCellColor(0, 0), clBtnFace);
  EXPECT_EQ(d.GetCellFontColor(0, 0), clWindowText);
  // The aggregate function has a default as well, so a cell that was never touched answers afAvg.
  EXPECT_EQ(d.GetCellAggregateFunction(0, 0), afAvg);
}

TEST_F(ShowGridDefinition, ReadersCreateOnlyTheContainers) {
  TZvShowGridDefinition d;
  // Index 7 lies beyond the five default columns and still answers the default width. The read
  // leaves an empty ColWidths list behind: the container is made, but no entry for the column.
  EXPECT_EQ(d.GetColWidths(7), 80);
  TZvParameter* widths = d.ParamByName(u"ColWidths");
  ASSERT_NE(widths, nullptr);
  EXPECT_EQ(widths->GetDataType(), dtList);
  EXPECT_EQ(widths->Count(), 0);

  // With false as the last argument GetCell only looks, so a missing cell answers null and is not
  // created.
  EXPECT_EQ(d.GetCell(2, 3, false), nullptr);
  EXPECT_FALSE(d.GetCellExist(2, 3));
  EXPECT_EQ(d.GetCellData(2, 3), u"");
  EXPECT_FALSE(d.GetCellExist(2, 3));
  // Writing creates the cell even when the value equals what a missing cell would read, as false
  // does here. Existence therefore tells that something was written, not that it differs from a
  // default.
  d.SetCellBold(2, 3, false);
  EXPECT_TRUE(d.GetCellExist(2, 3));
  // A cell is stored under CellsParams by the name "[row,column]". It is an integer parameter that
  // carries its other properties, such as Bold, as members of its own.
  TZvParameter* cell = d.ParamByName(u"CellsParams")->ParamByName(u"[2,3]");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetDataType(), dtInteger);
  EXPECT_EQ(cell->ParamByName(u"Bold")->GetDataType(), dtBoolean);
  EXPECT_EQ(d.GetCell(2, 3, false), cell);
}

TEST_F(ShowGridDefinition, OwnColourIsThePresenceOfTheMember) {
  TZvShowGridDefinition d;
  d.SetCellColor(1, 1, 255);
  // Switching the own colour on replaces the stored value: 255 was set just before, and the colour
  // reads 1 afterwards. A caller who wants a particular colour has to set it after the flag.
  d.SetOwnCellColor(1, 1, true);
  EXPECT_EQ(d.GetCellColor(1, 1), 1);
  EXPECT_TRUE(d.GetOwnCellColor(1, 1));
  // Switching it off drops the member together with its value, so the cell falls back to the
  // default colour and the earlier one is gone.
  d.SetOwnCellColor(1, 1, false);
  EXPECT_FALSE(d.GetOwnCellColor(1, 1));
  EXPECT_EQ(d.GetCellColor(1, 1), clBtnFace);

  // No colour was set here before, and the flag alone gives the same value 1.
  d.SetOwnCellFontColor(0, 4, true);
  EXPECT_EQ(d.GetCellFontColor(0, 4), 1);
  d.SetOwnCellFontColor(0, 4, false);
  EXPECT_EQ(d.GetCellFontColor(0, 4), clWindowText);
}

TEST_F(ShowGridDefinition, StyleSeamGivesTheNamedDefaultColours) {
  // The seams are shared state that outlives this test, and the lambda below refers to the local
  // variable asked. They have to be put back before the function returns, which is why the checks
  // are EXPECT: a failed ASSERT would leave before the restore.
  auto saved = ZvShowGridDefinitionSeams();
  UnicodeString asked;
  ZvShowGridDefinitionSeams().DefaultColor = [&](const UnicodeString& AName, TColor) {
    // Each name asked for is appended with a semicolon, so the one comparison at the end fixes the
    // names, their order and that each getter asked once. The colour passed in as the second
    // argument is ignored.
    asked += AName + u";";
    return TColor(0x123456);
  };
  TZvShowGridDefinition d;
  EXPECT_EQ(d.GetCellColor(0, 0), 0x123456);
  EXPECT_EQ(d.GetCellFontColor(0, 0), 0x123456);
  EXPECT_EQ(asked, u"acl_InactiveRecordWithoutFocusBack;acl_InactiveRecordWithoutFocusFont;");
  ZvShowGridDefinitionSeams() = saved;
}

TEST_F(ShowGridDefinition, ExportWritesTheFileShape) {
  // The name given to the constructor becomes the ID attribute of the root element.
  TZvShowGridDefinition d(u"Def1");
  Fill(d);
  d.XMLExport(FileName("d.xml"));
  std::string x = ReadFile(FilePath("d.xml"));
  EXPECT_NE(x.find("<ShowGridDefinition ID=\"Def1\">"), std::string::npos) << x;
  EXPECT_NE(x.find("encoding=\"UTF-8\""), std::string::npos) << x;
  EXPECT_NE(x.find("<SQLDesc>Součty</SQLDesc>"), std::string::npos);
  EXPECT_NE(x.find("<TimeOut>450</TimeOut>"), std::string::npos);
  // The height option is written as its number, 2 for hoMax.
  EXPECT_NE(x.find("<HeightOption>2</HeightOption>"), std::string::npos);
  // The height itself is left out of the file, and so are the counts, which a reader gets from the
  // listed columns and rows.
  EXPECT_EQ(x.find("<Height>"), std::string::npos);
  EXPECT_EQ(x.find("ColCount"), std::string::npos);
  // The own red colour, and only that cell carries "CellColor".
  EXPECT_NE(x.find("<CellColor>255</CellColor>"), std::string::npos);
  // The second search starts one character after the first hit, so it finds only a further
  // element. Colour 255 is clRed, whose red part sits in the lowest byte.
  size_t first = x.find("<CellColor>");
  EXPECT_EQ(x.find("<CellColor>", first + 1), std::string::npos);
  // Booleans are stored as the letters A and N. Both occur because Fill makes only cell (1, 2)
  // bold.
  EXPECT_NE(x.find("<CellBold>A</CellBold>"), std::string::npos);
  EXPECT_NE(x.find("<CellBold>N</CellBold>"), std::string::npos);
  EXPECT_NE(x.find("Amount &amp; &lt;tax&gt;"), std::string::npos);
  // Order of a cell's children.
  size_t cell = x.find("<Cell>");
  // Every search starts at the first <Cell>, so each offset is that of the first such element from
  // there on. Ascending offsets mean the elements stand in the listed order.
  std::vector<size_t> at;
  for (const char* e : {"<CellType>", "<CellData>", "<CellAlignment>", "<CellBold>", "<CellCondition>",
                        "<CellAggregateFunction>", "<CellDisplayFormat>"})
    at.push_back(x.find(e, cell));
  EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
  // Counts: 3 columns, 2 rows, 6 cells.
  auto count = [&](const std::string& s) {
    size_t n = 0;
    // Moving on by one character after a hit is enough, since a tag cannot overlap itself. The
    // closing bracket in the searched text keeps <Cols>, <Rows>, <Cells> and <CellRow> out of the
    // counts.
    for (size_t p = x.find(s); p != std::string::npos; p = x.find(s, p + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count("<Col>"), 3u);
  EXPECT_EQ(count("<Row>"), 2u);
  EXPECT_EQ(count("<Cell>"), 6u);
}

TEST_F(ShowGridDefinition, RoundTripKeepsCountsCellsAndTheTargetsHeight) {
  TZvShowGridDefinition src;
  Fill(src);
  // Source and target get different heights so the result shows whose survives: the file carries
  // none, and the target keeps 33 rather than taking 77 or falling back to 0.
  src.SetHeight(77);
  src.XMLExport(FileName("d.xml"));

  TZvShowGridDefinition dst;
  dst.SetHeight(33);
  dst.XMLImport(FileName("d.xml"));
  // The target began as 5 x 5, so 3 and 2 can only have come from the file.
  EXPECT_EQ(dst.GetColCount(), 3);
  EXPECT_EQ(dst.GetRowCount(), 2);
  EXPECT_EQ(dst.GetHeight(), 33);
  EXPECT_EQ(dst.GetTimeOut(), 450);
  EXPECT_EQ(dst.GetHeightOption(), hoMax);
  EXPECT_EQ(dst.GetAggregateTimeout(), 2500);
  EXPECT_EQ(dst.GetSQLDesc(), u"Součty");
  EXPECT_EQ(dst.GetSQLExpr(), u"select 1 as A");
  for (int c = 0; c < 3; ++c) EXPECT_EQ(dst.GetColWidths(c), src.GetColWidths(c));
  EXPECT_EQ(dst.GetColCondition(1), u"A > 0");
  EXPECT_EQ(dst.GetRowCondition(1), u"B < 3");
  ExpectSameCells(src, dst);
}

// The counts are the columns and rows the file lists, none included: a
// grid without rows or columns reads back without them, not with the
// defaults of a new definition.
TEST_F(ShowGridDefinition, RoundTripOfAGridWithoutRowsOrColumns) {
  // The pairs cover a grid with rows but no columns, one with columns but no rows, and one with
  // neither. Each target starts at 5 x 5, so a count that was not taken from the file would show
  // up as 5.
  for (const auto& [cols, rows] : {std::pair{0, 2}, std::pair{3, 0}, std::pair{0, 0}}) {
    TZvShowGridDefinition src;
    src.SetColCount(cols);
    src.SetRowCount(rows);
    src.XMLExport(FileName("empty.xml"));
    TZvShowGridDefinition dst;
    dst.XMLImport(FileName("empty.xml"));
    EXPECT_EQ(dst.GetColCount(), cols) << cols << " x " << rows;
    EXPECT_EQ(dst.GetRowCount(), rows) << cols << " x " << rows;
  }
}

// The file is the whole grid: nothing of the target's larger grid stays
// hidden to come back when the grid grows again.
TEST_F(ShowGridDefinition, ImportLeavesNothingOfTheOldGridBehind) {
  TZvShowGridDefinition small;
  small.SetColCount(2);
  small.SetRowCount(2);
  small.SetCellData(1, 1, u"nové");
  small.XMLExport(FileName("small.xml"));

  TZvShowGridDefinition d(u"Cíl");
  d.SetHeight(44);
  // Everything set from here on lies outside the 2 x 2 grid of the file: cell (4, 4), column 4 and
  // row 3. These are the values that could survive unseen behind smaller counts.
  d.SetCellData(4, 4, u"staré");
  d.SetCellCondition(4, 4, u"X > 1");
  d.SetColWidths(4, 300);
  d.SetColCondition(4, u"C > 0");
  d.SetRowCondition(3, u"R > 0");
  d.XMLImport(FileName("small.xml"));
  EXPECT_EQ(d.GetColCount(), 2);
  EXPECT_EQ(d.GetRowCount(), 2);
  EXPECT_EQ(d.GetCellData(1, 1), u"nové");
  EXPECT_EQ(d.Name(), u"Cíl");  // what the file does not carry stays
  EXPECT_EQ(d.GetHeight(), 44);
  // Growing back to 5 x 5 brings the old indices into range again, so leftovers would become
  // visible. All of them now read as in a new definition.
  d.SetColCount(5);
  d.SetRowCount(5);
  EXPECT_FALSE(d.GetCellExist(4, 4));
  EXPECT_EQ(d.GetCellData(4, 4), u"");
  EXPECT_EQ(d.GetCellCondition(4, 4), u"");
  EXPECT_EQ(d.GetColWidths(4), 80);
  EXPECT_EQ(d.GetColCondition(4), u"");
  EXPECT_EQ(d.GetRowCondition(3), u"");
}

// Texts go to the file and back as they were, or the export is refused
// with its reason before a file is made.
TEST_F(ShowGridDefinition, ExportCarriesEveryCharacterXMLCanCarry) {
  TZvShowGridDefinition d;
  // The text mixes a tab, a character beyond U+FFFF, which takes two UTF-16 units, and U+FFFD near
  // the top of the range XML 1.0 allows. A check made unit by unit would stumble over the pair.
  d.SetCellData(0, 0, u"a\tb\U0001F600\uFFFD");
  d.SetCellCondition(0, 1, u"[A] < 'ř'");
  d.XMLExport(FileName("ok.xml"));
  TZvShowGridDefinition back;
  back.XMLImport(FileName("ok.xml"));
  EXPECT_EQ(back.GetCellData(0, 0), u"a\tb\U0001F600\uFFFD");
  EXPECT_EQ(back.GetCellCondition(0, 1), u"[A] < 'ř'");
  // XML 1.0 has no way to write U+0001, not even as a character reference, so the export has to
  // refuse it. The message names the element and the character.
  d.SetCellData(1, 1, u"x\u0001");
  try {
    d.XMLExport(FileName("bad.xml"));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Text prvku \"CellData\" obsahuje znak U+0001, kter\u00fd nelze zapsat do XML.");
  }
  EXPECT_FALSE(std::filesystem::exists(FilePath("bad.xml")));
}

// Numbers of the file out of their range are not taken, one log line each;
// the rest of the file is.
TEST_F(ShowGridDefinition, StoredNumbersOutOfRangeAreSkipped) {
  // One case holds a fragment of the file, the getter that shows its effect, the value expected
  // afterwards and the text expected in the log. An empty Logged means that no line about a stored
  // value may appear.
  struct TCase {
    const char* Xml;  // inside <ShowGridDefinition>
    std::function<int(TZvShowGridDefinition&)> Read;
    int Expected;
    const char* Logged;
  };
  // A refused number leaves the default of a new definition: -5 for the time-out still reads 300,
  // and cell type 99 reads 0. The last two cases are the counter-check, with 3 and 450 taken
  // silently.
  const TCase cases[] = {
      {"<TimeOut>-5</TimeOut>", [](TZvShowGridDefinition& d) { return d.GetTimeOut(); }, 300, "TimeOut=\"-5\""},
      {"<AggregateTimeout>-1</AggregateTimeout>", [](TZvShowGridDefinition& d) { return d.GetAggregateTimeout(); },
       1000, "AggregateTimeout=\"-1\""},
      {"<Height>-40</Height>", [](TZvShowGridDefinition& d) { return d.GetHeight(); }, 0, "Height=\"-40\""},
      {"<Height>2000000000</Height>", [](TZvShowGridDefinition& d) { return d.GetHeight(); }, 0, "Height="},
      {"<Cols><Col><Width>-300</Width></Col></Cols>", [](TZvShowGridDefinition& d) { return d.GetColWidths(0); }, 80,
       "Width=\"-300\""},
      {"<Cells><CellRow><Cell><CellType>99</CellType></Cell></CellRow></Cells>",
       [](TZvShowGridDefinition& d) { return d.GetCellType(0, 0); }, 0, "CellType=\"99\""},
      {"<Cells><CellRow><Cell><CellType>3</CellType></Cell></CellRow></Cells>",
       [](TZvShowGridDefinition& d) { return d.GetCellType(0, 0); }, 3, ""},
      {"<TimeOut>450</TimeOut>", [](TZvShowGridDefinition& d) { return d.GetTimeOut(); }, 450, ""},
  };
  for (const TCase& c : cases) {
    // SQLExpr stands after the number under test, so reading it back shows that the import went on
    // past a refused value.
    Write("n.xml", std::string("<ShowGridDefinition>") + c.Xml + "<SQLExpr>select 2</SQLExpr></ShowGridDefinition>");
    TZvShowGridDefinition d;
    // The log is captured from before the import, and anew for each case, so a line from one case
    // cannot satisfy the next.
    TLogToMemory log(ZvSysLog());
    d.XMLImport(FileName("n.xml"));
    EXPECT_EQ(c.Read(d), c.Expected) << c.Xml;
    EXPECT_EQ(d.GetSQLExpr(), u"select 2") << c.Xml;
    if (*c.Logged) EXPECT_NE(log.Text().find(std::string("uložená hodnota ") + c.Logged), std::string::npos) << log.Text();
    else EXPECT_EQ(log.Text().find("uložená hodnota"), std::string::npos) << log.Text();
  }
}

TEST_F(ShowGridDefinition, ImportReadsHeightAndBoldText) {
  struct Case {
    const char* bold;
    bool expected;
  };
  // Only the letter A, in either case, reads as true. Any other text, an empty element included,
  // is false and not an error.
  for (Case k : {Case{"a", true}, Case{"A", true}, Case{"N", false}, Case{"yes", false}, Case{"", false}}) {
    SCOPED_TRACE(k.bold);
    Write("b.xml", std::string("<ShowGridDefinition><Height>120</Height><Cells><CellRow><Cell><CellBold>") + k.bold +
                       "</CellBold><CellType>x</CellType></Cell></CellRow></Cells></ShowGridDefinition>");
    TZvShowGridDefinition d;
    // Type 4 is set beforehand so that the 0 read later is known to come from the import and not
    // from an untouched cell.
    d.SetCellType(0, 0, 4);
    d.XMLImport(FileName("b.xml"));
    EXPECT_EQ(d.GetCellBold(0, 0), k.expected);
    EXPECT_EQ(d.GetHeight(), 120);
    EXPECT_EQ(d.GetCellType(0, 0), 0);  // a malformed integer reads 0
    EXPECT_EQ(d.GetSQLDesc(), u"");     // missing: empty, not the current
  }
}

TEST_F(ShowGridDefinition, CellsBeyondTheDeclaredCountsGrowThem) {
  // The file declares one column and one row but lists two cell rows, with two and three cells.
  // The result is 2 rows and 3 columns: the number of cell rows and the length of the longest one.
  Write("g.xml",
        "<ShowGridDefinition><Cols><Col/></Cols><Rows><Row/></Rows><Cells>"
        "<CellRow><Cell/><Cell/></CellRow><CellRow><Cell/><Cell/><Cell><CellData>z</CellData></Cell></CellRow>"
        "</Cells></ShowGridDefinition>");
  TZvShowGridDefinition d;
  d.XMLImport(FileName("g.xml"));
  EXPECT_EQ(d.GetRowCount(), 2);
  EXPECT_EQ(d.GetColCount(), 3);
  EXPECT_EQ(d.GetCellData(1, 2), u"z");
}

TEST_F(ShowGridDefinition, FailedImportsChangeNothing) {
  TZvShowGridDefinition src;
  Fill(src);
  src.XMLExport(FileName("good.xml"));
  std::string good = ReadFile(FilePath("good.xml"));
  std::string badColor = good;
  // The 15 characters replaced are the 11 of the tag, the three digits and the next bracket. A
  // colour that is no number fails the whole import, whereas a malformed cell type just reads 0.
  badColor.replace(badColor.find("<CellColor>255<"), 15, "<CellColor>red<");
  Write("color.xml", badColor);
  // Half of a valid file leaves elements unclosed, so it is not well-formed XML.
  Write("broken.xml", good.substr(0, good.size() / 2));
  std::string many = "<ShowGridDefinition><Cols>";
  // 1001 columns is one more than the limit of 1000 that the message names.
  for (int i = 0; i < 1001; ++i) many += "<Col/>";
  Write("many.xml", many + "</Cols></ShowGridDefinition>");

  // The last name is never written, which makes it the case of a file that does not exist.
  for (const char* f : {"color.xml", "broken.xml", "many.xml", "missing.xml"}) {
    SCOPED_TRACE(f);
    TZvShowGridDefinition d;
    d.SetCellData(0, 0, u"keep");
    d.SetTimeOut(999);
    // The clone is taken after the changes and before the import, so it holds the state that has
    // to survive. The time-out and column count are also read directly, beside the comparison.
    std::unique_ptr<TZvParameter> before(d.Clone());
    EXPECT_ANY_THROW(d.XMLImport(FileName(f)));
    EXPECT_TRUE(d.IsSame(before.get(), ckBasic));
    EXPECT_EQ(d.GetTimeOut(), 999);
    EXPECT_EQ(d.GetColCount(), 5);
  }
  // The loop above accepts any exception; this repeats the oversized import to pin its error code
  // and the limit in its text.
  ZvError e = RaisedZvError([&] {
    TZvShowGridDefinition d;
    d.XMLImport(FileName("many.xml"));
  });
  EXPECT_EQ(e.ErrorCode(), kZvShowGridImportTooLarge);
  EXPECT_NE(e.Message().find(u"1000"), UnicodeString::npos);
}

// A well-formed file of another kind (a clipboard file chosen by mistake, a
// root that is only one of the definition's sections) is no definition: it
// is refused with its root's name, and the grid stays whole.
TEST_F(ShowGridDefinition, AFileOfAnotherKindIsRefusedAndTheGridStays) {
  const char* const foreign[] = {
      "<KVORClipboard><Description>Přenos</Description><KVORClipboards><CLSID>X</CLSID></KVORClipboards>"
      "</KVORClipboard>",
      "<Cells><CellRow><Cell><CellData>cizí</CellData></Cell></CellRow></Cells>",
  };
  for (const char* xml : foreign) {
    SCOPED_TRACE(xml);
    Write("foreign.xml", xml);
    TZvShowGridDefinition d;
    // A filled grid differs from a new one in its counts and cells, so a grid that was reset
    // instead of kept would be noticed.
    Fill(d);
    std::unique_ptr<TZvParameter> before(d.Clone());
    ZvError e = RaisedZvError([&] { d.XMLImport(FileName("foreign.xml")); });
    EXPECT_EQ(e.ErrorCode(), kZvShowGridImportForeign);
    // The root's name is cut from the text between the first bracket and the first '>'. For
    // "<Cells>" the '>' is at 6, so five characters from position 1 give "Cells".
    const UnicodeString root = UTF8ToString(std::string(xml).substr(1, std::string(xml).find('>') - 1));
    EXPECT_EQ(e.Message(), Format(SZvShowGridImportForeign, {FileName("foreign.xml"), root}));
    EXPECT_TRUE(d.IsSame(before.get(), ckBasic));
    EXPECT_EQ(d.GetColCount(), 3);
    EXPECT_EQ(d.GetCellData(1, 2), u"Amount & <tax>");
  }
}

TEST_F(ShowGridDefinition, CloneKeepsTheClass) {
  TZvShowGridDefinition d;
  Fill(d);
  std::unique_ptr<TZvParameter> c(d.Clone());
  // Clone hands back a base pointer, so the cast is what proves the class. The unique_ptr keeps
  // ownership, and copy must not be deleted or used after it.
  auto* copy = dynamic_cast<TZvShowGridDefinition*>(c.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetColCount(), 3);
  ExpectSameCells(d, *copy);
}

}  // namespace
