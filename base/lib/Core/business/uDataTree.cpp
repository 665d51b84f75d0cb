/*
 * Keeps a tree of named, typed values in memory and reads and writes it as a binary stream. Plain
 * records linked by pointers hold the data; callers see only reference-counted handles, each
 * standing on one record and also keeping the whole tree alive. Deleting unlinks a record at once,
 * but its memory stays until the last handle on it is gone, and using such a handle fails an
 * assertion. Values convert between types when read, and named values equal to their default are
 * left out of the tree.
 */
#include "uDataTree.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "iZRLGuids.h"
#include "iZRLStrings.h"
#include "uCoreFunc.h"
#include "uPersistent.h"
#include "WholeFile.h"

namespace {

// Strings and names end at their first NUL: "ab\0cd" is kept as "ab".
UnicodeString CutAtNul(StringView s) {
  auto p = s.find(u'\0');
  return UnicodeString(p == StringView::npos ? s : s.substr(0, p));
}

// A variant in which DataType tells which field holds the value. Setters go through Reset, so the
// other fields are back at zero or empty and no earlier value lingers. Reading as another type
// converts and does not change what is stored.
struct TValue {
  TZvBinaryDataType DataType = bdtInteger;
  int64_t I = 0;  // bdtInteger, bdtInt64, bdtBoolean (0/1)
  double F = 0;
  UnicodeString S;
  TGUID G;
  TBytes D;

  void Reset(TZvBinaryDataType t) {
    DataType = t;
    I = 0;
    F = 0;
    S.clear();
    G = TGUID();
    D.clear();
  }
  // Reads the bytes as UTF-16, low byte first, up to the first NUL; an odd last byte is ignored.
  // The bytes 41 00 42 00 43 give "AB". This is the reverse of what AsData does with a string.
  UnicodeString DataText() const {
    UnicodeString r(D.size() / 2, u'\0');
    for (size_t i = 0; i < r.size(); ++i) r[i] = Char(D[2 * i] | (D[2 * i + 1] << 8));
    return CutAtNul(r);
  }
  UnicodeString AsString() const {
    switch (DataType) {
      case bdtInteger:
      case bdtInt64: return IntToStr(I);
      case bdtFloat: return ZvFloatToIBStr(F);
      // Booleans have the texts "A" and "N", and AsBoolean accepts "A" in either case as true. The
      // text "1" therefore reads as false, although the integer 1 reads as true.
      case bdtBoolean: return I ? u"A" : u"N";
      case bdtString: return S;
      case bdtGUID: return ZRLGuid::Pack(G);
      case bdtData: return DataText();
    }
    ZRL_ASSERT(false);
  }
  // Truncated toward zero; out of range and not-a-number become the
  // nearest end or 0 rather than undefined behaviour.
  static int64_t Trunc(double f) {
    if (std::isnan(f)) return 0;
    // As a double this constant rounds up to 2^63, the first value too large for int64_t, so >= is
    // needed: with > that value would reach the cast below.
    if (f >= 9223372036854775807.0) return INT64_MAX;
    if (f <= -9223372036854775808.0) return INT64_MIN;
    return static_cast<int64_t>(f);
  }
  int64_t AsInt64() const {
    switch (DataType) {
      case bdtInteger:
      case bdtInt64:
      case bdtBoolean: return I;
      case bdtFloat: return Trunc(F);
      case bdtString: return ZRLString::StrToInt64Def(S, 0);
      case bdtGUID: return 0;
      case bdtData: return ZRLString::StrToInt64Def(DataText(), 0);
    }
    ZRL_ASSERT(false);
  }
  int32_t AsInteger() const {
    switch (DataType) {
      case bdtString: return ZRLString::StrToIntDef(S, 0);
      case bdtData: return ZRLString::StrToIntDef(DataText(), 0);
      // Keeps the low 32 bits: an int64 of 4294967297 reads as 1. Text does not come this way but
      // is parsed directly as a 32-bit number.
      default: return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(AsInt64())));
    }
  }
  double AsFloat() const {
    switch (DataType) {
      case bdtInteger:
      case bdtInt64:
      case bdtBoolean: return static_cast<double>(I);
      case bdtFloat: return F;
      case bdtString: return ZvIBStrToFloat(S);
      case bdtGUID: return 0;
      case bdtData: return ZvIBStrToFloat(DataText());
    }
    ZRL_ASSERT(false);
  }
  bool AsBoolean() const {
    switch (DataType) {
      case bdtInteger:
      case bdtInt64:
      case bdtBoolean: return I != 0;
      case bdtFloat: return F != 0;
      case bdtString: return SameText(S, u"A");
      case bdtGUID: return !(G == TGUID());
      case bdtData: return SameText(DataText(), u"A");
    }
    ZRL_ASSERT(false);
  }
  TGUID AsGUID() const {
    switch (DataType) {
      case bdtGUID: return G;
      case bdtString: return ZRLGuid::Unpack(S);
      case bdtData: return ZRLGuid::Unpack(DataText());
      default: return TGUID();
    }
  }
  // The layout is the same on any host, because numbers are taken apart by shifts, low byte first.
  // The integer -2 gives FE FF FF FF, and a string gives two bytes per character without a
  // terminator.
  TBytes AsData() const {
    TBytes b;
    auto le = [&b](uint64_t v, int n) {
      for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    switch (DataType) {
      case bdtInteger: le(static_cast<uint64_t>(I), 4); break;
      case bdtInt64: le(static_cast<uint64_t>(I), 8); break;
      case bdtFloat: {
        uint64_t v;
        // Copies the bit pattern of the double; a cast would convert the number instead.
        std::memcpy(&v, &F, 8);
        le(v, 8);
        break;
      }
      case bdtBoolean: b.push_back(I ? 1 : 0); break;
      case bdtString:
        for (Char c : S) le(c, 2);
        break;
      case bdtGUID:
        // The first three GUID parts are numbers and go low byte first; D4 is already a byte
        // sequence and is copied in order.
        le(G.D1, 4);
        le(G.D2, 2);
        le(G.D3, 2);
        b.insert(b.end(), G.D4, G.D4 + 8);
        break;
      case bdtData: return D;
    }
    return b;
  }
  void SetInteger(int32_t v) { Reset(bdtInteger), I = v; }
  void SetInt64(int64_t v) { Reset(bdtInt64), I = v; }
  void SetFloat(double v) { Reset(bdtFloat), F = v; }
  void SetBoolean(bool v) { Reset(bdtBoolean), I = v ? 1 : 0; }
  // Reset empties S before the text is copied, so v must not be a view into this same value's S.
  void SetString(StringView v) { Reset(bdtString), S = CutAtNul(v); }
  void SetGUID(const TGUID& v) { Reset(bdtGUID), G = v; }
  void SetData(const TBytes& v) { Reset(bdtData), D = v; }
};

