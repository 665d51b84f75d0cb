// The framework grid's columns, their extenders, the collection and the
// data link.
#include "ZvDBGridFixture.h"

namespace {

TEST_F(ZvDBGridTest, ColumnIdentifiers) {
  TZvDBGrid* g = NewGrid();
  TZvDBGridColumns* cols = g->ZvColumns();
  // Items returns the framework's column type, which has the extender and the identifier; hence
  // the detour through the index of the column just added.
  auto* byCaption = cols->Items(cols->Add()->Index());
  byCaption->Title()->SetCaption(u"A=B");
  // With no field name and no active extender the identifier comes from the caption: a caret goes
  // in front and the equals sign turns into a caret as well.
  EXPECT_EQ(byCaption->GetIdentificator(), u"^A^B");
  auto* byField = cols->Items(cols->Add()->Index());
  byField->SetFieldName(u"Name");
  auto* twin = cols->Items(cols->Add()->Index());
  twin->SetFieldName(u"Name");
  EXPECT_EQ(cols->GetColumnByIdentificator(u"Name"), byField) << "the lower index";
  EXPECT_EQ(cols->GetColumnByIdentificator(u"name"), nullptr) << "case matters";
  EXPECT_TRUE(byField->IsSystem()) << "a plain column is a system column";
  EXPECT_EQ(byField->CookFieldName(), u"Name");

  // Activating the extender makes a user column: no field name, its own ID.
  TZvColExtender* ext = byField->ColExtender();
  // The extender accepts its ID and field name while inactive. The column starts to answer with
  // them once Active is set, which also empties the column's own field name.
  ext->SetColumnID(u"COL1");
  ext->SetFieldName(u"Amount");
  ext->SetActive(true);
  EXPECT_EQ(byField->FieldName(), u"");
  EXPECT_TRUE(ext->GetIsDesign());
  EXPECT_EQ(byField->GetIdentificator(), u"COL1");
  EXPECT_EQ(byField->CookFieldName(), u"Amount");
  EXPECT_FALSE(byField->IsSystem()) << "follows the extender";
  ext->SetIsSystem(true);
  EXPECT_TRUE(byField->IsSystem());
  // The column reaches its grid through the connector, not counted.
  EXPECT_EQ(byField->GetGrid()->GetInstance(), g);
  IZvGridColumn* asGrid = byField;
  // References to a column are not counted, so an interface pointer does not keep it alive; the
  // column lives as long as its collection holds it.
  EXPECT_EQ(asGrid->_AddRef(), -1);
  void* p = nullptr;
  // Nothing has to release p afterwards, since _AddRef counts nothing. The request for the grid's
  // interface is refused: a column leads to its grid through GetGrid, not through QueryInterface.
  EXPECT_EQ(byField->QueryInterface(IZvGridColumn::IID, &p), S_OK);
  EXPECT_EQ(byField->QueryInterface(IZvGrid::IID, &p), static_cast<HRESULT>(0x80004002));
}

TEST_F(ZvDBGridTest, ADesignedExtenderGetsAPackedColumnID) {
  TZvDBGrid* g = NewGrid();
  Design(g, true);
  TZvColumn* c = g->ZvColumns()->Items(g->ZvColumns()->Add()->Index());
  // The ID is still empty here, so activating the extender in design state has to produce one by
  // itself.
  c->ColExtender()->SetActive(true);
  EXPECT_EQ(c->ColExtender()->GetColumnID().size(), 26u);
  Design(g, false);
}

TEST_F(ZvDBGridTest, AssigningColumnsAndExtenders) {
  TZvDBGrid* g = NewGrid();
  TZvDBGridColumns* cols = g->ZvColumns();
  TZvColumn* dest = cols->Items(cols->Add()->Index());
  dest->ColExtender()->SetExpression(u"kept");
  // A platform column brings only the platform's properties.
  TDBGridColumns plainCols(nullptr, &TColumn::NewItem);
  TColumn* plain = plainCols.Add();
  // This column belongs to a collection without a grid and has no extender, so Assign can carry
  // over the field name but leaves the destination's expression alone.
  plain->SetFieldName(u"ID");
  dest->Assign(plain);
  EXPECT_EQ(dest->FieldName(), u"ID");
  EXPECT_EQ(dest->ColExtender()->GetExpression(), u"kept");

  // An active destination ignores the source's ActiveOnSystem, an inactive
  // one takes it; an active source clears the destination's field name.
  TZvColumn* src = cols->Items(cols->Add()->Index());
  // The order matters: ActiveOnSystem can be set only while the extender is inactive. Setting it
  // first and activating afterwards gives a source with both flags on, as the assignments below
  // need.
  src->ColExtender()->SetActiveOnSystem(true);
  EXPECT_TRUE(src->ColExtender()->ActiveOnSystem());
  src->ColExtender()->SetActive(true);
  src->ColExtender()->SetActiveOnSystem(false);
  EXPECT_TRUE(src->ColExtender()->ActiveOnSystem()) << "no change while active";
  TZvColumn* active = cols->Items(cols->Add()->Index());
  active->ColExtender()->SetActive(true);
  active->Assign(src);
  EXPECT_FALSE(active->ColExtender()->ActiveOnSystem());
  // The destination was inactive and had the field name "ID" from the plain column. Copying Active
  // switches it on and clears that name, and from then on ActiveOnSystem is refused.
  dest->Assign(src);
  EXPECT_EQ(dest->FieldName(), u"");
  EXPECT_FALSE(dest->ColExtender()->ActiveOnSystem()) << "Active comes first, so the destination ignores it too";
  EXPECT_TRUE(dest->ColExtender()->GetActive());
}

TEST_F(ZvDBGridTest, AnExtenderStreamRoundTripKeepsEveryProperty) {
  TZvDBGrid* g = NewGrid();
  TZvColumn* c = g->ZvColumns()->Items(g->ZvColumns()->Add()->Index());
  c->SetHint(u"tip");
  TZvColExtender* e = c->ColExtender();
  // Properties of one kind get different values, such as 11 to 15 for the five colours, so a
  // property stored or read under a neighbour's name is noticed. A new streamed property needs a
  // setter here and a check below.
  e->SetActive(true);
  e->SetIsSystem(true);
  e->SetColumnID(u"ID26");
  e->SetColumnType(udtExpression);
  e->SetDisplayType(uddtRol);
  e->SetFieldName(u"F");
  e->SetExpression(u"A+B");
  e->SetDisplayLinkedField(u"Name");
  e->SetConditionalFormat(true);
  e->SetCondition(u"A>1");
  e->SetIsCondForeColor(true);
  e->SetCondForeColor(11);
  e->SetIsCondBackColor(true);
  e->SetCondBackColor(12);
  e->SetExpressionBackColor(u"C");
  e->SetBackFillRectangle(true);
  e->SetCondBold(true);
  e->SetCondItalic(true);
  e->SetIsForeColor(true);
  e->SetForeColor(13);
  e->SetIsBackColor(true);
  e->SetBackColor(14);
  e->SetBold(true);
  e->SetItalic(true);
  e->SetDisplayMask(u"0.00");
  e->SetDisplayPercent(true);
  e->SetIsOver100Color(true);
  e->SetOver100Color(15);
  e->SetBusinessObjectCLSID(u"CLS");
  TMemoryStream s;
  g->Columns()->SaveToStream(s);
  // Saving leaves the position at the end of the data; loading reads from the current position, so
  // it must go back to the start.
  s.SetPosition(0);
  TZvDBGrid* other = NewGrid();
  other->Columns()->LoadFromStream(s);
  // Fatal on failure, because the next step takes column 0 without a further check.
  ASSERT_EQ(other->Columns()->Count(), 1);
  TZvColumn* r = other->ZvColumns()->Items(0);
  EXPECT_EQ(r->Hint(), u"tip");
  // The values are read through the interface, so its getters are tested along with the streaming.
  IZvGridColumn* a = c;
  IZvGridColumn* b = r;
  EXPECT_EQ(b->GetColExtActive(), a->GetColExtActive());
  EXPECT_EQ(b->GetColExtIsSystem(), true);
  EXPECT_EQ(b->GetColExtIsDesign(), a->GetColExtIsDesign());
  EXPECT_EQ(b->GetIdentificator(), u"ID26");
  EXPECT_EQ(b->GetColExtColumnType(), udtExpression);
  EXPECT_EQ(b->GetColExtDisplayType(), uddtRol);
  EXPECT_EQ(b->GetColExtFieldName(), u"F");
  EXPECT_EQ(b->GetColExtExpression(), u"A+B");
  EXPECT_EQ(b->GetColExtDisplayLinkedField(), u"Name");
  // For an expression column the expression "A+B" takes the place of the field name "F", and the
  // linked display field follows after a dot.
  EXPECT_EQ(b->CookFieldName(), u"A+B.Name");
  EXPECT_TRUE(b->GetColExtConditionalFormat());
  EXPECT_EQ(b->GetColExtCondition(), u"A>1");
  EXPECT_TRUE(b->GetColExtIsCondForeColor());
  EXPECT_EQ(b->GetColExtCondForeColor(), 11);
  EXPECT_TRUE(b->GetColExtIsCondBackColor());
  EXPECT_EQ(b->GetColExtCondBackColor(), 12);
  EXPECT_EQ(b->GetColExtExpressionBackColor(), u"C");
  EXPECT_TRUE(b->GetColExtBackFillRectangle());
  EXPECT_TRUE(b->GetColExtCondBold());
  EXPECT_TRUE(b->GetColExtCondItalic());
  EXPECT_TRUE(b->GetColExtIsForeColor());
  EXPECT_EQ(b->GetColExtForeColor(), 13);
  EXPECT_TRUE(b->GetColExtIsBackColor());
  EXPECT_EQ(b->GetColExtBackColor(), 14);
  EXPECT_TRUE(b->GetColExtBold());
  EXPECT_TRUE(b->GetColExtItalic());
  EXPECT_EQ(b->GetColExtDisplayMask(), u"0.00");
  EXPECT_TRUE(b->GetColExtDisplayPercent());
  EXPECT_TRUE(b->GetColExtIsOver100Color());
  EXPECT_EQ(b->GetColExtOver100Color(), 15);
  EXPECT_EQ(b->GetColExtBusinessObjectCLSID(), u"CLS");
}

TEST_F(ZvDBGridTest, ARefreshDroppingMarkedRowsReportsNoSelectionChange) {
  TZvDBGrid* g = NewGrid(5);
  g->SetMultiSelect(true);
  int reports = 0;
  g->AfterSelectionChanged = [&](TObject*, TStrings*) { ++reports; };
  // Three separate markings outside any bracket give three reports, the base from which the
  // deletions are judged.
  for (int row : {1, 2, 4}) {
    fTable->RecNoTo(row);
    g->SelectedRows()->SetCurrentRowSelected(true);
  }
  EXPECT_EQ(reports, 3);
  fTable->RecNoTo(1);
  fTable->Delete();
  // After the first deletion the former row 2 is record 1, so both deleted records were marked and
  // only the former row 4 stays selected.
  fTable->RecNoTo(1);
  fTable->Delete();
  EXPECT_EQ(g->SelectedRows()->Count(), 1) << "the two vanished rows are dropped";
  EXPECT_EQ(reports, 3);
  // The count alone would also hold if the handler had been removed for good, so its presence is
  // checked separately.
  EXPECT_TRUE(static_cast<bool>(g->AfterSelectionChanged)) << "the handler is back";
}

TEST_F(ZvDBGridTest, ChangesInsideABracketAreReportedOnce) {
  TZvDBGrid* g = NewGrid(6);
  g->SetMultiSelect(true);
  int reports = 0;
  g->AfterSelectionChanged = [&](TObject* S, TStrings*) {
    EXPECT_EQ(S, g);
    ++reports;
  };
  g->BeginSelectedRowsChange();
  // Brackets nest. The first End below only returns to the outer level and stays silent; the
  // second closes it and sends one report for all five rows.
  g->BeginSelectedRowsChange();
  for (int row = 1; row <= 5; ++row) {
    fTable->RecNoTo(row);
    g->SelectedRows()->SetCurrentRowSelected(true);
  }
  g->EndSelectedRowsChange();
  EXPECT_EQ(reports, 0);
  g->EndSelectedRowsChange();
  EXPECT_EQ(reports, 1);
  // An End without a matching Begin is a programming error and raises an assertion instead of
  // taking the depth below zero.
  EXPECT_THROW(g->EndSelectedRowsChange(), EAssertionFailed);
}

TEST_F(ZvDBGridTest, TheLinkMovesTheFocusOnlyWhileModified) {
  TZvDBGrid* g = NewGrid();
  g->ZvColumns()->Add()->SetFieldName(u"ID");
  g->ZvColumns()->Add()->SetFieldName(u"Name");
  TDBGridOptions o = g->Options();
  o.Exclude(dgRowSelect);
  g->SetOptions(o);
  g->SetFocus();
  ZvPump();
  const int before = g->SelectedIndex();
  TField* name = fTable->FieldByName(u"Name");
  // The field is passed by address because the link answers through it: it sets the pointer to
  // null when it has moved the focus and leaves it alone otherwise.
  g->DataLink()->FocusControl(&name);
  EXPECT_EQ(g->SelectedIndex(), before);
  EXPECT_NE(name, nullptr) << "the request stays unanswered";
  fTable->Edit();
  // The link must be told of the modification; this call is what makes it respond to the same
  // request that it ignored before.
  g->DataLink()->Modified();
  g->DataLink()->FocusControl(&name);
  EXPECT_EQ(g->SelectedIndex(), 1);
  EXPECT_EQ(name, nullptr) << "answered";
  // The edit is abandoned and the link reset, so neither the record nor the link stays in a
  // modified state at the end.
  fTable->Cancel();
  g->DataLink()->Reset();
}

}  // namespace
