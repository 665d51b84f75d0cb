// The typed in-memory data tree: named nodes, each with one value (text or
// bytes here), text attributes and ordered children. Node objects are
// light handles; the tree lives as long as any handle into it.
#pragma once

#include "Interfaces.h"
#include "SysUtils.h"

struct IZvDataTreeNode : virtual IInterface {
  // {63E5D01C-A3E4-4B12-954C-E9F9FFA6AB25}
  virtual UnicodeString GetName() = 0;
  virtual UnicodeString GetAsString() = 0;
  virtual void SetAsString(StringView AValue) = 0;
  // Bytes of a data value; the UTF-16LE code units of a text value.
  virtual TBytes GetAsData() = 0;
  virtual void SetAsData(const TBytes& AValue) = 0;
  virtual IRef<IZvDataTreeNode> GetFirstChild() = 0;
  virtual IRef<IZvDataTreeNode> GetNext() = 0;
  virtual IRef<IZvDataTreeNode> AddChild(StringView AName) = 0;
  virtual void DeleteChildren() = 0;
  virtual UnicodeString ReadStringAttribute(StringView AName, StringView ADefault) = 0;
  // Written when it differs from ADefault, else an existing one is deleted.
  virtual void WriteStringAttribute(StringView AName, StringView AValue, StringView ADefault) = 0;
};

// A new tree; its root node (no name, integer 0).
IRef<IZvDataTreeNode> ZvCreateBinaryDataTree();
