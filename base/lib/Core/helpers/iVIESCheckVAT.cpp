#include "iVIESCheckVAT.h"

UnicodeString ZvVIESCheckVATResultCaption(TZvVIESCheckVATResult r) {
  static const char16_t* const captions[] = {u"Neověřeno", u"Platné", u"Neplatné"};
  return r <= vcrInvalid ? captions[r] : u"";
}
