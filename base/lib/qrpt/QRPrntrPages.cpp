// The page stream of the report printer: the stream that moves to a
// temporary file, the page coder, the page list with its file header and
// page records, and the page metafile with fine printing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "DateUtils.h"
#include "QRPrntr.h"
#include "SyncObjs.h"
#include "WholeFile.h"
#include "iZRLFileUtils.h"
#include "iZRLScope.h"
#include "iZRLSystem.h"

namespace {

// Stores report pages as a chain of records in one stream, and finds, checks and decodes them
// again. The stream begins in memory and moves to a temporary file once it passes its limit. A
// record links to the next one at its head and holds its own start at its tail, so the list can
// walk both ways from wherever the stream stands. With compression on, a page passes through a
// coder whose code tree adapts after each byte. The first page writes a provisional header, which
// Finish replaces. Locks are taken list first, then stream.
constexpr const char16_t* kInvalidReportFile = u"Uložené stránky sestavy jsou poškozené.";
constexpr int kRecordHead = 12;   // page number and next-record position
constexpr int kRecordTail = 8;    // the record's start
constexpr int kEmfHeaderSize = 108;

[[noreturn]] void QRPagesInvalid() { throw EQRError(kInvalidReportFile); }

// Copied rather than cast, because the fields read here need not be aligned.
uint32_t QRPagesGet32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

void QRPagesWrite32(TStream& S, int32_t AValue) { S.WriteBuffer(&AValue, 4); }
void QRPagesWrite64(TStream& S, int64_t AValue) { S.WriteBuffer(&AValue, 8); }

// Whole reads; a short one is a damaged file.
int32_t QRPagesRead32(TStream& S) {
  int32_t v;
  if (S.Read(&v, 4) != 4) QRPagesInvalid();
  return v;
}
int64_t QRPagesRead64(TStream& S) {
  int64_t v;
  if (S.Read(&v, 8) != 8) QRPagesInvalid();
  return v;
}

// A window [start, end) of another stream, read only.
class TQRPagesWindow : public TStream {
 public:
  TQRPagesWindow(TStream& AParent, int64_t AStart, int64_t AEnd) : fParent(AParent), fStart(AStart), fEnd(AEnd) {}
  int32_t Read(void* buffer, int32_t count) override {
    // Limits the read to what is left of the window, so a page decoder never takes bytes of the
    // record's tail or of the next page.
    int64_t n = std::clamp<int64_t>(fEnd - fStart - fPos, 0, count);
    if (n == 0) return 0;
    // The parent is placed before each read, so the window keeps its own place even if the parent
    // has been moved meanwhile.
    fParent.SetPosition(fStart + fPos);
    int32_t got = fParent.Read(buffer, static_cast<int32_t>(n));
    fPos += std::max(got, 0);
    return got;
  }
  int32_t Write(const void*, int32_t) override { return 0; }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? fPos : fEnd - fStart;
    // A seek past either end stops at that end instead of failing.
    fPos = std::clamp<int64_t>(base + offset, 0, fEnd - fStart);
    return fPos;
  }
  int64_t GetSize() override { return fEnd - fStart; }

 private:
  TStream& fParent;
  int64_t fStart, fEnd, fPos = 0;
};

// The user's own folder for page files: made 0700 when missing, and used
// only when it is a real folder of this user that nobody else may enter.
// A report run that fails here tells its user why, in Czech.
std::string QRPagesTempFolder() {
  std::string base = U8(ZRLSystem::GetTempDir());
  std::string dir = base + "olvar-qrp-" + std::to_string(::getuid());
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw EQRError(u"Složku pro stránky sestavy " + U16(dir) + u" nelze vytvořit: " + ZRLFile::SystemErrorText(errno));
  struct stat st {};
  // lstat looks at the entry itself, so a symbolic link is refused even when it leads to a folder.
  // Mode 0700 passes the last test, 0750 does not.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() || (st.st_mode & 077))
    throw EQRError(u"Složka pro stránky sestavy " + U16(dir) + u" nepatří jen tomuto uživateli.");
  return dir;
}

