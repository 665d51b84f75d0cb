/*
 * Keeps one shared settings object, built on the first call.
 */
#include "iSiteSettings.h"

TZvSiteSettings& ZvSiteSettings() {
  static TZvSiteSettings settings;
  return settings;
}
