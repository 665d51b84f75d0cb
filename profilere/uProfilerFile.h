// The profiler data file (".kp"): the signature "Kvor profiler", the three
// statistics outputs (by area, class and method; by area and method; by
// area) and the trailer "EOF". Files are written whole or not at all; a
// file is read whole into memory and every count and length in it must fit
// what is left. Rules: docs/contracts/profiler.md.
#pragma once

#include <functional>

#include "iProfilerACe.h"

class TStream;

inline constexpr const char16_t* SZvProfilerFileSignature = u"Kvor profiler";
inline constexpr const char16_t* SZvProfilerFileTrailer = u"EOF";
inline constexpr const char16_t* SZvProfilerFileNotProfile = u"Zdá se, že soubor %s neobsahuje profilovací údaje.";

// Writes AFileName through AWrite: into a new file beside it, renamed over
// it when AWrite returned; on a failure the new file goes and an existing
// file stays as it was.
void ZvSaveProfilerFileWhole(const UnicodeString& AFileName, const std::function<void(TStream&)>& AWrite);
// The signature, the three outputs and the trailer.
void ZvWriteProfilerStream(TStream& AStream, const IRef<IZvProfilerOutput>& AByMethod,
                           const IRef<IZvProfilerOutput>& AByAreaMethod, const IRef<IZvProfilerOutput>& AByArea);
// The three outputs as a profiler data file (the profiling window's save).
void ZvWriteProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilerOutput>& AByMethod,
                         const IRef<IZvProfilerOutput>& AByAreaMethod, const IRef<IZvProfilerOutput>& AByArea);
// Reads a profiler data file into three new outputs prepared by the
// handler; all three or none: on a failure those read are disposed.
void ZvReadProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                        IRef<IZvProfilerOutput> (&AOutputs)[3]);
// The same from a stream positioned at the signature; AFileName names the
// file in the error.
void ZvReadProfilerStream(TStream& AStream, const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                          IRef<IZvProfilerOutput> (&AOutputs)[3]);
