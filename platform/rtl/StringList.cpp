/*
 * Splits a string list into two layers: the TStrings methods work through virtual calls such as
 * Count, Get, Insert and Delete, while TStringList supplies the storage as one vector of text and
 * object pairs. Loading turns bytes into text, by a byte-order mark or a given encoding, and hands
 * it to SetText, which refills the list through Add; saving encodes the result of Text. Compound
 * edits sit between BeginUpdate and EndUpdate, so listeners hear of them once. A sorted
 * TStringList finds items by binary search, so its items must stay in the order CompareStrings
 * defines.
 */
#include "StringList.h"

#include "Encoding.h"
#include "WholeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

// ---------------------------------------------------------------------------
// TStrings

namespace {
// Begin-update now, end-update on every way out.
class TUpdateGuard {
 public:
  // Guards may nest: the update count makes an inner one silent, and only the outermost reaches
  // SetUpdateState.
  explicit TUpdateGuard(TStrings& s) : FS(s) { FS.BeginUpdate(); }
  ~TUpdateGuard() { FS.EndUpdate(); }
  TUpdateGuard(const TUpdateGuard&) = delete;
  TUpdateGuard& operator=(const TUpdateGuard&) = delete;

 private:
  TStrings& FS;
};
}  // namespace

void TStrings::Error(const char16_t* msg, int data) { throw EStringListError(Format(msg, {data})); }

// Fallback for a storage without an in-place write. The object is read first because Delete takes
// it away with the item.
void TStrings::Put(int index, const UnicodeString& s) {
  TObject* obj = GetObject(index);
  Delete(index);
  InsertObject(index, s, obj);
}

// Defaults for a storage that holds text only: reads give nil and writes are dropped, so AddObject
// and AddStrings still work on it.
TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const UnicodeString& s, TObject* obj) {
  Insert(index, s);
  PutObject(index, obj);
}

int TStrings::Add(const UnicodeString& s) {
  int r = Count();
  Insert(r, s);
  return r;
}

int TStrings::AddObject(const UnicodeString& s, TObject* obj) {
  int r = Add(s);
  // Uses the index Add returned, not the old count, since an override of Add may place the item
  // elsewhere.
  PutObject(r, obj);
  return r;
}

int TStrings::AddPair(const UnicodeString& name, const UnicodeString& value, TObject* obj) {
  UnicodeString s = name;
  s += FNameValueSeparator;
  s += value;
  return AddObject(s, obj);
}

void TStrings::AddStrings(const TStrings& strings) {
  TUpdateGuard guard(*this);
  for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
}

void TStrings::AddStrings(const std::vector<UnicodeString>& strings) {
  TUpdateGuard guard(*this);
  for (const auto& s : strings) Add(s);
}

// FEncoding and FEncodingSet are not copied, so the target keeps its own record of what it last
// loaded.
void TStrings::AssignSettings(const TStrings& source) {
  FDelimiter = source.FDelimiter;
  FQuoteChar = source.FQuoteChar;
  FNameValueSeparator = source.FNameValueSeparator;
  FStrictDelimiter = source.FStrictDelimiter;
  FTrailingLineBreak = source.FTrailingLineBreak;
  FUseLocale = source.FUseLocale;
  FWriteBOM = source.FWriteBOM;
  FLineBreak = source.FLineBreak;
  FDefaultEncoding = source.FDefaultEncoding;
}

void TStrings::Assign(const TStrings& source) {
  // Without this test Clear would empty the source before it is copied.
  if (&source == this) return;
  TUpdateGuard guard(*this);
  AssignSettings(source);
  Clear();
  AddStrings(source);
}

bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

std::vector<UnicodeString> TStrings::ToStringArray() const {
  std::vector<UnicodeString> r;
  r.reserve(Count());
  for (int i = 0; i < Count(); ++i) r.push_back(Get(i));
  return r;
}

