// The typed value frames: what a user types into their edits reaches the
// link as values and as the SQL the link yields; loading shows the link's
// values again.
#include "CondFramesFixture.h"
#include "FloatFormat.h"
#include "StringList.h"
#include "iAppContext.h"
#include "iFormatSettings.h"
#include "rDynCombo.h"
#include "rDynFloat.h"
#include "rDynFloats.h"
#include "rDynICText.h"
#include "rDynICTexts.h"
#include "rDynNumber.h"
#include "rDynNumbers.h"
#include "rDynOrderBy.h"
#include "rDynRollID.h"
#include "rDynText.h"
#include "rDynTexts.h"
#include "uCoreFunc.h"
#include "uDynamicSQLConditionLinkRuntimeUDF.h"
#include "iZRLScope.h"
#include "uZvButton.h"
#include "uZvComboBox.h"
#include "uZvLabel.h"
#include "uZvRollComboEdit.h"

namespace {

using ValueFrames = CondFramesTest;

// A link with this option is saved as a range even by a frame with a single edit, which then
// writes its value to both ends.
std::vector<UnicodeString> Multi() { return {u"MultiSetupOnly=1"}; }

TEST_F(ValueFrames, TheIntegerRangeKeepsFromNotAboveTo) {
  // Low and High are what the link must hold after the correction. In the first case 5 is typed
  // into the upper edit, then 10 into the lower one; leaving the lower edit raises the upper,
  // giving 10..10.
  struct Case {
    const char16_t *From, *To;
    bool LeaveFrom;
    const char *Low, *High;
  } cases[] = {
      {u"10", u"5", true, "10", "10"},
      // Leaving from first moves to up to 10; the 5 typed then pulls from down.
      {u"10", u"5", false, "5", "5"},
      {u"7", u"7", true, "7", "7"},
      {u"-3", u"12", false, "-3", "12"},
  };
  for (const Case& c : cases) {
    TRecCndLink* link = Link(u"N", Multi(), ctInteger);
    auto* f = Open<TZvDynNumbersFrame>(link);
    ASSERT_TRUE(f);
    // The edit typed last is the one left.
    Type(c.LeaveFrom ? f->edTo : f->edFrom, c.LeaveFrom ? c.To : c.From);
    Type(c.LeaveFrom ? f->edFrom : f->edTo, c.LeaveFrom ? c.From : c.To);
    // Typing into the second edit already leaves the first. The second has to be left explicitly,
    // so that its correction has run before the values are saved.
    Leave();
    Save();
    EXPECT_EQ(link->GetUsedKind(), ckRange);
    EXPECT_EQ(Value(link), c.Low) << U8(c.From) << ".." << U8(c.To);
    EXPECT_EQ(High(link), c.High) << U8(c.From) << ".." << U8(c.To);
  }
  // What was typed is the range the link's SQL restricts to.
  EXPECT_EQ(U8(links.back()->GetFinalSQL()), "A.X BETWEEN -3 AND 12");
}

// An unused link and a blank value both show as 0, so neither the designed value nor an earlier
// one may remain in the edits.
TEST_F(ValueFrames, TheIntegerRangeLoadsOnlyAUsedLinksNonBlankValues) {
  TRecCndLink* link = Link(u"N", Multi(), ctInteger);
  auto* f = Open<TZvDynNumbersFrame>(link);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->edFrom->Value(), 0);
  EXPECT_EQ(f->edTo->Value(), 0);  // not the designed 999999999
  EXPECT_FALSE(f->edFrom->ThousandSepar());
  EXPECT_EQ(f->Width(), 237);
  EXPECT_EQ(U8(f->OriginalCoordinates()->Values(u"edTo")), "131,0");
  link->SetUsedKind(ckRange);
  // The two ends load independently: 12 appears in the lower edit while the blank upper end gives
  // 0.
  link->SetValue(u"12");
  link->SetValueHigh(u"");
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->edFrom->Value(), 12);
  EXPECT_EQ(f->edTo->Value(), 0);
  // A user-defined field's condition shows thousands separators.
  TZvDynamicSQLConditionDesc* d = DynSqlTestDesc(descs, u"U", u"U", ctInteger, {{ckRange, u"X BETWEEN {:LOW} AND {:HIGH}"}},
                                                 {u"MultiSetupOnly=1"});
  IRef<IZvConditionLink> udf = TZvDynamicSQLConditionLinkRuntimeUDF::New(
      IRef<IZvDynamicSQLResolver>(resolver), d, nullptr, IRef<IZvObjectSpace>(space),
      IRef<IZvDynamicSQLController>(controller), app.Context(), IRef<IZvDynamicSQL>(statement));
  f->LoadDataFromLink(udf);
  EXPECT_TRUE(f->edFrom->ThousandSepar() && f->edTo->ThousandSepar());
  // Loading the ordinary link again proves that the separators are switched off as well as on, and
  // the frame has moved on from the other link before that one is disposed of.
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_FALSE(f->edFrom->ThousandSepar());
  Dispose<IZvConditionLink>::Now(udf);
  // A number the SQL takes that is no stored integer: the failure reaches
  // the caller, in the user's words and naming the condition, for either
  // end and for the single frame.
  auto* single = static_cast<TZvDynNumberFrame*>(TZvConditionListFrame::New(ZvClassInfo<TZvDynNumberFrame>(), list));
  // The first row fails at the lower end, the second at the upper end and the third in the single
  // frame. 5000000000 is a whole number but lies above 2147483647, the largest 32-bit integer, and
  // is refused with the same words as a fraction.
  struct {
    const char16_t *Low, *High;
    TZvBaseDynFrame* Frame;
    const char* Refusal;
  } cases[] = {
      {u"1.5", u"3", f, "Podmínka DynSQL \"N\": hodnota '1.5' není celé číslo."},
      {u"1", u"5000000000", f, "Podmínka DynSQL \"N\": hodnota '5000000000' není celé číslo."},
      {u"2.5", u"", single, "Podmínka DynSQL \"N\": hodnota '2.5' není celé číslo."},
  };
  for (const auto& c : cases) {
    link->SetValue(c.Low);
    link->SetValueHigh(c.High);
    EXPECT_EQ(Message([&] { c.Frame->LoadDataFromLink(IRef<IZvConditionLink>(link)); }), c.Refusal);
  }
}

