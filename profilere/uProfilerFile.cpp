/*
 * Saves and loads a profile as one unit. Saving sends the output of a callback through a buffer
 * into a stream that is committed last; loading checks the head of the file, copies the file into
 * memory and builds the outputs from there. Nothing in the framing says which output comes next,
 * so writer and reader must keep the same order.
 */
#include "uProfilerFile.h"

#include <unistd.h>

#include <cstdio>

#include "Classes.h"
#include "WholeFile.h"
#include "uHelperTStream.h"
#include "uProfilerOutput.h"
#include "uZRLWriteBufferedStream.h"

void ZvSaveProfilerFileWhole(const UnicodeString& AFileName, const std::function<void(TStream&)>& AWrite) {
  auto* file = new TWholeFileStream(AFileName);
  TZRLWriteBufferedStream out(10240, file);
  AWrite(out);
  // The buffer must be emptied before the commit, or its last bytes would be missing from the
  // file. An exception from AWrite skips both steps, so nothing is committed.
  out.Flush();
  file->Commit();
}

void ZvWriteProfilerStream(TStream& AStream, const IRef<IZvProfilerOutput>& AByMethod,
                           const IRef<IZvProfilerOutput>& AByAreaMethod, const IRef<IZvProfilerOutput>& AByArea) {
  TStreamHelper::WriteUTF8String(AStream, SZvProfilerFileSignature);
  for (const IRef<IZvProfilerOutput>* o : {&AByMethod, &AByAreaMethod, &AByArea})
    Supports<IZvProfilerStream>(*o)->SaveToStream(AStream);
  TStreamHelper::WriteUTF8String(AStream, SZvProfilerFileTrailer);
}

void ZvWriteProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilerOutput>& AByMethod,
                         const IRef<IZvProfilerOutput>& AByAreaMethod, const IRef<IZvProfilerOutput>& AByArea) {
  ZvSaveProfilerFileWhole(AFileName,
                          [&](TStream& S) { ZvWriteProfilerStream(S, AByMethod, AByAreaMethod, AByArea); });
}

void ZvReadProfilerStream(TStream& AStream, const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                          IRef<IZvProfilerOutput> (&AOutputs)[3]) {
  // Filled locally and handed over only after the trailer has matched, so a failed read leaves the
  // caller's AOutputs untouched.
  IRef<IZvProfilerOutput> read[3];
  try {
    if (TStreamHelper::ReadUTF8String(AStream) != SZvProfilerFileSignature)
      throw EProfiler(Format(SZvProfilerFileNotProfile, {AFileName}));
    for (auto& o : read) {
      o = CFxProfilerOutputStatistic::New(AHandler);
      Supports<IZvProfilerStream>(o)->LoadFromStream(AStream);
    }
    if (TStreamHelper::ReadUTF8String(AStream) != SZvProfilerFileTrailer)
      throw EProfiler(Format(SZvProfilerFileNotProfile, {AFileName}));
  } catch (const EReadError&) {
    // A count or length beyond what the file holds.
    for (auto& o : read) ZvDisposeProfilerOutput(o);
    throw EProfiler(SProfilerDataInconsistent);
  } catch (const EStringListError&) {
    // Two entries of one scope.
    for (auto& o : read) ZvDisposeProfilerOutput(o);
    throw EProfiler(SProfilerDataInconsistent);
  } catch (...) {
    for (auto& o : read) ZvDisposeProfilerOutput(o);
    // Keeps the type and message of other errors, among them the EProfiler thrown above for a
    // wrong signature or trailer.
    throw;
  }
  for (int i = 0; i < 3; ++i) AOutputs[i] = std::move(read[i]);
}

namespace {

// The signature is read from the file itself before the file is copied
// into memory: a file of another kind, however large, is refused without
// being read whole. What is refused, and with which message, is what the
// read of the whole file would have said.
void CheckProfilerFileHead(TStream& AFile, const UnicodeString& AFileName) {
  const RawByteString signature = U8(SZvProfilerFileSignature);
  AFile.SetPosition(0);
  // The signature is stored as a 4-byte length and its UTF-8 bytes, so a shorter file cannot even
  // hold the length.
  if (TStreamHelper::Remaining(AFile) < 4) throw EProfiler(SProfilerDataInconsistent);
  const int32_t n = TStreamHelper::ReadI32(AFile);
  if (n > TStreamHelper::Remaining(AFile)) throw EProfiler(SProfilerDataInconsistent);
  RawByteString head;
  // Only a length equal to the signature's, 13 bytes, is read. Any other leaves head empty, so the
  // comparison below fails without allocating what the file claims.
  if (n == static_cast<int32_t>(signature.size())) {
    head.resize(signature.size());
    AFile.ReadBuffer(head.data(), n);
  }
  if (head != signature) throw EProfiler(Format(SZvProfilerFileNotProfile, {AFileName}));
  AFile.SetPosition(0);
}

}  // namespace

void ZvReadProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                        IRef<IZvProfilerOutput> (&AOutputs)[3]) {
  TMemoryStream data;
  {
    // The inner block closes the file before parsing starts; until then others may read it but not
    // write to it.
    TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
    CheckProfilerFileHead(file, AFileName);
    data.CopyFrom(file, 0);
  }
  // The copy leaves the position at the end, while the reader starts at the signature.
  data.SetPosition(0);
  ZvReadProfilerStream(data, AFileName, AHandler, AOutputs);
}
