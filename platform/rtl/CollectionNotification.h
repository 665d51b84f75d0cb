// The notifications of collections, shared by the component collections
// (cnAdded, cnExtracting, cnDeleting) and the generic ones.
#pragma once

enum TCollectionNotification { cnAdding, cnAdded, cnExtracting, cnExtracted, cnDeleting, cnRemoved };