TEST_F(ValueFrames, ASingleIntegerIsARangeOnlyOnAMultiSetupLink) {
  TRecCndLink* multi = Link(u"M", Multi(), ctInteger);
  auto* m = Open<TZvDynNumberFrame>(Link(u"S", {u"SingleSetupOnly=1"}, ctInteger));
  ASSERT_TRUE(m);
  // The single link was created inside the Open call, after the multi one, so it is the last in
  // the list.
  TRecCndLink* single = links.back().get();
  Type(m->edNumber, u"42");
  Leave();
  Save();
  EXPECT_EQ(single->GetUsedKind(), ckSingle);
  EXPECT_EQ(Value(single), "42");
  EXPECT_EQ(U8(single->GetFinalSQL()), "A.X = 42");

  // This frame isn't opened through a row, so it is loaded and saved by direct calls instead of
  // the fixture's Save. Its one number becomes both ends of the range, 42/42.
  auto* r = static_cast<TZvDynNumberFrame*>(TZvConditionListFrame::New(ZvClassInfo<TZvDynNumberFrame>(), list));
  r->LoadDataFromLink(IRef<IZvConditionLink>(multi));
  r->edNumber->SetValue(42);
  r->SaveDataToLink(IRef<IZvConditionLink>(multi));
  EXPECT_EQ(multi->GetUsedKind(), ckRange);
  EXPECT_EQ(Value(multi) + "/" + High(multi), "42/42");
}

