// How the service manager keeps an application module's service.
#pragma once

#include <cstdint>

enum TZvServiceType : uint8_t { stStandard, stResident, stUnloadAfterExecute };
