// MT940 parsers of the Czech banks whose field 86 is a transaction code
// followed by numbered sub-fields.
#pragma once

#include "uMT940.h"

// Symbols of the VÚB layouts: a sub-field carries its symbol only when it
// names it ("VS:", "KS:", "SS:").
class CFxVUB {
 public:
  CFxVUB() = delete;
  static UnicodeString GetVarSymbol(const UnicodeString& AText);
  static UnicodeString GetConstSymbol(const UnicodeString& AText);
  static UnicodeString GetSpecSymbol(const UnicodeString& AText);
};

// Helpers the sub-field parsers of several banks share.
class TZvBankSubFieldsMT940Parser : public TZvCustomSubFieldsMT940Parser {
 public:
  using TZvCustomSubFieldsMT940Parser::TZvCustomSubFieldsMT940Parser;

 protected:
  Char GetSubFieldDelimiter() override { return u'?'; }
  // The field takes the text without the prefix, only when the text holds
  // the prefix somewhere; answers whether it did.
  static bool SymbolIfContains(UnicodeString& AField, const UnicodeString& AText, const UnicodeString& APrefix);
  // Account of a text and the bank code read before it ("/" dropped in front).
  void SetAccountWithBankCode(const UnicodeString& AText, const UnicodeString& ABankCode);
};

// Layouts whose transaction type is told by the text itself rather than
// by a transaction code; ParseDetailsText sets it first.
class TZvTextTypedMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  TZvHBDTransactionType GetTransactionType(StringView AText) override { return fTransType; }
  TZvHBDTransactionType fTransType = httNone;
};

// Layouts that name the counter-party's bank code in sub-field 30 and its
// account in 31; a domestic account is the two joined.
class TZvBankCodeMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  void ClearDetails() override;
  void SubFieldsParsed(TZvHBDTransactionType ATransType) override;
  // Symbols 21 to 23, descriptions 25 to 28 and 32, bank code and account.
  void ParseDomesticSubField(int ACode, const UnicodeString& AText);

  UnicodeString fBankCode;
};

class TZvCSMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

  // "0800/19 123" -> "19-123/0800": the bank code comes first in this layout.
  static UnicodeString CSAccount(const UnicodeString& AText);

 protected:
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  bool TrimSubField(TZvHBDTransactionType ATransType, int ACode) override;
  bool TrimsEverySubField() override { return false; }
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
  void DetailsRead() override;

 private:
  void AddPiece(const UnicodeString& AText);
  void ForeignSymbols(const UnicodeString& AText);
};

class TZvABNMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  // Read whole: the reading in pieces is not held to this layout's answer.
  bool ReadsStatementsApart() override { return false; }
  Char GetSubFieldDelimiter() override { return u'>'; }
  void ReadField25() override;
  void ClearDetails() override;
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  // The bank code of this transaction's details, none when they name none.
  UnicodeString fBankCode;
};

class TZvRaiffeisenMT940Parser : public TZvBankCodeMT940Parser {
 public:
  using TZvBankCodeMT940Parser::TZvBankCodeMT940Parser;

 protected:
  // Field 61 without entry date keeps the opening balance's date.
  int BookDateSourceTag() override { return 60; }
  void ReadField60() override;
  void ReadField61() override;
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  TDateTime fOpeningDate = 0;  // of the statement's field 60
};

class TZvEquaBankMT940Parser : public TZvRaiffeisenMT940Parser {
 public:
  using TZvRaiffeisenMT940Parser::TZvRaiffeisenMT940Parser;
};

class TZvExpobankMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  bool UsesRowDocDate() override { return true; }
  void ReadField25() override;
  void ClearDetails() override;
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
  void SubFieldsParsed(TZvHBDTransactionType ATransType) override;

 private:
  void ParseOlderSubField(int ACode, const UnicodeString& AText);
  // 1 for statements of the bank's newer layout (its BIC in field 25).
  int32_t fFormatVersion = 0;
  UnicodeString fBankCode;
};

class TZvUniCreditMT940StructuredParser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  void ParseDetailsText(const UnicodeString& AText) override {
    TZvCustomDelimitedMT940Parser::ParseDetailsText(AText);
  }
  bool ParseDetailsInPlace(StringView AText) override { return false; }
  void SplitDetailsText(const UnicodeString& AText, std::vector<StringView>& AList) override;
  void ParseSubFields(const std::vector<StringView>& AList) override;
  void ClearDetails() override;
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  // A foreign transaction's sub-field 21 names the account before 20 does.
  bool fAccountFrom21 = false;
};

class TZvOberBankMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  // Read whole: the reading in pieces is not held to this layout's answer.
  bool ReadsStatementsApart() override { return false; }
  Char GetSubFieldDelimiter() override { return u'~'; }
  void ClearDetails() override;
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  bool ConstSymbol(const UnicodeString& AText);
  bool VarSymbol(const UnicodeString& AText);
  UnicodeString fBankCode;
};

class TZvCommerzMT940Parser : public TZvTextTypedMT940Parser {
 public:
  using TZvTextTypedMT940Parser::TZvTextTypedMT940Parser;

 protected:
  void ParseDetailsText(const UnicodeString& AText) override;
  bool ParseDetailsInPlace(StringView AText) override { return false; }
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
};

class TZvDeutscheMT940Parser : public TZvTextTypedMT940Parser {
 public:
  using TZvTextTypedMT940Parser::TZvTextTypedMT940Parser;

 protected:
  // Read whole: the reading in pieces is not held to this layout's answer.
  bool ReadsStatementsApart() override { return false; }
  void ClearDetails() override;
  void ParseDetailsText(const UnicodeString& AText) override;
  bool ParseDetailsInPlace(StringView AText) override { return false; }
  void ReadField61Supplement(StringView ALine) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;

 private:
  UnicodeString fBankCode;
};

class TZvVUBCZMT940Parser : public TZvBankSubFieldsMT940Parser {
 public:
  using TZvBankSubFieldsMT940Parser::TZvBankSubFieldsMT940Parser;

 protected:
  TZvHBDTransactionType GetTransactionType(StringView AText) override { return httNone; }
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override;
};
