/*
 * Reads tag values out of file names with a regular expression and writes them to the titles of a
 * scope. MaskToRegex turns a mask with placeholders into an expression and a mapping from groups
 * to fields; the step works on such a pair, Expression and Mapping. ComputePreview shows the raw
 * groups, ParseNames sorts them into fields, and Execute matches each title's name and passes the
 * differences on to the merge engine. Field numbers are positions in the table of FromNameFields
 * throughout. Execute collects its messages in m_errors, which SaveErrorLog writes out afterwards.
 */
#include "editing/TagsFromFilename.h"

#include "core/AppFolders.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "editing/PcreRegex.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSaveFile>

namespace {

QString Str(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsString(); }
int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }

const TTranslator Tr("TImportTagsFromFilenameForm");

// Blanks around the number are allowed: " 07 " gives 7. "7a", an empty text and a number too large
// for int give false, and value then keeps what it held.
bool IsWholeNumber(const QString& text, int* value = nullptr)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (ok && value)
        *value = n;
    return ok;
}

bool IsNumberSeparator(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char('/') || c == QLatin1Char(':') ||
           c == QLatin1Char('\\');
}

} // namespace

// The position in this table is the field number. Execute relies on it with fixed numbers (0
// artist, 1 album, 2 title, 3 and 4 disc, 5 to 12 the title's other properties), so the order
// cannot change alone. Each column must also be in the select list of BuildSelectSQL, because
// Execute reads it from the row by name.
const std::array<TFromNameField, kFromNameFieldCount>& FromNameFields()
{
    static const std::array<TFromNameField, kFromNameFieldCount> fields = {{
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Interpret"), "%Artist%", "%Interpret%", "artistname"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Album"), "%Album%", "%Album%", "albumname"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Titel"), "%Title%", "%Titel%", "trackname"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "CD-Nummer"), "%DiscNumber%", "%DiscNumber%", "discnumber"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Anz. CDs"), "%DiscCount%", "%DiscCount%", "disccount"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Titel-Nummer"), "%Track%", "%Nummer%", "tracknumber"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Genre"), "%Genre%", "%Genre%", "genre"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Jahr"), "%Year%", "%Jahr%", "ID3Year"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Dirigent"), "%Conductor%", "%Dirigent%", "conductor"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Orchester"), "%Orchestra%", "%Orchester%", "orchestra"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Komponist"), "%Composer%", "%Komponist%", "composer"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Remix von"), "%RemixArtist%", "%RemixArtist%", "remixartist"},
        {QT_TRANSLATE_NOOP("TImportTagsFromFilenameForm", "Kommentar"), "%Comment%", "%Kommentar%", "comment"},
    }};
    return fields;
}

QString FromNameFieldCaption(int field)
{
    if (field < 0 || field >= kFromNameFieldCount)
        return QString();
    return Tr(FromNameFields()[size_t(field)].Caption);
}

