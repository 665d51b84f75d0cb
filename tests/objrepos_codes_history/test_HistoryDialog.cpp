// The history dialog shown modally through ZvEditHistory: the rows it
// derives from the entries (each valid until the day before the next),
// the row it starts on, inserting, deleting and the checks of a row typed
// into its grid, the locked rows before the minimal date, the value column
// of an enumerated field and the read-only form.
#include <functional>

#include "LogSupport.h"
#include "../objrepos_frames/DialogFixture.h"
#include "../zcl_boxes/ZclBoxesFixture.h"
#include "DB.h"
#include "DateUtils.h"
#include "HistoryTyping.h"
#include "ModalRunSupport.h"
#include "PictureCompare.h"
#include "WinApi.h"
#include "StringList.h"
#include "fHistoryEditDialog.h"
#include "uCoreFunc.h"
#include "uZCLLabel.h"
#include "uZCLMessageBoxForm.h"
#include "uZvButton.h"
#include "uZvDBNavigator.h"
#include "uZvHistoryFieldParameters.h"
#include "uZvMemoryData.h"
#include "uZvMultiGrid.h"

void uZvMultiGridInitialization();
void uZvMultiGridFinalization();

namespace {

class HistoryDialog : public ZclBoxesTest {
 protected:
  void SetUp() override {
    ZclBoxesTest::SetUp();
    run.Start();
    uZvMultiGridInitialization();
    ZvSetModalHook([this](TCustomForm* AForm) {
      if (auto* box = dynamic_cast<TZCLMessageBoxForm*>(AForm)) {
        Boxes.push_back(box->MessageLabel()->Caption());
        box->SetModalResult(mrYes);
      } else if (auto* d = dynamic_cast<TZvHistoryEditDialog*>(AForm)) {
        d->Show();
        ZvPump();
        User(d);
      }
    });
    field.SetDataType(dtString);
  }
  void TearDown() override {
    uZvMultiGridFinalization();
    run.Stop();
    ZclBoxesTest::TearDown();
  }
  // An entry of a string history valid from AFrom (0: an open beginning).
  void Entry(TDateTime AFrom, const UnicodeString& AValue) {
    TZvParameter* e = rows.NewFromDataType(dtList, FloatToStr(AFrom));
    e->NewFromDataType(dtString, u"StringValue")->SetAsString(AValue);
    e->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(AFrom);
  }
  void ThreeEntries() {
    Entry(Day(1, 1), u"A");
    Entry(Day(1, 3), u"B");
    Entry(Day(1, 6), u"C");
  }
  // "from-to value" per row, dates as d.m, an empty date as "".
  static std::vector<std::string> Rows(TZvHistoryEditDialog* d) {
    auto date = [](TField* F) -> std::string {
      if (F->IsNull() || F->AsDateTime() == 0) return "";
      Word y, m, dd;
      DecodeDate(F->AsDateTime(), y, m, dd);
      return std::to_string(dd) + "." + std::to_string(m);
    };
    std::vector<std::string> r;
    TBookmark keep = d->dtMain->Bookmark();
    for (d->dtMain->First(); !d->dtMain->Eof(); d->dtMain->Next())
      r.push_back(date(d->dtMainValidFrom) + "-" + date(d->dtMainValidTo) + " " + U8(d->dtMainStringValue->AsString()));
    d->dtMain->GotoBookmark(keep);
    return r;
  }
  static std::string From(TZvHistoryEditDialog* d) {
    Word y, m, dd;
    DecodeDate(d->dtMainValidFrom->AsDateTime(), y, m, dd);
    return std::to_string(dd) + "." + std::to_string(m);
  }
  // The grid's editor on ValidFrom of the current row, its text replaced.
  static void TypeValidFrom(TZvHistoryEditDialog* d, const UnicodeString& AText) {
    ZvTypeIntoHistoryGrid(d, u"ValidFrom", AText);
  }
  int Edit(bool AReadOnly = false) { return ZvEditHistory(nullptr, nullptr, &field, &rows, AReadOnly, false); }

