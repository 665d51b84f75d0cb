// The framework's COM unit, as far as class factories need it on Linux:
// there is no COM here, so the class manager is a process-wide list and the
// "registry" the factories write is an in-memory key store that answers
// like an empty registry at start.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "Interfaces.h"

enum TClassInstancing { ciInternal, ciSingleInstance, ciMultiInstance };
enum TThreadingModel { tmSingle, tmApartment, tmFree, tmBoth, tmNeutral };

// The module that serves COM classes.
class TComServerObject : public TObject {
 public:
  // Full file name of the serving module; blank when it has none.
  virtual UnicodeString GetServerFileName() = 0;
  // Prefix of program IDs ("server.class"); empty: classes have none.
  virtual UnicodeString GetServerName() { return UnicodeString(); }
};

// A COM class: its name and how an instance is made.
struct TComClass {
  UnicodeString ClassName;
  std::function<IRef<IInterface>()> Create;
};

class TComObjectFactory : public TObject {
 public:
  TComObjectFactory(TComServerObject* ComServer, const TComClass& ComClass, const TGUID& ClassID,
                    const UnicodeString& ClassName, const UnicodeString& Description, TClassInstancing Instancing,
                    TThreadingModel ThreadingModel);
  ~TComObjectFactory() override;

  virtual UnicodeString GetProgID();
  virtual IRef<IInterface> CreateComObject();
  virtual void UpdateRegistry(bool Register);
  virtual void RegisterZelvoClassObject() {}

  TComServerObject* ComServer() const { return FComServer; }
  const TComClass& ComClass() const { return FComClass; }
  const TGUID& ClassID() const { return FClassID; }
  const UnicodeString& ClassName_() const { return FClassName; }
  const UnicodeString& Description() const { return FDescription; }
  TClassInstancing Instancing() const { return FInstancing; }
  TThreadingModel ThreadingModel() const { return FThreadingModel; }

 protected:
  TComServerObject* FComServer;
  TComClass FComClass;
  TGUID FClassID;
  UnicodeString FClassName;
  UnicodeString FDescription;
  TClassInstancing FInstancing;
  TThreadingModel FThreadingModel;
};

// The process-wide class manager: every live factory.
class TComClassManager {
 public:
  void Add(TComObjectFactory* f);
  void Remove(TComObjectFactory* f);
  TComObjectFactory* GetFactoryFromClassID(const TGUID& id) const;
  void ForEachFactory(const std::function<void(TComObjectFactory*)>& proc) const;

 private:
  std::vector<TComObjectFactory*> FFactories;
};
TComClassManager& ComClassManager();

// The stand-in registry: key path (backslash separated) to default value;
// named values as "key\@name".
std::map<UnicodeString, UnicodeString>& ComRegistry();
