// User data of a business object: read at first use from the user-data
// class, marks of writes, originals by field name, comparison, the table
// name hook, saving and deleting with the object, translations and user
// parameters.
#include "UserDataSupport.h"

namespace {

class BoUserData : public UserDataFixture {};

UnicodeString StateOf(TZvParameters* AValues, int32_t ACode) {
  TZvParameter* p = AValues->ParamByName(IntToStr(ACode));
  if (!p) return u"none";
  return p->Count() == 0 ? u"-" : IntToStr(p->GetParam(0)->GetAsInteger());
}

}  // namespace

TEST_F(BoUserData, NewObjectReadsNothingLoadedOneReadsOnce) {
  IRef<TUdFirm> n = Firm();
  n->New();
  EXPECT_EQ(n->GetFieldValueAsString(u"U_Note"), u"");
  n->FillUserData();
  EXPECT_FALSE(n->GetUserFieldValuesLoaded());
  EXPECT_TRUE(store->Calls.empty());

  Store(1000002, u"stored");
  IRef<TUdFirm> f = Loaded();
  EXPECT_TRUE(store->Calls.empty());  // nothing before the first access
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"stored");
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"stored");
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Fill USERDATA " + Packed() + u" 0000000107"}));
  // A save forgets them; its commit reads them again for the originals.
  f->SetFieldValueAsString(u"U_Note", u"changed");
  store->Calls.clear();
  f->Save();
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Save USERDATA " + Packed() + u" 0000000107",
                                                      u"Fill USERDATA " + Packed() + u" 0000000107"}));
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"changed");
  EXPECT_EQ(store->Calls.size(), 2u);
}

TEST_F(BoUserData, WritesAndTheirMarks) {
  Store(1000002, u"a");
  IRef<TUdFirm> f = Loaded();
  TZvParameters* values = f->UserFieldValues();
  // The same value again: nothing changes, no mark.
  f->SetFieldValueAsString(u"U_Note", u"a");
  EXPECT_EQ(StateOf(values, 1000002), u"-");
  EXPECT_EQ(f->GetState(), 0);
  // An empty value into a field without one stores nothing.
  f->SetFieldValueAsString(u"U_Other", u"");
  EXPECT_EQ(StateOf(values, 1000004), u"none");
  EXPECT_EQ(f->GetState(), 0);
  f->SetFieldValueAsString(u"U_Note", u"b");
  EXPECT_EQ(StateOf(values, 1000002), u"1");
  EXPECT_EQ(f->GetState(), ZvMakeSet<TZvBusinessObjectStates>({osUpdated}));
  f->SetFieldValueAsString(u"U_Other", u"x");
  EXPECT_EQ(StateOf(values, 1000004), u"2");
  f->SetFieldValueAsString(u"U_Other", u"y");
  EXPECT_EQ(StateOf(values, 1000004), u"2");  // still new
  EXPECT_EQ(values->ParamAsString(u"1000004", u""), u"y");
  // The save hands the marks to the user-data class.
  TZvParameters saved;
  store->Saved = &saved;
  f->Save();
  EXPECT_EQ(StateOf(&saved, 1000002), u"1");
  EXPECT_EQ(StateOf(&saved, 1000004), u"2");
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000004", u""), u"y");
  // An unknown code is the unknown-field error.
  std::unique_ptr<TZvParameter> p(TZvParameter::CreateFromDataType(dtString, u"x"));
  EXPECT_THROW(f->SetFieldValue(1000099, p.get(), true), ZvError);
}

TEST_F(BoUserData, OriginalsByFieldNameAlsoAfterASave) {
  Store(1000002, u"a");
  Store(1000099, u"orphan");
  IRef<TUdFirm> f = Loaded();
  f->FillUserData();
  TZvParameters* old = f->GetOldUserFields();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->ParamAsString(u"U_Note", u"?"), u"a");
  EXPECT_EQ(old->ParamAsString(u"1000099", u"?"), u"orphan");
  EXPECT_EQ(f->GetOriginalValueAsString(u"U_Note"), u"a");
  // The committed save makes the saved values the originals.
  f->SetFieldValueAsString(u"U_Note", u"b");
  EXPECT_EQ(f->GetOriginalValueAsString(u"U_Note"), u"a");
  f->Save();
  EXPECT_EQ(f->GetOriginalValueAsString(u"U_Note"), u"b");
  // A new object's user data become originals at its first save too.
  IRef<TUdFirm> n = Firm();
  n->New();
  n->SetFieldValueAsString(u"Name", u"Nová");
  n->SetFieldValueAsString(u"Code", u"N");
  n->SetFieldValueAsDateTime(u"Datum", 45100);
  n->SetFieldValueAsString(u"U_Note", u"first");
  n->Save();
  EXPECT_EQ(n->GetOriginalValueAsString(u"U_Note"), u"first");
}

