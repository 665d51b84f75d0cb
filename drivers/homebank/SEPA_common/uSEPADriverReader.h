// Single values out of an ISO 20022 camt.053 bank-to-customer statement:
// the statement header, the statement's own account and sequence number,
// and for each entry or transaction the date, amount, currency, credit
// mark, batch mark, counter-party, SWIFT code, description and the Czech
// and Slovak payment symbols. Every operation takes a cursor at the element
// it starts from (the document element, a Stmt, an Ntry or a TxDtls) and
// reads through clones, so the given cursor stays where it is. Several
// banks keep values in their own places, hence the bank argument.
//
// Paths are element names separated by "/", relative to the cursor; each
// name opens the first child of that name, compared without regard to
// case. Missing elements give empty texts or the stated defaults: files
// that depart from the schema are read as far as they can be.
#pragma once

#include "Interfaces.h"
#include "iHBD.h"

struct IZvXMLDOMDocument;

// The three Czech and Slovak payment symbols.
struct TZvPaymentSymbols {
  UnicodeString VS, CS, SS;  // variable, constant, specific
};

class CFxSEPADriverReader {
 public:
  CFxSEPADriverReader() = delete;
  using TXML = IRef<IZvXMLDOMDocument>;

  // --- path helpers
  // A cursor at the element the path names, or null.
  static TXML GetXMLFromPath(const TXML& AXML, StringView APath);
  static UnicodeString GetStringFromPath(const TXML& AXML, StringView APath,
                                         const UnicodeString& ADefault = UnicodeString(),
                                         bool ADefaultWhenEmpty = false, bool AGetAttribute = false,
                                         StringView AAttributeName = StringView());
  static UnicodeString GetAttrFromPath(const TXML& AXML, StringView APath, StringView AAttribute,
                                       const UnicodeString& ADefault = UnicodeString());
  // GetStringFromPath(AXML, APath, ADefault) with the path walked once for
  // it and for GetAttrFromPath(AXML, APath, AAttribute), given in AAttributeValue.
  static UnicodeString GetTextAndAttrFromPath(const TXML& AXML, StringView APath, const UnicodeString& ADefault,
                                              StringView AAttribute, UnicodeString& AAttributeValue);
  // GetStringFromPath(AXML, APath) as a view into the tree where the text
  // is there whole (else into AHold), valid while both last.
  static StringView GetTextViewFromPath(const TXML& AXML, StringView APath, UnicodeString& AHold);
  // Joins with ", "; blank pieces are left out.
  static UnicodeString AddToDescription(const UnicodeString& ADesc, const UnicodeString& AAdd);
  static bool IsVoidBankCode(const UnicodeString& ABankCode);

  // --- header and statement (header cursor: the document element)
  static UnicodeString GetDocDate(const TXML& AXMLHeader, TZvHBDBank ABank);
  static UnicodeString GetExternalNr(const TXML& AXMLHeader, TZvHBDBank ABank);
  static UnicodeString GetStatSequenceNr(const TXML& AXMLStatement, TZvHBDBank ABank);
  static UnicodeString GetStatOwnIBAN(const TXML& AXMLStatement, TZvHBDBank ABank);
  static UnicodeString GetStatOwnAccount(const TXML& AXMLStatement, TZvHBDBank ABank);
  static UnicodeString GetStatOwnQRIBAN(const TXML& AXMLStatement, TZvHBDBank ABank);