  TModalRun run;
  TZvHistoryFieldParameters field;
  TZvParameters rows;
  std::function<void(TZvHistoryEditDialog*)> User;
  std::vector<UnicodeString> Boxes;
};

TEST_F(HistoryDialog, EachRowIsValidUntilTheDayBeforeTheNext) {
  ThreeEntries();
  std::vector<std::string> seen;
  User = [&](TZvHistoryEditDialog* d) {
    EXPECT_EQ(d->Caption(), u"Historie");
    seen = Rows(d);
    d->btnOK->Click();
  };
  EXPECT_EQ(Edit(), mrOk);
  EXPECT_EQ(seen, (std::vector<std::string>{"1.1-29.2 A", "1.3-31.5 B", "1.6- C"}));
  // Handed back as entries of a value and ValidFrom, named by the day.
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ(rows[1]->Name(), FloatToStr(Day(1, 3)));
  ASSERT_EQ(rows[1]->Count(), 2);
  EXPECT_EQ((*rows[1])[0]->Name(), u"StringValue");
  EXPECT_EQ((*rows[1])[0]->GetAsString(), u"B");
  EXPECT_EQ((*rows[1])[1]->GetAsDateTime(), Day(1, 3));
}

TEST_F(HistoryDialog, TheRowValidAtTheViewedDateIsCurrent) {
  ThreeEntries();
  struct TCase {
    TDateTime Viewed;
    std::string Current;
  } cases[] = {{Day(15, 4), "1.3"}, {Day(1, 6), "1.6"}, {Day(1, 1) - 10, "1.6"}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Current);
    field.SetViewedDate(k.Viewed);
    std::string current;
    User = [&](TZvHistoryEditDialog* d) {
      current = From(d);
      d->btnCancel->Click();
    };
    EXPECT_EQ(Edit(), mrCancel);
    EXPECT_EQ(current, k.Current);
  }
}

TEST_F(HistoryDialog, AnInsertedRowClosesThePreviousOneAndEndsBeforeTheNext) {
  ThreeEntries();
  std::vector<std::string> seen;
  User = [&](TZvHistoryEditDialog* d) {
    d->dtMain->Last();
    d->nvgMain->GetButton(zvnbInsert)->Click();
    ASSERT_EQ(d->dtMain->State(), dsInsert);
    TypeValidFrom(d, u"01,04,2024");
    d->btnOK->Click();
    seen = Rows(d);
  };
  EXPECT_EQ(Edit(), mrOk);
  EXPECT_EQ(seen, (std::vector<std::string>{"1.1-29.2 A", "1.3-31.3 B", "1.4-31.5 ", "1.6- C"}));
  EXPECT_TRUE(Boxes.empty());
  ASSERT_EQ(rows.Count(), 4);
  EXPECT_EQ((*rows[2])[1]->GetAsDateTime(), Day(1, 4));
}

TEST_F(HistoryDialog, ARowIsCheckedAgainstItsNeighbours) {
  ThreeEntries();
  struct TCase {
    int Row;
    const char16_t* Typed;
    const char16_t* Message;
  } cases[] = {
      {2, u"01,01,2024", u"Položka <Platí od> nesmí být nižší než předcházející <Platí od>!"},
      {2, u"01,07,2024", u"Položka <Platí od> nesmí být vyšší než následující <Platí od>!"},
      {2, u"", u"Položka <Platí od> musí být vyplněna!"},
      {1, u"", nullptr},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Row);
    Boxes.clear();
    User = [&](TZvHistoryEditDialog* d) {
      d->dtMain->First();
      d->dtMain->MoveBy(k.Row - 1);
      if (k.Typed[0]) {
        TypeValidFrom(d, k.Typed);
      } else {
        d->dtMain->Edit();
        d->dtMainValidFrom->Clear();
      }
      d->btnOK->Click();
    };
    // A refused row keeps the dialog open: nobody answers again, so it
    // ends as cancelled and the rows stay as they were.
    const int result = Edit();
    if (k.Message) {
      ASSERT_EQ(Boxes.size(), 1u);
      EXPECT_NE(Boxes[0].find(k.Message), UnicodeString::npos) << U8(Boxes[0]);
      EXPECT_EQ(result, mrCancel);
      EXPECT_EQ((*rows[1])[1]->GetAsDateTime(), Day(1, 3));
    } else {
      EXPECT_TRUE(Boxes.empty()) << "the first row may begin open";
      EXPECT_EQ(result, mrOk);
      EXPECT_EQ((*rows[0])[1]->GetAsDateTime(), 0);
    }
  }
}

TEST_F(HistoryDialog, DeletingExtendsThePreviousRow) {
  ThreeEntries();
  std::vector<std::string> seen;
  User = [&](TZvHistoryEditDialog* d) {
    d->nvgMain->SetConfirmDelete(false);
    d->dtMain->First();
    d->dtMain->Next();
    d->nvgMain->GetButton(zvnbDelete)->Click();
    seen = Rows(d);
    d->btnOK->Click();
  };
  EXPECT_EQ(Edit(), mrOk);
  EXPECT_EQ(seen, (std::vector<std::string>{"1.1-31.5 A", "1.6- C"}));
  EXPECT_EQ(rows.Count(), 2);
}

