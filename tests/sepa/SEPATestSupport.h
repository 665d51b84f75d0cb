// Helpers of the pain.001 tests: files of a folder and schema validation
// with libxml2.
#pragma once

#include <dirent.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline std::string ReadFile(const std::string& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline std::vector<std::string> ListDir(const std::string& d) {
  std::vector<std::string> r;
  if (DIR* dir = opendir(d.c_str())) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') r.push_back(e->d_name);
    closedir(dir);
  }
  std::sort(r.begin(), r.end());
  return r;
}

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

inline const std::string kXsd = "/work/shared/data/xsd/";
