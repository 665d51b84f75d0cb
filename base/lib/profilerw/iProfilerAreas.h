// The registration of the profiling areas with the profiler's extension.
#pragma once

#include "iProfilerACe.h"

// Makes one object of every profiling area and registers it, in the order the
// profiling window lists them; AProfilerACe must be given.
void RegisterProfilerAreas(const IRef<IZvProfilerACe>& AProfilerACe);
