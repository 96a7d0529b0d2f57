/*
 * Takes a part out of one tag field with a regular expression, optionally rewrites that field, and
 * puts the part into another field. TTagModifier does this on plain values and knows nothing of
 * the library, so the preview and the run give the same result for the same title. The run walks
 * over the selected titles, applies one validated modifier and leaves the writing to ProcessTitle.
 * There the rename comes first because it can return a new track id, then the remaining columns,
 * and last the move to another artist or album.
 */
#include "editing/TagModify.h"

#include "core/Errors.h"
#include "core/Logging.h"
#include "core/UnicodeCompare.h"
#include "database/Connection.h"
#include "database/Query.h"
#include "editing/PcreRegex.h"
#include "import/Merge.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

QString Str(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsString(); }
int Int(TDebugAdoQuery& q, const char* column) { return q.FieldByName(QLatin1String(column))->AsInteger(); }

// A whole number written in decimal, else the fallback.
QString WholeNumber(const QString& text, const QString& fallback)
{
    // Also normalizes: " 007 " becomes "7", while "12a" and an empty text give the fallback.
    bool ok = false;
    const qlonglong n = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(n) : fallback;
}

} // namespace

// The rest of the code uses these positions as numbers, so the order must not change. Positions 10
// and 11 share one column: 10 is the stored file name with its path, 11 the bare name, and neither
// may be a target.
const std::array<TModifyField, kModifyFieldCount>& ModifyFields()
{
    static const std::array<TModifyField, kModifyFieldCount> fields = {{
        {"artistname", QT_TRANSLATE_NOOP("TTagModifyForm", "Interpret"), true},
        {"albumname", QT_TRANSLATE_NOOP("TTagModifyForm", "Album"), true},
        {"trackname", QT_TRANSLATE_NOOP("TTagModifyForm", "Titel"), true},
        {"tracknumber", QT_TRANSLATE_NOOP("TTagModifyForm", "Titel-Nummer"), true},
        {"conductor", QT_TRANSLATE_NOOP("TTagModifyForm", "Dirigent"), true},
        {"composer", QT_TRANSLATE_NOOP("TTagModifyForm", "Komponist"), true},
        {"orchestra", QT_TRANSLATE_NOOP("TTagModifyForm", "Orchester"), true},
        {"remixartist", QT_TRANSLATE_NOOP("TTagModifyForm", "Remix von"), true},
        {"genre", QT_TRANSLATE_NOOP("TTagModifyForm", "Genre"), true},
        {"ID3Year", QT_TRANSLATE_NOOP("TTagModifyForm", "Jahr"), true},
        {"filename", QT_TRANSLATE_NOOP("TTagModifyForm", "Dateiname"), false},
        {"filename", QT_TRANSLATE_NOOP("TTagModifyForm", "Dateiname"), false},
        {"comment", QT_TRANSLATE_NOOP("TTagModifyForm", "Kommentar"), true},
        {"albumartist", QT_TRANSLATE_NOOP("TTagModifyForm", "Albuminterpret"), true},
    }};
    return fields;
}

QString ModifyFieldCaption(int field)
{
    if (field < 0 || field >= kModifyFieldCount)
        return QString();
    QString c = QCoreApplication::translate("TTagModifyForm", ModifyFields()[size_t(field)].Caption);
    // The table gives both file name entries the same caption; this addition tells them apart.
    if (field == 11)
        c += QLatin1Char(' ') + QCoreApplication::translate("TTagModifyForm", "(ohne Pfad)");
    return c;
}

