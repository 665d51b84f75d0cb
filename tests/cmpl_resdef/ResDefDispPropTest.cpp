// The users' display properties of the definition lists and the copying
// of one user's definitions and rows to another (rules RD15 to RD18 of
// docs/contracts/restrictions.md).
#include "ResDefFixture.h"

namespace {

using ResDefDisplay = ResDefRig;

TEST_F(ResDefDisplay, TheFirstCallCreatesAndSavesOnce) {
  // RD15
  const UnicodeString d1 = host.AddDef(u"D1", U1, kResP1), d2 = host.AddDef(u"D2", u"", kResP1);
  const UnicodeString p1 = ZRLGuid::Pack(kResP1);
  IRef<IZvRestrictionDispProp> made = CFxResDef::GetResDefDispPropObject(ctx, p1, kResKind, U1);
  ASSERT_TRUE(made);
  EXPECT_EQ(host.Of("FindDispProp"), std::vector<std::string>{"FindDispProp 01"});
  EXPECT_EQ(host.Of("save"), std::vector<std::string>{"save disp " + S8(made->GetOID())});
  EXPECT_EQ(host.Of("commit").size(), 1u);
  ASSERT_EQ(host.DispsOf(U1), std::vector<UnicodeString>{made->GetOID()});
  const resdefhost::TDispRec& stored = host.Store.Disps[made->GetOID()];
  EXPECT_EQ(stored.Site, u"01");
  EXPECT_EQ(stored.ProgramPoint, p1);
  EXPECT_EQ(stored.Kind, kResKind);
  EXPECT_EQ(host.RowsOf(made->GetOID()), (std::vector<std::string>{S8(d1) + ":1", S8(d2) + ":2"}));
  for (const UnicodeString& r : stored.Rows) EXPECT_TRUE(host.Store.Rows[r].Visible);

  host.Log.clear();
  IRef<IZvRestrictionDispProp> again = CFxResDef::GetResDefDispPropObject(ctx, p1, kResKind, U1);
  EXPECT_EQ(again->GetOID(), made->GetOID());
  EXPECT_TRUE(host.Of("save").empty());
  EXPECT_TRUE(host.Of("start").empty());
  bool changed = true;
  CFxResDef::ActualizeResDefDispPropObject(ctx, p1, kResKind, U1, again, changed);
  EXPECT_FALSE(changed);
}

TEST_F(ResDefDisplay, StaleRowsGoAndMissingOnesComeAtTheEnd) {
  // RD16
  const UnicodeString d1 = host.AddDef(u"D1", U1, kResP1), d2 = host.AddDef(u"D2", U1, kResP1);
  const UnicodeString p1 = ZRLGuid::Pack(kResP1);
  const UnicodeString disp = host.AddDisp(U1, kResP1, kResKind);
  const UnicodeString keptRow = host.AddRow(disp, d1, 1);
  const UnicodeString goneRow = host.AddRow(disp, u"O888888888", 7);  // its definition was deleted
  IRef<IZvRestrictionDispProp> object = IRef<IZvRestrictionDispProp>(
      Supports<IZvRestrictionDispProp>(host.Load(CLSID_ZvRestrictionDispProp, disp)));
  // A row added in memory, never stored, for another vanished definition,
  // before the stored stale row.
  IRef<IZvRestrictionDispPropRow> unstored = Supports<IZvRestrictionDispPropRow>(object->GetRows()->AddNewObject());
  unstored->SetRestrictionDefinition_ID(host.Moniker(CLSID_ZvRestrictionDefinition, u"O777777777"));
  auto* rows = dynamic_cast<resdefhost::TRows*>(object->GetRows().get());
  std::rotate(rows->Items.begin() + 1, rows->Items.end() - 1, rows->Items.end());  // [kept, unstored, gone]

  bool changed = false;
  CFxResDef::ActualizeResDefDispPropObject(ctx, p1, kResKind, U1, object, changed);
  EXPECT_TRUE(changed);
  std::vector<std::string> seen;
  for (const auto& r : rows->Items)
    seen.push_back(S8(r->R.Definition) + ":" + std::to_string(r->R.Position) +
                   ((r->GetState() & (1u << osMarkForDelete)) ? "M" : ""));
  EXPECT_EQ(seen, (std::vector<std::string>{S8(d1) + ":1", "O888888888:7M", S8(d2) + ":8"}));
  EXPECT_EQ(rows->Items[0]->GetOID(), keptRow);
  EXPECT_EQ(rows->Items[1]->GetOID(), goneRow);

  // A definition whose only row is marked for deletion gets a new row.
  rows->Items[0]->MarkForDelete();
  CFxResDef::ActualizeResDefDispPropObject(ctx, p1, kResKind, U1, object, changed);
  EXPECT_TRUE(changed);
  ASSERT_EQ(rows->Items.size(), 4u);
  EXPECT_EQ(rows->Items[3]->R.Definition, d1);
  EXPECT_EQ(rows->Items[3]->R.Position, 9);
  EXPECT_TRUE(rows->Items[3]->R.Visible);
  EXPECT_FALSE(rows->Items[3]->R.Favorite);
}

// Two users: U1's definitions at P1 (A own, G global, S shared) and P2 (B),
// their display rows at P1 in a restriction object and a mark object of
// the same site, and at P2; U2 already has an A of its own at P1 with rows
// of its own.
struct ResDefCopy : ResDefRig {
  UnicodeString a, g, s, b, a2, x2;
  UnicodeString u1Restr, u1P2, u1Mark, u2Restr, u2Mark;
  void SetUp() override {
    a = host.AddDef(u"A", U1, kResP1);
    g = host.AddDef(u"G", u"", kResP1);
    host.Store.Def(g)->ListedFor = U1;
    s = host.AddDef(u"S", U1, kResP1, kResKind, cResDef_Shared);
    b = host.AddDef(u"B", U1, kResP2);
    host.Store.Def(a)->Note = u"nová";
    a2 = host.AddDef(u"A", U2, kResP1);
    host.Store.Def(a2)->Note = u"stará";
    x2 = host.AddDef(u"X", U2, kResP1);
    u1Restr = host.AddDisp(U1, kResP1, kResKind);
    host.AddRow(u1Restr, a, 1, true);
    host.AddRow(u1Restr, g, 2, false, true);
    host.AddRow(u1Restr, s, 3);
    u1P2 = host.AddDisp(U1, kResP2, kResKind);
    host.AddRow(u1P2, b, 1, true);
    u1Mark = host.AddDisp(U1, kResP1, cResDef_DynSiteMark);
    host.AddRow(u1Mark, a, 1);
    u2Restr = host.AddDisp(U2, kResP1, kResKind);
    host.AddRow(u2Restr, a2, 3, true, true);
    host.AddRow(u2Restr, x2, 1, true, true);
    u2Mark = host.AddDisp(U2, kResP1, cResDef_DynSiteMark);
  }
  std::string Links(TZvParameters& AParams) {
    std::string r;
    TZvParameter* links = AParams.ParamByName(u"SourceDestLinks");
    for (int i = 0; links && i < links->Count(); ++i)
      r += S8(links->GetParam(i)->Name()) + "=" + S8(links->GetParam(i)->GetAsString()) + ";";
    return r;
  }
};

TEST_F(ResDefCopy, OwnDefinitionsAndTheirRowsReachTheOtherUser) {
  // RD17
  const UnicodeString unique2 = host.Store.Def(a2)->UniqueID;
  TZvParameters params;
  CFxResDef::CopyUserDefinitions(ctx, U1, U2, TGUID{}, &params);
  EXPECT_EQ(host.Of("start").size(), 1u);
  EXPECT_EQ(host.Of("commit").size(), 1u);

  // Definitions: A overwrote U2's A (its identifiers kept), B is new, the
  // shared one is skipped, the global one stays itself.
  std::vector<UnicodeString> own2 = host.DefsOf(U2);
  ASSERT_EQ(own2.size(), 3u);
  const UnicodeString b2 = own2[2];
  EXPECT_EQ(Links(params), S8(a) + "=" + S8(a2) + ";" + S8(b) + "=" + S8(b2) + ";");
  EXPECT_EQ(host.Store.Def(a2)->Note, u"nová");
  EXPECT_EQ(host.Store.Def(a2)->UniqueID, unique2);
  EXPECT_EQ(host.Store.Def(b2)->Name, u"B");
  EXPECT_EQ(host.Store.Def(b2)->ProgramPoint, ZRLGuid::Pack(kResP2));
  EXPECT_EQ(host.Store.Def(g)->UserID, u"");
  EXPECT_EQ(host.Store.Def(s)->UserID, U1);

  // Rows: the copied favourites first, then the other copied rows, then
  // the rest by old position; U2's earlier favourites and defaults gone.
  EXPECT_EQ(host.RowsOf(u2Restr), (std::vector<std::string>{S8(a2) + ":1F", S8(g) + ":2D", S8(x2) + ":3"}));
  // The mark object of the same site got its own row, not the restriction one's.
  EXPECT_EQ(host.RowsOf(u2Mark), std::vector<std::string>{S8(a2) + ":1"});
  // P2 had no object of U2: a clone of U1's without U1's rows.
  std::vector<UnicodeString> disps2 = host.DispsOf(U2);
  ASSERT_EQ(disps2.size(), 3u);
  const UnicodeString u2P2 = disps2[2];
  EXPECT_EQ(host.Store.Disps[u2P2].ProgramPoint, ZRLGuid::Pack(kResP2));
  EXPECT_EQ(host.RowsOf(u2P2), std::vector<std::string>{S8(b2) + ":1F"});
  // The source user is untouched.
  EXPECT_EQ(host.RowsOf(u1Restr), (std::vector<std::string>{S8(a) + ":1F", S8(g) + ":2D", S8(s) + ":3"}));
}

TEST_F(ResDefCopy, OneProgramPointTakesOnlyItsDefinitions) {
  TZvParameters params;
  params.NewFromDataType(dtList, u"SourceDestLinks");
  CFxResDef::CopyUserDefinitions(ctx, U1, U2, kResP1, &params);
  EXPECT_EQ(Links(params), S8(a) + "=" + S8(a2) + ";");
  EXPECT_EQ(host.DefsOf(U2).size(), 2u);
  EXPECT_EQ(params.Count(), 1);
}

TEST_F(ResDefCopy, AFailureHalfWayLeavesNothingOfTheCopy) {
  // RD18
  const std::string before = host.Dump();
  host.FailSaveOf = u"B";
  TZvParameters params;
  EXPECT_EQ(Raised([&] { CFxResDef::CopyUserDefinitions(ctx, U1, U2, TGUID{}, &params); }), "Uložení selhalo");
  EXPECT_EQ(host.Of("rollback").size(), 1u);
  EXPECT_EQ(host.Dump(), before);
  // Inside a caller's transaction the copy joins it and leaves the
  // rollback to the caller.
  host.Log.clear();
  fake.Space->StartTransaction(taReadCommited);
  EXPECT_NE(Raised([&] { CFxResDef::CopyUserDefinitions(ctx, U1, U2, TGUID{}, &params); }), "");
  EXPECT_EQ(host.Of("start").size(), 1u);
  EXPECT_TRUE(host.Of("rollback").empty());
  EXPECT_TRUE(fake.Space->InTransaction);
  fake.Space->RollBack();
  EXPECT_EQ(host.Dump(), before);
}

}  // namespace
