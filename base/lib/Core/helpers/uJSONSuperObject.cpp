/*
 * Holds JSON as a tree of counted values and gives it out through thin wrappers and views. Text
 * goes through TParser into TZvJSONValue nodes; getters find a node by a dotted path, a name or an
 * index and convert it with the As functions, setters put a new node in its place, and Print turns
 * a tree back into text. Wrappers, views and enumerators share the nodes they show, so a change
 * made through one is seen through the others. A null reference stands for a gap or a missing
 * value and differs from a node of kind jtNull.
 */
#include "uJSONSuperObject.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "FloatFormat.h"
#include "iDateTime.h"
#include "iJSONSuperObjectFactory.h"
#include "iZRLStreams.h"
#include "WholeFile.h"

// ParseChecked picks a name by the ordinal of TParseState, so the names have to stay in the order
// of that enum. The last four have no state in it.
const char16_t* const ZvJSONParseStateNames[18] = {
    u"Success",         u"Continue",           u"Depth",       u"ParseEof",         u"ParseUnexpected",
    u"ParseNull",       u"ParseBoolean",       u"ParseNumber", u"ParseArray",       u"ParseObjectKeyName",
    u"ParseObjectKeySep", u"ParseObjectValueSep", u"ParseString", u"ParseComment",  u"EvalObject",
    u"EvalArray",       u"EvalMethod",         u"EvalInt"};

// ---------------------------------------------------------------------------
// The values

class TZvJSONValue : public TInterfacedObject {
 public:
  using Ref = IRef<TZvJSONValue>;
  using TMembers = std::vector<std::pair<UnicodeString, Ref>>;
  explicit TZvJSONValue(TZvJSONDataType k) : Kind(k) {}

  // Tells which field carries the value: Int for jtBoolean, jtInt and jtCurrency, Dbl for
  // jtDouble, Str for jtString, the container for jtArray and jtObject.
  TZvJSONDataType Kind;
  int64_t Int = 0;  // integer, boolean (0/1), currency (value x 10,000)
  double Dbl = 0;
  UnicodeString Str;

  // Items of an array (null = a gap) and members of an object in member
  // order (null = no value); scalars carry no container at all.
  std::vector<Ref>& Items() { return Container().Items; }
  // The const overloads read a shared empty container where there is none, so printing a scalar or
  // an empty object allocates nothing. The non-const ones create the container.
  const std::vector<Ref>& Items() const { return fC ? fC->Items : NoContainer().Items; }
  TMembers& Members() { return Container().Members; }
  const TMembers& Members() const { return fC ? fC->Members : NoContainer().Members; }

  static Ref New(TZvJSONDataType k) { return MakeObj<TZvJSONValue>(k); }
  static Ref NewInt(int64_t v) {
    Ref r = New(jtInt);
    r->Int = v;
    return r;
  }
  static Ref NewBool(bool v) {
    Ref r = New(jtBoolean);
    r->Int = v ? 1 : 0;
    return r;
  }
  static Ref NewDouble(double v) {
    Ref r = New(jtDouble);
    r->Dbl = v;
    return r;
  }
  static Ref NewCurrency(Currency v) {
    Ref r = New(jtCurrency);
    r->Int = v.Scaled;
    return r;
  }
  static Ref NewString(StringView v) {
    Ref r = New(jtString);
    r->Str = UnicodeString(v);
    return r;
  }

  // Member index, -1 when absent. Large tables keep a hash index.
  int Find(StringView name) {
    // No container means no members; this also keeps the accesses to fC below valid.
    if (!fC) return -1;
    TMembers& members = fC->Members;
    if (members.size() > kIndexFrom) {
      // The index is missing after Remove, PackValue or a first growth past the limit, and its
      // size differs when members were added through Members() rather than Put. With 16 members
      // Find still scans; with 17 it builds the index here.
      if (!fC->Index || fC->Index->size() != members.size()) RebuildIndex();
      auto it = fC->Index->find(UnicodeString(name));
      return it == fC->Index->end() ? -1 : static_cast<int>(it->second);
    }
    for (size_t i = 0; i < members.size(); ++i)
      if (members[i].first == name) return static_cast<int>(i);
    return -1;
  }
  // A null result means either an absent name or a member without a value; Find tells the two
  // apart.
  Ref Get(StringView name) {
    int i = Find(name);
    return i < 0 ? Ref() : fC->Members[static_cast<size_t>(i)].second;
  }
  // A known name keeps its place and gets the new value, a new name goes to the end. Names
  // therefore stay unique and in the order they first came.
  void Put(StringView name, Ref v) {
    int i = Find(name);
    // Creates the container for a first member, so fC may be used below without a test.
    TMembers& members = Members();
    if (i >= 0) {
      members[static_cast<size_t>(i)].second = std::move(v);
      return;
    }
    members.emplace_back(UnicodeString(name), std::move(v));
    // An existing index is extended in step with the members, which spares the next Find a
    // rebuild.
    if (fC->Index) fC->Index->emplace(members.back().first, members.size() - 1);
  }
  // Hands the value to the caller. The result is null for an absent name and also for a member
  // that had no value.
  Ref Remove(StringView name) {
    int i = Find(name);
    if (i < 0) return {};
    Ref v = std::move(fC->Members[static_cast<size_t>(i)].second);
    fC->Members.erase(fC->Members.begin() + i);
    // The members behind the removed one have moved down by one, so the stored positions no longer
    // hold.
    fC->Index.reset();
    return v;
  }
  // Empties the value but leaves its Kind: a string becomes an empty string, a number 0. With all,
  // the descendants are emptied too, which shows where a wrapper elsewhere still holds one;
  // without it they are only released and keep their content for such holders.
  void ClearValue(bool all) {
    if (fC && all) {
      for (auto& m : fC->Members)
        if (m.second) m.second->ClearValue(true);
      for (auto& it : fC->Items)
        if (it) it->ClearValue(true);
    }
    fC.reset();
    Str.clear();
    Int = 0;
    Dbl = 0;
  }
  // Drops the null references, not the nodes of kind jtNull: an array of 1, gap, 3 becomes 1, 3,
  // and the 3 moves from index 2 to 1.
  void PackValue(bool all) {
    if (!fC) return;
    std::erase_if(fC->Members, [](const auto& m) { return !m.second; });
    std::erase_if(fC->Items, [](const Ref& r) { return !r; });
    fC->Index.reset();
    if (all) {
      // No null test is needed here, as the null references were erased above.
      for (auto& m : fC->Members) m.second->PackValue(true);
      for (auto& it : fC->Items) it->PackValue(true);
    }
  }
  // Copies the whole subtree, gaps included, so the copy shares no node with the source. The index
  // is not copied; Find builds one when it is needed.
  Ref CloneValue() const {
    Ref r = New(Kind);
    r->Int = Int;
    r->Dbl = Dbl;
    r->Str = Str;
    if (fC) {
      r->Items().reserve(fC->Items.size());
      for (const auto& it : fC->Items) r->Items().push_back(it ? it->CloneValue() : Ref());
      r->Members().reserve(fC->Members.size());
      for (const auto& m : fC->Members) r->Members().emplace_back(m.first, m.second ? m.second->CloneValue() : Ref());
    }
    return r;
  }

