/*
 * Runs a regular expression over one field of the library's titles, tags the hits and, on request,
 * writes the replaced values. BuildSelectSQL turns the scope into one query; Execute walks its
 * rows, tags and counts each match and hands the new value to the branch for its field. The checks
 * that can refuse a run come before the transaction is opened and the old tag rows are deleted, so
 * a refused run leaves the earlier hits marked. BeginRun and EndRun enclose the loop.
 */
#include "editing/RegexSearch.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/RowLookup.h"
#include "database/TagSupport.h"
#include "editing/PcreRegex.h"
#include "explorer/ListColumns.h"
#include "explorer/MP3Explorer.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QSet>

namespace {

const TTranslator Tr("TRegexForm");

int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }
QString Str(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsString(); }

} // namespace

QString TRegexSearchStep::FoundMessage(int count)
{
    if (count == 0)
        return Tr("Keine Titel gefunden");
    if (count == 1)
        return Tr("1 Titel gefunden");
    // The number is formatted by the default locale, so 1234 reads "1.234" under German settings.
    return Tr("%1 Titel gefunden").arg(QLocale().toString(count));
}

QString TRegexSearchStep::ScopeText() const
{
    // The first id that is set decides: with both an album and a folder set, the text names the
    // album.
    if (!Global) {
        if (Scope.AlbumId != -1)
            return Tr("Es werden alle Titel des aktuell markierten Albums verarbeitet.");
        if (Scope.ArtistId != -1)
            return Tr("Es werden alle Titel des aktuell markierten Interpreten verarbeitet.");
        if (Scope.FolderId != -1)
            return Tr("Es werden alle Titel des aktuell markierten Ordners verarbeitet.");
    }
    return Tr("Es werden alle Titel verarbeitet.");
}

QString TRegexSearchStep::BuildSelectSQL() const
{
    // Each limit that is set adds one "and" term, so they narrow each other; -1 or an empty list
    // adds none. Track ids 4 and 7 with folder 3 give "and (title.trackid in (4,7)) and
    // (album.folderid = 3)". Only integers enter the text, so nothing needs quoting.
    QString cond;
    if (!Global) {
        if (!Scope.TrackIds.isEmpty()) {
            QStringList ids;
            for (int id : Scope.TrackIds)
                ids << QString::number(id);
            cond += QStringLiteral(" and (title.trackid in (") + ids.join(QLatin1Char(',')) + QStringLiteral(")) ");
        }
        if (Scope.FolderId != -1)
            cond += QStringLiteral(" and (album.folderid = ") + QString::number(Scope.FolderId) + QStringLiteral(") ");
        if (Scope.ArtistId != -1)
            cond += QStringLiteral(" and (title.artistid = ") + QString::number(Scope.ArtistId) + QStringLiteral(") ");
        if (Scope.AlbumId != -1)
            cond += QStringLiteral(" and (title.albumid = ") + QString::number(Scope.AlbumId) + QStringLiteral(") ");
    }
    // The artist joined is the title's, not the album's. A title drops out when its own, its
    // album's or its artist's row is deleted or not the main one.
    return QStringLiteral(
               " Select title.*, artist.artistname, album.albumid, album.folderid, album.sampler, album.albumname, album.albumartist  "
               "from artist, album, title  where title.main=1    and title.deleted = 0    and album.main=1    and album.deleted = 0    "
               "and artist.main=1    and artist.deleted = 0    and artist.artistid = title.artistid    and album.albumid = "
               "title.albumid ") +
           cond;
}

