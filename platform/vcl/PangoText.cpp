#include "PangoText.h"

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

struct TZvPangoTextMetrics::TImpl {
  FcConfig* Config = nullptr;
  PangoFontMap* FontMap = nullptr;
  PangoContext* Context = nullptr;
  PangoLayout* Layout = nullptr;
  std::mutex Lock;  // one layout serves every call

  void Describe(const TFont& AFont) {
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, U8(AFont.Name()).c_str());
    int h = AFont.Height() < 0 ? -AFont.Height() : AFont.Height();
    pango_font_description_set_absolute_size(d, static_cast<double>(h > 0 ? h : 11) * PANGO_SCALE);
    pango_font_description_set_weight(d, AFont.Style().Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(d, AFont.Style().Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(Layout, d);
    pango_font_description_free(d);
    PangoAttrList* attrs = nullptr;
    if (AFont.Style().Contains(fsUnderline) || AFont.Style().Contains(fsStrikeOut)) {
      attrs = pango_attr_list_new();
      if (AFont.Style().Contains(fsUnderline)) pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (AFont.Style().Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    }
    pango_layout_set_attributes(Layout, attrs);
    if (attrs) pango_attr_list_unref(attrs);
  }

  // The logical pixel size of the shaped text.
  TSize Measure(const TFont& AFont, const std::string& AText) {
    std::lock_guard<std::mutex> g(Lock);
    Describe(AFont);
    pango_layout_set_text(Layout, AText.data(), static_cast<int>(AText.size()));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(Layout, &w, &h);
    return TSize{w, h};
  }
};

namespace {
std::atomic<int> gLivePango{0};
}  // namespace

int ZvLivePangoTextMetrics() { return gLivePango.load(); }

TZvPangoTextMetrics::TZvPangoTextMetrics(const std::string& AConfigFile) : fImpl(std::make_unique<TImpl>()) {
  fImpl->Config = FcConfigCreate();
  if (!FcConfigParseAndLoad(fImpl->Config, reinterpret_cast<const FcChar8*>(AConfigFile.c_str()), FcTrue) ||
      !FcConfigBuildFonts(fImpl->Config)) {
    FcConfigDestroy(fImpl->Config);
    fImpl->Config = nullptr;
    throw EZvFontConfig(u"Cannot read the font configuration " + UTF8ToString(AConfigFile));
  }
  fImpl->FontMap = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  if (!fImpl->FontMap) {
    FcConfigDestroy(fImpl->Config);
    throw EZvFontConfig(u"No fontconfig font map");
  }
  // The font map takes its own reference to the configuration.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(fImpl->FontMap), fImpl->Config);
  pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fImpl->FontMap), 96.0);
  fImpl->Context = pango_font_map_create_context(fImpl->FontMap);
  // Measuring and drawing use the same options: grey antialiasing, no
  // hinting, unhinted metrics.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(fImpl->Context, options);
  cairo_font_options_destroy(options);
  fImpl->Layout = pango_layout_new(fImpl->Context);
  ++gLivePango;  // counted once whole: a failed construction is never destroyed
}

TZvPangoTextMetrics::~TZvPangoTextMetrics() {
  --gLivePango;
  if (fImpl->Layout) g_object_unref(fImpl->Layout);
  if (fImpl->Context) g_object_unref(fImpl->Context);
  if (fImpl->FontMap) {
    pango_fc_font_map_shutdown(PANGO_FC_FONT_MAP(fImpl->FontMap));
    g_object_unref(fImpl->FontMap);
  }
  if (fImpl->Config) FcConfigDestroy(fImpl->Config);
}

int TZvPangoTextMetrics::TextWidth(const TFont& AFont, StringView AText) {
  return fImpl->Measure(AFont, U8(AText)).cx;
}

int TZvPangoTextMetrics::TextHeight(const TFont& AFont) { return fImpl->Measure(AFont, "Xg").cy; }

