// A script engine's objects as the completion list reads them: the items
// of a script in their order, and the script above it. The host's engine
// supplies them; TZvScriptItem and TZvScriptItems are a plain model of
// them for hosts that build the items themselves.
#pragma once

#include <vector>

#include "Interfaces.h"
#include "SysUtils.h"

enum TZvScriptItemKind {
  sikType,
  sikEnum,
  sikEnumSet,
  sikEnumSetEx,
  sikVariable,
  sikClass,
  sikProperty,
  sikEvent,
  sikMethod,
  sikMacro,
  sikOther,
};

struct IZvScriptItem : public virtual IInterface {
  static constexpr TGUID IID{0x6C1F4D2A, 0x3B7E, 0x4E55, {0x9A, 0x10, 0x52, 0x7D, 0x0E, 0x31, 0xB8, 0x44}};
  virtual TZvScriptItemKind Kind() = 0;
  virtual UnicodeString Name() = 0;
  virtual UnicodeString TypeName() = 0;
  // An enumeration's or set's member names as one text.
  virtual UnicodeString MemberNames() = 0;
  // A method's declaration ("function Name(...): Type").
  virtual UnicodeString Syntax() = 0;
  // A variable whose value is of an enumeration type.
  virtual bool ValueIsEnumeration() = 0;
  // A class's ancestor and members.
  virtual UnicodeString AncestorName() = 0;
  virtual int MemberCount() = 0;
  virtual IRef<IZvScriptItem> Member(int AIndex) = 0;
};

struct IZvScriptItems : public virtual IInterface {
  static constexpr TGUID IID{0x2E9B0C71, 0x55A4, 0x4F08, {0xB3, 0x6D, 0x81, 0x2C, 0x4A, 0x97, 0x0F, 0x13}};
  virtual int Count() = 0;
  virtual IRef<IZvScriptItem> Item(int AIndex) = 0;
  // The script this one runs inside; nil for the top script.
  virtual IRef<IZvScriptItems> ParentScript() = 0;
};

class TZvScriptItem : public TInterfacedObject, public virtual IZvScriptItem {
 public:
  TZvScriptItem(TZvScriptItemKind AKind, const UnicodeString& AName, const UnicodeString& ATypeName = u"")
      : fKind(AKind), fName(AName), fTypeName(ATypeName) {}
  TZvScriptItemKind Kind() override { return fKind; }
  UnicodeString Name() override { return fName; }
  UnicodeString TypeName() override { return fTypeName; }
  UnicodeString MemberNames() override { return fMemberNames; }
  UnicodeString Syntax() override { return fSyntax; }
  bool ValueIsEnumeration() override { return fValueIsEnumeration; }
  UnicodeString AncestorName() override { return fAncestor; }
  int MemberCount() override { return static_cast<int>(fMembers.size()); }
  IRef<IZvScriptItem> Member(int AIndex) override { return fMembers.at(static_cast<size_t>(AIndex)); }

  UnicodeString fMemberNames, fSyntax, fAncestor;
  bool fValueIsEnumeration = false;
  std::vector<IRef<IZvScriptItem>> fMembers;

 private:
  TZvScriptItemKind fKind;
  UnicodeString fName, fTypeName;
};

class TZvScriptItems : public TInterfacedObject, public virtual IZvScriptItems {
 public:
  int Count() override { return static_cast<int>(fItems.size()); }
  IRef<IZvScriptItem> Item(int AIndex) override { return fItems.at(static_cast<size_t>(AIndex)); }
  IRef<IZvScriptItems> ParentScript() override { return fParent; }

  std::vector<IRef<IZvScriptItem>> fItems;
  IRef<IZvScriptItems> fParent;
};
