// Every key of the driver's settings, its result parameters and the host's
// run-time properties: type, defaults and the older name a reader falls
// back to. Code reads keys through these names, never through literals.
#pragma once

#include "SysUtils.h"

enum TZvHBDKeyType : uint8_t { hktString, hktInteger, hktBoolean };
enum TZvHBDKeyKind : uint8_t {
  hkkSetting,  // written by the settings dialog
  hkkInternal, // read, never written by the dialog (older or internal keys)
  hkkResult,   // written into the settings during a call
  hkkExtra,    // run-time property set by the host through SetExtraProperty
};

struct TZvHBDKeyInfo {
  const char16_t* Name;
  TZvHBDKeyType Type;
  TZvHBDKeyKind Kind;
  // What the dialog shows for a missing key; null where the dialog writes
  // no default of its own.
  const char16_t* DialogDefault;
  // What reading code assumes for a missing key; null where a missing key
  // has to be told apart from any value. Booleans as "A"/"N".
  const char16_t* ReaderDefault;
  // The older key a reader falls back to when this one is missing.
  const char16_t* OldName;
  // What the key means, as the integration guide's table says it.
  const char16_t* Meaning;
  // The banks the key is for; null where it serves every bank.
  const char16_t* Banks;
  // What more the guide says of the key, in a list below its table, so
  // that the table's cell stays short; null for nothing more.
  const char16_t* More = nullptr;
};

