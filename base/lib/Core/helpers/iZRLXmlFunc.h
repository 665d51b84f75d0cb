// The one way documents of the framework's DOM are made.
#pragma once

#include "uZRLXml.h"

class ZRLXmlFunc : public ZRLCustomXmlFunc {
 public:
  // An empty document (no document element); a non-empty version is set
  // in its declaration.
  static IRef<IZRLXMLDocument> NewXmlDocument(StringView AVersion);
};
