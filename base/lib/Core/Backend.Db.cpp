/*
 * Builds trees of entity queries from dotted field paths. The public Prepare overloads only bring
 * their paths into one list type and pass them to PrepareQuery, which groups the paths by first
 * segment and calls itself for the class behind each accepted link. New and NewField build the
 * same nodes directly, without looking at any class structure.
 */
#include "Backend.Db.h"

#include <algorithm>

#include "iBusinessStructure.h"
#include "iObjectSpaces.h"
#include "iZRLStrings.h"
#include "uBusinessStructure.h"

namespace {

// The text up to the first "." (the whole name without one).
UnicodeString FirstSegment(const UnicodeString& AName) {
  size_t dot = AName.find(u'.');
  return dot == UnicodeString::npos ? AName : AName.substr(0, dot);
}

// Empty names match nothing, not even each other, so an empty path gets a run of its own, which
// stays empty and is skipped later.
bool SameFirstSegment(const UnicodeString& A, const UnicodeString& B) {
  return !A.empty() && !B.empty() && AnsiSameText(FirstSegment(A), FirstSegment(B));
}

// Each level cuts one segment off the paths, so the recursion ends after the longest path even
// when classes link to each other in a circle.
IRef<IEntityQuery> PrepareQuery(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                const TVec<UnicodeString>& AFields) {
  TGUID persistClassId = ZvGetPersistCLSIDforCOMCLSID(AObjectSpace, AClassId);
  IRef<IZvBOFieldsStructure> structure;
  StructureManager::Read([&](const IRef<IZvStructureManager>& AManager) { AManager->GetStructure(AClassId, structure); });

  std::vector<UnicodeString> sorted(AFields.begin(), AFields.end());
  // Sorting puts paths of one link side by side, which the comparison with the previous path
  // relies on. "Period", "Firm.Name" and "Firm.Address.City" give a run with the two Firm paths
  // and an empty run for "Period", as a path without a dot asks for nothing behind a link.
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::vector<UnicodeString>> runs;
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (i == 0 || !SameFirstSegment(sorted[i - 1], sorted[i])) runs.emplace_back();
    if (sorted[i].find(u'.') != UnicodeString::npos) runs.back().push_back(sorted[i]);
  }

  std::vector<TEntityQueryField> fields;
  for (const auto& run : runs) {
    if (run.empty() || !structure) continue;
    UnicodeString name = FirstSegment(run.front());
    PZvBusinessFieldDescRecord desc = nullptr;
    if (!structure->FindDescByName(name, desc) || !desc) continue;
    // Both bits must be set; a field that is only persistent or only a link is passed over.
    if ((desc->Kind & ZvFieldKinds({fkPersistent, fkObjectLink})) != ZvFieldKinds({fkPersistent, fkObjectLink}))
      continue;
    IRef<IEntity> dummy = Supports<IEntity>(AObjectSpace->GetDummyObject(desc->CLSID));
    // A linked class whose object is no entity is an error, while an entity that declines to be
    // queried is just left out.
    if (!dummy) throw EIntfCastError(u"Interface not supported");
    if (!dummy->CanQueryEntity()) continue;
    auto subPaths = std::make_shared<std::vector<UnicodeString>>();
    // The loop variable is a copy because GetToken cuts the first segment off it:
    // "Firm.Address.City" goes on as "Address.City".
    for (UnicodeString path : run) {
      ZRLToken::GetToken(path, u".");
      subPaths->push_back(path);
    }
    TGUID linked = desc->CLSID;
    fields.push_back(
        TEntityQueryField::Create(name, PrepareQuery(AObjectSpace, linked, TVec<UnicodeString>(subPaths))));
  }
  return TEntityQuery::Create(AClassId, persistClassId,
                              TVec<TEntityQueryField>(std::make_shared<std::vector<TEntityQueryField>>(fields)));
}

}  // namespace

IRef<IEntityQuery> EntityQuery::New(const TGUID& AClassId, const TGUID& APersistClassId,
                                    std::initializer_list<TEntityQueryField> AFields) {
  return New(AClassId, APersistClassId, TVec<TEntityQueryField>::FromArray(AFields));
}

IRef<IEntityQuery> EntityQuery::New(const TGUID& AClassId, const TGUID& APersistClassId,
                                    const TVec<TEntityQueryField>& AFields) {
  return TEntityQuery::Create(AClassId, APersistClassId, AFields);
}

TEntityQueryField EntityQuery::NewField(const UnicodeString& AName, const IRef<IEntityQuery>& AQuery) {
  return TEntityQueryField::Create(AName, AQuery);
}

IRef<IEntityQuery> EntityQuery::Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                        std::initializer_list<UnicodeString> AFields) {
  return PrepareQuery(AObjectSpace, AClassId, TVec<UnicodeString>::FromArray(AFields));
}

IRef<IEntityQuery> EntityQuery::Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                        const TVec<UnicodeString>& AFields) {
  return PrepareQuery(AObjectSpace, AClassId, AFields);
}
