// The keys definition of business-object lists: which keys a list shows
// and how it compares them. Its operations come with the keys-definition
// classes; the interfaces of business objects only pass it along.
#pragma once

#include "Interfaces.h"

class TStrings;
class TZvKeyDescriptions;

struct IZvKeysDefinition : public virtual IInterface {
  // The definition's own list, not a copy.
  virtual TZvKeyDescriptions* GetKeyDescriptions() = 0;
  // Clears ANames, then appends the name of every key in order.
  virtual void FillKeyNames(TStrings* ANames) = 0;
  // Replaces the list by copies of the other definition's keys.
  virtual void Assign(const IRef<IZvKeysDefinition>& AKeyDef) = 0;
};
