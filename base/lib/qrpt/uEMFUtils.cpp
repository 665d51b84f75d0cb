/*
 * Steps through a metafile stream one record at a time and uses that walk to read a device's size
 * out of a freshly recorded metafile. The enumerator keeps a copy of one record at a time, while
 * the position lives in the borrowed stream, so enumerators over the same stream disturb each
 * other.
 */
#include "uEMFUtils.h"

#include <cstring>

#include "Metafile.h"

TEMREnumerator::TEMREnumerator(TStream* AStream) : fStream(AStream) {
  if (fStream->Position() != 0) throw Exception(u"EMR stream position must be zero when start enumerationg");
  if (fStream->Size() < 8) throw Exception(u"Is not EMR stream - unexpected length less then 8");
}

bool TEMREnumerator::MoveNext() {
  int64_t position = fStream->Position(), size = fStream->Size();
  // At the end fCurrent still holds the last record; a failure further down leaves it empty.
  if (position >= size) return false;
  fCurrent.clear();
  uint8_t head[8];
  if (fStream->Read(head, 8) != 8) throw Exception(u"Invalid EMR stream - unable to read record header");
  uint32_t recordSize;
  std::memcpy(&recordSize, head + 4, 4);
  // The size comes from the stream: it must describe a record that is
  // there, or nothing is allocated for it.
  if (recordSize < 8 || recordSize % 4 != 0 || recordSize - 8 > size - position - 8)
    throw Exception(u"Invalid EMR stream - unable to read record body");
  fCurrent.resize(recordSize);
  std::memcpy(fCurrent.data(), head, 8);
  int32_t body = static_cast<int32_t>(recordSize - 8);
  if (body > 0 && fStream->Read(fCurrent.data() + 8, body) != body) {
    fCurrent.clear();
    throw Exception(u"Invalid EMR stream - unable to read record body");
  }
  return true;
}

uint32_t TEMREnumerator::CurrentType() const {
  uint32_t type = 0;
  if (fCurrent.size() >= 4) std::memcpy(&type, fCurrent.data(), 4);
  return type;
}

std::unique_ptr<TEMREnumerator> TEMRReader::GetEnumerator() {
  // A stream just written stands at its end, and the enumerator's constructor refuses any position
  // but 0.
  fStream->SetPosition(0);
  return std::make_unique<TEMREnumerator>(fStream);
}

TEMFResolutionHeader CFxEMFUtils::GetResolution(HDC AReferenceDevice) {
  TMetafile metafile;
  {
    // The inner block ends the canvas before the save, because destroying it is what completes the
    // metafile.
    TMetafileCanvas canvas(metafile, AReferenceDevice);
    canvas.Rectangle(Rect(1, 1, 100, 100));
  }
  // These 16 bytes match two adjacent header fields at offset 72, hence the least size 72 + 16 =
  // 88.
  TEMFResolutionHeader result;
  TMemoryStream stream;
  metafile.SaveToStream(stream);
  TEMRReader reader(&stream);
  std::unique_ptr<TEMREnumerator> records = reader.GetEnumerator();
  while (records->MoveNext()) {
    if (records->CurrentType() != EMR_HEADER) continue;
    // A header too short for the size fields leaves the result zero.
    if (records->Current().size() >= 88) std::memcpy(&result, records->Current().data() + 72, sizeof(result));
    break;
  }
  return result;
}
