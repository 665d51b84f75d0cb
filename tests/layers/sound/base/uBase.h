#pragma once
#include <vector>
#include "uBaseTypes.h"
