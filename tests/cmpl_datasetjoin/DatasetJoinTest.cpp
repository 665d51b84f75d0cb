// The dataset join over two object data sets of test firms, dsMain (the
// primary) and dsOwn (the secondary), and the join moniker over firms with
// two reference fields, Bank and Country.
#include <gtest/gtest.h>

#include "DatasetJoinSupport.h"
#include "DB.h"
#include "TestBackend.h"
#include "TestSupport.h"
#include "uDataCol.h"
#include "uDatasetJoin.h"
#include "uObjectDataSet.h"

namespace {

class DatasetJoinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZvTestRegisterJoinFirms(space, monikers);
    for (const char16_t* n : {u"Alfa", u"Beta", u"Gama"}) firms.push_back(Firm(n));
    main = MakeDataSet(u"dsMain");
    own = MakeDataSet(u"dsOwn");
    main->OnOpen = [this](TZvCustomDataSet*) {
      for (const IRef<TJoinFirm>& f : firms)
        main->AddMoniker(IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, TJoinSpace::Obj(f))));
    };
  }
  void TearDown() override {
    join.reset();
    own.reset();
    main.reset();
    TZvBusinessObjectClass::UnregisterStructure(kTestFirmClass);
  }
  IRef<TJoinFirm> Firm(const UnicodeString& AName) { return ZvTestJoinFirm(space, AName, u"OID-" + AName); }
  std::unique_ptr<TZvObjectDataSet> MakeDataSet(const char16_t* AName) { return ZvTestJoinDataSet(AName, space); }
  // Connected with an empty path, both open and joined.
  void Joined() {
    join->Connect(main.get(), own.get(), u"");
    main->Open();
    join->Activate();
  }
  UnicodeString OwnName() { return own->FieldByName(u"Name")->AsString(); }
  UnicodeString MainName() { return main->FieldByName(u"Name")->AsString(); }
  static UnicodeString Message(const std::function<void()>& AStep) {
    try {
      AStep();
    } catch (const Exception& E) {
      return E.Message();
    }
    return u"(nothing raised)";
  }

  IRef<TJoinSpace> space = MakeObj<TJoinSpace>();
  IRef<TJoinMonikers> monikers = MakeObj<TJoinMonikers>();
  std::vector<IRef<TJoinFirm>> firms;
  std::unique_ptr<TZvObjectDataSet> main, own;
  IRef<TZvDatasetJoin> join = MakeObj<TZvDatasetJoin>();
};

TEST_F(DatasetJoinTest, ConnectRefusesAMissingDataSetPrimaryFirstAndChangesNothing) {
  EXPECT_EQ(Message([&] { join->Connect(nullptr, nullptr, u""); }), u"Primary dataset is nil");
  EXPECT_THROW(join->Connect(nullptr, own.get(), u""), EDatasetJoinPrimaryMandatory);
  EXPECT_EQ(Message([&] { join->Connect(main.get(), nullptr, u""); }), u"Secondary dataset is nil");
  EXPECT_THROW(join->Connect(main.get(), nullptr, u""), EDatasetJoinSecondaryMandatory);
  // Nothing was bound: activating does nothing, the secondary stays closed.
  join->Activate();
  EXPECT_FALSE(own->Active());
  // Connected but not active, the data sets go their own ways.
  join->Connect(main.get(), own.get(), u"");
  main->Open();
  EXPECT_FALSE(own->Active());
  main->Next();
  EXPECT_EQ(MainName(), u"Beta");
  EXPECT_TRUE(IRef<IZvDatasetJoin>(join));
}

TEST_F(DatasetJoinTest, TheSecondaryHoldsThePrimarysCurrentObjectAndFollowsItsScrolling) {
  Joined();
  ASSERT_TRUE(own->Active());
  EXPECT_EQ(own->RecordCount(), 1);
  EXPECT_EQ(OwnName(), u"Alfa");
  EXPECT_EQ(own->GetCurrentObject().get(), TJoinSpace::Obj(firms[0]).get());
  main->Next();
  EXPECT_EQ(own->RecordCount(), 1);
  EXPECT_EQ(OwnName(), u"Beta");
  EXPECT_EQ(own->GetCurrentObject().get(), TJoinSpace::Obj(firms[1]).get());
  main->Last();
  EXPECT_EQ(OwnName(), u"Gama");
  EXPECT_EQ(own->GetCollection()->GetCount(), 1);
}

