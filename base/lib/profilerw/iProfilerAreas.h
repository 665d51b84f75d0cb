// The table of the profiling areas the profiling window shows (code,
// caption, colour, the area's class and its unit: iProfilerAreas.cpp) and
// their registration with the profiler's extension.
#pragma once

#include "iProfilerACe.h"

// One row of the table: the code the profiler records a call under, the
// caption the profiling window shows (the area's full name), the colour of
// the area's rows and what makes the area.
struct TZvProfilerAreaRow {
  const char16_t* Code;
  const char16_t* Caption;
  TColor Color;
  IRef<IZvProfilerArea> (*New)();
};

// The row of the area ACode; an assertion failure for a code without one.
const TZvProfilerAreaRow& ZvProfilerAreaRow(const UnicodeString& ACode);

// Makes one object of every profiling area and registers it, in the order the
// profiling window lists them; AProfilerACe must be given.
void RegisterProfilerAreas(const IRef<IZvProfilerACe>& AProfilerACe);
