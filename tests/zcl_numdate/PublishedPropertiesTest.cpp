// The number, date and time edits, the combined edit and the spin button
// in form files: what they publish is written and read back, defaults
// stay out, and the text of an edit that carries a value is never stored.
#include "ExtCtrls.h"
#include "Filer.h"
#include "NumDateFixture.h"
#include "TypInfo.h"
#include "uVclSpin.h"
#include "uZvDateEdit.h"
#include "uZvDateTimeEdit.h"
#include "uZvNumEdit.h"
#include "uZvTimeEdit.h"

namespace {

// Fixture for round trips through a form file held in memory: a control is built on a named panel,
// the whole panel is written and read back as a second object tree. The first and the read panels
// all stay in roots, so a test can go on using the original after reading, and read it back again
// with other settings.
class PublishedTest : public NumDateTest {
 protected:
  void SetUp() override {
    NumDateTest::SetUp();
    uZvNumEditInitialization();
    uZvDateTimeEditInitialization();
  }
  // Undoes SetUp in reverse order, so the base fixture is still up while both units finalize.
  void TearDown() override {
    uZvDateTimeEditFinalization();
    uZvNumEditFinalization();
    NumDateTest::TearDown();
  }
  // A control on a panel, as a form file holds it.
  template <class T>
  T* Make() {
    // The panel has no owner, so the unique_ptr in roots alone destroys it; the control, owned by
    // the panel, goes with it and must not be deleted by a test.
    roots.push_back(std::make_unique<TPanel>(nullptr));
    TPanel* root = roots.back().get();
    root->SetName(u"Panel1");
    auto* c = new T(root);
    // ReadBack finds the control in the new panel by this name.
    c->SetName(u"Edit1");
    // Owning makes the control a component of the panel; only the parent puts it among the panel's
    // Controls, which ReadBack counts.
    if (auto* w = dynamic_cast<TControl*>(c)) w->SetParent(root);
    return c;
  }
  // Writes the control's panel and reads it back as a new one.
  template <class T>
  T* ReadBack(T* AControl, size_t* ASize = nullptr) {
    TMemoryStream out;
    TWriter w(out);
    // Writes from the owner down, so the control must be one that Make created directly on its
    // panel.
    w.WriteRootComponent(AControl->Owner());
    if (ASize) *ASize = out.Bytes().size();
    TMemoryStream in(out.Bytes());
    TReader r(in);
    // A root of another class ends up as a null entry, which the checks below turn into a failure
    // and a null result; callers therefore assert on the pointer before using it.
    roots.emplace_back(dynamic_cast<TPanel*>(r.ReadRootComponent(nullptr)));
    EXPECT_NE(roots.back(), nullptr);
    if (!roots.back()) return nullptr;
    EXPECT_EQ(roots.back()->ControlCount(), 1) << "the parts a control makes itself are not read";
    return dynamic_cast<T*>(roots.back()->FindComponent(u"Edit1"));
  }
  // Whether a writer writes the property: its stored test and default.
  static bool Written(TObject* AObject, const char16_t* AName) {
    // A name that is not published fails here, so a misspelt one cannot pass for a property that
    // is merely left out.
    const TZvPropInfo* p = ZvClassInfoOf(AObject)->FindProp(AName);
    EXPECT_NE(p, nullptr) << U8(AName);
    if (!p || (p->IsStored && !p->IsStored(AObject))) return false;
    // A property without a default is written whenever its stored test allows it. With one, the
    // value decides: UpNumGlyphs has the default 1, so it is left out at 1 and written at 2.
    return p->Default.IsEmpty() || !(p->GetValue(AObject) == p->Default);
  }
  std::vector<std::unique_ptr<TPanel>> roots;
};

TEST_F(PublishedTest, TheNumberEditKeepsItsSettingsAndNotItsText) {
  TZvNumEdit& edit = *Make<TZvNumEdit>();
  size_t plain = 0;
  // Measures the stream before anything is set, as the yardstick for the larger one below.
  ReadBack(&edit, &plain);
  edit.SetDecimalPlaces(3);
  edit.SetMinValue(1);
  edit.SetMaxValue(500);
  edit.SetThousandSepar(false);
  edit.SetHasButton(true);
  edit.SetDataField(u"Amount");
  // Fits the three decimals and the limits 1 to 500 set above, so neither rounding nor clamping
  // can alter it on the way.
  edit.SetValue(42.125);
  EXPECT_FALSE(Written(&edit, u"Text"));
  EXPECT_FALSE(Written(&edit, u"MandatoryDecimalPlaces")) << "follows DecimalPlaces";
  size_t set = 0;
  TZvNumEdit* read = ReadBack(&edit, &set);
  ASSERT_NE(read, nullptr);
  EXPECT_GT(set, plain);
  EXPECT_EQ(read->DecimalPlaces(), 3u);
  // Not in the stream, as checked above: the 3 comes from reading DecimalPlaces.
  EXPECT_EQ(read->MandatoryDecimalPlaces(), 3u);
  EXPECT_EQ(read->MinValue(), 1);
  EXPECT_EQ(read->MaxValue(), 500);
  EXPECT_FALSE(read->ThousandSepar());
  EXPECT_TRUE(read->HasButton());
  EXPECT_EQ(read->DataField(), u"Amount");
  EXPECT_DOUBLE_EQ(read->Value(), 42.125);
  EXPECT_EQ(read->ClickKey(), 0x8028);

  // Now 1 against 3 decimals, so the value no longer follows and has to be written itself.
  edit.SetMandatoryDecimalPlaces(1);
  EXPECT_TRUE(Written(&edit, u"MandatoryDecimalPlaces"));
  read = ReadBack(&edit);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->MandatoryDecimalPlaces(), 1u);
}

