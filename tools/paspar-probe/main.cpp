// paspar-probe [--interface] FILE...: the entity tree of each script file,
// one line an entity: kind, name, ": type", "= value", [start-end line],
// {module}. With --interface a unit's implementation part is not read.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "StringList.h"
#include "iZRLEncodings.h"
#include "uHelperTZRLMemoryStream.h"
#include "uISParser.h"
#include "uZRLMemoryStream.h"

int main(int argc, char** argv) {
  iZRLEncodings_Initialize();
  bool withImplementation = true;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--interface") == 0) {
      withImplementation = false;
      continue;
    }
    UnicodeString name = UTF8ToString(argv[i]);
    try {
      TZRLMemoryStream ms;
      LoadFromFileConverted(ms, name, ZvAnsiCodePage);
      UnicodeString text(reinterpret_cast<const Char*>(ms.Memory()), static_cast<size_t>(ms.GetSize()) / sizeof(Char));
      TStringList lines;
      lines.SetText(text);
      TQxPasPar parser;
      std::cout << argv[i] << ":\n";
      try {
        parser.Parse(&lines, name, withImplementation);
      } catch (const EZvPasSyntaxError& e) {
        std::cout << "! " << StringToUTF8(e.Message()) << "\n";
        status = 1;
      }
      std::cout << StringToUTF8(QxEntityTreeText(*parser.RootEntity()));
    } catch (const Exception& e) {
      std::cerr << argv[i] << ": " << StringToUTF8(e.Message()) << "\n";
      status = 2;
    }
  }
  return status;
}
