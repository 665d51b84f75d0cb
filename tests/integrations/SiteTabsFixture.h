// The site form's tabs under test: a fake site form (site class, guide
// side, page control, action list), a frame controller that records the
// frames added to it, and a guide file in a folder of the test standing
// in for the program's folder.
#pragma once

#include <fstream>
#include <map>
#include <vector>

#include "../zcl_base/ZclBaseFixture.h"
#include "FileSupport.h"
#include "iZRLGuids.h"
#include "uDataProtectionFrameFormIntegration.h"
#include "uFrameNull.h"
#include "uGuideFrameFormIntegration.h"

// One Add of a recording controller.
struct TAddedFrame {
  UnicodeString Name;
  IZvWinControl* Dock;  // the tab, which holds this record
  TGUID CLSID;
  // Not held: the contexts hold their site form, which owns this record.
  std::vector<IInterface*> Contexts;
  TDataSource* DataSource;
  TGUID Converter;
};

// A frame that counts its refreshes.
class TCountingFrame : public TZvNullFrame {
 public:
  explicit TCountingFrame(UnicodeString AName) : Name(std::move(AName)) {}
  void Refresh() override { ++Refreshes; }
  UnicodeString GetName() override { return Name; }
  UnicodeString Name;
  int Refreshes = 0;
};

// A frame controller (itself a frame, as the page control expects) that
// records its children and the frames added to it.
class TRecordingController : public TZvNullFrame, public virtual IZvFrameController {
 public:
  explicit TRecordingController(UnicodeString AName = u"") : Name(std::move(AName)) {}
  IRef<IZvFrameController> New() override { return New(u""); }
  IRef<IZvFrameController> New(const UnicodeString& AName) override {
    auto c = MakeObj<TRecordingController>(AName);
    Children.push_back(c);
    return c;
  }
  void Remove(const IRef<IZvFrameController>&) override {}
  void Remove(const IRef<IZvFrame>&) override {}
  void Add(const IRef<IZvFrame>&) override {}
  IRef<IZvFrame> Add(const UnicodeString& AFrameName, const IRef<IZvWinControl>& ADock, const TGUID& ACLSID,
                     const std::vector<IRef<IInterface>>& AContexts, TDataSource* ADataSource,
                     const TGUID& AConverter, const IRef<IZvFrameDataStamp>&) override {
    std::vector<IInterface*> contexts;
    for (auto& c : AContexts) contexts.push_back(c.get());
    Added.push_back({AFrameName, ADock.get(), ACLSID, contexts, ADataSource, AConverter});
    auto f = MakeObj<TCountingFrame>(AFrameName);
    Frames.push_back(f);
    return f;
  }
  bool GetIsInteractive() override { return true; }
  void SetIsInteractive(bool) override {}
  void FormShow() override { ++FormShows; }
  IRef<IZvFrame> FindFrame(const UnicodeString& AName) override {
    for (auto& f : Frames)
      if (f->Name == AName) return f;
    return nullptr;
  }
  IRef<IZvFrame> FrameByName(const UnicodeString& AName) override { return FindFrame(AName); }

  UnicodeString Name;
  int FormShows = 0;
  std::vector<IRef<TRecordingController>> Children;
  std::vector<TAddedFrame> Added;
  std::vector<IRef<TCountingFrame>> Frames;
};

inline constexpr TGUID SiteTabsSiteClass{0x11223344, 0x5566, 0x7788, {0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01}};

// A site form with an ordinary page, a second page and an action list.
class TFakeSiteForm : public TForm, public virtual IZvSiteForm, public virtual IZvGuideFrameSite {
 public:
  TFakeSiteForm() : TForm(nullptr) {
    SetClientSize(360, 160);
    Pages = new TZvPageControl(this);
    Pages->SetParent(this);
    Pages->SetBounds(8, 8, 344, 144);
    Root = MakeObj<TRecordingController>(u"root");
    Pages->SetFrameController(Root);
    Main = NewPage(u"tabMain", u"Seznam");
    Other = NewPage(u"tabOther", u"Detail");
    Actions = new TZvActionList(this);
    Show();
  }
  TZvTabSheet* NewPage(const UnicodeString& AName, const UnicodeString& ACaption) {
    auto* t = new TZvTabSheet(Pages);
    t->SetName(AName);
    t->SetCaption(ACaption);
    t->SetPageControl(Pages);
    return t;
  }
  TGUID GetSiteCLSID() override { return SiteClass; }
  bool ProceedAllHideGuide() override { return Proceed; }
  IRef<IZvGuideFrameFormIntegration> GetGuide() override { return nullptr; }

  TGUID SiteClass = SiteTabsSiteClass;
  bool Proceed = true;
  TZvPageControl* Pages;
  TZvTabSheet* Main;
  TZvTabSheet* Other;
  TZvActionList* Actions;
  IRef<TRecordingController> Root;
};

class SiteTabsTest : public ZclBaseTest {
 protected:
  void SetUp() override {
    ZclBaseTest::SetUp();
    TZvGuideFrameFormIntegration::SetProgramFolder(U16(Folder.Path()));
    Site = std::make_unique<TFakeSiteForm>();
  }
  void TearDown() override {
    Guide = nullptr;
    Site.reset();
    TZvGuideFrameFormIntegration::SetProgramFolder(u"");
    ZclBaseTest::TearDown();
  }
  void WriteGuide(const std::string& AText) {
    std::ofstream(Folder.Path() + "guide.txt", std::ios::binary) << AText;
  }
  std::string SiteSection() { return "[" + U8(ZRLGuid::Pack(SiteTabsSiteClass)) + "]\r\n"; }
  // The guide integration set up as a site form does, its frame made.
  void MakeGuide(bool ASupported = true) {
    Guide = MakeObj<TZvGuideFrameFormIntegration>();
    Guide->SetIntegrationContext(IRef<IZvSiteForm>(static_cast<IZvSiteForm*>(Site.get())));
    Guide->SetPageControl(Site->Pages);
    Guide->SetIsSupported(ASupported);
    Guide->SetFirstTab(Site->Main);
    Guide->SetSkipTab(Site->Other);
    Guide->CreateFrame();
  }

  TTempFolder Folder{"sitetabs"};
  std::unique_ptr<TFakeSiteForm> Site;
  IRef<TZvGuideFrameFormIntegration> Guide;
};
