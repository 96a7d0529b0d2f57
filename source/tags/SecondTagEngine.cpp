#include "tags/ID3Access.h"
#include "tags/ID3AccessAG3.h"

// The only place that knows which second engine exists.
TID3AccessBase* CreateSecondTagBackend(bool readSettings, int format, int encoding)
{
    if (readSettings)
        return new TID3AccessAG3();
    return new TID3AccessAG3(format, encoding);
}
