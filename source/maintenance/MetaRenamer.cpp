/*
 * Renames the cover and metadata files of albums and artists to a common base name with numbers,
 * and keeps their database rows in step. Run handles albums first and then artists;
 * ProcessDataType reads the rows sorted by owner and gathers them in m_group, and RenameGroup
 * gives each group its names. Files whose new name is taken are deferred and go through temporary
 * names, so that members can swap names. Every rename goes through renameFile, which moves the
 * file back when its rows cannot be updated.
 */
#include "maintenance/MetaRenamer.h"

#include "core/FilenameTemplate.h"
#include "core/FolderCleanup.h"
#include "core/Logging.h"
#include "core/MaskW.h"
#include "core/PathUtils.h"
#include "core/ProcessStatus.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "maintenance/FileMove.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace {

// Keeps the trailing slash, so a file name can be appended directly: "/a/b.jpg" gives "/a/".
QString FolderOf(const QString& path)
{
    const qsizetype i = path.lastIndexOf(QLatin1Char('/'));
    return i < 0 ? QString() : path.left(i + 1);
}

// Looks at the name alone, so a dot in a folder name is not taken for an extension. The result
// includes the dot.
QString ExtOf(const QString& path)
{
    const QString name = SplitPathGetName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString WithoutExt(const QString& path) { return path.left(path.size() - ExtOf(path).size()); }

} // namespace

// Extensions are brought to one form, upper case with a leading dot, which ProcessDataType relies
// on for its lookup: "jpg" and " .JPG" both become ".JPG".
TMetaRenamer::TMetaRenamer(const QString& baseNameTemplate, const QStringList& extensions)
    : m_template(baseNameTemplate.trimmed())
{
    for (QString e : extensions) {
        e = e.trimmed();
        if (e.isEmpty())
            continue;
        if (!e.startsWith(QLatin1Char('.')))
            e.prepend(QLatin1Char('.'));
        m_extensions.insert(e.toUpper());
    }
}

// Counts 800 bytes per title for at least 30,000 titles, plus 50 MB: up to 30,000 titles give
// about 72.9 MB, 100,000 give about 126.3 MB.
double TMetaRenamer::EstimateMemoryMB(int titles) { return double(std::max(30000, titles)) * 800.0 / 1024.0 / 1024.0 + 50.0; }

bool TMetaRenamer::HasEnoughMemory() const
{
    double total = 0, available = 0;
    TProcessStatusAPI::GetPhysicalMemoryMB(total, available);
    // An available amount of 0 or less counts as unknown and does not hold the run back.
    return available <= 0 || EstimateMemoryMB(GetNumberOfTracks()) <= available;
}

void TMetaRenamer::Run()
{
    m_cancel = false;
    m_handled.clear();
    RenamedCount = 0;
    try {
        ProcessDataType(2, QStringLiteral("ALBUMID"));
        // With albums selected, ArtistIds is replaced by the artists of their titles; otherwise
        // the caller's list stays as it is.
        if (!AlbumIds.isEmpty())
            CollectArtistIds();
        ProcessDataType(1, QStringLiteral("ARTISTID"));
    } catch (...) {
        m_handled.clear();
        throw;
    }
    m_handled.clear();
}

void TMetaRenamer::CollectArtistIds()
{
    ArtistIds.clear();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" Select distinct artistid  from title  where albumid in (") + ValidatedIdList(AlbumIds.join(QLatin1Char(',')))
             + QStringLiteral(")");
    q->Open();
    for (; !q->Eof(); q->Next())
        if (q->Fields(0)->AsInteger() != -1)
            ArtistIds << QString::number(q->Fields(0)->AsInteger());
}