void TStrings::Exchange(int index1, int index2) {
  TUpdateGuard guard(*this);
  // Both texts and both objects are read before the first write, because Put may delete and
  // reinsert an item.
  UnicodeString s1 = Get(index1), s2 = Get(index2);
  TObject* o1 = GetObject(index1);
  TObject* o2 = GetObject(index2);
  Put(index1, s2);
  Put(index2, s1);
  PutObject(index1, o2);
  PutObject(index2, o1);
}

void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  TUpdateGuard guard(*this);
  UnicodeString s = Get(curIndex);
  TObject* obj = GetObject(curIndex);
  // Detaches the object first, so that a storage which deletes its objects along with their items
  // does not free the one reinserted below.
  PutObject(curIndex, nullptr);
  Delete(curIndex);
  InsertObject(newIndex, s, obj);
}

int TStrings::CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const {
  if (s1 == s2) return 0;
  return FUseLocale ? AnsiCompareText(s1, s2) : CompareText(s1, s2);
}

int TStrings::IndexOf(const UnicodeString& s) const {
  for (int i = 0; i < Count(); ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const UnicodeString& name) const {
  for (int i = 0; i < Count(); ++i) {
    UnicodeString s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    // An item without a separator never matches, not even an empty name; "=x" does match the empty
    // name.
    if (p != UnicodeString::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(TObject* obj) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == obj) return i;
  return -1;
}

UnicodeString TStrings::Names(int index) const {
  UnicodeString s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  return p == UnicodeString::npos ? UnicodeString() : s.substr(0, p);
}

UnicodeString TStrings::ValueFromIndex(int index) const {
  if (index < 0) return {};
  UnicodeString s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  // Cuts at the first separator only, so "a=b=c" has the name "a" and the value "b=c".
  return p == UnicodeString::npos ? UnicodeString() : s.substr(p + 1);
}

UnicodeString TStrings::Values(const UnicodeString& name) const {
  int i = IndexOfName(name);
  return i >= 0 ? ValueFromIndex(i) : UnicodeString();
}

// The whole item is rebuilt with the caller's spelling of the name: where case is ignored, setting
// "KEY" to "2" turns "Key=1" into "KEY=2". Only the first match is changed or deleted.
void TStrings::SetValues(const UnicodeString& name, const UnicodeString& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    UnicodeString s = name;
    s += FNameValueSeparator;
    s += value;
    if (i < 0)
      Add(s);
    else
      Put(i, s);
  } else if (i >= 0) {
    Delete(i);
  }
}

void TStrings::SetValueFromIndex(int index, const UnicodeString& value) {
  if (!value.empty()) {
    // A negative index appends an item without a name, so the value "x" ends up as "=x".
    if (index < 0) index = Add(u"");
    UnicodeString s = Names(index);
    s += FNameValueSeparator;
    s += value;
    Put(index, s);
  } else if (index >= 0) {
    Delete(index);
  }
}

// NUL is left out on purpose: SetDelimitedText treats it as the end of the text, not as a blank to
// skip.
static bool IsBlankOrControl(Char c) { return c >= 1 && c <= u' '; }

// The item between quote characters, a doubled quote standing for one;
// pos ends behind the closing quote (or at the end without one).
static UnicodeString ExtractQuoted(const UnicodeString& v, size_t& pos, Char quote) {
  UnicodeString r;
  // The caller must stand on the opening quote, which is skipped here. From "a""b",c the result is
  // a"b, and pos is left on the comma.
  ++pos;
  while (pos < v.size()) {
    Char c = v[pos];
    if (c == quote) {
      if (pos + 1 < v.size() && v[pos + 1] == quote) {
        r += quote;
        pos += 2;
        continue;
      }
      ++pos;
      return r;
    }
    r += c;
    ++pos;
  }
  return r;
}

UnicodeString TStrings::DelimitedText() const {
  int n = Count();
  // A single empty item would otherwise give an empty text, which reads back as no items; a pair
  // of quotes reads back as one empty item.
  if (n == 1 && Get(0).empty()) return UnicodeString(2, FQuoteChar);
  UnicodeString r;
  for (int i = 0; i < n; ++i) {
    UnicodeString s = Get(i);
    bool quote = false;
    for (Char c : s) {
      if (c == 0) break;
      if (c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && IsBlankOrControl(c))) {
        quote = true;
        break;
      }
    }
    // With the default settings the item a "b" is written as "a ""b""". With a zero quote
    // character the item goes out unquoted, even if it holds a delimiter.
    if (quote && FQuoteChar != 0) {
      UnicodeString q(1, FQuoteChar);
      for (Char c : s) {
        q += c;
        if (c == FQuoteChar) q += c;
      }
      q += FQuoteChar;
      s = std::move(q);
    }
    if (i > 0) r += FDelimiter;
    r += s;
  }
  return r;
}

