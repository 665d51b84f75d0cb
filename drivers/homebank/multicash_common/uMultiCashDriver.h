// The MultiCash driver: the module's one driver object. It writes local
// rows of a payment order into the domestic order file, foreign rows into
// the foreign order file (MT100 messages) and hands SEPA rows to the SEPA
// services; statements go to the MT940 parser of the configured bank and,
// by SEPAStatementMode, to the camt.053 reader.
#pragma once

#include <functional>

#include "iHBD.h"
#include "uHBDDriver.h"
#include "uMultiCashConsts.h"

class TZvHBDPaymentOrderRow;

// The readers of the statement dispatch live in their own units and plug
// in here, so the driver does not depend on every bank's parser.
// The MT940 reader gives each row its own account in the form AOwnAccount
// makes of the statement's.
using TZvOwnAccountForm = std::function<UnicodeString(const UnicodeString& AAccount)>;
using TZvMT940ParseFunc = std::function<void(TZvHBDBank ABank, const TZvStatementText& AContent,
                                             TZvHBDBankStatement& AStatement, TZvParameters& ASettings,
                                             TZvParameters& AExtra, bool ATrimZeros,
                                             const TZvOwnAccountForm& AOwnAccount)>;
// The camt.053 reader answers false when the read failed (it reports why).
using TZvCamtReceiveFunc =
    std::function<bool(TZvHBDBankStatement& AStatement, TZvParameters& ASettings, TZvParameters& AExtra)>;
// The SEPA output: writes one pain.001 file for the SEPA rows of the order
// document; answers success and the text to report.
using TZvSEPASendFunc = std::function<bool(TZvHBDPaymentOrder& AOrder, TZvParameters& ASettings,
                                           TZvParameters& AExtra, int32_t ASequence, UnicodeString& AResult)>;
// The full name the SEPA output gives its file for the day's sequence
// number, so that every file of an order is named before any is written.
using TZvSEPAFileNameFunc =
    std::function<UnicodeString(TZvParameters& ASettings, TZvParameters& AExtra, int32_t ASequence)>;

class TZvMultiCashDriver : public TZvHBDDriver {
 public:
  UnicodeString GetDriverName() override { return u"MultiCash"; }
  TGUID GetDriverID() override;
  int32_t GetBankInfo() override;
  // The MultiCash settings dialog, freed with the answer.
  std::unique_ptr<TZvHBDPropertiesDialogSeam> CreatePropertiesDialogForm() override;

  static void SetMT940Parser(TZvMT940ParseFunc AFunc);
  static void SetCamtReader(TZvCamtReceiveFunc AFunc);
  static void SetSEPAWriter(TZvSEPASendFunc AFunc);
  static void SetSEPAFileNamer(TZvSEPAFileNameFunc AFunc);
  // The driver whose SEPA output runs right now on this thread (null
  // outside it): the writer saves and reports through it.
  static TZvMultiCashDriver* SEPAExportingDriver();

  // --- field formatting shared by both order files
  // Diacritics removed, upper case, at most ALength characters; padded to
  // ALength with APadChar when APad is set (on the left with APadLeft).
  static UnicodeString FormatField(const UnicodeString& AText, int ALength, bool APad = false, Char APadChar = u' ',
                                   bool APadLeft = false);
  static UnicodeString FormatAddressLines(const UnicodeString& AStreet, const UnicodeString& ACity,
                                          const UnicodeString& ACountry, const UnicodeString& AIndent);
  UnicodeString FormatBankAddressLines(const UnicodeString& AStreet, const UnicodeString& ACity);
  static UnicodeString FormatContinuationLines(const UnicodeString& AText, int ACount, const UnicodeString& AIndent);
  UnicodeString FormatPayeeName(const UnicodeString& AText, int ALength);
  UnicodeString GetUserFieldOverride(TZvHBDPaymentOrderRow& ARow, int AFieldID, const UnicodeString& ADefault,
                                     bool& AFound);
  static UnicodeString GetAccountPrefix(const UnicodeString& AAccount);
  static UnicodeString GetSpecSymbolField(TZvHBDPaymentOrderRow& ARow);
  UnicodeString GetBankLineText();
  UnicodeString GetBankLine();
  static UnicodeString ChooseIBAN(const UnicodeString& AAccount, const UnicodeString& AIBAN);
  static UnicodeString EscapePercent(const UnicodeString& AText);
  // The first free order file name of the day; ATaken is a name another
  // file of the same order has already been given.
  UnicodeString MakeOrderFileName(bool AForeign, const UnicodeString& ATaken = UnicodeString());
  // Own account of a statement row in the bank's national form.
  UnicodeString NormalizeOwnAccount(const UnicodeString& AAccount);