void TZvPangoTextMetrics::Draw(cairo_surface_t* ASurface, const TFont& AFont, StringView AText, int X, int Y,
                               const TRect& AClip) {
  std::string text = U8(AText);
  std::lock_guard<std::mutex> g(fImpl->Lock);
  fImpl->Describe(AFont);
  pango_layout_set_text(fImpl->Layout, text.data(), static_cast<int>(text.size()));
  TColor c = AFont.Color();
  cairo_t* cr = cairo_create(ASurface);
  cairo_rectangle(cr, AClip.Left, AClip.Top, AClip.Width(), AClip.Height());
  cairo_clip(cr);
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
  // A turned font turns the line about its start, counter-clockwise.
  cairo_translate(cr, X, Y);
  if (AFont.Orientation() != 0) cairo_rotate(cr, -AFont.Orientation() * 3.14159265358979323846 / 1800.0);
  cairo_move_to(cr, 0, 0);
  pango_cairo_show_layout(cr, fImpl->Layout);
  cairo_destroy(cr);
}

namespace {
std::mutex gDrawingLock;
std::unique_ptr<TZvPangoTextMetrics> gDrawing;
bool gDrawingFailed = false;
}  // namespace

bool ZvDrawPangoText(cairo_surface_t* ASurface, const TFont& AFont, StringView AText, int X, int Y,
                     const TRect& AClip) {
  TZvPangoTextMetrics* p;
  {
    std::lock_guard<std::mutex> g(gDrawingLock);
    if (!gDrawing && !gDrawingFailed) {
      try {
        gDrawing = std::make_unique<TZvPangoTextMetrics>(ZvProjectFontConfigFile());
      } catch (const EZvFontConfig&) {
        gDrawingFailed = true;
      }
    }
    p = gDrawing.get();
  }
  if (!p) return false;
  TFont f = AFont;
  f.SetColor(ColorToRGB(AFont.Color()));
  p->Draw(ASurface, f, AText, X, Y, AClip);
  return true;
}

bool ZvReleasePangoDrawing() {
  std::lock_guard<std::mutex> g(gDrawingLock);
  bool had = gDrawing != nullptr;
  gDrawing.reset();
  gDrawingFailed = false;
  return had;
}

UnicodeString TZvPangoTextMetrics::ResolvedFamily(const TFont& AFont) {
  std::lock_guard<std::mutex> g(fImpl->Lock);
  fImpl->Describe(AFont);
  PangoFont* f = pango_font_map_load_font(fImpl->FontMap, fImpl->Context,
                                          pango_layout_get_font_description(fImpl->Layout));
  if (!f) return UnicodeString();
  PangoFontDescription* d = pango_font_describe(f);
  UnicodeString r = UTF8ToString(pango_font_description_get_family(d) ? pango_font_description_get_family(d) : "");
  pango_font_description_free(d);
  g_object_unref(f);
  return r;
}

// The pinned configuration ships beside the binary that holds this code:
// fonts/fonts.conf in the build folder (the module, the tests and the tools
// are all built there) or in the module's installed folder; a program
// installed in bin reads the one of the module's folder. No folder of the
// build is compiled in, so an installed module never looks there.
std::string ZvProjectFontConfigFile() {
  Dl_info info{};
  std::string dir = "./";
  if (::dladdr(reinterpret_cast<void*>(&ZvProjectFontConfigFile), &info) && info.dli_fname) {
    std::string self = info.dli_fname;
    // The loader names the binary as it was opened: relative to the working
    // folder for a program started as "./prog" (fontconfig refuses a
    // configuration file given by a relative name), or by a link a host
    // keeps in a folder of its own. The set-up ships beside the real file,
    // as the styles and the configuration file are looked for there too.
    if (char* resolved = ::realpath(self.c_str(), nullptr)) {
      self = resolved;
      std::free(resolved);
    }
    const size_t slash = self.find_last_of('/');
    if (slash != std::string::npos) dir = self.substr(0, slash + 1);
  }
  for (const char* candidate : {"fonts/fonts.conf", "../lib/olvar/fonts/fonts.conf"}) {
    const std::string file = dir + candidate;
    if (::access(file.c_str(), R_OK) == 0) return file;
  }
  return dir + "fonts/fonts.conf";
}
