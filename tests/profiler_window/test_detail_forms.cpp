// The detail forms of the persist-action, application-server and TCP areas:
// the action's SQL with its parameters, the server operation's command and
// the dump of a message's bytes, over a repository of one persist class.
#include <algorithm>
#include <functional>

#include "FrameFixture.h"
#include "TestBackend.h"
#include "iProfilerMethodStatistics.h"
#include "rProfilerPSAWrapper.h"
#include "rProfilerSRVWrapper.h"
#include "rProfilerTCPWrapper.h"
#include "uAppContext.h"
#include "uRepObj.h"
#include "uZvCheckBox.h"
#include "uZvPanel.h"
#include "uZvStringGrid.h"
#include "uZvSynEdit.h"

namespace {

// The class that SetUp stores in the test repository. The calls name it by its packed form, the
// member Firma, and not by "TFirma".
const TGUID kFormsFirma{0x3A4B5C6D, 0x7E8F, 0x4901, {0x92, 0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09}};
// Stored nowhere: a packed identifier of a class the repository lacks.
const TGUID kFormsMissing{0x4B5C6D7E, 0x8F90, 0x4A12, {0xA3, 0xB4, 0xC5, 0xD6, 0xE7, 0xF8, 0x09, 0x1A}};

// Stands between two parameter entries in a method text, as in "Execute?C5A=v1", this character,
// "B=v2".
const char16_t kSep = u'\x1E';
// What the persist-action editor shows between two parameters: a line of 80 dashes with a line
// break on either side. None follows the last parameter.
const UnicodeString kRule = u"\r\n" + UnicodeString(80, u'-') + u"\r\n";

// The frame over a repository whose persist class "TFirma" has class action
// 5 and object actions 2 (the statement passed as a parameter) and 3, and
// each of the five commands.
class DetailForms : public FrameTest {
 protected:
  // Builds the repository before FrameTest::SetUp, because that is where the areas are registered.
  // A class stored after that call would come too late for an area that has already taken its
  // repository.
  void SetUp() override {
    // The areas take the process context's repository when they are made.
    DisposeAppContext();
    CreateAppContext();
    // Registered ahead of the descriptor below, which is opened over this same context.
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(Factory));
    TZvPersistSQLClassDescriptor d(AppContext());
    ASSERT_TRUE(d.Open(kFormsFirma, toWriteOnly));
    d.Name = u"TFirma";
    d.SetCmdClassAction(5, u"select * from FIRMA");
    d.SetCmdClassActionName(5, u"Načti");
    d.SetCmdObjectAction(2, u"{SQL}");
    // Lower case, leading blanks and a line break on purpose: "Execute?O3SQL=select 2" must still
    // find the placeholder here, just as it does in the plain "{SQL}" of action 2.
    d.SetCmdObjectAction(3, u"  {sql}\r\n");
    d.CmdSelect = u"select * from FIRMA where ID = :ID";
    d.CmdAllIDs = u"select ID from FIRMA";
    d.CmdInsert = u"insert into FIRMA (ID, NAZEV) values (:ID, :NAZEV)";
    d.CmdUpdate = u"update FIRMA set NAZEV = :NAZEV where ID = :ID";
    d.CmdDelete = u"delete from FIRMA where ID = :ID";
    d.BeginUpdate();
    d.EndUpdate();
    FrameTest::SetUp();
    // An output that replays nothing. Stats uses it to make single method statistics, while the
    // frame's own lists come from the outputs that Statistics adds.
    Output = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(Ace));
    Output->Init(1000);
    Outputs.push_back(Output);
  }
  void TearDown() override {
    // Drops only this reference. The entry in Outputs keeps the object until FrameTest::TearDown
    // disposes of it.
    Output = nullptr;
    // The forms first: their panels stand on the hosts.
    Host.reset();
    DetailHosts.clear();
    FrameTest::TearDown();
    DisposeAppContext();
    // Leaves the process with a new context, so that this test's repository does not reach
    // whatever runs next.
    CreateAppContext();
  }

  // The area's detail form, made by the area and docked into a shown host.
  template <class F>
  F* Form(const UnicodeString& ACode) {
    // The area is looked up by its code and asked for its frame interface. The checks are EXPECT
    // with a null return, since ASSERT works only in functions returning void; each test therefore
    // asserts the returned pointer itself.
    IRef<IZvProfilerAreaFrame> area = Supports<IZvProfilerAreaFrame>(Ace->FindArea(ACode));
    EXPECT_TRUE(area);
    if (!area) return nullptr;
    auto* form = dynamic_cast<F*>(area->CreateForm(Host.get()));
    EXPECT_TRUE(form) << "the area answers its own form class";
    if (form) {
      // Each form gets a host of its own, so a test can hold several forms at once. DetailHost
      // then points to the latest one.
      DetailHosts.push_back(std::make_unique<TForm>(nullptr));
      DetailHost = DetailHosts.back().get();
      DetailHost->SetBorderStyle(TFormBorderStyle::bsNone);
      DetailHost->SetBounds(0, 0, 612, 223);
      DetailHost->Show();
      form->SetDockTo(DetailHost);
      ZvPump();
    }
    return form;
  }
  // Makes the statistics of one call straight from its three texts, without a replay. A test can
  // so hand a form any method text, even one that does not decode, and call UpdateData directly.
  IRef<IZvMethodStatistics> Stats(const UnicodeString& ACode, const UnicodeString& AClass,
                                  const UnicodeString& AMethod) {
    return Supports<IZvProfilerOutputExportStatistics>(Output)->NewMethodStatistics(
        MakeObj<TZvProfilerMathodCallData>(ACode, AClass, AMethod, 1), ogbAreaClassMethod);
  }
  // Runs AProc and answers the message of the Exception it raised. The fallback text equals no
  // expected message, so a call that raises nothing fails the comparison. Exceptions of other
  // types pass through to the test framework.
  static std::string Raised(const std::function<void()>& AProc) {
    try {
      AProc();
    } catch (const Exception& e) {
      return S8(e.Message());
    }
    return "<nothing raised>";
  }

  const UnicodeString Firma = ZRLGuid::Pack(kFormsFirma);
  const UnicodeString Missing = ZRLGuid::Pack(kFormsMissing);
  // Made anew with each test's fixture object, so what one test stores is not seen by the next.
  IRef<TTestObjectFactory> Factory = MakeObj<TTestObjectFactory>();
  IRef<IZvProfilerOutput> Output;
  // Owns the hosts. They are held by pointer, so DetailHost stays valid when the vector grows; it
  // ends when TearDown clears them.
  std::vector<std::unique_ptr<TForm>> DetailHosts;
  TForm* DetailHost = nullptr;
};

