// Kinds, values, parameters, notifications and composites of a condition
// link.
#include "LinkRig.h"

using LinkKinds = LinkRig;

// Both kinds get the same two-mark SQL, so the kind alone decides the outcome: ckRange takes
// {:LOW} as parameter 0 and {:HIGH} as parameter 1, while ckSingle raises an error that quotes the
// SQL.
TEST_F(LinkKinds, RangeMarksComeInOrderAndASingleKindOnThemFailsTheKindCheck) {
  IRef<IZvConditionLink> l =
      Link(Desc(u"C1", ctInteger, {{ckRange, u"X BETWEEN {:LOW} AND {:HIGH}"}, {ckSingle, u"X BETWEEN {:LOW} AND {:HIGH}"}}));
  l->SetUsedKind(ckRange);
  ASSERT_EQ(l->GetValueCount(), 2);
  EXPECT_EQ(S8(l->GetValuesParams()->GetParam(0)->Name()), "{:LOW}");
  EXPECT_EQ(S8(l->GetValuesParams()->GetParam(1)->Name()), "{:HIGH}");
  // With start position 0, rfind can match at the beginning and nowhere else, so the check below
  // is a prefix test and leaves the rest of the message open.
  const std::string raised = LinkRaised([&] { l->SetUsedKind(ckSingle); });
  EXPECT_EQ(raised.rfind("Chyba v podmínce DynSQL.\r\nSQL: X BETWEEN", 0), 0u) << raised;
}

TEST_F(LinkKinds, AKindWithoutSqlRaises2902AndKeepsTheKind) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}));
  l->SetUsedKind(ckSingle);
  // The descriptor has SQL for ckSingle alone. The lookup has to fail before the new kind is
  // stored, because the link must still report ckSingle afterwards.
  const ZvError e = RaisedZvError([&] { l->SetUsedKind(ckList); });
  EXPECT_EQ(e.ErrorCode(), 2902);
  EXPECT_EQ(S8(e.Message()), "Typ podmínky není podporován.\r\n  ID: C1\r\n  Caption: Cena");
  EXPECT_EQ(l->GetUsedKind(), ckSingle);
  EXPECT_EQ(RaisedZvError([&] { l->GetConditionSqlFromDescriptor(ckRange); }).ErrorCode(), 2902);
}

TEST_F(LinkKinds, ValueIndexesFollowTheKind) {
  // A user-SQL condition skips the mark count check, so a link kind can carry two marks.
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctDynUserSQL, {{ckLink, u"{:A} {:B}"}, {ckSingle, u"X = {:VALUE}"}}));
  l->SetUsedKind(ckLink);
  // The second mark is filled through its parameter, since SetValues refuses index 1 under ckLink.
  l->GetValuesParams()->GetParam(1)->SetAsString(u"b");
  // Under ckLink index 1 can be read but not written. The refused write must leave the stored "b"
  // in place.
  EXPECT_EQ(RaisedZvError([&] { l->SetValues(1, u"c"); }).ErrorCode(), 2901);
  EXPECT_EQ(S8(l->GetValues(1)), "b");
  l->SetUsedKind(ckSingle);
  // A single condition has no upper limit, so the getter raises 2901 instead of returning empty
  // text. The message shows the caption Cena, not the ID C1.
  const ZvError high = RaisedZvError([&] { l->GetValueHigh(); });
  EXPECT_EQ(high.ErrorCode(), 2901);
  EXPECT_EQ(S8(high.Message()), "Akci nelze použít: Cena");
  // Index 5 lies beyond the one value of ckSingle. That is a range error with its own text naming
  // link and index, apart from 2901, which stands for an action the current kind does not offer.
  const std::string range = LinkRaised([&] { l->GetValues(5); });
  EXPECT_EQ(range.rfind("Link C1 value query out of range. Index: 5", 0), 0u) << range;
  EXPECT_EQ(LinkRaised([&] { l->SetValues(5, u"1"); }).rfind("Link Value set out of range", 0), 0u);
  l->SetUsedKind(ckUnknown);
  EXPECT_EQ(RaisedZvError([&] { l->GetValue(); }).ErrorCode(), 2901);
}

