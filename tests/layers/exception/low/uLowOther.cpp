// Not named by the exception: still fails.
#include "uHighTree.h"
