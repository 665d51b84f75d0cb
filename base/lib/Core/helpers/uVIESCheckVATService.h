// Messages of the EU VIES service that confirms VAT identification numbers
// (and, approximately, trader data). Property elements are qualified: they
// stand in the types namespace (the service namespace followed by ":types").
#pragma once

#include "uZvSoapRuntime.h"

// A C++ name cannot begin with a digit, hence the underscore; SoapEnumInfo pairs each constant
// with the bare digit.
enum class matchCode { _1, _2, _3 };
const TSoapEnumInfo& SoapEnumInfo(matchCode);
using companyTypeCode = UnicodeString;

// Parameters of the plain check. Both elements carry pfNone, so neither is marked optional or
// nillable.
class checkVat : public TRemotable {
 public:
  ZV_SOAP_CLASS(checkVat)
  UnicodeString countryCode;
  UnicodeString vatNumber;

  template <class V>
  void SoapProps(V& v) {
    // The visitor gets each member by reference with its element name, so one list can serve for
    // reading and for writing. A new member must be added here as well, or no visitor sees it.
    v.Prop(u"countryCode", countryCode, pfNone), v.Prop(u"vatNumber", vatNumber, pfNone);
  }
};

class checkVatResponse : public TRemotable {
 public:
  ZV_SOAP_CLASS(checkVatResponse)
  UnicodeString countryCode;
  UnicodeString vatNumber;
  // Owned by the message and null until a date is set, so test it before use.
  std::unique_ptr<TXSDate> requestDate;
  // Starts as false, so a response that was not filled does not pass as a confirmed number.
  bool valid = false;
  TSoapOptional<UnicodeString> name_;  // the element "name"
  TSoapOptional<UnicodeString> address;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"countryCode", countryCode, pfNone), v.Prop(u"vatNumber", vatNumber, pfNone);
    v.Prop(u"requestDate", requestDate, pfNone), v.Prop(u"valid", valid, pfNone);
    // The element is called "name" though the member is name_; the type table in the .cpp file
    // holds the same pair, and the two must agree. Both elements may be absent or nil.
    v.Prop(u"name", name_, pfOptional | pfNillable), v.Prop(u"address", address, pfOptional | pfNillable);
  }
};

// Parameters of the approximate check: the number, trader details to compare, and the requester's
// own number. Only the first two elements are not optional.
class checkVatApprox : public TRemotable {
 public:
  ZV_SOAP_CLASS(checkVatApprox)
  UnicodeString countryCode;
  UnicodeString vatNumber;
  TSoapOptional<UnicodeString> traderName;
  TSoapOptional<companyTypeCode> traderCompanyType;
  TSoapOptional<UnicodeString> traderStreet;
  TSoapOptional<UnicodeString> traderPostcode;
  TSoapOptional<UnicodeString> traderCity;
  TSoapOptional<UnicodeString> requesterCountryCode;
  TSoapOptional<UnicodeString> requesterVatNumber;

  template <class V>
  void SoapProps(V& v) {
    v.Prop(u"countryCode", countryCode, pfNone), v.Prop(u"vatNumber", vatNumber, pfNone);
    v.Prop(u"traderName", traderName, pfOptional), v.Prop(u"traderCompanyType", traderCompanyType, pfOptional);
    v.Prop(u"traderStreet", traderStreet, pfOptional), v.Prop(u"traderPostcode", traderPostcode, pfOptional);
    v.Prop(u"traderCity", traderCity, pfOptional);
    v.Prop(u"requesterCountryCode", requesterCountryCode, pfOptional);
    v.Prop(u"requesterVatNumber", requesterVatNumber, pfOptional);
  }
};

// Answer to the approximate check. It can return trader data together with a matchCode for the
// name, company type, street, postcode and city; traderAddress has no match member.
class checkVatApproxResponse : public TRemotable {
 public:
  ZV_SOAP_CLASS(checkVatApproxResponse)
  UnicodeString countryCode;
  UnicodeString vatNumber;
  std::unique_ptr<TXSDate> requestDate;
  bool valid = false;
  TSoapOptional<UnicodeString> traderName;
  TSoapOptional<companyTypeCode> traderCompanyType;
  TSoapOptional<UnicodeString> traderAddress;
  TSoapOptional<UnicodeString> traderStreet;
  TSoapOptional<UnicodeString> traderPostcode;
  TSoapOptional<UnicodeString> traderCity;
  TSoapOptional<matchCode> traderNameMatch;
  TSoapOptional<matchCode> traderCompanyTypeMatch;
  TSoapOptional<matchCode> traderStreetMatch;
  TSoapOptional<matchCode> traderPostcodeMatch;
  TSoapOptional<matchCode> traderCityMatch;
  UnicodeString requestIdentifier;

  template <class V>
  void SoapProps(V& v) {
    const unsigned o = pfOptional;
    v.Prop(u"countryCode", countryCode, pfNone), v.Prop(u"vatNumber", vatNumber, pfNone);
    v.Prop(u"requestDate", requestDate, pfNone), v.Prop(u"valid", valid, pfNone);
    // Name and company type may be absent or nil, while the other optional elements here may only
    // be absent.
    v.Prop(u"traderName", traderName, o | pfNillable);
    v.Prop(u"traderCompanyType", traderCompanyType, o | pfNillable);
    v.Prop(u"traderAddress", traderAddress, o), v.Prop(u"traderStreet", traderStreet, o);
    v.Prop(u"traderPostcode", traderPostcode, o), v.Prop(u"traderCity", traderCity, o);
    v.Prop(u"traderNameMatch", traderNameMatch, o), v.Prop(u"traderCompanyTypeMatch", traderCompanyTypeMatch, o);
    v.Prop(u"traderStreetMatch", traderStreetMatch, o), v.Prop(u"traderPostcodeMatch", traderPostcodeMatch, o);
    v.Prop(u"traderCityMatch", traderCityMatch, o), v.Prop(u"requestIdentifier", requestIdentifier, pfNone);
  }
};

struct checkVatPortType : public IInvokable {
  // Register stores this identifier with the port, tying the registration to this interface.
  static constexpr TGUID IID{0xC13C6818, 0x0D40, 0x4DD7, {0x9C, 0xCD, 0xA7, 0x66, 0xF7, 0x59, 0xB8, 0x5B}};
  // The leading :: is needed: inside this struct checkVat names the method and would hide the
  // message class. The caller owns the returned response.
  virtual std::unique_ptr<checkVatResponse> checkVat(const ::checkVat& parameters) = 0;
  virtual std::unique_ptr<checkVatApproxResponse> checkVatApprox(const ::checkVatApprox& parameters) = 0;
};

class TZvVIESCheckVATService {
 public:
  // There are no instances; the class only groups static functions.
  TZvVIESCheckVATService() = delete;
  // Taken from the service's published description.
  static constexpr const char16_t* DefaultNamespace = u"urn:ec.europa.eu:taxud:vies:services:checkVat";
  static constexpr const char16_t* DefaultEndpoint = u"https://ec.europa.eu/taxation_customs/vies/services/checkVatService";
  // The types namespace is derived from ANamespace: "urn:a" registers the types under
  // "urn:a:types". The defaults let the initialization function call this without arguments.
  static void Register(StringView ANamespace = DefaultNamespace, StringView AEndpoint = DefaultEndpoint);
  static void Unregister();
  // The port takes over ATransport and uses it for each of its calls.
  static IRef<checkVatPortType> GetPort(TZvSoapTransport ATransport);
};

void uVIESCheckVATServiceInitialization();
void uVIESCheckVATServiceFinalization();