struct TAttrRec;
// The tree owns its records through these links; handles only count themselves in Handles. A live
// record other than the root has a Parent and stands in that parent's child list. A dead one has
// no links left, and the last handle to leave it frees it.
struct TNodeRec {
  TNodeRec *Parent = nullptr, *Prev = nullptr, *Next = nullptr, *FirstChild = nullptr, *LastChild = nullptr;
  TAttrRec *FirstAttr = nullptr, *LastAttr = nullptr;
  UnicodeString Name;
  TValue Value;
  int Handles = 0;    // handles standing on this record
  bool Dead = false;  // deleted; kept only while handles stand on it
};

// Follows the same scheme of Handles and Dead as TNodeRec, but a live attribute has its Parent set
// without exception.
struct TAttrRec {
  TNodeRec* Parent = nullptr;
  TAttrRec *Prev = nullptr, *Next = nullptr;
  UnicodeString Name;
  TValue Value;
  int Handles = 0;
  bool Dead = false;
};

// What the handles of one tree share. RefCount counts node and attribute handles together, so a
// handle on a single attribute is enough to keep the entire tree in memory.
struct TRoot {
  UnicodeString ID;
  TNodeRec* Rec = nullptr;
  int32_t RefCount = 0;
  std::vector<IRef<IInterface>> Extensions;
};

// Does not touch the neighbours or the owner's list ends: the caller must unlink the attribute
// first or be dropping the whole list.
void KillAttr(TAttrRec* a) {
  a->Parent = nullptr;
  a->Prev = a->Next = nullptr;
  if (a->Handles)
    a->Dead = true;
  else
    delete a;
}

// Frees a node's subtree, iteratively; records that handles still stand on
// are only marked dead and detached.
void KillNode(TNodeRec* n) {
  // The explicit work list keeps a very deep tree from exhausting the call stack. The caller must
  // already have unlinked n from its siblings, since only the links inside the subtree are dealt
  // with here.
  std::vector<TNodeRec*> work{n};
  while (!work.empty()) {
    TNodeRec* r = work.back();
    work.pop_back();
    for (TNodeRec* c = r->FirstChild; c;) {
      // Children are only queued here, and their own links are cleared when their turn comes, so
      // the sibling chain is still intact during this loop.
      TNodeRec* nx = c->Next;
      work.push_back(c);
      c = nx;
    }
    for (TAttrRec* a = r->FirstAttr; a;) {
      // Fetched before KillAttr, which clears the link and may free the record.
      TAttrRec* nx = a->Next;
      KillAttr(a);
      a = nx;
    }
    r->FirstChild = r->LastChild = nullptr;
    r->FirstAttr = r->LastAttr = nullptr;
    r->Parent = r->Prev = r->Next = nullptr;
    if (r->Handles)
      r->Dead = true;
    else
      delete r;
  }
}

