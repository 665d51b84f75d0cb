// The site registry over an in-memory repository.
#include <atomic>
#include <thread>

#include "SiteFormRig.h"
#include "iReposFunc.h"
#include "iSites.h"
#include "uNonNativeClient.h"
#include "uRepObj.h"

namespace {

// Checks the lookups of CFxSite between business classes, sites, captions and program points over
// a repository held in memory. G and P turn a small number into a GUID and its packed text, so a
// test can speak of class 1 and site 10. A test fills the repository with Show, Describe or Put
// and then asks CFxSite, which keeps the maps it has built beyond a single test. The fixture
// therefore frees them before and after, and data added to a built map stays unseen until it is
// freed.
TGUID G(uint32_t ANumber) { return TGUID{ANumber, 0x1234, 0x4567, {0x89, 0xAB, 0, 0, 0, 0, 0, 1}}; }
UnicodeString P(uint32_t ANumber) { return ZRLGuid::Pack(G(ANumber)); }

class SiteRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    // The factory owns the storage that Local() writes to, so registering it is what makes the
    // lookups read the same data.
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
    CFxSite::FreeSitesBOs();
    CFxSite::FreeProgramPointSite();
    CFxSite::FreeSitesCaptions();
  }
  void TearDown() override {
    // Comes first because the thread test installs an object local to its body, which is already
    // destroyed when TearDown runs.
    CFxSite::SetClass(nullptr);
    CFxSite::FreeSitesBOs();
    CFxSite::FreeProgramPointSite();
    CFxSite::FreeSitesCaptions();
    CFxNonNativeClient::DeleteClient();
  }
  IRef<IZvApplicationContext> Ctx() { return app.Context(); }
  TTestStorageData& Local() { return *factory->LocalStorage; }
  // "\SitesBOs": value name the class, data the site.
  void Show(uint32_t ABo, uint32_t ASite) { Local().Put(CLASSES_ROOT, u"\\SitesBOs", P(ABo), Variant(P(ASite))); }
  // Gives the site a descriptor. A site known only through Show has none and is listed under the
  // unknown caption.
  void Describe(uint32_t ASite, const UnicodeString& ACaption) {
    auto it = TZvSitesIterator::Create(Ctx());
    TZvSiteDescriptor* d = it->NewSite(G(ASite));
    d->SetCaption(ACaption);
    d->BeginUpdate();
    d->EndUpdate();
  }

  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
};

TEST_F(SiteRegistry, MapsClassesAndSitesBothWays) {
  Show(1, 10);
  Show(2, 10);
  Show(3, 30);
  EXPECT_EQ(CFxSite::GetSiteClsid(Ctx(), G(1)), G(10));
  EXPECT_EQ(CFxSite::GetSiteClsid(Ctx(), P(3)), G(30));
  EXPECT_TRUE(ZRLGuid::IsNull(CFxSite::GetSiteClsid(Ctx(), G(99))));
  // Asked of site 30, which has a single class; site 10 has two, so its answer would depend on
  // which is found first.
  EXPECT_EQ(CFxSite::GetBoClsid(Ctx(), G(30)), G(3));
  EXPECT_TRUE(ZRLGuid::IsNull(CFxSite::GetBoClsid(Ctx(), G(99))));
  TStringList sites;
  EXPECT_TRUE(CFxSite::GetSitesCLSID(Ctx(), G(1), &sites));
  EXPECT_EQ(sites.Count(), 1);
  EXPECT_EQ(sites.Strings(0), P(10));
  EXPECT_FALSE(CFxSite::GetSitesCLSID(Ctx(), G(99), &sites));
  // A miss also clears the line left by the call before.
  EXPECT_EQ(sites.Count(), 0);
}

