// The speaker and the system sounds. Nothing is played here: each call is
// written to the beep log ("MessageBeep $10", "Beep 100 5"), which tests
// read.
#pragma once

#include <string>
#include <vector>

#include "Messages.h"

bool MessageBeep(UINT AType);
bool Beep(uint32_t AFrequency, uint32_t ADuration);
std::vector<std::string> ZvBeepLog();
void ZvClearBeepLog();
