/*
 * Keeps the catalogue of the driver's setting keys and answers look-ups in it by position and by
 * name. The rows stand in a constant table; the first look-up copies them into a second one and
 * fills in the two file extensions that depend on the driver's country. Item and Find read that
 * filled copy, while Count needs only the number of rows and leaves the copy unbuilt. The country
 * therefore has to be settled before the first Item or Find, because the copy is filled once and
 * kept. Nothing here reads or changes a parameter list: the rows only describe keys.
 */
#include "uHBDSettings.h"

#include "uHBDConsts.h"

namespace {
using namespace HBDKey;

// The domestic and foreign extensions depend on the driver's country.
const char16_t* DomesticExt() { return CFxHBDriverCommon::HBDCountry() == hcSlovak ? u"SKI" : u"CFD"; }
// Any country value other than hcSlovak gives CFA, not just one particular country. The country is
// asked for on each call, but Table calls this only while it fills its copy, so a later change of
// country does not reach the rows already handed out.
const char16_t* ForeignExt() { return CFxHBDriverCommon::HBDCountry() == hcSlovak ? u"SKA" : u"CFA"; }

// The two values after the kind are the dialog's default and the reader's default, and they may
// differ: TrimZeros has A for the dialog but N for a reader that finds the key missing. A nullptr
// there means that no default is given, which is not the same as the empty text u"". The name
// after them is the key to fall back to, as CheckOwnBankAcc for RecogniseOwnBankAccount.
// ImportPath and ExportPath each stand twice, as hkkSetting and as hkkExtra; the order of the rows
// matters for them, since Find stops at the first match.
const TZvHBDKeyInfo kKeys[] = {
    {SupportEncoding, hktBoolean, hkkSetting, nullptr, nullptr, nullptr,
     u"the driver offers a choice of file encodings (written by the dialog; MultiCash: A)", nullptr},
    {ImportEncoding, hktInteger, hkkSetting, u"0", u"0", nullptr,
     u"encoding of MT940 statement files (0 Windows-1250, 1 UTF-8, 2 ISO-8859-2, 3 CP852, 4 CP895, 5 UTF-16); read "
     u"only with SupportEncoding A, else Windows-1250",
     nullptr,
     u"a camt.053 file is read in the set its XML declaration names (UTF-8 without one)"},
    {ExportEncoding, hktInteger, hkkSetting, u"0", nullptr, nullptr,
     u"encoding of MultiCash order files, and of SEPA files when SEPAOrderEncoding is missing (values as "
     u"ImportEncoding); read only with SupportEncoding A",
     nullptr},
    {SupportDefaultImportFileName, hktBoolean, hkkSetting, nullptr, nullptr, nullptr,
     u"a fixed statement file name may be used (written by the dialog; MultiCash: A)", nullptr},
    {DefaultImportFileName, hktString, hkkSetting, u"", nullptr, nullptr,
     u"the statement file taken first from the import folder; read only with SupportDefaultImportFileName A",
     nullptr},
    {SupportExportSignature, hktBoolean, hkkSetting, nullptr, u"N", nullptr,
     u"order files are signed (written by the dialog; MultiCash: N)", nullptr},
    {StatementFileAfterProcess, hktInteger, hkkSetting, u"0", u"0", nullptr,
     u"what is to happen to a processed statement file: 0 keep, 1 move to StatementFileMoveToDirectory, 2 delete; no flow of the module acts on it", nullptr},
    {StatementFileMoveToDirectory, hktString, hkkSetting, u"", u"", nullptr,
     u"target folder of StatementFileAfterProcess 1", nullptr},
    {ExportPath, hktString, hkkSetting, u"", u"", nullptr,
     u"folder for order files", nullptr},
    {ImportPath, hktString, hkkSetting, u"", u"", nullptr,
     u"folder of statement files", nullptr},
    {RunAfterExport, hktString, hkkSetting, u"", u"", nullptr,
     u"command run after each written order file; %1 folder and file, %2 folder, %3 file, %4 file without extension, %5 extension", nullptr},
    {RunBeforeImport, hktString, hkkSetting, u"", u"", nullptr,
     u"command run before a statement import", nullptr},
    {TrimZeros, hktBoolean, hkkSetting, u"A", u"N", nullptr,
     u"leading zeros are cut from variable symbols of statement rows", nullptr},
    {ShortAccountName, hktString, hkkSetting, u"", u"", nullptr,
     u"short designation of the own account in MultiCash files", nullptr},
    {ExportFileExt, hktString, hkkSetting, nullptr, nullptr, nullptr,
     u"extension of domestic order files (SKI for the Slovak driver, else CFD)", nullptr},        // filled below
    {ForeignExportFileExt, hktString, hkkSetting, nullptr, nullptr, nullptr,
     u"extension of foreign order files (SKA for the Slovak driver, else CFA)", nullptr}, // filled below
    {ImportFileExt, hktString, hkkSetting, u"STA", u"", nullptr,
     u"extension of statement files", nullptr},
    {CreateForeignOrder, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"domestic payments in a foreign currency go into the foreign order file", nullptr},
    {Bank, hktInteger, hkkSetting, u"0", u"0", nullptr,
     u"the bank whose client software reads the order files and writes the statements (see the banks table)", nullptr},
    {Version, hktInteger, hkkSetting, u"0", u"0", nullptr,
     u"MultiCash format version: 1 2.01, 2 3.01, 3 W1SE, 4 3.20", nullptr,
     u"read only where a send writes a BIC field, that is a foreign row into the MultiCash foreign file (.SKA). Such "
     u"a send refuses a missing, 0, unknown or, for a bank with versions (banks table), not offered version, naming "
     u"the bank's versions; a bank without versions takes any of the four. A receive never reads it, and a "
     u"domestic-only or SEPA-only send works without it"},
    {ForeignAccountPrefix, hktString, hkkSetting, u"", u"", nullptr,
     u"account prefix for foreign payments", u"\u010CSOB CZ, \u010CSOB SK"},
    {UseBookDate, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"statement rows take the booking date instead of the value date", nullptr},
    {RecogniseOwnBankAccount, hktBoolean, hkkSetting, u"A", u"A", CheckOwnBankAcc,
     u"recognise the own account number in statement rows", nullptr},
    {StructuredBankStatement, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"structured statement format", u"UniCredit CZ, UniCredit SK"},
    {EnterBeneficiaryAccount, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"ask once per send for a common description of the beneficiary account (BeneficiaryAccount in non-visual mode)", nullptr},
    {NumberDelimiter, hktString, hkkSetting, u",", u",", nullptr,
     u"decimal separator in statement amounts", nullptr},
    {UniCreditBusinessNet, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"BusinessNet file variant", u"UniCredit CZ, UniCredit SK"},
    {MT940SEPA, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"MT940-SEPA statement layout", u"Tatra banka SK"},
    // Not shown by the dialog: saved with the value of the plain key; a
    // reader falls back to it.
    {SEPAExportPath, hktString, hkkSetting, nullptr, nullptr, ExportPath,
     u"folder for SEPA order files (the dialog saves ExportPath here)", nullptr},
    {SEPAImportPath, hktString, hkkSetting, nullptr, nullptr, ImportPath,
     u"folder of camt.053 statements (the dialog saves ImportPath here)", nullptr},
    {SEPAExportFileExt, hktString, hkkSetting, u"XML", nullptr, OutExtesion,
     u"extension of SEPA order files; missing with OutExtesion too, the file has none (\"YYMMDDNNN\"): a host sets "
     u"it, XML as the dialog does",
     nullptr},
    {SEPAImportFileExt, hktString, hkkSetting, u"XML", nullptr, InExtesion,
     u"extension of camt.053 statements", nullptr},
    {SEPAOrderMode, hktInteger, hkkSetting, u"0", nullptr, nullptr,
     u"which payments go into SEPA files: 0 none, 1 SEPA only, 2 SEPA for EU, 3 SEPA for all foreign; with 0 a row "
     u"of an explicit PaymentType marked SEPAPayment A refuses the send, an automatic one goes to the foreign file "
     u"(see \"Files and encodings\"); another value refuses the send",
     nullptr},
    {SEPAStatementMode, hktInteger, hkkSetting, u"0", u"0", nullptr,
     u"which statement formats are read: 0 MT940, 1 camt.053, 2 both; another value refuses the receive", nullptr,
     u"with 2 the MT940 rows come first, then the camt.053 rows; ImportFile and SEPAImportFile name the two files"},
    {SEPAOrderEncoding, hktInteger, hkkSetting, u"1", nullptr, nullptr,
     u"encoding of SEPA order files (values as ImportEncoding)", nullptr},
    {StatementZipExt, hktString, hkkSetting, u"ZIP", u"ZIP", nullptr,
     u"extension of statement archives (C53 for Tatra banka SK)", nullptr},
    {StatementZipped, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"statements come inside a ZIP archive", nullptr},
    {RemoveDiacritics, hktBoolean, hkkSetting, u"A", u"A", nullptr,
     u"diacritics are removed from texts of SEPA files", nullptr},
    {SubstCountryCodes, hktBoolean, hkkSetting, u"N", u"N", nullptr,
     u"an empty creditor country code becomes the local country code in SEPA files", nullptr},
    {ConnectCustomerID, hktString, hkkSetting, u"", u"", nullptr,
     u"customer identifier at the bank's connection service, written as the initiating party's identifier", u"HSBC CZ"},
    {SEPAOrderFormat, hktInteger, hkkSetting, u"1", nullptr, nullptr,
     u"pain.001 version written: 0 pain.001.001.02, 1 pain.001.001.03, 2 pain.001.001.09; another value refuses a "
     u"send that writes a SEPA file",
     nullptr},

    {UsedBank, hktInteger, hkkInternal, nullptr, u"0", nullptr,
     u"older name of Bank; the SEPA writers and the camt.053 reader fall back to it", nullptr},
    {OutExtesion, hktString, hkkInternal, nullptr, u"", nullptr,
     u"older name of SEPAExportFileExt", nullptr},
    {InExtesion, hktString, hkkInternal, nullptr, u"xml", nullptr,
     u"older name of SEPAImportFileExt", nullptr},
    {CheckOwnBankAcc, hktBoolean, hkkInternal, nullptr, u"A", nullptr,
     u"older name of RecogniseOwnBankAccount (camt.053 reader)", nullptr},
    {BankIID, hktString, hkkInternal, nullptr, u"000", nullptr,
     u"the own bank's clearing number (Swiss SEPA writer)", u"Swiss banks"},
    {SEPACheckEncoding, hktBoolean, hkkInternal, nullptr, nullptr, nullptr,
     u"set by the SEPA file writer before it converts the file content", nullptr},
    {SEPAStatementEncoding, hktInteger, hkkInternal, nullptr, u"1", nullptr,
     u"created with 1 when missing; not read (a camt.053 file says its own encoding)", nullptr},

    {ErrorMessage_NV, hktString, hkkResult, nullptr, u"", nullptr,
     u"messages of the call, lines separated by CR LF; cleared at the start of a send and of a receive", nullptr},
    {Result_State, hktString, hkkResult, nullptr, u"", nullptr,
     u"\"N\" after a failure; nothing else is ever written, and the module never removes it: the host removes it "
     u"(and ErrorMessage_NV) before it stores the blob or makes the next call",
     nullptr},
    {SupportNonVisualExecution, hktInteger, hkkResult, nullptr, nullptr, nullptr,
     u"11, set whenever the host hands over a non-empty settings blob", nullptr},
    {StatementFileName, hktString, hkkResult, nullptr, u"", nullptr,
     u"the statement file used by the last receive; with SEPAStatementMode 2 the camt.053 file, read last",
     nullptr},
    {ZippedFileName, hktString, hkkResult, nullptr, u"", nullptr,
     u"the archive used by the last receive", nullptr},

    {RunVisual, hktString, hkkExtra, nullptr, u"", nullptr,
     u"\"A\" (exactly) turns on visible mode: messages go to message boxes, dialogs may be shown; anything else is non-visual", nullptr},
    {ImportFile, hktString, hkkExtra, nullptr, u"", nullptr,
     u"the statement file to read in non-visual mode; its folder also serves as import folder", nullptr},
    {SEPAImportFile, hktString, hkkExtra, nullptr, u"", nullptr,
     u"the camt.053 file when SEPAStatementMode is 2 (ImportFile names the MT940 one)", nullptr,
     u"blank: ImportFile's name with the camt extension, in SEPAImportPath or ImportFile's folder; a name without its folder is one of that folder too"},
    {ImportPath, hktString, hkkExtra, nullptr, u"", nullptr,
     u"import folder that takes precedence over the setting ImportPath", nullptr},
    {ExportPath, hktString, hkkExtra, nullptr, u"", nullptr,
     u"export folder that takes precedence over the setting ExportPath", nullptr},
    {ExportFile, hktString, hkkExtra, nullptr, u"", nullptr,
     u"an order file name whose folder serves as export folder when ExportPath is blank", nullptr},
    {FileOrderSEPA, hktString, hkkExtra, nullptr, u"", nullptr,
     u"the SEPA file's sequence number within the day in non-visual mode, 0 to 999; blank: the day's first free "
     u"number; a number whose file exists, or one outside 0 to 999, refuses the send",
     nullptr},
    {BeneficiaryAccount, hktString, hkkExtra, nullptr, u"", nullptr,
     u"the common beneficiary-account description in non-visual mode", nullptr},
    {OwnBankAccount, hktString, hkkExtra, nullptr, u"", nullptr,
     u"the own account the host reads a statement for", nullptr},
};
// Taken from the array itself, so a row added to or removed from kKeys changes the size of the
// copy, the loops and the range Item accepts together, with no number to keep in step by hand.
constexpr int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

// Gives the filled copy of kKeys. The initialiser of a function's static variable runs once, and a
// second thread arriving meanwhile waits for it to end, so no caller sees a row whose extension is
// still null. Filling at the first call instead of at program start lets the country be chosen
// first.
TZvHBDKeyInfo* Table() {
  // The two country-dependent extensions are filled on first use.
  static TZvHBDKeyInfo* table = [] {
    // Static, because its address leaves the lambda and the callers of Item and Find hold
    // references and pointers into it; a plain local array would be gone on return. It is a
    // separate array because kKeys is constant and cannot take the extensions.
    static TZvHBDKeyInfo copy[kKeyCount];
    // Keeps the positions of kKeys, so an index means the same row in both tables.
    for (int i = 0; i < kKeyCount; ++i) {
      // The whole row is copied before the extensions are set; in the other order the nulls of
      // kKeys would overwrite them.
      copy[i] = kKeys[i];
      // The row is recognised by its key and not by its position, so rows may be moved or inserted
      // freely. Both defaults get the same value: with hcSlovak the dialog and a reader both take
      // SKI, otherwise both take CFD. ImportFileExt, by contrast, keeps two different defaults,
      // STA and an empty text.
      if (copy[i].Name == ExportFileExt) copy[i].DialogDefault = copy[i].ReaderDefault = DomesticExt();
      // The same for foreign orders: SKA with hcSlovak, otherwise CFA, in both defaults.
      if (copy[i].Name == ForeignExportFileExt) copy[i].DialogDefault = copy[i].ReaderDefault = ForeignExt();
    }
    // The array turns into a pointer to its first row, so its length is lost here and callers have
    // to use kKeyCount as the bound.
    return copy;
  }();
  // Later calls come straight here and return the same address, so calling Table() inside a loop
  // does not copy the rows again.
  return table;
}
}  // namespace

