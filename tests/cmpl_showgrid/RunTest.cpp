// The refresh cycle and the actualization run as the grid meets them: the
// debounce timer on the platform clock, the notifications and requests the
// tasks send (in their order), the size fitting, cancellation, and the
// cells the run stores.
#include <chrono>

#include "Clock.h"
#include "uZvMemoryData.h"
#include "iZRLFloats.h"
#include "uLinkBusinessObject.h"
#include "uZvShowGrid.h"
#include "ShowGridFixture.h"

namespace {

// A definition of rows x cols cells, all of the type with the data.
void Fill(TZvShowGridDefinition& d, int ARows, int ACols, int AType = 0, const UnicodeString& AData = u"x") {
  // Type and data of each cell in the range are overwritten, so tests that need an odd cell or a
  // condition set it after this call. Other cell properties are not touched here.
  d.SetRowCount(ARows);
  d.SetColCount(ACols);
  for (int r = 0; r < ARows; ++r)
    for (int c = 0; c < ACols; ++c) {
      d.SetCellType(r, c, AType);
      d.SetCellData(r, c, AData);
    }
}

// Compares whole entries such as u"4441/5"; an entry that never came counts as 0.
size_t CountOf(const std::vector<UnicodeString>& AList, const UnicodeString& AItem) {
  return size_t(std::count(AList.begin(), AList.end(), AItem));
}

// Serves the failure messages alone: the received sequence is printed beside a count or an order
// that did not match.
UnicodeString Joined(const std::vector<UnicodeString>& AList) {
  UnicodeString r;
  for (const auto& s : AList) r += s + u" ";
  return r;
}

// AMOUNT (float) and NAME (text) of three records.
class TAmounts : public TZvMemoryDataset {
 public:
  // The fields must be defined before Open, and the records follow it: 100.25, 200.5 and 300.75.
  // Appending leaves the dataset on the last record, so First() puts it back on 100.25, the amount
  // the cell tests expect to see.
  TAmounts() : TZvMemoryDataset(nullptr) {
    FieldDefs().Add(u"AMOUNT", ftFloat);
    FieldDefs().Add(u"NAME", ftWideString, 20);
    Open();
    for (int i = 1; i <= 3; ++i) AppendRecord({Variant(i * 100.25), Variant(u"Řádek " + IntToStr(i))});
    First();
  }
};

}  // namespace

// Adds a record source to the common fixture and a way to show a definition quietly, so that a
// test can count the messages and refreshes of exactly the run it starts itself.
class ShowGridRun : public ShowGridTest {
 protected:
  // The grid shows the definition (active, as after a load) without a run
  // of its own yet.
  void Show(TSGGrid* g, TZvShowGridDefinition& d) {
    // Recalculation is off while the definition loads and on again afterwards, so that the grid
    // ends up in its normal state without the load having started a run. The result of Taken() is
    // dropped on purpose: what was recorded so far must not mix with the messages a test reads
    // next.
    g->SetAutoRecalculate(false);
    std::vector<TZvShowGridDefinition*> list{&d};
    g->SetDefaultDefinitionsList(&list);
    g->LoadDefinition(u"", false, true);
    g->SetAutoRecalculate(true);
    g->Taken();
  }
  // The pump at the end lets the grid deal with whatever attaching the source posted, before a
  // test takes its starting count or moves the clock.
  void Attach(TSGGrid* g) {
    fTable = std::make_unique<TAmounts>();
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fTable.get());
    g->SetDataSource(fSource.get());
    ZvPump();
  }
  // Users go before what they use: the form first, then the source, then the table the source
  // points to. The base class comes last because its objects serve all of them.
  void TearDown() override {
    Quiesce();
    Form.reset();
    fSource.reset();
    fTable.reset();
    ShowGridTest::TearDown();
  }
  // Declared before fSource so that implicit destruction, which runs in reverse order, would also
  // drop the source before its table.
  std::unique_ptr<TAmounts> fTable;
  std::unique_ptr<TDataSource> fSource;
};

