/*
 * Reads title rows into TTitleValues, merges several of them into one set of shown fields and
 * hands the edited ones to the merge engine. SetTrack has to come first, since it installs
 * Reference and the texts that AddTrack compares with; Edit and SetRatingEntry then record the
 * user's input. Red and Differs carry the state between these steps: Red keeps a text field out of
 * IsModified and Apply, while Differs survives an edit. Apply reads the rows afresh and compares
 * again title by title.
 */
#include "editing/TitleProperties.h"

#include "core/Logging.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

namespace {
const TTranslator Tr("TTitlePropertiesForm");
}

// The left joins keep a title whose artist or album has no main, undeleted row; the name is then
// empty. On false, v is left as it was, because the check comes before the first assignment.
bool ReadTitleValues(int trackId, TTitleValues& v)
{
    auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select title.*, artist.artistname, album.albumname from title left join artist on "
                                         "artist.artistid = title.artistid and artist.main = 1 and artist.deleted = 0 left join album on "
                                         "album.albumid = title.albumid and album.main = 1 and album.deleted = 0 where title.trackid = %1 "
                                         "and title.main = 1 and title.deleted = 0")
                              .arg(trackId));
    if (q->IsEmpty())
        return false;
    auto s = [&](const char* c) { return q->FieldByName(QLatin1String(c))->AsString(); };
    // Numbers stored as texts (or empty) read as 0 rather than failing.
    auto i = [&](const char* c) { return q->FieldByName(QLatin1String(c))->AsString().trimmed().toInt(); };
    v.TrackID = trackId;
    v.Artist = s("artistname");
    v.Album = s("albumname");
    v.Title = s("TrackName");
    v.Genre = s("genre");
    v.Composer = s("composer");
    v.Conductor = s("conductor");
    v.Orchestra = s("orchestra");
    v.Comment = s("comment");
    v.TrackNumber = i("tracknumber");
    v.Year = i("ID3Year");
    v.OrgYear = i("ID3OrigYear");
    v.Rating = i("rating");
    // A title no commit placed yet has its file where the import found it.
    v.FileName = s("filename");
    if (v.FileName.isEmpty())
        v.FileName = s("sourcefilename");
    v.Duration = q->FieldByName(QStringLiteral("duration"))->AsFloat();
    v.Bitrate = i("bitrate");
    v.Vbr = i("isvbr") != 0;
    v.SampleRate = i("samplerate");
    // A null channel mode becomes -1; read as an empty text it would give 0 and hide that nothing
    // is stored.
    v.ChannelMode = q->FieldByName(QStringLiteral("channelmode"))->IsNull() ? -1 : i("channelmode");
    return true;
}

// SetTrack stores these texts and AddTrack compares them, so titles differ where the display does:
// durations that format alike do not turn red, while a variable bitrate of 192 reads "192 (vbr)"
// and differs from a constant 192.
QString TTitleProperties::InfoText(Info i, const TTitleValues& v)
{
    switch (i) {
    case iDuration: return FormatDaysAndTime(v.Duration);
    case iBitrate: return v.Vbr ? QString::number(v.Bitrate) + QLatin1Char(' ') + Tr("(vbr)") : QString::number(v.Bitrate);
    case iStereomode: return ChannelModeToText(v.ChannelMode);
    case iSamplerate: return QLocale().toString(v.SampleRate);
    default: return QString();
    }
}

// Entry 0 is the best rating, 10 is none. A rating of 85 gives 8.5, rounded to the even 8 and so
// entry 2, which GetRating turns back into 80; 75 gives 7.5 and also ends at entry 2. Negative
// ratings count as 0 and land on entry 10; values above 100 are held at entry 0.
int TTitleProperties::RatingToEntry(int rating)
{
    const double r = std::max(0, rating) / 10.0;
    return std::clamp(10 - int(std::nearbyint(r)), 0, 10);
}

// Each entry is half a star below the one before: entry 3 gives 3.5, entry 9 gives 0.5.
QString TTitleProperties::RatingEntryText(int entry)
{
    if (entry >= 10)
        return Tr("Keine Bewertung");
    return QStringLiteral("%1 %2").arg(QLocale().toString(5.0 - 0.5 * entry, 'f', 1), Tr("Sterne"));
}