// The percent signs take part in the comparison and case does not matter: "%interpret%" and
// "%ARTIST%" both give 0, "artist" gives -1.
int FromNameFieldOfPlaceholder(const QString& placeholder)
{
    for (int i = 0; i < kFromNameFieldCount; ++i) {
        const auto& f = FromNameFields()[size_t(i)];
        if (placeholder.compare(QLatin1String(f.Placeholder), Qt::CaseInsensitive) == 0 ||
            placeholder.compare(QLatin1String(f.Alias), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QStringList DefaultFromNameMasks()
{
    return {QStringLiteral("%artist% - %album% - [%track%] - %title%"), QStringLiteral("%album% - [%track%] -%artist% - %title%"),
            QStringLiteral("%title% (%artist%)"), QStringLiteral("%title% - %track% - %album%"),
            QStringLiteral("%title% - %track% - %album% - %artist%")};
}

// The groups count from the folder part on: with the first expression "D/X - Y - [03] - Z.mp3"
// gives D, X, Y, 03, Z and mp3 as groups 1 to 6. MaskToRegex captures neither folder nor
// extension, so a mapping made for a mask does not fit these expressions.
QStringList DefaultFromNameExpressions()
{
    // The folder structure written with "/": artist folder, album folder,
    // then the file name.
    return {QStringLiteral("^(.*)/([^/]*)\\s-\\s([^/]*)\\s-\\s\\[([^/]*)\\]\\s-\\s([^/]*)\\.([^./]*)$"),
            QStringLiteral("^(.*)/([^/]*)/([^/]*)\\s-\\s([^/]*)\\.([^./]*)$"),
            QStringLiteral("^(.*)/([^/]*?)/([^/]*)\\s-\\s([^/]*)\\s-\\s\\[([^/]*)\\]\\s-\\s([^/]*)\\.([^./]*)$")};
}

QString MaskToRegex(const QString& mask, std::array<int, kFromNameGroups>& mapping)
{
    mapping.fill(-1);
    auto literal = [](const QString& text) {
        QString r;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
            if (c == QLatin1Char('?') && next == QLatin1Char('?')) {
                r += QLatin1String("\\?");
                ++i;
            } else if (c == QLatin1Char('*') && next == QLatin1Char('*')) {
                r += QLatin1String("\\*");
                ++i;
            } else if (c == QLatin1Char('?')) {
                r += QLatin1String("[^/]");
            } else if (c == QLatin1Char('*')) {
                r += QLatin1String("[^/]*?");
            } else if (c == QLatin1Char(' ')) {
                r += QLatin1String("\\s");
            } else if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                       (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')) {
                r += c;
            } else if (c.unicode() < 128) {
                // The backslash keeps signs such as "(" or "." from acting as regex syntax.
                // Letters and digits must not get one, since it would give some of them a special
                // meaning, as in \d.
                r += QLatin1Char('\\');
                r += c;
            } else {
                // Letters beyond ASCII stand for themselves; an escape would
                // be an error for some of them.
                r += c;
            }
        }
        return r;
    };
    QString body;
    int group = 0;
    qsizetype pos = 0;
    while (pos < mask.size()) {
        const qsizetype open = mask.indexOf(QLatin1Char('%'), pos);
        if (open < 0)
            break;
        const qsizetype close = mask.indexOf(QLatin1Char('%'), open + 1);
        if (close < 0)
            break;
        const int field = FromNameFieldOfPlaceholder(mask.mid(open, close - open + 1));
        if (field < 0) {
            // Not a field: literal text; its closing "%" may open the next one.
            body += literal(mask.mid(pos, close - pos));
            // In "5%-%title%" the piece "5%-" is literal and the search resumes at the second
            // percent sign, which opens %title%. close lies beyond pos, so the loop always
            // advances.
            pos = close;
            continue;
        }
        body += literal(mask.mid(pos, open - pos));
        body += QLatin1String("([^/]*)");
        if (group < kFromNameGroups) {
            // A field belongs to one group at most and the last placeholder wins: "%title% -
            // %title%" leaves mapping[0] at -1 and mapping[1] at 2.
            for (int& m : mapping)
                if (m == field)
                    m = -1;
            mapping[size_t(group)] = field;
        }
        ++group;
        pos = close + 1;
    }
    body += literal(mask.mid(pos));
    // The optional folder part does not capture, so the first placeholder stays group 1. The end
    // takes the last dot and the extension: "a.b.mp3" leaves "a.b" for the mask, and a name
    // without a dot does not match.
    return QStringLiteral("^(?:.*/)?") + body + QStringLiteral("\\.[^/.]*$");
}

// Keeps only digits and separators, splits at the first separator and prefers the number behind
// it: "3/12" gives 12, "A07" gives 7, and "3-" gives 3 because nothing follows. Without a number
// in front of the separator the result is 0.
int ParseLastNumber(const QString& text)
{
    QString t;
    for (const QChar c : text.trimmed())
        if (c.isDigit() || IsNumberSeparator(c))
            t += c;
    if (t.isEmpty())
        return 0;
    qsizetype sep = -1;
    for (qsizetype i = 0; i < t.size(); ++i)
        if (IsNumberSeparator(t.at(i))) {
            sep = i;
            break;
        }
    int first = 0;
    if (!IsWholeNumber(sep < 0 ? t : t.left(sep), &first))
        return 0;
    int last = 0;
    if (sep >= 0 && IsWholeNumber(t.mid(sep + 1), &last))
        return last;
    return first;
}

// Giving a field to a group takes it away from the others, so two groups never compete for one
// field. A negative field only clears the group.
void TTagsFromFilenameStep::Assign(int group, int field)
{
    if (group < 0 || group >= kFromNameGroups)
        return;
    if (field >= 0)
        for (int& m : Mapping)
            if (m == field)
                m = -1;
    Mapping[size_t(group)] = field;
}

// The joins leave out titles whose artist or album is deleted or not marked main. The order clause
// comes last, which lets PreviewFileNames append its LIMIT and show the names Execute would start
// with.
QString TTagsFromFilenameStep::BuildSelectSQL() const
{
    return QStringLiteral(
               "select   c.trackid, c.filename, c.sourcefilename, a.artistname, b.albumname,   c.trackname, c.tracknumber, "
               "b.discnumber, b.disccount, c.composer, c.conductor, c.orchestra,   c.ID3Year, c.genre, c.remixartist,c.comment,   "
               "a.artistid, b.albumid, b.folderid, b.sampler  from    artist a,   album b,   title c  where       a.artistid = "
               "c.artistid   and b.albumid = c.albumid   and a.deleted = 0 and a.main=1   and b.deleted = 0 and b.main=1   and "
               "c.deleted = 0 and c.main=1 ") +
           ScopeCondition(0) + QStringLiteral(" order by c.filename, c.sourcefilename");
}

QStringList TTagsFromFilenameStep::PreviewFileNames() const
{
    QStringList names;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildSelectSQL() + QStringLiteral(" LIMIT ") + QString::number(PreviewRows);
    q->Params = ScopeParams();
    q->Open();
    for (; !q->Eof(); q->Next()) {
        const QString file = Str(*q, "filename");
        names << (file.isEmpty() ? Str(*q, "sourcefilename") : file);
    }
    return names;
}

bool TTagsFromFilenameStep::ComputePreview(const QStringList& names, QList<TFromNamePreviewRow>& rows, QString& error) const
{
    rows.clear();
    TPcreRegex re(Expression);
    if (!re.IsValid()) {
        error = Tr("Der Reguläre Ausdruck konnte nicht ausgewertet werden.") + QLatin1Char('\n') + re.Error();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    for (const QString& name : names) {
        // The time is tested between names, so one slow match can overrun it. Names left over get
        // no row, and the result is still true.
        if (clock.elapsed() > PreviewMilliseconds)
            break;
        TFromNamePreviewRow r;
        r.FileName = name;
        r.Matched = re.Match(name);
        if (r.Matched)
            for (int g = 0; g < kFromNameGroups; ++g)
                r.Groups[size_t(g)] = re.Captured(g + 1);
        rows << r;
    }
    return true;
}

bool TTagsFromFilenameStep::ParseNames(const QStringList& names, QList<TFromNameValues>& values, QString& error) const
{
    values.clear();
    TPcreRegex re(Expression);
    if (!re.IsValid()) {
        error = Tr("Der Reguläre Ausdruck konnte nicht ausgewertet werden.") + QLatin1Char('\n') + re.Error();
        return false;
    }
    for (const QString& name : names) {
        TFromNameValues v;
        v.FileName = name;
        if (re.Match(name))
            for (int g = 0; g < kFromNameGroups; ++g) {
                const int field = Mapping[size_t(g)];
                if (field < 0 || field >= kFromNameFieldCount)
                    continue;
                v.Fields[size_t(field)] = re.Captured(g + 1).trimmed();
                // Set only when a mapped group is written: a name that fits while no group has a
                // field is not marked here.
                v.Matched = true;
            }
        values << v;
    }
    return true;
}

QString TTagsFromFilenameStep::ErrorLogPath()
{
    return QDir(GetApplicationDataFolder()).filePath(QStringLiteral("FileNameToTags.txt"));
}

QString TTagsFromFilenameStep::SaveErrorLog() const
{
    if (m_errors.isEmpty())
        return QString();
    const QString path = ErrorLogPath();
    // The old file is replaced only by commit. A failed write makes commit fail too, so the check
    // there covers both.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw EMelomark(Tr("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(path, f.errorString()));
    // UTF-16 with the byte order mark FF FE, hence the low byte first below: U+00C4 is written as
    // C4 00.
    QByteArray data("\xff\xfe", 2);
    for (const QString& line : m_errors) {
        const QString l = line + QStringLiteral("\r\n");
        for (const QChar c : l) {
            data += char(c.unicode() & 0xff);
            data += char(c.unicode() >> 8);
        }
    }
    f.write(data);
    if (!f.commit())
        throw EMelomark(Tr("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(path, f.errorString()));
    return path;
}

// A write-protected library or an invalid expression raises before any title is read. After that
// the trouble of a single title goes to m_errors and the run moves on to the next one.
void TTagsFromFilenameStep::Execute()
{
    CheckWritable();
    m_errors.clear();
    TPcreRegex re(Expression);
    if (!re.IsValid())
        throw EMelomark(Tr("Der Reguläre Ausdruck konnte nicht ausgewertet werden.") + QLatin1Char('\n') + re.Error());
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildSelectSQL();
    q->Params = ScopeParams();
    q->Open();
    const int rows = q->RecordCount();
    TMerge merge;
    BeginRun();
    bool renewed = false;
    const auto& fields = FromNameFields();
    try {
        int count = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            if (OnProgress)
                OnProgress(++count, qMax(1, rows));
            if (!BeforeTitle())
                break;
            // m_changes stands still over titles that need no change, so the remainder alone would
            // commit again before each of them. With CommitEvery at 500 and 500 changes, the last
            // test holds only while m_commits is below 1.
            if (m_changes > 0 && m_changes % CommitEvery == 0 && m_commits < m_changes / CommitEvery) {
                PeriodicCommit();
                renewed = true;
            }
            QString file = Str(*q, "filename");
            if (file.isEmpty())
                file = Str(*q, "sourcefilename");
            try {
                std::array<QString, kFromNameFieldCount> old, nv;
                for (int i = 0; i < kFromNameFieldCount; ++i)
                    old[size_t(i)] = q->FieldByName(QLatin1String(fields[size_t(i)].Column))->AsString();
                // Fields without a group keep their stored value and so do not count as
                // differences later.
                nv = old;
                bool assigned = false;
                for (int m : Mapping)
                    assigned = assigned || m >= 0;
                if (assigned) {
                    if (re.Match(file)) {
                        for (int g = 0; g < kFromNameGroups; ++g)
                            if (Mapping[size_t(g)] >= 0)
                                nv[size_t(Mapping[size_t(g)])] = re.Captured(g + 1);
                    } else if (!re.Error().isEmpty()) {
                        // No match together with an error text means that the matching itself
                        // failed, as opposed to a name that merely does not fit.
                        m_errors << Tr("Der Reguläre Ausdruck konnte nicht ausgewertet werden.") + QLatin1Char('\t') + file + QLatin1Char('\t') +
                                        re.Error() + QStringLiteral(" (") + Expression + QLatin1Char(')');
                        continue;
                    } else {
                        m_errors << Tr("Der Dateiname passt nicht zum Aufbau.") + QLatin1Char('\t') + file;
                        continue;
                    }
                }
                // Artist, album and title are never emptied (the moves below
                // keep the old name then): an empty group, as the second of
                // a doubled placeholder can be, changes nothing and is
                // reported as nothing.
                for (size_t f : {size_t(0), size_t(1), size_t(2)})
                    if (nv[f].trimmed().isEmpty())
                        nv[f] = old[f];
                int n = 0;
                // Writing the parsed number back drops leading zeros, so "02" equals a stored "2"
                // and causes no move. A disc value that is no number falls back to the stored one.
                nv[3] = IsWholeNumber(nv[3], &n) ? QString::number(n) : old[3];
                nv[4] = IsWholeNumber(nv[4], &n) ? QString::number(n) : old[4];
                nv[5] = QString::number(ParseLastNumber(nv[5]));
                int trackId = Int(*q, "trackid");
                bool changed = false;
                QStringList names, values;
                // Only these fields go through SetTitleProperties. Artist, album and the disc
                // values are handled by MoveTitle, the title name by RenameTitle.
                for (int f = 5; f <= 12; ++f)
                    if (nv[size_t(f)] != old[size_t(f)]) {
                        names << QLatin1String(fields[size_t(f)].Column);
                        values << nv[size_t(f)];
                    }
                auto reportAll = [&]() {
                    for (int f = 0; f < kFromNameFieldCount; ++f)
                        if (nv[size_t(f)] != old[size_t(f)])
                            Report(trackId, QLatin1String(fields[size_t(f)].Column).toString().toLower(), old[size_t(f)], nv[size_t(f)]);
                };
                // The differences are reported before the writes, while trackId is still the id
                // the row was read with; the move and the rename below may replace it.
                if (nv != old) {
                    OpenExplorerTransaction();
                    reportAll();
                }
                if (!names.isEmpty()) {
                    // Has its own handler so that a failure here is logged and the move and the
                    // rename still take place.
                    try {
                        merge.SetTitleProperties(trackId, names, values, -1, false);
                        changed = true;
                    } catch (const std::exception& e) {
                        m_errors << Tr("Fehler: ID-Tags konnten nicht gesetzt werden.") + QLatin1Char('\t') + file + QLatin1Char('\t') +
                                        QString::fromUtf8(e.what());
                    }
                }
                if (nv[0] != old[0] || nv[1] != old[1] || nv[3] != old[3] || nv[4] != old[4]) {
                    const int id = MoveTitle(merge, *q, nv[0].isEmpty() ? old[0] : nv[0], nv[1].isEmpty() ? old[1] : nv[1], QString(),
                                             false, nv[3].toInt(), nv[4].toInt());
                    changed = changed || id != trackId || nv[0] != old[0] || nv[1] != old[1];
                    // The rename below has to act on the title under the id the move returned; a
                    // negative id skips it.
                    trackId = id;
                }
                if (nv[2] != old[2] && trackId >= 0 && !nv[2].isEmpty()) {
                    trackId = merge.RenameTitle(trackId, Int(*q, "folderid"), nv[2], -1, -1, QString(), QString(), -1);
                    changed = true;
                }
                if (changed)
                    ++m_changes;
            } catch (const std::exception& e) {
                m_errors << Tr("Unbekannter Fehler") + QLatin1Char('\t') + file + QLatin1Char('\t') + QString::fromUtf8(e.what());
            }
        }
    } catch (...) {
        // Reached by errors outside the handling of a single title, such as a failing periodic
        // commit or query step. EndRun has to follow BeginRun on this path as well.
        EndRun();
        throw;
    }
    EndRun();
    // Changes made since the last periodic commit would otherwise stay outside the commits this
    // method began; a run that had none makes none here either.
    if (renewed)
        RunLogged([&] { PeriodicCommit(); });
}
