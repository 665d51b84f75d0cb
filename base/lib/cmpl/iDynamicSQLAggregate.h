// The aggregates a requested field list of a statement's data set may ask
// for, and the SQL name of each.
#pragma once

#include "System.h"

enum TZvAggregateFunction : uint8_t { afAvg, afCount, afMax, afMin, afSum, afRowNumber };

inline constexpr const char16_t* ZvAggregateFunctionNames[] = {u"AVG", u"COUNT", u"MAX", u"MIN", u"SUM", u"ROWNUMBER"};

// Whether AName (any case) is the SQL name of one of the aggregates; ADst
// receives it.
bool ZvAggregateFunctionByName(const UnicodeString& AName, TZvAggregateFunction& ADst);
