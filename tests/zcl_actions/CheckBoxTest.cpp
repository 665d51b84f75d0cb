// The framework's check box: its states from text, integer and Boolean
// fields, what it writes, the protection of personal data, leaving it and
// its hook's geometry.
#include "Canvas.h"
#include "ZclActionsFixture.h"
#include "uZCLListBox.h"

namespace {

// Each test appends rows to the table, binds a check box to one field by name and then compares
// the box's state with the field's text or value. Focus tests move between the box and the base
// fixture's other control, since leaving the box is what makes it write.
class CheckBoxTest : public ActionsTest {
 protected:
  // The checked value lists two texts parted by a semicolon. Either one shows as checked, but only
  // the first, "Ano", is written, so the tests can tell a written value from a loaded one.
  TZvCheckBox* TextBox() {
    auto* cb = Bound<TZvCheckBox>(u"Flag");
    cb->SetValueChecked(u"Ano;Yes");
    cb->SetValueUnchecked(u"Ne");
    return cb;
  }
};

TEST_F(CheckBoxTest, TextFieldShowsItsTextsAndWritesTheFirstCheckedOne) {
  for (const char16_t* s : {u"yes", u"Ne", u"x"}) Append(Variant(s));
  Append(Variant());
  auto* cb = TextBox();
  // Row by row: "yes" matches "Yes" whatever its case, "Ne" is the unchecked text, "x" matches
  // neither and the last row is null. The last two both show as grayed.
  const TCheckBoxState expected[] = {cbChecked, cbUnchecked, cbGrayed, cbGrayed};
  table->First();
  for (TCheckBoxState s : expected) {
    EXPECT_EQ(cb->State(), s) << table->RecNo();
    table->Next();
  }
  // Record 2 holds "Ne", so one toggle leads from unchecked to checked.
  table->SetRecNo(2);
  cb->SetFocus();
  cb->Toggle();
  EXPECT_TRUE(cb->Checked());
  EXPECT_EQ(table->FieldByName(u"Flag")->AsString(), u"Ano");
}

TEST_F(CheckBoxTest, IntegerFieldsWithTheDefaultTextsAndBooleanFields) {
  Append(Variant(), Variant(0), Variant(false));
  // Any number but zero counts as checked, here 7, while the null in the third row gives grayed
  // rather than unchecked.
  Append(Variant(), Variant(7), Variant(true));
  Append(Variant(), Variant(), Variant());
  auto* num = Bound<TZvCheckBox>(u"Num");
  auto* yes = Bound<TZCLCheckBox>(u"Yes");
  table->First();
  EXPECT_EQ(num->State(), cbUnchecked);
  table->Next();
  EXPECT_EQ(num->State(), cbChecked);
  EXPECT_TRUE(yes->Checked());
  table->Next();
  EXPECT_EQ(num->State(), cbGrayed);
  table->First();
  yes->Toggle();
  EXPECT_TRUE(table->FieldByName(u"Yes")->AsBoolean());
}

TEST_F(CheckBoxTest, AChangeFromTheFieldIsNotWrittenBack) {
  Append(Variant(u"Ne"));
  auto* cb = TextBox();
  table->Edit();
  // A change of the state through the field: the box's click must not
  // write its first checked text over the field's.
  table->FieldByName(u"Flag")->SetAsString(u"yes");
  EXPECT_TRUE(cb->Checked());
  EXPECT_EQ(table->FieldByName(u"Flag")->AsString(), u"yes");
}

TEST_F(CheckBoxTest, EscapeWhileEditingShowsTheFieldAgain) {
  Append(Variant(u"Ne"));
  auto* cb = TextBox();
  cb->SetFocus();
  table->Edit();
  cb->Perform(BM_SETCHECK, BST_CHECKED);
  // Without this stop the last check could pass on a box that had never left the "Ne" of its
  // field.
  ASSERT_TRUE(cb->Checked());
  cb->Perform(WM_CHAR, 27);
  EXPECT_FALSE(cb->Checked());
}

TEST_F(CheckBoxTest, AProtectedFieldStaysDisabledReadOnlyAndGrey) {
  Append(Variant(u"x"));
  auto* cb = Bound<TZvCheckBox>(u"Secret");
  cb->SetEnabled(true);
  // The protection outranks the setters: asking for enabled or writable changes nothing, and the
  // field's value is not shown as a state either.
  EXPECT_FALSE(cb->Enabled());
  cb->SetReadOnly(false);
  EXPECT_TRUE(cb->ReadOnly());
  EXPECT_EQ(cb->State(), cbGrayed);
  cb->CorrectDataProtectionAccessible();
  EXPECT_TRUE(cb->ReadOnly());
}

TEST_F(CheckBoxTest, LeavingWithAFailingWriteKeepsTheFocusAndAnAbortIsQuiet) {
  Append(Variant(u"Ne"));
  auto* cb = TextBox();
  bool abort = false;
  // The handler reads abort by reference, so the same handler first refuses with an ordinary
  // exception and later with a silent one.
  table->FieldByName(u"Flag")->OnValidate = [&](TField*) {
    if (abort) throw EAbort(u"quiet");
    throw Exception(u"refused");
  };
  cb->SetFocus();
  table->Edit();
  cb->Perform(BM_SETCHECK, BST_CHECKED);
  cb->DataLink()->Modified();
  // The refused write reaches the caller as an exception. The focus is checked only after the
  // pump, once pending messages have been handled.
  EXPECT_THROW(other->SetFocus(), Exception);
  ZvPump();
  EXPECT_TRUE(cb->Focused());
  abort = true;
  cb->DataLink()->Modified();
  EXPECT_NO_THROW(other->SetFocus());
  EXPECT_TRUE(other->Focused());
}

TEST_F(CheckBoxTest, UnboundItKeepsItsStateAndItsOptimalWidthIsTheTextWidthAnd18) {
  auto* cb = Place<TZCLCheckBox>(10, 10, 120, 20);
  cb->SetCaption(u"Abc");
  cb->SetState(cbGrayed);
  EXPECT_EQ(cb->State(), cbGrayed);
  EXPECT_EQ(cb->DataFieldState(), cbGrayed);
  EXPECT_EQ(cb->GetOptimalWidth(), 21 + 18);
}

TEST_F(CheckBoxTest, TheHookPlacesBoxAndCaption) {
  SwitchMode("custom");
  auto* cb = Place<TZCLCheckBox>(10, 10, 100, 20);
  cb->SetCaption(u"Abc");
  Calls(cb);
  auto* hook = dynamic_cast<TZCLCustCheckBoxStyleHook*>(TStyleEngine::FindHook(cb));
  ASSERT_NE(hook, nullptr);
  // The box is 14 pixels square and centred in a height of 20: (20 - 14) / 2 = 3, so it runs from
  // 3 to 17. The caption starts 3 pixels after it, at 17.
  EXPECT_EQ(hook->BoxRect(), Rect(0, 3, 14, 17));
  TZvCanvas scratch(1, 1);
  EXPECT_EQ(hook->CaptionRect(&scratch).Left, 17);
  cb->SetAlignment(taLeftJustify);
  EXPECT_EQ(hook->BoxRect(), Rect(85, 0, 100, 20));
  EXPECT_EQ(hook->CaptionRect(&scratch).Left, 3);
  // Disabled, the caption takes the style manager's disabled colour.
  cb->SetEnabled(false);
  // Builds the start of a recorded drawing call. ColorToRGB resolves system colours first, and the
  // mask leaves six hex digits, which fit the buffer with their terminator.
  auto hex = [](TColor C) {
    char b[8];
    snprintf(b, sizeof b, "%06X", static_cast<unsigned>(ColorToRGB(C)) & 0xFFFFFF);
    return "SetTextColor #" + std::string(b);
  };
  const std::string grey = hex(ZvKvorColor(u"acl_GlyphFaceEnabled", StyleServices()->GetStyleFontColor(sfButtonTextDisabled)));
  const std::string normal = hex(ZvKvorColor(u"acl_StyleFontColor", clNone));
  // With equal colours, finding the grey one would prove nothing.
  ASSERT_NE(grey, normal);
  bool found = false;
  // rfind from position 0 tests for a prefix, so whatever follows the colour in the call text does
  // not matter.
  for (const std::string& c : Calls(cb)) found = found || c.rfind(grey, 0) == 0;
  EXPECT_TRUE(found) << grey;
}

}  // namespace
