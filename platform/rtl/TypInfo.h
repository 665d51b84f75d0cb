// Run-time class information (the platform's published properties by
// name): a small registry of classes with their name, parent, published
// properties (in declaration order), attributes and an optional default
// constructor. The static helpers over it (CFxRTTI) live in the core's
// iRtti.
//
// A class takes part by registering itself once at unit initialization:
//
//   TZvClassBuilder<TMyObject>(u"TMyObject", ZvClassInfo<TMyBase>())
//       .Creatable()
//       .Prop(u"Name", &TMyObject::GetName, &TMyObject::SetName)
//       .EnumProp(u"Kind", &KindEnum, &TMyObject::GetKind, &TMyObject::SetKind)
//       .ObjectProp<TChild>(u"Child", &TMyObject::GetChild, &TMyObject::SetChild);
//
// An object's class information is found from its dynamic type
// (ZvClassInfoOf). Property names compare without regard to ASCII case.
// The registry is filled during the single-threaded start-up and only read
// afterwards.
#pragma once

#include <functional>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "Classes.h"
#include "GuidUtils.h"
#include "Interfaces.h"
#include "NotifyMethod.h"
#include "Variants.h"

enum TTypeKind {
  tkUnknown,
  tkInteger,
  tkChar,
  tkEnumeration,
  tkFloat,
  tkString,
  tkSet,
  tkClass,
  tkMethod,
  tkWChar,
  tkLString,
  tkWString,
  tkVariant,
  tkArray,
  tkRecord,
  tkInterface,
  tkInt64,
  tkDynArray,
  tkUString,
};

// An enumeration's name and its members' identifiers by ordinal.
struct TZvEnumInfo {
  UnicodeString Name;
  std::vector<UnicodeString> Names;
  // Ordinal of an identifier (ASCII case-insensitive), -1 when absent.
  int ValueOf(StringView name) const;
};
// The Boolean enumeration: False, True.
const TZvEnumInfo& ZvBooleanEnumInfo();

// An event handler: code and data, both nil when unassigned.
struct TMethod {
  void* Code = nullptr;
  void* Data = nullptr;
  bool operator==(const TMethod& o) const { return Code == o.Code && Data == o.Data; }
};

class TZvClassInfo;

struct TZvPropInfo {
  UnicodeString Name;
  TTypeKind Kind = tkUnknown;
  const TZvEnumInfo* EnumType = nullptr;       // tkEnumeration (Booleans too)
  const TZvClassInfo* (*ClassType)() = nullptr;  // tkClass: the declared class
  // Simple values travel as variants: ordinals and enumerations as 32-bit
  // integers (their ordinal), Booleans as Booleans, 64-bit integers, floats,
  // texts and variants as themselves.
  std::function<Variant(TObject*)> GetValue;
  std::function<void(TObject*, const Variant&)> SetValue;  // empty: read only
  std::function<TObject*(TObject*)> GetObject;
  std::function<void(TObject*, TObject*)> SetObject;
  std::function<TMethod(TObject*)> GetMethod;
  std::function<void(TObject*, const TMethod&)> SetMethod;
  // tkSet: the members' enumeration; the value is the bit mask (bit i for
  // ordinal i) as a 64-bit integer.
  const TZvEnumInfo* SetType = nullptr;
  // The value a stream leaves out (Empty: none; texts default to "").
  Variant Default;
  // The stored test; empty: always stored.
  std::function<bool(TObject*)> IsStored;

  bool IsBoolean() const { return Kind == tkEnumeration && EnumType == &ZvBooleanEnumInfo(); }
  bool Writable() const { return SetValue || SetObject || SetMethod; }
};

// A published method a script host calls by name. Arguments and the
// answer travel as variants: numbers, texts and Booleans as themselves,
// enumerations as their ordinal, GUIDs as their text, objects as their
// instance handle (ZvCallObjectToVariant), interfaces as interfaces and
// handlers as IZvCallHandler. A var argument comes back in its slot. A
// class method (a constructor) is called without an instance.
struct TZvCallInfo {
  UnicodeString Name;
  size_t ArgCount = 0;
  bool IsClassMethod = false;
  std::function<Variant(TObject* AInstance, std::vector<Variant>& AArgs)> Invoke;
};

