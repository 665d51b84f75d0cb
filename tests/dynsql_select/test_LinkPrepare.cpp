// Preparing condition links: long ID lists moved into SELDAT (sub-select and
// join forms, run over SQLite), negated roll links inverted, security links
// restricting what the user may see, and the rules these steps read.
#include "LogSupport.h"
#include "PrepRig.h"
#include "ZvErrorSupport.h"

namespace {

using LinkPrepare = PrepRig;

// The limit is the first count that no longer goes inline. Two lines against limit 3 stay in the
// WHERE as 'a','b' and leave the selection ID empty. Three lines against the same limit are stored
// in SELDAT, and the value becomes a join over that selection.
TEST_F(LinkPrepare, ListBelowTheLimitIsInlineAtTheLimitASelection) {
  IRef<IZvConditionLink> l = ListLink({u"'a'", u"'b'"});
  l->PrepareLink(3);
  EXPECT_EQ(l->GetValue(), u"'a','b'");
  EXPECT_EQ(l->GetLinkTarget(), cltWhere);
  EXPECT_TRUE(l->GetSelectionID().empty());

  SetLines(l, {u"'a'", u"'b'", u"'c'"});
  l->PrepareLink(3);
  const UnicodeString id = l->GetSelectionID();
  EXPECT_EQ(l->GetValue(), u"JOIN SELDAT SLD3 ON SLD3.OBJ_ID=A.Firm_ID AND SLD3.SEL_ID='" + id + u"'");
  EXPECT_EQ(l->GetLinkTarget(), cltJoin);
  // The join text stands between FROM and WHERE, which is why its target is cltJoin and not
  // cltWhere. Running it shows that the text is valid SQL and that the rows for a, b and c pick
  // D1, D2 and D3.
  EXPECT_EQ(Docs(u"SELECT A.ID FROM DOCS A " + l->GetValue() + u" WHERE 1=1"),
            (std::vector<UnicodeString>{u"D1", u"D2", u"D3"}));
  l->UnPrepareLink();
}

// Three lines against limit 1 are over the limit in every case, so a selection is still made. Each
// case changes one condition of the join form, and the value must then fall back to a sub-select
// with the WHERE as its target.
TEST_F(LinkPrepare, SubSelectWhenTheJoinIsNotAllowed) {
  struct Case {
    // Besides naming the case in failure messages, this text picks the case whose SQL is run
    // below, so the two spellings have to stay the same.
    const char* What;
    std::function<void(const IRef<IZvConditionLink>&)> Set;
  };
  IRef<IZvConditionLink> parent = Link(Desc(u"P", ctString, {{ckLink, u"{:VALUE}"}}));
  const Case cases[] = {
      {"setting off", [](const IRef<IZvConditionLink>&) { TZvConditionLink::SetMoveSeldatForTesting(0); }},
      {"parent", [&](const IRef<IZvConditionLink>& L) { L->SetParent(parent); }},
      {"with null", [](const IRef<IZvConditionLink>& L) {
         L->GetValueBag()->GetOrCreateParam(dtString, u"{WITHNULL}")->SetAsString(u"1");
       }},
      {"negation", [](const IRef<IZvConditionLink>& L) {
         L->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
       }},
  };
  for (const Case& c : cases) {
    // The setting is static and the first case turns it off. Without turning it on again, the
    // later cases would get the sub-select because of the setting and not for their own reason.
    TZvConditionLink::SetMoveSeldatForTesting(1);
    IRef<IZvConditionLink> l = ListLink({u"'a'", u"'c'", u"'d'"});
    c.Set(l);
    l->PrepareLink(1);
    EXPECT_EQ(l->GetValue(), u"SELECT OBJ_ID FROM SELDAT WHERE SEL_ID='" + l->GetSelectionID() + u"'") << c.What;
    EXPECT_EQ(l->GetLinkTarget(), cltWhere) << c.What;
    // This case leaves the link itself plain, without parent, null or negation, so its SQL can be
    // checked by its result: a, c and d give D1, D3 and D4.
    if (std::string(c.What) == "setting off") {
      EXPECT_EQ(Docs(u"SELECT A.ID FROM DOCS A WHERE " + l->GetFinalSQL()),
                (std::vector<UnicodeString>{u"D1", u"D3", u"D4"}));
    }
    l->SetParent(nullptr);
    l->UnPrepareLink();
    l->DropSelection();
  }
}

// Preparing the same link again keeps its selection ID and sends just the difference between the
// stored rows and the current lines. The ID read after the first preparation is therefore expected
// in the later calls too.
TEST_F(LinkPrepare, SelectionIsSynchronisedWithTheLines) {
  IRef<IZvConditionLink> l = ListLink({u"'a'", u"'b'", u"'c'"});
  l->PrepareLink(0);
  const UnicodeString id = l->GetSelectionID();
  // A recorded call holds the action number, the selection ID and then value/tag pairs. The quotes
  // of the lines are gone, and a line without a tag carries one blank. Action 4 adds rows and
  // action 5 removes them.
  EXPECT_EQ(CallsOf(u"4 "), std::vector<UnicodeString>{u"4 " + id + u" a/  b/  c/ "});
  log.Calls.clear();
  l->PrepareLink(0);
  EXPECT_TRUE(CallsOf(u"4 ").empty() && CallsOf(u"5 ").empty());

  SetLines(l, {u"'a'", u"'b'", u"'c'", u"'d'"});
  l->PrepareLink(0);
  SetLines(l, {u"'a'", u"'c'", u"'d'"});
  // The preparation before this one added d. Clearing the log here leaves the step from a, b, c, d
  // to a, c, d to be seen alone: one removal of b, no addition, three rows left.
  log.Calls.clear();
  l->PrepareLink(0);
  EXPECT_TRUE(CallsOf(u"4 ").empty());
  EXPECT_EQ(CallsOf(u"5 "), std::vector<UnicodeString>{u"5 " + id + u" b/ "});
  EXPECT_EQ(log.Count(u"select count(*) from SELDAT where SEL_ID='" + id + u"'"), 3);

  log.Calls.clear();
  l->DropSelection();
  EXPECT_EQ(CallsOf(u"1 "), std::vector<UnicodeString>{u"1 SELECTION_ID=" + id});
  EXPECT_TRUE(l->GetSelectionID().empty());
}

// With I1, I2 and I3 allowed, the negated single value I2 becomes the list I1, I3. The kind
// changes from ckSingle to ckList with it, so unpreparing has to restore both the kind and the
// value.
TEST_F(LinkPrepare, NegatedReplacementLinkHoldsTheComplementWhilePrepared) {
  IRef<IZvConditionLink> l = RollLink(0, {u"ReplacementLink=1", u"MultiSetupOnly=1"});
  l->SetUsedKind(ckSingle);
  l->SetValue(Q(kI2));
  l->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
  l->PrepareLink(0);
  EXPECT_EQ(l->GetUsedKind(), ckList);
  EXPECT_EQ(Lines(l), (std::vector<UnicodeString>{Q(kI1), Q(kI3)}));
  // The list already carries the negation. A NOT around it would turn the condition back towards
  // I2.
  EXPECT_EQ(l->GetFinalSQL(), u"A.Firm_ID IN (" + Q(kI1) + u"," + Q(kI3) + u")") << "no NOT for a replacement";
  l->UnPrepareLink();
  EXPECT_EQ(l->GetUsedKind(), ckSingle);
  EXPECT_EQ(l->GetValue(), Q(kI2));

  // The exclusion of an empty security link comes back too.
  IRef<IZvConditionLink> e = RollLink(0, {u"SecurityMask=3", u"AlwaysList=0"}, u"R2");
  e->SetUsedKind(ckSingle);
  e->SetValue(u"'0000000000'");
  // With this flag the value '0000000000' is replaced by the full list of allowed IDs while the
  // link is prepared.
  e->GetValueBag()->GetOrCreateParam(dtBoolean, u"{EXCLUDEIFEMPTY}")->SetAsBoolean(true);
  e->PrepareLink(0);
  EXPECT_EQ(Lines(e), (std::vector<UnicodeString>{Q(kI1), Q(kI2), Q(kI3)}));
  e->UnPrepareLink();
  EXPECT_EQ(e->GetUsedKind(), ckSingle);
  EXPECT_EQ(e->GetValue(), u"'0000000000'");
}

// The link has no value of its own. Preparing it fills in the allowed IDs and marks it as used for
// security, and unpreparing takes back both the mark and the kind.
TEST_F(LinkPrepare, UnusedSecurityLinkIsRestrictedToTheAllowedIDs) {
  IRef<IZvConditionLink> l = RollLink(0, {u"SecurityMask=3"});
  l->PrepareLink(0);
  EXPECT_TRUE(l->GetUsedForSecurity());
  EXPECT_EQ(Lines(l), (std::vector<UnicodeString>{Q(kI1), Q(kI2), Q(kI3)}));
  // One request is expected, made of the packed roll class and the mask 3 from the SecurityMask
  // parameter.
  EXPECT_EQ(context->Asked, std::vector<UnicodeString>{ZRLGuid::Pack(ZvFirmRollCLSID) + u"/3"});
  l->UnPrepareLink();
  EXPECT_FALSE(l->GetUsedForSecurity());
  EXPECT_EQ(l->GetUsedKind(), ckUnknown);

  // An empty list of allowed IDs must not leave the link without a condition, since that would
  // restrict nothing. One zero ID is put in instead.
  context->Roll->IDs.clear();
  l->PrepareLink(0);
  EXPECT_EQ(Lines(l), std::vector<UnicodeString>{u"'0000000000'"});
  l->UnPrepareLink();

  // A user's own IDs are cut to the allowed ones, and come back afterwards.
  context->Roll->IDs = {kI1};
  l->SetUsedKind(ckList);
  SetLines(l, {Q(kI1), Q(kI9)});
  l->PrepareLink(0);
  // The result is the intersection: the user's I1, I9 cut by the allowed I1 leaves I1. I9 is back
  // after unpreparing, so the restriction does not eat into the user's choice.
  EXPECT_EQ(Lines(l), std::vector<UnicodeString>{Q(kI1)});
  l->UnPrepareLink();
  EXPECT_EQ(Lines(l), (std::vector<UnicodeString>{Q(kI1), Q(kI9)}));
}

TEST_F(LinkPrepare, WithoutCompanyCacheSecurityLinksLetNothingThrough) {
  TLogToMemory memory(ZvErrorLog());
  // Without the company the allowed IDs cannot be read. The link then closes with the zero ID, the
  // same as for an empty list, and the reason goes to the error log.
  space->Company = nullptr;
  IRef<IZvConditionLink> l = RollLink(0, {u"SecurityMask=3"});
  l->PrepareLink(0);
  EXPECT_EQ(Lines(l), std::vector<UnicodeString>{u"'0000000000'"});
  EXPECT_NE(memory.Text().find("nepropustí"), std::string::npos) << memory.Text();
  l->UnPrepareLink();
}

// Holding either of the two privileges is enough. The third pass holds an empty name and switches
// NoDynSQLSecurity on instead. In the privilege passes the switch is 0, so that the privilege
// alone must free the user.
TEST_F(LinkPrepare, PrivilegesAndTheSwitchFreeTheUser) {
  for (const UnicodeString& privilege :
       {ZRLGuid::Pack(ZvDynSqlNoSecurityPrivilege), ZRLGuid::Pack(ZvDynSqlNoSecurityPrivilege2), UnicodeString()}) {
    context->Central->Security->Held = {privilege};
    IRef<IZvConditionLink> l =
        RollLink(0, {u"SecurityMask=3", privilege.empty() ? u"NoDynSQLSecurity=1" : u"NoDynSQLSecurity=0"});
    l->PrepareLink(0);
    EXPECT_FALSE(l->GetUsedForSecurity()) << S8(privilege);
    EXPECT_EQ(l->GetUsedKind(), ckUnknown);
    l->UnPrepareLink();
  }
}

// Creating the link raises nothing: both parameters are checked by PrepareLink. Each message names
// the parameter and the condition, so the two codes can be traced to their descriptor.
TEST_F(LinkPrepare, MaskAndClassErrors) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctString, {{ckSingle, u"A.Name = {:VALUE}"}}, {u"SecurityMask=x"}));
  ZvError mask = RaisedZvError([&] { l->PrepareLink(0); });
  EXPECT_EQ(mask.ErrorCode(), 2905);
  EXPECT_EQ(mask.Message(), u"Nesprávný formát zápisu parametru \"SecurityMask\" v DynSQL podmínce \"C1\".");
  IRef<IZvConditionLink> r = Link(Desc(u"C1", ctSpecial, {{ckSingle, u"A.Firm_ID = {:VALUE}"}}));
  ZvError clsid = RaisedZvError([&] { r->PrepareLink(0); });
  EXPECT_EQ(clsid.ErrorCode(), 2910);
  EXPECT_EQ(clsid.Message(), u"Nesprávná hodnota parametru \"ClassID\" v DynSQL podmínce \"C1\".");
  // The class registry's roll gives the default mask.
  factory->MakeOther = [this](const TGUID& AClass) {
    return AClass == ZvFirmRollCLSID ? IRef<IInterface>(context->Roll) : nullptr;
  };
  // No SecurityMask parameter is given here, so the 5 has to come from the roll object that the
  // factory hands out for this class.
  EXPECT_EQ(RollLink(0, {})->GetSecurityMask(), 5);
}

