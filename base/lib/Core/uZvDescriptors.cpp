/*
 * Reads and writes class descriptor records in one process-wide map. Open copies a record into
 * Data, callers change that copy, and the outermost EndUpdate stores it back. Changes made outside
 * a BeginUpdate and EndUpdate pair stay in the copy until such a pair completes.
 */
#include "uZvDescriptors.h"

#include "iZRLGuids.h"
#include "uError.h"

std::map<UnicodeString, TZvClassDescriptorData>& ZvClassesRoot() {
  static std::map<UnicodeString, TZvClassDescriptorData> root;
  return root;
}

TZvClassDescriptor::TZvClassDescriptor(const IRef<IZvApplicationContext>& AAppContext) : FAppContext(AAppContext) {
  ZRL_ASSERT(FAppContext);
}

bool TZvClassDescriptor::Open(const TGUID& AClassID, TZvOpenType AOpenType) {
  FKey = ZRLGuid::Pack(AClassID);
  FOpenType = AOpenType;
  Data = TZvClassDescriptorData();
  if (AOpenType != toWriteOnly) {
    auto it = ZvClassesRoot().find(FKey);
    // A missing record fails toReadWrite as well as toReadOnly, so a new record has to be opened
    // with toWriteOnly.
    if (it == ZvClassesRoot().end()) return FOpen = false;
    Data = it->second;
  }
  return FOpen = true;
}

bool TZvClassDescriptor::Delete(const TGUID& AClassID) { return ZvClassesRoot().erase(ZRLGuid::Pack(AClassID)) > 0; }

void TZvClassDescriptor::BeginUpdate() {
  if (!FOpen || FOpenType == toReadOnly) throw ZvError(1801, u"Descriptor is not open for writing.", esFatal);
  ++FUpdateLevel;
}

void TZvClassDescriptor::EndUpdate() {
  if (!FOpen || FOpenType == toReadOnly || FUpdateLevel == 0)
    throw ZvError(1802, u"Descriptor is not open for writing.", esFatal);
  // After two BeginUpdate calls the first EndUpdate leaves level 1 and stores nothing; the second
  // reaches 0 and stores.
  if (--FUpdateLevel == 0) ZvClassesRoot()[FKey] = Data;
}

void TZvClassDescriptor::SetRelativePath(StringView ABase, StringView AFullPath) {
  auto split = [](StringView s) {
    std::vector<UnicodeString> parts;
    UnicodeString cur;
    for (Char c : s) {
      // Both slash kinds separate, and empty parts are dropped, so doubled or trailing slashes
      // change nothing.
      if (c == u'/' || c == u'\\') {
        if (!cur.empty()) parts.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
  };
  std::vector<UnicodeString> base = split(ABase), full = split(AFullPath);
  size_t common = 0;
  // The last part of the full path is the file: it never counts as a folder.
  while (common < base.size() && common + 1 < full.size() && base[common] == full[common]) ++common;
  UnicodeString rel;
  // Base "a/b/c" and full path "a/b/d/x.dll" share two parts; one "../" leaves "c", giving
  // "../d/x.dll".
  for (size_t i = common; i < base.size(); ++i) rel += u"../";
  for (size_t i = common; i < full.size(); ++i) {
    rel += full[i];
    if (i + 1 < full.size()) rel += u"/";
  }
  Data.RelativePath = rel;
}