TEST_F(LinkKinds, TheSameKindAgainSendsNothing) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}));
  l->SetUsedKind(ckSingle);
  l->SetValue(u"7");
  // Counted after the value is set, so the repeated kind must add no controller call at all. The
  // surviving 7 shows that the value parameters were not built anew.
  const size_t before = controller->Calls.size();
  l->SetUsedKind(ckSingle);
  EXPECT_EQ(controller->Calls.size(), before);
  EXPECT_EQ(S8(l->GetValue()), "7");
}

TEST_F(LinkKinds, CheckValuesAndCheckValuesEmpty) {
  IRef<IZvConditionLink> text = Link(Desc(u"T", ctString, {{ckSingle, u"A = {:VALUE}"}}));
  EXPECT_FALSE(text->CheckValuesEmpty());  // no values yet
  text->SetUsedKind(ckSingle);
  // Choosing the kind creates the value parameter but gives it no value, so the check fails and
  // leaves its reason in GetLastError. The next successful check empties that text again.
  EXPECT_FALSE(text->CheckValues());
  EXPECT_EQ(S8(text->GetLastError()), "Nejsou specifikovány všechny hodnoty.");
  // A quoted empty literal is a given value for CheckValues and at the same time an empty one for
  // CheckValuesEmpty, so the two checks are not opposites.
  text->SetValue(u"''");
  EXPECT_TRUE(text->CheckValues());
  EXPECT_TRUE(text->GetLastError().empty());
  EXPECT_TRUE(text->CheckValuesEmpty());

  auto* rollDesc = Desc(u"R", ctSpecial, {{ckSingle, u"A.Firm_ID = {:VALUE}"}});
  rollDesc->SpecialSubtype = 0;
  IRef<IZvConditionLink> roll = Link(rollDesc);
  roll->SetUsedKind(ckSingle);
  roll->SetValue(u"'0000000000'");
  EXPECT_TRUE(roll->CheckValuesEmpty());

  IRef<IZvConditionLink> number = Link(Desc(u"N", ctInteger, {{ckSingle, u"A = {:VALUE}"}}));
  number->SetUsedKind(ckSingle);
  // Zero is a real number for an integer condition and must not be taken for an empty value.
  number->SetValue(u"0");
  EXPECT_FALSE(number->CheckValuesEmpty());
}

