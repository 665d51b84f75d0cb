// The exception class of the path and file helpers.
#pragma once

#include "SysUtils.h"

ZRL_DECLARE_EXCEPTION(EZRLFile, Exception);
