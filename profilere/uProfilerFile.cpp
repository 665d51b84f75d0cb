#include "uProfilerFile.h"

#include <unistd.h>

#include <cstdio>

#include "Classes.h"
#include "iZRLTempFunc.h"
#include "uHelperTStream.h"
#include "uProfilerOutput.h"
#include "uZRLWriteBufferedStream.h"

void ZvSaveProfilerFileWhole(const UnicodeString& AFileName, const std::function<void(TStream&)>& AWrite) {
  size_t slash = AFileName.find_last_of(u'/');
  UnicodeString folder = slash == UnicodeString::npos ? UnicodeString(u"./") : AFileName.substr(0, slash + 1);
  UnicodeString temp;
  if (!ZRLTempFunc::CreateTempFileEx(folder, temp))
    throw EFCreateError(Format(u"Cannot create file \"%s\"", {AFileName}));
  try {
    auto* file = new TFileStream(temp, fmCreate | fmShareDenyWrite);
    {
      TZRLWriteBufferedStream out(10240, file);
      AWrite(out);
      out.Flush();
      file->Flush();
    }
    if (::rename(U8(temp).c_str(), U8(AFileName).c_str()) != 0)
      throw EFCreateError(Format(u"Cannot create file \"%s\"", {AFileName}));
  } catch (...) {
    ::unlink(U8(temp).c_str());
    throw;
  }
}

void ZvWriteProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilerOutput>& AByMethod,
                         const IRef<IZvProfilerOutput>& AByAreaMethod, const IRef<IZvProfilerOutput>& AByArea) {
  ZvSaveProfilerFileWhole(AFileName, [&](TStream& S) {
    TStreamHelper::WriteUTF8String(S, SZvProfilerFileSignature);
    for (const IRef<IZvProfilerOutput>* o : {&AByMethod, &AByAreaMethod, &AByArea})
      Supports<IZvProfilerStream>(*o)->SaveToStream(S);
    TStreamHelper::WriteUTF8String(S, SZvProfilerFileTrailer);
  });
}

void ZvReadProfilerStream(TStream& AStream, const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                          IRef<IZvProfilerOutput> (&AOutputs)[3]) {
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
    throw;
  }
  for (int i = 0; i < 3; ++i) AOutputs[i] = std::move(read[i]);
}

void ZvReadProfilerFile(const UnicodeString& AFileName, const IRef<IZvProfilingHandler>& AHandler,
                        IRef<IZvProfilerOutput> (&AOutputs)[3]) {
  TMemoryStream data;
  {
    TFileStream file(AFileName, fmOpenRead | fmShareDenyWrite);
    data.CopyFrom(file, 0);
  }
  data.SetPosition(0);
  ZvReadProfilerStream(data, AFileName, AHandler, AOutputs);
}
