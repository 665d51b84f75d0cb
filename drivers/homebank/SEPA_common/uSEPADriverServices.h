// SEPA order services: turn the host's payment-order document into one
// ISO 20022 credit-transfer initiation file (pain.001.001.02 or
// pain.001.001.03) for the Czech and Slovak banks, and the pieces every
// pain.001 writer shares: text cleaning, the file's folder and name, the
// encoding and saving, the reports and the program run after export.
#pragma once

#include "Interfaces.h"
#include "iHBD.h"
#include "uHBDConsts.h"

class TZvParameters;
class TZvHBDDriver;
struct IZvXMLDOMDocument;

// Maximum lengths of the schema's text types; longer texts are cut after
// the character mapping so that every written file validates.
enum : int { sepaMaxName = 70, sepaMaxAdrLine = 70, sepaMaxUstrd = 140, sepaMaxId = 35, sepaMaxTown = 35,
             sepaMaxShort = 16 };

class CFxSEPADriverServices {
 public:
  CFxSEPADriverServices() = delete;

  // One pain.001 file from the order document (cursor at its root); true
  // when the file was written. ASilent: no sequence prompt, no success
  // report (the caller reports AResultString).
  static bool SendPaymentOrder(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                               TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                               UnicodeString& AResultString);
  static bool SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                   TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                   UnicodeString& AResultString);

  // The bank's default pain.001 version.
  static TZvHBDSEPAOrderFormat GetSEPAOrderFormat(TZvHBDBank ABank);
  // "ß" -> "ss", "&" -> "a" ("+" in Switzerland), characters XML cannot
  // hold removed, diacritics removed with ARemoveDiacritics.
  static UnicodeString NormalizeText(const UnicodeString& AText, bool ARemoveDiacritics);
  static UnicodeString OptionalRemoveDiacritics(const UnicodeString& AText, bool ARemoveDiacritics);
  static UnicodeString CountryOrLocal(const UnicodeString& ACountry, bool ASubstitute, const UnicodeString& ALocal);
  static bool IsForeignPayment(TZvPaymentOrderType APaymentType, const UnicodeString& ATargetCountry,
                               const UnicodeString& ALocalCountry);
  // Whether a constant symbol is one of the payment titles of the
  // regulatory report.
  static bool IsPaymentTitle(const UnicodeString& ACode);
  // At most AMax characters (never splitting a surrogate pair).
  static UnicodeString CutText(const UnicodeString& AText, int AMax);

  // Folder (SEPAExportPath, else ExportPath) and name "YYMMDD" + three-
  // digit sequence + "." + extension (SEPAExportFileExt, else OutExtesion).
  static UnicodeString ExportFolder(TZvParameters& AParams);
  static UnicodeString MakeFileName(TZvParameters& AParams, const UnicodeString& ASequenceText);
  // The output encoding's name as the declaration states it ("UTF-8").
  static UnicodeString EncodingNameFor(TZvParameters& AParams);
  // Writes the document text (whole or not at all) in the encoding the
  // settings choose for SEPA files; the declaration names that encoding.
  // An existing file is kept unless the user agrees to replace it.
  // False when the file was not written (the driver has said why).
  static bool SaveOrderFile(const UnicodeString& AFileName, UnicodeString& AText, TZvParameters& AParams);
  static void RunAfterExport(TZvParameters& AParams, const UnicodeString& AFolder, const UnicodeString& AFileName);

  // The hook the MultiCash driver calls for its SEPA rows.
  static bool DriverSend(class TZvHBDPaymentOrder& AOrder, TZvParameters& ASettings, TZvParameters& AExtra,
                         int32_t ASequence, UnicodeString& AResult);
};

// Registers the pain.001 writer as the MultiCash driver's SEPA output.
void uSEPADriverServices_Initialize();