// A handler a caller hands over as an argument (a script's procedure):
// called with the arguments, it answers the result; an argument it writes
// (a var parameter) it leaves in the vector.
struct IZvCallHandler : public virtual IInterface {
  static constexpr TGUID IID{0x5E0C2B7A, 0x3F41, 0x4D8E, {0x9A, 0x6B, 0x21, 0x7C, 0x4E, 0x90, 0xD3, 0x15}};
  virtual Variant Invoke(std::vector<Variant>& AArgs) = 0;
};

class TZvClassInfo {
 public:
  UnicodeString ClassName;
  const TZvClassInfo* Parent = nullptr;
  const std::type_info* Type = nullptr;
  std::vector<TZvPropInfo> Props;                 // own published properties, declaration order
  std::vector<const TZvClassInfo*> Attributes;    // attribute classes attached to the class
  std::function<TObject*()> Create;               // default (virtual) constructor, may be empty
  // The constructor of a component class with its owner (streams).
  std::function<TObject*(TObject* AOwner)> CreateOwned;
  // Published methods by name (event handlers of streams): each makes
  // the method bound to an instance, Code and Data as TMethod.
  std::vector<std::pair<UnicodeString, TMethod (*)(TObject*)>> Methods;
  // The method of that name, own first, then the ancestors'; nullptr.
  TMethod (*FindMethod(StringView name) const)(TObject*);

  // Callable published methods; overloads differ in their argument count.
  std::vector<TZvCallInfo> Calls;
  // The method of that name taking ACount arguments, own first, then the
  // ancestors'; nullptr.
  const TZvCallInfo* FindCall(StringView name, size_t ACount) const;

  // Own properties first searched, then the ancestors'.
  const TZvPropInfo* FindProp(StringView name) const;
  // Every published property: the root ancestor's first, each class's in
  // declaration order.
  std::vector<const TZvPropInfo*> AllProps() const;
  bool InheritsFrom(const TZvClassInfo* ancestor) const;  // true for itself
};
using TZvClassRef = const TZvClassInfo*;

// Registers (or returns the already registered) entry of a dynamic type.
TZvClassInfo& ZvRegisterClassInfo(const std::type_info& type, const UnicodeString& className, TZvClassRef parent);
// The entry of a dynamic type, nullptr when the type is not registered.
TZvClassRef ZvFindClassInfo(const std::type_info& type);
// The entry of an object's dynamic type, nullptr for nil or unregistered.
TZvClassRef ZvClassInfoOf(const TObject* obj);
// Lookup by class name (exact), nullptr when absent.
TZvClassRef ZvFindClassInfoByName(StringView className);
// Empties the registry (unit finalization).
void ZvUnRegisterAllClassInfo();

// How objects cross a call: the framework's object handle table, set by
// the runtime at start-up (never addresses). Without it an object
// argument or answer raises EInvalidCast.
void ZvSetCallObjectHandles(int64_t (*AHandleOf)(const TObject*), TObject* (*ALookup)(int64_t));
Variant ZvCallObjectToVariant(const TObject* AObject);
// Nil for Empty, Null or 0; an unknown or retired handle raises EInvalidCast.
TObject* ZvCallObjectFromVariant(const Variant& AValue);

// Calls the instance's published method (EInvalidOperation "Method %s not
// found" when its class has none of that name and argument count).
Variant ZvCallMethod(TObject* AInstance, StringView AName, std::vector<Variant>& AArgs);
// Calls a class method (a constructor) of a registered class.
Variant ZvCallClassMethod(TZvClassRef AClass, StringView AName, std::vector<Variant>& AArgs);

template <class T>
TZvClassRef ZvClassInfo() {
  return ZvFindClassInfo(typeid(T));
}

// ---------------------------------------------------------------------------
// Registration helper

