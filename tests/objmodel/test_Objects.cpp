// Interfaced base objects, the extension log base and the class registry.
#include "TestSupport.h"
#include "iRtti.h"
#include "iZRLObjects.h"
#include "uAppContextExt.h"

namespace {

// Covers the base classes for counted and uncounted objects, the log support of extensions and the
// registry of published properties. Lifetimes are observed through counters: destructors and
// DoDispose increase them, and the tests compare the totals once the references are gone. Log
// output is caught by a callback that fills a global vector. The property tests first register a
// small class family and then reach its members by name only.
int gDestroyed = 0;

// Takes and drops a reference to itself while it is being destroyed.
class TSelfReferencing : public TZRLInterfacedObject {
 public:
  ~TSelfReferencing() override {
    // The count has already dropped to zero here. Taking a reference raises it and dropping it
    // brings it back to zero, which would start a second destruction if the base did not guard
    // against it.
    IRef<IInterface> self(static_cast<IInterface*>(this));
    self = nullptr;
    ++gDestroyed;
  }
};

// The same check for the COM base, whose instances are created through CreateFromFactory instead
// of MakeObj.
class TSelfReferencingCom : public TZRLCOMObject {
 public:
  ~TSelfReferencingCom() override {
    IRef<IInterface> self(static_cast<IInterface*>(this));
    self = nullptr;
    ++gDestroyed;
  }
};

class TDisposing : public TZRLInterfacedObject2 {
 public:
  explicit TDisposing(int& n) : fN(n) {}

 protected:
  // Runs on an explicit Dispose and again on destruction, so a real override has to cope with
  // being called twice.
  void DoDispose() override { ++fN; }

 private:
  int& fN;
};

}  // namespace

TEST(InterfacedObjects, ReleaseInsideTheDestructorDestroysOnce) {
  // The counter is global and shared with the COM test, so it is reset at the start.
  gDestroyed = 0;
  {
    IRef<TSelfReferencing> o = MakeObj<TSelfReferencing>();
    IRef<TSelfReferencing> second = o;
    EXPECT_EQ(o->RefCount(), 2);
    EXPECT_TRUE(o->CanFree());
    // rfind with position 0 is a prefix test; the text after the bracket is left open.
    EXPECT_EQ(S8(o->GetDescription()).rfind("TSelfReferencing (", 0), 0u);
  }
  EXPECT_EQ(gDestroyed, 1);
}

TEST(InterfacedObjects, ComObjectReleaseGuardAndNames) {
  gDestroyed = 0;
  {
    IRef<IInterface> o(TComObject::CreateFromFactory<TSelfReferencingCom>(nullptr, nullptr));
    // A borrowed pointer, valid only while o or second holds the object.
    auto* obj = dynamic_cast<TSelfReferencingCom*>(o.get());
    ASSERT_TRUE(obj);
    IRef<IInterface> second = o;
    EXPECT_EQ(obj->RefCount(), 2);
    EXPECT_TRUE(obj->CanFree());
    EXPECT_EQ(S8(obj->GetDescription()).rfind("TSelfReferencingCom (0x", 0), 0u);
    struct Case {
      const char* name;
      bool is;
    } cases[] = {{"TSelfReferencingCom", true}, {"tselfreferencingcom", false}, {"TSelfReferencingCo", false},
                 {"TSelfReferencingCom ", false}};
    // The comparison is exact: case, a missing last letter and a trailing space all count as
    // differences.
    for (const auto& c : cases) EXPECT_EQ(obj->FastClassNameIs(c.name), c.is) << c.name;
  }
  EXPECT_EQ(gDestroyed, 1);
}

TEST(InterfacedObjects, ContextConnectionAndDisposal) {
  int disposed = 0;
  IRef<IZvApplicationContext> ctx = AppContext();
  {
    IRef<TDisposing> o = MakeObj<TDisposing>(disposed);
    IRef<IZvAppContext> ac = ZvQueryInterface<IZvAppContext>(IRef<IInterface>(o.get()));
    ASSERT_TRUE(ac);
    EXPECT_FALSE(ac->GetAppContext());
    o->ConnectToAppContext(ctx);
    EXPECT_EQ(ac->GetAppContext().get(), ctx.get());
    o->Dispose();
    // Dispose also drops the connection to the context, not just the object's own resources.
    EXPECT_FALSE(ac->GetAppContext());
    EXPECT_EQ(disposed, 1);
  }
  EXPECT_EQ(disposed, 2);  // once more on destruction

  // Lives on the stack, so _Release must not delete it, however unbalanced the calls are.
  TZvNoRefCountObject plain;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(plain._AddRef(), -1);
    EXPECT_EQ(plain._Release(), -1);
  }
}