TEST_F(SiteRegistry, PickListsOfSites) {
  Show(1, 10);
  Show(2, 10);
  Show(3, 30);  // site 30 has no descriptor
  Describe(10, u"Fak'tury");
  TStringList names, values;
  CFxSite::FillComboBox(Ctx(), &names, &values, true);
  // One line for each class, not for each site: site 10 comes twice, for classes 1 and 2, and site
  // 30 once.
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names.Strings(0), u"Fak'tury");
  EXPECT_EQ(names.Strings(1), u"Fak'tury");
  EXPECT_EQ(names.Strings(2), u"Neznámá agenda.");
  EXPECT_EQ(values.Strings(0), u"'" + P(10) + u"'");
  CFxSite::FillComboBox(Ctx(), &names, &values, false);
  // The last argument decides about the quotes: true wraps the packed text in them, false gives it
  // bare.
  EXPECT_EQ(values.Strings(2), P(30));

  TStringList captions, bos;
  CFxSite::FillSitesAndBOs(Ctx(), &captions, &bos, nullptr);
  ASSERT_EQ(captions.Count(), 3);
  EXPECT_EQ(captions.Strings(2), u"Neznámá agenda.");
  EXPECT_EQ(bos.Strings(2), P(3));
  // Both lines of site 10 carry the class GetBoClsid finds first.
  EXPECT_EQ(bos.Strings(0), bos.Strings(1));
  EXPECT_EQ(bos.Strings(0), ZRLGuid::Pack(CFxSite::GetBoClsid(Ctx(), G(10))));
  // A filter that refuses all leaves both empty.
  int asked = 0;
  // Both lists still hold three lines from the call before, so their being empty afterwards shows
  // that they are cleared even when nothing passes. The filter is asked once for each line, 3
  // times.
  CFxSite::FillSitesAndBOs(Ctx(), &captions, &bos, [&](const UnicodeString&, const UnicodeString&) {
    ++asked;
    return false;
  });
  EXPECT_EQ(captions.Count(), 0);
  EXPECT_EQ(bos.Count(), 0);
  EXPECT_EQ(asked, 3);

  // A caption holding "=" is listed whole beside its own site and class.
  Describe(30, u"Sklad = příjem");
  CFxSite::FreeSitesBOs();
  CFxSite::FillComboBox(Ctx(), &names, &values, true);
  ASSERT_EQ(names.Count(), 3);
  EXPECT_EQ(names.Strings(2), u"Sklad = příjem");
  EXPECT_EQ(values.Strings(2), u"'" + P(30) + u"'");
  CFxSite::FillSitesAndBOs(Ctx(), &captions, &bos, nullptr);
  ASSERT_EQ(captions.Count(), 3);
  EXPECT_EQ(captions.Strings(2), u"Sklad = příjem");
  EXPECT_EQ(bos.Strings(2), P(3));
}

TEST_F(SiteRegistry, CaptionsAndTheUnknownSite) {
  Describe(10, u"Faktury");
  Describe(20, u"");
  EXPECT_EQ(CFxSite::GetCaption(Ctx(), G(10)), u"Faktury");
  // An empty caption is treated differently by the two functions: GetCaption replaces it with the
  // unknown text and the packed id, Caption returns it empty.
  EXPECT_EQ(CFxSite::GetCaption(Ctx(), G(20)), u"Neznámá agenda (" + P(20) + u")");
  EXPECT_EQ(CFxSite::Caption(Ctx(), G(20)), u"");
  EXPECT_EQ(CFxSite::Caption(Ctx(), G(99)), u"Neznámá agenda.");
  TZvSiteInfoRec info;
  info.Caption = u"untouched";
  EXPECT_FALSE(CFxSite::GetSiteInfo(Ctx(), G(99), info));
  EXPECT_EQ(info.Caption, u"untouched");
  // A miss leaves the record alone, but a hit overwrites fields beyond the caption too: this 5
  // becomes 0.
  info.HelpContext = 5;
  EXPECT_TRUE(CFxSite::GetSiteInfo(Ctx(), G(10), info));
  EXPECT_EQ(info.Caption, u"Faktury");
  EXPECT_EQ(info.HelpContext, 0);
  TStringList notAnIterator;
  EXPECT_THROW(CFxSite::Caption(Ctx(), &notAnIterator, P(10)), EAssertionFailed);
}

