// Stand-in for the platform's file-name masks: "*" any run of characters,
// "?" exactly one, "[abc]", "[a-z]" and "[!a-z]" sets; case-insensitive.
#pragma once

#include "SysUtils.h"

bool MatchesMask(StringView fileName, StringView mask);
