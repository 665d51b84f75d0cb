/*
 * Keeps the relation rows in one table and answers look-ups through three dictionaries beside it.
 * Registrations and look-ups reach this shared registry through Registry(), which enters the
 * compiled-in catalogue on the first call. Each row, from the catalogue or from a caller, goes
 * through Register, which updates the table and the dictionaries together. The registry exists
 * only between uRelRegInitialization and uRelRegFinalization.
 */
#include "uRelReg.h"

#include <algorithm>
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string_view>

#include "iGenericsCollectionsFactory.h"
#include "iZRLGuids.h"

std::string_view ZvRelationCatalogueText();

namespace {

// ByType and ByGroup store positions in Table, so a row may be taken off only at the end; removing
// one from the middle would shift the others.
struct TRegistry {
  std::vector<TZvRelationRecord> Table;
  IRef<IZvDictionary<int32_t, int32_t>> ByType;
  // Leads to the relation type, not to a position in Table as ByType does.
  IRef<IZvDictionary<UnicodeString, int32_t>> ByKey;
  IRef<IZvDictionary<int32_t, std::vector<int32_t>>> ByGroup;
  // The compiled-in catalogue is entered at the registry's first use, not
  // at the module's load (a driver's call asks nothing of it); its rows
  // still come first, before any a caller registers.
  std::atomic<bool> CatalogueLoaded{false};
  std::mutex CatalogueLock;
};

TRegistry* gRegistry = nullptr;

void LoadCatalogue(TRegistry& ARegistry);

TRegistry& Registry() {
  ZRL_ASSERT(gRegistry);
  TRegistry& r = *gRegistry;
  if (!r.CatalogueLoaded.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> g(r.CatalogueLock);
    // Asked again under the lock: another thread may have finished the load while this one waited,
    // and a second load would run into duplicate keys.
    if (!r.CatalogueLoaded.load(std::memory_order_relaxed)) {
      // The registry is passed in because calling Registry() from the load would take the same
      // non-recursive mutex again.
      LoadCatalogue(r);
      // Set after the load and with release order, so a thread that sees the flag without taking
      // the lock also sees the rows.
      r.CatalogueLoaded.store(true, std::memory_order_release);
    }
  }
  return r;
}

void Register(TRegistry& r, int32_t ARelationType, int32_t ARelationGroup, const TGUID& ALeftClass,
              const TGUID& ARightClass) {
  const UnicodeString key = GetRelationTypeKey(ARelationGroup, ALeftClass, ARightClass);
  const int32_t index = static_cast<int32_t>(r.Table.size());
  // Both unique indexes refuse before anything is stored, so a refused
  // registration leaves no half of itself behind.
  if (!r.ByKey->ContainsKey(key)) r.ByType->Add(ARelationType, index);
  // For a known triple ByType was skipped and this call raises; for a new triple with a known type
  // the call above has raised already.
  r.ByKey->Add(key, ARelationType);
  r.Table.push_back({ARelationType, ARelationGroup, ALeftClass, ARightClass});
  std::vector<int32_t> group;
  if (r.ByGroup->TryGetValue(ARelationGroup, group)) {
    group.push_back(index);
    // The list in hand is a copy, so the longer one has to be stored back.
    r.ByGroup->SetItem(ARelationGroup, group);
  } else {
    r.ByGroup->Add(ARelationGroup, {index});
  }
}

// Takes back the row registered last.
void UnregisterLast(TRegistry& r) {
  const TZvRelationRecord last = r.Table.back();
  r.Table.pop_back();
  r.ByType->Remove(last.RelationType);
  r.ByKey->Remove(GetRelationTypeKey(last.RelationGroup, last.LeftClass, last.RightClass));
  std::vector<int32_t> group;
  r.ByGroup->TryGetValue(last.RelationGroup, group);
  // The row was registered last, so its position is also the last one in its group's list.
  group.pop_back();
  if (group.empty())
    r.ByGroup->Remove(last.RelationGroup);
  else
    r.ByGroup->SetItem(last.RelationGroup, group);
}

// The rows of one registration form stand together or not at all: a soft
// link refused on its way back must not stand in one direction only.
void RegisterJointly(std::initializer_list<TZvRelationRecord> ARows) {
  TRegistry& r = Registry();
  size_t registered = 0;
  try {
    for (const TZvRelationRecord& row : ARows) {
      Register(r, row.RelationType, row.RelationGroup, row.LeftClass, row.RightClass);
      ++registered;
    }
  } catch (...) {
    // Undone newest first, because UnregisterLast takes only the end of the table. If the third
    // row of a gathering relation is refused, registered is 2 and both earlier rows go.
    for (; registered > 0; --registered) UnregisterLast(r);
    throw;
  }
}

TGUID ParseClass(const std::string& AText, int ALine) {
  const UnicodeString text = U16(AText);
  // Checked before the conversion so that the error can name the text and its line.
  if (!ZRLGuid::IsValidGUID(text))
    throw Exception(Format(u"Katalog vazeb: neplatný identifikátor třídy \"%s\" na řádku %d", {text, ALine}));
  return ZRLGuid::ToGuid(text);
}

// The compiled-in rows: "type,group,left,right" after a heading line;
// "#" starts a comment line.
void LoadCatalogue(TRegistry& ARegistry) {
  const std::string_view text = ZvRelationCatalogueText();
  size_t from = 0;
  int line = 0;
  bool heading = true;
  while (from < text.size()) {
    size_t to = text.find('\n', from);
    // A last row without a line break runs to the end of the text; from then lands past the end
    // and the loop stops.
    if (to == std::string_view::npos) to = text.size();
    std::string row(text.substr(from, to - from));
    from = to + 1;
    // Counted before blank and comment rows are skipped, so the number in an error is the row's
    // real place in the text.
    ++line;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (row.empty() || row[0] == '#') continue;
    if (heading) {
      heading = false;
      continue;
    }
    std::vector<std::string> cells;
    size_t at = 0;
    // For "12,5,L,R" the loop yields "12", "5" and "L", and the rest "R" is added after it. A
    // trailing comma would add an empty fifth cell, and the row is refused.
    for (size_t comma; (comma = row.find(',', at)) != std::string::npos; at = comma + 1)
      cells.push_back(row.substr(at, comma - at));
    cells.push_back(row.substr(at));
    if (cells.size() != 4) throw Exception(Format(u"Katalog vazeb: řádek %d nemá čtyři sloupce", {line}));
    Register(ARegistry, std::stoi(cells[0]), std::stoi(cells[1]), ParseClass(cells[2], line),
             ParseClass(cells[3], line));
  }
}

}  // namespace

