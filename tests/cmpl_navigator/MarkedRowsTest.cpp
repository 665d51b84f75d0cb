// Moving the marked rows of a multi-line grid: an object data set of rows
// with positions in a real object space, the grid a double handing out the
// marked identifiers. The farthest row in the direction moves first, none
// moves when it stands at the end already, the old current row returns and
// the moved rows are marked again; an identifier the data set cannot find
// is left out.
#include "../support/FirmRowsSupport.h"
#include "Forms.h"
#include "NavigatorFixture.h"

namespace {

// The identifier of row N ("R1" in the logs).
UnicodeString Id(int N) { return u"R00000000" + IntToStr(N); }

// A row with an identifier of its own.
class TNavRow : public TTestRow {
 public:
  TNavRow(IRef<IZvApplicationContext> AContext, int N) : TTestRow(std::move(AContext)) {
    OID = Id(N);
    Name = "R" + std::to_string(N);
    Position = N;
    SetStateForTest(0);
  }
  UnicodeString GetOID() override { return OID; }
  UnicodeString OID;
  std::string Name;
};

// Rows that move by swapping positions with their neighbour; every move is
// logged as "<oid> down" or "<oid> up".
class TNavRows : public TTestFirmRows<TNavRow>, public virtual IZvMoveRecord {
 public:
  TNavRows(IRef<IZvObjectSpace> ASpace, std::vector<IRef<TNavRow>> ARows)
      : TTestFirmRows<TNavRow>(std::move(ASpace), std::move(ARows), {u"Code"}) {}
  void MoveUp() override { Move(-1); }
  void MoveDown() override { Move(1); }
  std::vector<std::string> Log;

 private:
  void Move(int ADelta) {
    auto* row = dynamic_cast<TNavRow*>(GetCurrentObject().get());
    for (const IRef<TNavRow>& other : Firms)
      if (other->Position == row->Position + ADelta) {
        std::swap(other->Position, row->Position);
        break;
      }
    Log.push_back(row->Name + (ADelta > 0 ? " down" : " up"));
  }
};

class NavMarkedRows : public BusObjFixture {
 protected:
  void SetUp() override {
    BusObjFixture::SetUp();
    ZvResetHeadless();
    // The framework's style (the link colours of the text buttons).
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    app.Register(IZvKvorStyleManagerACe::IID, StylesImpl);
    CurrentStyle() = Supports<IZvStyle>(app.Context());
    ZvGetExtension<IZvKvorStyleManagerACe>(app.Context())->SetKvorStyle();
    Form = ZclMakeForm(400, 100);
    std::vector<IRef<TNavRow>> rows;
    for (int i = 1; i <= 5; ++i) rows.push_back(MakeObj<TNavRow>(app.Context(), i));
    Rows = std::make_unique<TNavRows>(IRef<IZvObjectSpace>(space), rows);
    Source = std::make_unique<TDataSource>(nullptr);
    Source->SetDataSet(Rows.get());
    Rows->Open();
    Nav = new TZvDBNavigator(Form.get());
    Nav->SetParent(Form.get());
    Nav->SetDataSource(Source.get());
    Nav->LinkGrid(TZvNavGridKind::MultiGrid, &Grid);
  }
  void TearDown() override {
    Form.reset();
    Source.reset();
    Rows.reset();
    CurrentStyle() = nullptr;
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
    ZvResetHeadless();
    BusObjFixture::TearDown();
  }
  UnicodeString Current() { return Rows->GetCurrentObjectOID(); }
  std::string Positions() {
    std::string r;
    for (const IRef<TNavRow>& row : Rows->Firms) r += std::to_string(row->Position);
    return r;
  }
  std::unique_ptr<TForm> Form;
  std::unique_ptr<TNavRows> Rows;
  std::unique_ptr<TDataSource> Source;
  IRef<TZvKvorStyleManagerACe> StylesImpl = MakeObj<TZvKvorStyleManagerACe>();
  TFakeNavGrid Grid{nullptr};
  TZvDBNavigator* Nav = nullptr;
};

TEST_F(NavMarkedRows, TheFarthestMovesFirstTheCurrentRowReturnsAndTheMarksStay) {
  Rows->First();
  Rows->Next();
  Rows->Next();  // R3 current, not marked
  Grid.Marked = {Id(2), Id(4)};
  Nav->BtnClick(zvnbDown);
  EXPECT_EQ(Rows->Log, (std::vector<std::string>{"R4 down", "R2 down"}));
  EXPECT_EQ(Positions(), "13254") << "R2 and R4 one place down each";
  EXPECT_EQ(Current(), Id(3)) << "the row current before";
  EXPECT_EQ(Grid.Selected, (std::vector<UnicodeString>{Id(4), Id(2)})) << "marked again, in list order";
  Rows->Log.clear();
  Grid.Selected.clear();
  Grid.Marked = {Id(4), Id(2)};
  Nav->BtnClick(zvnbUp);
  EXPECT_EQ(Rows->Log, (std::vector<std::string>{"R2 up", "R4 up"})) << "up: the topmost first";
  EXPECT_EQ(Positions(), "12345");
  EXPECT_EQ(Grid.Selected, (std::vector<UnicodeString>{Id(2), Id(4)}));
}

TEST_F(NavMarkedRows, NoneMovesWhenTheFarthestStandsAtTheEnd) {
  struct {
    TZvNavigateBtn Button;
    std::vector<UnicodeString> Marked;
  } const cases[] = {{zvnbDown, {Id(2), Id(5)}}, {zvnbUp, {Id(4), Id(1)}}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.Button);
    Rows->First();
    Grid.Marked = c.Marked;
    Grid.Selected = {u"untouched"};
    Nav->BtnClick(c.Button);
    EXPECT_TRUE(Rows->Log.empty()) << "not even the other marked row";
    EXPECT_EQ(Positions(), "12345");
    EXPECT_EQ(Grid.Selected, std::vector<UnicodeString>{u"untouched"});
  }
}

TEST_F(NavMarkedRows, AnIdentifierTheDataSetCannotFindIsLeftOut) {
  Rows->First();
  Grid.Marked = {Id(9), Id(1)};
  Nav->BtnClick(zvnbDown);
  EXPECT_EQ(Rows->Log, (std::vector<std::string>{"R1 down"})) << "nothing moved in place of R9";
  EXPECT_EQ(Grid.Selected, (std::vector<UnicodeString>{Id(1)}));
  EXPECT_EQ(Current(), Id(1));
}

TEST_F(NavMarkedRows, TheCurrentRowMovesAloneWithoutMarksOrWhileEditing) {
  Rows->First();
  Nav->BtnClick(zvnbDown);
  EXPECT_EQ(Rows->Log, (std::vector<std::string>{"R1 down"}));
  Rows->Log.clear();
  Grid.Marked = {Id(3)};
  Rows->Edit();
  Nav->BtnClick(zvnbDown);
  EXPECT_EQ(Rows->Log, (std::vector<std::string>{"R1 down"})) << "editing: the current row only";
  Rows->Cancel();
}

}  // namespace
