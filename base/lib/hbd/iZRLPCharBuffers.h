// Moving strings between the module's strings and caller-owned UTF-16
// buffers of the exported interface.
#pragma once

#include "SysUtils.h"

class EZRLTooSmallBuffer : public Exception {
 public:
  using Exception::Exception;
};

class ZRLPCharStringBuff {
 public:
  ZRLPCharStringBuff() = delete;
  // Copies exactly the string's characters (no terminator) to the buffer
  // and returns their number; raises EZRLTooSmallBuffer when the string is
  // longer than the capacity (counted in characters).
  static int32_t CopyStringToBuffer(const UnicodeString& AStringSrc, char16_t* ABufferDest, int32_t ABufferCharSize);
  // The zero-terminated string at the pointer; empty for a null pointer.
  static UnicodeString GetStringFormBuffer(const char16_t* ABufferDest);
  // A zero-filled block with room for ACharSize characters and a terminator.
  static char16_t* MakeBuffer(int32_t ACharSize);
  static void FreeBuffer(char16_t* ABuffer);
};