  TZvHBDBank Bank();

 protected:
  bool IsLocalPayment(TZvHBDPaymentOrderRow& ARow) override;
  void ParseBankStatement(StringView AContent, TZvHBDBankStatement& AStatement) override;
  void ParseStatementText(const TZvStatementText& AContent, TZvHBDBankStatement& AStatement) override;
  void ExportPaymentOrder(TZvHBDPaymentOrder& AOrder) override;
  bool WritesFromOrderDocumentRows() override;
  void FillSupportedUserFields(TZRLStringList& AFields) override;

 private:
  UnicodeString DomesticBlock(TZvHBDPaymentOrder& AOrder, TZvHBDPaymentOrderRow& ARow, int ANumber);
  UnicodeString ForeignMessage(TZvHBDPaymentOrder& AOrder, TZvHBDPaymentOrderRow& ARow, int ANumber);
  UnicodeString ForeignHeader(TZvHBDPaymentOrder& AOrder, const UnicodeString& AFileName, double ASum, int ACount);
  UnicodeString BICField(const UnicodeString& ACode);
  UnicodeString OwnAccountText(TZvHBDPaymentOrder& AOrder);
  UnicodeString ForeignSeparator();
  bool CheckOrderingParty(TZvHBDPaymentOrder& AOrder, UnicodeString& AMessage);
  void ReportAndAbort(const UnicodeString& AText);
  // Refuses (reports and aborts) an amount its file field cannot hold; a
  // blank row names the order's sum.
  void CheckAmount(double AAmount, int64_t AMaxHundredths, const UnicodeString& ARow);
  void ExportSEPA(TZvHBDPaymentOrder& AOrder, int32_t ASequence);
  // The day's sequence number of the SEPA file: asked in a visible run
  // (false when the user cancels, which ends the send), else the
  // run-time property or, without it, the first number whose file is free.
  // A number the host names whose file exists refuses the whole order.
  bool ChooseSEPASequence(int32_t& ASequence);
  // Refuses the order before anything is written when the file's folder
  // is not named (ANoFolder says which keys name it) or is not there.
  void CheckExportFolder(const UnicodeString& AFileName, const char16_t* ANoFolder);
  // Refuses the operation (reports and aborts) when the setting Version is
  // not a version, or, for a bank with MultiCash versions, not one of its.
  void CheckVersion(const UnicodeString& AOperation);
  // The common description of the payee's account, asked in a visible
  // run; cancelling ends the whole export (EAbort), nothing written.
  UnicodeString AskBeneficiaryAccountDesc();

  UnicodeString fBeneficiaryAccountDesc;
  // The version CheckVersion found for the running operation.
  TZvMultiCashVersion fVersion = mcvNone;
};

// Field identifiers of the user fields this driver supports.
enum : int {
  mcufFirmName = 200,
  mcufFirmStreet = 201,
  mcufFirmCity = 202,
  mcufFirmCountry = 203,
  mcufMsgForReceiver = 204,
};

// The driver unit: creates the module's one driver object and frees it.
void uMultiCashDriver_Initialize();
void uMultiCashDriver_Finalize();