TEST_F(PublishedTest, DateAndTimeEditsKeepTheirValueAndFormat) {
  TZvDateEdit& date = *Make<TZvDateEdit>();
  date.SetDate(45356);
  EXPECT_FALSE(Written(&date, u"Text"));
  TZvDateEdit* readDate = ReadBack(&date);
  ASSERT_NE(readDate, nullptr);
  EXPECT_EQ(readDate->Date(), 45356);
  // Day 45356 counted from 30 December 1899. The text was not stored, so the edit has built it
  // from the date.
  EXPECT_EQ(readDate->Text(), u"05.03.2024");

  TZvTimeEdit& time = *Make<TZvTimeEdit>();
  time.SetTimeFormat(tfHHmmss);
  time.SetAllowTimeMoreThan24(true);
  time.SetTime(0.5);
  EXPECT_FALSE(Written(&time, u"Text"));
  TZvTimeEdit* readTime = ReadBack(&time);
  ASSERT_NE(readTime, nullptr);
  EXPECT_EQ(readTime->TimeFormat(), tfHHmmss);
  EXPECT_TRUE(readTime->AllowTimeMoreThan24());
  EXPECT_NEAR(readTime->Time(), 0.5, 1e-9);
  EXPECT_EQ(readTime->EditText(), u"12:00:00") << "the format came before the time";
}

TEST_F(PublishedTest, TheCombinedEditKeepsItsKindValueAndState) {
  TZvDateTimeEdit& edit = *Make<TZvDateTimeEdit>();
  EXPECT_FALSE(Written(&edit, u"Kind")) << "the date kind is the default";
  edit.SetKind(dtekDateTime);
  edit.SetTimeFormat(tfHHmmss);
  edit.SetDateTime(45356.5);
  edit.SetReadOnly(true);
  edit.SetTabStopBoth(false);
  edit.SetDataField(u"When");
  auto read = ReadBack(&edit);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Kind(), dtekDateTime);
  EXPECT_EQ(read->TimeFormat(), tfHHmmss);
  EXPECT_NEAR(read->DateTime(), 45356.5, 1e-9);
  EXPECT_TRUE(read->ReadOnly());
  EXPECT_FALSE(read->GetTabStop());
  EXPECT_EQ(read->DataField(), u"When");
  EXPECT_EQ(read->ControlCount(), 2) << "the inner edits are made, not read";
  EXPECT_TRUE(ZvClassInfoOf(read)->InheritsFrom(ZvFindClassInfoByName(u"TZCLDateTimeEdit")));
}

TEST_F(PublishedTest, TheSpinButtonKeepsItsColoursAndGlyphCounts) {
  TVCLSpinButton& spin = *Make<TVCLSpinButton>();
  EXPECT_FALSE(spin.TabStop());
  EXPECT_FALSE(Written(&spin, u"UpNumGlyphs")) << "1 is the default";
  spin.SetButtonBackColorHot(0x123456);
  spin.SetButtonFrontColorDisabled(0x654321);
  spin.SetUpNumGlyphs(2);
  spin.SetTabStop(true);
  TVCLSpinButton* read = ReadBack(&spin);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->ButtonBackColorHot(), 0x123456);
  EXPECT_EQ(read->ButtonFrontColorDisabled(), 0x654321);
  EXPECT_EQ(read->UpNumGlyphs(), 2);
  // Left alone while the upper count went to 2, so the two counts are stored apart.
  EXPECT_EQ(read->DownNumGlyphs(), 1);
  EXPECT_TRUE(read->TabStop());
  // The colours in their published order.
  std::vector<UnicodeString> colours;
  // The rfind at position 0 tests for a leading "Button"; the vectors compare in order, so moving
  // a published colour fails as well as dropping one.
  for (const TZvPropInfo* p : ZvClassInfoOf(&spin)->AllProps())
    if (p->Name.find(u"Color") != UnicodeString::npos && p->Name.rfind(u"Button", 0) == 0) colours.push_back(p->Name);
  EXPECT_EQ(colours, (std::vector<UnicodeString>{u"ButtonBackColorEnabled", u"ButtonBackColorDisabled",
                                                 u"ButtonBackColorHot", u"ButtonBackColorFocused",
                                                 u"ButtonFrontColorEnabled", u"ButtonFrontColorDisabled",
                                                 u"ButtonFrontColorHot"}));
}

}  // namespace