// A string needs outer apostrophes with inner ones doubled, so 'O''Neil' passes and 'x' OR '1'='1'
// does not. Numbers and dates take a decimal point: 45427.5 passes, 45427,5 does not. An empty
// string value is accepted without quotes.
TEST_F(LinkKinds, OwnerValuesMustBeLiteralsOfTheirType) {
  struct Case {
    TZvDynamicConditionDataType Type;
    int Subtype;
    const char16_t* Value;
    // True when SetValue must raise nothing and GetValue must return the same text; false when it
    // must raise and the text must not be found in the link.
    bool Stored;
  } cases[] = {
      {ctString, 0, u"x' OR '1'='1", false},     {ctString, 0, u"'x' OR '1'='1'", false},
      {ctString, 0, u"'O''Neil'", true},         {ctString, 0, u"''", true},
      {ctString, 0, u"", true},                  {ctInteger, 0, u"1; DROP", false},
      {ctInteger, 0, u"12.5", true},             {ctExtended, 0, u"-1.5E3", true},
      {ctDateTime, 0, u"45427.5", true},         {ctDateTime, 0, u"45427,5", false},
      {ctBoolean, 0, u"1", false},               {ctSpecial, 4, u"'AB00000001'", true},
      {ctSpecial, 4, u"'AB' OR 1=1 --'", false}, {ctSpecial, 5, u"<", true},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets its own ID, V0, V1 and so on, so the error text can be checked for the link
    // it belongs to.
    auto* d = Desc(u"V" + IntToStr(i++), c.Type, {{ckSingle, u"A = {:VALUE}"}});
    d->SpecialSubtype = c.Subtype;
    IRef<IZvConditionLink> l = Link(d);
    l->SetUsedKind(ckSingle);
    const std::string raised = LinkRaised([&] { l->SetValue(c.Value); });
    EXPECT_EQ(raised.empty(), c.Stored) << S8(c.Value) << ": " << raised;
    EXPECT_EQ(l->GetValue() == c.Value, c.Stored) << S8(c.Value);
    if (!c.Stored) {
      EXPECT_NE(raised.find(S8(l->GetID())), std::string::npos) << raised;
    }
  }
  // List lines follow the same rule.
  IRef<IZvConditionLink> list = Link(Desc(u"L", ctString, {{ckList, u"A IN ({:VALUE})"}}));
  list->SetUsedKind(ckList);
  TStringList lines;
  lines.Add(u"'a'");
  // The first line is a proper literal and the second closes both quote and bracket early. One bad
  // line refuses the whole list, so not even 'a' is kept.
  lines.Add(u"'b') OR (1=1");
  EXPECT_THROW(list->SetValueList(&lines), EDynamicSQL);
  EXPECT_EQ(list->GetValueList()->Count(), 0);
}

TEST_F(LinkKinds, OneLinkChangedMessagePerKindChange) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}));
  l->SetUsedKind(ckSingle);
  ASSERT_EQ(Count(u"Msg 2024"), 1u);
  EXPECT_EQ(controller->Messages[0].WParam, 0u);
  // The message carries the link's interface pointer as a plain integer, which holds no reference
  // to the link.
  EXPECT_EQ(controller->Messages[0].LParam, reinterpret_cast<LPARAM>(l.get()));
  // Switching off is a change of kind too and sends one more message.
  l->SetUsedKind(ckUnknown);
  EXPECT_EQ(Count(u"Msg 2024"), 2u);
}

TEST_F(LinkKinds, AnEqualValueIsNoDataChangeUnlessAParentWantsTheNullFragment) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}, {ckNull, u"X IS NULL"}}));
  l->SetUsedKind(ckSingle);
  l->SetValue(u"1");
  EXPECT_EQ(Count(u"Msg 2025"), 1u);
  l->SetValue(u"1");
  EXPECT_EQ(Count(u"Msg 2025"), 1u);
  IRef<IZvConditionLink> parent = Link(Desc(u"P", ctSpecial, {{ckLink, u"{:ANDWHERE}"}}));
  l->SetParent(parent);
  // Counted after SetParent, so that messages sent by the attaching itself do not hide whether the
  // repeated equal value notifies. How many messages follow is left open.
  const size_t before = Count(u"Msg 2025");
  l->SetValue(u"1");
  EXPECT_GT(Count(u"Msg 2025"), before);
}

TEST_F(LinkKinds, AChangeRaisedInsideOnChangedIsDropped) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}));
  int calls = 0;
  // The handler changes the link while its change is still being reported. The new line is stored,
  // as GetHidden shows, but it must not call the handler again, or each call would start the next
  // one.
  l->SetOnChanged([&](TObject*) {
    ++calls;
    l->GetParams()->Add(u"Hidden=1");
  });
  l->SetUsedKind(ckSingle);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count(u"Msg 2024"), 1u);
  EXPECT_TRUE(l->GetHidden());
  l->GetParams()->Add(u"ReadOnly=1");  // outside a change: notifies
  EXPECT_EQ(calls, 2);
}

