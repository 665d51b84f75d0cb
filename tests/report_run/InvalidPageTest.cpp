// Pages marked invalid: by the expression, on a test connection, and for
// documents that await confirmation.
#include "ReportRunFixture.h"
#include "aClasses.h"
#include "iZRLGuids.h"
#include "iZelvo.h"

namespace {

// A company whose parameters the test sets (both 1 turn the check on).
class TConfirmingSpace : public TTestReportSpace, public virtual IZvCompanyCache {
 public:
  int32_t Param1 = 1, Param2 = 1;
  UnicodeString GetLoginID() override { return u"tester"; }
  UnicodeString GetUserID() override { return u"1"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  // One identifier answers with Param1 and every other one with Param2, so setting either field to
  // 0 changes just that parameter.
  int32_t GetParameterValue(const TGUID& AParameterID) override {
    const TGUID first{0xA6B84F57, 0x4FA3, 0x4D83, {0x8B, 0x30, 0x6C, 0xB4, 0x46, 0xC6, 0xD1, 0x56}};
    return AParameterID == first ? Param1 : Param2;
  }
};

class TConfirmableDocument : public TTestReportObject, public virtual IZvDocConfirmationSubject {
 public:
  // The defaults describe a document that needs confirmation and has none yet, which is the state
  // that gets its pages marked.
  bool Applies = true, Confirmed = false;
  UnicodeString GetConfirmedBy() override { return Confirmed ? u"schvalovatel" : u""; }
  bool GetIsConfirmed() override { return Confirmed; }
  TDateTime GetConfirmedAt() override { return 0; }
  bool GetConfirmationApplies() override { return Applies; }
};

class TInvalidPageTest : public TReportRunTest {
 protected:
  // Runs a one-page report and answers the page's mark ("" when valid).
  std::string Mark() {
    // This text survives only if OnEndPage never fires, so a run without pages can't pass for a
    // valid page, whose mark is "".
    std::string mark = "(no page)";
    // The handler refers to the local mark and stays set after the return; a test that then calls
    // Run itself must set its own handler first.
    Rep->OnEndPage = [&](TCustomQuickRep* r) { mark = r->fIsInvalidPage ? S8(r->fInvalidPageText) : ""; };
    // A run starts at the table's current record and leaves it at the end, so rewinding lets a
    // test call Mark repeatedly.
    Data->First();
    Run();
    return mark;
  }
};

TEST_F(TInvalidPageTest, TheExpressionMarksThePage) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  // A string result is the mark itself, and an empty one means valid. A boolean marks the page
  // with the default text when true and leaves it valid when false.
  for (auto [expression, mark] : {std::pair{u"", ""}, {u"''", ""}, {u"'Storno'", "Storno"},
                                  {u"(1=1)", "Dokument je neplatný"}, {u"(1=2)", ""}}) {
    Rep->InvalidPageExpression = expression;
    EXPECT_EQ(Mark(), mark) << S8(expression);
  }
}

TEST_F(TInvalidPageTest, AnExpressionOfAnotherKindFailsTheRun) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  // A number is neither a string nor a boolean, so the run raises an error instead of converting
  // it.
  Rep->InvalidPageExpression = u"1";
  EXPECT_THROW_MSG(Mark(), EQRError, "CHYBA - Podmínka pro zneplatnění stránky musí vracet řetězec");
  EXPECT_EQ(Printer->Status(), mpFinished);
  EXPECT_EQ(Printer->AvailablePages(), 0);
  // An expression that can't be evaluated has its own message, distinct from the one for a wrong
  // kind of result.
  Rep->InvalidPageExpression = u"NEZNAMA_FUNKCE(1)";
  EXPECT_THROW_MSG(Mark(), EQRError, "CHYBA - Podmínku pro zneplatnění stránky se nepodařilo správně vyhodnotit");
  EXPECT_TRUE(Rep->Available());
}

TEST_F(TInvalidPageTest, ATestConnectionMarksEveryPage) {
  Fill({{1, u"a"}, {2, u"b"}});
  // At 200 mm a record, two don't fit in the 277 mm of a page, so the two records give two pages.
  Band(u"Detail", rbDetail, 200);
  Rep->IsTestConnection = true;
  // This is true on page 2 only. On a test connection both pages carry the connection's text, so
  // it outranks the expression.
  Rep->InvalidPageExpression = u"PAGENUMBER=2";
  std::vector<std::string> marks;
  Rep->OnEndPage = [&](TCustomQuickRep* r) { marks.push_back(S8(r->InvalidPageMarkText())); };
  Run();
  EXPECT_EQ(marks, (std::vector<std::string>{"TESTOVACÍ SPOJENÍ - dokument je neplatný",
                                             "TESTOVACÍ SPOJENÍ - dokument je neplatný"}));
  Rep->IsTestConnection = false;
  marks.clear();
  Data->First();
  Run();
  EXPECT_EQ(marks, (std::vector<std::string>{"", "Dokument je neplatný"}));
}

