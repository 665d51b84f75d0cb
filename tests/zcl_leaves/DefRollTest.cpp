// The definable roll descriptor over the test repository: its stream by
// version, and the definition, program point and relation it keeps in step.
#include "../dynsql/DynSqlSupport.h"
#include "TypInfo.h"
#include "uDefRollObj.h"

namespace {

// Writes the first version's stream (seventeen values).
class TVersionOneRoll : public TZvDefRollDescriptor {
 public:
  using TZvDefRollDescriptor::TZvDefRollDescriptor;
  // Loading a stream saved by this class gives ReadVersion() 1, which marks it as lacking the
  // values added later.
  int32_t GetVersion() override { return 1; }
  // Calls the base descriptor's WriteData directly, passing over TZvDefRollDescriptor's own, so
  // none of the current format's values get in. The order of the calls is the format: the second
  // string comes back as RollUserName, the integer 3 as SiteDefaultPosition and the boolean as
  // System.
  void WriteData(TZvWriter& Writer) override {
    TZvPersistCustomDescriptor::WriteData(Writer);
    for (const char16_t* s : {u"Roll", u"Číselník", u"BO", u"Objekt"}) Writer.WriteString(s);
    Writer.WriteString(BOCLSIDPacked());
    for (const char16_t* s : {u"Site", u"Agenda", u"Popis", u"Page"}) Writer.WriteString(s);
    Writer.WriteInteger(3);
    Writer.WriteString(SiteCLSIDPacked());
    Writer.WriteString(u"SQL");
    Writer.WriteString(DynSQLIDPacked());
    Writer.WriteString(u"Point");
    Writer.WriteString(ProgPointIDPacked());
    Writer.WriteBoolean(true);
    Writer.WriteString(BitmapIDPacked());
  }
};

// The tests share one numbering of identifiers: DynSqlGuid(1) is the roll, 2 its BOCLSID, 3 the
// definition and 4 the program point. Expected keys and packed texts are built from the same
// numbers, so changing one in NewRoll means changing the checks too.
class DefRoll : public DynSqlStore {
 protected:
  DefRoll() { uDefRollObjInitialization(); }
  // A descriptor open for writing with its class and, as asked, a
  // definition and a program point.
  std::unique_ptr<TZvDefRollDescriptor> NewRoll(bool AWithIdentifiers) {
    auto d = std::make_unique<TZvDefRollDescriptor>(ctx());
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(d->Open(DynSqlGuid(1), toWriteOnly));
    d->RollName = u"Barvy";
    d->RollUserName = u"Barvy vozidel";
    d->BOCLSID = DynSqlGuid(2);
    d->System = true;
    if (AWithIdentifiers) {
      d->DynSQLID = DynSqlGuid(3), d->DynSQLName = u"Barvy (SQL)";
      d->ProgPointID = DynSqlGuid(4), d->ProgPointName = u"Barvy (bod)";
    }
    // Handed over unflushed; the caller decides when, and how often, to call Flush.
    return d;
  }
  // Opens a new descriptor on each call, so the checks see what was stored and not the state held
  // by the roll. Null means the definition could not be opened, which the deletion test expects.
  std::unique_ptr<TZvDynamicSQLDescriptor> Definition() {
    auto d = std::make_unique<TZvDynamicSQLDescriptor>(ctx());
    if (!d->Open(DynSqlGuid(3), toReadOnly)) return nullptr;
    return d;
  }
  // Nothing is put between the two parts, so AFolder must bring its own closing backslash.
  static UnicodeString Key(const char16_t* AFolder, uint32_t AN) { return AFolder + ZRLGuid::Pack(DynSqlGuid(AN)); }
};

// The first version's bytes, written under the roll's class identifier (the
// roll's own class, registered first, is the one read back).
TBytes VersionOneBytes(const IRef<IZvApplicationContext>& AContext, const TGUID& AClass) {
  ZvRegisterPersistentClass(ZvDefRollDescriptorClassID,
                            TZvClassBuilder<TVersionOneRoll>(u"TVersionOneRoll", ZvClassInfo<TZvDefRollDescriptor>())
                                .Info());
  TVersionOneRoll old(AContext);
  // Of the identifiers only this one is set by the caller; the names in the stream are the
  // literals in WriteData.
  old.BOCLSID = AClass;
  return old.SaveToBytes();
}

TEST_F(DefRoll, AFirstVersionStreamReadsTheLaterValuesCleared) {
  TBytes bytes = VersionOneBytes(ctx(), DynSqlGuid(2));
  TZvDefRollDescriptor d(ctx());
  // The three later values start out filled, so the checks below prove that loading clears them
  // and not merely that it leaves them untouched.
  d.HideSystemFields = true;
  d.SiteDefaultPath = u"x";
  d.BOWebAPICollectionName = u"y";
  d.LoadFromBytes(bytes);
  EXPECT_EQ(d.ReadVersion(), 1);
  EXPECT_EQ(d.RollUserName, u"Číselník");
  EXPECT_EQ(d.SiteDefaultPosition, 3);
  EXPECT_EQ(d.BOCLSID, DynSqlGuid(2));
  EXPECT_TRUE(d.System);
  EXPECT_FALSE(d.HideSystemFields);
  EXPECT_EQ(d.SiteDefaultPath, u"");
  EXPECT_EQ(d.BOWebAPICollectionName, u"");
  // The current version keeps all twenty.
  auto now = NewRoll(true);
  now->HideSystemFields = true;
  now->SiteDefaultPath = u"Cesta";
  now->BOWebAPICollectionName = u"colors";
  TZvDefRollDescriptor back(ctx());
  back.LoadFromBytes(now->SaveToBytes());
  // Seventeen values of the first version and the three set above make the twenty.
  EXPECT_EQ(back.ReadVersion(), 4);
  EXPECT_TRUE(back.HideSystemFields);
  EXPECT_EQ(back.SiteDefaultPath, u"Cesta");
  EXPECT_EQ(back.BOWebAPICollectionName, u"colors");
  EXPECT_EQ(back.ProgPointID, DynSqlGuid(4));
}

TEST_F(DefRoll, ABadIdentifierInTheStreamIsAReadError) {
  TBytes bytes = VersionOneBytes(ctx(), TGUID());
  // The packed class identifier, stored one character short (a well-formed
  // string of 25 characters).
  const std::string packed = S8(ZRLGuid::Pack(TGUID()));
  auto at = std::search(bytes.begin(), bytes.end(), packed.begin(), packed.end());
  ASSERT_NE(at, bytes.end());
  // The byte before the text is its length. Checking it first ensures that the edit below hits the
  // length and not some other byte.
  ASSERT_EQ(*(at - 1), 26);
  *(at - 1) = 25;
  // One character goes along with the lowered length, 25 for 25, so the values after it stay
  // aligned and the error comes from the identifier itself.
  bytes.erase(at, at + 1);
  TZvDefRollDescriptor d(ctx());
  EXPECT_THROW(d.LoadFromBytes(bytes), EReadError);
}

TEST_F(DefRoll, TwoFlushesCompleteTheDefinitionOnce) {
  auto roll = NewRoll(true);
  roll->Flush();
  // The second flush finds the definition already complete. Adding its parts again would show in
  // the counts below: one dataset, one alias, five conditions, two keys.
  roll->Flush();
  EXPECT_TRUE(local().Has(ROOT, Key(u"\\DEFROLLS\\", 1)));
  auto d = Definition();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Name, u"Barvy (SQL)");
  EXPECT_TRUE(d->System);
  ASSERT_EQ(d->DataSetCount(), 1);
  TZvDynamicSQLDatasetDesc* main = d->DataSets(0);
  EXPECT_EQ(main->Name, u"MAIN");
  EXPECT_EQ(main->SQL, u"SELECT {LIMIT} {FIELDS} FROM DefRollData A\r\n{JOIN}\r\n{WHERE}\r\n{ORDERBY}");
  EXPECT_EQ(main->DisplayLabel, u"Barvy vozidel");
  ASSERT_EQ(main->AliasCount(), 1);
  EXPECT_EQ(main->Aliases(0)->CLSID, ZRLGuid::Pack(DynSqlGuid(2)));
  ASSERT_EQ(d->ConditionCount(), 5);
  std::vector<UnicodeString> ids;
  for (int i = 0; i < d->ConditionCount(); ++i) ids.push_back(d->Conditions(i)->ID);
  // Compared as a list, so the order of the conditions counts as well.
  EXPECT_EQ(ids, (std::vector<UnicodeString>{u"ID", u"Code", u"Name", u"Hidden", u"CLSID"}));
  EXPECT_EQ(d->GetCondition(u"ID")->Template, u"LKR4PB0W0NEL3DW201C0CX3F40");
  EXPECT_EQ(d->GetCondition(u"ID")->Params()->Values(u"CLASSID"), ZRLGuid::Pack(DynSqlGuid(2)));
  TZvDynamicSQLConditionDesc* cls = d->GetCondition(u"CLSID");
  EXPECT_EQ(cls->Caption, u"Třída objektu");
  EXPECT_EQ(cls->DataType, ctSpecial);
  EXPECT_EQ(cls->SpecialSubtype, 1);
  EXPECT_EQ(cls->Params()->Values(u"Values"), u"'" + ZRLGuid::Pack(DynSqlGuid(2)) + u"'");
  EXPECT_EQ(cls->Params()->Values(u"NeverShow"), u"True");
  ASSERT_NE(cls->GetKindParams(ckSingle), nullptr);
  // Text() ends every line with a line break, the last one included, hence the closing \r\n.
  EXPECT_EQ(cls->GetKindParams(ckSingle)->SQL()->Text(), u"{ALIAS}.CLSID = {:VALUE}\r\n");
  ASSERT_EQ(d->KeyCount(), 2);
  EXPECT_EQ(d->GetKey(u"Code", 0)->SQL, u"A.Code");
  EXPECT_EQ(d->GetKey(u"Code", 0)->DisplayLabel, u"Kód");
  EXPECT_EQ(d->GetKey(u"Name", 0)->DisplayLabel, u"Název");
  EXPECT_EQ(CFxDynSql::GetProgPointName(ctx(), DynSqlGuid(4)), u"Barvy (bod)");
  // The definition is also entered beneath its program point: the key of point 4, a backslash,
  // then the packed identifier 3.
  EXPECT_TRUE(local().Has(ROOT, Key(u"\\DYNSQL\\PROGPOINTS\\", 4) + u"\\" + ZRLGuid::Pack(DynSqlGuid(3))));
}

