#include "iZRLXmlFunc.h"

IRef<IZRLXMLDocument> ZRLXmlFunc::NewXmlDocument(StringView AVersion) {
  IRef<IZRLXMLDocument> doc = MakeObj<TZRLXmlDocument>();
  if (!AVersion.empty()) doc->SetVersion(AVersion);
  return doc;
}
