#include "uMT940Parsers.h"

#include "iZRLStrings.h"
#include "uHBDBanks.h"
#include "uHBDDriver.h"
#include "uHBDSettings.h"
#include "uMT940CzechParsers.h"
#include "uMT940FreeTextParsers.h"
#include "uMT940SlovakParsers.h"
#include "uMultiCashDriver.h"

TZvHBDTransactionType TZvCSOBMT940Parser::GetTransactionType(StringView AText) {
  // The codes are digits: upper case changes nothing about them. Trimmed
  // as Trim does, without a text of its own.
  size_t b = 0, e = AText.size();
  while (b < e && AText[b] <= u' ') ++b;
  while (e > b && AText[e - 1] <= u' ') --e;
  // Every code is three characters, told apart as one number of them.
  if (e - b != 3) return httNone;
  constexpr auto key = [](Char A, Char B, Char C) { return uint64_t(A) | uint64_t(B) << 16 | uint64_t(C) << 32; };
  switch (key(AText[b], AText[b + 1], AText[b + 2])) {
    case key(u'1', u'1', u'1'):
      return httDomestic;
    case key(u'0', u'3', u'0'):
      return httForeign;
    case key(u'0', u'4', u'0'):
      return httOther;
    case key(u'1', u'1', u'5'):
      return IsSlovak() ? httSEPA : httNone;
    default:
      return httNone;
  }
}

void TZvCSOBMT940Parser::ReadField61Supplement(StringView ALine) {
  // The original amount of a foreign-currency transaction. The bank's own
  // form repeats the dates and the mark and ends the amount with "NSMC";
  // other files give "/OCMT/" as SWIFT does, currency and amount. A line in
  // neither form changes nothing. The line stays for the tokenizer.
  const size_t ocmt = ALine.find(u"/OCMT/");
  if (ocmt == UnicodeString::npos) return;
  const size_t start = ALine.size() > 10 && ALine[10] == u'R' ? 12 : 11;
  const size_t end = ALine.find(u"NSMC");
  double amount = 0;
  if (end != UnicodeString::npos && end > start &&
      TryStrToAmount(ALine.substr(start, end - start), amount)) {
    fCurrencyCode = ALine.substr(ocmt + 6, 3);
    fAmount = amount;
    return;
  }
  ReadOriginalAmount(ALine, fCurrencyCode, fAmount);
}

void TZvCSOBMT940Parser::ParseSubFieldText(int ACode, StringView AText, TZvHBDTransactionType ATransType) {
  Step(ACode, AText, ATransType);
}

bool TZvCSOBMT940Parser::ParseDetailsInPlace(StringView AText) {
  if (ListsDetailsFirst()) return false;
  ParseItemsWith(AText, [this](int ACode, StringView AItem, TZvHBDTransactionType AType)
                            __attribute__((always_inline)) { Step(ACode, AItem, AType); });
  return true;
}

