// Handles that stand for native objects wherever scripts see an integer.
#include "CountedObjects.h"
#include "TestSupport.h"
#include "iZRLProperties.h"
#include "uParams.h"

namespace {

// This object has no reference counting, so its lifetime is decided by the test alone, through
// scope or delete.
class THandlePlain : public TObject {};

TEST(ScriptHandles, OneHandlePerObjectOnEveryCarrierNeverItsAddress) {
  THandlePlain o;
  // The first request issues the handle, and the later ones through the other classes must return
  // this same number.
  const NativeInt h = TObjectHelper::ToScriptingInstance(&o);
  EXPECT_NE(h, 0);
  EXPECT_NE(h, reinterpret_cast<NativeInt>(&o));
  EXPECT_EQ(CFxVariant::ToScriptingInstance(&o), h);
  EXPECT_EQ(ZRLProperty::ToScriptingInstance(&o), h);
  EXPECT_EQ(ZRLProperty::ZvToNativeInt(&o), h);
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(h), &o);
  EXPECT_EQ(CFxVariant::ToPointer(&o), static_cast<void*>(&o));
  // Null and 0 map to each other in both directions, so 0 can stand for nil in a script.
  EXPECT_EQ(TObjectHelper::ToScriptingInstance(nullptr), 0);
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(0), nullptr);

  TZvParameters list;
  // The enumerator converts itself through its own methods, yet its handle resolves through the
  // same helper. It is a different object from o, so its number differs from h.
  TZvParametersEnumerator e = list.GetEnumerator();
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(e.ToScriptingInstance()), &e);
  EXPECT_NE(e.ZvToNativeInt(), h);
}

TEST(ScriptHandles, AFreedObjectRetiresItsHandleAndANewObjectAtTheSameAddressGetsAnother) {
  auto* o = new THandlePlain;
  const NativeInt h = TObjectHelper::ToScriptingInstance(o);
  delete o;
  // Only the saved number is used after the delete. A retired handle resolves to null instead of
  // the old address.
  EXPECT_EQ(TObjectHelper::FromScriptingInstance(h), nullptr);
  // The allocator may well hand out the same memory again.
  std::unique_ptr<THandlePlain> again(new THandlePlain);
  // Even at a reused address the number is new, so a script still holding h cannot reach the newer
  // object by mistake.
  EXPECT_NE(TObjectHelper::ToScriptingInstance(again.get()), h);
  // A copy is a new object with a handle of its own.
  THandlePlain a;
  // The handle is taken before the copy is made, so the check would notice a copy constructor that
  // carried the handle over.
  const NativeInt ha = TObjectHelper::ToScriptingInstance(&a);
  THandlePlain b(a);
  EXPECT_NE(TObjectHelper::ToScriptingInstance(&b), ha);
}

TEST(ScriptHandles, CountedReferencesKeepAnInterfacedObjectAliveAndAnUnknownHandleIsRefused) {
  int alive = 0;
  int64_t h;
  {
    IRef<IInterface> r = MakeObj<TCountedIntf>(alive);
    // Acquire counts one reference and AddRef a second. When r goes out of scope those two remain,
    // the first Release leaves one, and the second destroys the object.
    h = TZvObjectHandles::Acquire(dynamic_cast<TObject*>(r.get()));
    EXPECT_TRUE(TZvObjectHandles::AddRef(h));
  }
  EXPECT_EQ(alive, 1);  // two counted references hold it
  TZvObjectHandles::Release(h);
  EXPECT_EQ(alive, 1);
  TZvObjectHandles::Release(h);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(TZvObjectHandles::Lookup(h), nullptr);
  // A retired handle is reported by a false result, not by an exception.
  EXPECT_FALSE(TZvObjectHandles::AddRef(h));
  TZvObjectHandles::Release(h);  // harmless
  EXPECT_FALSE(TZvObjectHandles::AddRef(987654321));
}

TEST(ScriptHandles, WithARCVariantsOffTheVariantCarriesTheHandle) {
  THandlePlain o;
  // The switch is shared state returned by reference. It is off just for the two conversions and
  // on again before the checks, as other tests expect it.
  ARCVariantsOn() = false;
  Variant v = TObjectHelper::ToARCScriptingInstance(&o);
  // The variant is a plain integer here, so the free procedure must not run. The object is on the
  // stack and could not be deleted anyway.
  Variant w = ZRLProperty::ToARCScriptingInstance(&o, [](TObject*) { FAIL() << "owns nothing"; });
  ARCVariantsOn() = true;
  EXPECT_EQ(v.VarType(), varInt64);
  EXPECT_EQ(v.AsInt64(), TObjectHelper::ToScriptingInstance(&o));
  EXPECT_EQ(w.AsInt64(), v.AsInt64());
}

TEST(ScriptHandles, AnObjectParameterHandsOutTheSameHandleAndResolvesToNilOnceTheObjectIsGone) {
  auto* o = new THandlePlain;
  TZvObjectParameter p(u"o");
  p.SetAsObject(o);
  EXPECT_EQ(p.GetAsVariant().AsInt64(), TObjectHelper::ToScriptingInstance(o));
  delete o;  // not reference counted: freed under the parameter
  // The parameter has to resolve its object through the handle, since a stored pointer would still
  // be non-null here.
  EXPECT_EQ(p.GetAsObject(), nullptr);
}

}  // namespace
