// Cell editing of the data-aware grid: which fields the editor may
// change, its length limit and mask, the layout bracket, and what leaving
// the grid writes or cancels.
#include "DbGridFixture.h"
#include <functional>

#include "Imm.h"
#include "Messages.h"

namespace {

// ID (integer), Code (wide string of 20, masked), Memo (memo); three rows.
class TEditTable : public TRxMemoryData {
 public:
  TEditTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Code", ftWideString, 20);
    FieldDefs().Add(u"Memo", ftMemo);
    Open();
    for (int i = 1; i <= 3; ++i) AppendRecord({Variant(i), Variant(u"c" + IntToStr(i)), Variant(u"memo")});
    First();
  }
};

class EditingTest : public DbGridTest {
 protected:
  TTestDBGrid* EditGrid() {
    fEditTable = std::make_unique<TEditTable>();
    fEditSource = std::make_unique<TDataSource>(nullptr);
    fEditSource->SetDataSet(fEditTable.get());
    auto* g = new TTestDBGrid(fForm.get());
    g->SetParent(fForm.get());
    g->SetBounds(0, 0, 400, 200);
    g->SetDataSource(fEditSource.get());
    g->SetFocus();
    ZvPump();
    return g;
  }
  void TearDown() override {
    fForm.reset();
    fEditSource.reset();
    fEditTable.reset();
    DbGridTest::TearDown();
  }
  std::unique_ptr<TEditTable> fEditTable;
  std::unique_ptr<TDataSource> fEditSource;
};

TEST_F(EditingTest, AMemoIsEditableOnlyThroughATextHandler) {
  TTestDBGrid* g = EditGrid();
  TField* memo = fEditTable->FieldByName(u"Memo");
  g->SetSelectedIndex(2);
  EXPECT_FALSE(g->CanEditModify());
  EXPECT_EQ(fEditTable->State(), dsBrowse);  // nothing was put into edit state
  memo->OnSetText = [](TField* F, const UnicodeString& T) { F->SetAsString(T); };
  EXPECT_TRUE(g->CanEditModify());
  EXPECT_EQ(fEditTable->State(), dsEdit);
  fEditTable->Cancel();
  // A read-only column refuses whatever its field allows.
  g->Columns()->SetState(csCustomized);
  g->Columns()->Items(1)->SetReadOnly(true);
  g->SetSelectedIndex(1);
  EXPECT_FALSE(g->CanEditModify());
}

TEST_F(EditingTest, TheLimitTheMaskAndTheLayoutBracket) {
  TTestDBGrid* g = EditGrid();
  fEditTable->FieldByName(u"Code")->SetEditMask(u"LL00;1;_");
  g->SetSelectedIndex(1);
  EXPECT_EQ(g->GetEditLimit(), 20);
  EXPECT_EQ(g->GetEditMask(g->Col(), g->Row()), u"LL00;1;_");
  g->SetSelectedIndex(0);
  EXPECT_EQ(g->GetEditLimit(), 0);  // an integer has no limit
  EXPECT_EQ(g->GetEditMask(g->Col(), g->Row()), u"");
  EXPECT_FALSE(g->CanEditAcceptKey(u'x'));  // the integer field takes digits only
  EXPECT_TRUE(g->CanEditAcceptKey(u'7'));
  g->SetEditorMode(true);
  EXPECT_TRUE(g->CanEditShow());
  g->BeginLayout();
  EXPECT_FALSE(g->CanEditShow());
  g->EndLayout();
  fEditTable->Close();
  EXPECT_FALSE(g->CanEditAcceptKey(u'7'));
}