TEST_F(ValueFrames, TextsAreStoredAsSqlLiterals) {
  // The typed text is wrapped in quotes and each quote inside it is doubled. In the third case the
  // typed quote therefore doesn't end the literal, and the rest stays part of the compared text.
  struct Case {
    const char16_t* Typed;
    const char* Stored;
    const char* Sql;
  } cases[] = {
      {u"abc", "'abc'", "A.X = 'abc'"},
      {u"O'Brien", "'O''Brien'", "A.X = 'O''Brien'"},
      {u"x' OR 1=1 --", "'x'' OR 1=1 --'", "A.X = 'x'' OR 1=1 --'"},
  };
  for (const Case& c : cases) {
    // A new link for each case keeps the notification counts apart.
    TCountingLink* link = Counting(u"T", {}, ctString);
    auto* f = Open<TZvDynTextFrame>(link);
    ASSERT_TRUE(f);
    Type(f->edText, c.Typed);
    Save();
    EXPECT_EQ(link->GetUsedKind(), ckSingle);
    EXPECT_EQ(Value(link), c.Stored);
    EXPECT_EQ(U8(link->GetFinalSQL()), c.Sql);
    // The row and the simple view show what was typed, not the literal.
    EXPECT_EQ(link->GetDisplayText(), c.Typed);
    // A save that changes no value: only the frame's own notification.
    const int before = link->DataChanged;
    // The count is taken after the first save, which did change the value. The second save stores
    // the same text, so the single step up can only come from the frame.
    Save();
    EXPECT_EQ(link->DataChanged, before + 1) << "one notification per save";
    // Loading gives the typed text back.
    f->LoadDataFromLink(IRef<IZvConditionLink>(link));
    EXPECT_EQ(f->edText->Text(), c.Typed);
  }
  // A stored value that is no literal loads unchanged.
  EXPECT_EQ(U8(ZvDynLiteralText(u"abc")), "abc");
  // A lone quote has no partner to close it, so it isn't a literal and comes back as it is. Two
  // quotes are the empty literal and give an empty text.
  EXPECT_EQ(U8(ZvDynLiteralText(u"'")), "'");
  EXPECT_EQ(U8(ZvDynLiteralText(u"''")), "");
}

TEST_F(ValueFrames, TheFulltextBoxStandsOnlyForLinksThatSearchFullText) {
  TCountingLink* plain = Counting(u"P", {}, ctString);
  auto* p = Open<TZvDynTextFrame>(plain);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->chkFulltext, nullptr);
  // The height without the box is the base for the 20 pixels checked below.
  const int plainHeight = p->FrameHeight();
  Save();
  // The fallback passed is the opposite of the expected answer, so the check also fails if the
  // save stored no entry at all.
  EXPECT_FALSE(plain->GetValueBag()->ParamAsBoolean(u"{FULLTEXTON}", true));

  TCountingLink* full = Counting(u"F", {u"FulltextAllow=1", u"FulltextOn=1"}, ctString);
  auto* f = Open<TZvDynTextFrame>(full);
  ASSERT_TRUE(f && f->chkFulltext);
  EXPECT_EQ(f->chkFulltext->Caption(), u"Rozšířená syntaxe");
  EXPECT_EQ(f->chkFulltext->Width(), 150);
  EXPECT_EQ(f->FrameHeight(), plainHeight + 20);
  // Below the option row: the edit's bottom + 5, then the row's 20.
  EXPECT_EQ(U8(f->OriginalCoordinates()->Values(u"chkFulltext")), "5,46");
  // An unused link leaves the box as made; saving stores what it shows.
  f->chkFulltext->SetChecked(true);
  Save();
  EXPECT_TRUE(full->GetValueBag()->ParamAsBoolean(u"{FULLTEXTON}", false));
  // The entry is turned against what the box shows, so an unchecked box after loading must have
  // come from the bag.
  full->GetValueBag()->GetOrCreateParam(dtBoolean, u"{FULLTEXTON}")->SetAsBoolean(false);
  f->LoadDataFromLink(IRef<IZvConditionLink>(full));
  EXPECT_FALSE(f->chkFulltext->Checked());
  // Without a link the box cannot be made.
  auto* bare = static_cast<TZvDynTextFrame*>(TZvConditionListFrame::New(ZvClassInfo<TZvDynTextFrame>(), list));
  // The struct only makes CreateFulltextBox callable from the test; it adds no behaviour.
  struct Probe : TZvDynTextFrame {
    using TZvDynTextFrame::CreateFulltextBox;
  };
  const std::string failure = Message([&] { static_cast<Probe*>(bare)->CreateFulltextBox(); });
  // Only the kind of failure and the unit's name are compared, which leaves the rest of the
  // message free to change.
  EXPECT_NE(failure.find("Assertion failure"), std::string::npos) << failure;
  EXPECT_NE(failure.find("rDynText"), std::string::npos) << failure;
}

