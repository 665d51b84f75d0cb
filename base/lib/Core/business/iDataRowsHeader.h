// A business object that heads a collection of rows (a document and its
// lines): the rows data sets bound to a header data set read the rows of
// its current object through it. It has no interface identifier: it is
// found by the object's C++ type, not through QueryInterface.
#pragma once

#include "Interfaces.h"

struct IZvBusinessMonikerCollection;

struct IZvDataRowsHeader : public virtual IInterface {
  virtual IRef<IZvBusinessMonikerCollection> GetRows() = 0;
};
