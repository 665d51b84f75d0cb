// The panel's definitions in the host's store: keys and scopes, names as
// menus give them, the default definitions, old stored forms, widths under
// scaling, and names that would reach other keys.
#include "ShowGridFixture.h"
#include "iDPIScaling.h"

namespace {

// The tests build store keys as this prefix plus the definition's trimmed name, so key checks also
// prove the trimming.
const UnicodeString kPrefix = u"SiteDetailDefinitions\\Orders\\";

// Gives the store its own clone, since the local definition dies on return. The text in cell (0,
// 0) and the two counts are what the tests later use to tell one stored definition from another.
std::unique_ptr<TZvParameters> Stored(int ARows, int ACols, const UnicodeString& AText) {
  TZvShowGridDefinition d;
  d.SetRowCount(ARows);
  d.SetColCount(ACols);
  d.SetCellType(0, 0, 0);
  d.SetCellData(0, 0, AText);
  return std::unique_ptr<TZvParameters>(static_cast<TZvParameters*>(d.Clone()));
}

}  // namespace

TEST_F(ShowGridTest, DefinitionsLoadFromTheirScopeUnderTheTrimmedName) {
  TSGGrid* g = NewGrid();
  // Both scopes hold the same name with different sizes and texts, so a load from the wrong scope
  // shows at once: 2 x 3 for the user, 1 x 4 for the company.
  Shared->User[kPrefix + u"Přehled"] = Stored(2, 3, u"uživatel");
  Shared->Company[kPrefix + u"Přehled"] = Stored(1, 4, u"firma");

  g->LoadDefinition(u"Přehled \n", false, false);
  EXPECT_EQ(Shared->Log.back(), u"load user " + kPrefix + u"Přehled");
  EXPECT_EQ(g->Definition()->GetCellData(0, 0), u"uživatel");
  EXPECT_EQ(g->RowCount(), 2);
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_TRUE(g->DefinitionIsActive());
  EXPECT_EQ(g->LastDefinitionName(), u"Přehled");
  EXPECT_FALSE(g->LastDefinitionGlobal());

  g->LoadDefinition(u"Přehled\t", true, false);
  EXPECT_EQ(Shared->Log.back(), u"load company " + kPrefix + u"Přehled");
  EXPECT_EQ(g->Definition()->GetCellData(0, 0), u"firma");
  EXPECT_EQ(g->ColCount(), 4);
  EXPECT_TRUE(g->LastDefinitionGlobal());

  // A name nobody stored gives the empty definition.
  g->LoadDefinition(u"Nic", false, false);
  // The previous load left 1 x 4, so 5 x 5 proves that a miss replaces the old definition instead
  // of keeping it.
  EXPECT_EQ(g->RowCount(), 5);
  EXPECT_EQ(g->ColCount(), 5);
  EXPECT_EQ(g->Definition()->GetCellData(0, 0), u"");

  // Names come back without the key prefix, and the failed load of "Nic" has not added an entry.
  TStringList names;
  g->GetDefinitionNames(false, &names);
  ASSERT_EQ(names.Count(), 1);
  EXPECT_EQ(names.Strings(0), u"Přehled");
}

TEST_F(ShowGridTest, ANameWithABackslashIsRefusedEverywhere) {
  TSGGrid* g = NewGrid();
  g->LoadDefinition(u"Nic", false, false);
  // Counted after an ordinary load, so a store call made for a refused name would lengthen the
  // log. The refusal must also leave the remembered name at "Nic".
  const size_t logged = Shared->Log.size();
  for (const char16_t* name : {u"a\\b", u"..\\..\\Jiné\\x", u"\\"}) {
    SCOPED_TRACE(S8(name));
    EXPECT_THROW(g->LoadDefinition(name, false, false), Exception);
    EXPECT_THROW(g->SaveDefinition(name, true), Exception);
    EXPECT_THROW(g->DeleteDefinition(name, false), Exception);
  }
  EXPECT_EQ(Shared->Log.size(), logged);
  EXPECT_EQ(g->LastDefinitionName(), u"Nic");
}

TEST_F(ShowGridTest, SavingStoresTheDefinitionAndGlobalSavingNeedsItsRight) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(1);
  d.SetColCount(2);
  d.SetCellData(0, 1, u"text");
  g->SetDefinition(&d);
  g->SaveDefinition(u"Moje  ", false);
  ASSERT_TRUE(Shared->User.count(kPrefix + u"Moje"));
  // The store holds the base parameter type, so the saved content is read back by assigning it to
  // a fresh definition.
  TZvShowGridDefinition back;
  back.Assign(Shared->User[kPrefix + u"Moje"].get());
  EXPECT_EQ(back.GetColCount(), 2);
  EXPECT_EQ(back.GetCellData(0, 1), u"text");

  // With the operation refused, the save has to throw before it writes, which the missing company
  // key shows. The same call succeeds once the refusal is lifted.
  Shared->RefusedOperations.insert(ZvGlobalDefSaveOperation);
  EXPECT_THROW(g->SaveDefinition(u"Všem", true), Exception);
  EXPECT_FALSE(Shared->Company.count(kPrefix + u"Všem"));
  Shared->RefusedOperations.clear();
  g->SaveDefinition(u"Všem", true);
  EXPECT_TRUE(Shared->Company.count(kPrefix + u"Všem"));

  g->DeleteDefinition(u"Moje", false);
  EXPECT_FALSE(Shared->User.count(kPrefix + u"Moje"));
}

