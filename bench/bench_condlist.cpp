// The condition list over a large definition: filling from 2,000 condition
// links in 300 trees, listing the rows again under a search text, the
// stored order and visibility written and read back, and 500 rows painted
// and walked through.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "DynSqlLinkSupport.h"
#include "Forms.h"
#include "PictureFonts.h"
#include "WinApi.h"
#include "UnitInit.h"
#include "iCndList.h"
#include "iZRLStyle.h"
#include "uAppContext.h"
#include "uKvorStylesACe.h"

namespace {

// Drives a condition list with generated condition links and measures filling, searching, storing
// its layout and painting. Each benchmark brings the units up, then builds a rig: a style in the
// global slot, a definition holding the links, and a form that owns the list. The fill, search and
// stored text benchmarks use a tree of links and a header that supplies the search text; the paint
// benchmarks use 500 flat links on a shown form. Painting goes to a canvas set as the global paint
// target, which must be cleared before that canvas dies.
void CondListBenchUnitsUp() {
  // The comma expression yields true after the call, and the static makes it run once per process.
  static const bool up = (InitializeUnits(), true);
  (void)up;
}

// Hands out whatever the definition put in the two fields, which happens before the first link is
// created.
class TBenchStatement : public TTestDynSqlStatement {
 public:
  IRef<IZvDynamicSQLResolver> GetResolver() override { return Resolver; }
  IRef<IZvDynamicSQLController> GetController() override { return Controller; }
  IRef<IZvDynamicSQLResolver> Resolver;
  IRef<IZvDynamicSQLController> Controller;
};

// A header without controls: the filter state is fixed and the search text is a plain field that a
// benchmark sets directly.
class TBenchHeader : public TZvCustomConditionListHeader {
 public:
  using TZvCustomConditionListHeader::TZvCustomConditionListHeader;
  TZvConditionFilterValue GetSwitchState() override { return fvAll; }
  UnicodeString GetSearchText() override { return Search; }
  void SetSearchText(const UnicodeString& AValue) override { Search = AValue; }
  bool IsActuallyFiltered() override { return true; }
  void SetVisibleOffen(bool) override {}
  UnicodeString Search;
};

// The caption code indexes this with modulo 8, so a change in the number of words must be made
// there too.
const char16_t* const kWords[] = {u"cena", u"datum", u"účet", u"středisko", u"zakázka", u"měna", u"sklad", u"firma"};

// 300 roots, each with five children and every third child with one of
// its own: 2,000 links.
struct CondListBenchDefinition {
  IRef<TBenchStatement> Statement = MakeObj<TBenchStatement>();
  IRef<TTestDynSqlResolver> Resolver = MakeObj<TTestDynSqlResolver>();
  IRef<TTestDynSqlController> Controller = MakeObj<TTestDynSqlController>();
  // Links get raw pointers to these descriptions, so the descriptions must outlive them.
  std::vector<std::unique_ptr<TZvDynamicSQLConditionDesc>> Descs;
  IRef<IZvConditionLinkList> Links = TZvConditionLinkList::New();