TEST_F(LinkPrepare, NegationIsOfferedByTypeAndSubtype) {
  struct Case {
    TZvDynamicConditionDataType Type;
    int32_t Subtype;
    std::vector<UnicodeString> Params;
    bool Offers;
  };
  // ReplacementLink takes negation away from a plain string but not from ctSpecial with subtype 8,
  // and ForceSupportNegation gives it to a boolean, which has none by itself.
  const Case cases[] = {
      {ctString, 0, {}, true},
      {ctString, 0, {u"ReplacementLink=1"}, false},
      {ctBoolean, 0, {}, false},
      {ctSpecial, 4, {}, true},
      {ctSpecial, 8, {u"ReplacementLink=1"}, true},
      {ctSpecial, 6, {}, false},
      {ctBoolean, 0, {u"ForceSupportNegation=1"}, true},
  };
  for (const Case& c : cases) {
    IRef<IZvConditionLink> l = Link(Desc(u"N", c.Type, {{ckSingle, u"{:VALUE}"}}, c.Params, c.Subtype));
    EXPECT_EQ(l->SupportNegation(), c.Offers) << c.Type << "/" << c.Subtype;
  }
  // A link assigned from it that offers none takes it away.
  IRef<IZvConditionLink> a = Link(Desc(u"A1", ctString, {{ckSingle, u"{:VALUE}"}}));
  // The parameter says a1 while the link is A1, so the name is matched without regard to case. A1
  // is a string link and would offer negation alone; the boolean B1 assigned from it changes the
  // answer.
  Link(Desc(u"B1", ctBoolean, {{ckSingle, u"{:VALUE}"}}, {u"AssignedFrom=a1"}));
  EXPECT_FALSE(a->SupportNegation());
}

