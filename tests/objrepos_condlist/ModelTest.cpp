// The condition list's rows: filling from condition links, the stored
// order and visibility, checking through the posted message, filtering by
// the header, moving, hiding, clearing and the use statistics.
#include "CondListFixture.h"

namespace {

struct CondListModel : CondListTest {
  // These are set by FillTree alone, so a test has to call it before it uses them.
  TRecCndLink *A, *B, *H, *U, *F, *C;
  // A with child B, H hidden and used, U hidden and unused, F a fast-search
  // link with child C.
  void FillTree() {
    A = Link(u"A");
    B = Link(u"B", {}, ctString, A);
    H = Link(u"H", {u"Hidden=1"});
    Use(H);
    U = Link(u"U", {u"Hidden=1"});
    F = Link(u"F", {u"FastSearch=1"});
    C = Link(u"C", {}, ctString, F);
    Fill({A, B, H, U, F, C});
  }
};

TEST_F(CondListModel, FillingBuildsTheRowsInDepthFirstOrderWithHiddenUsedRootsFirst) {
  FillTree();
  // H comes first as a used hidden root, and U is dropped because it is hidden and unused. F gets
  // no row of its own, and its child C takes its place as a root without a parent.
  EXPECT_EQ(All(), "H:0,A:1,B:2,C:3");
  TZvCustomConditionListItem* h = list->GetAllItems(0);
  EXPECT_TRUE(h->Checked());
  EXPECT_TRUE(h->AlwaysChecked());
  EXPECT_EQ(h->TextColor(), clRed);
  EXPECT_EQ(list->AllItemByLinkID(u"U"), nullptr);
  EXPECT_EQ(list->AllItemByLinkID(u"C")->Parent(), nullptr);
  EXPECT_EQ(list->AllItemByLinkID(u"B")->Parent(), list->AllItemByLinkID(u"A"));
  EXPECT_EQ(list->AllItemByLinkID(u"B")->Level(), 1);
  // B is missing here because its parent is unchecked; a child is listed once its parent is
  // checked, as the next step shows.
  EXPECT_EQ(Rows(), "H,A,C");
  EXPECT_EQ(list->ItemIndex(), 0);
  Check(u"A");
  EXPECT_EQ(Rows(), "H,A,B,C");
  EXPECT_TRUE(Row(u"A")->HasChildren());
  // Each line holds the four-digit place, V for visible or H for hidden by the user, and the
  // link's ID. B is written too, though it is a child.
  EXPECT_EQ(U8(list->GetItemsVisibilityProperties()), "0000|V|H\r\n0001|V|A\r\n0002|V|B\r\n0003|V|C\r\n");
}

TEST_F(CondListModel, UsedHiddenRootsStandInReverseAndDatasetsAndUnpassedLinksAreDropped) {
  TRecCndLink* h1 = Link(u"H1", {u"Hidden=1"});
  TRecCndLink* a = Link(u"A");
  TRecCndLink* h2 = Link(u"H2", {u"Hidden=1"});
  Use(h1);
  Use(h2);
  TRecCndLink* z = Link(u"Z");
  Use(z);
  Fill({h1, a, h2});
  // Each used hidden root goes in at the very front, so H1 is placed first and H2 then lands
  // before it.
  EXPECT_EQ(All(), "H2:0,H1:1,A:2");
  // Z was used but not passed to the filling, so its use is taken back.
  EXPECT_EQ(z->GetUsedKind(), ckUnknown);

  TRecCndLink* d0 = Link(u"D0", {}, ctString, nullptr, 0);
  TRecCndLink* d0c = Link(u"D0c", {}, ctString, d0, 1);
  TRecCndLink* e1 = Link(u"E1", {}, ctString, nullptr, 1);
  list->SetDatasetIndex(1);
  // D0 belongs to dataset 0 and is dropped, and its child goes with it although its own dataset is
  // the current one. That leaves E1.
  Fill({d0, d0c, e1});
  EXPECT_EQ(All(), "E1:0");
}

TEST_F(CondListModel, StoredTextOrdersKnownRowsAndPutsTheOthersBehind) {
  TRecCndLink* a = Link(u"A");
  TRecCndLink* b = Link(u"B");
  TRecCndLink* c = Link(u"C");
  TRecCndLink* user = Link(u"UserDynSQLCondition");
  Fill({a, b, c, user});
  EXPECT_FALSE(list->IsActualDefinitionModified());
  // The text leaves out B and names ZZZ, for which there is no row. B goes behind the stored rows,
  // ZZZ is ignored, and UserDynSQLCondition stays last, even behind B.
  list->SetItemsVisibilityProperties(u"0000|V|C\r\n0001|H|A\r\n0002|V|UserDynSQLCondition\r\n0003|V|ZZZ\r\n");
  EXPECT_EQ(All(), "C:0,A:1,B:2,UserDynSQLCondition:3");
  EXPECT_TRUE(list->AllItemByLinkID(u"A")->HiddenByUser());
  EXPECT_EQ(Rows(), "C,B,UserDynSQLCondition");
  EXPECT_EQ(U8(list->GetItemsVisibilityProperties()),
            "0000|V|C\r\n0001|H|A\r\n0002|V|B\r\n0003|V|UserDynSQLCondition\r\n");
  EXPECT_TRUE(list->IsActualDefinitionModified());
  // The default text keeps the order of the filling and shows every row as visible, whatever order
  // and hiding are in force now.
  EXPECT_EQ(U8(list->GetDefaultItemsVisibilityProperties()),
            "0000|V|A\r\n0001|V|B\r\n0002|V|C\r\n0003|V|UserDynSQLCondition\r\n");

  // A bad order field refuses the whole text in Czech, naming the line; no
  // row took the lines before it.
  const std::string before = All() + " / " + Rows();
  std::string refusal;
  try {
    list->SetItemsVisibilityProperties(u"0007|H|B\r\n0000|H|C\r\nxx|V|C\r\n");
  } catch (const EConvertError& e) {
    refusal = U8(e.Message());
  }
  EXPECT_EQ(refusal, "Uložené pořadí podmínek omezení je poškozené: řádek 3 (\"xx|V|C\") nezačíná číslem.");
  EXPECT_FALSE(list->AllItemByLinkID(u"B")->HiddenByUser());
  EXPECT_EQ(All() + " / " + Rows(), before);
  EXPECT_EQ(U8(list->GetItemsVisibilityProperties()),
            "0000|V|C\r\n0001|H|A\r\n0002|V|B\r\n0003|V|UserDynSQLCondition\r\n");
}

TEST_F(CondListModel, MovingARowMakesTheDefinitionModified) {
  Fill({Link(u"A"), Link(u"B")});
  EXPECT_FALSE(list->IsActualDefinitionModified());
  // The second argument is a distance, not a target index: row 0 moves down by one.
  list->MoveItem(0, 1);
  EXPECT_EQ(Rows(), "B,A");
  EXPECT_TRUE(list->IsActualDefinitionModified());
}

TEST_F(CondListModel, ACheckGoesThroughThePostedMessageToTheControllerAndTheDispatcher) {
  FillTree();
  const int row = RowIndex(u"A");
  // Toggling selects the row at once but merely posts the change. The check, the controller's call
  // and the notification follow when the pump delivers the message.
  list->ToggleCheck(row, true);
  EXPECT_TRUE(list->Posted.empty());
  EXPECT_EQ(list->ItemIndex(), row);
  ZvPump();
  ASSERT_EQ(list->Posted.size(), 1u);
  EXPECT_EQ(list->Posted[0], std::make_pair(row, 1));
  EXPECT_EQ(Calls(u"SetDefaultLinkData A"), 1u);
  std::vector<TMessage> notes;
  // The listener hears other messages too, so the notifications are picked out before they are
  // counted.
  for (const TMessage& m : listener.Heard)
    if (m.Msg == ZvMsgDynSqlConditionListNotify) notes.push_back(m);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].WParam, 1u);
  // The message carries the interface pointer, so the link is cast to that interface first and
  // both sides compare as the same type.
  EXPECT_EQ(ZvCndListMessageLink(notes[0]), static_cast<IZvConditionLink*>(A));
  EXPECT_TRUE(list->IsAnyChecked());

  Check(u"B");
  EXPECT_TRUE(Row(u"B")->Checked());
  // Unchecking a parent unchecks its children and takes them off the visible rows, so B is looked
  // up among all items here. Each of the two links is cleared once.
  Check(u"A", false);
  EXPECT_FALSE(list->AllItemByLinkID(u"B")->Checked());
  EXPECT_EQ(Rows(), "H,A,C");
  EXPECT_EQ(A->Clears, 1);
  EXPECT_EQ(B->Clears, 1);

  // H is always checked, so the request to uncheck it has no effect.
  Check(u"H", false);
  EXPECT_TRUE(Row(u"H")->Checked());
}

