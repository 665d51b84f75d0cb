// The frames of the condition list: the base frame's option boxes, layout,
// saving and deferred release, the special-frame registry, the list's
// active frame, the dispatcher's messages and the value querying.
#include "CondListFixture.h"

#include "uZvButton.h"

namespace {

// Frames are made with the list as their owner, so the tests need not free them. Coordinates reads
// the recorded position of a named component as "left,top", which can differ from where the
// control stands now.
struct CondListFrames : CondListTest {
  TZvBaseDynFrame* NewFrame(TZvConditionListFrameClass AClass = ZvClassInfo<TZvBaseDynFrame>()) {
    return static_cast<TZvBaseDynFrame*>(TZvConditionListFrame::New(AClass, list));
  }
  std::string Coordinates(TZvConditionListFrame* AFrame, const UnicodeString& AName) {
    return U8(AFrame->OriginalCoordinates()->Values(AName));
  }
};

TEST_F(CondListFrames, TheOptionBoxesFormOneRowInTheirOrder) {
  // A text condition offers negation and exclude-if-empty.
  TRecCndLink* text = Link(u"T");
  TZvBaseDynFrame* frame = NewFrame();
  frame->LoadDataFromLink(IRef<IZvConditionLink>(text));
  ASSERT_NE(frame->chkNegation, nullptr);
  ASSERT_NE(frame->chkExcludeIfEmpty, nullptr);
  EXPECT_EQ(frame->chkWithNull, nullptr);
  EXPECT_EQ(frame->chkQuerry, nullptr);
  TZvCheckBox* neg = frame->chkNegation;
  EXPECT_EQ(neg->Caption(), u"Inverze výběru");
  EXPECT_EQ(neg->Font().Name(), u"MS Shell Dlg 2");
  EXPECT_EQ(neg->Parent(), frame->pnAll);
  EXPECT_EQ(neg->Height(), 20);
  // The box is 30 wider than its caption. With a caption of width w the next box starts at 20 + (w
  // + 30) + 10 = w + 60, which the checks on chkExcludeIfEmpty rely on.
  EXPECT_EQ(neg->Width(), CndListCaptionWidth(u"Inverze výběru") + 30);
  EXPECT_TRUE(neg->Visible());
  EXPECT_EQ(std::make_pair(neg->Left(), neg->Top()), std::make_pair(20, 5));
  EXPECT_EQ(frame->chkExcludeIfEmpty->Caption(), u"Nepoužít nevyplněné");
  EXPECT_EQ(frame->chkExcludeIfEmpty->Left(), 20 + neg->Width() + 10);
  EXPECT_EQ(frame->chkExcludeIfEmpty->Top(), 5);
  EXPECT_TRUE(frame->chkExcludeIfEmpty->ShowHint());
  // A frame without option boxes is 36 high; the row adds its height of 20. Two boxes add it once,
  // since they stand side by side.
  EXPECT_EQ(frame->FrameHeight(), 56);
  EXPECT_EQ(frame->LastTop(), 25);
  // LastLeft is where a further box would start: the right edge of the last one plus the gap of
  // 10.
  EXPECT_EQ(frame->LastLeft(), frame->chkExcludeIfEmpty->Left() + frame->chkExcludeIfEmpty->Width() + 10);
  EXPECT_EQ(Coordinates(frame, u"chkNegation"), "20,5");

  // With querying on and a with-null kind, all four stand in their order.
  list->SetSupportsValueQuerrying(true);
  TRecCndLink* all = Link(u"W", {}, ctString, nullptr, 0, 0, true);
  TZvBaseDynFrame* four = NewFrame();
  four->LoadDataFromLink(IRef<IZvConditionLink>(all));
  ASSERT_TRUE(four->chkWithNull && four->chkQuerry);
  EXPECT_EQ(four->chkWithNull->Caption(), u"Rozšířit o nevyplněné");
  EXPECT_EQ(four->chkQuerry->Caption(), u"Dotázat se na hodnotu");
  EXPECT_LT(four->chkNegation->Left(), four->chkWithNull->Left());
  EXPECT_LT(four->chkWithNull->Left(), four->chkQuerry->Left());
  // Exclude-if-empty closes the row, so the with-null and query boxes come in between it and the
  // negation.
  EXPECT_LT(four->chkQuerry->Left(), four->chkExcludeIfEmpty->Left());
}

TEST_F(CondListFrames, ALinkWithoutOptionsHasNoOptionRow) {
  TRecCndLink* special = FrameLink(u"S");
  TZvBaseDynFrame* frame = NewFrame();
  frame->LoadDataFromLink(IRef<IZvConditionLink>(special));
  EXPECT_FALSE(frame->chkNegation || frame->chkWithNull || frame->chkQuerry || frame->chkExcludeIfEmpty);
  EXPECT_EQ(frame->FrameHeight(), 36);
  EXPECT_EQ(frame->LastTop(), 25);
  // No box has moved the position on, so it still is the starting left of 20.
  EXPECT_EQ(frame->LastLeft(), 20);

  // The height is computed once: a link with options later keeps it.
  frame->LoadDataFromLink(IRef<IZvConditionLink>(Link(u"T")));
  EXPECT_NE(frame->chkNegation, nullptr);
  EXPECT_EQ(frame->FrameHeight(), 36);
}

// An entry that is empty or absent must give the same unchecked box as "0". The second half loads
// one frame twice and separates what is fixed by the first load from what follows the link and the
// frame.
TEST_F(CondListFrames, OnlyOneChecksTheNegationAndLoadingTwiceMakesNoSecondBox) {
  struct Case {
    const char16_t* Stored;  // nil: no entry
    bool Checked;
  };
  for (const Case& c : {Case{u"0", false}, Case{u"", false}, Case{nullptr, false}, Case{u"1", true}}) {
    TRecCndLink* link = Link(u"N");
    // For the null case no entry is created, which differs from storing an empty string.
    if (c.Stored) Bag(link, u"{ISNEGATION}", c.Stored);
    TZvBaseDynFrame* frame = NewFrame();
    frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
    EXPECT_EQ(frame->chkNegation->Checked(), c.Checked) << (c.Stored ? U8(c.Stored) : "missing");
  }

  auto* frame = static_cast<TRecCndFrame*>(NewFrame(ZvClassInfo<TRecCndFrame>()));
  TRecCndLink* link = Link(u"T");
  frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
  // Taken after the first load, so it already includes the option boxes; the second load must not
  // raise it.
  const int components = frame->ComponentCount();
  EXPECT_EQ(Coordinates(frame, u"chkNegation"), "20,26");
  frame->NegTop = 40;
  BagBoolean(link, u"{EXCLUDEIFEMPTY}", true);
  frame->LoadDataFromLink(IRef<IZvConditionLink>(link));
  EXPECT_EQ(frame->ComponentCount(), components);
  // The recorded coordinates keep the first position, 20,26, although the box itself moves to the
  // new top of 40.
  EXPECT_EQ(Coordinates(frame, u"chkNegation"), "20,26");
  EXPECT_EQ(frame->chkNegation->Top(), 40);
  EXPECT_TRUE(frame->chkExcludeIfEmpty->Checked());
  EXPECT_EQ(Coordinates(frame, u"edValue"), "20,0");
}

// A box that exists is written even when unchecked, and an option without a box is left alone. The
// first link shows the writing, the second that foreign entries survive.
TEST_F(CondListFrames, SavingWritesTheBoxesAndLeavesTheOtherEntries) {
  TRecCndLink* text = Link(u"T");
  TZvBaseDynFrame* frame = NewFrame();
  frame->LoadDataFromLink(IRef<IZvConditionLink>(text));
  frame->chkNegation->SetChecked(true);
  frame->SaveDataToLink(IRef<IZvConditionLink>(text));
  TZvParameter* bag = text->GetValueBag();
  // The default "?" is neither of the stored values, so an absent entry cannot pass for a written
  // one.
  EXPECT_EQ(bag->ParamAsString(u"{ISNEGATION}", u"?"), u"1");
  // The default is true here, so the check holds only if the save really stored false.
  EXPECT_FALSE(bag->ParamAsBoolean(u"{EXCLUDEIFEMPTY}", true));
  EXPECT_FALSE(bag->ParamExist(u"{WITHNULL}"));

  TRecCndLink* special = FrameLink(u"S");
  Bag(special, u"{ISNEGATION}", u"1");
  Bag(special, u"{WITHNULL}", u"0");
  BagBoolean(special, u"{QUERRYVALUES}", true);
  TZvBaseDynFrame* bare = NewFrame();
  bare->LoadDataFromLink(IRef<IZvConditionLink>(special));
  // Read after the load, so the comparison covers the save alone.
  const UnicodeString before = special->GetValueBag()->GetText();
  bare->SaveDataToLink(IRef<IZvConditionLink>(special));
  EXPECT_EQ(special->GetValueBag()->GetText(), before);
}

// The assertion is expected to surface as an exception naming its unit. Only these two parts of
// the text are searched, so the rest of the message may change.
TEST_F(CondListFrames, NegationWithoutALinkIsAnAssertionOfItsUnit) {
  TZvBaseDynFrame* frame = NewFrame();
  const std::string raised = Message([&] { frame->LoadDataFromLink(nullptr); });
  EXPECT_NE(raised.find("Assertion failure"), std::string::npos) << raised;
  EXPECT_NE(raised.find("rDynBase"), std::string::npos) << raised;
}

TEST_F(CondListFrames, TheButtonFrameStartsItsOptionsBelowTheButton) {
  auto* frame = static_cast<TZvDynButtonFrame*>(NewFrame(ZvClassInfo<TZvDynButtonFrame>()));
  TZvButton* button = frame->Button();
  EXPECT_EQ(button->Caption(), u"...");
  // The button is 21 by 21 at (5, 0), so its bottom is at 21. The options start 5 below that, at
  // 26, and line up with its left edge of 5.
  EXPECT_EQ(button->BoundsRect(), Rect(5, 0, 26, 21));
  frame->LoadDataFromLink(IRef<IZvConditionLink>(Link(u"T")));
  EXPECT_EQ(std::make_pair(frame->chkNegation->Left(), frame->chkNegation->Top()), std::make_pair(5, 26));
  EXPECT_EQ(Coordinates(frame, u"btnButton"), "5,0");

  // Overriding DoButtonClick shows that a click on the inner button reaches the virtual method of
  // the frame.
  struct TClicked : TZvDynButtonFrame {
    using TZvDynButtonFrame::TZvDynButtonFrame;
    void DoButtonClick() override { ++Clicks; }
    int Clicks = 0;
  };
  auto* clicked = new TClicked(list);
  clicked->btnButton->Click();
  EXPECT_EQ(clicked->Clicks, 1);
}

// Release detaches the frame and its controls at once but leaves the freeing to a posted message,
// so code still running in the frame when it is released does not lose its object.
TEST_F(CondListFrames, AReleasedFrameIsFreedOnceAfterThePendingMessages) {
  auto* frame = static_cast<TRecCndFrame*>(NewFrame(ZvClassInfo<TRecCndFrame>()));
  frame->SetParent(form.get());
  // Counted before the edit moves to the list; Release must bring the count back to this number.
  const int controls = list->ControlCount();
  // Puts the edit where the list places the controls of a frame it shows, so that Release has to
  // fetch it back from a foreign parent.
  frame->edValue->SetParent(list);
  frame->Release();
  MSG pending{};
  // PM_NOREMOVE only looks at the message. Taking it out of the queue would keep the pump below
  // from freeing the frame.
  EXPECT_TRUE(PeekMessageW(pending, frame->Handle(), ZvMsgFrameRelease, ZvMsgFrameRelease, PM_NOREMOVE));
  EXPECT_EQ(ZvMsgFrameRelease, 17452u);
  EXPECT_EQ(frame->Parent(), nullptr);
  EXPECT_EQ(frame->edValue->Parent(), nullptr);
  EXPECT_EQ(list->ControlCount(), controls);
  EXPECT_EQ(TRecCndFrame::Freed, 0);
  ZvPump();
  EXPECT_EQ(TRecCndFrame::Freed, 1);
  // A second pump would expose a release message that was posted twice.
  ZvPump();
  EXPECT_EQ(TRecCndFrame::Freed, 1);

  // Its owner going first frees it; the late message finds no window.
  auto owner = std::make_unique<TComponent>(nullptr);
  auto* orphan = static_cast<TRecCndFrame*>(TZvConditionListFrame::New(ZvClassInfo<TRecCndFrame>(), owner.get()));
  orphan->Release();
  // The owner frees the frame while its release message is still queued; the pump afterwards must
  // not free it a second time.
  owner.reset();
  EXPECT_EQ(TRecCndFrame::Freed, 2);
  ZvPump();
  EXPECT_EQ(TRecCndFrame::Freed, 2);
}

// Four subtypes take four ways: 7 has a provider, 9 has no entry, 10 has an entry with the null
// identifier and 11 has a maker that raises.
TEST_F(CondListFrames, SpecialFramesComeFromTheRegisteredProviderOnce) {
  const TGUID raising{0x6C0A1101, 0x2B2B, 0x4C4C, {0x8D, 0x8D, 0x11, 0x22, 0x33, 0x44, 0x55, 0x67}};
  classes->Makers.emplace_back(raising, []() -> IRef<IInterface> { throw Exception(u"factory down"); });
  classes->LocalStorage->Put(CLASSES_ROOT, u"\\DynFrames", ZRLGuid::NullPacked(), Variant(u"10"));
  classes->LocalStorage->Put(CLASSES_ROOT, u"\\DynFrames", ZRLGuid::Pack(raising), Variant(u"11"));
  // The second round repeats the lookups to show that the class of 7 is remembered and that 9 and
  // 10 still answer null.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ZvGetSpecialDynSqlFrameClass(app.Context(), 7), ZvClassInfo<TRecCndFrame>());
    EXPECT_EQ(ZvGetSpecialDynSqlFrameClass(app.Context(), 9), nullptr);
    EXPECT_EQ(ZvGetSpecialDynSqlFrameClass(app.Context(), 10), nullptr);
  }
  EXPECT_EQ(providersMade, 1);
  // One entry, for subtype 7: the lookups of 9 and 10 leave nothing behind in the registry.
  EXPECT_EQ(SpecialFrameClasses()->Count(), 1);
  // An error in the maker is passed on to the caller and not turned into a null class, unlike a
  // missing entry.
  EXPECT_EQ(Message([&] { ZvGetSpecialDynSqlFrameClass(app.Context(), 11); }), "factory down");
}

