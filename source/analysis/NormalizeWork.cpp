/*
 * Shared steps for the normalisation threads: library rows are updated by path on the main thread,
 * gains are rounded to their stored form, and one file's tags are changed under the tag lock on
 * the calling thread. Tag failures come back as text; an empty text means the tags were written.
 */
#include "analysis/NormalizeWork.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/MkThread.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "tags/ID3Access.h"

#include <QFileInfo>
#include <QVariant>

#include <cmath>

void UpdateTitlesOfFile(const QString& setClause, const QVariantList& values, const QString& path)
{
    TMkThread::Synchronize([&] {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("update title set ") + setClause
                 + QStringLiteral(" where (filename = ? collate unicode_ci and filename = ?)"
                                  " or (sourcefilename = ? collate unicode_ci and sourcefilename = ?)");
        // The set clause's placeholders stand first, so its values do too; the path then fills the
        // four in the where clause.
        q->Params = values;
        q->Params << path << path << path << path;
        q->ExecSQL();
    });
}

double StoredGain(double gain)
{
    // As a float, -6.54 is about -6.53999996; rounding to six decimals gives -6.54 again.
    const double single = double(float(gain));
    return std::round(single * 1e6) / 1e6;
}

QString FileMissingText(const QString& path)
{
    return MmkTr("Die angegebene Datei \"%1\" existiert nicht.").arg(path);
}

QString ChangeGainTags(TID3Access& tags, const QString& path, const std::function<void(TID3AccessBase*)>& change)
{
    // Checked before the lock is taken, so this return has nothing to release.
    if (!QFileInfo(path).isFile())
        return FileMissingText(path);
    QString error;
    QString ticket;
    tags.lock(&tags, "SetGainToMP3", ticket);
    try {
        tags.SetFileName(path);
        tags.Setactive(true);
        TID3AccessBase* a = tags.GetAccess();
        if (!a || !a->Valid) {
            error = MmkTr("Die Tags der Datei \"%1\" können nicht gelesen werden.").arg(path);
        } else {
            change(a);
            if (!a->Commit(true)) {
                const QString last = a->GetLastErrorText();
                error = MmkTr("Die Tags der Datei \"%1\" konnten nicht geschrieben werden.").arg(path)
                        + (last.isEmpty() ? QString() : QLatin1Char(' ') + last);
            }
        }
        tags.Setactive(false);
    } catch (const std::exception& e) {
        // The exception becomes an error text, so control still reaches the unlock below.
        LogException("SetGainToMP3", QStringLiteral("Writing the gains of ") + path, &e);
        error = MmkTr("Die Tags der Datei \"%1\" konnten nicht geschrieben werden.").arg(path) + QLatin1Char(' ')
                + QString::fromUtf8(e.what());
        tags.Setactive(false);
    }
    tags.unlock(ticket, &tags);
    if (!error.isEmpty())
        WriteLog("SetGainToMP3", LOG_INFO, error, true);
    return error;
}