// Ids do not follow the list order, so a preset has to be found by its id, not by position. Preset
// 1 splits "03 - Intro" into "03" and "Intro". For "A (b) (c)" preset 5 finds "b" and preset 11
// finds "c". Preset 8 skips text that already has a comma, and preset 9 skips text with more than
// one.
const QList<TModifyPreset>& ModifyPresets()
{
    static const QList<TModifyPreset> presets = {
        {1, QT_TRANSLATE_NOOP("TTagModifyForm", "Ziffern am Anfang"), "^([0-9]+)[\\s_\\-:]*(.*)$", true, "$1", true, "$2", -1},
        {2, QT_TRANSLATE_NOOP("TTagModifyForm", "Ziffern am Anfang (Klammern ignorieren)"),
         "^[\\[\\(\\s)]*([0-9]+)[\\]\\)\\s)]*[\\s_\\-:]*(.*)$", true, "$1", true, "$2", -1},
        {3, QT_TRANSLATE_NOOP("TTagModifyForm", "Ziffern am Ende"), "^(.*?)[\\s_\\-:]*([0-9]+)$", true, "$2", true, "$1", -1},
        {4, QT_TRANSLATE_NOOP("TTagModifyForm", "Ziffern am Ende (Klammern ignorieren)"),
         "^(.*?)[\\s_\\-:]*[\\[\\(\\s]*([0-9]+)[\\]\\)\\s]*$", true, "$2", true, "$1", -1},
        {5, QT_TRANSLATE_NOOP("TTagModifyForm", "Text in Klammern (von vorne suchen)"), "^(.*?)[\\(\\[](.*?)[\\)\\]](.*)$", true, "$2",
         false, "$1$3", -1},
        {11, QT_TRANSLATE_NOOP("TTagModifyForm", "Text in Klammern (von hinten suchen)"), "^(.*)[\\(\\[](.*?)[\\)\\]](.*?)$", true, "$2",
         false, "$1$3", -1},
        {6, QT_TRANSLATE_NOOP("TTagModifyForm", "Text bis zum ersten Leerzeichen"), "^(.+?)[\\s](.*)$", true, "$1", true, "$2", -1},
        {7, QT_TRANSLATE_NOOP("TTagModifyForm", "Text bis zum ersten Bindestrich"), "^(.+?)-(.*)$", true, "$1", true, "$2", -1},
        {10, QT_TRANSLATE_NOOP("TTagModifyForm", "Text hinter dem letzten Leerzeichen"), "^(.+)[\\s](.*?)$", true, "$2", true, "$1", -1},
        {8, QT_TRANSLATE_NOOP("TTagModifyForm", "Konvertieren: Vorname Name --> Name, Vorname"), "^(?!.*,)(.+)\\s(.+)$", false, "", true,
         "$2, $1", 4},
        {9, QT_TRANSLATE_NOOP("TTagModifyForm", "Konvertieren: Name, Vorname --> Vorname Name"), "^(?!.*,.*,)(.+),(.+)$", false, "", true,
         "$2 $1", 4},
    };
    return presets;
}

bool ApplyModifyPreset(int id, TTagModifyOptions& options)
{
    for (const TModifyPreset& p : ModifyPresets()) {
        if (p.Id != id)
            continue;
        // Only what the preset defines is overwritten: without a part the old part expression
        // stays, and a target option of -1 keeps the one already set. An unknown id changes
        // nothing.
        options.RegexSource = QString::fromUtf8(p.Source);
        options.UsePart = p.UsePart;
        if (p.UsePart)
            options.RegexPart = QString::fromUtf8(p.Part);
        options.ModifySource = p.Rewrite;
        options.RegexReplace = QString::fromUtf8(p.Rewrite_);
        if (p.TargetOption >= 0)
            options.TargetOption = p.TargetOption;
        return true;
    }
    return false;
}

TTagModifier::TTagModifier(const TTagModifyOptions& options) : m_options(options)
{
    // File-name fields are sources only.
    if (m_options.SourceField == 10 || m_options.SourceField == 11)
        m_options.ModifySource = false;
    m_source = std::make_unique<TPcreRegex>(m_options.RegexSource);
    // The target expression is compiled only when option 3 uses it, so a bad one left over in the
    // options does not make the other options fail validation.
    if (m_options.TargetOption == 3)
        m_target = std::make_unique<TPcreRegex>(m_options.RegexTarget);
}

// Defined here because destroying the owned expressions needs the complete type TPcreRegex.
TTagModifier::~TTagModifier() = default;

bool TTagModifier::Validate()
{
    m_error.clear();
    m_errorBox = -1;
    const QString probe = QStringLiteral("Interpret");
    // An expression can compile and still fail when it runs, so a trial match is made first and
    // its error read afterwards. Whether the probe matches does not matter. The error box is 0 for
    // the source expression, 3 for the target expression and -1 for none.
    if (!m_source->IsValid() || (m_source->Match(probe), !m_source->Error().isEmpty())) {
        m_error = m_source->Error();
        m_errorBox = 0;
        return false;
    }
    if (m_target && (!m_target->IsValid() || (m_target->Match(probe), !m_target->Error().isEmpty()))) {
        m_error = m_target->Error();
        m_errorBox = 3;
        return false;
    }
    return true;
}