 private:
  static constexpr size_t kIndexFrom = 16;
  struct TContainer {
    std::vector<Ref> Items;
    TMembers Members;
    // Only tables of more than kIndexFrom members have one.
    std::unique_ptr<std::unordered_map<UnicodeString, size_t>> Index;
  };
  TContainer& Container() {
    if (!fC) fC = std::make_unique<TContainer>();
    return *fC;
  }
  static const TContainer& NoContainer() {
    static const TContainer none;
    return none;
  }
  // Needs an existing container; Find tests for it before calling.
  void RebuildIndex() {
    fC->Index = std::make_unique<std::unordered_map<UnicodeString, size_t>>();
    fC->Index->reserve(fC->Members.size());
    for (size_t i = 0; i < fC->Members.size(); ++i) fC->Index->insert_or_assign(fC->Members[i].first, i);
  }
  // Null until the first non-const access to items or members, and again after ClearValue.
  std::unique_ptr<TContainer> fC;
};
using TValueRef = TZvJSONValue::Ref;

namespace {

// Gets the shared node behind a wrapper. The result is null for a null wrapper and for one whose
// GetSuperObject returns something other than a TZvJSONValue.
TValueRef ValueOf(const IRef<IZvJSONSuperObject>& w) {
  if (!w) return {};
  IRef<IInterface> p = w->GetSuperObject();
  // The new reference is taken while p still holds the object.
  return TValueRef(dynamic_cast<TZvJSONValue*>(p.get()));
}

// ---------------------------------------------------------------------------
// Printing

void AppendHex4(UnicodeString& out, unsigned c) {
  static const char16_t hex[] = u"0123456789abcdef";
  out += u"\\u";
  // Takes the four hex digits from the highest down: 0x010D gives 0, 1, 0, d.
  for (int s = 12; s >= 0; s -= 4) out += hex[(c >> s) & 0xF];
}

void AppendAscii(UnicodeString& out, const char* b, const char* e) {
  for (; b != e; ++b) out += static_cast<char16_t>(*b);
}

void AppendDouble(UnicodeString& out, double d) {
  if (!std::isfinite(d)) {
    out += u"null";  // JSON has no text for them
    return;
  }
  if (d == 0) d = 0;  // no "-0": it would read back as the integer 0
  char buf[64];
  // Writes the shortest text that reads back as the same double, with a decimal point in any
  // locale. A whole value such as 2.0 comes out as "2", which the parser reads as jtInt.
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  AppendAscii(out, buf, r.ptr);
}

// Prints the scaled value without going through a double, so no digit is lost: 12500 gives 1.25,
// -5 gives -0.0005, 30000 gives 3.
void AppendCurrency(UnicodeString& out, int64_t scaled) {
  // Negating in unsigned arithmetic also holds for the lowest int64_t, whose magnitude does not
  // fit in the signed type.
  uint64_t u = scaled < 0 ? 0 - static_cast<uint64_t>(scaled) : static_cast<uint64_t>(scaled);
  if (scaled < 0) out += u'-';
  out += UIntToStr(u / 10000);
  unsigned frac = static_cast<unsigned>(u % 10000);
  if (frac) {
    // The fraction is written with all four digits first, since its leading zeros count. The loop
    // that strips the trailing zeros ends because frac is not 0, so one digit is another than '0'.
    char buf[5] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                   char('0' + frac % 10), 0};
    int n = 4;
    while (buf[n - 1] == '0') --n;
    out += u'.';
    AppendAscii(out, buf, buf + n);
  }
}

// Quotes, backslashes and slashes are escaped in both modes; the rest depends on escape.
void AppendString(UnicodeString& out, StringView s, bool escape) {
  out += u'"';
  for (char16_t c : s) {
    switch (c) {
      case u'"': out += u"\\\""; continue;
      case u'\\': out += u"\\\\"; continue;
      case u'/': out += u"\\/"; continue;
      default: break;
    }
    // A null character is escaped even here, because the parser takes a raw one as the end of the
    // text.
    if (!escape) {
      if (c == 0)
        out += u"\\u0000";
      else
        out += c;
      continue;
    }
    switch (c) {
      case u'\b': out += u"\\b"; break;
      case u'\t': out += u"\\t"; break;
      case u'\n': out += u"\\n"; break;
      case u'\f': out += u"\\f"; break;
      case u'\r': out += u"\\r"; break;
      default:
        if (c < 32 || c > 127)
          AppendHex4(out, c);
        else
          out += c;
    }
  }
  out += u'"';
}

// Indents by one space a level.
void NewLine(UnicodeString& out, int level) {
  out += u"\r\n";
  out.append(static_cast<size_t>(level), u' ');
}

// Writes one value and calls itself for nested ones. A null pointer, the mark of a gap, prints the
// same text as jtNull, so the two cannot be told apart in the output. The level only matters for
// the indentation.
void Print(UnicodeString& out, const TZvJSONValue* v, bool indent, bool escape, int level) {
  if (!v) {
    out += u"null";
    return;
  }
  switch (v->Kind) {
    case jtNull: out += u"null"; break;
    case jtBoolean: out += v->Int ? u"true" : u"false"; break;
    case jtInt: out += IntToStr(v->Int); break;
    case jtDouble: AppendDouble(out, v->Dbl); break;
    case jtCurrency: AppendCurrency(out, v->Int); break;
    case jtString: AppendString(out, v->Str, escape); break;
    case jtObject: {
      if (v->Members().empty()) {
        out += u"{}";
        break;
      }
      out += u'{';
      bool first = true;
      for (const auto& m : v->Members()) {
        if (!first) out += u',';
        first = false;
        if (indent) NewLine(out, level + 1);
        AppendString(out, m.first, escape);
        out += indent ? u": " : u":";
        Print(out, m.second.get(), indent, escape, level + 1);
      }
      if (indent) NewLine(out, level);
      out += u'}';
      break;
    }
    case jtArray: {
      if (v->Items().empty()) {
        out += u"[]";
        break;
      }
      out += u'[';
      // An indented array breaks the line once, after the bracket; its items follow one another on
      // that line, while an object puts each member on a line of its own.
      if (indent) NewLine(out, level + 1);
      bool first = true;
      for (const auto& it : v->Items()) {
        if (!first) out += u',';
        first = false;
        Print(out, it.get(), indent, escape, level + 1);
      }
      out += u']';
      break;
    }
  }
}

UnicodeString ToJson(const TZvJSONValue* v, bool indent, bool escape) {
  UnicodeString out;
  Print(out, v, indent, escape, 0);
  return out;
}

// ---------------------------------------------------------------------------
// Conversions

