// The definition text as the panel writes and reads it: the header, the
// item lines in tab order, the round trip, captions holding ";", legacy
// headers, scaled screens and damaged stored texts.
#include <functional>

#include "DefPanelFixture.h"
#include "LogSupport.h"
#include "uParams.h"

namespace {

// Builds a panel with a few items, has BuildDefinitionText write its arrangement as text and
// ApplyDefinition read texts back, and compares both with literal expectations. The writer
// measures items against their recorded originals, so tests set the original widths and captions
// before they change or write anything. The reading tests feed handmade texts, good and damaged,
// and look at the items and the panel's colours afterwards. Where splitting a line into parameters
// is the point, TZvParamsReader is called directly, without a panel in between.
class DefinitionText : public DefPanelTest {
 protected:
  // Both flags and all four colours appear in the header line, so a test that compares the header
  // word for word, or changes one colour and looks for it again, starts from these values.
  void FixedColours() {
    Panel->SetHeadingBckClrUseDefault(false);
    Panel->SetComponentBckClrUseDefault(false);
    Panel->SetHeadingForColor(clWindowText);
    Panel->SetHeadingBckColor(clBtnFace);
    Panel->SetComponentForColor(clWindowText);
    Panel->SetComponentBckColor(clBtnFace);
  }
  // Splits the text at CR LF and returns the lines without their ends: "a\r\nb\r\n" gives "a" and
  // "b", the search going on at position 3 after the first. An empty text gives no lines. A last
  // piece without CR LF fails the test and is left out of the result.
  std::vector<std::string> Lines(const UnicodeString& AText) {
    std::vector<std::string> r;
    std::string s = DefPanelText(AText);
    size_t at = 0;
    while (at < s.size()) {
      size_t end = s.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
      // EXPECT_NE lets the test run on, so the loop has to be left here. Otherwise end + 2 would
      // wrap round to 1 and the search would start over without end.
      if (end == std::string::npos) break;
      r.push_back(s.substr(at, end - at));
      at = end + 2;
    }
    return r;
  }
};

TEST_F(DefinitionText, TheHeaderAndTheItemsInTabOrder) {
  FixedColours();
  // pnB is created first but gets the later tab order below, so the expected order of lines can
  // come only from the tab order, not from the order of creation.
  auto* b = AddItem(u"pnB", 5, 40);
  auto* a = AddItem(u"pnA", 5, 10);
  a->SetTabOrder(0);
  b->SetTabOrder(1);
  // With the original width equal to the current one, and the original captions equal to the
  // current ones, neither Width nor InLabelCaptions is written, which keeps the expected item line
  // short.
  for (auto* i : {a, b}) i->SetOriginalWidth(i->Width());
  a->SetOriginalCaptions(a->GetInLabelCaptions());
  b->SetOriginalCaptions(b->GetInLabelCaptions());
  const auto lines = Lines(Panel->BuildDefinitionText());
  // Stops the test on a wrong count, because the lines are indexed below and a missing one would
  // be read past the end of the vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "Name=__DEFPANEL;Version=1;HeadingForColor=clWindowText;HeadingBckColor=clBtnFace;ComponentForColor="
            "clWindowText;ComponentBckColor=clBtnFace;HBckClrUseDefault=N;CBckClrUseDefault=N;"
            "HeadingPanelUnderline=A;");
  // Left and Top hold the item's bounds, while UserLeft and UserTop stay 0: placing an item in
  // code doesn't count as a position chosen by the user.
  EXPECT_EQ(lines[1],
            "Name=pnA;HiddenByUser=N;TabOrder=0;UserTabOrder=0;Left=5;UserLeft=0;Top=10;UserTop=0;ColumnNr=0;PosNr=0;"
            "ColorSourceType=1;FReadOnly=N;");
  // rfind with position 0 can match only at the start, so this asks whether the line begins with
  // the name.
  EXPECT_EQ(lines[2].rfind("Name=pnB;", 0), 0u);
}