namespace zv_rtti_detail {
template <class M>
struct MemberTraits;
template <class T, class V>
struct MemberTraits<V (T::*)() const> {
  using Value = std::remove_cv_t<std::remove_reference_t<V>>;
};
template <class T, class V>
struct MemberTraits<V (T::*)()> {
  using Value = std::remove_cv_t<std::remove_reference_t<V>>;
};
template <class T, class V>
struct MemberTraits<void (T::*)(V)> {
  using Value = std::remove_cv_t<std::remove_reference_t<V>>;
};

inline uint64_t SetBits(uint64_t v) { return v; }
template <class E>
uint64_t SetBits(const TSet<E>& v) {
  return v.Bits();
}

template <class V>
constexpr TTypeKind KindOf() {
  if constexpr (std::is_same_v<V, bool>) return tkEnumeration;
  else if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, uint64_t>) return tkInt64;
  else if constexpr (std::is_integral_v<V>) return tkInteger;
  else if constexpr (std::is_floating_point_v<V>) return tkFloat;
  else if constexpr (std::is_same_v<V, UnicodeString>) return tkUString;
  else if constexpr (std::is_same_v<V, Variant>) return tkVariant;
  else return tkUnknown;
}

template <class V>
Variant ToVariant(const V& v) {
  if constexpr (std::is_same_v<V, bool>) return Variant(v);
  else if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, uint64_t>) return Variant(static_cast<int64_t>(v));
  else if constexpr (std::is_integral_v<V>) return Variant(static_cast<int32_t>(v));
  else if constexpr (std::is_floating_point_v<V>) return Variant(static_cast<double>(v));
  else return Variant(v);
}

template <class V>
V FromVariant(const Variant& v) {
  if constexpr (std::is_same_v<V, bool>) return v.AsBoolean();
  else if constexpr (std::is_same_v<V, int64_t> || std::is_same_v<V, uint64_t>) return static_cast<V>(v.AsInt64());
  else if constexpr (std::is_integral_v<V>) return static_cast<V>(v.AsInteger());
  else if constexpr (std::is_floating_point_v<V>) return static_cast<V>(v.AsDouble());
  else if constexpr (std::is_same_v<V, UnicodeString>) return v.AsString();
  else return v;
}

template <class V>
struct IsIRef : std::false_type {};
template <class I>
struct IsIRef<IRef<I>> : std::true_type {
  using Intf = I;
};
template <class V>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {};

template <class V>
constexpr bool IsObjectPointer() {
  if constexpr (std::is_pointer_v<V>) return std::is_base_of_v<TObject, std::remove_cv_t<std::remove_pointer_t<V>>>;
  else return false;
}

template <class V>
V ArgFromVariant(const Variant& v);
template <class V>
Variant ResultToVariant(const V& v);

// A handler argument as the function the method takes.
template <class R, class... A>
std::function<R(A...)> FunctionFromHandler(IRef<IZvCallHandler> h) {
  if (!h) return {};
  return [h](A... a) -> R {
    std::vector<Variant> args{ResultToVariant<std::remove_cvref_t<A>>(a)...};
    Variant r = h->Invoke(args);
    [[maybe_unused]] size_t i = 0;
    // var parameters take back what the handler left in their slots
    (
        [&](auto& x) {
          using X = std::remove_reference_t<decltype(x)>;
          if constexpr (!std::is_const_v<X>) x = ArgFromVariant<std::remove_cv_t<X>>(args[i]);
          ++i;
        }(a),
        ...);
    if constexpr (!std::is_void_v<R>) return ArgFromVariant<R>(r);
  };
}

template <class F>
struct FunctionParts;
template <class R, class... A>
struct FunctionParts<std::function<R(A...)>> {
  static std::function<R(A...)> From(const Variant& v) {
    return FunctionFromHandler<R, A...>(Supports<IZvCallHandler>(v.AsInterface()));
  }
};