TEST_F(HistoryDialog, RowsBeforeTheMinimalDateAreLocked) {
  ThreeEntries();
  field.SetMinDate(Day(1, 4));
  bool insertOnOld = true, insertOnNew = false;
  int oldLayout = -1, newLayout = -1;
  User = [&](TZvHistoryEditDialog* d) {
    d->dtMain->First();
    d->mgrListLayoutIndexNeeded(d, oldLayout);
    insertOnOld = d->nvgMain->GetButton(zvnbInsert)->Enabled();
    d->dtMain->Last();
    d->mgrListLayoutIndexNeeded(d, newLayout);
    insertOnNew = d->nvgMain->GetButton(zvnbInsert)->Enabled();
    TypeValidFrom(d, u"15,03,2024");
    d->btnOK->Click();
  };
  EXPECT_EQ(Edit(), mrCancel);
  EXPECT_EQ(oldLayout, 1);
  EXPECT_EQ(newLayout, 0);
  EXPECT_FALSE(insertOnOld);
  EXPECT_TRUE(insertOnNew);
  ASSERT_FALSE(Boxes.empty());
  // The date as the framework writes dates ("01.04.2024" in the Czech profile).
  EXPECT_NE(Boxes[0].find(u"nesmí být nižší než " + CFxDate::DateToStr(Day(1, 4)) + u"!"), UnicodeString::npos)
      << U8(Boxes[0]);
}

TEST_F(HistoryDialog, AnEnumeratedIntegerShowsItsTextsWithTheirValues) {
  field.SetDataType(dtInteger);
  struct TCase {
    std::vector<const char16_t*> Values;
    std::vector<UnicodeString> Shown;
  } cases[] = {{{u"1", u"2"}, {u"A=1", u"B=2"}}, {{u"1"}, {u"A", u"B"}}};
  for (const TCase& k : cases) {
    TStringList items, values;
    items.Add(u"A");
    items.Add(u"B");
    for (const char16_t* v : k.Values) values.Add(v);
    field.SetItems(&items);
    field.SetValues(&values);
    std::vector<UnicodeString> shown;
    User = [&](TZvHistoryEditDialog* d) {
      auto* col = dynamic_cast<TZvMultiGridLookupColumn*>(d->FindComponent(u"IntegerValue0"));
      ASSERT_NE(col, nullptr);
      for (int i = 0; i < col->Values()->Count(); ++i) shown.push_back(col->Values()->Strings(i));
      d->btnCancel->Click();
    };
    Edit();
    EXPECT_EQ(shown, k.Shown);
  }
}

TEST_F(HistoryDialog, ReadOnlyOffersNoChangeAndAnswersCancel) {
  ThreeEntries();
  bool insert = true, append = true, del = true, ok = true;
  User = [&](TZvHistoryEditDialog* d) {
    const TZvButtonSet b = d->nvgMain->VisibleButtons();
    insert = b.Contains(zvnbInsert);
    append = b.Contains(zvnbAppend);
    del = b.Contains(zvnbDelete);
    ok = d->btnOK->Visible();
    EXPECT_TRUE(d->mgrList->ReadOnly());
    d->SetModalResult(mrOk);
  };
  EXPECT_EQ(Edit(true), mrCancel);
  EXPECT_FALSE(insert || append || del || ok);
  ASSERT_EQ(rows.Count(), 3);
  EXPECT_EQ((*rows[2])[0]->GetAsString(), u"C");
}

TEST_F(HistoryDialog, AnEmptyHistoryOpensAndTakesAFirstRow) {
  std::vector<std::string> seen;
  User = [&](TZvHistoryEditDialog* d) {
    d->nvgMain->GetButton(zvnbAppend)->Click();
    ASSERT_EQ(d->dtMain->State(), dsInsert);
    TypeValidFrom(d, u"01,02,2024");
    d->btnOK->Click();
    seen = Rows(d);
  };
  EXPECT_EQ(Edit(), mrOk);
  EXPECT_EQ(seen, std::vector<std::string>{"1.2- "});
  ASSERT_EQ(rows.Count(), 1);
  EXPECT_EQ((*rows[0])[1]->GetAsDateTime(), Day(1, 2));
}

// Three rows as the user first sees them: the row valid at the viewed
// date current, the value column first, each row's end derived.
TEST_F(HistoryDialog, ThePictureOfThreeRows) {
  ThreeEntries();
  field.SetViewedDate(Day(15, 4));
  User = [&](TZvHistoryEditDialog* d) {
    ZvExpectPicture(d, "history_dialog");
    d->btnCancel->Click();
  };
  EXPECT_EQ(Edit(), mrCancel);
}

