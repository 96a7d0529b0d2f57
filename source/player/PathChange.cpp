/*
 * Moves a library and its playlists to a new place by replacing Source with Target in stored
 * paths. A library run walks four tables through ChangePaths, then adapts the target folder in the
 * settings and exports the tagged files; a playlist run rewrites text files line by line. TRun
 * frames both runs: it refuses a read-only library and resets the cancel flag and the counter that
 * the loops and ResultText use. Previews share ReplacePrefix and changeLine with the runs, so an
 * edit to these two affects both. Source, Target and RegexMode must be set beforehand.
 */
#include "player/PathChange.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PathUtils.h"
#include "core/ProgramState.h"
#include "core/Translator.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/OpenDatabase.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "import/Merge.h"
#include "player/PlaylistTool.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const char* const kSender = "TChangeLibPath";

const TTranslator Tr("TChangeLibPathForm");

bool IsDelimiter(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

bool EndsWithDelimiter(const QString& s) { return !s.isEmpty() && IsDelimiter(s.back()); }

// The replacement of a regular-expression match: "$1", "${1}", "${name}" and
// "\1" name groups, "$$" is a "$".
QString ExpandReplacement(const QString& replacement, const QRegularExpressionMatch& m)
{
    // Only one digit is read after "$" or "\", so "$12" is group 1 followed by a "2", and group 12
    // needs "${12}". As "$$" is tested first, "$$1" gives the text "$1". A group that took no part
    // in the match adds nothing.
    QString out;
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const QChar next = i + 1 < replacement.size() ? replacement.at(i + 1) : QChar();
        if (c == QLatin1Char('$') && next == QLatin1Char('$')) {
            out += QLatin1Char('$');
            ++i;
        } else if ((c == QLatin1Char('$') || c == QLatin1Char('\\')) && next.isDigit()) {
            out += m.captured(next.digitValue());
            ++i;
        } else if (c == QLatin1Char('$') && next == QLatin1Char('{')) {
            const int close = int(replacement.indexOf(QLatin1Char('}'), i + 2));
            if (close < 0) {
                out += c;
                continue;
            }
            const QString name = replacement.mid(i + 2, close - i - 2);
            bool number = false;
            const int n = name.toInt(&number);
            out += number ? m.captured(n) : m.captured(name);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

// A PLS "FileN=" line: where its value starts; -1 for other lines.
int PlsValueStart(const QString& line)
{
    // "File1=/m/a.mp3" gives 6 and "File12 = x" gives 9, while "Title1=x" gives -1. The expression
    // is static because the function runs for each line of a PLS file.
    static const QRegularExpression re(QStringLiteral("^\\s*File\\s*\\d+\\s*=\\s*"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(line);
    return m.hasMatch() ? int(m.capturedEnd()) : -1;
}

} // namespace

bool TPathChange::LibraryWritable() { return !LibraryReadOnlyMode() && !DatabaseIsReadOnly(); }

// Returns the message to show, or an empty text when there is no objection. delimitersDiffer is
// only a hint, set in either mode: with Source "/a" and Target "/b/" the path "/a/x" would become
// "/b//x". In regex mode "*" and "?" belong to the expression and are let through.
QString TPathChange::CheckInput(const QString& source, const QString& target, bool regexMode, bool& delimitersDiffer)
{
    delimitersDiffer = EndsWithDelimiter(source) != EndsWithDelimiter(target);
    if (!regexMode) {
        for (const QString& s : {source, target})
            if (s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?')))
                return Tr("Die Verwendung von Platzhaltern (* oder ?) ist nicht zulässig.");
    }
    return QString();
}

// Source "C:\Music" matches "C:\Music" itself and "C:\Music\a.mp3" but not "C:\Musicals\a.mp3", as
// the character after the prefix must be a delimiter unless Source already ends with one. An empty
// Source matches nothing; otherwise it would fit every path.
bool TPathChange::MatchesPrefix(const QString& path) const
{
    const qsizetype n = Source.size();
    if (n == 0 || path.size() < n || CompareTextWide(path.left(n), Source) != 0)
        return false;
    // Whole path parts only.
    return path.size() == n || EndsWithDelimiter(Source) || IsDelimiter(path.at(n));
}

// Paths outside Source come back unchanged. The rest takes the delimiter style of Target:
// "C:\Music\Pop\a.mp3" with Source "C:\Music" and Target "/home/music" gives
// "/home/music/Pop/a.mp3". A Target with both kinds or neither leaves the rest as it was.
QString TPathChange::ReplacePrefix(const QString& path) const
{
    if (!MatchesPrefix(path))
        return path;
    QString rest = path.mid(Source.size());
    const bool nativeTarget = Target.contains(QLatin1Char('/')) && !Target.contains(QLatin1Char('\\'));
    const bool windowsTarget = Target.contains(QLatin1Char('\\')) && !Target.contains(QLatin1Char('/'));
    if (nativeTarget)
        rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
    else if (windowsTarget)
        rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return Target + rest;
}

QString TPathChange::ResultText() const
{
    if (ChangeCount == 0)
        return Tr("Es wurden keine Einträge geändert!");
    if (ChangeCount == 1)
        return Tr("Verarbeitung durchgeführt. Es wurde ein Eintrag geändert");
    return Tr("Verarbeitung durchgeführt. Es wurden %1 Einträge geändert").arg(ChangeCount);
}

void TPathChange::status(const QString& text) const
{
    if (OnStatus)
        OnStatus(text);
}

// The table name goes into the SQL as text, since it cannot be bound as a parameter. withSource
// may be true only for tables that have a sourcefilename column.
void TPathChange::ChangePaths(const QString& table, bool withSource)
{
    if (!LibraryWritable())
        throw EMelomark(Tr("Die Bibliothek ist schreibgeschützt."));
    // Commits on every way out, by exception or cancel too, so rows changed before the stop stay
    // changed. An exception that left this destructor would terminate the program, hence the
    // catch-all.
    struct Commit {
        ~Commit()
        {
            try {
                if (GlobalConnection)
                    GlobalConnection->CommitTrans();
            } catch (...) {
                LogCaught();
            }
        }
    } commitAtEnd;
    auto q = CreateQuery(TQueryMode::ReadOnly);
    // The candidates by their leading characters (the collation ignores
    // case); whole path parts are tested below.
    QString sql = QStringLiteral("select rowid, filename%1 from %2 where substr(filename, 1, length(?)) = ? collate unicode_ci")
                      .arg(withSource ? QStringLiteral(", sourcefilename") : QString(), table);
    QVariantList params{Source, Source};
    if (withSource) {
        sql += QStringLiteral(" or substr(sourcefilename, 1, length(?)) = ? collate unicode_ci");
        params << Source << Source;
    }
    q->SQL = sql;
    q->Params = params;
    q->Open();
    const int rows = q->RecordCount();
    auto update = CreateQuery(TQueryMode::Editable);
    update->SQL = withSource ? QStringLiteral("update %1 set filename = ?, sourcefilename = ? where rowid = ?").arg(table)
                             : QStringLiteral("update %1 set filename = ? where rowid = ?").arg(table);
    QElapsedTimer clock;
    int row = 0, changedHere = 0;
    for (; !q->Eof(); q->Next(), ++row) {
        if (Cancelled)
            break;
        if (OnProgress && (!clock.isValid() || clock.elapsed() >= 100 || row == rows - 1)) {
            OnProgress(row, rows);
            clock.restart();
        }
        const QString file = q->Fields(1)->AsString();
        const QString source = withSource ? q->Fields(2)->AsString() : QString();
        const QString newFile = ReplacePrefix(file);
        const QString newSource = withSource ? ReplacePrefix(source) : QString();
        // The query only preselects by leading characters, so "/musicals/x" arrives here for
        // Source "/music" and is passed over uncounted.
        if (newFile == file && newSource == source)
            continue;
        ++ChangeCount;
        // The commit comes before this row's update: the first one closes 149 updates, later ones
        // 150 each, and commitAtEnd takes the remainder. Rows are counted, so one with both paths
        // changed counts once.
        if (++changedHere % 150 == 0)
            GlobalConnection->CommitTrans();
        update->Params = withSource ? QVariantList{newFile, newSource, q->Fields(0)->AsLargeInt()}
                                    : QVariantList{newFile, q->Fields(0)->AsLargeInt()};
        update->ExecSQL();
    }
}

TPathChange::TRun::TRun(TPathChange& c) : change(c)
{
    // Tested before any field is set: when a constructor throws, the destructor does not run, and
    // Running would stay true.
    if (!LibraryWritable())
        throw EMelomark(Tr("Die Bibliothek ist schreibgeschützt."));
    c.Cancelled = false;
    c.Running = true;
    c.ChangeCount = 0;
}

// Runs on exceptions too, so Running cannot stay set after a run that failed.
TPathChange::TRun::~TRun() { change.Running = false; }

void TPathChange::ExecuteLibraryChange()
{
    TRun run(*this);
    const QString metadata = Tr("Metdaten umbenennen...");
    const struct {
        const char* table;
        bool withSource;
        QString label;
    } steps[] = {{"title", true, Tr("Musikdateien umbenennen...")},
                 {"metadata", true, metadata + QStringLiteral(" (1/3)")},
                 {"tagrel", false, metadata + QStringLiteral(" (2/3)")},
                 {"playinfo", false, metadata + QStringLiteral(" (3/3)")}};
    for (const auto& step : steps) {
        if (Cancelled)
            break;
        status(step.label);
        ChangePaths(QString::fromLatin1(step.table), step.withSource);
    }
    GlobalConnection->CommitTrans();
    if (TSettings* s = GlobalSettings()) {
        s->Load();
        if (MatchesPrefix(s->TargetDir)) {
            s->SetTargetDir(ReplacePrefix(s->TargetDir));
            s->Save();
            GlobalConnection->CommitTrans();
        }
    }
    status(Tr("Schlagworte/Bibliotheken werden gesichert..."));
    // The new paths are committed by now, so a failed export is only logged and does not end the
    // run as an error.
    try {
        TTagSupport::ExportTaggedFiles(TMerge::GetTagMarkerFileName(), nullptr, nullptr, OnProgress);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("execute.BackupTags"), &e);
    }
    WriteLog(kSender, LOG_INFO, QStringLiteral("Library paths changed from %1 to %2: %3 rows").arg(Source, Target).arg(ChangeCount));
}

QString TPathChange::changeLine(const QString& line, bool& changed) const
{
    changed = false;
    if (RegexMode) {
        // Every line, comments too: an expression may as well mend the
        // paths an "#EXTINF" or "#EXTURL" line names.
        const QRegularExpression re(Source);
        if (!re.isValid())
            return line;
        const QRegularExpressionMatch m = re.match(line);
        if (!m.hasMatch())
            return line;
        // Replaces the first match only. With Source "disc(\d)" and Target "cd$1" the line
        // "disc2/a.mp3" becomes "cd2/a.mp3". A match that yields the same text is not reported as
        // changed, so it neither counts nor causes a rewrite.
        const QString result = line.left(m.capturedStart()) + ExpandReplacement(Target, m) + line.mid(m.capturedEnd());
        changed = result != line;
        return result;
    }
    // Blanks in front of a path stay in front of the new one.
    qsizetype lead = 0;
    while (lead < line.size() && (line.at(lead) == QLatin1Char(' ') || line.at(lead) == QLatin1Char('\t')))
        ++lead;
    const QString result = line.left(lead) + ReplacePrefix(line.mid(lead));
    changed = result != line;
    return result;
}

void TPathChange::ChangePlaylistFile(const QString& fileName)
{
    QStringList lines;
    TPlaylistTextFormat format;
    TPlaylistTool::ReadPlaylistText(fileName, lines, &format);
    const bool pls = QFileInfo(fileName).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
    int changedHere = 0;
    for (QString& line : lines) {
        bool changed = false;
        // In a PLS file the paths are the values of its File keys.
        const int value = pls ? PlsValueStart(line) : 0;
        if (value < 0)
            continue;
        const QString result = changeLine(line.mid(value), changed);
        if (changed) {
            line = line.left(value) + result;
            ++changedHere;
        }
    }
    // Lines are counted here, not files. A file without a changed line is not written at all.
    ChangeCount += changedHere;
    if (changedHere > 0)
        TPlaylistTool::WritePlaylistLines(lines, fileName, format);
}

void TPathChange::ExecutePlaylistChange(const QStringList& playlists)
{
    TRun run(*this);
    status(Tr("Aktualisiere Playlisten..."));
    for (int i = 0; i < playlists.size(); ++i) {
        if (OnProgress)
            OnProgress(i, int(playlists.size()) - 1);
        // Tested after the progress call, so a cancel made from that callback stops before this
        // file is read.
        if (Cancelled)
            break;
        ChangePlaylistFile(playlists.at(i));
    }
    // Only files change, no library row: there is nothing to commit, and a
    // commit here would end a level of the transaction that the caller (the
    // playlist manager, after a deletion) keeps open.
}

QStringList TPathChange::RegisteredPlaylists()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename from metadata where isPlaylist = 1 and deleted = 0 order by row_id");
    q->Open();
    QStringList files;
    for (; !q->Eof(); q->Next()) {
        const QString f = q->Fields(0)->AsString().isEmpty() ? q->Fields(1)->AsString() : q->Fields(0)->AsString();
        if (!f.isEmpty() && !files.contains(f))
            files << f;
    }
    return files;
}

// Gives the start of the playlist's folder up to the first delimiter from index 2 on:
// "C:\Music\a.m3u" gives "C:\" and "/home/x/a.m3u" gives "/home/". Starting at 2 skips the double
// delimiter of "\\server\share\a.m3u", which gives "\\server\". A bare file name gives an empty
// text.
QString TPathChange::PlaylistStartText(const QString& playlist)
{
    qsizetype end = playlist.size();
    while (end > 0 && !IsDelimiter(playlist.at(end - 1)))
        --end;
    const QString folder = playlist.left(end);
    for (qsizetype i = 2; i < folder.size(); ++i)
        if (IsDelimiter(folder.at(i)))
            return folder.left(i + 1);
    return folder;
}

// Collects preview rows from the files in order until max paths are taken. Comment lines are
// listed but not counted, so there can be more rows than max. Entries keep their outer blanks, so
// ChangeEntry gets the same text as the run. A file whose reading throws is logged and passed
// over.
QList<TPathChange::TPlaylistEntry> TPathChange::LoadPlaylistEntries(const QStringList& playlists, int max)
{
    QList<TPlaylistEntry> rows;
    int paths = 0;
    for (const QString& file : playlists) {
        QStringList lines;
        try {
            TPlaylistTool::ReadPlaylistText(file, lines);
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("Preview of %1").arg(file), &e);
            continue;
        }
        const bool pls = QFileInfo(file).suffix().compare(QLatin1String("pls"), Qt::CaseInsensitive) == 0;
        for (const QString& line : std::as_const(lines)) {
            if (paths >= max)
                return rows;
            const int value = pls ? PlsValueStart(line) : 0;
            if (value < 0)
                continue;
            const QString entry = line.mid(value);
            const QString trimmed = entry.trimmed();
            if (trimmed.isEmpty())
                continue;
            const bool comment = trimmed.startsWith(QLatin1Char('#'));
            if (!comment)
                ++paths;
            rows.append({file, entry, comment});
        }
    }
    return rows;
}

QString TPathChange::ChangeEntry(const QString& entry, bool& changed) const { return changeLine(entry, changed); }

QStringList TPathChange::LoadPreviewRows()
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select filename, sourcefilename from title where main=1 and deleted = 0 order by filename limit 100");
    q->Open();
    QStringList rows;
    for (; !q->Eof(); q->Next())
        rows << (q->Fields(0)->AsString().isEmpty() ? q->Fields(1)->AsString() : q->Fields(0)->AsString());
    return rows;
}

// Gives one row for each old path, unchanged ones included, so equal indexes belong together.
QStringList TPathChange::UpdatePreview(const QStringList& oldPaths) const
{
    QStringList rows;
    rows.reserve(oldPaths.size());
    for (const QString& p : oldPaths)
        rows << ReplacePrefix(p);
    return rows;
}