template <class R, class P>
void LinkLast(R* r, R*& first, R*& last) {
  r->Prev = last;
  r->Next = nullptr;
  if (last)
    last->Next = r;
  else
    first = r;
  last = r;
}

template <class R>
void UnlinkFrom(R* r, R*& first, R*& last) {
  if (r->Prev)
    r->Prev->Next = r->Next;
  else
    first = r->Next;
  if (r->Next)
    r->Next->Prev = r->Prev;
  else
    last = r->Prev;
  r->Prev = r->Next = nullptr;
}

// When the count reaches zero no handle is left on any record, so KillNode really frees everything
// still linked. Dead records are not reached from here; their own last handle has freed them.
void ReleaseRoot(TRoot* root) {
  if (--root->RefCount > 0) return;
  if (root->Rec) KillNode(root->Rec);
  delete root;
}

class TZvBinaryDataTreeAttribute;

// A handle on one node record for its whole life. The record holds the data, so several handles on
// the same node see each other's changes at once.
class TZvBinaryDataTreeNode : public TInterfacedObject, public IZvBinaryDataTreeNode {
 public:
  TZvBinaryDataTreeNode(TRoot* root, TNodeRec* rec) : fRoot(root), fRec(rec) {
    ZRL_ASSERT(root && rec);
    ++fRoot->RefCount;
    ++fRec->Handles;
  }
  ~TZvBinaryDataTreeNode() override {
    // The record's count must drop before ReleaseRoot: otherwise KillNode would still find a
    // handle on it, mark it dead and leave it with nobody to free it.
    if (--fRec->Handles == 0 && fRec->Dead) delete fRec;
    ReleaseRoot(fRoot);
  }

  // A null record gives a null reference, which is how the navigation methods report that there is
  // no such node. Each call makes a new handle, so two handles on the same node are different
  // objects and comparing their pointers does not show that the node is the same.
  static IRef<IZvDataTreeNode> Handle(TRoot* root, TNodeRec* r) {
    if (!r) return nullptr;
    return MakeObj<TZvBinaryDataTreeNode>(root, r);
  }

  // The node's own interfaces, then the tree's extensions in order.
  HRESULT QueryInterface(const TGUID& iid, void** obj) override {
    if (obj) *obj = nullptr;
    if (iid == IZvDataTreeNode::IID || iid == IZvBinaryDataTreeNode::IID) {
      IZvBinaryDataTreeNode* p = this;
      p->_AddRef();
      if (obj) *obj = iid == IZvDataTreeNode::IID ? static_cast<void*>(static_cast<IZvDataTreeNode*>(p)) : p;
      return S_OK;
    }
    // Walks a copy of the list, so an extension that adds or removes extensions while being asked
    // does not disturb the loop.
    for (auto& e : std::vector<IRef<IInterface>>(Live()->Extensions))
      if (e && e->QueryInterface(iid, obj) == S_OK) return S_OK;
    return E_NOINTERFACE;
  }
  const std::vector<IRef<IInterface>>& Extensions() { return Live()->Extensions; }