// Checks the forms as they are made and docked, before any UpdateData: parents, alignment, fonts
// and the control that each offers for the focus.
TEST_F(DetailForms, TheAreasMakeTheirOwnForms) {
  auto* pa = Form<TZvProfilerPSAAreaForm>(u"PA");
  ASSERT_TRUE(pa);
  EXPECT_EQ(pa->pnBottom->Parent(), pa->pnFrame);
  EXPECT_EQ(pa->pnBottom->Align(), alClient);
  EXPECT_EQ(pa->synText->Parent(), pa->pnBottom);
  EXPECT_EQ(pa->synText->Align(), alClient);
  EXPECT_EQ(pa->synText->Font().Name(), u"Courier New");
  // A negative height is the character height in pixels, without the internal leading. The text
  // here is larger than its line numbers (13 against 11), while the server form uses 11 for both.
  EXPECT_EQ(pa->synText->Font().Height(), -13);
  EXPECT_TRUE(pa->synText->Gutter().ShowLineNumbers());
  EXPECT_EQ(pa->synText->Gutter().Font().Name(), u"Courier New");
  EXPECT_EQ(pa->synText->Gutter().Font().Height(), -11);
  EXPECT_EQ(pa->synText->Highlighter(), pa->synSQL);
  EXPECT_EQ(pa->synText->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_EQ(pa->cbxWordWrap->Parent(), pa->pnBottom);
  EXPECT_EQ(pa->cbxWordWrap->Align(), alBottom);
  EXPECT_EQ(pa->cbxWordWrap->Height(), 17);
  EXPECT_EQ(pa->cbxWordWrap->Caption(), u"Zalamování řádků");
  EXPECT_FALSE(pa->cbxWordWrap->Checked());
  EXPECT_FALSE(pa->synText->WordWrap());
  EXPECT_EQ(pa->GetFocusControl(), pa->synText);
  // The editor fills the panel above the box.
  EXPECT_EQ(pa->cbxWordWrap->Top(), pa->synText->Top() + pa->synText->Height());

  auto* srv = Form<TZvProfilerAppServerAreaForm>(u"SRV");
  ASSERT_TRUE(srv);
  EXPECT_EQ(srv->synText->Parent(), srv->pnFrame);
  EXPECT_EQ(srv->synText->Align(), alClient);
  EXPECT_EQ(srv->synText->Font().Name(), u"Courier New");
  EXPECT_EQ(srv->synText->Font().Height(), -11);
  EXPECT_TRUE(srv->synText->Gutter().ShowLineNumbers());
  EXPECT_EQ(srv->synText->Gutter().Font().Height(), -11);
  EXPECT_EQ(srv->synText->Highlighter(), nullptr);
  EXPECT_EQ(srv->synText->BorderStyle(), TFormBorderStyle::bsNone);
  EXPECT_EQ(srv->GetFocusControl(), srv->synText);

  auto* tcp = Form<TZvProfilerTCPAreaForm>(u"TCP");
  ASSERT_TRUE(tcp);
  TZvStringGrid* g = tcp->grdData;
  EXPECT_EQ(tcp->pnBottom->Parent(), tcp->pnFrame);
  EXPECT_EQ(tcp->pnBottom->Align(), alClient);
  EXPECT_EQ(g->Parent(), tcp->pnBottom);
  EXPECT_EQ(g->Align(), alClient);
  // One offset column, 24 byte columns and one text column. The grid has one row even before it
  // gets data.
  EXPECT_EQ(g->ColCount(), 26);
  EXPECT_EQ(g->RowCount(), 1);
  EXPECT_EQ(g->FixedRows(), 0);
  EXPECT_EQ(g->DefaultColWidth(), 20);
  EXPECT_EQ(g->DefaultRowHeight(), 20);
  EXPECT_FALSE(g->ParentFont());
  EXPECT_EQ(g->Font().Name(), u"Consolas");
  EXPECT_EQ(g->Font().Height(), -11);
  EXPECT_FALSE(g->Options().Contains(goColSizing));
  EXPECT_FALSE(g->ClickSort());
  // "M" is 7 wide in the grid's font: the offset column and the text column.
  EXPECT_EQ(g->GetColWidths(0), 73);
  EXPECT_EQ(g->GetColWidths(1), 20);
  EXPECT_EQ(g->GetColWidths(24), 20);
  EXPECT_EQ(g->GetColWidths(25), 190);
  EXPECT_EQ(g->GetRowHeights(0), 30);
  EXPECT_EQ(tcp->GetFocusControl(), g);
}

TEST_F(DetailForms, PersistActionShowsTheSQLWithItsParameters) {
  auto* form = Form<TZvProfilerPSAAreaForm>(u"PA");
  ASSERT_TRUE(form);
  struct Case {
    // A method text is the operation, "?", then "C" (class) or "O" (object) with the action's
    // number, then the parameters. In "Execute?C5A=v1" the digits end at "A": action 5, parameter
    // A with the value v1. The editor shows the statement, then each parameter as its name, a
    // colon and its value on the next line.
    UnicodeString Class, Method, Text;
  } cases[] = {
      // No action part: nothing to show.
      {Firma, u"Execute", u""},
      {Firma, u"Load", u""},
      // The placeholder gives way to the statement passed as a parameter,
      // in any letter case and with blanks around it.
      {Firma, u"Execute?O2" + UnicodeString(u"SQL=select 1"), u"SQL:\r\nselect 1"},
      {Firma, u"Execute?O3SQL=select 2", u"SQL:\r\nselect 2"},
      // Without parameters the placeholder itself shows.
      {Firma, u"Execute?O2", u"{SQL}"},
      {Firma, u"Execute?C5", u"select * from FIRMA"},
      {Firma, u"Execute?C5A=v1" + UnicodeString(1, kSep) + u"B=v2",
       u"select * from FIRMA\r\nA:\r\nv1" + kRule + u"B:\r\nv2"},
      {Firma, u"BatchExecute?C5A=1" + UnicodeString(1, kSep) + u"B=2" + UnicodeString(1, kSep) + u"C=3",
       u"select * from FIRMA\r\nA:\r\n1" + kRule + u"B:\r\n2" + kRule + u"C:\r\n3"},
      // A value keeps every "=" after the first one; an entry without one
      // is a name with an empty value.
      {Firma, u"Execute?C5W=a=b", u"select * from FIRMA\r\nW:\r\na=b"},
      // A separator at the end starts no entry of its own.
      {Firma, u"Execute?C5A=1" + UnicodeString(1, kSep), u"select * from FIRMA\r\nA:\r\n1"},
      // (The editor holds the empty value as no line.)
      {Firma, u"Execute?C5X", u"select * from FIRMA\r\nX:"},
      // A class the repository lacks, and a text that is no identifier:
      // the parameters alone.
      {Missing, u"Execute?C5A=v1", u"A:\r\nv1"},
      {u"TDoklad", u"Execute?C5A=v1", u"A:\r\nv1"},
      {Missing, u"Execute?C5", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(c.Method));
    // Text from before the call, so that the cases expecting an empty editor prove that UpdateData
    // clears it.
    form->synText->SetText(u"earlier");
    form->UpdateData(Stats(u"PA", c.Class, c.Method));
    EXPECT_EQ(S8(form->synText->Text()), S8(c.Text));
  }
}

// The number must be one the class has: SetUp defines C5, O2 and O3 only. For any other,
// UpdateData raises before it touches the editor. The message names the class by its packed
// identifier, with the action's number in brackets.
TEST_F(DetailForms, AnActionTheClassLacksRaisesAndKeepsTheText) {
  auto* pa = Form<TZvProfilerPSAAreaForm>(u"PA");
  auto* srv = Form<TZvProfilerAppServerAreaForm>(u"SRV");
  ASSERT_TRUE(pa && srv);
  struct Case {
    // The base type lets one table drive both forms through the same UpdateData call.
    TZvProfilerAreaForm* Form;
    TZvSynEdit* Editor;
    const char16_t* Code;
    UnicodeString Method;
    std::string Message;
  } cases[] = {
      {pa, pa->synText, u"PA", u"Execute?C9", "Neexistující akce třídy " + S8(Firma) + " (9)"},
      {pa, pa->synText, u"PA", u"Execute?O7A=1", "Neexistující akce objektu " + S8(Firma) + " (7)"},
      {srv, srv->synText, u"SRV", u"Action?C9", "Neexistující akce třídy " + S8(Firma) + " (9)"},
      {srv, srv->synText, u"SRV", u"action?O4", "Neexistující akce objektu " + S8(Firma) + " (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(c.Method));
    c.Editor->SetText(u"select 'previous'");
    EXPECT_EQ(Raised([&] { c.Form->UpdateData(Stats(c.Code, Firma, c.Method)); }), c.Message);
    EXPECT_EQ(S8(c.Editor->Text()), "select 'previous'");
  }
}

TEST_F(DetailForms, TheWordWrapBoxSwitchesTheEditorsBars) {
  auto* form = Form<TZvProfilerPSAAreaForm>(u"PA");
  ASSERT_TRUE(form);
  // A line of 300 characters, much wider than the host of 612 pixels, so wrapping makes a
  // difference to this text.
  form->UpdateData(Stats(u"PA", Firma, u"Execute?C5A=" + UnicodeString(300, u'x')));
  EXPECT_EQ(form->synText->ScrollBars(), ssBoth);
  // Taken once and used for both clicks: the box is aligned to the bottom of its panel and stays
  // where it is when the wrapping changes.
  const TPoint box = form->cbxWordWrap->ClientToScreen(TPoint{6, 8});
  ZvSimulateClick(box.X, box.Y);
  ZvPump();
  EXPECT_TRUE(form->cbxWordWrap->Checked());
  EXPECT_TRUE(form->synText->WordWrap());
  EXPECT_EQ(form->synText->ScrollBars(), ssVertical);
  // A new call keeps the user's choice.
  form->UpdateData(Stats(u"PA", Firma, u"Execute?C5"));
  EXPECT_TRUE(form->synText->WordWrap());
  ZvSimulateClick(box.X, box.Y);
  ZvPump();
  EXPECT_FALSE(form->cbxWordWrap->Checked());
  EXPECT_FALSE(form->synText->WordWrap());
  EXPECT_EQ(form->synText->ScrollBars(), ssBoth);
}

// The operation's name picks the command, in any letter case: Load and Test the select,
// ObjectCount the identifiers, Save the update. "Action" takes the statement of its action part,
// and "{SQL}" stays as it is when no parameter comes with it. An unknown operation or class
// empties the editor without raising, unlike an action number that the class lacks.
TEST_F(DetailForms, ServerCallsShowTheirCommand) {
  auto* form = Form<TZvProfilerAppServerAreaForm>(u"SRV");
  ASSERT_TRUE(form);
  struct Case {
    UnicodeString Class, Method;
    std::string Text;
  } cases[] = {
      {Firma, u"load", "select * from FIRMA where ID = :ID"},
      {Firma, u"Test", "select * from FIRMA where ID = :ID"},
      {Firma, u"ObjectCount", "select ID from FIRMA"},
      {Firma, u"INSERT", "insert into FIRMA (ID, NAZEV) values (:ID, :NAZEV)"},
      {Firma, u"Save", "update FIRMA set NAZEV = :NAZEV where ID = :ID"},
      {Firma, u"Delete", "delete from FIRMA where ID = :ID"},
      {Firma, u"Action?O2", "{SQL}"},
      {Firma, u"Action?C5", "select * from FIRMA"},
      // The action part does not hide the operation's own name.
      {Firma, u"Load?C5", "select * from FIRMA where ID = :ID"},
      {Firma, u"Other", ""},
      {Firma, u"Execute?C5", ""},
      {Missing, u"Load", ""},
      {u"TCPServer", u"Load", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(c.Method));
    form->synText->SetText(u"earlier");
    form->UpdateData(Stats(u"SRV", c.Class, c.Method));
    EXPECT_EQ(S8(form->synText->Text()), c.Text);
  }
}

// Bytes 0, 1, 2, … as hexadecimal text.
UnicodeString HexRun(int ACount, int AFirst = 0) {
  static const char16_t digits[] = u"0123456789ABCDEF";
  UnicodeString s;
  for (int i = 0; i < ACount; ++i) {
    // The value wraps after FF: HexRun(2, 0xFF) gives "FF00". Every byte takes two digits, the
    // high one first.
    const int b = (AFirst + i) & 0xFF;
    s += digits[b >> 4];
    s += digits[b & 0xF];
  }
  return s;
}

class DetailFormsDump : public DetailForms {
 protected:
  // The bytes are what follows the third "?". The test must set Tcp first, as this helper does not
  // check it.
  void Dump(const UnicodeString& AData) { Tcp->UpdateData(Stats(u"TCP", Firma, u"Send?Obj?3?" + AData)); }
  std::vector<std::string> Row(int ARow) {
    std::vector<std::string> r;
    for (int c = 0; c < Tcp->grdData->ColCount(); ++c) r.push_back(S8(Tcp->grdData->Cells(c, ARow)));
    return r;
  }
  // A row as expected: its offset, its bytes (the rest empty), its text.
  static std::vector<std::string> Expected(const std::string& AOffset, std::vector<std::string> ABytes,
                                           const std::string& AText) {
    // Pads the bytes to 24 cells before the offset and the text go on either end, which makes the
    // grid's 26 columns. Expected("00000018:", {"59"}, "Y") is the offset, "59", 23 empty cells
    // and "Y".
    ABytes.resize(24);
    ABytes.insert(ABytes.begin(), AOffset);
    ABytes.push_back(AText);
    return ABytes;
  }
  TZvProfilerTCPAreaForm* Tcp = nullptr;
};

// The offset is hexadecimal and counts bytes, 24 (hexadecimal 18) to a row. The tests go from long
// dumps to short ones and back, because the grid is used again and must lose its old rows and
// cells.
TEST_F(DetailFormsDump, BytesShowInRowsOfTwentyFour) {
  Tcp = Form<TZvProfilerTCPAreaForm>(u"TCP");
  ASSERT_TRUE(Tcp);
  // 24 bytes of "A" to "X": one full row.
  Dump(HexRun(24, 0x41));
  ASSERT_EQ(Tcp->grdData->RowCount(), 1);
  EXPECT_EQ(Row(0)[0], "00000000:");
  EXPECT_EQ(Row(0)[1], "41");
  EXPECT_EQ(Row(0)[24], "58");
  EXPECT_EQ(Row(0)[25], "ABCDEFGHIJKLMNOPQRSTUVWX");
  // One more: a second row with its one byte and 23 empty cells.
  Dump(HexRun(25, 0x41));
  ASSERT_EQ(Tcp->grdData->RowCount(), 2);
  EXPECT_EQ(Row(1), Expected("00000018:", {"59"}, "Y"));
  // Ten rows, then one: no cell of the longer dump stays behind.
  Dump(HexRun(240));
  ASSERT_EQ(Tcp->grdData->RowCount(), 10);
  // Row 9 starts at byte 9 × 24 = 216, hexadecimal D8, and ends with byte 239, EF. As HexRun(240)
  // counts from 0, each byte equals its own offset.
  EXPECT_EQ(Row(9)[0], "000000D8:");
  EXPECT_EQ(Row(9)[24], "EF");
  Dump(u"4142");
  ASSERT_EQ(Tcp->grdData->RowCount(), 1);
  EXPECT_EQ(Row(0), Expected("00000000:", {"41", "42"}, "AB"));
  // The row heights and the columns stay as the form set them.
  Dump(HexRun(72));
  // 72 bytes make three rows, after a dump of one row. The first row keeps its height of 30 and an
  // added one gets the default of 20.
  EXPECT_EQ(Tcp->grdData->GetRowHeights(0), 30);
  EXPECT_EQ(Tcp->grdData->GetRowHeights(1), 20);
  EXPECT_EQ(Tcp->grdData->GetColWidths(0), 73);
  EXPECT_EQ(Tcp->grdData->GetColWidths(25), 190);
}

// The text column shows 20 to 7E as characters, and a dot for the control codes on either side, 1F
// and 7F. E9 shows as a letter, "é". Digits are accepted in either case and shown in upper case.
TEST_F(DetailFormsDump, EachByteAndItsCharacter) {
  Tcp = Form<TZvProfilerTCPAreaForm>(u"TCP");
  ASSERT_TRUE(Tcp);
  struct Case {
    const char16_t* Data;
    std::vector<std::string> Bytes;
    std::string Text;
  } cases[] = {
      {u"00", {"00"}, "."},
      {u"0A", {"0A"}, "."},
      {u"0d09", {"0D", "09"}, ".."},
      {u"1F207E7F", {"1F", "20", "7E", "7F"}, ". ~."},
      {u"41", {"41"}, "A"},
      {u"61e9", {"61", "E9"}, "aé"},
      // A trailing odd digit is no byte.
      {u"414", {"41"}, "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(c.Data));
    Dump(c.Data);
    EXPECT_TRUE(Tcp->pnBottom->Visible());
    ASSERT_EQ(Tcp->grdData->RowCount(), 1);
    // The whole row is compared, so the cells after the last byte are proved empty as well.
    EXPECT_EQ(Row(0), Expected("00000000:", c.Bytes, c.Text));
  }
}

TEST_F(DetailFormsDump, NoBytesShowTheLabelAndBadDigitsKeepTheDump) {
  Tcp = Form<TZvProfilerTCPAreaForm>(u"TCP");
  ASSERT_TRUE(Tcp);
  Dump(HexRun(30));
  // 30 bytes fill row 0 and put six, 18 to 1D, in row 1. That row serves as the witness that a
  // failed dump changed nothing.
  const std::vector<std::string> before = Row(1);
  // A bad digit after a good one, a blank between digits, and bad digits at the start. Each one
  // raises before the grid is changed, so the two rows stay.
  for (const char16_t* bad : {u"4G", u"41 2", u"zz00"}) {
    SCOPED_TRACE(S8(bad));
    EXPECT_EQ(Raised([&] { Dump(bad); }), "Řetězec obsahuje neplatné hexadecimální znaky.");
    EXPECT_TRUE(Tcp->pnBottom->Visible());
    ASSERT_EQ(Tcp->grdData->RowCount(), 2);
    EXPECT_EQ(Row(1), before);
  }
  // An empty data part and a method text that does not decode: the label.
  struct Case {
    // In order: no data, no parts after the name, a third part that is no number, and a single
    // digit, which makes no whole byte. None of them raises; the panel with the grid is hidden
    // instead.
    UnicodeString Method;
  } hidden[] = {{u"Send?Obj?3?"}, {u"Send"}, {u"Send?Obj?x?41"}, {u"Send?Obj?3?4"}};
  for (const Case& c : hidden) {
    SCOPED_TRACE(S8(c.Method));
    // Brings the grid back before each case, so the hiding seen afterwards is the work of that
    // case alone.
    Dump(u"41");
    ASSERT_TRUE(Tcp->pnBottom->Visible());
    Tcp->UpdateData(Stats(u"TCP", Firma, c.Method));
    ZvPump();
    EXPECT_FALSE(Tcp->pnBottom->Visible());
    EXPECT_TRUE(Tcp->lblDescription->Visible());
    EXPECT_EQ(Tcp->lblDescription->Caption(), u"No detail avaliable.");
  }
  // The label is what the panel shows then.
  ZvClearPaintLog();
  // The log was emptied just before, so what it holds after the pump comes from this repaint.
  DetailHost->Invalidate();
  ZvPump();
  EXPECT_FALSE(Painted("grdData")) << "the hidden grid is not painted";
  Dump(u"41");
  EXPECT_TRUE(Tcp->pnBottom->Visible());
}

// The frame's replay of one call of each of the three areas, on thread 7.
class DetailFormsInFrame : public DetailForms {
 protected:
  // Gives the frame three calls, one for each area. The events are built from pointers into
  // Scopes, a member, so the texts outlive the replay.
  void ShowCalls() {
    const std::string firma = S8(Firma);
    Scopes = {"PA/" + firma + "/Execute?C5NAZEV=Zelená louka" + std::string("\x1E") + "MESTO=Brno",
              "SRV/" + firma + "/Load", "TCP/" + firma + "/Send?Obj?3?" + S8(HexRun(40, 0x30))};
    std::vector<TProfilerReplayEvent> events;
    int64_t t = 100;
    for (const std::string& s : Scopes) {
      events.push_back({7, true, s.c_str(), t});
      // The list is evaluated from left to right: the call begins at 100 and ends at 110, where
      // the next begins. The calls follow one another and are not nested.
      events.push_back({7, false, s.c_str(), t += 10});
    }
    Frame->SetMethodsList(Statistics(events));
    ZvPump();
  }
  // Selects the row whose caption begins with APrefix.
  void SelectRow(const std::string& APrefix) {
    // The captions start with the area's code and a dot, so "PA." finds the area's call. The first
    // match counts, and the pump lets the frame bring up the matching detail form before the
    // caller reads it.
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].rfind(APrefix, 0) == 0) {
        Frame->lvMethodStatistics->SetItemIndex(static_cast<int>(i));
        ZvPump();
        return;
      }
    // Records the failure but does not stop the caller, which goes on with the selection as it
    // was.
    ADD_FAILURE() << "no row " << APrefix;
  }
  std::vector<std::string> Scopes;
};

TEST_F(DetailFormsInFrame, TheDetailLabelFocusesTheFormsControl) {
  ShowCalls();
  SelectRow("PA.");
  auto* pa = dynamic_cast<TZvProfilerPSAAreaForm*>(Frame->SelectedFrameForm());
  ASSERT_TRUE(pa);
  EXPECT_EQ(S8(pa->synText->Text()), "select * from FIRMA\r\nNAZEV:\r\nZelená louka" + S8(kRule) + "MESTO:\r\nBrno");
  EXPECT_EQ(Frame->lblMethodDetail->FocusControl(), pa->synText);
  // Moves the focus to the list, so that Alt+D has to bring it to the editor itself.
  Frame->lvMethodStatistics->SetFocus();
  ZvSimulateKey(u'D', ssAlt);
  ZvPump();
  EXPECT_TRUE(pa->synText->Focused()) << "Alt+D of \"Method &detail:\"";
  SelectRow("SRV.");
  auto* srv = dynamic_cast<TZvProfilerAppServerAreaForm*>(Frame->SelectedFrameForm());
  ASSERT_TRUE(srv);
  // The label's target follows the selection: it is the control that the selected area's form
  // names in GetFocusControl. One left over from the previous form would send Alt+D to the wrong
  // detail.
  EXPECT_EQ(Frame->lblMethodDetail->FocusControl(), srv->synText);
  SelectRow("TCP.");
  auto* tcp = dynamic_cast<TZvProfilerTCPAreaForm*>(Frame->SelectedFrameForm());
  ASSERT_TRUE(tcp);
  EXPECT_EQ(Frame->lblMethodDetail->FocusControl(), tcp->grdData);
  // The 40 bytes of ShowCalls make a row of 24 and a row of 16.
  EXPECT_EQ(tcp->grdData->RowCount(), 2);
  Frame->lvMethodStatistics->SetFocus();
  ZvSimulateKey(u'D', ssAlt);
  ZvPump();
  EXPECT_TRUE(tcp->grdData->Focused());
}

// The calls are clicked as a user would do it, so an exception from UpdateData ends in the
// application's handler and not in the test. That is why it is looked for in HandledExceptions and
// not through Raised.
TEST_F(DetailFormsInFrame, AClickOnACallThatFailsReportsItAndKeepsTheDetail) {
  const std::string firma = S8(Firma);
  Scopes = {"PA/" + firma + "/Execute?C5", "PA/" + firma + "/Execute?C9", "TCP/" + firma + "/Send?Obj?3?4142",
            "TCP/" + firma + "/Send?Obj?5?4G"};
  std::vector<TProfilerReplayEvent> events;
  int64_t t = 100;
  for (const std::string& s : Scopes) {
    events.push_back({7, true, s.c_str(), t});
    events.push_back({7, false, s.c_str(), t += 10});
  }
  Frame->SetMethodsList(Statistics(events));
  ZvPump();
  auto click = [&](const std::string& ACaption) {
    const auto rows = Rows();
    const auto at = std::find(rows.begin(), rows.end(), ACaption);
    ASSERT_NE(at, rows.end()) << ACaption;
    // The row's index in the captions is its position on screen as well, as long as the list is
    // not scrolled; the four rows here fit.
    const TPoint p = RowPoint(Frame->lvMethodStatistics, static_cast<int>(at - rows.begin()));
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  };
  std::vector<UnicodeString>& handled = Application()->HandledExceptions;
  handled.clear();
  // Action 5 has a name in SetUp, so the caption shows it with the operation in brackets. Action 9
  // does not exist, and its call is listed under the plain operation, "PA.TFirma.Execute".
  click("PA.TFirma.Načti(Execute)");
  auto* pa = dynamic_cast<TZvProfilerPSAAreaForm*>(Frame->SelectedFrameForm());
  ASSERT_TRUE(pa);
  EXPECT_EQ(S8(pa->synText->Text()), "select * from FIRMA");
  click("PA.TFirma.Execute");
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_NE(handled[0].find(u"Neexistující akce třídy " + Firma + u" (9)"), UnicodeString::npos) << S8(handled[0]);
  // Still the statement of the call clicked before: the failed one left the editor alone.
  EXPECT_EQ(S8(pa->synText->Text()), "select * from FIRMA");
  // The third part of the method text gives the caption its ending: 3 shows as CallMethod and 5 as
  // Ping.
  click("TCP.TFirma.Send.Obj.CallMethod");
  auto* tcp = dynamic_cast<TZvProfilerTCPAreaForm*>(Frame->SelectedFrameForm());
  ASSERT_TRUE(tcp);
  EXPECT_EQ(S8(tcp->grdData->Cells(25, 0)), "AB");
  click("TCP.TFirma.Send.Obj.Ping");
  ASSERT_EQ(handled.size(), 2u);
  EXPECT_NE(handled[1].find(u"Řetězec obsahuje neplatné hexadecimální znaky."), UnicodeString::npos) << S8(handled[1]);
  EXPECT_TRUE(tcp->pnBottom->Visible());
  EXPECT_EQ(S8(tcp->grdData->Cells(25, 0)), "AB");
  // The two exceptions were expected and are removed, so they do not stay in the application's
  // list after the test.
  handled.clear();
}

TEST_F(DetailFormsInFrame, PicturesOfTheDockedForms) {
  // Has to precede StyleMode, which takes the framework style from the manager made here.
  UseShippedStyles();
  // The string grid asks the process's context for the style's colours, as
  // the application has one context for all (this one goes at tear-down).
  Supports<IZvApplicationContextInternals>(AppContext())->RegisterExtension(IZvKvorStyleManagerACe::IID, Kvor);
  ShowCalls();
  // The row to select, the stem of the picture's name and the control that must appear in the
  // paint log. With two modes this makes six pictures, from "detail-pa-system" to
  // "detail-tcp-framework".
  struct Shot {
    const char* Row;
    const char* Name;
    const char* Drawn;
  } shots[] = {{"PA.", "detail-pa", "synText"}, {"SRV.", "detail-srv", "synText"}, {"TCP.", "detail-tcp", "grdData"}};
  for (const char* mode : {"system", "framework"}) {
    SCOPED_TRACE(mode);
    StyleMode(mode);
    for (const Shot& s : shots) {
      SCOPED_TRACE(s.Name);
      SelectRow(s.Row);
      // Emptied for each picture, so that Painted answers for this drawing and not for an earlier
      // one that also drew "synText".
      ZvClearPaintLog();
      ZvExpectReference(Frame->pnMethodDetail, std::string(s.Name) + "-" + mode);
      EXPECT_TRUE(Painted(s.Drawn));
    }
  }
  // The style manager's settings and the current style are shared by the process, so they are
  // reset before the test ends.
  DropStyles();
}

}  // namespace
