// Order links: the direction by dialect, the stored and the text form, the
// temporary sort field name.
#include "TestSupport.h"
#include "iDBTypes.h"
#include "uDynamicSQLDescriptors.h"
#include "uDynamicSQLOrderLink.h"
#include "uParams.h"

namespace {

// Checks order links built directly on two key descriptors, without a statement or a resolver. The
// links are given pointers to the fixture's descriptors, which must therefore stay in place while
// the links are used. The database type lives outside the fixture, so the destructor sets Firebird
// again after each test, even one that ended early.
struct OrderLinks : ::testing::Test {
  TZvDynamicSQLKeyDesc code{}, name{};
  OrderLinks() {
    code.ID = u"Code";
    code.SQL = u"A.Code {DIR}, A.Name";
    code.DisplayLabel = u"Kód";
    name.ID = u"Name";
    name.SQL = u"A.Name {dir}, A.Kind";
  }
  ~OrderLinks() override { ZvSetActualDatabaseTypeForTesting(dbFirebird); }
  IRef<TZvOrderLink> Make(TZvDynamicSQLKeyDesc& AKey) { return MakeObj<TZvOrderLink>(&AKey); }
  static UnicodeString Text(const IRef<TZvOrderLink>& ALink) {
    UnicodeString s;
    ALink->SaveToString(s);
    return s;
  }
};

TEST_F(OrderLinks, DirectionByDialect) {
  IRef<TZvOrderLink> l = Make(code);
  l->SetUsedKind(okDescending);
  const struct {
    TZvDatabaseType Type;
    const char16_t* Descending;
    const char16_t* Ascending;
  } cases[] = {
      {dbFirebird, u"A.Code DESC NULLS LAST, A.Name DESC NULLS LAST", u"A.Code ASC NULLS FIRST, A.Name ASC NULLS FIRST"},
      {dbOracle, u"A.Code DESC NULLS LAST, A.Name DESC NULLS LAST", u"A.Code ASC NULLS FIRST, A.Name ASC NULLS FIRST"},
      {dbMSSQL, u"A.Code DESC, A.Name DESC", u"A.Code ASC, A.Name ASC"},
  };
  // The link stays descending through all rounds. Firebird and Oracle state the place of nulls,
  // last when descending and first when ascending; MSSQL gets the bare direction.
  for (const auto& c : cases) {
    ZvSetActualDatabaseTypeForTesting(c.Type);
    EXPECT_EQ(l->GetFinalSQL(), c.Descending) << c.Type;
    // okNone means the link's own kind, as does a call without an argument. An explicit kind
    // counts for that call only, since the next round expects descending again.
    EXPECT_EQ(l->GetFinalSQL(okNone), c.Descending) << c.Type;
    EXPECT_EQ(l->GetFinalSQL(okAscending), c.Ascending) << c.Type;
  }
  ZvSetActualDatabaseTypeForTesting(dbMSSQL);
  // A single mark after the first column gives every column of the list a direction, so A.Kind
  // gets ASC too.
  EXPECT_EQ(Make(name)->GetFinalSQL(okAscending), u"A.Name ASC, A.Kind ASC") << "the mark in any case";
}

TEST_F(OrderLinks, StoredAndTextForms) {
  IRef<TZvOrderLink> l = Make(code);
  EXPECT_FALSE(l->GetUsed());
  // A new link has order -1, whereas Clear sets 0.
  EXPECT_EQ(l->GetOrder(), -1);
  EXPECT_EQ(Text(l), u"Code;0;-1;");
  l->Clear();
  EXPECT_EQ(l->GetOrder(), 0);
  l->SetUsedKind(okDescending);
  l->SetOrder(2);
  // The parts are the key's id, the kind as a number and the order; descending is 2.
  EXPECT_EQ(Text(l), u"Code;2;2;");

  TZvParameters stored;
  TZvParameter* p = stored.NewFromDataType(dtString, u"Code");
  l->SaveToParam(p);
  // The default of -1 differs from both expected values, so a value that was not saved would show.
  EXPECT_EQ(p->ParamAsInteger(u"UsedKind", -1), okDescending);
  EXPECT_EQ(p->ParamAsInteger(u"Order", -1), 2);
  IRef<TZvOrderLink> copy = Make(code);
  copy->LoadFromParam(p);
  EXPECT_EQ(Text(copy), u"Code;2;2;");
  std::unique_ptr<TZvParameter> empty(TZvParameter::CreateFromDataType(dtList, u"E"));
  // Values absent from the parameter are read as 0 and replace the loaded 2 and 2; the order does
  // not return to -1.
  copy->LoadFromParam(empty.get());
  EXPECT_EQ(Text(copy), u"Code;0;0;");

  // The id in the text is not compared with the key, the last separator may be absent, and empty
  // parts are skipped.
  for (const char16_t* text : {u"Name;1;3;", u"Code;1;3", u";;Code;;1;3"}) {
    IRef<TZvOrderLink> t = Make(code);
    t->LoadFromString(text);
    EXPECT_EQ(t->GetUsedKind(), okAscending) << S8(text);
    EXPECT_EQ(t->GetOrder(), 3) << S8(text);
  }
  // Too few parts, a non-number and a fraction all throw. In the last text the kind 1 is valid,
  // yet the link keeps 2, so nothing is taken over unless the whole text can be read.
  for (const char16_t* text : {u"Code;1", u"Code;x;3;", u"Code;1;3.5;"}) {
    EXPECT_THROW(l->LoadFromString(text), EConvertError) << S8(text);
    EXPECT_EQ(Text(l), u"Code;2;2;") << "unchanged after " << S8(text);
  }

  IRef<TZvOrderLink> other = Make(name);
  other->SetTemporarySortFieldName(u"T");
  other->Assign(IRef<IZvOrderLink>(l));
  EXPECT_EQ(Text(other), u"Name;2;2;") << "kind and order only";
  EXPECT_EQ(other->GetTemporarySortFieldName(), u"T");
}

TEST_F(OrderLinks, TemporarySortFieldNameIsSetOnceUntilUnused) {
  IRef<TZvOrderLink> l = Make(code);
  // An empty name does not count as set, so S1 is still accepted after it.
  l->SetTemporarySortFieldName(u"");
  l->SetTemporarySortFieldName(u"S1");
  try {
    l->SetTemporarySortFieldName(u"S2");
    // FAIL returns from the test and does not throw, so the handler below sees only the assertion.
    FAIL() << "a second name";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(e.Message().find(u"Assertion failure"), UnicodeString::npos);
    EXPECT_NE(e.Message().find(u"uDynamicSQLOrderLink"), UnicodeString::npos);
  }
  EXPECT_EQ(l->GetTemporarySortFieldName(), u"S1");
  // The link is unused already, so this is no change and the name stays. Only the step from
  // ascending to none further down clears it, after which S2 is accepted.
  l->SetUsedKind(okNone);
  EXPECT_EQ(l->GetTemporarySortFieldName(), u"S1") << "no change of kind";
  l->SetUsedKind(okAscending);
  EXPECT_EQ(l->GetTemporarySortFieldName(), u"S1");
  l->SetUsedKind(okNone);
  EXPECT_EQ(l->GetTemporarySortFieldName(), u"");
  l->SetTemporarySortFieldName(u"S2");
  EXPECT_EQ(l->GetTemporarySortFieldName(), u"S2");
}

}  // namespace
