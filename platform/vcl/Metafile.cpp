/*
 * Records drawing calls into a Windows enhanced metafile held as one byte buffer, and plays such
 * buffers back scaled into a rectangle. While recording, TMetafileCanvas gathers finished records
 * in its TImpl, writing pen, brush, font and background state just before a drawing that needs it;
 * its destructor adds the end record and the header and hands the whole to TMetafile::SetBytes.
 * SetBytes checks the chain of records, and EnumEnhMetaFile later walks it by the stored sizes.
 * Playback runs through TZvPlayer, one template for a TCanvas or another TMetafileCanvas, with
 * small overloaded functions where the two differ. The byte offsets the recorder writes and the
 * player reads must stay in step. The rest are text helpers: turned text, kerning pairs and a few
 * device calls in the manner of Windows.
 */
#include "Metafile.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <type_traits>

#include "PangoText.h"

namespace {

// Copied with memcpy because the bytes need not lie at an address aligned for an integer. The
// value is taken in the machine's own byte order, just as TZvEmfRecord::Bytes stores it.
uint32_t EmfGet32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
int32_t EmfGetI32(const uint8_t* p) { return static_cast<int32_t>(EmfGet32(p)); }
int16_t GetI16(const uint8_t* p) {
  int16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// True when the bytes are a whole metafile of records: header first
// (type 1, at least 88 bytes, the signature), every record at least 8
// bytes, a multiple of 4 and within the data, EOF last.
bool WellFormed(const std::vector<uint8_t>& AData) {
  // The length test comes first, so the fixed offsets 0 and 40 are read only when 88 bytes are
  // there. An empty buffer fails here too.
  if (AData.size() < 88 || EmfGet32(AData.data()) != EMR_HEADER || EmfGet32(AData.data() + 40) != ENHMETA_SIGNATURE)
    return false;
  size_t at = 0;
  uint32_t last = 0;
  while (at < AData.size()) {
    if (AData.size() - at < 8) return false;
    uint32_t size = EmfGet32(AData.data() + at + 4);
    // The size is compared with what remains, not added to the position, so a huge value cannot
    // wrap round. The minimum of 8 also makes sure that the loop moves on.
    if (size < 8 || size % 4 || size > AData.size() - at) return false;
    if (at == 0 && size < 88) return false;
    last = EmfGet32(AData.data() + at);
    at += size;
  }
  return last == EMR_EOF;
}

// One record being written: its type, a size patched at the end, padding
// to 4 bytes.
class TZvEmfRecord {
 public:
  // The size field at offset 4 starts as 0 until Finish fills it in; a record's own fields begin
  // at offset 8.
  explicit TZvEmfRecord(uint32_t AType) { Put(AType), Put(0u); }
  void Put(uint32_t AValue) { Bytes(&AValue, 4); }
  void Put(int32_t AValue) { Bytes(&AValue, 4); }
  void Put(int AValue, int AValue2) { Put(static_cast<int32_t>(AValue)), Put(static_cast<int32_t>(AValue2)); }
  void Put16(int16_t AValue) { Bytes(&AValue, 2); }
  void PutFloat(float AValue) { Bytes(&AValue, 4); }
  void Put(const TRect& R) { Put(R.Left, R.Top), Put(R.Right, R.Bottom); }
  void Bytes(const void* AData, size_t ACount) {
    const auto* p = static_cast<const uint8_t*>(AData);
    fData.insert(fData.end(), p, p + ACount);
  }
  void Reserve(size_t ACount) { fData.reserve(fData.size() + ACount); }
  void Pad() {
    while (fData.size() % 4) fData.push_back(0);
  }
  size_t Size() const { return fData.size(); }
  // Overwrites four bytes that were already put: AAt + 4 must not pass Size().
  void Patch(size_t AAt, uint32_t AValue) { std::memcpy(fData.data() + AAt, &AValue, 4); }
  // Pads before it patches, so the stored size includes the padding: 82 bytes become 84. The
  // buffer is moved out, so a record is finished once and not written to afterwards.
  std::vector<uint8_t> Finish() {
    Pad();
    Patch(4, static_cast<uint32_t>(fData.size()));
    return std::move(fData);
  }

 private:
  std::vector<uint8_t> fData;
};

// ColorToRGB turns a system colour into plain numbers, and the mask keeps the three colour bytes,
// red lowest.
uint32_t ColorRef(TColor AColor) { return static_cast<uint32_t>(ColorToRGB(AColor)) & 0xFFFFFF; }

// The numbers are the GDI pen styles. PenStyleOf uses them as indexes into its table, so a change
// here needs the same change there. A style without a case, psSolid among them, gives 0.
uint32_t PenStyle(TPenStyle AStyle) {
  switch (AStyle) {
    case psDash: return 1;
    case psDot: return 2;
    case psDashDot: return 3;
    case psDashDotDot: return 4;
    case psClear: return 5;
    case psInsideFrame: return 6;
    default: return 0;
  }
}

// The low four bits carry the line style, so 0x10002 reads as 2, psDot. Values from 7 to 15 fall
// back to a solid line.
TPenStyle PenStyleOf(uint32_t AStyle) {
  static const TPenStyle styles[] = {psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame};
  return (AStyle & 0xF) < 7 ? styles[AStyle & 0xF] : psSolid;
}

}  // namespace

// ---------------------------------------------------------------------------
// TMetafile

void TMetafile::Clear() {
  fData.clear();
  fWidth = fHeight = fMMWidth = fMMHeight = 0;
  Changed();
}

// Throws before a member is touched, so a rejected buffer leaves the earlier picture in place.
void TMetafile::SetBytes(std::vector<uint8_t> ABytes) {
  if (!WellFormed(ABytes)) throw EInvalidGraphic(u"Invalid metafile");
  const uint8_t* h = ABytes.data();
  // The header's numbers come with the bytes: sizes out of range read as 0.
  auto sane = [](double AValue) {
    return AValue >= 0 && AValue <= (1 << 24) ? static_cast<int>(std::lround(AValue)) : 0;
  };
  // Subtracted as doubles because the edges may be any 32-bit numbers, whose difference need not
  // fit an int.
  double frameW = double(EmfGetI32(h + 32)) - EmfGetI32(h + 24), frameH = double(EmfGetI32(h + 36)) - EmfGetI32(h + 28);
  double devW = EmfGetI32(h + 72), devH = EmfGetI32(h + 76), mmW = EmfGetI32(h + 80), mmH = EmfGetI32(h + 84);
  fMMWidth = sane(frameW);
  fMMHeight = sane(frameH);
  // The frame is in 0.01 mm. A frame 21000 wide on a device of 1920 pixels over 480 mm gives 210 *
  // 1920 / 480 = 840 pixels. A device of 0 mm or less gives 0 instead of a division by zero.
  fWidth = mmW > 0 ? sane(frameW / 100.0 * devW / mmW) : 0;
  fHeight = mmH > 0 ? sane(frameH / 100.0 * devH / mmH) : 0;
  // h points into ABytes, so the move has to come after the last read through it.
  fData = std::move(ABytes);
  Changed();
}

void TMetafile::SaveToStream(TStream& AStream) const {
  if (!fData.empty()) AStream.WriteBuffer(fData.data(), static_cast<int64_t>(fData.size()));
}

void TMetafile::LoadFromStream(TStream& AStream) {
  int64_t n = AStream.Size() - AStream.Position();
  // Everything from the stream's position to its end is taken as the metafile, and the limit of 1
  // GiB is checked before memory is allocated for it. With nothing left to read, SetBytes refuses
  // the empty buffer.
  if (n < 0 || n > (1 << 30)) throw EInvalidGraphic(u"Invalid metafile");
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  if (n) AStream.ReadBuffer(bytes.data(), n);
  SetBytes(std::move(bytes));
}

// Copies bytes and sizes without a second check, as the source's bytes have already been through
// SetBytes. A source of another class, or null, goes to TGraphic::Assign.
void TMetafile::Assign(TPersistent* Source) {
  if (auto* m = dynamic_cast<TMetafile*>(Source)) {
    fData = m->fData;
    fWidth = m->fWidth, fHeight = m->fHeight, fMMWidth = m->fMMWidth, fMMHeight = m->fMMHeight;
    Changed();
    return;
  }
  TGraphic::Assign(Source);
}

// ---------------------------------------------------------------------------
// TMetafileCanvas

struct TMetafileCanvas::TImpl {
  // Written to when the canvas is destroyed; not owned, so the metafile has to outlive the canvas.
  TMetafile* Target;
  int DevW, DevH, MmW, MmH;  // the reference device
  // Finished records in drawing order. The header is not among them: it needs totals known only at
  // the end.
  std::vector<std::vector<uint8_t>> Records;
  // Half-open, and inverted to begin with: the first Extend sets all four edges, and Left > Right
  // means that nothing was drawn.
  TRect Bounds{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  // What the records selected last.
  bool HasPen = false, HasBrush = false, HasFont = false;
  // Compared with the canvas's own pen, brush and font to leave out records that would change
  // nothing. Each copy counts only while its Has flag is set.
  TPen SelPen;
  TBrush SelBrush;
  TZvFontData SelFont;
  // Slots in the handle table: pens use 1 and 2, brushes 3 and 4, fonts 5 and 6. Zero means that
  // none was created yet.
  uint32_t PenSlot = 0, BrushSlot = 0, FontSlot = 0;
  bool HasTextColor = false;
  TColor SelTextColor = clBlack;
  int BkMode = OPAQUE;
  TColor BkColor = clWhite;
  bool BkSent = false;

  void Add(TZvEmfRecord& R) { Records.push_back(R.Finish()); }
  void Simple(uint32_t AType, uint32_t AValue) {
    TZvEmfRecord r(AType);
    r.Put(AValue);
    Add(r);
  }
  void Extend(const TRect& R) {
    if (R.Left >= R.Right || R.Top >= R.Bottom) return;
    Bounds.Left = std::min(Bounds.Left, R.Left), Bounds.Top = std::min(Bounds.Top, R.Top);
    Bounds.Right = std::max(Bounds.Right, R.Right), Bounds.Bottom = std::max(Bounds.Bottom, R.Bottom);
  }
  // A point counts as a box of one pixel, since an empty box would be ignored.
  void Extend(const std::vector<TPoint>& P) {
    for (const TPoint& p : P) Extend(Rect(p.X, p.Y, p.X + 1, p.Y + 1));
  }
  // A new object in the other slot of its pair, selected, the old deleted.
  void Replace(uint32_t& ASlot, uint32_t AFirst, TZvEmfRecord& ACreate) {
    uint32_t old = ASlot;
    ASlot = ASlot == AFirst ? AFirst + 1 : AFirst;
    ACreate.Patch(8, ASlot);
    Add(ACreate);
    Simple(EMR_SELECTOBJECT, ASlot);
    if (old) Simple(EMR_DELETEOBJECT, old);
  }
  // The drawing methods call this just before their own record, so setting Pen alone writes
  // nothing. The width is stored as a point whose y stays 0.
  void SyncPen(const TPen& APen) {
    if (HasPen && SelPen == APen) return;
    TZvEmfRecord r(EMR_CREATEPEN);
    r.Put(0u);
    r.Put(PenStyle(APen.Style()));
    r.Put(APen.Width(), 0);
    r.Put(ColorRef(APen.Color()));
    Replace(PenSlot, 1, r);
    SelPen = APen;
    HasPen = true;
  }
  void SyncBrush(const TBrush& ABrush) {
    if (HasBrush && SelBrush == ABrush) return;
    TZvEmfRecord r(EMR_CREATEBRUSHINDIRECT);
    r.Put(0u);
    // Style 1 is the null brush and 0 a solid one; everything but bsClear goes out as solid.
    r.Put(ABrush.Style() == bsClear ? 1u : 0u);
    r.Put(ColorRef(ABrush.Color()));
    r.Put(0u);
    Replace(BrushSlot, 3, r);
    SelBrush = ABrush;
    HasBrush = true;
  }
  void SyncFont(const TFont& AFont) {
    if (!HasFont || !(SelFont == AFont.Data())) {
      TZvEmfRecord r(EMR_EXTCREATEFONTINDIRECTW);
      r.Put(0u);
      const TZvFontData& d = AFont.Data();
      r.Put(static_cast<int32_t>(d.Height));
      r.Put(0);
      r.Put(static_cast<int32_t>(d.Orientation));  // escapement
      r.Put(static_cast<int32_t>(d.Orientation));  // orientation
      // The weight is reduced to bold or normal; on playing, 600 and up counts as bold.
      r.Put(static_cast<int32_t>(d.Style.Contains(fsBold) ? 700 : 400));
      // Italic, underline, strikeout and the character set (1, the default one), then four bytes
      // left at 0.
      uint8_t flags[8] = {static_cast<uint8_t>(d.Style.Contains(fsItalic)),
                          static_cast<uint8_t>(d.Style.Contains(fsUnderline)),
                          static_cast<uint8_t>(d.Style.Contains(fsStrikeOut)), 1, 0, 0, 0, 0};
      r.Bytes(flags, 8);
      char16_t face[32] = {};
      // At most 31 units go into a zeroed array of 32, so the name keeps its terminating zero.
      std::copy_n(d.Name.data(), std::min<size_t>(d.Name.size(), 31), face);
      r.Bytes(face, sizeof(face));
      Replace(FontSlot, 5, r);
      SelFont = d;
      HasFont = true;
    }
    // In a metafile the text colour is a state of the device and not part of the font object, so
    // it has a record and a comparison of its own.
    if (!HasTextColor || SelTextColor != AFont.Color()) {
      Simple(EMR_SETTEXTCOLOR, ColorRef(AFont.Color()));
      SelTextColor = AFont.Color();
      HasTextColor = true;
    }
  }
};

// The reference device gives its size in pixels and in millimetres, which later ties the picture's
// pixels to a frame in 0.01 mm.
TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, HDC AReferenceDevice) : fImpl(new TImpl) {
  fImpl->Target = &AMetafile;
  fImpl->DevW = GetDeviceCaps(AReferenceDevice, HORZRES);
  fImpl->DevH = GetDeviceCaps(AReferenceDevice, VERTRES);
  fImpl->MmW = GetDeviceCaps(AReferenceDevice, HORZSIZE);
  fImpl->MmH = GetDeviceCaps(AReferenceDevice, VERTSIZE);
  Font.SetColor(clBlack);
}

// The metafile receives the drawing here and not before, so the canvas has to be destroyed before
// the result can be used.
TMetafileCanvas::~TMetafileCanvas() {
  TImpl& s = *fImpl;
  TRect bounds = s.Bounds.Left <= s.Bounds.Right ? s.Bounds : Rect(0, 0, 0, 0);
  // A size set on the metafile beforehand wins. Otherwise the picture reaches from 0 to the right
  // and bottom edges of what was drawn.
  int w = s.Target->Width() > 0 ? s.Target->Width() : std::max(bounds.Right, 0);
  int h = s.Target->Height() > 0 ? s.Target->Height() : std::max(bounds.Bottom, 0);
  TZvEmfRecord eof(EMR_EOF);
  // No palette entries, no offset to them, and the record's own size repeated at its end: 8 + 3 *
  // 4 = 20.
  eof.Put(0u), eof.Put(0u), eof.Put(20u);
  s.Add(eof);
  TZvEmfRecord head(EMR_HEADER);
  // Inclusive bounds of what was drawn, the frame in 0.01 mm.
  head.Put(Rect(bounds.Left, bounds.Top, bounds.Right - 1, bounds.Bottom - 1));
  // The reverse of the sum in SetBytes: 840 pixels on a device of 1920 pixels over 480 mm give 840
  // * 100 * 480 / 1920 = 21000.
  int frameW = s.DevW > 0 ? static_cast<int>(std::lround(w * 100.0 * s.MmW / s.DevW)) : 0;
  int frameH = s.DevH > 0 ? static_cast<int>(std::lround(h * 100.0 * s.MmH / s.DevH)) : 0;
  head.Put(Rect(0, 0, frameW, frameH));
  head.Put(static_cast<uint32_t>(ENHMETA_SIGNATURE));
  head.Put(0x10000u);
  // The total is not known yet, so its place is kept and filled in once the records are appended.
  size_t bytesAt = head.Size();
  head.Put(0u);  // nBytes
  // The end record is in Records by now; the 1 is the header itself.
  head.Put(static_cast<uint32_t>(s.Records.size() + 1));
  head.Put16(7);  // handles: the slot pairs of pen, brush and font, and 0
  head.Put16(0);
  head.Put(0u), head.Put(0u), head.Put(0u);  // description, palette
  head.Put(s.DevW, s.DevH);
  head.Put(s.MmW, s.MmH);
  std::vector<uint8_t> data = head.Finish();
  for (auto& r : s.Records) data.insert(data.end(), r.begin(), r.end());
  uint32_t total = static_cast<uint32_t>(data.size());
  std::memcpy(data.data() + bytesAt, &total, 4);
  // s refers to what fImpl points at, so the target is taken out before the delete.
  TMetafile* target = s.Target;
  delete fImpl;
  // An exception that leaves a destructor would end the program.
  try {
    target->SetBytes(std::move(data));
  } catch (...) {
    // What we wrote is always well formed.
  }
}

// Sets the start of the next line and draws nothing, so neither the pen nor the bounds are
// involved.
void TMetafileCanvas::MoveTo(int X, int Y) {
  TZvEmfRecord r(EMR_MOVETOEX);
  r.Put(X, Y);
  fImpl->Add(r);
}

void TMetafileCanvas::LineTo(int X, int Y) {
  fImpl->SyncPen(Pen);
  TZvEmfRecord r(EMR_LINETO);
  r.Put(X, Y);
  fImpl->Add(r);
  fImpl->Extend(Rect(X, Y, X + 1, Y + 1));
}

namespace {

// Points as 16-bit coordinates when they fit, else 32-bit.
TZvEmfRecord PointsRecord(uint32_t AType16, uint32_t AType32, const std::vector<TPoint>& APoints) {
  // One point out of range switches the whole record: with (40000, 10) among them, 40000 exceeds
  // 32767 and each point takes 8 bytes instead of 4.
  bool small = std::all_of(APoints.begin(), APoints.end(), [](const TPoint& p) {
    return p.X >= INT16_MIN && p.X <= INT16_MAX && p.Y >= INT16_MIN && p.Y <= INT16_MAX;
  });
  TZvEmfRecord r(small ? AType16 : AType32);
  // These bounds include the last pixel, unlike TImpl::Bounds. The callers return early on an
  // empty list, for which the inverted start values would be written as they are.
  TRect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (const TPoint& p : APoints)
    b.Left = std::min(b.Left, p.X), b.Top = std::min(b.Top, p.Y), b.Right = std::max(b.Right, p.X),
    b.Bottom = std::max(b.Bottom, p.Y);
  r.Put(b);
  r.Put(static_cast<uint32_t>(APoints.size()));
  for (const TPoint& p : APoints) {
    if (small)
      r.Put16(static_cast<int16_t>(p.X)), r.Put16(static_cast<int16_t>(p.Y));
    else
      r.Put(p.X, p.Y);
  }
  return r;
}

}  // namespace

void TMetafileCanvas::Polyline(const std::vector<TPoint>& APoints) {
  if (APoints.empty()) return;
  fImpl->SyncPen(Pen);
  TZvEmfRecord r = PointsRecord(EMR_POLYLINE16, EMR_POLYLINE, APoints);
  fImpl->Add(r);
  fImpl->Extend(APoints);
}

void TMetafileCanvas::Polygon(const std::vector<TPoint>& APoints) {
  if (APoints.size() < 2) return;
  fImpl->SyncPen(Pen);
  fImpl->SyncBrush(Brush);
  TZvEmfRecord r = PointsRecord(EMR_POLYGON16, EMR_POLYGON, APoints);
  fImpl->Add(r);
  fImpl->Extend(APoints);
}

void TMetafileCanvas::Rectangle(const TRect& R) {
  fImpl->SyncPen(Pen);
  fImpl->SyncBrush(Brush);
  TZvEmfRecord r(EMR_RECTANGLE);
  r.Put(R);
  fImpl->Add(r);
  fImpl->Extend(R);
}

void TMetafileCanvas::FillRect(const TRect& R) {
  if (Brush.Style() == bsClear || R.Right <= R.Left || R.Bottom <= R.Top) return;
  // The fill is recorded as a rectangle outlined in the brush's colour. The canvas's own Pen is
  // borrowed for that and put back on both ways out; putting it back writes no record, as the next
  // SyncPen notices the difference.
  const TPen saved = Pen;
  // FillsExactly in the player looks for this pairing of a thin solid pen and a brush of the same
  // colour, so the two belong together.
  Pen = TPen(Brush.Color(), 1, psSolid);
  try {
    Rectangle(R);
  } catch (...) {
    Pen = saved;
    throw;
  }
  Pen = saved;
}

void TMetafileCanvas::Ellipse(const TRect& R) {
  fImpl->SyncPen(Pen);
  fImpl->SyncBrush(Brush);
  TZvEmfRecord r(EMR_ELLIPSE);
  r.Put(R);
  fImpl->Add(r);
  fImpl->Extend(R);
}

void TMetafileCanvas::RoundRect(const TRect& R, int AW, int AH) {
  fImpl->SyncPen(Pen);
  fImpl->SyncBrush(Brush);
  TZvEmfRecord r(EMR_ROUNDRECT);
  r.Put(R);
  r.Put(AW, AH);
  fImpl->Add(r);
  fImpl->Extend(R);
}

int TMetafileCanvas::TextWidth(StringView AText) const { return ZvTextMetrics().TextWidth(Font, AText); }

void TMetafileCanvas::TextOut(int X, int Y, StringView AText) { ExtTextOut(X, Y, AText, nullptr); }

void TMetafileCanvas::ExtTextOut(int X, int Y, StringView AText, const std::vector<int>* ADx) {
  TImpl& s = *fImpl;
  s.SyncFont(Font);
  // The brush decides the text's background, as on a canvas.
  int mode = Brush.Style() == bsClear ? TRANSPARENT : OPAQUE;
  // BkSent is false at the start and after RestoreDC, which sends the mode even when it equals the
  // remembered one.
  if (!s.BkSent || mode != s.BkMode) SetBkMode(mode);
  // The colour shows only behind opaque text. It starts as white both here and in the player, so a
  // white background needs no record at first.
  if (mode == OPAQUE && s.BkColor != Brush.Color()) SetBkColor(Brush.Color());
  // One advance for each code unit: places missing from a shorter ADx stay 0, and surplus entries
  // are ignored.
  std::vector<int> dx(AText.size(), 0);
  if (ADx) {
    for (size_t i = 0; i < dx.size() && i < ADx->size(); ++i) dx[i] = (*ADx)[i];
  } else {
    // An advance is the growth of the measured prefix, so kerning is included: prefix widths of 7,
    // 13 and 20 give 7, 6 and 7. The advances add up to the width of the whole text, by which
    // TZvPlayer::Text recognises natural spacing.
    int before = 0;
    for (size_t i = 0; i < AText.size(); ++i) {
      int upTo = TextWidth(AText.substr(0, i + 1));
      dx[i] = upTo - before;
      before = upTo;
    }
  }
  // The bounds as far as an int reaches: the advances are the caller's and
  // may run past any page.
  int64_t right = X;
  for (int d : dx) right += d;
  TRect box = Rect(X, Y, static_cast<int>(std::clamp<int64_t>(right, INT_MIN, INT_MAX)),
                   Y + ZvTextMetrics().TextHeight(Font));
  TZvEmfRecord r(EMR_EXTTEXTOUTW);
  r.Put(box);
  r.Put(static_cast<uint32_t>(GM_COMPATIBLE));
  r.PutFloat(1.0f), r.PutFloat(1.0f);
  r.Put(X, Y);
  uint32_t n = static_cast<uint32_t>(AText.size());
  r.Put(n);
  // The fixed fields take 76 bytes, and the advances follow the string at the next multiple of 4:
  // 3 units are 6 bytes, rounded to 8, so offDx is 84. The Pad call after the string has to arrive
  // at the same place.
  size_t offString = 76, offDx = offString + ((n * 2 + 3) & ~3u);
  r.Put(static_cast<uint32_t>(offString));
  r.Put(0u);  // options
  r.Put(Rect(0, 0, 0, 0));
  r.Put(static_cast<uint32_t>(offDx));
  r.Bytes(AText.data(), n * 2);
  r.Pad();
  for (int d : dx) r.Put(static_cast<int32_t>(d));
  s.Add(r);
  s.Extend(box);
}

void TMetafileCanvas::StretchDraw(const TRect& R, TBitmap& ABitmap) {
  if (ABitmap.Empty() || R.IsEmpty()) return;
  int w = ABitmap.Width(), h = ABitmap.Height();
  TZvEmfRecord r(EMR_STRETCHDIBITS);
  r.Put(R);
  r.Put(R.Left, R.Top);
  r.Put(0, 0);
  r.Put(w, h);
  uint32_t bits = static_cast<uint32_t>(w) * h * 4;
  // The fixed part is 80 bytes and the bitmap header 40, so the pixels begin at 120. Bits finds
  // both through these offsets.
  r.Put(80u), r.Put(40u), r.Put(120u), r.Put(bits);
  r.Put(0u);            // DIB_RGB_COLORS
  r.Put(0x00CC0020u);   // SRCCOPY
  r.Put(R.Width(), R.Height());
  // BITMAPINFOHEADER, 32 bits a pixel, bottom-up.
  r.Put(40u);
  // A positive height says that the bottom row comes first, hence the loop from h - 1 down to 0.
  r.Put(w, h);
  r.Put16(1), r.Put16(32);
  r.Put(0u), r.Put(bits), r.Put(0u), r.Put(0u), r.Put(0u), r.Put(0u);
  // Row by row in one piece: a symbol bitmap is hundreds of thousands of
  // pixels, and one insertion each made printing it slow.
  r.Reserve(bits);
  std::vector<uint32_t> line(static_cast<size_t>(w));
  for (int y = h - 1; y >= 0; --y) {
    const uint32_t* row = ABitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) line[static_cast<size_t>(x)] = row[x] & 0xFFFFFFu;
    r.Bytes(line.data(), line.size() * 4);
  }
  fImpl->Add(r);
  fImpl->Extend(R);
}

