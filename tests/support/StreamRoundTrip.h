// A component written to a binary component stream and read back as a new
// root of the stream's class, the way a form file is saved and loaded.
#pragma once

#include <memory>

#include "Classes.h"
#include "Filer.h"

inline TBytes ZvComponentStream(TComponent* ARoot) {
  TMemoryStream m;
  TWriter w(m);
  w.WriteRootComponent(ARoot);
  return m.Bytes();
}

// The caller owns the copy; it is made from the stream's registered class.
template <class T = TComponent>
std::unique_ptr<T> ZvStreamRoundTrip(TComponent* ARoot) {
  TMemoryStream in(ZvComponentStream(ARoot));
  TReader r(in);
  std::unique_ptr<TComponent> read(r.ReadRootComponent(nullptr));
  if (!dynamic_cast<T*>(read.get())) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(read.release()));
}