TEST_F(BoUserData, SaveWritesAfterTheRowDeleteRemovesEverything) {
  IRef<TUdFirm> f = Loaded();
  f->SetFieldValueAsString(u"U_Note", u"n");
  store->OnCall = [&](const UnicodeString& ACall) {
    if (ACall.rfind(u"Save", 0) == 0) {
      TZvSQLite3Statement s(*Sql().Database, u"select OBJVERSION from FIRMA where ID = '0000000107'");
      ASSERT_TRUE(s.Step());
      EXPECT_EQ(s.ColumnInt64(0), 4);  // the row is written already
    }
  };
  ASSERT_NO_THROW(f->Save());
  EXPECT_NE(std::find(store->Calls.begin(), store->Calls.end(), u"Save USERDATA " + Packed() + u" 0000000107"),
            store->Calls.end());
  store->OnCall = nullptr;
  store->Calls.clear();
  // No translation or user-parameter definitions: only the user data go.
  f->Delete();
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"Delete USERDATA " + Packed() + u" 0000000107"}));
}

TEST_F(BoUserData, TranslationsAndUserParametersOnlyWhenDefined) {
  IRef<TUdFirm> f = Loaded();
  f->DeleteLanguageTranslations();
  f->DeleteUserParameters();
  EXPECT_TRUE(store->Calls.empty());
  company->TranslationClasses.insert(kTestFirmClass);
  company->UserParamClasses.insert(kTestFirmClass);
  f->DeleteLanguageTranslations();
  f->DeleteUserParameters();
  EXPECT_TRUE(f->GetUserParamGroupsListWithParamsAndValues());
  f->ClearCacheUserParamGroupsListWithParamsAndValues();
  EXPECT_EQ(store->Calls, (std::vector<UnicodeString>{u"DeleteTranslations 0000000107",
                                                      u"DeleteUserParameters 0000000107", u"UserParams 0000000107",
                                                      u"ClearUserParams 0000000107"}));
}

TEST_F(BoUserData, TableNameHookAccessByNameAndTag) {
  IRef<TUdFirm> f = Firm();
  central->Engine->Hooks.insert(u"_GetUserDataTableName_Hook");
  CFxScripting::SetOn();
  IRef<TUdFirm> s = Firm();
  central->Engine->WriteBack = [](const UnicodeString& AHook, Variant& AArgs) {
    if (AHook != u"_GetUserDataTableName_Hook") return;
    Variant r = VarArrayCreate(0, 1, varVariant);
    r.SetElement(0, AArgs.GetElement(0));
    r.SetElement(1, Variant(UnicodeString(u"MYDATA")));
    AArgs = r;
  };
  EXPECT_EQ(f->UserDataTableName(), u"USERDATA");
  EXPECT_EQ(s->UserDataTableName(), u"MYDATA");
  s->Load(u"0000000107", nullptr);
  s->FillUserData();
  EXPECT_EQ(store->Calls.back(), u"Fill MYDATA " + Packed() + u" 0000000107");
  // By name: user and system fields alike.
  std::unique_ptr<TZvParameter> v(TZvParameter::CreateFromDataType(dtString, u"U_Note"));
  v->SetAsString(u"jménem");
  s->SetUserFieldByName(u"U_Note", v.get());
  v->SetAsString(u"");
  s->GetUserFieldByName(u"U_Note", v.get());
  EXPECT_EQ(v->GetAsString(), u"jménem");
  s->GetUserFieldByName(u"Name", v.get());
  EXPECT_EQ(v->GetAsString(), u"Firma A");
  EXPECT_TRUE(s->CanGetUserDefinedFields());
  IRef<IZvIEBusinessObject> tagged = Supports<IZvIEBusinessObject>(IRef<IZvBusinessObject>(s));
  ASSERT_TRUE(tagged);
  tagged->SetBOTag(u" tag ");
  EXPECT_EQ(tagged->GetBOTag(), u" tag ");
}

TEST_F(BoUserData, SameUserFieldValues) {
  IRef<TUdFirm> a = Loaded(), b = Loaded();
  a->SetFieldValueAsFloat(u"U_Amount", 1.004);
  b->SetFieldValueAsFloat(u"U_Amount", 1.001);
  EXPECT_TRUE(a->IsSameUserFieldValues(IRef<IZvBusinessObject>(b)));  // equal at 2 places
  b->SetFieldValueAsFloat(u"U_Amount", 1.02);
  EXPECT_FALSE(a->IsSameUserFieldValues(IRef<IZvBusinessObject>(b)));
  b->SetFieldValueAsFloat(u"U_Amount", 1.004);
  b->SetFieldValueAsString(u"U_Note", u"jiná");
  EXPECT_FALSE(a->IsSameUserFieldValues(IRef<IZvBusinessObject>(b)));
  // The smaller of two precisions decides.
  IRef<TUdSpace> finer = MakeObj<TUdSpace>(app.Context());
  finer->Add(u"U_Note", 1000002, dtString);
  finer->Add(u"U_Amount", 1000003, dtFloat, ZvFieldKinds({fkPersistent}), 4);
  IRef<TTestFirm> c = NewFirm();
  c->ConnectToObjectSpace([&](TObject*) { return IRef<IZvObjectSpace>(finer); });
  c->NewWithIdentity(u"0000000200");
  c->SetFieldValueAsFloat(u"U_Amount", 1.001);
  a->SetFieldValueAsString(u"U_Note", u"");
  EXPECT_TRUE(a->IsSameUserFieldValues(IRef<IZvBusinessObject>(c)));
  // The other object has a field this one lacks.
  finer->Add(u"U_Extra", 1000010, dtString);
  EXPECT_FALSE(a->IsSameUserFieldValues(IRef<IZvBusinessObject>(c)));
}

