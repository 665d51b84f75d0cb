// The history-aware items on the recording definable panel: the text item
// with its fit and width rule, the number item with its currency label, the
// date item whose width follows from its kind, and the check list that
// sizes the item to its list. Typed text goes key by key through the pump.
#include <cmath>

#include "../objrepos_panel_items/PanelItemsFixture.h"
#include "DateUtils.h"
#include "Filer.h"
#include "Forms.h"
#include "StringList.h"
#include "TypInfo.h"
#include "WinApi.h"
#include "iAppContext.h"
#include "iDPIScaling.h"
#include "iZelvo.h"
#include "uZvCheckListBox.h"
#include "uZvDateTimeEdit.h"
#include "uZvEdit.h"
#include "uZvLabel.h"
#include "uZvNumEdit.h"

namespace {

// A session whose company keeps its books in euros.
class TEuroCompany : public TInterfacedObject, public virtual IZvCompanyCache {
 public:
  UnicodeString GetLoginID() override { return u"novak"; }
  UnicodeString GetUserID() override { return u"0000000001"; }
  IRef<IZvContext> CreateContext() override { return nullptr; }
  UnicodeString GetCurrencyCode() override { return u"EUR"; }
};

class TEuroContext : public TInterfacedObject, public virtual IZvContext {
 public:
  IRef<IZvCompanyCache> Company = IRef<IZvCompanyCache>(MakeObj<TEuroCompany>());
  IRef<IZvCentralCache> GetCentralCache() override { return nullptr; }
  IRef<IZvCompanyCache> GetCompanyCache() override { return Company; }
  IRef<IInterface> GetObjectSpace() override { return nullptr; }
  IRef<IZvContext> Clone(bool) override { return nullptr; }
  void Initialize() override {}
  void SetScriptDataCache(const IRef<IZvScriptDataCache>&) override {}
  void ConnectOn(const TGUID&, const UnicodeString&) override {}
  bool IsLogged() override { return true; }
  void Logon(const UnicodeString&) override {}
};

class PanelHistoryItemsTest : public PanelItemsTest {
 protected:
  void TearDown() override {
    Screen()->SetPixelsPerInch(96);
    PanelItemsTest::TearDown();
  }
  template <class T>
  T* Add(const char16_t* AName, const char16_t* ACaption) {
    auto* item = new T(Form.get());
    item->SetName(AName);
    item->SetBounds(10, 10, item->Width(), item->Height());
    item->SetParent(Panel);
    item->SetInLabel_Caption(ACaption);
    return item;
  }
  template <class T>
  static T* Made(TForm& ARoot, const char16_t* AName) {
    auto* item = new T(&ARoot);
    item->SetName(AName);
    item->SetParent(&ARoot);
    return item;
  }
};

// ---------------------------------------------------------------------------
// Text

TEST_F(PanelHistoryItemsTest, TheTextItemFitsItsEditAndStretchesItToFourPixelsFromTheEdge) {
  auto* item = new TZvTextEditMovablePanel(Form.get());
  TZvHistoryDBEdit* edit = item->InTextEdit();
  EXPECT_EQ(edit->Owner(), item);
  EXPECT_EQ(edit->Parent(), item);
  EXPECT_FALSE(item->GetInEdit_WithHistory());
  // No definable panel yet: the edit starts at the default column 90.
  EXPECT_EQ(item->InEdit_Left(), 90);
  EXPECT_EQ(edit->Top(), std::max(0, (item->Height() - edit->Height()) / 2));
  EXPECT_EQ(edit->Left() + edit->Width() + 4, item->Width());
  item->SetParent(Panel);
  item->SetInLabel_Caption(u"Název:");
  EXPECT_EQ(item->InEdit_Left(), 100);
  // The fit: an edit of 121 in a 200-wide item widens the item to 225.
  item->SetWidth(200);
  edit->SetWidth(121);
  item->FitInput(edit);
  EXPECT_EQ(item->Width(), 225);
  EXPECT_EQ(edit->Width(), 121);
  // A wider item stretches the edit; it never becomes narrower than 40.
  item->SetWidth(300);
  EXPECT_EQ(edit->Width(), 300 - 100 - 4);
  item->SetWidth(120);
  EXPECT_EQ(edit->Width(), 40);
  // A caption wider than the column pushes the edit right of it.
  item->SetWidth(400);
  item->SetInLabel_Caption(u"Velmi dlouhý popisek názvu položky:");
  EXPECT_EQ(item->InEdit_Left(), item->InLabel()->Left() + item->InLabel()->Width() + 6);
  EXPECT_EQ(edit->Width(), 400 - item->InEdit_Left() - 4);
  // Hidden label: the edit moves to the left edge.
  item->SetHideLabel(true);
  EXPECT_EQ(item->InEdit_Left(), 6);
}

TEST_F(PanelHistoryItemsTest, TheHistoryButtonTakesItsRoomFromTheLabelColumn) {
  auto* item = Add<TZvTextEditMovablePanel>(u"pnText", u"Název:");
  item->SetWidth(300);
  TZvHistoryDBEdit* edit = item->InTextEdit();
  EXPECT_FALSE(edit->HistoryButton()->Visible());
  item->SetInEdit_WithHistory(true);
  EXPECT_TRUE(item->GetInEdit_WithHistory());
  EXPECT_EQ(item->InEdit_Left(), 100 - 15);
  EXPECT_EQ(edit->Width(), 300 - 85 - 4);
  // The button at the edit's left, the inner edit after it.
  EXPECT_TRUE(edit->HistoryButton()->Visible());
  EXPECT_EQ(edit->HistoryButton()->Width(), 14);
  EXPECT_EQ(edit->Edit()->Left(), 14);
  item->SetInEdit_WithHistory(false);
  EXPECT_EQ(item->InEdit_Left(), 100);
  EXPECT_FALSE(edit->HistoryButton()->Visible());
}

TEST_F(PanelHistoryItemsTest, TheTextIsWrittenOnlyWhenItDiffersAndTypedTextReachesTheField) {
  auto* data = NewData();
  auto* item = Add<TZvTextEditMovablePanel>(u"pnText", u"Příjmení:");
  int changes = 0;
  item->onInEditChange = [&](TObject*) { ++changes; };
  item->SetInEdit_Text(u"Svoboda");
  EXPECT_EQ(changes, 1);
  item->SetInEdit_Text(u"Svoboda");
  EXPECT_EQ(changes, 1) << "the same text fires no change";
  // Bound at run time: the caption stays what the designer gave.
  item->SetInEdit_DataSource(SourceOf(data));
  item->SetInEdit_DataField(u"Name");
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Příjmení:");
  EXPECT_EQ(DefPanelText(item->InEdit_Text()), "Novák");
  ASSERT_TRUE(item->InEdit_Field());
  EXPECT_EQ(DefPanelText(item->InEdit_Field()->FieldName()), "Name");
  EXPECT_EQ(item->GetInEdit_DataSource(), SourceOf(data));
  EXPECT_EQ(DefPanelText(item->GetInEdit_DataField()), "Name");
  // A new context: the hint names the field.
  item->AfterSetContext();
  const std::string hint = DefPanelText(item->Hint());
  EXPECT_EQ(hint.substr(hint.size() - 7), " (Name)") << hint;
  // The user types into the edit: it is modified, and the value reaches the
  // record when the edit is left.
  item->SetInEdit_MaxLength(10);
  EXPECT_EQ(item->InEdit_MaxLength(), 10);
  item->SetReEvaluateLayoutConditionsOnChange(true);
  auto* other = Add<TZvTextEditMovablePanel>(u"pnOther", u"Jiný:");
  other->SetTop(40);
  TZvEdit* inner = item->InTextEdit()->Edit();
  Type(inner, u"ová");
  EXPECT_TRUE(item->InEdit_Modified());
  EXPECT_EQ(data->State(), dsEdit);
  const std::string typed = DefPanelText(inner->Text());
  EXPECT_NE(typed.find("ová"), std::string::npos) << typed;
  int exits = 0;
  item->onInEditExit = [&](TObject*) { ++exits; };
  Panel->Log.clear();
  // Leaving the edit while the record is edited evaluates the conditions.
  other->InTextEdit()->Edit()->SetFocus();
  ZvPump();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(Evaluations(), std::vector<std::string>{"EvaluateConditionsAndSetActual(pnText)"});
  data->Post();
  EXPECT_EQ(DefPanelText(data->FieldByName(u"Name")->AsString()), typed);
}

TEST_F(PanelHistoryItemsTest, TheFontIsTheEditsAndTheHistoryQuestionIsForwarded) {
  auto* item = Add<TZvTextEditMovablePanel>(u"pnText", u"Název:");
  TFont font;
  font.SetName(u"DejaVu Sans");
  font.SetHeight(-14);
  font.SetColor(clRed);
  item->SetInEdit_Font(&font);
  EXPECT_EQ(&item->InEdit_Font(), &item->InTextEdit()->Font());
  EXPECT_EQ(item->InEdit_Font().Height(), -14);
  EXPECT_EQ(item->InEdit_Font().Color(), clRed);
  bool asked = false;
  item->onInEditHistorySecurity = [&](TObject*, bool& AReadOnly) {
    asked = true;
    AReadOnly = true;
  };
  bool readOnly = false;
  item->InTextEdit()->OnEditHistorySecurity(item->InTextEdit(), readOnly);
  EXPECT_TRUE(asked);
  EXPECT_TRUE(readOnly);
}

// ---------------------------------------------------------------------------
// Number

TEST_F(PanelHistoryItemsTest, TheNumberItemShowsTheCompanysCurrencyOrTheCodeGiven) {
  auto* item = Add<TZvNumEditMovablePanel>(u"pnNum", u"Sazba:");
  TZvHistoryDBNumEdit* edit = item->InNumEdit();
  EXPECT_TRUE(edit->NumEdit()->FormatOnEditing());
  EXPECT_TRUE(item->InNumEdit_ThousandSepar());
  EXPECT_TRUE(item->InNumEdit_HasButton());
  EXPECT_FALSE(item->CurrencyLabel()->Visible());
  item->SetWidth(300);
  EXPECT_EQ(edit->Width(), 300 - 100 - 4) << "no currency: 4 pixels from the edge";
  // Per hour, without a context: the default currency.
  item->SetInCurrencyDisplayType(2);
  EXPECT_TRUE(item->CurrencyLabel()->Visible());
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "CZK/h");
  EXPECT_EQ(DefPanelText(item->InCurrencyCodeToDisplay()), "CZK/h");
  // The context comes: the company's currency is read again.
  Panel->SetContext(IRef<IZvContext>(MakeObj<TEuroContext>()));
  item->AfterSetContext();
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "EUR/h");
  // The label stands at the right edge; the edit ends w + 6 before it.
  const int w = std::max(20, item->CurrencyLabel()->Width());
  EXPECT_EQ(item->CurrencyLabel()->Left(), 300 - w - 4);
  EXPECT_EQ(edit->Left() + edit->Width(), 300 - (w + 6));
  // An explicit code, then the company's again.
  item->SetInCurrencyCodeToDisplay(u"USD");
  item->SetInCurrencyDisplayType(3);
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "USD");
  item->SetInCurrencyDisplayType(1);
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "EUR");
  // Under type 1 a code is stored but nothing new is shown.
  item->SetInCurrencyCodeToDisplay(u"GBP");
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "EUR");
  EXPECT_EQ(DefPanelText(item->InCurrencyCodeToDisplay()), "EUR");
  item->SetInCurrencyDisplayType(3);
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "GBP");
  // None: hidden, and the edit takes the room back.
  item->SetInCurrencyDisplayType(0);
  EXPECT_FALSE(item->CurrencyLabel()->Visible());
  EXPECT_EQ(edit->Width(), 300 - 100 - 4);
}

