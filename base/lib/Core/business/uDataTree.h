// The typed in-memory data tree: named nodes, each with one typed value,
// typed attributes and ordered children, and its compact binary form on
// the persistent value encoding. Nodes and attributes are reached through
// light handles; the tree lives as long as any handle into it.
//
// A handle of a deleted node or attribute stays valid as an object: its
// record is kept, marked dead, until the last handle on it goes, and every
// operation through it fails with "Assertion failure".
#pragma once

#include <vector>

#include "Classes.h"
#include "Interfaces.h"
#include "SysUtils.h"
#include "System.h"

class TZvReaderBase;
class TZvWriterBase;

enum TZvBinaryDataType : uint8_t { bdtInteger, bdtInt64, bdtFloat, bdtBoolean, bdtString, bdtGUID, bdtData };

// Nesting accepted when reading the binary form.
inline constexpr int kZvDataTreeMaxDepth = 1000;

struct IZvDataTreeAttribute;

struct IZvDataTreeNode : virtual IInterface {
  // {63E5D01C-A3E4-4B12-954C-E9F9FFA6AB25}
  static constexpr TGUID IID{0x63E5D01C, 0xA3E4, 0x4B12, {0x95, 0x4C, 0xE9, 0xF9, 0xFF, 0xA6, 0xAB, 0x25}};
  virtual UnicodeString GetTreeID() = 0;
  virtual UnicodeString GetName() = 0;
  virtual int32_t GetAsInteger() = 0;
  virtual int64_t GetAsInt64() = 0;
  virtual double GetAsFloat() = 0;
  virtual bool GetAsBoolean() = 0;
  virtual UnicodeString GetAsString() = 0;
  virtual TBytes GetAsData() = 0;
  virtual TGUID GetAsGUID() = 0;
  virtual int32_t GetAsEnum() = 0;
  virtual IRef<IZvDataTreeNode> GetRoot() = 0;
  virtual IRef<IZvDataTreeNode> GetParent() = 0;
  virtual IRef<IZvDataTreeNode> GetNext() = 0;
  virtual IRef<IZvDataTreeNode> GetPrev() = 0;
  virtual IRef<IZvDataTreeNode> GetFirst() = 0;
  virtual IRef<IZvDataTreeNode> GetLast() = 0;
  virtual IRef<IZvDataTreeNode> GetFirstChild() = 0;
  virtual IRef<IZvDataTreeNode> GetLastChild() = 0;
  virtual IRef<IZvDataTreeNode> GetChild(StringView AName) = 0;
  virtual IRef<IZvDataTreeAttribute> GetFirstAttribute() = 0;
  virtual IRef<IZvDataTreeAttribute> GetLastAttribute() = 0;
  virtual IRef<IZvDataTreeAttribute> GetAttribute(StringView AName) = 0;
  virtual void SetTreeID(StringView AValue) = 0;
  virtual void SetName(StringView AValue) = 0;
  virtual void SetAsInteger(int32_t AValue) = 0;
  virtual void SetAsInt64(int64_t AValue) = 0;
  virtual void SetAsFloat(double AValue) = 0;
  virtual void SetAsBoolean(bool AValue) = 0;
  virtual void SetAsString(StringView AValue) = 0;
  virtual void SetAsData(const TBytes& AValue) = 0;
  virtual void SetAsGUID(const TGUID& AValue) = 0;
  virtual void SetAsEnum(int32_t AValue) = 0;
  virtual void AddExtension(const IRef<IInterface>& AExtension) = 0;
  virtual void RemoveExtension(const IRef<IInterface>& AExtension) = 0;
  virtual IRef<IZvDataTreeNode> AddNode(StringView AName) = 0;
  virtual void Delete() = 0;
  virtual IRef<IZvDataTreeNode> AddChild(StringView AName) = 0;
  virtual void DeleteChild(StringView AName) = 0;
  virtual void DeleteChildren() = 0;
  virtual IRef<IZvDataTreeAttribute> AddAttribute(StringView AName) = 0;
  virtual void DeleteAttribute(StringView AName) = 0;
  virtual void DeleteAttributes() = 0;
  virtual void LoadFromStream(TStream& AStream) = 0;
  virtual void SaveToStream(TStream& AStream) = 0;
  virtual void LoadFromFile(const UnicodeString& AFileName) = 0;
  virtual void SaveToFile(const UnicodeString& AFileName) = 0;
  virtual UnicodeString GetPreviewString() = 0;
  virtual void Assign(const IRef<IZvDataTreeNode>& ASource) = 0;
  virtual void WriteInteger(StringView AName, int32_t AValue, int32_t ADefault) = 0;
  virtual void WriteInt64(StringView AName, int64_t AValue, int64_t ADefault) = 0;
  virtual void WriteFloat(StringView AName, double AValue, double ADefault) = 0;
  virtual void WriteBoolean(StringView AName, bool AValue, bool ADefault) = 0;
  virtual void WriteString(StringView AName, StringView AValue, StringView ADefault) = 0;
  virtual void WriteData(StringView AName, const TBytes& AValue) = 0;
  virtual void WriteGUID(StringView AName, const TGUID& AValue) = 0;
  virtual void WriteEnum(StringView AName, int32_t AValue) = 0;
  virtual void WriteSet(StringView AName, int32_t AValue) = 0;
  virtual int32_t ReadInteger(StringView AName, int32_t ADefault) = 0;
  virtual int64_t ReadInt64(StringView AName, int64_t ADefault) = 0;
  virtual double ReadFloat(StringView AName, double ADefault) = 0;
  virtual bool ReadBoolean(StringView AName, bool ADefault) = 0;
  virtual UnicodeString ReadString(StringView AName, StringView ADefault) = 0;
  virtual TBytes ReadData(StringView AName) = 0;
  virtual TGUID ReadGUID(StringView AName) = 0;
  virtual int32_t ReadEnum(StringView AName) = 0;
  virtual int32_t ReadSet(StringView AName) = 0;
  virtual void WriteIntegerAttribute(StringView AName, int32_t AValue, int32_t ADefault) = 0;
  virtual void WriteInt64Attribute(StringView AName, int64_t AValue, int64_t ADefault) = 0;
  virtual void WriteFloatAttribute(StringView AName, double AValue, double ADefault) = 0;
  virtual void WriteBooleanAttribute(StringView AName, bool AValue, bool ADefault) = 0;
  virtual void WriteStringAttribute(StringView AName, StringView AValue, StringView ADefault) = 0;
  virtual void WriteGUIDAttribute(StringView AName, const TGUID& AValue) = 0;
  virtual void WriteEnumAttribute(StringView AName, int32_t AValue) = 0;
  virtual int32_t ReadIntegerAttribute(StringView AName, int32_t ADefault) = 0;
  virtual int64_t ReadInt64Attribute(StringView AName, int64_t ADefault) = 0;
  virtual double ReadFloatAttribute(StringView AName, double ADefault) = 0;
  virtual bool ReadBooleanAttribute(StringView AName, bool ADefault) = 0;
  virtual UnicodeString ReadStringAttribute(StringView AName, StringView ADefault) = 0;
  virtual TGUID ReadGUIDAttribute(StringView AName) = 0;
  virtual int32_t ReadEnumAttribute(StringView AName) = 0;
};