// The answer is compared as a class name, so none of these frame classes has to be registered for
// the test.
TEST_F(CondListFrames, TheFrameClassFollowsTheLinksDataType) {
  struct Case {
    TZvDynamicConditionDataType Type;
    std::vector<UnicodeString> Params;
    const char* Frame;
  };
  // The parameters refine the type: a text with both MultiSetupOnly and IgnoreCase gets the plural
  // IC frame, while dropping either one leads to another class. The value cast from 99 still gets
  // a class, the date range frame.
  const std::vector<Case> cases{
      {ctString, {u"MultiSetupOnly=1", u"IgnoreCase=1"}, "TZvDynICTextsFrame"},
      {ctString, {u"MultiSetupOnly=1"}, "TZvDynTextsFrame"},
      {ctString, {u"IgnoreCase=1"}, "TZvDynICTextFrame"},
      {ctInteger, {u"SingleSetupOnly=1"}, "TZvDynNumberFrame"},
      {ctExtended, {}, "TZvDynFloatsFrame"},
      {ctDateTime, {u"IncludeTime=1"}, "TZvDynDateTimesFrame"},
      {ctDateTime, {u"SingleSetupOnly=1"}, "TZvDynDateFrame"},
      {ctBoolean, {}, "TZvDynComboFrame"},
      {ctSpecial, {}, "TZvDynRollIDsFrame"},
      {ctSpecial, {u"SingleSetupOnly=1"}, "TZvDynRollIDFrame"},
      {ctDynUserSQL, {}, "TZvDynUserSQLEditFrame"},
      {static_cast<TZvDynamicConditionDataType>(99), {}, "TZvDynDateFromToFrame"},
  };
  for (const Case& c : cases) {
    TRecCndLink* link = Link(u"L", c.Params, c.Type);
    EXPECT_EQ(U8(TZvConditionListItem::FrameClassNameFor(IRef<IZvConditionLink>(link))), c.Frame) << c.Frame;
  }
  // Without a link there is no data type to go by, and the order-by frame is the answer.
  EXPECT_EQ(U8(TZvConditionListItem::FrameClassNameFor(nullptr)), "TZvDynOrderByFrame");
}

