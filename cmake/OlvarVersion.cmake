# The package's version is the framework's own (the version helper's
# constants), so the two cannot differ.
file(STRINGS ${CMAKE_SOURCE_DIR}/base/lib/Core/helpers/uVers.cpp vers REGEX "constexpr int32_t k(Major|Minor|Release) =")
foreach(part Major Minor Release)
  string(REGEX MATCH "k${part} = ([0-9]+)" _ "${vers}")
  set(OLVAR_VERSION_${part} "${CMAKE_MATCH_1}")
  if(OLVAR_VERSION_${part} STREQUAL "")
    message(FATAL_ERROR "cannot read k${part} of the version helper (uVers.cpp)")
  endif()
endforeach()
set(OLVAR_PACKAGE_VERSION "${OLVAR_VERSION_Major}.${OLVAR_VERSION_Minor}.${OLVAR_VERSION_Release}")

