// Includes two floors down, a header of a deeper folder and library headers.
#include "uBase.h"
#include "uDeep.h"
#include "gtest/gtest.h"
#include <string>