// A trailing line feed without U+201A before it stays and still counts as a difference. The key
// serves comparison; Apply writes the field's full text.
QString TTitleProperties::CommentKey(const QString& c)
{
    QString k = c;
    const QString pair = QString(QChar(0x201A)) + QLatin1Char('\n');
    while (k.endsWith(pair))
        k.chop(2);
    return k;
}

void TTitleProperties::SetTrack(const TTitleValues& v)
{
    m_adds = 0;
    Reference = v;
    // The texts must follow the order of the Field enum, because the loop below assigns them by
    // index. The empty one belongs to fRating, whose value is kept in RatingEntry instead.
    const QString texts[FieldCount] = {v.Title, QString::number(v.TrackNumber), v.Genre, YearText(v.Year), YearText(v.OrgYear),
                                       QString(), v.Orchestra, v.Composer, v.Conductor, v.Comment, v.Artist, v.Album};
    for (int f = 0; f < FieldCount; ++f)
        Fields[f] = {texts[f], false, false};
    for (int i = 0; i < InfoCount; ++i)
        Infos[i] = {InfoText(Info(i), v), false, false};
    RatingEntry = RatingToEntry(v.Rating);
    RatingRed = false;
}

// Compares t with what is shown now, which may be a year or genre adopted from an earlier title,
// and not with Reference. Marks add up over the calls; nothing here clears one.
void TTitleProperties::AddTrack(const TTitleValues& t)
{
    // The callers hand over the whole selection, the shown title among it:
    // the caption counts only the others.
    if (t.TrackID == -1 || t.TrackID != Reference.TrackID)
        ++m_adds;
    // Artist and album pass false for flag: they turn red but get no Differs, as neither
    // IsModified nor Apply looks at them.
    auto mark = [&](Field f, const QString& value, bool flag) {
        if (Fields[f].Text != value) {
            Fields[f].Red = true;
            if (flag)
                Fields[f].Differs = true;
        }
    };
    mark(fArtist, t.Artist, false);
    mark(fAlbum, t.Album, false);
    mark(fTitle, t.Title, true);
    mark(fTrack, QString::number(t.TrackNumber), true);
    for (int i = 0; i < InfoCount; ++i)
        if (Infos[i].Text != InfoText(Info(i), t))
            Infos[i].Red = true;
    mark(fGenre, t.Genre, true);
    mark(fYear, YearText(t.Year), true);
    mark(fOrgYear, YearText(t.OrgYear), true);
    // Ratings are compared as entries, so 80 and 85 agree: both are entry 2.
    if (RatingToEntry(t.Rating) != RatingEntry) {
        RatingRed = true;
        Fields[fRating].Differs = true;
    }
    mark(fOrchestra, t.Orchestra, true);
    mark(fComposer, t.Composer, true);
    mark(fConductor, t.Conductor, true);
    if (CommentKey(Fields[fComment].Text) != CommentKey(t.Comment)) {
        Fields[fComment].Red = true;
        Fields[fComment].Differs = true;
    }
    // The fields end up with the smallest year above 1000 among the titles.
    auto adopt = [&](Field f, int year) {
        // With 1999 shown, a title from 1987 replaces it and one from 2005 does not. With "0"
        // shown, 2005 is taken. The adopted year is red, so Apply leaves it out until the user
        // edits the field.
        bool ok = false;
        const int shown = Fields[f].Text.toInt(&ok);
        if (!(ok && shown >= 1000 && shown <= year) && year > 1000) {
            Fields[f].Text = QString::number(year);
            Fields[f].Red = true;
            Fields[f].Differs = true;
        }
    };
    adopt(fYear, t.Year);
    adopt(fOrgYear, t.OrgYear);
    if (Fields[fGenre].Text.isEmpty() && !t.Genre.isEmpty()) {
        Fields[fGenre].Text = t.Genre;
        Fields[fGenre].Red = true;
        Fields[fGenre].Differs = true;
    }
}

// Differs stays set, so typing the Reference text again still counts as a change and Apply can
// bring the other titles to it.
void TTitleProperties::Edit(Field f, const QString& text)
{
    Fields[f].Text = text;
    Fields[f].Red = false;
}

void TTitleProperties::SetRatingEntry(int entry)
{
    RatingEntry = std::clamp(entry, 0, 10);
    RatingRed = false;
}