TEST_F(DefinitionText, ColoursWithoutANameAreHexadecimal) {
  EXPECT_EQ(DefPanelText(ColorToString(TColor(0x00C0FFEE))), "$00C0FFEE");
  EXPECT_EQ(DefPanelText(ColorToString(clWindowText)), "clWindowText");
  // A number that equals a named colour is written by its name, even when it was given as a plain
  // number.
  EXPECT_EQ(DefPanelText(ColorToString(TColor(0xC0DCC0))), "clMoneyGreen");
  EXPECT_EQ(StringToColor(u"$00C0FFEE"), TColor(0x00C0FFEE));
}

TEST_F(DefinitionText, WidthAndHeightOnlyWhenTheyDiffer) {
  auto* same = AddItem(u"pnSame", 5, 10);
  // AddItem makes the item 240 wide when no width is given, so this one has no difference to
  // store.
  same->SetOriginalWidth(240);
  auto* wider = AddItem(u"pnWider", 5, 40);
  // The text gets the current width, 240, and not the original 200.
  wider->SetOriginalWidth(200);
  auto* fixedHeight = AddItem(u"pnFixed", 5, 70);
  fixedHeight->SetOriginalWidth(240);
  // The height differs from the original here too, 23 against 10, but without SetAllowHeightChange
  // it isn't written. pnTall differs from this item by just that permission.
  fixedHeight->SetOriginalHeight(10);
  auto* tall = AddItem(u"pnTall", 5, 100);
  tall->SetOriginalWidth(240);
  tall->SetAllowHeightChange(true);
  tall->SetOriginalHeight(10);
  const std::string text = DefPanelText(Panel->BuildDefinitionText());
  // Cuts one item's line out of the whole text, from its name up to the CR LF. The ";" after the
  // name keeps a longer name with the same beginning from matching. A name that isn't there makes
  // substr throw, which fails the test.
  auto line = [&](const std::string& AName) {
    size_t at = text.find("Name=" + AName + ";");
    return text.substr(at, text.find("\r\n", at) - at);
  };
  EXPECT_EQ(line("pnSame").find("Width="), std::string::npos);
  EXPECT_NE(line("pnWider").find("Width=240;"), std::string::npos);
  EXPECT_EQ(line("pnFixed").find("Height="), std::string::npos);
  EXPECT_NE(line("pnTall").find("Height=23;"), std::string::npos);
}

