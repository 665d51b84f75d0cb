// Arbitrary bytes as a component stream read into a root of a small
// registered class tree. Every outcome is a read tree or one of the
// platform's errors; never a crash, a read out of bounds or an allocation
// the stream cannot back.
#include <cstddef>
#include <cstdint>

#include "Filer.h"
#include "TypInfo.h"

namespace {

class TFuzzItem : public TCollectionItem {
 public:
  using TCollectionItem::TCollectionItem;
  int V = 0;
  int GetV() const { return V; }
  void SetV(int v) { V = v; }
};

// A plain sub-object with one string property; TFuzzNode holds it by value and lends it out by
// pointer.
class TFuzzPart : public TPersistent {
 public:
  UnicodeString S;
  const UnicodeString& GetS() const { return S; }
  void SetS(const UnicodeString& v) { S = v; }
};

// The static local keeps one table at a fixed address, which the registration takes for two
// properties: Kind as a single value of it and Flags as a set.
const TZvEnumInfo& Kinds() {
  static const TZvEnumInfo e{u"TKind", {u"kA", u"kB", u"kC"}};
  return e;
}

class TFuzzNode : public TComponent {
 public:
  // The collection gets this node as its owner and TFuzzItem as the class of its items.
  explicit TFuzzNode(TComponent* AOwner) : TComponent(AOwner), Items(this, &CollectionItemClassOf<TFuzzItem>) {}
  UnicodeString Text;
  int64_t Big = 0;
  double F = 0;
  bool B = false;
  int Kind = 0;
  uint64_t Flags = 0;
  Variant V;
  TFuzzPart Part;
  TOwnedCollection Items;
  // A plain pointer to a node: nothing in this class creates or deletes its target, and it stays
  // null until SetRef is called.
  TFuzzNode* Ref = nullptr;
  TMethod OnEvent;
  // Empty on purpose: it gives the class a registered method name that an OnEvent value can refer
  // to.
  void Handler(TObject*) {}
  const UnicodeString& GetText() const { return Text; }
  void SetText(const UnicodeString& v) { Text = v; }
  int64_t GetBig() const { return Big; }
  void SetBig(int64_t v) { Big = v; }
  double GetF() const { return F; }
  void SetF(double v) { F = v; }
  bool GetB() const { return B; }
  void SetB(bool v) { B = v; }
  int GetKind() const { return Kind; }
  void SetKind(int v) { Kind = v; }
  uint64_t GetFlags() const { return Flags; }
  void SetFlags(uint64_t v) { Flags = v; }
  Variant GetV() const { return V; }
  void SetV(Variant v) { V = v; }
  // Hands out the member itself, so the pointer is never null and lives as long as the node. Part
  // and Items are registered with no setter, so their contents change in place.
  TFuzzPart* GetPart() const { return const_cast<TFuzzPart*>(&Part); }
  TOwnedCollection* GetItems() const { return const_cast<TOwnedCollection*>(&Items); }
  TFuzzNode* GetRef() const { return Ref; }
  void SetRef(TFuzzNode* v) { Ref = v; }
};

void Register() {
  // The entry point calls this for every input, but the classes are registered once per process.
  // The flag is set first, so a registration that throws is not tried again.
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TFuzzItem>(u"TFuzzItem", nullptr).Prop(u"V", &TFuzzItem::GetV, &TFuzzItem::SetV);
  TZvClassBuilder<TFuzzPart>(u"TFuzzPart", nullptr).Prop(u"S", &TFuzzPart::GetS, &TFuzzPart::SetS);
  TZvClassBuilder<TFuzzNode>(u"TFuzzNode", nullptr)
      .Owned()
      .Method<&TFuzzNode::Handler>(u"Handler")
      .Prop(u"Text", &TFuzzNode::GetText, &TFuzzNode::SetText)
      .Prop(u"Big", &TFuzzNode::GetBig, &TFuzzNode::SetBig)
      .Prop(u"F", &TFuzzNode::GetF, &TFuzzNode::SetF)
      .Prop(u"B", &TFuzzNode::GetB, &TFuzzNode::SetB)
      .EnumProp(u"Kind", &Kinds(), &TFuzzNode::GetKind, &TFuzzNode::SetKind)
      .SetProp(u"Flags", &Kinds(), &TFuzzNode::GetFlags, &TFuzzNode::SetFlags)
      .Prop(u"V", &TFuzzNode::GetV, &TFuzzNode::SetV)
      .ObjectProp<TFuzzPart>(u"Part", &TFuzzNode::GetPart)
      .ObjectProp<TOwnedCollection>(u"Items", &TFuzzNode::GetItems)
      .ObjectProp<TFuzzNode>(u"Ref", &TFuzzNode::GetRef, &TFuzzNode::SetRef)
      .MethodProp(u"OnEvent", [](TFuzzNode* n) { return n->OnEvent; },
                  [](TFuzzNode* n, const TMethod& m) { n->OnEvent = m; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Register();
  TMemoryStream in(TBytes(data, data + size));
  TReader r(in);
  // A fresh root without an owner for each input, so its fields start from their defaults.
  TFuzzNode root(nullptr);
  try {
    // A throw here skips the writing below, so only a tree read to its end is written.
    r.ReadRootComponent(&root);
    // What was read writes again.
    TMemoryStream out;
    TWriter w(out);
    w.WriteRootComponent(&root);
  } catch (const Exception&) {
  }
  return 0;
}
