// Roll columns of the multi-line grid: what they show and ask, typed codes
// and list choices written into the field, the later answer of a roll form
// (also after the column is gone), the type-ahead list, and the exchange
// of the wait window's board.
#include "../support/RollDoubles.h"
#include "Clock.h"
#include "MultiGridSupport.h"
#include "PictureCompare.h"
#include "PictureFonts.h"
#include "RecordingWaitBoard.h"
#include "WinApi.h"
#include "iAppContext.h"
#include "iZCLFunc.h"
#include "iZRLGuids.h"
#include "iZelvoClientACe.h"
#include "uObjectHandles.h"
#include "uSiteRequestMessanger.h"
#include "uWaitWin.h"
#include "uZelvoClientACe.h"
#include "uZvRollComboEditPopup.h"
#include "uZvWaitWinManager.h"

namespace {

// Drives a roll column with simulated keys and checks three things: the identifier stored in the
// table, the requests the roll double wrote down, and the state the column reports. RollColumns
// supplies the context, roll and roll form doubles, and a test calls Build before it touches the
// grid. Answers that come later are queued in a messenger and delivered by hand, so a test decides
// what happens in between. RollWhisperer adds a client and a manual clock for the typing pause,
// and the wait board test stands apart with its own context.
inline constexpr TGUID kFirmClass{0x1A2B3C4D, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
// Serves both as a second roll class and as the site identifier under which answers are queued.
inline constexpr TGUID kOtherClass{0x1A2B3C4D, 0x0001, 0x0003, {1, 2, 3, 4, 5, 6, 7, 8}};

// Fixes the typing pause at 300 milliseconds, so advancing the manual clock by 301 just passes it.
class TRollGridClient : public TZvZelvoClientACE {
 public:
  int32_t GetDelayToShowWhisperer() override { return 300; }
};

// Name and the firm's identifier (a 10-character reference).
class TFirmTable : public TRxMemoryData {
 public:
  TFirmTable() : TRxMemoryData(nullptr) {
    FieldDefs().Add(u"Name", ftWideString, 20);
    FieldDefs().Add(u"Firm", ftWideString, 10);
    Open();
    // Rows count from 1: row 1 holds a known firm, row 2 the null identifier, row 3 an empty text
    // and row 4 the other known firm. The tests pick their starting state by these rows.
    for (const char16_t* firm : {u"0000000001", u"0000000000", u"", u"0000000002"})
      AppendRecord({Variant(u"Zakázka"), Variant(firm)});
    First();
  }
  // Moves the table's cursor as well as reading it, and many tests call it just to choose the
  // current record. ARow counts from 1: row 4 is First and then three steps on.
  UnicodeString FirmAt(int ARow) {
    First();
    MoveBy(ARow - 1);
    return FieldByName(u"Firm")->AsString();
  }
};

// Holds what the roll column tests share. The grid may belong to the form or to a site form, so
// fGrid and fCol are plain pointers that own nothing.
class RollColumns : public MultiGridTest {
 protected:
  void SetUp() override {
    MultiGridTest::SetUp();
    // The show-roll service is global, so TearDown has to take this double out again.
    ZvSetShowRollService(IRef<IZvShowRoll>(rollForm.get()));
    Roll().ExactByID = true;
  }
  void TearDown() override {
    ZvSetShowRollService(nullptr);
    fGrid = nullptr;
    fCol = nullptr;
    MultiGridTest::TearDown();
    // Released last, because the data source still points at this table while the base tears down.
    fFirms.reset();
  }
  TRollTestRoll& Roll() { return *context->Roll; }
  // A grid over the firm table with a name column and the roll column
  // over Firm, owned by AOwner (the form by default), focused on row 2.
  void Build(TComponent* AOwner = nullptr) {
    // The owner and the parent are separate: a site form may own the grid, which decides whether
    // requests carry an asynchronous object, while the grid is still shown and focused on fForm.
    fGrid = new TTestMultiGrid(AOwner ? AOwner : fForm.get());
    fGrid->SetName(u"grid");
    fGrid->SetParent(fForm.get());
    fGrid->SetBounds(0, 0, 360, 240);
    fGrid->OnGetContext = [this](TObject*) { return IRef<IZvContext>(context.get()); };
    fFirms = std::make_unique<TFirmTable>();
    fSource = std::make_unique<TDataSource>(nullptr);
    fSource->SetDataSet(fFirms.get());
    fGrid->SetDataSource(fSource.get());
    fGrid->BeginLayout();
    AddColumn(fGrid, u"Nazev", u"Name", 120);
    fCol = AddColumn<TZvMultiGridRollColumn>(fGrid, u"Firma", u"Firm", 100, 0, 0, 1);
    fCol->SetClassID(ZRLGuid::Pack(kFirmClass));
    fGrid->EndLayout();
    fForm->SetActiveControl(fGrid);
    fGrid->SetFocus();
    ZvPump();
  }
  // The editor open on the roll column of the current row.
  void EditFirm() {
    ZvSimulateKey(VK_F2);
    // F2 may open the editor on either column, so Tab is pressed just when it is not on the roll
    // column yet.
    if (fGrid->GetSelectedColumn() != fCol) ZvSimulateKey(VK_TAB);
    ASSERT_EQ(fGrid->GetSelectedColumn(), fCol);
    ASSERT_TRUE(fGrid->EditMode());
  }
  // Sends key codes, not characters. Letter keys have upper-case codes, so a small a goes out as
  // A; sent unchanged, its value would be the code of a numeric keypad key. Capital letters set
  // the second argument, and digits pass as they are since their codes equal their characters.
  void Type(const UnicodeString& AText) {
    for (char16_t c : AText) {
      ZvSimulateKey(c >= u'a' && c <= u'z' ? static_cast<uint16_t>(c - u'a' + u'A') : c,
                    c >= u'A' && c <= u'Z' ? 1 : 0);
      ZvPump();
    }
  }
  // The list opened from the first record's firm, its answer to come later.
  void OpenListAwaitingAnswer() {
    fFirms->FirmAt(1);
    EditFirm();
    // With this value the form double returns without a choice, and the column stays waiting until
    // a test delivers the answer.
    rollForm->Choose = u"async";
    ZvSimulateKey(VK_RETURN, ssCtrl);
    ZvPump();
    // A failed assertion leaves just this helper, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_TRUE(fCol->InAsyncRequest());
  }
  // The roll's later answer that names the firm 0000000002 ("ABD02").
  static IRef<TRollTestValidateRequest> SecondFirmAnswer(bool ASuccess) {
    auto request = MakeObj<TRollTestValidateRequest>();
    request->Params.GetOrCreateParam(dtString, u"_ID")->SetAsString(u"0000000002");
    request->Params.GetOrCreateParam(dtString, u"_Text")->SetAsString(u"ABD02");
    request->Success = ASuccess;
    return request;
  }
  // The answer handed to the column as the site sends it.
  void Deliver(const IRef<TRollTestValidateRequest>& ARequest, TZvSiteRequestMessenger& AMessenger) {
    // Add queues the answer together with its handler and target column, and Proceed then hands
    // over what is queued under that identifier. One test does the two steps itself to delete the
    // column between them.
    AMessenger.Add(IRef<IZvSiteRequest>(ARequest.get()), kOtherClass, ZvAsyncRollAnswer, fCol);
    AMessenger.Proceed(kOtherClass);
  }
  // Filters the roll's log by the leading word: FindExact keeps "FindExact XYZ" and leaves out
  // "LookUp 0000000001 Name".
  std::vector<std::string> Requests(const char* AKind) {
    std::vector<std::string> r;
    for (const std::string& q : Roll().Requests)
      if (q.rfind(AKind, 0) == 0) r.push_back(q);
    return r;
  }
  IRef<TRollTestContext> context = MakeObj<TRollTestContext>();
  IRef<TRollTestShowRoll> rollForm = MakeObj<TRollTestShowRoll>();
  std::unique_ptr<TFirmTable> fFirms;
  TTestMultiGrid* fGrid = nullptr;
  TZvMultiGridRollColumn* fCol = nullptr;
};

TEST_F(RollColumns, TheShownTextIsTheRecordsCodeAndAnEmptyIdentifierAsksNobody) {
  Build();
  struct TCase {
    int Row;
    const char16_t* Text;
  } cases[] = {{1, u"ABC01"}, {2, u""}, {3, u""}, {4, u"ABD02"}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Row);
    fFirms->FirmAt(k.Row);
    Roll().Requests.clear();
    EXPECT_EQ(fCol->DisplayText(), k.Text);
    // The expected text decides the count: rows 1 and 4 show a code and cost one request, rows 2
    // and 3 show nothing and must cost none.
    EXPECT_EQ(Roll().Requests.size(), k.Text[0] ? 1u : 0u) << "an empty identifier is never looked up";
  }
  // Another text field of the same record.
  fCol->SetTextField(u"Name");
  fFirms->FirmAt(1);
  EXPECT_EQ(fCol->DisplayText(), u"Alfa");
  EXPECT_EQ(Roll().Requests.back(), "LookUp 0000000001 Name");
  // The painted grid shows it too.
  fGrid->RepaintGrid();
  ZvPump();
  EXPECT_EQ(fCol->TextField(), u"Name");
}

TEST_F(RollColumns, ARequestCarriesTheColumnsParameters) {
  TRollTestSiteForm site(nullptr);
  struct TCase {
    // Each pass changes one thing against the first: the forced field, then the owner.
    bool Forced, OnSite;
  } cases[] = {{false, false}, {true, false}, {false, true}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Forced) + std::to_string(k.OnSite));
    Build(k.OnSite ? static_cast<TComponent*>(&site) : nullptr);
    fCol->SetForcedField(k.Forced);
    fCol->Parameters()->Add(u"Kind=2");
    // A line with nothing before the equals sign has no name and must not turn into a parameter;
    // the check for an empty name below covers it.
    fCol->Parameters()->Add(u"=ignored");
    // The names the exact request carried, as the roll answered it.
    std::vector<UnicodeString> names;
    fCol->OnAfterValidate = [&](TObject*, bool, TZvParameters* P, TZvValidate T) {
      // Validations of other kinds reach this handler too, and their parameters must not overwrite
      // those of the exact search.
      if (T != vkFindExact) return;
      names.clear();
      for (int i = 0; i < P->Count(); ++i) names.push_back((*P)[i]->Name());
    };
    // Row 2 starts with the null identifier, so finding 0000000002 there later proves that the
    // typed code was resolved and stored.
    fFirms->FirmAt(2);
    EditFirm();
    Type(u"ABD02");
    ZvSimulateKey(VK_RETURN);
    ZvPump();
    EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000002");
    ASSERT_FALSE(Requests("FindExact").empty());
    auto has = [&](const char16_t* N) { return std::find(names.begin(), names.end(), N) != names.end(); };
    EXPECT_TRUE(has(u"_ID"));
    EXPECT_TRUE(has(u"_Text"));
    // The expectation is reversed on purpose: the entry is present for a column that is not forced
    // and missing for a forced one.
    EXPECT_EQ(has(u"_ForcedField"), !k.Forced) << "a forced column sends no entry at all";
    EXPECT_TRUE(has(u"_TextField"));
    EXPECT_TRUE(has(u"Kind"));
    EXPECT_FALSE(has(u""));
    EXPECT_TRUE(has(u"_RollOwn")) << "the roll initialises the list inside a validation";
    EXPECT_EQ(Roll().LastHadAsyncObject, k.OnSite);
    // The editor's rectangle on the screen, four 32-bit integers.
    ASSERT_EQ(Roll().LastRect.size(), 16u);
    int32_t r[4];
    // The rectangle travels as 16 raw bytes, so it is copied into four integers instead of being
    // read through a cast pointer.
    std::memcpy(r, Roll().LastRect.data(), sizeof r);
    const TRect want = ZCLRect::AbsoluteBoundsRect(fGrid->GetInplaceEdit());
    EXPECT_EQ((std::vector<int32_t>{r[0], r[1], r[2], r[3]}),
              (std::vector<int32_t>{want.Left, want.Top, want.Right, want.Bottom}));
    // The grid goes before the pass ends: its column's handler refers to the local names, and the
    // next Build replaces the table and data source that the grid reads.
    delete fGrid;
    fGrid = nullptr;
    Roll().Requests.clear();
  }
}