TEST_F(EditingTest, LeavingTheGridWritesTheCellOrCancelsAnUntouchedInsert) {
  struct TCase {
    const char* Name;
    bool CancelOnExit, Touched;
    TDataSetState After;
    int Records;
  } cases[] = {
      {"untouched, cancel on exit", true, false, dsBrowse, 3},
      {"untouched, kept", false, false, dsInsert, 3},
      {"typed into, cancel on exit", true, true, dsInsert, 3},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDBGrid* g = EditGrid();
    auto* other = new TEdit(fForm.get());
    other->SetParent(fForm.get());
    other->SetBounds(0, 210, 100, 20);
    g->SetOptions(c.CancelOnExit ? g->Options() + TDBGridOptions{dgCancelOnExit}
                                 : g->Options() - TDBGridOptions{dgCancelOnExit});
    fEditTable->Append();
    g->SetSelectedIndex(1);
    if (c.Touched) {
      ASSERT_TRUE(g->CanEditModify());
      g->SetEditText(g->Col(), g->Row(), u"new");
    }
    other->SetFocus();
    ZvPump();
    EXPECT_EQ(fEditTable->State(), c.After);
    EXPECT_EQ(fEditTable->RecordCount(), c.Records);
    if (c.Touched) { EXPECT_EQ(fEditTable->FieldByName(u"Code")->AsString(), u"new"); }
    if (fEditTable->State() != dsBrowse) fEditTable->Cancel();
    delete other;
    delete g;
  }
}

// The editor's style by the column and its field; a pick list of one item
// is enough on a writable column.
TEST_F(EditingTest, EditStylesByColumnAndField) {
  TTestDBGrid* g = EditGrid();
  g->Columns()->SetState(csCustomized);
  struct TCase {
    const char* Name;
    int Col;
    std::function<void(TColumn*)> Set;
    TEditStyle Style;
  } cases[] = {
      {"plain", 0, [](TColumn*) {}, esSimple},
      {"ellipsis", 0, [](TColumn* C) { C->SetButtonStyle(cbsEllipsis); }, esEllipsis},
      {"no button over a pick list", 1, [](TColumn* C) {
         C->PickList()->Add(u"a");
         C->SetButtonStyle(cbsNone);
       }, esSimple},
      {"pick list of one item", 1, [](TColumn* C) { C->PickList()->Add(u"a"); }, esPickList},
      {"read-only column with a pick list", 1, [](TColumn* C) {
         C->PickList()->Add(u"a");
         C->SetReadOnly(true);
       }, esSimple},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    g->Columns()->RestoreDefaults();
    TColumn* col = g->Columns()->Items(c.Col);
    col->PickList()->Clear();
    col->SetButtonStyle(cbsAuto);
    col->SetReadOnly(false);
    c.Set(col);
    EXPECT_EQ(g->GetEditStyle(g->DataToRawColumn(c.Col), g->Row()), c.Style);
  }
}

