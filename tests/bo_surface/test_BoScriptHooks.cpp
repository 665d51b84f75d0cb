// The base object's script-hook catalogue: every row with its head and
// help text, the order of registration, earlier entries kept, and the
// scripting switches of the object.
#include <gtest/gtest.h>

#include "BusObjSupport.h"
#include "uScriptHelper.h"

namespace {

// One expected catalogue row. The fields are plain pointers to string literals, which live as long
// as the program, so the table owns nothing and a row is cheap to copy or compare.
struct TExpectedHook {
  const char16_t* Name;
  // The parameter list of the script procedure, in Pascal syntax. It is compared character by
  // character, so the spelling of a type matters: some rows say "integer" and others "Integer",
  // and _AfterConfirmation_Hook has "boolean" in lower case.
  const char16_t* Head;
  const char16_t* Description;  // kLong: a long text of its own
};
// A marker told apart by its address and not by its text. A row has to name kLong itself to get
// the length check; writing the same characters as a fresh literal in a row could give another
// address, and the text would then be compared literally. Two rows use it:
// _GetCreatedCorrectedUserAndDate_Hook and AddLinks.
const char16_t* const kLong = u"<long>";

// The catalogue as the script writer's documentation gives it.
const TExpectedHook kExpected[] = {
      {u"Prefill_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se při předvyplňování hodnot daného objektu."},
      {u"Create_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se při vytvoření instance objektu."},
      {u"CanDelete_Hook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u"Umožňuje ovlivnit to, zda je možné objekt vymazat."},
      {u"New_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se poté, co se provede na objektu metoda New."},
      {u"Validate_Hook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u"Umožňuje ovlivnit validaci."},
      {u"Correct_Hook", u"(Self: TZvCustomBusinessObject)", u"Umožňuje ovlivnit korekci hodnot polí."},
      {u"BeforeSave_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se před fyzickým uložením vlastních dat objektu do databáze."},
      {u"AfterSave_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se po uložení vlastních dat objektu do databáze."},
      {u"BeforeDelete_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se před fyzickým vymazáním vlastního objektu z databáze."},
      {u"AfterDelete_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se po fyzickém vymazání vlastního objektu z databáze."},
      {u"BeforeRefresh_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se před znovunačtením (občerstvením) objektu z databáze."},
      {u"AfterRefresh_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se po znovunačtení (občerstvení) objektu z databáze."},
      {u"BeforeLoad_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se před načtením objektu z databáze."},
      {u"AfterLoad_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se po načtení objektu z databáze."},
      {u"BeforeSoftValidate_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se bezprostředně před provedením softvalidace objektu."},
      {u"AfterSoftValidate_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se bezprostředně po provedení softvalidace objektu."},
      {u"BeforeSoftDelete_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se bezprostředně před provedením metody SoftDelete."},
      {u"AfterSoftDelete_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se bezprostředně po provedení metody SoftDelete."},
      {u"AfterConnectToObjectSpace_Hook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se po napojení business objektu na ObjectSpace."},
      {u"AfterAssign_Hook", u"(Self: TZvCustomBusinessObject; ASource: TZvCustomBusinessObject)", u"Vyvolává se po přiřazení (zkopírování) položek business objektu z jiného business objektu."},
      {u"CompleteRollValidateParams_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; AParams: TZvParameters)", u"Vyvolává se před validací každé položky. Pomocí tohoto háčku je možné ovlivnit seznam parametrů, které se předávají validaci."},
      {u"AfterRollValidate_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; AResult: Boolean; AParams: TZvParameters; AType: TZvValidate)", u"Vyvolává se po validaci číselníkové položky."},
      {u"AfterSetFieldValue_PreHook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; AValue: TZvParameter)", u"Vyvolává se před změnou každé položky. A to pouze, pokud k této změně nedochází díky načítání objektu z databáze nebo díky vytváření kopie."},
      {u"_AfterSetFieldValue_PreHook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; AValue: TZvParameter)", u"Vyvolává se před změnou každé položky. A to vždy."},
      {u"AfterSetFieldValue_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; AValue: TZvParameter; AOriginalValue: TZvParameter)", u"Vyvolává se po změně každé položky. A to pouze, pokud k této změně nedochází díky načítání objektu z databáze nebo díky vytváření kopie."},
      {u"_AfterSetFieldValue_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; AValue: TZvParameter; AOriginalValue: TZvParameter)", u"Vyvolává se po změně každé položky. A to vždy."},
      {u"AfterGetFieldValue_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; AValue: TZvParameter)", u"Vyvolává se při získání obsahu každé položky."},
      {u"_Prefill_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_New_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_NewWithoutIdentity_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_NewWithoutIdentity_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_NewWithIdentity_PreHook", u"(Self: TZvCustomBusinessObject; AOID: TZvOID)", u""},
      {u"_NewWithIdentity_PostHook", u"(Self: TZvCustomBusinessObject; AOID: TZvOID)", u""},
      {u"_InternalNew_PreHook", u"(Self: TZvCustomBusinessObject; var AKind: TZvNewKind; var AOID: TZvOID)", u""},
      {u"_InternalNew_PostHook", u"(Self: TZvCustomBusinessObject; AKind: TZvNewKind; AOID: TZvOID)", u""},
      {u"_BeforeSave_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeSave_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeSaveBlock_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeSaveBlock_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_SaveChildren_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_SaveChildren_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_FinalizeSave_PreHook", u"(Self: TZvCustomBusinessObject)", u"Vyvolává se na konci uložení objektu (i v případě výskytu výjimky)"},
      {u"_BeforeLoad_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeLoad_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeDataChange_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeDataChange_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterDataChange_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterDataChange_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_LoadChildren_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_LoadChildren_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterMarkForDelete_Hook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeDelete_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeDelete_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_DeleteChildren_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_DeleteChildren_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeCanDelete_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeCanDelete_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterCanDelete_PreHook", u"(Self: TZvCustomBusinessObject; const AResult: Boolean)", u""},
      {u"_AfterCanDelete_PostHook", u"(Self: TZvCustomBusinessObject; const AResult: Boolean)", u""},
      {u"_BeforeValidate_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeValidate_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterValidate_PreHook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u""},
      {u"_AfterValidate_PostHook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u""},
      {u"_NeedValidate_PostHook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u""},
      {u"_FieldValidate_PostHook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_BeforeCorrect_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_BeforeCorrect_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterCorrect_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_AfterCorrect_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_FieldCorrect_PostHook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer)", u""},
      {u"_NeedSave_PostHook", u"(Self: TZvCustomBusinessObject; var AResult: Boolean)", u""},
      {u"_AllowDateValidate_PostHook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_InitNewIdentity_PreHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_InitNewIdentity_PostHook", u"(Self: TZvCustomBusinessObject)", u""},
      {u"_GetUserDataTableName_Hook", u"(Self: TZvCustomBusinessObject; var ATableName: string)", u""},
      {u"_GetHistoryDataTableName_Hook", u"(Self: TZvCustomBusinessObject; var ATableName: string)", u""},
      {u"_GetDefaultDynSourceID_Hook", u"(Self: TZvCustomBusinessObject; var AID: TZvPackedGuid)", u""},
      {u"_AfterConfirmation_Hook", u"(Self: TZvCustomBusinessObject; var ASuccess: boolean)", u""},
      {u"DecisionWhetherToCancelConfirmation_Hook", u"(Self: TZvCustomBusinessObject; const AConfirmationState: Integer; var Result: Boolean)", u"Umožňuje zamezit stornování schválení vyvolané změnou na objektu."},
      {u"_CanModifyField_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_CanUpdateField_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_CanShowField_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_CanCreateRevisionForOwnedObject_Hook", u"(Self: TZvCustomBusinessObject; AObject: TZvCustomBusinessObject; var AResult: Boolean)", u""},
      {u"_CanCreateRevisionForOwnedCollection_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: Integer; var AResult: Boolean)", u"Vyvolává se pro zjištění, zda je možné vytvořit revizi pro kolekci danou kódem položky."},
      {u"_FillRollInitParams_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; AParams: TZvParameters)", u"Inicializační parametry pro číselník."},
      {u"_GetFieldRollForcedField_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var AResult: Boolean)", u""},
      {u"_GetFieldRollInfo_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; var ARollClassID: TZvPackedGuid; var ARollMask: integer; var AResult: Boolean)", u""},
      {u"_BeforeDwarfSave_Hook", u"(Self: TZvCustomBusinessObject; ADwarfCode: Integer)", u""},
      {u"_AfterDwarfSave_Hook", u"(Self: TZvCustomBusinessObject; ADwarfCode: Integer)", u""},
      {u"_FillDwarfParams_Hook", u"(Self: TZvCustomBusinessObject; ADwarfCode: Integer; AParams: TZvParameters)", u""},
      {u"_DwarfValidate_Hook", u"(Self: TZvCustomBusinessObject; ADwarfCode: Integer; var AResult: Boolean)", u""},
      {u"_GetCreatedCorrectedUserAndDate_Hook", u"(Self: TZvCustomBusinessObject; var AUser_ID: TZvOID; var ADateTime: TDateTime)", kLong},
      {u"FieldDependsOn_Hook", u"(Self: TZvCustomBusinessObject; AFieldCode: integer; AParams: TZvParameters)", u"Umožňuje ovlivnit pořadí zpracování položek business objektu při volání API dotazu."},
      {u"GetLinkDescription_Hook", u"(Self: TZvCustomBusinessObject; var Result: String)", u"Umožňuje upravit poznámku zobrazovanou ve vizuálnu na záložce X-vazby."},
      {u"GetLinkDescription2_Hook", u"(Self: TZvCustomBusinessObject; var Result: String; const ASite: TSiteForm)", u"Umožňuje upravit poznámku zobrazovanou ve vizuálnu na záložce X-vazby."},
      {u"AddLinks", u"(Self: TZvCustomBusinessObject; const AGroups, AObjects: TStringList; const ASite: TSiteForm)", kLong},
};

// Adds nothing to BusObjFixture; the name of its own only groups these tests and gives them the
// fixture's helpers, such as NewFirm, SpaceFirm and central.
class BoScriptHooks : public BusObjFixture {};

}  // namespace

// Checks the catalogue from two sides. The raw rows from ZvBusinessObjectHookRows are compared
// with kExpected by position, which fixes the order, and a registry filled by a real object is
// then looked up by name, which fixes the head and help text stored for each hook.
TEST_F(BoScriptHooks, CatalogueRowsInOrder) {
  auto rows = ZvBusinessObjectHookRows();
  // Has to stop the test on a mismatch, because the loop below uses one index for both tables and
  // would otherwise read past the end of the shorter one.
  ASSERT_EQ(rows.size(), std::size(kExpected));
  // Declared before the object and the interface reference, so it is destroyed after both of them.
  TZvScriptHooks hooks;
  IRef<TTestFirm> f = NewFirm();
  // Registration is reached here through the interface, the way a caller knowing only a business
  // object would get to it. The inner IRef first turns the concrete firm into IZvBusinessObject,
  // which Supports then asks for the hook holder.
  IRef<IZvScriptHooksHolder> holder = Supports<IZvScriptHooksHolder>(IRef<IZvBusinessObject>(f.get()));
  ASSERT_TRUE(holder);
  holder->RegisterScriptHooks(&hooks);
  // The literal 96 is the number of rows in kExpected. As a name already present is not entered
  // again, reaching the full count also shows that no two rows share a name, even when letter case
  // is ignored. A new hook changes this number and the 97 in EarlierEntryIsKept.
  ASSERT_EQ(hooks.GetHookCount(), 96);
  // Counts the entries with an example of their own. Examples have no column in kExpected, so they
  // are checked by this total and by the names listed after the loop.
  int examples = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const TExpectedHook& e = kExpected[i];
    // Adds the hook's name to any failure reported in this pass; without it a failed comparison in
    // the loop would not tell which of the 96 rows it came from.
    SCOPED_TRACE(U8(e.Name));
    // The row name is wrapped in UnicodeString so that the text is compared. Two bare char16_t
    // pointers would be compared by address and could differ for equal names.
    EXPECT_EQ(UnicodeString(rows[i].Name), e.Name);
    TZvHookData* h = hooks.GetHookByName(e.Name);
    // Ends the test when a name was not registered, since the lines below read through the
    // pointer.
    ASSERT_NE(h, nullptr);
    // Lookup ignores letter case, so finding the entry does not yet prove its spelling; this
    // comparison does.
    EXPECT_EQ(h->Name, e.Name);
    EXPECT_EQ(h->Params, e.Head);
    // A pointer comparison, true just for the rows that name kLong. For those the registered text
    // must be longer than 200 characters, and its wording is left open; every other row is
    // compared in full.
    if (e.Description == kLong)
      EXPECT_GT(h->Description.size(), 200u);
    else
      EXPECT_EQ(h->Description, e.Description);
    // Three dots are what an entry without an example of its own holds, so anything else is
    // counted.
    if (h->Example != u"...") ++examples;
  }
  // Together with the four distinct names checked next, a total of four means that exactly those
  // hooks have an example and the other 92 hold the three dots.
  EXPECT_EQ(examples, 4);
  // The lookups need no null check here: all four names are in kExpected, and the loop would have
  // ended the test had one been missing.
  for (const char16_t* n : {u"DecisionWhetherToCancelConfirmation_Hook", u"FieldDependsOn_Hook",
                            u"GetLinkDescription_Hook", u"GetLinkDescription2_Hook"})
    EXPECT_NE(hooks.GetHookByName(n)->Example, u"...") << U8(n);
  // The search is exact about letter case, unlike the lookup by name, so the example must hold
  // 'FLdList' spelled this way, quotes included.
  EXPECT_NE(hooks.GetHookByName(u"FieldDependsOn_Hook")->Example.find(u"'FLdList'"), UnicodeString::npos);
  // Two names differing only by the underscore are two entries; lookups
  // ignore letter case.
  EXPECT_NE(hooks.GetHookByName(u"AfterSetFieldValue_PreHook"), hooks.GetHookByName(u"_AfterSetFieldValue_PreHook"));
  // Compares the entries' addresses, so both spellings must lead to the same entry and not to two
  // with equal content. A pair of nulls cannot pass, as the loop has already found CanDelete_Hook.
  EXPECT_EQ(hooks.GetHookByName(u"canDELETE_hook"), hooks.GetHookByName(u"CanDelete_Hook"));
}

// Registers two entries ahead of the object's own: one whose name collides with a catalogue row
// and one that is new. The collision must leave the first entry as it was, and the new name must
// simply stay beside the catalogue.
TEST_F(BoScriptHooks, EarlierEntryIsKept) {
  TZvScriptHooks hooks;
  hooks.RegisterHook(u"Validate_Hook", u"(mine)", u"vlastní", u"");
  hooks.RegisterHook(u"MyClass_Hook", u"(Self: TMyClass)", u"", u"");
  // The firm is a temporary released at the end of this statement, while the registry is read
  // afterwards; the entries therefore may not depend on the object that registered them.
  NewFirm()->RegisterScriptHooks(&hooks);
  // Two entries were there before and the catalogue brings 96, of which Validate_Hook is already
  // taken: 2 + 96 - 1 = 97.
  EXPECT_EQ(hooks.GetHookCount(), 97);
  // Head and help text are both checked, because an entry is kept whole and not filled in or
  // merged from the catalogue row.
  EXPECT_EQ(hooks.GetHookByName(u"Validate_Hook")->Params, u"(mine)");
  EXPECT_EQ(hooks.GetHookByName(u"Validate_Hook")->Description, u"vlastní");
  // Correct_Hook follows Validate_Hook directly in the catalogue, so its presence shows that a
  // collision skips one row and does not stop the registration.
  EXPECT_EQ(hooks.GetHookByName(u"Correct_Hook")->Params, u"(Self: TZvCustomBusinessObject)");
}

// Goes through three cases: the bare base class, a descendant without an engine, and a descendant
// with one. The decision is yes just in the last case, and there only while the engine lists the
// hook.
TEST_F(BoScriptHooks, ScriptingSwitchesAndTheConfirmationDecision) {
  // The base object itself takes no part in scripting.
  IRef<TZvCustomBusinessObject> base = MakeObj<TZvCustomBusinessObject>(kTestFirmClass);
  EXPECT_FALSE(base->GetHasScriptingSupport());
  EXPECT_FALSE(base->IsDescendantClass());
  EXPECT_FALSE(base->HasScript_DecisionWhetherToCancelConfirmation());
  // The same switch is read through the info interface too, which must agree with the object's own
  // answer.
  IRef<IZvBusinessObjectInfo> info = Supports<IZvBusinessObjectInfo>(IRef<IZvBusinessObject>(base.get()));
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->SupportsScripting());

  // Without an engine the answer is no, whatever the scripts hold.
  central->Engine->Hooks.insert(u"DecisionWhetherToCancelConfirmation_Hook");
  IRef<TTestFirm> plain = SpaceFirm(false);
  // Both switches are on for the descendant, so the no that follows comes from the absent engine
  // and not from scripting being turned off for the class.
  EXPECT_TRUE(plain->GetHasScriptingSupport());
  EXPECT_TRUE(plain->IsDescendantClass());
  EXPECT_FALSE(plain->HasScript_DecisionWhetherToCancelConfirmation());
  // With one, the engine is asked every time: no cache answers for it.
  IRef<TTestFirm> scripted = SpaceFirm(true);
  // Drops whatever was logged while the firm was being set up, so that the log holds just the
  // questions asked below.
  central->Engine->Calls.clear();
  EXPECT_TRUE(scripted->HasScript_DecisionWhetherToCancelConfirmation());
  EXPECT_TRUE(scripted->HasScript_DecisionWhetherToCancelConfirmation());
  // Two questions must leave exactly two equal log entries. One entry would mean a remembered
  // answer, and a further one an additional call to the engine.
  EXPECT_EQ(central->Engine->Calls, (std::vector<UnicodeString>(2, u"has DecisionWhetherToCancelConfirmation_Hook")));
  // With the hook removed from the engine, the same object has to change its answer from yes to
  // no, which a stored result would not do.
  central->Engine->Hooks.clear();
  EXPECT_FALSE(scripted->HasScript_DecisionWhetherToCancelConfirmation());
}
