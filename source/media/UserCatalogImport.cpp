/*
 * Reads a delimited text file into the table usercatalog through a mapping from file positions to
 * catalog columns. ImportFile resets the run's state, decodes the file and passes the records to
 * PrepareRecord, which turns them into rows. A full import collects the rows and writes them at
 * the end; an incremental one calls Cleanup and then InsertRow record by record. PrepareRecord
 * depends on the order of the records, because it numbers tracks by comparing an album key with
 * that of the record before. The mapping has to be set before ImportFile, which looks up the key
 * positions once.
 */
#include "media/UserCatalogImport.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "media/DelimitedText.h"

#include <QFile>

namespace {

const char* const kSender = "TUserCatalogImport";

bool IsIntegerColumn(const QString& column)
{
    return column.compare(QLatin1String("DISCNUMBER"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("TRACKNUMBER"), Qt::CaseInsensitive) == 0
           || column.compare(QLatin1String("ID3Year"), Qt::CaseInsensitive) == 0;
}

} // namespace

const QStringList& TUserCatalogImport::CatalogColumns()
{
    // Entry i here belongs to entry i of RecognisedTitles, so both lists must change together.
    // PrepareRecord also lets only these names into the SQL text of an insert.
    static const QStringList columns = {
        QStringLiteral("ForeignID"),   QStringLiteral("DiscID"),    QStringLiteral("DISCNUMBER"),
        QStringLiteral("ARTISTNAME"),  QStringLiteral("ALBUMNAME"), QStringLiteral("TRACKNAME"),
        QStringLiteral("TRACKNUMBER"), QStringLiteral("ID3Year"),   QStringLiteral("GENRE"),
    };
    return columns;
}

const QList<QStringList>& TUserCatalogImport::RecognisedTitles()
{
    static const QList<QStringList> titles = {
        {QStringLiteral("ID")},
        {QStringLiteral("CD"), QStringLiteral("CD-ID"), QStringLiteral("DISCID"), QStringLiteral("DISC-ID"),
         QStringLiteral("DISKID"), QStringLiteral("CDID")},
        {QStringLiteral("DISC"), QStringLiteral("DISC-NUMBER"), QStringLiteral("DISCNUMBER"), QStringLiteral("DISK"),
         QStringLiteral("CD-NR"), QStringLiteral("CD-Nummer"), QStringLiteral("CDNR")},
        {QStringLiteral("INTERPRET"), QStringLiteral("ARTIST"), QStringLiteral("ALBUMARTIST"), QStringLiteral("ALBUMINTERPRET")},
        {QStringLiteral("ALBUM"), QStringLiteral("ALBUMNAME"), QStringLiteral("DISC NAME"), QStringLiteral("DISCNAME"),
         QStringLiteral("DISC-NAME"), QStringLiteral("CD-BEZEICHNUNG"), QStringLiteral("CD BEZEICHNUNG"),
         QStringLiteral("CD NAME"), QStringLiteral("CD-NAME")},
        {QStringLiteral("TITEL"), QStringLiteral("TRACK"), QStringLiteral("TITLE"), QStringLiteral("TRACKNAME")},
        {QStringLiteral("TITELNUMMER"), QStringLiteral("NUMMER"), QStringLiteral("TRACKNUMBER"), QStringLiteral("NR")},
        {QStringLiteral("JAHR"), QStringLiteral("YEAR")},
        {QStringLiteral("GENRE")},
    };
    return titles;
}

void TUserCatalogImport::SetFieldMapping(int position, const QString& columnName)
{
    if (position < 1)
        return;
    // Positions skipped so far get an empty name, which means not imported: a first call with
    // position 3 gives two empty entries and then the name.
    while (m_mapping.size() < position)
        m_mapping << QString();
    m_mapping[position - 1] = columnName;
}

int TUserCatalogImport::MappedPosition(const QString& column) const
{
    // The result counts from 0, unlike the position given to SetFieldMapping; of several positions
    // with the same column the first is found.
    for (int i = 0; i < m_mapping.size(); ++i)
        if (m_mapping.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TUserCatalogImport::ImportFile(const QString& fileName)
{
    // The state of the previous run is reset here, so the object can be used again; a Cancel given
    // before this point is lost.
    m_fileName = fileName;
    m_cancel = false;
    m_imported = m_errors = 0;
    m_albumKey.clear();
    m_runningNumber = 0;
    m_cleanedAlbums.clear();
    m_cleanedDiscIds.clear();
    m_skipNext = HasHeader;
    m_albumPos = MappedPosition(QStringLiteral("albumname"));
    m_discIdPos = MappedPosition(QStringLiteral("discid"));
    m_foreignPos = MappedPosition(QStringLiteral("foreignid"));
    m_discNumberPos = MappedPosition(QStringLiteral("DiscNumber"));

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EMelomark(QStringLiteral("Cannot read \"%1\": %2").arg(fileName, file.errorString()));
    const QString text = DecodeDelimitedFile(file.readAll());
    // UTF-16 without a byte-order mark, or binary data: no text we can read,
    // so nothing of it is imported.
    if (text.contains(QChar(0)))
        throw EMelomark(QStringLiteral("\"%1\" is not a text file in a known encoding").arg(fileName));

    QList<TRow> rows;
    auto runRecord = [&](const QString& record) {
        try {
            TRow row;
            if (!PrepareRecord(record, row))
                return;
            if (FullImport) {
                rows << row;
            } else {
                // The cleanup must come first, or it would delete the row just inserted.
                Cleanup(SplitDelimitedFields(record, Separator, Quote));
                InsertRow(row);
                // Every record of an incremental import is committed on its own.
                GlobalConnection->CommitTrans();
                GlobalConnection->EnsureTransaction();
            }
            ++m_imported;
        } catch (const std::exception& e) {
            ++m_errors;
            LogException(kSender,
                         QStringLiteral("Error importing line \"%1\" from file \"%2\"").arg(record, fileName), &e);
        }
    };
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    ForEachDelimitedRecord(
        lines, Quote,
        [this, &lines](int i) {
            if (OnProgress)
                OnProgress(i, int(lines.size()) - 1);
        },
        [this] { return bool(m_cancel); }, runRecord);

    if (FullImport && !m_cancel && rows.isEmpty())
        throw EMelomark(QStringLiteral("\"%1\" holds no record to import; the catalog is unchanged").arg(fileName));
    if (FullImport && !m_cancel) {
        // The old catalog goes only when the new one is complete: one level
        // for the whole replacement, rolled back when the database fails.
        TTransactionLevel level;
        GlobalConnection->Execute(QStringLiteral("delete from usercatalog"));
        for (const TRow& row : rows)
            InsertRow(row);
        level.Commit();
        GlobalConnection->CommitTrans();
        GlobalConnection->EnsureTransaction();
    }
    RunLogged([] { AnalyzeDatabase(); });
}

bool TUserCatalogImport::PrepareRecord(const QString& record, TRow& row)
{
    if (m_skipNext) {
        m_skipNext = false;
        return false;
    }
    const QStringList fields = SplitDelimitedFields(record, Separator, Quote);
    // Searches back for the last mapped position and requires the record to reach it, which covers
    // the positions read for the key below. It raises before the album key or the running number
    // changes, so a short record leaves no gap in the numbering.
    for (int i = m_mapping.size() - 1; i >= 0; --i)
        if (!m_mapping.at(i).isEmpty()) {
            if (i >= fields.size())
                throw EMelomark(QStringLiteral("The record has no field %1").arg(i + 1));
            break;
        }
    int discNumber = -1;
    if (m_discNumberPos >= 0) {
        bool ok = false;
        const int n = fields.at(m_discNumberPos).trimmed().toInt(&ok);
        if (ok)
            discNumber = n;
    }
    // The key tells albums apart by disc number and disc id, and by album name only where there is
    // no disc id. Disc 2 with id "A7" gives "2", "A7"; with an empty id and album "Blue" it gives
    // "2", "", "Blue", each part closed by a tab.
    QString key = QString::number(discNumber) + QLatin1Char('\t');
    if (m_discIdPos >= 0)
        key += fields.at(m_discIdPos) + QLatin1Char('\t');
    if (m_albumPos >= 0 && (m_discIdPos < 0 || fields.at(m_discIdPos).isEmpty()))
        key += fields.at(m_albumPos) + QLatin1Char('\t');
    // Only the previous record is compared, so an album whose records are split up by another one
    // starts again at 1.
    if (key != m_albumKey)
        m_runningNumber = 0;
    m_albumKey = key;
    ++m_runningNumber;

    row.Text = record;
    // The running number goes in first as the default; a readable track number from the file
    // replaces it further down.
    row.Columns << QStringLiteral("tracknumber");
    row.Values << m_runningNumber;
    for (int i = 0; i < m_mapping.size(); ++i) {
        const QString& column = m_mapping.at(i);
        const QString& value = fields.at(i);
        if (column.isEmpty() || value.isEmpty())
            continue;
        QVariant v = value;
        if (!CatalogColumns().contains(column, Qt::CaseInsensitive)) {
            v = QVariant();
        } else if (IsIntegerColumn(column)) {
            // A value such as "3/12" is no integer and is left out with a warning, so for the
            // track number the running number stays.
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            v = ok ? QVariant(n) : QVariant();
        }
        if (!v.isValid()) {
            WriteLog(kSender, LOG_WARN,
                     QStringLiteral("SetMapping failed for field=\"%1\", value=\"%2\"").arg(column, value), true);
            continue;
        }
        // Names are compared in lower case, so a column appears once in the insert; if two
        // positions map to the same column, the later usable value wins.
        const int at = int(row.Columns.indexOf(column.toLower()));
        if (at >= 0) {
            row.Values[at] = v;
        } else {
            row.Columns << column.toLower();
            row.Values << v;
        }
    }
    return true;
}

void TUserCatalogImport::Cleanup(const QStringList& fields)
{
    int discNumber = -1;
    if (m_discNumberPos >= 0) {
        bool ok = false;
        const int n = fields.value(m_discNumberPos).trimmed().toInt(&ok);
        if (ok)
            discNumber = n;
    }
    if (m_discIdPos >= 0 && !fields.value(m_discIdPos).isEmpty())
        CleanupColumn(QStringLiteral("DISCID"), fields.value(m_discIdPos), discNumber, m_cleanedDiscIds);
    if (m_albumPos >= 0 && !fields.value(m_albumPos).isEmpty())
        CleanupColumn(QStringLiteral("ALBUMNAME"), fields.value(m_albumPos), discNumber, m_cleanedAlbums);
    // Unlike the two deletes above, this one runs for each record with a foreign id, so when an id
    // repeats in the file the last record replaces the earlier one.
    if (m_foreignPos >= 0 && !fields.value(m_foreignPos).isEmpty()) {
        const QString value = fields.value(m_foreignPos);
        try {
            auto q = CreateQuery(TQueryMode::Editable);
            q->SQL = QStringLiteral("delete from usercatalog where foreignid = ?");
            q->Params = {value};
            q->ExecSQL();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Cleanupd(%1, %2) failed").arg(QStringLiteral("FOREIGNID"), value), &e);
        }
    }
}

void TUserCatalogImport::CleanupColumn(const QString& column, const QString& value, int discNumber, QSet<QString>& seen)
{
    // An album or disc id is cleaned once per run; without this its second record would delete the
    // row of the first. The disc number is part of the key: "Blue" on disc 2 gives "2", a tab and
    // "blue", and without a number just "blue".
    const QString key = (discNumber < 0 ? QString() : QString::number(discNumber) + QLatin1Char('\t')) + value.toCaseFolded();
    if (seen.contains(key))
        return;
    seen.insert(key);
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        // The column name is one of two fixed names; the values go in bound.
        q->SQL = QStringLiteral("delete from usercatalog  where (") + column + QStringLiteral(" = ? collate unicode_ci)");
        q->Params = {value};
        // With a disc number only that disc is cleared, so importing disc 2 leaves the rows of
        // disc 1 in place.
        if (discNumber >= 0) {
            q->SQL += QStringLiteral(" AND (DISCNUMBER=?)");
            q->Params << discNumber;
        }
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Cleanupd(%1, %2) failed").arg(column, value), &e);
    }
}

void TUserCatalogImport::InsertRow(const TRow& row)
{
    QStringList marks;
    // One mark for each column; Values runs parallel to Columns, so the bound order fits. The
    // running number makes sure there is at least one.
    for (int i = 0; i < row.Columns.size(); ++i)
        marks << QStringLiteral("?");
    try {
        auto q = CreateQuery(TQueryMode::Editable);
        // Column names come from the fixed list only (PrepareRecord).
        q->SQL = QStringLiteral("insert into usercatalog (") + row.Columns.join(QLatin1Char(',')) + QStringLiteral(") values (")
                 + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        q->Params = row.Values;
        q->ExecSQL();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Update usercatalog failed for: %1").arg(row.Text), &e);
    }
}
