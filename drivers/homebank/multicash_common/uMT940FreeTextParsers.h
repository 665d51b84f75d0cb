// MT940 parsers of the banks that write the details of field 86 as running
// text with keywords, read by position searches and regular expressions.
#pragma once

#include <memory>

#include "uMT940.h"

class TZvRegEx;

// Group 1 of a pattern's first match; each pattern is compiled once per
// parser and reused for every transaction.
class TZvRegExCache {
 public:
  TZvRegExCache();
  ~TZvRegExCache();
  // Empty when the pattern does not match.
  UnicodeString Group1(const UnicodeString& APattern, const UnicodeString& ASubject);
  TZvRegEx& Get(const UnicodeString& APattern);

 private:
  struct TEntries;
  std::unique_ptr<TEntries> fEntries;
};

class TZvINGMT940Parser : public TZvCustomDelimitedMT940Parser {
 public:
  using TZvCustomDelimitedMT940Parser::TZvCustomDelimitedMT940Parser;

 protected:
  Char GetSubFieldDelimiter() override { return u'~'; }
  void ParseSubFields(const std::vector<StringView>& AList) override;
};

class TZvUniCreditMT940Parser : public TZvCustomMT940Parser {
 public:
  using TZvCustomMT940Parser::TZvCustomMT940Parser;

 protected:
  void PrepareDetailsText(UnicodeString& AText) override;
  void ParseDetailsText(const UnicodeString& AText) override;

 private:
  // The field takes group 1 only when the pattern matches.
  void SetOnMatch(UnicodeString& AField, const UnicodeString& APattern, const UnicodeString& AText);
  TZvRegExCache fRegEx;
};

class TZvHSBCCZMT940Parser : public TZvCustomMT940Parser {
 public:
  using TZvCustomMT940Parser::TZvCustomMT940Parser;

 protected:
  // Former line breaks stay visible as "#": they end some values.
  void PrepareDetailsText(UnicodeString& AText) override;
  void ParseDetailsText(const UnicodeString& AText) override;
};

class TZvBNPParibasMT940Parser : public TZvCustomMT940Parser {
 public:
  using TZvCustomMT940Parser::TZvCustomMT940Parser;

 protected:
  // The statement's date comes from every statement's rows.
  bool ReadsStatementsApart() override { return false; }
  void ReadField64() override;
  // Without a field 64 the statement date is the rows' common value date.
  void DetailsRead() override;
  void FinishStatement(TZvHBDBankStatement& ABankStatement) override;
  void PrepareDetailsText(UnicodeString& AText) override;
  void ParseDetailsText(const UnicodeString& AText) override;

 private:
  bool fDocDateIsFilledByField64 = false;
  bool fFirstRow = true;
  TZvRegExCache fRegEx;
};

class TZvKBMT940Parser : public TZvBNPParibasMT940Parser {
 public:
  using TZvBNPParibasMT940Parser::TZvBNPParibasMT940Parser;
};

// Bank code of the bank whose BIC the text is; the text itself when no
// bank of the table has that BIC.
UnicodeString ZvBankCodeOfBIC(const UnicodeString& ABIC);