// The frame object itself stays without a parent and lends its controls to the list. Only a row
// that is both selected and checked has one, so moving the selection saves and drops the old frame
// before another can appear.
TEST_F(CondListFrames, TheSelectedCheckedRowShowsItsFrameOnTheList) {
  TRecCndLink* x = FrameLink(u"X", {u"ForceSupportNegation=1"});
  TRecCndLink* y = FrameLink(u"Y", {u"ForceSupportNegation=1"});
  // A special subtype no provider serves: its row has no frame class.
  TRecCndLink* t = Link(u"T", {}, ctSpecial, nullptr, 0, 99);
  Fill({x, y, t});
  Check(u"X");
  ASSERT_NE(Row(u"X")->Frame(), nullptr);
  auto* fx = static_cast<TRecCndFrame*>(Row(u"X")->Frame());
  // Frames released during the check are freed here, so that the count taken next is a stable
  // base.
  ZvPump();
  const int freed = TRecCndFrame::Freed;
  EXPECT_EQ(fx->edValue->Parent(), list);
  EXPECT_EQ(fx->Parent(), nullptr);

  TRecCndFrame::Log.clear();
  list->SetItemIndex(RowIndex(u"Y"));
  // X is saved on leaving. No "Load" follows because Y is selected but not checked yet.
  EXPECT_EQ(TRecCndFrame::Log, std::vector<std::string>{"Save"});
  EXPECT_EQ(Row(u"X")->Frame(), nullptr);
  EXPECT_EQ(Row(u"Y")->Frame(), nullptr);
  ZvPump();
  // The row let go of its frame at once, but the object is freed only when the pump handles its
  // release.
  EXPECT_EQ(TRecCndFrame::Freed, freed + 1);

  Check(u"Y");
  ASSERT_NE(Row(u"Y")->Frame(), nullptr);
  auto* fy = static_cast<TRecCndFrame*>(Row(u"Y")->Frame());
  const TRect row = list->GetItemRect(RowIndex(u"Y"));
  EXPECT_EQ(fy->edValue->Left(), row.Left + 20);
  // The frame's area starts 32 below the row's top. The edit sits at top 0 in the frame and lands
  // at row.Top + 32; the negation box at 26 lands at row.Top + 58.
  EXPECT_EQ(fy->edValue->Top(), row.Top + 32);
  EXPECT_EQ(fy->chkNegation->Parent(), list);
  EXPECT_EQ(fy->chkNegation->Left(), row.Left + 20);
  EXPECT_EQ(fy->chkNegation->Top(), row.Top + 32 + 26);
  // The order within the frame has to survive the move to the list, or the Tab key would visit the
  // boxes before the edit.
  EXPECT_LT(fy->edValue->TabOrder(), fy->chkNegation->TabOrder());
  EXPECT_EQ(row.Height(), 32 + fy->FrameHeight());

  // A row whose frame class nobody registered is checked without a frame.
  const size_t made = TRecCndFrame::Made.size();
  Check(u"T");
  EXPECT_TRUE(Row(u"T")->Checked());
  EXPECT_EQ(list->ItemIndex(), RowIndex(u"T"));
  EXPECT_EQ(Row(u"T")->Frame(), nullptr);
  // The size of Made is unchanged, so no frame was created and thrown away again either.
  EXPECT_EQ(TRecCndFrame::Made.size(), made);
}