// Works on a copy, and a title that does not match comes back unchanged. With preset 1, source
// title, target track number and option 0, "03 - Intro" gives the title "Intro" and the number
// "3".
TModifyValues TTagModifier::Apply(const TModifyValues& old)
{
    TModifyValues r = old;
    const int src = m_options.SourceField, dst = m_options.TargetField;
    if (src < 0 || src >= kModifyFieldCount || dst < 0 || dst >= kModifyFieldCount)
        return r;
    const QString source = old[size_t(src)];
    if (!m_source->Match(source))
        return r;
    const QString found = m_source->Captured(0);
    QString part = found.trimmed();
    if (m_options.UsePart && !m_options.RegexPart.isEmpty()) {
        bool ok = true;
        const QString p = m_source->ReplaceFirst(source, m_options.RegexPart, &ok);
        // When the part expression fails, the whole match is used instead.
        part = ok ? p.trimmed() : found;
    }
    // An empty part goes on as long as the match itself was not empty. Preset 5 on "Song ()" finds
    // an empty part, and option 0 then clears the target.
    if (part.isEmpty() && found.isEmpty())
        return r;
    if (m_options.ModifySource) {
        bool ok = true;
        const QString rewritten = m_source->ReplaceFirst(source, m_options.RegexReplace, &ok);
        if (ok)
            r[size_t(src)] = rewritten.trimmed();
    }
    // Option 4 changes the source field alone and also skips the number check below.
    if (m_options.TargetOption != 4) {
        if (ModifyFields()[size_t(dst)].Target) {
            // Read from the result, not from the old values: when source and target are the same
            // field, the part is combined with the rewritten text.
            const QString target = r[size_t(dst)];
            // With target "Live", part "2" and separator " - ", option 1 gives "Live - 2" and
            // option 2 gives "2 - Live". Option 3 replaces the first match in the target and
            // leaves it alone if that fails.
            switch (m_options.TargetOption) {
            case 0:
                r[size_t(dst)] = part;
                break;
            // An empty target takes the part alone: no separator in front of
            // or behind nothing.
            case 1:
                r[size_t(dst)] = target.trimmed().isEmpty() ? part : (target.trimmed() + m_options.Separator + part).trimmed();
                break;
            case 2:
                r[size_t(dst)] = target.trimmed().isEmpty() ? part : (part + m_options.Separator + target.trimmed()).trimmed();
                break;
            case 3:
                if (m_target) {
                    bool ok = true;
                    const QString t = m_target->ReplaceFirst(target, part, &ok);
                    if (ok)
                        r[size_t(dst)] = t;
                }
                break;
            default:
                break;
            }
        }
        // Track number and year must stay whole numbers: "03" is stored as "3", while a text such
        // as "3/12" is dropped for the old value.
        r[3] = WholeNumber(r[3], old[3]);
        r[9] = WholeNumber(r[9], old[9]);
    }
    return r;
}

TModifyValues ApplyModification(const TTagModifyOptions& options, const TModifyValues& old)
{
    // Meant for single values, as the expressions are compiled on every call; the preview and the
    // run keep one modifier for all rows. Invalid options return the old values.
    TTagModifier m(options);
    if (!m.Validate())
        return old;
    return m.Apply(old);
}

// ---- the run ---------------------------------------------------------------------

QString TTagModifyStep::BuildSelectSQL(int limit) const
{
    QString sql = QStringLiteral(
        "select   a.artistid, a.artistname,   b.albumid, b.albumname, b.albumartist,   b.folderid, b.sampler,   c.row_id, "
        "c.trackid, c.trackname, c.genre, c.tracknumber, c.preview,   c.orchestra, c.conductor, c.composer, c.remixartist, "
        "c.ID3Year,   c.filename, c.sourcefilename, c.comment  from    artist a,   album b,   title c  where       "
        "a.artistid = c.artistid   and b.albumid = c.albumid   and a.deleted = 0 and a.main=1   and b.deleted = 0 and "
        "b.main=1   and c.deleted = 0 and c.main=1 ");
    sql += ScopeCondition(limit) + QStringLiteral(" order by ") + QStringLiteral(" b.albumid, a.artistid, c.trackid");
    if (limit > 0)
        sql += QStringLiteral(" LIMIT ") + QString::number(limit);
    return sql;
}

