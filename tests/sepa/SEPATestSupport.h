// Helpers of the pain.001 tests: counting and schema validation with
// libxml2.
#pragma once

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <string>

#include "FileSupport.h"

inline size_t Count(const std::string& s, const std::string& what) {
  size_t n = 0;
  for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + what.size())) ++n;
  return n;
}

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