// Changes the panel and its items, keeps the text, puts the design back by hand and applies the
// text. The values read afterwards must be the changed ones, and writing once more must give the
// same text.
TEST_F(DefinitionText, ARoundTripKeepsWhatTheUserChanged) {
  FixedColours();
  auto* a = AddItem(u"pnA", 5, 10, u"Jméno:");
  auto* b = AddItem(u"pnB", 5, 40, u"Město:");
  auto* c = AddItem(u"pnC", 5, 70, u"Ulice:");
  for (auto* i : {a, b, c}) {
    // Recorded before the changes, so that the later width of 260 and the caption "Obec:" count as
    // differences and get into the text.
    i->SetOriginalWidth(i->Width());
    i->SetOriginalCaptions(i->GetInLabelCaptions());
  }
  Panel->SetHeadingForColor(TColor(0x102030));
  Panel->SetComponentBckColor(TColor(0xF0E0D0));
  Panel->SetHeadingPanelUnderline(false);
  b->SetBounds(300, 120, 260, 23);
  // The user's position is a value of its own beside the bounds and is stored separately, so the
  // test sets both.
  b->SetUserLeft(300);
  b->SetUserTop(120);
  b->SetTabOrder(0);
  b->SetUserTabOrder(0);
  b->SetInLabel_Caption(u"Obec:");
  b->SetColorSourceType(2);
  b->SetOwnForColor(TColor(0x0000A0));
  b->SetOwnBckColor(TColor(0xC0FFFF));
  b->SetReEvaluateLayoutConditionsOnChange(true);
  b->SetForcedReadOnlyByDefinition(true);
  c->SetHiddenByUser(true);
  const UnicodeString text = Panel->BuildDefinitionText();

  // Everything back as designed, then the text applied.
  Panel->SetHeadingForColor(clWindowText);
  // Without this way back the checks on these properties would pass even if ApplyDefinition did
  // nothing.
  Panel->SetComponentBckColor(clBtnFace);
  Panel->SetHeadingPanelUnderline(true);
  b->SetBounds(5, 40, 240, 23);
  b->SetTabOrder(1);
  b->SetInLabel_Caption(u"Město:");
  b->SetColorSourceType(1);
  b->SetReEvaluateLayoutConditionsOnChange(false);
  b->SetForcedReadOnlyByDefinition(false);
  c->SetHiddenByUser(false);
  Panel->ApplyDefinition(text);

  EXPECT_EQ(Panel->GetHeadingForColor(), TColor(0x102030));
  EXPECT_EQ(Panel->GetComponentBckColor(), TColor(0xF0E0D0));
  EXPECT_FALSE(Panel->GetHeadingBckClrUseDefault());
  EXPECT_FALSE(Panel->GetHeadingPanelUnderline());
  EXPECT_EQ(b->Left(), 300);
  EXPECT_EQ(b->Top(), 120);
  EXPECT_EQ(b->Width(), 260);
  EXPECT_EQ(b->GetUserLeft(), 300);
  EXPECT_EQ(b->GetUserTop(), 120);
  EXPECT_EQ(b->TabOrder(), 0);
  EXPECT_EQ(b->GetUserTabOrder(), 0);
  EXPECT_EQ(DefPanelText(b->GetInLabelCaptions()), "Obec:;");  // the label, then the edit's empty place
  EXPECT_EQ(b->GetColorSourceType(), 2);
  EXPECT_EQ(b->OwnForColor(), TColor(0x0000A0));
  EXPECT_EQ(b->OwnBckColor(), TColor(0xC0FFFF));
  EXPECT_TRUE(b->GetReEvaluateLayoutConditionsOnChange());
  EXPECT_TRUE(b->ForcedReadOnlyByDefinition());
  EXPECT_TRUE(c->GetHiddenByUser());
  // Applying the hidden flag also has to take the control off the screen, not just set the
  // property.
  EXPECT_FALSE(c->Visible());
  EXPECT_TRUE(a->Visible());
  // Written again, the same text.
  EXPECT_EQ(DefPanelText(Panel->BuildDefinitionText()), DefPanelText(text));
}

// Captions are separated by the same ";" as the parameters, so the reader must find out where the
// list ends. It ends at a piece that names a parameter of the line: in "A;B =
// 2;=C;ColorSourceType=1" the first three pieces are captions, and the last one is a parameter
// again.
TEST_F(DefinitionText, CaptionsHoldingSemicolonsAndEquals) {
  struct {
    const char16_t* Line;
    const char* Captions;  // the InLabelCaptions read back; "-" when absent
    const char* After;     // a parameter that must still read, "name=value"
  } cases[] = {
      {u"Name=x;InLabelCaptions=A;;B;ColorSourceType=1;", "A;;B", "ColorSourceType=1"},
      {u"Name=x;InLabelCaptions=A=1;B;ColorSourceType=1;", "A=1;B", "ColorSourceType=1"},
      // A later caption holding "=" stays a caption unless it names a
      // parameter of the line.
      {u"Name=x;InLabelCaptions=A;B = 2;=C;ColorSourceType=1;", "A;B = 2;=C", "ColorSourceType=1"},
      {u"Name=x;InLabelCaptions=A;colorsourcetype=2;", "A", "ColorSourceType=2"},
      {u"Name=x;ColorSourceType=1;", "-", "ColorSourceType=1"},
  };
  for (auto& c : cases) {
    // A new list for each row, so a parameter read from an earlier line can't be found in a later
    // one.
    TZvParameters params;
    TZvDefinablePanel::TZvParamsReader::Read(c.Line, &params);
    // ParamByName gives null for a line without captions, which the table writes as "-". An empty
    // string would not tell a missing parameter from an empty one.
    TZvParameter* p = params.ParamByName(u"InLabelCaptions");
    EXPECT_EQ(p ? DefPanelText(p->GetAsString()) : std::string("-"), c.Captions) << DefPanelText(c.Line);
    std::string after = c.After;
    const size_t eq = after.find('=');
    // Splits the expectation at its first "=", so "ColorSourceType=1" looks up ColorSourceType and
    // expects "1". The default "?" equals none of the expected values, so a lost parameter fails.
    // The row in lower case is found under the usual spelling, so the case of a name doesn't
    // matter.
    EXPECT_EQ(DefPanelText(params.ParamAsString(UTF8ToString(after.substr(0, eq)), u"?")), after.substr(eq + 1))
        << DefPanelText(c.Line);
  }
}

