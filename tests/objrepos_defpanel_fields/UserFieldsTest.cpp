// User fields on the definable panel: the names the panel gives them, the
// columns it adds to the user data set, the item each kind of field gets,
// the items and headings a definition and the user-fields dialog make.
#include "FieldsFixture.h"
#include "StringList.h"
#include "iDPIScaling.h"
#include "uZvComboBox.h"

namespace {

using Fields = UserFieldsTest;

// Follows one awkward name through its three uses: the raw field name, the corrected name and the
// item's name with mpn_ in front. The first flag of ZvGetFullUserFieldName adds mpn_, the second
// replaces the characters a component name cannot hold.
TEST_F(Fields, NamesOfAFieldWithCharactersAComponentNameCannotHold) {
  TPanelUserField& d = Define(u"ab$c", dtString);
  EXPECT_EQ(DefPanelText(ZvGetFullUserFieldName(Def(0), false, false)), "ab$c");
  EXPECT_EQ(DefPanelText(ZvGetFullUserFieldName(Def(0), false, true)), "ab_c");
  EXPECT_EQ(DefPanelText(ZvGetFullUserFieldName(Def(0), true, true)), "mpn_ab_c");
  d.Prefix = u"U_";
  d.Suffix = u"$x";
  // Prefix and suffix are joined on before the correction: U_ + ab$c + $x is U_ab$c$x, and both
  // dollar signs become underscores.
  EXPECT_EQ(DefPanelText(ZvGetFullUserFieldName(Def(0), true, true)), "mpn_U_ab_c_x");
  // One underscore stands for one replaced character, so the length stays the same. The accented
  // letter is replaced too, although it is a letter: space, hyphen, č and $ give four underscores.
  EXPECT_EQ(DefPanelText(ZvCorrentUnauthorizedChar(u"a b-č$")), "a_b___");

  // Def(0) is the same object as d, so the prefix and suffix are cleared before the item is made;
  // the names below are expected without them.
  d.Prefix = d.Suffix = u"";
  TZvComponentsBackGroundPanel* item = Panel->CreateNewControlForUserField(Def(0), false);
  ASSERT_TRUE(item);
  EXPECT_EQ(DefPanelText(item->Name()), "mpn_ab_c");
  // Binding to data goes by the raw name, dollar sign included. Correcting it here as well would
  // leave the item looking for a column the data set does not have.
  EXPECT_EQ(DefPanelText(item->GetInEdit_DataField()), "ab$c");
  EXPECT_EQ(DefPanelText(item->GetUserFieldName()), "ab$c");
  EXPECT_EQ(item->GetInEdit_DataSource(), Panel->UserDataSource());
  TField* field = Own()->FindField(u"ab$c");
  ASSERT_TRUE(field);
  // The column is found by its raw field name but is itself a component, so its Name is the
  // corrected one. The field definition below is looked up by the corrected name too.
  EXPECT_EQ(DefPanelText(field->Name()), "ab_c");
  EXPECT_EQ(field->Tag(), kZvUserFieldTag);
  EXPECT_EQ(field->DataType(), ftWideString);
  // The size of 40 and the display width of 10 are the fixture's defaults, carried over from the
  // field's registration and definition.
  EXPECT_EQ(field->Size(), 40);
  EXPECT_EQ(field->DisplayWidth(), 10);
  ASSERT_TRUE(Own()->FieldDefs().Find(u"ab_c"));

  Define(u"a b", dtString);
  item = Panel->CreateNewControlForUserField(Def(1), false);
  ASSERT_TRUE(item);
  EXPECT_EQ(DefPanelText(item->Name()), "mpn_a_b");
  EXPECT_EQ(DefPanelText(item->GetInEdit_DataField()), "a b");
  // A name already taken makes no second item.
  EXPECT_FALSE(Panel->CreateNewControlForUserField(Def(1), false));
}

// When the main data set already has the column, the panel marks that one with the user-field tag
// and binds the item to the main source, leaving its own data set as it was.
TEST_F(Fields, AFieldTheMainDataSetHasIsOnlyTagged) {
  Define(u"Hlavni", dtString);
  // The data set is closed while the field object is added by hand and opened again afterwards.
  // The field is owned by Main, so the test does not free it.
  Main->Close();
  auto* f = new TWideStringField(Main.get());
  f->SetFieldName(u"Hlavni");
  f->SetSize(20);
  f->SetDataSet(Main.get());
  Main->Open();
  // Taken before the item is made, so that the comparison below shows no second column was added
  // to the panel's own data set.
  const int before = Own()->FieldCount();
  TZvComponentsBackGroundPanel* item = Panel->CreateNewControlForUserField(Def(0), false);
  ASSERT_TRUE(item);
  EXPECT_EQ(Main->FindField(u"Hlavni")->Tag(), kZvUserFieldTag);
  EXPECT_EQ(Own()->FieldCount(), before);
  EXPECT_EQ(item->GetInEdit_DataSource(), Source);
}

// Adding a column to an open user data set must leave it open, and the panel must again hear data
// changes on the main source. Losing the handler would leave the panel deaf to record moves
// without any error.
TEST_F(Fields, TheOpenUserDataSetIsOpenAgainWithThePanelsHandlerBack) {
  Define(u"Pozn", dtString).ReadOnly = true;
  Panel->Activate();
  ASSERT_TRUE(Own()->Active());
  // Checked beforehand, since the later check of the handler would mean nothing if activation had
  // not set it.
  ASSERT_TRUE(Source->OnDataChange);
  Panel->AddFieldToUserDataSet(Def(0));
  EXPECT_TRUE(Own()->Active());
  EXPECT_TRUE(Own()->FindField(u"Pozn")->ReadOnly());
  EXPECT_TRUE(Source->OnDataChange);
  Panel->Deactivate();
}

// Covers the failing path of the same step: the exception reaches the caller, yet the panel's
// handler is back on the main source.
TEST_F(Fields, AUserDataSetThatFailsToOpenStillGivesTheHandlerBack) {
  Define(u"Pozn", dtString);
  auto user = ZvTestJoinDataSet(u"dsUser", JoinSpace);
  // heardWhileOpening starts as true, so the later EXPECT_FALSE also proves that OnOpen really ran
  // and found the handler gone.
  bool fail = false, heardWhileOpening = true;
  user->OnOpen = [&](TZvCustomDataSet*) {
    heardWhileOpening = static_cast<bool>(Source->OnDataChange);
    if (fail) throw Exception(u"Nelze otevřít");
  };
  // The first opening happens while fail is false. The flag is set only after activation, so that
  // the exception comes from the reopening inside AddFieldToUserDataSet.
  user->Open();
  auto* userSource = new TDataSource(Form.get());
  userSource->SetDataSet(user.get());
  Panel->SetUserDataSource(userSource);
  Panel->Activate();
  fail = true;
  EXPECT_THROW(Panel->AddFieldToUserDataSet(Def(0)), Exception);
  // Detached while the user data set opened, the panel's again after.
  EXPECT_FALSE(heardWhileOpening);
  EXPECT_TRUE(Source->OnDataChange);
  // The column was added before the opening failed, and it stays in the data set.
  EXPECT_TRUE(user->FindField(u"Pozn"));
  // The panel lets go of the test's own data source before it is deactivated and before the local
  // reference to the data set ends.
  Panel->SetUserDataSource(nullptr);
  Panel->Deactivate();
}

// One row of the item table: the field, the item class it gets and what
// the item shows of the definition.
struct TItemCase {
  // Shown by SCOPED_TRACE with a failure, to tell which row of the table it belongs to.
  const char* Title;
  // Runs after Define, so it changes the definition object but not the values already copied into
  // the class's record, where the type is still dtString. The item is therefore expected to follow
  // the definition.
  std::function<void(TPanelUserField&)> Setup;
  // A failed ASSERT in here leaves just this function; the loop still goes on to the next case.
  std::function<void(TZvComponentsBackGroundPanel*)> Check;
};

// One table covers the choice of item by type and edit method, and the width worked out for it.
// The widths mostly count 7 pixels a character, so the default of 10 characters gives 70 before
// the extras of the item.
TEST_F(Fields, EachKindOfFieldGetsItsItem) {
  const std::vector<TItemCase> cases = {
      {"integer combo",
       [](TPanelUserField& d) {
         d.Type = dtInteger;
         d.Method = emCombo;
         d.Enumeration = u"a\r\nbb\r\nccc";
         // Stored values count up from FirstValue in the order of the lines: a is 5, bb is 6 and
         // ccc is 7.
         d.FirstValue = 5;
         d.Width = 0;
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* c = dynamic_cast<TZvEnumerationComboMovablePanel*>(i);
         ASSERT_TRUE(c);
         EXPECT_EQ(DefPanelText(c->InCombo_Items()->Text()), "a\r\nbb\r\nccc\r\n");
         EXPECT_EQ(DefPanelText(c->InCombo_Values()->Text()), "5\r\n6\r\n7\r\n");
         // With Width at 0 the longest choice decides: ccc is 3 * 7 = 21, and 10 more make the 31.
         EXPECT_EQ(c->Width(), c->InCombo()->Left() + 31);
       }},
      {"memo",
       [](TPanelUserField& d) {
         d.Type = dtMemo;
         d.Width = 200;
       },
       [](TZvComponentsBackGroundPanel* i) {
         ASSERT_TRUE(dynamic_cast<TZvMemoMovablePanel*>(i));
         // At 7 pixels a character, 200 characters would need 1400, but the whole item is expected
         // to be 800 wide. The short memo below stays under that: 20 * 7 + 10 = 150.
         EXPECT_EQ(i->Width(), 800);
         EXPECT_EQ(i->Height(), 100);
       }},
      {"short memo",
       [](TPanelUserField& d) {
         d.Type = dtMemo;
         d.Width = 20;
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* m = dynamic_cast<TZvMemoMovablePanel*>(i);
         ASSERT_TRUE(m);
         EXPECT_EQ(m->Width(), m->InTextEdit_Left() + 150);
       }},
      {"float as currency",
       [](TPanelUserField& d) {
         d.Type = dtFloat;
         // For a float this method asks for the currency display; for an integer the same method
         // gives a radio group, as a later case shows.
         d.Method = emHorizontal;
         d.Precision = 2;
         d.MinFloat = -5;
         d.MaxFloat = 50;
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* n = dynamic_cast<TZvNumEditMovablePanel*>(i);
         ASSERT_TRUE(n);
         EXPECT_EQ(n->InCurrencyDisplayType(), 1);
         EXPECT_EQ(n->InNumEdit_DecimalPlaces(), 2);
         EXPECT_EQ(n->InNumEdit_MinValue(), -5);
         EXPECT_EQ(n->InNumEdit_MaxValue(), 50);
         EXPECT_TRUE(n->InNumEdit_HasButton());
         // The currency display accounts for the last 30 pixels: the plain float in the next case
         // has the same 70 + 20 without them.
         EXPECT_EQ(n->Width(), n->InNumEdit_Left() + 70 + 20 + 30);
       }},
      {"float with one limit",
       [](TPanelUserField& d) {
         d.Type = dtFloat;
         d.MaxFloat = 50;
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* n = dynamic_cast<TZvNumEditMovablePanel*>(i);
         ASSERT_TRUE(n);
         EXPECT_EQ(n->InCurrencyDisplayType(), 0);
         // MinFloat is still 0 here, and the upper limit of 50 is then not passed to the edit,
         // which keeps 0. The case before sets both limits and gets both.
         EXPECT_EQ(n->InNumEdit_MaxValue(), 0);
         EXPECT_EQ(n->Width(), n->InNumEdit_Left() + 70 + 20);
       }},
      {"integer",
       [](TPanelUserField& d) { d.Type = dtInteger; },
       [](TZvComponentsBackGroundPanel* i) {
         auto* n = dynamic_cast<TZvNumEditMovablePanel*>(i);
         ASSERT_TRUE(n);
         EXPECT_EQ(n->InNumEdit_DecimalPlaces(), 0);
         EXPECT_FALSE(n->InNumEdit_HasButton());
         // Without the button an integer needs 10 * 7 + 10 = 80 pixels beside its label.
         EXPECT_EQ(n->Width(), n->InNumEdit_Left() + 80);
       }},
      {"horizontal radio",
       [](TPanelUserField& d) {
         d.Type = dtInteger;
         d.Method = emHorizontal;
         d.Label = u"Typ";
         d.Enumeration = u"ano\r\nne\r\nasi";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* r = dynamic_cast<TZvRadioGroupMovablePanel*>(i);
         ASSERT_TRUE(r);
         EXPECT_EQ(r->InRadioGroup_Columns(), 3);
         EXPECT_EQ(r->Height(), 40);
         // A choice takes 7 pixels a letter and 20 more: ano 41, ne 34, asi 41. With 21 and 50
         // added the item is 187 wide.
         EXPECT_EQ(r->Width(), 3 * 7 + 50 + (21 + 20) + (14 + 20) + (21 + 20));
         EXPECT_EQ(DefPanelText(r->InRadioGroup_Values()->Text()), "0\r\n1\r\n2\r\n");
       }},
      {"vertical radio",
       [](TPanelUserField& d) {
         d.Type = dtInteger;
         d.Method = emVertical;
         d.Label = u"Typ";
         d.Enumeration = u"ano\r\nne\r\nmožná ano";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* r = dynamic_cast<TZvRadioGroupMovablePanel*>(i);
         ASSERT_TRUE(r);
         EXPECT_EQ(r->InRadioGroup_Columns(), 1);
         EXPECT_EQ(r->Height(), 21 * 3 + 15);
         // In one column the longest choice counts instead of the sum: možná ano has 9 characters
         // with its space, so 63 + 50 = 113. The height grows by 21 a line, here to 78.
         EXPECT_EQ(r->Width(), 9 * 7 + 50);
       }},
      {"Boolean",
       [](TPanelUserField& d) {
         d.Type = dtBoolean;
         d.Label = u"Aktivní";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* c = dynamic_cast<TZvCheckBoxMovablePanel*>(i);
         ASSERT_TRUE(c);
         EXPECT_EQ(DefPanelText(c->InCheckBox_Caption()), "Aktivní");
         EXPECT_TRUE(c->NoLeftDistance());
         // The caption stands in the check box itself, so its 7 letters are part of the width, and
         // no room is kept for a label on the left.
         EXPECT_EQ(c->Width(), 7 * 7 + c->InCheckBox_Left() + 25);
       }},
      {"date with time",
       [](TPanelUserField& d) {
         d.Type = dtDateTime;
         d.ShowTime = true;
         d.History = true;
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvDateEditMovablePanel*>(i);
         ASSERT_TRUE(e);
         // ShowTime decides between the two kinds of date edit; the next case leaves it false and
         // gets the date alone.
         EXPECT_EQ(e->InEdit_Kind(), dtekDateTime);
         EXPECT_TRUE(e->GetInEdit_WithHistory());
       }},
      {"date",
       [](TPanelUserField& d) { d.Type = dtDateTime; },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvDateEditMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(e->InEdit_Kind(), dtekDate);
       }},
      {"directory",
       [](TPanelUserField& d) { d.Method = emDirectory; },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvDirectoryPathMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(e->Width(), e->InEdit_Left() + 85);
       }},
      // Plain lines are the list's items; key lines (name=value) its keys,
      // of which those valued "1" show.
      {"check list",
       [](TPanelUserField& d) {
         d.Method = emCheckListBox;
         d.Enumeration = u"první\r\ndruhá";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvCheckListBoxMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(DefPanelText(e->InCheckListBox_Items()->Text()), "první\r\ndruhá\r\n");
         EXPECT_EQ(e->InCheckListBox_KeyItems()->Count(), 0);
       }},
      {"check list of keys",
       [](TPanelUserField& d) {
         d.Method = emCheckListBox;
         d.Enumeration = u"A=1\r\nB=0\r\nC=1";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvCheckListBoxMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(DefPanelText(e->InCheckListBox_KeyItems()->Text()), "A=1\r\nB=0\r\nC=1\r\n");
         EXPECT_EQ(DefPanelText(e->InCheckListBox_Items()->Text()), "A\r\nC\r\n");
       }},
      {"check list showing nothing",
       [](TPanelUserField& d) {
         d.Method = emCheckListBox;
         d.Enumeration = u"A=0";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvCheckListBoxMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(e->InCheckListBox_Items()->Count(), 0);
         // Even with no choice to show, the list keeps a usable width instead of shrinking to
         // nothing.
         EXPECT_GE(e->InCheckListBox()->Width(), 80);
       }},
      {"text with history",
       [](TPanelUserField& d) { d.History = true; },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvTextEditMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_TRUE(e->GetInEdit_WithHistory());
         EXPECT_EQ(e->Width(), e->InEdit_Left() + 80);
       }},
      {"roll",
       [](TPanelUserField& d) {
         d.Method = emRoll;
         d.TextField = u"Name";
         // For a roll the enumeration lines are no choices: they are handed on as the roll's
         // parameters.
         d.Enumeration = u"A=1";
       },
       [](TZvComponentsBackGroundPanel* i) {
         auto* e = dynamic_cast<TZvGeneralRollMovablePanel*>(i);
         ASSERT_TRUE(e);
         EXPECT_EQ(DefPanelText(e->InDBCombo_TextField()), "Name");
         EXPECT_EQ(DefPanelText(e->InDBCombo_Parameters()->Text()), "A=1\r\n");
         EXPECT_EQ(e->Width(), e->InDBCombo_Left() + 70 + e->InBevel_Width() + 25);
       }},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(cases[k].Title);
    // Names must differ, Pole0, Pole1 and so on, since a name already taken makes no item. Exactly
    // one Define in a pass keeps k equal to the definition's index in Defs.
    TPanelUserField& d = Define((u"Pole" + IntToStr(static_cast<int>(k))).c_str(), dtString);
    cases[k].Setup(d);
    TZvComponentsBackGroundPanel* item = Panel->CreateNewControlForUserField(Def(k), false);
    ASSERT_TRUE(item);
    // Creation outside edit mode leaves the item hidden; showing it is left to whoever places it,
    // such as an applied definition.
    EXPECT_FALSE(item->Visible());
    EXPECT_EQ(item->Parent(), Panel);
    // Being owned by the panel, the item is found by FindComponent and is freed with the panel.
    EXPECT_EQ(item->Owner(), Panel);
    cases[k].Check(item);
  }
}

