// The catalogue of the base business object's script hooks as the script
// tooling shows it (name, parameter head, help text, example), and the
// object's scripting switches. Hooks are run elsewhere (uBusObjHooks.cpp);
// this table only names them, in the order they are registered.
#include "uBusObj.h"

#include "uScriptHelper.h"

namespace {

// Stands in the example column of a row that has no sample of its own. It is ordinary non-null
// text, so RegisterHook receives it just like a real example and the registration loop needs no
// special case. Code that wants to know whether a row has a sample must compare with this text; a
// null test would tell nothing.
const char16_t* const kNoExample = u"...";

// The long help texts and the examples: the script editor shows them to
// the writer of a business-class script.
const char16_t* const kCreatedCorrectedText =
    u"Umožňuje skriptu zapsat do položek Vytvořil/Vytvořeno nového objektu, případně Opravil/Opraveno "
    u"opraveného objektu, jiného uživatele a jiný čas, než je přihlášený uživatel a aktuální okamžik.\r\n"
    u"Parametry:\r\n"
    u"  Self - business objekt, který se ukládá\r\n"
    u"  AUser_ID - identifikátor uživatele\r\n"
    u"  ADateTime - datum a čas\r\n"
    u"Příklad:\r\n"
    u"  if Self.IsNew then\r\n"
    u"    AUser_ID := '1000000101'\r\n"
    u"  else\r\n"
    u"    AUser_ID := '2000000101';\r\n"
    u"  ADateTime := ADateTime - 1;";
// Help text of the AddLinks row. The sample sits inside the text itself, and the row's last column
// stays at kNoExample. Both lists take name=value lines with the class identifier before the
// equals sign: in the sample the same identifier opens the group's line and the lines of its
// objects. The group line carries the caption after the sign, the object line an object's ID. The
// doubled quotes around 0% are the script language's way of writing a quote inside a string, so
// the SQL receives single ones.
const char16_t* const kAddLinksText =
    u"Umožňuje rozšířit seznam objektů zobrazovaných na záložce X-vazby, a to jak o jednotlivé objekty, "
    u"tak o celé nové skupiny. Do AGroups se přidává řádek ve tvaru <identifikátor třídy>=<název skupiny>, "
    u"do AObjects řádek ve tvaru <identifikátor třídy>=<identifikátor objektu>.\r\n"
    u"Doporučujeme přidávat objekty na obou stranách vazby (u zdrojového i cílového objektu), aby každá "
    u"strana viděla tu druhou.\r\n"
    u"Příklad:\r\n"
    u"  AGroups.Add('O3Y0CDCNYZDL3ACU03KIU0CLP4=Vydané nabídky');\r\n"
    u"  for ID in Self.ObjectSpace.SQLSelect('select ID from IssuedOffers where OrdNumber = 1') do\r\n"
    u"    AObjects.Add('O3Y0CDCNYZDL3ACU03KIU0CLP4=' + ID);\r\n"
    u"  AGroups.Add('C3V5QDVZ5BDL342M01C0CX3FCC=Skladové karty');\r\n"
    u"  for ID in Self.ObjectSpace.SQLSelect('select ID from StoreCards where Code like ''0%''') do\r\n"
    u"    AObjects.Add('C3V5QDVZ5BDL342M01C0CX3FCC=' + ID);";
// Sample for DecisionWhetherToCancelConfirmation_Hook, where Result says whether the change
// cancels the approval. With an original Amount of 100 and a current one of 120, 120 > 100 gives
// True and the approval is cancelled; at 80, or at an unchanged 100, the result is False and the
// approval stays. The sample assigns Result outright, so the value that came in is replaced.
const char16_t* const kDecisionExample =
    u"begin\r\n"
    u"  // Schválení se stornuje jen tehdy, když částka vzrostla.\r\n"
    u"  Result := Self.GetFieldValueAsFloat('Amount') > Self.GetOriginalValueAsFloat('Amount');\r\n"
    u"end;";
// Sample for FieldDependsOn_Hook. It shows the direction of the dependency: AFieldCode is the
// field that has to wait, and the codes added to the list are the fields to be processed before
// it. Asked about 201, the sample adds 204, so 204 comes first; asked about another code, it adds
// nothing and leaves the order alone.
const char16_t* const kFieldDependsOnExample =
    u"begin\r\n"
    u"  // Položka 201 se zpracuje až po položce 204.\r\n"
    u"  if AFieldCode = 201 then\r\n"
    u"    AParams.ParamByName('FLdList').Add(204);\r\n"
    u"end;";
// Sample for GetLinkDescription_Hook. Result arrives with the note already built, and the sample
// appends to it; assigning without the leading Result would lose that note. With the note "Karta"
// and the EAN 123 it yields "Karta; EAN: 123".
const char16_t* const kLinkDescriptionExample =
    u"begin\r\n"
    u"  Result := Result + '; EAN: ' + Self.GetFieldValueAsString('EAN');\r\n"
    u"end;";
// Sample for GetLinkDescription2_Hook, the variant whose parameter head also has ASite. The sample
// reads the store from the site, so it cannot be moved to GetLinkDescription_Hook, which has no
// such parameter. The quantity is a number and goes through FloatToStr before it is joined to the
// text.
const char16_t* const kLinkDescription2Example =
    u"begin\r\n"
    u"  Result := Result + '; EAN: ' + Self.GetFieldValueAsString('EAN') +\r\n"
    u"    '; množství: ' + FloatToStr(Self.StoreQuantity(ASite.Store_ID));\r\n"
    u"end;";

// Columns are name, parameters, help text and example. A null parameter column means the hook
// takes Self alone; otherwise the text is written without brackets and without a leading
// separator, since iSyntaxe adds both. An empty help text is still passed on as text, not as null.
// Names are repeated as literals where hooks are looked up, for instance
// _GetUserDataTableName_Hook in uBusObjUserData.cpp, and no compile-time check ties the two, so a
// rename has to be made in both places. By their help texts, _AfterSetFieldValue_Hook runs on
// every change, while AfterSetFieldValue_Hook skips loading and copying.
const TZvBusinessObjectHookRow kHookRows[] = {
    {u"Prefill_Hook", nullptr, u"Vyvolává se při předvyplňování hodnot daného objektu.", kNoExample},
    {u"Create_Hook", nullptr, u"Vyvolává se při vytvoření instance objektu.", kNoExample},
    {u"CanDelete_Hook", u"var AResult: Boolean", u"Umožňuje ovlivnit to, zda je možné objekt vymazat.", kNoExample},
    {u"New_Hook", nullptr, u"Vyvolává se poté, co se provede na objektu metoda New.", kNoExample},
    {u"Validate_Hook", u"var AResult: Boolean", u"Umožňuje ovlivnit validaci.", kNoExample},
    {u"Correct_Hook", nullptr, u"Umožňuje ovlivnit korekci hodnot polí.", kNoExample},
    {u"BeforeSave_Hook", nullptr, u"Vyvolává se před fyzickým uložením vlastních dat objektu do databáze.", kNoExample},
    {u"AfterSave_Hook", nullptr, u"Vyvolává se po uložení vlastních dat objektu do databáze.", kNoExample},
    {u"BeforeDelete_Hook", nullptr, u"Vyvolává se před fyzickým vymazáním vlastního objektu z databáze.", kNoExample},
    {u"AfterDelete_Hook", nullptr, u"Vyvolává se po fyzickém vymazání vlastního objektu z databáze.", kNoExample},
    {u"BeforeRefresh_Hook", nullptr, u"Vyvolává se před znovunačtením (občerstvením) objektu z databáze.", kNoExample},
    {u"AfterRefresh_Hook", nullptr, u"Vyvolává se po znovunačtení (občerstvení) objektu z databáze.", kNoExample},
    {u"BeforeLoad_Hook", nullptr, u"Vyvolává se před načtením objektu z databáze.", kNoExample},
    {u"AfterLoad_Hook", nullptr, u"Vyvolává se po načtení objektu z databáze.", kNoExample},
    {u"BeforeSoftValidate_Hook", nullptr, u"Vyvolává se bezprostředně před provedením softvalidace objektu.", kNoExample},
    {u"AfterSoftValidate_Hook", nullptr, u"Vyvolává se bezprostředně po provedení softvalidace objektu.", kNoExample},
    {u"BeforeSoftDelete_Hook", nullptr, u"Vyvolává se bezprostředně před provedením metody SoftDelete.", kNoExample},
    {u"AfterSoftDelete_Hook", nullptr, u"Vyvolává se bezprostředně po provedení metody SoftDelete.", kNoExample},
    {u"AfterConnectToObjectSpace_Hook", nullptr, u"Vyvolává se po napojení business objektu na ObjectSpace.", kNoExample},
    {u"AfterAssign_Hook", u"ASource: TZvCustomBusinessObject", u"Vyvolává se po přiřazení (zkopírování) položek business objektu z jiného business objektu.", kNoExample},
    {u"CompleteRollValidateParams_Hook", u"AFieldCode: integer; AParams: TZvParameters", u"Vyvolává se před validací každé položky. Pomocí tohoto háčku je možné ovlivnit seznam parametrů, které se předávají validaci.", kNoExample},
    {u"AfterRollValidate_Hook", u"AFieldCode: integer; AResult: Boolean; AParams: TZvParameters; AType: TZvValidate", u"Vyvolává se po validaci číselníkové položky.", kNoExample},
    {u"AfterSetFieldValue_PreHook", u"AFieldCode: Integer; AValue: TZvParameter", u"Vyvolává se před změnou každé položky. A to pouze, pokud k této změně nedochází díky načítání objektu z databáze nebo díky vytváření kopie.", kNoExample},
    {u"_AfterSetFieldValue_PreHook", u"AFieldCode: Integer; AValue: TZvParameter", u"Vyvolává se před změnou každé položky. A to vždy.", kNoExample},
    {u"AfterSetFieldValue_Hook", u"AFieldCode: Integer; AValue: TZvParameter; AOriginalValue: TZvParameter", u"Vyvolává se po změně každé položky. A to pouze, pokud k této změně nedochází díky načítání objektu z databáze nebo díky vytváření kopie.", kNoExample},
    {u"_AfterSetFieldValue_Hook", u"AFieldCode: Integer; AValue: TZvParameter; AOriginalValue: TZvParameter", u"Vyvolává se po změně každé položky. A to vždy.", kNoExample},
    {u"AfterGetFieldValue_Hook", u"AFieldCode: Integer; AValue: TZvParameter", u"Vyvolává se při získání obsahu každé položky.", kNoExample},
    {u"_Prefill_PreHook", nullptr, u"", kNoExample},
    {u"_New_PreHook", nullptr, u"", kNoExample},
    {u"_NewWithoutIdentity_PreHook", nullptr, u"", kNoExample},
    {u"_NewWithoutIdentity_PostHook", nullptr, u"", kNoExample},
    {u"_NewWithIdentity_PreHook", u"AOID: TZvOID", u"", kNoExample},
    {u"_NewWithIdentity_PostHook", u"AOID: TZvOID", u"", kNoExample},
    {u"_InternalNew_PreHook", u"var AKind: TZvNewKind; var AOID: TZvOID", u"", kNoExample},
    {u"_InternalNew_PostHook", u"AKind: TZvNewKind; AOID: TZvOID", u"", kNoExample},
    {u"_BeforeSave_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeSave_PostHook", nullptr, u"", kNoExample},
    {u"_BeforeSaveBlock_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeSaveBlock_PostHook", nullptr, u"", kNoExample},
    {u"_SaveChildren_PreHook", nullptr, u"", kNoExample},
    {u"_SaveChildren_PostHook", nullptr, u"", kNoExample},
    {u"_FinalizeSave_PreHook", nullptr, u"Vyvolává se na konci uložení objektu (i v případě výskytu výjimky)", kNoExample},
    {u"_BeforeLoad_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeLoad_PostHook", nullptr, u"", kNoExample},
    {u"_BeforeDataChange_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeDataChange_PostHook", nullptr, u"", kNoExample},
    {u"_AfterDataChange_PreHook", nullptr, u"", kNoExample},
    {u"_AfterDataChange_PostHook", nullptr, u"", kNoExample},
    {u"_LoadChildren_PreHook", nullptr, u"", kNoExample},
    {u"_LoadChildren_PostHook", nullptr, u"", kNoExample},
    {u"_AfterMarkForDelete_Hook", nullptr, u"", kNoExample},
    {u"_BeforeDelete_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeDelete_PostHook", nullptr, u"", kNoExample},
    {u"_DeleteChildren_PreHook", nullptr, u"", kNoExample},
    {u"_DeleteChildren_PostHook", nullptr, u"", kNoExample},
    {u"_BeforeCanDelete_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeCanDelete_PostHook", nullptr, u"", kNoExample},
    {u"_AfterCanDelete_PreHook", u"const AResult: Boolean", u"", kNoExample},
    {u"_AfterCanDelete_PostHook", u"const AResult: Boolean", u"", kNoExample},
    {u"_BeforeValidate_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeValidate_PostHook", nullptr, u"", kNoExample},
    {u"_AfterValidate_PreHook", u"var AResult: Boolean", u"", kNoExample},
    {u"_AfterValidate_PostHook", u"var AResult: Boolean", u"", kNoExample},
    {u"_NeedValidate_PostHook", u"var AResult: Boolean", u"", kNoExample},
    {u"_FieldValidate_PostHook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_BeforeCorrect_PreHook", nullptr, u"", kNoExample},
    {u"_BeforeCorrect_PostHook", nullptr, u"", kNoExample},
    {u"_AfterCorrect_PreHook", nullptr, u"", kNoExample},
    {u"_AfterCorrect_PostHook", nullptr, u"", kNoExample},
    {u"_FieldCorrect_PostHook", u"AFieldCode: integer", u"", kNoExample},
    {u"_NeedSave_PostHook", u"var AResult: Boolean", u"", kNoExample},
    {u"_AllowDateValidate_PostHook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_InitNewIdentity_PreHook", nullptr, u"", kNoExample},
    {u"_InitNewIdentity_PostHook", nullptr, u"", kNoExample},
    {u"_GetUserDataTableName_Hook", u"var ATableName: string", u"", kNoExample},
    {u"_GetHistoryDataTableName_Hook", u"var ATableName: string", u"", kNoExample},
    {u"_GetDefaultDynSourceID_Hook", u"var AID: TZvPackedGuid", u"", kNoExample},
    {u"_AfterConfirmation_Hook", u"var ASuccess: boolean", u"", kNoExample},
    {u"DecisionWhetherToCancelConfirmation_Hook", u"const AConfirmationState: Integer; var Result: Boolean", u"Umožňuje zamezit stornování schválení vyvolané změnou na objektu.", kDecisionExample},
    {u"_CanModifyField_Hook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_CanUpdateField_Hook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_CanShowField_Hook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_CanCreateRevisionForOwnedObject_Hook", u"AObject: TZvCustomBusinessObject; var AResult: Boolean", u"", kNoExample},
    {u"_CanCreateRevisionForOwnedCollection_Hook", u"AFieldCode: Integer; var AResult: Boolean", u"Vyvolává se pro zjištění, zda je možné vytvořit revizi pro kolekci danou kódem položky.", kNoExample},
    {u"_FillRollInitParams_Hook", u"AFieldCode: integer; AParams: TZvParameters", u"Inicializační parametry pro číselník.", kNoExample},
    {u"_GetFieldRollForcedField_Hook", u"AFieldCode: integer; var AResult: Boolean", u"", kNoExample},
    {u"_GetFieldRollInfo_Hook", u"AFieldCode: integer; var ARollClassID: TZvPackedGuid; var ARollMask: integer; var AResult: Boolean", u"", kNoExample},
    {u"_BeforeDwarfSave_Hook", u"ADwarfCode: Integer", u"", kNoExample},
    {u"_AfterDwarfSave_Hook", u"ADwarfCode: Integer", u"", kNoExample},
    {u"_FillDwarfParams_Hook", u"ADwarfCode: Integer; AParams: TZvParameters", u"", kNoExample},
    {u"_DwarfValidate_Hook", u"ADwarfCode: Integer; var AResult: Boolean", u"", kNoExample},
    {u"_GetCreatedCorrectedUserAndDate_Hook", u"var AUser_ID: TZvOID; var ADateTime: TDateTime", kCreatedCorrectedText, kNoExample},
    {u"FieldDependsOn_Hook", u"AFieldCode: integer; AParams: TZvParameters", u"Umožňuje ovlivnit pořadí zpracování položek business objektu při volání API dotazu.", kFieldDependsOnExample},
    {u"GetLinkDescription_Hook", u"var Result: String", u"Umožňuje upravit poznámku zobrazovanou ve vizuálnu na záložce X-vazby.", kLinkDescriptionExample},
    {u"GetLinkDescription2_Hook", u"var Result: String; const ASite: TSiteForm", u"Umožňuje upravit poznámku zobrazovanou ve vizuálnu na záložce X-vazby.", kLinkDescription2Example},
    {u"AddLinks", u"const AGroups, AObjects: TStringList; const ASite: TSiteForm", kAddLinksText, kNoExample},
};

// The head a script writer sees: the object itself, then the hook's own
// parameters after "; ".
UnicodeString iSyntaxe(const char16_t* AParams) {
  // The separator is added only together with parameters, so a null AParams leaves no stray "; "
  // before the bracket. Null gives "(Self: TZvCustomBusinessObject)", and "var AResult: Boolean"
  // gives "(Self: TZvCustomBusinessObject; var AResult: Boolean)". An empty but non-null text
  // would still bring the separator, so a row without parameters must hold null.
  return Format(u"(Self: TZvCustomBusinessObject%s)", {AParams ? UnicodeString(u"; ") + AParams : UnicodeString()});
}

}  // namespace