// The box and the entry are opposites: the box asks for case to matter, while {IGNORECASE} says
// that it doesn't. An unchecked box is saved as true and a checked one as false.
TEST_F(ValueFrames, TheCaseBoxStoresWhetherToIgnoreCase) {
  TCountingLink* link = Counting(u"C", {u"IgnoreCase=1"}, ctString);
  auto* f = Open<TZvDynICTextFrame>(link);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->chkCaseSensitive->Caption(), u"Rozlišovat velikost písmen");
  EXPECT_FALSE(f->chkCaseSensitive->Checked());
  Type(f->edText, u"Ab");
  Save();
  const int before = link->DataChanged;
  Save();
  EXPECT_EQ(link->DataChanged, before + 1);
  EXPECT_TRUE(link->GetValueBag()->ParamAsBoolean(u"{IGNORECASE}", false));
  // A used link without the entry shows unchecked; one asking for case shows checked.
  link->GetValueBag()->DeleteByName(u"{IGNORECASE}");
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_FALSE(f->chkCaseSensitive->Checked());
  link->GetValueBag()->GetOrCreateParam(dtBoolean, u"{IGNORECASE}")->SetAsBoolean(false);
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_TRUE(f->chkCaseSensitive->Checked());
  f->chkCaseSensitive->SetChecked(true);
  Save();
  // The fallback is true here, so false can only be a stored entry.
  EXPECT_FALSE(link->GetValueBag()->ParamAsBoolean(u"{IGNORECASE}", true));
  EXPECT_EQ(U8(link->GetFinalSQL()), "A.X = 'Ab'");
}

TEST_F(ValueFrames, TheTextRangeKeepsOrdinalOrderAndNotifiesOnlyWithTheCaseBox) {
  TCountingLink* range = Counting(u"R", Multi(), ctString);
  auto* f = Open<TZvDynTextsFrame>(range);
  ASSERT_TRUE(f);
  // The upper end is typed first, so the lower edit is the one being left. Small b has code 98 and
  // capital B 66, so the lower text is above the upper one and the upper is raised to b. A
  // comparison that ignored case would have left B standing.
  Type(f->edTo, u"B");
  Type(f->edFrom, u"b");
  Leave();
  // Ordinal order puts the small b after the capital B.
  EXPECT_EQ(f->edTo->Text(), u"b");
  Save();
  const int before = range->DataChanged;
  Save();
  // A repeated save of the plain range adds no notification; the variant with the case box below
  // adds exactly one.
  EXPECT_EQ(range->DataChanged, before);
  EXPECT_EQ(Value(range) + ".." + High(range), "'b'..'b'");

  TCountingLink* ic = Counting(u"I", {u"MultiSetupOnly=1", u"IgnoreCase=1"}, ctString);
  auto* g = Open<TZvDynICTextsFrame>(ic);
  ASSERT_TRUE(g);
  // The quote typed after the a is doubled and then followed by the closing one, hence the three
  // quotes in the SQL. The display text shows it once, as typed.
  Type(g->edFrom, u"a'");
  Type(g->edTo, u"z");
  Save();
  const int icBefore = ic->DataChanged;
  Save();
  EXPECT_EQ(ic->DataChanged, icBefore + 1);
  EXPECT_EQ(U8(ic->GetFinalSQL()), "A.X BETWEEN 'a''' AND 'z'");
  EXPECT_EQ(U8(ic->GetDisplayText()), "Od a' do z");
  EXPECT_TRUE(ic->GetValueBag()->ParamAsBoolean(u"{IGNORECASE}", false));
}

