/*
 * Stores one name per business class as a repository record, under a key built from the class's
 * packed identifier. Opening and deleting format that key in the same way, so both must be given
 * the same pattern to reach the same record. The initialization function registers the class and
 * its Name property for persistence.
 */
#include "uDataProtectionClassDescriptors.h"

#include "TypInfo.h"
#include "iZRLGuids.h"
#include "iZRLScope.h"
#include "uRepos.h"

void TZvDataProtectionClassDescriptor::ReadData(TZvReader& Reader) {
  TZvPersistCustomDescriptor::ReadData(Reader);
  fName = Reader.ReadString();
}

// The inherited part comes first and the name second; ReadData relies on exactly this order.
void TZvDataProtectionClassDescriptor::WriteData(TZvWriter& Writer) {
  TZvPersistCustomDescriptor::WriteData(Writer);
  Writer.WriteString(fName);
}

bool TZvDataProtectionClassDescriptor::Open(const TGUID& AClassID, TZvTypeOpen ATypeOpen, const UnicodeString& AKey) {
  return TZvVersionStreamedDescriptor::Open(Format(AKey, {ZRLGuid::Pack(AClassID)}), ATypeOpen);
}

bool TZvDataProtectionClassDescriptor::Delete(const TGUID& AClassID, const UnicodeString& AKey) {
  BeginRepository();
  bool r = false;
  {
    // The guard closes the repository when the inner block ends, also when DeleteKey throws, so
    // each BeginRepository that succeeded gets its EndRepository.
    TZvScopeExit atEnd([&] { EndRepository(); });
    TZvRepository* rep = Repository();
    rep->SetRootKey(ROOT);
    r = rep->DeleteKey(ZvIncludeTrailingKeyDelimiter(GetDescriptorKey()) + Format(AKey, {ZRLGuid::Pack(AClassID)}));
  }
  return r;
}

void uDataProtectionClassDescriptorsInitialization() {
  TZvClassRef persist = ZvClassInfo<TZvPersistCustomDescriptor>();  // registered by uRepObj
  ZvRegisterPersistentClass(ZvDataProtectionClassDescriptorID,
                            TZvClassBuilder<TZvDataProtectionClassDescriptor>(u"TZvDataProtectionClassDescriptor", persist)
                                .Prop(u"Name", &TZvDataProtectionClassDescriptor::GetName,
                                      &TZvDataProtectionClassDescriptor::SetName)
                                .Info());
}