// The page file takes every byte or the run stops and says why: a full
// disk or a file too large stopped it with the stream's English text, or
// left a hole in the pages.
void QRPagesWriteFile(TStream& AFile, const uint8_t* ABuffer, int64_t ACount) {
  while (ACount > 0) {
    // Cleared so that a write which takes nothing and sets no error is reported as a full disk,
    // not with a stale error from earlier.
    errno = 0;
    // Parts of at most 1 MiB keep the count within 32 bits; a short write simply continues from
    // the first byte not taken.
    const int32_t n = AFile.Write(ABuffer, static_cast<int32_t>(std::min<int64_t>(ACount, 1 << 20)));
    if (n <= 0)
      throw EQRError(u"Stránky sestavy nelze zapsat do dočasného souboru: " +
                     ZRLFile::SystemErrorText(errno ? errno : ENOSPC));
    ABuffer += n;
    ACount -= n;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// TQRStream

UnicodeString QRTempFilename() {
  std::string name = QRPagesTempFolder() + "/QRPXXXXXX";
  // mkstemp creates the file as it picks the name, so the name is already taken when the caller
  // opens it. Removing the file is the caller's duty.
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw EQRError(u"Dočasný soubor pro stránky sestavy nelze vytvořit: " + ZRLFile::SystemErrorText(errno));
  ::fchmod(fd, 0600);
  ::close(fd);
  return U16(name);
}

TQRStream::TQRStream(int pMemoryLimit)
    : FLock(new TCriticalSection), MemoryStream(new TMemoryStream), FMemoryLimit(pMemoryLimit) {}

TQRStream* TQRStream::CreateFromFile(const UnicodeString& AFilename) {
  auto* file = new TFileStream(AFilename, fmOpenRead | fmShareDenyNone);
  auto* s = new TQRStream();
  s->FLock = new TCriticalSection;
  TCriticalSectionGuard g(*s->FLock);  // not shared yet; taken as every other write of the streams is
  // FFilename is not set for an opened report, so the destructor leaves the user's file on disk.
  s->FileStream = file;
  s->FInMemory = false;
  return s;
}

TQRStream::~TQRStream() {
  FLock->Enter();
  delete MemoryStream;
  delete FileStream;
  // Only a stream that moved to a temporary file has a name here, and that file goes with it.
  if (!FFilename.empty()) ::unlink(U8(FFilename).c_str());
  FLock->Leave();
  delete FLock;
}

// A pair by design: the caller holds the stream across its own steps.
void TQRStream::LockStream() ZV_NO_THREAD_SAFETY_ANALYSIS { FLock->Enter(); }
void TQRStream::UnlockStream() ZV_NO_THREAD_SAFETY_ANALYSIS { FLock->Leave(); }

bool TQRStream::InMemory() const {
  TCriticalSectionGuard g(*FLock);
  return FInMemory;
}

UnicodeString TQRStream::Filename() const {
  TCriticalSectionGuard g(*FLock);
  return FFilename;
}

int32_t TQRStream::Read(void* buffer, int32_t count) {
  TCriticalSectionGuard g(*FLock);
  return FInMemory ? MemoryStream->Read(buffer, count) : FileStream->Read(buffer, count);
}

// In memory the bytes are stored first and the limit is tested afterwards. With a limit of 1000
// bytes, 990 stored and 20 more written, all 1010 move to the file; exactly 1000 would stay.
int32_t TQRStream::Write(const void* buffer, int32_t count) {
  TCriticalSectionGuard g(*FLock);
  if (!FInMemory) {
    QRPagesWriteFile(*FileStream, static_cast<const uint8_t*>(buffer), count);
    return count;
  }
  int32_t n = MemoryStream->Write(buffer, count);
  if (MemoryStream->Size() > FMemoryLimit) {
    UnicodeString name = QRTempFilename();
    // A file that could not take the pages goes; the pages stay in memory.
    TZvScopeExit drop([&] { ::unlink(U8(name).c_str()); });
    auto file = std::make_unique<TFileStream>(name, fmOpenReadWrite);
    int64_t at = MemoryStream->Position();
    QRPagesWriteFile(*file, static_cast<TMemoryStream*>(MemoryStream)->Memory(), MemoryStream->Size());
    // The write may have been in the middle of the stream, as when SavePostInfo patches a link, so
    // the file must continue at the same position.
    file->SetPosition(at);
    // The file has all the pages now, so it must no longer be removed on leaving. Until this point
    // a failure leaves MemoryStream and FInMemory as they were.
    drop.Release();
    FFilename = name;
    FileStream = file.release();
    delete MemoryStream;
    MemoryStream = nullptr;
    FInMemory = false;
  }
  return n;
}

int64_t TQRStream::Seek(int64_t offset, TSeekOrigin origin) {
  TCriticalSectionGuard g(*FLock);
  return FInMemory ? MemoryStream->Seek(offset, origin) : FileStream->Seek(offset, origin);
}

int64_t TQRStream::GetSize() {
  TCriticalSectionGuard g(*FLock);
  return FInMemory ? MemoryStream->Size() : FileStream->Size();
}

// Holds the lock for the whole copy, so no write can fall between two parts, and leaves the
// position at the end.
void TQRStream::SaveToStream(TStream& AStream) {
  TCriticalSectionGuard g(*FLock);
  std::vector<uint8_t> chunk(10240);
  Seek(0, soBeginning);
  for (;;) {
    int32_t n = Read(chunk.data(), static_cast<int32_t>(chunk.size()));
    if (n <= 0) break;
    AStream.WriteBuffer(chunk.data(), n);
  }
}

// ---------------------------------------------------------------------------
// TQRCompress

TQRCompress::TQRCompress(TStream* aStream, bool CompressData) : CompressFlag(CompressData), Stream(aStream) {
  // Node 0 is the root, 0 to 255 are inner nodes, and byte b is the leaf b + 256. The tree starts
  // balanced: node 3 has the children 7 and 8, and both have 3 in Up.
  Up[0] = 0;
  for (int i = 1; i <= 512; ++i) Up[i] = static_cast<uint8_t>((i - 1) / 2);
  for (int i = 0; i <= 255; ++i) {
    Left[i] = static_cast<uint16_t>(2 * i + 1);
    Right[i] = static_cast<uint16_t>(2 * i + 2);
  }
  // When coding, this is the next free bit of OutByte. When decoding, it is the last bit used, so
  // 7 makes the first Expand fetch a byte.
  BitPos = CompressData ? 0 : 7;
}

TQRCompress::~TQRCompress() {
  if (CompressFlag) {
    try {
      Finish();
    } catch (...) {
      // Finish raises where the caller asks for it.
    }
  } else if (fBufLen > fBufPos) {
    // Decoding reads ahead by whole buffers, and this gives back what was not used: with 100 bytes
    // buffered and 60 consumed, the stream moves back by 40.
    Stream->Seek(fBufPos - fBufLen, soCurrent);
  }
}

void TQRCompress::Finish() {
  if (!CompressFlag || fFinished) return;
  // Set before the write, so that after a failure the destructor does not write the same bytes
  // again.
  fFinished = true;
  // The last byte may be only partly filled; its unused high bits are zero. There is room for it
  // because Compress empties a full buffer at once.
  if (BitPos != 0) fBuffer[fBufLen++] = static_cast<uint8_t>(OutByte);
  if (fBufLen) Stream->WriteBuffer(fBuffer, fBufLen);
  fBufLen = 0;
}

// Shortens the code of a byte just used. Going up two levels at a time, it swaps node a with b,
// the sibling of its parent c, so a rises one level and b sinks one. In the fresh tree, byte 0 is
// leaf 256 under 127 under 63: it takes the place of 128 below 63, and 128 goes below 127. The
// loop then continues from 63 and ends when the parent is the root.
void TQRCompress::Splay(int APlain) {
  int a = APlain + 256;
  for (;;) {
    int c = Up[a];
    if (c == 0) break;
    int d = Up[c];
    int b = Left[d];
    if (b == c) {
      b = Right[d];
      Right[d] = static_cast<uint16_t>(a);
    } else {
      Left[d] = static_cast<uint16_t>(a);
    }
    if (Left[c] == a)
      Left[c] = static_cast<uint16_t>(b);
    else
      Right[c] = static_cast<uint16_t>(b);
    Up[a] = static_cast<uint8_t>(d);
    Up[b] = static_cast<uint8_t>(c);
    a = d;
  }
}

void TQRCompress::Compress(uint8_t Plain) {
  // The walk to the root passes each of the 256 inner nodes at most once, so the array cannot
  // overflow.
  bool bits[512];
  int n = 0;
  for (int a = Plain + 256; a != 0;) {
    int parent = Up[a];
    bits[n++] = Right[parent] == a;
    a = parent;
  }
  // The bits were gathered from leaf to root but are sent from the root down, the order in which
  // Expand follows them. They fill each byte from bit 0: a first byte of 0 has seven left turns
  // and one right, and goes out as 0x80.
  while (n > 0) {
    if (bits[--n]) OutByte |= static_cast<uint16_t>(1u << BitPos);
    if (BitPos == 7) {
      fBuffer[fBufLen++] = static_cast<uint8_t>(OutByte);
      if (fBufLen == kBufferSize) {
        Stream->WriteBuffer(fBuffer, fBufLen);
        fBufLen = 0;
      }
      BitPos = 0;
      OutByte = 0;
    } else {
      ++BitPos;
    }
  }
  // The tree changes only after the code is out, because Expand can adapt its own tree only once
  // it knows the byte. Both sides must do this for the same bytes in the same order, or every
  // later code is misread.
  Splay(Plain);
}

// Follows one bit per level until it reaches a leaf, a node above 255. False means that the input
// ended or the code was too long, and Expanded is then not set.
bool TQRCompress::Expand(uint8_t& Expanded) {
  int a = 0;
  // A code is at most 512 bits long; anything longer is not ours.
  for (int steps = 0; a <= 255; ++steps) {
    if (BitPos == 7) {
      if (fBufPos == fBufLen) {
        fBufLen = std::max(Stream->Read(fBuffer, kBufferSize), 0);
        fBufPos = 0;
        if (fBufLen == 0) return false;
      }
      InByte = fBuffer[fBufPos++];
      BitPos = 0;
    } else {
      ++BitPos;
    }
    a = (InByte & (1u << BitPos)) ? Right[a] : Left[a];
    if (steps > 512) return false;
  }
  Expanded = static_cast<uint8_t>(a - 256);
  Splay(Expanded);
  return true;
}

// ---------------------------------------------------------------------------
// TZvMetaFile

bool TestEMF_Correct(TStream& AStream) {
  int64_t at = AStream.Position();
  if (AStream.Size() - at <= kEmfHeaderSize) return false;
  uint8_t head[kEmfHeaderSize];
  bool ok = AStream.Read(head, kEmfHeaderSize) == kEmfHeaderSize && QRPagesGet32(head) == EMR_HEADER &&
            QRPagesGet32(head + 40) == ENHMETA_SIGNATURE;
  AStream.SetPosition(at);
  return ok;
}

void TZvMetaFile::LoadFromStream(TStream& AStream) {
  if (!TestEMF_Correct(AStream)) QRPagesInvalid();
  int64_t at = AStream.Position();
  uint8_t head[52];
  AStream.ReadBuffer(head, sizeof head);
  // The metafile header gives the size of the whole metafile here. It is held against the rest of
  // the stream before the buffer is allocated.
  uint32_t n = QRPagesGet32(head + 48);
  if (n < kEmfHeaderSize || n > AStream.Size() - at) QRPagesInvalid();
  std::vector<uint8_t> bytes(n);
  AStream.SetPosition(at);
  if (AStream.Read(bytes.data(), static_cast<int32_t>(n)) != static_cast<int32_t>(n)) QRPagesInvalid();
  try {
    // Bytes that the metafile class rejects are reported as a damaged report, like the other
    // failures here.
    SetBytes(std::move(bytes));
  } catch (const EInvalidGraphic&) {
    QRPagesInvalid();
  }
}

// Sets each distance to the width of the character plus the kerning with its follower: a width of
// 10 and a kerning of -1 give 9. The last distance stays as recorded, since nothing follows it,
// and so do all of them when the font has no kerning pairs.
void CorrectPDY(const TFont& AFont, StringView AText, int32_t* Dx) {
  int count = GetKerningPairs(AFont, 0, nullptr);
  if (count <= 0 || AText.size() < 2) return;
  std::vector<KERNINGPAIR> pairs(static_cast<size_t>(count));
  count = GetKerningPairs(AFont, count, pairs.data());
  TZvTextMetrics& m = ZvTextMetrics();
  for (size_t i = 1; i < AText.size(); ++i) {
    int kern = 0;
    for (int k = 0; k < count; ++k)
      if (pairs[k].wFirst == AText[i - 1] && pairs[k].wSecond == AText[i]) {
        kern = pairs[k].iKernAmount;
        break;
      }
    Dx[i - 1] = m.TextWidth(AFont, AText.substr(i - 1, 1)) + kern;
  }
}

void ZvEnhMetaFileProc(uint8_t* ARecord, uint32_t ASize, const TFont& AFont) {
  if (ASize < 76 || QRPagesGet32(ARecord) != EMR_EXTTEXTOUTW) return;
  uint32_t n = QRPagesGet32(ARecord + 44), offString = QRPagesGet32(ARecord + 48), offDx = QRPagesGet32(ARecord + 72);
  // The counts are compared by division, so a huge n cannot overflow a product. With a record of
  // 100 bytes and the string at 76, at most 12 characters fit. Records that do not fit stay
  // unchanged.
  if (n == 0 || offString > ASize || n > (ASize - offString) / 2 || offDx > ASize || n > (ASize - offDx) / 4) return;
  UnicodeString text(n, u'\0');
  std::memcpy(text.data(), ARecord + offString, n * 2);
  std::vector<int32_t> dx(n);
  std::memcpy(dx.data(), ARecord + offDx, n * 4);
  CorrectPDY(AFont, text, dx.data());
  // Distances are overwritten in place, so the record keeps its size and FineBytes can step over
  // it.
  std::memcpy(ARecord + offDx, dx.data(), n * 4);
}

// Works on a copy and follows the records in order, because the font of a text is known only from
// the creation and selection records before it.
std::vector<uint8_t> TZvMetaFile::FineBytes() const {
  std::vector<uint8_t> out = Bytes();
  std::map<uint32_t, TFont> fonts;
  TFont current;
  for (size_t at = 0; at + 8 <= out.size();) {
    uint8_t* r = out.data() + at;
    uint32_t type = QRPagesGet32(r), size = QRPagesGet32(r + 4);
    // A size below 8 would stall or misplace the walk, and one past the end would leave the
    // buffer. The walk stops there and the remaining bytes stay as copied.
    if (size < 8 || size > out.size() - at) break;
    if (type == EMR_EXTCREATEFONTINDIRECTW && size >= 104) {
      TFont& f = fonts[QRPagesGet32(r + 8)];
      const uint8_t* lf = r + 12;
      f.SetHeight(static_cast<int32_t>(QRPagesGet32(lf)));
      TFontStyles st;
      // A weight of 600 or more counts as bold, so 700 does and 400 does not.
      if (static_cast<int32_t>(QRPagesGet32(lf + 16)) >= 600) st.Include(fsBold);
      if (lf[20]) st.Include(fsItalic);
      f.SetStyle(st);
      // One unit more than the 32 in the record, so a name that fills them all still ends with a
      // zero.
      char16_t face[33] = {};
      std::memcpy(face, lf + 28, 64);
      f.SetName(face);
    } else if (type == EMR_SELECTOBJECT && size >= 12) {
      auto it = fonts.find(QRPagesGet32(r + 8));
      // Pens, brushes and other objects are selected by the same record type; a handle not known
      // as a font leaves the current font alone.
      if (it != fonts.end()) current = it->second;
    } else {
      ZvEnhMetaFileProc(r, size, current);
    }
    at += size;
  }
  return out;
}

void TZvMetaFile::Draw(TCanvas& ACanvas, const TRect& ARect) {
  if (!fFinePrinting || Empty()) {
    StretchDraw(ACanvas, ARect, *this);
    return;
  }
  TMetafile fine;
  fine.SetBytes(FineBytes());
  // The play call counts the right and bottom edges as part of the picture, so 0, 0, 100, 50 is
  // passed as 0, 0, 99, 49.
  PlayEnhMetaFile(ACanvas, fine, Rect(ARect.Left, ARect.Top, ARect.Right - 1, ARect.Bottom - 1));
}

// ---------------------------------------------------------------------------
// The file header

int GetFileHeaderSize(TStream* AStream) {
  ZRL_ASSERT(AStream != nullptr);
  int64_t at = AStream->Position();
  uint8_t mark[4] = {};
  bool old = false;
  if (AStream->Size() >= 177) {
    AStream->SetPosition(173);
    old = AStream->Read(mark, 4) == 4 && mark[0] == 0x45 && mark[1] == 0x4D && mark[2] == 0x46 && mark[3] == 0;
  }
  AStream->SetPosition(at);
  return old ? 124 : 128;
}

int QRPHeaderSize(TStream* AStream) { return GetFileHeaderSize(AStream); }

// Spreads a 124-byte header to the 128-byte layout that ReadFileHeader expects: the time moves
// from 12 to 16, orientation from 20 to 24 and compression from 21 to 25. AHeader must have room
// for 128 bytes.
void FixupFileHeader(TStream* AStream, uint8_t* AHeader) {
  ZRL_ASSERT(AStream != nullptr);
  if (GetFileHeaderSize(AStream) != 124) return;
  uint8_t old[124];
  // Old and new places overlap, so the fields are moved from a copy.
  std::memcpy(old, AHeader, 124);
  std::memset(AHeader, 0, 128);
  std::memcpy(AHeader, old, 5);
  std::memcpy(AHeader + 8, old + 8, 4);
  std::memcpy(AHeader + 16, old + 12, 8);
  AHeader[24] = old[20];
  AHeader[25] = old[21];
  std::memcpy(AHeader + 26, old + 22, 101 < 124 - 22 ? 101 : 124 - 22);
}

// ---------------------------------------------------------------------------
// TQRPageList

TQRPageList::TQRPageList() : FLock(new TCriticalSection), FQROutline(new TQROutline) {}

TQRPageList::~TQRPageList() {
  delete FLock;
  delete FStream;
  delete FQROutline;
}

// A pair by design: the caller holds the list across its own steps.
void TQRPageList::LockList() ZV_NO_THREAD_SAFETY_ANALYSIS { FLock->Enter(); }
void TQRPageList::UnlockList() ZV_NO_THREAD_SAFETY_ANALYSIS { FLock->Leave(); }

void TQRPageList::AddOutline(int Level, const UnicodeString& Caption, const TRect& Target, int PageNumber) {
  FQROutline->AddNode(Caption, Level, Target, PageNumber);
}

// AddPage calls this without a printer for page 1, which reserves the 128 bytes with a count of 1
// and no paper data. Finish writes it again with the final values.
void TQRPageList::WriteFileHeader(TQRPrinter* AQRPrinter) {
  uint8_t h[128] = {};
  h[0] = 3;
  h[2] = 40;
  if (AQRPrinter) {
    h[4] = static_cast<uint8_t>(AQRPrinter->PaperSize());
    h[24] = AQRPrinter->Orientation() == poPortrait ? 1 : 0;
  }
  int32_t count = FPageCount;
  std::memcpy(h + 8, &count, 4);
  double now = static_cast<double>(Now());
  std::memcpy(h + 16, &now, 8);
  h[25] = FCompression ? 1 : 0;
  FStream->SetPosition(0);
  FStream->WriteBuffer(h, 128);
}

void TQRPageList::ReadFileHeader(TQRPrinter* AQRPrinter) {
  uint8_t h[128] = {};
  int size = GetFileHeaderSize(FStream);
  FStream->SetPosition(0);
  if (FStream->Read(h, size) != size) QRPagesInvalid();
  FixupFileHeader(FStream, h);
  // With a header of 128 bytes, a file of 338 bytes can hold at most (338 - 128) / 21 = 10 pages.
  int32_t count;
  std::memcpy(&count, h + 8, 4);
  // Every record takes its head, its tail and at least one byte of data.
  if (count < 0 || count > (FStream->Size() - size) / (kRecordHead + kRecordTail + 1)) QRPagesInvalid();
  if (h[4] > static_cast<uint8_t>(TQRPaperSize::Custom)) QRPagesInvalid();
  // The list and the printer are changed only after the count and the paper size have passed.
  FPageCount = count;
  FCompression = h[25] != 0;
  if (AQRPrinter) {
    AQRPrinter->SetPaperSize(static_cast<TQRPaperSize>(h[4]));
    AQRPrinter->SetOrientation(h[24] ? poPortrait : poLandscape);
  }
  FStream->SetPosition(size);
}

void TQRPageList::SavePreInfo(int APage, int64_t& ARecordStart, int64_t& ANextAt) {
  ARecordStart = FStream->Seek(0, soEnd);
  QRPagesWrite32(*FStream, APage);
  ANextAt = FStream->Position();
  // Its own position serves as a placeholder until SavePostInfo knows where the record ends.
  QRPagesWrite64(*FStream, ANextAt);
}

// Closes the record and patches the link at its head. A first page of 500 data bytes starts at
// 128, has its data from 140 and its tail at 640, and links to 648. The position ends at the next
// record's start.
void TQRPageList::SavePostInfo(int64_t ARecordStart, int64_t ANextAt) {
  QRPagesWrite64(*FStream, ARecordStart);
  int64_t next = FStream->Position();
  FStream->SetPosition(ANextAt);
  QRPagesWrite64(*FStream, next);
  FStream->SetPosition(next);
}

void TQRPageList::AddPage(TMetafile* aMetafile) {
  if (!aMetafile || !FStream) return;
  // The same order as in GetPage, list before stream; the opposite order in one place could let
  // two threads block each other.
  TCriticalSectionGuard g(*FLock);
  FStream->LockStream();
  TZvScopeExit atEnd([&] { FStream->UnlockStream(); });
  ++FPageCount;
  if (FPageCount == 1) WriteFileHeader(nullptr);
  int64_t start, nextAt;
  if (!FCompression) {
    SavePreInfo(FPageCount, start, nextAt);
    FStream->Seek(0, soEnd);
    aMetafile->SaveToStream(*FStream);
  } else {
    // The plain size stands before the coded data, so the page must be complete in memory first.
    TMemoryStream plain;
    aMetafile->SaveToStream(plain);
    SavePreInfo(FPageCount, start, nextAt);
    QRPagesWrite64(*FStream, plain.Size());
    // Each page gets a fresh coder, so it can be decoded without the pages before it.
    TQRCompress coder(FStream, true);
    for (uint8_t b : plain.Bytes()) coder.Compress(b);
    // Must come before SavePostInfo, or the coder's last bytes would land behind the tail. Called
    // here because the destructor swallows a failed write.
    coder.Finish();
  }
  SavePostInfo(start, nextAt);
}

// Walks from where the stream stands, which must be the start of a record or the end. ReadPage
// leaves it at the following record, so reading pages in sequence needs no walk.
void TQRPageList::SeekToPage(int APage) {
  int64_t header = GetFileHeaderSize(FStream);
  if (APage == 1) {
    FStream->SetPosition(header);
    return;
  }
  int64_t size = FStream->Size();
  int64_t pos = FStream->Position();
  // At the end there is no record to start from, but the last eight bytes tell where the last one
  // begins.
  if (pos >= size) {
    if (size < header + kRecordTail) QRPagesInvalid();
    FStream->SetPosition(size - kRecordTail);
    pos = QRPagesRead64(*FStream);
  }
  if (pos < header) pos = header;
  // Each step moves strictly in one direction, so the walk ends.
  int direction = 0;
  for (;;) {
    if (pos < header || pos > size - (kRecordHead + kRecordTail)) QRPagesInvalid();
    FStream->SetPosition(pos);
    int32_t p = QRPagesRead32(*FStream);
    if (p == APage) break;
    int d = p < APage ? 1 : -1;
    // When page 5 is wanted and 4 is followed by 6, the walk would go back and forth for ever; a
    // change of direction means that the page is absent.
    if (direction && d != direction) QRPagesInvalid();
    direction = d;
    if (d > 0) {
      int64_t next = QRPagesRead64(*FStream);
      if (next <= pos + kRecordHead + kRecordTail || next > size) QRPagesInvalid();
      pos = next;
    } else {
      if (pos - kRecordTail < header) QRPagesInvalid();
      // The previous record's tail lies just before this record and holds its start.
      FStream->SetPosition(pos - kRecordTail);
      int64_t prev = QRPagesRead64(*FStream);
      if (prev < header || prev > pos - (kRecordHead + kRecordTail)) QRPagesInvalid();
      pos = prev;
    }
  }
  FStream->SetPosition(pos);
}

// The caller owns the returned page and must hold the locks if the list is shared.
TMetafile* TQRPageList::ReadPage(int PageNumber) {
  int64_t size = FStream->Size();
  SeekToPage(PageNumber);
  int64_t start = FStream->Position();
  if (QRPagesRead32(*FStream) != PageNumber) QRPagesInvalid();
  int64_t next = QRPagesRead64(*FStream);
  if (next <= start + kRecordHead + kRecordTail || next > size) QRPagesInvalid();
  int64_t dataEnd = next - kRecordTail;
  auto page = std::make_unique<TZvMetaFile>();
  if (!FCompression) {
    TQRPagesWindow data(*FStream, start + kRecordHead, dataEnd);
    page->LoadFromStream(data);
  } else {
    int64_t length = QRPagesRead64(*FStream);
    int64_t coded = dataEnd - (start + kRecordHead + 8);
    // A byte's code takes at least one bit.
    if (coded < 0 || length < 0 || length > coded * 8) QRPagesInvalid();
    // Declared outside the coder's block because the coder's destructor still seeks in this
    // window.
    TQRPagesWindow data(*FStream, start + kRecordHead + 8, dataEnd);
    TMemoryStream plain;
    plain.Bytes().resize(static_cast<size_t>(length));
    {
      // The member is only a view of the coder that the unique_ptr owns, so it is cleared on both
      // ways out of the loop.
      aCompressor = new TQRCompress(&data, false);
      std::unique_ptr<TQRCompress> coder(aCompressor);
      for (int64_t i = 0; i < length; ++i)
        if (!coder->Expand(plain.Bytes()[static_cast<size_t>(i)])) {
          aCompressor = nullptr;
          QRPagesInvalid();
        }
      aCompressor = nullptr;
    }
    plain.SetPosition(0);
    page->LoadFromStream(plain);
  }
  // Set explicitly, since decoding may stop short of the data's end. Reading the tail then also
  // leaves the stream at the next page.
  FStream->SetPosition(dataEnd);
  if (QRPagesRead64(*FStream) != start) QRPagesInvalid();
  return page.release();
}

TMetafile* TQRPageList::GetPage(int PageNumber) {
  // A number out of range gives null, while a damaged page raises an error.
  if (PageNumber > FPageCount || PageNumber < 1 || !FStream) return nullptr;
  TCriticalSectionGuard g(*FLock);
  FStream->LockStream();
  try {
    TMetafile* page = ReadPage(PageNumber);
    FStream->UnlockStream();
    return page;
  } catch (...) {
    FStream->UnlockStream();
    throw;
  }
}

void TQRPageList::Finish(TQRPrinter* AQRPrinter) {
  if (FStream) WriteFileHeader(AQRPrinter);
}

void TQRPageList::LoadFromFile(const UnicodeString& Filename, TQRPrinter* AQRPrinter) {
  // The old report goes first, so a failed load leaves an empty list.
  delete FStream;
  FStream = nullptr;
  FPageCount = 0;
  // The user is told in Czech why the file cannot be opened; a folder can
  // be read as well, but holds no report.
  struct stat st{};
  if (::access(U8(Filename).c_str(), R_OK) != 0)
    throw EQRError(u"Soubor sestavy nelze otevřít: " + ZRLFile::SystemErrorText(errno));
  if (::stat(U8(Filename).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    throw EQRError(u"Soubor sestavy nelze otevřít: " + ZRLFile::SystemErrorText(EISDIR));
  std::unique_ptr<TQRStream> stream(TQRStream::CreateFromFile(Filename));
  // The unique_ptr owns the stream until all checks have passed. On failure FStream must be
  // cleared, or the next load or the destructor would delete it twice.
  FStream = stream.get();
  try {
    if (FStream->Size() < GetFileHeaderSize(FStream)) QRPagesInvalid();
    ReadFileHeader(AQRPrinter);
    if (FPageCount > 0) {
      // Every record's head and tail are checked on the way to the last.
      int64_t size = FStream->Size(), pos = GetFileHeaderSize(FStream);
      // Pages must be numbered from 1 without gaps, with each tail pointing back to its own head.
      for (int page = 1; page <= FPageCount; ++page) {
        if (pos > size - (kRecordHead + kRecordTail)) QRPagesInvalid();
        FStream->SetPosition(pos);
        if (QRPagesRead32(*FStream) != page) QRPagesInvalid();
        int64_t next = QRPagesRead64(*FStream);
        if (next <= pos + kRecordHead + kRecordTail || next > size) QRPagesInvalid();
        FStream->SetPosition(next - kRecordTail);
        if (QRPagesRead64(*FStream) != pos) QRPagesInvalid();
        pos = next;
      }
      FStream->SetPosition(GetFileHeaderSize(FStream));
      // Only the last page is decoded as a trial; damage inside the data of another one shows when
      // GetPage reads it.
      delete ReadPage(FPageCount);
    }
  } catch (...) {
    FStream = nullptr;
    FPageCount = 0;
    throw;
  }
  stream.release();
}

// Copies the stream as it stands, so Finish must have run before for the header to have the final
// page count.
void TQRPageList::SaveToFile(const UnicodeString& Filename) {
  if (!FStream) return;
  // The user reads why in Czech, as when the file cannot be opened.
  QRWriteWholeFile(Filename, u"Soubor sestavy nelze uložit: ",
                   [this](TStream& AFile) { FStream->SaveToStream(AFile); });
}

void QRWriteWholeFile(const UnicodeString& AFileName, const UnicodeString& AFailure,
                      const std::function<void(TStream&)>& AWrite) {
  // Always throws, so no call of it returns to the code after it.
  auto refuse = [&](int AError) { throw EQRError(AFailure + ZRLFile::SystemErrorText(AError)); };
  try {
    TWholeFileStream file(AFileName);
    try {
      AWrite(file);
    } catch (const EWriteError&) {
      // A full disk: the side file goes with the stream.
      refuse(file.WriteError());
    }
    // Reached only when AWrite has returned normally; an error raised there leaves before the
    // commit.
    file.Commit();
  } catch (const EFCreateError&) {
    // Asked of the class, because a stream whose constructor failed leaves no object to ask.
    refuse(TWholeFileStream::LastError());
  }
}
