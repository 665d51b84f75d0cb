// Cell alignments of the framework's string grid columns.
#pragma once

enum TZVclAlignHoriz { ahLeft, ahRight, ahMiddle };
enum TZVclAlignVert { avMiddle, avTop, avBottom };