TEST_F(TInvalidPageTest, TheMarkStandsWithinTheMarginsOfThePaper) {
  Fill({{1, u"a"}});
  Band(u"Detail", rbDetail, 10);
  Rep->InvalidPageExpression = u"'Storno'";
  TRect portrait, landscape;
  int size = 0;
  Rep->OnEndPage = [&](TCustomQuickRep* r) {
    portrait = r->InvalidPageMarkArea();
    size = r->InvalidPageFontSize();
  };
  Run();
  // Eight device pixels a tenth of a millimetre: 10 mm margins of A4.
  const int w = Printer->PaperWidth(), h = Printer->PaperLength();
  // A 10 mm margin is 100 tenths, or 800 pixels. For A4, 2100 by 2970 tenths, the right and bottom
  // edges are 16000 and 22960.
  EXPECT_EQ(portrait, Rect(800, 800, 8 * w - 800, 8 * h - 800));
  EXPECT_EQ(size, 212);
  Rep->Page()->SetOrientation(poLandscape);
  Rep->OnEndPage = [&](TCustomQuickRep* r) { landscape = r->InvalidPageMarkArea(); };
  Data->First();
  Run();
  // The paper's length is the landscape page's width.
  EXPECT_EQ(landscape, Rect(800, 800, 8 * h - 800, 8 * w - 800));
}

class TConfirmationTest : public TInvalidPageTest {
 protected:
  void SetUp() override {
    TInvalidPageTest::SetUp();
    Confirming = MakeObj<TConfirmingSpace>();
    Confirming->Context = AppContext();
    ConfirmingID = Channels->CreateChannel(IRef<IZvObjectSpace>(Confirming));
    Rep->Evaluator()->SetReportChannel(ConfirmingID);
    TStringList lines;
    // Maps the table's ID field to the packed class identifier, so the field's value can be taken
    // as the identifier of an object of that class.
    lines.Add(u"MAIN.ID=" + ZRLGuid::Pack(kClass));
    Channels->ChannelByID(ConfirmingID)->ObjectManager()->SetFieldClasses(lines);
    Document = MakeObj<TConfirmableDocument>();
    // The key must equal the text the tests store in the ID field, leading zeros included.
    Confirming->Objects[u"0000000042"] = IRef<IZvBusinessObject>(Document);
    Rep->IsForm = true;
  }
  // Undoes SetUp backwards: the channel goes first, then the space's context, and the base fixture
  // last.
  void TearDown() override {
    Channels->DropChannel(ConfirmingID);
    Confirming->Context = nullptr;
    TInvalidPageTest::TearDown();
  }
  // The ID column is defined before Fill adds the record. Fill supplies only the other two values,
  // so ID is written afterwards by an edit.
  void FillWithID(const char16_t* AID) {
    Data->FieldDefs().Add(u"ID", ftWideString, 10);
    Fill({{1, u"a"}});
    Data->Edit();
    Data->FieldByName(u"ID")->SetAsString(AID);
    Data->Post();
    Band(u"Detail", rbDetail, 10);
  }
  static constexpr TGUID kClass{0x5A5A0001, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};
  IRef<TConfirmingSpace> Confirming;
  UnicodeString ConfirmingID;
  IRef<TConfirmableDocument> Document;
};

TEST_F(TConfirmationTest, AnUnconfirmedDocumentMarksItsPages) {
  FillWithID(u"0000000042");
  EXPECT_EQ(Mark(), "Doklad není schválený - Dokument je neplatný");
  EXPECT_EQ(Confirming->Loads, (std::vector<UnicodeString>{u"0000000042"}));
  // From here each step switches off one condition for the mark and restores it before the next,
  // so every empty mark has a single cause.
  Document->Confirmed = true;
  EXPECT_EQ(Mark(), "");
  Document->Confirmed = false;
  Document->Applies = false;
  EXPECT_EQ(Mark(), "");
  Document->Applies = true;
  Confirming->Param2 = 0;
  EXPECT_EQ(Mark(), "");
  Confirming->Param2 = 1;
  Rep->IsForm = false;
  EXPECT_EQ(Mark(), "");
  // An expression that marks the page takes precedence.
  Rep->IsForm = true;
  Rep->InvalidPageExpression = u"'Storno'";
  EXPECT_EQ(Mark(), "Storno");
}

TEST_F(TConfirmationTest, ADocumentWithoutAnIdentifierIsNeverMarked) {
  FillWithID(u"");
  EXPECT_EQ(Mark(), "");
  // With an empty ID the lookup stops before the object space is asked to load anything.
  EXPECT_TRUE(Confirming->Loads.empty());
}

}  // namespace