// The changes come at 0, 100 and 200 ms and each restarts the 300 ms wait, so the refresh is due
// at 500 ms. A timer counting from the first change would already fire at 300 ms, inside the 299
// ms step that takes the clock from 200 to 499.
TEST_F(ShowGridRun, RecordChangesStartOneRunAnIntervalAfterTheLast) {
  TManualClock clock;
  TSGGrid* g = NewGrid();
  Attach(g);
  TZvShowGridDefinition d;
  Fill(d, 1, 1);
  Show(g, d);
  g->SetTimeout(300);
  // A refresh fills the supporting information once, which makes this counter the number of
  // refreshes started. It is compared relative to its value here because showing the grid may
  // already have moved it.
  const int before = Shared->SupportingInfoFills;
  for (int i = 0; i < 3; ++i) {
    if (i) clock.Advance(100);
    fTable->Next();
    ZvPump();
  }
  clock.Advance(299);
  ZvPump();
  EXPECT_EQ(Shared->SupportingInfoFills, before);
  clock.Advance(1);
  ZvPump();
  EXPECT_EQ(Shared->SupportingInfoFills, before + 1);
  // More than three further intervals pass without a new refresh: the timer fires once and does
  // not repeat.
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(Shared->SupportingInfoFills, before + 1);

  // Without automatic recalculation no change starts a refresh.
  g->SetAutoRecalculate(false);
  fTable->Next();
  ZvPump();
  clock.Advance(1000);
  ZvPump();
  EXPECT_EQ(Shared->SupportingInfoFills, before + 1);
  // The refresh really started tasks in the pool; they are waited for so that none is left running
  // when the test's locals go.
  EXPECT_TRUE(PumpUntil([&] { return AliveMain(g) == 0; }));
}

TEST_F(ShowGridRun, ATwoByTwoRunSendsItsStepsInOrder) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 2, 2, 0, u"Text");
  // Cell (1, 1) becomes an expression over the business object, so the run has one cell to
  // evaluate beside three constant ones.
  d.SetCellType(1, 1, 2);
  d.SetCellData(1, 1, u"[Name]");
  Show(g, d);
  const std::vector<UnicodeString> m = Run(g);
  SCOPED_TRACE(S8(Joined(m)));
  // Must be an ASSERT: the fixed positions m[0] to m[5] and m.size() - 2 below would reach outside
  // a shorter list.
  ASSERT_GE(m.size(), 8u);
  EXPECT_EQ(m[0], u"4440/0");
  EXPECT_EQ(m[1], u"4440/4");
  // The conditions' states come first, two rows and two columns.
  for (int i = 2; i < 6; ++i) EXPECT_EQ(m[i], u"4441/0");
  // One store for each of the 2 x 2 cells, but a single question for the size information.
  EXPECT_EQ(CountOf(m, u"4441/5"), 4u);
  EXPECT_EQ(CountOf(m, u"4441/3"), 1u);
  // The size task starts after every cell has been stored.
  const auto lastCell = std::find(m.rbegin(), m.rend(), u"4441/5").base() - m.begin() - 1;
  // Both values are plain indices; base() of a reverse iterator lies one past the element found,
  // hence the - 1 for the last cell. A missing entry would give -1 or m.size() and still pass the
  // comparison, so it is the two counts above that show the entries exist.
  const auto sizeInfo = std::find(m.begin(), m.end(), u"4441/3") - m.begin();
  EXPECT_LT(lastCell, sizeInfo);
  EXPECT_EQ(m[m.size() - 2], u"4441/4");
  EXPECT_EQ(m.back(), u"4440/2");
  EXPECT_EQ(g->ThreadProcessState(), tpsComplete);
  EXPECT_EQ(g->StoredText(0, 0), u"Text");
  EXPECT_EQ(g->StoredText(1, 1), u"Alfa s.r.o.");
  EXPECT_EQ(g->StoredState(1, 1), ZvECRTrue);
  // Each worker opened its own context from the supporting information.
  EXPECT_GT(Shared->WorkerContexts, 0);

  // Without control adjustment the size request carries no shown cells
  // and no size task asks for the counts.
  Gui->Adjust = false;
  // The same grid runs a second time; the size is still corrected once although nobody asked for
  // the counts.
  const std::vector<UnicodeString> plain = Run(g);
  EXPECT_EQ(CountOf(plain, u"4441/3"), 0u);
  EXPECT_EQ(CountOf(plain, u"4441/4"), 1u);
}