TEST_F(RollColumns, AnUnknownCodeKeepsAnExistingIdentifierElseTheNullOne) {
  Build();
  struct TCase {
    int Row;
    bool Gone;
    const char16_t* Stored;
  } cases[] = {{1, false, u"0000000001"}, {1, true, u"0000000000"}};
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.Gone);
    // Takes the first firm out of the roll, so in the second case the stored identifier 0000000001
    // cannot be found either and the null one must replace it.
    if (k.Gone) Roll().Records.erase(Roll().Records.begin());
    fFirms->FirmAt(k.Row);
    fFirms->Edit();
    fFirms->FieldByName(u"Firm")->SetAsString(u"0000000001");
    fFirms->Post();
    EditFirm();
    Type(u"XYZ");
    ZvSimulateKey(VK_RETURN);
    ZvPump();
    EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), k.Stored);
    // The typed text failed, then the identifier alone was asked.
    const auto exact = Requests("FindExact");
    // The log may hold earlier searches, so the last two entries are compared: first the typed
    // text, then the old identifier, which the log marks with a hash sign.
    ASSERT_GE(exact.size(), 2u);
    EXPECT_EQ(exact[exact.size() - 2], "FindExact XYZ");
    EXPECT_EQ(exact.back(), "FindExact #0000000001");
    // The record is still being edited here; Escape and Cancel drop that state so that the next
    // case starts from browsing.
    ZvSimulateKey(VK_ESCAPE);
    fFirms->Cancel();
    ZvPump();
  }
}