TEST_F(PanelHistoryItemsTest, TheNumbersReachTheEditOnlyWhenTheyDiffer) {
  auto* item = Add<TZvNumEditMovablePanel>(u"pnNum", u"Částka:");
  int changes = 0;
  item->onInEditChange = [&](TObject*) { ++changes; };
  item->SetInNumEdit_DecimalPlaces(2);
  item->SetInNumEdit_Value(1234.5);
  EXPECT_DOUBLE_EQ(item->InNumEdit_Value(), 1234.5);
  const int once = changes;
  EXPECT_GT(once, 0);
  item->SetInNumEdit_Value(1234.5);
  EXPECT_EQ(changes, once) << "the same value is not written again";
  item->SetInNumEdit_MaxValue(100000);
  item->SetInNumEdit_MinValue(-5);
  EXPECT_DOUBLE_EQ(item->InNumEdit_MaxValue(), 100000);
  EXPECT_DOUBLE_EQ(item->InNumEdit_MinValue(), -5);
  // A NaN counts as a change: it is passed on.
  item->SetInNumEdit_MaxValue(std::nan(""));
  EXPECT_TRUE(std::isnan(item->InNumEdit_MaxValue()));
  item->SetInNumEdit_MaxValue(100000);
  EXPECT_DOUBLE_EQ(item->InNumEdit_MaxValue(), 100000);
  // Only the caption label counts as the item's caption.
  item->SetInCurrencyDisplayType(1);
  EXPECT_EQ(DefPanelText(item->GetInLabelCaptions()), "Částka:");
  item->SetInLabelCaptions(u"Cena:;CZK");
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "Cena:");
  EXPECT_EQ(DefPanelText(item->CurrencyLabel()->Caption()), "CZK");
}