// A stored value out of its range is skipped with one log line; the rest
// of the item's line still applies.
TEST_F(DefinitionText, StoredValuesOutOfRangeAreSkipped) {
  // Value is inserted into an item's line as it stands, and Read fetches the property it concerns.
  // Expected counts only in rows with an empty Logged; the others are compared with the value read
  // before.
  struct TCase {
    const char16_t* Value;
    const char* Logged;  // the start of the log line; empty: applied
    std::function<int(TTestItem*)> Read;
    int Expected;  // applied; a skipped value stays as it was
  };
  // The refused values differ in kind: a number outside the known choices, zero and negative
  // widths, positions that fit an int but are far too large, a tab order too long for 32 bits, and
  // letters. The rows with ColorSourceType=2 and Width=260 show that the same names are accepted
  // with a usable value.
  const TCase cases[] = {
      {u"ColorSourceType=9", "Definice panelu: uložená hodnota ColorSourceType=\"9\"",
       [](TTestItem* i) { return i->GetColorSourceType(); }, 0},
      {u"ColorSourceType=2", "", [](TTestItem* i) { return i->GetColorSourceType(); }, 2},
      {u"Width=-50", "Definice panelu: uložená hodnota Width=\"-50\"", [](TTestItem* i) { return i->Width(); }, 240},
      {u"Width=0", "Definice panelu: uložená hodnota Width=\"0\"", [](TTestItem* i) { return i->Width(); }, 240},
      {u"Width=260", "", [](TTestItem* i) { return i->Width(); }, 260},
      {u"Left=2000000000", "Definice panelu: uložená hodnota Left=\"2000000000\"",
       [](TTestItem* i) { return i->Left(); }, 5},
      {u"UserLeft=-2000000000", "Definice panelu: uložená hodnota UserLeft=", [](TTestItem* i) { return i->GetUserLeft(); }, 0},
      {u"Height=abc", "Definice panelu: uložená hodnota Height=\"abc\"", [](TTestItem* i) { return i->Height(); }, 23},
      {u"TabOrder=99999999999", "Definice panelu: uložená hodnota TabOrder=", [](TTestItem* i) { return i->TabOrder(); }, 0},
  };
  for (const TCase& c : cases) {
    // Each row gets its own pnA and deletes it at the end, so no value is carried over and the
    // name in the text matches one item.
    auto* item = AddItem(u"pnA", 5, 10);
    const int before = c.Read(item);
    // Created anew in each round, so the log checked below holds the messages of this row alone.
    TLogToMemory log(ZvSysLog());
    // For Width=-50 the line reads "Name=pnA;Width=-50;Top=77;InLabelCaptions=Jinak;". The tested
    // value comes before the other two, so they show that reading goes on after a refusal.
    Panel->ApplyDefinition(UnicodeString(u"Name=pnA;") + c.Value + u";Top=77;InLabelCaptions=Jinak;\r\n");
    // *c.Logged is the first character of the text, zero for an empty one, and so tells refused
    // rows from applied ones.
    EXPECT_EQ(c.Read(item), *c.Logged ? before : c.Expected) << S8(c.Value);
    EXPECT_EQ(item->Top(), 77) << S8(c.Value);
    EXPECT_EQ(DefPanelText(item->GetInLabelCaptions()), "Jinak;") << S8(c.Value);
    if (*c.Logged) EXPECT_NE(log.Text().find(c.Logged), std::string::npos) << S8(c.Value) << log.Text();
    else EXPECT_EQ(log.Text().find("Definice panelu"), std::string::npos) << log.Text();
    delete item;
  }
}