TEST_F(RollColumns, AListChoiceIsWrittenWithoutSearchingAgain) {
  Build();
  fFirms->FirmAt(2);
  EditFirm();
  // Opening the editor may have asked the roll already; from here the log shows what the list
  // choice causes.
  Roll().Requests.clear();
  rollForm->Choose = u"0000000002";
  ZvSimulateKey(VK_RETURN, ssCtrl);
  ZvPump();
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000002");
  EXPECT_TRUE(Requests("FindExact").empty()) << "the chosen identifier is taken as it is";
  // The flag marks an identifier taken from the list and not posted yet, so it must be down again
  // after the write.
  EXPECT_FALSE(fCol->IDSelectedFromRoll()) << "posted";
  EXPECT_EQ(fGrid->GetInplaceEdit()->Text(), u"ABD02");
  // The list closed without a choice: nothing changes, nothing is shown.
  rollForm->Choose.clear();
  ZvSimulateKey(VK_RETURN, ssCtrl);
  ZvPump();
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000002");
  EXPECT_TRUE(ZvHeadlessDialogs().Boxes().empty());
}

TEST_F(RollColumns, WhileTheRollFormIsOpenASecondValidationIsRefused) {
  Build();
  ASSERT_NO_FATAL_FAILURE(OpenListAwaitingAnswer());
  // Checks the exception's type first; the try block below repeats the call to look at its code
  // and message.
  EXPECT_THROW(fCol->Validate(vkFindExact), Exception);
  try {
    fCol->Validate(vkFindExact);
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2501);
    EXPECT_EQ(ExceptionMessage(e), u"Validate is in async request");
  }
  // The button says it in a box.
  ZvSimulateKey(VK_RETURN, ssCtrl);
  ZvPump();
  auto boxes = ZvHeadlessDialogs().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].Info.Caption, u"Chyba");
  EXPECT_EQ(boxes[0].Info.Text, u"Validate is in async request");
  // One command means that the refused second attempt never got as far as the roll form.
  EXPECT_EQ(rollForm->Commands.size(), 1u);
}