TEST_F(CondListModel, AReadOnlyListAndAStaleRowChangeNothing) {
  FillTree();
  list->SetReadOnly(true);
  Check(u"A");
  EXPECT_FALSE(Row(u"A")->Checked());
  EXPECT_EQ(Calls(u"SetDefaultLinkData A"), 0u);
  list->SetReadOnly(false);

  // The posted message names the row by index, here 2. The list is filled anew before the message
  // arrives and then holds a single row, so the late message must not check it.
  list->ToggleCheck(RowIndex(u"C"), true);
  Fill({Link(u"X")});
  ZvPump();
  EXPECT_FALSE(list->GetItems(0)->Checked());
  EXPECT_TRUE(controller->Calls.empty() || Calls(u"SetDefaultLinkData X") == 0u);
}

TEST_F(CondListModel, CheckingWithoutADynamicSQLIsRefused) {
  TRecCndLink* a = Link(u"A");
  // The statement is taken away before the filling, which then has to raise its error. The link
  // list is built by hand so that the failing call can run inside the function that catches the
  // message.
  list->SetDynamicSQL(nullptr);
  IRef<IZvConditionLinkList> l = TZvConditionLinkList::New();
  l->Add(IRef<IZvConditionLink>(a));
  EXPECT_EQ(Message([&] { list->InitializeFromLinkList(l); }), U8(SZvCndListNoDynamicSQL));
}

