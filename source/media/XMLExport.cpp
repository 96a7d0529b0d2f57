// The XML export's walk and element writing.
#include "media/XMLExport.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowQueries.h"

#include <QDateTime>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamWriter>

#include <cmath>

// Export declares this URI as the default namespace and elements are written with it, so they come
// out without a prefix. The comment and lyrics elements are the exception.
const char* const TXMLExporter::NamespaceUri = "http://www.trovane.de/melomk";

namespace {

QString Stored(TField* f)
{
    const QVariant v = f->Value();
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (d == std::floor(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    return v.toString();
}

// For attributes that must hold a number: null gives "0" here, where Stored gives an empty text.
QString IntOrZero(TField* f) { return QString::number(f->IsNull() ? 0 : f->AsInteger()); }

// A character XML 1.0 cannot hold as text, even escaped.
bool IsXmlChar(char32_t c)
{
    // The gaps left out are the other control characters below 0x20, the surrogates 0xD800 to
    // 0xDFFF, and 0xFFFE and 0xFFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

// A text the document can hold: characters below 32 that XML forbids become
// the text "&#N;" (so the reader sees what was stored), lone surrogates are
// dropped.
QString XmlSafe(const QString& s)
{
    bool clean = true;
    // The test goes by code point, not by QChar: a character above 0xFFFF takes two QChars, and
    // each half alone would fail it.
    for (char32_t c : s.toUcs4())
        if (!IsXmlChar(c)) {
            clean = false;
            break;
        }
    if (clean)
        return s;
    QString r;
    r.reserve(s.size() + 8);
    for (char32_t c : s.toUcs4()) {
        // A stored character 1 becomes the four characters "&#1;". Where the writer escapes text,
        // the "&" turns into "&amp;", so a reader gets the visible text and not a character
        // reference, which XML 1.0 forbids for such characters too. 0xFFFE and 0xFFFF match
        // neither branch and are dropped.
        if (IsXmlChar(c))
            r.append(QString::fromUcs4(&c, 1));
        else if (c < 32)
            r.append(QStringLiteral("&#%1;").arg(uint(c)));
    }
    return r;
}

} // namespace

// The tag lists are taken once, here, and WriteTrack sorts the tags of each track by the two
// hashes. A tag created after construction is in neither and stays out of the document.
TXMLExporter::TXMLExporter(const TExportProgress& progress, const TExportStatus& status)
    : m_progress(progress), m_status(status)
{
    TTagSupport::GetTagList(true, false, m_libraries);
    TTagSupport::GetUngroupedTags(m_userTags);
    for (int i = 0; i < m_libraries.size(); ++i)
        m_libraryIndex.insert(m_libraries.at(i).Id, i);
    for (int i = 0; i < m_userTags.size(); ++i)
        m_userTagIndex.insert(m_userTags.at(i).Id, i);
}

TXMLExporter::~TXMLExporter() = default;

// The bias counts minutes west of UTC, so zones east of it have a negative one. An offset of 19800
// seconds gives bias -330, hours 5, minutes 30 and "+05:30"; -18000 seconds gives bias 300, hours
// -5 and "-05:00".
QString TXMLExporter::FormatXMLDateTime(const QDateTime& local)
{
    // The standard-time offset: daylight saving time is not applied.
    const int bias = -local.timeZone().standardTimeOffset(local) / 60;
    const int hours = bias / -60;
    const int minutes = std::abs(bias % 60);
    const QString sign = bias / 60 <= 0 ? QStringLiteral("+") : QStringLiteral("-");
    return local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + sign
        + QStringLiteral("%1:%2").arg(std::abs(hours), 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

QString TXMLExporter::FormatScientific(double value)
{
    // One digit, 14 decimals, "E", sign and four exponent digits; a blank
    // stands where a positive value has no sign.
    QString s = QString::number(std::abs(value), 'E', 14);
    const int e = s.indexOf(QLatin1Char('E'));
    const QString mantissa = s.left(e);
    const QString expSign = s.mid(e + 1, 1);
    // Qt writes the exponent with two or three digits. It is read as a number and padded again, so
    // "E+04" becomes "E+0004" and the width stays 23.
    const int exponent = s.mid(e + 2).toInt();
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + mantissa + QStringLiteral("E") + expSign
        + QStringLiteral("%1").arg(exponent, 4, 10, QLatin1Char('0'));
}

// "]]>" would end the CDATA section in the middle of the text.
QString TXMLExporter::CDataText(const QString& text)
{
    QString s = text;
    s.replace(QStringLiteral("]]>"), QStringLiteral("]]&gt;"));
    return s;
}

void TXMLExporter::TextElement(QXmlStreamWriter& w, const QString& name, const QString& value)
{
    w.writeTextElement(QString::fromLatin1(NamespaceUri), name, XmlSafe(value));
}

// Without a condition and without ids there is nothing to export, and the call returns without a
// status or progress report, as it does when no file name is chosen. Errors reach the caller as
// exceptions.
void TXMLExporter::Export(const QString& condition, const QList<int>* trackIds)
{
    // A Cancel from an earlier run must not stop this one, so only a Cancel made after this point
    // counts.
    m_cancel = false;
    if (condition.isEmpty() && (!trackIds || trackIds->isEmpty()))
        return;
    if (m_fileName.isEmpty()) {
        if (!TXLSExporter::SaveDialog
            || !TXLSExporter::SaveDialog(m_fileName, QStringLiteral(".xml"),
                                         MmkTr("xml-Dateien") + QStringLiteral(" (*.xml)|*.xml|")
                                             + MmkTr("Alle Dateien") + QStringLiteral(" (*.*)|*.*")))
            return;
    }
    // Runs after success, cancel and failure alike, so that the listener gets its closing (-1, -1)
    // even when an exception goes on to the caller.
    auto finish = [&] {
        if (m_status)
            m_status(MmkTr("Export beendet."));
        if (m_progress)
            m_progress(-1, -1);
    };
    try {
        // An exception leaves this block without a commit, and QSaveFile then discards its
        // temporary file: an existing target keeps its old content.
        QSaveFile file(m_fileName);
        if (!file.open(QIODevice::WriteOnly))
            throw EMelomark(QStringLiteral("Cannot create \"%1\": %2").arg(m_fileName, file.errorString()));
        QXmlStreamWriter w(&file);
        // Written as a processing instruction, the declaration names just the version. The writer
        // puts out UTF-8, which XML assumes when no encoding is given.
        w.writeProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'"));
        // Must come before the root element: the declaration goes to the next element started, and
        // without it the writer would make up a prefix for the URI.
        w.writeDefaultNamespace(QString::fromLatin1(NamespaceUri));
        w.writeStartElement(QString::fromLatin1(NamespaceUri), QStringLiteral("Melomark"));
        w.writeAttribute(QStringLiteral("xmlns:schemaLocation"), QStringLiteral("melomk.xsd"));
        w.writeAttribute(QStringLiteral("exported"), FormatXMLDateTime(QDateTime::currentDateTime()));
        WriteTracks(w, condition, trackIds);
        w.writeEndDocument();
        // The stream writer does not throw; a full disk shows up in this flag. It is tested before
        // the commit so that a cut document does not replace the target.
        if (w.hasError())
            throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, file.errorString()));
        if (!file.commit())
            throw EMelomark(QStringLiteral("Cannot write \"%1\": %2").arg(m_fileName, file.errorString()));
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// A group is recognised by comparing a row with the one before, so the rows must arrive sorted by
// folder, artist and album; otherwise the same group is opened several times. With a condition
// there is no grouping: the root holds Album elements directly, and their tracks name the artists.
void TXMLExporter::WriteTracks(QXmlStreamWriter& w, const QString& condition, const QList<int>* trackIds)
{
    const QString ns = QString::fromLatin1(NamespaceUri);
    // No paging here: the statement runs once, a row limit in it stays.
    QString sql = TXLSExporter::BuildStatement(QString(), trackIds);
    if (!condition.isEmpty()) {
        sql = condition;
        if (trackIds && !trackIds->isEmpty()) {
            QStringList ids;
            for (int id : *trackIds)
                ids << QString::number(id);
            // The ids are put right behind the first " WHERE ", which is 7 characters long. With
            // ids 3 and 7, "... WHERE year = 1990" becomes "... WHERE  (trackid in (3,7)) AND year
            // = 1990".
            const int at = sql.indexOf(QStringLiteral(" WHERE "), 0, Qt::CaseInsensitive);
            if (at >= 0)
                sql.insert(at + 7, QStringLiteral(" (trackid in (") + ids.join(QLatin1Char(','))
                                       + QStringLiteral(")) AND "));
        }
    }
    auto q = OpenQuery(TQueryMode::ReadOnly, sql);
    const bool grouping = condition.isEmpty();
    const int rows = q->RecordCount();
    int folder = -1, artist = -1, album = -1;
    // Stays true when there is no grouping, since no Folder or Artist element tells the artist
    // then: WriteTrack adds it to each track, and the status shows album names.
    bool sampler = true;
    // Open elements: folder, artist and album, each tracked so that a change
    // closes exactly what belongs to the old group.
    bool folderOpen = false, artistOpen = false, albumOpen = false;
    TMP3UniDACQuery& row = *q;
    for (q->First(); !q->Eof(); q->Next()) {
        // With ProgressScale 0.5 and ProgressOffset 500, row 50 of 200 reports 625 of 1000, so an
        // export can fill one part of a longer progress bar. The lower limit 1 prevents a division
        // by zero.
        if (m_progress)
            m_progress(int(std::lround(double(q->RecNo()) / std::max(rows, 1) * 1000 * ProgressScale + ProgressOffset)),
                       1000);
        // Read right after the progress call, so a Cancel made in that callback takes effect
        // before the row is written. The document is still completed and committed.
        if (m_cancel)
            break;
        if (grouping) {
            const int f = row.FieldByName(QStringLiteral("folderid"))->AsInteger();
            if (f != folder) {
                // writeEndElement closes whatever was opened last, so the order must be album,
                // artist, folder, each only if open. A sampler folder has no Artist element to
                // close.
                if (albumOpen)
                    w.writeEndElement();
                if (artistOpen)
                    w.writeEndElement();
                if (folderOpen)
                    w.writeEndElement();
                albumOpen = artistOpen = false;
                folder = f;
                sampler = IsSamplerFolder(f);
                w.writeStartElement(ns, QStringLiteral("Folder"));
                w.writeAttribute(QStringLiteral("id"), QString::number(f));
                w.writeAttribute(QStringLiteral("type"), sampler ? QStringLiteral("sampler") : QStringLiteral("normal"));
                TextElement(w, QStringLiteral("name"), GetFolderName(f));
                folderOpen = true;
                // Forces a new Artist and Album below the new folder even when the ids repeat.
                // Without it, album 12 lying in two folders would put its later tracks directly
                // into the second Folder.
                artist = -1;
                album = -1;
            }
            const int a = row.FieldByName(QStringLiteral("artistid"))->AsInteger();
            if (a != artist) {
                artist = a;
                // In a sampler folder a change of artist leaves the album open: tracks by artists
                // 4 and 9 stay in one Album.
                if (!sampler) {
                    if (albumOpen)
                        w.writeEndElement();
                    if (artistOpen)
                        w.writeEndElement();
                    albumOpen = false;
                    // An album shared by two artists is opened again below the second one.
                    album = -1;
                    w.writeStartElement(ns, QStringLiteral("Artist"));
                    w.writeAttribute(QStringLiteral("id"), QString::number(a));
                    const QString name = row.FieldByName(QStringLiteral("Artistname"))->AsString();
                    TextElement(w, QStringLiteral("name"), name);
                    artistOpen = true;
                    if (m_status)
                        m_status(name);
                }
            }
        }
        const int al = row.FieldByName(QStringLiteral("albumid"))->AsInteger();
        if (al != album) {
            if (albumOpen)
                w.writeEndElement();
            album = al;
            w.writeStartElement(ns, QStringLiteral("Album"));
            w.writeAttribute(QStringLiteral("id"), QString::number(al));
            w.writeAttribute(QStringLiteral("trackcount"), IntOrZero(row.FieldByName(QStringLiteral("trackcount"))));
            w.writeAttribute(QStringLiteral("discnumber"), IntOrZero(row.FieldByName(QStringLiteral("discnumber"))));
            w.writeAttribute(QStringLiteral("disccount"), IntOrZero(row.FieldByName(QStringLiteral("disccount"))));
            // Attributes bypass TextElement, so free text needs XmlSafe here.
            w.writeAttribute(QStringLiteral("asin"), XmlSafe(row.FieldByName(QStringLiteral("asin"))->AsString()));
            w.writeAttribute(QStringLiteral("complete"), Stored(row.FieldByName(QStringLiteral("complete"))));
            const QString name = row.FieldByName(QStringLiteral("AlbumName"))->AsString();
            TextElement(w, QStringLiteral("name"), name);
            albumOpen = true;
            if (sampler && m_status)
                m_status(name);
        }
        WriteTrack(w, row, sampler);
    }
    // Whatever is open closes with the document.
}

// Writes the current record as one Track into the element that is open, and does not move the
// query.
void TXMLExporter::WriteTrack(QXmlStreamWriter& w, TMP3UniDACQuery& row, bool sampler)
{
    const QString ns = QString::fromLatin1(NamespaceUri);
    auto f = [&](const char* name) { return row.FieldByName(QString::fromLatin1(name)); };
    w.writeStartElement(ns, QStringLiteral("Track"));
    const int trackId = f("trackid")->AsInteger();
    w.writeAttribute(QStringLiteral("id"), QString::number(trackId));
    // The duration is a day fraction: 0.0025 gives 216 seconds. Negative values, such as -1 for
    // unknown, become 0.
    w.writeAttribute(QStringLiteral("duration"),
                     QString::number(std::max<qint64>(0, std::llround(f("Duration")->AsFloat() * 86400))));
    w.writeAttribute(QStringLiteral("number"), Stored(f("TrackNumber")));
    w.writeAttribute(QStringLiteral("channelmode"), ChannelModeToText(f("channelmode")->AsInteger()));
    w.writeAttribute(QStringLiteral("filesize"), Stored(f("filesize")));
    w.writeAttribute(QStringLiteral("bitrate"), Stored(f("bitrate")));
    w.writeAttribute(QStringLiteral("samplerate"), Stored(f("samplerate")));
    w.writeAttribute(QStringLiteral("vbr"),
                     VarIntAsBoolean(f("IsVBR")->Value()) ? QStringLiteral("true") : QStringLiteral("false"));
    w.writeAttribute(QStringLiteral("year"), Stored(f("ID3Year")));
    w.writeAttribute(QStringLiteral("origyear"), Stored(f("ID3OrigYear")));
    w.writeAttribute(QStringLiteral("filetype"), XmlSafe(f("filetype")->AsString()));
    TextElement(w, QStringLiteral("name"), f("TrackName")->AsString());
    TextElement(w, QStringLiteral("genre"), f("Genre")->AsString());
    // Blank values get no element, but a value that is written keeps its outer spaces.
    for (const char* name : {"orchestra", "conductor", "composer"}) {
        const QString v = f(name)->AsString();
        if (!v.trimmed().isEmpty())
            TextElement(w, QString::fromLatin1(name), v);
    }
    const QString file = f("filename")->AsString();
    TextElement(w, QStringLiteral("filename"), file.isEmpty() ? f("sourcefilename")->AsString() : file);
    for (const char* name : {"comment", "lyrics"}) {
        const QString v = f(name)->AsString();
        if (v.trimmed().isEmpty())
            continue;
        // In no namespace: the serializer declares the empty default one.
        w.writeStartElement(QString::fromLatin1(name));
        w.writeAttribute(QStringLiteral("xmlns"), QString());
        // Nothing is unescaped inside CDATA, so a reader gets "]]&gt;" and "&#1;" literally.
        w.writeCDATA(XmlSafe(CDataText(v)));
        w.writeEndElement();
    }
    if (f("hasReplayGain")->AsBoolean()) {
        TextElement(w, QStringLiteral("trackgain"), FormatGainValue(true, f("trackgain")->AsFloat()));
        TextElement(w, QStringLiteral("albumgain"), FormatGainValue(true, f("albumgain")->AsFloat()));
    }
    if (f("piccount")->AsInteger() > 0)
        TextElement(w, QStringLiteral("piccount"), Stored(f("piccount")));
    if (f("playcount")->AsInteger() > 0)
        TextElement(w, QStringLiteral("playcount"), Stored(f("playcount")));
    // Written as a plain number, not in the date format of the root's exported attribute. A
    // positive value starts with a blank.
    if (!f("lastplayed")->IsNull())
        TextElement(w, QStringLiteral("lastplayed"), FormatScientific(f("lastplayed")->AsFloat()));
    TField* rating = f("rating");
    // 0 is a rating and is written; null, negative values and those above 100 leave the element
    // out.
    if (!rating->IsNull() && rating->AsInteger() >= 0 && rating->AsInteger() <= 100)
        TextElement(w, QStringLiteral("rating"), QString::number(rating->AsInteger()));
    if (sampler) {
        w.writeStartElement(ns, QStringLiteral("Artist"));
        w.writeAttribute(QStringLiteral("id"), Stored(f("artistid")));
        TextElement(w, QStringLiteral("name"), f("Artistname")->AsString());
        w.writeEndElement();
    }
    TTagList tags;
    TTagSupport::GetTagsOfTrack(trackId, false, tags, true, true, true);
    QList<TTagEntry> libs, user;
    // Libraries are tested first, so an id in both hashes counts as a library. Their names lose
    // the first character, user tags keep theirs.
    for (const TTagEntry& t : tags) {
        if (m_libraryIndex.contains(t.Id))
            libs << TTagEntry{t.Name.mid(1), t.Id};
        else if (m_userTagIndex.contains(t.Id))
            user << t;
    }
    // An empty list writes no outer element either.
    auto group = [&](const QString& outer, const QString& inner, const QList<TTagEntry>& list) {
        if (list.isEmpty())
            return;
        w.writeStartElement(ns, outer);
        for (const TTagEntry& t : list) {
            w.writeStartElement(ns, inner);
            w.writeAttribute(QStringLiteral("id"), QString::number(t.Id));
            w.writeCharacters(XmlSafe(t.Name));
            w.writeEndElement();
        }
        w.writeEndElement();
    };
    group(QStringLiteral("Tags"), QStringLiteral("Tag"), user);
    group(QStringLiteral("Libraries"), QStringLiteral("Library"), libs);
    w.writeEndElement();
}