// Counts rows, not distinct names: ImportPath and ExportPath count twice. It does not touch
// Table(), so asking for the count does not yet fix the country's extensions.
int CFxHBDSettingKeys::Count() { return kKeyCount; }

// Walking from 0 to Count() - 1 gives the rows in the order of kKeys, and it is the way to reach
// the hkkExtra rows of ImportPath and ExportPath, which Find does not return. The reference points
// into the shared table and must not be freed.
const TZvHBDKeyInfo& CFxHBDSettingKeys::Item(int AIndex) {
  // Count() itself is already out of range, as is -1. The check stands before the table is used,
  // as the pointer arithmetic below has no bound of its own.
  ZRL_ASSERT(AIndex >= 0 && AIndex < kKeyCount);
  // The row comes from the filled copy; one taken from kKeys would show null defaults for
  // ExportFileExt and ForeignExportFileExt.
  return Table()[AIndex];
}

// Compares without regard to case, so "trimzeros" finds TrimZeros. For a name listed twice the
// earlier row wins: "ImportPath" gives the hkkSetting row, never the hkkExtra one. The pointer
// leads into the shared table, stays valid between calls and is not the caller's to delete.
const TZvHBDKeyInfo* CFxHBDSettingKeys::Find(const UnicodeString& AName) {
  // A plain search from the first row; the table is grouped by purpose and not sorted by name, so
  // a binary search would not work on it.
  for (int i = 0; i < kKeyCount; ++i)
    if (SameText(Table()[i].Name, AName)) return &Table()[i];
  // A name that no row carries is an ordinary answer and not an error, unlike a bad index in Item,
  // so the caller has to test for null before reading the row.
  return nullptr;
}