TEST_F(RollColumns, TheLaterAnswerReachesALiveColumnAndNothingAfterItIsFreed) {
  // When this grid is built, the site form owns it. The site is a local and frees the grid at the
  // end of the test, before TearDown clears the fixture's pointers.
  TRollTestSiteForm site(nullptr);
  Build(&site);
  ASSERT_NO_FATAL_FAILURE(OpenListAwaitingAnswer());
  // The same request object is delivered twice, first as a refusal and then, with Success switched
  // on, as a choice. Its identifier is set from the start, so the unchanged field after the first
  // delivery shows that the flag decides.
  IRef<TRollTestValidateRequest> request = SecondFirmAnswer(false);
  const TGUID siteID = kOtherClass;
  TZvSiteRequestMessenger messenger;
  // A negative answer to the list changes nothing and ends the wait.
  Deliver(request, messenger);
  EXPECT_FALSE(fCol->InAsyncRequest());
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000001");
  // A positive one is applied and posted.
  ZvSimulateKey(VK_RETURN, ssCtrl);
  ZvPump();
  ASSERT_TRUE(fCol->InAsyncRequest());
  request->Success = true;
  Deliver(request, messenger);
  EXPECT_FALSE(fCol->InAsyncRequest());
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000002");
  // Waiting again, the column goes before its answer comes.
  ZvSimulateKey(VK_RETURN, ssCtrl);
  ZvPump();
  ASSERT_TRUE(fCol->InAsyncRequest());
  // Queued but not delivered yet: the column is deleted between Add and Proceed, so the messenger
  // is left with an answer whose target is gone.
  messenger.Add(IRef<IZvSiteRequest>(request.get()), siteID, ZvAsyncRollAnswer, fCol);
  // The handle must be taken while the column lives; looking it up afterwards gives null instead
  // of a dangling pointer.
  const int64_t handle = TZvObjectHandles::HandleOf(fCol);
  // The editor stands on the column that is about to be deleted, so editing ends first.
  fGrid->SetEditMode(false);
  delete fCol;
  fCol = nullptr;
  EXPECT_EQ(TZvObjectHandles::Lookup(handle), nullptr);
  messenger.Proceed(siteID);
  // The orphaned answer must leave the queue even though nobody took it, and the line below shows
  // that the record was not touched.
  EXPECT_EQ(messenger.Count(siteID), 0) << "an answer nobody waits for is dropped";
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000002");
}