// An item with a second label the user captioned with "=": saved and
// loaded, both labels keep their texts and the rest of the line applies.
TEST_F(DefinitionText, ALaterCaptionHoldingEqualsSurvivesTheRoundTrip) {
  auto* item = AddItem(u"pnA", 5, 10, u"Sazba:");
  auto* unit = new TZvLabel(Form.get());
  unit->SetBounds(235, 4, 60, 15);
  unit->SetParent(item);
  // Taken after the second label has its parent, so the originals cover both labels.
  item->SetOriginalCaptions(item->GetInLabelCaptions());
  // The first caption goes to the item's own label and the second to the added one. "Sazba" names
  // no parameter, so "Sazba = 21 %" has to be read back as a caption.
  item->SetInLabelCaptions(u"DPH:;Sazba = 21 %");
  item->SetColorSourceType(2);
  const UnicodeString text = Panel->BuildDefinitionText();
  // Both changes are undone here, so the texts checked below can come only from the stored
  // definition.
  item->SetInLabelCaptions(item->GetOriginalCaptions());
  item->SetColorSourceType(1);
  Panel->ApplyDefinition(text);
  EXPECT_EQ(DefPanelText(item->GetInLabel_Caption()), "DPH:");
  EXPECT_EQ(DefPanelText(unit->Caption()), "Sazba = 21 %");
  EXPECT_EQ(item->GetColorSourceType(), 2);
  EXPECT_EQ(DefPanelText(Panel->BuildDefinitionText()), DefPanelText(text));
}

TEST_F(DefinitionText, CaptionsWithAnEmptyMiddleSurviveTheRoundTrip) {
  auto* item = AddItem(u"pnA", 5, 10);
  item->SetOriginalCaptions(u"Popis:");
  Panel->ApplyDefinition(u"Name=pnA;InLabelCaptions=A;;B;ColorSourceType=1;\r\n");
  EXPECT_EQ(DefPanelText(item->GetInLabelCaptions()), "A;");  // one label: the first caption
  // The item above kept just "A", having one label to fill. Read directly, the line still gives
  // "A;;B", so the surplus is dropped when captions are given to labels and not while the line is
  // read.
  TZvParameters params;
  TZvDefinablePanel::TZvParamsReader::Read(u"Name=pnA;InLabelCaptions=A;;B;ColorSourceType=1;", &params);
  EXPECT_EQ(DefPanelText(params.ParamAsString(u"InLabelCaptions", u"")), "A;;B");
}

// A header without Version whose heading text colour is 0 and whose background is one of the
// listed colours switches the flag on, whether the background is written as a name, a decimal
// number or in capitals. A text colour of 255 prevents it, and so does Version=1, where the stored
// N stands.
TEST_F(DefinitionText, ALegacyHeaderSwitchesTheHeadingColoursToTheTheme) {
  struct {
    const char16_t* Header;
    bool UseDefault;
  } cases[] = {
      {u"Name=__DEFPANEL;HeadingForColor=0;HeadingBckColor=clMoneyGreen;", true},
      {u"Name=__DEFPANEL;HeadingForColor=0;HeadingBckColor=16776176;", true},
      {u"Name=__DEFPANEL;HeadingForColor=0;HeadingBckColor=CLINACTIVEBORDER;", true},
      {u"Name=__DEFPANEL;HeadingForColor=255;HeadingBckColor=clMoneyGreen;", false},
      {u"Name=__DEFPANEL;Version=1;HeadingForColor=0;HeadingBckColor=clMoneyGreen;HBckClrUseDefault=N;", false},
  };
  for (auto& c : cases) {
    // Put back for each row, because a row that switches the flag on would otherwise decide the
    // result of the next one.
    Panel->SetHeadingBckClrUseDefault(false);
    Panel->ApplyDefinition(UnicodeString(c.Header) + u"\r\n");
    EXPECT_EQ(Panel->GetHeadingBckClrUseDefault(), c.UseDefault) << DefPanelText(c.Header);
  }
}

