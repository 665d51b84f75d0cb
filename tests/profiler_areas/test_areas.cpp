// The profiling areas: their registration, codes, names and colours, and
// the captions they make of recorded calls over the repository.
#include <typeinfo>

#include "AreasFixture.h"
#include "Graphics.h"
#include "iProfilerAreas.h"
#include "iProfilerMethodStatistics.h"
#include "rProfilerArea.h"
#include "uProfilerOutput.h"

namespace {

// The extension that also notes the order areas come in.
class TAreasOrderACe : public TZvProfilerACe {
 public:
  std::vector<UnicodeString> Codes;
  void RegisterArea(const IRef<IZvProfilerArea>& AInstance) override {
    // Noted before the inherited call, so a refused area is in the list too. The check of a second
    // registration counts on this.
    Codes.push_back(AInstance->GetArea());
    TZvProfilerACe::RegisterArea(AInstance);
  }
};

class ProfilerAreas : public AreasTest {
 protected:
  // Two contexts are in play: the process context of the base fixture holds the stored classes,
  // and this one holds the profiler extension.
  void SetUp() override {
    AreasTest::SetUp();
    Context = MakeObj<TZvApplicationContext>(nullptr);
    Supports<IZvApplicationContextInternals>(Context)->RegisterExtension(IZvProfilerACe::IID, Ace);
    ZvQueryExtension<IZvProfilerACe>(Context);
  }
  // The extension's context is disposed first, while the process context with the repository still
  // exists.
  void TearDown() override {
    Supports<IZvDisposable>(Context)->Dispose();
    AreasTest::TearDown();
  }
  IRef<IZvProfilerArea> Area(const UnicodeString& ACode) { return Ace->FindArea(ACode); }
  UnicodeString ClassCaption(const UnicodeString& ACode, const UnicodeString& AClass, const UnicodeString& AMethod = u"m") {
    return Area(ACode)->DecodeClass(Call(ACode, AClass, AMethod));
  }
  UnicodeString MethodCaption(const UnicodeString& ACode, const UnicodeString& AClass, const UnicodeString& AMethod) {
    return Area(ACode)->DecodeMethod(Call(ACode, AClass, AMethod));
  }
  // Made anew for each test, so the noted codes start empty.
  IRef<TAreasOrderACe> Ace = MakeObj<TAreasOrderACe>();
  IRef<IZvApplicationContext> Context;
};

// Red is in the lowest byte: 152, 255, 126 gives 0x7EFF98. Written the usual way round, red and
// blue would be swapped.
constexpr TColor kAreasRGB(int R, int G, int B) { return static_cast<TColor>(R | (G << 8) | (B << 16)); }

// P20
TEST_F(ProfilerAreas, TheTwentyEightAreasInTheirOrder) {
  // The order of the rows is part of the test: row i is compared with the area registered as
  // number i.
  struct Row {
    const char16_t* Code;
    const char* Class;
    const char16_t* Name;
    TColor Color;
  } rows[] = {
      {u"BO", "TZvProfilerAreaBO", u"BusinessObject", kAreasRGB(152, 255, 126)},
      {u"PA", "TZvProfilerAreaPSA", u"PersistAction", kAreasRGB(255, 255, 255)},
      {u"SCR", "TZvProfilerAreaSCR", u"Skripting", kAreasRGB(216, 216, 255)},
      {u"TCP", "TZvProfilerAreaTCP", u"TCP/IP", kAreasRGB(255, 200, 200)},
      {u"ROL", "TZvProfilerAreaRoll", u"Rolls", kAreasRGB(255, 255, 140)},
      {u"PCH", "TZvProfilerAreaPersistChannel", u"PersistChannel", kAreasRGB(255, 255, 193)},
      {u"SRV", "TZvProfilerAreaAppServer", u"ApplicationServer", kAreasRGB(255, 193, 125)},
      {u"ALA", "TZvProfilerAreaActionListAction", u"ActionListAction", kAreasRGB(240, 240, 240)},
      {u"SITE", "TZvProfilerAreaSiteForm", u"Site", kAreasRGB(148, 201, 201)},
      {u"SG", "TZvProfilerAreaShowGrid", u"ShowGrid", kAreasRGB(211, 186, 149)},
      {u"UF", "TZvProfilerAreaUserForm", u"UserForm", kAreasRGB(227, 220, 232)},
      {u"E", "TZvProfilerAreaException", u"Exception", kAreasRGB(218, 213, 174)},
      {u"RC", "TZvProfilerAreaRestoreConnection", u"RestoreConnection", kAreasRGB(255, 255, 215)},
      {u"UC", "TZvProfilerAreaUpdateConnection", u"UpdateConnection", kAreasRGB(197, 255, 183)},
      {u"FR", "TZvProfilerAreaFR", u"Frame", kAreasRGB(121, 255, 242)},
      {u"SH", "TZvProfilerAreaShell", u"Shell", kAreasRGB(255, 150, 150)},
      {u"CRP", "TZvProfilerAreaCRP", u"CRPlanning", kAreasRGB(149, 240, 255)},
      {u"SCM", "TZvProfilerAreaSCM", u"SCM", kAreasRGB(125, 221, 255)},
      {u"UI", "TZvProfilerAreaUserInteraction", u"UserInteraction", kAreasRGB(194, 176, 205)},
      {u"AST", "TZvProfilerAreaAutoServerTask", u"AutoServerTask", kAreasRGB(215, 215, 215)},
      {u"SM", "TZvProfilerAreaServiceManager", u"ServiceManager", kAreasRGB(126, 255, 171)},
      {u"CPNT", "TZvProfilerAreaCPNT", u"Component", kAreasRGB(211, 186, 149)},
      {u"DT", "TZvProfilerAreaDataSet", u"DataSet", kAreasRGB(211, 186, 149)},
      {u"DP", "TZvProfilerAreaDataProtection", u"DataProtection", kAreasRGB(211, 186, 149)},
      {u"DSQL", "TZvProfilerAreaDynamicSQL", u"Dynamic SQL", kAreasRGB(191, 169, 136)},
      {u"CH", "TZvProfilerAreaCache", u"Cache", kAreasRGB(137, 166, 192)},
      {u"WA", "TZvProfilerAreaWebAPI", u"WebAPI", kAreasRGB(194, 176, 205)},
      {u"BND", "TZvProfilerAreaCMD", u"Backend", kAreasRGB(255, 214, 198)},
  };
  RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace));
  // Stops the test on a wrong count, since the loop below indexes the noted codes by row and would
  // otherwise read past their end.
  ASSERT_EQ(Ace->Codes.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(r.Class);
    EXPECT_EQ(Ace->Codes[i], r.Code);
    IRef<IZvProfilerArea> a = Area(r.Code);
    ASSERT_TRUE(a);
    // A reference to the object, so that typeid reports the class behind the interface and not the
    // interface.
    const IZvProfilerArea& area = *a.get();
    const std::string type = typeid(area).name();
    // The form of a type's name differs between compilers, so the class name is just looked for
    // inside it.
    EXPECT_NE(type.find(r.Class), std::string::npos) << type;
    EXPECT_EQ(a->GetFullAreaName(), r.Name);
    EXPECT_EQ(a->GetColor(), r.Color);
    EXPECT_EQ(a->GetFontColor(), clWindowText);
    EXPECT_TRUE(Supports<IZvProfilerAreaFrame>(a)) << "every area shows a detail form";
  }
  // The store-closing code has no area of its own: the fallback, no form.
  IRef<IZvProfilerArea> stcl = Area(u"STCL");
  // FindArea answers an unregistered code with a stand-by area that uses the code as its name and
  // the window colours, and leaves captions as recorded. A caller therefore gets an area and not
  // null here.
  ASSERT_TRUE(stcl);
  EXPECT_EQ(stcl->GetFullAreaName(), u"STCL");
  EXPECT_FALSE(Supports<IZvProfilerAreaFrame>(stcl));
  EXPECT_EQ(stcl->DecodeClass(Call(u"STCL", u"c", u"m")), u"c");
  EXPECT_EQ(stcl->DecodeMethod(Call(u"STCL", u"c", u"m")), u"m");
  EXPECT_EQ(stcl->GetColor(), clWindow);
  EXPECT_EQ(stcl->GetFontColor(), clWindowText);

  // The set once only; none without the extension.
  const size_t before = Ace->Codes.size();
  // BO is refused as already registered, and the error leaves the function, so one more code is
  // noted and the other areas are not tried again.
  EXPECT_THROW(RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace)), EAssertionFailed);
  EXPECT_EQ(Ace->Codes.size(), before + 1) << "the second run stops at the first area";
  EXPECT_EQ(Ace->Codes.back(), u"BO");
  EXPECT_THROW(RegisterProfilerAreas(nullptr), EAssertionFailed);
}

