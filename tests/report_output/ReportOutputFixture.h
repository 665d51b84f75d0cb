// The output modes' tests: a report of 40 records of 20 millimetres (three
// pages on the 96-dpi printer), the virtual printers in the order P96,
// PDup, P600, a recording preview handler, and a gate that holds a
// background creation on its first detail until the test lets it go.
#pragma once

#include <condition_variable>
#include <mutex>

#include "../report_run/ReportRunFixture.h"
#include "QRPrgres.h"
#include "iZCLDialogs.h"
#include "uZCLButton.h"
#include "uZCLLabel.h"
#include "uZCLProgressBar.h"

// Holds the thread that passes it until Open; tells who waits whether
// one has arrived.
class TQRGate {
 public:
  void Pass() {
    std::unique_lock<std::mutex> g(fLock);
    fArrived = true;
    fChanged.notify_all();
    fChanged.wait(g, [&] { return fOpen; });
  }
  void WaitArrived() {
    std::unique_lock<std::mutex> g(fLock);
    fChanged.wait(g, [&] { return fArrived; });
  }
  void Open() {
    std::lock_guard<std::mutex> g(fLock);
    fOpen = true;
    fChanged.notify_all();
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  bool fArrived = false, fOpen = false;
};

class TReportOutputTest : public TReportRunTest {
 protected:
  void SetUp() override {
    TReportRunTest::SetUp();
    Backend.Printers = {ZvP96(), ZvPDup(), ZvP600()};
    ThreadPrinter()->Refresh();
    Fill({});
    Refill();
    // A memory table is empty when it opens again: a test that closes it
    // gets its rows back.
    Data->AfterOpen = [this](TDataSet*) { Refill(); };
    Detail = Band(u"Detail", rbDetail, 20);
    Rep->ShowProgress = false;
    // The report's window, made on this thread before any creation.
    Rep->Handle();
  }
  // The preview handler: records the printer and shows it as a preview
  // window would; with Close the window's close is posted once the pages
  // are made (a close during the run cancels it).
  void RecordPreviews(bool AClose) {
    Rep->OnPreview = [this](TObject* Sender) {
      auto* p = static_cast<TQRPrinter*>(Sender);
      Previewed.push_back(p);
      p->SetShowingPreview(true);
    };
    Rep->OnReportCreated = [this, AClose](TCustomQuickRep*, bool) {
      if (AClose) PostMessageW(Rep->Handle(), WM_QR_CLOSEPREVIEW, 0, 0);
    };
  }
  // The detail's first print waits at the gate when it runs off this thread.
  void GateBackground() {
    const std::thread::id main = std::this_thread::get_id();
    Detail->BeforePrint = [this, main](TQRCustomBand*, bool&) {
      if (std::this_thread::get_id() != main && !fGated) {
        fGated = true;
        Gate.Pass();
      }
    };
  }
  void Refill() {
    for (int i = 1; i <= 40; ++i) Data->AppendRecord({Variant(i), Variant(UnicodeString(u"x"))});
    Data->First();
  }
  int ProgressForms() const {
    int n = 0;
    for (int i = 0; i < Application()->ComponentCount(); ++i)
      n += dynamic_cast<TQRProgressForm*>(Application()->Components(i)) != nullptr;
    return n;
  }
  TQRBand* Detail = nullptr;
  std::vector<TQRPrinter*> Previewed;
  TQRGate Gate;

 private:
  bool fGated = false;
};