TEST_F(CondListModel, ADamagedUseCountIsNoUse) {
  auto* header = new TCndHeader(form.get());
  list->SetConnectedConditionListHeader(header);
  Fill({Link(u"Cena"), Link(u"Nabídka"), Link(u"Sleva")});
  // "x" and the empty value are not numbers and count as 0, so of the three rows just the one with
  // the count 2 is often used.
  list->FillCndStatisticTable(u"Cena=x\r\nNabídka=2\r\nSleva=\r\n");
  header->Filter = fvOffen;
  // The rows are listed whole, no error.
  EXPECT_EQ(Message([&] { list->ConditionFilterChanged(header); }), "(nothing raised)");
  EXPECT_EQ(Rows(), "Nabídka");
  EXPECT_EQ(list->GetUseCount(u"Cena"), 0);
  EXPECT_EQ(list->GetUseCount(u"Nabídka"), 2);
}

TEST_F(CondListModel, TheHeaderFiltersTheRows) {
  auto* header = new TCndHeader(form.get());
  list->SetConnectedConditionListHeader(header);
  TRecCndLink* abel = Link(u"Ábel");
  TRecCndLink* cena = Link(u"Cena");
  TRecCndLink* nab = Link(u"Nabídka");
  TRecCndLink* hid = Link(u"Skrytá");
  Fill({abel, cena, nab, hid});

  // While nothing is checked, the filter for used conditions lists every row. Further down, with
  // Ábel checked, the same filter lists that row alone.
  header->Filter = fvUsed;
  list->ConditionFilterChanged(header);
  EXPECT_EQ(Rows(), "Ábel,Cena,Nabídka,Skrytá");

  header->Filter = fvAll;
  // The search ignores surrounding blanks, case and accents and matches anywhere in the caption:
  // "ab" is found at the start of Ábel and inside Nabídka.
  for (const char16_t* search : {u" ab  ", u"ab"}) {
    header->Search = search;
    list->ConditionFilterChanged(header);
    EXPECT_EQ(Rows(), "Ábel,Nabídka") << U8(search);
  }
  Check(u"Ábel");
  header->Search = u"cena";
  list->ConditionFilterChanged(header);
  // Ábel does not match "cena" but stays listed because it is checked.
  EXPECT_EQ(Rows(), "Ábel,Cena");
  header->Search = u"";
  list->ConditionFilterChanged(header);
  header->Filter = fvUsed;
  list->ConditionFilterChanged(header);
  EXPECT_EQ(Rows(), "Ábel");

  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  list->SetItemIndex(RowIndex(u"Skrytá"));
  list->ToggleHiddenByUser();
  EXPECT_EQ(Rows(), "Ábel,Cena,Nabídka");
  header->Filter = fvHidden;
  list->ConditionFilterChanged(header);
  EXPECT_EQ(Rows(), "Skrytá");

  list->FillCndStatisticTable(u"Cena=3\r\nNabídka=0\r\n");
  EXPECT_TRUE(header->Offen);
  header->Filter = fvOffen;
  list->ConditionFilterChanged(header);
  // Cena is listed for its count of 3 and Ábel, which has no count, for its check. A count of 0
  // does not list Nabídka.
  EXPECT_EQ(Rows(), "Ábel,Cena");
  EXPECT_EQ(list->GetUseCount(u"Cena"), 3);
  // Use counts are looked up by the exact ID, with case, unlike the search.
  EXPECT_EQ(list->GetUseCount(u"cena"), 0);
  list->FillCndStatisticTable(u"");
  EXPECT_FALSE(header->Offen);
  EXPECT_EQ(list->GetUseCount(u"Cena"), 0);

  // A fast-search link's row, made by other code, never shows under a header.
  TRecCndLink* fast = Link(u"Rychlé", {u"FastSearch=1"});
  // The row is added directly, since the filling would give a fast-search link no row.
  static_cast<TZvConditionListItem*>(list->AddItem())->SetLink(IRef<IZvConditionLink>(fast));
  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  EXPECT_EQ(Rows(), "Ábel,Cena,Nabídka");

  // The list has to forget the header when it is destroyed, or the refresh below would use a dead
  // pointer. Without a header the fast-search row appears, while the row hidden by the user stays
  // hidden.
  delete header;
  EXPECT_EQ(list->ConnectedConditionListHeader(), nullptr);
  list->RefreshItemsList();
  EXPECT_EQ(Rows(), "Ábel,Cena,Nabídka,Rychlé");
}

