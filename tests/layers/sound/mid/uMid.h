#pragma once
#include "uBase.h"