TEST_F(RollColumns, AChoiceArrivingAfterTheUserWentOnIsNotWrittenIntoAnotherRecord) {
  TRollTestSiteForm site(nullptr);
  Build(&site);
  ASSERT_NO_FATAL_FAILURE(OpenListAwaitingAnswer());
  // While the list is open the user goes on to the next record and types
  // into its name.
  ZvSimulateKey(VK_DOWN);
  ZvSimulateKey(VK_TAB, ssShift);
  ZvSimulateText(u"Jiná");
  // This is the dangerous state the test needs: the table is already in edit mode on the second
  // record, so writing the answer to the current record would succeed there unnoticed.
  ASSERT_EQ(fFirms->State(), dsEdit);
  TZvSiteRequestMessenger messenger;
  Deliver(SecondFirmAnswer(true), messenger);
  EXPECT_FALSE(fCol->InAsyncRequest());
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000000") << "the second record keeps its firm";
  // Moving up leaves the second record and posts the typed name, so the checks below read stored
  // values of both records.
  ZvSimulateKey(VK_UP);
  EXPECT_EQ(fFirms->State(), dsBrowse);
  fFirms->First();
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000001");
  fFirms->Next();
  EXPECT_EQ(fFirms->FieldByName(u"Name")->AsString(), u"Jiná");
  EXPECT_EQ(fFirms->FieldByName(u"Firm")->AsString(), u"0000000000");
}

