// The catalogue of relations between business-object classes: which class
// may be linked to which, in which relation group, under which relation
// type (a number other parts of the product store and exchange). The
// built-in rows are loaded when the unit starts; the business layer
// registers its own the same way.
#pragma once

#include <vector>

#include "SysUtils.h"

struct TZvRelationRecord {
  int32_t RelationType = 0;
  int32_t RelationGroup = 0;
  TGUID LeftClass{};
  TGUID RightClass{};
};

// A repeated relation type or (group, left, right) triple raises the
// collections' duplicate-key error; the catalogue stays as it was.
void ZvRegisterRelation(int32_t ARelationType, int32_t ARelationGroup, const TGUID& ALeftClass,
                        const TGUID& ARightClass);
// The forms below register their rows together: when one is refused, none
// of them stands.
// (type, group 0) and (type + 100, group 3).
void ZvRegisterAccountingRelation(int32_t ARelationType, const TGUID& ALeftClass, const TGUID& ARightClass);
// (type, group 5), (type + 100, group 6) and (type + 1000, group 11).
void ZvRegisterGatheringRelation(int32_t ARelationType, const TGUID& ALeftClass, const TGUID& ARightClass);
// Both directions: (type, group 10, A, B) and (type + 1, group 10, B, A).
void ZvRegisterSoftLinkRelation(int32_t ARelationType, const TGUID& AClassA, const TGUID& AClassB);
// "group-{left}-{right}" with the braced GUID texts.
UnicodeString GetRelationTypeKey(int32_t ARelationGroup, const TGUID& ALeftClass, const TGUID& ARightClass);

// Look-ups over the three indexes.
bool ZvFindRelation(int32_t ARelationType, TZvRelationRecord& ARecord);
bool ZvFindRelationType(int32_t ARelationGroup, const TGUID& ALeftClass, const TGUID& ARightClass,
                        int32_t& ARelationType);
// The record indexes of a group in registration order (empty: none).
std::vector<int32_t> ZvRelationsOfGroup(int32_t ARelationGroup);
int32_t ZvRelationCount();
const TZvRelationRecord& ZvRelationRecord(int32_t AIndex);
// The groups that hold records, ascending.
std::vector<int32_t> ZvRelationGroups();

void uRelRegInitialization();
void uRelRegFinalization();
