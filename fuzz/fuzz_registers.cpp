// Answers of the public registers (insolvency, VIES VAT check, unreliable
// VAT payer) as the services read them: the first byte picks the operation,
// the rest is the reply envelope a transport hands back. Every reply is
// read into the response object or refused with an exception of the SOAP
// layer; a response that was read is written again and its codes mapped.
#include <cstddef>
#include <cstdint>

#include "CRPDPH_v1.h"
#include "FuzzSupport.h"
#include "iInsolvencyCheck.h"
#include "uIsirWsCuzkService.h"
#include "uVIESCheckVATService.h"
#include "uZvSoapRuntime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzUnitsUp();
  if (size < 1) return 0;
  const TBytes reply(data + 1, data + size);
  const TZvSoapTransport transport = [&](const UnicodeString&, const UnicodeString&, const TBytes&) { return reply; };
  try {
    switch (data[0] % 5) {
      case 0: {
        auto resp = TZvIsirWsCuzkService::GetPort(transport)->getIsirWsCuzkData(getIsirWsCuzkDataRequest{});
        for (const auto& d : resp->data)
          if (d && d->druhStavKonkursu.Specified)
            (void)ZvInsolvencyProceedingStateCaption(ZvInsolvencyProceedingStateOfCode(d->druhStavKonkursu.Get()));
        (void)SoapRequestEnvelope(*resp);
        break;
      }
      case 1: {
        auto resp = TZvVIESCheckVATService::GetPort(transport)->checkVat(checkVat{});
        (void)SoapRequestEnvelope(*resp);
        break;
      }
      case 2: {
        auto resp = TZvVIESCheckVATService::GetPort(transport)->checkVatApprox(checkVatApprox{});
        (void)SoapRequestEnvelope(*resp);
        break;
      }
      case 3: {
        StatusNespolehlivyPlatceRequest req;
        req.dic = {u"12345678"};
        auto resp = TZvCRPDPHService::GetPort(transport)->getStatusNespolehlivyPlatce(req);
        (void)SoapRequestEnvelope(*resp);
        break;
      }
      default: {
        auto resp = TZvCRPDPHService::GetPort(transport)->getSeznamNespolehlivyPlatce(SeznamNespolehlivyPlatceRequest{});
        (void)SoapRequestEnvelope(*resp);
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}
