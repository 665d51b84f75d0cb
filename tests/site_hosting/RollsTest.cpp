// Choosing records of a roll: the roll master's display texts, its
// choices through the roll windows (modal) and the shell (docked), and
// opening sites and the editor.
#include "SiteHostRig.h"
#include "cfRollMasterFactory.h"
#include "fRolForm.h"
#include "fRolPop.h"
#include "fSitePop.h"
#include "iDataProtection.h"
#include "iZCLFunc.h"
#include "uEditorMaster.h"
#include "uError.h"
#include "uParams.h"
#include "uRollMaster.h"
#include "uShowSite.h"
#include "uSiteRequestMessanger.h"
#include "uSiteRequests.h"
#include "uZRLMemoryStream.h"

namespace {

// The roll is entered in the shared context under this class, and the master is initialised with
// the same one to find it.
const TGUID kRollClass{0x2011C001, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 1}};
// The calling site under which docked choices are queued in the messenger; TearDown cancels its
// queue.
const TGUID kCaller{0x2011C002, 0, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 2}};

class Rolls : public SiteHostRig {
 protected:
  // The roll's site class and the editor's site class both yield the one recording site, so
  // whatever a test opens can be watched through Site. As it is the same object each time, its
  // flags carry over from one opening to the next within a test.
  void SetUp() override {
    SiteHostRig::SetUp();
    Roll = MakeObj<TFakeRoll>(Calls);
    Roll->Texts = {{u"A", u"Alpha"}, {u"B", u"Beta"}};
    Context->Shared().Rolls[kRollClass] = IRef<IZvRoll>(Roll);
    IRef<TRecordingSite> site = Site;
    Context->RegisterClass(Roll->SiteClass, [site] { return IRef<IInterface>(site); });
    Context->RegisterClass(ZvEditorSiteCLSID, [site] { return IRef<IInterface>(site); });
    Master = CFRollMaster::New();
    Master->Init(IRef<IZvContext>(Context), kRollClass, 5, u"Code", u"Name");
  }
  // The queue is cancelled first, since the parameters of a waiting choice hold the master. The
  // roll then lets go of the site it may have kept, before the rig is taken down.
  void TearDown() override {
    ZvSiteRequestMessenger().Cancel(kCaller);
    Master = nullptr;
    Roll->KeptSite = nullptr;
    SiteHostRig::TearDown();
  }
  // Docking with a queued answer needs both services: without a shell a modal window opens, and
  // without a known calling site nothing is queued.
  void Dockable() {
    Shell = MakeObj<TFakeShell>(Calls);
    Context->SetService(ZvShellServiceID, IRef<IInterface>(Shell));
    Context->SetService(ZvCallerSiteServiceID, IRef<IInterface>(MakeObj<TFakeCallerSite>(kCaller)));
  }
  // Fills a selection list: one string parameter without a name for each identifier, duplicates
  // included.
  static void Ids(TZvParameters& AList, std::initializer_list<const char16_t*> AIds) {
    for (const char16_t* id : AIds) AList.NewFromDataType(dtString, u"")->SetAsString(id);
  }
  // The request the site was last given. A second site being asked would show here as another
  // request.
  IRef<IZvValidateRequest> Request() { return Supports<IZvValidateRequest>(Site->Request); }
  // The site answers its request with the record and closes its window.
  void AnswerWith(const char16_t* AID) {
    // Only fills in the request and answers it. A modal window still has to be ended by the hook's
    // SetModalResult, and a docked choice reaches its master only at the messenger's Proceed.
    IRef<IZvValidateRequest> r = Request();
    r->GetParams()->GetOrCreateParam(dtString, u"_ID")->SetAsString(AID);
    r->SetResult(true);
    r->Answer();
  }

  IRef<TFakeRoll> Roll;
  IRef<IZvRollMaster> Master;
  IRef<TFakeShell> Shell;
};

