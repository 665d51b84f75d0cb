#include "uDynamicSQLEventDispatcher.h"

#include <algorithm>

#include "uZvObjects.h"

void TZvEventDispatcher::AddListener(TObject* AListener) {
  if (!AListener) return;
  if (std::find(FListeners.begin(), FListeners.end(), AListener) == FListeners.end()) FListeners.push_back(AListener);
}

namespace {

// The implementing object: through the framework's instance query, else
// the object the interface belongs to.
TObject* ListenerObject(const IRef<IInterface>& AListener) {
  if (!AListener) return nullptr;
  if (IRef<IZvInstance> instance = Supports<IZvInstance>(AListener)) return instance->GetInstance();
  return dynamic_cast<TObject*>(AListener.get());
}

}  // namespace

void TZvEventDispatcher::AddListener(const IRef<IInterface>& AListener) { AddListener(ListenerObject(AListener)); }

void TZvEventDispatcher::RemoveListener(const IRef<IInterface>& AListener) {
  if (TObject* o = ListenerObject(AListener)) RemoveListener(o);
}

void TZvEventDispatcher::RemoveListener(TObject* AListener) {
  auto it = std::find(FListeners.begin(), FListeners.end(), AListener);
  if (it != FListeners.end()) FListeners.erase(it);
}

void TZvEventDispatcher::DispatchEvent(const TMessage& AEvent) {
  // A listener may add or remove listeners while it handles the message.
  const std::vector<TObject*> listeners = FListeners;
  for (TObject* listener : listeners) {
    TMessage copy = AEvent;
    listener->Dispatch(copy);
  }
}
