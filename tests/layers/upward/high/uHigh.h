#pragma once
#include "uLow.h"