namespace HBDKey {
inline constexpr const char16_t* SupportEncoding = u"SupportEncoding";
inline constexpr const char16_t* ImportEncoding = u"ImportEncoding";
inline constexpr const char16_t* ExportEncoding = u"ExportEncoding";
inline constexpr const char16_t* SupportDefaultImportFileName = u"SupportDefaultImportFileName";
inline constexpr const char16_t* DefaultImportFileName = u"DefaultImportFileName";
inline constexpr const char16_t* SupportExportSignature = u"SupportExportSignature";
inline constexpr const char16_t* StatementFileAfterProcess = u"StatementFileAfterProcess";
inline constexpr const char16_t* StatementFileMoveToDirectory = u"StatementFileMoveToDirectory";
inline constexpr const char16_t* ExportPath = u"ExportPath";
inline constexpr const char16_t* ImportPath = u"ImportPath";
inline constexpr const char16_t* RunAfterExport = u"RunAfterExport";
inline constexpr const char16_t* RunBeforeImport = u"RunBeforeImport";
inline constexpr const char16_t* TrimZeros = u"TrimZeros";
inline constexpr const char16_t* ShortAccountName = u"ShortAccountName";
inline constexpr const char16_t* ExportFileExt = u"ExportFileExt";
inline constexpr const char16_t* ForeignExportFileExt = u"ForeignExportFileExt";
inline constexpr const char16_t* ImportFileExt = u"ImportFileExt";
inline constexpr const char16_t* CreateForeignOrder = u"CreateForeignOrder";
inline constexpr const char16_t* Bank = u"Bank";
inline constexpr const char16_t* Version = u"Version";
inline constexpr const char16_t* ForeignAccountPrefix = u"ForeignAccountPrefix";
inline constexpr const char16_t* UseBookDate = u"UseBookDate";
inline constexpr const char16_t* RecogniseOwnBankAccount = u"RecogniseOwnBankAccount";
inline constexpr const char16_t* StructuredBankStatement = u"StructuredBankStatement";
inline constexpr const char16_t* EnterBeneficiaryAccount = u"EnterBeneficiaryAccount";
inline constexpr const char16_t* NumberDelimiter = u"NumberDelimiter";
inline constexpr const char16_t* UniCreditBusinessNet = u"UniCreditBusinessNet";
inline constexpr const char16_t* MT940SEPA = u"MT940SEPA";
inline constexpr const char16_t* SEPAExportPath = u"SEPAExportPath";
inline constexpr const char16_t* SEPAImportPath = u"SEPAImportPath";
inline constexpr const char16_t* SEPAExportFileExt = u"SEPAExportFileExt";
inline constexpr const char16_t* SEPAImportFileExt = u"SEPAImportFileExt";
inline constexpr const char16_t* SEPAOrderMode = u"SEPAOrderMode";
inline constexpr const char16_t* SEPAStatementMode = u"SEPAStatementMode";
inline constexpr const char16_t* SEPAOrderEncoding = u"SEPAOrderEncoding";
inline constexpr const char16_t* StatementZipExt = u"ZvHBDStatementZipExt";
inline constexpr const char16_t* StatementZipped = u"ZvHBDStatementZipped";
inline constexpr const char16_t* RemoveDiacritics = u"ZvHBDRemoveDiacritics";
inline constexpr const char16_t* SubstCountryCodes = u"ZvHBDSubstCountryCodes";
inline constexpr const char16_t* ConnectCustomerID = u"ZvHBDConnectCustomerID";
inline constexpr const char16_t* SEPAOrderFormat = u"ZvHBDSEPAOrderFormat";
// Older and internal keys.
inline constexpr const char16_t* UsedBank = u"UsedBank";
inline constexpr const char16_t* OutExtesion = u"OutExtesion";
inline constexpr const char16_t* InExtesion = u"InExtesion";
inline constexpr const char16_t* CheckOwnBankAcc = u"CheckOwnBankAcc";
inline constexpr const char16_t* BankIID = u"BankIID";
inline constexpr const char16_t* SEPACheckEncoding = u"SEPACheckEncoding";
inline constexpr const char16_t* SEPAStatementEncoding = u"SEPAStatementEncoding";
// Prefix of the per-row unstructured remittance texts ("Ustrd3").
inline constexpr const char16_t* UstrdPrefix = u"Ustrd";
// The same of the order's row by its index, for rows that share a position.
inline constexpr const char16_t* UstrdRowPrefix = u"UstrdRow";
// Result parameters.
inline constexpr const char16_t* ErrorMessage_NV = u"ErrorMessage_NV";
inline constexpr const char16_t* Result_State = u"Result_State";
inline constexpr const char16_t* SupportNonVisualExecution = u"SupportNonVisualExecution";
inline constexpr const char16_t* StatementFileName = u"StatementFileName";
inline constexpr const char16_t* ZippedFileName = u"ZippedFileName";
// Run-time properties.
inline constexpr const char16_t* RunVisual = u"RunVisual";
inline constexpr const char16_t* ImportFile = u"ImportFile";
// The camt.053 file of SEPAStatementMode 2, beside ImportFile's MT940 one.
inline constexpr const char16_t* SEPAImportFile = u"SEPAImportFile";
inline constexpr const char16_t* ExportFile = u"ExportFile";
inline constexpr const char16_t* FileOrderSEPA = u"FileOrderSEPA";
inline constexpr const char16_t* BeneficiaryAccount = u"BeneficiaryAccount";
// Own account the host reads a statement for.
inline constexpr const char16_t* OwnBankAccount = u"OwnBankAccount";
}  // namespace HBDKey

// Value of Result_State after a failure; "A" of RunVisual turns on the
// visible mode.
inline constexpr const char16_t* HBDResultFailed = u"N";
inline constexpr const char16_t* HBDRunVisualYes = u"A";
// Integer that SupportNonVisualExecution gets with every non-empty blob.
constexpr int HBDNonVisualExecutionLevel = 11;

class CFxHBDSettingKeys {
 public:
  CFxHBDSettingKeys() = delete;
  static int Count();
  static const TZvHBDKeyInfo& Item(int AIndex);
  // The entry of that name (case-insensitive); null for an unknown name.
  // Row keys "Ustrd<n>" have no entry of their own.
  static const TZvHBDKeyInfo* Find(const UnicodeString& AName);
};
