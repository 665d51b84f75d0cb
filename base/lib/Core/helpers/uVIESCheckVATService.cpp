/*
 * Registers the VAT check service with the SOAP runtime and hands out a client object for its two
 * operations. Registration names the port, its operations and the types behind the messages. A
 * call on the port sends its parameters through SoapInvoke over the transport that the port was
 * made with, and returns the typed response. The two functions at the end register the service
 * under its default addresses and remove it again.
 */
#include "uVIESCheckVATService.h"

const TSoapEnumInfo& SoapEnumInfo(matchCode) {
  // Both lists keep the order of the enum: _2 has the value 1 and stands second in each.
  static const TSoapEnumInfo info{u"matchCode", {u"_1", u"_2", u"_3"}, {u"1", u"2", u"3"}};
  return info;
}

namespace {

constexpr const char16_t* kPort = u"checkVatPortType";

// Built on the first call and then kept; Register and Unregister pass this same table.
const std::vector<TZvSoapTypeRow>& Types() {
  static const std::vector<TZvSoapTypeRow> types = {
      {u"companyTypeCode", stkSimple, false},
      {u"checkVatResponse", stkClass, true, nullptr, u"name_", u"name"},
      {u"checkVatApprox", stkClass, true},
      {u"matchCode", stkEnum, false, &SoapEnumInfo(matchCode{})},
      {u"checkVatApproxResponse", stkClass, true},
      {u"checkVat", stkClass, true},
  };
  return types;
}

class TCheckVatPort : public TInterfacedObject, public checkVatPortType {
 public:
  explicit TCheckVatPort(TZvSoapTransport t) : fTransport(std::move(t)) {}
  std::unique_ptr<checkVatResponse> checkVat(const ::checkVat& parameters) override {
    return SoapInvoke<checkVatResponse>(fTransport, kPort, u"checkVat", parameters);
  }
  std::unique_ptr<checkVatApproxResponse> checkVatApprox(const ::checkVatApprox& parameters) override {
    return SoapInvoke<checkVatApproxResponse>(fTransport, kPort, u"checkVatApprox", parameters);
  }

 private:
  TZvSoapTransport fTransport;
};

}  // namespace

void TZvVIESCheckVATService::Register(StringView ANamespace, StringView AEndpoint) {
  TZvSoapPortInfo port;
  port.Name = kPort;
  port.IID = checkVatPortType::IID;
  port.Namespace = UnicodeString(ANamespace);
  port.Endpoint = UnicodeString(AEndpoint);
  port.Operations.push_back({u"checkVat", u"checkVat", u"checkVatResponse"});
  port.Operations.push_back({u"checkVatApprox", u"checkVatApprox", u"checkVatApproxResponse"});
  // The port is moved away here, so its fields must be filled before.
  ZvSoapRegisterService(std::move(port), UnicodeString(ANamespace) + u":types", Types());
}

void TZvVIESCheckVATService::Unregister() { ZvSoapUnregisterService(kPort, Types()); }

IRef<checkVatPortType> TZvVIESCheckVATService::GetPort(TZvSoapTransport ATransport) {
  return MakeObj<TCheckVatPort>(std::move(ATransport));
}

void uVIESCheckVATServiceInitialization() { TZvVIESCheckVATService::Register(); }
void uVIESCheckVATServiceFinalization() { TZvVIESCheckVATService::Unregister(); }