  UnicodeString GetTreeID() override { return Live()->ID; }
  UnicodeString GetName() override { return Rec()->Name; }
  int32_t GetAsInteger() override { return Rec()->Value.AsInteger(); }
  int64_t GetAsInt64() override { return Rec()->Value.AsInt64(); }
  double GetAsFloat() override { return Rec()->Value.AsFloat(); }
  bool GetAsBoolean() override { return Rec()->Value.AsBoolean(); }
  UnicodeString GetAsString() override { return Rec()->Value.AsString(); }
  TBytes GetAsData() override { return Rec()->Value.AsData(); }
  TGUID GetAsGUID() override { return Rec()->Value.AsGUID(); }
  int32_t GetAsEnum() override { return GetAsInteger(); }
  IRef<IZvDataTreeNode> GetRoot() override { return Handle(fRoot, Live()->Rec); }
  IRef<IZvDataTreeNode> GetParent() override { return Handle(fRoot, Rec()->Parent); }
  IRef<IZvDataTreeNode> GetNext() override { return Handle(fRoot, Rec()->Next); }
  IRef<IZvDataTreeNode> GetPrev() override { return Handle(fRoot, Rec()->Prev); }
  // The root has no sibling list: none.
  IRef<IZvDataTreeNode> GetFirst() override {
    TNodeRec* p = Rec()->Parent;
    return p ? Handle(fRoot, p->FirstChild) : nullptr;
  }
  IRef<IZvDataTreeNode> GetLast() override {
    TNodeRec* p = Rec()->Parent;
    return p ? Handle(fRoot, p->LastChild) : nullptr;
  }
  IRef<IZvDataTreeNode> GetFirstChild() override { return Handle(fRoot, Rec()->FirstChild); }
  IRef<IZvDataTreeNode> GetLastChild() override { return Handle(fRoot, Rec()->LastChild); }
  IRef<IZvDataTreeNode> GetChild(StringView AName) override { return Handle(fRoot, FindChild(AName)); }
  IRef<IZvDataTreeAttribute> GetFirstAttribute() override;
  IRef<IZvDataTreeAttribute> GetLastAttribute() override;
  IRef<IZvDataTreeAttribute> GetAttribute(StringView AName) override;
  void SetTreeID(StringView AValue) override { Live()->ID = CutAtNul(AValue); }
  void SetName(StringView AValue) override { Rec()->Name = CutAtNul(AValue); }
  void SetAsInteger(int32_t v) override { Rec()->Value.SetInteger(v); }
  void SetAsInt64(int64_t v) override { Rec()->Value.SetInt64(v); }
  void SetAsFloat(double v) override { Rec()->Value.SetFloat(v); }
  void SetAsBoolean(bool v) override { Rec()->Value.SetBoolean(v); }
  void SetAsString(StringView v) override { Rec()->Value.SetString(v); }
  void SetAsData(const TBytes& v) override { Rec()->Value.SetData(v); }
  void SetAsGUID(const TGUID& v) override { Rec()->Value.SetGUID(v); }
  // Enumerations are stored as an integer cut to one byte: 257 becomes 1.
  void SetAsEnum(int32_t v) override { Rec()->Value.SetInteger(v & 0xFF); }
  void AddExtension(const IRef<IInterface>& AExtension) override { Live()->Extensions.push_back(AExtension); }
  // Removes the first entry with the same interface pointer and does nothing when there is none.
  void RemoveExtension(const IRef<IInterface>& AExtension) override {
    auto& e = Live()->Extensions;
    for (auto it = e.begin(); it != e.end(); ++it)
      if (it->get() == AExtension.get()) {
        e.erase(it);
        return;
      }
  }
  // Appends at the end of the sibling list, not directly behind this node.
  IRef<IZvDataTreeNode> AddNode(StringView AName) override {
    TNodeRec* p = Rec()->Parent;
    ZRL_ASSERT(p);  // the root has no sibling list
    return Handle(fRoot, NewChild(p, AName));
  }
  // This handle is itself counted on the record, so KillNode marks the record dead instead of
  // freeing it. Afterwards the handle can only be released; other calls on the record fail the
  // assertion in Rec.
  void Delete() override {
    TNodeRec* r = Rec();
    ZRL_ASSERT(r->Parent);  // the root is the tree itself
    UnlinkFrom(r, r->Parent->FirstChild, r->Parent->LastChild);
    KillNode(r);
  }
  IRef<IZvDataTreeNode> AddChild(StringView AName) override { return Handle(fRoot, NewChild(Rec(), AName)); }
  void DeleteChild(StringView AName) override {
    if (TNodeRec* c = FindChild(AName)) {
      // fRec is used directly because FindChild has already checked that the record is alive.
      UnlinkFrom(c, fRec->FirstChild, fRec->LastChild);
      KillNode(c);
    }
  }
  void DeleteChildren() override {
    TNodeRec* r = Rec();
    while (TNodeRec* c = r->FirstChild) {
      UnlinkFrom(c, r->FirstChild, r->LastChild);
      KillNode(c);
    }
  }
  IRef<IZvDataTreeAttribute> AddAttribute(StringView AName) override;
  void DeleteAttribute(StringView AName) override {
    if (TAttrRec* a = FindAttr(AName)) {
      UnlinkFrom(a, fRec->FirstAttr, fRec->LastAttr);
      KillAttr(a);
    }
  }
  void DeleteAttributes() override {
    TNodeRec* r = Rec();
    while (TAttrRec* a = r->FirstAttr) {
      UnlinkFrom(a, r->FirstAttr, r->LastAttr);
      KillAttr(a);
    }
  }
  void LoadFromStream(TStream& AStream) override {
    TZvReaderBase r(AStream, 1024);
    LoadFromReader(r);
  }
  void SaveToStream(TStream& AStream) override {
    TZvWriterBase w(AStream, 1024);
    SaveToWriter(w);
    // Flushed here, where a failure can still be reported.
    w.FlushBuffer();
  }
  void LoadFromFile(const UnicodeString& AFileName) override {
    TFileStream f(AFileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(f);
  }
  void SaveToFile(const UnicodeString& AFileName) override {
    TWholeFileStream f(AFileName);
    SaveToStream(f);
    // Reached only when the saving did not throw, so a failed save is not committed.
    f.Commit();
  }
  UnicodeString GetPreviewString() override { throw ENotImplemented(u"Not implemented"); }
  void Assign(const IRef<IZvDataTreeNode>&) override { ZRL_ASSERT_MSG(false, u"not implemented"); }

  // Named values: written only when they differ from the default.
  template <class F>
  void Named(StringView AName, bool differs, F set) {
    TNodeRec* c = FindChild(AName);
    if (differs) {
      if (!c) c = NewChild(fRec, AName);
      set(c->Value);
    } else if (c) {
      UnlinkFrom(c, fRec->FirstChild, fRec->LastChild);
      KillNode(c);
    }
  }
  // NaN counts as different even from a NaN default, so it is stored. Zero and negative zero
  // compare equal, so -0.0 with the default 0 is not.
  static bool FloatDiffers(double a, double b) { return std::isnan(a) || std::isnan(b) || a != b; }
  void WriteInteger(StringView N, int32_t V, int32_t D) override {
    Named(N, V != D, [&](TValue& x) { x.SetInteger(V); });
  }
  void WriteInt64(StringView N, int64_t V, int64_t D) override {
    Named(N, V != D, [&](TValue& x) { x.SetInt64(V); });
  }
  void WriteFloat(StringView N, double V, double D) override {
    Named(N, FloatDiffers(V, D), [&](TValue& x) { x.SetFloat(V); });
  }
  void WriteBoolean(StringView N, bool V, bool D) override {
    Named(N, V != D, [&](TValue& x) { x.SetBoolean(V); });
  }
  void WriteString(StringView N, StringView V, StringView D) override {
    Named(N, V != D, [&](TValue& x) { x.SetString(V); });
  }
  void WriteData(StringView N, const TBytes& V) override {
    Named(N, !V.empty(), [&](TValue& x) { x.SetData(V); });
  }
  void WriteGUID(StringView N, const TGUID& V) override {
    Named(N, !(V == TGUID()), [&](TValue& x) { x.SetGUID(V); });
  }
  // The cut to one byte comes before the comparison, so 256 becomes 0 and removes the child.
  void WriteEnum(StringView N, int32_t V) override { WriteInteger(N, V & 0xFF, 0); }
  void WriteSet(StringView N, int32_t V) override { WriteInteger(N, V & 0xFF, 0); }
  // The stored type need not match: a child holding the text "12" reads as 12. The default is used
  // only when the child is missing, not when its value cannot be converted.
  int32_t ReadInteger(StringView N, int32_t D) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsInteger() : D;
  }
  int64_t ReadInt64(StringView N, int64_t D) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsInt64() : D;
  }
  double ReadFloat(StringView N, double D) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsFloat() : D;
  }
  bool ReadBoolean(StringView N, bool D) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsBoolean() : D;
  }
  UnicodeString ReadString(StringView N, StringView D) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsString() : UnicodeString(D);
  }
  TBytes ReadData(StringView N) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsData() : TBytes();
  }
  TGUID ReadGUID(StringView N) override {
    TNodeRec* c = FindChild(N);
    return c ? c->Value.AsGUID() : TGUID();
  }
  int32_t ReadEnum(StringView N) override { return ReadInteger(N, 0); }
  int32_t ReadSet(StringView N) override { return ReadInteger(N, 0); }

  template <class F>
  void NamedAttr(StringView AName, bool differs, F set) {
    TAttrRec* a = FindAttr(AName);
    if (differs) {
      if (!a) a = NewAttr(fRec, AName);
      set(a->Value);
    } else if (a) {
      UnlinkFrom(a, fRec->FirstAttr, fRec->LastAttr);
      KillAttr(a);
    }
  }
  void WriteIntegerAttribute(StringView N, int32_t V, int32_t D) override {
    NamedAttr(N, V != D, [&](TValue& x) { x.SetInteger(V); });
  }
  void WriteInt64Attribute(StringView N, int64_t V, int64_t D) override {
    NamedAttr(N, V != D, [&](TValue& x) { x.SetInt64(V); });
  }
  void WriteFloatAttribute(StringView N, double V, double D) override {
    NamedAttr(N, FloatDiffers(V, D), [&](TValue& x) { x.SetFloat(V); });
  }
  void WriteBooleanAttribute(StringView N, bool V, bool D) override {
    NamedAttr(N, V != D, [&](TValue& x) { x.SetBoolean(V); });
  }
  void WriteStringAttribute(StringView N, StringView V, StringView D) override {
    NamedAttr(N, V != D, [&](TValue& x) { x.SetString(V); });
  }
  void WriteGUIDAttribute(StringView N, const TGUID& V) override {
    NamedAttr(N, !(V == TGUID()), [&](TValue& x) { x.SetGUID(V); });
  }
  void WriteEnumAttribute(StringView N, int32_t V) override { WriteIntegerAttribute(N, V & 0xFF, 0); }
  int32_t ReadIntegerAttribute(StringView N, int32_t D) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsInteger() : D;
  }
  int64_t ReadInt64Attribute(StringView N, int64_t D) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsInt64() : D;
  }
  double ReadFloatAttribute(StringView N, double D) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsFloat() : D;
  }
  bool ReadBooleanAttribute(StringView N, bool D) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsBoolean() : D;
  }
  UnicodeString ReadStringAttribute(StringView N, StringView D) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsString() : UnicodeString(D);
  }
  TGUID ReadGUIDAttribute(StringView N) override {
    TAttrRec* a = FindAttr(N);
    return a ? a->Value.AsGUID() : TGUID();
  }
  int32_t ReadEnumAttribute(StringView N) override { return ReadIntegerAttribute(N, 0); }

  void LoadFromReader(TZvReaderBase& R) override { LoadNode(R, Rec(), 0); }
  void SaveToWriter(TZvWriterBase& W) override { SaveNode(W, Rec()); }

  // Does not look for an existing child of that name. Siblings may share a name, and lookups by
  // name then find the first. The parent owns the new record from here on.
  static TNodeRec* NewChild(TNodeRec* p, StringView AName) {
    auto* c = new TNodeRec;
    c->Parent = p;
    c->Name = CutAtNul(AName);
    LinkLast<TNodeRec, TNodeRec>(c, p->FirstChild, p->LastChild);
    return c;
  }
  static TAttrRec* NewAttr(TNodeRec* p, StringView AName) {
    auto* a = new TAttrRec;
    a->Parent = p;
    a->Name = CutAtNul(AName);
    LinkLast<TAttrRec, TNodeRec>(a, p->FirstAttr, p->LastAttr);
    return a;
  }

 private:
  // The gate to the record: a handle whose node was deleted stops here, before any of the cleared
  // links is used.
  TNodeRec* Rec() {
    ZRL_ASSERT(!fRec->Dead);
    return fRec;
  }
  // The tree itself is still in memory for a handle on a deleted node, but tree-wide calls are
  // refused through it as well.
  TRoot* Live() {
    ZRL_ASSERT(!fRec->Dead);
    return fRoot;
  }
  // Walks the children in order and ignores case, so the cost grows with their number and the
  // first match wins.
  TNodeRec* FindChild(StringView AName) {
    for (TNodeRec* c = Rec()->FirstChild; c; c = c->Next)
      if (SameText(c->Name, AName)) return c;
    return nullptr;
  }
  TAttrRec* FindAttr(StringView AName) {
    for (TAttrRec* a = Rec()->FirstAttr; a; a = a->Next)
      if (SameText(a->Name, AName)) return a;
    return nullptr;
  }

  // Writes the type's number and then the value in a form that depends on it. The numbers of
  // TZvBinaryDataType are thereby part of the stored format and must not be rearranged.
  static void SaveValue(TZvWriterBase& W, const TValue& v) {
    W.WriteInteger(static_cast<int32_t>(v.DataType));
    switch (v.DataType) {
      case bdtInteger: W.WriteInteger(static_cast<int32_t>(v.I)); break;
      case bdtInt64: W.WriteInteger(v.I); break;
      case bdtFloat: W.WriteFloat(v.F); break;
      case bdtBoolean: W.WriteBoolean(v.I != 0); break;
      case bdtString: W.WriteString(v.S); break;
      case bdtGUID: W.WriteString(ZRLGuid::Pack(v.G)); break;
      case bdtData:
        W.WriteInteger(static_cast<int32_t>(v.D.size()));
        if (!v.D.empty()) W.Write(v.D.data(), static_cast<int32_t>(v.D.size()));
        break;
    }
  }
  static void LoadValue(TZvReaderBase& R, TValue& v) {
    int32_t tag = R.ReadInteger();
    // Checked before the cast, because a number outside the enumeration would match no case and
    // leave the rest of the stream misread.
    ZRL_ASSERT(tag >= 0 && tag <= 6);
    switch (static_cast<TZvBinaryDataType>(tag)) {
      case bdtInteger: v.SetInteger(R.ReadInteger()); break;
      case bdtInt64: v.SetInt64(R.ReadInt64()); break;
      case bdtFloat: v.SetFloat(R.ReadFloat()); break;
      case bdtBoolean: v.SetBoolean(R.ReadBoolean()); break;
      case bdtString: v.SetString(R.ReadString()); break;
      case bdtGUID: v.SetGUID(ZRLGuid::Unpack(R.ReadString())); break;
      case bdtData: {
        int32_t n = R.ReadInteger();
        TBytes d;
        // A count of zero or less gives empty data and reads no bytes.
        if (n > 0) {
          // The count comes from outside: it must fit in what is left.
          if (n > R.BytesLeft()) throw EReadError(SReadError);
          d.resize(static_cast<size_t>(n));
          R.Read(d.data(), n);
        }
        v.SetData(d);
        break;
      }
    }
  }

  // Iterative, so the depth of a tree never depends on the call stack.
  static void SaveNode(TZvWriterBase& W, TNodeRec* n) {
    struct Frame {
      // The child to write next at this open level; null means that the level's list can be
      // closed.
      TNodeRec* Next;
    };
    std::vector<Frame> stack;
    auto head = [&](TNodeRec* r) {
      W.WriteString(r->Name);
      SaveValue(W, r->Value);
      W.WriteListBegin();
      for (TAttrRec* a = r->FirstAttr; a; a = a->Next) {
        W.WriteString(a->Name);
        SaveValue(W, a->Value);
      }
      W.WriteListEnd();
      W.WriteListBegin();
      stack.push_back({r->FirstChild});
    };
    head(n);
    while (!stack.empty()) {
      if (TNodeRec* c = stack.back().Next) {
        // Must come before head, which pushes a frame: after that stack.back() is the child's
        // level, and the parent would write the same child again. For a root with one child A the
        // output is root, A, end of A's children, end of root's children.
        stack.back().Next = c->Next;
        head(c);
      } else {
        W.WriteListEnd();
        stack.pop_back();
      }
    }
  }

  // The node's name and value are replaced, while loaded attributes and children are appended to
  // those already there. Records are linked in before they are filled, so when reading throws, the
  // tree owns the part read so far.
  static void LoadNode(TZvReaderBase& R, TNodeRec* into, int depth) {
    std::vector<TNodeRec*> stack;
    auto head = [&](TNodeRec* r) {
      // The stack size is the level of r below the starting node. With a limit of 3, levels 0, 1
      // and 2 load and a node at level 3 is refused.
      if (static_cast<int>(stack.size()) + depth >= kZvDataTreeMaxDepth) throw EReadError(SInvalidPropertyValue);
      r->Name = CutAtNul(R.ReadString());
      LoadValue(R, r->Value);
      R.CheckValue(vaList);
      while (!R.EndOfList()) {
        UnicodeString name = R.ReadString();
        TAttrRec* a = NewAttr(r, name);
        LoadValue(R, a->Value);
      }
      // EndOfList only looks at the next marker; ReadValue takes the end of the attribute list off
      // the stream, so that the child list can follow.
      R.ReadValue();
      R.CheckValue(vaList);
      stack.push_back(r);
    };
    head(into);
    while (!stack.empty()) {
      if (R.EndOfList()) {
        R.ReadValue();
        stack.pop_back();
      } else {
        // The child is created without a name because head reads the name first. The parent is
        // taken from the stack before head pushes the child.
        head(NewChild(stack.back(), u""));
      }
    }
  }

  friend class TZvBinaryDataTreeAttribute;
  TRoot* fRoot;
  TNodeRec* fRec;
};