TEST_F(DatasetJoinTest, EditingTheSecondaryEditsThePrimaryWhichTakesEachChange) {
  Joined();
  own->Edit();
  EXPECT_EQ(main->State(), dsEdit);
  own->FieldByName(u"Name")->SetAsString(u"Alfa nová");
  // The object took the change; the primary's record shows it.
  EXPECT_EQ(firms[0]->Value(1), u"Alfa nová");
  EXPECT_EQ(MainName(), u"Alfa nová");
  // Posting the primary takes the secondary's edit and refills it.
  own->FieldByName(u"Code")->SetAsString(u"X");
  main->Post();
  EXPECT_EQ(main->State(), dsBrowse);
  EXPECT_EQ(own->State(), dsBrowse);
  EXPECT_EQ(firms[0]->Value(5), u"X");
  EXPECT_EQ(own->RecordCount(), 1);
  EXPECT_EQ(OwnName(), u"Alfa nová");
  EXPECT_EQ(main->FieldByName(u"Code")->AsString(), u"X");
}

TEST_F(DatasetJoinTest, TheSecondaryNeverPostsDeletesOrCancelsByItself) {
  Joined();
  own->Edit();
  EXPECT_EQ(Message([&] { own->Post(); }),
            u"Na sekundárním datasetu dsOwn připojenému k dsMain není volání POST podporované.");
  EXPECT_THROW(own->Post(), EDatasetJoinPost);
  EXPECT_EQ(Message([&] { own->Cancel(); }),
            u"Na sekundárním datasetu dsOwn připojenému k dsMain není volání CANCEL podporované.");
  EXPECT_THROW(own->Cancel(), EDatasetJoinCancel);
  EXPECT_EQ(own->State(), dsEdit);
  // Cancelling the primary cancels the secondary without a word.
  main->Cancel();
  EXPECT_EQ(main->State(), dsBrowse);
  EXPECT_EQ(own->State(), dsBrowse);
  EXPECT_EQ(Message([&] { own->Delete(); }),
            u"Na sekundárním datasetu dsOwn připojenému k dsMain není volání DELETE podporované.");
  EXPECT_THROW(own->Delete(), EDatasetJoinDelete);
  EXPECT_EQ(own->RecordCount(), 1);
  EXPECT_EQ(main->RecordCount(), 3);
}

TEST_F(DatasetJoinTest, InsertingThePrimaryShowsTheNewObjectAndItsScrollOnlyClearsTheModifiedFlag) {
  Joined();
  main->Insert();
  ASSERT_EQ(main->State(), dsInsert);
  // The insert's scroll comes after the secondary took the new object (the
  // secondary's refresh of the inserting primary marked it modified).
  EXPECT_FALSE(main->Modified());
  EXPECT_EQ(own->RecordCount(), 1);
  ASSERT_TRUE(main->GetCurrentObject());
  EXPECT_EQ(own->GetCurrentObject().get(), main->GetCurrentObject().get());
  // Editing the secondary leaves the primary inserting.
  own->Edit();
  EXPECT_EQ(main->State(), dsInsert);
  own->FieldByName(u"Name")->SetAsString(u"Nová");
  EXPECT_EQ(MainName(), u"Nová");
  main->Post();
  EXPECT_EQ(main->RecordCount(), 4);
  EXPECT_EQ(own->State(), dsBrowse);
  EXPECT_EQ(OwnName(), u"Nová");
}

TEST_F(DatasetJoinTest, ClosingAndOpeningThePrimaryCarryOverAndDeactivateNeedsTheSecondaryClosed) {
  Joined();
  EXPECT_EQ(Message([&] { join->Deactivate(); }), u"Second dataset must be closed before deactivate");
  EXPECT_THROW(join->Deactivate(), EDatasetJoinSecondaryIsOpened);
  // Still active: the secondary follows.
  main->Next();
  EXPECT_EQ(OwnName(), u"Beta");
  main->Close();
  EXPECT_FALSE(own->Active());
  main->Open();
  EXPECT_TRUE(own->Active());
  EXPECT_EQ(OwnName(), u"Alfa");
  own->Close();
  join->Deactivate();
  main->Next();
  EXPECT_FALSE(own->Active());
  // A later activation resumes on the current record.
  join->Activate();
  EXPECT_EQ(OwnName(), u"Beta");
}

TEST_F(DatasetJoinTest, AnInsertIntoTheSecondaryWithoutAPrimaryRowIsRefused) {
  main->OnOpen = nullptr;
  Joined();
  EXPECT_EQ(own->RecordCount(), 0);
  // The secondary's new object comes from the join; without a primary row
  // there is none to give.
  ASSERT_TRUE(own->OnInsertObject);
  EXPECT_EQ(Message([&] { own->OnInsertObject(own.get()); }),
            u"Na sekundárním datasetu dsOwn připojenému k dsMain je volán INSERT v okamžiku, kdy není dostupná "
            u"CURRENTITEM.");
}