// The column is added before it turns out that no item fits the type, so a null result does not
// mean that nothing was changed.
TEST_F(Fields, AGuidFieldGetsAColumnButNoItem) {
  Define(u"Guid1", dtGuid);
  EXPECT_FALSE(Panel->CreateNewControlForUserField(Def(0), false));
  ASSERT_TRUE(Own()->FindField(u"Guid1"));
  EXPECT_EQ(Own()->FindField(u"Guid1")->DataType(), ftGuid);
  EXPECT_FALSE(Panel->FindComponent(u"mpn_Guid1"));
}

TEST_F(Fields, ACreatedItemIsLastHintedAndReadOnlyAsItsDefinition) {
  AddItem(u"pnA", 5, 3);
  AddItem(u"pnB", 5, 30);
  TPanelUserField& d = Define(u"Pozn", dtString);
  d.ReadOnly = true;
  TZvComponentsBackGroundPanel* item = Panel->CreateNewControlForUserField(Def(0), false);
  ASSERT_TRUE(item);
  // Two items hold tab orders 0 and 1, so the new one gets 2. The user's and the original order
  // start out equal to it.
  EXPECT_EQ(item->TabOrder(), 2);
  EXPECT_EQ(item->GetUserTabOrder(), 2);
  EXPECT_EQ(item->GetOriginalTabOrder(), 2);
  // The hint joins the definition's text and the field name in brackets.
  EXPECT_EQ(DefPanelText(item->Hint()), "Nápověda (Pozn)");
  EXPECT_TRUE(item->ShowHint());
  EXPECT_TRUE(item->ForcedReadOnlyByUserField());
  // The original width and captions are what the created item shows, so that later changes have
  // something to be compared with.
  EXPECT_EQ(item->GetOriginalWidth(), item->Width());
  EXPECT_EQ(DefPanelText(item->GetOriginalCaptions()), DefPanelText(item->GetInLabelCaptions()));
  EXPECT_FALSE(item->GetInShiftMode());
}