template <class V>
V ArgFromVariant(const Variant& v) {
  if constexpr (IsObjectPointer<V>()) {
    TObject* o = ZvCallObjectFromVariant(v);
    if (!o) return nullptr;
    auto* t = dynamic_cast<V>(o);
    if (!t) throw EInvalidCast(u"Invalid class typecast");
    return t;
  } else if constexpr (std::is_same_v<V, TGUID>) {
    return StringToGUID(v.AsString());
  } else if constexpr (std::is_enum_v<V>) {
    return static_cast<V>(v.AsInteger());
  } else if constexpr (IsIRef<V>::value) {
    return Supports<typename IsIRef<V>::Intf>(v.AsInterface());
  } else if constexpr (IsFunction<V>::value) {
    return FunctionParts<V>::From(v);
  } else {
    return FromVariant<V>(v);
  }
}

template <class V>
Variant ResultToVariant(const V& v) {
  if constexpr (IsObjectPointer<V>()) return ZvCallObjectToVariant(v);
  else if constexpr (std::is_same_v<V, TGUID>) return Variant(GUIDToString(v));
  else if constexpr (std::is_enum_v<V>) return Variant(static_cast<int32_t>(v));
  else if constexpr (IsIRef<V>::value) return v ? Variant(IRef<IInterface>(v)) : Variant();
  else return ToVariant<V>(v);
}

// Calls F with the converted arguments; var arguments are written back.
template <class R, class... A, class F, size_t... I>
Variant InvokeWith(F&& f, std::vector<Variant>& args, std::index_sequence<I...>) {
  std::tuple<std::remove_cvref_t<A>...> values{ArgFromVariant<std::remove_cvref_t<A>>(args[I])...};
  Variant result;
  if constexpr (std::is_void_v<R>) f(std::get<I>(values)...);
  else result = ResultToVariant<std::remove_cvref_t<R>>(f(std::get<I>(values)...));
  (
      [&] {
        using X = std::tuple_element_t<I, std::tuple<A...>>;
        if constexpr (std::is_lvalue_reference_v<X> && !std::is_const_v<std::remove_reference_t<X>>)
          args[I] = ResultToVariant<std::remove_cvref_t<X>>(std::get<I>(values));
      }(),
      ...);
  return result;
}

template <class M>
struct CallTraits;
template <class T, class R, class... A>
struct CallTraits<R (T::*)(A...)> {
  static constexpr size_t Count = sizeof...(A);
  template <auto M>
  static Variant Call(TObject* o, std::vector<Variant>& args) {
    return InvokeWith<R, A...>([o](auto&&... x) -> decltype(auto) { return (static_cast<T*>(o)->*M)(x...); }, args,
                               std::index_sequence_for<A...>{});
  }
};
template <class T, class R, class... A>
struct CallTraits<R (T::*)(A...) const> {
  static constexpr size_t Count = sizeof...(A);
  template <auto M>
  static Variant Call(TObject* o, std::vector<Variant>& args) {
    return InvokeWith<R, A...>([o](auto&&... x) -> decltype(auto) { return (static_cast<const T*>(o)->*M)(x...); },
                               args, std::index_sequence_for<A...>{});
  }
};
}  // namespace zv_rtti_detail

template <class T>
class TZvClassBuilder {
 public:
  TZvClassBuilder(const UnicodeString& className, TZvClassRef parent)
      : FInfo(ZvRegisterClassInfo(typeid(T), className, parent)) {}

  TZvClassRef Info() const { return &FInfo; }