// With the default settings, the text a b,"c d", gives four items: a, b, c d and an empty one. The
// blank after a separates just as the comma does, while the one inside the quotes is kept.
void TStrings::SetDelimitedText(const UnicodeString& value) {
  TUpdateGuard guard(*this);
  Clear();
  size_t p = 0, n = value.size();
  auto skipBlanks = [&] {
    if (!FStrictDelimiter)
      while (p < n && IsBlankOrControl(value[p])) ++p;
  };
  skipBlanks();
  while (p < n && value[p] != 0) {
    UnicodeString s;
    if (value[p] == FQuoteChar && FQuoteChar != 0) {
      // Quotes count only at the start of an item; one met later in an unquoted item is taken as
      // ordinary text.
      s = ExtractQuoted(value, p, FQuoteChar);
    } else {
      size_t start = p;
      while (p < n && value[p] != FDelimiter && value[p] != 0 && (FStrictDelimiter || value[p] > u' ')) ++p;
      s = value.substr(start, p - start);
    }
    Add(s);
    skipBlanks();
    if (p < n && value[p] == FDelimiter) {
      // A delimiter at the very end stands for one more empty item. It is added here because the
      // loop stops before it could see it.
      if (p + 1 >= n || value[p + 1] == 0) Add(u"");
      ++p;
      skipBlanks();
    }
  }
}

UnicodeString TStrings::CommaText() const {
  // Reuses DelimitedText by changing the settings in place, hence the const_cast. They are put
  // back both on return and on an exception.
  TStrings& self = const_cast<TStrings&>(*this);
  Char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  self.FDelimiter = u',';
  self.FQuoteChar = u'"';
  self.FStrictDelimiter = false;
  UnicodeString r;
  try {
    r = DelimitedText();
  } catch (...) {
    self.FDelimiter = d, self.FQuoteChar = q, self.FStrictDelimiter = strict;
    throw;
  }
  self.FDelimiter = d, self.FQuoteChar = q, self.FStrictDelimiter = strict;
  return r;
}

// OnChanging and OnChange may fire inside SetDelimitedText, and their handlers then see the comma
// settings, as the old ones return only afterwards.
void TStrings::SetCommaText(const UnicodeString& value) {
  Char d = FDelimiter, q = FQuoteChar;
  bool strict = FStrictDelimiter;
  FDelimiter = u',';
  FQuoteChar = u'"';
  FStrictDelimiter = false;
  try {
    SetDelimitedText(value);
  } catch (...) {
    FDelimiter = d, FQuoteChar = q, FStrictDelimiter = strict;
    throw;
  }
  FDelimiter = d, FQuoteChar = q, FStrictDelimiter = strict;
}

UnicodeString TStrings::Text() const {
  UnicodeString r;
  int n = Count();
  for (int i = 0; i < n; ++i) {
    r += Get(i);
    if (i < n - 1 || FTrailingLineBreak) r += FLineBreak;
  }
  return r;
}