TEST_F(Fields, InEditModeTheStripShowsAndShiftModeFollowsThePlacement) {
  Define(u"PoleA", dtString);
  Define(u"PoleB", dtString);
  // The placement is read when an item is created, so it has to be set before each of the two
  // calls. With fixed placement the item starts in shift mode, with dynamic placement it does not.
  Panel->SetDynamicDisplay(ddFixed);
  TZvComponentsBackGroundPanel* fixed = Panel->CreateNewControlForUserField(Def(0), true);
  Panel->SetDynamicDisplay(ddDynamicAlways);
  TZvComponentsBackGroundPanel* dynamic = Panel->CreateNewControlForUserField(Def(1), true);
  ASSERT_TRUE(fixed && dynamic);
  EXPECT_TRUE(fixed->GetInShiftMode());
  EXPECT_FALSE(dynamic->GetInShiftMode());
  // The strip's buttons are the item's; shown both times.
  auto strip = [](TZvComponentsBackGroundPanel* AItem) {
    // Looks through the direct children only, and counts a strip just when it is visible.
    for (int i = 0; i < AItem->ControlCount(); ++i)
      if (dynamic_cast<TZvPanel*>(AItem->Controls(i)) && AItem->Controls(i)->Visible()) return true;
    return false;
  };
  EXPECT_TRUE(strip(fixed));
  EXPECT_TRUE(strip(dynamic));
}