TEST_F(CondListFrames, WhileOneListShowsItsFrameNoOtherListShowsOne) {
  // A list without check boxes shows the selected row's frame at once.
  auto* other = new TZvConditionList(form.get());
  other->SetParent(form.get());
  other->SetBounds(300, 0, 100, 560);
  other->SetDynamicSQL(IRef<IZvDynamicSQL>(statement));
  IRef<IZvConditionLinkList> otherLinks = TZvConditionLinkList::New();
  otherLinks->Add(IRef<IZvConditionLink>(FrameLink(u"Y")));
  other->InitializeFromLinkList(otherLinks);
  ASSERT_NE(other->GetItems(0)->Frame(), nullptr);
  // Removes the frame from the start, so that a frame found later can only come from
  // ShowActiveFrame.
  other->DestroyActiveFrame(false);

  bool blocked = false;
  TRecCndFrame::OnLoad = [&] {
    TRecCndFrame::OnLoad = nullptr;
    other->ShowActiveFrame();
    blocked = other->GetItems(0)->Frame() == nullptr;
  };
  // Checking X loads its frame, and the load hook asks the other list to show its own frame in the
  // middle of that.
  Fill({FrameLink(u"X")});
  Check(u"X");
  EXPECT_TRUE(blocked);
  // The block lasts only while the other frame is being shown. The same call succeeds now,
  // although X's frame is still on its list.
  other->ShowActiveFrame();
  EXPECT_NE(other->GetItems(0)->Frame(), nullptr);
}