TEST_F(DefinitionText, StoredPixelsAreScaledOnAScaledScreen) {
  auto* item = AddItem(u"pnA", 5, 10);
  const UnicodeString text = u"Name=pnA;Left=100;UserLeft=100;\r\n";
  Panel->ApplyDefinition(text);
  EXPECT_EQ(item->Left(), 100);
  Screen()->SetPixelsPerInch(120);
  Panel->ApplyDefinition(text);
  // The scale is applied to the number read from the text, so the same text gives 100 before and
  // 127 now. That is not the plain ratio, as 100 * 120 / 96 would be 125.
  EXPECT_EQ(item->Left(), 127);
  EXPECT_EQ(item->GetUserLeft(), 127);
}

TEST_F(DefinitionText, ABlankOrDamagedTextChangesOnlyWhatItCanRead) {
  auto* item = AddItem(u"pnA", 5, 10);
  Panel->SetHeadingBckClrUseDefault(false);
  // A colour that nothing else here sets, so it can be seen below whether the unreadable value
  // replaced it.
  Panel->SetHeadingBckColor(TColor(0x123456));
  const std::string before = DefPanelText(Panel->BuildDefinitionText());
  // A blank text is no order to reset: the empty one and the one made of spaces and a line end
  // both leave the panel as it is.
  Panel->ApplyDefinition(u"");
  Panel->ApplyDefinition(u"  \r\n ");
  EXPECT_EQ(DefPanelText(Panel->BuildDefinitionText()), before);

  // Unreadable values keep their settings, the rest applies, nothing raises.
  EXPECT_NO_THROW(Panel->ApplyDefinition(
      u"Name=__DEFPANEL;Version=1;HeadingBckColor=nonsense;HeadingForColor=clRed;\r\n"
      u"TabOrder=3;\r\n"
      u"Name=pnA;Left=abc;Top=77;ColorSourceType=9;\r\n"
      u"Name=pnMissing;Left=1;\r\n"));
  // The bad values are skipped one at a time: clRed follows "nonsense" in the header and Top=77
  // follows Left=abc, and both take effect. The line without a name and the one for an item that
  // doesn't exist do no harm to the line between them.
  EXPECT_EQ(Panel->GetHeadingBckColor(), TColor(0x123456));
  EXPECT_EQ(Panel->GetHeadingForColor(), clRed);
  EXPECT_EQ(item->Left(), 5);
  EXPECT_EQ(item->Top(), 77);
}

TEST_F(DefinitionText, ComboExtraPropertiesAreStoredWithDollars) {
  auto* combo = new TZvGeneralRollMovablePanel(Form.get());
  combo->SetName(u"pnCombo");
  combo->SetParent(Panel);
  // These properties hold ";" themselves, which would end the parameter in an item's line. The
  // text therefore has "$" in its place, while the getter still returns semicolons.
  combo->InDBCombo_SetPackedExtraProperties(u"Code;Name;30;0;0");
  EXPECT_EQ(DefPanelText(combo->InDBCombo_GetPackedExtraProperties()), "Code;Name;30;0;0");
  const std::string text = DefPanelText(Panel->BuildDefinitionText());
  EXPECT_NE(text.find("ComboExtraPars=Code$Name$30$0$0;"), std::string::npos) << text;
}

}  // namespace
