// MT940 parsers of the Slovak banks whose field 86 is a transaction code
// followed by numbered sub-fields.
#pragma once

#include "uMT940CzechParsers.h"

class TZvSberBankSKMT940Parser : public TZvBankCodeMT940Parser {
 public:
  using TZvBankCodeMT940Parser::TZvBankCodeMT940Parser;

 protected:
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
};

class TZvSlSpMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

  // "0900/0000001234567890" -> "1234567890/0900": bank code, six-digit
  // prefix (dropped when zero) and ten-digit number.
  static UnicodeString SlSpAccount(const UnicodeString& AText);

 protected:
  // The transactions not taken over are counted over every statement.
  bool ReadsStatementsApart() override { return false; }
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
  void SubFieldsParsed(TZvHBDTransactionType ATransType) override;
  // Tells which transactions the driver did not take over.
  void FinishStatement(TZvHBDBankStatement& ABankStatement) override;

 private:
  struct TUnsupported {
    int Name;  // the transaction type
    UnicodeString Value;
    int Count;
  };
  std::vector<TUnsupported> fUnsupportedTransList;
  UnicodeString fTransactionCode;  // of the details being parsed, for the reason of a refusal
};

class TZvTatraSKMT940Parser : public TZvTextTypedMT940Parser {
 public:
  using TZvTextTypedMT940Parser::TZvTextTypedMT940Parser;

 protected:
  void ParseDetailsText(const UnicodeString& AText) override;
  bool ParseDetailsInPlace(StringView AText) override { return false; }
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  void ParseClassic(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType);
  void ParseSEPA(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType);
  // Thirteen digits of whole units, the cents in the last two characters;
  // an unreadable text leaves the amount as it is.
  void ReadTatraAmount(const UnicodeString& AText);
  // The bank leaves the currency sub-field empty for a movement in the
  // statement's own currency: the currency of the transaction line stays.
  void ReadTatraCurrency(const UnicodeString& AText);
  void AddDatePiece(const UnicodeString& AText);

  bool fIsMT940SEPA = false;
};

class TZvVUBSKMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  bool UsesRowDocDate() override { return true; }
  TZvHBDTransactionType GetTransactionType(StringView AText) override { return httNone; }
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
};