struct IZvBinaryDataTreeNode : virtual IZvDataTreeNode {
  // {848EAD6C-23F0-42F7-BBEF-32067C09DA01}
  static constexpr TGUID IID{0x848EAD6C, 0x23F0, 0x42F7, {0xBB, 0xEF, 0x32, 0x06, 0x7C, 0x09, 0xDA, 0x01}};
  virtual void LoadFromReader(TZvReaderBase& R) = 0;
  virtual void SaveToWriter(TZvWriterBase& W) = 0;
};

struct IZvDataTreeAttribute : virtual IInterface {
  // {7993D443-3E9A-4B90-9E0A-0092A56FC444}
  static constexpr TGUID IID{0x7993D443, 0x3E9A, 0x4B90, {0x9E, 0x0A, 0x00, 0x92, 0xA5, 0x6F, 0xC4, 0x44}};
  virtual UnicodeString GetName() = 0;
  virtual int32_t GetAsInteger() = 0;
  virtual int64_t GetAsInt64() = 0;
  virtual double GetAsFloat() = 0;
  virtual bool GetAsBoolean() = 0;
  virtual UnicodeString GetAsString() = 0;
  virtual TGUID GetAsGUID() = 0;
  virtual IRef<IZvDataTreeAttribute> GetNext() = 0;
  virtual IRef<IZvDataTreeAttribute> GetPrev() = 0;
  virtual IRef<IZvDataTreeAttribute> GetFirst() = 0;
  virtual IRef<IZvDataTreeAttribute> GetLast() = 0;
  virtual void SetName(StringView AValue) = 0;
  virtual void SetAsInteger(int32_t AValue) = 0;
  virtual void SetAsInt64(int64_t AValue) = 0;
  virtual void SetAsFloat(double AValue) = 0;
  virtual void SetAsBoolean(bool AValue) = 0;
  virtual void SetAsString(StringView AValue) = 0;
  virtual void SetAsGUID(const TGUID& AValue) = 0;
  virtual IRef<IZvDataTreeAttribute> Add(StringView AName) = 0;
  virtual void Delete() = 0;
};

// A new tree; its root node (no name, integer 0).
IRef<IZvDataTreeNode> ZvCreateBinaryDataTree();

// The extensions of the node's tree, in the order added (none for a node
// of another implementation).
std::vector<IRef<IInterface>> ZvDataTreeExtensions(const IRef<IZvDataTreeNode>& ANode);

// Asks a node for an interface: the node itself first, then each extension
// of its tree in the order added; the first that supports it answers.
// (A node's QueryInterface by identifier does the same.)
template <class I>
IRef<I> ZvDataTreeSupports(const IRef<IZvDataTreeNode>& ANode) {
  if (!ANode) return nullptr;
  if (auto own = Supports<I>(ANode)) return own;
  for (auto& e : ZvDataTreeExtensions(ANode))
    if (auto r = Supports<I>(e)) return r;
  return nullptr;
}