TEST_F(CondListModel, MovingKeepsSubtreesTogetherAndTheLastPlaceReachable) {
  Fill({Link(u"A"), Link(u"B"), Link(u"C")});
  int changed = 0;
  list->OnLinkChanged = TZvNotifyEvent([&changed](TObject*) { ++changed; });
  // Moves B behind C into the last place. The selection goes with it and the change is reported
  // once. The next two calls would leave the list at its end and its start, so they change
  // nothing.
  list->MoveItem(1, 1);
  EXPECT_EQ(Rows(), "A,C,B");
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_EQ(changed, 1);
  list->MoveItem(2, 1);
  EXPECT_EQ(Rows(), "A,C,B");
  list->MoveItem(0, -1);
  EXPECT_EQ(Rows(), "A,C,B");

  TRecCndLink* p = Link(u"P");
  TRecCndLink* p1 = Link(u"P1", {}, ctString, p);
  TRecCndLink* q = Link(u"Q");
  TRecCndLink* q1 = Link(u"Q1", {}, ctString, q);
  TRecCndLink* r = Link(u"R");
  Fill({p, p1, q, q1, r});
  // Both parents are checked so that their children are listed too and the visible order can be
  // compared with the full one.
  Check(u"P");
  Check(u"Q");
  // One step carries P and P1 past the whole of Q's subtree; a move by a single row would put P
  // between Q and Q1.
  list->MoveItem(RowIndex(u"P"), 1);
  EXPECT_EQ(All(), "Q:0,Q1:1,P:2,P1:3,R:4");
  EXPECT_EQ(Rows(), "Q,Q1,P,P1,R");
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"P"));
}

TEST_F(CondListModel, AChildMovesOnlyAmongItsSiblings) {
  TRecCndLink* a = Link(u"A");
  TRecCndLink* a1 = Link(u"A1", {}, ctString, a);
  TRecCndLink* a2 = Link(u"A2", {}, ctString, a);
  Fill({a, a1, a2, Link(u"B")});
  Check(u"A");
  list->SetItemIndex(RowIndex(u"A2"));
  // The next row is B, a root and no sibling of A2, so the move is refused. A1 has a sibling below
  // it and can change places with it.
  list->MoveItem(RowIndex(u"A2"), 1);
  EXPECT_EQ(Rows(), "A,A1,A2,B");
  list->MoveItem(RowIndex(u"A1"), 1);
  EXPECT_EQ(Rows(), "A,A2,A1,B");
}

TEST_F(CondListModel, HidingAndClearing) {
  TRecCndLink* h = Link(u"H", {u"Hidden=1"}, ctDynUserSQL);
  Use(h);
  // Rows without a frame: no frame's save tells of a change here.
  Fill({h, Link(u"A", {}, ctDynUserSQL), Link(u"B", {}, ctDynUserSQL)});
  std::vector<TObject*> senders;
  list->OnLinkChanged = TZvNotifyEvent([&senders](TObject* S) { senders.push_back(S); });
  Check(u"A");
  list->SetItemIndex(RowIndex(u"A"));
  // A is checked, so the request to hide it is ignored and nothing is reported. B is unchecked, so
  // the same call below hides it and reports once, with the list as sender.
  list->ToggleHiddenByUser();
  EXPECT_FALSE(Row(u"A")->HiddenByUser());
  EXPECT_TRUE(senders.empty());
  list->SetItemIndex(RowIndex(u"B"));
  list->ToggleHiddenByUser();
  EXPECT_EQ(Rows(), "H,A");
  EXPECT_EQ(senders, std::vector<TObject*>{list});

  list->DoClearConditions();
  EXPECT_FALSE(Row(u"A")->Checked());
  EXPECT_TRUE(Row(u"H")->Checked());
  EXPECT_EQ(statement->Clears, 1);
}