void TStrings::SetText(const UnicodeString& text) {
  TUpdateGuard guard(*this);
  Clear();
  size_t p = 0, n = text.size();
  // An empty line break must take this branch: searching for it below would match at p every time
  // without moving on.
  if (FLineBreak == u"\r\n" || FLineBreak.empty()) {
    while (p < n) {
      size_t start = p;
      while (p < n && text[p] != u'\r' && text[p] != u'\n') ++p;
      Add(text.substr(start, p - start));
      // Testing CR before LF makes CR LF one break, while LF CR counts as two. "a", CR LF, LF, "b"
      // gives three items, the middle one empty; a break at the end of the text adds no empty
      // item.
      if (p < n && text[p] == u'\r') ++p;
      if (p < n && text[p] == u'\n') ++p;
    }
  } else {
    while (p < n) {
      size_t q = text.find(FLineBreak, p);
      if (q == UnicodeString::npos) {
        Add(text.substr(p));
        break;
      }
      Add(text.substr(p, q - p));
      // As in the other branch, a final break adds nothing: with ";" as the line break, "a;b;"
      // gives two items.
      p = q + FLineBreak.size();
    }
  }
}

void TStrings::BeginUpdate() {
  // Called before the count rises, because TStringList::Changing stays silent once the count is
  // above zero.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // An EndUpdate without its BeginUpdate is ignored, so the count cannot go negative.
  if (FUpdateCount <= 0) return;
  // The count drops first, so that Changed sees zero and may fire.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

// --- encodings

namespace {

const uint8_t kBomUTF8[] = {0xEF, 0xBB, 0xBF};
const uint8_t kBomLE[] = {0xFF, 0xFE};
const uint8_t kBomBE[] = {0xFE, 0xFF};

}  // namespace

TBytes TStrings::EncodeText(StringView text, TStringsEncoding encoding, bool withBOM) {
  TBytes r;
  switch (encoding) {
    case seUTF8: {
      if (withBOM) r.assign(kBomUTF8, kBomUTF8 + 3);
      std::string u = StringToUTF8(text);
      r.insert(r.end(), u.begin(), u.end());
      break;
    }
    case seUnicode:
    case seBigEndianUnicode: {
      bool be = encoding == seBigEndianUnicode;
      if (withBOM) r.assign(be ? kBomBE : kBomLE, (be ? kBomBE : kBomLE) + 2);
      r.reserve(r.size() + text.size() * 2);
      for (Char c : text) {
        uint8_t lo = static_cast<uint8_t>(c & 0xFF), hi = static_cast<uint8_t>(c >> 8);
        // Works on 16-bit units, so a surrogate pair is written as its two units in order. "A"
        // (0x0041) becomes 41 00 in little-endian and 00 41 in big-endian order.
        r.push_back(be ? hi : lo);
        r.push_back(be ? lo : hi);
      }
      break;
    }
    // No mark exists for this encoding, so withBOM has no effect here.
    case seDefault: {
      AnsiString a = UnicodeToAnsi(text);
      r.assign(a.begin(), a.end());
      break;
    }
  }
  return r;
}

// Decodes bytes that carry no mark.
static UnicodeString DecodeAs(const uint8_t* p, size_t n, TStringsEncoding e) {
  switch (e) {
    case seUTF8:
      return UTF8ToString(std::string_view(reinterpret_cast<const char*>(p), n));
    case seUnicode:
      return BytesToUnicode(p, n);
    case seBigEndianUnicode: {
      UnicodeString r;
      r.reserve(n / 2);
      // A lone byte at the end cannot form a unit and is dropped: five bytes give two characters.
      for (size_t i = 0; i + 1 < n; i += 2) r += static_cast<Char>((p[i] << 8) | p[i + 1]);
      return r;
    }
    case seDefault:
      return AnsiToUnicode(std::string_view(reinterpret_cast<const char*>(p), n));
  }
  return {};
}

// Length of the byte-order mark of e at the start of b, 0 when absent.
static size_t MarkLength(const TBytes& b, TStringsEncoding e) {
  switch (e) {
    case seUTF8:
      return b.size() >= 3 && std::equal(kBomUTF8, kBomUTF8 + 3, b.begin()) ? 3 : 0;
    case seUnicode:
      return b.size() >= 2 && b[0] == kBomLE[0] && b[1] == kBomLE[1] ? 2 : 0;
    case seBigEndianUnicode:
      return b.size() >= 2 && b[0] == kBomBE[0] && b[1] == kBomBE[1] ? 2 : 0;
    case seDefault:
      break;
  }
  return 0;
}

UnicodeString TStrings::DecodeText(const TBytes& b, TStringsEncoding fallback, TStringsEncoding* detected) {
  TStringsEncoding e = fallback;
  // The marks differ in their first byte, so at most one can match and the order of the tests does
  // not matter. A mark found overrides the fallback.
  for (TStringsEncoding c : {seUTF8, seUnicode, seBigEndianUnicode})
    if (MarkLength(b, c)) {
      e = c;
      break;
    }
  if (detected) *detected = e;
  size_t skip = MarkLength(b, e);
  return DecodeAs(b.data() + skip, b.size() - skip, e);
}

static TBytes ReadAll(TStream& stream) {
  // Reads from the current position, not from the start, so a text may follow other data in the
  // stream. At or past the end the result is empty.
  int64_t size = stream.Size() - stream.Position();
  TBytes b(size > 0 ? static_cast<size_t>(size) : 0);
  if (!b.empty()) stream.ReadBuffer(b.data(), static_cast<int64_t>(b.size()));
  return b;
}

void TStrings::LoadFromStream(TStream& stream) {
  TBytes b = ReadAll(stream);
  TStringsEncoding e;
  UnicodeString text = DecodeText(b, FDefaultEncoding, &e);
  SetLoadedText(text, e);
}

void TStrings::SetLoadedText(const UnicodeString& text, TStringsEncoding e) {
  TUpdateGuard guard(*this);
  // Stored before SetText, so an OnChange handler already gets the new Encoding(), which later
  // saves without an explicit encoding also use.
  FEncoding = e;
  FEncodingSet = true;
  SetText(text);
}

void TStrings::LoadFromStream(TStream& stream, TStringsEncoding encoding) {
  TBytes b = ReadAll(stream);
  // The given encoding decides; only its own mark is skipped.
  size_t skip = MarkLength(b, encoding);
  SetLoadedText(DecodeAs(b.data() + skip, b.size() - skip, encoding), encoding);
}

void TStrings::LoadFromFile(const UnicodeString& fileName) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs);
}