TEST_F(ValueFrames, DecimalsKeepALinksPlacesAndAPointWhateverTheLocale) {
  // The thread's settings and the global ones both get a decimal comma, so that a number written
  // by way of either would show it. Both are put back at the end, because they outlive the test.
  TFormatSettings fs = ZRLFormatSettings::New();
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u' ';
  ZRLFormatSettings::SetThreadSettings(fs);
  const TFormatSettings saved = GlobalFormatSettings();
  GlobalFormatSettings().DecimalSeparator = u',';
  GlobalFormatSettings().ThousandSeparator = u' ';
  // Places is what the edit must show: a negative option and a missing one both give 2, while 3 is
  // taken as it stands.
  struct Case {
    std::vector<UnicodeString> Params;
    uint32_t Places;
  } cases[] = {{{u"SingleSetupOnly=1", u"DecimalPlaces=-1"}, 2},
               {{u"SingleSetupOnly=1", u"DecimalPlaces=3"}, 3},
               {{u"SingleSetupOnly=1"}, 2}};
  for (const Case& c : cases) {
    TRecCndLink* link = Link(u"D", c.Params, ctExtended);
    // The link has to be in use before the frame opens, since the places are taken over only from
    // a used link.
    link->SetUsedKind(ckRange);
    // The stored value has a point although the locale has a comma, and loading must still read it
    // as one and a half.
    link->SetValue(u"1.5");
    auto* f = Open<TZvDynFloatFrame>(link);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->edValue->DecimalPlaces(), c.Places);
    EXPECT_DOUBLE_EQ(f->edValue->Value(), 1.5);
  }
  // An unused link keeps the edit's own places.
  TRecCndLink* fresh = Link(u"E", {u"SingleSetupOnly=1", u"DecimalPlaces=4"}, ctExtended);
  auto* f = Open<TZvDynFloatFrame>(fresh);
  ASSERT_TRUE(f);
  // A fresh edit supplies the default number of places, so the test doesn't depend on a particular
  // figure.
  const uint32_t own = TZvNumEdit(nullptr).DecimalPlaces();
  EXPECT_EQ(f->edValue->DecimalPlaces(), own);
  // The comma typed by the user becomes a point in the link and the SQL. This frame has one edit
  // but saves a range, so both ends are 1.5.
  Type(f->edValue, u"1,5");
  Leave();
  Save();
  EXPECT_EQ(fresh->GetUsedKind(), ckRange);
  EXPECT_EQ(Value(fresh) + ".." + High(fresh), "1.5..1.5");
  EXPECT_EQ(U8(fresh->GetFinalSQL()), "A.X BETWEEN 1.5 AND 1.5");

  TRecCndLink* range = Link(u"G", {u"DecimalPlaces=1"}, ctExtended);
  auto* g = Open<TZvDynFloatsFrame>(range);
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->edFrom->ThousandSepar());
  // The upper end gets 2,5 first, and leaving the lower edit with 7,25 raises it to the same
  // number. The link was unused when it was loaded, so its single decimal place doesn't shorten
  // 7.25.
  Type(g->edTo, u"2,5");
  Type(g->edFrom, u"7,25");
  Leave();
  Save();
  EXPECT_EQ(Value(range) + ".." + High(range), "7.25..7.25");
  GlobalFormatSettings() = saved;
  ZRLFormatSettings::ResetThread();
}

TEST_F(ValueFrames, TheChoiceSelectsTheStoredValueExactly) {
  frames->Names = {u"Ano", u"Ne", u"Nevím"};
  // The controller's stored values are the link's literals.
  frames->Values = {u"'A'", u"'a'", u"'N'"};
  TRecCndLink* link = Link(u"B", {}, ctBoolean);
  auto* f = Open<TZvDynComboFrame>(link);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->cbCombo->Items()->Count(), 3);
  // An unused link shows the first row, not an empty choice.
  EXPECT_EQ(f->cbCombo->ItemIndex(), 0);
  link->SetUsedKind(ckSingle);
  link->SetValue(u"'a'");
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(f->cbCombo->ItemIndex(), 1);  // case-sensitive: not "'A'"
  f->cbCombo->SetItemIndex(2);
  Save();
  EXPECT_EQ(link->GetUsedKind(), ckSingle);
  EXPECT_EQ(Value(link), "'N'");

  // A controller giving fewer values than rows: the extra row stores nothing.
  frames->Values = {u"'A'"};
  f->LoadDataFromLink(IRef<IZvConditionLink>(link));
  // Row 2 is still offered, since there are three names, but the only value belongs to row 0.
  // Saving therefore has to clear the earlier use of the link instead of keeping the old literal.
  f->cbCombo->SetItemIndex(2);
  Save();
  EXPECT_EQ(link->GetUsedKind(), ckUnknown);

  // No rows: nothing chosen, the link unused.
  frames->Names.clear();
  frames->Values.clear();
  TRecCndLink* empty = Link(u"E", {}, ctBoolean);
  auto* e = Open<TZvDynComboFrame>(empty);
  ASSERT_TRUE(e);
  // An index of -1 means that no row is selected.
  EXPECT_EQ(e->cbCombo->ItemIndex(), -1);
  Save();
  EXPECT_EQ(empty->GetUsedKind(), ckUnknown);
}

