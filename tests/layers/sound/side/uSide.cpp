#include "uBase.h"