void TRegexSearchStep::Execute()
{
    m_found = 0;
    m_errors.clear();
    const QString field = GetColumnFieldName(FieldColumn);
    if (field.isEmpty())
        throw EMelomark(Tr("In dieser Spalte kann nicht gesucht werden."));
    // Only replacing needs a writable library and an editable column; a plain search passes by
    // both checks.
    if (Replace) {
        CheckWritable();
        if (IsColumnReadOnly(FieldColumn))
            throw EMelomark(Tr("Diese Spalte kann nicht geändert werden."));
    }
    // Trimming serves only the test for a blank expression. Otherwise the text is compiled as
    // typed, so spaces at its ends are part of the pattern.
    TPcreRegex re(Expression.trimmed().isEmpty() ? QString() : Expression);
    if (Expression.trimmed().isEmpty())
        throw EMelomark(Tr("Bitte geben Sie einen regulären Ausdruck ein."));
    if (!re.IsValid())
        throw EMelomark(Tr("Der Reguläre Ausdruck ist ungültig: %1").arg(re.Error()));

    OpenExplorerTransaction();
    const int tagId = TTagSupport::GetRegexTagID();
    TTagSupport::DeleteTagRows(tagId);

    // The similarity factor is shared beyond this run, so it is saved here, held at 1.0 while the
    // merge engine renames, and put back by finish.
    const double similarity = GetActiveSimilarityFactor();
    SetActiveSimilarityFactor(1.0);
    TMerge merge;
    BeginRun();
    QSet<QString> renamed;
    int replacements = 0;
    bool committed = false;
    // Called on the normal path and before an exception is passed on, so neither the changed
    // factor nor the open run outlasts Execute.
    auto finish = [&]() {
        SetActiveSimilarityFactor(similarity);
        EndRun();
    };
    try {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = BuildSelectSQL();
        q->Open();
        const int rows = q->RecordCount();
        TField* column = q->FindField(field);
        const bool isFileName = field.compare(QLatin1String("filename"), Qt::CaseInsensitive) == 0;
        QElapsedTimer clock;
        clock.start();
        int count = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            ++count;
            // Progress is reported at most about every 100 ms, and also on the last row so that
            // the display reaches its end.
            if (clock.elapsed() >= 100 || count == rows) {
                clock.restart();
                if (OnProgress)
                    OnProgress(count, qMax(1, rows));
            }
            // A stop leaves the loop normally: titles handled so far keep their tags and changes,
            // and the closing steps below still run.
            if (!BeforeTitle())
                break;
            QString value = column ? column->AsString() : QString();
            // A title without a file name is searched by its source file name instead; Replacement
            // then works on that value too.
            if (isFileName && value.isEmpty())
                value = Str(*q, "sourcefilename");
            if (value.isEmpty())
                continue;
            if (!re.Match(value)) {
                if (!re.Error().isEmpty())
                    m_errors << QStringLiteral("%1\t%2").arg(QString::number(Int(*q, "trackid")), re.Error());
                continue;
            }
            ++m_found;
            const int trackId = Int(*q, "trackid");
            TTagSupport::AddTagToTrack(trackId, tagId);
            if (!Replace)
                continue;
            m_modified = true;
            // With CommitAfter at 1000, the 1001st match and each later one commit before their
            // own change is written. Matches count here even if their rename is skipped below as
            // already done.
            if (++replacements > CommitAfter) {
                committed = true;
                PeriodicCommit();
            }
            const QString newValue = re.ReplaceFirst(value, Replacement);
            const int folderId = Int(*q, "folderid");
            // Renaming an artist covers a folder, not one title, so it is done once per folder and
            // old name. Ten hits on "Foo" in folder 3 share the key "ar", 3, "Foo" and cause one
            // rename.
            const QString key = QString::number(folderId) + QLatin1Char('\t') + value;
            if (field.compare(QLatin1String("Artistname"), Qt::CaseInsensitive) == 0) {
                if (!renamed.contains(QLatin1String("ar\t") + key)) {
                    renamed.insert(QLatin1String("ar\t") + key);
                    Report(Int(*q, "artistid"), QStringLiteral("artistname"), value, newValue);
                    merge.RenameArtist(Int(*q, "artistid"), folderId, newValue, true);
                }
            } else if (field.compare(QLatin1String("AlbumName"), Qt::CaseInsensitive) == 0) {
                // The key joins artist id, album id and old name, so the titles of one artist on
                // one album lead to a single rename.
                const QString k = QStringLiteral("al\t%1\t%2\t").arg(Int(*q, "artistid")).arg(Int(*q, "albumid")) + value;
                if (!renamed.contains(k)) {
                    renamed.insert(k);
                    const bool sampler = Int(*q, "sampler") != 0;
                    Report(Int(*q, "albumid"), QStringLiteral("albumname"), value, newValue);
                    // A sampler has no single artist, so a null value goes in place of the artist
                    // id.
                    merge.RenameAlbum(sampler ? QVariant() : QVariant(Int(*q, "artistid")), Int(*q, "albumid"), folderId, newValue, sampler,
                                      true, false, false);
                }
            } else if (field.compare(QLatin1String("TrackName"), Qt::CaseInsensitive) == 0) {
                Report(trackId, QStringLiteral("trackname"), value, newValue);
                merge.RenameTitle(trackId, folderId, newValue, -1, -1, QString(), QString(), -1);
            } else if (field.compare(QLatin1String("AlbumArtist"), Qt::CaseInsensitive) == 0) {
                // The album artist belongs to the album row, so the first hit of an album writes
                // it and its other titles are skipped.
                const QString k = QStringLiteral("aa\t%1\t").arg(Int(*q, "albumid")) + value;
                if (!renamed.contains(k)) {
                    renamed.insert(k);
                    Report(Int(*q, "albumid"), QStringLiteral("albumartist"), value, newValue);
                    RunLogged([&] {
                        // The preview copy is made before the row is opened for editing, because
                        // the edit below writes straight to the album table and not through a
                        // rename of the merge engine.
                        TMerge::CopyAlbumToPreview(Int(*q, "albumid"));
                        auto a = CreateQuery(TQueryMode::Editable);
                        a->SQL = QStringLiteral("select * from album where albumid = ? and main <> 0 and deleted = 0");
                        a->Params = {Int(*q, "albumid")};
                        a->Open();
                        if (!a->IsEmpty()) {
                            a->Edit();
                            a->FieldByName(QStringLiteral("albumartist"))->SetAsString(newValue);
                            a->Post();
                        }
                    });
                }
            } else {
                QVariant stored;
                // The engine may store something other than newValue. It hands back the stored
                // value, so the report has to follow the call here, while the other branches
                // report first.
                merge.SetTitleProperty(trackId, field, newValue, stored);
                Report(trackId, field.toLower(), value, stored.toString());
            }
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    // Needed only if a periodic commit took place; it comes after finish, when the run is already
    // closed.
    if (committed && Explorer)
        RunLogged([&] { Explorer->EndTrans(true); });
}
