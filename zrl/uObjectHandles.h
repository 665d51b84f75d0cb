// The one table of object handles: scripts, parameters and variants refer to
// native objects by these opaque integers, never by memory addresses. An
// object keeps its handle for its whole life (asking twice gives the same
// one); its destruction retires the handle, so a handle never resolves to a
// freed object or to another object at the same address. Handles are never
// reused.
//
// Counted references (Acquire/AddRef/Release) are for holders that keep an
// object: while one exists, a reference-counted interfaced object is kept
// alive through its interface.
#pragma once

#include "Interfaces.h"

class TZvObjectHandles {
 public:
  TZvObjectHandles() = delete;
  // The object's handle, made on first need (0 for nil). Holds nothing.
  static int64_t HandleOf(const TObject* AObject);
  // The live object of a handle, or nil for 0, an unknown or a retired one.
  static TObject* Lookup(int64_t AHandle);
  // The handle with one counted reference more.
  static int64_t Acquire(TObject* AObject);
  // One counted reference more on a live handle; false for any other.
  static bool AddRef(int64_t AHandle);
  // Drops a counted reference; nothing for an unknown or retired handle.
  static void Release(int64_t AHandle);

  // A handle for an address that is no object (an untyped pointer, a class
  // record): the same address gives the same handle. Nothing can tell when
  // such memory goes, so these handles are never retired.
  static int64_t HandleOfAddress(const void* AAddress);
  static const void* LookupAddress(int64_t AHandle);
};
