// The common base of the roll filter's fragment builders: the negation, the
// refusal of regular expressions and the check that a column was given come
// before the condition a builder writes.
#pragma once

#include <vector>

#include "iDisposable.h"
#include "iDynamicSQLInternals.h"

// The values of one text: "," and line breaks separate like ";"; pieces
// stay untrimmed, an empty piece counts, a trailing separator adds none.
void ZvRollFilterSplitValues(const UnicodeString& AText, TStrings* AList);

// AFragment IN (the items joined by ","). Databases take a bounded number of
// items in one IN list (Oracle 1000, Firebird 1500) and refuse a longer one:
// such a list is written as lists of at most 1000 items joined by OR, in
// parentheses, so that a "not " in front negates them all.
UnicodeString ZvRollFilterInList(const UnicodeString& AFragment, const std::vector<UnicodeString>& AItems);

class TZvDynamicSQLConditionLinkRuntimeRollFilterSQL : public TZvInterfacedObject,
                                                       public virtual IZvDisposable,
                                                       public virtual IZvDynamicSQLConditionLinkRuntimeRollFilterSQL {
 public:
  ~TZvDynamicSQLConditionLinkRuntimeRollFilterSQL() override = default;
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;
  void Dispose() override { DoDispose(); }

  void SetFragment(const UnicodeString& AValue) override { fSetFragment = AValue; }
  UnicodeString GetFragment() override { return fSetFragment; }
  // Regular expressions are refused first, then a blank column; "not "
  // goes in front of a negated condition, without parentheses.
  UnicodeString GetSQL() override;
  void SetIsNegation(bool AValue) override { fIsNegation = AValue; }
  bool GetIsNegation() override { return fIsNegation; }
  void SetIsRegEx(bool AValue) override { fIsRegEx = AValue; }
  bool GetIsRegEx() override { return fIsRegEx; }

 protected:
  // May run more than once.
  virtual void DoDispose() {}
  virtual void CheckRegEx() {}
  virtual UnicodeString BuildCondition() = 0;

  UnicodeString fSetFragment;
  bool fIsNegation = false;
  bool fIsRegEx = false;
};