TEST_F(ShowGridTest, DefaultDefinitionsAreFoundByCaption) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition a, b, c;
  // Different column counts identify which default was applied, as captions alone would not show
  // it.
  a.SetColCount(1);
  b.SetColCount(2);
  c.SetColCount(3);
  for (TZvShowGridDefinition* x : {&a, &b, &c}) x->SetDefaultDefinitionCaption(u"");
  std::vector<TZvShowGridDefinition*> list{&a, &b, &c};
  g->SetDefaultDefinitionsList(&list);

  // Caption-less defaults under an empty name: each is named and applied,
  // the last one stays.
  g->LoadDefinition(u"", false, true);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(g->DefaultDefinitionByIndex(i)->GetDefaultDefinitionCaption(), u"Základní definice" + IntToStr(i));
  EXPECT_EQ(g->ColCount(), 3);
  EXPECT_TRUE(g->LastDefinitionDefault());
  // The caller's definitions were copied, not renamed.
  EXPECT_EQ(a.GetDefaultDefinitionCaption(), u"");

  a.SetDefaultDefinitionCaption(u"Jiná");
  b.SetDefaultDefinitionCaption(u"Souhrn");
  std::vector<TZvShowGridDefinition*> named{&a, &b};
  g->SetDefaultDefinitionsList(&named);
  // The ampersand is a menu accelerator mark. The search ignores it and finds b, hence two
  // columns, but the remembered name keeps it as it was passed.
  g->LoadDefinition(u"&Souhrn", false, true);
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->LastDefinitionName(), u"&Souhrn");

  std::vector<std::unique_ptr<TZvShowGridDefinition>> out;
  g->FillDefaultDefinitionsList(&out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1]->GetDefaultDefinitionCaption(), u"Souhrn");

  // Without a list nothing is applied, yet the choice is remembered.
  g->SetDefaultDefinitionsList(nullptr);
  g->LoadDefinition(u"Souhrn", false, true);
  // Two columns are left over from the load of b above, so the grid was not touched.
  EXPECT_EQ(g->ColCount(), 2);
  EXPECT_EQ(g->LastDefinitionName(), u"Souhrn");
  EXPECT_EQ(g->DefaultDefinitionByIndex(0), nullptr);
}

TEST_F(ShowGridTest, AnAggregateFunctionStoredAsTextLoadsAsANumber) {
  TSGGrid* g = NewGrid();
  TZvShowGridDefinition d;
  d.SetRowCount(1);
  d.SetColCount(1);
  d.SetCellType(0, 0, 3);
  TZvParameters* cell = d.GetCell(0, 0, true);
  // The existing parameter goes first, so the cell holds the value only as text, "4", under that
  // name.
  cell->DeleteByName(u"AggregateFunction");
  cell->NewFromDataType(dtString, u"AggregateFunction")->SetAsString(u"4");
  Shared->User[kPrefix + u"Staré"].reset(static_cast<TZvParameters*>(d.Clone()));
  g->LoadDefinition(u"Staré", false, false);
  EXPECT_EQ(g->Definition()->GetCellAggregateFunction(0, 0), afSum);
  // Reading afSum alone could pass by converting text on each read. Checking the parameter's type
  // proves that loading rewrote it as an integer.
  TZvParameter* loaded = g->Definition()->GetCell(0, 0, false)->ParamByName(u"AggregateFunction");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetDataType(), dtInteger);
}

TEST_F(ShowGridTest, WidthsAreStoredUnscaledAndShownScaled) {
  Screen()->SetPixelsPerInch(192);
  // The destructor restores 96 even when a failed ASSERT leaves the test early, so later tests do
  // not inherit the doubled resolution.
  struct TReset {
    ~TReset() { Screen()->SetPixelsPerInch(96); }
  } reset;
  TSGGrid* g = NewGrid();
  const int shown = CFxDPIScaling::ScaleByFontHeight(75);
  // If scaling left 75 as it is, the checks below would pass without any scaling taking place.
  ASSERT_NE(shown, 75);
  Shared->User[kPrefix + u"Šířky"] = Stored(1, 2, u"x");
  {
    // The width is set through a definition copied from the store, then the stored clone is
    // replaced. The 75 goes in as an unscaled value.
    TZvShowGridDefinition d;
    d.Assign(Shared->User[kPrefix + u"Šířky"].get());
    d.SetColWidths(0, 75);
    Shared->User[kPrefix + u"Šířky"].reset(static_cast<TZvParameters*>(d.Clone()));
  }
  g->LoadDefinition(u"Šířky", false, false);
  EXPECT_EQ(g->GetColWidths(0), shown);
  g->SaveDefinition(u"Šířky", false);
  TZvShowGridDefinition stored;
  stored.Assign(Shared->User[kPrefix + u"Šířky"].get());
  EXPECT_EQ(stored.GetColWidths(0), 75);
  // A second round catches drift: had the save kept the shown width, this load would scale it
  // again.
  g->LoadDefinition(u"Šířky", false, false);
  EXPECT_EQ(g->GetColWidths(0), shown);
}
