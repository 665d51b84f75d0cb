// The output modes: the printer each gives the report and hands back, the
// progress form as the printer's client, the data sets reopened, the
// exports, the previews in this thread and in the background, and the
// messages of the printer and its preview.
#include "ReportOutputFixture.h"

namespace {

class TRecFilter : public TQRExportFilter {
 public:
  TRecFilter() : TQRExportFilter(u"") {}
  int Starts = 0, Finishes = 0;
  void Start(int, int, TFont*) override {
    ++Starts;
    FActive = true;
  }
  void Finish() override {
    ++Finishes;
    FActive = false;
  }
};

using TOutputModes = TReportOutputTest;

TEST_F(TOutputModes, PrintSendsThePagesToThePrinterAndRestoresThePreviousPrinter) {
  bool isForm = false, shown = true;
  int allow = -1;
  Detail->AfterPrint = [&](TQRCustomBand*, bool) {
    TQRPrinter* p = Rep->QRPrinter();
    TWinControl* client = p->Client();
    isForm = dynamic_cast<TQRProgressForm*>(client) != nullptr;
    shown = client && client->Visible();
    allow = p->AllowProcessMessages;
  };
  Rep->Print();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 4);
  EXPECT_EQ(S8(Backend.Jobs()[0].Device), "P96");
  // The run's progress form was the printer's client, hidden without
  // ShowProgress, and went with the run.
  EXPECT_TRUE(isForm);
  EXPECT_FALSE(shown);
  EXPECT_EQ(allow, 1);
  EXPECT_EQ(ProgressForms(), 0);
  // No printer before, none after.
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  // A prepared printer stays current across a print.
  Data->First();
  Rep->Prepare();
  TQRPrinter* prepared = Rep->QRPrinter();
  ASSERT_NE(prepared, nullptr);
  EXPECT_EQ(prepared->PageCount(), 4);
  EXPECT_TRUE(prepared->ReportLoaded());
  EXPECT_EQ(prepared->Master(), Rep);
  Rep->Print();
  EXPECT_EQ(Rep->QRPrinter(), prepared);
  EXPECT_EQ(Backend.Jobs().size(), 2u);
  EXPECT_EQ(Backend.Jobs()[1].Pages, 4);
  EXPECT_EQ(prepared->PageCount(), 4);
}

TEST_F(TOutputModes, PrintOfACompositeMemberOrWithoutPrinterDoesNothing) {
  Rep->ParentComposite = Form.get();
  Rep->Print();
  EXPECT_TRUE(Log.empty());
  Rep->ParentComposite = nullptr;
  Backend.Printers.clear();
  ThreadPrinter()->Refresh();
  Rep->Print();
  Rep->PrintBackground();
  EXPECT_EQ(Rep->BGThread, nullptr);
  Rep->WaitForBackground();
  EXPECT_TRUE(Log.empty());
  EXPECT_TRUE(Backend.Jobs().empty());
}

TEST_F(TOutputModes, PrintReopensTheReportsDataSetsButKeepsAMemoryTablesRows) {
  std::vector<std::string> seen;
  Data->BeforeClose = [&](TDataSet*) { seen.push_back("close"); };
  Data->AfterOpen = [&](TDataSet*) { seen.push_back("open"); };
  Data->Last();
  Rep->Print();
  // A memory table would lose its rows when closed: it is rewound instead.
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(Data->RecordCount(), 40);
  Data->Close();
  seen.clear();
  Rep->Print();
  EXPECT_EQ(seen, (std::vector<std::string>{"open"})) << "a closed data set is opened";
  Refill();
  // Prepare leaves them as they are.
  seen.clear();
  Rep->Prepare();
  EXPECT_TRUE(seen.empty());
}

TEST_F(TOutputModes, AFailingRunFreesItsPrinterAndFormAndRestoresThePrevious) {
  Rep->Prepare();
  TQRPrinter* prepared = Rep->QRPrinter();
  Detail->BeforePrint = [](TQRCustomBand*, bool&) { throw Exception(u"bad band"); };
  EXPECT_THROW(Rep->Print(), Exception);
  EXPECT_EQ(Rep->QRPrinter(), prepared);
  EXPECT_EQ(ProgressForms(), 0);
  EXPECT_TRUE(Rep->Available());
  TRecFilter filter;
  Rep->ShowProgress = true;
  EXPECT_THROW(Rep->ExportToFilter(&filter), Exception);
  EXPECT_EQ(Rep->QRPrinter(), prepared);
  EXPECT_EQ(ProgressForms(), 0);
  EXPECT_FALSE(Rep->Exporting());
  EXPECT_EQ(Rep->ExportFilter(), nullptr);
  EXPECT_TRUE(Rep->FinalPass());
}

