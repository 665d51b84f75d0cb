// Byte-array values and the hold of the business layer's base objects.
#include "TestSupport.h"
#include "iBinaryFactory.h"
#include "uZvObjects.h"

// Checks two rules on small local objects: a byte-array value copies its bytes on the way in and
// on the way out, and a business object can keep itself alive by one extra reference. TCounted
// counts live objects in gAlive, so the hold test sees destruction as a falling number.
TEST(Binary, ValuesAreCopiesAndCompareByContent) {
  TBytes src = {1, 2, 3};
  auto v = CFxBinaryFactory::New(src);
  src[0] = 9;
  TBytes out = v->GetData();
  out[1] = 9;
  EXPECT_EQ(v->GetData(), (TBytes{1, 2, 3}));
  EXPECT_EQ(v->GetSize(), 3);
  EXPECT_TRUE(CFxBinaryFactory::New({})->IsSameAs(CFxBinaryFactory::New({})));
  EXPECT_FALSE(v->IsSameAs(CFxBinaryFactory::New({1, 2})));  // a prefix is not the same
  EXPECT_FALSE(CFxBinaryFactory::New({1, 2})->IsSameAs(v));
  auto dup = v->Duplicate();
  EXPECT_NE(dup.get(), v.get());
  EXPECT_TRUE(dup->IsSameAs(v));
}

namespace {
int gAlive = 0;
class TCounted : public TZvInterfacedObject {
 public:
  TCounted() { ++gAlive; }
  ~TCounted() override { --gAlive; }
};
}  // namespace

TEST(ZvObjects, HoldKeepsAliveUntilOneUnhold) {
  gAlive = 0;
  IRef<IZvHeldObject> h = MakeObj<TCounted>();
  // The raw pointer is needed because h is cleared below while the object lives on by its hold.
  IZvHeldObject* raw = h.get();
  raw->Hold();
  raw->Hold();  // still one extra reference
  h = nullptr;
  EXPECT_EQ(gAlive, 1);
  raw->Unhold();
  EXPECT_EQ(gAlive, 0);

  IRef<IZvHeldObject> plain = MakeObj<TCounted>();
  plain->Unhold();  // without a hold nothing happens
  EXPECT_EQ(gAlive, 1);
  auto inst = Supports<IZvInstance>(plain);
  ASSERT_TRUE(inst);
  EXPECT_EQ(inst->GetInstance(), dynamic_cast<TObject*>(plain.get()));
  void* p = nullptr;
  EXPECT_EQ(plain->QueryInterface(IZvInstance::IID, &p), S_OK);
  // QueryInterface hands back a counted reference; unless it is released by hand, gAlive would
  // stay at 1 at the end.
  static_cast<IZvInstance*>(p)->_Release();
  plain = nullptr;
  inst = nullptr;
  EXPECT_EQ(gAlive, 0);
}
