// History data: whether a class has history, the date-of-change field,
// the entry valid at a date, the actual date and the date of change,
// recording changes, the deleted last entry around a save, the history
// lists of callers and the history check of validation.
#include "DateUtils.h"
#include "UserDataSupport.h"

namespace {

constexpr int32_t kPrice = 1000006;  // a user-data history field
constexpr int32_t kExtraPrice = 800006;  // an extra history field

// A firm whose minimum date of change and history check can be set, and
// which sees its row written.
class THistFirm : public TUdFirm {
 public:
  using TUdFirm::TUdFirm;
  using TZvCustomBusinessObject::ValidateFieldHistory;
  TDateTime MinDate = 0;
  std::function<void(int32_t)> OnFieldValidate;
  std::function<void()> OnWrite;
  TDateTime GetMinDateOfChange() override { return MinDate; }

 protected:
  bool DoFieldValidate(int32_t ACode) override {
    if (OnFieldValidate) OnFieldValidate(ACode);
    return TUdFirm::DoFieldValidate(ACode);
  }
  bool DirectSave(TZvParameters*) override {
    if (OnWrite) OnWrite();
    return false;
  }
};

class BoHistory : public UserDataFixture {
 protected:
  void SetUp() override {
    UserDataFixture::SetUp();
    factory->MakeOther = [this](const TGUID& ACLSID) -> IRef<IInterface> {
      if (ACLSID == kTestFirmClass)
        return IRef<IInterface>(static_cast<IZvBusinessObject*>(MakeObj<THistFirm>(app.Context()).get()));
      return OtherClass(ACLSID);
    };
    os->Add(u"U_Price", kPrice, dtString, ZvFieldKinds({fkPersistent, fkHistory}));
    os->Add(u"X_Price", kExtraPrice, dtString, ZvFieldKinds({fkPersistent, fkHistory}));
  }
  IRef<THistFirm> HistFirm() {
    IRef<THistFirm> f(dynamic_cast<THistFirm*>(os->CreateObject(kTestFirmClass).get()));
    f->Load(u"0000000107", nullptr);
    return f;
  }
  // One stored entry of a field.
  void Entry(int32_t ACode, TDateTime AFrom, const UnicodeString& AValue, int32_t AStatus,
             const UnicodeString& AName = UnicodeString()) {
    TZvParameter* field = store->StoredHistory(kTestFirmClass, u"0000000107").GetOrCreateParam(dtList, IntToStr(ACode));
    ZvTestAddHistoryEntry(field, AFrom, AValue, AStatus, AName);
  }
  UnicodeString ValueAt(const IRef<THistFirm>& AFirm, TDateTime AViewed, const UnicodeString& AField = u"U_Price") {
    company->ViewedDate = AViewed;
    return AFirm->GetFieldValueAsString(AField);
  }
  static UnicodeString Entries(TZvParameters* AList) {
    UnicodeString r;
    for (int32_t i = 0; i < AList->Count(); ++i) {
      TZvParameter* e = AList->GetParam(i);
      r += (i ? u" " : u"") + e->GetParam(0)->GetAsString() + u"@" + FloatToStr(e->GetParam(1)->GetAsDateTime()) +
           u"/" + IntToStr(e->GetParam(2)->GetAsInteger());
    }
    return r;
  }
};

}  // namespace

TEST_F(BoHistory, WhetherTheClassHasHistoryAndTheDateOfChangeField) {
  IRef<TTestFirm> alone = NewFirm();
  EXPECT_FALSE(alone->ObjectHasHistory());  // nothing known yet: not cached
  alone->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(os); });
  EXPECT_TRUE(alone->ObjectHasHistory());
  PZvBusinessFieldDescRecord d = alone->GetFieldDesc(19997);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Name, u"DateOfChange");
  EXPECT_EQ(d->DataType, dtDateTime);
  EXPECT_EQ(d->Kind, ZvFieldKinds({fkNotUserEdit}));
  EXPECT_EQ(d->GetDisplayLabel(), u"Datum změny");
  // Registered once for the class.
  IRef<THistFirm> f = HistFirm();
  EXPECT_TRUE(f->HasHistory());
  int dates = 0;
  for (int32_t i = 0; i < f->GetCount(); ++i) dates += f->GetFieldsStructure()->GetDesc(i)->Code == 19997;
  EXPECT_EQ(dates, 1);
  EXPECT_EQ(f->HistoryDataTableName(), u"HISTORYDATA");
}