// Artist and album take no part, and the rating has its own check in RatingChanged.
bool TTitleProperties::IsModified() const
{
    auto changed = [&](Field f, const QString& ref) {
        return !Fields[f].Red && (Fields[f].Text != ref || Fields[f].Differs);
    };
    if (changed(fTitle, Reference.Title))
        return true;
    // Compared as a number, so "07" in place of 7 is no change; a text that is no number counts as
    // 0.
    if (!Fields[fTrack].Red && (Fields[fTrack].Text.toInt() != Reference.TrackNumber || Fields[fTrack].Differs))
        return true;
    return changed(fGenre, Reference.Genre) || changed(fYear, YearText(Reference.Year)) || changed(fOrgYear, YearText(Reference.OrgYear))
        || (!Fields[fComment].Red && (CommentKey(Fields[fComment].Text) != CommentKey(Reference.Comment) || Fields[fComment].Differs))
        || changed(fConductor, Reference.Conductor) || changed(fComposer, Reference.Composer) || changed(fOrchestra, Reference.Orchestra);
}

// A stored -1 counts as 0, so an unrated title at entry 10 is unchanged: GetRating gives 100 - 10
// * 10 = 0.
bool TTitleProperties::RatingChanged() const { return std::max(0, Reference.Rating) != GetRating(); }

QString TTitleProperties::Caption() const
{
    // Qt takes a single "&" in many widget texts as a mnemonic marker, hence the doubling. It is
    // done on a copy, because replace changes the string it is called on.
    QString c = Tr("Eigenschaften von %1").arg(QString(Reference.Title).replace(QLatin1Char('&'), QStringLiteral("&&")));
    if (m_adds == 1)
        c += QLatin1Char(' ') + Tr("(und 1 weiterer)");
    else if (m_adds > 1)
        c += QLatin1Char(' ') + Tr("(und %1 weitere)").arg(QLocale().toString(m_adds));
    return c;
}

int TTitleProperties::Apply(TMerge& merge, const QList<int>& trackIds) const
{
    int changedTitles = 0;
    for (int id : trackIds) {
        TTitleValues t;
        if (!ReadTitleValues(id, t)) {
            WriteLog("TTitleProperties", LOG_WARN, QStringLiteral("Apply: title %1 not found, skipped").arg(id));
            continue;
        }
        // The two lists run in parallel: a column name and its value have to be added together.
        QStringList names, values;
        auto put = [&](Field f, const char* column, const QString& current, const QString& value) {
            if (!Fields[f].Red && current != value) {
                names << QLatin1String(column);
                values << value;
            }
        };
        // This compares the shown fields with Reference, so it gives the same answer for each
        // title; the tests below then pick the columns in which this title differs.
        const bool modified = IsModified();
        if (modified) {
            put(fTitle, "TrackName", t.Title, Fields[fTitle].Text);
            put(fTrack, "tracknumber", QString::number(t.TrackNumber), QString::number(Fields[fTrack].Text.toInt()));
            put(fGenre, "genre", t.Genre, Fields[fGenre].Text);
            // 0, -1 and no number all mean "no year".
            auto year = [](int y) { return y > 0 ? y : 0; };
            // Both years are normalised before comparing, so a stored -1 against a shown "0"
            // writes nothing. Clearing a field that held 1987 writes the column's own value for no
            // year, "0" or "-1".
            auto putYear = [&](Field f, const char* column, int current, const char* none) {
                const int v = year(Fields[f].Text.toInt());
                if (!Fields[f].Red && year(current) != v) {
                    names << QLatin1String(column);
                    values << (v > 0 ? QString::number(v) : QLatin1String(none));
                }
            };
            putYear(fYear, "ID3Year", t.Year, "0");
            putYear(fOrgYear, "ID3OrigYear", t.OrgYear, "-1");
            put(fComposer, "composer", t.Composer, Fields[fComposer].Text);
            put(fConductor, "conductor", t.Conductor, Fields[fConductor].Text);
            put(fOrchestra, "orchestra", t.Orchestra, Fields[fOrchestra].Text);
            if (!Fields[fComment].Red && CommentKey(t.Comment) != CommentKey(Fields[fComment].Text)) {
                names << QStringLiteral("comment");
                values << Fields[fComment].Text;
            }
        }
        // Kept outside the block above, since the rating can change while the text fields do not.
        if (RatingChanged() && t.Rating != GetRating()) {
            names << QStringLiteral("rating");
            values << QString::number(GetRating());
        }
        // A title that already holds the wanted values is neither passed on nor counted.
        if (!names.isEmpty()) {
            merge.SetTitleProperties(id, names, values, -1, false);
            ++changedTitles;
        }
    }
    return changedTitles;
}