TEST_F(CondListFrames, ASaveFiresTheLinkChangeOnlyWhenTheLinkChanged) {
  TRecCndLink* x = FrameLink(u"X", {u"ForceSupportNegation=1"});
  // The stored "0" agrees with the unchecked box, so the first save changes nothing in the link
  // and must not fire the event.
  Bag(x, u"{ISNEGATION}", u"0");
  Fill({x});
  Check(u"X");
  std::vector<TObject*> senders;
  list->OnLinkChanged = TZvNotifyEvent([&senders](TObject* S) { senders.push_back(S); });
  // The form's active control commits its text first.
  auto* editor = new TEdit(form.get());
  editor->SetParent(form.get());
  editor->SetBounds(310, 10, 80, 21);
  std::vector<TObject*> exits;
  editor->OnExit = TZvNotifyEvent([&exits](TObject* S) { exits.push_back(S); });
  form->SetActiveControl(editor);
  list->SaveActiveFrame();
  // The exit handler of the editor runs with the list as its sender, not the editor. It runs
  // although the link itself turns out unchanged.
  EXPECT_EQ(exits, std::vector<TObject*>{list});
  EXPECT_TRUE(senders.empty());
  auto* frame = static_cast<TRecCndFrame*>(Row(u"X")->Frame());
  frame->chkNegation->SetChecked(true);
  list->SaveActiveFrame();
  ASSERT_EQ(senders.size(), 1u);
  // The event's sender is the row's item, so a handler can tell which condition changed.
  EXPECT_EQ(senders[0], Row(u"X"));
  EXPECT_EQ(x->GetValueBag()->ParamAsString(u"{ISNEGATION}", u""), u"1");

  // While the statement clears, the frames are neither saved nor refreshed.
  statement->State = 1u << dsClearing;
  TRecCndFrame::Log.clear();
  list->SaveActiveFrame();
  list->RefreshActiveFrameData();
  EXPECT_TRUE(TRecCndFrame::Log.empty());
}