// Clipping does not narrow the recorded bounds: Extend takes in the full extent of later drawings.
void TMetafileCanvas::IntersectClipRect(const TRect& R) {
  TZvEmfRecord r(EMR_INTERSECTCLIPRECT);
  r.Put(R);
  fImpl->Add(r);
}

void TMetafileCanvas::ResetClip() {
  TZvEmfRecord r(EMR_SELECTCLIPRGN);
  r.Put(0u);
  r.Put(5u);  // RGN_COPY without a region
  fImpl->Add(r);
}

void TMetafileCanvas::SaveDC() {
  TZvEmfRecord r(EMR_SAVEDC);
  fImpl->Add(r);
}

void TMetafileCanvas::RestoreDC(int ARelative) {
  TZvEmfRecord r(EMR_RESTOREDC);
  r.Put(static_cast<int32_t>(ARelative));
  fImpl->Add(r);
  // The restored state is not known here: select everything anew.
  fImpl->HasPen = fImpl->HasBrush = fImpl->HasFont = fImpl->HasTextColor = fImpl->BkSent = false;
}

void TMetafileCanvas::SetTextAlign(uint32_t AAlign) { fImpl->Simple(EMR_SETTEXTALIGN, AAlign); }

void TMetafileCanvas::SetBkMode(int AMode) {
  fImpl->Simple(EMR_SETBKMODE, static_cast<uint32_t>(AMode));
  fImpl->BkMode = AMode;
  fImpl->BkSent = true;
}

