#include "uLowList.h"
#include "uHighTree.h"