// ---------------------------------------------------------------------------
// Date

TEST_F(PanelHistoryItemsTest, TheDateItemsWidthFollowsFromTheKindTheFormatAndTheHistoryButton) {
  auto* item = Add<TZvDateEditMovablePanel>(u"pnDate", u"Datum:");
  TZvHistoryDBDateEdit* edit = item->InDateEdit();
  EXPECT_EQ(item->InEdit_Kind(), dtekDate);
  EXPECT_EQ(edit->Width(), 80);
  EXPECT_EQ(item->InEdit_Left(), 100);
  EXPECT_EQ(item->Width(), 100 + 80 + 4);
  struct Case {
    TDateTimeEditKind Kind;
    TZvTimeFormat Format;
    int Width;
  } cases[] = {
      {dtekDate, tfHHmm, 80},          {dtekDate, tfHHmmss, 96},       {dtekDate, tfHHmmssMSec, 122},
      {dtekTime, tfHHmm, 50},          {dtekTime, tfHHmmss, 66},       {dtekTime, tfHHmmssMSec, 92},
      {dtekDateTime, tfHHmm, 130},     {dtekDateTime, tfHHmmss, 146},  {dtekDateTime, tfHHmmssMSec, 172},
  };
  for (const Case& c : cases) {
    item->SetInEdit_Kind(c.Kind);
    item->SetInEdit_TimeFormat(c.Format);
    EXPECT_EQ(edit->Width(), c.Width) << c.Kind << "/" << c.Format;
    EXPECT_EQ(item->Width(), 100 + c.Width + 4) << c.Kind << "/" << c.Format;
    item->SetInEdit_WithHistory(true);
    EXPECT_EQ(edit->Width(), c.Width + 15) << "with history " << c.Kind << "/" << c.Format;
    EXPECT_EQ(item->Width(), 100 + c.Width + 15 + 4);
    item->SetInEdit_WithHistory(false);
  }
  // A width given does not last.
  item->SetInEdit_Kind(dtekDate);
  item->SetInEdit_TimeFormat(tfHHmmssMSec);
  item->SetWidth(500);
  EXPECT_EQ(item->Width(), 100 + 122 + 4);
  // A caption wider than the column: the item counts from the label.
  item->SetInLabel_Caption(u"Datum poslední změny záznamu:");
  const int labelRight = item->InLabel()->Left() + item->InLabel()->Width();
  EXPECT_EQ(item->InEdit_Left(), std::max(100, item->InLabel()->Width() + 6));
  EXPECT_EQ(item->Width(), std::max(100, labelRight + 4) + 122 + 4);
  // Without the label the edit starts at 5 and the item is as wide as it.
  item->SetHideLabel(true);
  EXPECT_EQ(item->InEdit_Left(), 5);
  EXPECT_EQ(item->Width(), 5 + 122 + 4);
}