void TMetafileCanvas::SetBkColor(TColor AColor) {
  fImpl->Simple(EMR_SETBKCOLOR, ColorRef(AColor));
  fImpl->BkColor = AColor;
}

// ---------------------------------------------------------------------------
// Playing

bool EnumEnhMetaFile(const TMetafile& AMetafile, const TZvEnhMetaFileProc& AProc) {
  const std::vector<uint8_t>& d = AMetafile.Bytes();
  // Steps by the stored sizes without testing them, relying on SetBytes to have let through only
  // sizes of 8 or more that fit the data; a size of 0 would never move on. An empty metafile gives
  // true without a call.
  for (size_t at = 0; at + 8 <= d.size();) {
    uint32_t size = EmfGet32(d.data() + at + 4);
    // The callback gets a pointer into the metafile's own bytes, so the metafile must not be
    // changed while the walk runs. Returning false stops it.
    if (!AProc(d.data() + at, size)) return false;
    at += size;
  }
  return true;
}

namespace {

// An entry of the player's handle table. Kind says which of the other fields count; the rest hold
// defaults or what an earlier object in the slot left behind.
struct TZvPlayObject {
  int Kind = 0;  // 1 pen, 2 brush, 3 font
  TPen Pen;
  TBrush Brush;
  TZvFontData Font;
  int RecordHeight = 0;  // the font's height in the metafile's own units
};

// What differs between playing onto a screen canvas and re-recording onto
// another metafile: saving, clipping and text.
int PlaySave(TCanvas& C) { return C.SaveDC(); }
// The played texts are placed from their top left corner, whatever the
// target's alignment was.
int PlaySave(TMetafileCanvas& C) {
  // Saved before the alignment is set, so that restoring undoes the alignment too. The -1 returned
  // stands for the latest save when it is passed to RestoreDC.
  C.SaveDC();
  C.SetTextAlign(TA_LEFT | TA_TOP);
  return -1;
}
TRect PlayStartClip(TCanvas& C, const TRect&) { return C.Target()->SurfaceClip(); }
// A recorded clip cannot be read back: a reset clip is the target rectangle.
TRect PlayStartClip(TMetafileCanvas&, const TRect& ARect) { return ARect; }
void PlayIntersectClip(TCanvas& C, const TRect& R) { C.Target()->IntersectClipRect(R); }
void PlayIntersectClip(TMetafileCanvas& C, const TRect& R) { C.IntersectClipRect(R); }
void PlayResetClip(TCanvas& C, const TRect& AClip) { C.Target()->SetSurfaceClip(AClip); }
void PlayResetClip(TMetafileCanvas& C, const TRect& AClip) {
  // Intersecting can only narrow a clip, so the one in force is dropped before the rectangle is
  // applied.
  C.ResetClip();
  C.IntersectClipRect(AClip);
}
int PlayTextHeight(TCanvas& C, StringView AText) { return C.TextHeight(AText); }
int PlayTextHeight(TMetafileCanvas& C, StringView) { return ZvTextMetrics().TextHeight(C.Font); }
void PlayTextOut(TCanvas& C, int X, int Y, StringView AText) { ZvTextOut(C, X, Y, AText); }
// The metafile records the font's escapement itself.
void PlayTextOut(TMetafileCanvas& C, int X, int Y, StringView AText) { C.TextOut(X, Y, AText); }
// A text whose characters stand where ADx places them (pixels from X).
void PlayTextOutAt(TCanvas& C, int X, int Y, StringView AText, const std::vector<int>& ADx) {
  // The sum of the advances so far. ADx needs an entry for each code unit of AText.
  int at = 0;
  for (size_t i = 0; i < AText.size();) {
    // A character of two code units keeps them together.
    const size_t n = (AText[i] >= 0xD800 && AText[i] < 0xDC00 && i + 1 < AText.size()) ? 2 : 1;
    ZvTextOut(C, X + at, Y, AText.substr(i, n));
    for (size_t k = 0; k < n; ++k) at += ADx[i + k];
    i += n;
  }
}
void PlayTextOutAt(TMetafileCanvas& C, int X, int Y, StringView AText, const std::vector<int>& ADx) {
  C.ExtTextOut(X, Y, AText, &ADx);
}

// Turns records into calls on one canvas for the length of one playback. Text alignment,
// background, text colour and the handle table are kept in the player itself, and the destructor
// puts the canvas back as it was found.
template <class C>
class TZvPlayer {
 public:
  TZvPlayer(C& ACanvas, const TMetafile& AMetafile, const TRect& ARect) : fCanvas(ACanvas), fRect(ARect) {
    // A metafile without a size borrows the target's, which gives a scale of 1. One that is 840
    // wide, played into 420, gets fSx = 0.5.
    int w = AMetafile.Width() > 0 ? AMetafile.Width() : ARect.Width();
    int h = AMetafile.Height() > 0 ? AMetafile.Height() : ARect.Height();
    fSx = w > 0 ? static_cast<double>(ARect.Width()) / w : 1;
    fSy = h > 0 ? static_cast<double>(ARect.Height()) / h : 1;
    // Kept beside the saved device state because TMetafileCanvas::RestoreDC leaves the Pen, Brush
    // and Font members as they are.
    fSavedPen = ACanvas.Pen;
    fSavedBrush = ACanvas.Brush;
    fSavedFont = ACanvas.Font;
    fSaved = PlaySave(ACanvas);
    fClip = PlayStartClip(ACanvas, ARect);
  }
  ~TZvPlayer() {
    // Comes before the assignments, so the saved pen, brush and font stand at the end whatever the
    // restore does to them.
    fCanvas.RestoreDC(fSaved);
    fCanvas.Pen = fSavedPen;
    fCanvas.Brush = fSavedBrush;
    fCanvas.Font = fSavedFont;
  }
  void Play(const uint8_t* R, uint32_t ASize);

