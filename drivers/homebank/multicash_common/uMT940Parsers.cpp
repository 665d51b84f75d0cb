#include "uMT940Parsers.h"

#include "uHBDSettings.h"
#include "uMultiCashDriver.h"

TZvHBDTransactionType TZvCSOBMT940Parser::GetTransactionType(const UnicodeString& AText) {
  const UnicodeString code = AnsiUpperCase(Trim(AText));
  if (code == u"111") return httDomestic;
  if (code == u"030") return httForeign;
  if (code == u"040") return httOther;
  if (code == u"115" && IsSlovak()) return httSEPA;
  return httNone;
}

void TZvCSOBMT940Parser::ReadField61Supplement(const UnicodeString& ALine) {
  // The original amount of a foreign-currency transaction; the line stays
  // for the tokenizer, which skips it.
  const size_t ocmt = ALine.find(u"/OCMT/");
  if (ocmt == UnicodeString::npos) return;
  fCurrencyCode = ALine.substr(ocmt + 6, 3);
  const size_t start = ALine.size() > 10 && ALine[10] == u'R' ? 12 : 11;
  const size_t end = ALine.find(u"NSMC");
  fAmount = end == UnicodeString::npos || end <= start ? 0 : StrToAmount(ALine.substr(start, end - start));
}

void TZvCSOBMT940Parser::ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) {
  switch (ATransType) {
    case httDomestic:
      if (ACode == 20) fBankAccount = AText;
      else if (ACode == 21) fVarSymbol = WithoutPrefix(AText, u"VS:");
      else if (ACode == 22) fSpecSymbol = WithoutPrefix(AText, u"SS:");
      else if (ACode == 23) fConstSymbol = WithoutPrefix(AText, u"KS:");
      else if (ACode >= 24 && ACode <= 27) AddDescription(AText);
      break;
    case httForeign:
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
      break;
    case httOther:
      if (ACode == 0 || (ACode >= 21 && ACode <= 24)) AddDescription(AText);
      else if (ACode == 20) fVarSymbol = WithoutPrefix(AText, u"VS:");
      else if (ACode == 25) fSpecSymbol = WithoutPrefix(AText, u"SS:");
      else if (ACode == 26) fConstSymbol = WithoutPrefix(AText, u"KS:");
      break;
    case httSEPA:
      if (ACode == 20) {
        fBankAccount = AText;
      } else if (ACode == 21 || ACode == 22) {
        size_t start = 0;
        while (start <= AText.size()) {
          size_t e = AText.find(u'/', start);
          const UnicodeString part = AText.substr(start, e == UnicodeString::npos ? UnicodeString::npos : e - start);
          if (part.find(u"VS") != UnicodeString::npos) fVarSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
          else if (part.find(u"SS") != UnicodeString::npos) fSpecSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
          else if (part.find(u"KS") != UnicodeString::npos) fConstSymbol = part.size() > 2 ? part.substr(2) : UnicodeString();
          if (e == UnicodeString::npos) break;
          start = e + 1;
        }
      } else if (ACode >= 24 && ACode <= 29) {
        AddDescription(AText);
      } else if (ACode == 31 && Trim(fBankAccount).empty()) {
        fBankAccount = AText;
      }
      break;
    case httNone:
      break;
    default:
      ZRL_ASSERT(false);
  }
}

std::unique_ptr<TZvCustomMT940Parser> ZvCreateMT940Parser(TZvHBDBank ABank, const UnicodeString& AText,
                                                          TZvParameters& AParams, TZvParameters& AExtra) {
  switch (ABank) {
    case hbbCSOB_CZ:
      return std::make_unique<TZvCSOBMT940Parser>(AText, u',', AParams, AExtra);
    case hbbCSOB_SK:
      return std::make_unique<TZvCSOBSKMT940Parser>(AText, u',', AParams, AExtra);
    default:
      return nullptr;
  }
}

void uMT940Parsers_Initialize() {
  TZvMultiCashDriver::SetMT940Parser([](TZvHBDBank ABank, const UnicodeString& AContent,
                                        TZvHBDBankStatement& AStatement, TZvParameters& ASettings,
                                        TZvParameters& AExtra, bool ATrimZeros) {
    std::unique_ptr<TZvCustomMT940Parser> parser = ZvCreateMT940Parser(ABank, AContent, ASettings, AExtra);
    ZRL_ASSERT(parser != nullptr);
    parser->FillBankStatement(AStatement, ATrimZeros, HBDParamBool(ASettings, HBDKey::UseBookDate, false));
  });
}
