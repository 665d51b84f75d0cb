// The last step of a condition link's SQL: the value parameters are
// prepared (options, wildcards, national prefix, increased high date),
// full-text values become one template copy per word, "##CASE" and
// "##CASEOR" blocks are expanded by the values and the values are put in
// place of their marks.
//
// Marks of values and of CASE blocks are recognised only outside string
// literals, and every value goes in once: a value or a full-text word that
// holds a mark stays as typed inside its literal.
#pragma once

#include "iDynamicSQL.h"
#include "uZvObjects.h"

struct IZvSimpleIOC;

class TZvFinalSQL : public TZvInterfacedObject, public virtual IZvFinalSQL {
 public:
  void ProcessValues(UnicodeString& AResult, bool AIgnoreCase) override;
  UnicodeString ExpandCaseOrMacro(const UnicodeString& AText, TZvParameters* AValues, bool AnUpperCase) override;
  IRef<IZvConditionLink> GetConditionLink() override { return fConditionLink; }
  void SetConditionLink(const IRef<IZvConditionLink>& ALink) override { fConditionLink = ALink; }
  HRESULT QueryInterface(const TGUID& iid, void** obj) override;

 private:
  IRef<IZvConditionLink> fConditionLink;
};

// The unit's registry: "FullTextConditionFinalSQL" and
// "FullTextConditionOnWord", made on first use.
IZvSimpleIOC* ZvFinalSQLRegistry();

// Every mark name of AValues in AText replaced by the member's text, in one
// pass and only outside string literals.
UnicodeString ZvReplaceValueMarks(const UnicodeString& AText, TZvParameters* AValues);
