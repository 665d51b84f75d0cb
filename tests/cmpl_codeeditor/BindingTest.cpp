// The code editor bound to a text field of an in-memory table: loading,
// the protected field, typing into edit state, Esc, and leaving the editor
// with the record write and its failures.
#include <set>

#include "CodeEditorFixture.h"
#include "DB.h"
#include "RxMemDS.h"
#include "iDatasetDataProtection.h"
#include "uDataSetLinks.h"
#include "uZvEdit.h"

namespace {

// ID, a wide memo, an 8-bit memo and a memo the user may not see.
class TScriptTable : public TRxMemoryData, public virtual IZvDatasetDataProtection {
 public:
  TScriptTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"ID", ftInteger);
    FieldDefs().Add(u"Body", ftWideMemo);
    FieldDefs().Add(u"Note", ftMemo);
    FieldDefs().Add(u"Secret", ftWideMemo);
    FieldDefs().Add(u"Title", ftWideString, 40);
    Open();
    AppendRecord({Variant(1), Variant(u"select 1\r\nfrom T where Č = 'ř'"), Variant(u"poznámka"), Variant(u"hidden"), Variant(u"Výběr")});
    AppendRecord({Variant(2), Variant(u"second"), Variant(u""), Variant(u""), Variant(u"")});
    First();
  }
  bool Accessible(const UnicodeString& AFieldName, const UnicodeString&) override { return !Hidden.count(AFieldName); }
  bool AccessibleByField(TField* AField) override { return Accessible(AField->FieldName(), u""); }
  std::set<UnicodeString> Hidden{u"Secret"};
};

class BindingTest : public CodeEditorTest {
 protected:
  void SetUp() override {
    CodeEditorTest::SetUp();
    table = std::make_unique<TScriptTable>();
    source = std::make_unique<TDataSource>(nullptr);
    source->SetDataSet(table.get());
    other = new TZvEdit(form);
    other->SetParent(form);
    other->SetBounds(8, 220, 100, 21);
    editor->OnLoadData = [this](TObject*) { ++loads; };
  }
  void TearDown() override {
    editor->SetDataSource(nullptr);
    CodeEditorTest::TearDown();
    source.reset();
    table.reset();
  }
  void Bind(const UnicodeString& AField) {
    editor->SetDataField(AField);
    editor->SetDataSource(source.get());
    editor->SetFocus();
    ZvPump();
  }
  std::unique_ptr<TScriptTable> table;
  std::unique_ptr<TDataSource> source;
  TZvEdit* other = nullptr;
  int loads = 0;
};

}  // namespace

TEST_F(BindingTest, LoadingShowsTheFieldAndForgetsTheEditing) {
  struct {
    const char16_t* Field;
    const char* Text;
  } cases[] = {{u"Body", "select 1\r\nfrom T where Č = 'ř'"}, {u"Note", "poznámka"}};
  for (const auto& c : cases) {
    editor->SetDataSource(nullptr);
    editor->SetText(u"old");
    editor->SetModified(true);
    loads = 0;
    Bind(c.Field);
    EXPECT_EQ(U8(editor->Text()), c.Text) << U8(c.Field);
    EXPECT_FALSE(editor->Modified());
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_GE(loads, 1);
    EXPECT_FALSE(editor->ReadOnly());
    EXPECT_EQ(editor->Field(), table->FieldByName(c.Field));
  }
  // Moving to the next record loads it.
  table->Next();
  EXPECT_EQ(U8(editor->Text()), "");
  table->First();
  EXPECT_EQ(U8(editor->Text()), "poznámka");
}

TEST_F(BindingTest, AProtectedFieldShowsTheMaskAndStaysReadOnly) {
  Bind(u"Secret");
  EXPECT_EQ(U8(editor->Text()), "*****");
  EXPECT_TRUE(editor->ReadOnly());
  Type(u"x");
  EXPECT_EQ(U8(editor->Text()), "*****");
  EXPECT_EQ(table->State(), dsBrowse);
  EXPECT_EQ(U8(table->FieldByName(u"Secret")->AsString()), "hidden");
}

TEST_F(BindingTest, TypingEditsEscReloadsLeavingWrites) {
  Bind(u"Body");
  editor->SetCaretXY(BufferCoord(9, 1));
  Type(u" x");
  EXPECT_EQ(table->State(), dsEdit);
  EXPECT_EQ(U8(editor->LineText()), "select 1 x");
  // Esc throws the typing away and shows the field again.
  Press(VK_ESCAPE);
  EXPECT_EQ(U8(editor->Text()), "select 1\r\nfrom T where Č = 'ř'");
  // Typing again and leaving: the record holds the editor's text, UTF-16.
  editor->SetCaretXY(BufferCoord(9, 1));
  Type(u"0");
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(U8(table->FieldByName(u"Body")->AsString()), "select 10\r\nfrom T where Č = 'ř'");
  table->Post();
  EXPECT_EQ(U8(table->FieldByName(u"Body")->AsString()), "select 10\r\nfrom T where Č = 'ř'");
}

TEST_F(BindingTest, AFailingWriteKeepsTheFocusASilentAbortDoesNot) {
  Bind(u"Title");
  EXPECT_EQ(U8(editor->Text()), "Výběr");
  TField* note = table->FieldByName(u"Title");
  note->OnValidate = [](TField*) { throw Exception(u"Poznámka je chybná."); };
  Type(u"a");
  EXPECT_THROW(other->SetFocus(), Exception);
  ZvPump();
  EXPECT_EQ(GetFocus(), editor->Handle());
  note->OnValidate = [](TField*) { throw EAbort(u""); };
  EXPECT_NO_THROW(other->SetFocus());
  ZvPump();
  EXPECT_EQ(GetFocus(), other->Handle());
  note->OnValidate = nullptr;
  // A plain field written without the validation's veto.
  // Coming back shows the field's own value again (the aborted typing is
  // gone); what is typed now is written.
  editor->SetFocus();
  ZvPump();
  EXPECT_EQ(U8(editor->Text()), "Výběr");
  editor->SetCaretXY(BufferCoord(1, 1));
  Type(u"b");
  other->SetFocus();
  ZvPump();
  EXPECT_EQ(U8(note->AsString()), "bVýběr");
}
