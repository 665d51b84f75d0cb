// The keys definition of business-object lists: which keys a list shows
// and how it compares them. Its operations come with the keys-definition
// classes; the interfaces of business objects only pass it along.
#pragma once

#include "Interfaces.h"

struct IZvKeysDefinition : public virtual IInterface {};