TEST_F(Rolls, DisplayTextsOfSelections) {
  // A master without Init has no roll to ask, yet a null list must still give the text for an
  // empty selection.
  EXPECT_EQ(CFRollMaster::New()->GetDisplayText(nullptr), u"Žádné vybrané");
  struct Case {
    std::vector<const char16_t*> Ids;
    const char16_t* Text;
  } cases[] = {
      {{}, u"Žádné vybrané"},
      {{u"0000000000"}, u"Žádné vybrané"},
      {{u"A"}, u"(1): Alpha"},
      {{u"A", u"B"}, u"(2): Alpha; Beta"},
      {{u"B", u"A", u"B"}, u"(3): Alpha; Beta(2)"},
  };
  // The count in front includes repeats, while each name stands once with its own count: B, A, B
  // gives "(3): Alpha; Beta(2)". The order of the names is not that of the selection. The null
  // identifier alone counts as nothing selected.
  for (const Case& c : cases) {
    TZvParameters list;
    for (const char16_t* id : c.Ids) list.NewFromDataType(dtString, u"")->SetAsString(id);
    EXPECT_EQ(Master->GetDisplayText(&list), c.Text);
  }
  TZvParameters ten, eleven;
  // Ten is the largest selection shown by names, and ten equal identifiers cost a single look-up.
  // Eleven gives only the number, so the count of look-ups stays at one.
  for (int i = 0; i < 10; ++i) ten.NewFromDataType(dtString, u"")->SetAsString(u"A");
  for (int i = 0; i < 11; ++i) eleven.NewFromDataType(dtString, u"")->SetAsString(u"A");
  Calls.Clear();
  EXPECT_EQ(Master->GetDisplayText(&ten), u"(10): Alpha(10)");
  EXPECT_EQ(Calls.Of("roll.LookUp").size(), 1u);
  EXPECT_EQ(Master->GetDisplayText(&eleven), u"Podle výběru (11)");
  EXPECT_EQ(Calls.Of("roll.LookUp").size(), 1u);
  // With protected data the name is masked, but the number of selected records still shows.
  Roll->ProtectedData = true;
  TZvParameters one;
  Ids(one, {u"A"});
  EXPECT_EQ(Master->GetDisplayText(&one), u"(1): *****");
}

TEST_F(Rolls, CorrectionAndPrefillTurnProtectedDataAside) {
  TZvParameters list;
  Ids(list, {u"A", u"B"});
  Roll->CorrectDrop = {u"B"};
  Master->CorrectSelected(&list, nullptr);
  EXPECT_EQ(list.Count(), 1);
  Roll->ProtectedData = true;
  // For a roll with protected data the correction must end quietly, without an exception reaching
  // the caller.
  EXPECT_NO_THROW(Master->CorrectSelected(&list, nullptr));
  std::vector<UnicodeString> finished;
  // The default "?" tells a missing "_ID" from one that is present but empty, which is what the
  // protected prefill is expected to leave.
  Master->SetOnValidateFinished([&](TZvParameters* AList, bool) { finished.push_back(AList->ParamAsString(u"_ID", u"?")); });
  EXPECT_TRUE(Master->Prefill());
  // The empty "_ID" the prefill left differs from the null identifier.
  EXPECT_EQ(finished, std::vector<UnicodeString>{u""});
  Roll->ProtectedData = false;
  Roll->PrefillID = u"A";
  EXPECT_TRUE(Master->Prefill());
  EXPECT_EQ(finished.back(), u"A");
}

