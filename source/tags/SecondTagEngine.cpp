#include "tags/ID3Access.h"

// The only place that knows which second engine exists. Until one is built
// the facade's choice table sends its files to the TagLib back end.
TID3AccessBase* CreateSecondTagBackend(bool /*readSettings*/, int /*format*/, int /*encoding*/)
{
    return nullptr;
}