 private:
  // Coordinates come from the bytes: they stay within a margin of the
  // target, so no drawing runs over billions of pixels.
  static int Bound(double AValue, int ALow, int AHigh) {
    // Clamped as a double, before the conversion to int: for a target from 0 to 1000 a value of
    // 50000 becomes 1000 + 16384 = 17384.
    return static_cast<int>(std::lround(std::clamp(AValue, double(ALow) - kMargin, double(AHigh) + kMargin)));
  }
  int X(int32_t AX) const { return Bound(fRect.Left + AX * fSx, fRect.Left, fRect.Right); }
  int Y(int32_t AY) const { return Bound(fRect.Top + AY * fSy, fRect.Top, fRect.Bottom); }
  int Size(int32_t AValue, double AScale, int AMax) const {
    // Limits the amount but keeps the sign, which in a GDI font height tells character height
    // (negative) from cell height (positive).
    return static_cast<int>(std::lround(std::clamp(AValue * AScale, -double(AMax), double(AMax))));
  }
  static constexpr int kMargin = 1 << 14;
  static constexpr int kMaxPenWidth = 256;
  static constexpr int kMaxFontHeight = 1000;
  TRect Box(const uint8_t* P) const { return Rect(X(EmfGetI32(P)), Y(EmfGetI32(P + 4)), X(EmfGetI32(P + 8)), Y(EmfGetI32(P + 12))); }
  // A filled rectangle (outlined in its own colour) onto a vector page:
  // its edges stay at their scaled, fractional places. Rounded to device
  // pixels, equal bars of a scaled-down symbol would come out one pixel
  // wider or narrower here and there, and a scanner could not read them.
  bool FillsExactly() const {
    // The pen has to be thin, solid and of the brush's colour because FillFraction draws no
    // outline. Re-recording works in whole units, so it does not qualify.
    if constexpr (std::is_same_v<C, TCanvas>) {
      return fCanvas.Target()->Vector() && fCanvas.Brush.Style() == bsSolid && fCanvas.Pen.Style() == psSolid &&
             fCanvas.Pen.Mode() == pmCopy && fCanvas.Pen.Width() <= 1 &&
             ColorToRGB(fCanvas.Pen.Color()) == ColorToRGB(fCanvas.Brush.Color());
    } else {
      return false;
    }
  }
  void FillFraction(const uint8_t* P) {
    if constexpr (std::is_same_v<C, TCanvas>) {
      // The mapping and margin of X and Y without the rounding. At scale 0.5, bars from 0 to 3 and
      // from 3 to 6 stay 1.5 wide; rounded, they would run from 0 to 2 and from 2 to 3.
      auto fx = [&](int32_t AX) { return std::clamp(fRect.Left + AX * fSx, double(fRect.Left) - kMargin, double(fRect.Right) + kMargin); };
      auto fy = [&](int32_t AY) { return std::clamp(fRect.Top + AY * fSy, double(fRect.Top) - kMargin, double(fRect.Bottom) + kMargin); };
      TZvCanvas* target = fCanvas.Target();
      target->SetBrushColor(fCanvas.Brush.Color());
      target->FillRectF(fx(EmfGetI32(P)), fy(EmfGetI32(P + 4)), fx(EmfGetI32(P + 8)), fy(EmfGetI32(P + 12)));
    }
  }
  std::vector<TPoint> Points(const uint8_t* R, uint32_t ASize, bool A16) const {
    std::vector<TPoint> pts;
    uint32_t n = EmfGet32(R + 24), each = A16 ? 4 : 8;
    // The count is at 24 and the points start at 28, as PointsRecord writes them. Dividing avoids
    // n * each, which could wrap in 32 bits. A count that the record cannot hold gives an empty
    // list, not a shortened one.
    if (ASize < 28 || n > (ASize - 28) / each) return pts;
    for (uint32_t i = 0; i < n; ++i) {
      const uint8_t* p = R + 28 + i * each;
      pts.push_back(A16 ? TPoint{X(GetI16(p)), Y(GetI16(p + 2))} : TPoint{X(EmfGetI32(p)), Y(EmfGetI32(p + 4))});
    }
    return pts;
  }
  void Text(const uint8_t* R, uint32_t ASize);
  void Bits(const uint8_t* R, uint32_t ASize);