TEST_F(Fields, ACreatedItemIsScaledAt120PixelsPerInch) {
  Define(u"PoleA", dtString);
  Define(u"PoleB", dtString);
  // Made before the resolution changes, as the measure for the second item. Both fields have the
  // same definition apart from the name, so their widths differ by scaling alone.
  TZvComponentsBackGroundPanel* plain = Panel->CreateNewControlForUserField(Def(0), false);
  ASSERT_TRUE(plain);
  Screen()->SetPixelsPerInch(120);
  TZvComponentsBackGroundPanel* scaled = Panel->CreateNewControlForUserField(Def(1), false);
  ASSERT_TRUE(scaled);
  // The font height is negative, hence the sign.
  const int h = -CFxDPIScaling::GetScaledFontHeight();
  EXPECT_EQ(h, 14);
  // The scale is the font height against 11, multiplied before the integer division: a width of
  // 110 would become 140.
  EXPECT_EQ(scaled->Width(), plain->Width() * 14 / 11);
  EXPECT_EQ(scaled->GetOriginalWidth(), scaled->Width());
}

TEST_F(Fields, AFieldDescriptionWithoutDefinitionFailsTheAssertion) {
  TZvBusinessFieldDescRecord r;
  r.Name = u"Hole";
  // Stands apart from the codes Define hands out, which count up from 700.
  r.Code = 800500;
  r.DataType = dtString;
  r.Size = 10;
  // Registered directly, because Define would fill in UserFieldDef2, and the record here must lack
  // it.
  TTestFirm::TheClass().RegisterFieldStructure(kTestFirmClass, r);
  // Caught by hand instead of with EXPECT_THROW, so that the message can be searched for the unit
  // that raised it.
  try {
    Panel->CreateNewControlForUserField(u"Hole", false);
    ADD_FAILURE() << "no assertion";
  } catch (const Exception& e) {
    EXPECT_NE(DefPanelText(e.Message()).find("uMovablePanels2"), std::string::npos) << DefPanelText(e.Message());
  }
  // A name the class does not know creates nothing.
  EXPECT_FALSE(Panel->CreateNewControlForUserField(u"Nezname", false));
}