  TZvClassBuilder& Creatable() {
    FInfo.Create = [] { return static_cast<TObject*>(new T()); };
    return *this;
  }
  // A component class: made with its owner by streams.
  TZvClassBuilder& Owned() {
    FInfo.CreateOwned = [](TObject* owner) -> TObject* { return new T(dynamic_cast<TComponent*>(owner)); };
    return *this;
  }
  // A published method (a handler of notify events) by name.
  // It is the same method pointer code binds (TNotifyEventMethod::Bind), so
  // a handler set by code is written by its name as well.
  template <void (T::*M)(TObject*)>
  TZvClassBuilder& Method(const UnicodeString& name) {
    FInfo.Methods.emplace_back(name, +[](TObject* o) {
      TNotifyEventMethod m = TNotifyEventMethod::Bind<T, M>(static_cast<T*>(o));
      return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
    });
    return *this;
  }
  // A callable published method: M a member function of T (or of an
  // ancestor); its arguments and answer are converted as TZvCallInfo says.
  template <auto M>
  TZvClassBuilder& Call(const UnicodeString& name) {
    using Traits = zv_rtti_detail::CallTraits<decltype(M)>;
    FInfo.Calls.push_back({name, Traits::Count, false, [](TObject* o, std::vector<Variant>& args) {
                             return Traits::template Call<M>(static_cast<T*>(o), args);
                           }});
    return *this;
  }
  // The constructor of T taking A..., called by name as a class method; it
  // answers the new object (the caller owns it).
  template <class... A>
  TZvClassBuilder& Constructor(const UnicodeString& name = u"Create") {
    FInfo.Calls.push_back({name, sizeof...(A), true, [](TObject*, std::vector<Variant>& args) {
                             return zv_rtti_detail::InvokeWith<T*, A...>(
                                 [](auto&&... x) { return new T(x...); }, args, std::index_sequence_for<A...>{});
                           }});
    return *this;
  }

  // The last property's default and stored test.
  TZvClassBuilder& Default(const Variant& v) {
    FInfo.Props.back().Default = v;
    return *this;
  }
  TZvClassBuilder& Stored(std::function<bool(T*)> test) {
    FInfo.Props.back().IsStored = [test](TObject* o) { return test(static_cast<T*>(o)); };
    return *this;
  }
  // A set property over a getter and setter of a bit mask or of a TSet.
  template <class G, class S>
  TZvClassBuilder& SetProp(const UnicodeString& name, const TZvEnumInfo* members, G get, S set) {
    using SV = typename zv_rtti_detail::MemberTraits<S>::Value;
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkSet;
    p.SetType = members;
    p.GetValue = [get](TObject* o) {
      return Variant(static_cast<int64_t>(zv_rtti_detail::SetBits((static_cast<T*>(o)->*get)())));
    };
    p.SetValue = [set](TObject* o, const Variant& v) {
      uint64_t bits = static_cast<uint64_t>(v.AsInt64());
      if constexpr (std::is_integral_v<SV>)
        (static_cast<T*>(o)->*set)(static_cast<SV>(bits));
      else
        (static_cast<T*>(o)->*set)(SV::FromBits(bits));
    };
    FInfo.Props.push_back(std::move(p));
    return *this;
  }
  TZvClassBuilder& Attribute(TZvClassRef attribute) {
    FInfo.Attributes.push_back(attribute);
    return *this;
  }

