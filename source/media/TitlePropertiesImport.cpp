/*
 * Reads a delimited text file and writes the property values of each record to the titles matching
 * its artist, album and title. SetFieldMapping has to assign the columns before ImportFile runs;
 * the mapping survives a run, while counters and protocol start afresh. ImportFile splits the text
 * into records and passes each to ImportRecord, which finds the titles and updates them through
 * m_merge. A record that fails is noted in the protocol and the import goes on with the next.
 */
#include "media/TitlePropertiesImport.h"

#include "core/Errors.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "import/Merge.h"
#include "media/DelimitedText.h"

#include <QFile>
#include <QLocale>

#include <cmath>

int TTitlePropertiesImport::CommitEvery = 1000;

namespace {

// Indexed by list number. Number 0 is unused, and 10 and 11 have no column, which the null entries
// mark.
const char* const kMappingColumns[18] = {
    nullptr,   "artistname", "albumname", "trackname", "genre",     "rating",      "ID3Year",  "comment",     "lyrics",
    "orchestra", nullptr,    nullptr,     "conductor", "composer",  "remixartist", "playcount", "tracknumber", "bpm",
};

} // namespace

TTitlePropertiesImport::TTitlePropertiesImport() : m_merge(std::make_unique<TMerge>()) { m_protocol.reserve(500); }

TTitlePropertiesImport::~TTitlePropertiesImport() = default;

QString TTitlePropertiesImport::MappingColumn(int listNumber)
{
    if (listNumber < 1 || listNumber > 17 || !kMappingColumns[listNumber])
        return QString();
    return QString::fromLatin1(kMappingColumns[listNumber]);
}

// Starts at 4 because 1 to 3 are the names that identify a title, not properties to be changed.
const QStringList& TTitlePropertiesImport::PropertyColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        for (int i = 4; i <= 17; ++i)
            if (kMappingColumns[i])
                c << QString::fromLatin1(kMappingColumns[i]);
        return c;
    }();
    return columns;
}

// Positions count from 1, and gaps are filled with empty names, which mean "not imported". Mapping
// rating to position 6 on an empty list yields five empty entries and rating at index 5.
void TTitlePropertiesImport::SetFieldMapping(int position, const QString& columnName)
{
    if (position < 1)
        return;
    while (m_mapping.size() < position)
        m_mapping << QString();
    m_mapping[position - 1] = columnName;
}

// Values up to 5 are taken as stars and multiplied by 20, larger ones as they are: 3.5 gives "70",
// 80 stays "80" and 4.25 becomes 85 and then "80". Empty text gives "0", negative values too. The
// decimal sign must be a point; other text throws.
QString TTitlePropertiesImport::ConvertRating(const QString& text)
{
    bool ok = false;
    double v = text.trimmed().isEmpty() ? 0.0 : text.trimmed().toDouble(&ok);
    if (!text.trimmed().isEmpty() && !ok)
        throw EMelomark(QStringLiteral("Invalid rating \"%1\"").arg(text));
    if (v < 0)
        v = 0;
    if (v <= 5)
        v *= 20;
    // Halves go to the even multiple of ten.
    const double tens = std::nearbyint(v / 10.0);
    return QString::number(qint64(tens) * 10);
}

void TTitlePropertiesImport::AddProtocol(const QString& text)
{
    const QLocale locale;
    m_protocol << MmkTr("Fehler beim Importieren von Zeile %1 (Datensatz %2): %3")
                      .arg(locale.toString(m_linesRead), locale.toString(m_recordsRead), text);
}