  C& fCanvas;
  TRect fRect;
  double fSx, fSy;
  TPen fSavedPen;
  TBrush fSavedBrush;
  TFont fSavedFont;
  int fSaved;
  TRect fClip;
  std::map<uint32_t, TZvPlayObject> fObjects;
  uint32_t fAlign = TA_LEFT | TA_TOP;
  int fBkMode = OPAQUE;
  TColor fBkColor = clWhite;
  TColor fTextColor = clBlack;
  // The selected font's height in the metafile's units (0: none selected).
  int fRecordHeight = 0;
  // One entry for each save the metafile asked for, in step with the saves made on the canvas.
  std::vector<std::tuple<uint32_t, int, TColor, TColor, TPen, TBrush, TFont, int>> fStates;
};

template <class C>
void TZvPlayer<C>::Play(const uint8_t* R, uint32_t ASize) {
  uint32_t type = EmfGet32(R);
  auto need = [&](uint32_t n) { return ASize >= n; };
  switch (type) {
    case EMR_MOVETOEX:
      if (need(16)) fCanvas.MoveTo(X(EmfGetI32(R + 8)), Y(EmfGetI32(R + 12)));
      break;
    case EMR_LINETO:
      if (need(16)) fCanvas.LineTo(X(EmfGetI32(R + 8)), Y(EmfGetI32(R + 12)));
      break;
    case EMR_RECTANGLE:
      if (!need(24)) break;
      if (FillsExactly()) {
        FillFraction(R + 8);
        break;
      }
      fCanvas.Rectangle(Box(R + 8));
      break;
    case EMR_ELLIPSE:
      if (need(24)) fCanvas.Ellipse(Box(R + 8));
      break;
    case EMR_ROUNDRECT:
      if (need(32))
        fCanvas.RoundRect(Box(R + 8), Size(EmfGetI32(R + 24), fSx, 2 * kMargin), Size(EmfGetI32(R + 28), fSy, 2 * kMargin));
      break;
    case EMR_POLYLINE16:
    case EMR_POLYLINE:
      fCanvas.Polyline(Points(R, ASize, type == EMR_POLYLINE16));
      break;
    case EMR_POLYGON16:
    case EMR_POLYGON:
      fCanvas.Polygon(Points(R, ASize, type == EMR_POLYGON16));
      break;
    case EMR_CREATEPEN:
      if (need(28)) {
        // Creates the slot or takes over an existing one, so a reused handle simply gets the new
        // object.
        TZvPlayObject& o = fObjects[EmfGet32(R + 8)];
        o.Kind = 1;
        int w = EmfGetI32(R + 16);
        // A width of 0 is taken as 1, and scaling down cannot make a line vanish: 4 at scale 0.1
        // rounds to 0 and is lifted to 1.
        o.Pen = TPen(static_cast<TColor>(EmfGet32(R + 24)), std::max(1, Size(std::max(w, 1), fSx, kMaxPenWidth)),
                     PenStyleOf(EmfGet32(R + 12)));
      }
      break;
    case EMR_CREATEBRUSHINDIRECT:
      if (need(24)) {
        TZvPlayObject& o = fObjects[EmfGet32(R + 8)];
        o.Kind = 2;
        o.Brush.SetStyle(EmfGet32(R + 12) == 1 ? bsClear : bsSolid);
        o.Brush.SetColor(static_cast<TColor>(EmfGet32(R + 16)));
      }
      break;
    case EMR_EXTCREATEFONTINDIRECTW:
      if (need(104)) {
        TZvPlayObject& o = fObjects[EmfGet32(R + 8)];
        o.Kind = 3;
        const uint8_t* lf = R + 12;
        o.Font.Height = Size(EmfGetI32(lf), fSy, kMaxFontHeight);
        // The height in the metafile's units, which the advances are
        // compared in; one past what the target can show is no font's, and
        // the text is then drawn whole.
        o.RecordHeight = EmfGetI32(lf);
        // Worked out in double, as the absolute value of the lowest 32-bit integer does not fit an
        // int.
        if (std::abs(double(o.RecordHeight) * fSy) > kMaxFontHeight) o.RecordHeight = 0;
        o.Font.Orientation = EmfGetI32(lf + 8);
        TFontStyles st;
        if (EmfGetI32(lf + 16) >= 600) st.Include(fsBold);
        if (lf[20]) st.Include(fsItalic);
        if (lf[21]) st.Include(fsUnderline);
        if (lf[22]) st.Include(fsStrikeOut);
        o.Font.Style = st;
        // One unit longer than the 32 copied, so a name that fills its field still ends in a zero.
        char16_t face[33] = {};
        std::memcpy(face, lf + 28, 64);
        o.Font.Name = face;
      }
      break;
    case EMR_SELECTOBJECT:
      if (need(12)) {
        auto it = fObjects.find(EmfGet32(R + 8));
        // A handle without an entry, such as that of a stock object, leaves the selection as it
        // is.
        if (it == fObjects.end()) break;
        const TZvPlayObject& o = it->second;
        if (o.Kind == 1) fCanvas.Pen = o.Pen;
        if (o.Kind == 2) fCanvas.Brush = o.Brush;
        if (o.Kind == 3) {
          // Set property by property, without a colour: Text takes that from fTextColor.
          fCanvas.Font.SetName(o.Font.Name);
          fCanvas.Font.SetHeight(o.Font.Height);
          fCanvas.Font.SetStyle(o.Font.Style);
          fCanvas.Font.SetOrientation(o.Font.Orientation);
          fRecordHeight = o.RecordHeight;
        }
      }
      break;
    case EMR_DELETEOBJECT:
      // Selecting copied the object into the canvas, so deleting one that is still selected does
      // not disturb later drawing.
      if (need(12)) fObjects.erase(EmfGet32(R + 8));
      break;
    case EMR_SETTEXTCOLOR:
      if (need(12)) fTextColor = static_cast<TColor>(EmfGet32(R + 8) & 0xFFFFFF);
      break;
    case EMR_SETBKCOLOR:
      if (need(12)) fBkColor = static_cast<TColor>(EmfGet32(R + 8) & 0xFFFFFF);
      break;
    case EMR_SETBKMODE:
      if (need(12)) fBkMode = static_cast<int>(EmfGet32(R + 8));
      break;
    case EMR_SETTEXTALIGN:
      if (need(12)) fAlign = EmfGet32(R + 8);
      break;
    case EMR_INTERSECTCLIPRECT:
      if (need(24)) PlayIntersectClip(fCanvas, Box(R + 8));
      break;
    case EMR_SELECTCLIPRGN:
      // Goes back to the clip taken at the start of playing, not to an unlimited one.
      PlayResetClip(fCanvas, fClip);
      break;
    case EMR_SAVEDC:
      fCanvas.SaveDC();
      fStates.emplace_back(fAlign, fBkMode, fBkColor, fTextColor, fCanvas.Pen, fCanvas.Brush, fCanvas.Font,
                           fRecordHeight);
      break;
    case EMR_RESTOREDC:
      // A restore without a matching save is ignored; passed on, it would undo the save made in
      // the constructor.
      if (need(12) && !fStates.empty()) {
        int rel = EmfGetI32(R + 8);
        // A negative number counts back from the latest save; others are taken as 1. The negation
        // is done in 64 bits because the lowest 32-bit integer has no positive counterpart.
        size_t back = rel < 0 ? static_cast<size_t>(-static_cast<int64_t>(rel)) : 1;
        if (back > fStates.size()) break;
        // With three saves and a value of -2, one entry is dropped, the canvas is restored twice,
        // the second entry is applied and removed, and the first remains.
        for (size_t i = 1; i < back; ++i) fStates.pop_back();
        fCanvas.RestoreDC(-1);
        for (size_t i = 1; i < back; ++i) fCanvas.RestoreDC(-1);
        auto& st = fStates.back();
        fAlign = std::get<0>(st), fBkMode = std::get<1>(st), fBkColor = std::get<2>(st), fTextColor = std::get<3>(st);
        fCanvas.Pen = std::get<4>(st);
        fCanvas.Brush = std::get<5>(st);
        fCanvas.Font = std::get<6>(st);
        fRecordHeight = std::get<7>(st);
        fStates.pop_back();
      }
      break;
    case EMR_EXTTEXTOUTW:
      Text(R, ASize);
      break;
    case EMR_STRETCHDIBITS:
      Bits(R, ASize);
      break;
    default:
      break;  // header, EOF, map mode and anything outside the subset
  }
}

template <class C>
void TZvPlayer<C>::Text(const uint8_t* R, uint32_t ASize) {
  if (ASize < 76) return;
  uint32_t n = EmfGet32(R + 44), off = EmfGet32(R + 48);
  // The offset is tested first and the rest divided by 2, so neither the subtraction nor a product
  // can wrap.
  if (off > ASize || n > (ASize - off) / 2) return;
  UnicodeString text(n, u'\0');
  std::memcpy(text.data(), R + off, n * 2);
  int x = X(EmfGetI32(R + 36)), y = Y(EmfGetI32(R + 40));
  fCanvas.Font.SetColor(fTextColor);
  int w = fCanvas.TextWidth(text), h = PlayTextHeight(fCanvas, text);
  // Character spacing: advances other than the font's own (the kerning of
  // fine printing) place each character where the array says. Natural
  // advances add up to the text's own width in the metafile's units; such
  // a text is drawn whole, as the font would set it.
  std::vector<int> placed;
  // Spacing is looked at only for level text of two or more units with a known recorded height and
  // an array that lies wholly inside the record. Otherwise placed stays empty, which below means
  // drawing the text whole.
  if (const uint32_t offDx = EmfGet32(R + 72);
      n > 1 && fCanvas.Font.Orientation() == 0 && fRecordHeight != 0 && offDx >= 76 && offDx <= ASize &&
      n <= (ASize - offDx) / 4) {
    std::vector<int32_t> dx(n);
    int64_t sum = 0;
    for (uint32_t i = 0; i < n; ++i) sum += dx[i] = EmfGetI32(R + offDx + 4 * i);
    // The advances are in the metafile's units, so the text is measured at its recorded height and
    // not at the scaled one.
    TFont recorded = fCanvas.Font;
    recorded.SetHeight(fRecordHeight);
    if (sum != ZvTextMetrics().TextWidth(recorded, text)) {
      // Scaled by the running sum, so rounding does not add up.
      placed.resize(n);
      int64_t run = 0;
      int before = 0;
      // Advances come from the bytes: the running position stays within a
      // margin of the target, so no step between two overflows.
      const double reach = std::max(double(fRect.Width()), 0.0) + 2.0 * kMargin;
      for (uint32_t i = 0; i < n; ++i) {
        run += dx[i];
        // Advances of 3, 3 and 3 at scale 0.5 reach 1.5, 3 and 4.5, rounded to 2, 3 and 5, so the
        // steps are 2, 1 and 2. Rounded one by one they would add up to 6.
        const int upTo = static_cast<int>(std::lround(std::clamp(run * fSx, -reach, reach)));
        placed[i] = upTo - before;
        before = upTo;
      }
      w = before;
    }
  }
  // TA_CENTER contains the bit of TA_RIGHT, so it is tested first and as a whole; TA_BASELINE and
  // TA_BOTTOM below are alike. The shift is made here because the text is then placed by its top
  // left corner.
  if ((fAlign & TA_CENTER) == TA_CENTER)
    x -= w / 2;
  else if (fAlign & TA_RIGHT)
    x -= w;
  // The baseline is taken at four fifths of the height: with h = 20 the text starts 16 above the
  // point.
  if ((fAlign & TA_BASELINE) == TA_BASELINE)
    y -= h * 4 / 5;
  else if (fAlign & TA_BOTTOM)
    y -= h;
  // The canvas's brush doubles as the text background, so the selected one is set aside and put
  // back for the shapes that follow.
  TBrush saved = fCanvas.Brush;
  if (fBkMode == OPAQUE) {
    fCanvas.Brush.SetStyle(bsSolid);
    fCanvas.Brush.SetColor(fBkColor);
  } else {
    fCanvas.Brush.SetStyle(bsClear);
  }
  if (placed.empty())
    PlayTextOut(fCanvas, x, y, text);
  else
    PlayTextOutAt(fCanvas, x, y, text, placed);
  fCanvas.Brush = saved;
}

template <class C>
void TZvPlayer<C>::Bits(const uint8_t* R, uint32_t ASize) {
  if (ASize < 80) return;
  uint32_t offBmi = EmfGet32(R + 48), cbBmi = EmfGet32(R + 52), offBits = EmfGet32(R + 56), cbBits = EmfGet32(R + 60);
  // Each offset is tested before it is subtracted, so the unsigned differences cannot wrap.
  if (cbBmi < 40 || offBmi > ASize || cbBmi > ASize - offBmi || offBits > ASize || cbBits > ASize - offBits) return;
  const uint8_t* bmi = R + offBmi;
  int32_t w = EmfGetI32(bmi + 4), h = EmfGetI32(bmi + 8);
  int bpp = GetI16(bmi + 14);
  // A height of INT32_MIN has no positive counterpart: no picture.
  if (h == INT32_MIN) return;
  bool topDown = h < 0;
  h = std::abs(h);
  if (w <= 0 || h <= 0 || w > 1 << 14 || h > 1 << 14 || (bpp != 32 && bpp != 24)) return;
  // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 15 bytes, stored as 16. The
  // 64-bit type keeps the product with h from overflowing.
  uint64_t stride = bpp == 32 ? uint64_t(w) * 4 : (uint64_t(w) * 3 + 3) & ~uint64_t(3);
  if (stride * h > cbBits) return;
  TBitmap bmp(w, h);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = R + offBits + stride * (topDown ? y : h - 1 - y);
    uint32_t* dst = bmp.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = row + x * (bpp / 8);
      // The first three bytes fill the low 24 bits in their order; the fourth of a 32-bit pixel is
      // dropped.
      dst[x] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    }
  }
  // Position and size are added in 64 bits and then clamped, since their sum may pass the 32-bit
  // range that X and Y accept.
  int64_t left = EmfGetI32(R + 24), top = EmfGetI32(R + 28);
  TRect dest = Rect(X(left), Y(top), X(static_cast<int32_t>(std::clamp<int64_t>(left + EmfGetI32(R + 72), INT32_MIN, INT32_MAX))),
                    Y(static_cast<int32_t>(std::clamp<int64_t>(top + EmfGetI32(R + 76), INT32_MIN, INT32_MAX))));
  // Stretched pixel by pixel: a picture far larger than the target is
  // not drawn.
  if (int64_t(dest.Width()) * dest.Height() > int64_t(4) * (fRect.Width() + 1) * (fRect.Height() + 1) + (1 << 20)) return;
  fCanvas.StretchDraw(dest, bmp);
}

}  // namespace