TEST_F(Fields, ADefinitionNamingAUserFieldCreatesItsItem) {
  AddItem(u"pnA", 5, 3);
  Define(u"Pozn", dtString, emDefault, u"Poznámka");
  Define(u"Rolka", dtString, emRoll);
  // The items do not exist yet: the UserFieldName in a line makes the panel create them before the
  // rest of the line is applied. A Width in the line replaces the calculated one, here with 300.
  Panel->ApplyDefinition(
      u"Name=__DEFPANEL;\r\n"
      u"Name=pnA;TabOrder=0;\r\n"
      u"Name=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;Left=5;Top=40;Width=300;InLabelCaptions=Vlastní:;\r\n"
      u"Name=mpn_Rolka;UserFieldName=Rolka;TabOrder=2;Left=5;Top=70;ComboExtraPars=Name$Code$120$0$0;\r\n");
  auto* note = Item<TZvTextEditMovablePanel>(u"mpn_Pozn");
  ASSERT_TRUE(note);
  EXPECT_TRUE(note->Visible());
  EXPECT_EQ(note->Top(), 40);
  EXPECT_EQ(note->Width(), 300);
  EXPECT_EQ(DefPanelText(note->GetInLabel_Caption()), "Vlastní:");
  EXPECT_EQ(Panel->UserFieldNames()->IndexOf(u"Pozn"), 0);
  auto* roll = Item<TZvGeneralRollMovablePanel>(u"mpn_Rolka");
  ASSERT_TRUE(roll);
  // The definition object has no TextField, so this comes from ComboExtraPars: the first part,
  // Name, is the text field and the second, Code, the connected control's field.
  EXPECT_EQ(DefPanelText(roll->InDBCombo_TextField()), "Name");
  EXPECT_EQ(DefPanelText(roll->InDBCombo_ConnectedControlField()), "Code");

  // Applied again without the roll field: its item is hidden, not freed.
  Panel->ApplyDefinition(u"Name=__DEFPANEL;\r\nName=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;\r\n");
  // The same pointer is expected back, which shows that the item was kept and not created anew.
  ASSERT_EQ(Item(u"mpn_Rolka"), roll);
  EXPECT_FALSE(roll->Visible());
  EXPECT_TRUE(note->Visible());
}

TEST_F(Fields, FocusMovesOnToTheItemADefinitionCreatedAfterTheLastTabOrder) {
  Define(u"Pozn", dtString);
  TTestItem* a = AddItem(u"pnA", 5, 3);
  // Focus can only be followed on a form that is shown, since the test reads its active control at
  // the end.
  Form->Show();
  // The user left pnA in tab order 0 with the record editable.
  Panel->EvaluateConditionsAndSetActualSaveLastState(a);
  ASSERT_EQ(Panel->LastTabOrder(), 0);
  Panel->ApplyDefinition(u"Name=__DEFPANEL;\r\nName=pnA;TabOrder=0;\r\nName=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;\r\n");
  auto* note = Item<TZvTextEditMovablePanel>(u"mpn_Pozn");
  ASSERT_TRUE(note);
  EXPECT_FALSE(note->GetInEditReadOnly());
  bool inside = false;
  // The focused control may lie inside the item, such as its edit, so the search climbs through
  // the parents until it meets the item or runs out.
  for (TControl* c = Form->ActiveControl(); c; c = c->Parent()) inside = inside || c == note;
  EXPECT_TRUE(inside);
}

