// The print progress form: its layout, the progress it takes from its
// printer, message processing as the printer allows it, and cancelling.
#include "ReportOutputFixture.h"

namespace {

using TProgressForm = TReportOutputTest;

TEST_F(TProgressForm, Layout) {
  TQRProgressForm form(nullptr);
  EXPECT_EQ(form.Caption(), u"Printing progress");
  EXPECT_EQ(form.BorderStyle(), bsDialog);
  EXPECT_EQ(form.FormStyle(), fsStayOnTop);
  EXPECT_EQ(form.Position(), poScreenCenter);
  EXPECT_EQ(form.ClientWidth(), 149);
  EXPECT_EQ(form.ClientHeight(), 97);
  EXPECT_EQ(form.CancelButton->Caption(), u"Cancel");
  EXPECT_EQ(form.CancelButton->BoundsRect(), Rect(36, 60, 111, 85));
  EXPECT_EQ(form.Info->BoundsRect(), Rect(0, 44, 145, 57));
  EXPECT_EQ(form.Info->Alignment(), taCenter);
  EXPECT_FALSE(form.Info->AutoSize());
  EXPECT_EQ(form.Gauge->BoundsRect(), Rect(16, 18, 130, 34));
}

// The rows build on each other: 47 is no multiple of five, so the gauge stays at 0; 50 is shown;
// 53 leaves the 50 of the row before in place; 100 is shown.
TEST_F(TProgressForm, TakesProgressInStepsOfFive) {
  TQRPrinter p(Rep);
  TQRProgressForm form(nullptr);
  form.SetQRPrinter(&p);
  p.SetClient(&form);
  form.Handle();
  struct {
    int Progress;
    int Gauge;
    const char* Info;
  } cases[] = {{47, 0, ""}, {50, 50, "50% Completed"}, {53, 50, "50% Completed"}, {100, 100, "100% Completed"}};
  for (auto& c : cases) {
    p.SetProgress(c.Progress);
    Application()->ProcessMessages();
    EXPECT_EQ(form.Gauge->Position(), c.Gauge) << c.Progress;
    EXPECT_EQ(S8(form.Info->Caption()), c.Info) << c.Progress;
  }
  // The form is declared after the printer and so is destroyed first; with the client cleared
  // here, the printer is not left pointing at a form that is gone.
  p.SetClient(nullptr);
}

TEST_F(TProgressForm, ProcessesMessagesOnlyWhenThePrinterAllowsIt) {
  TQRPrinter p(Rep);
  TQRProgressForm form(nullptr);
  form.SetQRPrinter(&p);
  form.Handle();
  TQRMessages seen;
  TQRRecordingClient other(&seen);
  other.SetParent(Form.get());
  other.Handle();
  for (bool allow : {false, true}) {
    seen.clear();
    p.AllowProcessMessages = allow;
    // A posted message waits in the queue until someone pumps it, so its arrival before the check
    // tells whether the form processed messages while handling its own.
    PostMessageW(other.Handle(), WM_QR_PAGEAVAILABLE, 7, 0);
    p.SetProgress(10);
    // The form's message alone, as a run's progress would reach it.
    SendMessageW(form.Handle(), WM_QR_PROGRESS, 10, 0);
    EXPECT_EQ(seen.size(), allow ? 1u : 0u) << allow;
    // In the round that forbids processing, the message is still queued; it is delivered here, and
    // the clear at the top of the next round drops it from the count.
    Application()->ProcessMessages();
  }
}

TEST_F(TProgressForm, CancelStopsTheRun) {
  TQRProgressForm* seenForm = nullptr;
  Detail->AfterPrint = [&](TQRCustomBand*, bool) {
    if (seenForm) return;
    seenForm = dynamic_cast<TQRProgressForm*>(Rep->QRPrinter()->Client());
    // Clicked within the first detail's AfterPrint, while the run is under way: of the fixture's
    // 40 records only that one may print.
    if (seenForm) seenForm->CancelButton->Click();
  };
  Rep->Print();
  ASSERT_NE(seenForm, nullptr);
  EXPECT_EQ(Lines("Detail").size(), 1u);
  // Cancelled: the printer job is aborted, nothing printed.
  EXPECT_TRUE(Backend.Jobs().empty() || Backend.Jobs()[0].Pages <= 1);
}

}  // namespace