// With neither albums nor artists selected, the rows of the whole library are handled. The sort
// order carries the logic: rows of one owner must follow each other to form a group, and "main
// desc" puts the main picture first, where it gets the name without a number.
void TMetaRenamer::ProcessDataType(int dataType, const QString& ownerColumn)
{
    QString selection;
    if (dataType == 2 && !AlbumIds.isEmpty())
        selection = QStringLiteral(" and (albumid in (") + ValidatedIdList(AlbumIds.join(QLatin1Char(','))) + QStringLiteral(")) ");
    else if (dataType == 1 && !ArtistIds.isEmpty())
        selection = QStringLiteral(" and (Artistid in (") + ValidatedIdList(ArtistIds.join(QLatin1Char(','))) + QStringLiteral(")) ");
    else if (dataType == 1 && !AlbumIds.isEmpty())
        return; // albums without artists of their own
    const QString mainCond = OnlyMain ? QStringLiteral(" and main=1 ") : QString();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(" Select dataid, filename, %1 as owner, main from metadata  where datatype = ?   and %1 <> -1 and deleted = 0 ")
                 .arg(ownerColumn)
             + selection + mainCond + QStringLiteral(" order by %1, main desc, filename, sourcefilename").arg(ownerColumn);
    q->Params = {dataType};
    q->Open();
    const int total = q->RecordCount();
    int owner = -1, rows = 0;
    m_group.clear();
    for (; !q->Eof() && !m_cancel; q->Next()) {
        ++rows;
        const int id = q->Fields(2)->AsInteger();
        if (id != owner) {
            // A new owner closes the group gathered so far; the last group has no successor and is
            // renamed after the loop.
            if (owner != -1) {
                if (OnProgress)
                    RunLogged([&] { OnProgress(rows, total); });
                RenameGroup(dataType, owner);
            }
            owner = id;
            m_group.clear();
        }
        const QString file = q->Fields(1)->AsString();
        if (file.isEmpty() || !m_extensions.contains(ExtOf(file).toUpper()))
            continue;
        // Rows skipped here never enter m_group and so use up no number. With MainWithFilter, a
        // main picture passes even when its name does not match.
        if (UseFilter) {
            const bool matches = MatchesMaskW(SplitPathGetName(file), FilterMask);
            if (!matches && !(MainWithFilter && q->Fields(3)->AsInteger() == 1))
                continue;
        }
        m_group << TEntry{file, q->Fields(0)->AsInteger()};
    }
    // After a cancel the group may be incomplete and its numbers would be wrong, so it is not
    // renamed.
    if (owner != -1 && !m_cancel)
        RenameGroup(dataType, owner);
    m_group.clear();
}

// A template without "%" is returned as it is, with no query and no shortening. Otherwise the
// fields come from the album and one of its main titles, or from the artist alone; when no album
// row is found, the artist name stays empty too.
QString TMetaRenamer::RenderBaseName(int dataType, int ownerId) const
{
    if (!m_template.contains(QLatin1Char('%')))
        return m_template;
    TFormatFilenameParams p;
    p.Template = m_template;
    p.TrackNumber = 1;
    p.Sequence = 1;
    p.DiscNumber = 1;
    p.DiscCount = 1;
    p.ReservedLength = 3;
    int artistId = dataType == 1 ? ownerId : -1;
    if (dataType == 2) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Select album.albumname, album.albumartist, album.discnumber, album.disccount, title.genre, "
                                "title.ID3Year, title.conductor, title.composer, title.orchestra, title.remixartist, title.comment, "
                                "title.artistid from album, title where album.albumid=? and album.Main=1 and album.deleted=0 "
                                " and title.albumid = album.albumid and title.main=1 and title.deleted=0");
        q->Params = {ownerId};
        q->Open();
        if (!q->IsEmpty()) {
            p.Album = q->Fields(0)->AsString();
            p.AlbumArtist = q->Fields(1)->AsString();
            p.DiscNumber = q->Fields(2)->AsInteger();
            p.DiscCount = q->Fields(3)->AsInteger();
            p.Genre = q->Fields(4)->AsString();
            p.Year = q->Fields(5)->AsString();
            p.Conductor = q->Fields(6)->AsString();
            p.Composer = q->Fields(7)->AsString();
            p.Orchestra = q->Fields(8)->AsString();
            p.RemixArtist = q->Fields(9)->AsString();
            p.Comment = q->Fields(10)->AsString();
            artistId = q->Fields(11)->AsInteger();
        }
    }
    if (artistId != -1) {
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("Select artistname from artist where artistid=? and Main=1 and deleted=0");
        q->Params = {artistId};
        q->Open();
        if (!q->IsEmpty())
            p.Artist = q->Fields(0)->AsString();
    }
    QString name = FormatFilename(p);
    // Shortened as a name of its own, never given a folder part.
    const int maxLen = TMerge::EngineSettings() && TMerge::EngineSettings()->MaxTotalLen > 10 ? TMerge::EngineSettings()->MaxTotalLen : 255;
    // Leaves eight characters for the number and extension that RenameGroup appends: a limit of
    // 255 cuts to 247, and a limit of 11 still keeps 5.
    if (name.size() > maxLen - 8)
        name.truncate(std::max(5, maxLen - 8));
    // A slash from a tag, as in "AC/DC", would otherwise point into a subfolder once the folder is
    // put in front.
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return name;
}