// Three rounds with one dialog: adding, then removing and renaming, then cancelling. Each click
// hands the panel's current lists to the dialog and takes its answer when the result is 1.
TEST_F(Fields, TheDialogAddsAndRemovesFieldsAndHeadings) {
  Define(u"Pozn", dtString);
  Define(u"Aktiv", dtBoolean, emDefault, u"Aktivní");
  Init();
  // The menu is the edit mode's.
  Host->Rights().Edit = true;
  Panel->SetEditMode(true);
  ASSERT_TRUE(Panel->GetEditMode());
  TMenuItem* menu = Edit(SZvDefPanelMenuUserFields);
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->Visible());
  Dialog->OnOk = [](TNewFieldsDialog& D) {
    D.Fields.SetText(u"Pozn\r\nAktiv");
    // A heading line is the component name, a semicolon and the caption.
    D.Headings.SetText(u"hdA;Nadpis A\r\nhdB;Nadpis B");
  };
  menu->Click();
  EXPECT_EQ(Dialog->Prepared, DefPanelText(Main->BusinessObjectCLSID()));
  auto* note = Item(u"mpn_Pozn");
  auto* flag = Item(u"mpn_Aktiv");
  auto* hdA = Item<TZvLabelMovablePanel>(u"hdA");
  auto* hdB = Item<TZvLabelMovablePanel>(u"hdB");
  ASSERT_TRUE(note && flag && hdA && hdB);
  EXPECT_TRUE(note->Visible() && flag->Visible());
  EXPECT_TRUE(hdA->IsUserDefined);
  EXPECT_EQ(hdA->Width(), 400);
  EXPECT_EQ(hdA->InLabel_Size(), 10);
  EXPECT_TRUE(hdA->InLabel_Bold());
  EXPECT_EQ(hdA->GetColorSourceType(), 0);
  EXPECT_EQ(DefPanelText(hdA->GetInLabel_Caption()), "Nadpis A");
  EXPECT_EQ(DefPanelText(Panel->SectionHeadings()->Text()), "hdA;Nadpis A\r\nhdB;Nadpis B\r\n");

  // Now the flag and heading A go, heading B is renamed.
  Dialog->OnOk = [](TNewFieldsDialog& D) {
    // The answer is the complete list, not a change to it: what it leaves out is removed.
    D.Fields.SetText(u"Pozn");
    D.Headings.SetText(u"hdB;Jiný nadpis");
  };
  menu->Click();
  // Recorded before OnOk replaced the lists, so this is what the panel put in: the outcome of the
  // first round.
  EXPECT_EQ(Dialog->Given, "Pozn\r\nAktiv\r\n|hdA;Nadpis A\r\nhdB;Nadpis B\r\n");
  EXPECT_EQ(Item(u"mpn_Pozn"), note);
  // Unlike a field missing from an applied definition, one dropped in the dialog is gone from the
  // panel. The pointers flag and hdA are not to be used after this click.
  EXPECT_FALSE(Item(u"mpn_Aktiv"));
  EXPECT_FALSE(Item(u"hdA"));
  EXPECT_EQ(Item<TZvLabelMovablePanel>(u"hdB"), hdB);
  EXPECT_EQ(DefPanelText(hdB->GetInLabel_Caption()), "Jiný nadpis");

  // A cancelled dialog changes nothing.
  Dialog->Result = 2;
  Dialog->OnOk = [](TNewFieldsDialog& D) { D.Fields.Clear(); };
  menu->Click();
  EXPECT_EQ(Item(u"mpn_Pozn"), note);
}

TEST_F(Fields, ADefinitionMakesItsHeadings) {
  Panel->ApplyDefinition(
      u"Name=__DEFPANEL;\r\n"
      u"Name=hdA;IsUserDefined=A;InLabelCaptions=Adresa;TabOrder=0;Top=10;\r\n"
      u"Name=hdB;IsUserDefined=A;TabOrder=1;Top=50;\r\n");
  auto* hdA = Item<TZvLabelMovablePanel>(u"hdA");
  auto* hdB = Item<TZvLabelMovablePanel>(u"hdB");
  ASSERT_TRUE(hdA && hdB);
  EXPECT_EQ(DefPanelText(hdA->GetInLabel_Caption()), "Adresa");
  EXPECT_EQ(hdA->Top(), 10);
  EXPECT_EQ(hdB->Top(), 50);
  // A heading without a caption keeps its semicolon, so the line still splits into a name and an
  // empty caption.
  EXPECT_EQ(DefPanelText(Panel->SectionHeadings()->Text()), "hdA;Adresa\r\nhdB;\r\n");
  // The text the panel writes names them again.
  const std::string text = DefPanelText(Panel->BuildDefinitionText());
  EXPECT_NE(text.find("Name=hdA;"), std::string::npos) << text;
  EXPECT_NE(text.find("IsUserDefined=A"), std::string::npos) << text;
}