// A field that refuses the text on focus loss keeps the user on the cell;
// a data set that refuses to edit leaves the editor unable to modify.
TEST_F(EditingTest, RefusedTextAndRefusedEdit) {
  TTestDBGrid* g = EditGrid();
  auto* other = new TEdit(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(0, 210, 100, 20);
  g->SetSelectedIndex(1);
  ASSERT_TRUE(g->CanEditModify());
  g->SetEditText(g->Col(), g->Row(), u"bad");
  fEditTable->FieldByName(u"Code")->OnValidate = [](TField*) { throw Exception(u"refused"); };
  EXPECT_THROW({
    other->SetFocus();
    ZvPump();
  }, Exception);
  EXPECT_TRUE(g->Focused());
  fEditTable->FieldByName(u"Code")->OnValidate = nullptr;
  fEditTable->Cancel();
  // Edit refused (the data set's silent abort): no, the data set stays in
  // browse state and nothing is marked modified.
  fEditTable->BeforeEdit = [](TDataSet*) { throw EAbort(u""); };
  EXPECT_FALSE(g->CanEditModify());
  EXPECT_EQ(fEditTable->State(), dsBrowse);
  EXPECT_FALSE(g->DataLink()->IsModified());
}

// A column with its own input-method name switches the layout on entry;
// leaving the grid for another control restores the layout the grid found,
// moving into the grid's own editor restores nothing.
TEST_F(EditingTest, AColumnsInputMethodAndTheLayoutRestoredOnLeaving) {
  TTestDBGrid* g = EditGrid();
  g->SetOptions(g->Options() + TDBGridOptions{dgEditing});
  g->Columns()->Items(1)->SetImeName(u"Japanese");
  auto* other = new TCustomControl(fForm.get());
  other->SetParent(fForm.get());
  other->SetBounds(0, 250, 40, 20);
  other->SetTabStop(true);
  // The focus comes from outside: the layout then is the one to restore.
  ZvSetKeyboardLayout(0x0405);
  other->SetFocus();
  g->SetFocus();
  ZvPump();
  ZvClearImeCalls();
  g->SetSelectedIndex(1);
  EXPECT_EQ(ZvImeCalls(), (std::vector<std::string>{"ime-name Japanese", "ime-mode 3"}));
  EXPECT_TRUE(g->NeedRestoreImeName());
  ZvClearImeCalls();
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(ZvImeCalls(), (std::vector<std::string>{"activate 405", "ime-mode 3"}));
  EXPECT_EQ(g->ImeName(), u"") << "the grid's own settings are back";
  // A column without its own name restores nothing.
  g->SetFocus();
  g->SetSelectedIndex(0);
  ZvClearImeCalls();
  other->SetFocus();
  ZvPump();
  EXPECT_TRUE(ZvImeCalls().empty());
  // Into the grid's own editor: nothing restored.
  g->SetFocus();
  g->SetSelectedIndex(1);
  ZvClearImeCalls();
  g->ShowEditor();
  ASSERT_TRUE(g->InplaceEditor());
  g->InplaceEditor()->SetFocus();
  ZvPump();
  for (auto& c : ZvImeCalls()) EXPECT_NE(c.rfind("activate", 0), 0u) << c;
  // Composition opens the editor so that the characters land there.
  g->SetFocus();
  g->HideEditor();
  ASSERT_FALSE(g->EditorMode());
  g->Perform(WM_IME_STARTCOMPOSITION);
  EXPECT_TRUE(g->EditorMode());
}

}  // namespace

namespace {

// Typed as the keyboard sends it: an emoji is two characters of text, and
// the cell stores no half of one, at the field's length or after Backspace.
TEST_F(EditingTest, TypingAnEmojiStoresNoHalfOfIt) {
  const UnicodeString nineteen = u"Příliš žluťoučký k.";  // 19 characters of the field's 20
  struct TCase {
    const char* Name;
    UnicodeString Typed;
    bool Backspace;
    UnicodeString Stored;
  } cases[] = {
      {"the emoji fits", u"ab\U0001F600", false, u"ab\U0001F600"},
      {"one place left: the emoji is refused whole", nineteen + u"\U0001F600", false, nineteen},
      {"Backspace takes the whole emoji", u"ab\U0001F600", true, u"ab"},
      {"Backspace after an emoji that was refused", nineteen + u"\U0001F600", true, nineteen.substr(0, 18)},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TTestDBGrid* g = EditGrid();
    g->SetSelectedIndex(1);
    ZvSimulateKey(VK_F2);
    ZvSimulateKey(VK_BACK);
    ZvSimulateKey(VK_BACK);
    ZvSimulateText(c.Typed);
    ZvPump();
    if (c.Backspace) ZvSimulateKey(VK_BACK);
    ZvSimulateKey(VK_RETURN);
    ZvSimulateKey(VK_DOWN);
    ZvPump();
    EXPECT_EQ(fEditTable->State(), dsBrowse);
    fEditTable->First();
    EXPECT_EQ(fEditTable->FieldByName(u"Code")->AsString(), c.Stored);
    delete g;
  }
}

}  // namespace