  // Simple property over a getter and an optional setter (bool, integers,
  // floats, UnicodeString, Variant).
  template <class G, class S = std::nullptr_t>
  TZvClassBuilder& Prop(const UnicodeString& name, G get, S set = nullptr) {
    using V = typename zv_rtti_detail::MemberTraits<G>::Value;
    static_assert(zv_rtti_detail::KindOf<V>() != tkUnknown, "unsupported property type");
    TZvPropInfo p;
    p.Name = name;
    p.Kind = zv_rtti_detail::KindOf<V>();
    if constexpr (std::is_same_v<V, bool>) p.EnumType = &ZvBooleanEnumInfo();
    p.GetValue = [get](TObject* o) { return zv_rtti_detail::ToVariant<V>((static_cast<T*>(o)->*get)()); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      using SV = typename zv_rtti_detail::MemberTraits<S>::Value;
      p.SetValue = [set](TObject* o, const Variant& v) {
        (static_cast<T*>(o)->*set)(zv_rtti_detail::FromVariant<SV>(v));
      };
    }
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

  // Simple property over functions (a member of a record property, as
  // "Constraints.MinWidth").
  template <class V>
  TZvClassBuilder& ValueProp(const UnicodeString& name, std::function<V(T*)> get,
                             std::function<void(T*, V)> set = nullptr) {
    static_assert(zv_rtti_detail::KindOf<V>() != tkUnknown, "unsupported property type");
    TZvPropInfo p;
    p.Name = name;
    p.Kind = zv_rtti_detail::KindOf<V>();
    if constexpr (std::is_same_v<V, bool>) p.EnumType = &ZvBooleanEnumInfo();
    p.GetValue = [get](TObject* o) { return zv_rtti_detail::ToVariant<V>(get(static_cast<T*>(o))); };
    if (set)
      p.SetValue = [set](TObject* o, const Variant& v) { set(static_cast<T*>(o), zv_rtti_detail::FromVariant<V>(v)); };
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

  // Enumeration property; the value travels as its ordinal.
  template <class G, class S = std::nullptr_t>
  TZvClassBuilder& EnumProp(const UnicodeString& name, const TZvEnumInfo* enumType, G get, S set = nullptr) {
    using V = typename zv_rtti_detail::MemberTraits<G>::Value;
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkEnumeration;
    p.EnumType = enumType;
    p.GetValue = [get](TObject* o) { return Variant(static_cast<int32_t>((static_cast<T*>(o)->*get)())); };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      p.SetValue = [set](TObject* o, const Variant& v) { (static_cast<T*>(o)->*set)(static_cast<V>(v.AsInteger())); };
    }
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

  // Object property of declared class C (not owned through the property).
  template <class C, class G, class S = std::nullptr_t>
  TZvClassBuilder& ObjectProp(const UnicodeString& name, G get, S set = nullptr) {
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkClass;
    p.ClassType = &ZvClassInfo<C>;
    p.GetObject = [get](TObject* o) {
      // A getter may answer the object itself (an owned sub-object).
      auto&& v = (static_cast<T*>(o)->*get)();
      if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(v)>>)
        return static_cast<TObject*>(v);
      else
        return static_cast<TObject*>(&v);
    };
    if constexpr (!std::is_same_v<S, std::nullptr_t>) {
      p.SetObject = [set](TObject* o, TObject* v) {
        C* c = v ? dynamic_cast<C*>(v) : nullptr;
        if (v && !c) throw EInvalidCast(u"Invalid class typecast");
        (static_cast<T*>(o)->*set)(c);
      };
    }
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

  // A notify event member, stored by the name of its method.
  template <TZvNotifyEvent T::*E>
  TZvClassBuilder& Event(const UnicodeString& name) {
    return MethodProp(
        name,
        [](T* o) {
          const TNotifyEventMethod& m = (o->*E).Method();
          return TMethod{reinterpret_cast<void*>(m.Code), m.Data};
        },
        [](T* o, const TMethod& m) {
          o->*E = m.Code ? TZvNotifyEvent(TNotifyEventMethod{reinterpret_cast<TNotifyEventMethod::TCode>(m.Code), m.Data})
                         : TZvNotifyEvent();
        });
  }

  // Event property (code and data).
  TZvClassBuilder& MethodProp(const UnicodeString& name, std::function<TMethod(T*)> get,
                              std::function<void(T*, const TMethod&)> set) {
    TZvPropInfo p;
    p.Name = name;
    p.Kind = tkMethod;
    p.GetMethod = [get](TObject* o) { return get(static_cast<T*>(o)); };
    if (set) p.SetMethod = [set](TObject* o, const TMethod& m) { set(static_cast<T*>(o), m); };
    FInfo.Props.push_back(std::move(p));
    return *this;
  }

 private:
  TZvClassInfo& FInfo;
};

// The platform's class registration for streams: RegisterClass makes a
// class known by name (it must have its class information); FindClass
// answers it or raises EClassNotFound "Class %s not found"; GetClass
// answers nullptr instead.
void RegisterClass(TZvClassRef AClass);
TZvClassRef GetClass(StringView AClassName);
TZvClassRef FindClass(StringView AClassName);
