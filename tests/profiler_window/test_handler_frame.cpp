// The profiling handler frame: threads, the filtered and sorted method
// list, callers and children calls, the area detail, copy and save.
#include <filesystem>
#include <fstream>

#include "Clipbrd.h"
#include "Dialogs.h"
#include "iZCLDialogs.h"
#include "FileSupport.h"
#include "FrameFixture.h"
#include "iZRLStyle.h"
#include "uKvorStylesACe.h"
#include "uZvImageListACe.h"
#include <set>
#include "rProfilerBOWrapper.h"
#include "rProfilerPSAWrapper.h"

namespace {

// The list as copied: the text's UTF-16 units, as UTF-8.
std::string ListText(TZvProfilingHandlerFrame* AFrame, TListView* AView) {
  // WriteListView emits two bytes for each UTF-16 unit, low byte first, so b.size() / 2 is the
  // number of units and each pair is joined as low | high << 8: the bytes 0x22 0x00 become one
  // quote. No byte order mark is skipped, because the stream carries none; SaveToFile puts it in
  // front of the same text.
  TMemoryStream s;
  AFrame->WriteListView(AView, s);
  const TBytes& b = s.Bytes();
  UnicodeString t(b.size() / 2, u'\0');
  for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return S8(t);
}

// A tab follows every caption, the last one included, before the CR LF. The text is plain ASCII,
// so its length in bytes equals its number of UTF-16 units; TheTextOfAList relies on that when it
// expects size() * 2 bytes.
const std::string kHeader =
    "\"method\"\t\"w/children\"\t\"wo/children\"\t\"calls\"\t\"min\"\t\"max\"\t\"avg\"\t\"ThreadId\"\t\r\n";

// Presses a column's header with the mouse.
void ClickColumn(TListView* AView, int AColumn) {
  // The widths of the columns to the left add up to the left edge of the wanted one, and 10 pixels
  // further lies inside it. With the widths 300, 80 and 80, column 3 begins at 460 and is clicked
  // at 470. The widths are read at each call, so resized columns are still hit, but the sum holds
  // only while the list is not scrolled sideways. The click takes screen coordinates, hence the
  // conversion.
  int x = 0;
  for (int i = 0; i < AColumn; ++i) x += AView->Columns()->Item(i)->Width();
  TPoint p = AView->ClientToScreen(TPoint{x + 10, 5});
  ZvSimulateClick(p.X, p.Y);
}

TEST_F(FrameTest, ANewListShowsItsThreadsAndTheLargestTotalFirst) {
  Show();
  TTreeNodes* nodes = Frame->tvThreads->Items();
  // One root stands for all threads and one for each thread ID. This is an ASSERT because the
  // lines after it index the roots.
  ASSERT_EQ(nodes->RootCount(), 3);
  EXPECT_EQ(nodes->Root(0)->Text(), u"All thread");
  EXPECT_EQ(nodes->Root(1)->Text(), u"Thread_7");
  EXPECT_EQ(nodes->Root(2)->Text(), u"Thread_9");
  EXPECT_EQ(nodes->Count(), 3) << "no node has children";
  EXPECT_EQ(Frame->tvThreads->Selected(), nodes->Root(0));
  IRef<IZvMethodsList> list = Frame->MethodsList();
  ASSERT_EQ(Frame->lvMethodStatistics->Items()->Count(), 6);
  // Comparing each neighbouring pair is enough to prove the whole order, and GE lets equal totals
  // stand next to each other.
  for (int i = 1; i < list->GetCount(); ++i)
    EXPECT_GE(list->GetItem(i - 1)->GetSpendTime(), list->GetItem(i)->GetSpendTime());
  EXPECT_EQ(Rows().front(), "PA.TDoklad.Validate");
  EXPECT_EQ(Frame->lvMethodStatistics->ItemIndex(), 0);
  EXPECT_EQ(Frame->lvMethodStatistics->FocusedIndex(), 0);

  // The table's order is the column order. Column 0 is an item's Caption and column i is
  // SubItems()[i - 1], so the calls in column 3 are read from SubItems()[2]. The Tag ties each
  // column to its sort field, and it has to stay in step when columns are added or moved.
  struct {
    const char* Caption;
    int Width;
    TAlignment Alignment;
    TZvSortField Tag;
  } columns[] = {{"method", 300, taLeftJustify, sfMethod},          {"w/children", 80, taRightJustify, sfWithChildren},
                 {"wo/children", 80, taRightJustify, sfWithoutChildren}, {"calls", 60, taRightJustify, sfNumberOfCalls},
                 {"min", 80, taRightJustify, sfMinCall},             {"max", 80, taRightJustify, sfMaxCall},
                 {"avg", 80, taRightJustify, sfAvgCall},             {"ThreadId", 80, taRightJustify, sfThread}};
  // The three lists share one layout, and the trace names the list that breaks it.
  for (TListView* lv : {Frame->lvMethodStatistics, Frame->lvCallers, Frame->lvChildrenCalls}) {
    SCOPED_TRACE(S8(lv->Name()));
    EXPECT_EQ(lv->ViewStyle(), vsReport);
    EXPECT_TRUE(lv->OwnerData());
    EXPECT_TRUE(lv->ReadOnly());
    EXPECT_TRUE(lv->RowSelect());
    EXPECT_FALSE(lv->HideSelection());
    EXPECT_EQ(lv->BorderStyle(), TFormBorderStyle::bsNone);
    EXPECT_EQ(lv->PopupMenu(), Frame->mnuListView);
    ASSERT_EQ(lv->Columns()->Count(), 8);
    for (int i = 0; i < 8; ++i) {
      TListColumn* c = lv->Columns()->Item(i);
      EXPECT_EQ(S8(c->Caption()), columns[i].Caption);
      EXPECT_EQ(c->Width(), columns[i].Width) << columns[i].Caption;
      EXPECT_EQ(c->Alignment(), columns[i].Alignment) << columns[i].Caption;
      EXPECT_EQ(c->Tag(), columns[i].Tag) << columns[i].Caption;
    }
  }
  // The cells of row 0 follow its statistics; the thread of its call.
  IRef<IZvMethodStatistics> s = list->GetItem(0);
  // The view is in owner-data mode and stores no text, so the item is filled from the methods list
  // when it is asked for.
  TListItem* row = Frame->lvMethodStatistics->Items()->Item(0);
  EXPECT_EQ(row->Caption(), s->GetDisplayMethod());
  ASSERT_EQ(row->SubItems().Count(), 7);
  EXPECT_EQ(row->SubItems()[0], s->GetSpendTimeText());
  EXPECT_EQ(row->SubItems()[1], s->GetOwnSpendTimeText());
  EXPECT_EQ(row->SubItems()[2], s->GetNumberOfCallsText());
  EXPECT_EQ(row->SubItems()[3], s->GetMinCallText());
  EXPECT_EQ(row->SubItems()[4], s->GetMaxCallText());
  EXPECT_EQ(row->SubItems()[5], s->GetAvgCallText());
  // The cell holds the bare thread number, while the tree shows the same thread as Thread_9.
  EXPECT_EQ(row->SubItems()[6], u"9");
}

// This test sets no methods list, so it sees the frame as the fixture leaves it after
// construction.
TEST_F(FrameTest, TheControlsOfTheFrame) {
  EXPECT_EQ(Frame->GetDockTo(), Host.get());
  EXPECT_EQ(Frame->tbFuntions->ButtonWidth(), 120);
  EXPECT_TRUE(Frame->tbFuntions->ShowCaptions());
  EXPECT_EQ(Frame->tbShowCallers->Caption(), u"Show callers");
  EXPECT_EQ(Frame->tbShowChildrenCalls->Caption(), u"Show children calls");
  EXPECT_EQ(Frame->tbShowCallers->Style(), tbsCheck);
  EXPECT_FALSE(Frame->tbShowCallers->Down());
  EXPECT_EQ(Frame->pnTheaders->Width(), 185);
  EXPECT_EQ(Frame->lblThreads->Caption(), u"Threads:");
  EXPECT_EQ(Frame->pnCallers->Height(), 120);
  EXPECT_EQ(Frame->pnChildrenCalls->Height(), 120);
  EXPECT_GE(Frame->pnMethodDetail->Height(), 125);
  EXPECT_EQ(Frame->pnMethodDetail->Constraints().MinHeight, 125);
  EXPECT_EQ(Frame->lblMethodDetail->Caption(), u"Method &detail:");
  EXPECT_EQ(Frame->ZCLLabel1->Caption(), u"&Methods:");
  EXPECT_EQ(Frame->ZCLLabel1->FocusControl(), Frame->lvMethodStatistics);
  EXPECT_EQ(Frame->ZCLLabel2->Caption(), u"&Filter:");
  EXPECT_EQ(Frame->lblShowCallers->FocusControl(), Frame->lvCallers);
  EXPECT_EQ(Frame->lblChildrenCalls->FocusControl(), Frame->lvChildrenCalls);
  std::vector<std::string> filters;
  for (int i = 0; i < Frame->edMethodStatisticsFilter->Items()->Count(); ++i)
    filters.push_back(S8(Frame->edMethodStatisticsFilter->Items()->Get(i)));
  EXPECT_EQ(filters, (std::vector<std::string>{"", "[.]Load$", "[.]LoadEntityValues$", "[.]Load$|[.]LoadEntityValues$",
                                               "[.]Save$", "[.]Validate$", "TCP.*(Send|Recv)", "^PA|^SRV.PA"}));
  EXPECT_EQ(Frame->edMethodStatisticsFilter->ItemIndex(), 0);
  EXPECT_EQ(Frame->miCopyToClipboard->Caption(), u"Copy to clipboard");
  // The 4 is the Ctrl bit of the shift state, the same value that CtrlCAloneCopiesTheFocusedList
  // presses.
  EXPECT_EQ(Frame->miCopyToClipboard->ShortCut(), ShortCut(u'C', 4));
  EXPECT_EQ(Frame->miSaveToFile->Caption(), u"Save to file");
  EXPECT_EQ(Frame->ZCLSaveDialog1->DefaultExt(), u"*.csv");
  EXPECT_EQ(Frame->ZCLSaveDialog1->Filter(), u"Text as comma-separated values(csv)|*.csv");
  EXPECT_EQ(Frame->ZCLSaveDialog1->Options(),
            (TOpenOptions{ofOverwritePrompt, ofHideReadOnly, ofPathMustExist, ofEnableSizing}));
  EXPECT_EQ(Frame->lvMethodStatistics->Items()->Count(), 0) << "no list yet";
  EXPECT_EQ(Frame->tvThreads->Items()->Count(), 0);
  // A null view is refused by an assertion, which arrives as an exception a test can catch.
  EXPECT_THROW(Frame->InitListView(nullptr), EAssertionFailed);
}

TEST_F(FrameTest, TheFilterKeepsTheMatchingMethodsOfTheKey) {
  Show();
  // A pattern may match anywhere in the displayed name and ignores case: [.]Save$ keeps
  // PA.TDoklad.Save and also BO.TFirma.SAVE. The rows stay in the order of the list, here the
  // largest total first. The empty pattern comes last, after one that matches nothing, so it also
  // proves that all six rows return from an empty view.
  struct {
    const char* Pattern;
    std::vector<std::string> Rows;
  } cases[] = {
      {"[.]Save$", {"PA.TDoklad.Save", "BO.TFirma.SAVE"}},
      {"^SRV", {"SRV.TCPServer.Send"}},
      {"zzz", {}},
      {"", {"PA.TDoklad.Validate", "BO.TFirma.Load", "PA.TDoklad.Save", "BO.TFirma.SAVE", "BO.TFirma.Load",
            "SRV.TCPServer.Send"}},
  };
  // Both panels are opened first so that the callers and children lists have to follow the
  // selection through every change of the filter.
  Frame->tbShowCallers->Click();
  Frame->tbShowChildrenCalls->Click();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Pattern);
    SetFilter(UTF8ToString(c.Pattern));
    EXPECT_EQ(Rows(), c.Rows);
    // Without rows there is no selected method, so everything derived from it has to go: both call
    // lists, the detail form and the label's focus target. In the other cases a new filter selects
    // row 0.
    if (c.Rows.empty()) {
      EXPECT_EQ(Frame->lvCallers->Items()->Count(), 0);
      EXPECT_EQ(Frame->lvChildrenCalls->Items()->Count(), 0);
      EXPECT_EQ(Frame->SelectedFrameForm(), nullptr);
      EXPECT_EQ(Frame->lblMethodDetail->FocusControl(), nullptr);
    } else {
      EXPECT_EQ(Frame->lvMethodStatistics->ItemIndex(), 0);
    }
  }
  // The thread's own methods, filtered again.
  SetFilter(u"Load$");
  // Choosing another thread keeps the filter in force. Load$ matches two rows among all threads
  // but only one in thread 7, and clearing the filter then shows 4 of the 6 rows.
  Frame->tvThreads->SetSelected(Frame->tvThreads->Items()->Root(1));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"BO.TFirma.Load"}));
  EXPECT_EQ(Frame->lvMethodStatistics->Items()->Item(0)->SubItems()[6], u"7");
  SetFilter(u"");
  EXPECT_EQ(Rows().size(), 4u);
}

