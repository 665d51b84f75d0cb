#pragma once
#include "uLowList.h"