// The grid's column widths go with the dialog's stored settings: a border
// dragged wider is there again the next time the dialog opens.
TEST_F(HistoryDialog, ColumnWidthsAreStoredWithTheDialog) {
  ThreeEntries();
  auto cache = MakeObj<TFakeCompanyCache>();
  IRef<IZvContext> context = MakeObj<TFakeContext>(IRef<IZvCompanyCache>(cache), nullptr);
  const UnicodeString key = u"CustModalDlg\\HistoryEditDialog\\";
  auto drag = [](TZvMultiGrid* AGrid, TZvMultiGridCustomColumn* AColumn, int ABy) {
    const int x = AGrid->DataRect(0).Left + AColumn->Left() + AColumn->Width(), y = 5;
    AGrid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y));
    ASSERT_EQ(AGrid->GridState(), gsColSizing);
    AGrid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MakeLParam(x + ABy, y));
    AGrid->Perform(WM_LBUTTONUP, 0, MakeLParam(x + ABy, y));
  };
  int before = 0, after = 0;
  User = [&](TZvHistoryEditDialog* d) {
    auto* from = d->mgrList->ColumnByName(u"ValidFrom0");
    ASSERT_NE(from, nullptr);
    before = from->Width();
    drag(d->mgrList, from, 30);
    after = from->Width();
    d->btnOK->Click();
  };
  EXPECT_EQ(ZvEditHistory(context, nullptr, &field, &rows, false, false), mrOk);
  EXPECT_EQ(before, 80);
  EXPECT_EQ(after, 110);
  ASSERT_EQ(cache->Store.count(key), 1u);
  TZvParameter* stored = cache->Store[key]->ParamByName(u"mgrList");
  ASSERT_NE(stored, nullptr);
  EXPECT_NE(stored->GetAsString().find(u"ValidFrom0=110;"), UnicodeString::npos) << U8(stored->GetAsString());
  // Opened again, the dialog starts with the stored width; cancelled, it
  // writes nothing it did not change.
  const int writes = cache->Writes;
  int reopened = 0;
  User = [&](TZvHistoryEditDialog* d) {
    reopened = d->mgrList->ColumnByName(u"ValidFrom0")->Width();
    d->btnCancel->Click();
  };
  EXPECT_EQ(ZvEditHistory(context, nullptr, &field, &rows, false, false), mrCancel);
  EXPECT_EQ(reopened, 110);
  EXPECT_EQ(cache->Writes, writes);
  // A damaged width is skipped with a line in the log, keeps the designed
  // width and lets the dialog open as it is.
  cache->Store[key]->ParamByName(u"mgrList")->SetAsString(u";=7;ValidFrom0=abc;");
  Boxes.clear();
  User = [&](TZvHistoryEditDialog* d) {
    reopened = d->mgrList->ColumnByName(u"ValidFrom0")->Width();
    d->btnCancel->Click();
  };
  TLogToMemory log(ZvSysLog());
  EXPECT_EQ(ZvEditHistory(context, nullptr, &field, &rows, false, false), mrCancel);
  EXPECT_EQ(reopened, 80);
  EXPECT_TRUE(Boxes.empty());
  EXPECT_NE(log.Text().find("uložená hodnota ValidFrom0=\"abc\""), std::string::npos) << log.Text();
}

// A row may not be put before one whose beginning is open.
TEST_F(HistoryDialog, NothingIsInsertedBeforeARowWithoutValidFrom) {
  Entry(0, u"X");
  Entry(Day(1, 3), u"B");
  bool inserted = true, insertedLater = false;
  int count = 0;
  // Pressed with the mouse: the refused insert ends quietly in the
  // message loop, as for a user.
  auto press = [](TControl* AButton) {
    const TPoint p = AButton->ClientToScreen(TPoint{AButton->Width() / 2, AButton->Height() / 2});
    ZvSimulateClick(p.X, p.Y);
    ZvPump();
  };
  User = [&](TZvHistoryEditDialog* d) {
    d->dtMain->First();
    press(d->nvgMain->GetButton(zvnbInsert));
    inserted = d->dtMain->State() == dsInsert;
    count = d->dtMain->RecordCount();
    d->dtMain->Next();
    press(d->nvgMain->GetButton(zvnbInsert));
    insertedLater = d->dtMain->State() == dsInsert;
    d->dtMain->Cancel();
    d->btnCancel->Click();
  };
  EXPECT_EQ(Edit(), mrCancel);
  EXPECT_FALSE(inserted);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(Boxes, std::vector<UnicodeString>{u"Nelze vložit záznam před záznam s nevyplněným datem od."});
  EXPECT_TRUE(insertedLater) << "before a dated row it may";
}