TEST_F(FrameTest, AnUnfinishedPatternIsReportedAndChangesNothing) {
  Show();
  SetFilter(u"[.]Save$");
  // Row 1 is picked because applying a filter selects row 0; a selection still on row 1 shows that
  // the view was not rebuilt.
  Frame->lvMethodStatistics->SetItemIndex(1);
  const auto before = Rows();
  // Emptied here so that the count of one below belongs to the typed character alone.
  Application()->HandledExceptions.clear();
  Frame->edMethodStatisticsFilter->SetFocus();
  // End moves the caret behind the existing pattern, so the typed character makes it [.]Save$(
  // with a group that is never closed, which PCRE refuses to compile.
  ZvSimulateKey(VK_END);
  ZvSimulateText(u"(");
  ZvPump();
  ASSERT_EQ(Application()->HandledExceptions.size(), 1u);
  // A find result of 0 means the report begins with the exception's class name; the wording after
  // it is left open.
  EXPECT_EQ(Application()->HandledExceptions[0].find(u"EPCREError"), 0u) << S8(Application()->HandledExceptions[0]);
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(Frame->lvMethodStatistics->ItemIndex(), 1);
}

TEST_F(FrameTest, AColumnClickSortsAndKeepsTheSelectedMethod) {
  // A click on an empty list does nothing.
  ClickColumn(Frame->lvMethodStatistics, 3);
  EXPECT_EQ(Frame->lvMethodStatistics->Items()->Count(), 0);
  Show();
  TListView* lv = Frame->lvMethodStatistics;
  lv->SetItemIndex(2);
  // The method is remembered by its caption because sorting moves it to another row, so an index
  // would prove nothing.
  const std::string picked = SelectedCaption();
  ClickColumn(lv, 3);
  // The cells are compared as numbers, since as text "10" would sort before "2".
  auto calls = [&] {
    std::vector<int> r;
    for (int i = 0; i < lv->Items()->Count(); ++i) r.push_back(StrToInt(lv->Items()->Item(i)->SubItems()[2]));
    return r;
  };
  // The list's first order of calls is the largest first.
  const std::vector<int> first = calls();
  // Reading the values backwards and finding them ascending means they descend, with ties allowed,
  // as in 2, 1, 1.
  EXPECT_TRUE(std::is_sorted(first.rbegin(), first.rend()));
  EXPECT_EQ(first.front(), 2);
  EXPECT_EQ(SelectedCaption(), picked);
  // Selection and focus have to move together, or the next arrow key would start from a different
  // row than the one selected.
  EXPECT_EQ(lv->ItemIndex(), lv->FocusedIndex());
  ClickColumn(lv, 3);
  const std::vector<int> second = calls();
  EXPECT_TRUE(std::is_sorted(second.begin(), second.end())) << "the same column again reverses";
  EXPECT_EQ(second.back(), 2);
  EXPECT_EQ(SelectedCaption(), picked);
  EXPECT_TRUE(lv->Focused());
  // Sorting a filtered list: the key is located among the visible rows.
  SetFilter(u"Validate|Send");
  // In a filtered view a row number differs from the position in the full list, so putting the
  // selection back must count visible rows only. Row 1 is used because row 0 is also where a fresh
  // filter lands.
  lv->SetItemIndex(1);
  const std::string kept = SelectedCaption();
  ClickColumn(lv, 0);
  EXPECT_EQ(SelectedCaption(), kept);
  // The first order by method is alphabetical, so PA comes before SRV, and the filter stays in
  // force through the sort.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"PA.TDoklad.Validate", "SRV.TCPServer.Send"}));
}