bool TMetaRenamer::renameFile(const QString& from, const QString& to)
{
    if (TFileMoveTool::MoveFileNoReplace(from, to) != 0)
        return false;
    try {
        TMerge::UpdateMetadataFileName(from, to, true);
    } catch (const std::exception& e) {
        LogException("TMetaRenamer", QStringLiteral("Rows of %1 not updated, the file goes back").arg(from), &e);
        TFileMoveTool::MoveFileNoReplace(to, from);
        return false;
    }
    return true;
}

// The position in the group gives the number, counted across folders: the first file becomes
// "Folder.jpg", the next "Folder1.png". If the main file is "Folder1.jpg" and the second
// "Folder.jpg", both targets exist, so both are deferred, take temporary names and then find their
// targets free.
void TMetaRenamer::RenameGroup(int dataType, int ownerId)
{
    if (m_group.isEmpty())
        return;
    const QString base = RenderBaseName(dataType, ownerId);
    // Current follows the file through its temporary name, while Target stays the name it is meant
    // to get.
    struct TPair {
        QString Current, Target;
    };
    QList<TPair> deferred;
    for (qsizetype i = 0; i < m_group.size(); ++i) {
        const QString file = m_group.at(i).File;
        const QString key = file.toCaseFolded();
        if (m_handled.contains(key))
            continue;
        const QString target = FolderOf(file) + base + (i > 0 ? QString::number(i) : QString()) + ExtOf(file);
        if (target != file) {
            // On a file system that ignores case, a change of case alone finds the file itself
            // here and is deferred as well.
            if (!QFileInfo::exists(target)) {
                if (renameFile(file, target))
                    ++RenamedCount;
                else
                    Failures << file;
            } else {
                deferred << TPair{file, target};
            }
        }
        // Also marked after a failure, so the same name is not tried again in this run. The key is
        // the name as read from the row, before the rename.
        m_handled.insert(key);
    }
    if (deferred.isEmpty())
        return;
    // Out of the way first: every deferred file under a temporary name.
    for (qsizetype i = deferred.size() - 1; i >= 0; --i) {
        TPair& p = deferred[i];
        const QString temp = GetUniqueFilename(FolderOf(p.Current) + QUuid::createUuid().toString(QUuid::WithBraces), 1);
        if (temp.isEmpty() || !renameFile(p.Current, temp)) {
            Failures << p.Current;
            deferred.removeAt(i);
            continue;
        }
        p.Current = temp;
    }
    // Making room: a file still at a target is no member of the group.
    QList<TPair> setAside;
    for (qsizetype i = deferred.size() - 1; i >= 0; --i) {
        const TPair& p = deferred.at(i);
        if (!QFileInfo::exists(p.Target))
            continue;
        // "Folder.jpg" steps aside as "Folder~1.jpg", or under another name when that one is
        // taken.
        const QString aside = GetUniqueFilename(WithoutExt(p.Target) + QStringLiteral("~1") + ExtOf(p.Target), 1);
        if (!aside.isEmpty() && renameFile(p.Target, aside))
            setAside << TPair{aside, p.Target};
    }
    for (const TPair& p : std::as_const(deferred)) {
        if (p.Target == p.Current)
            continue;
        // Asks for a free name once more, as setting a file aside may have failed and left the
        // target occupied.
        const QString target = GetUniqueFilename(p.Target, 1);
        if (!target.isEmpty() && renameFile(p.Current, target))
            ++RenamedCount;
        else
            Failures << p.Current + QStringLiteral("-->") + p.Target;
    }
    // The files set aside come last, after the group has taken its names, and ask for their old
    // name again.
    for (const TPair& p : std::as_const(setAside)) {
        const QString target = GetUniqueFilename(p.Target, 1);
        if (!target.isEmpty() && renameFile(p.Current, target))
            ++RenamedCount;
    }
}
