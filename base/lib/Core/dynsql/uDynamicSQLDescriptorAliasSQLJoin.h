// The parent side of a join fragment: which alias and field of the master
// table the comparison after ON binds the joined alias to. A heuristic over
// the SQL tokens, not a parser of the grammar.
#pragma once

#include "iZRLObjects.h"
#include "uDynamicSQLDescriptors.h"

struct IZvSQLJoin : public virtual IInterface {
  static constexpr TGUID IID{0xFC7ED2F4, 0xF931, 0x4151, {0x81, 0x65, 0x1A, 0x89, 0xB5, 0x8A, 0x9F, 0xA0}};
  // True when the fragment was read to its end or to a stop (the binding
  // may be empty); false when it could not be read (empty binding, an
  // error line in the log "DataProtectionReportExport").
  virtual bool FindParentBinding(const UnicodeString& AFragment, TZvSQLJoinBindingResult& ABindingResult) = 0;
};

class TZvSQLJoin : public TInterfacedObject, public virtual IZvSQLJoin {
 public:
  bool FindParentBinding(const UnicodeString& AFragment, TZvSQLJoinBindingResult& ABindingResult) override;
};
