// Splitting combined artist names of a run ("A feat. B") into a main and an
// additional artist, by one separator or by every known joining word.
#include "import/Merge.h"

#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"

#include <QMap>

void TMerge::SplitArtistsBySeparator(const QString& separator, const QString& artistCondition, const QString& titleCondition)
{
    if (separator.isEmpty())
        return;
    QString cond = artistCondition.trimmed();
    if (!cond.isEmpty()) {
        if (!cond.startsWith(QLatin1String("AND "), Qt::CaseInsensitive) && !cond.startsWith(QLatin1String("OR "), Qt::CaseInsensitive))
            cond = QStringLiteral(" and ") + cond;
        cond = QStringLiteral(" and artistid in (select artistid from title where deleted = 0 ") + cond + QLatin1Char(')');
    }
    // The separator is a value: bound, with its LIKE wildcards taken literally.
    QString literal = separator;
    literal.replace(QLatin1Char('!'), QStringLiteral("!!")).replace(QLatin1Char('%'), QStringLiteral("!%")).replace(QLatin1Char('_'), QStringLiteral("!_"));
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select artistid, artistname from artist where artistname like ? escape '!' ") + cond;
    q->Params = {QStringLiteral("%") + literal + QStringLiteral("%")};
    q->Open();
    QList<QPair<int, QString>> artists;
    for (; !q->Eof(); q->Next())
        artists.append({q->Fields(0)->AsInteger(), q->Fields(1)->AsString()});
    try {
        for (int i = 0; i < artists.size(); ++i) {
            if (OnProgress)
                OnProgress(i, int(artists.size()));
            SplitArtistAtSeparator(artists.at(i).first, artists.at(i).second, separator, separator, titleCondition);
            if ((i + 1) % 100 == 0) {
                GlobalConnection->MmkCommitTrans();
                GlobalConnection->EnsureTransaction();
                // Callers' undo now covers only what follows.
                if (OnIntermediateCommit)
                    OnIntermediateCommit();
            }
        }
    } catch (...) {
        if (OnProgress)
            try {
                OnProgress(-1, -1);
            } catch (...) {
            }
        throw;
    }
    if (OnProgress)
        try {
            OnProgress(-1, -1);
        } catch (...) {
        }
}

void TMerge::ApplyPerformerSortOrder(const QString& artistCondition, const QString& titleCondition)
{
    // Sorted and free of duplicates, both ignoring case.
    QMap<QString, QString> words;
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select distinct Attrib from moreartists where deleted = 0");
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString w = q->Fields(0)->AsString();
        if (!w.isEmpty() && !words.contains(w.toLower()))
            words.insert(w.toLower(), w);
    }
    for (const char* w : {" feat.", " ft.", " featuring", " vs.", " vs "})
        if (!words.contains(QLatin1String(w)))
            words.insert(QLatin1String(w), QLatin1String(w));
    for (const QString& w : std::as_const(words))
        SplitArtistsBySeparator(w, artistCondition, titleCondition);
}
