/*
 * Turns the focused title into the panel's texts and the edited texts back into library changes.
 * TrackDetailTexts builds the field list, TTrackDetailEdits::From picks out the editable part, and
 * SaveTrackDetails lets CollectTrackDetailChanges compare the edits with the title before it calls
 * TMerge. That comparison works on texts, so a value must be formatted the same way when it is
 * shown and when it is compared; otherwise an untouched field would count as edited. The field
 * names tie the list and the edits together.
 */
#include "mainwindow/TrackDetails.h"

#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/RowLookup.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "tags/MP3List.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <memory>

namespace {
const TTranslator trMain("TMainForm");

// Zero and negative day numbers stand for no date and show as nothing.
QString dateText(double day)
{
    if (day <= 0)
        return QString();
    return QLocale().toString(DayNumberToDateTime(day), QLocale::ShortFormat);
}

// Zero counts as no value here, unlike the track number, where 0 is shown.
QString numberText(int n) { return n > 0 ? QString::number(n) : QString(); }

// A text that is an integer, or nothing.
bool asInteger(const QString& text, int& value)
{
    // A failed toInt also sets value to 0, so callers must test the result before they use the
    // number.
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}
} // namespace

// An unknown name gives the same empty text as an empty field.
QString TTrackDetailTexts::Text(const QString& name) const
{
    for (const auto& f : Fields)
        if (f.first == name)
            return f.second;
    return QString();
}

QStringList TrackDetailEditNames()
{
    return {QStringLiteral("sArtist"),   QStringLiteral("sAlbum"),    QStringLiteral("sTrackNumber"), QStringLiteral("sTrackName"),
            QStringLiteral("sTags"),     QStringLiteral("sGenre"),    QStringLiteral("sYear"),        QStringLiteral("sOrgYear"),
            QStringLiteral("sComposer"), QStringLiteral("sOrchestra"), QStringLiteral("sConductor"),  QStringLiteral("sComment"),
            QStringLiteral("sRemixOf")};
}

QString BitrateText(int bitrate, bool vbr, int estimatedBitrate)
{
    if (bitrate <= 0)
        return QString();
    QString t = QString::number(bitrate) + QStringLiteral(" kbit/s");
    if (vbr)
        t += QStringLiteral(" vbr");
    // At 320 an estimate of 305 is shown, as it lies below 306; an estimate of 306 is not. Zero or
    // less means there is no estimate.
    if (estimatedBitrate > 0 && estimatedBitrate < bitrate - 14)
        t += QStringLiteral(" (") + trMain("Korrigierte Bitrate") + QStringLiteral(": ") + QString::number(estimatedBitrate) + QLatin1Char(')');
    return t;
}

TTrackDetailTexts TrackDetailTexts(const TMP3Item* item, int selectedCount, bool readOnly, const QString& additionalArtists,
                                   const QString& userTags)
{
    TTrackDetailTexts t;
    auto add = [&t](const char* name, const QString& text) { t.Fields.append({QLatin1String(name), text}); };
    if (item && selectedCount == 1) {
        t.Single = true;
        t.ReadOnly = readOnly;
        add("sArtist", item->ArtistName);
        add("sFeaturing", additionalArtists);
        add("sAlbum", item->AlbumName);
        // Only a negative number means none, so track 0 shows as "0". CollectTrackDetailChanges
        // repeats this rule for its comparison.
        add("sTrackNumber", item->TrackNumber >= 0 ? QString::number(item->TrackNumber) : QString());
        add("sTrackName", item->TrackName);
        add("lTrackLength", item->Duration > 0 ? FormatDaysAndTime(item->Duration) : QString());
        add("lBitrate", BitrateText(item->Bitrate, item->IsVBR, item->EstimatedBitrate));
        add("lChannelMode", ChannelModeToText(item->ChannelMode));
        add("lType2", QString::fromLatin1(item->FileType));
        add("sTags", userTags);
        // The title's own Genre goes before GenreName. CollectTrackDetailChanges must make the
        // same choice, or a genre that came from GenreName would be saved as an edit.
        add("sGenre", item->Genre.isEmpty() ? item->GenreName : item->Genre);
        add("sYear", numberText(item->Year));
        add("sOrgYear", numberText(item->OrigYear));
        add("sComposer", item->Composer);
        add("sOrchestra", item->Orchestra);
        add("sConductor", item->Conductor);
        add("sComment", item->Comment);
        add("sRemixOf", item->RemixArtist);
        add("lLastPlayed", item->PlayCount <= 0 ? trMain("(noch nie)") : dateText(item->LastPlayed));
        t.PlayCountShown = item->PlayCount > 0;
        // Two resource texts, so that a translation may tell one from many.
        add("lPlayCount", item->PlayCount == 1   ? trMain("%1 mal gespielt").arg(QLocale().toString(item->PlayCount))
                          : item->PlayCount > 1 ? QCoreApplication::translate("TMainForm", "%1 mal gespielt", "plural")
                                                      .arg(QLocale().toString(item->PlayCount))
                                                : QString());
        add("lImported", dateText(item->Imported));
        add("lChangeTime", dateText(item->Changed));
        return t;
    }
    // With no title or several, the same names are added in the same order with empty texts, so a
    // caller that walks Fields clears what an earlier title left. ReadOnly is set whatever the
    // library's mode.
    t.ReadOnly = true;
    for (const char* name : {"sArtist", "sFeaturing", "sAlbum", "sTrackNumber", "sTrackName", "lTrackLength", "lBitrate", "lChannelMode",
                             "lType2", "sTags", "sGenre", "sYear", "sOrgYear", "sComposer", "sOrchestra", "sConductor", "sComment",
                             "sRemixOf", "lLastPlayed", "lPlayCount", "lImported", "lChangeTime"})
        add(name, QString());
    // Index 0 is sArtist because the loop above adds it first; the hint would move to another
    // field if that order changed.
    if (item && selectedCount != 1)
        t.Fields[0].second = trMain("<Mehrere Dateien>");
    return t;
}

