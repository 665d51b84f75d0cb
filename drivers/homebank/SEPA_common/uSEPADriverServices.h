// SEPA order services: turn the host's payment-order document into one
// ISO 20022 credit-transfer initiation file: pain.001.001.02 or
// pain.001.001.03 for the Czech and Slovak banks, the Swiss flavours
// pain.001.001.03.ch.02 and pain.001.001.09.ch.03 under the Swiss
// localization; and the pieces every pain.001 writer shares: text cleaning,
// the file's folder and name, the encoding and saving, the reports and the
// program run after export.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "Interfaces.h"
#include "iHBD.h"
#include "uHBDConsts.h"
#include "uZRLXml.h"

class TEncoding;
class TZvParameters;
class TZvSEPAOrderText;
class TZvHBDDriver;
class THBDFileAhead;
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
  static bool SendPaymentOrderCH(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                 TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                 UnicodeString& AResultString);
  static bool SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc, TZvParameters& AParams,
                                   TZvParameters& AExtraParams, bool ASilent, int32_t ASequenceNr,
                                   UnicodeString& AResultString);
  // The same with the order's rows read already (AOrder holds AXMLDoc's
  // rows, its amounts all readable).
  static bool SendPaymentOrderCZSK(const IRef<IZvXMLDOMDocument>& AXMLDoc, const class TZvHBDPaymentOrder& AOrder,
                                   TZvParameters& AParams, TZvParameters& AExtraParams, bool ASilent,
                                   int32_t ASequenceNr, UnicodeString& AResultString);

  // The bank's default pain.001 version.
  static TZvHBDSEPAOrderFormat GetSEPAOrderFormat(TZvHBDBank ABank);
  // A new message or payment-block identifier: a packed GUID, unless a
  // source was set in its place (tests, for files they can foresee); an
  // empty source restores the GUIDs.
  static UnicodeString NewIdentifier();
  static void SetIdentifierSource(std::function<UnicodeString()> ASource);
  static bool HasIdentifierSource();
  // How many rows a block of a large order's text holds: blocks of rows are
  // written on several threads where there are two or more. Settable for
  // tests; 0 restores the default.
  static size_t RowBlock();
  static void SetRowBlock(size_t ARows);
  // In how large steps a file written in one pass goes out as it is made,
  // for tests: 0, the default (a large file in steps of 256 kB); SIZE_MAX,
  // never (the file kept whole until it is published); any other, every
  // file in steps of so many bytes.
  static void SetDrainBytes(size_t ABytes);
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
  // An amount as ZvFloatToIBStr writes it, made without the general
  // conversion where the value is a whole number of hundredths.
  static UnicodeString AmountText(double AValue);
  // A control sum of amounts: added in whole hundredths where every amount
  // is one, so that a sum of more than fifteen digits keeps its cents (the
  // general conversion of the double keeps fifteen); written as AmountText
  // writes an amount.
  class TControlSum {
   public:
    void Add(double AAmount);
    UnicodeString Text() const;

   private:
    double FValue = 0;
    long long FHundredths = 0;
    bool FWhole = true;
  };

  // Folder (SEPAExportPath, else ExportPath; with AExtra, when both are
  // blank, the run-time ExportPath, else the folder of ExportFile) and name "YYMMDD" + three-
  // digit sequence + "." + extension (SEPAExportFileExt, else OutExtesion).
  static UnicodeString ExportFolder(TZvParameters& AParams, TZvParameters* AExtra = nullptr);
  static UnicodeString MakeFileName(TZvParameters& AParams, const UnicodeString& ASequenceText);
  // The output encoding's name as the declaration states it ("UTF-8").
  static UnicodeString EncodingNameFor(TZvParameters& AParams);
  // Writes the order's file (whole or not at all). An existing file is
  // kept unless the user agrees to replace it. False when the file was not
  // written (the driver has said why); a failure of the text's encoding is
  // raised here.
  // AFileName becomes the name the file got: the next free one where the
  // send chose the name and another run took it meanwhile.
  static bool SaveOrderFile(UnicodeString& AFileName, TZvSEPAOrderText& AOrder);
  static void RunAfterExport(TZvParameters& AParams, const UnicodeString& AFolder, const UnicodeString& AFileName);

  // The hook the MultiCash driver calls for its SEPA rows.
  static bool DriverSend(class TZvHBDPaymentOrder& AOrder, TZvParameters& ASettings, TZvParameters& AExtra,
                         int32_t ASequence, UnicodeString& AResult);
};