TEST_F(ShowGridRun, WithoutLinksNoConditionRunsButCellsDo) {
  TSGGrid* g = NewGrid(false);
  TZvShowGridDefinition d;
  Fill(d, 2, 2, 0, u"Konst");
  // The condition is there to be passed over: if it were evaluated, its result would arrive as a
  // u"4441/0" entry.
  d.SetRowCondition(0, u"[Amount] > 0");
  Show(g, d);
  // The states the grid had are kept: shown.
  for (int i = 0; i < 2; ++i) {
    // The states are set by hand since no condition task will do it in this run. ASSERT, because
    // the cell results below mean nothing if the grid refused a state.
    TZvActualDataStateRec row{evttRow, i, ZvECRTrue}, col{evttCol, i, ZvECRTrue};
    ASSERT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSetState, &row), 1);
    ASSERT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSetState, &col), 1);
  }
  const std::vector<UnicodeString> m = Run(g);
  EXPECT_EQ(CountOf(m, u"4441/0"), 0u) << S8(Joined(m));
  EXPECT_EQ(CountOf(m, u"4441/5"), 4u);
  EXPECT_EQ(g->StoredText(1, 0), u"Konst");
}

TEST_F(ShowGridRun, ADefinitionWithoutRowsStillCorrectsTheSize) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 1, 1);
  // One column stays but no row does, so there is no cell to compute. The run must still reach its
  // size step and report its end instead of waiting for cells that never come.
  d.SetRowCount(0);
  Show(g, d);
  const std::vector<UnicodeString> m = Run(g);
  EXPECT_EQ(CountOf(m, u"4441/5"), 0u) << S8(Joined(m));
  EXPECT_EQ(CountOf(m, u"4441/4"), 1u);
  EXPECT_EQ(m.back(), u"4440/2");
}

TEST_F(ShowGridRun, ConditionsDecideRowsAndProtectedRowsShowStars) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 3, 2, 0, u"Viditelné");
  // The object's Amount is 1234.5, so row 0 holds and row 1 does not. Row 2 reads Name, which is
  // protected from the moment ProtectName is set, and so gets a third result that is neither true
  // nor false. Cell (0, 1) fails its own condition inside a shown row.
  d.SetRowCondition(0, u"[Amount] > 1000");
  d.SetRowCondition(1, u"[Amount] < 1000");
  d.SetRowCondition(2, u"[Name] = 'x'");
  d.SetCellCondition(0, 1, u"[Amount] < 0");
  Show(g, d);
  Firm->ProtectName = true;
  Run(g);
  EXPECT_EQ(g->StoredRowState(0), ZvECRTrue);
  EXPECT_EQ(g->StoredRowState(1), ZvECRFalse);
  EXPECT_EQ(g->StoredRowState(2), ZvECRDataProtection);
  EXPECT_EQ(g->StoredText(0, 0), u"Viditelné");
  EXPECT_EQ(g->StoredState(0, 1), ZvECRFalse);
  EXPECT_EQ(g->StoredText(0, 1), u"");
  // The hidden row was not computed; the protected one shows stars.
  EXPECT_EQ(g->StoredText(1, 0), u"");
  for (int c = 0; c < 2; ++c) {
    EXPECT_EQ(g->StoredText(2, c), u"*****");
    EXPECT_EQ(g->StoredState(2, c), ZvECRDataProtection);
  }
  // The hidden row has no height; a fitted hoAuto grid holds two rows.
  EXPECT_EQ(g->GetRowHeights(1), 0);
  // Rows 0 and 2 count with the standard height, the protected one included; a plastic grid adds 4
  // pixels.
  EXPECT_EQ(g->Height(), 2 * g->StandardRowHeight() + (g->Plastic() ? 4 : 0));
}

