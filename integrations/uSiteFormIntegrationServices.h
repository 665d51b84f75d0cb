// Puts the three tab integrations into the site form's class-wide registry
// when this layer starts; the site form's unit below declares the registry.
#pragma once

void uSiteFormIntegrationServicesInitialization();
void uSiteFormIntegrationServicesFinalization();