// A parent's value is built from the children in use and is made again at each change of theirs.
// Having children does not switch the parent on; the first child in use does.
TEST_F(LinkKinds, ChildrenMakeTheParentsValue) {
  IRef<IZvConditionLink> parent = Link(Desc(u"P", ctSpecial, {{ckLink, u"EXISTS (SELECT 1 {:ANDWHERE})"}}));
  IRef<IZvConditionLink> x = Link(Desc(u"X", ctSpecial, {{ckSpecial, u"X"}}));
  IRef<IZvConditionLink> y = Link(Desc(u"Y", ctSpecial, {{ckSpecial, u"Y"}}));
  x->SetParent(parent);
  y->SetParent(parent);
  ASSERT_TRUE(parent->GetHasChildren());
  EXPECT_EQ(parent->GetUsedKind(), ckUnknown);
  x->SetUsedKind(ckSpecial);
  EXPECT_EQ(parent->GetUsedKind(), ckLink);
  EXPECT_EQ(S8(parent->GetValue()), "AND (X)");
  // With one child the mark becomes AND (X). With two, each is bracketed and the joined pair is
  // bracketed again, so the parent's SQL sees one condition.
  y->SetUsedKind(ckSpecial);
  EXPECT_EQ(S8(parent->GetValue()), "AND ((X) AND (Y))");
  EXPECT_EQ(S8(parent->GetFinalSQL()), "EXISTS (SELECT 1 AND ((X) AND (Y)))");
  y->SetUsedKind(ckUnknown);
  EXPECT_EQ(S8(parent->GetValue()), "AND (X)");
  // The parent was switched on by its children, so it goes off with the last of them.
  x->SetUsedKind(ckUnknown);
  EXPECT_EQ(parent->GetUsedKind(), ckUnknown);
  x->SetParent(nullptr);
  y->SetParent(nullptr);
  EXPECT_FALSE(parent->GetHasChildren());

  // A {:WHERE} mark brings its own keyword and leaves a lone child without brackets, unlike
  // {:ANDWHERE}.
  IRef<IZvConditionLink> where = Link(Desc(u"W", ctSpecial, {{ckLink, u"{:WHERE}"}}));
  x->SetParent(where);
  x->SetUsedKind(ckSpecial);
  EXPECT_EQ(S8(where->GetValue()), "WHERE X");
  // The full caption puts the parent's caption before the link's own. Both are Cena here, hence
  // the repetition.
  EXPECT_EQ(S8(dynamic_cast<TZvConditionLink*>(x.get())->GetFullCaption()), "Cena - Cena");
  x->SetParent(nullptr);
}

TEST_F(LinkKinds, ARowsParentWithoutChildrenHasTheEmptyValueAndTakesTheWithoutRowsOption) {
  // The company parameter is 1, yet the definition line CheckBoxNotChecked=TRUE makes the option
  // in the bag start at 0.
  company->ParameterValues[ZvWithoutRowsParameterID] = 1;
  auto* d = Desc(u"P", ctSpecial, {{ckLink, u"TableName=Rows\r\nCheckBoxNotChecked=TRUE"}});
  d->SpecialSubtype = 3;
  IRef<IZvConditionLink> parent = Link(d);
  parent->SetUsedKind(ckLink);
  ASSERT_EQ(parent->GetValueCount(), 1);
  IRef<IZvConditionLink> child = Link(Desc(u"K", ctSpecial, {{ckSpecial, u"Y.Kind = 2"}}));
  child->SetParent(parent);
  child->SetUsedKind(ckSpecial);
  TZvParameter* bag = parent->GetValueBag();
  // The default "?" would show up if the entry were missing, so "0" proves that it was really
  // written.
  EXPECT_EQ(S8(bag->ParamAsString(u"{WITHDOCUMENTSWITHOUTROWS}", u"?")), "0");
  EXPECT_EQ(S8(bag->ParamAsString(u"{CHECKBOXCAPTION}", u"?")), "Rozšířit o doklady bez řádků");
  EXPECT_EQ(S8(parent->GetValue()), "AND (Y.Kind = 2)");
  // Unlike a parent switched on by a child, this one was set to ckLink directly. It keeps its kind
  // and falls back to an empty value.
  child->SetUsedKind(ckUnknown);
  EXPECT_EQ(parent->GetUsedKind(), ckLink);  // switched on by its owner, it stays on
  EXPECT_EQ(S8(parent->GetValue()), "");
  company->ParameterValues[ZvWithoutRowsParameterID] = 0;
  child->SetUsedKind(ckSpecial);
  EXPECT_EQ(S8(bag->ParamAsString(u"{WITHDOCUMENTSWITHOUTROWS}", u"?")), "0");
  child->SetParent(nullptr);
}

