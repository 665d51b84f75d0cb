// The store's listing, the users' defaults, a statement's state in and out
// of a definition, and saving with the right to save global definitions
// (rules RD1 to RD9 of docs/contracts/restrictions.md).
#include "LogSupport.h"
#include "ResDefFixture.h"
#include "uPersistent.h"
#include "uZvComboBox.h"

namespace {

using ResDefStore = ResDefRig;

// GoogleTest builds a new ResDefStore for each test, so definitions, user properties and the call
// log made in one test do not reach the next. The pairs hold each identifier beside its text, so a
// change to a declaration has to be repeated here on purpose.
TEST_F(ResDefStore, TheHostsIdentifiersAreTheDeclaredOnes) {
  // RD1: a wrong digit here would reach no class of the host.
  const std::pair<TGUID, const char16_t*> ids[] = {
      {IZvRestrictionDefinition::IID, u"{A1586D63-8970-4682-88E2-25235F2843D5}"},
      {IZvRestrictionDefinitionClass::IID, u"{92DC5DEF-A438-4A16-AA1F-4B77934A5DFD}"},
      {IZvUserPropertiesClass::IID, u"{A3BB5C01-639C-11D4-B4F9-00105A309359}"},
      {IZvResDefUsageClass::IID, u"{F24E5C9A-B514-4535-8B9F-D48516FCF6E9}"},
      {IZvRestrictionDispProp::IID, u"{05524EFF-647B-46E4-BB76-28F377A00D4E}"},
      {IZvRestrictionDispPropRow::IID, u"{4512486D-3DCD-4027-9733-BF2DFB1289C8}"},
      {IZvRestrictionDispPropClass::IID, u"{E071358C-CC57-414A-8B22-8F4E9039FEF9}"},
      {IZvRestrictionDispPropRowClass::IID, u"{7AB2FE8E-FD8D-4AE6-B0F2-A33CDB12C076}"},
      {CLSID_ZvRestrictionDefinition, u"{1D1E6EDF-C6E6-44F1-8995-E31EA2D43746}"},
      {CLSID_ZvRestrictionDefinitionClass, u"{FF8047A7-60F9-450A-B1E8-5BFACCD881F3}"},
      {CLSID_ZvUserProperties, u"{2A128D2D-630C-11D4-B4F9-00105A309359}"},
      {CLSID_ZvResDefUsage, u"{EF296E14-4683-4C5E-BF41-AA3D35615772}"},
      {CLSID_ZvUsers, u"{6DD78C10-363B-11D4-A0B8-001060902721}"},
      {CLSID_ZvRestrictionDispProp, u"{6D165BA6-2AAC-4083-9D45-35E29D7FF271}"},
      {CLSID_ZvRestrictionDispPropClass, u"{8541CEB5-C6C1-4DF5-96AD-DDB127B7B683}"},
      {CLSID_ZvRestrictionDispPropRow, u"{17E8119F-14DB-495B-8F96-0BF300FF70D8}"},
      {CLSID_ZvRestrictionDispPropRowClass, u"{C83F4D9A-23FD-48AA-B767-6CA196DEE39F}"},
  };
  for (const auto& [id, text] : ids) EXPECT_EQ(ZRLGuid::ToString(id), text);
  // The width is pinned, so giving the enumeration a larger underlying type fails here.
  EXPECT_EQ(sizeof(TZvResDefKind), 1u);
  // The names are an array indexed by the kind, so a kind inserted in the middle needs its name
  // inserted at the same place.
  EXPECT_EQ(S8(SZvResDefKindNames[cResDef_ReportSite]), "Definice omezení v reportingových agendách");
}

TEST_F(ResDefStore, DefaultsLiveUnderTheKindAndProgramPoint) {
  // RD2
  const TGUID g{0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  // The key is a fixed prefix, the kind as a decimal number and the packed program point. For this
  // kind that is 29 characters, a backslash, "4" and a backslash, 32 in all, followed by 26 for
  // the packed GUID. A kind of two digits would make the key one longer.
  const UnicodeString key = CFxResDef::GetDefaultPath(cResDef_ReportSite, g);
  EXPECT_EQ(key, u"RestrictionDefinitionsDefault\\4\\" + ZRLGuid::Pack(g));
  EXPECT_EQ(key.size(), 32u + 26u);
  // With no property stored, the answer is the ten-zero identifier and not an empty string, so
  // callers have to compare with that value.
  EXPECT_EQ(CFxResDef::GetDefault(ctx, cResDef_ReportSite, g), u"0000000000");
  // Zeros, nothing and blanks all mean "no default". Each round first stores a real default, so
  // that the clearing call has something to remove.
  for (const char16_t* empty : {u"0000000000", u"", u"   "}) {
    CFxResDef::SetDefault(ctx, u"O000000007", cResDef_ReportSite, g);
    EXPECT_EQ(CFxResDef::GetDefault(ctx, cResDef_ReportSite, g), u"O000000007");
    EXPECT_EQ(CFxResDef::GetDefault(ctx, cResDef_DynSiteFind, g), u"0000000000");  // another kind
    CFxResDef::SetDefault(ctx, empty, cResDef_ReportSite, g);
    // Clearing removes the property itself; a stored record with an empty identifier would fail
    // here.
    EXPECT_FALSE(host.HasUserProperty(U1, key)) << S8(empty);
    EXPECT_EQ(CFxResDef::GetDefault(ctx, cResDef_ReportSite, g), u"0000000000");
  }
  // One deletion for each of the three clearing calls; setting a real default or reading one
  // deletes nothing.
  EXPECT_EQ(host.Of("DeleteProperties").size(), 3u);
}

TEST_F(ResDefStore, ListingKeepsTheHostsOrderAndMarksTheDefault) {
  // RD3
  const UnicodeString d1 = host.AddDef(u"Moje", U1, kResP1);
  // An empty owner makes the definition global, so it is listed for U1 beside U1's own. The three
  // that follow d3 each differ in one respect, the owner, the program point or the kind, and each
  // has to be left out.
  const UnicodeString d2 = host.AddDef(u"Všech", u"", kResP1);
  const UnicodeString d3 = host.AddDef(u"Další", U1, kResP1);
  host.AddDef(u"Cizí", U2, kResP1);
  host.AddDef(u"Jinde", U1, kResP2);
  host.AddDef(u"Jiný druh", U1, kResP1, cResDef_DynSiteMark);
  host.Store.Def(d3)->ColDefName = u"Sloupce";
  host.Store.Def(d3)->ColDefIsGlobal = true;
  CFxResDef::SetDefault(ctx, d3, kResKind, kResP1);

  auto* combo = new TZvComboBox(form);
  combo->SetParent(form);
  // Stale entries in both the combo box and the list show that Load empties them before filling;
  // if it only appended, the counts of 3 below would be 4.
  combo->Items()->Add(u"stará položka");
  IRef<IZvResDefItemStrings> list = TZvResDefItemStrings::New();
  list->AddData(u"stará", TZvResDefItem::New());
  // The last argument asks for the default to be selected in the combo box. The marking of the
  // default in the list does not depend on it.
  CFxResDef::Load(ctx, kResP1, kResKind, U1, combo, list, true);
  ASSERT_EQ(list->GetCount(), 3);
  const UnicodeString ids[] = {d1, d2, d3};
  const char16_t* names[] = {u"Moje", u"Všech", u"Další"};
  for (int i = 0; i < 3; ++i) {
    IRef<IZvResDefItem> item = list->GetDataValue(i);
    EXPECT_EQ(list->GetString(i), names[i]);
    EXPECT_EQ(item->GetID(), ids[i]);
    EXPECT_EQ(item->GetIsGlobal(), i == 1);
    EXPECT_EQ(item->GetIsDefault(), i == 2);
    EXPECT_EQ(item->GetUniqueID(), host.Store.Def(ids[i])->UniqueID);
    EXPECT_EQ(combo->Items()->Get(i), names[i]);
    // The object slot of a combo item carries the row number in the list, cast to a pointer. It
    // must not be dereferenced or freed, and it stays right only while the two keep the same
    // order.
    EXPECT_EQ(reinterpret_cast<intptr_t>(combo->Items()->GetObject(i)), i);
  }
  EXPECT_EQ(combo->Items()->Count(), 3);
  EXPECT_EQ(list->GetDataValue(2)->GetColDefName(), u"Sloupce");
  EXPECT_TRUE(list->GetDataValue(2)->GetColDefIsGlobal());
  EXPECT_FALSE(list->GetDataValue(0)->GetColDefIsGlobal());
  EXPECT_EQ(combo->ItemIndex(), 2);

  // Without choosing, the default is still marked; without a combo box
  // only the list fills.
  CFxResDef::Load(ctx, kResP1, kResKind, U1, combo, list, false);
  // The load before this one had selected row 2, so -1 also shows that an earlier selection does
  // not survive a reload.
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_TRUE(list->GetDataValue(2)->GetIsDefault());
  CFxResDef::Load(ctx, kResP1, kResKind, U1, nullptr, list, true);
  EXPECT_EQ(list->GetCount(), 3);
  EXPECT_TRUE(list->GetDataValue(2)->GetIsDefault());

  // A default naming a definition no longer listed marks and selects nothing.
  CFxResDef::SetDefault(ctx, u"O999999999", kResKind, kResP1);
  CFxResDef::Load(ctx, kResP1, kResKind, U1, combo, list, true);
  EXPECT_EQ(combo->ItemIndex(), -1);
  for (int i = 0; i < list->GetCount(); ++i) EXPECT_FALSE(list->GetDataValue(i)->GetIsDefault());
}

// An item that counts the writes of its default mark.
class TCountingItem : public TZvResDefItem {
 public:
  // Counts every call, including those made while a test prepares its items, so it has to be
  // zeroed before the call under test.
  int Writes = 0;
  // The value still goes on to the base class, so the item behaves as an ordinary one while it is
  // counted.
  void SetIsDefault(bool AValue) override {
    ++Writes;
    TZvResDefItem::SetIsDefault(AValue);
  }
};

TEST_F(ResDefStore, ItemListsFindExactlyAndKeepOneDefault) {
  // RD4
  IRef<IZvResDefItemStrings> list = TZvResDefItemStrings::New();
  std::vector<IRef<TCountingItem>> items;
  for (const char16_t* id : {u"O00000000a", u"O00000000b", u"O00000000c"}) {
    IRef<TCountingItem> item = MakeObj<TCountingItem>();
    item->SetID(id);
    items.push_back(item);
    list->AddData(id, IRef<IZvResDefItem>(item));
  }
  // The search returns the row, or -1 when nothing matches. It compares case too: the same
  // identifier with its letters' case swapped is not found, and an empty one matches no row.
  EXPECT_EQ(list->LocateByID(u"O00000000b"), 1);
  EXPECT_EQ(list->LocateByID(u"o00000000B"), -1);
  EXPECT_EQ(list->LocateByID(u""), -1);
  items[0]->SetIsDefault(true);
  // Marking item 0 just above was itself counted, so the counters start again from zero here.
  for (auto& i : items) i->Writes = 0;
  list->SetDefault(2);
  // Moving the default from row 0 to row 2 writes twice: once to clear the old mark and once to
  // set the new one. Row 1 had no mark and is not touched.
  EXPECT_EQ((std::vector<int>{items[0]->Writes, items[1]->Writes, items[2]->Writes}), (std::vector<int>{1, 0, 1}));
  EXPECT_TRUE(items[2]->GetIsDefault());
  EXPECT_FALSE(items[0]->GetIsDefault());
  // An index just below or just above the rows is accepted and means "no default". Row 2 is marked
  // again first, so each round has a mark to lose.
  for (int out : {-1, 3}) {
    list->SetDefault(2);
    list->SetDefault(out);
    for (auto& i : items) EXPECT_FALSE(i->GetIsDefault()) << out;
  }

  // Copying a record leaves the target's unique identifier.
  IRef<IZvResDefItem> source = TZvResDefItem::New(), dest = TZvResDefItem::New();
  // Each flag is set to true and each text is different, so a field forgotten in CopyRec shows up
  // in the checks below.
  source->SetIsGlobal(true);
  source->SetIsDefault(true);
  source->SetName(u"N");
  source->SetID(u"O000000001");
  source->SetColDefName(u"C");
  source->SetColDefIsGlobal(true);
  source->SetUniqueID(u"SOURCE");
  dest->SetUniqueID(u"KEPT");
  CFxResDef::CopyRec(source, dest);
  EXPECT_TRUE(dest->GetIsGlobal() && dest->GetIsDefault() && dest->GetColDefIsGlobal());
  // The texts are joined in the order name, identifier, column definition, unique identifier: "N",
  // "O000000001", "C" and then "KEPT", where a copied one would read "SOURCE".
  EXPECT_EQ(dest->GetName() + dest->GetID() + dest->GetColDefName() + dest->GetUniqueID(), u"NO000000001CKEPT");
}

TEST_F(ResDefStore, ClassServicesWithoutTheirInterfaceFailTheAssertion) {
  // RD5
  host.ClassesWithoutInterface = true;
  IRef<IZvResDefItemStrings> list = TZvResDefItemStrings::New();
  TZvParameters params;
  // Both calls run while this list is being built, before the loop body checks either text. Each
  // has to name the unit as well, so that a reported failure leads to its source.
  for (const std::string& raised :
       {Raised([&] { CFxResDef::Load(ctx, kResP1, kResKind, U1, nullptr, list, true); }),
        Raised([&] { CFxResDef::CopyUserDefinitions(ctx, U1, U2, kResP1, &params); })}) {
    EXPECT_NE(raised.find("Assertion failure"), std::string::npos) << raised;
    EXPECT_NE(raised.find("uResDefFunc"), std::string::npos) << raised;
  }
}

TEST_F(ResDefStore, OtherUsersLoseOnlyTheirDefaultOfThisDefinition) {
  // RD6: U1 (the caller) and U2 have D1 as default, U3 has D2.
  const UnicodeString d1 = host.AddDef(u"D1", U1, kResP1), d2 = host.AddDef(u"D2", U1, kResP1);
  const UnicodeString key = CFxResDef::GetDefaultPath(kResKind, kResP1);
  // Writes the record for a named user directly, since SetDefault has no user argument and works
  // for the current one. The shape, a list with one string "ID", is the one GetDefault reads, as
  // the check for d1 further down shows.
  auto put = [&](const UnicodeString& AUser, const UnicodeString& ADef) {
    TZvParameters p;
    p.NewFromDataType(dtString, u"ID")->SetAsString(ADef);
    host.PutUserProperty(AUser, key, p);
  };
  auto reset = [&] {
    put(U1, d1);
    put(U2, d1);
    put(U3, d2);
  };
  reset();
  // The fifth argument is the user to spare. Left empty it spares nobody, so even the caller U1
  // loses the default, while U3 keeps its own because it names D2.
  CFxResDef::RemoveDefaultForOtherUsers(ctx, kResP1, kResKind, fake.Def(d1), u"", u"");
  EXPECT_FALSE(host.HasUserProperty(U1, key));
  EXPECT_FALSE(host.HasUserProperty(U2, key));
  EXPECT_TRUE(host.HasUserProperty(U3, key));
  reset();
  CFxResDef::RemoveDefaultForOtherUsers(ctx, kResP1, kResKind, fake.Def(d1), U1, u"");
  EXPECT_TRUE(host.HasUserProperty(U1, key));
  EXPECT_FALSE(host.HasUserProperty(U2, key));
  EXPECT_TRUE(host.HasUserProperty(U3, key));
  // The property being there is not enough: it must still name D1 after the call has gone through
  // the other users.
  EXPECT_EQ(CFxResDef::GetDefault(ctx, kResKind, kResP1), d1);
  // A damaged record of one user is left as it is; the users after it
  // still lose the default.
  reset();
  // U3 is switched from D2 to D1 so that there is a default left to remove once the unreadable
  // record has been met.
  put(U3, d1);
  host.Store.UserProps[U2][key] = TBytes{0x54, 0x50, 0x46, 0x30, 0xFF, 0x01};
  CFxResDef::RemoveDefaultForOtherUsers(ctx, kResP1, kResKind, fake.Def(d1), U1, u"");
  EXPECT_TRUE(host.HasUserProperty(U1, key));
  EXPECT_TRUE(host.HasUserProperty(U2, key));
  EXPECT_FALSE(host.HasUserProperty(U3, key));
}

TEST_F(ResDefStore, AStatementsStateGoesIntoADefinitionAndBack) {
  // RD7
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  Use(s->LinkByID(u"C1"), u"'x'");
  s->SetSortObjectKeyName(u"Kod");
  TZvParameters expected;
  s->SaveToParam(&expected);

  const UnicodeString d = host.AddDef(u"Stav", U1, kResP1);
  IRef<resdefhost::TDefinition> def = fake.Def(d);
  // Leftover bytes in the stream must be replaced. If the new values were written after them, the
  // load below would start reading at "old".
  def->GetDSQLValues()->WriteBuffer("old", 3);
  // This only fills the definition object. The Save after it is what brings the values to the
  // store, where LoadDynSqlData looks them up by identifier.
  CFxResDef::PutDynSQLDataIntoResDefinition(s, IRef<IZvRestrictionDefinition>(def));
  def->Save();

  IRef<IZvDynamicSQL> t = New();
  EXPECT_TRUE(CFxResDef::LoadDynSqlData(ctx, t, d));
  // Comparing the saved bytes covers the whole state at once; the single value checked next makes
  // a failure easier to read.
  EXPECT_EQ(StateOf(t), expected.SaveToBytes());
  EXPECT_EQ(t->LinkByID(u"C1")->GetValue(), u"'x'");
  IRef<IZvDynamicSQL> u = New();
  EXPECT_TRUE(CFxResDef::LoadDynSqlData2(ctx, u, IRef<IZvRestrictionDefinition>(fake.Def(d))));
  EXPECT_EQ(u->GetSortObjectKeyName(), u"Kod");
  // The result says that the definition holds data, not that a statement took it: with no
  // statement to fill it is still true.
  EXPECT_TRUE(CFxResDef::LoadDynSqlData2(ctx, nullptr, IRef<IZvRestrictionDefinition>(fake.Def(d))));

  // An empty list, an empty stream and an unknown identifier leave the
  // statement as it was.
  IRef<IZvDynamicSQL> v = New();
  TZvParameters before;
  v->SaveToParam(&before);
  const UnicodeString emptyList = host.AddDef(u"Prázdný", U1, kResP1);
  // An empty list still saves to some bytes, so this is a different case from the next definition,
  // whose stream has no bytes at all.
  host.Store.Def(emptyList)->Values = TZvParameters().SaveToBytes();
  const UnicodeString noStream = host.AddDef(u"Bez dat", U1, kResP1);
  for (const UnicodeString& id : {emptyList, noStream, UnicodeString(u"O999999999")})
    EXPECT_FALSE(CFxResDef::LoadDynSqlData(ctx, v, id)) << S8(id);
  TZvParameters after;
  v->SaveToParam(&after);
  EXPECT_EQ(after.SaveToBytes(), before.SaveToBytes());
}

TEST_F(ResDefStore, ADefinitionTheStatementRefusesLeavesItsChoicesAsTheyWere) {
  StorePlain();
  IRef<IZvDynamicSQL> source = New();
  Use(source->LinkByID(u"C1"), u"'a'");
  Use(source->LinkByID(u"C2"), u"'b'");
  TZvParameters stored;
  source->SaveToParam(&stored);
  // The second condition holds a kind no condition offers.
  stored.ParamByName(u"CONDITIONS")->ParamByName(u"C2")->ParamByName(u"UsedKind")->SetAsInteger(9);
  TZvParameters container;
  // The stream of a definition holds a container whose first member is the statement's list.
  // Storing the statement's list without this wrapper would be a different format.
  container.NewFromDataType(dtList, u"")->Assign(&stored);
  const UnicodeString d = host.AddDef(u"Poškozená", U1, kResP1);
  host.Store.Def(d)->Values = container.SaveToBytes();

  IRef<IZvDynamicSQL> s = New();
  // The statement gets its own value on C2, the condition that will be refused. A load that
  // applied C1 and then stopped at C2 would therefore show on both conditions.
  Use(s->LinkByID(u"C2"), u"'y'");
  const TBytes before = StateOf(s);
  const std::string raised = Raised([&] { CFxResDef::LoadDynSqlData(ctx, s, d); });
  // The error names the condition, so the user can tell which part of the definition is damaged.
  EXPECT_NE(raised.find("Podmínka DynSQL \"C2\""), std::string::npos) << raised;
  // Not the definition's first condition beside the statement's own second
  // one emptied: what the user had.
  EXPECT_FALSE(s->LinkByID(u"C1")->GetUsed());
  EXPECT_EQ(s->LinkByID(u"C2")->GetValue(), u"'y'");
  EXPECT_EQ(StateOf(s), before);
}

TEST_F(ResDefStore, AStoredStreamReadsParameterListsOnly) {
  // RD8: the container and its members are plain lists, below them only
  // parameters; anything else fails before an object is made of it.
  auto streamOf = [](TZvParameters& AContainer) { return AContainer.SaveToBytes(); };
  // Runs the reader alone, with no statement or store, and returns the error's text, or "" when
  // the stream was accepted.
  auto read = [&](const TBytes& ABytes) {
    return Raised([&] {
      TZRLMemoryStream s(ABytes);
      s.SetPosition(0);
      TZvParameters c;
      ZvReadResDefDSQLValues(s, c);
    });
  };
  TZvParameters good;
  // The smallest accepted content with a parameter in it: the container, one list in it, and one
  // string in that list. The refused streams below each break one of these levels.
  good.NewFromDataType(dtList, u"")->NewFromDataType(dtString, u"A")->SetAsString(u"x");
  EXPECT_EQ(read(streamOf(good)), "");

  TZvParameters stringMember;  // member 0 is not a list
  stringMember.NewFromDataType(dtString, u"A")->SetAsString(u"x");
  TZvStringParameter stringRoot;  // the container is not a list
  stringRoot.SetAsString(u"x");
  for (const TBytes& bytes : {streamOf(stringMember), stringRoot.SaveToBytes()}) {
    std::string raised = read(bytes);
    EXPECT_NE(raised.find("Nesprávný datový stream"), std::string::npos) << raised;
  }
  // Deeper down a registered class of another family (a site descriptor,
  // persistent class 61, in place of the string parameter) is refused too.
  TBytes deep = streamOf(good);
  // The string's record is searched for, not taken at a fixed offset. Its second byte holds the
  // class number, which is replaced below, so the rest of the stream stays well formed and only
  // the class is at fault.
  const uint8_t stringRecord[] = {0x02, 0x02, 0x06, 0x01, 'A'};
  auto at = std::search(deep.begin(), deep.end(), std::begin(stringRecord), std::end(stringRecord));
  // This has to stop the test: going on with the end iterator would write outside the buffer.
  ASSERT_NE(at, deep.end());
  at[1] = 61;
  std::string refused = read(deep);
  EXPECT_NE(refused.find("Nesprávný datový stream"), std::string::npos) << refused;
  // The message names the class that was refused, which shows that the number was resolved and
  // then turned down, not merely unknown.
  EXPECT_NE(refused.find("TZvSiteDescriptor"), std::string::npos) << refused;
  // A count of members beyond the bytes left ends in the reader's error.
  TBytes truncated = streamOf(good);
  truncated.resize(truncated.size() / 2);
  EXPECT_NE(read(truncated), "");

  // The store's loading raises the same and leaves the statement.
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  const UnicodeString d = host.AddDef(u"Cizí třída", U1, kResP1);
  host.Store.Def(d)->Values = streamOf(stringMember);
  std::string raised = Raised([&] { CFxResDef::LoadDynSqlData(ctx, s, d); });
  EXPECT_NE(raised.find("Nesprávný datový stream"), std::string::npos) << raised;
}

TEST_F(ResDefStore, SavingChecksTheRightForSharedDefinitionsOnly) {
  // RD9
  StorePlain();
  IRef<IZvDynamicSQL> s = New();
  Use(s->LinkByID(u"C1"), u"'y'");
  auto security = fake.Context->Central->Security;
  // Nobody has the right from here on, so a save that goes through shows that the right was not
  // asked for.
  security->Granted = false;

  // An own definition never asks.
  const UnicodeString own = host.AddDef(u"Vlastní", U1, kResP1);
  CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(fake.Def(own)));
  EXPECT_EQ(security->Questions, 0);
  EXPECT_EQ(host.Of("save"), std::vector<std::string>{"save Vlastní"});
  // Outside a running transaction the store opens one of its own around the save and commits it,
  // once each.
  EXPECT_EQ(host.Of("start").size(), 1u);
  EXPECT_EQ(host.Of("commit").size(), 1u);
  EXPECT_FALSE(host.Store.Def(own)->Values.empty());

  // A global or shared one without the right: the message, nothing saved,
  // the stored state shown again, a silent abort.
  const UnicodeString global = host.AddDef(u"Globální", u"", kResP1);
  // The current user owns this one and still needs the right: being shared is enough to require
  // it, whoever the owner is.
  const UnicodeString shared = host.AddDef(u"Sdílená", U1, kResP1, kResKind, cResDef_Shared);
  for (const UnicodeString& id : {global, shared}) {
    // The log and the boxes are emptied in each round, so the counts below belong to one
    // definition only.
    host.Log.clear();
    ZvHeadlessDialogs().Reset();
    IRef<resdefhost::TDefinition> def = fake.Def(id);
    // The note is changed in the object but not saved. It is what shows, further down, that the
    // refresh brought the stored state back.
    def->SetNote(u"neuloženo");
    EXPECT_THROW(CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(def)),
                 EAbort);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].Info.Caption, u"Neoprávněný přístup");
    EXPECT_EQ(Boxes()[0].Info.Type, mdExclamation);
    EXPECT_EQ(S8(Boxes()[0].Info.Text),
              "Nemáte oprávnění Obecné->Definice omezení->" + S8(ZvGetOperationName(ZvGlobalDefSaveOperation)) +
                  "\r\nPřípadně nemáte licenci pro příslušný modul/funkčnost.");
    EXPECT_TRUE(host.Of("save").empty());
    // The refusal also ends the transaction the store had begun; left open, it would swallow the
    // next save.
    EXPECT_EQ(host.Of("rollback").size(), 1u);
    EXPECT_EQ(host.Of("refresh"), std::vector<std::string>{"refresh " + S8(id)});
    EXPECT_EQ(def->GetNote(), u"");
    EXPECT_TRUE(host.Store.Def(id)->Values.empty());
  }

  // With the right it saves; inside a running transaction the store
  // neither commits nor rolls back.
  security->Granted = true;
  host.Log.clear();
  // Stands for a caller that has already opened a transaction and will end it itself.
  fake.Space->InTransaction = true;
  CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(fake.Def(global)));
  // The whole log is compared, so a start or a commit beside the save would fail here.
  EXPECT_EQ(host.Log, std::vector<std::string>{"save Globální"});
  host.FailSaveOf = u"Globální";
  host.Log.clear();
  EXPECT_THROW(
      CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(fake.Def(global))),
      Exception);
  // The object is still refreshed after the failure, but there is no rollback: undoing the work is
  // left to whoever opened the transaction.
  EXPECT_EQ(host.Log, (std::vector<std::string>{"save Globální", "refresh " + S8(global)}));
  fake.Space->InTransaction = false;

  // A failing save rolls back the store's own transaction and arrives.
  host.Log.clear();
  std::string raised = Raised([&] {
    CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(fake.Def(global)));
  });
  EXPECT_EQ(raised, "Uložení selhalo");
  // The order matters: the rollback comes first, so the refresh reads what is stored after the
  // failed save has been undone.
  EXPECT_EQ(host.Log, (std::vector<std::string>{"start", "save Globální", "rollback", "refresh " + S8(global)}));
  // A rollback refused after it still lets the save's failure arrive, and
  // the refusal is in the error log.
  {
    host.FailRollBack = true;
    // Collects the error log for the length of this block. The refused rollback is written there
    // because only one exception can reach the caller, and that has to be the cause, the failed
    // save.
    TLogToMemory errors(ZvErrorLog());
    raised = Raised([&] {
      CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, s, IRef<IZvRestrictionDefinition>(fake.Def(global)));
    });
    EXPECT_EQ(raised, "Uložení selhalo");
    EXPECT_NE(errors.Text().find("cannot rollback - no transaction is active"), std::string::npos) << errors.Text();
    host.FailRollBack = false;
  }

  // Without a statement the stream stays as it was.
  host.FailSaveOf.clear();
  // The values saved for this definition at the start of the test are kept for comparison, so the
  // stream is known not to be empty.
  const TBytes kept = host.Store.Def(own)->Values;
  IRef<resdefhost::TDefinition> def = fake.Def(own);
  def->SetNote(u"jen poznámka");
  // A null statement means that only the other fields are saved: the new note arrives, while the
  // stored values are neither cleared nor rewritten.
  CFxResDef::SaveDynSqlData2(ctx, form, kResP1, kResKind, nullptr, IRef<IZvRestrictionDefinition>(def));
  EXPECT_EQ(host.Store.Def(own)->Values, kept);
  EXPECT_EQ(host.Store.Def(own)->Note, u"jen poznámka");
}

TEST_F(ResDefStore, TheUsageCounterIsTheHosts) {
  const UnicodeString d = host.AddDef(u"Počítaná", U1, kResP1);
  // The definition was added under the default kind and is counted under another, so the kind in
  // the log below has to come from the argument. The result is the host's new count, 1 after the
  // first use.
  EXPECT_EQ(CFxResDef::IncreaseResDefUsageCounter(fake.Os(), IRef<IZvRestrictionDefinition>(fake.Def(d)), kResP1,
                                                  cResDef_ReportSite),
            1);
  // The host receives the definition's identifier, the packed program point and the kind as a
  // number, here 4, the same number that stands in the path of the defaults.
  EXPECT_EQ(host.Of("IncreaseUsage"),
            std::vector<std::string>{"IncreaseUsage " + S8(d) + " " + S8(ZRLGuid::Pack(kResP1)) + " 4"});
}

}  // namespace
