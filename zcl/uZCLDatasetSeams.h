// What the framework's data sets ask of the window layer, answered here:
// the form that hosts a component (a form itself, a docked form's host
// form) and that form as the message boxes take it, and a control's parent
// for the context search of components. The unit's initialization
// registers them.
#pragma once

class TComponent;
class TCustomForm;

// The form a component stands for, nil for anything that is not a form.
TCustomForm* ZvDatasetParentFormOf(TComponent* AComponent);
// The parent of a control, nil for anything else.
TComponent* ZvDatasetParentControlOf(TComponent* AComponent);

void uZCLDatasetSeamsInitialization();
void uZCLDatasetSeamsFinalization();