TEST_F(BoHistory, TheEntryValidAtTheActualDate) {
  Entry(kPrice, -5, u"early", 0);
  Entry(kPrice, 45000, u"A", 0);
  Entry(kPrice, 45005, u"gone", 3);
  Entry(kPrice, 45010, u"B", 0);
  Entry(kPrice, 45010, u"C", 0, u"45010b");
  IRef<THistFirm> f = HistFirm();
  EXPECT_EQ(ValueAt(f, 45012), u"C");  // a tie: the later entry
  EXPECT_EQ(f->GetActualDate(), 45012);
  EXPECT_EQ(ValueAt(f, 45007), u"A");  // the deleted entry is never shown
  EXPECT_EQ(ValueAt(f, 44000), u"");   // before the null date: never found
  EXPECT_EQ(f->GetState(), 0);         // applying marks nothing
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"FillHistory HISTORYDATA 0000000107",
                                                      u"Fill USERDATA " + Packed() + u" 0000000107"}));
}

TEST_F(BoHistory, ChangesNeedADateOfChange) {
  IRef<THistFirm> f = HistFirm();
  EXPECT_EQ(f->GetDateOfChange(), Date());  // prepared at load
  f->SetDateOfChange(0);
  f->SetFieldValueAsString(u"U_Price", u"D");
  EXPECT_FALSE(f->Validate());
  TStringList errors;
  f->GetValidateErrors(&errors);
  EXPECT_EQ(errors.Text(), u"DateOfChange=Není vyplněno datum změny historických položek.\r\n");
  EXPECT_EQ(f->GetHistoryFieldValues()->Count(), 0);  // nothing recorded
  // With a date the change is an entry of that date.
  f->SetDateOfChange(45020);
  EXPECT_TRUE(f->Validate());
  TZvParameters list;
  EXPECT_TRUE(f->GetFieldHistory(kPrice, &list));
  EXPECT_EQ(Entries(&list), u"D@45020/2");
  // Below the minimum the minimum is stored, and the object is changed.
  IRef<THistFirm> g = HistFirm();
  g->MinDate = 45000;
  g->SetDateOfChange(40000);
  EXPECT_EQ(g->GetDateOfChange(), 45000);
  EXPECT_EQ(g->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
}

TEST_F(BoHistory, DeletedLastEntryAroundASaveAndTheHistorySaveAndDelete) {
  Entry(kExtraPrice, 45000, u"A", 0);
  Entry(kExtraPrice, 45010, u"B", 3);
  IRef<THistFirm> f = HistFirm();
  EXPECT_EQ(ValueAt(f, 45012, u"X_Price"), u"A");
  f->SetFieldValueAsString(u"Name", u"Firma A2");
  UnicodeString atWrite;
  f->OnWrite = [&] { atWrite = f->GetFieldValueAsString(u"X_Price"); };
  store->OnCall = [&](const UnicodeString& ACall) {
    if (ACall.rfind(u"SaveHistory", 0) == 0) { EXPECT_EQ(atWrite, u"B"); }  // after the row
  };
  store->Calls.clear();
  f->Save();
  EXPECT_EQ(atWrite, u"B");
  EXPECT_EQ(f->GetFieldValueAsString(u"X_Price"), u"A");
  EXPECT_NE(std::find(store->Calls.begin(), store->Calls.end(), u"SaveHistory HISTORYDATA 0000000107"),
            store->Calls.end());
  store->OnCall = nullptr;
  store->Calls.clear();
  f->Delete();
  EXPECT_NE(std::find(store->Calls.begin(), store->Calls.end(), u"DeleteHistory HISTORYDATA 0000000107"),
            store->Calls.end());
}

TEST_F(BoHistory, ListsForCallersAndTheirMerge) {
  Entry(kPrice, 45000, u"A", 0);
  Entry(kPrice, 45010, u"B", 2);
  Entry(kPrice, 45020, u"C", 3);
  IRef<THistFirm> f = HistFirm();
  TZvParameters list, all;
  EXPECT_TRUE(f->GetFieldHistory(kPrice, &list));
  EXPECT_EQ(Entries(&list), u"A@45000/0 B@45010/2");
  EXPECT_TRUE(f->GetFieldHistoryWithDeleted(kPrice, &all));
  EXPECT_EQ(Entries(&all), u"A@45000/0 B@45010/2 C@45020/3");
  EXPECT_FALSE(f->GetFieldHistory(1, &list));  // not a history field
  EXPECT_EQ(list.Count(), 0);
  // The merge: A changed, B (new) changed, C deleted already, D new.
  TZvParameters merged;
  merged.Assign(&all);
  merged.DeleteByName(u"45020");
  merged.GetParam(0)->GetParam(0)->SetAsString(u"A2");
  merged.GetParam(1)->GetParam(0)->SetAsString(u"B2");
  ZvTestAddHistoryEntry(&merged, 45030, u"D", 0);
  EXPECT_TRUE(f->SetFieldHistory(kPrice, &merged));
  EXPECT_TRUE(f->GetFieldHistoryWithDeleted(kPrice, &all));
  EXPECT_EQ(Entries(&all), u"A2@45000/1 B2@45010/2 C@45020/3 D@45030/2");
  EXPECT_EQ(f->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
  // A field without history data: false, though they are made.
  TZvParameters fresh;
  ZvTestAddHistoryEntry(&fresh, 45000, u"E", 0);
  EXPECT_FALSE(f->SetFieldHistory(kExtraPrice, &fresh));
  EXPECT_TRUE(f->GetFieldHistory(kExtraPrice, &list));
  EXPECT_EQ(Entries(&list), u"E@45000/2");
  // The oldest entry of a list.
  TZvParameters none;
  EXPECT_EQ(f->GetOldestHistoryIndex(&none), -1);
  EXPECT_EQ(f->GetOldestHistoryIndex(&all), 0);
  // Values as of a date: a history field gets an entry, others their value.
  TZvParameters at;
  at.NewFromDataType(dtString, u"X_Price")->SetAsString(u"F");
  at.NewFromDataType(dtString, u"Code")->SetAsString(u"K");
  f->SetHistoryFieldValuesToDate(45050, &at);
  EXPECT_TRUE(f->GetFieldHistory(kExtraPrice, &list));
  EXPECT_EQ(Entries(&list), u"E@45000/2 F@45050/2");
  EXPECT_EQ(f->GetFieldValueAsString(u"Code"), u"K");
}

TEST_F(BoHistory, TheHistoryCheckRunsAtEachChangedEntrysDate) {
  Entry(kPrice, 45000, u"A", 2);
  Entry(kPrice, 45010, u"B", 1);
  Entry(kPrice, 45020, u"C", 0);
  IRef<THistFirm> f = HistFirm();
  company->ViewedDate = 45100;
  std::vector<UnicodeString> seen;
  f->OnFieldValidate = [&](int32_t ACode) {
    if (ACode == kPrice) seen.push_back(FloatToStr(company->ViewedDate) + u" " + f->GetFieldValueAsString(u"U_Price"));
  };
  EXPECT_TRUE(f->ValidateFieldHistory(kPrice, false, nullptr));
  EXPECT_EQ(seen, (std::vector<UnicodeString>{u"45000 A", u"45010 B"}));
  EXPECT_EQ(company->ViewedDate, 45100);
  // An entry equal to the given value is not checked again.
  seen.clear();
  std::unique_ptr<TZvParameter> b(TZvParameter::CreateFromDataType(dtString, u"U_Price"));
  b->SetAsString(u"B");
  EXPECT_TRUE(f->ValidateFieldHistory(kPrice, false, b.get()));
  EXPECT_EQ(seen, (std::vector<UnicodeString>{u"45000 A"}));
  // A raising check still brings the viewed date back.
  f->OnFieldValidate = [&](int32_t ACode) {
    if (ACode == kPrice) throw Exception(u"check");
  };
  EXPECT_THROW(f->ValidateFieldHistory(kPrice, false, nullptr), Exception);
  EXPECT_EQ(company->ViewedDate, 45100);
  EXPECT_EQ(f->GetActualDate(), 45100);
}

// The history editor hands back entries of a value and ValidFrom only: a
// changed one and a new one are still marked, so that the save writes them.
TEST_F(BoHistory, EntriesWithoutAStatusAreMarkedWhenTaken) {
  Entry(kPrice, 45000, u"A", 0);
  Entry(kPrice, 45010, u"B", 0);
  IRef<THistFirm> f = HistFirm();
  TZvParameters edited;
  for (auto [from, value] : {std::pair{45000, u"A"}, std::pair{45010, u"B2"}, std::pair{45020, u"C"}}) {
    TZvParameter* e = edited.NewFromDataType(dtList, FloatToStr(from));
    e->NewFromDataType(dtString, u"StringValue")->SetAsString(value);
    e->NewFromDataType(dtDateTime, u"ValidFrom")->SetAsDateTime(from);
  }
  EXPECT_TRUE(f->SetFieldHistory(kPrice, &edited));
  TZvParameters all;
  EXPECT_TRUE(f->GetFieldHistoryWithDeleted(kPrice, &all));
  EXPECT_EQ(Entries(&all), u"A@45000/0 B2@45010/1 C@45020/2");
}
