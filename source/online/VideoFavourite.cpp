/*
 * Turns what the user typed into a video reference and moves references to and from the title's
 * database row. ReferenceOfInput touches no database; its result is what Store takes, and an empty
 * one clears the stored value. Stored reads the value back.
 */
#include "online/VideoFavourite.h"

#include "core/Errors.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "online/VideoAPI.h"

#include <QStringList>

namespace {
const TTranslator Tr("TVideoFavourite");
}

QString TVideoFavourite::ReferenceOfInput(const TVideoAPI& api, const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QString();
    QString reference = api.ReferenceOfLink(t);
    // A stored reference given back as it is ("Vimeo:123").
    if (reference.isEmpty() && !t.contains(QLatin1Char('/'))) {
        // FindByName ignores case and item->Name restores the service's own spelling, so "vimeo:
        // 123" becomes "Vimeo:123". An id that is empty or has a blank inside is refused.
        const TVideoAPIItem* item = api.FindByName(TVideoAPI::GetVideoService(t));
        const QString id = TVideoAPI::GetVideoId(t).trimmed();
        if (item && !id.isEmpty() && !id.contains(QLatin1Char(' ')))
            reference = item->Name + QLatin1Char(':') + id;
    }
    if (reference.isEmpty()) {
        QStringList names;
        for (const auto& item : api.Items())
            names << item->Name;
        throw EMelomark(Tr("Die Adresse \"%1\" zeigt auf kein Video von %2.").arg(t, names.join(QStringLiteral(", "))));
    }
    return reference;
}

void TVideoFavourite::Store(int trackId, const QString& reference)
{
    if (LibraryReadOnlyMode())
        throw EMelomark(Tr("Die Bibliothek ist schreibgeschützt."));
    auto q = CreateQuery(TQueryMode::Editable);
    q->SQL = QStringLiteral("update title set videourl = ? where trackid = ?");
    // An empty reference is written as SQL null, not as an empty string.
    q->Params = {reference.isEmpty() ? QVariant() : QVariant(reference), trackId};
    // No row changed means that no title has this trackid.
    if (q->ExecSQL() == 0)
        throw EMelomark(Tr("Der Titel %1 ist nicht in der Bibliothek.").arg(trackId));
}

QString TVideoFavourite::Stored(int trackId)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select videourl from title where trackid = ?");
    q->Params = {trackId};
    q->Open();
    // An unknown trackid gives an empty string here, whereas Store raises for it.
    return q->Eof() ? QString() : q->Fields(0)->AsString();
}
