// Operations of the business object whose bodies come with later work;
// until then they raise ENotImplemented naming the operation.
#include "uBusObj.h"

#include "Lists.h"

bool TZvCustomBusinessObject::UsingField(const UnicodeString&) { throw ENotImplemented(u"UsingField"); }