int64_t RoundJsonInt64(double d) {
  // NaN passes neither range test below and has no integer value, so it is answered here.
  if (std::isnan(d)) return 0;
  double r = std::nearbyint(d);  // the default rounding mode: halves to even
  // The limits are tested before the cast, because converting a double outside the range of
  // int64_t is undefined. The literal is 2 to the 63rd, the first value too large; results beyond
  // it are clamped.
  if (r >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
  if (r <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(r);
}

// Currency (value x 10,000) to the nearest integer, halves to even.
int64_t CurrencyToInt(int64_t s) {
  // The remainder has the sign of s, hence a test for each side. 25000 (2.5) stays at the even 2,
  // 35000 (3.5) goes to 4, and -35000 goes to -4.
  int64_t q = s / 10000, r = s % 10000;
  if (r > 5000 || (r == 5000 && (q & 1))) ++q;
  if (r < -5000 || (r == -5000 && (q & 1))) --q;
  return q;
}

// A value that FromDouble refuses with an exception counts as 0, so the getters do not raise for
// it.
Currency DoubleToCurrency(double d) {
  try {
    return Currency::FromDouble(d);
  } catch (const Exception&) {
    return Currency{};
  }
}

// Uses invariant settings, so the text is read the same whatever the user's regional settings. d
// is meaningful only when the result is true.
bool StrToJSONDouble(StringView s, double& d) {
  static const TFormatSettings fs = TFormatSettings::Invariant();
  return !s.empty() && TryStrToFloat(s, d, fs);
}

// A string is true when it is not empty, so "false" and "0" are true as well. Arrays and objects
// are true even when empty; a missing value is false.
bool AsBool(const TZvJSONValue* v) {
  if (!v) return false;
  switch (v->Kind) {
    case jtNull: return false;
    case jtBoolean:
    case jtInt:
    case jtCurrency: return v->Int != 0;
    case jtDouble: return v->Dbl != 0;
    case jtString: return !v->Str.empty();
    default: return true;
  }
}

// Never fails: a missing value, a container or text that is no integer gives 0. Doubles and
// currency round halves to even, so 2.5 gives 2 and 3.5 gives 4.
int64_t AsInt(const TZvJSONValue* v) {
  if (!v) return 0;
  switch (v->Kind) {
    case jtBoolean:
    case jtInt: return v->Int;
    case jtDouble: return RoundJsonInt64(v->Dbl);
    case jtCurrency: return CurrencyToInt(v->Int);
    case jtString: {
      int64_t i;
      return TryStrToInt64(v->Str, i) ? i : 0;
    }
    default: return 0;
  }
}

// Currency is scaled back here, 12500 to 1.25. Text is converted by StrToJSONDouble, and what it
// refuses gives 0.
double AsDbl(const TZvJSONValue* v) {
  if (!v) return 0;
  switch (v->Kind) {
    case jtBoolean:
    case jtInt: return static_cast<double>(v->Int);
    case jtDouble: return v->Dbl;
    case jtCurrency: return static_cast<double>(v->Int) / 10000.0;
    case jtString: {
      double d;
      return StrToJSONDouble(v->Str, d) ? d : 0;
    }
    default: return 0;
  }
}

Currency AsCurr(const TZvJSONValue* v) {
  if (!v) return {};
  switch (v->Kind) {
    case jtBoolean:
    case jtInt: {
      // Tested before the multiplication, which would overflow: whole numbers up to
      // 922337203685477 either way fit, and larger ones give 0.
      if (v->Int > INT64_MAX / 10000 || v->Int < INT64_MIN / 10000) return {};
      return Currency{v->Int * 10000};
    }
    case jtDouble: return DoubleToCurrency(v->Dbl);
    case jtCurrency: return Currency{v->Int};
    case jtString: {
      double d;
      return StrToJSONDouble(v->Str, d) ? DoubleToCurrency(d) : Currency{};
    }
    default: return {};
  }
}

// Text comes back without quotes, a missing or null value as an empty string. Other kinds give
// their compact JSON, such as true, 1.25 or a whole object.
UnicodeString AsStr(const TZvJSONValue* v) {
  if (!v || v->Kind == jtNull) return {};
  if (v->Kind == jtString) return v->Str;
  return ToJson(v, false, false);
}

// ---------------------------------------------------------------------------
// Paths: member names, "." walking into nested objects.

TValueRef Resolve(const TValueRef& root, StringView path) {
  TValueRef cur = root;
  // An empty path means the root itself. In ResolveParent it is a member with an empty name, so
  // reading and writing differ here.
  if (path.empty()) return cur;
  size_t start = 0;
  // For "a.b" the first round takes "a" and sets start to 2; the second finds no further dot and
  // returns member "b". A missing name makes cur null and ends the loop. A member whose own name
  // contains a dot is reached through the table view instead.
  while (cur) {
    size_t dot = path.find(u'.', start);
    StringView name = path.substr(start, dot == StringView::npos ? StringView::npos : dot - start);
    // Paths do not lead into arrays; an item is reached through GetA and its index.
    if (cur->Kind != jtObject) return {};
    cur = cur->Get(name);
    if (dot == StringView::npos) return cur;
    start = dot + 1;
  }
  return {};
}

// The object that holds the last name of the path (created on the way),
// and that name; null when the way leads through something not an object.
TZvJSONValue* ResolveParent(const TValueRef& root, StringView path, StringView& last) {
  // A plain pointer is enough, as the root holds each object on the way through its members.
  TZvJSONValue* cur = root.get();
  size_t start = 0;
  for (;;) {
    if (!cur || cur->Kind != jtObject) return nullptr;
    size_t dot = path.find(u'.', start);
    if (dot == StringView::npos) {
      last = path.substr(start);
      return cur;
    }
    StringView name = path.substr(start, dot - start);
    TValueRef next = cur->Get(name);
    // Only an absent or empty member is filled with a new object; a node of kind jtNull is not
    // replaced and ends the walk in the next round. Once one object has been created, the rest of
    // the path lies in new objects, so a null result leaves the tree unchanged.
    if (!next) {
      next = TZvJSONValue::New(jtObject);
      cur->Put(name, next);
    }
    cur = next.get();
    start = dot + 1;
  }
}

// Where the path leads through a scalar or an array the value is dropped without an error.
void PutPath(const TValueRef& root, StringView path, TValueRef v) {
  StringView last;
  if (TZvJSONValue* p = ResolveParent(root, path, last)) p->Put(last, std::move(v));
}

// ---------------------------------------------------------------------------
// The parser

enum TParseState {
  // The ordinals index ZvJSONParseStateNames; a state added or moved here needs the same change
  // there.
  psSuccess,
  psContinue,
  psDepth,
  psParseEof,
  psParseUnexpected,
  psParseNull,
  psParseBoolean,
  psParseNumber,
  psParseArray,
  psParseObjectKeyName,
  psParseObjectKeySep,
  psParseObjectValueSep,
  psParseString,
  psParseComment,
};

// Carries a parse error up through the recursion to ParseChecked. It is not derived from
// Exception, so a handler for that class does not catch it.
struct TParseFailure {
  TParseState state;
};

// A recursive descent parser over text it does not own, so the text must outlive it. An object
// serves one Run, which reads one value and stops behind it. Each method moves p past what it has
// read and leaves by TParseFailure on an error.
class TParser {
 public:
  // Limits the recursion and thus the stack. The outermost container has depth 1, so 255 nested
  // containers pass and the 256th fails with psDepth.
  static constexpr int kMaxDepth = 255;
  TParser(const char16_t* b, const char16_t* e, bool strict) : p(b), end(e), fStrict(strict) {}

  // Null for an input with no value at all.
  TValueRef Run() {
    SkipSpace();
    if (p == end || *p == 0) return {};
    return Value(0);
  }

 private:
  // Being noreturn, it lets Value and String end on a call to it without a return statement.
  [[noreturn]] void Fail(TParseState s) { throw TParseFailure{s}; }
  // At the end of the input the value is unfinished; a null character
  // ends the text.
  [[noreturn]] void FailAtEnd(TParseState s) {
    // Must come first: at the end of the input there is no character left to read.
    if (p == end) Fail(psContinue);
    if (*p == 0) Fail(psParseEof);
    Fail(s);
  }
  // Has to be asked before *p is read. A null character counts as the end too, even with text
  // behind it.
  bool AtEnd() const { return p == end || *p == 0; }

  // Loops because white space and comments may alternate. A comment is accepted only when parsing
  // is not strict; a slash followed by neither / nor * is an error in both modes.
  void SkipSpace() {
    for (;;) {
      while (p != end && (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n' || *p == u'\f' || *p == u'\v'))
        ++p;
      if (p == end || *p != u'/') return;
      if (fStrict) Fail(psParseComment);
      ++p;
      if (AtEnd()) FailAtEnd(psParseComment);
      // A line comment stops in front of its line feed, which the next round skips as white space;
      // ending at the end of the text is no error.
      if (*p == u'/') {
        while (p != end && *p != u'\n' && *p != 0) ++p;
      } else if (*p == u'*') {
        ++p;
        for (;;) {
          if (AtEnd()) FailAtEnd(psParseComment);
          if (*p == u'*' && p + 1 != end && p[1] == u'/') {
            p += 2;
            break;
          }
          ++p;
        }
      } else {
        Fail(psParseComment);
      }
    }
  }

  // The caller has skipped the white space. depth is the number of containers already open; Object
  // and Array get one more and check the limit themselves.
  TValueRef Value(int depth) {
    if (AtEnd()) FailAtEnd(psParseUnexpected);
    switch (*p) {
      case u'{': return Object(depth + 1);
      case u'[': return Array(depth + 1);
      case u'"': return TZvJSONValue::NewString(String(u'"', psParseString));
      case u'\'':
        if (fStrict) Fail(psParseUnexpected);
        return TZvJSONValue::NewString(String(u'\'', psParseString));
      case u'n': Literal(u"null", psParseNull); return TZvJSONValue::New(jtNull);
      case u't': Literal(u"true", psParseBoolean); return TZvJSONValue::NewBool(true);
      case u'f': Literal(u"false", psParseBoolean); return TZvJSONValue::NewBool(false);
      default:
        if (*p == u'-' || (*p >= u'0' && *p <= u'9')) return Number();
        Fail(psParseUnexpected);
    }
  }

  // Case matters, as each character must match. What follows the word is left for the caller to
  // judge.
  void Literal(StringView word, TParseState s) {
    for (char16_t c : word) {
      if (AtEnd()) FailAtEnd(s);
      if (*p != c) Fail(s);
      ++p;
    }
  }

  // Wants at least one digit, which refuses a lone "-", "1." and "1e".
  void Digits() {
    if (AtEnd()) FailAtEnd(psParseNumber);
    if (*p < u'0' || *p > u'9') Fail(psParseNumber);
    while (p != end && *p >= u'0' && *p <= u'9') ++p;
  }

  // A point or an exponent makes the number a jtDouble even when its value is whole, so 1.0 and
  // 1e3 are doubles and 1 is a jtInt.
  TValueRef Number() {
    const char16_t* start = p;
    bool isFloat = false;
    if (*p == u'-') ++p;
    Digits();
    if (p != end && *p == u'.') {
      ++p;
      isFloat = true;
      Digits();
    }
    if (p != end && (*p == u'e' || *p == u'E')) {
      ++p;
      isFloat = true;
      if (p != end && (*p == u'+' || *p == u'-')) ++p;
      Digits();
    }
    std::string text;
    text.reserve(static_cast<size_t>(p - start));
    // Narrowing loses nothing: the scan above let only digits, signs, the point and the letter e
    // through.
    for (const char16_t* q = start; q != p; ++q) text += static_cast<char>(*q);
    if (!isFloat) {
      int64_t i;
      auto r = std::from_chars(text.data(), text.data() + text.size(), i);
      // Fails for a whole number outside int64_t, such as 9223372036854775808, which then goes on
      // to become a double.
      if (r.ec == std::errc() && r.ptr == text.data() + text.size()) return TZvJSONValue::NewInt(i);
    }
    // strtod gives the infinities and zero for values out of range; JSON's
    // decimal point is read whatever the host's numeric locale says
    double d = CStrToD(text.c_str(), nullptr);
    return TZvJSONValue::NewDouble(d);
  }

  static int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  // Stands on the opening quote and ends behind the closing one. The state s is what an error
  // reports, so a bad key is told apart from a bad string value.
  UnicodeString String(char16_t quote, TParseState s) {
    ++p;  // the opening quote
    UnicodeString out;
    for (;;) {
      // Copies the characters up to the next quote, backslash or end in one piece instead of one
      // by one.
      const char16_t* run = p;
      while (p != end && *p != quote && *p != u'\\' && *p != 0) ++p;
      out.append(run, static_cast<size_t>(p - run));
      if (AtEnd()) FailAtEnd(s);
      if (*p == quote) {
        ++p;
        return out;
      }
      ++p;  // the backslash
      if (AtEnd()) FailAtEnd(s);
      char16_t c = *p++;
      switch (c) {
        case u'"': out += u'"'; break;
        case u'\'': out += u'\''; break;
        case u'\\': out += u'\\'; break;
        case u'/': out += u'/'; break;
        case u'b': out += u'\b'; break;
        case u'f': out += u'\f'; break;
        case u'n': out += u'\n'; break;
        case u'r': out += u'\r'; break;
        case u't': out += u'\t'; break;
        case u'u': {
          unsigned code = 0;
          for (int i = 0; i < 4; ++i) {
            if (AtEnd()) FailAtEnd(s);
            int h = HexDigit(*p);
            if (h < 0) Fail(s);
            code = code * 16 + static_cast<unsigned>(h);
            ++p;
          }
          out += static_cast<char16_t>(code);
          break;
        }
        // An unknown escape is an error even when parsing is not strict.
        default: Fail(s);
      }
    }
  }

  // The characters of a key without quotes. The dot is not among them, nor is white space or the
  // colon that ends the key.
  static bool IsNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           c == u'$' || c == u'-' || c > 127;
  }

  // Strict parsing takes double quotes only; otherwise single quotes or a bare name will do as
  // well.
  UnicodeString Key() {
    if (AtEnd()) FailAtEnd(psParseObjectKeyName);
    if (*p == u'"') return String(u'"', psParseObjectKeyName);
    if (fStrict) Fail(psParseObjectKeyName);
    if (*p == u'\'') return String(u'\'', psParseObjectKeyName);
    const char16_t* start = p;
    while (p != end && IsNameChar(*p)) ++p;
    // Nothing was read: either the text ended here or the character cannot start a key, and
    // FailAtEnd tells the cases apart.
    if (p == start) FailAtEnd(psParseObjectKeyName);
    return UnicodeString(start, static_cast<size_t>(p - start));
  }

  // Called with p on the opening brace, returns with p behind the closing one.
  TValueRef Object(int depth) {
    if (depth > kMaxDepth) Fail(psDepth);
    ++p;
    TValueRef obj = TZvJSONValue::New(jtObject);
    SkipSpace();
    if (p != end && *p == u'}') {
      ++p;
      return obj;
    }
    for (;;) {
      UnicodeString name = Key();
      SkipSpace();
      if (AtEnd()) FailAtEnd(psParseObjectKeySep);
      if (*p != u':') Fail(psParseObjectKeySep);
      ++p;
      SkipSpace();
      // Put keeps names unique: {"a":1,"a":2} gives one member with the value 2, in the place of
      // the first.
      obj->Put(name, Value(depth));
      SkipSpace();
      if (AtEnd()) FailAtEnd(psParseObjectValueSep);
      if (*p == u'}') {
        ++p;
        return obj;
      }
      if (*p != u',') Fail(psParseObjectValueSep);
      ++p;
      SkipSpace();
      // A comma in front of the closing brace is accepted when parsing is not strict; strict
      // parsing goes on to Key, which refuses the brace.
      if (!fStrict && p != end && *p == u'}') {
        ++p;
        return obj;
      }
    }
  }

  // Works as Object does, with the same depth count and the same tolerance for a last comma. An
  // item written as null becomes a node of kind jtNull, not a gap.
  TValueRef Array(int depth) {
    if (depth > kMaxDepth) Fail(psDepth);
    ++p;
    TValueRef arr = TZvJSONValue::New(jtArray);
    SkipSpace();
    if (p != end && *p == u']') {
      ++p;
      return arr;
    }
    for (;;) {
      arr->Items().push_back(Value(depth));
      SkipSpace();
      if (AtEnd()) FailAtEnd(psParseArray);
      if (*p == u']') {
        ++p;
        return arr;
      }
      if (*p != u',') Fail(psParseArray);
      ++p;
      SkipSpace();
      if (!fStrict && p != end && *p == u']') {
        ++p;
        return arr;
      }
    }
  }

  // The next character to read; it may equal end.
  const char16_t* p;
  const char16_t* end;
  bool fStrict;
};

// Parses and raises on any state but success; null for empty input.
TValueRef ParseChecked(StringView text, bool strict) {
  try {
    return TParser(text.data(), text.data() + text.size(), strict).Run();
  } catch (const TParseFailure& f) {
    // Turns the internal failure into the exception callers see. The message names the state, not
    // the place in the text.
    throw Exception(Format(SZvJSONCouldNotBeParsed, {ZvJSONParseStateNames[f.state]}));
  }
}

// Makes a new wrapper on each call, all of them on the same node. A null reference gives a null
// interface, not a wrapper round an empty object.
IRef<IZvJSONSuperObject> WrapNew(TValueRef v) {
  if (!v) return {};
  return MakeObj<TZvJSONSuperObject>(std::move(v));
}

// The stream's text: UTF-16LE behind FF FE at the position, else every byte
// from position 0 as one character.
UnicodeString StreamText(TStream& s) {
  uint8_t bom[2];
  // Starts at the current position. When the mark is not there, the bytes read for this test are
  // not lost, since the other way reads from position 0 again.
  if (s.Read(bom, 2) == 2 && bom[0] == 0xFF && bom[1] == 0xFE) {
    TBytes rest = ZRLStream::ReadBytes(&s, s.Position(), s.Size() - s.Position(), false);
    // An odd last byte is dropped: 5 bytes give 2 characters.
    UnicodeString t(rest.size() / 2, u'\0');
    for (size_t i = 0; i < t.size(); ++i) t[i] = static_cast<char16_t>(rest[2 * i] | (rest[2 * i + 1] << 8));
    return t;
  }
  TBytes all = ZRLStream::ReadBytes(&s, 0, s.Size(), false);
  // Bytes above 127 become the characters of the same number, so a UTF-8 sequence is not joined.
  // Text in a known encoding takes the AEncoding way of the factory.
  return UnicodeString(all.begin(), all.end());
}

// ---------------------------------------------------------------------------
// Views

class TZvJSONSuperObjectEnumerator : public TInterfacedObject, public IZvJSONSuperObjectEnumerator {
 public:
  explicit TZvJSONSuperObjectEnumerator(TValueRef v) : fJSON(std::move(v)) {}
  // Starts in front of the first item. With 2 items the position goes 0, 1, then 2 with false, and
  // stays there. The size is asked at each step, so the walk follows a container that changes; a
  // scalar has nothing to walk.
  bool MoveNext() override {
    size_t n = fJSON->Kind == jtArray ? fJSON->Items().size() : fJSON->Kind == jtObject ? fJSON->Members().size() : 0;
    if (fPos + 1 >= static_cast<int64_t>(n)) {
      fPos = static_cast<int64_t>(n);
      return false;
    }
    ++fPos;
    return true;
  }
  // Null before the first MoveNext, after the last, and also for a gap, so the loop has to go by
  // the result of MoveNext.
  IRef<IZvJSONSuperObject> GetCurrent() override {
    size_t i = static_cast<size_t>(fPos);
    if (fJSON->Kind == jtArray && fPos >= 0 && i < fJSON->Items().size()) return WrapNew(fJSON->Items()[i]);
    if (fJSON->Kind == jtObject && fPos >= 0 && i < fJSON->Members().size()) return WrapNew(fJSON->Members()[i].second);
    return {};
  }

 private:
  TValueRef fJSON;
  int64_t fPos = -1;
};

class TZvJSONSuperEntry : public TInterfacedObject, public IZvJSONSuperEntry {
 public:
  TZvJSONSuperEntry(UnicodeString name, TValueRef v) : fName(std::move(name)), fValue(std::move(v)) {}
  UnicodeString GetName() override { return fName; }
  IRef<IZvJSONSuperObject> GetValue() override { return WrapNew(fValue); }

 private:
  UnicodeString fName;
  TValueRef fValue;
};

// Walks the members of an object in their order like the enumerator above, but gives the name
// along with the value. It needs a non-null table, which AsObject provides.
class TZvJSONSuperObjectTableStringEnumerator : public TInterfacedObject,
                                                public IZvJSONSuperObjectTableStringEnumerator {
 public:
  explicit TZvJSONSuperObjectTableStringEnumerator(TValueRef v) : fTable(std::move(v)) {}
  bool MoveNext() override {
    if (fPos + 1 >= static_cast<int64_t>(fTable->Members().size())) {
      fPos = static_cast<int64_t>(fTable->Members().size());
      return false;
    }
    ++fPos;
    return true;
  }
  IRef<IZvJSONSuperEntry> GetCurrent() override {
    if (fPos < 0 || static_cast<size_t>(fPos) >= fTable->Members().size()) return {};
    // The entry copies the name and shares the value, so it stays usable when the member is
    // removed later.
    const auto& m = fTable->Members()[static_cast<size_t>(fPos)];
    return MakeObj<TZvJSONSuperEntry>(m.first, m.second);
  }

 private:
  TValueRef fTable;
  int64_t fPos = -1;
};

// Dates are kept as strings, as JSON has no type for them; reading takes the text of the node,
// which is empty for a missing value.
TDateTime ISODate(const TZvJSONValue* v) { return CFxDateTime::ISO8601ToDateTime(AsStr(v)); }
TDateTime JsonDate(const TZvJSONValue* v) { return CFxDateTime::JsonDateToDateTime(AsStr(v)); }
TValueRef ISOValue(TDateTime d) { return TZvJSONValue::NewString(CFxDateTime::DateTimeToISO8601(d)); }
TValueRef JsonDateValue(TDateTime d) { return TZvJSONValue::NewString(CFxDateTime::DateTimeToJsonDate(d)); }

// A view of an array node, without a copy of the items. Reading outside the range gives the
// default of the type, writing behind the end extends the array, and writing at a negative index
// raises.
class TZvJSONSuperObjectArray : public TInterfacedObject, public IZvJSONSuperObjectArray {
 public:
  explicit TZvJSONSuperObjectArray(TValueRef a) : fSuperArray(std::move(a)) {}

  IRef<IZvJSONSuperObject> GetO(int i) override { return WrapNew(At(i)); }
  void PutO(int i, const IRef<IZvJSONSuperObject>& v) override { Set(i, Assigned(v)); }
  bool GetB(int i) override { return AsBool(At(i).get()); }
  void PutB(int i, bool v) override { Set(i, TZvJSONValue::NewBool(v)); }
  int64_t GetI(int i) override { return AsInt(At(i).get()); }
  void PutI(int i, int64_t v) override { Set(i, TZvJSONValue::NewInt(v)); }
  double GetD(int i) override { return AsDbl(At(i).get()); }
  void PutD(int i, double v) override { Set(i, TZvJSONValue::NewDouble(v)); }
  Currency GetC(int i) override { return AsCurr(At(i).get()); }
  void PutC(int i, Currency v) override { Set(i, TZvJSONValue::NewCurrency(v)); }
  UnicodeString GetS(int i) override { return AsStr(At(i).get()); }
  void PutS(int i, StringView v) override { Set(i, TZvJSONValue::NewString(v)); }
  // Unlike GetO, gives a value of kind jtNull for a gap or a missing index. That value is new and
  // not stored in the array.
  IRef<IZvJSONSuperObject> GetN(int i) override {
    TValueRef v = At(i);
    return WrapNew(v ? v : TZvJSONValue::New(jtNull));
  }
  void PutN(int i, const IRef<IZvJSONSuperObject>& v) override { Set(i, Assigned(v)); }
  TDateTime GetDT8601(int i) override { return ISODate(At(i).get()); }
  void PutDT8601(int i, TDateTime v) override { Set(i, ISOValue(v)); }
  TDateTime GetDTJson(int i) override { return JsonDate(At(i).get()); }
  void PutDTJson(int i, TDateTime v) override { Set(i, JsonDateValue(v)); }
  int GetLength() override { return static_cast<int>(fSuperArray->Items().size()); }
  int Add(const IRef<IZvJSONSuperObject>& v) override {
    fSuperArray->Items().push_back(Assigned(v));
    return GetLength() - 1;
  }
  // The items behind move down by one. The result is null for an index out of range and for a
  // removed gap.
  IRef<IZvJSONSuperObject> Delete(int i) override {
    if (i < 0 || i >= GetLength()) return {};
    TValueRef v = std::move(fSuperArray->Items()[static_cast<size_t>(i)]);
    fSuperArray->Items().erase(fSuperArray->Items().begin() + i);
    return WrapNew(v);
  }
  void Insert(int i, const IRef<IZvJSONSuperObject>& v) override {
    TValueRef val = Assigned(v);
    if (i < 0) throw EArgumentOutOfRangeException(SArgumentOutOfRange);
    auto& items = fSuperArray->Items();
    // Inserting at 5 into 2 items first adds gaps at 2 to 4 and then the value, which gives 6
    // items.
    if (static_cast<size_t>(i) >= items.size()) {
      items.resize(static_cast<size_t>(i));
      items.push_back(std::move(val));
    } else {
      items.insert(items.begin() + i, std::move(val));
    }
  }
  // The view stays usable afterwards, since Items() creates a new container on the next access.
  void Clear(bool All) override { fSuperArray->ClearValue(All); }
  void Pack(bool All) override { fSuperArray->PackValue(All); }

 private:
  // A wrapper is required here, unlike in PutO by path. Its node is shared, not copied: putting
  // one wrapper in two places makes a change in one show in the other.
  static TValueRef Assigned(const IRef<IZvJSONSuperObject>& v) {
    ZRL_ASSERT(v);
    return ValueOf(v);
  }
  TValueRef At(int i) const {
    if (i < 0 || static_cast<size_t>(i) >= fSuperArray->Items().size()) return {};
    return fSuperArray->Items()[static_cast<size_t>(i)];
  }
  // Writing behind the end leaves gaps up to the index.
  void Set(int i, TValueRef v) {
    if (i < 0) throw EArgumentOutOfRangeException(SArgumentOutOfRange);
    auto& items = fSuperArray->Items();
    // Writing index 5 of a 2-item array gives 6 items, with gaps at 2 to 4.
    if (static_cast<size_t>(i) >= items.size()) items.resize(static_cast<size_t>(i) + 1);
    items[static_cast<size_t>(i)] = std::move(v);
  }
  TValueRef fSuperArray;
};

// A view of an object node by plain member name: a dot is part of the name here, where the methods
// of TZvJSONSuperObject take it as a step into a nested object.
class TZvJSONSuperObjectTableString : public TInterfacedObject, public IZvJSONSuperObjectTableString {
 public:
  explicit TZvJSONSuperObjectTableString(TValueRef t) : fTable(std::move(t)) {}
  IRef<IZvJSONSuperObjectTableStringEnumerator> GetEnumerator() override {
    return MakeObj<TZvJSONSuperObjectTableStringEnumerator>(fTable);
  }
  void PutO(StringView n, const IRef<IZvJSONSuperObject>& v) override {
    ZRL_ASSERT(v);
    fTable->Put(n, ValueOf(v));
  }
  IRef<IZvJSONSuperObject> GetO(StringView n) override { return WrapNew(fTable->Get(n)); }
  void PutS(StringView n, StringView v) override { fTable->Put(n, TZvJSONValue::NewString(v)); }
  UnicodeString GetS(StringView n) override { return AsStr(fTable->Get(n).get()); }
  void PutI(StringView n, int64_t v) override { fTable->Put(n, TZvJSONValue::NewInt(v)); }
  int64_t GetI(StringView n) override { return AsInt(fTable->Get(n).get()); }
  void PutD(StringView n, double v) override { fTable->Put(n, TZvJSONValue::NewDouble(v)); }
  double GetD(StringView n) override { return AsDbl(fTable->Get(n).get()); }
  void PutB(StringView n, bool v) override { fTable->Put(n, TZvJSONValue::NewBool(v)); }
  bool GetB(StringView n) override { return AsBool(fTable->Get(n).get()); }
  // Asserts a wrapper, while the method of the same name by path stores a jtNull value for a null
  // one.
  void PutN(StringView n, const IRef<IZvJSONSuperObject>& v) override {
    ZRL_ASSERT(v);
    fTable->Put(n, ValueOf(v));
  }
  IRef<IZvJSONSuperObject> GetN(StringView n) override {
    TValueRef v = fTable->Get(n);
    return WrapNew(v ? v : TZvJSONValue::New(jtNull));
  }
  void PutC(StringView n, Currency v) override { fTable->Put(n, TZvJSONValue::NewCurrency(v)); }
  Currency GetC(StringView n) override { return AsCurr(fTable->Get(n).get()); }
  TDateTime GetDT8601(StringView n) override { return ISODate(fTable->Get(n).get()); }
  void PutDT8601(StringView n, TDateTime v) override { fTable->Put(n, ISOValue(v)); }
  TDateTime GetDTJson(StringView n) override { return JsonDate(fTable->Get(n).get()); }
  void PutDTJson(StringView n, TDateTime v) override { fTable->Put(n, JsonDateValue(v)); }
  // The array is new but its items are the members' own nodes, so changing one changes the object.
  // A member without a value becomes a gap.
  IRef<IZvJSONSuperObject> GetValues() override {
    TValueRef a = TZvJSONValue::New(jtArray);
    for (const auto& m : fTable->Members()) a->Items().push_back(m.second);
    return WrapNew(a);
  }
  // Follows the same member order as GetValues, so the same index in both belongs to one member.
  // The names are copies.
  IRef<IZvJSONSuperObject> GetNames() override {
    TValueRef a = TZvJSONValue::New(jtArray);
    for (const auto& m : fTable->Members()) a->Items().push_back(TZvJSONValue::NewString(m.first));
    return WrapNew(a);
  }

 private:
  TValueRef fTable;
};

}  // namespace

// ---------------------------------------------------------------------------
// The wrapper

TZvJSONSuperObject::TZvJSONSuperObject() : fSuperObject(TZvJSONValue::New(jtObject)) {}

// Anything that is not a TZvJSONValue, null included, gives an empty object. The methods below
// rely on fSuperObject never being null.
TZvJSONSuperObject::TZvJSONSuperObject(const IRef<IInterface>& ASuperObject)
    : fSuperObject(dynamic_cast<TZvJSONValue*>(ASuperObject.get())) {
  if (!fSuperObject) fSuperObject = TZvJSONValue::New(jtObject);
}

TZvJSONSuperObject::TZvJSONSuperObject(IRef<TZvJSONValue> AValue) : fSuperObject(std::move(AValue)) {
  if (!fSuperObject) fSuperObject = TZvJSONValue::New(jtObject);
}

// The new value is 0, false or empty, according to its kind.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::CreateByDataType(TZvJSONDataType ADataType) {
  return WrapNew(TZvJSONValue::New(ADataType));
}

IRef<IZvJSONSuperObject> TZvJSONSuperObject::ParseText(StringView AText, bool AStrict) {
  return WrapNew(ParseChecked(AText, AStrict));
}

IRef<IZvJSONSuperObject> TZvJSONSuperObject::ParseStream(TStream& AStream, bool AStrict) {
  return ParseText(StreamText(AStream), AStrict);
}

// Others may read the file meanwhile, but not write it, so the text cannot change during the read.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::ParseFile(const UnicodeString& AFileName, bool AStrict) {
  TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
  return ParseStream(f, AStrict);
}