TModifyValues TTagModifyStep::ReadValues(TDebugAdoQuery& row)
{
    TModifyValues v;
    for (int i = 0; i < kModifyFieldCount; ++i) {
        // The two file name entries are filled below, because they fall back to the source file
        // name when the title has none. "/music/a.mp3" gives that path at 10 and "a.mp3" at 11.
        if (i == 10 || i == 11)
            continue;
        v[size_t(i)] = row.FieldByName(QLatin1String(ModifyFields()[size_t(i)].Column))->AsString();
    }
    QString file = Str(row, "filename");
    if (file.isEmpty())
        file = Str(row, "sourcefilename");
    v[10] = file;
    v[11] = QFileInfo(file).fileName();
    return v;
}

QList<TModifyPreviewRow> TTagModifyStep::LoadPreview(bool& complete, int limit)
{
    QList<TModifyPreviewRow> rows;
    TTagModifier modifier(Options);
    const bool valid = modifier.Validate();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildSelectSQL(limit + 1);
    q->Params = ScopeParams();
    q->Open();
    for (; !q->Eof() && rows.size() < limit; q->Next()) {
        TModifyPreviewRow r;
        r.TrackId = Int(*q, "trackid");
        r.Old = ReadValues(*q);
        // With an invalid expression the titles are still listed, with new values equal to the old
        // ones.
        r.New = valid ? modifier.Apply(r.Old) : r.Old;
        rows << r;
    }
    // The query asked for one row beyond the limit, so a row left over here means that the preview
    // is cut short.
    complete = q->Eof();
    return rows;
}

void TTagModifyStep::Execute()
{
    CheckWritable();
    TTagModifier modifier(Options);
    // Checked before the run begins, so a bad expression raises with nothing opened and nothing
    // changed.
    if (!modifier.Validate())
        throw EMelomark(QCoreApplication::translate("TTagModifyForm", "Der Reguläre Ausdruck ist ungültig: %1").arg(modifier.Error()));
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = BuildSelectSQL(0);
    q->Params = ScopeParams();
    q->Open();
    const int rows = q->RecordCount();
    TMerge merge;
    BeginRun();
    bool committed = false;
    try {
        if (rows > 0)
            OpenExplorerTransaction();
        int count = 0;
        for (q->First(); !q->Eof(); q->Next()) {
            ++count;
            // Counts titles visited, not titles changed, and commits before the current one is
            // handled: with CommitEvery at 100 the first commit covers 99 titles.
            if (count % CommitEvery == 0) {
                committed = true;
                PeriodicCommit();
            }
            if (OnProgress)
                OnProgress(count, qMax(1, rows));
            // Stopping here keeps the titles already handled; this loop has no rollback point of
            // its own.
            if (!BeforeTitle())
                break;
            ProcessTitle(merge, *q, modifier);
        }
    } catch (...) {
        EndRun();
        throw;
    }
    EndRun();
    // Once part of the run has been committed, the remainder is committed too, so the run does not
    // end half durable and half pending. A short run leaves its changes in the open transaction.
    if (committed)
        RunLogged([&] { PeriodicCommit(); });
}

