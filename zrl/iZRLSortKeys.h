// Sort keys of the string-sort collation: byte strings whose plain byte
// order is the order of ZRLString::CompareStrWithStringSort (case-sensitive)
// or ZRLString::CompareTextWithStringSort, equal exactly where those answer
// 0. Sorting many texts by their keys costs one collation per text instead
// of one per comparison.
#pragma once

#include <string>

#include "System.h"

std::string ZvStringSortKey(StringView S, bool ACaseSensitive, bool AUseLocale = true);
