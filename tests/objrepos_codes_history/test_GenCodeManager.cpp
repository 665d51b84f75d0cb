// The record-code generator over an in-process SQLite table of cards: the
// formula text, the parts of a code, stepping bodies, the highest code of a
// series asked of the class's persist action (the mask bound, never pasted),
// the series store, the virtual counting of the preview and the record that
// holds the last code.
#include "CodesFixture.h"

namespace {

class GenCode : public ::testing::Test, public CardsRig {
 protected:
  void Init() { gen.Initialize(kCardClass, IRef<IZvObjectSpace>(space), nullptr); }

  TZvGenCodeManager gen;
};

TEST_F(GenCode, TheFormulaReadsItsNineFieldsAndWritesThemBack) {
  Init();
  EXPECT_EQ(gen.GetPrefixStr(), u"FA ");
  EXPECT_EQ(gen.BodyCodeLen(), 5);
  EXPECT_EQ(gen.GetCodeMask(), u"FA _____%");
  EXPECT_EQ(gen.GetFormula(), u"FA;3;N;5;;0;N;N;A");

  struct Case {
    const char16_t* formula;
    bool used;
    int32_t prefixLen, bodyLen;
  } cases[] = {
      {u"FA;3;N;5;;0;N;N;N", false, 0, 20},  // generation off: the body spans the field
      {u"FA;3;N;5;;0;N;N", false, 0, 20},    // the ninth field missing
      {u"FA;3;N;5;;0;N;N;a", false, 0, 20},  // only "A" is yes
      {u"X;2;A;4;S;1;A;A;A;extra;fields", true, 2, 4},
  };
  for (const Case& c : cases) {
    gen.SetFormula(c.formula);
    EXPECT_EQ(gen.IsUsed(), c.used) << StringToUTF8(c.formula);
    EXPECT_EQ(gen.PrefixLen(), c.prefixLen) << StringToUTF8(c.formula);
    EXPECT_EQ(gen.BodyCodeLen(), c.bodyLen) << StringToUTF8(c.formula);
    if (!c.used) {
      EXPECT_EQ(gen.GetCode(true, true), u"") << StringToUTF8(c.formula);
    }
  }
  EXPECT_EQ(gen.GetFormula(), u"X;2;A;4;S;1;A;A;A");

  // A length that is no number raises with the fields before it kept.
  EXPECT_THROW(gen.SetFormula(u"FA;x;A;5"), EConvertError);
  EXPECT_EQ(gen.PrefixStr(), u"FA");
  EXPECT_EQ(gen.BodyCodeLen(), 0);
  // So does a length no code field has: a damaged stored formula would
  // otherwise have every mask and padded part built that long.
  for (const char16_t* bad : {u"FA;3;N;2147483647;;0;N;N;A", u"FA;-1;N;5;;0;N;N;A", u"FA;3;N;5;;1001;N;N;A"}) {
    EXPECT_THROW(gen.SetFormula(bad), EConvertError) << StringToUTF8(bad);
    EXPECT_EQ(gen.PrefixStr(), u"FA");
  }
  gen.SetFormula(u"FA;3;N;1000;;0;N;N;A");
  EXPECT_EQ(gen.BodyCodeLen(), 1000);
}

TEST_F(GenCode, WithoutAFieldSizeThereIsNoMaskAndNoCode) {
  Init();
  gen.Assign(nullptr);
  gen.SetFormula(u"FA;3;N;5;;0;N;N;A");
  EXPECT_EQ(gen.GetMaxLen(), 0);  // no class, so no described field
  EXPECT_EQ(gen.GetCodeMask(), u"");

  // The class's structure no longer describes its code field: asked again
  // on every call, so nothing is generated.
  Init();
  ASSERT_EQ(gen.GetMaxLen(), 20);
  ForgetStructure(kCardClass);
  EXPECT_EQ(gen.GetMaxLen(), 0);
  EXPECT_EQ(gen.GetCode(true, true), u"");

  // A field shorter than prefix and body cuts the mask.
  DescribeCodeField(kCardClass, 6);
  TZvGenCodeManager narrow;
  narrow.Initialize(kCardClass, IRef<IZvObjectSpace>(space), nullptr);
  EXPECT_EQ(narrow.GetCodeMask(), u"FA ___");
}

TEST_F(GenCode, APlainClassWithoutAFormulaIsRefused) {
  TZvGenCodeManager plain;
  EXPECT_THROW(plain.Initialize(kUndescribedClass, IRef<IZvObjectSpace>(space), nullptr), EIntfCastError);
}

TEST_F(GenCode, BodiesStepByTheirTables) {
  gen.SetFormula(u"P;1;N;5;;0;N;N;A");
  struct Step {
    const char16_t* from;
    const char16_t* next;
  } up[] = {{u"P00099", u"P00100"}, {u"P99999", u"P00000"}, {u"P000AZ", u"P000BA"}, {u"P000ZZ", u"P001AA"},
            {u"P000A9", u"P000B0"}, {u"P00X-9", u"P00X.0"}, {u"P000zz", u"P001aa"}, {u"P", u"P00001"}};
  for (const Step& s : up) EXPECT_EQ(gen.GenNextCode(s.from), s.next) << StringToUTF8(s.from);
  Step down[] = {{u"P00100", u"P00099"}, {u"P00000", u"P99999"}, {u"P000B0", u"P000A9"}, {u"P000BA", u"P000AZ"}};
  for (const Step& s : down) EXPECT_EQ(gen.GenPrevCode(s.from), s.next) << StringToUTF8(s.from);
  EXPECT_EQ(gen.GenNextCode(u""), u"P00001");

  gen.SetFormula(u"Q;1;N;2;;0;N;N;A");  // a body of letters alone wraps round in its case
  EXPECT_EQ(gen.GenNextCode(u"QZZ"), u"QAA");
  EXPECT_EQ(gen.GenNextCode(u"QA9"), u"QB0");

  gen.SetFormula(u"P;1;N;5;;0;N;N;N");  // without generation a code stays as it is
  EXPECT_EQ(gen.GenNextCode(u"P00099"), u"P00099");
}

TEST_F(GenCode, TheNextCodeFollowsTheHighestOfTheSeriesAskedWithTheMaskBound) {
  Init();
  // No card yet: the first code of the series.
  EXPECT_EQ(gen.GetCode(true, true), u"FA 00001");
  // The mask goes in as an input, the action is marked unstable, run
  // without the cache and released.
  EXPECT_EQ(space->Log, (std::vector<UnicodeString>{u"services card", u"class action 40", u"unstable",
                                                    u"execute Formula=FA _____%", u"release"}));

  Cards(u"('1', 'FA 00037'), ('2', 'FB 00090'), ('3', 'fa 00099')");
  EXPECT_EQ(gen.GetCode(false, false), u"FA 00038");
  // A code saved right after the last one was asked for is seen at once.
  Cards(u"('4', 'FA 00038')");
  EXPECT_EQ(gen.GetCode(false, false), u"FA 00039");

  // The store's last code wins when it is higher.
  space->Card->Store->Last[u"FA _____%"] = u"FA 00041";
  EXPECT_EQ(gen.GetCode(true, false), u"FA 00042");
  EXPECT_EQ(gen.GetCode(false, false), u"FA 00039");

  // Three codes in a row, the last written to the store.
  TZvParameters codes;
  ASSERT_TRUE(gen.GetCodes(3, &codes, false, true));
  EXPECT_EQ(Names(codes), (std::vector<UnicodeString>{u"FA 00039", u"FA 00040", u"FA 00041"}));
  EXPECT_EQ(space->Card->Store->Writes.back(), u"FA _____% <- FA 00041");
}

TEST_F(GenCode, ASeriesThatWouldWrapRoundOrAForeignCodeIsNotCountedOn) {
  Init();
  Cards(u"('1', 'FA 99999')");
  TZvParameters codes;
  EXPECT_FALSE(gen.GetCodes(1, &codes, true, true));
  EXPECT_EQ(codes.Count(), 0);
  EXPECT_TRUE(space->Card->Store->Writes.empty());

  // Two codes where only one is left.
  space->Db.Execute(u"DELETE FROM Cards; INSERT INTO Cards (ID, Code) VALUES ('1', 'FA 99998')");
  EXPECT_FALSE(gen.GetCodes(2, &codes, false, true));
  EXPECT_EQ(codes.Count(), 0);

  // A prefix holding "_" selects other series too; their codes are not ours.
  gen.SetFormula(u"F_;3;N;5;;0;N;N;A");
  Cards(u"('2', 'FB 00050')");
  EXPECT_EQ(gen.GetCode(false, false), u"F_ 00001");
}

TEST_F(GenCode, VirtualCountingNeedsNoDatabase) {
  Init();
  space->Log.clear();
  EXPECT_EQ(gen.GetVirtualCode(u"1"), u"FA 00001");
  EXPECT_EQ(gen.VirtualBody(), u"00002");
  EXPECT_EQ(gen.GetVirtualCode(), u"FA 00002");
  TZvParameters codes;
  ASSERT_TRUE(gen.GetVirtualCodes(2, &codes, u"7"));
  EXPECT_EQ(Names(codes), (std::vector<UnicodeString>{u"FA 00007", u"FA 00008"}));
  EXPECT_EQ(gen.VirtualBody(), u"00009");
  EXPECT_TRUE(space->Log.empty());

  // Virtual mode ends even when the generation fails.
  gen.Assign(nullptr);
  EXPECT_EQ(gen.GetVirtualCode(u"1"), u"");
  EXPECT_FALSE(gen.CanGenerate());
}

TEST_F(GenCode, CodesAreCheckedAndRebuiltByTheFormula) {
  Init();
  EXPECT_TRUE(gen.IsValidCodeByFormula(u"FA ABCDE"));
  EXPECT_FALSE(gen.IsValidCodeByFormula(u"fa 00001"));
  EXPECT_FALSE(gen.IsValidCodeByFormula(u"FA 0001"));
  EXPECT_EQ(gen.ReconstructCodeByBody(u"FB 00001", u"12"), u"FB 00012");
  EXPECT_EQ(gen.ReconstructCodeByBody(u"", u"1234567"), u"FA 12345");

  gen.SetFormula(u"FA;3;N;5;X;2;N;N;A");
  EXPECT_EQ(gen.ReconstructCodeWithNewSuffix(u"FA 00007X ", u"Y"), u"FA 00007Y ");
  EXPECT_EQ(gen.ReconstructCodeWithNewPrefix(u"FA 00007Y ", u"FC"), u"FC 00001Y ");
}

TEST_F(GenCode, TheStoreIsLoweredToTheCodeBeforeTheNextFree) {
  Init();
  Cards(u"('1', 'FA 00010')");
  space->Card->Store->Last[u"FA _____%"] = u"FA 00030";
  gen.ActualizeLastCodeGenerator();
  EXPECT_EQ(gen.GetLastCode(), u"FA 00010");
  // A store below the database is left alone.
  space->Card->Store->Last[u"FA _____%"] = u"FA 00005";
  gen.ActualizeLastCodeGenerator();
  EXPECT_EQ(gen.GetLastCode(), u"FA 00005");
}

TEST_F(GenCode, TheRecordOfTheLastCodeAndItsSuccessor) {
  space->Card->Persist = ZvCodeSuccessorClass;
  Init();
  space->Services->ClassSQL =
      u"SELECT Code, ID, Name, Hidden, Predecessor FROM Cards WHERE Code LIKE :Formula ORDER BY Code DESC LIMIT 1";
  space->Db.Execute(u"INSERT INTO Cards VALUES ('0000000001', 'FA 00003', 'Nový', 0, '0000000000'),"
                    u" ('0000000002', 'FA 00004', 'Starý', 1, '0000000001')");
  UnicodeString code, name, successor;
  bool hidden = false, ancestor = false;
  EXPECT_EQ(gen.GetLastByCodeFormula(code, name, successor, hidden, ancestor), u"0000000002");
  EXPECT_EQ(code, u"FA 00004");
  EXPECT_EQ(name, u"Starý");
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(ancestor);
  EXPECT_EQ(successor, u"Nový");
  EXPECT_EQ(space->Log.back(), u"release");

  // An action that fails is released before the error goes on.
  space->Services->FailWith = u"the server refused";
  space->Log.clear();
  EXPECT_THROW(gen.GetCode(false, false), Exception);
  EXPECT_EQ(space->Log.back(), u"release");
}

TEST_F(GenCode, AssignCopiesTheClassAndTheFormulaButNotTheStore) {
  Init();
  TZvParameters extra;
  extra.NewFromDataType(dtString, u"Firm")->SetAsString(u"7");
  TZvGenCodeManager copy;
  copy.Assign(&gen);
  EXPECT_EQ(copy.GetFormula(), gen.GetFormula());
  EXPECT_EQ(copy.PersistClass(), kCardPersist);
  EXPECT_EQ(copy.GetLastCode(), u"");  // the store stays with the source
  Cards(u"('1', 'FA 00002')");
  EXPECT_EQ(copy.GetCode(true, true), u"FA 00003");

  // The extra inputs go to the action before the mask.
  gen.Initialize(kCardClass, IRef<IZvObjectSpace>(space), &extra);
  space->Log.clear();
  gen.GetCode(false, false);
  EXPECT_EQ(space->Log[3], u"execute Firm=7 Formula=FA _____%");

  gen.InitNewIdentity();
  EXPECT_FALSE(gen.CanGenerate());
  EXPECT_EQ(gen.GetFormula(), u"FA;3;N;5;;0;N;N;A");
}

TEST_F(GenCode, EditStructureNeedsTheDialog) {
  Init();
  EXPECT_FALSE(gen.EditStructure(nullptr, false));
  TZvGenCodeManager::SetFormulaDialog([](TComponent*, UnicodeString& AFormula, const TGUID& AClass,
                                         const IRef<IZvObjectSpace>&, bool) {
    EXPECT_EQ(AClass, kCardClass);
    AFormula = u"FB;3;N;4;;0;N;N;A";
    return true;
  });
  EXPECT_TRUE(gen.EditStructure(nullptr, false));
  EXPECT_EQ(gen.GetCodeMask(), u"FB ____%");
  TZvGenCodeManager::SetFormulaDialog(nullptr);
}

}  // namespace
