#include "uHBDSettings.h"

#include "uHBDConsts.h"

namespace {
using namespace HBDKey;

// The domestic and foreign extensions depend on the driver's country.
const char16_t* DomesticExt() { return CFxHBDriverCommon::HBDCountry() == hcSlovak ? u"SKI" : u"CFD"; }
const char16_t* ForeignExt() { return CFxHBDriverCommon::HBDCountry() == hcSlovak ? u"SKA" : u"CFA"; }

const TZvHBDKeyInfo kKeys[] = {
    {SupportEncoding, hktBoolean, hkkSetting, nullptr, nullptr, nullptr},
    {ImportEncoding, hktInteger, hkkSetting, u"0", u"0", nullptr},
    {ExportEncoding, hktInteger, hkkSetting, u"0", nullptr, nullptr},
    {SupportDefaultImportFileName, hktBoolean, hkkSetting, nullptr, nullptr, nullptr},
    {DefaultImportFileName, hktString, hkkSetting, u"", nullptr, nullptr},
    {SupportExportSignature, hktBoolean, hkkSetting, nullptr, u"N", nullptr},
    {StatementFileAfterProcess, hktInteger, hkkSetting, u"0", u"0", nullptr},
    {StatementFileMoveToDirectory, hktString, hkkSetting, u"", u"", nullptr},
    {ExportPath, hktString, hkkSetting, u"", u"", nullptr},
    {ImportPath, hktString, hkkSetting, u"", u"", nullptr},
    {RunAfterExport, hktString, hkkSetting, u"", u"", nullptr},
    {RunBeforeImport, hktString, hkkSetting, u"", u"", nullptr},
    {TrimZeros, hktBoolean, hkkSetting, u"A", u"N", nullptr},
    {ShortAccountName, hktString, hkkSetting, u"", u"", nullptr},
    {ExportFileExt, hktString, hkkSetting, nullptr, nullptr, nullptr},        // filled below
    {ForeignExportFileExt, hktString, hkkSetting, nullptr, nullptr, nullptr}, // filled below
    {ImportFileExt, hktString, hkkSetting, u"STA", u"", nullptr},
    {CreateForeignOrder, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {Bank, hktInteger, hkkSetting, u"0", u"0", nullptr},
    {Version, hktInteger, hkkSetting, u"0", u"0", nullptr},
    {ForeignAccountPrefix, hktString, hkkSetting, u"", u"", nullptr},
    {UseBookDate, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {RecogniseOwnBankAccount, hktBoolean, hkkSetting, u"A", u"A", CheckOwnBankAcc},
    {StructuredBankStatement, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {EnterBeneficiaryAccount, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {NumberDelimiter, hktString, hkkSetting, u",", u",", nullptr},
    {UniCreditBusinessNet, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {MT940SEPA, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    // Not shown by the dialog: saved with the value of the plain key; a
    // reader falls back to it.
    {SEPAExportPath, hktString, hkkSetting, nullptr, nullptr, ExportPath},
    {SEPAImportPath, hktString, hkkSetting, nullptr, nullptr, ImportPath},
    {SEPAExportFileExt, hktString, hkkSetting, u"XML", nullptr, OutExtesion},
    {SEPAImportFileExt, hktString, hkkSetting, u"XML", nullptr, InExtesion},
    {SEPAOrderMode, hktInteger, hkkSetting, u"0", nullptr, nullptr},
    {SEPAStatementMode, hktInteger, hkkSetting, u"0", u"0", nullptr},
    {SEPAOrderEncoding, hktInteger, hkkSetting, u"1", nullptr, nullptr},
    {StatementZipExt, hktString, hkkSetting, u"ZIP", u"ZIP", nullptr},
    {StatementZipped, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {RemoveDiacritics, hktBoolean, hkkSetting, u"A", u"A", nullptr},
    {SubstCountryCodes, hktBoolean, hkkSetting, u"N", u"N", nullptr},
    {ConnectCustomerID, hktString, hkkSetting, u"", u"", nullptr},
    {SEPAOrderFormat, hktInteger, hkkSetting, u"1", nullptr, nullptr},

    {UsedBank, hktInteger, hkkInternal, nullptr, u"0", nullptr},
    {OutExtesion, hktString, hkkInternal, nullptr, u"", nullptr},
    {InExtesion, hktString, hkkInternal, nullptr, u"xml", nullptr},
    {CheckOwnBankAcc, hktBoolean, hkkInternal, nullptr, u"A", nullptr},
    {BankIID, hktString, hkkInternal, nullptr, u"000", nullptr},
    {SEPACheckEncoding, hktBoolean, hkkInternal, nullptr, nullptr, nullptr},
    {SEPAStatementEncoding, hktInteger, hkkInternal, nullptr, u"1", nullptr},

    {ErrorMessage_NV, hktString, hkkResult, nullptr, u"", nullptr},
    {Result_State, hktString, hkkResult, nullptr, u"", nullptr},
    {SupportNonVisualExecution, hktInteger, hkkResult, nullptr, nullptr, nullptr},
    {StatementFileName, hktString, hkkResult, nullptr, u"", nullptr},
    {ZippedFileName, hktString, hkkResult, nullptr, u"", nullptr},

    {RunVisual, hktString, hkkExtra, nullptr, u"", nullptr},
    {ImportFile, hktString, hkkExtra, nullptr, u"", nullptr},
    {ImportPath, hktString, hkkExtra, nullptr, u"", nullptr},
    {ExportPath, hktString, hkkExtra, nullptr, u"", nullptr},
    {ExportFile, hktString, hkkExtra, nullptr, u"", nullptr},
    {FileOrderSEPA, hktString, hkkExtra, nullptr, u"0", nullptr},
    {BeneficiaryAccount, hktString, hkkExtra, nullptr, u"", nullptr},
    {OwnBankAccount, hktString, hkkExtra, nullptr, u"", nullptr},
};
constexpr int kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);

TZvHBDKeyInfo* Table() {
  // The two country-dependent extensions are filled on first use.
  static TZvHBDKeyInfo* table = [] {
    static TZvHBDKeyInfo copy[kKeyCount];
    for (int i = 0; i < kKeyCount; ++i) {
      copy[i] = kKeys[i];
      if (copy[i].Name == ExportFileExt) copy[i].DialogDefault = copy[i].ReaderDefault = DomesticExt();
      if (copy[i].Name == ForeignExportFileExt) copy[i].DialogDefault = copy[i].ReaderDefault = ForeignExt();
    }
    return copy;
  }();
  return table;
}
}  // namespace

int CFxHBDSettingKeys::Count() { return kKeyCount; }

const TZvHBDKeyInfo& CFxHBDSettingKeys::Item(int AIndex) {
  ZRL_ASSERT(AIndex >= 0 && AIndex < kKeyCount);
  return Table()[AIndex];
}

const TZvHBDKeyInfo* CFxHBDSettingKeys::Find(const UnicodeString& AName) {
  for (int i = 0; i < kKeyCount; ++i)
    if (SameText(Table()[i].Name, AName)) return &Table()[i];
  return nullptr;
}
