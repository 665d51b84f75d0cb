// The banks' MT940 parsers and the choice of parser by the configured bank.
#pragma once

#include <memory>

#include "iHBD.h"
#include "uMT940.h"

class TZvCSOBMT940Parser : public TZvCustomSubFieldsMT940Parser {
 public:
  using TZvCustomSubFieldsMT940Parser::TZvCustomSubFieldsMT940Parser;

 protected:
  Char GetSubFieldDelimiter() override { return u'?'; }
  TZvHBDTransactionType GetTransactionType(StringView AText) override;
  void ReadField61Supplement(StringView ALine) override;
  void ParseSubField(int ACode, const UnicodeString& AText, TZvHBDTransactionType ATransType) override {
    ParseSubFieldText(ACode, AText, ATransType);
  }
  void ParseSubFieldText(int ACode, StringView AText, TZvHBDTransactionType ATransType) override;
  // The items stepped with this layout's own ParseSubFieldText, without a
  // call an item: a layout deriving from this one that reads sub-fields
  // otherwise overrides this too.
  bool ParseDetailsInPlace(StringView AText) override;
  virtual bool IsSlovak() const { return false; }

 private:
  [[gnu::always_inline]] inline void Step(int ACode, StringView AText, TZvHBDTransactionType ATransType);
  [[gnu::noinline]] void ParseForeignSubField(int ACode, StringView AText);
  [[gnu::noinline]] void ParseSEPASubField(int ACode, StringView AText);
};

class TZvCSOBSKMT940Parser : public TZvCSOBMT940Parser {
 public:
  using TZvCSOBMT940Parser::TZvCSOBMT940Parser;

 protected:
  bool IsSlovak() const override { return true; }
};

// The parser of the bank, or null when the module has none for it.
std::unique_ptr<TZvCustomMT940Parser> ZvCreateMT940Parser(TZvHBDBank ABank, const UnicodeString& AText,
                                                          TZvParameters& AParams, TZvParameters& AExtra);

// Unit initialization: plugs the parsers into the MultiCash driver.
void uMT940Parsers_Initialize();