TEST_F(Rolls, AModalChoiceInTheSmallPopup) {
  std::vector<std::string> windows;
  // The hook plays the user in place of the modal loop: it is given the form, answers the request
  // and sets the modal result.
  ZvSetModalHook([&](TCustomForm* f) {
    windows.push_back(S8(f->ClassName()));
    // The request must be answered before the window ends; one still waiting after the small popup
    // would open the large window as well.
    AnswerWith(u"B");
    f->SetModalResult(mrOk);
  });
  TZvParameters* sent = nullptr;
  std::unique_ptr<TZvParameters> seen;
  Master->SetOnBeforeValidate([&](TObject*, bool, TZvParameters* AParams, TZvValidate) {
    // The list is cloned because the checks run after Execute. They see it as it was before the
    // choice, with an empty "_ID" although the answer is B.
    seen.reset(AParams->CloneList());
  });
  std::vector<UnicodeString> finished;
  Master->SetOnValidateFinished([&](TZvParameters* AList, bool AResult) {
    // The sign after the identifier is the result of the choice, so "B+" means that B was chosen
    // and accepted.
    finished.push_back(AList->GetParam(0)->GetAsString() + (AResult ? u"+" : u"-"));
  });
  TZvParameters none;
  // The last argument is the text typed so far; it travels to the site as "_Text".
  EXPECT_TRUE(Master->Execute(nullptr, &none, nullptr, false, u"Be"));
  (void)sent;
  ASSERT_TRUE(seen);
  EXPECT_FALSE(seen->ParamExist(u"_Rect"));
  EXPECT_TRUE(seen->ParamExist(u"_ID"));
  EXPECT_EQ(seen->ParamAsString(u"_ID", u"?"), u"");
  EXPECT_EQ(seen->ParamAsString(u"_Text", u""), u"Be");
  EXPECT_EQ(windows, std::vector<std::string>{"TRollPopupForm"});
  EXPECT_EQ(finished, std::vector<UnicodeString>{u"B+"});
  EXPECT_FALSE(Master->GetInAsyncRequest());
  // The site went back to its caching roll? Not caching: it was closed.
  EXPECT_TRUE(Site->Closed);
}

TEST_F(Rolls, APopupPassLeavingTheRequestWaitingOpensTheLargeWindow) {
  std::vector<std::string> windows;
  ZvSetModalHook([&](TCustomForm* f) {
    windows.push_back(S8(f->ClassName()));
    // The first window ends with mrOk but leaves its request unanswered, so the choice goes on in
    // the large window. There the second call of the hook answers with A.
    if (windows.size() == 1) {
      Site->Detailed = true;  // handed over to the detailed site
    } else {
      AnswerWith(u"A");
    }
    f->SetModalResult(mrOk);
  });
  TZvParameters params;
  EXPECT_TRUE(ZvShowRoll(IRef<IZvContext>(Context), nullptr, IRef<IZvRoll>(Roll), &params, u""));
  EXPECT_EQ(windows, (std::vector<std::string>{"TRollPopupForm", "TRollForm"}));
  EXPECT_EQ(params.ParamAsString(u"_ID", u""), u"A");
  EXPECT_EQ(params.ParamAsInteger(u"_RollMask", 0), 5);
  EXPECT_TRUE(params.ParamExist(u"_ExtendSiteCommand"));
}

// The window opens next to the caller's rectangle, with the site's
// constraints and caption.
TEST_F(Rolls, TheRollWindowOpensNextToTheRectangleOfTheCaller) {
  const TRect rect{300, 200, 420, 222};
  TZvParameters params;
  // The rectangle travels as the raw bytes of a TRect, here 120 x 22 pixels.
  params.GetOrCreateParam(dtBytes, u"_Rect")->SetData(&rect, sizeof rect);
  Site->ConstraintMaxWidth = 1500;
  std::vector<std::string> seen;
  ZvSetModalHook([&](TCustomForm* f) {
    auto* form = dynamic_cast<TRollPopupForm*>(f);
    ASSERT_NE(form, nullptr);
    // The expected place is worked out from the form's own placed size with the shared positioning
    // function, so the test does not depend on fixed coordinates.
    const TPoint p = ZCLRect::GetHappyPosition(rect, form->PlacedWidth(), form->PlacedHeight(), false);
    EXPECT_EQ(form->PlacedLeft(), p.X);
    EXPECT_EQ(form->PlacedTop(), p.Y);
    EXPECT_EQ(form->Constraints().MaxWidth, 1500);
    seen.push_back(S8(form->Caption()));
    // The request is cancelled before the window ends, so it is not left waiting and no second
    // window follows. A cancelled choice makes ZvShowRoll return false.
    Request()->Cancel();
    f->SetModalResult(mrCancel);
  });
  EXPECT_FALSE(ZvShowRoll(IRef<IZvContext>(Context), nullptr, IRef<IZvRoll>(Roll), &params, u""));
  EXPECT_EQ(seen, std::vector<std::string>{"Faktury"});
  EXPECT_EQ(Calls.Of("site.GetConstraints").size(), 1u);
}