TTrackDetailEdits TTrackDetailEdits::From(const TTrackDetailTexts& texts)
{
    TTrackDetailEdits e;
    // SetField's result is ignored: sTags is among the names but has no member in the edits, so
    // its text is not carried over.
    for (const QString& name : TrackDetailEditNames())
        e.SetField(name, texts.Text(name));
    return e;
}

namespace {
// Gives the member behind a field name, or null for a name without one. The pointer leads into e
// and lives no longer than e does.
QString* editField(TTrackDetailEdits& e, const QString& name)
{
    // The two arrays are matched by position, and the loop below counts to 12: a new field needs
    // an entry at the same place in both and a higher bound.
    static const char* const names[] = {"sArtist", "sAlbum", "sTrackNumber", "sTrackName", "sGenre", "sYear",
                                        "sOrgYear", "sComposer", "sOrchestra", "sConductor", "sComment", "sRemixOf"};
    QString* fields[] = {&e.Artist, &e.Album, &e.TrackNumber, &e.TrackName, &e.Genre, &e.Year,
                         &e.OrgYear, &e.Composer, &e.Orchestra, &e.Conductor, &e.Comment, &e.RemixOf};
    for (int i = 0; i < 12; ++i)
        if (name == QLatin1String(names[i]))
            return fields[i];
    return nullptr;
}
} // namespace

QString TTrackDetailEdits::Field(const QString& name) const
{
    // The const_cast only lets editField serve both directions; the member is read here and not
    // changed.
    QString* f = editField(const_cast<TTrackDetailEdits&>(*this), name);
    return f ? *f : QString();
}

bool TTrackDetailEdits::SetField(const QString& name, const QString& value)
{
    QString* f = editField(*this, name);
    if (!f)
        return false;
    *f = value;
    return true;
}

// Compares without touching the library or the title. Names and Values grow together through put,
// so entry i of one belongs to entry i of the other.
TTrackDetailChanges CollectTrackDetailChanges(const TMP3Item& old, const TTrackDetailEdits& e)
{
    TTrackDetailChanges c;
    auto put = [&c](const char* name, const QString& value) {
        c.Names << QLatin1String(name);
        c.Values << value;
    };
    const QString genre = old.Genre.isEmpty() ? old.GenreName : old.Genre;
    if (e.Genre != genre)
        put("GENRE", e.Genre);
    int n = 0;
    // Year 0 is shown as an empty text, so both "0" and an empty text count as unchanged for it.
    // With 1999 stored, 2001 becomes a change, while "20x1" fails asInteger and adds nothing.
    if (e.Year != QString::number(old.Year) && e.Year != numberText(old.Year) && asInteger(e.Year, n))
        put("ID3Year", QString::number(n));
    // Stored years of 0 or less compare as an empty field, so here a typed "0" does count as a
    // change, unlike for the year above.
    const bool orgChanged = old.OrigYear > 0 ? e.OrgYear != QString::number(old.OrigYear) : !e.OrgYear.isEmpty();
    if (orgChanged && asInteger(e.OrgYear, n))
        put("ID3OrigYear", QString::number(n));
    if (e.Composer != old.Composer)
        put("COMPOSER", e.Composer);
    if (e.Conductor != old.Conductor)
        put("CONDUCTOR", e.Conductor);
    if (e.Orchestra != old.Orchestra)
        put("ORCHESTRA", e.Orchestra);
    if (e.RemixOf != old.RemixArtist)
        put("RemixArtist", e.RemixOf);
    if (e.Comment != old.Comment)
        put("Comment", e.Comment);
    const QString number = old.TrackNumber >= 0 ? QString::number(old.TrackNumber) : QString();
    if (e.TrackNumber != number && asInteger(e.TrackNumber, n))
        put("TRACKNUMBER", QString::number(n));
    c.RenameTitle = e.TrackName != old.TrackName;
    // A different album text counts only for a title that has a track id; a different artist
    // counts in either case.
    c.ArtistOrAlbum = e.Artist != old.ArtistName || (e.Album != old.AlbumName && old.TrackID != -1);
    return c;
}