void TTitlePropertiesImport::ImportFile(const QString& fileName)
{
    m_cancel = false;
    m_imported = m_errors = m_recordsRead = m_linesRead = m_updates = 0;
    m_committed = false;
    m_protocol.clear();
    m_skipNext = HasHeader;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    const QString text = DecodeDelimitedFile(file.readAll());
    // A file with NUL characters is no text file: nothing of it is imported.
    if (text.contains(QChar(0)))
        throw EMelomark(QStringLiteral("\"%1\" is not a text file").arg(fileName));
    // Lines are counted as read; a record spanning lines counts at its last.
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Turns an exception of one record into an error count, a log entry and a protocol line, so
    // the remaining records are still read.
    auto runRecord = [&](const QString& record) {
        try {
            if (ImportRecord(record))
                ++m_imported;
        } catch (const std::exception& e) {
            ++m_errors;
            LogException("TTitlePropertiesImport",
                         QStringLiteral("Error importing line %1 from file \"%2\"").arg(QString::number(m_linesRead), fileName),
                         &e);
            AddProtocol(QString::fromUtf8(e.what()));
        }
    };
    ForEachDelimitedRecord(
        lines, Quote,
        [this, &lines](int i) {
            ++m_linesRead;
            if (OnProgress)
                OnProgress(i, int(lines.size()) - 1);
        },
        [this] { return bool(m_cancel); }, runRecord);
    // Commits the rest only if ImportRecord has already committed a batch and opened a new
    // transaction; otherwise no commit is issued here.
    if (m_committed)
        GlobalConnection->CommitTrans();
    RunLogged([] { AnalyzeDatabase(); });
}

bool TTitlePropertiesImport::ImportRecord(const QString& record)
{
    ++m_recordsRead;
    if (m_skipNext) {
        m_skipNext = false;
        return false;
    }
    const QStringList fields = SplitDelimitedFields(record, Separator, Quote);
    if (fields.size() < 3)
        throw EMelomark(QStringLiteral("The record has fewer than three fields"));
    // Checked before the database is touched, so a record that is too short changes nothing.
    for (int i = 0; i < m_mapping.size(); ++i)
        if (!m_mapping.at(i).isEmpty() && i >= fields.size())
            throw EMelomark(QStringLiteral("The record has no field %1").arg(i + 1));
    const QString artist = fields.at(0), album = fields.at(1), title = fields.at(2);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select distinct title.trackid as trackid from artist, album, title  where "
                            "     artist.artistname=? collate unicode_ci "
                            " AND artist.main=1 and artist.deleted = 0 "
                            " AND album.albumname=? collate unicode_ci "
                            " AND album.main=1 and album.deleted = 0 "
                            " AND title.trackname=? collate unicode_ci "
                            " AND title.main=1 and title.deleted = 0"
                            " AND artist.artistid = title.artistid and album.albumid = title.albumid limit 11");
    q->Params = {artist, album, title};
    q->Open();
    QList<int> ids;
    for (; !q->Eof(); q->Next())
        ids << q->FieldByName(QStringLiteral("trackid"))->AsInteger();
    if (ids.isEmpty()) {
        // Counted here because a missing title is reported by returning false, not by an
        // exception, and so bypasses the count in ImportFile.
        ++m_errors;
        AddProtocol(MmkTr("Der Titel \"%1\", Interpret \"%2\", Album \"%3\" konnte nicht gefunden werden!")
                        .arg(title, artist, album));
        return false;
    }
    QStringList names, values;
    // Starts at 3, as the first three fields are the search names whatever the mapping says. Names
    // and values grow in step, and an invalid rating throws here, before the first title is
    // changed.
    for (int i = 3; i < m_mapping.size(); ++i) {
        if (m_mapping.at(i).isEmpty())
            continue;
        names << m_mapping.at(i);
        const QString v = fields.value(i);
        values << (m_mapping.at(i).compare(QLatin1String("rating"), Qt::CaseInsensitive) == 0 ? ConvertRating(v) : v);
    }
    for (int id : ids) {
        try {
            m_merge->SetTitleProperties(id, names, values, 0, false);
        } catch (const std::exception& e) {
            AddProtocol(QString::fromUtf8(e.what()));
            break;
        }
        // The counter runs over titles, not records, and across records. With CommitEvery at 1000
        // the commit comes after the 1001st update, and a new transaction is opened at once for
        // those that follow.
        if (++m_updates > CommitEvery) {
            GlobalConnection->CommitTrans();
            GlobalConnection->EnsureTransaction();
            m_updates = 0;
            m_committed = true;
        }
    }
    return true;
}
