// Helpers for tests of row buffers and of what carries them.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RecordingWriter.h"
#include "uRowBuffer.h"
#include "uTCPFrames.h"

struct TTestColumn {
  UnicodeString Name;
  TZvDataType Type;
  int Length = 0;
};

// Appends columns to any buffer that allows structure changes.
inline void AddColumns(TZvCustomRowBuffer& ABuffer, std::vector<TTestColumn> AColumns) {
  auto& s = ABuffer.Structure();
  s.BeginUpdate();
  for (auto& c : AColumns) s.AddNewField()->Init(c.Name, c.Type, c.Length);
  s.CalculateRecordSize();
  s.EndUpdate();
}

// One frame written by AWrite through the memory channel, with a reader
// positioned on it.
inline IRef<IZvTCPReader> WireFrameOf(const std::function<void(const IRef<IZvTCPWriter>&)>& AWrite) {
  auto pipe = TZvMemoryPipe::New();
  pipe.Writer->BeginWrite();
  AWrite(pipe.Writer);
  pipe.Writer->Send();
  pipe.Reader->BeginRead();
  return pipe.Reader;
}

// The current row's bytes as the wire carries them.
inline TBytes RowBytes(TZvCustomRowBuffer& ABuffer) {
  auto w = MakeObj<TRecordingWriter>();
  ABuffer.NetSaveS(*w);
  return w->LastRaw();
}

// Expects AProc to raise E whose message starts with APrefix (assertion
// texts end with the unit and line).
template <class E, class F>
void ExpectRaisesPrefix(F&& AProc, const char* APrefix) {
  try {
    AProc();
  } catch (const E& e) {
    EXPECT_TRUE(StringToUTF8(e.Message()).starts_with(APrefix)) << StringToUTF8(e.Message());
    return;
  }
  ADD_FAILURE() << "nothing raised, expected: " << APrefix;
}
#define EXPECT_RAISES_PREFIX(stmt, E, prefix) ExpectRaisesPrefix<E>([&] { stmt; }, prefix)
