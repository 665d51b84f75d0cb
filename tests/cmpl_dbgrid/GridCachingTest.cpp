// The computed columns' result cache as the grid's painting uses it: a
// computed column over 60 firms, the grid painted whole into a canvas
// as often as a case says, counting the names the evaluator reads (one
// per evaluated cell of the column "Name").
#include "ExtenderFixture.h"
#include "PictureCompare.h"

namespace {

enum class PaintStep {
  Paint,   // paint the grid whole; Reads holds what the evaluator read
  Edit,    // start editing the current row
  EndEdit,  // end the edit (cancelled: the fixture's rows store nothing)
  Stored,   // the current row's object stored anew: a newer version
  Layout,  // a plain column added: the grid lays its columns out anew
};

struct PaintAction {
  PaintStep What;
  int Reads = 0;  // for Paint: -1 stands for every visible row
};

struct CachingCase {
  const char* Name;
  int CacheSize;
  bool Active;
  std::vector<PaintAction> Steps;
};

void PrintTo(const CachingCase& ACase, std::ostream* AOut) { *AOut << ACase.Name; }

constexpr int kAll = -1;

class ZvGridCachingTest : public ZvExtenderTest, public ::testing::WithParamInterface<CachingCase> {};

TEST_P(ZvGridCachingTest, PaintingEvaluatesWhatTheCacheLacks) {
  const CachingCase& k = GetParam();
  SetCacheSize(k.CacheSize);
  std::vector<UnicodeString> names;
  for (int i = 1; i <= 60; ++i) names.push_back(u"Firma " + IntToStr(i));
  UseFirms(names);
  TZvColExtender* e = NewColumn(udtCounted, uddtDefault, u"Name");
  e->SetActive(k.Active);
  ASSERT_EQ(Reads(), 0);
  Grid->SetFocus();
  Rows->First();
  Rows->MoveBy(2);
  ZvPump();
  // The rows the grid shows (the data link's buffer), fewer than the firms.
  const int visible = Grid->DataLink()->RecordCount();
  ASSERT_GT(visible, 3);
  ASSERT_LT(visible, 60);

  int index = 0;
  for (const PaintAction& a : k.Steps) {
    SCOPED_TRACE(::testing::Message() << k.Name << ", step " << index++);
    switch (a.What) {
      case PaintStep::Paint: {
        const int64_t before = Reads();
        TZvCanvas image(Grid->Width(), Grid->Height(), clWhite);
        EXPECT_NO_THROW(ZvPaintControl(Grid, image));
        EXPECT_EQ(Reads() - before, a.Reads == kAll ? visible : a.Reads);
        break;
      }
      case PaintStep::Edit:
        Rows->Edit();
        break;
      case PaintStep::EndEdit:
        EXPECT_NO_THROW(Rows->Cancel());
        break;
      case PaintStep::Stored:
        ++Firms[2]->Version;
        break;
      case PaintStep::Layout: {
        TColumn* c = Grid->Columns()->Add();
        c->SetFieldName(u"Code");
        break;
      }
    }
  }
  if (!k.Active) {
    EXPECT_EQ(e->Cache(), nullptr);
  }
  if (k.CacheSize <= 0) {
    EXPECT_EQ(e->GetCache(), nullptr);
  }
}

const PaintAction kPaint{PaintStep::Paint, kAll}, kEdit{PaintStep::Edit}, kEndEdit{PaintStep::EndEdit}, kStored{PaintStep::Stored}, kLayout{PaintStep::Layout};
PaintAction Painted(int AReads) { return {PaintStep::Paint, AReads}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ZvGridCachingTest,
    ::testing::Values(
        // A frame evaluates each visible cell once; repainting reads the cache.
        CachingCase{"warm", 150, true, {kPaint, Painted(0), Painted(0)}},
        // Without a cache every paint evaluates, edits included, and nothing
        // asks the missing cache for an entry.
        CachingCase{"no cache", 0, true, {kPaint, kPaint, kEdit, kPaint, kEndEdit, kPaint}},
        // The edited row's cell shows what is typed: evaluated on every paint
        // while the edit lasts; its end leaves the row's entry stale (evaluated
        // once more), and a newer version of the row is a key of its own; the
        // other rows stay cached.
        CachingCase{"edit",
                    150,
                    true,
                    {kPaint, kEdit, Painted(1), Painted(1), kEndEdit, Painted(1), Painted(0), kStored, Painted(1),
                     Painted(0)}},
        // A layout change clears the caches: the next frame evaluates anew.
        CachingCase{"layout", 150, true, {kPaint, Painted(0), kLayout, kPaint, Painted(0)}},
        // An inactive extender is never drawn, so never evaluated.
        CachingCase{"inactive", 150, false, {Painted(0), kEdit, Painted(0), kEndEdit, kLayout, Painted(0)}}),
    [](const ::testing::TestParamInfo<CachingCase>& AInfo) {
      std::string n = AInfo.param.Name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
