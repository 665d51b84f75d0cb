// Saving, loading and copying condition links, and their identity texts.
#include "LinkRig.h"

namespace {

// Another class of link over the same description.
class StoreOtherLink : public TZvConditionLink {};

// Gives the entry names in their stored order, so one comparison covers presence, order and
// duplicates.
std::vector<std::string> StoreNames(TZvParameter* AParam) {
  std::vector<std::string> r;
  for (int32_t i = 0; i < AParam->Count(); ++i) r.push_back(S8(AParam->GetParam(i)->Name()));
  return r;
}

}  // namespace

using LinkStore = LinkRig;

TEST_F(LinkStore, TheStoredFormHasItsEntriesInOrder) {
  IRef<IZvConditionLink> l = Single(u"A.Name = {:VALUE}", u"'x'");
  TZvParameters stored;
  l->SaveToParam(&stored);
  // An empty value list and an empty bag leave no entry; they appear in the second form below
  // because that link has both.
  EXPECT_EQ(StoreNames(&stored), (std::vector<std::string>{"UsedKind", "Values"}));
  EXPECT_EQ(stored.ParamAsInteger(u"UsedKind", -1), ckSingle);
  EXPECT_EQ(S8(stored.ParamByName(u"Values")->ParamAsString(u"{:VALUE}", u"?")), "'x'");

  IRef<IZvConditionLink> list = Link(Desc(u"L", ctString, {{ckList, u"A.Name IN ({:VALUE})"}}));
  list->SetUsedKind(ckList);
  TStringList lines;
  lines.Add(u"'a'");
  lines.Add(u"'b'");
  list->SetValueList(&lines);
  Bag(list, u"{WITHNULL}", u"1");
  // The same container is used again, and the names checked next show that saving replaces the
  // earlier entries instead of adding to them.
  list->SaveToParam(&stored);
  EXPECT_EQ(StoreNames(&stored), (std::vector<std::string>{"UsedKind", "Values", "ValueList", "VALUEBAG"}));

  // The target has another ID, so the stored form is not tied to the condition it came from. It
  // needs a descriptor with SQL for the stored kind, and the link below without ckList is refused
  // with 2902.
  IRef<IZvConditionLink> back = Link(Desc(u"L2", ctString, {{ckList, u"A.Name IN ({:VALUE})"}}));
  back->LoadFromParam(&stored);
  EXPECT_EQ(back->GetUsedKind(), ckList);
  ASSERT_EQ(back->GetValueList()->Count(), 2);
  EXPECT_EQ(S8(back->GetValueList()->Get(1)), "'b'");
  EXPECT_TRUE(static_cast<TZvConditionLink*>(dynamic_cast<TZvConditionLink*>(back.get()))->GetWithNull());

  IRef<IZvConditionLink> lost = Link(Desc(u"C1", ctString, {{ckSingle, u"A = {:VALUE}"}}));
  EXPECT_EQ(RaisedZvError([&] { lost->LoadFromParam(&stored); }).ErrorCode(), 2902);
}

TEST_F(LinkStore, LoadingRepairsOldDateChoices) {
  IRef<IZvConditionLink> l = Link(Desc(u"D", ctDateTime, {{ckRange, u"D >= {:LOW} AND D < {:HIGH}"}}));
  TZvParameters stored;
  stored.NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckRange);
  TZvParameter* bag = stored.NewFromDataType(dtList, u"VALUEBAG");
  // The form is built by hand with the choice entered twice. Loading must keep one entry, and the
  // later value 5 wins over 0.
  bag->NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(0);
  bag->NewFromDataType(dtInteger, u"DATEFILTERTYPE")->SetAsInteger(5);
  // Zero dates are not kept: after loading the limits read 45292 and 45427.
  bag->NewFromDataType(dtDateTime, u"DATEFROM")->SetAsDateTime(0);
  bag->NewFromDataType(dtDateTime, u"DATETO")->SetAsDateTime(0);
  l->LoadFromParam(&stored);
  TZvParameter* loaded = l->GetValueBag();
  // Counted by walking the bag, since a lookup by name would not reveal a second entry.
  int kinds = 0;
  for (int32_t i = 0; i < loaded->Count(); ++i)
    if (loaded->GetParam(i)->Name() == u"DATEFILTERTYPE") ++kinds;
  EXPECT_EQ(kinds, 1);
  EXPECT_EQ(loaded->ParamAsInteger(u"DATEFILTERTYPE", -1), 5);
  EXPECT_EQ(loaded->ParamAsDateTime(u"DATEFROM", -1), 45292);
  EXPECT_EQ(loaded->ParamAsDateTime(u"DATETO", -1), 45427);
}