// The counterpart for attributes, with the same two counts. Deleting the attribute, or the node
// that owns it, makes the handle unusable but still releasable.
class TZvBinaryDataTreeAttribute : public TInterfacedObject, public IZvDataTreeAttribute {
 public:
  TZvBinaryDataTreeAttribute(TRoot* root, TAttrRec* a) : fRoot(root), fAttr(a) {
    ++fRoot->RefCount;
    ++fAttr->Handles;
  }
  ~TZvBinaryDataTreeAttribute() override {
    // As with nodes, the record's count drops before the tree is released.
    if (--fAttr->Handles == 0 && fAttr->Dead) delete fAttr;
    ReleaseRoot(fRoot);
  }
  static IRef<IZvDataTreeAttribute> Handle(TRoot* root, TAttrRec* a) {
    if (!a) return nullptr;
    return MakeObj<TZvBinaryDataTreeAttribute>(root, a);
  }
  UnicodeString GetName() override { return A()->Name; }
  int32_t GetAsInteger() override { return A()->Value.AsInteger(); }
  int64_t GetAsInt64() override { return A()->Value.AsInt64(); }
  double GetAsFloat() override { return A()->Value.AsFloat(); }
  bool GetAsBoolean() override { return A()->Value.AsBoolean(); }
  UnicodeString GetAsString() override { return A()->Value.AsString(); }
  TGUID GetAsGUID() override { return A()->Value.AsGUID(); }
  IRef<IZvDataTreeAttribute> GetNext() override { return Handle(fRoot, A()->Next); }
  IRef<IZvDataTreeAttribute> GetPrev() override { return Handle(fRoot, A()->Prev); }
  // The parent needs no null check: A has made sure the attribute is alive, and a live one has its
  // owner set.
  IRef<IZvDataTreeAttribute> GetFirst() override { return Handle(fRoot, A()->Parent->FirstAttr); }
  IRef<IZvDataTreeAttribute> GetLast() override { return Handle(fRoot, A()->Parent->LastAttr); }
  void SetName(StringView v) override { A()->Name = CutAtNul(v); }
  void SetAsInteger(int32_t v) override { A()->Value.SetInteger(v); }
  void SetAsInt64(int64_t v) override { A()->Value.SetInt64(v); }
  void SetAsFloat(double v) override { A()->Value.SetFloat(v); }
  void SetAsBoolean(bool v) override { A()->Value.SetBoolean(v); }
  void SetAsString(StringView v) override { A()->Value.SetString(v); }
  void SetAsGUID(const TGUID& v) override { A()->Value.SetGUID(v); }
  // Appends to the owning node's list without looking for the same name, so duplicates are
  // possible.
  IRef<IZvDataTreeAttribute> Add(StringView AName) override {
    return Handle(fRoot, TZvBinaryDataTreeNode::NewAttr(A()->Parent, AName));
  }
  void Delete() override {
    TAttrRec* a = A();
    // Unlinking needs Parent, which KillAttr clears, so the order cannot be swapped. This handle
    // keeps the record in memory until it is released.
    UnlinkFrom(a, a->Parent->FirstAttr, a->Parent->LastAttr);
    KillAttr(a);
  }