TEST_F(RollColumns, ANewClassOrMaskDropsTheRoll) {
  Build();
  int loads = 0;
  fCol->OnAfterLoadRoll = [&](TObject* Sender, const IRef<IZvRoll>& ARoll) {
    EXPECT_EQ(Sender, fCol);
    EXPECT_EQ(ARoll.get(), static_cast<IZvRoll*>(context->Roll.get()));
    ++loads;
  };
  // Build may have caused rolls to be made already, so the context's counter is compared with its
  // value here.
  const int made = context->RollsMade;
  fCol->SetSecurityMask(2);
  ASSERT_TRUE(fCol->Roll());
  // A second call must return the roll already held, so the load count stays at 1.
  fCol->Roll();
  EXPECT_EQ(loads, 1);
  // Setting equal values again is no change, and the next call to Roll must not load anew.
  fCol->SetClassID(fCol->ClassID());
  fCol->SetSecurityMask(2);
  fCol->Roll();
  EXPECT_EQ(loads, 1) << "the same class and mask keep it";
  fCol->SetClassID(ZRLGuid::Pack(kOtherClass));
  fCol->Roll();
  EXPECT_EQ(loads, 2);
  fCol->SetSecurityMask(4);
  fCol->Roll();
  EXPECT_EQ(loads, 3);
  // Three loads match three rolls made: one for mask 2, one for the other class and one for mask
  // 4.
  EXPECT_EQ(context->RollsMade - made, 3);
  // A text of another length names no class: no roll, validations fail.
  fCol->SetClassID(u"short");
  EXPECT_EQ(fCol->ClassGUID(), TGUID{});
  EXPECT_FALSE(fCol->Roll());
  EXPECT_FALSE(fCol->Validate(vkFindExact));
}

TEST_F(RollColumns, AnObjectRollColumnWithoutAnObjectDataSetHasNoClass) {
  Build();
  auto* col = AddColumn<TZvMultiGridObjectRollColumn>(fGrid, u"FirmaObj", u"Firm", 100, 0, 0, 2);
  // Class and mask are set on purpose to show that they have no effect here: both read back as
  // empty and zero.
  col->SetClassID(ZRLGuid::Pack(kFirmClass));
  col->SetSecurityMask(3);
  col->SetFieldName(u"Name");
  EXPECT_EQ(col->ClassGUID(), TGUID{}) << "the class comes from the business object's field only";
  EXPECT_EQ(col->SecurityMask(), 0);
  EXPECT_FALSE(col->Roll());
  EXPECT_FALSE(col->ForcedField());
}

TEST_F(RollColumns, AHiddenColumnIsValidWithoutAskingTheRoll) {
  Build();
  // The validation succeeds although the empty log shows that nothing was looked up.
  fCol->SetVisible(false);
  Roll().Requests.clear();
  EXPECT_TRUE(fCol->Validate(vkFindExact));
  EXPECT_TRUE(Roll().Requests.empty());
}

TEST_F(RollColumns, AProtectedRecordShowsStars) {
  Build();
  fFirms->FirmAt(1);
  // Row 1 would otherwise show ABC01, so the stars come from the roll's protection and not from a
  // missing firm.
  Roll().Protected = true;
  EXPECT_EQ(fCol->DisplayText(), u"*****");
}