TEST_F(LinkStore, StoredValuesPassTheChecksOrTheLinkIsCleared) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctString, {{ckSingle, u"A.Name = {:VALUE}"}}));
  TZvParameters stored;
  stored.NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckSingle);
  TZvParameter* values = stored.NewFromDataType(dtList, u"Values");
  // The text is no closed string literal. Loading does not raise for it here but leaves the link
  // switched off and reports the change.
  values->NewFromDataType(dtString, u"{:VALUE}")->SetAsString(u"x' OR 1=1");
  const size_t before = Count(u"Msg 2024");
  l->LoadFromParam(&stored);
  EXPECT_EQ(l->GetUsedKind(), ckUnknown);
  EXPECT_GT(Count(u"Msg 2024"), before);
  // Entries that are no mark of the kind's SQL are not taken.
  values->GetParam(0)->SetAsString(u"'x'");
  // The name is a column in the SQL and not one of its marks. Taken as a value, it would raise the
  // count to 2 and could put 'y' where the column stands.
  values->NewFromDataType(dtString, u"A.Name")->SetAsString(u"'y'");
  l->LoadFromParam(&stored);
  EXPECT_EQ(l->GetValueCount(), 1);
  EXPECT_EQ(S8(l->GetFinalSQL()), "A.Name = 'x'");
  // A kind beyond the stored range is refused.
  stored.ParamByName(u"UsedKind")->SetAsInteger(9);
  EXPECT_THROW(l->LoadFromParam(&stored), EDynamicSQL);
}

TEST_F(LinkStore, SpecialParamsReplaceOnlyPlainLinesOfTheirName) {
  IRef<IZvConditionLink> l = Link(Desc(u"C1", ctString, {{ckSingle, u"A.Name = {:VALUE}"}},
                                       {u"DisplayField=Code", u"NoDynSQLSecurity=0", u"TextField=Code"}));
  TZvParameters stored;
  stored.NewFromDataType(dtInteger, u"UsedKind")->SetAsInteger(ckSingle);
  // Each entry holds a whole Name=Value line under the parameter's name, and it may replace a line
  // the definition already has.
  TZvParameter* special = stored.NewFromDataType(dtList, u"SpecialParams");
  special->NewFromDataType(dtString, u"DisplayField")->SetAsString(u"DisplayField=Name");
  // The security switch keeps the definition's value, whatever the stored form says.
  special->NewFromDataType(dtString, u"NoDynSQLSecurity")->SetAsString(u"NoDynSQLSecurity=1");
  // The entry holds two lines, so it is refused as a whole: TextField stays Code and the second
  // line does not slip in as a parameter.
  special->NewFromDataType(dtString, u"TextField")->SetAsString(u"TextField=Name\r\nNoDynSQLSecurity=1");
  // A name the definition lacks is not added, which keeps the count at 3.
  special->NewFromDataType(dtString, u"Missing")->SetAsString(u"Missing=1");
  l->LoadFromParam(&stored);
  EXPECT_EQ(S8(l->GetParamValue(u"DisplayField")), "Name");
  EXPECT_FALSE(l->GetNoDynSQLSecurity());
  EXPECT_EQ(S8(l->GetParamValue(u"TextField")), "Code");
  EXPECT_FALSE(l->ParamExist(u"Missing"));
  EXPECT_EQ(l->GetParams()->Count(), 3);
}

TEST_F(LinkStore, AssignCopiesALinkOfTheSameClass) {
  auto* d = Desc(u"L", ctString, {{ckList, u"A.Name IN ({:VALUE})"}});
  IRef<IZvConditionLink> source = Link(d);
  source->SetUsedKind(ckList);
  source->SetValue(u"'a'");
  TStringList lines;
  lines.Add(u"'a'");
  source->SetValueList(&lines);
  Bag(source, u"{ISNEGATION}", u"1");
  int changed = 0;
  source->SetOnChanged([&](TObject*) { ++changed; });
  IRef<IZvConditionLink> copy = Link(Desc(u"L2", ctString, {{ckList, u"A.Name IN ({:VALUE})"}}));
  copy->Assign(source);
  EXPECT_EQ(copy->GetUsedKind(), ckList);
  EXPECT_EQ(S8(copy->GetValue()), "'a'");
  EXPECT_EQ(copy->GetValueList()->Count(), 1);
  EXPECT_TRUE(copy->GetValueBag()->ParamExist(u"{ISNEGATION}"));
  // Counted after Assign, so that calls made during the copying do not pass for the one caused by
  // the copy's own change.
  const int before = changed;
  copy->SetUsedKind(ckUnknown);
  EXPECT_GT(changed, before);  // the handler came along

  // The class adds nothing and the description is the source's own, so the difference in class is
  // what makes Assign fail.
  IRef<StoreOtherLink> other = MakeObj<StoreOtherLink>();
  other->SetDynamicSQLConditionDesc(d);
  EXPECT_EQ(LinkRaised([&] { copy->Assign(IRef<IZvConditionLink>(other)); }).rfind("Assertion failure", 0), 0u);
  // This link was made without the rig's Link, so the test disposes of it itself.
  other->Dispose();
}

TEST_F(LinkStore, IdentityTextsDifferBySql) {
  IRef<IZvConditionLink> a = Single(u"A.Name = {:VALUE}", u"'x'", {}, u"A");
  IRef<IZvConditionLink> b = Single(u"B.Name = {:VALUE}", u"'x'", {}, u"B");
  TZvParameters sa, sb;
  a->SaveToParam(&sa);
  b->SaveToParam(&sb);
  // The stored form holds neither ID nor SQL, so two different conditions with equal values look
  // alike in it. The hash text adds the SQL, marks included, to keep them apart.
  EXPECT_EQ(S8(sa.GetText()), S8(sb.GetText()));
  EXPECT_NE(S8(a->GetIdentToHash()), S8(b->GetIdentToHash()));
  EXPECT_NE(a->GetIdentToHash().find(u"A.Name = {:VALUE}"), UnicodeString::npos);
}