TEST(InterfacedObjects, UncountedObjectAnswersItsInterfaces) {
  struct TContextHolder : TZvNoRefCountObject, IZvAppContext {
    IRef<IZvApplicationContext> GetAppContext() override { return nullptr; }
    // The hook through which a class adds interfaces to those the base answers itself.
    // IID_IZvUnknown below is not named here and still succeeds.
    bool QueryOwnInterface(const TGUID& iid, void** obj) override {
      return ZvGetInterface<IZvAppContext>(this, iid, obj);
    }
  } holder;
  void* p = nullptr;
  EXPECT_EQ(holder.QueryInterface(IZvAppContext::IID, &p), S_OK);
  EXPECT_EQ(p, static_cast<IZvAppContext*>(&holder));
  EXPECT_EQ(holder.QueryInterface(IID_IZvUnknown, &p), S_OK);
  EXPECT_EQ(p, static_cast<IInterface*>(&holder));
  EXPECT_EQ(holder.QueryInterface(IZvAppContext2::IID, &p), E_NOINTERFACE);
  // p still held the pointer of the previous query, so this shows that a refused query clears it.
  EXPECT_EQ(p, nullptr);
  // Through the helper for classes without a count of their own.
  EXPECT_EQ(TZvNoRefCountImplementation::QueryInterface(&holder, IZvAppContext::IID, &p), S_OK);
  {
    IRef<IZvAppContext> ref(&holder);  // references taken and dropped free nothing
  }
  EXPECT_EQ(holder._Release(), -1);
}

namespace {

struct TLogLine {
  TZvCustomLog* log;
  int level;
  UnicodeString text;
};
std::vector<TLogLine> gLines;
// Has the signature that ZvSetACeLogSupport expects and only stores the log pointer, without
// dereferencing it.
void CaptureLine(TZvCustomLog* log, int level, const UnicodeString& text) { gLines.push_back({log, level, text}); }

class TLoggingExt : public TZvACeWithLogSupport {};
// Returns no log, which makes Log raise an assertion.
class TNoLogExt : public TZvACeWithLogSupport {
 public:
  TZvCustomLog* GetLog() override { return nullptr; }
};

}  // namespace

TEST(ACeWithLog, ExtensionsShareTheUnitLogAndNilLogAsserts) {
  // Any distinct address will do, because the callback merely passes it on for comparison.
  auto* unitLog = reinterpret_cast<TZvCustomLog*>(&gLines);  // an opaque token
  ZvSetACeLogSupport(unitLog, &CaptureLine);
  gLines.clear();
  IRef<TLoggingExt> a = MakeObj<TLoggingExt>(), b = MakeObj<TLoggingExt>();
  a->Log(3, u"ahoj 5");
  b->LogFmt(3, u"ahoj %d", {5});
  ASSERT_EQ(gLines.size(), 2u);
  EXPECT_EQ(gLines[0].log, unitLog);
  EXPECT_EQ(gLines[1].log, unitLog);
  // The formatted text must equal the plain one: "ahoj %d" with 5 gives "ahoj 5".
  EXPECT_EQ(gLines[0].text, gLines[1].text);
  IRef<TNoLogExt> none = MakeObj<TNoLogExt>();
  EXPECT_THROW(none->Log(1, u"x"), EAssertionFailed);
  // Still two lines, so the assertion came before anything was passed to the callback.
  EXPECT_EQ(gLines.size(), 2u);
  // Back to the unit's own log.
  uAppContextExtFinalization();
  uAppContextExtInitialization();
}

namespace {

enum TColor { clRed, clGreen, clBlue };
// Names are matched to values by position: index 1 is clGreen. The order must follow the enum
// above.
const TZvEnumInfo kColorEnum{u"TColor", {u"clRed", u"clGreen", u"clBlue"}};

class TAttr : public TObject {};
class TAttrChild : public TAttr {};

class TShape : public TObject {
 public:
  UnicodeString GetName() const { return fName; }
  void SetName(const UnicodeString& v) { fName = v; }
  TColor GetColor() const { return fColor; }
  void SetColor(TColor c) { fColor = c; }
  bool GetVisible() const { return fVisible; }
  void SetVisible(bool v) { fVisible = v; }
  double GetWidth() const { return fWidth; }
  void SetWidth(double v) { fWidth = v; }
  int Hidden = 0;  // public, not published

