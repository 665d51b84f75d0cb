// The statement's choices: saving and restoring them, resetting them,
// taking them over from another statement, cloning, checking the links,
// and offering the values of chosen links for entry.
#include "StatementRig.h"

namespace {

using StatementChoices = StatementRig;

// Takes a statement's choices (used links, orders, sorting by object key) through saving, loading,
// clearing, assigning and cloning, and checks what arrives. Each test first stores a definition
// and then makes its statements, which keep the links of the definition as it stood when they were
// made; storing the same ID again therefore gives two statements that differ. Where GetState is
// read, it must be 0 again, after a failed call as well as after a good one.
std::vector<UnicodeString> MemberNames(TZvParameter* AParam) {
  std::vector<UnicodeString> r;
  for (int32_t i = 0; AParam && i < AParam->Count(); ++i) r.push_back(AParam->GetParam(i)->Name());
  return r;
}

TEST_F(StatementChoices, SaveWritesTheFourMembersAndWhatIsChosen) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"C1");
    Condition(d, u"Guard", ctString, {u"SecurityMask=3"});
    // Idle is the counterexample: neither used nor given a security mask, it has to be missing
    // from both saved lists below.
    Condition(d, u"Idle");
    Key(d, u"A");
    Key(d, u"B");
  });
  IRef<IZvDynamicSQL> s = New();
  TZvParameters fresh;
  s->SaveToParam(&fresh);
  EXPECT_EQ(MemberNames(&fresh),
            (std::vector<UnicodeString>{u"CONDITIONS", u"ORDERS", u"SORTBYOBJECTKEY", u"SORTOBJECTKEYNAME"}));
  EXPECT_EQ(fresh.ParamByName(u"CONDITIONS")->GetDataType(), dtList);
  // Unused, the security link is saved all the same.
  EXPECT_EQ(MemberNames(fresh.ParamByName(u"CONDITIONS")), std::vector<UnicodeString>{u"Guard"});
  EXPECT_EQ(fresh.ParamByName(u"ORDERS")->Count(), 0);
  EXPECT_FALSE(fresh.ParamByName(u"SORTBYOBJECTKEY")->GetAsBoolean());
  EXPECT_EQ(fresh.ParamByName(u"SORTOBJECTKEYNAME")->GetAsString(), u"");
  EXPECT_EQ(s->GetState(), 0);

  Use(s->LinkByID(u"C1"), u"'x'");
  s->OrderById(u"B")->SetUsedKind(okDescending);
  s->OrderById(u"B")->SetOrder(0);
  s->SetSortObjectKeyName(u"Kod");
  TZvParameters chosen;
  s->SaveToParam(&chosen);
  EXPECT_EQ(MemberNames(chosen.ParamByName(u"CONDITIONS")), (std::vector<UnicodeString>{u"C1", u"Guard"}));
  EXPECT_EQ(MemberNames(chosen.ParamByName(u"ORDERS")), std::vector<UnicodeString>{u"B"});
  EXPECT_EQ(chosen.ParamByName(u"SORTOBJECTKEYNAME")->GetAsString(), u"Kod");
  EXPECT_NE(Obj(s)->GetLinkValues().find(u"'x'"), UnicodeString::npos);

  // Another statement takes the saved choices back; both hash alike.
  IRef<IZvDynamicSQL> t = New();
  t->LoadFromParam(&chosen);
  EXPECT_EQ(t->LinkByID(u"C1")->GetValue(), u"'x'");
  EXPECT_EQ(t->OrderById(u"B")->GetUsedKind(), okDescending);
  EXPECT_FALSE(t->OrderById(u"A")->GetUsed());
  EXPECT_EQ(t->GetSortObjectKeyName(), u"Kod");
  EXPECT_EQ(t->GetIdentHash(), s->GetIdentHash());
  EXPECT_EQ(controllers[1]->Calls.back(), u"Msg 2026");
  EXPECT_EQ(t->GetState(), 0);
}

TEST_F(StatementChoices, LoadFindsLinksByAliasSkipsUnknownAndAnnouncesEvenAFailure) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"C1", ctString, {u"Alias=Nick"});
    Key(d, u"A");
  });
  IRef<IZvDynamicSQL> source = New();
  Use(source->LinkByID(u"C1"), u"'n'");
  source->OrderById(u"A")->SetUsedKind(okAscending);
  TZvParameters stored;
  source->SaveToParam(&stored);
  TZvParameter* conditions = stored.ParamByName(u"CONDITIONS");
  TZvParameter* byAlias = conditions->ParamByName(u"C1");
  // The entry is renamed from the link's ID to its alias, in another case than the definition's
  // Nick, so the load must match aliases without regard to case.
  byAlias->SetName(u"nICK");
  // Gone is built like a real entry, with its UsedKind child, but no link has that name; the load
  // has to pass over it without raising.
  conditions->NewFromDataType(dtString, u"Gone")->NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckSingle);
  stored.ParamByName(u"SORTBYOBJECTKEY")->SetAsBoolean(true);
  IRef<IZvDynamicSQL> s = New();
  s->LoadFromParam(&stored);
  EXPECT_TRUE(s->LinkByID(u"C1")->GetUsed());
  EXPECT_EQ(s->LinkByID(u"C1")->GetValue(), u"'n'");
  // Sorting by object key leaves the loaded order unused.
  EXPECT_TRUE(s->GetSortedByObjectKey());
  EXPECT_FALSE(s->OrderById(u"A")->GetUsed());

  // A member the link refuses fails the load; the listeners hear of it.
  controllers[1]->Calls.clear();
  // byAlias still points into stored, so this changes the very bag that is loaded next. 9 is a
  // kind the link refuses.
  byAlias->ParamByName(u"UsedKind")->SetAsInteger(9);
  EXPECT_THROW(s->LoadFromParam(&stored), EDynamicSQL);
  // The list was emptied just before the failing load, so the message can only come from that
  // load.
  EXPECT_EQ(controllers[1]->Calls.back(), u"Msg 2026");
  EXPECT_EQ(s->GetState(), 0);
}

