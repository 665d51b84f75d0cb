// The virtual printer's PDF documents and the per-thread printers.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Thread.Printers.h"
#include "Thread.Vars.h"

namespace {

int Count(const std::string& AText, const std::string& APart) {
  int n = 0;
  for (size_t i = AText.find(APart); i != std::string::npos; i = AText.find(APart, i + 1)) ++n;
  return n;
}

TEST(VirtualPrinter, KeepsEachDocumentAsPdfPages) {
  TPrinter p;
  EXPECT_EQ(p.Printers().size(), 1u);
  p.BeginDoc();
  // The refused second start leaves the first document open, and the lines below go on drawing
  // into it.
  EXPECT_THROW(p.BeginDoc(), EPrinter);
  p.Canvas().Rectangle(Rect(10, 10, 100, 50));
  p.NewPage();
  EXPECT_EQ(p.PageNumber(), 2);
  p.EndDoc();
  ASSERT_EQ(p.Documents().size(), 1u);
  const std::string& pdf = p.Documents()[0];
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  // The character after "/Page" keeps the page tree's "/Type /Pages" out of the count.
  EXPECT_EQ(Count(pdf, "/Type /Page\n") + Count(pdf, "/Type /Page "), 2);
  // Without a document; an aborted one keeps nothing.
  EXPECT_THROW(p.NewPage(), EPrinter);
  EXPECT_THROW(p.EndDoc(), EPrinter);
  EXPECT_THROW(p.Canvas(), EPrinter);
  p.BeginDoc();
  p.Abort();
  EXPECT_EQ(p.Documents().size(), 1u);
  // There is one printer, so 0 is the only valid index.
  EXPECT_THROW(p.SetPrinterIndex(1), EPrinter);
  p.SetPrinterIndex(0);
  EXPECT_EQ(p.PrinterIndex(), 0);
}

TEST(ThreadPrinters, EachThreadHasItsOwnUntilItsVariablesEnd) {
  TThreadPrinter* main = ThreadPrinter();
  EXPECT_EQ(Printer(), main);
  TThreadPrinter *worker = nullptr, *again = nullptr;
  UnicodeString titleAfter = u"unset";
  std::thread t([&] {
    worker = ThreadPrinter();
    worker->Title = u"worker";
    EXPECT_EQ(ThreadPrinter(), worker);
    // Ends the worker's printer. The next one may get the same address, so the empty Title, not
    // the pointer, shows that it is new; from here on worker is only compared, not used.
    FinalizeThreadVars();
    again = ThreadPrinter();
    titleAfter = again->Title;
    FinalizeThreadVars();
  });
  t.join();
  EXPECT_NE(worker, main);
  EXPECT_EQ(titleAfter, u"");  // a new printer after the cleanup
  FinalizeThreadVars();        // the main thread's printer stays
  EXPECT_EQ(ThreadPrinter(), main);
  EXPECT_EQ(Printer(), main);
}

TEST(ThreadPrinters, SetPrinterIndexPutsTheGlobalPrinterBack) {
  TPrinter* global = Printer();
  std::thread t([&] {
    TThreadPrinter* p = ThreadPrinter();
    p->SetPrinterIndex(0);
    EXPECT_EQ(p->GetPrinterIndex(), 0);
    EXPECT_THROW(p->SetPrinterIndex(3), EPrinter);
    // The refused index leaves the earlier choice in place.
    EXPECT_EQ(p->GetPrinterIndex(), 0);
    FinalizeThreadVars();
  });
  t.join();
  EXPECT_EQ(Printer(), global);
}

TEST(ThreadPrinters, LockPrintRunsOneJobAtATimeAndUnlocksOnError) {
  std::atomic<int> inside{0}, overlaps{0};
  auto job = [&] {
    for (int i = 0; i < 200; ++i)
      TThreadPrinter::LockPrint([&] {
        // fetch_add returns the count before the addition, so anything but 0 means that the other
        // thread was inside at the same time.
        if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
        // Gives the other thread a chance to run while this one is inside; without it a missing
        // lock might go unnoticed.
        std::this_thread::yield();
        inside.fetch_sub(1);
      });
  };
  std::thread a(job), b(job);
  a.join();
  b.join();
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_THROW(TThreadPrinter::LockPrint([] { throw EPrinter(u"x"); }), EPrinter);
  // Taken from another thread, because a lock that lets its holder in again would hide one left
  // held by the main thread. If it were still held, the join would hang.
  std::thread c([] { TThreadPrinter::LockPrint([] {}); });  // not left locked
  c.join();
}

}  // namespace