// P21, P22
TEST_F(ProfilerAreas, CaptionsOfRecordedCalls) {
  // Without the registration the codes would lead to the fallback area, which returns the texts
  // undecoded.
  RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace));
  // Recorded calls carry a class as its packed identifier. The areas look that up in the
  // repository and return the text unchanged if it does not lead to a class.
  const UnicodeString firma = ZRLGuid::Pack(kAreasFirma), unnamed = ZRLGuid::Pack(kAreasUnnamed);
  // One identifier has two names: BO shows the class name "Firma", PA the persist class name
  // "TFirma". With the empty class name, TCP falls back to "TFirma", while ROL and DT show the
  // empty name. SRV puts "PA." in front when the method is an execute call with a command.
  struct Case {
    const char16_t* Code;
    // For PA, "Execute?C5" finds class action 5 and its name, giving "Načti(Execute)". Action O2
    // is stored without a name and C9 is not stored, so both show plain "Execute". SRV differs for
    // an unknown action: C99 gives "(Execute)" with nothing before the bracket.
    UnicodeString Class, Method;
    UnicodeString ClassCaption, MethodCaption;  // empty pointer text: not checked
    bool CheckClass = true, CheckMethod = true;
  } cases[] = {
      {u"BO", firma, u"Load", u"Firma", u"Load"},
      {u"BO", u"X", u"Load", u"X", u"Load"},
      {u"PA", firma, u"Execute?C5SQL=select 1", u"TFirma", u"Načti(Execute)"},
      {u"PA", firma, u"Execute?O2", u"TFirma", u"Execute"},
      {u"PA", firma, u"Execute?C9", u"TFirma", u"Execute"},
      {u"PA", firma, u"Load", u"TFirma", u"Load"},
      {u"PA", u"nope", u"Execute?C5", u"nope", u"Execute"},
      {u"SCR", u"lib", u"x?y?-1", u"lib", u"x.y"},
      {u"SCR", u"lib", u"x?y?2", u"lib", u"x.y.site"},
      {u"SCR", u"lib", u"x?y?9", u"lib", u"x.y.unknown"},
      {u"SCR", firma, u"a?b?0", u"Firma", u"a.b.lib"},
      {u"SCR", firma.substr(0, 25), u"a?b?5", firma.substr(0, 25), u"a.b.service"},
      {u"TCP", unnamed, u"Send?Obj?3?00", u"TFirma", u"Send.Obj.CallMethod"},
      {u"TCP", firma, u"x", u"Firma", u"x"},
      {u"TCP", u"plain", u"x", u"plain", u"x"},
      {u"ROL", unnamed, u"m", u"", u"m"},
      {u"ROL", u"not a packed one", u"m", u"not a packed one", u"m"},
      {u"DT", unnamed, u"m", u"", u"m"},
      {u"DT", firma, u"m", u"Firma", u"m"},
      {u"SRV", firma, u"execute?C5", u"PA.TFirma", u"Načti(execute)"},
      {u"SRV", firma, u"Load", u"TFirma", u"Load"},
      {u"SRV", firma, u"Execute?C99", u"PA.TFirma", u"(Execute)"},
      {u"SRV", u"absent", u"Execute?C5", u"absent", u"Execute?C5"},
      {u"PCH", u"ObjectSpace", u"Load", u"ObjectSpace", u"Load"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(S8(UnicodeString(c.Code) + u" " + c.Class + u" " + c.Method));
    // The default method of the helper will not do here, because the class caption of SRV depends
    // on the method text.
    EXPECT_EQ(ClassCaption(c.Code, c.Class, c.Method), c.ClassCaption);
    // A script method has three parts split by question marks, the last a number: "x?y?2" becomes
    // "x.y.site". With -1 no suffix is added, and 9, which has no word, becomes "unknown".
    EXPECT_EQ(MethodCaption(c.Code, c.Class, c.Method), c.MethodCaption);
  }
  // A script text that is no script call fails, naming the pattern.
  try {
    // The pattern asks for two question marks and a number at the end, and "x" has none of them.
    MethodCaption(u"SCR", u"lib", u"x");
    FAIL() << "no assertion";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ(e.Message().find(u"RegEx: x doesnt match (\\S+)\\?(\\S*)\\?(-?\\d+)"), 0u) << S8(e.Message());
  }
}