TEST_F(PanelHistoryItemsTest, TheDateItemScalesByTheFontHeightWhenTheUserInterfaceIsScaled) {
  ASSERT_TRUE(AppContext());
  auto* item = Add<TZvDateEditMovablePanel>(u"pnDate", u"Datum:");
  item->SetInEdit_TimeFormat(tfHHmmssMSec);
  EXPECT_EQ(item->InDateEdit()->Width(), 122);
  Screen()->SetPixelsPerInch(120);
  ASSERT_TRUE(CFxDPIScaling::ScaleUI(AppContext()));
  item->Resize();
  EXPECT_EQ(item->InDateEdit()->Width(), CFxDPIScaling::ScaleByFontHeight(122));
  EXPECT_GT(item->InDateEdit()->Width(), 122);
  item->SetInEdit_WithHistory(true);
  EXPECT_EQ(item->InDateEdit()->Width(), CFxDPIScaling::ScaleByFontHeight(122) + 15);
}

TEST_F(PanelHistoryItemsTest, AKindChangedWhileLoadingKeepsTheWidthDifferenceOut) {
  auto* item = Add<TZvDateEditMovablePanel>(u"pnDate", u"Kdy:");
  {
    TComponentLoading loading(item);
    item->SetInEdit_Kind(dtekDateTime);
    EXPECT_EQ(item->Width(), 100 + 130 + 4);
    loading.Finish();
  }
  // Outside loading the item follows the edit's change, to the same rule.
  item->SetInEdit_Kind(dtekTime);
  EXPECT_EQ(item->InDateEdit()->Width(), 50);
  EXPECT_EQ(item->Width(), 100 + 50 + 4);
  // The value and the Boolean settings are the edit's.
  item->SetInEdit_Kind(dtekDateTime);
  item->SetInDateEdit_DateTime(EncodeDate(2026, 12, 17) + EncodeTime(8, 30, 0, 0));
  EXPECT_DOUBLE_EQ(item->InDateEdit_DateTime(), EncodeDate(2026, 12, 17) + EncodeTime(8, 30, 0, 0));
  item->SetInEdit_AllowTimeMoreThan24(true);
  EXPECT_TRUE(item->InDateEdit()->DateTimeEdit()->AllowTimeMoreThan24());
  item->SetInEdit_OnEditValidate_Date(!item->InEdit_OnEditValidate_Date());
  EXPECT_EQ(item->InDateEdit()->DateTimeEdit()->OnEditValidate_Date(), item->InEdit_OnEditValidate_Date());
}