TTrackDetailSaveResult SaveTrackDetails(TMerge& merge, TMP3Item& focused, const TTrackDetailEdits& e)
{
    TTrackDetailSaveResult r;
    // focused is overwritten step by step below, while the later steps still need the former names
    // and ids, so they read this copy.
    std::unique_ptr<TMP3Item> old(focused.Clone());
    const TTrackDetailChanges c = CollectTrackDetailChanges(*old, e);
    r.TrackId = old->TrackID;
    // One changed property is enough to copy all of them into focused; the unchanged ones receive
    // the text they already showed.
    if (!c.Names.isEmpty()) {
        int n = 0;
        focused.Genre = e.Genre;
        if (asInteger(e.Year, n))
            focused.Year = n;
        focused.OrigYear = asInteger(e.OrgYear, n) ? n : 0;
        focused.Composer = e.Composer;
        focused.Orchestra = e.Orchestra;
        focused.Conductor = e.Conductor;
        focused.RemixArtist = e.RemixOf;
        focused.Comment = e.Comment;
        if (asInteger(e.TrackNumber, n))
            focused.TrackNumber = n;
        focused.Preview = true;
        r.PropertiesChanged = true;
    }
    if (c.RenameTitle) {
        // The rename may hand back another id, so r.TrackId is replaced and the later steps work
        // with the new one.
        r.TrackId = merge.RenameTitle(r.TrackId, old->FolderID, e.TrackName, -1, -1, QString(), QString(), -1);
        focused.TrackName = e.TrackName;
        focused.TrackID = r.TrackId;
        r.TitleRenamed = true;
    }
    if (c.ArtistOrAlbum) {
        const int keyMode = TSettings::GetNameMatchMode();
        // The names are turned into ids first, because only the ids tell a new spelling of the
        // same entries from a move to others. The album is looked up under the artist id just
        // found, so the order matters.
        const int artistId = GetArtistID(e.Artist, keyMode, true, false);
        const int albumId = GetAlbumID(e.Album, artistId, old->FolderID, QString(), keyMode, old->Sampler, true, false, 0, 0);
        if (artistId == old->ArtistID && albumId == old->AlbumID) {
            // The texts differ only where the name keys do not look.
            if (e.Album != old->AlbumName) {
                // The flag after Sampler is true only if the names differ in more than letter
                // case: "Live" to "LIVE" passes false. RenameArtist below gets its flag the same
                // way.
                merge.RenameAlbum(artistId, albumId, old->FolderID, e.Album, old->Sampler,
                                  e.Album.compare(old->AlbumName, Qt::CaseInsensitive) != 0, false, false);
                focused.AlbumName = e.Album;
                r.AlbumRenamed = true;
            }
            if (e.Artist != old->ArtistName) {
                merge.RenameArtist(artistId, old->FolderID, e.Artist, e.Artist.compare(old->ArtistName, Qt::CaseInsensitive) != 0);
                focused.ArtistName = e.Artist;
                r.ArtistRenamed = true;
            }
        } else {
            // At least one id differs, so the title moves to the other album or artist within its
            // folder, and the names of the entries it leaves are not touched.
            r.TrackId = merge.ReassignTitle(r.TrackId, albumId, old->FolderID, artistId, false, e.Album, e.Artist, old->Sampler, true);
            focused.TrackID = r.TrackId;
            focused.ArtistID = artistId;
            focused.AlbumID = albumId;
            focused.ArtistName = e.Artist;
            focused.AlbumName = e.Album;
            r.Reassigned = true;
        }
        r.TitleRenamed = false;
    }
    // Written to the id that a rename or move handed back, so that the
    // properties land on the row that lives on.
    if (!c.Names.isEmpty())
        merge.SetTitleProperties(r.TrackId, c.Names, c.Values, -1, false);
    return r;
}
