// The host's firm service of the clipboard tests: every firm brings its
// branch "B" + its last nine characters.
#pragma once

#include "iBusinessObjects.h"
#include "uKVORClipboard.h"

class TFirmExpansion : public TInterfacedObject, public virtual IZvBusinessClass, public virtual IZvFirmOIDsExpansion {
 public:
  int32_t ObjectCount() override { return 0; }
  UnicodeString GetObjectDisplayName(const UnicodeString&) override { return {}; }
  TGUID GetSecurityID() override { return {}; }
  void AllOIDs(TStrings*) override {}
  UnicodeString GetDisplayTypeName() override { return u"Firmy"; }
  void ExpandFirmOIDs(TStrings* AOIDs, TStrings* AResult, const IRef<IInterface>&) override {
    ++Calls;
    for (int i = 0; i < AOIDs->Count(); ++i) {
      AResult->Add(AOIDs->Strings(i));
      AResult->Add(u"B" + AOIDs->Strings(i).substr(1));
    }
  }
  int Calls = 0;
};