void TStrings::LoadFromFile(const UnicodeString& fileName, TStringsEncoding encoding) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs, encoding);
}

void TStrings::SaveToStream(TStream& stream) const { SaveToStream(stream, Encoding()); }

void TStrings::SaveToStream(TStream& stream, TStringsEncoding encoding) const {
  TBytes b = EncodeText(Text(), encoding, FWriteBOM && encoding != seDefault);
  if (!b.empty()) stream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

void TStrings::SaveToFile(const UnicodeString& fileName) const { SaveToFile(fileName, Encoding()); }

void TStrings::SaveToFile(const UnicodeString& fileName, TStringsEncoding encoding) const {
  WriteFileWhole(fileName, EncodeText(Text(), encoding, FWriteBOM && encoding != seDefault));
}

// Code pages outside the three Unicode ones are recorded as seDefault. To write such a page back,
// the caller must pass the encoding object again when saving.
static TStringsEncoding KindOf(const TEncoding& e) {
  switch (e.CodePage()) {
    case 65001:
      return seUTF8;
    case 1200:
      return seUnicode;
    case 1201:
      return seBigEndianUnicode;
    default:
      return seDefault;
  }
}

void TStrings::LoadFromStream(TStream& stream, const TEncoding& encoding) {
  TBytes b = ReadAll(stream);
  TBytes pre = encoding.Preamble();
  // The size test must come before std::equal, which reads as many bytes from b as the preamble
  // has.
  size_t skip = !pre.empty() && b.size() >= pre.size() && std::equal(pre.begin(), pre.end(), b.begin()) ? pre.size() : 0;
  SetLoadedText(encoding.GetString(b.data() + skip, b.size() - skip), KindOf(encoding));
}

void TStrings::LoadFromFile(const UnicodeString& fileName, const TEncoding& encoding) {
  TFileStream fs(fileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(fs, encoding);
}

static TBytes EncodeWith(const TEncoding& encoding, const UnicodeString& text, bool bom) {
  // The preamble is written for an empty text too, so the output of an empty list can still hold
  // the mark.
  TBytes b = bom ? encoding.Preamble() : TBytes();
  TBytes t = encoding.GetBytes(text);
  b.insert(b.end(), t.begin(), t.end());
  return b;
}

void TStrings::SaveToStream(TStream& stream, const TEncoding& encoding) const {
  TBytes b = EncodeWith(encoding, Text(), FWriteBOM);
  if (!b.empty()) stream.WriteBuffer(b.data(), static_cast<int64_t>(b.size()));
}

void TStrings::SaveToFile(const UnicodeString& fileName, const TEncoding& encoding) const {
  WriteFileWhole(fileName, EncodeWith(encoding, Text(), FWriteBOM));
}

void TStrings::WriteFileWhole(const UnicodeString& fileName, const TBytes& b) {
  // A failure never leaves a half-written file behind nor destroys the old one.
  TWholeFileStream::WriteFile(fileName, b);
}

// ---------------------------------------------------------------------------
// TStringList

TStringList::~TStringList() {
  // Handlers are dropped first, so nothing that runs while the owned objects are deleted can reach
  // them through this list.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (auto& it : FItems) delete it.Obj;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(SListIndexError, index);
}

UnicodeString TStringList::Get(int index) const {
  CheckIndex(index);
  return FItems[index].S;
}

// The reference points into FItems, so it must not be kept across an edit that changes, moves or
// removes the item, or makes the vector grow.
const UnicodeString& TStringList::GetRef(int index) const {
  CheckIndex(index);
  return FItems[index].S;
}

void TStringList::Put(int index, const UnicodeString& s) {
  // A new text could break the order Find relies on, so a sorted list refuses it. SetValues on an
  // existing name therefore raises too; delete and add the item instead.
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(index);
  Changing();
  FItems[index].S = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FItems[index].Obj;
}

// The object replaced is not deleted, even with FOwnsObjects set; freeing it is up to the caller.
void TStringList::PutObject(int index, TObject* obj) {
  CheckIndex(index);
  Changing();
  FItems[index].Obj = obj;
  Changed();
}

void TStringList::Clear() {
  if (FItems.empty()) return;
  Changing();
  std::vector<TItem> old;
  // The items leave the list before their objects are deleted, so a destructor that looks at the
  // list finds it empty and not half freed.
  old.swap(FItems);
  if (FOwnsObjects)
    for (auto& it : old) delete it.Obj;
  Changed();
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject* obj = FItems[index].Obj;
  // The item goes first, so the list never holds a pointer to an object already deleted.
  FItems.erase(FItems.begin() + index);
  if (FOwnsObjects) delete obj;
  Changed();
}

void TStringList::Insert(int index, const UnicodeString& s) { InsertObject(index, s, nullptr); }

void TStringList::InsertObject(int index, const UnicodeString& s, TObject* obj) {
  if (FSorted) Error(SSortedListError, 0);
  // An index equal to Count() is allowed and appends.
  if (index < 0 || index > Count()) Error(SListIndexError, index);
  InsertItem(index, s, obj);
}

// Checks neither index nor order: InsertObject validates the index beforehand, and AddObject takes
// it from Count() or Find.
void TStringList::InsertItem(int index, const UnicodeString& s, TObject* obj) {
  Changing();
  FItems.insert(FItems.begin() + index, TItem{s, obj});
  Changed();
}

int TStringList::Add(const UnicodeString& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const UnicodeString& s, TObject* obj) {
  int index;
  // The duplicates policy applies to sorted lists only; an unsorted one appends whatever it is
  // given.
  if (!FSorted) {
    index = Count();
  } else if (Find(s, index)) {
    switch (FDuplicates) {
      case dupIgnore:
        // Nothing is stored in this case, so obj stays with the caller even when the list owns its
        // objects.
        return index;
      case dupError:
        Error(SDuplicateString, 0);
      case dupAccept:
        // Find gave the first of the equal items, so the new one goes in front of them: adding "b"
        // to a, b, b returns 1.
        break;
    }
  }
  InsertItem(index, s, obj);
  return index;
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  std::swap(FItems[index1], FItems[index2]);
  Changed();
}

void TStringList::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  if (FSorted) Error(SSortedListError, 0);
  CheckIndex(curIndex);
  CheckIndex(newIndex);
  Changing();
  // newIndex is the position after the removal: moving 0 to 2 in A, B, C, D first leaves B, C, D
  // and then gives B, C, A, D.
  TItem it = std::move(FItems[curIndex]);
  FItems.erase(FItems.begin() + curIndex);
  FItems.insert(FItems.begin() + newIndex, std::move(it));
  Changed();
}

int TStringList::CompareStrings(const UnicodeString& s1, const UnicodeString& s2) const {
  if (s1 == s2) return 0;
  if (UseLocale()) return FCaseSensitive ? AnsiCompareStr(s1, s2) : AnsiCompareText(s1, s2);
  return FCaseSensitive ? CompareStr(s1, s2) : CompareText(s1, s2);
}

// Meaningful only while the items are in CompareStrings order. The index is set in either case,
// which AddObject needs for its insertion point.
bool TStringList::Find(const UnicodeString& s, int& index) const {
  return BinarySearch([&](int i) { return CompareStrings(FItems[i].S, s); }, index);
}

int TStringList::IndexOf(const UnicodeString& s) const {
  if (!FSorted) return TStrings::IndexOf(s);
  int i;
  return Find(s, i) ? i : -1;
}

void TStringList::Sort() {
  CustomSort([](TStringList& l, int a, int b) { return l.CompareStrings(l.FItems[a].S, l.FItems[b].S); });
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
  if (Count() <= 1) return;
  Changing();
  // The comparer works on indexes into the list, so sort a permutation
  // against the untouched items and apply it afterwards.
  std::vector<int> order(FItems.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  // The stable sort keeps items that compare equal in their former order. For c, a, b the
  // permutation becomes 1, 2, 0.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(*this, a, b) < 0; });
  std::vector<TItem> sorted;
  sorted.reserve(FItems.size());
  // Items may be moved out only now, since the comparer reads them through the list during the
  // sort.
  for (int i : order) sorted.push_back(std::move(FItems[i]));
  FItems.swap(sorted);
  Changed();
}

void TStringList::SetSorted(bool v) {
  if (FSorted == v) return;
  // Sorts before the flag is set, so the list does not count as sorted until its order holds.
  // Switching the flag off leaves the items where they are.
  if (v) Sort();
  FSorted = v;
}

void TStringList::SetCaseSensitive(bool v) {
  if (FCaseSensitive == v) return;
  FCaseSensitive = v;
  // The flag changes what CompareStrings answers, so a sorted list must be put in the new order
  // before the next Find.
  if (FSorted) Sort();
}

void TStringList::SetCapacity(int n) {
  // Only ever grows the storage; a smaller number is ignored and no item is cut off.
  if (n > Count()) FItems.reserve(n);
}

void TStringList::Assign(const TStrings& source) {
  if (&source == this) return;
  if (auto* sl = dynamic_cast<const TStringList*>(&source)) {
    TUpdateGuard guard(*this);
    AssignSettings(source);
    Clear();
    // Sorting is off while copying, so the items are appended in the source's order, without
    // searches or duplicate checks. The source's flags follow once the items are in. Ownership is
    // not copied: both lists then hold the same object pointers, and the target keeps its own
    // FOwnsObjects.
    FSorted = false;
    AddStrings(source);
    FCaseSensitive = sl->FCaseSensitive;
    FDuplicates = sl->FDuplicates;
    FSorted = sl->FSorted;
    return;
  }
  // From any other kind of list only the items and text settings come over; a sorted target stays
  // sorted and places each item by its own rules.
  TStrings::Assign(source);
}

// The outermost bracket fires OnChanging at its start and OnChange at its end, even when nothing
// was edited in between.
void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}