TEST_F(FrameTest, CallersAndChildrenFollowTheirButtons) {
  Show();
  EXPECT_FALSE(Frame->pnCallers->Visible());
  EXPECT_FALSE(Frame->splitterTop->Visible());
  EXPECT_FALSE(Frame->pnChildrenCalls->Visible());
  EXPECT_FALSE(Frame->splitterBottom->Visible());
  // Row 1 is BO.TFirma.Load of thread 7, called by nobody, calling two.
  SetFilter(u"Save$");
  Frame->lvMethodStatistics->SetItemIndex(0);  // PA.TDoklad.Save, called by BO.TFirma.Load
  // A real mouse click is used, so the check button itself changes Down. The same point serves for
  // the second click, which requires that the button does not move when the panel opens.
  TPoint b = Frame->tbShowCallers->ClientToScreen(TPoint{10, 10});
  ZvSimulateClick(b.X, b.Y);
  EXPECT_TRUE(Frame->tbShowCallers->Down());
  EXPECT_TRUE(Frame->pnCallers->Visible());
  EXPECT_TRUE(Frame->splitterTop->Visible());
  EXPECT_EQ(Rows(Frame->lvCallers), (std::vector<std::string>{"BO.TFirma.Load"}));
  // The callers list shows one row for each parent call of the selected statistics, and the main
  // list's filter does not reduce it: BO.TFirma.Load appears although the filter is Save$.
  EXPECT_EQ(Frame->lvCallers->Items()->Count(), Frame->SelectedStatistics()->GetParentCalls()->GetCount());
  ZvSimulateClick(b.X, b.Y);
  EXPECT_FALSE(Frame->pnCallers->Visible());
  EXPECT_FALSE(Frame->splitterTop->Visible());

  SetFilter(u"");
  // Of the two methods called BO.TFirma.Load, the one in row 1 has the two child calls that the
  // following steps need. The ASSERT stops the test if the order of the rows ever changes.
  Frame->lvMethodStatistics->SetItemIndex(1);
  ASSERT_EQ(SelectedCaption(), "BO.TFirma.Load");
  Frame->tbShowChildrenCalls->Click();
  EXPECT_TRUE(Frame->pnChildrenCalls->Visible());
  EXPECT_TRUE(Frame->splitterBottom->Visible());
  EXPECT_EQ(Rows(Frame->lvChildrenCalls), (std::vector<std::string>{"PA.TDoklad.Save", "SRV.TCPServer.Send"}));
  // The panel has only just become visible, so messages are pumped before a screen position is
  // taken from one of its rows.
  ZvPump();
  // A double click on a child selects and focuses that method.
  TPoint child = RowPoint(Frame->lvChildrenCalls, 1);
  // Two clicks in a row at one point make the double click.
  ZvSimulateClick(child.X, child.Y);
  ZvSimulateClick(child.X, child.Y);
  EXPECT_EQ(SelectedCaption(), "SRV.TCPServer.Send");
  EXPECT_TRUE(Frame->lvMethodStatistics->Focused());
  // A child the filter hides leads to row 0.
  Frame->lvMethodStatistics->SetItemIndex(4);  // BO.TFirma.Load, thread 9? no children: pick thread 7's
  // This filter leaves Validate and the two Load methods visible and hides Save and Send. The
  // children list still has both of its rows, because the filter applies to the main list alone.
  SetFilter(u"TFirma.Load|Validate");
  Frame->lvMethodStatistics->SetItemIndex(1);
  ASSERT_EQ(Rows(Frame->lvChildrenCalls).size(), 2u);
  // Child 0 is PA.TDoklad.Save, which has no visible row to go to, so the selection falls back to
  // row 0, Validate.
  Frame->lvChildrenCalls->SetItemIndex(0);
  Frame->lvChildrenCallsDblClick(Frame->lvChildrenCalls);
  EXPECT_EQ(Frame->lvMethodStatistics->ItemIndex(), 0);
  EXPECT_EQ(SelectedCaption(), "PA.TDoklad.Validate");
}