TEST_F(CondListFrames, TheDispatchersMessagesReachTheList) {
  TRecCndLink* a = Link(u"A");
  TRecCndLink* b = Link(u"B");
  Fill({a});
  int changes = 0, linkChanges = 0;
  list->OnChange = TZvNotifyEvent([&changes](TObject*) { ++changes; });
  list->OnLinkChanged = TZvNotifyEvent([&linkChanges](TObject*) { ++linkChanges; });
  // Sends straight through the statement's dispatcher, with the link's address in LParam as the
  // list expects to find it.
  auto send = [&](UINT AMsg, IZvConditionLink* ALink) {
    TMessage m;
    m.Msg = AMsg;
    m.LParam = reinterpret_cast<LPARAM>(ALink);
    statement->Dispatcher.DispatchEvent(m);
  };
  Use(a);
  descs[0]->Caption = u"Nové A";
  send(ZvMsgDynSqlLinkChanged, a);
  EXPECT_TRUE(list->GetItems(0)->Checked());
  EXPECT_EQ(list->GetItems(0)->Caption(), u"Nové A");
  // Only a lower bound is checked, since checking the row and renaming it may each report a
  // change.
  EXPECT_GE(changes, 1);
  EXPECT_GE(linkChanges, 1);
  changes = linkChanges = 0;
  // With this flag set on the link, the same message still fires OnChange, but OnLinkChanged stays
  // quiet.
  a->SetCanCallLinkChange(true);
  send(ZvMsgDynSqlLinkChanged, a);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(linkChanges, 0);
  send(ZvMsgDynSqlLinkDataChanged, a);
  // The counter was not reset, so 2 means one more change after the message before.
  EXPECT_EQ(changes, 2);
  send(ZvMsgDynSqlLoaded, nullptr);
  // B was never passed to Fill. It appears because the loaded message makes the list read the
  // links from the resolver again.
  EXPECT_EQ(Rows(), "Nové A,B");
  (void)b;

  IRef<TCndStatement> other = MakeObj<TCndStatement>();
  other->Resolver = resolver;
  list->SetDatasetIndex(1);
  list->SetDynamicSQL(IRef<IZvDynamicSQL>(other));
  // Of the two listeners of the old statement only the test's own is left, and the new statement
  // has gained the list.
  EXPECT_EQ(statement->Dispatcher.ListenerCount(), 1);
  EXPECT_EQ(other->Dispatcher.ListenerCount(), 1);
  // The chosen dataset belongs to the old statement, so changing the statement resets it from 1 to
  // -1.
  EXPECT_EQ(list->DatasetIndex(), -1);
  changes = 0;
  send(ZvMsgDynSqlLinkDataChanged, a);
  EXPECT_EQ(changes, 0);
}

