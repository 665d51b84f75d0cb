/*
 * Binds the register's messages to the SOAP runtime: it lists the message types and enum texts,
 * files the port with its two operations, and supplies a port object that turns each method into
 * one call over the given transport. Registration and the port's calls meet through the port name
 * and the operation names, so these strings must agree. Register and Unregister work from the same
 * type table.
 */
#include "CRPDPH_v1.h"

// The argument's type alone picks the overload; its value is not read. The texts stand in the
// order of the enumerators.
const TSoapEnumInfo& SoapEnumInfo(NespolehlivyPlatceType) {
  static const TSoapEnumInfo info{u"NespolehlivyPlatceType", {u"NE", u"ANO", u"NENALEZEN"}, {u"NE", u"ANO", u"NENALEZEN"}};
  return info;
}

const TSoapEnumInfo& SoapEnumInfo(BezVypisuUctuType) {
  // The enumerator ANO2 travels as "ANO", so the two lists differ here.
  static const TSoapEnumInfo info{u"BezVypisuUctuType", {u"ANO2"}, {u"ANO"}};
  return info;
}

namespace {

constexpr const char16_t* kCrpdphPort = u"rozhraniCRPDPH";
const std::vector<TZvSoapTypeRow>& CrpdphTypes() {
  // Built on first use and kept for the rest of the run; the enum rows point at the static infos
  // above, which outlive it.
  static const std::vector<TZvSoapTypeRow> types = {
      {u"NespolehlivyPlatceType", stkEnum, false, &SoapEnumInfo(NespolehlivyPlatceType{})},
      {u"DICType", stkSimple, false},
      {u"SeznamZverejnenychUctuType", stkArray, false},
      {u"InformaceOPlatciType", stkClass, false},
      {u"StandardniUcetType", stkClass, false},
      {u"ZverejnenyUcetType", stkClass, false},
      {u"NestandardniUcetType", stkClass, false},
      {u"BezVypisuUctuType", stkEnum, false, &SoapEnumInfo(BezVypisuUctuType{})},
      {u"StatusType", stkClass, false},
      {u"SeznamNespolehlivyPlatceRequest", stkClass, true},
      {u"ucet", stkClass, false},
      {u"dic", stkSimple, false},
      {u"StatusNespolehlivyPlatceRequest", stkArray, true},
      {u"Array_Of_InformaceOPlatciType", stkArray, false},
      {u"SeznamNespolehlivyPlatceResponse", stkClass, true},
      {u"StatusNespolehlivyPlatceResponse", stkClass, true},
  };
  return types;
}

class TCRPDPHPort : public TInterfacedObject, public rozhraniCRPDPH {
 public:
  explicit TCRPDPHPort(TZvSoapTransport t) : fTransport(std::move(t)) {}
  std::unique_ptr<StatusNespolehlivyPlatceResponse> getStatusNespolehlivyPlatce(
      const StatusNespolehlivyPlatceRequest& parameters) override {
    return SoapInvoke<StatusNespolehlivyPlatceResponse>(fTransport, kCrpdphPort, u"getStatusNespolehlivyPlatce", parameters);
  }
  std::unique_ptr<SeznamNespolehlivyPlatceResponse> getSeznamNespolehlivyPlatce(
      const SeznamNespolehlivyPlatceRequest& parameters) override {
    return SoapInvoke<SeznamNespolehlivyPlatceResponse>(fTransport, kCrpdphPort, u"getSeznamNespolehlivyPlatce", parameters);
  }

 private:
  TZvSoapTransport fTransport;
};

}  // namespace

void TZvCRPDPHService::Register(StringView ANamespace, StringView AEndpoint) {
  TZvSoapPortInfo port;
  port.Name = kCrpdphPort;
  port.IID = rozhraniCRPDPH::IID;
  port.Namespace = UnicodeString(ANamespace);
  port.Endpoint = UnicodeString(AEndpoint);
  // Nothing is put between the namespace and the placeholder for the operation name; the default
  // namespace brings its own closing slash.
  port.DefaultSoapAction = UnicodeString(ANamespace) + u"%operationName%";
  port.Operations.push_back(
      {u"getStatusNespolehlivyPlatce", u"StatusNespolehlivyPlatceRequest", u"StatusNespolehlivyPlatceResponse"});
  port.Operations.push_back(
      {u"getSeznamNespolehlivyPlatce", u"SeznamNespolehlivyPlatceRequest", u"SeznamNespolehlivyPlatceResponse"});
  ZvSoapRegisterService(std::move(port), ANamespace, CrpdphTypes());
}

void TZvCRPDPHService::Unregister() { ZvSoapUnregisterService(kCrpdphPort, CrpdphTypes()); }

// Each call makes a new port that owns the transport moved into it.
IRef<rozhraniCRPDPH> TZvCRPDPHService::GetPort(TZvSoapTransport ATransport) {
  return MakeObj<TCRPDPHPort>(std::move(ATransport));
}

void CRPDPH_v1Initialization() { TZvCRPDPHService::Register(); }
void CRPDPH_v1Finalization() { TZvCRPDPHService::Unregister(); }
