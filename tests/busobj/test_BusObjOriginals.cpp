// Original values of a stored firm: after a load and after a committed
// save, for system, fixed and user-defined names, and on a deleted object.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "Lists.h"
#include "iZRLGuids.h"
#include "uError.h"

namespace {

class BusObjOriginals : public BusObjSpaceFixture {
 protected:
  IRef<TTestFirm> Loaded() {
    IRef<TTestFirm> f = Created();
    f->Load(u"0000000107", nullptr);
    return f;
  }
};

}  // namespace

TEST_F(BusObjOriginals, SystemNamesAfterLoadAndSave) {
  IRef<TTestFirm> f = Loaded();
  UnicodeString text;
  int32_t number = -1;
  f->GetOriginalValue(u"Name", text);
  EXPECT_EQ(text, u"Firma A");
  ZvTestExpectError([&] { f->GetOriginalValue(u"ObjVersion", number); }, 1550,
                    u"Není dostupná originální hodnota z ObjVersion!");
  ZvTestExpectError([&] { f->GetOriginalValue(u"ID", text); }, 1550, u"Není dostupná originální hodnota z ID!");
  // A user field without original reads empty; the list form refuses it.
  f->GetOriginalValue(u"U_X", number);
  EXPECT_EQ(number, 0);
  EXPECT_EQ(f->GetOriginalValueAsInteger(u"U_X"), 0);
  EXPECT_EQ(f->GetOriginalValueAsString(u"Code"), u"A");
  EXPECT_EQ(f->GetOriginalValueAsDateTime(u"Datum"), 45000);
  ZvTestExpectError([&] { f->GetOriginalValueAsInteger(u"ObjVersion"); }, 1550,
                    u"Není dostupná originální hodnota z ObjVersion!");
  // The parameter form is a view of the kept original.
  const TZvParameter* view = nullptr;
  f->GetOriginalValue(u"Name", view);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetAsString(), u"Firma A");
  f->GetOriginalValue(u"U_X", view);
  EXPECT_EQ(view, nullptr);
  TStringList names;
  names.Add(u"U_X");
  TZvParameters values;
  ZvTestExpectError([&] { f->GetOriginalValues(&names, &values); }, 1550, u"Není dostupná originální hodnota z U_X!");

  f->SetFieldValueAsString(u"Name", u"Firma B");
  f->SetFieldValueAsDateTime(u"Datum", 45000);
  f->Save();
  f->GetOriginalValue(u"ObjVersion", number);
  EXPECT_EQ(number, 4);
  f->GetOriginalValue(u"Name", text);
  EXPECT_EQ(text, u"Firma B");
  names.Clear();
  names.Add(u"Name");
  names.Add(u"id");
  names.Add(u"ObjVersion");
  f->GetOriginalValues(&names, &values);
  ASSERT_EQ(values.Count(), 3);
  EXPECT_EQ(values.GetParam(0)->GetAsString(), u"Firma B");
  EXPECT_EQ(values.GetParam(1)->GetAsString(), u"0000000107");
  // The list hands the kept original: the version the save was written
  // against (the single read answers the current version instead).
  EXPECT_EQ(values.GetParam(2)->GetAsInteger(), 3);
  // Copies: changing one leaves the original.
  values.GetParam(0)->SetAsString(u"jiné");
  f->GetOriginalValue(u"Name", text);
  EXPECT_EQ(text, u"Firma B");
}

TEST_F(BusObjOriginals, DeletedObjectsRefuseBeforeLooking) {
  IRef<TTestFirm> f = Loaded();
  f->SetStateForTest(ZvMakeSet<TZvBusinessObjectStates>({osDeleted}));
  double amount = 0;
  try {
    f->GetOriginalValue(u"Amount", amount);
    ADD_FAILURE() << "no failure";
  } catch (const EAssertionFailed& e) {
    EXPECT_NE(UnicodeString(e.Message()).find(u"Cannot obtain Amount original value from deleted business object!"),
              UnicodeString::npos);
  }
  const TZvParameter* view = nullptr;
  EXPECT_THROW(f->GetOriginalValue(u"Name", view), EAssertionFailed);
  EXPECT_THROW(f->GetOriginalValueAsDateTime(u"Datum"), EAssertionFailed);
  // The text form has no such check.
  UnicodeString text;
  f->GetOriginalValue(u"Name", text);
  EXPECT_EQ(text, u"Firma A");
}

TEST_F(BusObjOriginals, DefaultDynamicSourceThroughTheScript) {
  IRef<TTestFirm> plain = Loaded();
  EXPECT_EQ(plain->GetDefaultDynSourceID(), TGUID{});
  CFxScripting::SetOn();
  IRef<TTestFirm> f = Loaded();
  TTestEngine& e = *central->Engine;
  e.Hooks = {u"_GetDefaultDynSourceID_Hook"};
  UnicodeString seen;
  e.WriteBack = [&](const UnicodeString&, Variant& AArgs) {
    seen = AArgs.GetElement(1).AsString();
    Variant r = VarArrayCreate(0, 1, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(ZRLGuid::Pack(kTestRowClass)));
    AArgs = r;
  };
  EXPECT_EQ(f->GetDefaultDynSourceID(), kTestRowClass);
  EXPECT_EQ(f->GetDefaultDynSourceIDStatic(), TGUID{});
  EXPECT_EQ(seen, ZRLGuid::NullPacked());
}

TEST_F(BusObjOriginals, PersistClassOfTheBaseAndOfAClass) {
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestRowClass);
  EXPECT_EQ(base->GetPersistCLSID(),
            (TGUID{0xF78F5541, 0x4112, 0x4A4D, {0x93, 0x72, 0x55, 0xDA, 0x4F, 0xFD, 0x28, 0xF7}}));
  EXPECT_EQ(Loaded()->GetPersistCLSID(), kTestFirmClass);
}