// The exchange of the wait window's board, by the kind of form it waits for.
class TMarkedContext : public TRollTestContext, public virtual IZvContextMarks {
 public:
  // Stands for the modal mark. It is set directly by the test or through AddMark, and HasMark
  // reports it for the modal form's identifier and denies every other one.
  bool Modal = false;
  void AddMark(const TGUID&) override { Modal = true; }
  bool HasMark(const TGUID& AMark) override { return Modal && AMark == ZvModalFormContextMark; }
};

TEST(ExchangeWaitWinBoard, ExchangesByTheFormsKind) {
  using B = TZvExchangeWaitWinBoard;
  // All eight pairs of status and form kind: fmsNone never exchanges, fmsAny does so for both
  // kinds, fmsModal needs the mark and fmsModeless needs it absent.
  struct TCase {
    B::TZvForModalStatus Status;
    bool Modal, Exchanged;
  } cases[] = {{B::fmsNone, false, false},    {B::fmsNone, true, false},   {B::fmsAny, false, true},
               {B::fmsAny, true, true},       {B::fmsModal, true, true},   {B::fmsModal, false, false},
               {B::fmsModeless, false, true}, {B::fmsModeless, true, false}};
  TZvWaitWinManager& manager = ZvWaitWinManager();
  // The manager is shared by the whole program, so the board found here is the one that each case
  // must bring back.
  const IRef<IZvWaitBoard> before = manager.Board();
  for (const TCase& k : cases) {
    SCOPED_TRACE(std::to_string(k.Status) + std::to_string(k.Modal));
    auto context = MakeObj<TMarkedContext>();
    context->Modal = k.Modal;
    B board;
    board.Init(IRef<IZvContext>(context.get()), k.Status);
    board.OverrideWithNullBoard();
    EXPECT_EQ(manager.Board().get() == ZvNullWaitWinBoard().get(), k.Exchanged);
    // A refused exchange stacks nothing, which is why the restore below is harmless in those cases
    // too.
    EXPECT_EQ(board.StackedBoards(), k.Exchanged ? 1 : 0);
    board.RestoreBoard();
    EXPECT_EQ(manager.Board().get(), before.get());
    // An empty stack: nothing to put back, nothing changes.
    board.RestoreBoard();
    EXPECT_EQ(manager.Board().get(), before.get());
  }
  // Two exchanges come back in reverse order.
  auto context = MakeObj<TMarkedContext>();
  B board;
  board.Init(IRef<IZvContext>(context.get()), B::fmsAny);
  board.OverrideWithNullBoard();
  IRef<IZvWaitBoard> other(MakeObj<TRecordingWaitBoard>().get());
  // Lies on top of the null board: the first restore uncovers the null board and the second the
  // one from before the test.
  board.OverrideBoard(other);
  EXPECT_EQ(manager.Board().get(), other.get());
  board.RestoreBoard();
  EXPECT_EQ(manager.Board().get(), ZvNullWaitWinBoard().get());
  board.RestoreBoard();
  EXPECT_EQ(manager.Board().get(), before.get());
}

// The type-ahead list of a roll column, with the client's typing pause.
class RollWhisperer : public RollColumns {
 protected:
  void SetUp() override {
    RollColumns::SetUp();
    // The client is registered as an extension of the application context, which outlives the
    // fixture, so TearDown removes it before the rest goes.
    Supports<IZvApplicationContextInternals>(AppContext())
        ->RegisterExtension(IZvZelvoClientACe::IID, IRef<IZvApplicationContextExtension>(client.get()));
    Roll().Whisper = true;
  }
  void TearDown() override {
    Supports<IZvApplicationContextInternals>(AppContext())->UnregisterExtension(IZvZelvoClientACe::IID, false);
    RollColumns::TearDown();
  }
  TZvInplaceEdit* Edit() { return fGrid->GetInplaceEdit(); }
  TManualClock clock;
  IRef<TRollGridClient> client = MakeObj<TRollGridClient>();
};