// The bytes of an order file, written element by element as the writers go
// (no document tree), in the encoding the settings choose for SEPA files;
// the declaration names it. Byte-order mark characters are left out. The
// element last opened is the one being filled.
class TZvSEPAOrderText {
 public:
  // An element's name. A literal of plain ASCII, as the writers' own names
  // are, brings its UTF-8 bytes made when the code is compiled, which the
  // UTF-8 text copies; any other name is encoded as it is written.
  class TName {
   public:
    template <size_t N>
    consteval TName(const char16_t (&AName)[N]) : FText(AName, N - 1), FSize(static_cast<uint8_t>(N - 1)) {
      static_assert(N - 1 <= TZRLXmlUtf8Writer::kNameRoom, "a name longer than its room");
      for (size_t i = 0; i + 1 < N; ++i) {
        // Not a constant expression: such a literal does not compile.
        if (AName[i] <= u' ' || AName[i] >= 0x7F) NotPlainASCII();
        FBytes[i] = static_cast<uint8_t>(AName[i]);
      }
    }
    TName(StringView AName) : FText(AName) {}
    StringView Text() const { return FText; }
    // None (0) where the name is not made beforehand.
    size_t Size() const { return FSize; }
    const uint8_t* Bytes() const { return FBytes; }

   private:
    static void NotPlainASCII();
    StringView FText;
    uint8_t FBytes[TZRLXmlUtf8Writer::kNameRoom] = {};
    uint8_t FSize = 0;
  };

  explicit TZvSEPAOrderText(TZvParameters& AParams);
  // A fragment: elements that go into another text of the same settings
  // (Insert), with no declaration and no closing line break.
  struct TFragment {};
  TZvSEPAOrderText(TZvParameters& AParams, TFragment);
  ~TZvSEPAOrderText();
  // Room for about so many bytes, so the file is not copied as it grows.
  void Reserve(size_t ABytes);
  // The names made beforehand of a UTF-8 text in line, as the writers go
  // through them by the dozen a row.
  void Open(const TName& AName) {
    if (FUtf8 && AName.Size()) {
      FUtf8->StartElement(AName.Bytes(), AName.Size());
      ++FDepth;
    } else {
      OpenOther(AName);
    }
  }
  // Only right after the element's Open.
  void Attribute(StringView AName, StringView AValue);
  void Close() {
    if (FUtf8 && FDepth > 0) {
      FUtf8->EndElement();
      --FDepth;
    } else {
      CloseOther();
    }
  }
  // An element with a text, cut to AMax characters where AMax > 0.
  void Text(const TName& AName, StringView AText, int AMax = 0) {
    if (FUtf8 && AName.Size() && (AMax <= 0 || AText.size() <= static_cast<size_t>(AMax)))
      FUtf8->ElementWithText(AName.Bytes(), AName.Size(), AText);
    else
      TextOther(AName, AText, AMax);
  }
  // The same of the trimmed text; text types of the schemas need one
  // character at least, so an empty text leaves the optional element out.
  void OptText(const TName& AName, StringView AText, int AMax);
  // An element with one attribute and a text.
  void TextWithAttribute(const TName& AName, StringView AAttribute, StringView AValue, StringView AText);
  // A part written again as it was: Mark is where the text has reached,
  // BytesSince the bytes written from such a place on (false where the text
  // keeps none: any encoding but UTF-8, whose bytes go out as written), and
  // PutBytes writes them again, between two elements with the same ones open.
  size_t Mark() const;
  bool BytesSince(size_t AMark, TBytes& ABytes) const;
  void PutBytes(const TBytes& ABytes);
  // Closes every element; nothing is written after it. Raises what failed
  // in choosing the encoding or in encoding the text.
  void Finish();
  // The whole file once finished, in pieces that follow each other.
  const std::vector<TBytes>& Pieces() const { return FPieces; }
  // Once the file is published: a large file's pieces are let go on
  // another thread, the caller going on.
  void LetPiecesGoLater();
  // A fragment's bytes, once all its elements are closed; false where
  // encoding it failed (the failure is then the whole text's to report).
  // With AKeepRoom the bytes keep the room reserved beyond them, for bytes
  // that are let go soon and their room given to another fragment.
  bool FinishFragment(TBytes& ABytes, bool AKeepRoom = false);
  // Before anything is written: the fragment is made in ARoom's room
  // (see FinishFragment), where the text is UTF-8.
  void AdoptRoom(TBytes&& ARoom);
  // Ends a piece at the place the text has reached and starts writing the
  // pieces so far ahead into a file of that name, which the rest follows
  // once it is published (FileAhead; none where it could not be begun).
  void BeginFileAhead(const UnicodeString& AFileName);
  THBDFileAhead* FileAhead() const { return FAhead.get(); }
  // The same, and from then on the bytes of a UTF-8 text go out at each
  // Drain once there are ADrainBytes of them (no fewer than one), held by
  // that file alone: the text is never whole in memory.
  void StreamFileAhead(const UnicodeString& AFileName, size_t ADrainBytes);
  // A place between two elements where the bytes may go out (above).
  void Drain() {
    if (FDrainBytes && Mark() >= FDrainBytes) DrainNow();
  }
  // Drops the file written ahead: the text goes on as if it had never
  // been begun.
  void DropFileAhead();
  // Fragments' bytes, each a piece of the text at the place it has
  // reached: the elements written next follow them.
  void AddPiece(TBytes AFragment) { FPieces.push_back(std::move(AFragment)); }

