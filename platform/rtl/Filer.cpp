/*
 * Turns a component tree into a binary stream and back, by walking the class information of each
 * object and calling its DefineProperties for what that does not cover. The two halves mirror each
 * other: whatever order the writer emits names, values and list ends in, the reader must consume,
 * and the scan that only checks class names must step over the same bytes. Reading sets values as
 * it goes, but references to other components wait in FFixups until the whole tree exists.
 * FPrefix, FPropName and FPropHandled carry the state of the property at hand between calls. The
 * last functions apply this to resource files and string lists.
 */
#include "Filer.h"

#include <cstring>

#include "StringList.h"
#include "TypInfo.h"

namespace {

const uint8_t kSignature[4] = {'T', 'P', 'F', '0'};

// Empty text counts as ASCII, so WriteString stores it as vaString with length 0.
bool IsAscii(StringView s) {
  for (Char c : s)
    if (c >= 0x80) return false;
  return true;
}

TComponent* AsComponent(TObject* o) { return dynamic_cast<TComponent*>(o); }

// A reference property: its declared class is a component class (or the
// value is a component that is not a sub-component of the instance).
bool IsReference(const TZvPropInfo& p, TObject* value) {
  // Decides by the object the property holds now. A sub-component belongs to its instance and is
  // written in place, with its own properties; other components are written by name only.
  if (auto* c = AsComponent(value)) return !c->ComponentStyle().Contains(csSubComponent);
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Writer

void TWriter::WriteInteger(int64_t v) {
  // Picks the narrowest type that holds the value, so 100 takes two bytes with its type byte,
  // while 200 is over 127 and becomes a vaInt16 of three bytes. The number is copied from memory,
  // in the byte order of the machine.
  if (v >= INT8_MIN && v <= INT8_MAX) {
    WriteValue(vaInt8);
    int8_t x = static_cast<int8_t>(v);
    Write(&x, 1);
  } else if (v >= INT16_MIN && v <= INT16_MAX) {
    WriteValue(vaInt16);
    int16_t x = static_cast<int16_t>(v);
    Write(&x, 2);
  } else if (v >= INT32_MIN && v <= INT32_MAX) {
    WriteValue(vaInt32);
    int32_t x = static_cast<int32_t>(v);
    Write(&x, 4);
  } else {
    WriteValue(vaInt64);
    Write(&v, 8);
  }
}

void TWriter::WriteFloat(double v) {
  WriteValue(vaDouble);
  Write(&v, 8);
}

void TWriter::WriteString(StringView v) {
  if (IsAscii(v)) {
    std::string a(v.begin(), v.end());
    // The length of vaString is one byte, so 255 characters is the most it can hold; 256 switch to
    // vaLString with a four-byte length.
    if (a.size() <= 255) {
      WriteValue(vaString);
      uint8_t n = static_cast<uint8_t>(a.size());
      Write(&n, 1);
    } else {
      WriteValue(vaLString);
      int32_t n = static_cast<int32_t>(a.size());
      Write(&n, 4);
    }
    Write(a.data(), static_cast<int64_t>(a.size()));
    return;
  }
  WriteValue(vaWString);
  // The count is in UTF-16 units, not bytes; ReadString doubles it to get the size of the block.
  int32_t n = static_cast<int32_t>(v.size());
  Write(&n, 4);
  TBytes b = UnicodeToBytes(v);
  Write(b.data(), static_cast<int64_t>(b.size()));
}

void TWriter::WriteStr(StringView v) {
  std::string u = U8(v);
  // The limit applies to the encoded bytes, not the characters, since the length goes into one
  // byte. Class names, component names and full dotted property names all pass through here.
  if (u.size() > 255) throw EWriteError(SWriteError);
  uint8_t n = static_cast<uint8_t>(u.size());
  Write(&n, 1);
  Write(u.data(), n);
}

void TWriter::WriteIdent(StringView v) {
  // These three words have value types of their own and carry no text. ReadIdent turns them back
  // into the same words, so callers on both sides deal in names only.
  if (SameText(v, u"False"))
    WriteValue(vaFalse);
  else if (SameText(v, u"True"))
    WriteValue(vaTrue);
  else if (SameText(v, u"nil"))
    WriteValue(vaNil);
  else {
    WriteValue(vaIdent);
    WriteStr(v);
  }
}

void TWriter::WritePropName(StringView Name) { WriteStr(FPrefix + UnicodeString(Name)); }

void TWriter::WriteRootComponent(TComponent* Root) {
  // Must be set before the tree is walked: event properties are looked up among the methods of
  // FRoot, and GetChildren is asked for children relative to it.
  FRoot = Root;
  Write(kSignature, 4);
  WriteComponent(Root);
}

void TWriter::WriteComponent(TComponent* C) {
  // Remembers whether the flag was already set, so that the guard clears it only if this call set
  // it, also when writing raises.
  const bool wasWriting = C->ComponentState().Contains(csWriting);
  struct TWritingFlag {
    TComponent* C;
    bool Was;
    ~TWritingFlag() {
      if (!Was) C->FComponentState.Exclude(csWriting);
    }
  } flag{C, wasWriting};
  C->FComponentState.Include(csWriting);
  TZvClassRef info = ZvClassInfoOf(C);
  WriteStr(info ? info->ClassName : C->ClassName());
  WriteStr(C->Name());
  WriteProperties(C);
  // Two list ends close a component: this one ends the properties, the next one the children. Both
  // are written even when there is nothing before them, because ReadComponentBody expects both.
  WriteListEnd();
  C->GetChildren([this](TComponent* child) { WriteComponent(child); }, FRoot);
  WriteListEnd();
}

void TWriter::WriteProperties(TPersistent* Instance) {
  if (TZvClassRef info = ZvClassInfoOf(Instance))
    for (const TZvPropInfo* p : info->AllProps()) WriteProperty(Instance, *p);
  // Runs after the published properties; each property defined there goes through DefineProperty
  // or DefineBinaryProperty below and gets the current FPrefix too.
  CallDefineProperties(Instance, this);
}

void TWriter::WriteProperty(TObject* Instance, const TZvPropInfo& P) {
  if (P.IsStored && !P.IsStored(Instance)) return;
  switch (P.Kind) {
    case tkClass: {
      if (!P.GetObject) return;
      TObject* obj = P.GetObject(Instance);
      if (!obj) return;
      if (IsReference(P, obj)) {
        TComponent* c = AsComponent(obj);
        // A reference is stored as a name and found again by that name, so a component without one
        // cannot be referred to and the property is left out.
        if (c->Name().empty()) return;
        WritePropName(P.Name);
        WriteIdent(c->Name());
      } else if (auto* coll = dynamic_cast<TCollection*>(obj)) {
        WritePropName(P.Name);
        WriteCollection(coll);
      } else if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
        UnicodeString save = FPrefix;
        // Sub-objects are flattened into dotted names: inside Font the prefix is "Font.", so its
        // Name is written as "Font.Name". Deeper levels add to the prefix, and it is put back
        // afterwards, also on an exception, or later properties would get the wrong path.
        FPrefix += P.Name + u".";
        try {
          WriteProperties(pers);
        } catch (...) {
          FPrefix = save;
          throw;
        }
        FPrefix = save;
      }
      return;
    }
    case tkMethod: {
      if (!P.GetMethod || !FRoot) return;
      TMethod m = P.GetMethod(Instance);
      if (!m.Code) return;
      // The stream holds a method name, not an address. Each published method of the root's class
      // and its ancestors is bound to the root and compared with the handler; the first match
      // gives the name.
      for (const TZvClassInfo* c = ZvClassInfoOf(FRoot); c; c = c->Parent)
        for (const auto& entry : c->Methods)
          if (entry.second(FRoot) == m) {
            WritePropName(P.Name);
            WriteIdent(entry.first);
            return;
          }
      return;  // a handler that is no published method of the root is not written
    }
    default: break;
  }
  if (!P.GetValue) return;
  Variant v = P.GetValue(Instance);
  // A property with no declared default is not skipped here, whatever its value.
  if (!P.Default.IsEmpty() && v == P.Default) return;
  switch (P.Kind) {
    case tkSet: {
      WritePropName(P.Name);
      WriteValue(vaSet);
      uint64_t bits = static_cast<uint64_t>(v.AsInt64());
      // Bit i stands for the i-th name, and an empty name ends the set. With bits 5 (binary 101)
      // the first and third names are written, then the empty one; an empty set is just the end
      // mark.
      for (size_t i = 0; P.SetType && i < P.SetType->Names.size() && i < 64; ++i)
        if (bits & (uint64_t{1} << i)) WriteStr(P.SetType->Names[i]);
      WriteStr(u"");
      return;
    }
    case tkEnumeration:
      WritePropName(P.Name);
      if (P.IsBoolean())
        WriteBoolean(v.AsBoolean());
      else
        WriteIdent(P.EnumType->Names.at(static_cast<size_t>(v.AsInteger())));
      return;
    case tkInteger:
    case tkInt64: WritePropName(P.Name); WriteInteger(v.AsInt64()); return;
    case tkFloat: WritePropName(P.Name); WriteFloat(v.AsDouble()); return;
    case tkUString:
    case tkString:
    case tkWString:
    case tkLString:
      // Empty text is left out only when no default is declared. With a default of "abc" an empty
      // value must be written, or loading would leave the default in place.
      if (P.Default.IsEmpty() && v.AsString().empty()) return;
      WritePropName(P.Name);
      WriteString(v.AsString());
      return;
    case tkVariant:
      if (v.IsEmpty()) return;
      WritePropName(P.Name);
      if (v.IsNull())
        WriteValue(vaNull);
      else if (v.VarType() == varBoolean)
        WriteBoolean(v.AsBoolean());
      else if (v.IsString())
        WriteString(v.AsString());
      else if (v.VarType() == varDouble || v.VarType() == varSingle || v.VarType() == varCurrency || v.VarType() == varDate)
        WriteFloat(v.AsDouble());
      else
        WriteInteger(v.AsInt64());
      return;
    default: return;
  }
}

void TWriter::WriteCollection(TCollection* Collection) {
  WriteValue(vaCollection);
  for (int i = 0; i < Collection->Count(); ++i) {
    WriteListBegin();
    UnicodeString save = FPrefix;
    // The names of item properties start at the item, because the reader begins its walk there. A
    // collection written as "Grid.Columns" has items with plain names such as "Width".
    FPrefix.clear();
    WriteProperties(Collection->Items(i));
    FPrefix = save;
    WriteListEnd();
  }
  WriteListEnd();
}

void TWriter::DefineProperty(const UnicodeString& Name, TReaderProc, TWriterProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  // WriteData must write exactly one value (a list counts as one), since the reader skips a
  // property it does not want by one SkipValue.
  WriteData(*this);
}

void TWriter::DefineBinaryProperty(const UnicodeString& Name, TStreamProc, TStreamProc WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  WritePropName(Name);
  // The data goes to memory first because its length has to stand in front of it.
  TMemoryStream m;
  WriteData(m);
  WriteValue(vaBinary);
  int32_t n = static_cast<int32_t>(m.Size());
  Write(&n, 4);
  if (n) Write(m.Memory(), n);
}

// ---------------------------------------------------------------------------
// Reader

TValueType TReader::ReadValue() {
  uint8_t b;
  Read(&b, 1);
  return static_cast<TValueType>(b);
}

TValueType TReader::NextValue() {
  TValueType v = ReadValue();
  // Steps back over the byte just read, so the stream must be able to seek. Code that peeks must
  // still consume the type byte later, with ReadValue or a reader that does so itself.
  FStream.Seek(-1, soCurrent);
  return v;
}

void TReader::CheckValue(TValueType v) {
  if (ReadValue() != v) throw EReadError(SInvalidImage);
}

// Fills the value straight from the stream, with no type byte and no conversion, so T must be a
// plain number type of the same size as the one written.
template <class T>
T TReader::ReadRaw() {
  T x;
  Read(&x, sizeof(T));
  return x;
}

int32_t TReader::ReadCount(int UnitBytes) {
  int32_t n = ReadRaw<int32_t>();
  // Checked before anything is allocated, so a false length raises instead of asking for a huge
  // buffer. The product is taken in 64 bits and cannot overflow. With 9 bytes left, 5 units of 2
  // bytes need 10 and raise.
  if (n < 0 || int64_t{n} * UnitBytes > FStream.Size() - FStream.Position()) throw EReadError(SReadError);
  return n;
}

int64_t TReader::ReadInteger() {
  switch (ReadValue()) {
    case vaInt8: return ReadRaw<int8_t>();
    case vaInt16: return ReadRaw<int16_t>();
    case vaInt32: return ReadRaw<int32_t>();
    case vaInt64: return ReadRaw<int64_t>();
    default: throw EReadError(SInvalidPropertyValue);
  }
}

bool TReader::ReadBoolean() {
  TValueType v = ReadValue();
  if (v != vaTrue && v != vaFalse) throw EReadError(SInvalidPropertyValue);
  return v == vaTrue;
}

double TReader::ReadFloat() {
  TValueType v = NextValue();
  if (v == vaDouble || v == vaDate) {
    ReadValue();
    return ReadRaw<double>();
  }
  if (v == vaSingle) {
    ReadValue();
    return ReadRaw<float>();
  }
  // A whole number is accepted for a float property. The type byte was only peeked at, so
  // ReadInteger still finds it, and raises if it is no integer type.
  return static_cast<double>(ReadInteger());
}

UnicodeString TReader::ReadStr() {
  // A length of 0 gives an empty string, which is how the end of a set is recognised.
  uint8_t n;
  Read(&n, 1);
  std::string s(n, '\0');
  if (n) Read(s.data(), n);
  return U16(s);
}

UnicodeString TReader::ReadString() {
  switch (ReadValue()) {
    case vaString: {
      uint8_t n;
      Read(&n, 1);
      std::string s(n, '\0');
      if (n) Read(s.data(), n);
      return AsciiToString(s);
    }
    case vaLString:
    case vaUTF8String: {
      int32_t n = ReadCount(1);
      std::string s(static_cast<size_t>(n), '\0');
      if (n) Read(s.data(), n);
      return U16(s);
    }
    case vaWString: {
      int32_t n = ReadCount(2);
      TBytes b(static_cast<size_t>(n) * 2);
      if (n) Read(b.data(), static_cast<int64_t>(b.size()));
      return BytesToUnicode(b.data(), b.size());
    }
    default: throw EReadError(SInvalidPropertyValue);
  }
}

UnicodeString TReader::ReadIdent() {
  switch (ReadValue()) {
    case vaIdent: return ReadStr();
    case vaFalse: return u"False";
    case vaTrue: return u"True";
    case vaNil: return u"nil";
    case vaNull: return u"Null";
    default: throw EReadError(SInvalidPropertyValue);
  }
}

// Moves past one complete value of any type handled here without storing it. It has to consume the
// same bytes as the matching read method, or everything after it is read out of step.
void TReader::SkipValue() {
  switch (NextValue()) {
    case vaNull:
    case vaFalse:
    case vaTrue:
    case vaNil: ReadValue(); return;
    case vaInt8:
    case vaInt16:
    case vaInt32:
    case vaInt64: ReadInteger(); return;
    case vaDouble:
    case vaSingle:
    case vaDate: ReadFloat(); return;
    case vaString:
    case vaLString:
    case vaWString:
    case vaUTF8String: ReadString(); return;
    case vaIdent: ReadIdent(); return;
    case vaSet:
      ReadValue();
      while (!ReadStr().empty()) {
      }
      return;
    case vaBinary: {
      ReadValue();
      // ReadCount has moved past the four length bytes by the time Seek runs, so the step covers
      // just the data.
      FStream.Seek(ReadCount(1), soCurrent);
      return;
    }
    case vaList: {
      ReadValue();
      Enter();
      struct TLeave {
        int& D;
        ~TLeave() { --D; }
      } leave{FDepth};
      while (!EndOfList()) SkipValue();
      ReadListEnd();
      return;
    }
    case vaCollection:
      ReadValue();
      while (!EndOfList()) {
        // An item may have an integer in front of its list. WriteCollection writes none, but both
        // this method and ReadCollection accept one.
        if (NextValue() != vaList) ReadInteger();
        ReadListBegin();
        while (!EndOfList()) {
          // Items hold name and value pairs, unlike a vaList, which holds bare values.
          ReadStr();
          SkipValue();
        }
        ReadListEnd();
      }
      ReadListEnd();
      return;
    default: throw EReadError(SInvalidImage);
  }
}

void TReader::Enter() {
  if (++FDepth > kMaxDepth) throw EReadError(SInvalidImage);
}

void TReader::ReadPrefix() {
  // Filer flags: a byte $Fx before the class name, a child position after
  // it when flagged.
  uint8_t b;
  Read(&b, 1);
  // A first byte from 0xF0 up is flags, anything lower is the length of the class name and is put
  // back. So 0xF2 is followed by a position, 0xF0 by none, and 0x05 starts a five-letter class
  // name.
  if ((b & 0xF0) == 0xF0) {
    if (b & 0x02) ReadInteger();  // the child position
  } else {
    FStream.Seek(-1, soCurrent);
  }
}

TComponent* TReader::ReadRootComponent(TComponent* Root) {
  uint8_t sig[4];
  Read(sig, 4);
  if (std::memcmp(sig, kSignature, 4) != 0) throw EReadError(SInvalidImage);
  ReadPrefix();
  UnicodeString className = ReadStr();
  UnicodeString name = ReadStr();
  bool made = false;
  // A given Root is used as it is; the class name in the stream is read but not compared with its
  // class. Without one, the registered class makes a root that has no owner.
  if (!Root) {
    TZvClassRef cls = FindClass(className);
    if (!cls->CreateOwned) throw EClassNotFound(Format(SClassNotFound, {className}));
    Root = AsComponent(cls->CreateOwned(nullptr));
    if (!Root) throw EClassNotFound(Format(SClassNotFound, {className}));
    made = true;
  }
  // Needed before the body is read: children fall back to FRoot as owner, and events are bound to
  // its methods.
  FRoot = Root;
  TComponentLoading loading(Root);
  try {
    Root->SetName(name);
    ReadComponentBody(Root);
    // Comes before loading.Finish, so references are set by the time loading is declared complete.
    ResolveFixups();
  } catch (...) {
    // Loading is ended before the root is deleted, since it was given that object. A root passed
    // in by the caller is not deleted and keeps the properties set so far.
    loading.Abort();
    if (made) delete Root;
    throw;
  }
  loading.Finish();
  return Root;
}

UnicodeString TReader::FirstRefusedClass(const std::function<bool(StringView)>& AAllowed) {
  int64_t start = FStream.Position();
  // Restores the position on every way out, exceptions included, so that ReadRootComponent can
  // start at the signature afterwards.
  struct TBack {
    TStream& S;
    int64_t At;
    ~TBack() { S.SetPosition(At); }
  } back{FStream, start};
  uint8_t sig[4];
  Read(sig, 4);
  if (std::memcmp(sig, kSignature, 4) != 0) throw EReadError(SInvalidImage);
  return ScanComponent(AAllowed);
}

UnicodeString TReader::ScanComponent(const std::function<bool(StringView)>& AAllowed) {
  Enter();
  struct TLeave {
    int& D;
    ~TLeave() { --D; }
  } leave{FDepth};
  ReadPrefix();
  UnicodeString className = ReadStr();
  ReadStr();
  // Asked before the properties and children, so names are tested in stream order with the root
  // first. ReadComponentResFile relies on this.
  if (!AAllowed(className)) return className;
  while (!EndOfList()) {
    ReadStr();
    SkipValue();
  }
  ReadListEnd();
  // The first refusal ends the whole scan and leaves the stream in the middle of a component;
  // FirstRefusedClass puts the position back.
  while (!EndOfList())
    if (UnicodeString refused = ScanComponent(AAllowed); !refused.empty()) return refused;
  ReadListEnd();
  return u"";
}

void TReader::ReadComponentBody(TComponent* C) {
  while (!EndOfList()) ReadProperty(C);
  // EndOfList peeks at the next byte as a value type. In these loops that byte is either the end
  // mark or the length of the next name.
  ReadListEnd();
  while (!EndOfList()) ReadChild(C);
  ReadListEnd();
}

void TReader::ReadChild(TComponent* Parent) {
  Enter();
  struct TLeave {
    int& D;
    ~TLeave() { --D; }
  } leave{FDepth};
  ReadPrefix();
  UnicodeString className = ReadStr();
  UnicodeString name = ReadStr();
  TZvClassRef cls = FindClass(className);
  if (!cls->CreateOwned) throw EClassNotFound(Format(SClassNotFound, {className}));
  TComponent* owner = Parent->GetChildOwner();
  // The owner need not be the parent: a Parent that names no owner leaves its children to the
  // root, while SetParentComponent below sets the visual or logical parent separately.
  if (!owner) owner = FRoot;
  TComponent* c = AsComponent(cls->CreateOwned(owner));
  if (!c) throw EClassNotFound(Format(SClassNotFound, {className}));
  // Name and parent are set before the body, so property setters and grandchildren already find
  // the component in its place.
  c->SetName(name);
  c->SetParentComponent(Parent->GetChildParent());
  ReadComponentBody(c);
}

void TReader::ReadProperty(TPersistent* Instance) {
  UnicodeString full = ReadStr();
  TObject* obj = Instance;
  UnicodeString rest = full;
  // Nested properties: walk the persistent sub-objects.
  for (size_t dot = rest.find(u'.'); dot != UnicodeString::npos; dot = rest.find(u'.')) {
    UnicodeString head = rest.substr(0, dot);
    TZvClassRef info = ZvClassInfoOf(obj);
    const TZvPropInfo* p = info ? info->FindProp(head) : nullptr;
    TObject* sub = p && p->Kind == tkClass && p->GetObject ? p->GetObject(obj) : nullptr;
    // Stops at the first part that is no readable object property and keeps the rest of the name
    // whole. For "Font.Name" the walk ends at the font with "Name"; if "Items" is not published,
    // "Items.Strings" stays undivided and is offered to the instance's DefineProperties.
    if (!sub) break;
    obj = sub;
    rest = rest.substr(dot + 1);
  }
  TZvClassRef info = ZvClassInfoOf(obj);
  const TZvPropInfo* p = info ? info->FindProp(rest) : nullptr;
  try {
    if (p) {
      ReadPropValue(obj, *p);
      return;
    }
    FPropName = rest;
    // Cleared before each search, as DefineProperties has no result: a matching DefineProperty
    // call sets it, and if it is still false nobody knew the property.
    FPropHandled = false;
    if (auto* pers = dynamic_cast<TPersistent*>(obj)) {
      CallDefineProperties(pers, this);
    } else if (obj != Instance) {
      // A sub-object that cannot stream itself (a string list): the owner
      // defines the whole dotted name ("Items.Strings").
      FPropName = full;
      CallDefineProperties(Instance, this);
    }
    if (!FPropHandled) throw EReadError(Format(SUnknownProperty, {rest}));
  } catch (const EClassNotFound&) {
    // Passed on unwrapped, so callers can still tell a missing class from a damaged stream.
    throw;
  } catch (const Exception& e) {
    UnicodeString owner = dynamic_cast<TComponent*>(Instance) ? static_cast<TComponent*>(Instance)->Name()
                                                                : Instance->ClassName();
    // Each level adds its own place to the message, so an error in a collection item names the
    // item's class and property inside the text for the component and its collection.
    throw EReadError(Format(SReadingProperty, {owner, full, e.Message()}));
  }
}

// The value is read even when the property has no setter, because the stream must end up at the
// next property name.
void TReader::ReadPropValue(TObject* Instance, const TZvPropInfo& P) {
  switch (P.Kind) {
    case tkClass: {
      TValueType next = NextValue();
      if (next == vaCollection) {
        auto* coll = P.GetObject ? dynamic_cast<TCollection*>(P.GetObject(Instance)) : nullptr;
        if (!coll) throw EReadError(SInvalidPropertyValue);
        ReadCollection(coll);
      } else if (next == vaNil) {
        ReadValue();
        if (P.SetObject) P.SetObject(Instance, nullptr);
      } else {
        // The target may come later in the stream, so only its name is kept. The instance must
        // stay alive until ResolveFixups runs.
        FFixups.push_back({Instance, &P, ReadIdent()});
      }
      return;
    }
    case tkMethod: {
      UnicodeString name = ReadIdent();
      // Tested after the name has been read, so unbound events still leave the stream in step.
      if (!BindMethods) return;
      TZvClassRef rootInfo = ZvClassInfoOf(FRoot);
      auto bind = rootInfo ? rootInfo->FindMethod(name) : nullptr;
      if (!bind) throw EReadError(Format(u"Method %s not found", {name}));
      if (P.SetMethod) P.SetMethod(Instance, bind(FRoot));
      return;
    }
    case tkSet: {
      CheckValue(vaSet);
      uint64_t bits = 0;
      for (UnicodeString m = ReadStr(); !m.empty(); m = ReadStr()) {
        int ix = P.SetType ? P.SetType->ValueOf(m) : -1;
        // An unknown name raises and is not dropped. For names at places 0 and 2 the bits add up
        // to 1 + 4 = 5.
        if (ix < 0 || ix >= 64) throw EReadError(SInvalidPropertyValue);
        bits |= uint64_t{1} << ix;
      }
      if (P.SetValue) P.SetValue(Instance, Variant(static_cast<int64_t>(bits)));
      return;
    }
    case tkEnumeration: {
      if (P.IsBoolean()) {
        bool b = ReadBoolean();
        if (P.SetValue) P.SetValue(Instance, Variant(b));
        return;
      }
      UnicodeString id = ReadIdent();
      int ix = P.EnumType ? P.EnumType->ValueOf(id) : -1;
      if (ix < 0) throw EReadError(SInvalidPropertyValue);
      if (P.SetValue) P.SetValue(Instance, Variant(static_cast<int32_t>(ix)));
      return;
    }
    case tkInteger: {
      int64_t v = ReadInteger();
      if (P.SetValue) P.SetValue(Instance, Variant(static_cast<int32_t>(v)));
      return;
    }
    case tkInt64: {
      int64_t v = ReadInteger();
      if (P.SetValue) P.SetValue(Instance, Variant(v));
      return;
    }
    case tkFloat: {
      double v = ReadFloat();
      if (P.SetValue) P.SetValue(Instance, Variant(v));
      return;
    }
    case tkUString:
    case tkString:
    case tkWString:
    case tkLString: {
      UnicodeString s = ReadString();
      if (P.SetValue) P.SetValue(Instance, Variant(s));
      return;
    }
    case tkVariant: {
      Variant v;
      switch (NextValue()) {
        case vaNull: ReadValue(); v = Variant::Null(); break;
        case vaTrue:
        case vaFalse: v = Variant(ReadBoolean()); break;
        case vaDouble:
        case vaSingle:
        case vaDate: v = Variant(ReadFloat()); break;
        case vaString:
        case vaLString:
        case vaWString:
        case vaUTF8String: v = Variant(ReadString()); break;
        // Everything not listed above has to be an integer; ReadInteger raises for other types.
        default: v = Variant(ReadInteger()); break;
      }
      if (P.SetValue) P.SetValue(Instance, v);
      return;
    }
    default: SkipValue(); return;
  }
}

void TReader::ReadCollection(TCollection* Collection) {
  CheckValue(vaCollection);
  Collection->BeginUpdate();
  try {
    // Items in the stream replace those the collection already has, for example ones made by a
    // constructor.
    Collection->Clear();
    while (!EndOfList()) {
      TValueType v = NextValue();
      // The number is read and dropped; items keep the order in which they stand in the stream.
      if (v == vaInt8 || v == vaInt16 || v == vaInt32) ReadInteger();  // the item's order
      TCollectionItem* item = Collection->Add();
      ReadListBegin();
      while (!EndOfList()) ReadProperty(item);
      ReadListEnd();
    }
    ReadListEnd();
  } catch (...) {
    // Balances BeginUpdate on failure too, or the collection would stay in its updating state.
    Collection->EndUpdate();
    throw;
  }
  Collection->EndUpdate();
}

void TReader::ResolveFixups() {
  for (const TFixup& f : FFixups) {
    // The root is compared by name itself, then asked for the component; ReferenceScope is tried
    // last, so a name within the loaded tree wins over one outside it.
    TComponent* target = SameText(f.Name, FRoot->Name()) ? FRoot : FRoot->FindComponent(f.Name);
    if (!target && ReferenceScope) target = ReferenceScope->FindComponent(f.Name);
    if (!target) throw EReadError(Format(SUnresolvedReference, {f.Name}));
    if (f.Prop->SetObject) f.Prop->SetObject(f.Instance, target);
  }
  FFixups.clear();
}

void TReader::DefineProperty(const UnicodeString& Name, TReaderProc ReadData, TWriterProc, bool) {
  // DefineProperties offers every property it knows, and only the one named in the stream is read.
  // Once handled, later offers are ignored, so a name defined twice is read once.
  if (FPropHandled || !SameText(Name, FPropName) || !ReadData) return;
  ReadData(*this);
  FPropHandled = true;
}

void TReader::DefineBinaryProperty(const UnicodeString& Name, TStreamProc ReadData, TStreamProc, bool) {
  if (FPropHandled || !SameText(Name, FPropName) || !ReadData) return;
  CheckValue(vaBinary);
  int32_t n = ReadCount(1);
  TBytes b(static_cast<size_t>(n));
  if (n) Read(b.data(), n);
  // ReadData gets a stream of exactly n bytes. It cannot run into the next property, and bytes it
  // leaves unread do no harm, as the main stream is already past the block.
  TMemoryStream m(std::move(b));
  ReadData(m);
  FPropHandled = true;
}

namespace {

// A resource header's type or name: 0xFFFF and a number, or a string
// ended by 0 (16-bit units); answers the number or -1.
int ResIdent(TStream& S) {
  uint16_t u = 0;
  S.ReadBuffer(&u, 2);
  if (u == 0xFFFF) {
    S.ReadBuffer(&u, 2);
    return u;
  }
  for (int n = 0; u != 0; ++n) {
    // Bounds the search for the end of a name that has no terminating 0.
    if (n > 4096) throw EReadError(SInvalidImage);
    S.ReadBuffer(&u, 2);
  }
  return -1;
}

}  // namespace

TComponent* ReadComponentResFile(const UnicodeString& AFileName, TComponent* AInstance,
                                 const std::function<bool(StringView)>& AAllowed, bool ABindMethods) {
  constexpr int kRcData = 10;
  TFileStream file(AFileName, fmOpenRead | fmShareDenyNone);
  const int64_t size = file.Size();
  while (file.Position() + 8 <= size) {
    const int64_t start = file.Position();
    uint32_t dataSize = 0, headerSize = 0;
    file.ReadBuffer(&dataSize, 4);
    file.ReadBuffer(&headerSize, 4);
    // The sum is taken in 64 bits, so large sizes cannot wrap around. The minimum header size also
    // makes each round move forward.
    if (headerSize < 32 || start + headerSize + dataSize > size) throw EReadError(SInvalidImage);
    int type = ResIdent(file);
    const int64_t dataAt = start + headerSize;
    // The stream's signature alone takes four bytes, so an entry this small cannot hold a
    // component.
    if (type == kRcData && dataSize > 4) {
      file.SetPosition(dataAt);
      TReader reader(file);
      reader.BindMethods = ABindMethods;
      if (AAllowed) {
        bool root = true;
        UnicodeString refused = reader.FirstRefusedClass([&](StringView AName) {
          // The first name asked about is the root's. This clears the flag and answers true, so
          // AAllowed sees only the classes below it.
          if (root) return !(root = false);
          return AAllowed(AName);
        });
        if (!refused.empty()) throw EClassNotFound(Format(SClassNotFound, {refused}));
      }
      return reader.ReadRootComponent(AInstance);
    }
    // Entries start on four-byte boundaries: 10 bytes of data are followed by 2 of padding, since
    // (10 + 3) & ~3 is 12.
    file.SetPosition(dataAt + ((dataSize + 3) & ~3u));
  }
  throw EReadError(SInvalidImage);
}

void ZvDefineStrings(TFiler* AFiler, const UnicodeString& AName, TStrings* AList,
                     const std::function<void(TStrings*)>& AAssign) {
  // Both callbacks run, if at all, before DefineProperty returns, which is why AAssign may be
  // captured by reference.
  AFiler->DefineProperty(
      AName + u".Strings",
      [&AAssign](TReader& R) {
        TStringList read;
        R.ReadListBegin();
        while (!R.EndOfList()) read.Add(R.ReadString());
        R.ReadListEnd();
        // The list is local and gone after this call, so AAssign has to copy the lines and not
        // keep the pointer.
        AAssign(&read);
      },
      [AList](TWriter& W) {
        W.WriteListBegin();
        // AList may be null when reading. This callback runs only when the last argument is true,
        // and that requires a list with lines.
        for (int i = 0; i < AList->Count(); ++i) W.WriteString(AList->Strings(i));
        W.WriteListEnd();
      },
      AList && AList->Count() > 0);
}