// The order of the classes counts: swapped classes give another key, which lets both directions of
// a soft link stand in group 10.
UnicodeString GetRelationTypeKey(int32_t ARelationGroup, const TGUID& ALeftClass, const TGUID& ARightClass) {
  return IntToStr(static_cast<int64_t>(ARelationGroup)) + u"-" + ZRLGuid::ToString(ALeftClass) + u"-" +
         ZRLGuid::ToString(ARightClass);
}

void ZvRegisterRelation(int32_t ARelationType, int32_t ARelationGroup, const TGUID& ALeftClass,
                        const TGUID& ARightClass) {
  Register(Registry(), ARelationType, ARelationGroup, ALeftClass, ARightClass);
}

// Type 20 also takes 120, so a later accounting relation of type 120 is refused as a whole.
void ZvRegisterAccountingRelation(int32_t ARelationType, const TGUID& ALeftClass, const TGUID& ARightClass) {
  RegisterJointly({{ARelationType, 0, ALeftClass, ARightClass}, {ARelationType + 100, 3, ALeftClass, ARightClass}});
}

void ZvRegisterGatheringRelation(int32_t ARelationType, const TGUID& ALeftClass, const TGUID& ARightClass) {
  RegisterJointly({{ARelationType, 5, ALeftClass, ARightClass},
                   {ARelationType + 100, 6, ALeftClass, ARightClass},
                   {ARelationType + 1000, 11, ALeftClass, ARightClass}});
}

// The two classes must differ: with equal ones the second row repeats the triple of the first, and
// neither stands.
void ZvRegisterSoftLinkRelation(int32_t ARelationType, const TGUID& AClassA, const TGUID& AClassB) {
  RegisterJointly({{ARelationType, 10, AClassA, AClassB}, {ARelationType + 1, 10, AClassB, AClassA}});
}

bool ZvFindRelation(int32_t ARelationType, TZvRelationRecord& ARecord) {
  int32_t index = -1;
  if (!Registry().ByType->TryGetValue(ARelationType, index)) return false;
  ARecord = Registry().Table[index];
  return true;
}

bool ZvFindRelationType(int32_t ARelationGroup, const TGUID& ALeftClass, const TGUID& ARightClass,
                        int32_t& ARelationType) {
  return Registry().ByKey->TryGetValue(GetRelationTypeKey(ARelationGroup, ALeftClass, ARightClass), ARelationType);
}

std::vector<int32_t> ZvRelationsOfGroup(int32_t ARelationGroup) {
  std::vector<int32_t> group;
  Registry().ByGroup->TryGetValue(ARelationGroup, group);
  return group;
}

int32_t ZvRelationCount() { return static_cast<int32_t>(Registry().Table.size()); }

// A negative index turns into a huge unsigned one, so at() throws std::out_of_range for it too.
// The reference points into the table, so it must not be kept across a registration, which may
// move the rows.
const TZvRelationRecord& ZvRelationRecord(int32_t AIndex) { return Registry().Table.at(static_cast<size_t>(AIndex)); }

std::vector<int32_t> ZvRelationGroups() {
  std::vector<int32_t> groups;
  for (const TZvRelationRecord& r : Registry().Table)
    if (std::find(groups.begin(), groups.end(), r.RelationGroup) == groups.end()) groups.push_back(r.RelationGroup);
  std::sort(groups.begin(), groups.end());
  return groups;
}

// Makes only the empty registry; the catalogue waits for the first call of Registry().
void uRelRegInitialization() {
  gRegistry = new TRegistry();
  gRegistry->ByType = CFxDictionaryFactory<int32_t, int32_t>::New(nullptr, 0);
  gRegistry->ByKey = CFxDictionaryFactory<UnicodeString, int32_t>::New(nullptr, 0);
  gRegistry->ByGroup = CFxDictionaryFactory<int32_t, std::vector<int32_t>>::New(nullptr, 0);
}

void uRelRegFinalization() {
  delete gRegistry;
  gRegistry = nullptr;
}