TEST_F(FrameTest, TheDetailShowsOneFormPerArea) {
  // The argument selects the data that also contains XYZ.TNic.Run, a method of an area without a
  // detail form, which the later steps need.
  Show(true);
  // Row 0 (PA) is shown already.
  TZvProfilerAreaForm* pa = Frame->SelectedFrameForm();
  // The area code in front of the first dot decides the class of the form: PA gives the PSA form
  // and BO the BO form.
  ASSERT_TRUE(dynamic_cast<TZvProfilerPSAAreaForm*>(pa));
  EXPECT_EQ(pa->GetDockTo(), Frame->pnMethodDetail);
  EXPECT_TRUE(pa->pnFrame->Visible());
  // Changing the area hides the frame of one form and shows the frame of the other, so at most one
  // is visible. The hidden form is kept, and returning to its area yields the same pointer.
  Frame->lvMethodStatistics->SetItemIndex(1);  // BO
  TZvProfilerAreaForm* bo = Frame->SelectedFrameForm();
  ASSERT_TRUE(dynamic_cast<TZvProfilerBOAreaForm*>(bo));
  EXPECT_EQ(bo->lblDescription->Caption(), u"No detail avaliable.");
  EXPECT_TRUE(bo->pnFrame->Visible());
  EXPECT_FALSE(pa->pnFrame->Visible());
  EXPECT_EQ(bo->Owner(), Frame);
  Frame->lvMethodStatistics->SetItemIndex(2);  // PA again
  EXPECT_EQ(Frame->SelectedFrameForm(), pa);
  EXPECT_TRUE(pa->pnFrame->Visible());
  EXPECT_FALSE(bo->pnFrame->Visible());
  Frame->lvMethodStatistics->SetItemIndex(3);  // BO again
  // Four selections over two areas have made two forms, so revisiting an area creates nothing.
  EXPECT_EQ(Frame->AreaFormCount(), 2) << "one form per area code";
  EXPECT_EQ(Frame->lblMethodDetail->FocusControl(), bo->GetFocusControl());
  // An area without a detail form shows no detail; back on a method of
  // BO its form shows again.
  Frame->lvMethodStatistics->SetItemIndex(0);
  // The filter leaves only BO methods and XYZ.TNic.Run, and a BO method has to be the selected one
  // before the step to XYZ.
  SetFilter(u"TFirma|^XYZ");
  ASSERT_EQ(Frame->SelectedFrameForm(), bo);
  const auto rows = Rows();
  // The row is searched for because it depends on the sort order. If the method were absent, the
  // result would equal rows.size() and the ASSERT_LT would stop the test before a wrong row is
  // selected.
  const int xyz = static_cast<int>(std::find(rows.begin(), rows.end(), "XYZ.TNic.Run") - rows.begin());
  ASSERT_LT(xyz, static_cast<int>(rows.size()));
  // Selecting a method of such an area must not raise. The form shown before is hidden, so that
  // its details do not appear to belong to the new method, while pnMethodDetail2 stays visible.
  EXPECT_NO_THROW(Frame->lvMethodStatistics->SetItemIndex(xyz));
  EXPECT_EQ(Frame->SelectedFrameForm(), nullptr);
  EXPECT_FALSE(bo->pnFrame->Visible());
  EXPECT_TRUE(Frame->pnMethodDetail2->Visible());
  // Apart from XYZ the filter leaves only BO rows, so any other row will do: row 1 if XYZ is in
  // row 0, otherwise row 0.
  Frame->lvMethodStatistics->SetItemIndex(xyz == 0 ? 1 : 0);
  EXPECT_EQ(Frame->SelectedFrameForm(), bo);
  EXPECT_TRUE(bo->pnFrame->Visible());
  SetFilter(u"TFirma|^XYZ");
  ASSERT_EQ(Frame->SelectedFrameForm(), bo);
  // No statistics: nothing shown but the caption strip.
  SetFilter(u"zzz");
  EXPECT_EQ(Frame->SelectedFrameForm(), nullptr);
  EXPECT_FALSE(bo->pnFrame->Visible());
  EXPECT_TRUE(Frame->pnMethodDetail2->Visible());
}