  // AFlat > 0: that many links without children instead.
  explicit CondListBenchDefinition(int AFlat = 0) {
    Statement->Resolver = Resolver;
    Statement->Controller = Controller;
    int n = 0;
    auto add = [&](const IRef<IZvConditionLink>& AParent) {
      const UnicodeString id = u"C" + IntToStr(n);
      // The two words run through 64 pairs and the number keeps captions distinct: n = 10 gives
      // words 2 and 1, "účet datum 10".
      const UnicodeString caption = UnicodeString(kWords[n % 8]) + u" " + kWords[(n / 8) % 8] + u" " + IntToStr(n);
      ++n;
      TZvDynamicSQLConditionDesc* d = DynSqlTestDesc(Descs, id, caption, ctString, {{ckSingle, u"A.X = {:VALUE}"}}, {});
      IRef<IZvConditionLink> l =
          TZvConditionLink::New(IRef<IZvDynamicSQLResolver>(Resolver), d, nullptr, nullptr,
                                IRef<IZvDynamicSQLController>(Controller), AppContext(), IRef<IZvDynamicSQL>(Statement));
      // The parent is set before the link enters either list, and a parent is always added ahead
      // of its children.
      if (AParent) l->SetParent(AParent);
      Resolver->Links.push_back(l);
      Links->Add(l);
      return l;
    };
    if (AFlat > 0) {
      while (n < AFlat) add(nullptr);
      return;
    }
    // One full root takes eight links: itself, five children, and a grandchild under children 0
    // and 3. The cap of 2,000 is therefore reached after 250 roots.
    for (int r = 0; r < 300 && n < 2000; ++r) {
      IRef<IZvConditionLink> root = add(nullptr);
      for (int c = 0; c < 5 && n < 2000; ++c) {
        IRef<IZvConditionLink> child = add(root);
        if (c % 3 == 0 && n < 2000) add(child);
      }
    }
    while (n < 2000) add(nullptr);
  }
  ~CondListBenchDefinition() {
    // Runs before the members are destroyed, so the descriptions are still alive while the links
    // are disposed.
    for (IRef<IZvConditionLink>& l : Resolver->Links) Dispose<IZvConditionLink>::Now(l);
  }
};

// The shipped style manager in the style slot (the list's colours).
struct CondListBenchStyle {
  IRef<IZvApplicationContext> Context = IRef<IZvApplicationContext>(MakeObj<TZvApplicationContext>(nullptr));
  IRef<TZvKvorStyleManagerACe> Impl = MakeObj<TZvKvorStyleManagerACe>();
  CondListBenchStyle() {
    TZvKvorStyleManagerACe::SetStylesFolder(u"" OLVAR_SOURCE_DIR "/drivers/homebank/Olvar/Styles/");
    // The extension has to be registered before it is asked for below, where the style is switched
    // on.
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(IZvKvorStyleManagerACe::IID, Impl);
    CurrentStyle() = Supports<IZvStyle>(Context);
    ZvGetExtension<IZvKvorStyleManagerACe>(Context)->SetKvorStyle();
  }
  ~CondListBenchStyle() {
    // The global slot is emptied before the context is disposed, so it does not keep a disposed
    // style.
    CurrentStyle() = nullptr;
    if (auto d = Supports<IZvDisposable>(Context)) d->Dispose();
    TZvKvorStyleManagerACe::SetStylesFolder(u"");
  }
};

// Member order matters: the form is destroyed first, taking the list and header it owns, while the
// definition and style they use still exist.
struct CondListBench {
  CondListBenchStyle Style;
  CondListBenchDefinition Definition;
  TForm Form{nullptr};
  TZvConditionList* List;
  TBenchHeader* Header;
  CondListBench() {
    Form.SetBounds(0, 0, 400, 800);
    List = new TZvConditionList(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, 300, 780);
    List->SetAllowChecks(true);
    List->SetDynamicSQL(IRef<IZvDynamicSQL>(Definition.Statement));
    Header = new TBenchHeader(&Form);
    List->SetConnectedConditionListHeader(Header);
  }
};

void BM_CondListFill2000Links300Trees(benchmark::State& state) {
  CondListBenchUnitsUp();
  CondListBench b;
  // The same list is filled each round, so later rounds start from a list that already has items.
  for (auto _ : state) b.List->InitializeFromLinkList(b.Definition.Links);
  state.counters["items"] = b.List->AllItemsCount();
}
BENCHMARK(BM_CondListFill2000Links300Trees)->Unit(benchmark::kMillisecond);

void BM_CondListRefreshWithSearch(benchmark::State& state) {
  CondListBenchUnitsUp();
  CondListBench b;
  b.List->InitializeFromLinkList(b.Definition.Links);
  for (int i = 0; i < b.List->AllItemsCount(); ++i)
    if (!b.List->GetAllItems(i)->Parent()) b.List->GetAllItems(i)->SetChecked(true);
  // Two words without accents and with extra blanks, while the captions hold "účet" with them; the
  // rows counter shows how many rows the list keeps.
  b.Header->Search = u"  ucet cena ";
  for (auto _ : state) b.List->RefreshItemsList();
  state.counters["rows"] = b.List->Count();
}
BENCHMARK(BM_CondListRefreshWithSearch)->Unit(benchmark::kMillisecond);

void BM_CondListStoredTextRoundTrip(benchmark::State& state) {
  CondListBenchUnitsUp();
  CondListBench b;
  b.List->InitializeFromLinkList(b.Definition.Links);
  // Moves a row first, so the stored order is not simply the one the links came in.
  b.List->MoveItem(0, 1);
  // The text is produced before the setter takes it, so one round covers both directions.
  for (auto _ : state) b.List->SetItemsVisibilityProperties(b.List->GetItemsVisibilityProperties());
}
BENCHMARK(BM_CondListStoredTextRoundTrip)->Unit(benchmark::kMillisecond);

// 500 rows of which the selected one has its frame open, on a list of
// 1920 x 1080 in the shipped style painted into a cairo image: the whole
// client (argument 0) or a band of three rows (argument 1).

struct CondListPaintBench {
  CondListBenchStyle Style;
  // Flat links: no row is a child of another.
  CondListBenchDefinition Definition{500};
  TForm Form{nullptr};
  TZvConditionList* List;
  CondListPaintBench() {
    Form.SetBounds(0, 0, 1920, 1080);
    Form.Show();
    List = new TZvConditionList(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, 1920, 1080);
    List->SetAllowChecks(true);
    List->SetDynamicSQL(IRef<IZvDynamicSQL>(Definition.Statement));
    List->InitializeFromLinkList(Definition.Links);
    List->GetItems(3)->SetChecked(true);
    List->SetItemIndex(3);
    // Handles pending messages now, so the work left by showing, checking and selecting stays out
    // of the timed loop.
    ZvPump();
  }
};

void BM_CondListPaint500Rows(benchmark::State& state) {
  CondListBenchUnitsUp();
  CondListPaintBench b;
  TZvPictureFonts fonts;
  TZvCanvas canvas(1920, 1080);
  // Passes the list's own screen origin along with the canvas, so that its top left corner lands
  // at the canvas's.
  ZvSetPaintTarget(&canvas, b.List->ClientToScreen(TPoint{0, 0}));
  // 496 - 400 = 96 pixels, or 32 for each of the three rows.
  const TRect band = Rect(0, 400, 1920, 496);
  for (auto _ : state) {
    if (state.range(0))
      InvalidateRect(b.List->Handle(), &band, false);
    else
      b.List->Invalidate();
    // Paints at once; without it the invalidations would merge and the loop would time little but
    // the marking.
    b.List->Update();
  }
  // The canvas is a local, so the global target must let go of it before the function returns.
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
  state.counters["rows"] = b.List->Count();
  // Reports 1 if row 3 still has its frame, which shows that the paint included it.
  state.counters["frame"] = b.List->GetItems(3)->Frame() ? 1 : 0;
}
BENCHMARK(BM_CondListPaint500Rows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 200 steps down the rows, each painted before the next.
void BM_CondListMoveSelection200Steps(benchmark::State& state) {
  CondListBenchUnitsUp();
  CondListPaintBench b;
  TZvPictureFonts fonts;
  TZvCanvas canvas(1920, 1080);
  ZvSetPaintTarget(&canvas, b.List->ClientToScreen(TPoint{0, 0}));
  for (auto _ : state) {
    // Starts each round from the top; 200 steps stay well inside the 500 rows, so no step is
    // stopped by the end.
    b.List->SetItemIndex(0);
    for (int i = 0; i < 200; ++i) {
      b.List->MoveSelection(1);
      b.List->Update();
    }
  }
  ZvSetPaintTarget(nullptr);
  ZvClearPaintLog();
}
BENCHMARK(BM_CondListMoveSelection200Steps)->Unit(benchmark::kMillisecond);

}  // namespace