// The hook lets the first run get as far as reading the object, then reverses the condition and
// starts a second run. With Amount at 1234.5 the first run's answer is true and the second's is
// false, so any true in the store can be traced to the cancelled run.
TEST_F(ShowGridRun, AConditionOfACancelledRunReachesNeitherTheStoreNorThePicture) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 1, 1, 0, u"Viditelné");
  d.SetRowCondition(0, u"[Amount] > 1000");
  Show(g, d);
  bool restarted = false;
  std::vector<TZvEvaluationConditionResult> stored;
  // Called after the grid has handled a message, so StoredRowState already shows what that message
  // stored. Column states pass here too, and the row's state is then simply noted again.
  g->AfterMessage = [&](const TMessage& M) {
    if (!restarted && M.Msg == WM_ZV_LINKBUSINESSOBJECT) {
      // The refresh that follows a record change comes while the row's
      // condition still reads the object; the next run's condition says the
      // opposite.
      restarted = true;
      // The flag is set before this restart; otherwise the object being read for the second run
      // would start yet another one.
      g->Definition()->SetRowCondition(0, u"[Amount] < 1000");
      g->ActualizeData(adkAll, true);
    } else if (restarted && M.Msg == WM_ZV_SHOWGRIDREQUEST && M.LParam == sgrSetState) {
      stored.push_back(g->StoredRowState(0));
    }
  };
  g->ActualizeData(adkAll, true);
  // Exactly one end is expected from two starts: the cancelled run does not report its own.
  EXPECT_TRUE(PumpUntil([&] { return restarted && CountOf(g->Messages, u"4440/2") == 1; }));
  // Tasks of the cancelled run may outlast the new run's end. Waiting until the pool holds none
  // gives a late state its chance to arrive before the checks.
  EXPECT_TRUE(PumpUntil([&] { return AliveMain(g) == 0 && fPoolImpl->GetTasksCount(kSGCross) == 0; }));
  // The hook captures locals of this test by reference, and the grid lives on until TearDown, so
  // it has to be removed here.
  g->AfterMessage = nullptr;
  EXPECT_TRUE(restarted);
  // The history is checked as well as the final state, because the second run's false would cover
  // a wrongly stored true.
  EXPECT_EQ(std::count(stored.begin(), stored.end(), ZvECRTrue), 0) << "the cancelled run's row state was stored";
  EXPECT_EQ(g->StoredRowState(0), ZvECRFalse);
  EXPECT_EQ(g->GetRowHeights(0), 0);
}