  // --- entry and transaction values (cursor: an Ntry or a TxDtls)
  // Amounts are texts with a decimal point as in the file; "0" when none.
  static UnicodeString GetRowAmount(const TXML& AXMLRow, TZvHBDBank ABank);
  static UnicodeString GetRowCurrencyCode(const TXML& AXMLRow, TZvHBDBank ABank);
  // Whether the row holds the bank's amount element with a value: PPF
  // banka's instructed amount is often missing.
  static bool HasRowAmount(const TXML& AXMLRow, TZvHBDBank ABank);
  // The booked amount ("Amt", empty when missing) and its currency,
  // whatever the bank.
  static UnicodeString GetRowBookedAmount(const TXML& AXMLRow);
  static UnicodeString GetRowBookedCurrencyCode(const TXML& AXMLRow);
  static UnicodeString GetRowCharges(const TXML& AXMLRow, TZvHBDBank ABank);
  static UnicodeString GetRowChargesCurrency(const TXML& AXMLRow, TZvHBDBank ABank);
  // "N" for "DBIT", else "A".
  static UnicodeString GetRowIsCredit(const TXML& AXMLRow, TZvHBDBank ABank);
  // More than one transaction in the entry; a count that is not a number
  // raises EConvertError.
  static bool GetRowIsBatch(const TXML& AXMLRow, TZvHBDBank ABank);
  // YYYYMMDD of the booking date, else of the value date.
  static UnicodeString GetRowDocDate(const TXML& AXMLRow, TZvHBDBank ABank);
  // The trimmed text that date is taken from and its path; empty, with a
  // null path, where the entry has neither date.
  static UnicodeString GetRowDocDateText(const TXML& AXMLRow, const char16_t*& APath);
  // The same text as a view into the tree (or into AHold), valid while both last.
  static StringView RowDocDateView(const TXML& AXMLRow, const char16_t*& APath, UnicodeString& AHold);
  static UnicodeString GetRowFirmName(const TXML& AXMLRow, TZvHBDBank ABank, bool AIsCredit);
  static UnicodeString GetRowSWIFT(const TXML& AXMLRow, TZvHBDBank ABank);
  static UnicodeString GetRowSourceAccount(const TXML& AXMLRow, TZvHBDBank ABank, bool AIsCredit);
  static UnicodeString GetRowDescription(const TXML& AXMLRow, TZvHBDBank ABank, bool AIsCredit, bool AIsBatch);
  static UnicodeString GetRowVariableSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes, bool AIsBatch,
                                            bool AIsCredit);
  static UnicodeString GetRowConstantSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes, bool AIsBatch);
  static UnicodeString GetRowSpecificSymbol(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes, bool AIsBatch);
  // The three symbols at once, as the three getters above give them.
  static TZvPaymentSymbols GetRowPaymentSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes, bool AIsCredit);
  // Whether the bank's symbols are those of the row's end-to-end reference
  // alone (no places of its own, no Swiss or Austrian reference).
  static bool TakesEndToEndSymbols(TZvHBDBank ABank);
  // For such a bank, the three symbols GetRowPaymentSymbols gives of a row
  // whose "Refs/EndToEndId" holds AEndToEnd.
  static TZvPaymentSymbols EndToEndSymbols(StringView AEndToEnd, TZvHBDBank ABank, bool ATrimZeroes);

  // --- symbol helpers
  // "VS/CS/SS", each trimmed.
  static UnicodeString GetRowSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes);
  static TZvPaymentSymbols RowSymbols(const TXML& AXMLRow, TZvHBDBank ABank, bool ATrimZeroes);
  // Symbols of an end-to-end reference such as "/VS123/SS456/KS0308".
  static void DecodeSymbolsCZSK(StringView ASource, UnicodeString& AVS, UnicodeString& ASS,
                                UnicodeString& ACS, TZvHBDBank ABank, bool ATrimZeroes);
  static UnicodeString GetSymbolFromStrdCollection(const TXML& AXMLRow, const UnicodeString& ASymbolToken);
  // The text after "/NR." up to the next "/".
  static UnicodeString SearchReferenceNr(const UnicodeString& AUStrdTxt);
  static UnicodeString ChooseRelevantRefNr(const UnicodeString& AUstrdStr);
};

// Small text rules shared with the import.
bool SEPAIsDigits(StringView AText);  // non-empty, "0" to "9" only
UnicodeString SEPATrimZeros(const UnicodeString& AText);
// AText added to a description as the readers add their pieces: joined
// with ", ", a blank piece left out (while the description is blank, the
// piece replaces it as it is); the text is copied only where it is added,
// as most of the places asked for are missing or empty.
void SEPAAddToDescription(UnicodeString& ADesc, StringView AText);
