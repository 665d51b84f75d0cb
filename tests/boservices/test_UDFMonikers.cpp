// Class pick lists and the classes of user-defined forms over the test
// storage.
#include <gtest/gtest.h>

#include <thread>

#include "TestBackend.h"
#include "TestSupport.h"
#include "iZRLGuids.h"
#include "uRepObj.h"
#include "uUDFMonikers.h"

namespace {
TGUID Cls(uint8_t AN) { return TGUID{0x33333333, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, AN}}; }

class UDFMonikers : public ::testing::Test {
 protected:
  void SetUp() override {
    CFxUDFMonikers::Drop();
    app.Register(IZvObjectFactoryACe::IID, IRef<IZvApplicationContextExtension>(factory));
  }
  void TearDown() override { CFxUDFMonikers::Drop(); }
  // A user-defined form class, with a descriptor when a text is given.
  void AddForm(const TGUID& AClass, const UnicodeString& ADescription, bool ADescriptor = true) {
    AddKey(u"\\UserDefinedFields\\" + ZRLGuid::Pack(AClass));
    if (!ADescriptor) return;
    TZvClassDescriptor d(app.Context());
    ASSERT_TRUE(d.Open(AClass, toWriteOnly));
    d.Description = ADescription;
    d.Name = u"N" + ADescription;
    d.Flush();
    d.Close();
  }
  void AddKey(const UnicodeString& AKey) {
    factory->LocalStorage->Put(CLASSES_ROOT, AKey, u"x", Variant(UnicodeString(u"1")));
  }
  TTestAppContext app;
  IRef<TTestObjectFactory> factory = MakeObj<TTestObjectFactory>();
};
}  // namespace

TEST_F(UDFMonikers, RepeatedTextsAreNumberedInListOrder) {
  for (uint8_t n = 1; n <= 3; ++n) AddForm(Cls(n), u"D");
  AddForm(Cls(4), u"");             // empty description
  AddForm(Cls(5), u"E", false);     // no descriptor
  AddKey(u"\\UserDefinedFields\\x'y");  // not a packed class identifier
  TStringList lines;
  ZviGetMonikersWithDescription(
      app.Context(),
      [](const IRef<IZvApplicationContext>& AContext, TStringList* AList) {
        ZviCreateMonikers(AContext, u"\\UserDefinedFields", AList);
      },
      &lines, true);
  ASSERT_EQ(lines.Count(), 5);
  EXPECT_EQ(lines[0], u"D=" + ZRLGuid::Pack(Cls(1)));
  EXPECT_EQ(lines[1], u"D (2)=" + ZRLGuid::Pack(Cls(2)));
  EXPECT_EQ(lines[2], u"D (3)=" + ZRLGuid::Pack(Cls(3)));
  EXPECT_EQ(lines[3], ZRLGuid::Pack(Cls(4)) + u"=" + ZRLGuid::Pack(Cls(4)));
  EXPECT_EQ(lines[4], ZRLGuid::Pack(Cls(5)) + u"=" + ZRLGuid::Pack(Cls(5)));
}

TEST_F(UDFMonikers, FillSortsNamesAndQuotesIdentifiers) {
  AddForm(Cls(1), u"Zeta");
  AddForm(Cls(2), u"Alfa");
  TStringList names, values;
  CFxUDFMonikers::Fill(app.Context(), &names, &values, true, true);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[0], u"Alfa");
  EXPECT_EQ(names[1], u"Zeta");
  EXPECT_EQ(values[0], u"'" + ZRLGuid::Pack(Cls(2)) + u"'");
  EXPECT_EQ(values[1], u"'" + ZRLGuid::Pack(Cls(1)) + u"'");
  CFxUDFMonikers::Fill(app.Context(), &names, &values, false, false);
  EXPECT_EQ(names[0], u"NAlfa");
  EXPECT_EQ(values[0], ZRLGuid::Pack(Cls(2)));
}

TEST_F(UDFMonikers, IsUDFSeesNewFormsAfterDrop) {
  AddForm(Cls(1), u"D");
  AddKey(u"\\Other\\" + ZRLGuid::Pack(Cls(9)));
  EXPECT_TRUE(CFxUDFMonikers::IsUDF(app.Context(), Cls(1)));
  EXPECT_FALSE(CFxUDFMonikers::IsUDF(app.Context(), Cls(9)));
  AddForm(Cls(2), u"E");
  EXPECT_FALSE(CFxUDFMonikers::IsUDF(app.Context(), ZRLGuid::Pack(Cls(2))));  // the thread's list stands
  bool other = false;
  std::thread([&] { other = CFxUDFMonikers::IsUDF(app.Context(), Cls(2)); CFxUDFMonikers::Drop(); }).join();
  EXPECT_TRUE(other);  // another thread builds its own list
  CFxUDFMonikers::Drop();
  EXPECT_TRUE(CFxUDFMonikers::IsUDF(app.Context(), Cls(2)));
}