// A heading whose name is no identifier is named as a user field's item
// is; applying the line again finds that label instead of adding one.
TEST_F(Fields, HeadingsAppliedAgainAreFoundByTheirCorrectedName) {
  // Several rounds, because a lookup by the uncorrected name sec 1 would miss the label sec_1 and
  // add another each time.
  for (int round = 0; round < 5; ++round)
    Panel->ApplyDefinition(u"Name=__DEFPANEL;\r\nName=sec 1;IsUserDefined=A;InLabelCaptions=Oddíl;Top=20;\r\n");
  int labels = 0;
  // The comparison gives 0 or 1, so the sum is the number of labels directly on the panel.
  for (int i = 0; i < Panel->ControlCount(); ++i) labels += dynamic_cast<TZvLabelMovablePanel*>(Panel->Controls(i)) != nullptr;
  EXPECT_EQ(labels, 1);
  auto* heading = Item<TZvLabelMovablePanel>(u"sec_1");
  ASSERT_TRUE(heading);
  EXPECT_EQ(DefPanelText(heading->GetInLabel_Caption()), "Oddíl");
  EXPECT_EQ(heading->Top(), 20);
  EXPECT_EQ(DefPanelText(Panel->SectionHeadings()->Text()), "sec_1;Oddíl\r\n");
  const std::string text = DefPanelText(Panel->BuildDefinitionText());
  EXPECT_NE(text.find("Name=sec_1;"), std::string::npos) << text;
  // No line may be written without a name, since applying it later could find no item.
  EXPECT_EQ(text.find("Name=;"), std::string::npos) << text;
  // The text written back applies to the same one label.
  Panel->ApplyDefinition(Panel->BuildDefinitionText());
  EXPECT_EQ(DefPanelText(Panel->SectionHeadings()->Text()), "sec_1;Oddíl\r\n");
  EXPECT_EQ(Item<TZvLabelMovablePanel>(u"sec_1"), heading);
}

// What another definition added and this one does not name is hidden, and
// the text this definition is saved with does not bring it back; named
// again, by a definition or the dialog, it shows.
TEST_F(Fields, AFieldOrHeadingTheShownDefinitionLacksIsNeitherShownNorSaved) {
  Define(u"Pozn", dtString);
  Define(u"Aktiv", dtBoolean);
  AddItem(u"pnA", 5, 3);
  Init();
  Panel->ApplyDefinition(
      u"Name=__DEFPANEL;\r\nName=pnA;TabOrder=0;\r\n"
      u"Name=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;Top=40;\r\n"
      u"Name=mpn_Aktiv;UserFieldName=Aktiv;TabOrder=2;Top=70;HiddenByUser=A;\r\n"
      u"Name=hdA;IsUserDefined=A;InLabelCaptions=Adresa;TabOrder=3;Top=100;\r\n");
  auto* note = Item(u"mpn_Pozn");
  auto* heading = Item<TZvLabelMovablePanel>(u"hdA");
  ASSERT_TRUE(note && heading && Item(u"mpn_Aktiv"));
  ASSERT_TRUE(note->Visible() && heading->Visible());
  // One the user hid is the definition's still.
  std::string text = DefPanelText(Panel->BuildDefinitionText());
  // Being hidden by the user is stored as a mark on the line, which keeps the field in the
  // definition. Being absent from the definition is a different state, tested next.
  EXPECT_NE(text.find("Name=mpn_Aktiv;UserFieldName=Aktiv;HiddenByUser=A;"), std::string::npos) << text;

  Panel->ApplyDefinition(u"Name=__DEFPANEL;\r\nName=pnA;TabOrder=0;\r\n");
  EXPECT_FALSE(note->Visible());
  EXPECT_FALSE(heading->Visible());
  text = DefPanelText(Panel->BuildDefinitionText());
  EXPECT_EQ(text.find("mpn_"), std::string::npos) << text;
  EXPECT_EQ(text.find("hdA"), std::string::npos) << text;
  // The text was turned into UTF-8 for the searches, so it is converted back before it is applied.
  Panel->ApplyDefinition(UTF8ToString(text));
  EXPECT_FALSE(note->Visible());
  EXPECT_FALSE(heading->Visible());

  Panel->SetEditMode(true);
  ASSERT_TRUE(Panel->GetEditMode());
  Dialog->OnOk = [](TNewFieldsDialog& D) {
    D.Fields.SetText(u"Pozn");
    D.Headings.SetText(u"hdA;Adresa firmy");
  };
  ASSERT_TRUE(Edit(SZvDefPanelMenuUserFields));
  Edit(SZvDefPanelMenuUserFields)->Click();
  // The hidden items are found and shown again, not made a second time, and the heading takes the
  // caption the dialog gave.
  EXPECT_EQ(Item(u"mpn_Pozn"), note);
  EXPECT_EQ(Item<TZvLabelMovablePanel>(u"hdA"), heading);
  EXPECT_TRUE(note->Visible());
  EXPECT_TRUE(heading->Visible());
  EXPECT_EQ(DefPanelText(heading->GetInLabel_Caption()), "Adresa firmy");
}

