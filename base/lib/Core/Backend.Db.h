// The entity backend on the client: entity queries (which referenced
// entities load along with an entity) and, with the commands of
// Backend.Db.Cmds, the operations the business layer runs.
#pragma once

#include <initializer_list>

#include "Backend.Db.Types.h"
#include "Backend.Types.h"

struct IZvObjectSpace;

class EntityQuery {
 public:
  EntityQuery() = delete;
  static IRef<IEntityQuery> New(const TGUID& AClassId, const TGUID& APersistClassId,
                                std::initializer_list<TEntityQueryField> AFields);
  static IRef<IEntityQuery> New(const TGUID& AClassId, const TGUID& APersistClassId,
                                const TVec<TEntityQueryField>& AFields);
  static TEntityQueryField NewField(const UnicodeString& AName, const IRef<IEntityQuery>& AQuery);
  // The query of a class from dotted field paths ("Firm.Address.City"):
  // one field per persistent object link named by a first segment (paths
  // sorted ordinally, neighbours with the same first segment ignoring case
  // go together), its query from the rest of those paths. Paths through
  // unknown fields, fields that are no persistent links, and classes that
  // refuse to be queried give nothing; without a structure manager no
  // path gives a field.
  static IRef<IEntityQuery> Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                    std::initializer_list<UnicodeString> AFields);
  static IRef<IEntityQuery> Prepare(const IRef<IZvObjectSpace>& AObjectSpace, const TGUID& AClassId,
                                    const TVec<UnicodeString>& AFields);
};
