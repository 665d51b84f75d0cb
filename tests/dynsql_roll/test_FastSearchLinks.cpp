// Fast-search links: one hidden full-text link per definition, for the main
// alias's class and under the row links whose classes have one, all in
// front of the other links.
#include "MakerRig.h"

namespace {

inline const TGUID kClass1{0x5A5A0041, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x41}};
inline const TGUID kClass2{0x5A5A0042, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x44, 0x44, 0x44, 0x42}};

struct FastSearchLinks : MakerRig {
  FastSearchLinks() { WithFastSearch(); }
  void Define(const TGUID& AClass, const UnicodeString& AOID) {
    makers->Classes->Definitions[ZRLGuid::Pack(AClass)] = AOID;
  }
  static bool Check(const IRef<IZvDynamicSQL>& AStatement) {
    return IntfCast<IZvDynamicSQLResolver>(AStatement->GetResolver())->CheckFastSearchLink();
  }
};

TEST_F(FastSearchLinks, MainAndRowLinksInFrontInReverseOrder) {
  Define(kStmtClass, u"d0");
  Define(kClass1, u"d1");
  Define(kClass2, u"d2");
  StoreOver(kStmtClass, [](TZvDynamicSQLDescriptor& d) {
    RowLink(d, u"R1", kClass1);
    RowLink(d, u"R2", kClass2);
  });
  IRef<IZvDynamicSQL> s = New();
  const std::vector<UnicodeString> ids = LinkIDs(s);
  ASSERT_GE(ids.size(), 6u);
  EXPECT_EQ(std::vector<UnicodeString>(ids.begin(), ids.begin() + 6),
            (std::vector<UnicodeString>{u"FastSearchd2", u"FastSearchd1", u"FastSearchd0", u"Code", u"R1", u"R2"}));
  EXPECT_EQ(s->LinkByID(u"FastSearchd2")->GetParent()->GetID(), u"R2");
  EXPECT_EQ(s->LinkByID(u"FastSearchd1")->GetParent()->GetID(), u"R1");
  EXPECT_FALSE(s->LinkByID(u"FastSearchd0")->GetParent());

  for (const char16_t* id : {u"FastSearchd0", u"FastSearchd1", u"FastSearchd2"})
    EXPECT_EQ(Trim(Desc(s, id)->Params()->Text()),
              u"ConvertWildChars=True\r\nIgnoreCase=True\r\nFulltextAllow=True\r\nFulltextOn=True\r\n"
              u"FulltextEscapeChar=\\\r\nFastSearch=True\r\nHidden=True")
        << S8(id);
  TZvDynamicSQLConditionDesc* d = Desc(s, u"FastSearchd0");
  EXPECT_EQ(d->DataType, ctString);
  EXPECT_EQ(d->Caption, u"Fulltext");
  EXPECT_EQ(d->Alias, u"A");
  EXPECT_EQ(KindSQL(d, ckSingle), u"A.ID IN (SELECT ID FROM FS_d0\r\nWHERE {:VALUE})");
  EXPECT_TRUE(s->LinkByID(u"FastSearchd1")->GetHidden());

  // Asked again, every definition has its link already.
  EXPECT_FALSE(Check(s));
  EXPECT_EQ(LinkIDs(s), ids);
}

TEST_F(FastSearchLinks, NothingWithoutMainDataSetDefinitionOrUse) {
  // No main data set.
  Define(kStmtClass, u"d0");
  Store(kStmtDefinition, [](TZvDynamicSQLDescriptor& d) { DataSet(d, u"OTHER"); });
  IRef<IZvDynamicSQL> s = New();
  const std::vector<UnicodeString> ids = LinkIDs(s);
  EXPECT_FALSE(Check(s));
  EXPECT_EQ(LinkIDs(s), ids);
  EXPECT_EQ(ids[0], ZvRollFilterLinkID);

  // The class has no definition; an unusable definition gives no link.
  Define(kClass1, u"d1");
  makers->Unusable.insert(u"d1");
  StoreOver(kClass2, [](TZvDynamicSQLDescriptor& d) { RowLink(d, u"R1", kClass1); });
  s = New();
  EXPECT_FALSE(s->LinkByID(u"FastSearchd1"));
  EXPECT_EQ(LinkIDs(s)[0], u"Code");
  EXPECT_FALSE(Check(s));

  // Without the look-up class the installation has no fast search.
  classes->Known.clear();
  StoreOver(kStmtClass);
  EXPECT_EQ(LinkIDs(New())[0], u"Code");
}

TEST_F(FastSearchLinks, SharedDefinitionAndRowLinkAliases) {
  Define(kClass1, u"d1");
  Define(kClass2, u"d2");
  StoreOver(kStmtClass, [](TZvDynamicSQLDescriptor& d) {
    RowLink(d, u"R1", kClass1, {}, u"TableName=T1\r\nAlias=Q");
    RowLink(d, u"R2", kClass1);
    RowLink(d, u"R3", kClass2, {}, u"Alias=Ignored")->Alias = u"W";
  });
  IRef<IZvDynamicSQL> s = New();
  const std::vector<UnicodeString> ids = LinkIDs(s);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), u"FastSearchd1"), 1);
  EXPECT_EQ(s->LinkByID(u"FastSearchd1")->GetParent()->GetID(), u"R1");
  EXPECT_EQ(Desc(s, u"FastSearchd1")->Alias, u"Q");
  EXPECT_EQ(Desc(s, u"FastSearchd2")->Alias, u"W");

  // A row link with neither a table nor an alias of its own: "Y".
  StoreOver(kStmtClass, [](TZvDynamicSQLDescriptor& d) { RowLink(d, u"R2", kClass2); });
  EXPECT_EQ(Desc(New(), u"FastSearchd2")->Alias, u"Y");
}

}  // namespace
