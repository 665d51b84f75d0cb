// User-defined fields offered as conditions: of the main class and of the
// classes row links name, in the order of their positions, shaped by their
// kind of editing; the firm fields the categorization keeps are left out
// and a class whose structure cannot be read is skipped.
#include "MakerRig.h"

namespace {

struct UserDefinedLinks : MakerRig {};

TEST_F(UserDefinedLinks, MainClassFieldsInPositionOrderWithoutUnmarkedAndExcluded) {
  makers->UdfClass(ZvFirmClassCLSID);
  makers->UserField(ZvFirmClassCLSID, u"U30", 800030, dtString, 30);
  makers->UserField(ZvFirmClassCLSID, u"U10", 800010, dtString, 10);
  makers->UserField(ZvFirmClassCLSID, u"Unmarked", 800040, dtString, 5, ZvFieldKinds({fkPersistent}));
  makers->UserField(ZvFirmClassCLSID, u"Kept", 800050, dtString, 1);
  makers->UserField(ZvFirmClassCLSID, u"U20", 800020, dtString, 20);
  makers->Classes->Excluded = {u"800050"};
  StoreOver(ZvFirmClassCLSID);
  IRef<IZvDynamicSQL> s = New();
  std::vector<UnicodeString> ids = LinkIDs(s);
  const auto first = std::find(ids.begin(), ids.end(), u"U10");
  ASSERT_NE(first, ids.end());
  EXPECT_EQ(std::vector<UnicodeString>(first, first + 3), (std::vector<UnicodeString>{u"U10", u"U20", u"U30"}));
  EXPECT_FALSE(s->LinkByID(u"Unmarked"));
  EXPECT_FALSE(s->LinkByID(u"Kept"));
  TZvDynamicSQLConditionDesc* d = Desc(s, u"U20");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ParentID, u"");
  EXPECT_EQ(d->Caption, u"U20 label");
  EXPECT_EQ(Trim(d->Params()->Text()),
            u"FakeUDFCLSID=" + ZRLGuid::Pack(ZvFirmClassCLSID) +
                u"\r\nFakeUDFAlias=A\r\nFakeUDFFieldCode=800020\r\nFakeUDFIgnoreCase=True\r\nIgnoreCase=True\r\n"
                u"FakeUDFEditMethod=0\r\nFakeUDFFieldDBType=7\r\nConvertWildChars=True");
  EXPECT_EQ(KindSQL(d, ckSingle), u"{:VALUE}");
}

TEST_F(UserDefinedLinks, RowLinksGiveChildrenUnderTheirAlias) {
  makers->UdfClass(kRowClass);
  makers->UserField(kRowClass, u"F", 800001, dtString, 1);
  StoreOver(kStmtClass, [](TZvDynamicSQLDescriptor& d) {
    RowLink(d, u"R", kRowClass);
    RowLink(d, u"Q", kRowClass, u"Alias=Z");
  });
  IRef<IZvDynamicSQL> s = New();
  for (const auto& [id, parent, alias] : {std::tuple{u"RF", u"R", u"Y"}, std::tuple{u"QF", u"Q", u"Z"}}) {
    IRef<IZvConditionLink> l = s->LinkByID(id);
    ASSERT_TRUE(l) << S8(id);
    EXPECT_EQ(l->GetDescriptor()->ParentID, parent);
    ASSERT_TRUE(l->GetParent());
    EXPECT_EQ(l->GetParent()->GetID(), parent);
    EXPECT_EQ(Param(l, u"FakeUDFAlias"), alias);
  }
  // The row links' children come right after the ordinary links.
  EXPECT_EQ(LinkIDs(s)[3], u"RF");
  EXPECT_EQ(LinkIDs(s)[4], u"QF");
}