// Value querying is switched on before a test fills the list. Queried marks a link through its
// value bag, the same entry the query box is bound to.
struct CondListQuerying : CondListFrames {
  void SetUp() override {
    CondListFrames::SetUp();
    list->SetSupportsValueQuerrying(true);
  }
  TRecCndLink* Queried(TRecCndLink* ALink) {
    BagBoolean(ALink, u"{QUERRYVALUES}", true);
    return ALink;
  }
};

TEST_F(CondListQuerying, OnlyMarkedConditionsOfTheAskedTypesAreArchived) {
  Fill({Link(u"A")});
  EXPECT_FALSE(list->HasAnyConditionWithQuerry());
  // With no marked condition there is nothing to ask, so the answer is true and the dialog is not
  // run.
  EXPECT_TRUE(list->CheckAndQuerryUncompleteConditions(false));
  EXPECT_EQ(dialog->Runs, 0);

  TRecCndLink* x = Queried(Link(u"X", {}, ctInteger));
  Caption(u"Cena");
  TRecCndLink* s5 = Queried(Link(u"S5", {}, ctSpecial, nullptr, 0, 5));
  TRecCndLink* s8 = Queried(Link(u"S8", {}, ctSpecial, nullptr, 0, 8));
  // The three unmarked links in front push X to index 3 and S8 to index 5, which are the numbers
  // at the start of the offered lines.
  Fill({Link(u"B"), Link(u"C"), Link(u"D"), x, s5, s8});
  x->SetUsedKind(ckRange);
  x->SetValues(0, u"1");
  x->SetValues(1, u"5");
  s5->SetUsedKind(ckSingle);
  s5->SetValues(0, u"ID5");
  s8->SetUsedKind(ckSingle);
  s8->SetValues(0, u"");
  EXPECT_TRUE(list->HasAnyConditionWithQuerry());
  dialog->Answer = false;
  EXPECT_FALSE(list->CheckAndQuerryUncompleteConditions(true));
  EXPECT_EQ(dialog->Runs, 1);
  EXPECT_TRUE(dialog->NoDialog);
  // The dialog works on the list's own archive object, not on a copy.
  EXPECT_EQ(dialog->Entered, list->EnteredValuesArchive());
  EXPECT_EQ(dialog->Statement, static_cast<IZvDynamicSQL*>(statement.get()));
  // A line holds the four-digit row index, the ID, the caption and the values. The range of X
  // gives 1 and 5, the blank S8 ends right after its last semicolon, and S5 is marked but not
  // offered.
  EXPECT_EQ(U8(dialog->Offered), "0003;X;Cena;1;5\r\n0005;S8;S8;\r\n");
  // A refused dialog must not leave the list in its filling state.
  EXPECT_FALSE(list->IsBeingFilled());

  // Restoring: a blank single identifier becomes the null one.
  x->SetValues(0, u"7");
  list->RevertUnCompleteConditions();
  EXPECT_EQ(x->GetValues(0), u"1");
  EXPECT_EQ(x->GetValues(1), u"5");
  EXPECT_EQ(s8->GetValues(0), u"'0000000000'");
  // Reverting uses the archive up, so a later query starts with an empty one.
  EXPECT_EQ(list->LinkValuesArchive()->Count(), 0);
}

