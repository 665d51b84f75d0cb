// Enumerations of the key/value repository.
#pragma once

#include <cstdint>

enum TZvTypeOpen : uint8_t { toReadOnly, toWriteOnly };
enum TZvRootKey : uint8_t { ROOT, CURRENT_USER, CURRENT_MACHINE, CLASSES_ROOT };