// A save that fails after the user data were handed over is rolled back,
// the user data with it: the object keeps the user's values of them, new or
// stored, and the retry hands them over again.
TEST_F(BoUserData, AFailedSaveKeepsTheUsersValuesOfUserFields) {
  Store(1000002, u"stored");
  CFxScripting::SetOn();
  central->Engine->Hooks = {u"_SaveChildren_PostHook"};
  central->Engine->OnRun = [](const UnicodeString& AHook) {
    if (AHook == u"_SaveChildren_PostHook") throw ZvError::Create(77, u"uložení selhalo", esSerious);
  };
  IRef<TUdFirm> f = Loaded();
  f->SetFieldValueAsString(u"U_Note", u"changed");
  IRef<TUdFirm> n = Firm();
  n->NewWithIdentity(u"0000000108");
  n->SetFieldValueAsString(u"Name", u"Nová");
  n->SetFieldValueAsDateTime(u"Datum", 45100);
  n->SetFieldValueAsString(u"U_Note", u"nová poznámka");
  for (const IRef<TUdFirm>& o : {f, n}) {
    ZvTestExpectError([&] { o->Save(); }, 77, u"uložení selhalo");
    // The user data went back with the transaction.
    store->User.erase(u"USERDATA|" + Packed() + u"|0000000108");
    store->Stored(Packed(), u"0000000107").ParamByName(u"1000002")->SetAsString(u"stored");
  }
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"changed");
  EXPECT_EQ(n->GetFieldValueAsString(u"U_Note"), u"nová poznámka");
  central->Engine->OnRun = nullptr;
  f->Save();
  n->Save();
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"changed");
  EXPECT_EQ(store->Stored(Packed(), u"0000000108").ParamAsString(u"1000002", u""), u"nová poznámka");
}

// A save in the caller's transaction, or in one enclosing the object's own,
// that the caller rolls back: the user data go back with it and the object
// hands its user's values over again, marked as changed.
TEST_F(BoUserData, TheCallersRollbackGivesTheUserFieldsTheirMarksBack) {
  Store(1000002, u"stored");
  IRef<TUdFirm> f = Loaded();
  f->SetFieldValueAsString(u"U_Note", u"changed");
  f->SetExplicitTransaction(true);
  os->StartTransaction(taReadCommited);
  f->Save();
  os->RollBack();
  store->Stored(Packed(), u"0000000107").ParamByName(u"1000002")->SetAsString(u"stored");
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"changed");
  TZvParameters saved;
  store->Saved = &saved;
  os->StartTransaction(taReadCommited);
  f->Save();
  os->Commit();
  EXPECT_EQ(StateOf(&saved, 1000002), u"1");
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"changed");

  // The same inside a transaction that encloses the object's own.
  f->SetExplicitTransaction(false);
  f->SetFieldValueAsString(u"U_Note", u"again");
  IRef<IZvObjectSpaceInternalServices> services = Supports<IZvObjectSpaceInternalServices>(os);
  services->InternalStartTransaction(taReadCommited);
  f->Save();
  services->InternalRollBack();
  store->Stored(Packed(), u"0000000107").ParamByName(u"1000002")->SetAsString(u"changed");
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"again");
  f->Save();
  EXPECT_EQ(StateOf(&saved, 1000002), u"1");
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"again");
}

// A delete the database refuses leaves the record stored and the object
// with the user's values of its user-defined fields, which it then saves.
TEST_F(BoUserData, ARefusedDeleteKeepsTheUsersValuesOfUserFields) {
  Store(1000002, u"stored");
  Sql().Exec(u"create trigger FIRMA_VAZBY before delete on FIRMA begin select raise(abort, 'vázané doklady'); end;");
  IRef<TUdFirm> f = Loaded();
  f->SetFieldValueAsString(u"U_Note", u"changed");
  EXPECT_THROW(f->Delete(), Exception);
  EXPECT_EQ(f->GetFieldValueAsString(u"U_Note"), u"changed");
  f->Save();
  EXPECT_EQ(store->Stored(Packed(), u"0000000107").ParamAsString(u"1000002", u""), u"changed");
}