TEST_F(ProfilerAreas, StatisticsShowTheCaptions) {
  RegisterProfilerAreas(IRef<IZvProfilerACe>(Ace));
  IRef<IZvProfilerOutput> o = CFxProfilerOutputStatistic::New(IRef<IZvProfilingHandler>(Ace));
  auto stats = Supports<IZvProfilerOutputExportStatistics>(o);
  // Grouped by area and method, the class X has no place in the text: the parts are the area code,
  // the area's full name and the method.
  EXPECT_EQ(stats->NewMethodStatistics(Call(u"BO", u"X", u"Y"), ogbAreaMethod)->GetDisplayMethod(),
            u"BO.BusinessObject.Y");
  // Grouped by class as well, the second part is the class caption. Both captions come from the
  // area, so the packed identifier and the action number do not show.
  EXPECT_EQ(stats->NewMethodStatistics(Call(u"PA", ZRLGuid::Pack(kAreasFirma), u"Execute?C5"), ogbAreaClassMethod)
                ->GetDisplayMethod(),
            u"PA.TFirma.Načti(Execute)");
  // A failing caption shows its message.
  EXPECT_EQ(stats->NewMethodStatistics(Call(u"SCR", u"lib", u"x"), ogbAreaClassMethod)->GetDisplayMethod().find(
                u"RegEx: x doesnt match"),
            0u);
  // The output is disposed while the extension it was made with still lives; TearDown disposes the
  // context afterwards.
  ZvDisposeProfilerOutput(o);
}

}  // namespace
