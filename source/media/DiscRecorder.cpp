/*
 * Chooses the back end by address: what follows "sim:" is the simulated recorder's folder, other
 * addresses go to libburn.
 */
#include "media/DiscRecorder.h"

QList<TDiscRecorderPtr> ScanDiscRecorders()
{
    return ScanLibburnRecorders();
}

TDiscRecorderPtr OpenDiscRecorder(const QString& address)
{
    if (address.startsWith(QLatin1String("sim:")))
        return CreateSimulatedRecorder(address.mid(4));
    return OpenLibburnRecorder(address);
}