TEST_F(UserDefinedLinks, ShapesByKindOfEditing) {
  makers->UdfClass(kStmtClass);
  TTestUserFieldDef* e = makers->UserField(kStmtClass, u"Enum", 800001, dtInteger, 1);
  e->Method = emCombo;
  e->Enumeration = u"a\r\nb\r\nc";
  e->FirstValue = 5;
  TTestUserFieldDef* k = makers->UserField(kStmtClass, u"Keys", 800002, dtString, 2);
  k->Method = emCheckListBox;
  k->Enumeration = u"a=1\r\nb=0\r\nc=1";
  makers->UserField(kStmtClass, u"Case", 800003, dtString, 3, ZvFieldKinds({fkUseInDynSQL, fkUDFCaseSensitive}));
  makers->UserField(kStmtClass, u"FloatNone", 800004, dtFloat, 4);
  makers->UserField(kStmtClass, u"Float3", 800005, dtFloat, 5)->Precision = 3;
  makers->UserField(kStmtClass, u"Int", 800006, dtInteger, 6)->Precision = 2;
  TTestUserFieldDef* r = makers->UserField(kStmtClass, u"Roll", 800007, dtString, 7);
  r->Method = emRoll;
  r->Enumeration = u"SecurityMask=7\r\nDynSQLSecurityMask=3";
  r->RollCLSID = ZRLGuid::Pack(kRollClass);
  r->TextField = u"Name";
  TTestUserFieldDef* plain = makers->UserField(kStmtClass, u"RollNoEnum", 800008, dtMemo, 8);
  plain->Method = emRoll;
  TZvBusinessFieldDescRecord* when = nullptr;
  makers->UserField(kStmtClass, u"When", 800009, dtDateTime, 9);
  makers->Structures.at(ZRLGuid::Pack(kStmtClass))->FindDescByName(u"When", when);
  when->ShowTime = true;
  StoreOver(kStmtClass);
  IRef<IZvDynamicSQL> s = New();

  TZvDynamicSQLConditionDesc* d = Desc(s, u"Enum");
  EXPECT_EQ(d->DataType, ctSpecial);
  EXPECT_EQ(d->SpecialSubtype, 14);
  EXPECT_EQ(d->Params()->Values(u"Values"), u"5;6;7");
  EXPECT_EQ(d->Params()->Values(u"Names"), u"a;b;c");
  EXPECT_EQ(d->Params()->Values(u"FirstValue"), u"5");

  d = Desc(s, u"Keys");
  EXPECT_EQ(d->SpecialSubtype, 14);
  EXPECT_EQ(d->Params()->Values(u"Names"), u"a;c");
  EXPECT_EQ(d->Params()->Values(u"Values"), u"1;2");

  d = Desc(s, u"Case");
  EXPECT_EQ(d->Params()->Values(u"IgnoreCase"), u"True");
  EXPECT_LT(d->Params()->IndexOfName(u"FakeUDFIgnoreCase"), 0);

  for (const auto& [id, places] : {std::pair{u"FloatNone", u"(none)"}, std::pair{u"Float3", u"3"},
                                   std::pair{u"Int", u"(none)"}}) {
    d = Desc(s, id);
    const int at = d->Params()->IndexOfName(u"DecimalPlaces");
    EXPECT_EQ(at < 0 ? UnicodeString(u"(none)") : d->Params()->ValueFromIndex(at), places) << S8(id);
    EXPECT_EQ(KindSQL(d, ckRange), u"{:LOW}{:HIGH}") << S8(id);
  }
  EXPECT_EQ(Desc(s, u"Int")->DataType, ctInteger);
  EXPECT_EQ(Desc(s, u"FloatNone")->DataType, ctExtended);

  d = Desc(s, u"Roll");
  EXPECT_EQ(d->DataType, ctSpecial);
  EXPECT_EQ(d->SpecialSubtype, 0);
  EXPECT_EQ(d->Params()->Values(u"SecurityMask"), u"3");
  EXPECT_EQ(d->Params()->Values(u"CLASSID"), ZRLGuid::Pack(kRollClass));
  EXPECT_EQ(d->Params()->Values(u"TextField"), u"Name");
  EXPECT_EQ(KindSQL(d, ckSingle), u"{:VALUE}");
  EXPECT_EQ(KindSQL(d, ckList), u"{:LIST}");
  EXPECT_EQ(KindSQL(d, ckNull), u"{:VALUE} IS NOT NULL");

  // The categorization's value links ask for the roll shape without the
  // "is filled" kind; a shape without its definition is a caller's fault.
  IRef<IZvDynamicSQLLinksMakerInternal> internal = IntfCast<IZvDynamicSQLLinksMakerInternal>(s->GetResolver());
  TZvDynamicSQLConditionDesc bare;
  internal->PrepareUserDefinedLinkForRoll(&bare, IRef<IZvUserFieldDef2>(r), false);
  EXPECT_EQ(KindSQL(&bare, ckList), u"{:LIST}");
  EXPECT_EQ(KindSQL(&bare, ckNull), u"(none)");
  EXPECT_EQ(Message([&] { internal->PrepareUserDefinedLinkForRoll(&bare, nullptr, true); }).rfind("Assertion failure", 0),
            0u);

  d = Desc(s, u"RollNoEnum");
  EXPECT_LT(d->Params()->IndexOfName(u"SecurityMask"), 0);
  EXPECT_LT(d->Params()->IndexOfName(u"CLASSID"), 0);
  EXPECT_EQ(d->Params()->Values(u"IncludeTime"), u"");
  EXPECT_EQ(Desc(s, u"When")->Params()->Values(u"IncludeTime"), u"1");
}

TEST_F(UserDefinedLinks, AnUnreadableClassIsSkippedAndTheBuildGoesOn) {
  makers->UdfClass(kRowClass);
  makers->UserField(kRowClass, u"F", 800001, dtString, 1);
  makers->Failing.insert(ZRLGuid::Pack(kRowClass));
  makers->UdfClass(kStmtClass);
  makers->UserField(kStmtClass, u"M", 800002, dtString, 1);
  StoreOver(kStmtClass, [](TZvDynamicSQLDescriptor& d) { RowLink(d, u"R", kRowClass); });
  IRef<IZvDynamicSQL> s = New();
  EXPECT_FALSE(s->LinkByID(u"RF"));
  EXPECT_TRUE(s->LinkByID(u"M"));

  // Any other framework error fails the build.
  makers->FailCode = 1712;
  EXPECT_THROW(New(), ZvError);
}

}  // namespace
