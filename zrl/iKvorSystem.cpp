/*
 * Answers codes, names and contact addresses from constant records. The codes depend on the system
 * ID, and the overloads without an argument pass SystemID() on to the ones that take it. The
 * contacts depend on the current localization instead, which is read anew at each call. File name
 * code, identification and link colour demand a known ID, while the internal, raw and out codes
 * are empty for an unknown one.
 */
#include "iKvorSystem.h"

#include "iLocalization.h"

namespace {

struct TSystemRow {
  uint8_t Id;
  const char16_t* FileNameCode;
  const char16_t* Identification;
  const char16_t* Internal;
  const char16_t* Raw;
  const char16_t* Out;
};

// The last three codes can differ within a row: ID 3 is Ibis internally but Lark in Out, and ID 4
// is Hawk internally but Rook in Raw.
constexpr TSystemRow kSystems[] = {
    {0, u"Brix", u"KVORBrix", u"Lark", u"Lark", u"Lark"},  {2, u"Brix", u"KVORBrix", u"Hawk", u"Hawk", u"Hawk"},
    {3, u"Brix", u"KVORBrix", u"Ibis", u"Ibis", u"Lark"},  {4, u"Brix", u"KVORBrix", u"Hawk", u"Rook", u"Hawk"},
    {10, u"Brix", u"VARDO", u"Hawk", u"Hawk", u"Hawk"},
};

const TSystemRow* Row(uint8_t id) {
  for (const auto& r : kSystems)
    if (r.Id == id) return &r;
  // Null leaves the choice to the caller: KnownRow asserts on it, Text turns it into an empty
  // string.
  return nullptr;
}

const TSystemRow& KnownRow(uint8_t id) {
  const TSystemRow* r = Row(id);
  ZRL_ASSERT_MSG(r != nullptr, Format(u"Unknown system %d", {static_cast<int>(id)}));
  return *r;
}

// The member pointer selects the column, so one helper with one null check serves three codes.
UnicodeString Text(const TSystemRow* r, const char16_t* TSystemRow::*field) { return r ? r->*field : u""; }

// The build's contact settings per localization.
struct TContacts {
  const char16_t* KvorEmail;
  const char16_t* KvorWWW;
  const char16_t* SystemEmail;
  const char16_t* SystemWWW;
};
constexpr TContacts kCzech{u"info@kvor.cz", u"https://www.kvor.cz", u"brix@kvor.cz", u"https://www.kvor.cz/brix"};
constexpr TContacts kSlovak{u"info@kvor.cz", u"https://www.kvor.sk", u"brix@kvor.cz", u"https://www.kvor.sk/brix"};
constexpr TContacts kSwiss{u"info@kvor.ch", u"https://www.kvor.ch", u"brix@kvor.ch", u"https://www.kvor.ch/brix"};

const TContacts& Contacts() {
  switch (CFxLocalization::Kind()) {
    case CFxLocalization::lkCzech:
      return kCzech;
    case CFxLocalization::lkSlovak:
      return kSlovak;
    case CFxLocalization::lkSwitzer:
      return kSwiss;
  }
  // Reached only when the kind matches no case; the function has no value to return here and
  // relies on this call not returning.
  ZRLAssertFailed(CFxLocalization::UnknownLocalizationMessage(), __FILE__, __LINE__);
}

}  // namespace

UnicodeString ZRLKvorSystem::FileNameCode() { return FileNameCode(SystemID()); }
UnicodeString ZRLKvorSystem::FileNameCode(uint8_t ASystemID) { return KnownRow(ASystemID).FileNameCode; }
UnicodeString ZRLKvorSystem::SystemIdentification() { return SystemIdentification(SystemID()); }
UnicodeString ZRLKvorSystem::SystemIdentification(uint8_t ASystemID) { return KnownRow(ASystemID).Identification; }
UnicodeString ZRLKvorSystem::InternalSystemCode() { return InternalSystemCodeOf(SystemID()); }
UnicodeString ZRLKvorSystem::RawSystemCode() { return RawSystemCodeOf(SystemID()); }
UnicodeString ZRLKvorSystem::SystemOutCode() { return SystemOutCode(SystemID()); }
UnicodeString ZRLKvorSystem::SystemOutCode(uint8_t ASystemID) { return Text(Row(ASystemID), &TSystemRow::Out); }
UnicodeString ZRLKvorSystem::InternalSystemCodeOf(uint8_t ASystemID) {
  return Text(Row(ASystemID), &TSystemRow::Internal);
}
UnicodeString ZRLKvorSystem::RawSystemCodeOf(uint8_t ASystemID) { return Text(Row(ASystemID), &TSystemRow::Raw); }
int32_t ZRLKvorSystem::SystemLinkColor() { return SystemLinkColorOf(SystemID()); }
int32_t ZRLKvorSystem::SystemLinkColorOf(uint8_t ASystemID) {
  // Called for its assertion alone: the row is dropped, since known IDs share one colour.
  KnownRow(ASystemID);
  return 0xFF0000;
}
UnicodeString ZRLKvorSystem::KvorEmail() { return Contacts().KvorEmail; }
UnicodeString ZRLKvorSystem::KvorWWWAddress() { return Contacts().KvorWWW; }
UnicodeString ZRLKvorSystem::SystemEmailAddress() { return Contacts().SystemEmail; }
UnicodeString ZRLKvorSystem::SystemWWWAddress() { return Contacts().SystemWWW; }