TEST_F(FrameTest, AFrameWithoutDetailMakesNoForm) {
  // Host owns this second frame, but it is docked on host2, because the fixture's frame is already
  // docked on Host.
  auto* other = new TZvProfilingHandlerFrame(Host.get());
  TForm host2(nullptr);
  other->SetDockTo(&host2);
  // This comes before the list is set, since setting a list selects a row, and a selected row is
  // what makes a detail form.
  other->HideMethodDetail();
  other->Initialize();
  other->SetMethodsList(Statistics(FrameReplay(true)));
  // Each row is selected once, so methods of every area in the data get their chance to create a
  // form.
  for (int i = 0; i < other->lvMethodStatistics->Items()->Count(); ++i) other->lvMethodStatistics->SetItemIndex(i);
  EXPECT_EQ(other->AreaFormCount(), 0);
  EXPECT_FALSE(other->pnMethodDetail->Visible());
  // The frame is docked on host2, a local object that ends with this scope, so it is deleted while
  // host2 still exists.
  delete other;
}

TEST_F(FrameTest, RowsTakeTheirAreasColours) {
  Show();
  // This canvas records each drawing call as a line of text, which lets the test check colours and
  // order without comparing pixels.
  TZvRecordingCanvas canvas(Frame->lvMethodStatistics->Width(), Frame->lvMethodStatistics->Height());
  Frame->lvMethodStatistics->PaintTo(&canvas);
  // Row 1 is BO's: every cell filled in its colour, written in the window text colour.
  const int top = Frame->lvMethodStatistics->HeaderHeight() + Frame->lvMethodStatistics->ItemHeight();
  const std::string row = "," + std::to_string(top) + ",";
  int fills = 0;
  for (size_t i = 0; i < canvas.Calls.size(); ++i) {
    const std::string& call = canvas.Calls[i];
    // Only fills that mention this row's top are looked at; the header, the other rows and other
    // kinds of call are passed over.
    if (call.rfind("FillRect ", 0) != 0 || call.find(row) == std::string::npos) continue;
    ++fills;
    EXPECT_NE(call.find("#7EFF98"), std::string::npos) << call;
    // The bound is checked before the next entry is read. The colour of the text has to be set
    // directly after the fill, ahead of the cell's text.
    ASSERT_LT(i + 2, canvas.Calls.size());
    EXPECT_EQ(canvas.Calls[i + 1], "SetTextColor #000000");
  }
  // The count also makes sure the loop checked something: without a matching fill, the
  // expectations inside it would never run.
  EXPECT_EQ(fills, 8) << "one per column";
}