TEST_F(ShowGridRun, CellsShowTheirValuesOrTheirDefinition) {
  TSGGrid* g = NewGrid();
  Attach(g);
  TZvShowGridDefinition d;
  Fill(d, 1, 7);
  // One column for each case: type 0 is a constant, 1 a field of the current record, 2 an
  // expression over the business object, 4 an expression over the record. The repeated [Amount]
  // differs only in its display format.
  const struct {
    int Type;
    const char16_t* Data;
    const char16_t* Format;
  } cells[] = {{0, u"Konst", u""},     {1, u"AMOUNT", u""},  {1, u"NOSUCH", u""}, {2, u"[Amount]", u""},
               {2, u"[Amount]", u"0.0"}, {3, u"AMOUNT", u""}, {4, u"[AMOUNT] * 2", u""}};
  for (int c = 0; c < 7; ++c) {
    d.SetCellType(0, c, cells[c].Type);
    d.SetCellData(0, c, cells[c].Data);
    d.SetCellDisplayFormat(0, c, cells[c].Format);
  }
  Show(g, d);
  Run(g);
  struct Expect {
    UnicodeString Text;
    TZvEvaluationConditionResult State;
  };
  // An unknown field and the type 3 cell give an empty text but still count as shown. An
  // expression without a format of its own uses u"0.00,"; the last one is 100.25 * 2 = 200.5.
  // Expected numbers go through the same formatting function or DisplayText, so the test does not
  // depend on the separators in use.
  const Expect values[] = {{u"Konst", ZvECRTrue},
                           {fTable->FieldByName(u"AMOUNT")->DisplayText(), ZvECRTrue},
                           {u"", ZvECRTrue},
                           {ZRLFloat::FormatFloat(u"0.00,", 1234.5), ZvECRTrue},
                           {ZRLFloat::FormatFloat(u"0.0", 1234.5), ZvECRTrue},
                           {u"", ZvECRTrue},
                           {ZRLFloat::FormatFloat(u"0.00,", 200.5), ZvECRTrue}};
  for (int c = 0; c < 7; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(g->StoredText(0, c), values[c].Text);
    EXPECT_EQ(g->StoredState(0, c), values[c].State);
  }

  // The same cells now describe themselves: the unknown field is named although it has no value,
  // the constant stays as it was, and the display format leaves no trace in the description.
  g->SetEditStyle(sgesShowDefinition);
  Run(g);
  const char16_t* shown[] = {u"Konst",       u"Tabulka(AMOUNT)", u"Tabulka(NOSUCH)", u"Výraz([Amount])",
                             u"Výraz([Amount])", u"",              u"Výraz([AMOUNT] * 2)"};
  for (int c = 0; c < 7; ++c) EXPECT_EQ(g->StoredText(0, c), shown[c]) << c;

  // Without the business object an expression over it shows nothing, one
  // over the record still its description.
  g->OnGetCurrentObject = nullptr;
  Run(g);
  EXPECT_EQ(g->StoredText(0, 3), u"");
  EXPECT_EQ(g->StoredText(0, 6), u"Výraz([AMOUNT] * 2)");
}

TEST_F(ShowGridRun, RequestsAnswerZeroForWhatTheyCannotHandle) {
  TSGGrid* g = NewGrid();
  // A valid record, so that the two refusals that follow can only come from the request kind.
  TZvActualDataStateRec rec{evttRow, 0, ZvECRTrue};
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), static_cast<TZvShowGridRequestKind>(6), &rec), 0);
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), static_cast<TZvShowGridRequestKind>(200), &rec), 0);
  // An index outside the data, a selector that is neither rows nor columns.
  TZvActualDataStateRec outside{evttCol, 99, ZvECRTrue};
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSetState, &outside), 0);
  TZvActualDataStateRec bad{static_cast<TZvEvaluateConditionsTaskType>(7), 0, ZvECRTrue};
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrGetState, &bad), 0);
  // A message that names no live record reaches nothing.
  EXPECT_EQ(SendMessageW(g->Handle(), WM_ZV_SHOWGRIDREQUEST, 123456, sgrSetState), 0);
  // An aggregate text without a manager fails.
  TZvCalculateCellTaskGet get{u"AMOUNT", u"", u"SUM", u"old"};
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrAggregateText, &get), 0);
  // What works answers 1.
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSetState, &rec), 1);
  TZvGridSizeInfoRec size;
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSizeInfo, &size), 1);
  // This grid was given no definition and starts with five rows, which puts index 99 above outside
  // the data and makes (4, 4) below a cell it accepts.
  EXPECT_EQ(size.RowCount, 5);
  TWMZvSetDataRec cell{4, 4, ZvECRTrue, u"roh"};
  EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrSetCell, &cell), 1);
  EXPECT_EQ(g->StoredText(4, 4), u"roh");
}

TEST_F(ShowGridRun, NotificationsReachOnlyAVisibleGrid) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 1, 1);
  Show(g, d);
  // The window handle still exists and receives the messages; it is the grid that must ignore them
  // while hidden, leaving both the refresh count and the process state alone.
  g->SetVisible(false);
  const int before = Shared->SupportingInfoFills;
  SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, adkAll, 1);
  SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, 0, 4);
  EXPECT_EQ(Shared->SupportingInfoFills, before);
  EXPECT_EQ(g->ThreadProcessState(), tpsNone);
  g->SetVisible(true);
  // The same notification that was ignored above now takes effect, which shows that visibility
  // made the difference.
  SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, 0, 4);
  EXPECT_EQ(g->ThreadProcessState(), tpsStarted);
  SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, 0, 3);
  EXPECT_EQ(g->ThreadProcessState(), tpsInProcess);
  SendMessageW(g->Handle(), WM_ZV_SHOWGRIDNOTIFY, adkAll, 1);
  EXPECT_EQ(Shared->SupportingInfoFills, before + 1);
  EXPECT_TRUE(PumpUntil([&] { return AliveMain(g) == 0; }));
}