TEST_F(StatementChoices, ClearResetsLinksOrdersTweaksAndTheLimit) {
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  Use(s->LinkByID(u"C1"), u"'x'");
  s->OrderById(u"A")->SetUsedKind(okAscending);
  // The tweak join and the limit are further interfaces of the same statement, so what is set
  // through them must go with the links when the statement is cleared.
  IntfCast<IZvTweakJoin>(s)->Add(u"SELECT Parent_ID FROM X", gbhtScripting);
  IntfCast<IZvDynamicSQLLimit>(s)->Setup(50);
  s->Clear(nullptr);
  EXPECT_FALSE(s->LinkByID(u"C1")->GetUsed());
  EXPECT_FALSE(s->OrderById(u"A")->GetUsed());
  EXPECT_EQ(IntfCast<IZvTweakJoin>(s)->SQL(), u"");
  EXPECT_EQ(IntfCast<IZvDynamicSQLLimitKeeper>(s)->GetCount(), 0);

  // A definition without MAIN can be stored and a statement made of it; it is Clear that raises
  // the missing data set.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& d) { DataSet(d, u"ROWS"); });
  IRef<IZvDynamicSQL> noMain = New(kStmtOtherDefinition);
  try {
    noMain->Clear(nullptr);
    ADD_FAILURE() << "no error";
  } catch (const EDynamicSQL_MainDataSetNotInDynamicSQL& e) {
    EXPECT_EQ(e.Message(), u"DynSQL 'Def' neobsahuje MAIN dataset");
  }
  EXPECT_EQ(noMain->GetState(), 0);
}

TEST_F(StatementChoices, AssignmentAndClone) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"C1");
    Condition(d, u"C9");
    Key(d, u"A");
    Key(d, u"Z");
  });
  IRef<IZvDynamicSQL> source = New();
  Use(source->LinkByID(u"C1"), u"'a'");
  source->OrderById(u"A")->SetUsedKind(okDescending);
  source->SetSortObjectKeyName(u"Kod");
  // A statement of the definition stored again without the link C9 and key Z.
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& x) {
    DataSet(x, u"MAIN");
    Condition(x, u"C1");
    Key(x, u"A");
  });
  // Despite its name, this statement comes from the later, shorter definition, while source still
  // has C9 and Z.
  IRef<IZvDynamicSQL> older = New();
  try {
    // With false, a link missing here raises. C9 is not even used in source, so the comparison
    // covers the links that exist, not just the chosen ones.
    older->AssignConditions(source, false);
    ADD_FAILURE() << "no error";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.Message(), u"Změnilo se nastavení podmínek omezení. Podmínka C9 caption (C9) již neexistuje.");
  }
  EXPECT_EQ(older->LinkByID(u"C1")->GetValue(), u"'a'");  // assigned before the missing one
  older->LinkByID(u"C1")->Clear();
  // The second argument true lets C9 and Z be missing; the third, false, brings the orders along
  // with the conditions.
  older->Assign(source, true, false);
  EXPECT_EQ(older->LinkByID(u"C1")->GetValue(), u"'a'");
  EXPECT_EQ(older->OrderById(u"A")->GetUsedKind(), okDescending);
  EXPECT_EQ(older->GetSortObjectKeyName(), u"Kod");
  ZvError e = RaisedZvError([&] { older->AssignOrders(source, false); });
  EXPECT_EQ(e.Message(), u"Změnilo se nastavení třídících klíčů. Klíč Z (Z) již neexistuje.");
  // Without orders.
  older->OrderById(u"A")->Clear();
  // With the third argument true, A stays cleared; had the orders been taken over, it would be
  // descending again, as in source.
  older->Assign(source, true, true);
  EXPECT_FALSE(older->OrderById(u"A")->GetUsed());

  // Another definition: the assertion.
  Store(kStmtOtherDefinition, [](TZvDynamicSQLDescriptor& x) { DataSet(x, u"MAIN"); });
  IRef<IZvDynamicSQL> other = New(kStmtOtherDefinition);
  // True excuses missing links and keys, but not a statement of another definition.
  EXPECT_THROW(other->AssignConditions(source, true), EAssertionFailed);
  EXPECT_THROW(other->AssignOrders(source, true), EAssertionFailed);

  // A clone of a roll-service statement is a full statement with the choices.
  IRef<IZvDynamicSQL> roll = TZvDynamicSQL::NewForRollService(kStmtDefinition, IRef<IZvObjectSpace>(space),
                                                              TTestDynSqlDataSetFactory::Class(), true);
  made.push_back(roll);
  Use(roll->LinkByID(u"C1"), u"'r'");
  EXPECT_FALSE(roll->LinkByID(u"UserDynSQLCondition"));
  IRef<IZvDynamicSQL> clone = roll->Clone();
  made.push_back(clone);
  EXPECT_TRUE(clone->LinkByID(u"UserDynSQLCondition"));
  EXPECT_EQ(clone->LinkByID(u"C1")->GetValue(), u"'r'");
  EXPECT_EQ(clone->GetID(), kStmtDefinition);

  // A clone whose assignment fails is released: only what was alive stays.
  const int32_t alive = TZvDynamicSQL::LiveCount();
  EXPECT_THROW(source->Clone(), ZvError);  // the stored definition lost C9 meanwhile
  // Earlier statements of the test are still alive, so the number is compared with the one taken
  // just before the call and not with zero.
  EXPECT_EQ(TZvDynamicSQL::LiveCount(), alive);
}