TEST_F(FrameTest, TheTextOfAList) {
  EXPECT_EQ(ListText(Frame, Frame->lvMethodStatistics), kHeader) << "an empty list: the header alone";
  TMemoryStream bytes;
  Frame->WriteListView(Frame->lvMethodStatistics, bytes);
  // Each character takes two bytes and nothing else is in the stream, so a byte order mark would
  // show up as a surplus of two.
  EXPECT_EQ(bytes.Bytes().size(), kHeader.size() * 2);
  EXPECT_EQ(bytes.Bytes()[0], '"');
  EXPECT_EQ(bytes.Bytes()[1], 0);
  // The two records are the entry at 10 and the exit at 12 of one call on thread 5. The slashes of
  // the path come out as dots, and the quote inside the name is doubled, as CSV requires. Only the
  // method cell is quoted; the times, the number of calls and the thread are written bare.
  Frame->SetMethodsList(Statistics({{5, true, "BO/X/a\"b", 10}, {5, false, "BO/X/a\"b", 12}}));
  IRef<IZvMethodStatistics> s = Frame->MethodsList()->GetItem(0);
  EXPECT_EQ(ListText(Frame, Frame->lvMethodStatistics),
            kHeader + "\"BO.X.a\"\"b\"\t" + S8(s->GetSpendTimeText()) + "\t" + S8(s->GetOwnSpendTimeText()) + "\t1\t" +
                S8(s->GetMinCallText()) + "\t" + S8(s->GetMaxCallText()) + "\t" + S8(s->GetAvgCallText()) +
                "\t5\t\r\n");
}

TEST_F(FrameTest, CtrlCAloneCopiesTheFocusedList) {
  Show();
  SetFilter(u"Save$");
  // The shift state must be exactly 4, which is Ctrl alone. Adding Shift (4 | 1), holding Alt (2)
  // or pressing plain C (0) has to leave the clipboard empty.
  struct {
    TShiftState Shift;
    bool Copies;
  } cases[] = {{4, true}, {4 | 1, false}, {2, false}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Shift);
    // Emptied in each round, otherwise the text copied in the first case would still be there in
    // the cases that must not copy.
    ZvResetClipboard();
    Frame->lvMethodStatistics->SetFocus();
    ZvSimulateKey(u'C', c.Shift);
    ZvPump();
    EXPECT_EQ(S8(Clipboard()->AsText()), c.Copies ? ListText(Frame, Frame->lvMethodStatistics) : "");
  }
  // The menu copies the list it was opened on.
  Frame->tbShowCallers->Click();
  ZvResetClipboard();
  // The menu finds its list through the popup component. A real popup would set it; here the item
  // is clicked directly, so it is set by hand.
  Frame->mnuListView->SetPopupComponent(Frame->lvCallers);
  Frame->miCopyToClipboard->Click();
  EXPECT_EQ(S8(Clipboard()->AsText()), kHeader + ListText(Frame, Frame->lvCallers).substr(kHeader.size()));
  EXPECT_NE(S8(Clipboard()->AsText()), ListText(Frame, Frame->lvMethodStatistics));
}

TEST_F(FrameTest, SaveToFileWritesTheMarkAndTheTextWhole) {
  Show();
  TTempFolder dir("olvar-frame");
  const std::string path = dir.Path() + "list.csv";
  { std::ofstream(path) << "an older and much longer file that the save replaces entirely, every byte of it"; }
  Frame->SaveToFile(Frame->lvMethodStatistics, UTF8ToString(path));
  std::ifstream in(path, std::ios::binary);
  std::string got((std::istreambuf_iterator<char>(in)), {});
  TMemoryStream expected;
  Frame->WriteListView(Frame->lvMethodStatistics, expected);
  // Checked first because the two lines below read the first two bytes.
  ASSERT_GE(got.size(), 2u);
  // FF FE is the byte order mark of little-endian UTF-16. SaveToFile adds it; the rest of the file
  // equals the output of WriteListView byte for byte.
  EXPECT_EQ(static_cast<uint8_t>(got[0]), 0xFF);
  EXPECT_EQ(static_cast<uint8_t>(got[1]), 0xFE);
  EXPECT_EQ(got.substr(2), std::string(expected.Bytes().begin(), expected.Bytes().end()));
  EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{"list.csv"})) << "no temporary file left";
  // Through the menu and the dialog (an existing file confirmed twice).
  iZCLDialogsInitialization();
  // The hook answers modal dialogs from the script. Without it the dialog opened by the menu would
  // wait for a user.
  ZvSetModalHook(&ZvScriptedModalHook);
  ZvFileDialogScript::Reset();
  { std::ofstream(path) << "older"; }
  Frame->ZCLSaveDialog1->SetInitialDir(UTF8ToString(dir.Path()));
  ZvFileDialogScript::PushName(u"list.csv");
  ZvFileDialogScript::PushName(u"list.csv");
  Frame->mnuListView->SetPopupComponent(Frame->lvMethodStatistics);
  Frame->miSaveToFile->Click();
  ZvPump();
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), got);
  // The menu runs the dialog with an emptied name; cancelled, nothing is written.
  ZvFileDialogScript::Reset();
  // The file is removed so that finding it afterwards would prove that the cancelled dialog had
  // still written it.
  std::filesystem::remove(path);
  // A leftover name is planted to show that the menu clears it before the dialog runs. No answer
  // is pushed after the reset, so the scripted dialog ends as cancelled.
  Frame->ZCLSaveDialog1->SetFileName(u"old.csv");
  Frame->mnuListView->SetPopupComponent(Frame->lvMethodStatistics);
  Frame->miSaveToFile->Click();
  ZvPump();
  ASSERT_EQ(ZvFileDialogScript::Calls().size(), 1u);
  EXPECT_EQ(ZvFileDialogScript::Calls()[0].FileName, u"");
  EXPECT_FALSE(std::filesystem::exists(path));
  // A file that cannot be made fails; the cursor comes back.
  EXPECT_ANY_THROW(Frame->SaveToFile(Frame->lvMethodStatistics, UTF8ToString(dir.Path() + "missing/list.csv")));
  // The cursor has to be restored on the way out of the exception too, or the frame would keep the
  // hourglass after a failed save.
  EXPECT_EQ(Frame->Cursor(), crDefault);
  EXPECT_TRUE(ListDir(dir.Path()).empty());
  // Script, log and hook are shared by the whole test program, so they are reset here to keep
  // later tests from inheriting them.
  ZvFileDialogScript::Reset();
  ZvClearModalLog();
  ZvSetModalHook(nullptr);
  iZCLDialogsFinalization();
}