TEST_F(LinkKinds, AlwaysUsedLinksStayOnAndAskForDefaults) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}, {u"AlwaysUsed=1", u"SingleSetupOnly=1"}));
  EXPECT_TRUE(l->GetAlwaysUsed());
  // The defaults are asked for by the time the link has been set up, before a kind is chosen.
  EXPECT_EQ(Count(u"SetDefaultLinkData C1"), 1u);
  l->SetUsedKind(ckSingle);
  // Switching off is ignored without an error, and Clear below leaves the kind alone as well.
  l->SetUsedKind(ckUnknown);
  EXPECT_EQ(l->GetUsedKind(), ckSingle);
  l->Clear();
  EXPECT_EQ(l->GetUsedKind(), ckSingle);
}

TEST_F(LinkKinds, ClearSwitchesOffAndEmptiesTheBag) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X = {:VALUE}"}}));
  l->SetUsedKind(ckSingle);
  l->SetValue(u"3");
  // The bag entry is independent of the values, so it shows that Clear empties both stores.
  Bag(l, u"{WITHNULL}", u"1");
  l->Clear();
  EXPECT_EQ(l->GetUsedKind(), ckUnknown);
  EXPECT_EQ(l->GetValueCount(), 0);
  EXPECT_EQ(l->GetValueBag()->Count(), 0);
}