TEST_F(RollWhisperer, OneItemIsTakenByDownWhileTheTimerRuns) {
  Build();
  fCol->SetComplete(false);
  fFirms->FirmAt(2);
  EditFirm();
  // ABC fits one firm, ABC01, while the AB used in the other tests fits two, ABC01 and ABD02.
  Type(u"ABC");
  ASSERT_TRUE(Edit()->WhispererTimerRunning());
  EXPECT_TRUE(Roll().WhisperRequests.empty()) << "nothing asked before the pause";
  // Down does not wait for the pause: the request goes out at once, and a single match is taken
  // without showing a list.
  ZvSimulateKey(VK_DOWN);
  ZvPump();
  EXPECT_EQ(Roll().WhisperRequests, std::vector<std::string>{"ABC"});
  // FirmAt moves the cursor away and back, so the value is read from the record and not from the
  // editor's text.
  EXPECT_EQ(fFirms->FirmAt(2), u"0000000001") << "the one item is written into the record";
  EXPECT_FALSE(Edit()->WhispererVisible());
}

TEST_F(RollWhisperer, AfterThePauseTheListShowsAndEnterTakesTheChosenItem) {
  Build();
  fCol->SetComplete(false);
  fFirms->FirmAt(2);
  EditFirm();
  Type(u"AB");
  clock.Advance(301);
  ZvPump();
  ASSERT_TRUE(Edit()->WhispererVisible());
  EXPECT_EQ(fGrid->RollPopupItemCount(), 2);
  EXPECT_TRUE(fGrid->RollPopupVisible());
  // Down moves in the list, the grid keeps its record.
  ZvSimulateKey(VK_DOWN);
  ZvPump();
  EXPECT_TRUE(Edit()->WhispererVisible());
  EXPECT_EQ(fGrid->GetSelectedColumn(), fCol);
  ZvSimulateKey(VK_RETURN);
  ZvPump();
  EXPECT_FALSE(Edit()->WhispererVisible());
  EXPECT_EQ(fFirms->FirmAt(2), u"0000000002");
}

TEST_F(RollWhisperer, ARollWithoutAWhispererMakesNoList) {
  // Must come after the fixture's SetUp, which switches the type-ahead on, and before typing
  // begins.
  Roll().Whisper = false;
  Build();
  fCol->SetComplete(false);
  fFirms->FirmAt(2);
  EditFirm();
  Type(u"AB");
  EXPECT_FALSE(Edit()->WhispererTimerRunning());
  // Goes past the pause all the same, to show that no list turns up late.
  clock.Advance(301);
  ZvPump();
  EXPECT_FALSE(Edit()->WhispererVisible());
  EXPECT_EQ(Edit()->GetPopup(), nullptr);
}

TEST_F(RollWhisperer, ThePictureOfTheOpenList) {
  TZvPictureFonts fonts;
  Build();
  fCol->SetComplete(false);
  fFirms->FirmAt(2);
  EditFirm();
  Type(u"AB");
  clock.Advance(301);
  ZvPump();
  ASSERT_TRUE(Edit()->WhispererVisible());
  TZvCanvas image(fForm->ClientWidth(), fForm->ClientHeight(), clWhite);
  ZvPaintControl(fForm.get(), image);
  TZvCanvas* old = ZvPaintTarget();
  const TPoint oldOrigin = ZvPaintTargetOrigin();
  ZvSetPaintTarget(&image, fForm->ClientToScreen(TPoint{0, 0}));
  // The list is a window of its own, which painting the form does not include, so it is redrawn
  // into the same image at its place on the screen.
  RedrawWindow(Edit()->GetPopup()->Handle(), nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ZvSetPaintTarget(old, oldOrigin);
  EXPECT_TRUE(ZvPictureMatches(image, "tests/cmpl_multigrid/pictures/multigrid-edit-roll.png"));
}

}  // namespace
