// A component stream of 1,000 components with ten properties each under
// one root: writing it and reading it back.
#include <benchmark/benchmark.h>

#include "Filer.h"
#include "TypInfo.h"

namespace {

// Saves a root with 1,000 owned nodes through TWriter and restores it through TReader. Both
// benchmarks first register the node class, then build the same tree. The write benchmark times a
// fresh stream each round, while the read benchmark writes once outside the loop and times only
// the loading.
class TBenchNode : public TComponent {
 public:
  explicit TBenchNode(TComponent* AOwner) : TComponent(AOwner) {}
  int P[6] = {};
  UnicodeString S1, S2;
  double F = 0;
  bool B = false;
  template <int I>
  int Get() const { return P[I]; }
  template <int I>
  void Set(int v) { P[I] = v; }
  const UnicodeString& GetS1() const { return S1; }
  void SetS1(const UnicodeString& v) { S1 = v; }
  const UnicodeString& GetS2() const { return S2; }
  void SetS2(const UnicodeString& v) { S2 = v; }
  double GetF() const { return F; }
  void SetF(double v) { F = v; }
  bool GetB() const { return B; }
  void SetB(bool v) { B = v; }
  // Reports each owned component as a child, so ownership by the root is enough to put a node in
  // the stream.
  void GetChildren(const TGetChildProc& Proc, TComponent*) override {
    for (int i = 0; i < ComponentCount(); ++i) Proc(Components(i));
  }
};

// Both benchmarks call this; the static flag keeps the class from being registered twice.
void Register() {
  static bool done = false;
  if (done) return;
  done = true;
  TZvClassBuilder<TBenchNode>(u"TBenchNode", nullptr)
      .Owned()
      .Prop(u"P0", &TBenchNode::Get<0>, &TBenchNode::Set<0>)
      .Prop(u"P1", &TBenchNode::Get<1>, &TBenchNode::Set<1>)
      .Prop(u"P2", &TBenchNode::Get<2>, &TBenchNode::Set<2>)
      .Prop(u"P3", &TBenchNode::Get<3>, &TBenchNode::Set<3>)
      .Prop(u"P4", &TBenchNode::Get<4>, &TBenchNode::Set<4>)
      .Prop(u"P5", &TBenchNode::Get<5>, &TBenchNode::Set<5>)
      .Prop(u"S1", &TBenchNode::GetS1, &TBenchNode::SetS1)
      .Prop(u"S2", &TBenchNode::GetS2, &TBenchNode::SetS2)
      .Prop(u"F", &TBenchNode::GetF, &TBenchNode::SetF)
      .Prop(u"B", &TBenchNode::GetB, &TBenchNode::SetB);
}

std::unique_ptr<TBenchNode> Tree() {
  auto root = std::make_unique<TBenchNode>(nullptr);
  root->SetName(u"Root");
  for (int i = 0; i < 1000; ++i) {
    // The root owns the node and frees it, so no pointer is kept here.
    auto* n = new TBenchNode(root.get());
    n->SetName(u"N" + IntToStr(i));
    // Values differ by node and property: node 12 gets 1200 to 1205.
    for (int k = 0; k < 6; ++k) n->P[k] = i * 100 + k;
    n->S1 = u"text " + IntToStr(i);
    n->S2 = u"dal\u0161\u00ed " + IntToStr(i);
    n->F = i / 7.0;
    n->B = i % 2 == 1;
  }
  return root;
}

void BM_WriteStream(benchmark::State& state) {
  Register();
  auto root = Tree();
  size_t bytes = 0;
  for (auto _ : state) {
    TMemoryStream m;
    TWriter w(m);
    w.WriteRootComponent(root.get());
    // Overwritten each round, so the counter gives the size of one stream, not a sum.
    bytes = m.Bytes().size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteStream)->Unit(benchmark::kMillisecond);

void BM_ReadStream(benchmark::State& state) {
  Register();
  auto root = Tree();
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(root.get());
  for (auto _ : state) {
    TMemoryStream in(m.Bytes());
    TReader r(in);
    // A new target each round keeps children from piling up; freeing them falls within the timed
    // round.
    TBenchNode target(nullptr);
    r.ReadRootComponent(&target);
    benchmark::DoNotOptimize(target.ComponentCount());
  }
}
BENCHMARK(BM_ReadStream)->Unit(benchmark::kMillisecond);

}  // namespace