 private:
  TAttrRec* A() {
    ZRL_ASSERT(!fAttr->Dead);
    return fAttr;
  }
  TRoot* fRoot;
  TAttrRec* fAttr;
};

// Defined down here because these methods need the complete attribute class, which in turn uses
// the node class.
IRef<IZvDataTreeAttribute> TZvBinaryDataTreeNode::GetFirstAttribute() {
  return TZvBinaryDataTreeAttribute::Handle(fRoot, Rec()->FirstAttr);
}
IRef<IZvDataTreeAttribute> TZvBinaryDataTreeNode::GetLastAttribute() {
  return TZvBinaryDataTreeAttribute::Handle(fRoot, Rec()->LastAttr);
}
IRef<IZvDataTreeAttribute> TZvBinaryDataTreeNode::GetAttribute(StringView AName) {
  return TZvBinaryDataTreeAttribute::Handle(fRoot, FindAttr(AName));
}
IRef<IZvDataTreeAttribute> TZvBinaryDataTreeNode::AddAttribute(StringView AName) {
  return TZvBinaryDataTreeAttribute::Handle(fRoot, NewAttr(Rec(), AName));
}

}  // namespace

// Gives a copy of the list, which later additions do not change. A null node or another
// implementation of the interface gives an empty list; a handle on a deleted node fails the
// assertion.
std::vector<IRef<IInterface>> ZvDataTreeExtensions(const IRef<IZvDataTreeNode>& ANode) {
  auto* n = dynamic_cast<TZvBinaryDataTreeNode*>(ANode.get());
  return n ? n->Extensions() : std::vector<IRef<IInterface>>();
}

// The new root starts with a count of zero and the returned handle raises it to one. The tree is
// freed when the last handle on any of its nodes or attributes goes, so there is no separate call
// to destroy it.
IRef<IZvDataTreeNode> ZvCreateBinaryDataTree() {
  auto* root = new TRoot;
  root->Rec = new TNodeRec;
  return TZvBinaryDataTreeNode::Handle(root, root->Rec);
}
