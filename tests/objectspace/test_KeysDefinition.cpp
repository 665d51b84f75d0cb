/*
 * Checks how a list of business keys is built for a class, copied, and compared by data type. The
 * factory asks the object space for a dummy object, and that object's GetKeyDescriptions decides
 * which keys exist and in what order; the stubs here supply exactly that path. Names reads the
 * result back as plain strings for the comparisons. The typed comparison is separate and works on
 * text values with a data type given beside them.
 */
#include <gtest/gtest.h>

#include "BusinessObjectStubs.h"
#include "StringList.h"
#include "uBusinessStructure.h"
#include "uKeysDefinition.h"

namespace {

TZvBusinessKeyDescRecord Key(const UnicodeString& AName) {
  TZvBusinessKeyDescRecord r;
  r.SetName(AName);
  r.DataType = ktString;
  return r;
}

// A business object of a class with the own keys A, B and the user key U:
// it builds the keys structure as business objects do.
class TKeysObject : public TZvBusinessObjectStub, public virtual IZvBusinessKeys {
 public:
  int32_t GetKeysCount() override { return 3; }
  // The stub answers only the count and the descriptions; the other key questions raise, so code
  // that starts to use them fails visibly.
  void GetKeyNames(TStrings* AList) override { throw ENotImplemented(u"GetKeyNames"); }
  IRef<IZvKeysStructure> GetKeyDescriptions(TStrings* AKeyNames) override {
    IRef<TZvStructure> own = MakeObj<TZvStructure>(), user = MakeObj<TZvStructure>(), r = MakeObj<TZvStructure>();
    own->AddKey(Key(u"A"));
    own->AddKey(Key(u"B"));
    user->AddKey(Key(u"U"));
    // An empty name list stands for all keys, the own ones first and then the user key: A, B, U.
    if (AKeyNames->Count() == 0) {
      for (const char16_t* n : {u"A", u"B"}) r->AddKeyByName(IRef<IZvKeysStructure>(own), n);
      r->AddKeyByName(IRef<IZvKeysStructure>(user), u"U");
    } else {
      // The order follows the names asked for. Each is looked up among the own keys, then among
      // the user keys, and a name found in neither adds nothing: A;X;U gives A, U.
      for (int i = 0; i < AKeyNames->Count(); ++i)
        if (!r->AddKeyByName(IRef<IZvKeysStructure>(own), AKeyNames->Get(i)))
          r->AddKeyByName(IRef<IZvKeysStructure>(user), AKeyNames->Get(i));
    }
    return IRef<IZvKeysStructure>(r);
  }
  void GetKeys(TStrings* AList, TZvParameters* AData) override { throw ENotImplemented(u"GetKeys"); }
  void GetKeyValues(TZvParameters* AParams) override { throw ENotImplemented(u"GetKeyValues"); }
};

class TKeysSpace : public TZvObjectSpaceStub {
 public:
  // Whatever class is asked for, the same kind of object comes back, so the value of kCls has no
  // effect on the keys.
  IRef<IZvBusinessObject> GetDummyObject(const TGUID& AClsid) override {
    return IRef<IZvBusinessObject>(MakeObj<TKeysObject>());
  }
};

std::vector<UnicodeString> Names(const IRef<IZvKeysDefinition>& D) {
  TStringList l;
  D->FillKeyNames(&l);
  std::vector<UnicodeString> r;
  for (int i = 0; i < l.Count(); ++i) r.push_back(l.Get(i));
  return r;
}

const TGUID kCls{0x1, 0x2, 0x3, {0, 0, 0, 0, 0, 0, 0, 4}};

TEST(KeysDefinition, FactoryChoosesNamedKeysInOrderOrAll) {
  IRef<IZvObjectSpace> os(MakeObj<TKeysSpace>());
  using V = std::vector<UnicodeString>;
  // The empty part between the two semicolons is skipped, and the keys keep the order of the text,
  // B before A.
  EXPECT_EQ(Names(CfxKeysDefinitionFactory::New(kCls, u"B;;A", os)), (V{u"B", u"A"}));
  EXPECT_EQ(Names(CfxKeysDefinitionFactory::New(kCls, u"A;X;U", os)), (V{u"A", u"U"}));
  // The cast selects the overload that takes a list; a bare nullptr would not name one clearly. A
  // null list means all keys, like an empty one.
  EXPECT_EQ(Names(CfxKeysDefinitionFactory::New(kCls, static_cast<TStrings*>(nullptr), os)), (V{u"A", u"B", u"U"}));
  TStringList filled;
  filled.Add(u"old");
  CfxKeysDefinitionFactory::New()->FillKeyNames(&filled);
  // Filling replaces the content of the list, so an empty definition also removes the old line.
  EXPECT_EQ(filled.Count(), 0);
}

TEST(KeysDefinition, AssignCopiesAndIsIndependent) {
  IRef<IZvObjectSpace> os(MakeObj<TKeysSpace>());
  IRef<IZvKeysDefinition> src = CfxKeysDefinitionFactory::New(kCls, u"A;B", os), dst = CfxKeysDefinitionFactory::New();
  dst->Assign(src);
  // Emptying the source's structure after the copy shows that the two definitions do not share it.
  src->GetKeyDescriptions()->Clear();
  EXPECT_EQ(Names(dst), (std::vector<UnicodeString>{u"A", u"B"}));
}

TEST(KeysDefinition, TypedComparison) {
  struct Case {
    TZvDataType t;
    const char16_t* a;
    const char16_t* b;
    // Boolean cases rank true before false, and an empty text counts as false. Numbers compare by
    // value: 10 is above 9 and 2 below 10, where text order would say the reverse. Strings ignore
    // case.
    int sign;
  } cases[] = {
      {dtBoolean, u"ano", u"N", -1}, {dtBoolean, u"", u"TRUE", 1}, {dtBoolean, u"NO", u"", 0},
      {dtBoolean, u"E", u"S", 0},    {dtBoolean, u"+", u"yes", 0}, {dtString, u"abc", u"ABC", 0},
      {dtString, u"a", u"b", -1},    {dtInteger, u"10", u"9", 1},  {dtBCD, u"2", u"10", -1},
  };
  for (const Case& c : cases) {
    int r = CfxBusinessKeyTyped::Compare(c.t, c.a, c.b);
    // Only the sign of the result matters: for r = -7 the expression gives 0 - 1 = -1, for r = 0
    // it gives 0.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << U8(c.a) << " vs " << U8(c.b);
  }
  // A missing parameter sorts before any text given here.
  EXPECT_EQ(CfxBusinessKeyTyped::CompareParameterWithString(nullptr, u"x"), -1);
  EXPECT_EQ(CfxBusinessKeyTyped::KeyDataTypeFromDataType(dtBCD), ktFloat);
  // Booleans have no key type of their own, so the mapping is not reversible for every data type.
  EXPECT_EQ(CfxBusinessKeyTyped::KeyDataTypeFromDataType(dtBoolean), ktUnknown);
  EXPECT_EQ(CfxBusinessKeyTyped::DataTypeFromKeyDataType(ktASCIIString), dtString);
  EXPECT_EQ(CfxBusinessKeyTyped::DataTypeFromKeyDataType(ktUnknown), dtUnknown);
}

}  // namespace