// ---------------------------------------------------------------------------
// Check list

TEST_F(PanelHistoryItemsTest, TheCheckListSizesTheItemToItsListOrFollowsTheItemWhenEmpty) {
  // Made 200 x 100 at the column; the item's new size (column + 210 x
  // 106) then lays the empty list out again.
  auto* fresh = new TZvCheckListBoxMovablePanel(Form.get());
  EXPECT_EQ(fresh->InCheckListBox()->Left(), 90);
  EXPECT_EQ(fresh->InCheckListBox()->Top(), 0);
  EXPECT_EQ(fresh->Width(), 90 + 210);
  EXPECT_EQ(fresh->Height(), 106);
  EXPECT_EQ(fresh->InCheckListBox()->Width(), 90 + 210 - 90 - 30);
  EXPECT_EQ(fresh->InCheckListBox()->Height(), 100);
  auto* item = Add<TZvCheckListBoxMovablePanel>(u"pnList", u"Druhy:");
  TZvHistoryDBCheckListBox* list = item->InCheckListBox();
  EXPECT_EQ(list->Left(), 100);
  // Empty: the list follows the item, at least 80 wide.
  item->SetBounds(10, 10, 400, 120);
  EXPECT_EQ(list->Width(), 400 - 100 - 30);
  EXPECT_EQ(list->Height(), 120 - 6);
  item->SetWidth(150);
  EXPECT_EQ(list->Width(), 80);
  // With items the item follows the list's fitting size.
  TStringList texts;
  for (const char16_t* t : {u"Hotovost", u"Převod", u"Karta"}) texts.Add(t);
  item->SetInCheckListBox_Items(&texts);
  TZvCheckListBox* inner = list->CheckListBox();
  EXPECT_EQ(inner->Items()->Count(), 3);
  EXPECT_EQ(list->Width(), inner->FitWidth() + 22);
  EXPECT_EQ(list->Height(), inner->FitHeight() + 2);
  EXPECT_EQ(item->Width(), list->Left() + list->Width() + 6);
  EXPECT_EQ(item->Height(), std::max(23, list->Height() + 6));
  item->SetWidth(600);
  EXPECT_EQ(item->Width(), list->Left() + list->Width() + 6) << "a width given does not last";
  // Two columns: the fitting size changes and the item with it.
  const int oneColumn = item->Width();
  item->SetInCheckListBox_Columns(2);
  EXPECT_EQ(item->InCheckListBox_Columns(), 2);
  EXPECT_EQ(list->Width(), inner->FitWidth() + 22);
  EXPECT_NE(item->Width(), oneColumn);
  // The history view offers the same texts.
  EXPECT_EQ(list->HistoryButton()->Enumeration()->Count(), 3);
}

