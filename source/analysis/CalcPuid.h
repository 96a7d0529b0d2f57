#pragma once
// Fingerprint ids of one or two files for the duplicate check of the merge
// engine: a lookup thread with a tiny file source of its own, waited for on
// the main thread while its synchronised calls run. A lookup run this way
// writes what a coordinated one writes (puidcache; the title row when an id
// other than -1 is given).
#include "analysis/PuidTools.h"

// The id stays empty and the state as the caller set it when the file does
// not exist.
void CalcFilePuid(const QString& fileName, int trackId, const QByteArray& md5, const TPuidErrorHandler& onError,
                  QByteArray& puid, int& state, const TAcoustIDSettings* settings = nullptr);
// Both ids empty and both states -1000 when either file does not exist.
void CalcTwoFilePuids(const QString& file1, const QString& file2, int trackId1, int trackId2, const QByteArray& md51,
                      const QByteArray& md52, const TPuidErrorHandler& onError, QByteArray& puid1, QByteArray& puid2,
                      int& state1, int& state2, const TAcoustIDSettings* settings = nullptr);
// Installs CalcFilePuid as the merge engine's acoustic id provider.
void InstallAcousticIdProvider();