 private:
  void Prepare(TZvParameters& AParams);
  void OpenOther(const TName& AName);
  void CloseOther();
  void TextOther(const TName& AName, StringView AText, int AMax);
  void DrainNow();
  void Put(StringView AText);
  void Encode(StringView AText);

  // The bytes of the pieces ended, and those of the piece being written.
  std::vector<TBytes> FPieces;
  TBytes FBytes;
  std::unique_ptr<THBDFileAhead> FAhead;
  // Characters the writer has handed over so far; where a fragment's text
  // ends, in those characters.
  size_t FHanded = 0, FEnd = SIZE_MAX;
  std::unique_ptr<TEncoding> FEncoder;  // none for UTF-16
  std::exception_ptr FFailure;
  // A UTF-8 file is written straight into its bytes (FUtf8); any other
  // encoding goes through the UTF-16 text of FWriter, encoded piece by
  // piece.
  std::unique_ptr<TZRLXmlUtf8Writer> FUtf8;
  std::unique_ptr<TZRLXmlStreamWriter> FWriter;
  int FDepth = 0;
  size_t FDrainBytes = 0;  // none: the text is kept whole
};

// ---------------------------------------------------------------------------
// The Swiss writer: one operation per pain.001 element, its inputs in three
// records.

// What one send reads from the settings and the order once.
struct TZvISOXMLPaymentOrderSettingsRecord {
  bool AllInOneBlock = true;  // one payment block unless the order asks for row due dates
  UnicodeString Path;         // export folder, ended with the folder delimiter
  UnicodeString Ext;
  UnicodeString FileName;
  bool VisualRegime = false;  // RunVisual = "A"
  UnicodeString FileNaming;   // the sequence text
  bool RemoveDiacritics = true;
  bool SubstituteCountryCode = false;
  TZvHBDSEPAOrderFormat OrderFormat = hbsofPain9;
  UnicodeString LocalCountryCode;
};

// The order's header and the bank settings.
struct TZvISOXMLPaymentOrderInfoRecord {
  TZvHBDBank Bank = hbbNone;
  UnicodeString BankIID;
  TZvHBDSEPAMode SEPAMode = hbsmSEPAForEU;
  UnicodeString CompanyName, CompanyStreet, CompanyCity, CompanyCountry;
  UnicodeString SourceBankCountryCode;
  UnicodeString SourceAccountDomestic;
  UnicodeString SourceAccount;  // IBAN when the order gives one or the account converts
  UnicodeString SourceSwift;
  UnicodeString SourceBankCurrencyCode;
};

// One row of the order.
struct TZvISOXMLPaymentOrderRowInfoRecord {
  int32_t Position = 0;
  int Mode = 0;  // the Swiss payment type, see CFxSEPADriverPaymentOrder::DetermineMode
  UnicodeString RowDescription;
  UnicodeString PaymentCurr = u"EUR";
  TZvPaymentOrderType PaymentType = potAutomatic;
  bool IsSEPA = false;
  bool IsForeign = false;
  UnicodeString TargetCompanyName, TargetCompanyStreet, TargetCompanyCity, TargetCompanyPostCode,
      TargetCompanyCountry;
  UnicodeString TargetAccountDomestic;
  UnicodeString TargetAccount;
  UnicodeString TargetSwift;
  UnicodeString TargetBankName, TargetBankStreet, TargetBankCity;
  UnicodeString TargetBankCountryCode;
  UnicodeString TargetBankCurrencyCode;
  UnicodeString UserUstrdInfo;
  double Amount = 0;
  UnicodeString DueDate;    // "YYYYMMDD"
  UnicodeString VarSymbol;  // trimmed
  int ForeignIssue = 0;     // 0 debtor, 1 creditor, 2 shared
};

// Swiss payment types of a row.
enum : int {
  chModeNotSwiss = 0,
  chModeReference = 10,     // 27-character reference account, "CH01"
  chModeDomestic = 21,      // domestic account that is no IBAN, "CH02"
  chModeDomestic2 = 22,     // "CH03"
  chModeDomesticIBAN = 30,
  chModeCheque = 40,
  chModeSEPA = 50,
  chModeForeign = 60,
  chModeSEPALocal = -1,     // SEPA payment to an IBAN that is not abroad
};

