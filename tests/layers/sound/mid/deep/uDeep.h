#pragma once
#include "../uMid.h"
