// Documents of the plain form read without expat: elements, attributes and
// text only (no declaration, document type, comment, CDATA section or
// processing instruction), in UTF-8. A long statement is read in many small
// documents of this form, and expat's own work would be half of the read.
//
// The reading takes no more than expat takes, and builds the same tree: what
// it is not sure of (anything but the plain form, an entity reference other
// than the five predefined ones and characters by number, attribute values
// that expat would normalize, a name not in ASCII) it refuses, and the
// caller loads the document again outside it, where expat reads it and
// names any fault.
#pragma once

#include <cstdint>
#include <exception>

// A document the plain reading does not take: the load stopped, possibly
// after elements were handed to the document's end handler.
class EZRLXmlNotPlain : public std::exception {
 public:
  const char* what() const noexcept override;
};

// While one lives on a thread, TZRLXmlDocument::LoadFromPieces on that
// thread reads its pieces itself and raises EZRLXmlNotPlain where they are
// not plain. The pieces must stay in place until the load ends, and no tag
// or reference may run from one piece into the next.
class TZRLXmlPlainReading {
 public:
  TZRLXmlPlainReading();
  ~TZRLXmlPlainReading();
  TZRLXmlPlainReading(const TZRLXmlPlainReading&) = delete;
  TZRLXmlPlainReading& operator=(const TZRLXmlPlainReading&) = delete;

 private:
  bool FOuter;
};

// One UTF-8 sequence beyond ASCII at p, well formed (no overlong form, no
// surrogate, nothing beyond U+10FFFF): its character in ACode and p moved
// past it; false where it is not one.
bool ZRLUtf8Sequence(const uint8_t*& p, const uint8_t* end, uint32_t& ACode);

// The reference at p (its '&'): one of the five named ones ("&lt;" and the
// others) or a character by number that is an XML character, as expat reads
// it; its character in ACode and p moved past its ';'. False for any other.
bool ZRLXmlReference(const uint8_t*& p, const uint8_t* end, uint32_t& ACode);
