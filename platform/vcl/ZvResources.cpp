#include "ZvResources.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct TZvResourceTable {
  HINSTANCE Module;
  const TZvResource* Table;
  size_t Count;
};

std::mutex gResourcesLock;
std::vector<TZvResourceTable>& ResourceTables() {
  static std::vector<TZvResourceTable> tables;
  return tables;
}

bool SameNoCase(const char16_t* A, const UnicodeString& B) {
  size_t i = 0;
  for (; A[i] && i < B.size(); ++i) {
    char16_t a = A[i], b = B[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 32);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 32);
    if (a != b) return false;
  }
  return !A[i] && i == B.size();
}

}  // namespace

HINSTANCE HInstance() { return 0x400000; }

void ZvRegisterResources(HINSTANCE AModule, const TZvResource* ATable, size_t ACount) {
  std::lock_guard<std::mutex> g(gResourcesLock);
  ResourceTables().push_back({AModule ? AModule : HInstance(), ATable, ACount});
}

void ZvUnregisterResources(HINSTANCE AModule, const TZvResource* ATable) {
  std::lock_guard<std::mutex> g(gResourcesLock);
  HINSTANCE m = AModule ? AModule : HInstance();
  auto& t = ResourceTables();
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TZvResourceTable& e) { return e.Module == m && e.Table == ATable; }),
          t.end());
}

HRSRC FindResourceW(HINSTANCE AModule, const UnicodeString& AName, const UnicodeString& AType) {
  std::lock_guard<std::mutex> g(gResourcesLock);
  HINSTANCE m = AModule ? AModule : HInstance();
  auto& tables = ResourceTables();
  for (auto t = tables.rbegin(); t != tables.rend(); ++t) {
    if (t->Module != m) continue;
    for (size_t i = 0; i < t->Count; ++i)
      if (SameNoCase(t->Table[i].Type, AType) && SameNoCase(t->Table[i].Name, AName)) return &t->Table[i];
  }
  return nullptr;
}

TBytes ZvLoadResource(HINSTANCE AModule, const UnicodeString& AName, const UnicodeString& AType) {
  HRSRC r = FindResourceW(AModule, AName, AType);
  if (!r) throw EResNotFound(Format(u"Resource %s not found", {AName}));
  return TBytes(r->Data, r->Data + r->Size);
}