TEST_F(LinkPrepare, NegationAndSecurityRelatedInTheSQL) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctString, {{ckSingle, u"A.Name = {:VALUE}"}}));
  l->SetUsedKind(ckSingle);
  l->SetValue(u"'x'");
  l->GetValueBag()->GetOrCreateParam(dtString, u"{ISNEGATION}")->SetAsString(u"1");
  EXPECT_EQ(l->GetFinalSQL(), u"NOT (A.Name = 'x')");

  Link(Desc(u"C2", ctString, {{ckSingle, u"B.Name = {:VALUE}"}}));
  IRef<IZvConditionLink> s =
      Link(Desc(u"C3", ctString, {{ckSingle, u"A.Name = {:VALUE}"}}, {u"SecurityRelated=C2", u"SecurityMask=1"}));
  s->SetUsedKind(ckSingle);
  s->SetValue(u"'x'");
  // The mark is set by hand, without PrepareLink, so no allowed IDs are fetched. C3 then adds the
  // fragment of C2 with OR and fills it with its own value 'x', as C2 has none.
  s->SetUsedForSecurity(true);
  EXPECT_EQ(s->GetFinalSQL(), u"(A.Name = 'x') OR (B.Name = 'x')");
}

// Selection 1 gives the single period 5. Selection 3 asks for the range from 1 April to 1 June
// 2024 and gives periods 4 to 6. Selection 6 asks for the whole of 2023.
TEST_F(LinkPrepare, PeriodSelectionsOfSubtype16) {
  IRef<IZvConditionLink> l = Link(Desc(u"P1", ctSpecial,
                                       {{ckSingle, u"A.Period_ID = {:VALUE}"}, {ckList, u"A.Period_ID IN ({:VALUE})"}},
                                       {}, 16));
  l->SetUsedKind(ckSingle);
  l->GetValuesForSubType16(1);
  EXPECT_EQ(l->GetValues(0), u"'PER0000005'");
  l->GetValuesForSubType16(3);
  EXPECT_EQ(Lines(l), (std::vector<UnicodeString>{u"'PER0000004'", u"'PER0000005'", u"'PER0000006'"}));
  EXPECT_EQ(periods->Listed.back(), DateToStr(EncodeDate(2024, 4, 1)) + u"-" + DateToStr(EncodeDate(2024, 6, 1)));
  // With no period in the range the link still gets one line, the zero ID, so the list does not
  // end up empty.
  periods->InRange.clear();
  l->GetValuesForSubType16(6);
  EXPECT_EQ(Lines(l), std::vector<UnicodeString>{u"0000000000"});
  EXPECT_EQ(periods->Listed.back(), DateToStr(EncodeDate(2023, 1, 1)) + u"-" + DateToStr(EncodeDate(2023, 12, 31)));
}

TEST_F(LinkPrepare, FirmReplacementLinkExpandsItsSelectionWithAncestors) {
  firms->Ancestors = {Q(kI9)};
  IRef<IZvConditionLink> l = RollLink(0, {u"ReplacementLink=1", u"ExpandFirmAncestor=1", u"AlwaysList=1"});
  l->SetUsedKind(ckList);
  SetLines(l, {Q(kI1)});
  l->PrepareLink(0);
  const UnicodeString id = l->GetSelectionID();
  // The order matters: the user's own firm is stored first, because the ancestors are looked up by
  // selection ID and not by a list of firms. What comes back is added to the same selection by a
  // second call.
  EXPECT_EQ(CallsOf(u"4 "), (std::vector<UnicodeString>{u"4 " + id + u" " + kI1 + u"/ ", u"4 " + id + u" " + kI9 + u"/ "}));
  EXPECT_EQ(firms->Asked, std::vector<UnicodeString>{id});
  l->UnPrepareLink();
}

}  // namespace