void TTagModifyStep::ProcessTitle(TMerge& merge, TDebugAdoQuery& row, TTagModifier& modifier)
{
    const TModifyValues old = ReadValues(row);
    const TModifyValues nv = modifier.Apply(old);
    // An exact comparison, so a title that differs only in letter case goes on.
    if (nv == old)
        return;
    int trackId = Int(row, "trackid");
    const int folderId = Int(row, "folderid");
    const auto& fields = ModifyFields();
    // Weaker than the exact comparison: a difference in letter case alone does not count as
    // changed. The title name therefore has two ways below, a real rename and an edit in place.
    auto changed = [&](int f) { return CompareTextWide(nv[size_t(f)], old[size_t(f)]) != 0; };
    for (int f = 0; f < kModifyFieldCount; ++f)
        if (nv[size_t(f)] != old[size_t(f)] && f != 10 && f != 11)
            Report(trackId, QLatin1String(fields[size_t(f)].Column).toString().toLower(), old[size_t(f)], nv[size_t(f)]);
    ++m_changes;

    // Marks the fields that the title name step has already written, so that the column pass does
    // not write them twice.
    bool writtenInRename[kModifyFieldCount] = {};
    if (nv[2] != old[2]) {
        if (changed(2)) {
            // Three cases have to be told apart: an empty string leaves the genre or year alone, a
            // single zero character clears it, and other text replaces it. For the track number -1
            // means no change.
            const QString genre = changed(8) ? (nv[8].isEmpty() ? QString(QChar(0)) : nv[8]) : QString();
            const QString year = changed(9) ? (nv[9].isEmpty() ? QString(QChar(0)) : nv[9]) : QString();
            const int number = changed(3) ? nv[3].toInt() : -1;
            trackId = merge.RenameTitle(trackId, folderId, nv[2], number, -1, genre, year, -1);
        } else {
            // Letter case alone: the row is edited in place and keeps its id.
            if (Int(row, "preview") == 0)
                TMerge::CopyTitleToPreview(trackId);
            auto q = CreateQuery(TQueryMode::Editable);
            q->SQL = QStringLiteral("select * from title where trackid = ? and main=1 and deleted = 0");
            q->Params = {trackId};
            q->Open();
            if (!q->IsEmpty()) {
                q->Edit();
                if (!nv[2].isEmpty())
                    q->FieldByName(QStringLiteral("TrackName"))->SetAsString(nv[2]);
                // These four fields are saved along with the name, changed or not. A year or
                // number that is not numeric becomes 0.
                q->FieldByName(QStringLiteral("Genre"))->SetAsString(nv[8]);
                q->FieldByName(QStringLiteral("Comment"))->SetAsString(nv[12]);
                q->FieldByName(QStringLiteral("Tracknumber"))->SetAsInteger(nv[3].toInt());
                q->FieldByName(QStringLiteral("ID3Year"))->SetAsInteger(nv[9].toInt());
                q->Post();
            }
        }
        writtenInRename[8] = writtenInRename[9] = writtenInRename[3] = true;
        // The rename takes no comment, so after a real rename a changed comment is still left for
        // the column pass; the edit in place has already stored it.
        if (!changed(2))
            writtenInRename[12] = true;
    }
    // Artist, album and album artist are missing because they go through the move below, and the
    // title name because it is handled above.
    static const struct {
        int Field;
        const char* Column;
    } kTitleColumns[] = {{6, "Orchestra"}, {4, "Conductor"}, {5, "Composer"}, {7, "Remixartist"},
                         {8, "Genre"},     {3, "Tracknumber"}, {9, "ID3Year"}, {12, "Comment"}};
    QStringList names, values;
    for (const auto& c : kTitleColumns)
        if (!writtenInRename[c.Field] && changed(c.Field)) {
            names << QLatin1String(c.Column);
            values << nv[size_t(c.Field)];
        }
    // A negative id after the rename means there is no row to write to, so the columns and the
    // move are both skipped.
    if (!names.isEmpty() && trackId >= 0)
        merge.SetTitleProperties(trackId, names, values, -1, false);
    if (trackId >= 0 && (changed(0) || changed(1) || changed(13))) {
        // The row still carries the title's old ids; the move goes from there.
        auto moved = CreateQuery(TQueryMode::Editable);
        moved->SQL = QStringLiteral(
            "select a.artistid, a.artistname, b.albumid, b.albumname, b.folderid, b.sampler, c.trackid from artist a, album b, "
            "title c where a.artistid = c.artistid and b.albumid = c.albumid and c.trackid = ? and c.main = 1 and c.deleted = 0");
        moved->Params = {trackId};
        moved->Open();
        // An empty artist or album name falls back to the old one, so a title is never moved to a
        // nameless artist or album. The album artist may be emptied, which is why a separate flag
        // says whether it changed.
        if (!moved->IsEmpty())
            MoveTitle(merge, *moved, nv[0].isEmpty() ? old[0] : nv[0], nv[1].isEmpty() ? old[1] : nv[1], nv[13], changed(13));
    }
}