TEST_F(ShowGridRun, AContextWithoutSupportingInformationRefreshesNothing) {
  // Replaces the fixture's context before the grid is created. Show() has emptied the record of
  // messages, so the empty list below means that not even the start of a refresh was announced.
  Context = IRef<IZvContext>(MakeObj<TSGContext>(Shared));
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 1, 1);
  Show(g, d);
  g->ActualizeData(adkAll, true);
  ZvPump();
  EXPECT_TRUE(g->Taken().empty());
  EXPECT_EQ(Pool->GetNotCanceledTasksCount(u"", u"", 0), 0);
}

TEST_F(ShowGridRun, TheSizeFollowsTheVisibleRowsAndTheHeightOption) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 2, 2);
  const int row = g->StandardRowHeight();
  // Expected heights follow three rules. hoAuto takes the visible rows, hoMax the larger of the
  // rows and the defined height, hoFixed the defined height alone. With the look "off" a plastic
  // grid adds 4, so 2 * row + 20 becomes 2 * row + 24; with "system" it adds nothing.
  struct Case {
    const char* Look;
    bool Plastic;
    TZvSumFieldEditorHeightOption Option;
    int DefinedHeight;
    bool RowsShown;
    int Expected;
  } cases[] = {
      {"off", false, hoAuto, 0, false, 0},
      {"off", true, hoAuto, 0, false, 4},
      {"system", true, hoAuto, 0, false, 0},
      {"off", false, hoAuto, 0, true, 2 * row},
      {"off", false, hoMax, 2 * row + 20, true, 2 * row + 20},
      {"off", true, hoMax, 2 * row + 20, true, 2 * row + 24},
      {"off", false, hoMax, row, true, 2 * row},
      {"off", false, hoFixed, 33, true, 33},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.Look) + " " + std::to_string(k.Option) + " " + std::to_string(k.Expected));
    TStyleManager::SetStyle(nullptr);
    TStyleManager::SetSystemStyleEnabled(std::string(k.Look) == "system");
    d.SetHeightOption(k.Option);
    d.SetHeight(k.DefinedHeight);
    g->SetAutoRecalculate(false);
    g->SetDefinition(&d);
    // Set by hand after the look is chosen, since a style change gives the grid the look's own
    // value and the table needs pairs such as "off" with a plastic grid.
    g->SetPlastic(k.Plastic);
    for (int i = 0; i < 2; ++i) {
      // Only the rows vary between the cases; the columns are always shown. No run is started, the
      // states are sent directly and the size is then corrected on request.
      TZvActualDataStateRec r{evttRow, i, k.RowsShown ? ZvECRTrue : ZvECRFalse}, c{evttCol, i, ZvECRTrue};
      ZvSendShowGridRequest(g->Handle(), sgrSetState, &r);
      ZvSendShowGridRequest(g->Handle(), sgrSetState, &c);
    }
    TZvCorrectSize size;
    EXPECT_EQ(ZvSendShowGridRequest(g->Handle(), sgrCorrectSize, &size), 1);
    EXPECT_EQ(g->Height(), k.Expected);
  }
  // The style switches are static and would carry over into the tests that follow.
  TStyleManager::SetSystemStyleEnabled(false);
}