TEST_F(StatementChoices, CheckLinksAndTheValuesArchive) {
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) {
    DataSet(d, u"MAIN");
    Condition(d, u"A");
    Condition(d, u"Num", ctInteger);
    Condition(d, u"Hid", ctString, {u"Hidden=True"});
    Condition(d, u"When", ctDateTime);
  });
  IRef<IZvDynamicSQL> s = New();
  EXPECT_EQ(Obj(s)->CheckLinks(), -1);
  EXPECT_EQ(Obj(s)->LastErrorMessage(), u"");

  IRef<IZvConditionLink> a = s->LinkByID(u"A");
  Use(a, u"'x'");
  // The index is padded to four digits, then come ID, caption and value, parted by semicolons: 7
  // gives 0007.
  EXPECT_EQ(TZvDynamicSQL::ArchiveLine(7, a), u"0007;A;A caption;'x'");
  // A date with one value: the high value is empty, the bag's dates follow.
  IRef<IZvConditionLink> date = s->LinkByID(u"When");
  date->SetUsedKind(ckSingle);
  date->SetValue(u"45000");
  date->GetValueBag()->NewFromDataType(dtString, u"DATEFROM")->SetAsString(u"1.3.2023");
  EXPECT_EQ(TZvDynamicSQL::ArchiveLine(12, date), u"0012;When;When caption;45000;;1.3.2023");
  date->Clear();
  // Nobody asks for values: no dialog.
  EXPECT_TRUE(s->CheckAndQueryUncompleteConditions(nullptr, true));
  // A is used, but no flag in its value bag asks for entry, so the call succeeds without the
  // dialog.
  EXPECT_EQ(dialog->Runs, 0);
  EXPECT_EQ(Obj(s)->LinkValuesArchive()->Count(), 0);

  auto ask = [](const IRef<IZvConditionLink>& ALink) {
    ALink->GetValueBag()->NewFromDataType(dtBoolean, u"{QUERRYVALUES}")->SetAsBoolean(true);
  };
  ask(a);
  IRef<IZvConditionLink> num = s->LinkByID(u"Num");
  num->SetUsedKind(ckSingle);
  num->SetValue(u"12");
  ask(num);
  IRef<IZvConditionLink> hidden = s->LinkByID(u"Hid");
  Use(hidden, u"'h'");
  // Hid is used and asks as well, yet must stay out of the offer below because it is hidden.
  ask(hidden);
  dialog->Answer = false;
  EXPECT_FALSE(s->CheckAndQueryUncompleteConditions(nullptr, false));
  EXPECT_EQ(dialog->Runs, 1);
  // Two lines, numbered from 0, each closed by a line break; Hid has none.
  EXPECT_EQ(dialog->Offered, u"0000;A;A caption;'x'\r\n0001;Num;Num caption;12\r\n");
  // The flag passed to the query arrives inverted: false gives NoDialog true here, true gives
  // NoDialog false in the next run.
  EXPECT_TRUE(dialog->NoDialog);
  EXPECT_EQ(dialog->Statement, s.get());
  // The dialog works on the statement's own archive object, which is how entries outlive the call.
  EXPECT_EQ(dialog->Entered, Obj(s)->EnteredValuesArchive());
  // The entered values stay for the next query.
  dialog->Answer = true;
  EXPECT_TRUE(s->CheckAndQueryUncompleteConditions(nullptr, true));
  EXPECT_FALSE(dialog->NoDialog);
  EXPECT_EQ(Obj(s)->EnteredValuesArchive()->Count(), 2);
  // Without the host's dialog class the query fails the cast.
  classes->Makers.clear();
  EXPECT_THROW(s->CheckAndQueryUncompleteConditions(nullptr, true), EIntfCastError);
}

}  // namespace