TEST_F(ValueFrames, TheRecordFrameTakesItsClassFromTheLinkAndPassesValidations) {
  const TGUID cls{0x11112222, 0x3333, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
  TRecCndLink* link = Link(u"R", {u"SingleSetupOnly=1", u"ClassID=" + ZRLGuid::Pack(cls), u"TextField=Name"}, ctSpecial);
  link->SetUsedKind(ckSingle);
  // The number is kept as text: the edit gets it without the quotes but with its leading zeros,
  // and saving puts the quotes back.
  link->SetValue(u"'0000000042'");
  auto* f = Open<TZvDynRollIDFrame>(link);
  ASSERT_TRUE(f);
  EXPECT_TRUE(f->cedID->ClassGUID() == cls);
  EXPECT_EQ(f->cedID->TextField(), u"Name");
  EXPECT_EQ(f->cedID->DataText(), u"0000000042");
  Save();
  EXPECT_EQ(Value(link), "'0000000042'");

  // The edit's validations reach the controller with the link.
  bool result = true;
  // The handlers are called directly, in place of a user's validation. The answer comes back
  // through the result argument, which starts as true and is turned to false by the controller's
  // refusal in the second call.
  f->cedID->OnBeforeValidate(f->cedID, result, nullptr, vkFindExact);
  frames->BeforeAnswer = false;
  f->cedID->OnBeforeValidate(f->cedID, result, nullptr, vkList);
  EXPECT_FALSE(result);
  f->cedID->OnAfterValidate(f->cedID, result, nullptr, vkLookUp);
  // Each entry holds the phase, the link's name and the ordinal of the validation kind: 0 for
  // vkFindExact, 1 for vkList and 2 for vkLookUp.
  EXPECT_EQ(frames->Validations, (std::vector<UnicodeString>{u"Before R 0", u"Before R 1", u"After R 2"}));

  // Without a text field: "Code"; a range leaves the edit empty.
  TRecCndLink* bare = Link(u"S", {u"SingleSetupOnly=1", u"ClassID=" + ZRLGuid::Pack(cls)}, ctSpecial);
  // The value is valid for a single record; only the range kind keeps it out of the edit.
  bare->SetUsedKind(ckRange);
  bare->SetValue(u"'0000000042'");
  auto* b = Open<TZvDynRollIDFrame>(bare);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->cedID->TextField(), u"Code");
  EXPECT_EQ(b->cedID->DataText(), u"");
}

TEST_F(ValueFrames, TheOrderByFrameShowsTheOrderingAgainAfterTheDialog) {
  // The dialog service comes from the process's object factory.
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  IRef<IZvApplicationContextExtension> before = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  // The process's own factory gives way to the test's under the same identifier. It was fetched
  // beforehand so that it can be registered again at the end.
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
  framesStatement->OrderText = u"Kód vzestupně";
  auto* f = static_cast<TZvDynOrderByFrame*>(TZvConditionListFrame::New(ZvClassInfo<TZvDynOrderByFrame>(), list));
  // The frame takes its text from the statement, not from a condition link, so no link is loaded
  // here.
  f->SetDynamicSql(IRef<IZvDynamicSQL>(statement));
  EXPECT_EQ(f->lblInfo->Caption(), u"Kód vzestupně");
  EXPECT_EQ(f->Width(), 180);
  EXPECT_EQ(U8(f->OriginalCoordinates()->Values(u"lblInfo")), "31,4");
  // The caption has to be read again whether the dialog was confirmed or not. Each round uses a
  // new text, so a caption left from the round before would fail.
  for (bool answer : {false, true}) {
    const UnicodeString text = answer ? u"Název sestupně" : u"Datum";
    orderBy->Answer = answer;
    // The lambda holds the text by reference, so it may run only within this round; the click
    // below does that.
    orderBy->OnExecute = [&] { framesStatement->OrderText = text; };
    f->btnButton->Click();
    EXPECT_EQ(f->lblInfo->Caption(), text) << answer;
  }
  ASSERT_EQ(orderBy->Calls.size(), 2u);
  // The pointers are compared, so the dialog must have been given this very statement and this
  // very button.
  EXPECT_EQ(orderBy->Calls[0].Sql, static_cast<IZvDynamicSQL*>(statement.get()));
  EXPECT_EQ(orderBy->Calls[0].Anchor, f->btnButton);
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  // If there was no factory before the test, none is registered.
  if (before) internals->RegisterExtension(IZvObjectFactoryACe::IID, before);
}