// ---------------------------------------------------------------------------
// Focus

TEST_F(PanelHistoryItemsTest, TheFocusThatComesToAnItemGoesOnToItsInput) {
  auto* text = Add<TZvTextEditMovablePanel>(u"pnText", u"Název:");
  auto* number = Add<TZvNumEditMovablePanel>(u"pnNum", u"Částka:");
  auto* date = Add<TZvDateEditMovablePanel>(u"pnDate", u"Datum:");
  auto* list = Add<TZvCheckListBoxMovablePanel>(u"pnList", u"Druhy:");
  struct Case {
    TZvCustomEditMovablePanel* Item;
    TWinControl* Input;
  } cases[] = {
      {text, text->InTextEdit()->Edit()},
      {number, number->InNumEdit()->NumEdit()},
      {date, date->InDateEdit()->DateTimeEdit()->DateEdit()},
      {list, list->InCheckListBox()->CheckListBox()},
  };
  for (const Case& c : cases) {
    c.Item->Perform(WM_SETFOCUS, 0, 0);
    ZvPump();
    EXPECT_TRUE(c.Input->Focused()) << DefPanelText(c.Item->Name());
  }
}

// ---------------------------------------------------------------------------
// Form files

TEST_F(PanelHistoryItemsTest, TheHistoryItemsStreamTheirPublishedSettings) {
  TForm root(nullptr);
  root.SetName(u"frmFile");
  auto* text = Made<TZvTextEditMovablePanel>(root, u"pnText");
  text->SetInEdit_WithHistory(true);
  text->SetInEdit_MaxLength(30);
  text->SetInEdit_Text(u"Žlutý kůň");
  auto* number = Made<TZvNumEditMovablePanel>(root, u"pnNum");
  number->SetInCurrencyCodeToDisplay(u"USD");
  number->SetInCurrencyDisplayType(3);
  number->SetInNumEdit_DecimalPlaces(3);
  number->SetInNumEdit_Value(1234.125);
  auto* date = Made<TZvDateEditMovablePanel>(root, u"pnDate");
  date->SetInEdit_Kind(dtekDateTime);
  date->SetInEdit_TimeFormat(tfHHmmss);
  auto* list = Made<TZvCheckListBoxMovablePanel>(root, u"pnList");
  list->SetInCheckListBox_Columns(2);
  TStringList keys;
  for (const char16_t* k : {u"A=1", u"B=0", u"C=1"}) keys.Add(k);
  list->SetInCheckListBox_KeyItems(&keys);
  auto* plain = Made<TZvCheckListBoxMovablePanel>(root, u"pnPlain");
  TStringList texts;
  for (const char16_t* t : {u"Hotovost", u"Převod", u"Karta"}) texts.Add(t);
  plain->SetInCheckListBox_Items(&texts);

  auto read = RoundTrip(root);
  ASSERT_TRUE(read);
  auto* textBack = dynamic_cast<TZvTextEditMovablePanel*>(read->FindComponent(u"pnText"));
  ASSERT_TRUE(textBack);
  EXPECT_TRUE(textBack->GetInEdit_WithHistory());
  EXPECT_EQ(textBack->InEdit_MaxLength(), 30);
  EXPECT_EQ(DefPanelText(textBack->InEdit_Text()), "Žlutý kůň");
  EXPECT_EQ(textBack->ComponentCount(), text->ComponentCount()) << "no second edit from the file";

  auto* numberBack = dynamic_cast<TZvNumEditMovablePanel*>(read->FindComponent(u"pnNum"));
  ASSERT_TRUE(numberBack);
  EXPECT_EQ(numberBack->InCurrencyDisplayType(), 3);
  EXPECT_EQ(DefPanelText(numberBack->CurrencyLabel()->Caption()), "USD");
  EXPECT_EQ(numberBack->InNumEdit_DecimalPlaces(), 3);
  EXPECT_DOUBLE_EQ(numberBack->InNumEdit_Value(), 1234.125);
  // Not named in the file: without history.
  EXPECT_FALSE(numberBack->GetInEdit_WithHistory());

  auto* dateBack = dynamic_cast<TZvDateEditMovablePanel*>(read->FindComponent(u"pnDate"));
  ASSERT_TRUE(dateBack);
  EXPECT_EQ(dateBack->InEdit_Kind(), dtekDateTime);
  EXPECT_EQ(dateBack->InEdit_TimeFormat(), tfHHmmss);
  EXPECT_EQ(dateBack->InDateEdit()->Width(), 146);

  auto* listBack = dynamic_cast<TZvCheckListBoxMovablePanel*>(read->FindComponent(u"pnList"));
  ASSERT_TRUE(listBack);
  EXPECT_EQ(listBack->InCheckListBox_Columns(), 2);
  ASSERT_EQ(listBack->InCheckListBox_KeyItems()->Count(), 3);
  EXPECT_EQ(DefPanelText(listBack->InCheckListBox_KeyItems()->Strings(1)), "B=0");
  ASSERT_EQ(listBack->InCheckListBox_Items()->Count(), 2) << "the keys of value 1 are shown";
  EXPECT_EQ(DefPanelText(listBack->InCheckListBox_Items()->Strings(1)), "C");
  auto* plainBack = dynamic_cast<TZvCheckListBoxMovablePanel*>(read->FindComponent(u"pnPlain"));
  ASSERT_TRUE(plainBack);
  ASSERT_EQ(plainBack->InCheckListBox_Items()->Count(), 3);
  EXPECT_EQ(DefPanelText(plainBack->InCheckListBox_Items()->Strings(1)), "Převod");
  EXPECT_EQ(plainBack->InCheckListBox_KeyItems()->Count(), 0);
  // The item laid itself out to the list it read.
  TZvHistoryDBCheckListBox* box = plainBack->InCheckListBox();
  EXPECT_EQ(plainBack->Width(), box->Left() + box->Width() + 6);
  for (const char16_t* name : {u"TZvTextEditMovablePanel", u"TZvNumEditMovablePanel", u"TZvDateEditMovablePanel"})
    EXPECT_TRUE(ZvFindClassInfoByName(name)->FindProp(u"onInEditHistorySecurity")) << DefPanelText(name);
}

}  // namespace