TEST_F(TOutputModes, ExportToFilterRunsOnAPrinterOfItsOwn) {
  Rep->Prepare();
  TQRPrinter* prepared = Rep->QRPrinter();
  TQRPrinter* exporter = nullptr;
  bool hasClient = true, isForm = false, allow = true, finalPass = true;
  Detail->BeforePrint = [&](TQRCustomBand*, bool&) {
    if (exporter) return;
    exporter = Rep->QRPrinter();
    hasClient = exporter->Client() != nullptr;
    isForm = dynamic_cast<TQRProgressForm*>(exporter->Client()) != nullptr;
    allow = exporter->AllowProcessMessages;
    finalPass = Rep->FinalPass();
    exporter->ReportErrorLogList()->CreateNewLog(u"E1");
  };
  TRecFilter filter;
  Rep->ExportToFilter(&filter);
  EXPECT_NE(exporter, prepared);
  EXPECT_FALSE(hasClient);
  EXPECT_FALSE(allow);
  EXPECT_FALSE(finalPass);
  EXPECT_EQ(filter.Owner(), Rep);
  EXPECT_EQ(filter.OriginalQRPrinter(), prepared);
  EXPECT_EQ(filter.Starts, 1);
  EXPECT_EQ(filter.Finishes, 1);
  EXPECT_FALSE(Rep->Exporting());
  EXPECT_TRUE(Rep->FinalPass());
  EXPECT_EQ(Rep->QRPrinter(), prepared);
  ASSERT_EQ(prepared->ReportErrorLogList()->Count(), 1);
  EXPECT_EQ(prepared->ReportErrorLogList()->Item(0)->Description(), u"E1");
  // With ShowProgress the form is the client.
  exporter = nullptr;
  Rep->ShowProgress = true;
  Rep->ExportToFilter(&filter);
  EXPECT_TRUE(isForm);
  EXPECT_EQ(ProgressForms(), 0);
}

TEST_F(TOutputModes, ExportCompositeLeavesTheFilterToTheComposite) {
  TQRPrinter composite(Rep);
  composite.BeginDoc();
  TRecFilter filter;
  filter.Start(0, 0, nullptr);
  TQRPrinter* used = nullptr;
  bool isForm = false;
  Detail->AfterPrint = [&](TQRCustomBand*, bool) {
    used = Rep->QRPrinter();
    isForm = dynamic_cast<TQRProgressForm*>(used->Client()) != nullptr;
  };
  Rep->ExportComposite(&filter, &composite);
  EXPECT_EQ(used, &composite);
  EXPECT_TRUE(isForm);
  EXPECT_EQ(composite.Client(), nullptr);
  EXPECT_TRUE(Rep->Exporting());
  EXPECT_EQ(Rep->ExportFilter(), &filter);
  EXPECT_TRUE(Rep->FinalPass());
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  EXPECT_EQ(filter.Finishes, 0);
  // The composite's printer is its own: still usable here.
  EXPECT_GE(composite.PageCount(), 1);
  composite.EndDoc();
  Rep->SetExportFilter(nullptr);
}

TEST_F(TOutputModes, PreviewPumpsMessagesUntilThePreviewCloses) {
  RecordPreviews(true);
  int afterPreview = 0;
  Rep->AfterPreview = [&](TObject* S) { afterPreview += S == Rep; };
  Rep->Preview();
  ASSERT_EQ(Previewed.size(), 1u);
  // The close came through the queue: the printer went with its preview.
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  EXPECT_EQ(afterPreview, 1);
  EXPECT_EQ(Lines("Detail").size(), 40u);
  // Without a close the printer stays with its preview.
  RecordPreviews(false);
  Data->First();
  Rep->Preview();
  ASSERT_EQ(Previewed.size(), 2u);
  EXPECT_EQ(Rep->QRPrinter(), Previewed[1]);
  EXPECT_TRUE(Previewed[1]->ShowingPreview());
  EXPECT_EQ(Previewed[1]->PageCount(), 4);
  // Without a handler nothing is shown and Preview returns.
  Rep->OnPreview = nullptr;
  Rep->Preview();
  EXPECT_EQ(Previewed.size(), 2u);
  EXPECT_FALSE(Rep->QRPrinter()->ShowingPreview());
}