TEST_F(CondListQuerying, RestoringGivesListsTheirStoredLengthAndTextsTheirSemicolons) {
  TRecCndLink* ids = Queried(Link(u"R", {}, ctSpecial));
  TRecCndLink* text = Queried(Link(u"T"));
  Caption(u"Název; zkratka");  // the caption's own semicolon is no field's end
  Fill({ids, text});
  ids->SetUsedKind(ckList);
  ids->GetValueList()->Add(u"a");
  ids->GetValueList()->Add(u"b");
  ids->GetValueList()->Add(u"'c;d'");  // a literal's semicolon is its own
  text->SetUsedKind(ckSingle);
  text->SetValues(0, u"'x;y'");
  // The stored list has three values. One pass leaves a single value, which must grow back to
  // three, and the other leaves three, which must be replaced and not added to.
  for (const std::vector<const char16_t*>& changed : {std::vector<const char16_t*>{u"q"},
                                                      std::vector<const char16_t*>{u"q", u"r", u"s"}}) {
    // The archive is filled anew in each pass, because the revert of the pass before has emptied
    // it.
    ASSERT_TRUE(list->CheckAndQuerryUncompleteConditions(true));
    ids->GetValueList()->Clear();
    for (const char16_t* v : changed) ids->GetValueList()->Add(v);
    text->SetValues(0, u"'z'");
    list->RevertUnCompleteConditions();
    // The quoted value comes back whole as the third line; splitting at its semicolon would give
    // four.
    EXPECT_EQ(U8(ids->GetValueList()->Text()), "a\r\nb\r\n'c;d'\r\n") << changed.size();
    EXPECT_EQ(text->GetValues(0), u"'x;y'");
  }
}

TEST_F(CondListQuerying, RestoringADateDropsItsAdHocEntries) {
  TRecCndLink* date = Queried(Link(u"D", {u"SingleSetupOnly=1"}, ctDateTime));
  Fill({date});
  date->SetUsedKind(ckSingle);
  date->SetValues(0, u"45000");
  // Both entries are there before the values are archived, yet the revert does not bring them back
  // with the date.
  Bag(date, u"ADHOC_DATEFROM", u"1");
  Bag(date, u"ADHOC_DATETO", u"2");
  ASSERT_TRUE(list->CheckAndQuerryUncompleteConditions(true));
  // Makes sure the date was really archived, so that the revert below has something to restore.
  EXPECT_EQ(list->LinkValuesArchive()->Count(), 1);
  list->RevertUnCompleteConditions();
  EXPECT_FALSE(date->GetValueBag()->ParamExist(u"ADHOC_DATEFROM"));
  EXPECT_FALSE(date->GetValueBag()->ParamExist(u"ADHOC_DATETO"));
}

}  // namespace