inline void TZvCSOBMT940Parser::Step(int ACode, StringView AText, TZvHBDTransactionType ATransType) {
  // The usual rows' sub-fields are only views kept: the rest, which copy
  // texts, are read apart, so this stays a short step.
  switch (ATransType) {
    // The account and the symbols of the usual rows stay in the details
    // text, where the row takes them from.
    case httDomestic:
      if (ACode == 20) fBankAccountView = AText;
      else if (ACode == 21) fVarSymbolView = WithoutPrefix(AText, u"VS:");
      else if (ACode == 22) fSpecSymbolView = WithoutPrefix(AText, u"SS:");
      else if (ACode == 23) fConstSymbolView = WithoutPrefix(AText, u"KS:");
      else if (ACode >= 24 && ACode <= 27) AddDescriptionInPlace(AText);
      break;
    case httForeign:
      ParseForeignSubField(ACode, AText);
      break;
    case httOther:
      if (ACode == 0 || (ACode >= 21 && ACode <= 24)) AddDescription(AText);
      else if (ACode == 20) fVarSymbolView = WithoutPrefix(AText, u"VS:");
      else if (ACode == 25) fSpecSymbolView = WithoutPrefix(AText, u"SS:");
      else if (ACode == 26) fConstSymbolView = WithoutPrefix(AText, u"KS:");
      break;
    case httSEPA:
      ParseSEPASubField(ACode, AText);
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

void TZvCSOBMT940Parser::ParseForeignSubField(int ACode, StringView AText) {
  if (ACode == 20 || (ACode >= 23 && ACode <= 26)) {
    AddDescription(AText);
  } else if (ACode == 22) {
    if (AText != u".") {
      AddDescription(AText);
      fVarSymbol = CFxMt940::GetVarSymbolFromText(AText);
    }
  } else if (ACode == 31) {
    fBankAccount = AText;
  }
}

void TZvCSOBMT940Parser::ParseSEPASubField(int ACode, StringView AText) {
  if (ACode == 20) {
    fBankAccount = AText;
  } else if (ACode == 21 || ACode == 22) {
    size_t start = 0;
    while (start <= AText.size()) {
      size_t e = AText.find(u'/', start);
      const UnicodeString part(AText.substr(start, e == UnicodeString::npos ? UnicodeString::npos : e - start));
      if (part.find(u"VS") != UnicodeString::npos) fVarSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
      else if (part.find(u"SS") != UnicodeString::npos) fSpecSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
      else if (part.find(u"KS") != UnicodeString::npos) fConstSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
      if (e == UnicodeString::npos) break;
      start = e + 1;
    }
  } else if (ACode >= 24 && ACode <= 29) {
    AddDescription(AText);
  } else if (ACode == 31 && ZRLString::IsBlank(fBankAccount)) {
    fBankAccount = AText;
  }
}

namespace {
template <class T>
std::unique_ptr<TZvCustomMT940Parser> NewParser(const UnicodeString& AText, TZvParameters& AParams, TZvParameters& AExtra,
                                          Char ADelimiter = u',') {
  return std::make_unique<T>(AText, ADelimiter, AParams, AExtra);
}
}  // namespace

std::unique_ptr<TZvCustomMT940Parser> ZvCreateMT940Parser(TZvHBDBank ABank, const UnicodeString& AText,
                                                          TZvParameters& AParams, TZvParameters& AExtra) {
  switch (ABank) {
    case hbbCSOB_CZ:
      return NewParser<TZvCSOBMT940Parser>(AText, AParams, AExtra);
    case hbbCSOB_SK:
      return NewParser<TZvCSOBSKMT940Parser>(AText, AParams, AExtra);
    case hbbABN_CZ:
      return NewParser<TZvABNMT940Parser>(AText, AParams, AExtra);
    case hbbUniCredit_CZ:
    case hbbUniCredit_SK:
      if (HBDParamBool(AParams, HBDKey::StructuredBankStatement, false))
        return NewParser<TZvUniCreditMT940StructuredParser>(AText, AParams, AExtra);
      return NewParser<TZvUniCreditMT940Parser>(AText, AParams, AExtra);
    case hbbHVB_SK:
      return NewParser<TZvUniCreditMT940Parser>(AText, AParams, AExtra);
    case hbbComm_CZ:
      return NewParser<TZvCommerzMT940Parser>(AText, AParams, AExtra);
    case hbbCS_CZ:
      return NewParser<TZvCSMT940Parser>(AText, AParams, AExtra);
    case hbbDeut_CZ:
      return NewParser<TZvDeutscheMT940Parser>(AText, AParams, AExtra);
    case hbbING_CZ:
    case hbbING_SK:
      return NewParser<TZvINGMT940Parser>(AText, AParams, AExtra);
    case hbbKB_CZ:
      return NewParser<TZvKBMT940Parser>(AText, AParams, AExtra);
    case hbbRaiff_CZ:
      return NewParser<TZvRaiffeisenMT940Parser>(AText, AParams, AExtra);
    case hbbBNPParibas_CZ:
      return NewParser<TZvBNPParibasMT940Parser>(AText, AParams, AExtra);
    case hbbSlSp_SK:
      return NewParser<TZvSlSpMT940Parser>(AText, AParams, AExtra);
    case hbbExpobank_CZ:
      return NewParser<TZvExpobankMT940Parser>(AText, AParams, AExtra);
    case hbbTatra_SK:
      return NewParser<TZvTatraSKMT940Parser>(AText, AParams, AExtra);
    case hbbVUB_SK:
      return NewParser<TZvVUBSKMT940Parser>(AText, AParams, AExtra);
    case hbbOberbank_CZ:
      return NewParser<TZvOberBankMT940Parser>(AText, AParams, AExtra);
    case hbbVUB_CZ:
      return NewParser<TZvVUBCZMT940Parser>(AText, AParams, AExtra);
    case hbbHSBC_CZ:
      return NewParser<TZvHSBCCZMT940Parser>(AText, AParams, AExtra);
    case hbbSber_SK: {
      // This bank's statements may use another decimal separator; an empty
      // setting keeps the usual comma.
      const UnicodeString d = HBDParamStr(AParams, HBDKey::NumberDelimiter, u",");
      return NewParser<TZvSberBankSKMT940Parser>(AText, AParams, AExtra, d.empty() ? u',' : d[0]);
    }
    case hbbEquaBank_CZ:
      return NewParser<TZvEquaBankMT940Parser>(AText, AParams, AExtra);
    default:
      return nullptr;
  }
}

void uMT940Parsers_Initialize() {
  TZvMultiCashDriver::SetMT940Parser([](TZvHBDBank ABank, const TZvStatementText& AContent,
                                        TZvHBDBankStatement& AStatement, TZvParameters& ASettings,
                                        TZvParameters& AExtra, bool ATrimZeros,
                                        const TZvOwnAccountForm& AOwnAccount) {
    // The parsers live within this call: they read the statement's text in
    // place rather than a copy of their own.
    auto make = [&] { return ZvCreateMT940Parser(ABank, UnicodeString(), ASettings, AExtra); };
    std::unique_ptr<TZvCustomMT940Parser> parser = make();
    // The bank comes from the host's settings: one without an MT940 layout
    // is told by name.
    if (!parser)
      throw Exception(Format(u"Výpis banky %s nelze načíst ve formátu MT940.",
                             {CFxHBDBanks::IsValid(ABank) ? CFxHBDBanks::Name(ABank) : IntToStr(int(ABank))}));
    try {
      parser->ReadBankStatement(AContent, AStatement, ATrimZeros,
                                HBDParamBool(ASettings, HBDKey::UseBookDate, false), AOwnAccount, make);
    } catch (const EZvMT940NoStatement&) {
      throw Exception(Format(u"Soubor %s neobsahuje žádný výpis.",
                             {HBDParamStr(ASettings, HBDKey::StatementFileName, UnicodeString())}));
    }
    // What a parser wanted to tell in a run without a visible user.
    for (const UnicodeString& notice : parser->Notices()) {
      ZvAddStringToErrParam(&ASettings, notice);
      HBDSetParamStr(ASettings, HBDKey::Result_State, HBDResultFailed);
    }
  });
}
