// Helpers of the pain.001 tests: counting, reading elements and schema
// validation with libxml2, foreseeable identifiers.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MaskSupport.h"
#include "iZRLGuids.h"
#include "uSEPADriverServices.h"

inline size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

// The texts of the elements at APath ("RmtInf/Strd/CdtrRefInf/Ref": local
// names, whatever the namespace; the first step at any depth), in document
// order.
inline std::vector<std::string> ElementTexts(const std::string& file, const std::string& path) {
  std::string xpath;
  for (size_t from = 0; from <= path.size();) {
    size_t to = path.find('/', from);
    if (to == std::string::npos) to = path.size();
    xpath += (xpath.empty() ? "//*[local-name()='" : "/*[local-name()='") + path.substr(from, to - from) + "']";
    from = to + 1;
  }
  std::vector<std::string> r;
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) return {"file does not parse"};
  xmlXPathContextPtr ctx = xmlXPathNewContext(doc);
  xmlXPathObjectPtr found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
  if (found && found->nodesetval)
    for (int i = 0; i < found->nodesetval->nodeNr; ++i) {
      xmlChar* text = xmlNodeGetContent(found->nodesetval->nodeTab[i]);
      r.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
      xmlFree(text);
    }
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(ctx);
  xmlFreeDoc(doc);
  return r;
}

// The message identifier, then each payment block's.
inline std::vector<std::string> Identifiers(const std::string& file) {
  std::vector<std::string> ids = ElementTexts(file, "GrpHdr/MsgId");
  for (std::string& id : ElementTexts(file, "PmtInf/PmtInfId")) ids.push_back(std::move(id));
  return ids;
}

// Whether each is a packed GUID and none repeats.
inline bool DistinctPackedGuids(std::vector<std::string> ids) {
  for (const std::string& id : ids)
    if (!ZRLGuid::IsValidPackedGUID(U16(id))) return false;
  std::sort(ids.begin(), ids.end());
  return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
}

// Identifiers "ID1", "ID2", ... in the order the writer asks for them, in
// place of the random ones, until the object goes.
class TCountingIdentifiers {
 public:
  TCountingIdentifiers() {
    CFxSEPADriverServices::SetIdentifierSource([n = 0]() mutable { return u"ID" + IntToStr(++n); });
  }
  ~TCountingIdentifiers() { CFxSEPADriverServices::SetIdentifierSource(nullptr); }
  TCountingIdentifiers(const TCountingIdentifiers&) = delete;
  TCountingIdentifiers& operator=(const TCountingIdentifiers&) = delete;
};

// Schema errors of a file, empty when it validates.
inline std::string SchemaErrors(const std::string& file, const std::string& xsd) {
  std::string errors;
  xmlSchemaParserCtxtPtr pc = xmlSchemaNewParserCtxt(xsd.c_str());
  xmlSchemaPtr schema = xmlSchemaParse(pc);
  xmlSchemaFreeParserCtxt(pc);
  if (!schema) return "schema " + xsd + " does not load";
  xmlSchemaValidCtxtPtr vc = xmlSchemaNewValidCtxt(schema);
  xmlSchemaSetValidStructuredErrors(
      vc,
      [](void* ctx, xmlError* e) {
        auto* out = static_cast<std::string*>(ctx);
        *out += "line " + std::to_string(e->line) + ": " + (e->message ? e->message : "?");
      },
      &errors);
  xmlDocPtr doc = xmlReadFile(file.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) {
    errors = "file does not parse";
  } else {
    if (xmlSchemaValidateDoc(vc, doc) != 0 && errors.empty()) errors = "invalid";
    xmlFreeDoc(doc);
  }
  xmlSchemaFreeValidCtxt(vc);
  xmlSchemaFree(schema);
  return errors;
}

// The schemas, from the shared folder beside the source tree.
inline const std::string kXsd = OLVAR_SHARED_DIR "/data/xsd/";