class CFxSEPADriverPaymentOrder {
 public:
  using Doc = IRef<IZvXMLDOMDocument>;
  using TOut = TZvSEPAOrderText;
  using TSettings = TZvISOXMLPaymentOrderSettingsRecord;
  using THeader = TZvISOXMLPaymentOrderInfoRecord;
  using TRowInfo = TZvISOXMLPaymentOrderRowInfoRecord;

  CFxSEPADriverPaymentOrder() = delete;

  // The namespace of the Swiss pain.001.001.03 schema; the default is the
  // one the published schema pain.001.001.03.ch.02.xsd declares.
  static UnicodeString SwissPain3Namespace();
  static void SetSwissPain3Namespace(const UnicodeString& ANamespace);

  static void InitSettingsRecord(TSettings& ASettings, const Doc& AXMLDoc, TZvParameters& AParams,
                                 TZvParameters& AExtraParams, const UnicodeString& ASequenceText);
  static void InitHeaderInfoRecord(THeader& AHeaderInfo, const TSettings& ASettings, const Doc& AXMLDoc,
                                   TZvParameters& AParams);
  // From the row element at the cursor of AXMLDoc.
  static void InitRowInfoRecord(TRowInfo& ARowInfo, const THeader& AHeaderInfo, const TSettings& ASettings,
                                const Doc& AXMLDoc, TZvParameters& AParams);
  static bool CompliantToSEPAMode(TZvPaymentOrderType APaymentType, bool AIsSepa,
                                  const UnicodeString& ATargetBankCountryCode, const UnicodeString& ALocalCountryCode,
                                  const UnicodeString& ACurrencyCode, TZvHBDSEPAMode ASEPAMode);
  static int DetermineMode(TZvHBDBank AABank, const UnicodeString& AATargetBankAccount,
                           const UnicodeString& AACurrency, bool AAIsSEPA, bool AAForeign);
  static UnicodeString CHPaymentInstrument(int AAMode);

  // Writers; AOut's last open element is the one being filled.
  static void WriteDocumentElement(TOut& AOut, const TSettings& ASettings);
  static void WriteGrouHeaderElement(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo,
                                     const Doc& AXMLDoc);
  static void ProcessRows(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo,
                          const Doc& AXMLDoc, TZvParameters& AParams);
  static void WritePaymentInformationElement(TOut& AOut, const TSettings& ASettings, const TRowInfo& ARow);
  static void WriteDebitorElements(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo);
  static void WriteDebitorElement(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo);
  static void WriteDebitorAccountElement(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo);
  static void WriteDebitorAgentElement(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo);
  static void WriteChargeBearerElement(TOut& AOut, const TRowInfo& ARow);
  static void WriteCreditTransferTransactionInformationElement(TOut& AOut, const TSettings& ASettings,
                                                               const THeader& AHeaderInfo, const TRowInfo& ARow);
  static void WritePaymentIDElement(TOut& AOut, const TRowInfo& ARow);
  static void WritePaymentTypeinformationElement(TOut& AOut, const TRowInfo& ARow);
  static void WriteAmountElement(TOut& AOut, const TRowInfo& ARow);
  static void WriteCreditTransferTransactionInformationChargeBearerElement(TOut& AOut, const TRowInfo& ARow);
  static void WriteCreditorAgentElement(TOut& AOut, const TSettings& ASettings, const TRowInfo& ARow);
  static void WriteCreditorElement(TOut& AOut, const TSettings& ASettings, const THeader& AHeaderInfo,
                                   const TRowInfo& ARow);
  static void WriteCreditorAccountElement(TOut& AOut, const TSettings& ASettings, const TRowInfo& ARow);
  static void WriteRemittanceInformationElement(TOut& AOut, const TSettings& ASettings, const TRowInfo& ARow);

  // Structured references. A QR reference is 27 digits, the last the
  // recursive modulo-10 check digit; empty when the text cannot be one.
  static bool IsQRIBAN(const UnicodeString& AAccount);
  static UnicodeString MakeQRReference(const UnicodeString& AText);
  // The ISO 11649 creditor reference ("RF", two check digits, the text);
  // empty when the text cannot be one (1 to 21 letters and digits). A text
  // that is a creditor reference already is that reference.
  static UnicodeString MakeSCOReference(const UnicodeString& AText);

  // Serializes AOrderXML, saves it and reports; true when the file was
  // written.
  static bool SaveOrder(TOut& AOrder, bool ASilent, TZvParameters& AParams, const TSettings& ASettings,
                        UnicodeString& AResultStr);
};

// Registers the pain.001 writer as the MultiCash driver's SEPA output.
void uSEPADriverServices_Initialize();