TEST_F(DatasetJoinTest, AfterDisconnectAChangeOfEitherDataSetReachesNothing) {
  Joined();
  join->Disconnect();
  EXPECT_FALSE(own->OnInsertObject);
  // The secondary can post and cancel on its own again; the primary's
  // scrolling leaves it alone.
  main->Next();
  EXPECT_EQ(OwnName(), u"Alfa");
  own->Edit();
  EXPECT_EQ(main->State(), dsBrowse);
  own->Cancel();
  // Freed, the join leaves both data sets working.
  join.reset();
  main->Next();
  own->Close();
  own->Open();
  EXPECT_EQ(own->RecordCount(), 0);
}

// ---------------------------------------------------------------------------
// The join moniker

class JoinMonikerTest : public DatasetJoinTest {
 protected:
  IRef<IZvBusinessMoniker> Top(const IRef<TJoinFirm>& AFirm) {
    return IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, TJoinSpace::Obj(AFirm)));
  }
  IRef<IZvBusinessMoniker> Join(const IRef<IZvBusinessMoniker>& ATop, const char16_t* APath) {
    return IRef<IZvBusinessMoniker>(MakeObj<TZvJoinMoniker>(ATop, APath));
  }
};

TEST_F(JoinMonikerTest, AnEmptyPathIsTheTopMonikerAndADottedPathWalksTheReferences) {
  IRef<IZvBusinessMoniker> top = Top(firms[0]);
  IRef<IZvBusinessMoniker> same = Join(top, u"");
  EXPECT_EQ(same->GetOID(), u"OID-Alfa");
  EXPECT_EQ(same->GetBusinessObject().get(), TJoinSpace::Obj(firms[0]).get());
  EXPECT_EQ(same->GetDisplayName(), u"Alfa");
  EXPECT_EQ(same->GetCLSID(), kTestFirmClass);
  // Alfa's bank is Beta, Beta's country is Gama.
  firms[0]->Refer(kBank, TJoinSpace::Obj(firms[1]));
  firms[1]->Refer(kCountry, TJoinSpace::Obj(firms[2]));
  IRef<IZvBusinessMoniker> bank = Join(top, u"Bank");
  IRef<IZvBusinessMoniker> country = Join(top, u"Bank.Country");
  EXPECT_EQ(bank->GetOID(), u"OID-Beta");
  EXPECT_EQ(country->GetOID(), u"OID-Gama");
  EXPECT_EQ(country->GetDisplayName(), u"Gama");
  EXPECT_FALSE(country->GetIsNull());
  EXPECT_TRUE(country->GetBinded());
  // Nothing is kept: a changed reference is followed at the next call.
  firms[0]->Refer(kBank, TJoinSpace::Obj(firms[2]));
  EXPECT_EQ(bank->GetOID(), u"OID-Gama");
  firms[2]->Refer(kCountry, TJoinSpace::Obj(firms[0]));
  EXPECT_EQ(country->GetOID(), u"OID-Alfa");
  // Loaded whatever the object.
  EXPECT_TRUE(Join(IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, nullptr)), u"Bank")->IsLoaded());
  // The references made a ring of firms.
  for (const IRef<TJoinFirm>& f : firms) f->Links.clear();
}

TEST_F(JoinMonikerTest, APathReachingNoObjectAnswersAsANullMoniker) {
  firms[0]->Refer(kBank, nullptr);
  for (const char16_t* path : {u"Bank", u"Bank.Country"}) {
    SCOPED_TRACE(S8(path));
    IRef<IZvBusinessMoniker> m = Join(Top(firms[0]), path);
    if (UnicodeString(path) == u"Bank") {
      // The reference itself answers: a null moniker of the class.
      EXPECT_TRUE(m->GetIsNull());
      EXPECT_FALSE(m->GetBusinessObject());
      continue;
    }
    EXPECT_EQ(m->GetOID(), u"0000000000");
    EXPECT_TRUE(m->GetIsNull());
    EXPECT_FALSE(m->GetBusinessObject());
    EXPECT_EQ(m->GetDisplayName(), u"");
    EXPECT_EQ(m->GetName(), u"");
    EXPECT_EQ(m->GetState(), 0);
    EXPECT_EQ(m->GetCLSID(), TGUID{});
    EXPECT_FALSE(m->GetEntityValues());
    EXPECT_FALSE(m->GetConnected());
    EXPECT_FALSE(m->GetBinded());
    EXPECT_FALSE(Supports<IZvBusinessMonikerKeys>(m));
    m->SetName(u"x");
    m->Unbind();
    m->Save();
    m->SetEntityValues(nullptr);
    m->ConnectToObjectSpace(nullptr);
    EXPECT_TRUE(m->IsLoaded());
  }
  // No top object at all.
  IRef<IZvBusinessMoniker> none = Join(IRef<IZvBusinessMoniker>(MakeObj<TBoundMoniker>(kTestFirmClass, nullptr)), u"Bank");
  EXPECT_EQ(none->GetOID(), u"0000000000");
  EXPECT_TRUE(none->GetIsNull());
}

}  // namespace