// Changes cancelled on a panel with no stored definition: the design comes
// back without the field and heading the user added, and a later save
// stores neither.
TEST_F(Fields, CancelledAdditionsLeaveTheDesignAndTheSavedDefinition) {
  Define(u"Pozn", dtString);
  TTestItem* a = AddItem(u"pnA", 5, 3);
  // The layout exists but has no row for the user, so Init falls back to the design. The returned
  // key finds the saved row at the end.
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  Init();
  ASSERT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  NonEdit(SZvDefPanelMenuEdit)->Click();
  ASSERT_TRUE(Panel->GetEditMode());
  Dialog->OnOk = [](TNewFieldsDialog& D) {
    D.Fields.SetText(u"Pozn");
    D.Headings.SetText(u"hdA;Nadpis A");
  };
  Edit(SZvDefPanelMenuUserFields)->Click();
  ASSERT_TRUE(Item(u"mpn_Pozn") && Item(u"hdA"));
  Edit(SZvDefPanelMenuCancel)->Click();
  EXPECT_FALSE(Panel->GetEditMode());
  // After the cancel both items still exist, merely hidden; that is why the test may look them up
  // and ask for Visible.
  EXPECT_FALSE(Item(u"mpn_Pozn")->Visible());
  EXPECT_FALSE(Item(u"hdA")->Visible());
  EXPECT_TRUE(a->Visible());

  // The dialog opened again offers neither.
  NonEdit(SZvDefPanelMenuEdit)->Click();
  Dialog->OnOk = nullptr;
  Dialog->Result = 2;
  Edit(SZvDefPanelMenuUserFields)->Click();
  // Given joins the two lists with a bar, so a bar alone means that both were empty.
  EXPECT_EQ(Dialog->Given, "|");
  // Saving after the cancelled round is the real check: the hidden leftovers must not slip into
  // the stored text, while pnA must be there.
  Edit(SZvDefPanelMenuSaveOwn)->Click();
  const auto* own = Host->Host.Row(v, Host->Host.CurrentUser);
  ASSERT_TRUE(own);
  const std::string text = DefPanelText(own->Text);
  EXPECT_NE(text.find("Name=pnA;"), std::string::npos) << text;
  EXPECT_EQ(text.find("mpn_Pozn"), std::string::npos) << text;
  EXPECT_EQ(text.find("hdA"), std::string::npos) << text;
}

// Chosen from the menu, the design shows neither the own definition's user
// field nor its heading; the own definition chosen again shows both where
// it keeps them.
TEST_F(Fields, TheDesignChosenFromTheMenuHidesTheDefinitionsFieldsAndHeadings) {
  Define(u"Pozn", dtString);
  TTestItem* a = AddItem(u"pnA", 5, 3);
  const UnicodeString v = Host->Host.AddLayout(u"Hlavní");
  // The row is stored before Init, which loads it; otherwise the panel would start from the
  // design.
  Host->Host.AddRow(v, Host->Host.CurrentUser,
                    u"Name=__DEFPANEL;\r\nName=pnA;TabOrder=0;\r\n"
                    u"Name=mpn_Pozn;UserFieldName=Pozn;TabOrder=1;Top=40;UserTop=40;\r\n"
                    u"Name=hdA;IsUserDefined=A;InLabelCaptions=Adresa;TabOrder=2;Top=100;UserTop=100;\r\n",
                    ddFixed);
  Init();
  ASSERT_EQ(Panel->GetPanelDefinitionKind(), dkOnUser);
  ASSERT_TRUE(Item(u"mpn_Pozn") && Item(u"hdA"));
  EXPECT_TRUE(Item(u"mpn_Pozn")->Visible() && Item(u"hdA")->Visible());
  // Switching to the design hides what the definition added but keeps the items, so switching back
  // can show them again.
  NonEdit(SZvDefPanelMenuFactory)->Click();
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkDefaultFromDfm);
  EXPECT_TRUE(a->Visible());
  EXPECT_FALSE(Item(u"mpn_Pozn")->Visible());
  EXPECT_FALSE(Item(u"hdA")->Visible());
  NonEdit(SZvDefPanelMenuOwn)->Click();
  EXPECT_EQ(Panel->GetPanelDefinitionKind(), dkOnUser);
  EXPECT_TRUE(Item(u"mpn_Pozn")->Visible());
  EXPECT_TRUE(Item(u"hdA")->Visible());
  // The heading is back at the position of its definition line, not where a new one would be put.
  EXPECT_EQ(Item(u"hdA")->Top(), 100);
}

TEST_F(Fields, NoUserDataSourceNoUserFields) {
  Define(u"Pozn", dtString);
  Panel->SetDataSource(nullptr);
  // The field is defined and its name is put on the list by hand, so the missing source is the one
  // thing left that can stop the item.
  Panel->UserFieldNames()->Add(u"Pozn");
  Panel->CreateOrUpdateUserFields(false);
  EXPECT_FALSE(Item(u"mpn_Pozn"));
}

TEST_F(Fields, AFieldTheClassNoLongerKnowsHidesItsItem) {
  Define(u"Pozn", dtString);
  // Built by hand because no definition exists for Gone. The panel is the owner, so the test does
  // not free it.
  auto* gone = new TZvTextEditMovablePanel(Panel);
  gone->SetName(u"mpn_Gone");
  gone->SetUserFieldName(u"Gone");
  gone->SetParent(Panel);
  gone->SetVisible(true);
  // Gone comes first, so that Pozn getting its item also shows that an unknown name does not end
  // the run through the list.
  Panel->UserFieldNames()->SetText(u"Gone\r\nPozn");
  Panel->CreateOrUpdateUserFields(false);
  ASSERT_EQ(Item(u"mpn_Gone"), gone);
  EXPECT_FALSE(gone->Visible());
  ASSERT_TRUE(Item(u"mpn_Pozn"));
  // A new item's user position starts out equal to its actual one.
  EXPECT_EQ(Item(u"mpn_Pozn")->GetUserLeft(), Item(u"mpn_Pozn")->Left());
  // Not in the list any more: freed.
  Panel->UserFieldNames()->SetText(u"Pozn");
  // A listed name the class does not know hides the item, a name off the list removes it. The
  // pointer gone must not be used after this call.
  Panel->CreateOrUpdateUserFields(false);
  EXPECT_FALSE(Item(u"mpn_Gone"));
}

}  // namespace
