// Script sources through the parser, as the code editor hands them over:
// the input is UTF-16 text, read as the edited module and, when it names
// modules, as each of them too; then the completion, hint and look-up
// queries run over what was built. Nothing may crash, hang or leak; a
// text that ends early or nests too deep raises the parser's own error.
#include <cstddef>
#include <cstdint>

#include "StringList.h"
#include "uISParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  UnicodeString text(reinterpret_cast<const Char*>(data), size / 2);
  TStringList lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == u'\n') {
      lines.Add(text.substr(start, i - start));
      start = i + 1;
    }
  for (bool withImplementation : {true, false}) {
    TQxPasPar parser;
    parser.OnGetUsesStreamEvent = [&](const UnicodeString&, TStrings* AStream) { AStream->Assign(lines); };
    try {
      parser.Parse(&lines, u"-loc-", withImplementation);
    } catch (const EZvPasSyntaxError&) {
    }
    TStringList list;
    // The first words of the text as filter and identifier.
    UnicodeString word = text.substr(0, std::min<size_t>(text.size(), 12));
    for (int32_t line : {0, 1, 5, 100}) {
      parser.CorrrectCompletion({}, {}, {}, u"-loc-", line, false, &list);
      parser.CorrrectCompletion(word, word, {}, u"-loc-", line, true, &list);
      parser.GetParameters(word, line);
      parser.FindEntityByName(nullptr, word, line);
    }
    parser.CorrectTextForNameFull(word);
    parser.CreateNewEntityByHeadFunc(u"-sys-", nullptr, text.substr(0, 200));
    for (int i = 0; i < parser.RootEntity()->ChildCount(); ++i) {
      const TQxParEntity& e = *parser.RootEntity()->Child(i);
      e.Arguments();
      e.FullPath();
      e.ParamResultMethod();
    }
    parser.ClearEntitiesByUnitName(u"-loc-");
    parser.ClearEntitiesWithoutBasic();
  }
  return 0;
}