 private:
  UnicodeString fName;
  TColor fColor = clRed;
  bool fVisible = false;
  double fWidth = 0;
};
class TCircle : public TShape {
 public:
  int32_t GetRadius() const { return fRadius; }
  void SetRadius(int32_t r) { fRadius = r; }

 private:
  int32_t fRadius = 0;
};

// May be called repeatedly; the flag makes sure the classes are built once.
void RegisterShapes() {
  static bool done = false;
  if (done) return;
  done = true;
  // Parents come before their descendants, since the class info of the parent is passed to the
  // builder of the child.
  TZvClassBuilder<TAttr>(u"TAttr", nullptr);
  TZvClassBuilder<TAttrChild>(u"TAttrChild", ZvClassInfo<TAttr>());
  TZvClassBuilder<TShape>(u"TShape", nullptr)
      .Creatable()
      .Attribute(ZvClassInfo<TAttrChild>())
      .Prop(u"Name", &TShape::GetName, &TShape::SetName)
      .EnumProp(u"Color", &kColorEnum, &TShape::GetColor, &TShape::SetColor)
      .Prop(u"Visible", &TShape::GetVisible, &TShape::SetVisible)
      .Prop(u"Width", &TShape::GetWidth, &TShape::SetWidth);
  TZvClassBuilder<TCircle>(u"TCircle", ZvClassInfo<TShape>()).Creatable().Prop(u"Radius", &TCircle::GetRadius,
                                                                              &TCircle::SetRadius);
}

}  // namespace

TEST(Rtti, PublishedPropertiesByName) {
  RegisterShapes();
  TCircle c;
  // Property names ignore case: it was registered as "Radius".
  EXPECT_TRUE(CFxRTTI::HasProp(&c, u"radius"));
  EXPECT_TRUE(CFxRTTI::HasProp(&c, u"Name"));  // inherited
  EXPECT_FALSE(CFxRTTI::HasProp(&c, u"Hidden"));
  EXPECT_FALSE(CFxRTTI::HasProp(nullptr, u"Name"));
  // An enum property is set and read by the name of its value, not by its number.
  CFxRTTI::SetPropValue(&c, u"Color", Variant(u"clBlue"));
  EXPECT_EQ(c.GetColor(), clBlue);
  EXPECT_EQ(CFxRTTI::GetPropValue(&c, u"Color").AsString(), u"clBlue");
  CFxRTTI::SetPropValue(&c, u"Visible", Variant(true));
  EXPECT_EQ(CFxRTTI::GetPropValue(&c, u"Visible").VarType(), varBoolean);
  // Text is converted to the type of the property, here with a decimal comma.
  CFxRTTI::SetPropValue(&c, u"Width", Variant(u"2,5"));
  EXPECT_EQ(c.GetWidth(), 2.5);
  CFxRTTI::SetPropValue(&c, u"Radius", Variant(7));
  EXPECT_EQ(CFxRTTI::GetPropValue(&c, u"Radius").AsInteger(), 7);
  EXPECT_RAISES(CFxRTTI::GetPropValue(&c, u"Nope"), EPropertyError, u"Property Nope does not exist");

  TZvClassRef ci = ZvClassInfoOf(&c);
  ASSERT_TRUE(ci);
  EXPECT_EQ(ci->ClassName, u"TCircle");
  EXPECT_EQ(ci->Parent->ClassName, u"TShape");
  std::vector<UnicodeString> names;
  for (auto* p : ci->AllProps()) names.push_back(p->Name);
  // Inherited properties come first, in the order of their registration, and the class's own
  // follow.
  EXPECT_EQ(names, (std::vector<UnicodeString>{u"Name", u"Color", u"Visible", u"Width", u"Radius"}));
  // Create returns a raw pointer that the caller has to free.
  std::unique_ptr<TObject> made(ci->Create());
  EXPECT_NE(dynamic_cast<TCircle*>(made.get()), nullptr);

  // The attribute given to TShape is a TAttrChild, so asking for its base class finds it too.
  // Attributes are not inherited, though: TCircle has none of its own, and the query on it fails.
  EXPECT_TRUE(CFxRTTI::HasAttribute(ZvClassInfo<TShape>(), ZvClassInfo<TAttr>()));
  EXPECT_FALSE(CFxRTTI::HasAttribute(ZvClassInfo<TCircle>(), ZvClassInfo<TAttr>()));
  EXPECT_EQ(CFxRTTI::EnumName(&kColorEnum, 1), u"clGreen");
}
