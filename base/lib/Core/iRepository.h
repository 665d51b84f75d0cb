// Enumerations of the key/value repository.
#pragma once

enum TZvTypeOpen { toReadOnly, toWriteOnly };
enum TZvRootKey { ROOT, CURRENT_USER, CURRENT_MACHINE, CLASSES_ROOT };