TEST_F(TOutputModes, PreviewOfACancelledRunReturnsWithoutAPrinter) {
  RecordPreviews(false);
  TQRProgressForm form(nullptr);
  Detail->AfterPrint = [&](TQRCustomBand*, bool) {
    form.SetQRPrinter(Rep->QRPrinter());
    form.CancelButton->Click();
  };
  Rep->Preview();
  ASSERT_EQ(Previewed.size(), 1u);
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  EXPECT_EQ(Lines("Detail").size(), 1u);
}

TEST_F(TOutputModes, MessagesOfThePrinterAndItsPreview) {
  // + 1 with the first page: the design surface shows a copy of it.
  Rep->Prepare();
  TQRPrinter* prepared = Rep->QRPrinter();
  SendMessageW(Rep->Handle(), WM_QR_PAGEAVAILABLE, 2, 0);
  EXPECT_EQ(Rep->PreviewPage(), nullptr);
  SendMessageW(Rep->Handle(), WM_QR_PAGEAVAILABLE, 1, 0);
  ASSERT_NE(Rep->PreviewPage(), nullptr);
  EXPECT_EQ(Rep->PreviewPage()->Bytes(), PageBytes(*prepared, 1));
  // + 2 prints.
  SendMessageW(Rep->Handle(), WM_QR_PRINT, 0, 0);
  EXPECT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Rep->QRPrinter(), prepared);
  // A preview asking to print again reaches the report through its printer.
  prepared->Print();
  Application()->ProcessMessages();
  EXPECT_EQ(Backend.Jobs().size(), 2u);
  // + 4 with no run frees the printer.
  prepared->SetShowingPreview(true);
  prepared->ClosePreview(nullptr);
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  SendMessageW(Rep->Handle(), WM_QR_CLOSEPREVIEW, 0, 0);
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  // Printing after the closed preview: a job, and again no printer.
  Data->First();
  Rep->Print();
  EXPECT_EQ(Backend.Jobs().size(), 3u);
  EXPECT_EQ(Backend.Jobs()[2].Pages, 4);
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
}

TEST_F(TOutputModes, PrepareRetiresTheOldPrinterAndKeepsItsClient) {
  TQRMessages seen;
  TQRRecordingClient client(&seen);
  client.SetParent(Form.get());
  client.Handle();
  Rep->Prepare();
  TQRPrinter* first = Rep->QRPrinter();
  first->SetClient(&client);
  Data->First();
  Rep->Prepare();
  TQRPrinter* second = Rep->QRPrinter();
  EXPECT_NE(second, first);
  EXPECT_EQ(second->Client(), &client);
  EXPECT_EQ(Rep->RetiredPrinterCount(), 1);
  // The old one is still whole for a window that shows it.
  EXPECT_EQ(first->PageCount(), 4);
  second->SetClient(nullptr);
  first->SetClient(nullptr);
}

// A background run and a preview: the preview's close cancels a run that
// still produces pages, and Print waits for nothing and does nothing.
TEST_F(TOutputModes, BackgroundPreviewIsCancelledByItsClose) {
  RecordPreviews(false);
  GateBackground();
  Rep->PreviewModeless();
  ASSERT_EQ(Previewed.size(), 1u);
  TQRPrinter* running = Previewed[0];
  Gate.WaitArrived();
  EXPECT_FALSE(Rep->Available());
  Rep->Print();
  Rep->Prepare();
  EXPECT_EQ(Rep->QRPrinter(), running);
  EXPECT_TRUE(Backend.Jobs().empty());
  running->ClosePreview(nullptr);
  // Cancelled, not freed: the creation still has it.
  EXPECT_EQ(Rep->QRPrinter(), running);
  Gate.Open();
  Rep->WaitForBackground();
  EXPECT_TRUE(Rep->Cancelled());
  EXPECT_EQ(Rep->QRPrinter(), nullptr);
  EXPECT_LT(Lines("Detail").size(), 40u);
  Application()->ProcessMessages();
}

TEST_F(TOutputModes, BackgroundModesProduceThePages) {
  RecordPreviews(false);
  Rep->PreviewModal();
  Rep->WaitForBackground();
  ASSERT_EQ(Previewed.size(), 1u);
  EXPECT_EQ(Rep->QRPrinter(), Previewed[0]);
  EXPECT_EQ(Previewed[0]->PageCount(), 4);
  EXPECT_EQ(Previewed[0]->Master(), Rep);
  Application()->ProcessMessages();
  Data->First();
  Rep->PrintBackground();
  Rep->WaitForBackground();
  ASSERT_EQ(Backend.Jobs().size(), 1u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, Rep->PageNumber());
  EXPECT_EQ(Lines("Detail").size(), 80u);
  EXPECT_EQ(Backend.Jobs()[0].Pages, 4);
  Application()->ProcessMessages();
}

}  // namespace