TEST_F(LinkKinds, FlagsFromTheDefinitionParameters) {
  IRef<IZvConditionLink> sk = Link(Desc(u"SK", ctInteger, {{ckSingle, u"X = {:VALUE}"}}, {u"ForLocalization=SK"}));
  sk->SetUsedKind(ckSingle);
  EXPECT_FALSE(sk->GetUsableForLocalization());
  // A kind is set, yet the link does not count as used: GetUsed also needs the localization to
  // match. In the list CZ,SK one matching entry is enough.
  EXPECT_FALSE(sk->GetUsed());
  IRef<IZvConditionLink> both = Link(Desc(u"CS", ctInteger, {{ckSingle, u"X = {:VALUE}"}}, {u"ForLocalization=CZ,SK"}));
  both->SetUsedKind(ckSingle);
  EXPECT_TRUE(both->GetUsableForLocalization());
  EXPECT_TRUE(both->GetUsed());

  IRef<IZvConditionLink> ibis = Link(Desc(u"I", ctInteger, {{ckSingle, u"X"}}, {u"HiddenForKVORIbis=TRUE"}));
  // The same link answers differently after the switch, so GetHidden must ask for the setting at
  // each call and not keep it from setup.
  ZvDynSqlSetIbisForTesting(1);
  EXPECT_TRUE(ibis->GetHidden());
  ZvDynSqlSetIbisForTesting(0);
  EXPECT_FALSE(ibis->GetHidden());
  // AlwaysUsed outweighs Hidden: a condition that cannot be switched off stays visible.
  IRef<IZvConditionLink> shown =
      Link(Desc(u"H", ctInteger, {{ckSingle, u"X"}}, {u"Hidden=1", u"AlwaysUsed=true"}));
  EXPECT_FALSE(shown->GetHidden());

  // The parameter is present but blank, which is a format error with its own code and not the same
  // as a missing parameter.
  IRef<IZvConditionLink> assigned = Link(Desc(u"C1", ctInteger, {{ckSingle, u"X"}}, {u"AssignedFrom= "}));
  const ZvError e = RaisedZvError([&] { assigned->GetAssignedFrom(); });
  EXPECT_EQ(e.ErrorCode(), 2905);
  EXPECT_EQ(S8(e.Message()), "Nesprávný formát zápisu parametru \"AssignedFrom\" v DynSQL podmínce \"C1\".");

  // Without parameters a string condition is not multi-setup and an integer one is.
  // SingleSetupOnly overrides that either way, and MultiSetupOnly=0 turns it off even beside
  // SingleSetupOnly=0.
  struct Case {
    TZvDynamicConditionDataType Type;
    std::vector<UnicodeString> Params;
    bool Multi;
  } multi[] = {{ctString, {}, false},
               {ctInteger, {}, true},
               {ctInteger, {u"SingleSetupOnly=1"}, false},
               {ctString, {u"SingleSetupOnly=0"}, true},
               {ctString, {u"SingleSetupOnly=0", u"MultiSetupOnly=0"}, false}};
  int i = 0;
  for (const Case& c : multi)
    EXPECT_EQ(Link(Desc(u"M" + IntToStr(i++), c.Type, {{ckSingle, u"X"}}, c.Params))->GetIsMultiSetup(), c.Multi)
        << i;
  // The name is written "ignorecase" here and still takes effect, so case does not matter in it.
  // The phrase character has no line of its own and falls back to the double quote.
  IRef<IZvConditionLink> chars =
      Link(Desc(u"F", ctString, {{ckSingle, u"X"}}, {u"FulltextEscapeChar=\\", u"ignorecase=True"}));
  EXPECT_EQ(chars->GetFulltextEscapeChar(), u'\\');
  EXPECT_EQ(chars->GetFulltextPhraseChar(), u'"');
  EXPECT_FALSE(chars->GetCaseSensitive());
  chars->SetNoDynSQLSecurity(true);
  EXPECT_TRUE(chars->GetNoDynSQLSecurity());
  chars->SetNoDynSQLSecurity(false);
  EXPECT_FALSE(chars->GetNoDynSQLSecurity());
}

TEST_F(LinkKinds, TheComparerPutsLargerFirstLinesFirst) {
  auto described = [&](const UnicodeString& AID, const UnicodeString& AFirst) {
    IRef<IZvConditionLink> l = Link(Desc(AID, ctInteger, {{ckSingle, u"X"}}));
    TStringList d;
    d.Add(AFirst);
    l->SetDescription(&d);
    return l;
  };
  IRef<IZvConditionLinkList> list = TZvConditionLinkList::New();
  // Compared as numbers the order is 10, 2, 1; compared as text "2" would come before "10". The
  // three values tell the two apart.
  list->Add(described(u"two", u"2"));
  list->Add(described(u"ten", u"10"));
  list->Add(described(u"one", u"1"));
  list->Sort(TZvConditionLinkList::TZvConditionLinkComparer::New());
  EXPECT_EQ(S8(list->GetItem(0)->GetID()), "ten");
  EXPECT_EQ(S8(list->GetItem(2)->GetID()), "one");
  IRef<IZvConditionLinkComparer> comparer = TZvConditionLinkList::TZvConditionLinkComparer::New();
  // A first line that is no number raises instead of being sorted somewhere, and so does a link
  // without a description.
  IRef<IZvConditionLink> bad = described(u"bad", u"x");
  EXPECT_THROW(comparer->Compare(bad, list->GetItem(0)), EConvertError);
  IRef<IZvConditionLink> none = Link(Desc(u"none", ctInteger, {{ckSingle, u"X"}}));
  EXPECT_ANY_THROW(comparer->Compare(none, list->GetItem(0)));
}
