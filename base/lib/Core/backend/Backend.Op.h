// Operation combinators: new operations out of existing ones, built without
// sending anything. Every combined operation still holds exactly one
// command (the input's own, one batch or one nested command), so however
// it is composed it costs one round trip when Run sends it.
//
// A reply of the wrong kind (not a batch where one is expected, a batch
// with fewer items than the operations joined, not a nested reply after
// neither an empty nor a cached one) fails the assertion before any of the
// inputs' functions runs.
#pragma once

#include <type_traits>

#include "Backend.Types.h"

namespace Op {

namespace Detail {
// The batch reply of ACount commands; anything else fails the assertion.
inline TVec<IRef<IMsg>> BatchItems(const IRef<IMsg>& AReply, int ACount, bool AExact) {
  IRef<IBatchMsg> batch = Supports<IBatchMsg>(AReply);
  ZRL_ASSERT(batch != nullptr);
  TVec<IRef<IMsg>> items = batch->Items();
  ZRL_ASSERT(AExact ? items.GetCount() == ACount : items.GetCount() >= ACount);
  return items;
}
}  // namespace Detail

// AFunc of the input's result; the input's command.
template <class A, class F>
auto Map(const TOp<A>& AOp, F&& AFunc) {
  using B = std::decay_t<decltype(AFunc(std::declval<const A&>()))>;
  auto handle = AOp.fHandle;
  return TOp<B>::Create(AOp.fCmd, [handle, func = std::forward<F>(AFunc)](const IRef<IMsg>& AReply) -> B {
    return func(handle(AReply));
  });
}

// AFunc of both results; one batch of the two commands, first then second.
template <class A, class B, class F>
auto Map(const TOp<A>& AFirst, const TOp<B>& ASecond, F&& AFunc) {
  using C = std::decay_t<decltype(AFunc(std::declval<const A&>(), std::declval<const B&>()))>;
  IRef<ICmd> cmd = IRef<ICmd>(TBatchCmd::New({AFirst.fCmd, ASecond.fCmd}));
  auto first = AFirst.fHandle;
  auto second = ASecond.fHandle;
  return TOp<C>::Create(cmd, [first, second, func = std::forward<F>(AFunc)](const IRef<IMsg>& AReply) -> C {
    TVec<IRef<IMsg>> items = Detail::BatchItems(AReply, 2, false);
    A a = first(items.GetItem(0));
    B b = second(items.GetItem(1));
    return func(a, b);
  });
}

template <class A, class B>
TOp<TPair<A, B>> Zip(const TOp<A>& AFirst, const TOp<B>& ASecond) {
  return Map(AFirst, ASecond, [](const A& a, const B& b) { return Pair::Create(a, b); });
}

// One batch of all the commands in vector order (also of one or none); the
// results in the same order.
template <class T>
TOp<TVec<T>> Join(const TVec<TOp<T>>& AOps) {
  std::vector<IRef<ICmd>> cmds;
  auto handles = std::make_shared<std::vector<std::function<T(const IRef<IMsg>&)>>>();
  cmds.reserve(static_cast<size_t>(AOps.GetCount()));
  handles->reserve(static_cast<size_t>(AOps.GetCount()));
  for (const TOp<T>& op : AOps) {
    cmds.push_back(op.fCmd);
    handles->push_back(op.fHandle);
  }
  return TOp<TVec<T>>::Create(IRef<ICmd>(TBatchCmd::New(cmds)), [handles](const IRef<IMsg>& AReply) {
    int n = static_cast<int>(handles->size());
    TVec<IRef<IMsg>> items = Detail::BatchItems(AReply, n, true);
    std::vector<T> results;
    results.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) results.push_back((*handles)[static_cast<size_t>(i)](items.GetItem(i)));
    return Vec::Create(std::move(results));
  });
}

// AFunc makes the operation of each item, in item order, now.
template <class X, class F>
auto Join(const TVec<X>& AItems, F&& AFunc) {
  return Join(Vec::Map(AItems, std::forward<F>(AFunc)));
}

// The parent's command with the child's, the child running in the parent
// reply's environment under AVariable. An empty parent reply gives nothing
// at all, a cached one only its key.
template <class P, class C>
TOp<TNestedResult<P, C>> Nested(const UnicodeString& AVariable, const TOp<P>& AParent, const TOp<C>& AChild) {
  IRef<ICmd> cmd = IRef<ICmd>(TNestedCmd::New(AVariable, AParent.fCmd, AChild.fCmd));
  auto parent = AParent.fHandle;
  auto child = AChild.fHandle;
  return TOp<TNestedResult<P, C>>::Create(cmd, [parent, child](const IRef<IMsg>& AReply) {
    using R = TNestedResult<P, C>;
    if (Supports<IEmptyMsg>(AReply))
      return R::Create(Maybe::Nothing<UnicodeString>(), Maybe::Nothing<P>(), Maybe::Nothing<C>());
    if (IRef<ICachedMsg> cached = Supports<ICachedMsg>(AReply))
      return R::Create(Maybe::Just(cached->Key()), Maybe::Nothing<P>(), Maybe::Nothing<C>());
    IRef<INestedMsg> nested = Supports<INestedMsg>(AReply);
    ZRL_ASSERT(nested != nullptr);
    TMaybe<P> p = Maybe::Just<P>(parent(nested->Parent()));
    TMaybe<C> c = Maybe::Just<C>(child(nested->Child()));
    return R::Create(Maybe::Nothing<UnicodeString>(), p, c);
  });
}

// Drops the result; the input's function still judges the reply.
template <class T>
TOp<TVoid> Void(const TOp<T>& AOp) {
  return Map(AOp, [](const T&) { return TVoid{}; });
}

}  // namespace Op