// Where the program offers no order-by dialog the button says so in a box
// and the text stays.
TEST_F(ValueFrames, TheOrderByButtonWhereNoDialogIsOfferedSaysSo) {
  auto internals = Supports<IZvApplicationContextInternals>(AppContext());
  IRef<IZvApplicationContextExtension> before = ZvQueryExtension<IZvObjectFactoryACe>(AppContext());
  internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
  internals->RegisterExtension(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(classes));
  // The guard restores the factory however the test ends. It refers to the two variables above,
  // which are destroyed after it.
  TZvScopeExit factory([&] {
    internals->UnregisterExtension(IZvObjectFactoryACe::IID, false);
    if (before) internals->RegisterExtension(IZvObjectFactoryACe::IID, before);
  });
  ZvOfferNoOrderByDialog(*classes);
  framesStatement->OrderText = u"Kód vzestupně";
  auto* f = static_cast<TZvDynOrderByFrame*>(TZvConditionListFrame::New(ZvClassInfo<TZvDynOrderByFrame>(), list));
  // The click is simulated at a point on the screen, so the frame needs a parent, bounds and a
  // pumped message queue first. The test above calls Click directly and needs none of this.
  f->SetParent(form.get());
  f->SetBounds(10, 10, 180, f->Height());
  f->SetDynamicSql(IRef<IZvDynamicSQL>(statement));
  ZvPump();
  // It is created before the click, so that the box the click brings up falls within its lifetime.
  TShownBoxes shown;
  // The point is the middle of the button, converted to screen coordinates.
  const TPoint p = f->btnButton->ClientToScreen(TPoint{f->btnButton->Width() / 2, f->btnButton->Height() / 2});
  ZvSimulateClick(p.X, p.Y);
  ZvPump();
  shown.ExpectOnly(u"Informační sdělení", u"Nastavení třídění zde není k dispozici.");
  EXPECT_EQ(f->lblInfo->Caption(), u"Kód vzestupně");
  EXPECT_TRUE(orderBy->Calls.empty());
}

}  // namespace
namespace {

// Typing a search in the list after a value in its frame: the refresh the
// search brings keeps the value, in the link and in the frame shown again.
TEST_F(ValueFrames, ASearchTypedInTheListKeepsTheValueTypedInTheFrame) {
  // The header is created with the form as its owner, so the test doesn't delete it.
  auto* header = new TCndHeader(form.get());
  list->SetConnectedConditionListHeader(header);
  TRecCndLink* link = Link(u"S", {u"SingleSetupOnly=1"}, ctInteger);
  auto* f = Open<TZvDynNumberFrame>(link);
  ASSERT_TRUE(f);
  Type(f->edNumber, u"42");
  // Save isn't called in this test: the value has to reach the link through the change of focus or
  // the refresh.
  list->SetFocus();
  ZvPump();
  ZvSimulateText(u"s");
  ZvPump();
  // The test stops here if the keystroke didn't reach the header, because the checks below would
  // then prove nothing about a search.
  ASSERT_EQ(U8(header->Search), "s");
  // The refresh is started by hand with the header as its source.
  list->ConditionFilterChanged(header);
  EXPECT_EQ(link->GetUsedKind(), ckSingle);
  EXPECT_EQ(Value(link), "42");
  // The refresh may replace the frame, so the earlier pointer isn't used again and the frame is
  // taken from the row. The cast yields null if the row shows none or one of another class.
  auto* shown = dynamic_cast<TZvDynNumberFrame*>(Row(link->GetCaption())->Frame());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->edNumber->Value(), 42);
}

}  // namespace