// A window whose stored or default size is below its minimum grows to
// that minimum when shown: it is placed at the size it shows, wholly on
// the screen and clear of the control in the screen's corner.
TEST_F(Rolls, ARollWindowBelowItsMinimumSizeIsPlacedAtTheSizeItShows) {
  // A control only 10 pixels from the right and bottom edges of a 1920 x 1080 screen, so the
  // window has no room to the right of it or below it.
  const TRect rect{1880, 1050, 1910, 1070};
  // Smaller than the 400 x 300 the small window is expected to show. Placed by 316 x 200, it would
  // grow by 84 and 100 pixels after its position was chosen.
  Site->SmallWidth = 316;
  Site->SmallHeight = 200;
  for (bool detailed : {false, true}) {
    SCOPED_TRACE(detailed ? "detailed" : "small");
    TZvParameters params;
    params.GetOrCreateParam(dtBytes, u"_Rect")->SetData(&rect, sizeof rect);
    params.GetOrCreateParam(dtBoolean, u"_Detailed")->SetAsBoolean(detailed);
    TRect shown{};
    ZvSetModalHook([&](TCustomForm* f) {
      // The window is shown here explicitly, as the minimum takes effect on showing and the bounds
      // must be read after that.
      f->Show();
      ZvPump();
      shown = f->BoundsRect();
      Request()->Cancel();
      f->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(ZvShowRoll(IRef<IZvContext>(Context), nullptr, IRef<IZvRoll>(Roll), &params, u""));
    EXPECT_EQ(shown.Width(), detailed ? 900 : 400);
    EXPECT_EQ(shown.Height(), detailed ? 550 : 300);
    EXPECT_TRUE(shown.Left >= 0 && shown.Top >= 0 && shown.Right <= 1920 && shown.Bottom <= 1080)
        << shown.Left << "," << shown.Top << " " << shown.Right << "," << shown.Bottom;
    // The comparisons are strict, so edges that only touch do not count: a window whose Bottom is
    // 1050 just meets the rectangle's Top.
    const bool overlaps = shown.Left < rect.Right && rect.Left < shown.Right && shown.Top < rect.Bottom &&
                          rect.Top < shown.Bottom;
    EXPECT_FALSE(overlaps) << shown.Left << "," << shown.Top;
  }
}

TEST_F(Rolls, ADockedChoiceAnswersLaterThroughTheMessenger) {
  Dockable();
  // A detailed site with a shell at hand is docked and not shown in a modal window.
  Site->Detailed = true;
  std::vector<std::string> events;
  Master->SetOnAfterValidate([&](TObject*, bool AResult, TZvParameters* AParams, TZvValidate) {
    events.push_back("after " + S8(AParams->ParamAsString(u"_ID", u"")) + (AResult ? "+" : "-"));
  });
  Master->SetOnValidateFinished([&](TZvParameters* AList, bool) {
    events.push_back("finished " + S8(AList->GetParam(0)->GetAsString()));
  });
  TZvParameters none;
  // False here means that no answer has come yet, not that the user refused; GetInAsyncRequest
  // tells the two apart.
  EXPECT_FALSE(Master->Execute(nullptr, &none, nullptr, false, u""));
  EXPECT_TRUE(Master->GetInAsyncRequest());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(Calls.Of("shell."), std::vector<std::string>{"shell.PushSite"});
  EXPECT_EQ(Calls.Of("site.StartAsyncMode").size(), 1u);
  EXPECT_EQ(ZvSiteRequestMessenger().Count(kCaller), 1);
  // Answering only changes the request. The master's events follow at the messenger's Proceed,
  // first the one after validation, then the finishing one.
  AnswerWith(u"B");
  ZvSiteRequestMessenger().Proceed(kCaller);
  EXPECT_EQ(events, (std::vector<std::string>{"after B+", "finished B"}));
  EXPECT_FALSE(Master->GetInAsyncRequest());
  EXPECT_FALSE(ZvSiteRequestMessenger().HasQueue(kCaller));
}

// A second choice while the docked one waits is refused as the roll edits
// refuse it: the user's answer in the site still open is the one taken.
// Before, a second site was queued behind it, and the first request's
// unanswered end finished the choice and dropped the user's.
TEST_F(Rolls, ASecondChoiceWhileADockedOneWaitsIsRefused) {
  Dockable();
  Site->Detailed = true;
  std::vector<std::string> finished;
  Master->SetOnValidateFinished([&](TZvParameters* AList, bool AResult) {
    finished.push_back(S8(AList->GetParam(0)->GetAsString()) + (AResult ? "+" : "-"));
  });
  TZvParameters none;
  EXPECT_FALSE(Master->Execute(nullptr, &none, nullptr, false, u""));
  ASSERT_TRUE(Master->GetInAsyncRequest());
  // Kept for comparison: if the refused call had asked the site again, Site->Request would be
  // another object.
  const IRef<IZvValidateRequest> first = Request();
  // Caught by hand and not with EXPECT_THROW, because the code and the message are checked as
  // well.
  try {
    Master->Execute(nullptr, &none, nullptr, false, u"");
    ADD_FAILURE() << "a second choice was opened";
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 2501);
    EXPECT_EQ(e.Message(), u"Validate is in async request");
  }
  EXPECT_EQ(Request().get(), first.get()) << "no second site asked";
  EXPECT_EQ(ZvSiteRequestMessenger().Count(kCaller), 1);
  AnswerWith(u"B");
  ZvSiteRequestMessenger().Proceed(kCaller);
  EXPECT_EQ(finished, std::vector<std::string>{"B+"});
  EXPECT_FALSE(Master->GetInAsyncRequest());
  // A queue the shell dropped unanswered leaves the master free again.
  EXPECT_FALSE(Master->Execute(nullptr, &none, nullptr, false, u""));
  ASSERT_TRUE(Master->GetInAsyncRequest());
  // The queue goes without an answer, so the master gets no message about it. It must still accept
  // the next choice, which then waits as the only item.
  ZvSiteRequestMessenger().Cancel(kCaller);
  EXPECT_FALSE(Master->Execute(nullptr, &none, nullptr, false, u""));
  EXPECT_EQ(ZvSiteRequestMessenger().Count(kCaller), 1);
}

TEST_F(Rolls, AFailedDockingClosesTheSiteAndLeavesNothingQueued) {
  Dockable();
  // The shell refuses to take the site. ZvShowRoll passes the error on to its caller, whereas
  // ZvShowSite swallows it.
  Shell->Raise5201 = true;
  Site->Detailed = true;
  TWinControl* none = nullptr;
  TZvParameters params;
  TObject waiting;
  // There is no master in this test, so it names the object that waits for the answer itself.
  params.GetOrCreateParam(dtObject, u"_AsyncRequestObject")->SetAsObject(&waiting);
  EXPECT_THROW(ZvShowRoll(IRef<IZvContext>(Context), nullptr, IRef<IZvRoll>(Roll), &params, u""), ZvError);
  (void)none;
  // The default is true, so this passes only if the parameter is present and was set to false.
  EXPECT_FALSE(params.ParamAsBoolean(u"_AsyncRequest", true));
  EXPECT_TRUE(Site->Closed);
  EXPECT_FALSE(ZvSiteRequestMessenger().HasQueue(kCaller));
}

// The choice's parameters hold the master (object parameters keep a
// counted reference): a caller that drops it still gets a live master's
// answer, never a freed one's.
TEST_F(Rolls, AMasterDroppedByItsCallerLivesUntilItsAnswerCame) {
  Dockable();
  Site->Detailed = true;
  bool called = false;
  Master->SetOnValidateFinished([&](TZvParameters*, bool) { called = true; });
  TZvParameters none;
  Master->Execute(nullptr, &none, nullptr, false, u"");
  // From here the queued request's parameters are what keeps the master alive. Delivery removes
  // the item, and that reference with it.
  Master = nullptr;
  AnswerWith(u"A");
  ZvSiteRequestMessenger().Proceed(kCaller);
  EXPECT_TRUE(called);
  EXPECT_FALSE(ZvSiteRequestMessenger().HasQueue(kCaller));
}

TEST_F(Rolls, ShowSiteWithoutAShellShowsAModalPopup) {
  // The calling site is known and a waiting object is given, but without a shell the site opens
  // modally and nothing may be queued.
  Context->SetService(ZvCallerSiteServiceID, IRef<IInterface>(MakeObj<TFakeCallerSite>(kCaller)));
  std::vector<std::string> windows;
  ZvSetModalHook([&](TCustomForm* f) {
    windows.push_back(S8(f->ClassName()) + " " + S8(f->Caption()));
    f->SetModalResult(mrOk);
  });
  TObject waiting;
  auto request = MakeObj<TZvValidateRequest>();
  EXPECT_FALSE(ZvShowSite(IRef<IZvContext>(Context), nullptr, Roll->SiteClass, IRef<IZvSiteRequest>(request),
                          &waiting, 1690, false, u"Cmd"));
  EXPECT_EQ(windows, std::vector<std::string>{"TSitePopupForm Faktury"});
  EXPECT_EQ(Calls.Of("site.InitRequest").size(), 1u);
  EXPECT_EQ(Calls.Of("site.ApplySiteCommand"), std::vector<std::string>{"site.ApplySiteCommand(Cmd)"});
  EXPECT_FALSE(ZvSiteRequestMessenger().HasQueue(kCaller));
}

TEST_F(Rolls, ShowSiteDocksIntoTheShellAndSwallowsItsRefusal) {
  Dockable();
  // With true before the command the shell is asked to pin the site, with false to push it.
  EXPECT_TRUE(ZvShowSite(IRef<IZvContext>(Context), nullptr, Roll->SiteClass, nullptr, nullptr, 0, true, u""));
  EXPECT_EQ(Calls.Of("shell."), std::vector<std::string>{"shell.PinSite"});
  EXPECT_EQ(Calls.Of("site.OpenDone").size(), 1u);
  Calls.Clear();
  Shell->Raise5201 = true;
  // The result is true although the shell refused and the site was closed, so true does not prove
  // that the site is open.
  EXPECT_TRUE(ZvShowSite(IRef<IZvContext>(Context), nullptr, Roll->SiteClass, nullptr, nullptr, 0, false, u""));
  EXPECT_EQ(Calls.Of("shell."), std::vector<std::string>{"shell.PushSite"});
  EXPECT_TRUE(Site->Closed);
  // A modal form's context offers no shell: the popup again.
  ZvSetModalHook([&](TCustomForm* f) { f->SetModalResult(mrOk); });
  // The same context still has its shell; only the clone made for a modal form hides it, so the
  // site opens as a popup and the result is false.
  EXPECT_FALSE(ZvShowSite(ZvCloneContextForModalForm(IRef<IZvContext>(Context)), nullptr, Roll->SiteClass, nullptr,
                          nullptr, 0, false, u""));
}

// A docking the shell refuses leaves no request waiting: the editor master
// is free again, as after a roll window's refused docking.
TEST_F(Rolls, AnEditorWhoseDockingIsRefusedLeavesItsMasterFree) {
  Dockable();
  Shell->Raise5201 = true;
  TZvEditorMaster master{IRef<IZvContext>(Context)};
  master.SetAsString(u"původní");
  // Execute returns true even when the docking is refused, so the caller has to look at Busy to
  // learn whether an answer is awaited.
  EXPECT_TRUE(master.Execute(false, true, false));
  EXPECT_TRUE(Site->Closed);
  EXPECT_FALSE(ZvSiteRequestMessenger().HasQueue(kCaller));
  EXPECT_FALSE(master.Busy());
  EXPECT_NO_THROW(master.SetAsString(u"další"));
  EXPECT_EQ(master.GetAsString(), u"další");
  // The shell takes it the next time, and the answer comes back.
  Shell->Raise5201 = false;
  // The factory hands out the same recording site again, so its flag from the refused docking must
  // be reset.
  Site->Closed = false;
  EXPECT_TRUE(master.Execute(false, true, false));
  EXPECT_TRUE(master.Busy());
  EXPECT_EQ(ZvSiteRequestMessenger().Count(kCaller), 1);
}

TEST_F(Rolls, TheEditorMasterIsBusyOnlyWhileItsAnswerIsQueued) {
  const UnicodeString text = u"Příliš žluťoučký 😀";
  {
    TZvEditorMaster master{IRef<IZvContext>(Context)};
    master.SetAsString(text);
    EXPECT_EQ(master.GetAsString(), text);
    // The stream holds the bare UTF-16 text without a terminator. The emoji takes two units, so
    // the 19 units here make 38 bytes.
    EXPECT_EQ(master.GetAsStream()->Size(), static_cast<int64_t>(text.size() * 2));
    // Docked without a known calling site: nothing queued, still idle.
    Shell = MakeObj<TFakeShell>(Calls);
    Context->SetService(ZvShellServiceID, IRef<IInterface>(Shell));
    EXPECT_TRUE(master.Execute(true, true, false));
    EXPECT_FALSE(master.Busy());
    EXPECT_NO_THROW(master.SetAsString(text));
  }
  // Now the calling site is known too, so the same kind of opening queues an answer and makes the
  // master busy.
  Dockable();
  TZvEditorMaster master{IRef<IZvContext>(Context)};
  master.SetAsString(u"původní");
  int finished = 0;
  master.OnEditorFinished = [&](TObject*) { ++finished; };
  EXPECT_TRUE(master.Execute(false, true, false));
  ASSERT_TRUE(master.Busy());
  // A busy master must refuse a new text, since the awaited answer would overwrite it. Caught by
  // hand to check code, message and severity.
  try {
    master.SetAsString(u"x");
    FAIL();
  } catch (const ZvError& e) {
    EXPECT_EQ(e.ErrorCode(), 5104);
    EXPECT_EQ(e.Message(), u"Nastala chyba");
    EXPECT_EQ(e.Severity(), esFatal);
  }
  // The editor's text arrived in the request; still waiting: it stays.
  IRef<IZvEditorRequest> request = Supports<IZvEditorRequest>(Site->Request);
  ASSERT_TRUE(request);
  EXPECT_TRUE(request->GetResponseRequest());
  // Delivered while the request is still unanswered: the master keeps the item in the queue and
  // stays busy.
  ZvSiteRequestMessenger().Proceed(kCaller);
  EXPECT_EQ(ZvSiteRequestMessenger().Count(kCaller), 1);
  EXPECT_TRUE(master.Busy());
  // SetStream appends, so without clearing first the old text would stand in front of the edited
  // one.
  request->ClearStream();
  TZRLMemoryStream edited;
  edited.WriteBuffer(text.data(), static_cast<int64_t>(text.size() * 2));
  request->SetStream(&edited);
  request->Answer();
  // Now the request is answered: the master takes over the text, reports the end once and is free
  // again.
  ZvSiteRequestMessenger().Proceed(kCaller);
  EXPECT_FALSE(master.Busy());
  EXPECT_EQ(master.GetAsString(), text);
  EXPECT_EQ(finished, 1);
}

}  // namespace
