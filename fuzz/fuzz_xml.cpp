// Outside XML through the cursor document: any input either loads or
// raises the framework's parse error; what loads saves and loads again. What
// the plain reading (without expat) takes, expat takes too, to the same tree.
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "uXML.h"
#include "uZRLXml.h"
#include "uZRLXmlPlain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes in(data, data + size);
  for (bool skip : {true, false}) {
    auto d = ZvCreateXMLDOMDocument();
    try {
      d->LoadFromBytes(in, skip);
    } catch (const EXMLDocError&) {
      continue;
    }
    TBytes out;
    d->SaveToBytes(out, 65001);
    auto again = ZvCreateXMLDOMDocument();
    try {
      again->LoadFromBytes(out, skip);
    } catch (const EXMLDocError&) {
      std::abort();  // our own output must always read back
    }
    d->SaveToBytes(out, 1200);
    (void)d->GetPreviewString();
  }
  // The plain reading, in two pieces cut where the first byte says.
  const size_t cut = size ? std::min<size_t>(data[0], size) : 0;
  auto pieces = [&](size_t& AAt) {
    return [&, cut](const uint8_t*& AData, size_t& ASize) {
      AData = data + (AAt == 0 ? 0 : cut);
      ASize = AAt == 0 ? cut : size - cut;
      return ++AAt == 2;
    };
  };
  auto plain = MakeObj<TZRLXmlDocument>();
  size_t at = 0;
  try {
    const TZRLXmlPlainReading reading;
    plain->LoadFromPieces(pieces(at));
  } catch (const EZRLXmlNotPlain&) {
    return 0;
  }
  auto expat = MakeObj<TZRLXmlDocument>();
  at = 0;
  try {
    expat->LoadFromPieces(pieces(at));
  } catch (const EXMLDocError&) {
    std::abort();  // the plain reading took a document expat refuses
  }
  if (plain->SaveToText() != expat->SaveToText()) std::abort();
  return 0;
}