// Because the terminator is parsed too, an unfinished text such as "[1" reports ParseEof here, and
// Continue through ParseText.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::ParseString(const char16_t* AString, bool AStrict) {
  if (!AString) return {};
  // The terminating null belongs to the parsed text: it ends the parse.
  return ParseText(StringView(AString, std::char_traits<char16_t>::length(AString) + 1), AStrict);
}

// Returns this same wrapper for its own node, as GetO does with an empty path; other nodes get a
// new wrapper.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::Wrap(const IRef<TZvJSONValue>& AValue) {
  if (!AValue) return {};
  if (AValue == fSuperObject) return IRef<IZvJSONSuperObject>(this);
  return MakeObj<TZvJSONSuperObject>(AValue);
}

IRef<IZvJSONSuperObjectEnumerator> TZvJSONSuperObject::GetEnumerator() {
  return MakeObj<TZvJSONSuperObjectEnumerator>(fSuperObject);
}

IRef<IZvJSONSuperObject> TZvJSONSuperObject::GetO(StringView APath) { return Wrap(Resolve(fSuperObject, APath)); }
// A null AValue stores a member without a value. It prints as null, reads back as a null
// interface, and Pack removes it.
void TZvJSONSuperObject::PutO(StringView APath, const IRef<IZvJSONSuperObject>& AValue) {
  PutPath(fSuperObject, APath, ValueOf(AValue));
}
bool TZvJSONSuperObject::GetB(StringView APath) { return AsBool(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutB(StringView APath, bool AValue) {
  PutPath(fSuperObject, APath, TZvJSONValue::NewBool(AValue));
}
int64_t TZvJSONSuperObject::GetI(StringView APath) { return AsInt(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutI(StringView APath, int64_t AValue) {
  PutPath(fSuperObject, APath, TZvJSONValue::NewInt(AValue));
}
double TZvJSONSuperObject::GetD(StringView APath) { return AsDbl(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutC(StringView APath, Currency AValue) {
  PutPath(fSuperObject, APath, TZvJSONValue::NewCurrency(AValue));
}
Currency TZvJSONSuperObject::GetC(StringView APath) { return AsCurr(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutD(StringView APath, double AValue) {
  PutPath(fSuperObject, APath, TZvJSONValue::NewDouble(AValue));
}
UnicodeString TZvJSONSuperObject::GetS(StringView APath) { return AsStr(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutS(StringView APath, StringView AValue) {
  PutPath(fSuperObject, APath, TZvJSONValue::NewString(AValue));
}
// Null when the path leads nowhere or to something other than an array. The view writes straight
// into this tree.
IRef<IZvJSONSuperObjectArray> TZvJSONSuperObject::GetA(StringView APath) {
  TValueRef v = Resolve(fSuperObject, APath);
  if (!v || v->Kind != jtArray) return {};
  return MakeObj<TZvJSONSuperObjectArray>(v);
}
// Always answers an object: a missing value gives a new one of kind jtNull, which is not part of
// the tree.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::GetN(StringView APath) {
  TValueRef v = Resolve(fSuperObject, APath);
  return v ? Wrap(v) : WrapNew(TZvJSONValue::New(jtNull));
}
// A null AValue becomes a node of kind jtNull, which Pack keeps, where PutO would leave a gap.
void TZvJSONSuperObject::PutN(StringView APath, const IRef<IZvJSONSuperObject>& AValue) {
  TValueRef v = ValueOf(AValue);
  PutPath(fSuperObject, APath, v ? v : TZvJSONValue::New(jtNull));
}
TDateTime TZvJSONSuperObject::GetDT8601(StringView APath) { return ISODate(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutDT8601(StringView APath, TDateTime AValue) {
  PutPath(fSuperObject, APath, ISOValue(AValue));
}
TDateTime TZvJSONSuperObject::GetDTJson(StringView APath) { return JsonDate(Resolve(fSuperObject, APath).get()); }
void TZvJSONSuperObject::PutDTJson(StringView APath, TDateTime AValue) {
  PutPath(fSuperObject, APath, JsonDateValue(AValue));
}
TZvJSONDataType TZvJSONSuperObject::GetDataType() { return fSuperObject->Kind; }

// The result is the size of the whole stream after writing, so it includes what the stream held
// before. An exception of the library, in printing or writing, gives 0.
int TZvJSONSuperObject::SaveTo(TStream& AStream, bool AIndent, bool AEscape) {
  try {
    UnicodeString text = AsJson(AIndent, AEscape);
    TBytes bytes;
    if (AEscape) {
      bytes.assign(text.begin(), text.end());  // every character is below 128
    } else {
      bytes.resize(text.size() * 2);
      for (size_t i = 0; i < text.size(); ++i) {
        // Without escaping each character takes two bytes, low byte first: 0x010D is written as 0D
        // 01.
        bytes[2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
      }
    }
    AStream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    return static_cast<int>(AStream.Size());
  } catch (const Exception&) {
    return 0;
  }
}

int TZvJSONSuperObject::SaveTo(const UnicodeString& AFileName, bool AIndent, bool AEscape) {
  try {
    TWholeFileStream f(AFileName);
    const int n = SaveTo(f, AIndent, AEscape);
    // Commit comes only after the whole text has been written; after a failed write n is 0 and the
    // stream closes without it.
    if (n > 0) f.Commit();
    return n;
  } catch (const Exception&) {
    return 0;
  }
}

// Builds the whole text to count its characters. That equals the bytes SaveTo writes with AEscape,
// and half of them without.
int TZvJSONSuperObject::CalcSize(bool AIndent, bool AEscape) {
  return static_cast<int>(AsJson(AIndent, AEscape).size());
}
bool TZvJSONSuperObject::AsBoolean() { return AsBool(fSuperObject.get()); }
int64_t TZvJSONSuperObject::AsInteger() { return AsInt(fSuperObject.get()); }
double TZvJSONSuperObject::AsDouble() { return AsDbl(fSuperObject.get()); }
Currency TZvJSONSuperObject::AsCurrency() { return AsCurr(fSuperObject.get()); }
UnicodeString TZvJSONSuperObject::AsString() { return AsStr(fSuperObject.get()); }
IRef<IZvJSONSuperObjectArray> TZvJSONSuperObject::AsArray() {
  if (fSuperObject->Kind != jtArray) return {};
  return MakeObj<TZvJSONSuperObjectArray>(fSuperObject);
}
IRef<IZvJSONSuperObjectTableString> TZvJSONSuperObject::AsObject() {
  if (fSuperObject->Kind != jtObject) return {};
  return MakeObj<TZvJSONSuperObjectTableString>(fSuperObject);
}
UnicodeString TZvJSONSuperObject::AsJson(bool AIndent, bool AEscape) {
  return ToJson(fSuperObject.get(), AIndent, AEscape);
}
TDateTime TZvJSONSuperObject::AsDateTimeFromJsonDate() { return JsonDate(fSuperObject.get()); }
TDateTime TZvJSONSuperObject::AsDateTimeFromISO8601() { return ISODate(fSuperObject.get()); }
// Works on the shared node, so other wrappers of it see the empty value too. The data type does
// not change.
void TZvJSONSuperObject::Clear(bool All) { fSuperObject->ClearValue(All); }
void TZvJSONSuperObject::Pack(bool All) { fSuperObject->PackValue(All); }
IRef<IZvJSONSuperObject> TZvJSONSuperObject::Clone() { return Wrap(fSuperObject->CloneValue()); }
// Splits at the last dot: for "a.b.c" the parent is "a.b" and the name "c". Nothing is created on
// the way, and a missing parent gives null. The removed value lives on in the returned wrapper.
IRef<IZvJSONSuperObject> TZvJSONSuperObject::Delete(StringView APath) {
  size_t dot = APath.rfind(u'.');
  TValueRef parent = dot == StringView::npos ? fSuperObject : Resolve(fSuperObject, APath.substr(0, dot));
  if (!parent || parent->Kind != jtObject) return {};
  return Wrap(parent->Remove(dot == StringView::npos ? APath : APath.substr(dot + 1)));
}
// ValueOf depends on this returning the node itself, as it casts the result back to TZvJSONValue.
IRef<IInterface> TZvJSONSuperObject::GetSuperObject() { return IRef<IInterface>(fSuperObject.get()); }
int TZvJSONSuperObject::GetSORefCount() { return fSuperObject->RefCount(); }

HRESULT TZvJSONSuperObject::QueryInterface(const TGUID& iid, void** obj) {
  if (obj && iid == IZvJSONSuperObject::IID) {
    IZvJSONSuperObject* p = this;
    // The reference handed out belongs to the caller, so it is counted before the pointer is
    // passed on.
    p->_AddRef();
    *obj = p;
    return S_OK;
  }
  return TInterfacedObject::QueryInterface(iid, obj);
}

// ---------------------------------------------------------------------------
// The factory

IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::CreateJSON() { return MakeObj<TZvJSONSuperObject>(); }

IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::CreateJSONArray(std::initializer_list<TZvJSONConst> Args) {
  TValueRef a = TZvJSONValue::New(jtArray);
  for (const auto& c : Args) {
    switch (c.kind()) {
      case TZvJSONConst::kNull: a->Items().push_back(TZvJSONValue::New(jtNull)); break;
      case TZvJSONConst::kInt: a->Items().push_back(TZvJSONValue::NewInt(c.AsInt())); break;
      case TZvJSONConst::kDouble: a->Items().push_back(TZvJSONValue::NewDouble(c.AsDouble())); break;
      // AsInt carries the currency already multiplied by 10,000, so it becomes the scaled value
      // without a further conversion.
      case TZvJSONConst::kCurrency: a->Items().push_back(TZvJSONValue::NewCurrency(Currency{c.AsInt()})); break;
      case TZvJSONConst::kBool: a->Items().push_back(TZvJSONValue::NewBool(c.AsInt() != 0)); break;
      case TZvJSONConst::kString: a->Items().push_back(TZvJSONValue::NewString(c.AsString())); break;
    }
  }
  return WrapNew(a);
}

// Without an encoding the byte-order mark decides, as StreamText describes; with one, the encoding
// turns the bytes into text. The unnamed flag has no effect.
IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::ParseStream(TStream& AStream, bool AStrict, bool,
                                                                const TEncoding* AEncoding) {
  if (!AEncoding) return TZvJSONSuperObject::ParseStream(AStream, AStrict);
  return TZvJSONSuperObject::ParseText(AEncoding->GetString(ZRLStream::ReadBytes(&AStream)), AStrict);
}

IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::ParseBytes(const TBytes& AData, bool AStrict, bool,
                                                               const TEncoding* AEncoding) {
  if (AEncoding) return TZvJSONSuperObject::ParseText(AEncoding->GetString(AData), AStrict);
  TPointerStream s(AData.data(), AData.size());
  return TZvJSONSuperObject::ParseStream(s, AStrict);
}

IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::ParseFile(const UnicodeString& AFileName, bool AStrict) {
  return TZvJSONSuperObject::ParseFile(AFileName, AStrict);
}

IRef<IZvJSONSuperObject> CFxJSONSuperObjectFactory::ParseString(const char16_t* AString, bool AStrict) {
  return TZvJSONSuperObject::ParseString(AString, AStrict);
}

bool CFxJSONSuperObjectFactory::ObjectFindFirst(const IRef<IZvJSONSuperObject>& AObject,
                                                TZvJSONSuperObjectIter& AIter) {
  // Cleared before the test, so an iterator used before keeps no old owner. For anything but an
  // object it stays without one, and ObjectFindNext then returns false as well.
  AIter = {};
  TValueRef v = ValueOf(AObject);
  if (!v || v->Kind != jtObject) return false;
  AIter.owner = AObject;
  return ObjectFindNext(AIter);
}

// Steps by position in member order, asking the owner afresh each time. Removing a member during
// the walk moves the later ones down, so the next step passes over one.
bool CFxJSONSuperObjectFactory::ObjectFindNext(TZvJSONSuperObjectIter& AIter) {
  TValueRef v = ValueOf(AIter.owner);
  if (!v || v->Kind != jtObject || AIter.position + 1 >= static_cast<int>(v->Members().size())) {
    AIter.key.clear();
    AIter.val = nullptr;
    return false;
  }
  ++AIter.position;
  const auto& m = v->Members()[static_cast<size_t>(AIter.position)];
  AIter.key = m.first;
  // Null for a member without a value while the result is still true, so a loop must test the
  // result and not val.
  AIter.val = WrapNew(m.second);
  return true;
}

// Releases the reference to the owner and to the last value.
void CFxJSONSuperObjectFactory::ObjectFindClose(TZvJSONSuperObjectIter& AIter) { AIter = {}; }