TEST_F(SiteRegistry, ProgramPoints) {
  // Under these three keys the site is the value name and the point the data, and the lookup by
  // point covers all of them.
  Local().Put(CLASSES_ROOT, u"\\SitesProgramPoint", P(20), Variant(P(7)));
  Local().Put(CLASSES_ROOT, u"\\RollSitesProgramPoint", P(10), Variant(P(7)));
  Local().Put(CLASSES_ROOT, u"\\DynSitesProgramPoint", P(30), Variant(P(8)));
  // Two sites of point 7: the first line in sorted order ("<point>=<site>").
  EXPECT_EQ(CFxSite::GetSiteCLSIDByProgramPoint(Ctx(), G(7)), G(10));
  EXPECT_EQ(CFxSite::GetSiteCLSIDByProgramPoint(Ctx(), G(8)), G(30));
  EXPECT_TRUE(ZRLGuid::IsNull(CFxSite::GetSiteCLSIDByProgramPoint(Ctx(), G(9))));
  TStringList lines;
  lines.Add(u"kept");
  CFxSite::GetSitesProgramPoints(Ctx(), &lines, false);
  // The lines are added behind the one already there, 1 + 3 = 4, in the order of the three keys,
  // each written as site=point.
  ASSERT_EQ(lines.Count(), 4);
  EXPECT_EQ(lines.Strings(1), P(20) + u"=" + P(7));
  EXPECT_EQ(lines.Strings(3), P(30) + u"=" + P(8));
}

TEST_F(SiteRegistry, TheMapsAreBuiltOnceUntilFreed) {
  Show(1, 10);
  // Leaves out the calls made by Show, so first counts only what building the maps costs.
  Local().ResetCalls();
  CFxSite::GetSiteClsid(Ctx(), G(1));
  const int first = Local().TotalCalls();
  EXPECT_GT(first, 0);
  CFxSite::GetBoClsid(Ctx(), G(10));
  // One build fills both directions, so the reverse lookup reads nothing more from the storage.
  EXPECT_EQ(Local().TotalCalls(), first);
  Show(2, 20);
  EXPECT_TRUE(ZRLGuid::IsNull(CFxSite::GetSiteClsid(Ctx(), G(2))));
  CFxSite::FreeSitesBOs();
  EXPECT_EQ(CFxSite::GetSiteClsid(Ctx(), G(2)), G(20));
  EXPECT_GT(Local().TotalCalls(), first);
}

// A class object that counts its loads and takes its time.
class TCountingSites : public CFxSite {
 public:
  // Mutable because the load method is const, atomic because two threads may reach it at once.
  mutable std::atomic<int> Loads{0};
  void LoadSitesBOs(const TAppContext& AppContext, const TZvSiteMap& ASitesBOs,
                    const TZvSiteMap& ABOsSites) const override {
    ++Loads;
    // Keeps the first build open long enough for the second thread to arrive during it.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // One map is keyed by site and the other by class, so the pair is entered both ways round.
    ASitesBOs->AddData(P(10), P(1));
    ABOsSites->AddData(P(1), P(10));
  }
};

TEST_F(SiteRegistry, TwoThreadsBuildTheMapsOnce) {
  TCountingSites counting;
  CFxSite::SetClass(&counting);
  TGUID a, b;
  std::thread one([&] { a = CFxSite::GetSiteClsid(Ctx(), G(1)); });
  std::thread two([&] { b = CFxSite::GetSiteClsid(Ctx(), G(1)); });
  one.join();
  two.join();
  EXPECT_EQ(counting.Loads.load(), 1);
  // Both results count as well: a thread that skipped the build without waiting for its end could
  // have found no site.
  EXPECT_EQ(a, G(10));
  EXPECT_EQ(b, G(10));
}

}  // namespace