// A list that notes the frame's cursor whenever it is read or sorted.
class TCursorNotingList : public TInterfacedObject, public virtual IZvMethodsList {
 public:
  // The wrapper goes between the frame and a real list and forwards every call, so the frame
  // behaves as usual. The frame is held as a plain pointer and not owned, so it has to outlive
  // every call made through the list.
  TCursorNotingList(IRef<IZvMethodsList> AInner, TControl* AFrame) : fInner(std::move(AInner)), fFrame(AFrame) {}
  // Holds each distinct cursor value met since the test last cleared it.
  std::set<int> Seen;
  // When set, SortBy raises before it reaches the inner list, so the existing order is left as it
  // was.
  bool FailSort = false;
  int32_t GetCount() override { return fInner->GetCount(); }
  IRef<IZvMethodStatistics> GetItem(int32_t I) override {
    // Noted before forwarding, so it is the cursor in force at the moment the frame asks for the
    // row.
    Seen.insert(fFrame->Cursor());
    return fInner->GetItem(I);
  }
  void SortBy(TZvSortField F) override {
    Seen.insert(fFrame->Cursor());
    if (FailSort) throw EConvertError(u"sort failed");
    fInner->SortBy(F);
  }
  void SetSort(uint16_t V) override { fInner->SetSort(V); }
  uint16_t GetSort() override { return fInner->GetSort(); }
  void SetSelectKey(int32_t I) override { fInner->SetSelectKey(I); }
  int32_t GetSelectKey() override { return fInner->GetSelectKey(); }
  IRef<IZvStrings<int32_t>> GetKeys() override { return fInner->GetKeys(); }

 private:
  IRef<IZvMethodsList> fInner;
  TControl* fFrame;
};

TEST_F(FrameTest, SortingCopyingAndSavingShowTheHourglass) {
  // The test keeps its own handle on the object because Seen and FailSort are not reachable
  // through the interface the frame works with.
  auto noting = MakeObj<TCursorNotingList>(Statistics(FrameReplay()), Frame);
  Frame->SetMethodsList(IRef<IZvMethodsList>(noting));
  TTempFolder dir("olvar-frame");
  // Copying and saving read the rows through GetItem, while the header click arrives at SortBy, so
  // both places that note the cursor are used.
  const std::function<void()> steps[] = {
      [&] { Frame->CopyToClipboard(Frame->lvMethodStatistics); },
      [&] { Frame->SaveToFile(Frame->lvMethodStatistics, UTF8ToString(dir.Path() + "/a.csv")); },
      [&] { ClickColumn(Frame->lvMethodStatistics, 1); },
  };
  for (const auto& step : steps) {
    noting->Seen.clear();
    step();
    // Only the presence of the hourglass is required. Ordinary painting may read rows as well,
    // with the default cursor, and add that value to the set.
    EXPECT_TRUE(noting->Seen.count(crHourGlass));
    EXPECT_EQ(Frame->Cursor(), crDefault);
  }
  noting->FailSort = true;
  Application()->HandledExceptions.clear();
  ClickColumn(Frame->lvMethodStatistics, 2);
  // The failed sort starts from a mouse message, so its exception ends in the application's
  // handler and does not reach the test.
  EXPECT_EQ(Application()->HandledExceptions.size(), 1u);
  EXPECT_EQ(Frame->Cursor(), crDefault) << "back also after a failure";
}

TEST_F(FrameTest, SettingsCarryOverToAnotherFrame) {
  Show();
  TForm host2(nullptr);
  auto* other = new TZvProfilingHandlerFrame(Host.get());
  other->SetDockTo(&host2);
  other->Initialize();
  other->SetMethodsList(Statistics(FrameReplay()));
  // This selects Thread_9, the last root. It differs from the initial selection, so finding it on
  // the receiving frame means it was carried over.
  other->tvThreads->SetSelected(other->tvThreads->Items()->Root(2));
  other->MethodsList()->SortBy(sfNumberOfCalls);
  // Each list gets another column and another width, so settings applied to the wrong list would
  // be noticed.
  other->lvCallers->Columns()->Item(0)->SetWidth(111);
  other->lvMethodStatistics->Columns()->Item(3)->SetWidth(99);
  other->lvChildrenCalls->Columns()->Item(7)->SetWidth(42);
  // The settings flow from the argument into the frame the method is called on; other stays the
  // source.
  Frame->UpdateSettings(other);
  EXPECT_EQ(Frame->tvThreads->Selected(), Frame->tvThreads->Items()->Root(2));
  EXPECT_EQ(Frame->MethodsList()->GetSelectKey(), other->MethodsList()->GetSelectKey());
  EXPECT_EQ(Frame->MethodsList()->GetSort(), other->MethodsList()->GetSort());
  EXPECT_EQ(Rows(), Rows(other->lvMethodStatistics));
  EXPECT_EQ(Frame->lvCallers->Columns()->Item(0)->Width(), 111);
  EXPECT_EQ(Frame->lvMethodStatistics->Columns()->Item(3)->Width(), 99);
  EXPECT_EQ(Frame->lvChildrenCalls->Columns()->Item(7)->Width(), 42);
  delete other;
}