TEST_F(ShowGridRun, DesignModeComesAndGoesWithItsHeaders) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 2, 3);
  Show(g, d);
  // Taken before design mode changes them, to prove that leaving it restores the earlier values
  // and not some defaults.
  const TGridOptions options = g->Options();
  const TBorderStyle border = g->BorderStyle();
  g->SetCanEdit(true);
  // One header row and one header column are added to the 2 x 3 data cells and are the fixed ones.
  EXPECT_EQ(g->RowCount(), 3);
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_EQ(g->FixedRows(), 1);
  EXPECT_EQ(g->FixedCols(), 1);
  EXPECT_TRUE(g->Options().Contains(goVertLine));
  EXPECT_TRUE(g->GetTabStop());
  EXPECT_EQ(g->GetColWidths(0), 10);
  // Grid positions map to data through the header.
  TWMZvSetDataRec cell{0, 0, ZvECRTrue, u"první"};
  ZvSendShowGridRequest(g->Handle(), sgrSetCell, &cell);
  // Requests address data, CellText addresses the grid: data cell (0, 0) appears at (1, 1) while
  // the headers are there and at (0, 0) once they are gone.
  EXPECT_EQ(g->CellText(1, 1), u"první");
  EXPECT_EQ(g->CellText(0, 0), u"???");
  g->SetCanEdit(false);
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_EQ(g->FixedRows(), 0);
  EXPECT_EQ(g->Options(), options);
  EXPECT_EQ(g->BorderStyle(), border);
  EXPECT_FALSE(g->GetTabStop());
  // The definition counts data rows alone, so the header row must not have leaked into it.
  EXPECT_EQ(g->Definition()->GetRowCount(), 2);
  EXPECT_EQ(g->CellText(0, 0), u"první");
  EXPECT_EQ(g->CellDefinition(0, 0), u"Text");
}

TEST_F(ShowGridRun, TheWheelScrollsColumnsOnlyWhenTheyDoNotFit) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  Fill(d, 1, 10);
  for (int c = 0; c < 10; ++c) d.SetColWidths(c, 80);
  g->SetAutoRecalculate(false);
  g->SetDefinition(&d);
  auto wheel = [&](int ADelta) {
    // The wheel step travels in the high word. Going through uint16_t turns -120 into 0xFF88
    // without sign bits above it, and widening before the shift keeps the value from overflowing
    // an int.
    g->Perform(CM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<uint16_t>(ADelta)) << 16, 0);
  };
  // At the first column there is nothing further left, so a turn that way must leave the position
  // at 0.
  wheel(120);
  EXPECT_EQ(g->LeftCol(), 0);
  wheel(-120);
  EXPECT_EQ(g->LeftCol(), 1);
  wheel(120);
  EXPECT_EQ(g->LeftCol(), 0);
  // Columns that all fit do not scroll.
  Fill(d, 1, 3);
  g->SetDefinition(&d);
  // The same turn that moved to column 1 above now changes nothing.
  wheel(-120);
  EXPECT_EQ(g->LeftCol(), 0);
}

TEST_F(ShowGridRun, AStyleChangeTakesTheLooksColours) {
  TSGGrid* g = NewGrid();
  TStyleManager::SetStyle(nullptr);
  TStyleManager::SetSystemStyleEnabled(false);
  // The notification is sent directly, and SendMessageW returns only after the grid has handled
  // it, so its colours can be read at once.
  SendMessageW(g->Handle(), WM_ZV_VISUALSTYLECHANGED, 0, 0);
  EXPECT_EQ(g->ImplicitBackColor(), clBtnFace);
  EXPECT_EQ(g->Color(), clBtnFace);
  EXPECT_FALSE(g->Plastic());
  EXPECT_FALSE(g->Ctl3D());
  TStyleManager::SetSystemStyleEnabled(true);
  SendMessageW(g->Handle(), WM_ZV_VISUALSTYLECHANGED, 0, 0);
  EXPECT_TRUE(g->Plastic());
  EXPECT_TRUE(g->Ctl3D());
  // The system look's colour is not fixed here; the rule is that the grid's own colour follows its
  // implicit one.
  EXPECT_EQ(g->Color(), g->ImplicitBackColor());
  TStyleManager::SetSystemStyleEnabled(false);
}