TEST_F(DefRoll, WithoutIdentifiersOnlyTheDescriptorIsWritten) {
  NewRoll(false)->Flush();
  EXPECT_TRUE(local().Has(ROOT, Key(u"\\DEFROLLS\\", 1)));
  // Checks the whole folders, so a definition or point stored under any identifier would fail
  // here.
  EXPECT_FALSE(local().Has(ROOT, u"\\DYNSQL\\DYNSQLS"));
  EXPECT_FALSE(local().Has(ROOT, u"\\DYNSQL\\PROGPOINTS"));
}

TEST_F(DefRoll, DeletingWithoutItsProgramPointStillRemovesTheRest) {
  auto roll = NewRoll(true);
  roll->Flush();
  // Removes the point behind the roll's back, so that Delete meets one that is already gone and
  // must still return true.
  ASSERT_TRUE(TZvProgPointIterator::Create(ctx())->DeleteProgPoint(DynSqlGuid(4)));
  EXPECT_TRUE(roll->Delete());
  EXPECT_EQ(Definition(), nullptr);
  // Looks at the key itself, since a failed Open alone would not prove that the stored definition
  // was removed.
  EXPECT_FALSE(local().Has(ROOT, Key(u"\\DYNSQL\\DYNSQLS\\", 3)));
  EXPECT_FALSE(local().Has(ROOT, Key(u"\\DEFROLLS\\", 1)));
}

}  // namespace
