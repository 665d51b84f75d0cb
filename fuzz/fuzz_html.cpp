// Outside HTML through the text helpers: every function either answers or
// raises the scanner's, the URL decoder's or the regular expression's
// error; nothing else may escape.
#include <cstdint>

#include "Encoding.h"
#include "iZRLHttp.h"
#include "uHtml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBytes bytes(data, data + size);
  UnicodeString html = TEncoding::UTF8().GetString(bytes);
  auto guarded = [](auto&& f) {
    try {
      f();
    } catch (const EZvTokenError&) {
    } catch (const EConvertError&) {
    } catch (const EZvRegex&) {
    }
  };
  guarded([&] { (void)CFxHTML::HTML2Text(html); });
  guarded([&] { (void)CFxHTML::BodyHtml(html); });
  guarded([&] { (void)CFxHTML::BodyPlain(html); });
  guarded([&] { (void)CFxHTML::ReplaceMetaCharset(html, u"utf-8"); });
  guarded([&] { (void)CFxHTML::HTTPDecode(html); });
  guarded([&] { (void)CFxHTML::DetectCodePage(bytes); });
  guarded([&] { (void)ZRLHTTPDecode(html); });
  (void)CFxHTML::HTMLRemoveMetaCharset(html);
  (void)CFxHTML::Text2HTML(html, u"utf-8");
  return 0;
}
