/*
 * Binds the message classes of the insolvency query to the SOAP runtime. Tables pair the enum
 * values with their XML texts, and a port object turns its one method into a SOAP call over the
 * transport it was given. Register hands the runtime the port description and the type table;
 * Unregister passes the port name and the same table. The two functions at the end run these,
 * registering with the default settings.
 */
#include "uIsirWsCuzkService.h"

const TSoapEnumInfo& SoapEnumInfo(kodChybyType) {
  static const TSoapEnumInfo info{u"kodChybyType",
                                  {u"WS1", u"WS2", u"WS3", u"WS4", u"SQL1", u"SERVER1"},
                                  {u"WS1", u"WS2", u"WS3", u"WS4", u"SQL1", u"SERVER1"}};
  return info;
}

// The two lists pair by position, _1 with 1, since a C++ identifier cannot start with a digit;
// both follow the order of the enum.
const TSoapEnumInfo& SoapEnumInfo(relevanceType) {
  static const TSoapEnumInfo info{u"relevanceType",
                                  {u"_1", u"_2", u"_3", u"_4", u"_5", u"_6", u"_7"},
                                  {u"1", u"2", u"3", u"4", u"5", u"6", u"7"}};
  return info;
}

const TSoapEnumInfo& SoapEnumInfo(priznakType) {
  static const TSoapEnumInfo info{u"priznakType", {u"T", u"F"}, {u"T", u"F"}};
  return info;
}

namespace {

constexpr const char16_t* kIsirPort = u"IsirWsCuzkPortType";

// Built on first use and then kept, so Register and Unregister pass the same list.
const std::vector<TZvSoapTypeRow>& IsirTypes() {
  static const std::vector<TZvSoapTypeRow> types = {
      {u"kodChybyType", stkEnum, false, &SoapEnumInfo(kodChybyType{})},
      {u"relevanceType", stkEnum, false, &SoapEnumInfo(relevanceType{})},
      {u"Array_Of_isirWsCuzkData", stkArray, false},
      {u"getIsirWsCuzkDataResponse", stkClass, true},
      {u"isirWsCuzkStatus", stkClass, false},
      {u"priznakType", stkEnum, false, &SoapEnumInfo(priznakType{})},
      {u"isirWsCuzkData", stkClass, false},
      {u"getIsirWsCuzkDataRequest", stkClass, true},
  };
  return types;
}

class TIsirWsCuzkPort : public TInterfacedObject, public IsirWsCuzkPortType {
 public:
  explicit TIsirWsCuzkPort(TZvSoapTransport t) : fTransport(std::move(t)) {}
  std::unique_ptr<getIsirWsCuzkDataResponse> getIsirWsCuzkData(const getIsirWsCuzkDataRequest& parameters) override {
    return SoapInvoke<getIsirWsCuzkDataResponse>(fTransport, kIsirPort, u"getIsirWsCuzkData", parameters);
  }

 private:
  TZvSoapTransport fTransport;
};

}  // namespace

void TZvIsirWsCuzkService::Register(StringView ANamespace, StringView AEndpoint) {
  TZvSoapPortInfo port;
  port.Name = kIsirPort;
  port.IID = IsirWsCuzkPortType::IID;
  port.Namespace = UnicodeString(ANamespace);
  port.Endpoint = UnicodeString(AEndpoint);
  port.Operations.push_back({u"getIsirWsCuzkData", u"getIsirWsCuzkDataRequest", u"getIsirWsCuzkDataResponse"});
  // The suffix is appended as it stands, so ANamespace has to end in a slash.
  ZvSoapRegisterService(std::move(port), UnicodeString(ANamespace) + u"types/", IsirTypes());
}

void TZvIsirWsCuzkService::Unregister() { ZvSoapUnregisterService(kIsirPort, IsirTypes()); }

IRef<IsirWsCuzkPortType> TZvIsirWsCuzkService::GetPort(TZvSoapTransport ATransport) {
  return MakeObj<TIsirWsCuzkPort>(std::move(ATransport));
}

void uIsirWsCuzkServiceInitialization() { TZvIsirWsCuzkService::Register(); }
void uIsirWsCuzkServiceFinalization() { TZvIsirWsCuzkService::Unregister(); }