namespace {

template <class C>
void ZvPlayEnhMetaFile(C& ACanvas, const TMetafile& AMetafile, const TRect& ARect) {
  if (AMetafile.Empty()) return;
  // Its destructor restores the canvas, also when drawing a record throws.
  TZvPlayer<C> player(ACanvas, AMetafile, ARect);
  EnumEnhMetaFile(AMetafile, [&](const uint8_t* R, uint32_t ASize) {
    player.Play(R, ASize);
    return true;
  });
}

}  // namespace

void PlayEnhMetaFile(TCanvas& ACanvas, const TMetafile& AMetafile, const TRect& ARect) {
  ZvPlayEnhMetaFile(ACanvas, AMetafile, ARect);
}

void PlayEnhMetaFile(TMetafileCanvas& ACanvas, const TMetafile& AMetafile, const TRect& ARect) {
  ZvPlayEnhMetaFile(ACanvas, AMetafile, ARect);
}

void StretchDraw(TCanvas& ACanvas, const TRect& ARect, const TMetafile& AMetafile) {
  PlayEnhMetaFile(ACanvas, AMetafile, ARect);
}

// ---------------------------------------------------------------------------
// Text

void ZvTextOut(TCanvas& ACanvas, int X, int Y, StringView AText) {
  // In tenths of a degree; whole turns drop out, so 3600 is drawn like 0.
  int angle = ACanvas.Font.Orientation() % 3600;
  // A vector page turns the text itself, which stays text.
  if (angle == 0 || ACanvas.Target()->Vector()) {
    ACanvas.TextOut(X, Y, AText);
    return;
  }
  // Drawn upright into its own surface, then turned about the point.
  int w = ACanvas.TextWidth(AText), h = ACanvas.TextHeight(AText);
  // A text without extent ends here, as does one whose surface would be more than 16384 pixels
  // wide or high.
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return;
  cairo_surface_t* text = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  if (ACanvas.Brush.Style() != bsClear) {
    cairo_t* bg = cairo_create(text);
    TColor c = ColorToRGB(ACanvas.Brush.Color());
    // A new image surface is transparent, so with a clear brush only the characters reach the
    // target. Red is the low byte of the colour.
    cairo_set_source_rgb(bg, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
    cairo_paint(bg);
    cairo_destroy(bg);
  }
  TFont upright = ACanvas.Font;
  // The turn is made once, by cairo below, so the text has to be drawn level here.
  upright.SetOrientation(0);
  bool drawn = ZvDrawPangoText(text, upright, AText, 0, 0, Rect(0, 0, w, h));
  TZvCanvas* target = ACanvas.Target();
  if (drawn) {
    cairo_surface_flush(target->Surface());
    cairo_t* cr = cairo_create(target->Surface());
    TRect clip = target->SurfaceClip();
    // Set before the matrix changes, so the clip stays an upright rectangle in the surface's own
    // coordinates.
    cairo_rectangle(cr, clip.Left, clip.Top, clip.Width(), clip.Height());
    cairo_clip(cr);
    // Moving before turning makes the given point the centre of the turn. Font angles run
    // counter-clockwise and cairo's clockwise with y pointing down, hence the minus: 900 becomes
    // -pi / 2.
    cairo_translate(cr, target->Origin().X + X, target->Origin().Y + Y);
    cairo_rotate(cr, -angle * M_PI / 1800.0);
    cairo_set_source_surface(cr, text, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
    cairo_destroy(cr);
    // The drawing went through a separate cairo context, so the canvas has to be told that its
    // surface changed.
    target->MarkDirty();
  }
  cairo_surface_destroy(text);
}

int GetKerningPairs(const TFont& AFont, int ACount, KERNINGPAIR* APairs) {
  // Which pairs the text engine moves: the width of the pair against the
  // widths of its characters.
  static const char16_t kChars[] = u"AFLPTVWYacdeoqrsuvwy.,-";
  std::vector<KERNINGPAIR> pairs;
  TZvTextMetrics& m = ZvTextMetrics();
  for (const char16_t* a = kChars; *a; ++a)
    for (const char16_t* b = kChars; *b; ++b) {
      char16_t both[2] = {*a, *b};
      // If A and V are each 10 wide and AV together 18, the pair moves by -2. A difference of 0 is
      // not listed.
      int kern = m.TextWidth(AFont, StringView(both, 2)) - m.TextWidth(AFont, StringView(a, 1)) -
                 m.TextWidth(AFont, StringView(b, 1));
      if (kern) pairs.push_back({*a, *b, kern});
    }
  // With a null APairs the result is the number of pairs, so a caller can size an array first;
  // with an array, at most ACount entries are copied, from the start of the list.
  if (APairs)
    for (int i = 0; i < ACount && i < static_cast<int>(pairs.size()); ++i) APairs[i] = pairs[i];
  return APairs ? std::min(ACount, static_cast<int>(pairs.size())) : static_cast<int>(pairs.size());
}

bool GetTextExtentPoint32W(HDC ADC, const char16_t* AText, int ACount, TSize* ASize) {
  // ACount is a number of UTF-16 units; the length does not come from a terminating zero.
  if (!ADC || !ASize || ACount < 0) return false;
  *ASize = ADC->TextExtent(StringView(AText, static_cast<size_t>(ACount)));
  return true;
}

// Stores nothing: the one accepted mode is reported back as the one in force, and 0 means refused
// or no device.
int SetGraphicsMode(HDC ADC, int AMode) { return ADC && AMode == GM_COMPATIBLE ? GM_COMPATIBLE : 0; }

// Works the same way, with one unit to a pixel as the single mapping accepted.
int SetMapMode(HDC ADC, int AMode) { return ADC && AMode == MM_TEXT ? MM_TEXT : 0; }
