// Keyboard layouts and input-method settings. Linux has no such per-window
// state to change, so the calls keep the current layout of the process and
// a record of what was asked, which tests read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Messages.h"
#include "SysUtils.h"
#include "WinApi.h"

using HKL = uintptr_t;
inline constexpr UINT KLF_ACTIVATE = 0x00000001;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;

// The calling thread's current layout (one for the process here).
HKL GetKeyboardLayout(uint32_t AThreadId);
// Makes ALayout current and answers the one before.
HKL ActivateKeyboardLayout(HKL ALayout, UINT AFlags);
// A control's input-method name and mode applied to its window.
void ZvSetImeName(HWND AWnd, const UnicodeString& AName);
void ZvSetImeMode(HWND AWnd, int AMode);

// What was asked, in order: "activate <hex>", "ime-name <name>",
// "ime-mode <n>".
std::vector<std::string> ZvImeCalls();
void ZvClearImeCalls();
// Sets the current layout without recording (a test's start).
void ZvSetKeyboardLayout(HKL ALayout);