TEST_F(FrameTest, DisposeReleasesTheDataAndHidesTheDetail) {
  Show();
  TZvProfilerAreaForm* shown = Frame->SelectedFrameForm();
  ASSERT_TRUE(shown);
  // Dispose lets go of the methods list and forgets its area forms. The form noted above is hidden
  // but not destroyed at this point, which is why its panel can still be read below.
  Frame->Dispose();
  EXPECT_FALSE(Frame->MethodsList());
  EXPECT_FALSE(shown->pnFrame->Visible());
  EXPECT_EQ(Frame->AreaFormCount(), 0);
  // An owner-data view keeps its row count by itself, so six rows remain. Their texts come from
  // the list, which is gone, so the cells are empty.
  EXPECT_EQ(Rows().size(), 6u) << "the rows stay";
  EXPECT_EQ(Rows().front(), "") << "showing nothing";
  // Pending messages, repainting among them, have to run without trouble while there is no list
  // behind the rows.
  ZvPump();
}

TEST_F(FrameTest, PicturesOfTheFrame) {
  UseShippedStyles();
  Show();
  Frame->tbShowCallers->Click();
  Frame->tbShowChildrenCalls->Click();
  Frame->lvMethodStatistics->SetItemIndex(1);
  for (const char* mode : {"system", "framework"}) {
    SCOPED_TRACE(mode);
    StyleMode(mode);
    // Cleared for each mode, so that Painted can only find what this mode has drawn.
    ZvClearPaintLog();
    ZvExpectReference(Host.get(), std::string("frame-") + mode);
    EXPECT_TRUE(Painted("lvMethodStatistics"));
  }
  // Undoes UseShippedStyles, so the styles do not stay loaded for the tests that follow.
  DropStyles();
}

}  // namespace

namespace {

// The list view alone: three columns over five owner-data rows, one of
// them custom-coloured, one selected, with and without the focus.
TEST_F(ControlsTest, TheListViewPaintsOnlyItsRows) {
  TForm host(nullptr);
  host.SetBorderStyle(TFormBorderStyle::bsNone);
  host.SetBounds(0, 0, 260, 130);
  auto* lv = new TListView(&host);
  lv->SetParent(&host);
  lv->SetAlign(alClient);
  lv->SetViewStyle(vsReport);
  lv->SetOwnerData(true);
  lv->SetRowSelect(true);
  lv->SetHideSelection(false);
  lv->SetTabStop(false);  // the form's first focus passes it by: unfocused first
  for (auto [caption, width, align] : {std::tuple{u"name", 110, taLeftJustify}, std::tuple{u"calls", 60, taRightJustify},
                                       std::tuple{u"time", 70, taRightJustify}}) {
    TListColumn* c = lv->Columns()->Add();
    c->SetCaption(caption);
    c->SetWidth(width);
    c->SetAlignment(align);
  }
  std::vector<int> asked;
  // The view asks for a row by its index and keeps no text. Every value is computed from the
  // index: row 3 gives "Row 3", "9" and "21,5". The indices asked for are collected to prove which
  // rows were touched.
  lv->OnData = [&](TObject*, TListItem* AItem) {
    asked.push_back(AItem->Index());
    AItem->SetCaption(u"Row " + IntToStr(AItem->Index()));
    AItem->SubItems().Add(IntToStr(AItem->Index() * 3));
    AItem->SubItems().Add(IntToStr(AItem->Index() * 7) + u",5");
  };
  // Row 2 alone gets its own colours, so the picture also shows whether they leak into the rows
  // painted after it.
  lv->OnCustomDrawItem = [&](TCustomListView* S, TListItem* AItem, TCustomDrawState, bool&) {
    if (AItem->Index() == 2) {
      S->ItemCanvas()->Brush.SetColor(static_cast<TColor>(0x007EFF98));
      S->ItemCanvas()->Font.SetColor(clMaroon);
    }
  };
  // Only the number is stored. A view that visited every row would ask for 100000 items, which the
  // check on the collected indices would reveal.
  lv->Items()->SetCount(100000);
  lv->SetItemIndex(3);
  host.Show();
  ZvPump();
  // Dropped so that only the requests made while the picture is painted are counted.
  asked.clear();
  ZvExpectReference(&host, "listview-unfocused");
  EXPECT_LE(*std::max_element(asked.begin(), asked.end()), 10) << "only rows in view are asked for";
  lv->SetFocus();
  lv->SetFocusedIndex(3);
  ZvPump();
  ZvExpectReference(&host, "listview-focused");
  // Keys move the selection and scroll.
  ZvSimulateKey(VK_END);
  ZvPump();
  // The last index is the count minus one. A top row above 99990 shows that the view scrolled
  // along with the selection and did not just move it out of sight.
  EXPECT_EQ(lv->ItemIndex(), 99999);
  EXPECT_GT(lv->TopIndex(), 99990);
  ZvSimulateKey(VK_HOME);
  ZvPump();
  EXPECT_EQ(lv->TopIndex(), 0);
  // Switching owner data off empties the rows.
  lv->SetOwnerData(false);
  // The count belongs to the owner-data mode, so leaving that mode drops the rows and, with them,
  // the selection.
  EXPECT_EQ(lv->Items()->Count(), 0);
  EXPECT_EQ(lv->ItemIndex(), -1);
}

}  // namespace