// Returns a view of the table, not a copy. The array has static storage, so the span and the rows
// reached through it stay valid while the program runs, and the caller has nothing to free. The
// rows are const and come in table order.
std::span<const TZvBusinessObjectHookRow> ZvBusinessObjectHookRows() { return kHookRows; }

// Builds the head of one row through the same iSyntaxe that registration uses, so a head shown
// from a row equals the one registered for it. A row with null Params is fine here; it gives the
// head with Self alone.
UnicodeString ZvBusinessObjectHookHead(const TZvBusinessObjectHookRow& ARow) { return iSyntaxe(ARow.Params); }

// Passes the whole table to the given registry and reads nothing from the object itself.
// AScriptHooks is used without a null check, so the caller must supply one. No check for repeated
// names is made here: calling this twice on one registry sends each row to it twice.
void TZvCustomBusinessObject::RegisterScriptHooks(TZvScriptHooks* AScriptHooks) {
  // The loop keeps the table's order. Params is the only column that is transformed: the registry
  // gets the finished head with Self in it, while name, help text and example go through as they
  // stand in the row. A row added to the table is registered with no further change here.
  for (const TZvBusinessObjectHookRow& r : kHookRows)
    AScriptHooks->RegisterHook(r.Name, iSyntaxe(r.Params), r.Description, r.Example);
}

// Tells only whether a script for this hook is present; the hook is not run and no decision is
// taken. The literal has to match the name in kHookRows exactly, since that is the name under
// which script writers are offered the hook.
bool TZvCustomBusinessObject::HasScript_DecisionWhetherToCancelConfirmation() {
  // The engine itself, not the class's cache: callers ask before a change.
  return HasScript(u"DecisionWhetherToCancelConfirmation_Hook");
}

// Decides by the run-time class name, not by the type hierarchy. An object whose ClassName is
// exactly TZvCustomBusinessObject gives false, and one with another name gives true. The literal
// must follow a renaming of the class, or the base class itself would start to count as a
// descendant.
bool TZvCustomBusinessObject::IsDescendantClass() { return ClassName() != u"TZvCustomBusinessObject"; }