// The memory dialog's columns come from its data set's field definitions:
// a yes/no column for a Boolean, a date column for a date, a lookup column
// for a field tagged 1 (its values from the hook), else a plain one, each
// named after its field and the definition's place; a name list limits them.
class TKindsDialog : public TZvMemoryMultiGridDialog {
 public:
  explicit TKindsDialog(TComponent* AOwner) : TZvMemoryMultiGridDialog(AOwner) {
    for (auto [name, type] : {std::pair{u"Flag", ftBoolean}, std::pair{u"Day", ftDateTime},
                              std::pair{u"Kind", ftInteger}, std::pair{u"Name", ftWideString}})
      dtMain->FieldDefs().Add(name, type, type == ftWideString ? 20 : 0);
    FormCreate(this);
    dtMain->FieldByName(u"Kind")->SetTag(1);
    dtMain->FieldByName(u"Day")->SetDisplayLabel(u"Den");
  }

 protected:
  void FillLookupValuesForField(TField* AField, TZvMultiGridLookupColumn* AColumn) override {
    TStringList values;
    values.Add(AField->FieldName() + u"=1");
    AColumn->SetValues(&values);
  }
};

TEST_F(HistoryDialog, TheMemoryDialogMakesAColumnPerFieldDefinition) {
  struct TCase {
    std::vector<const char16_t*> Only;
    std::vector<std::string> Columns;
  } cases[] = {
      {{}, {"Flag0 bool Flag", "Day1 date Den", "Kind2 lookup Kind Kind=1", "Name3 plain Name"}},
      {{u"Name", u"Day"}, {"Day1 date Den", "Name3 plain Name"}},
  };
  for (const TCase& k : cases) {
    TKindsDialog d(nullptr);
    TStringList only;
    for (const char16_t* n : k.Only) only.Add(n);
    d.CreateColumns(k.Only.empty() ? nullptr : &only);
    std::vector<std::string> seen;
    for (TZvMultiGridCustomColumn* c : d.mgrList->Columns()->ToArray()) {
      std::string kind = dynamic_cast<TZvMultiGridBooleanColumn*>(c)  ? "bool"
                         : dynamic_cast<TZvMultiGridDateColumn*>(c)   ? "date"
                         : dynamic_cast<TZvMultiGridLookupColumn*>(c) ? "lookup"
                                                                      : "plain";
      std::string line = U8(c->Name()) + " " + kind + " " + U8(c->Caption());
      if (auto* l = dynamic_cast<TZvMultiGridLookupColumn*>(c)) line += " " + U8(l->Values()->Strings(0));
      seen.push_back(line);
    }
    EXPECT_EQ(seen, k.Columns);
  }
}

TEST(HistoryFieldParameters, AssignCopiesEverythingAndClearResets) {
  TZvHistoryFieldParameters a, b;
  a.SetDataType(dtInteger);
  a.SetKind(1u << fkObjectLink);
  a.SetRollMask(7);
  a.SetForcedField(true);
  a.SetTextField(u"Name");
  a.SetMinDate(Day(1, 4));
  a.SetViewedDate(Day(2, 4));
  a.Items()->Add(u"A");
  a.Values()->Add(u"1");
  a.ValidPars()->Add(u"K=V");
  b.Assign(&a);
  EXPECT_EQ(b.DataType(), dtInteger);
  EXPECT_TRUE(b.IsObjectLink());
  EXPECT_EQ(b.RollMask(), 7);
  EXPECT_TRUE(b.ForcedField());
  EXPECT_EQ(b.TextField(), u"Name");
  EXPECT_EQ(b.MinDate(), Day(1, 4));
  EXPECT_EQ(b.Items()->Text(), a.Items()->Text());
  EXPECT_EQ(b.ValidPars()->Count(), 1);
  b.Assign(nullptr);
  EXPECT_EQ(b.RollMask(), 7) << "nothing assigned from none";
  b.Clear();
  EXPECT_EQ(b.DataType(), dtUnknown);
  EXPECT_FALSE(b.IsObjectLink());
  EXPECT_EQ(b.Items()->Count(), 0);
  EXPECT_EQ(b.MinDate(), 0);
  EXPECT_EQ(b.TextField(), u"");
}

}  // namespace