TEST_F(CondListModel, CaptionsAndDescriptionsThatFailReadAsTheirPlaceholders) {
  Fill({Link(u"A")});
  // An item whose virtual getters all throw. The public calls have to catch that: the two texts
  // fall back to their placeholders, and a failing frame class reads as having no frame.
  struct TFailing : TZvCustomConditionListItem {
    using TZvCustomConditionListItem::TZvCustomConditionListItem;
    UnicodeString DoGetCaption() override { throw Exception(u"x"); }
    UnicodeString DoGetDescription() override { throw Exception(u"y"); }
    TZvConditionListFrameClass DoGetFrameClass() override { throw Exception(u"z"); }
    void WriteDataToFrame() override {}
    void ReadDataFromFrame() override {}
  } failing(list);
  EXPECT_EQ(failing.Caption(), SZvCndListNoCaption);
  EXPECT_EQ(failing.Description(), SZvCndListNoDescription);
  EXPECT_FALSE(failing.HasFrame());
  EXPECT_NE(U8(list->AllItemsText(u"Seznam")).find("ALLItems:"), std::string::npos);
}

}  // namespace
namespace {

// "Vyčistit" unchecks every condition, also one the header does not list
// at the moment; one always checked stays.
TEST_F(CondListModel, ClearingUnchecksWhatTheHeaderDoesNotList) {
  auto* header = new TCndHeader(form.get());
  list->SetConnectedConditionListHeader(header);
  TRecCndLink* a = Link(u"Ábel");
  TRecCndLink* c = Link(u"Cena");
  TRecCndLink* h = Link(u"H", {u"Hidden=1"}, ctDynUserSQL);
  Use(h);
  Fill({a, c, Link(u"Skrytá"), h});
  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  Check(u"Ábel");
  Check(u"Cena");
  list->SetItemIndex(RowIndex(u"Skrytá"));
  list->ToggleHiddenByUser();
  header->Filter = fvHidden;
  // The list now shows just the hidden row, so the two checked rows are out of view when the
  // clearing runs.
  list->ConditionFilterChanged(header);
  ASSERT_EQ(Rows(), "Skrytá");
  list->DoClearConditions();
  // The header goes back to the full list because the checks are read from the visible rows.
  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  EXPECT_FALSE(Row(u"Ábel")->Checked());
  EXPECT_FALSE(Row(u"Cena")->Checked());
  EXPECT_TRUE(Row(u"H")->Checked());
  EXPECT_EQ(a->Clears, 1);
  EXPECT_EQ(c->Clears, 1);
}

// The simple view sums up every checked condition, whatever the hidden
// header lists; leaving it lists by the header again.
TEST_F(CondListModel, TheSimpleViewListsEveryCheckedCondition) {
  auto* header = new TCndHeader(form.get());
  list->SetConnectedConditionListHeader(header);
  Fill({Link(u"Ábel"), Link(u"Cena"), Link(u"Skrytá")});
  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  Check(u"Ábel");
  list->SetItemIndex(RowIndex(u"Skrytá"));
  list->ToggleHiddenByUser();
  for (const auto filter : {fvHidden, fvAll, fvOffen}) {
    header->Filter = filter;
    // The search is one that Ábel does not match, and the filter changes on every pass, so the
    // simple view has to find the checked row without the header's help.
    header->Search = u"cena";
    list->ConditionFilterChanged(header);
    list->SetSimpleViewRegime(true);
    EXPECT_EQ(Rows(), "Ábel") << int(filter);
    // Leaving the simple view on every pass makes the next one enter it anew under another filter.
    list->SetSimpleViewRegime(false);
  }
  header->Filter = fvAll;
  list->ConditionFilterChanged(header);
  // The search for "cena" is still set: Cena matches it and Ábel is kept by its check. The search
  // has to be emptied below before the hidden row can be listed, as that one does not match.
  EXPECT_EQ(Rows(), "Ábel,Cena");
  header->Filter = fvHidden;
  header->Search = u"";
  list->ConditionFilterChanged(header);
  EXPECT_EQ(Rows(), "Skrytá");
}

}  // namespace
