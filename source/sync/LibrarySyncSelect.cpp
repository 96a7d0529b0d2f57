// The selection of a library sync: the library's tracks with their album
// pictures and playlists, album values, folder templates and the path every
// file gets on the target.
#include "sync/LibrarySync.h"

#include "core/ExecuteProgram.h"
#include "core/FilenameTemplate.h"
#include "core/Logging.h"
#include "core/TextUtils.h"
#include "database/Query.h"
#include "database/RowQueries.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "sync/PortableDeviceManager.h"
#include "tags/MP3List.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QTextStream>
#include <QUuid>

#include <optional>

namespace {

const char* const kSender = "TLibrarySync";

// Returns the extension with its dot, looking only at the part after the last slash so that a dot
// in a folder name does not count. "a/b.tar.gz" gives ".gz"; a name whose only dot comes first,
// such as ".hidden", gives an empty string.
QString FileExt(const QString& path)
{
    const QString name = path.section(QLatin1Char('/'), -1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot > 0 ? name.mid(dot) : QString();
}

QString Str(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsString(); }
int Int(TDebugAdoQuery& q, const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsInteger(); }

// Cuts a name to at most 255 bytes of UTF-8, keeping its extension.
QString CutName(const QString& name, bool isFile)
{
    // File systems commonly limit one name to 255 bytes rather than characters, so the size is
    // measured in UTF-8.
    if (name.toUtf8().size() <= 255)
        return name;
    const int dot = isFile ? int(name.lastIndexOf(QLatin1Char('.'))) : -1;
    // A tail of more than 16 characters, dot included, is taken as part of the name and may be cut
    // like the rest. A shorter one survives whole.
    const QString ext = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString base = ext.isEmpty() ? name : name.left(dot);
    // Works back from the end until base and extension fit together. A low surrogate goes with the
    // high surrogate before it, as half a pair is no valid character. With 200 times "ü" (2 bytes
    // each) and ".mp3", 125 remain: 250 + 4 = 254 bytes, while 126 would give 256.
    while (!base.isEmpty() && (base + ext).toUtf8().size() > 255)
        base.chop(base.size() > 1 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base.trimmed() + ext;
}

// TMerge::ExpandNamingMask of the values, computed once per run for the
// records that share them (`folders` holds the run's).
QString ExpandFolderMask(TMerge& merge, QHash<QString, QString>& folders, const TMerge::TTitlePathParams& p)
{
    // The folder follows from the values of the record, the masks and the
    // settings (which stay as they are during a run); the records of an
    // album share it. A mask that asks for values read per track (featured
    // artists, tags, libraries) makes the track part of the key.
    auto perTrack = [](const QString& mask) {
        // "%feat" has no closing percent sign, so it matches every placeholder that begins that
        // way.
        for (const char* name : {"%feat", "%artists%", "%interpreten%", "%tags%", "%libraries%"})
            if (mask.contains(QLatin1String(name), Qt::CaseInsensitive))
                return true;
        return false;
    };
    // The separator keeps neighbouring values apart: without it, artist "AB" with album "C" and
    // artist "A" with album "BC" would share one key and so one folder.
    const QChar sep(u'\x1F');
    // The answer for the masks is kept beside the folders, under a key no
    // folder's key begins with.
    const QString masksKey = u'\x1E' + p.AlbumMask + sep + p.ArtistMask + sep + p.MaskPath;
    // The hash holds a non-empty string for masks that need the track and an empty one for the
    // others, so the masks are searched once and not for every record.
    auto known = folders.constFind(masksKey);
    if (known == folders.constEnd())
        known = folders.insert(masksKey, perTrack(p.AlbumMask) || perTrack(p.ArtistMask) || perTrack(p.MaskPath)
                                             ? QStringLiteral("1")
                                             : QString());
    const bool byTrack = !known.value().isEmpty();
    QString key;
    // Every value that can change the folder has to be in this key. A field newly used by the
    // expansion but left out here would give a record the folder of another one. Tracks of one
    // album share an entry through the constant -1, unless the masks ask for values of the track.
    QTextStream(&key) << (byTrack ? p.TrackID : -1) << sep << p.ArtistName << sep << p.AlbumName << sep
                      << p.AlbumArtist << sep << p.Genre << sep << p.Year << sep << p.Conductor << sep << p.Composer
                      << sep << p.Orchestra << sep << p.Comment << sep << p.RemixArtist << sep << p.AlbumMask << sep
                      << p.ArtistMask << sep << p.DiscNumber << sep << p.DiscCount << sep << int(p.UseGenre)
                      << int(p.IncludeArtist) << int(p.IncludeAlbum) << int(p.SubCategories) << int(p.AnsiNames)
                      << int(p.Sampler) << p.MultiDiscMode << sep << p.UnknownArtistText << sep << p.MaskPath << sep
                      << int(p.Complete) << int(p.Reviewed) << sep << p.ArtistMBID << sep << p.ArtistDGID << sep
                      << p.AlbumMBID << sep << p.AlbumDGID;
    const auto cached = folders.constFind(key);
    if (cached != folders.constEnd())
        return cached.value();
    // Backslashes become slashes before the result is stored, so that cached and fresh answers
    // look alike and the callers can split paths at "/" only.
    QString folder = merge.ExpandNamingMask(p);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folders.insert(key, folder);
    return folder;
}

} // namespace

TLibrarySync::TLibrarySync() : m_devices(std::make_unique<TPortableDeviceManager>()), m_merge(std::make_unique<TMerge>())
{
    // The masks are copied from the settings at construction; a later change in the settings does
    // not reach this object by itself. The literals below serve when there are no settings.
    if (TSettings* s = GlobalSettings()) {
        StandardMask = s->MaskStandard;
        SamplerMask = s->MaskSampler;
        MaskArtist = s->MaskArtist;
        MaskAlbum = s->MaskAlbum;
        MaskAlbumSampler = s->MaskAlbumSampler;
    } else {
        StandardMask = QStringLiteral("%artist% - %album% - [%discnumber.%$num(%track%,2)] - %title%");
        SamplerMask = QStringLiteral("%album% - [%discnumber.%$num(%track%,2)] - %artist% - %title%");
        MaskArtist = QStringLiteral("%artist%");
        MaskAlbum = QStringLiteral("%album%");
    }
}

// The object owns its items and the cached album records; both are held as raw pointers and have
// to be deleted here.
TLibrarySync::~TLibrarySync()
{
    ClearItems();
    qDeleteAll(m_albumInfo);
}

// Stores the extension without leading dots, " ..mp3" becoming "mp3", because NeedsTranscoding and
// ComputedPath put the dot in front themselves.
void TLibrarySync::SetExtension(const QString& v)
{
    QString e = v.trimmed();
    while (e.startsWith(QLatin1Char('.')))
        e.remove(0, 1);
    Extension = e;
}

bool TLibrarySync::NeedsTranscoding(const QString& fileName) const
{
    if (!Transcode)
        return false;
    // With this option even a file that already has the wanted type is converted, so the extension
    // does not matter.
    if (TranscodeSameType)
        return true;
    // Compares by extension alone, ignoring case: with "mp3" set, "x.MP3" stays as it is and
    // "x.flac" is converted. The content is not looked at.
    return FileExt(fileName).compare(QLatin1Char('.') + Extension, Qt::CaseInsensitive) != 0;
}

// Adds up the sizes of the items not marked as found on the target. Sizes of zero or below are
// left out, so an unknown size cannot lower the total. They are the sizes of the source files,
// also for tracks that get transcoded.
qint64 TLibrarySync::GetTotalCopySize() const
{
    qint64 total = 0;
    for (auto it = Items.constBegin(); it != Items.constEnd(); ++it)
        if (!m_foundOnTarget.contains(it.key()) && it.value()->FileSize > 0)
            total += it.value()->FileSize;
    return total;
}

void TLibrarySync::ClearItems()
{
    // The name cache is keyed by item pointers, so it has to be emptied together with the items: a
    // new item could get the address of a deleted one and find its name.
    m_nameCache.clear();
    m_folderNames.clear();
    qDeleteAll(Items);
    Items.clear();
    m_itemOrder.clear();
    m_foundOnTarget.clear();
}

// Takes ownership of the item in any case. If its file is already entered, the first item stays
// and the new one is deleted, so a caller must not touch the pointer afterwards.
void TLibrarySync::AddItem(TMP3Item* item)
{
    const QString key = Key(item->FileName);
    if (Items.contains(key)) {
        delete item;
        return;
    }
    Items.insert(key, item);
    m_itemOrder << key;
}

// Deletes one item; an unknown key does no harm, as take() then yields null. The key stays in
// m_itemOrder, so a walk over that list has to expect keys without an item.
void TLibrarySync::RemoveItem(const QString& key)
{
    TMP3Item* item = Items.take(key);
    // Has to come before the delete, for the same reason as in ClearItems: the address may be used
    // again.
    m_nameCache.remove(item);
    delete item;
    m_foundOnTarget.remove(key);
}

// Removes a disc suffix from the album name when the setting asks for it, so that the discs of one
// album share a name. A subtitle of the disc is put back on. Names whose suffix is no disc token
// come back unchanged.
QString TLibrarySync::NormalizeAlbumName(const QString& album) const
{
    TSettings* s = GlobalSettings();
    if (!s || !s->ConvertAlbumToDiscNumber)
        return album;
    const QString suffix = TMerge::GetDiscSuffix(album, true);
    if (suffix.isEmpty() || !TMerge::IsDiscToken(suffix))
        return album;
    return TMerge::GetAlbumNameWithoutDisc(album) + TMerge::GetDiscSubtitle(suffix);
}

// Adds the tracks of a tag to the items. Without an extra condition it is the full load, which
// also fills SelectedTracks and goes on to pictures and playlists. With one, only further tracks
// are added. The condition is appended to the SQL as text, so it has to begin with a space and
// "and"; only the tag id is bound.
void TLibrarySync::LoadLibraryTracks(int tagId, const QString& extraCondition)
{
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral(
        " Select title.sourcefilename, title.filename, title.filesize, title.genre, title.trackid, title.tracknumber,"
        " title.trackname, title.ID3Year, title.conductor, title.composer, title.orchestra, title.remixartist,"
        " title.comment, album.albumname, album.sampler, album.trackcount, album.folderid, album.albumid,"
        " album.albumartist, artist.artistname, album.discnumber, album.disccount, artist.artistid, Title.bitrate,"
        " Title.estimatedbitrate, artist.mbid as artistmbid, artist.dgid as artistdgid, album.mbid as albummbid,"
        " album.dgid as albumdgid, album.reviewed, album.complete, tagrel.filename as tgfilename"
        " from Artist, Album, Title, TagRel where title.main=1 and title.deleted = 0 and artist.main=1"
        " and artist.deleted = 0 and album.main=1 and album.deleted = 0 and tagrel.deleted = 0"
        " and tagrel.tagid = ? and title.trackid = tagrel.TrackID and album.albumid = title.albumid"
        " and artist.artistid = title.artistid") + extraCondition;
    q->Params = {tagId};
    q->Open();
    // Albums that got at least one new track here; the metadata loop below accepts pictures and
    // playlists of these only.
    QSet<int> albums;
    // The columns are looked up once: their fields stay the same for every row.
    struct TColumns {
        TField *FileName, *SourceFileName, *TrackID, *FileSize, *ArtistName, *AlbumArtist, *AlbumName, *TrackName,
            *Conductor, *Composer, *Orchestra, *RemixArtist, *Comment, *Genre, *Year, *TrackNumber, *DiscNumber,
            *DiscCount, *Sampler, *TrackCount, *FolderID, *ArtistID, *AlbumID, *Bitrate, *EstimatedBitrate,
            *TargetFileName, *ArtistMBID, *ArtistDGID, *AlbumMBID, *AlbumDGID, *Complete, *Reviewed;
    };
    std::optional<TColumns> c;
    while (!q->Eof()) {
        // The lookup waits for the first row, so an empty result needs none.
        if (!c) {
            auto f = [&](const char* name) { return q->FieldByName(QString::fromLatin1(name)); };
            c = TColumns{f("filename"), f("sourcefilename"), f("trackid"), f("filesize"), f("artistname"),
                         f("albumartist"), f("albumname"), f("trackname"), f("conductor"), f("composer"),
                         f("orchestra"), f("remixartist"), f("comment"), f("genre"), f("ID3Year"), f("tracknumber"),
                         f("discnumber"), f("disccount"), f("sampler"), f("trackcount"), f("folderid"),
                         f("artistid"), f("albumid"), f("bitrate"), f("estimatedbitrate"), f("tgfilename"),
                         f("artistmbid"), f("artistdgid"), f("albummbid"), f("albumdgid"), f("complete"),
                         f("reviewed")};
        }
        // The stored file name comes first, the source file name is the fallback. A row with
        // neither is skipped.
        QString file = c->FileName->AsString();
        if (file.isEmpty())
            file = c->SourceFileName->AsString();
        const QString key = file.isEmpty() ? QString() : Key(file);
        if (!file.isEmpty() && !Items.contains(key)) {
            auto* r = new TMP3Item();
            r->FileName = file;
            r->TrackID = c->TrackID->AsInteger();
            // Read as a 64-bit number, since a file may be larger than an int can hold.
            r->FileSize = c->FileSize->Value().toLongLong();
            r->ArtistName = c->ArtistName->AsString();
            r->AlbumArtist = c->AlbumArtist->AsString();
            r->AlbumName = NormalizeAlbumName(c->AlbumName->AsString());
            r->TrackName = c->TrackName->AsString();
            r->Conductor = c->Conductor->AsString();
            r->Composer = c->Composer->AsString();
            r->Orchestra = c->Orchestra->AsString();
            r->RemixArtist = c->RemixArtist->AsString();
            r->Comment = c->Comment->AsString();
            r->Genre = c->Genre->AsString();
            r->Year = c->Year->AsString().toInt();
            r->TrackNumber = c->TrackNumber->AsInteger();
            r->DiscNumber = c->DiscNumber->AsInteger();
            r->DiscCount = c->DiscCount->AsInteger();
            r->Sampler = c->Sampler->AsInteger() != 0;
            r->TrackCount = c->TrackCount->AsInteger();
            r->FolderID = c->FolderID->AsInteger();
            r->ArtistID = c->ArtistID->AsInteger();
            r->AlbumID = c->AlbumID->AsInteger();
            r->Bitrate = c->Bitrate->AsInteger();
            r->EstimatedBitrate = c->EstimatedBitrate->AsInteger();
            r->TargetFileName = c->TargetFileName->AsString();
            r->ArtistMBID = c->ArtistMBID->AsString().toUtf8();
            r->ArtistDGID = c->ArtistDGID->AsString().toUtf8();
            r->AlbumMBID = c->AlbumMBID->AsString().toUtf8();
            r->AlbumDGID = c->AlbumDGID->AsString().toUtf8();
            r->AlbumComplete = c->Complete->AsInteger() != 0;
            r->AlbumReviewed = c->Reviewed->AsInteger() != 0;
            if (extraCondition.isEmpty())
                SelectedTracks.insert(r->TrackID);
            albums.insert(r->AlbumID);
            Items.insert(key, r);  // AddItem, whose check is made above
            m_itemOrder << key;
        }
        q->Next();
    }
    // The metadata query covers the whole tag, so it belongs to the full load only.
    if (!extraCondition.isEmpty() || (!SyncAlbumCovers && !SyncPlaylists))
        return;

    // One picture per album (the main one, then "folder", "cover", names
    // beginning with them, then the first other) and the albums' playlists.
    QString filter;
    // With both options on, the filter stays empty and the query returns both kinds. With both
    // off, this point is not reached.
    if (SyncAlbumCovers && !SyncPlaylists)
        filter = QStringLiteral(" and isPlaylist = 0");
    else if (!SyncAlbumCovers && SyncPlaylists)
        filter = QStringLiteral(" and isPlaylist <> 0");
    auto m = CreateQuery(TQueryMode::ReadOnly);
    // The order by album matters: the loop below chooses one picture per run of rows with the same
    // album and would choose several if the rows were mixed.
    m->SQL = QStringLiteral(
                 " Select * from metadata where deleted = 0 and ((datatype = 2) or (datatype = 1))"
                 " and metadata.dataid in (select x.dataid from metadata x, tagrel, title where title.main=1"
                 " and title.deleted = 0 and x.deleted = 0 and tagrel.deleted = 0 and tagrel.tagid = ?"
                 " and title.trackid = tagrel.TrackID") +
             filter + QStringLiteral(" and (x.albumid = title.albumid or x.artistid = title.artistid))"
                                     " order by metadata.albumid, metadata.artistid");
    m->Params = {tagId};
    try {
        m->Open();
    } catch (const std::exception& e) {
        // A failure here costs only pictures and playlists; the tracks loaded above stay in the
        // selection.
        LogException(kSender, QStringLiteral("metadata of the library"), &e);
        return;
    }
    // The best picture so far of the current album. It belongs to this function until enterPending
    // hands it to AddItem or a better one replaces it.
    TMP3Item* pending = nullptr;
    int level = 0;  // 6 main, 5 folder, 4 cover, 3 folder*, 2 cover*, 1 other
    // -1 already means that no album was found, so -2 makes the first row differ from it and start
    // a new run.
    int previousAlbum = -2;
    auto enterPending = [&]() {
        if (!pending)
            return;
        TMP3Item* p = pending;
        pending = nullptr;
        // One picture file can serve several albums. AddItem would drop the second use, so its
        // name gets 32 hex digits (an Id128 UUID without braces or dashes) to make the key unique.
        // ComputeTargetFileName cuts off exactly these 32 characters when IsDuplicate is set; both
        // places have to change together.
        if (Items.contains(Key(p->FileName))) {
            p->IsDuplicate = true;
            p->FileName += QUuid::createUuid().toString(QUuid::Id128).toUpper();
        }
        AddItem(p);
    };
    while (!m->Eof()) {
        QString file = Str(*m, "filename");
        if (file.isEmpty())
            file = Str(*m, "sourcefilename");
        const bool isPlaylist = Int(*m, "isplaylist") != 0;
        const bool isImage = IsImageExtension(FileExt(file));
        // A row without an album belongs to an artist and is assigned to an album of one of the
        // artist's loaded tracks. An album that is no sampler ends the search; a sampler's album
        // is kept only if nothing better follows.
        int album = m->FieldByName(QStringLiteral("albumid"))->IsNull() ? -1 : Int(*m, "albumid");
        if (album == -1) {
            const int artist = Int(*m, "artistid");
            for (auto it = Items.constBegin(); it != Items.constEnd(); ++it) {
                TMP3Item* r = it.value();
                if (!r->IsMetadata && r->ArtistID == artist && r->AlbumID >= 0) {
                    album = r->AlbumID;
                    if (!r->Sampler)
                        break;
                }
            }
        }
        if (album != previousAlbum) {
            // The picture of the previous album is final now and has to be entered before the
            // level is reset for the next one.
            enterPending();
            level = 0;
            previousAlbum = album;
        }
        if ((isImage || isPlaylist) && albums.contains(album) && !file.isEmpty()) {
            auto* r = new TMP3Item();
            r->FileName = file;
            r->TrackID = Int(*m, "dataid");
            r->FileSize = m->FieldByName(QStringLiteral("filesize"))->Value().toLongLong();
            r->IsMetadata = true;
            r->IsPlaylist = isPlaylist;
            r->AlbumID = album;
            // GetAlbumMetadataInfo throws if the album does not have exactly one row. The picture
            // is kept even then, without the album's values, and the folder is looked up
            // separately below.
            try {
                if (TAlbumMetadataInfo* a = GetAlbumMetadataInfo(album)) {
                    r->AlbumName = a->AlbumName;
                    r->Year = a->Year;
                    r->Genre = a->Genre;
                    r->ArtistID = a->ArtistID;
                    r->ArtistName = a->ArtistName;
                    r->AlbumArtist = a->AlbumArtist;
                    r->Sampler = a->Sampler;
                    r->FolderID = a->FolderID;
                }
            } catch (const std::exception& e) {
                LogException(kSender, QStringLiteral("album values of a picture"), &e);
            }
            if (r->FolderID <= 0)
                r->FolderID = album >= 0 ? GetFolderIDOfAlbum(album) : -1;
            // Playlists do not compete with each other: each is entered at once and does not touch
            // the pending picture.
            if (isPlaylist) {
                AddItem(r);
            } else {
                const QString name = QFileInfo(file).completeBaseName().toLower();
                // The name is compared in lower case and without extension: "Folder.jpg" ranks 5,
                // "cover.png" 4, "cover_back.jpg" 2 and "scan.jpg" 1. The main flag beats every
                // name.
                int mine = 1;
                if (Int(*m, "main") != 0)
                    mine = 6;
                else if (name == QLatin1String("folder"))
                    mine = 5;
                else if (name == QLatin1String("cover"))
                    mine = 4;
                else if (name.startsWith(QLatin1String("folder")))
                    mine = 3;
                else if (name.startsWith(QLatin1String("cover")))
                    mine = 2;
                // Strictly greater, so between pictures of equal rank the first row wins.
                if (mine > level) {
                    delete pending;
                    pending = r;
                    level = mine;
                } else {
                    delete r;
                }
            }
        }
        m->Next();
    }
    // No change of album follows the last row, so its picture is entered here.
    enterPending();
}

// Collects the values of an album that its pictures and playlists need for their target path. The
// record is cached and stays owned by m_albumInfo, so callers must not delete it. The id -1 gives
// null.
TAlbumMetadataInfo* TLibrarySync::GetAlbumMetadataInfo(int albumId)
{
    if (albumId == -1)
        return nullptr;
    if (TAlbumMetadataInfo* cached = m_albumInfo.value(albumId))
        return cached;
    auto* info = new TAlbumMetadataInfo();
    m_albumInfo.insert(albumId, info);
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("Select AlbumName, folderid, Artistid, Sampler, AlbumArtist from album where albumid=?"
                            " and main=1 and deleted=0");
    q->Params = {albumId};
    q->Open();
    // The rows are counted by walking through them, which leaves the query at its end; it is
    // closed and opened again below to read the one row.
    int rows = 0;
    for (; !q->Eof(); q->Next())
        ++rows;
    if (rows != 1)
        throw std::runtime_error(QStringLiteral("Album not found: %1 found: %2").arg(albumId).arg(rows).toStdString());
    q->Close();
    q->Open();
    info->AlbumName = Str(*q, "AlbumName");
    info->Sampler = Int(*q, "Sampler") != 0;
    info->AlbumArtist = Str(*q, "AlbumArtist");
    info->FolderID = Int(*q, "folderid");
    // A sampler has tracks of several artists, so it gets no artist of its own.
    if (info->Sampler) {
        info->ArtistID = -1;
    } else {
        info->ArtistID = Int(*q, "Artistid");
        GetArtistName(info->ArtistID, info->ArtistName);
    }
    auto t = CreateQuery(TQueryMode::ReadOnly);
    t->SQL = QStringLiteral("Select ID3Year, Orchestra, Composer, Conductor, comment from title, tagrel where"
                            " title.albumid=? and title.main=1 and title.deleted=0 and tagrel.tagid=?"
                            " and tagrel.TrackID=title.trackid");
    t->Params = {albumId, m_tagId};
    t->Open();
    // Only tracks of the synced tag count. Each value comes from the first track that has it: with
    // years 0, 1999 and 2001 the album gets 1999.
    for (; !t->Eof(); t->Next()) {
        if (info->Year <= 0)
            info->Year = Str(*t, "ID3Year").toInt();
        auto take = [&](QString& v, const char* col) {
            if (v.isEmpty())
                v = Str(*t, col).trimmed();
        };
        take(info->Orchestra, "Orchestra");
        take(info->Composer, "Composer");
        take(info->Conductor, "Conductor");
        take(info->Comment, "comment");
    }
    // The most frequent genre wins, counted over all main tracks of the album and not only those
    // of the tag. Seven tracks of "Rock" and three of "Pop" give "Rock".
    auto g = CreateQuery(TQueryMode::ReadOnly);
    g->SQL = QStringLiteral("select genre, count(*) as n from title where albumid = ? and main = 1 and deleted = 0"
                            " and coalesce(genre, '') <> '' group by genre order by n desc limit 1");
    g->Params = {albumId};
    g->Open();
    if (!g->Eof())
        info->Genre = Str(*g, "genre");
    return info;
}

// Builds the template of a folder from its row: the path part first, then the name part, joined
// without adding a slash. An unknown folder throws. The result is cached by folder id alone, so
// while an entry exists, later changes to the masks or to UseGenre do not reach it.
QString TLibrarySync::GetFolderMask(int folderId)
{
    auto cached = m_folderMasks.constFind(folderId);
    if (cached != m_folderMasks.constEnd())
        return cached.value();
    auto q = CreateQuery(TQueryMode::ReadOnly);
    q->SQL = QStringLiteral("select * from folders where folderid = ? and deleted = 0");
    q->Params = {folderId};
    q->Open();
    if (q->Eof())
        throw std::runtime_error(QStringLiteral("folder %1 not found").arg(folderId).toStdString());
    const bool sampler = Int(*q, "SamplerFolder") != 0;
    QString name = Str(*q, "OverrideMask").trimmed();
    if (name.isEmpty())
        name = sampler ? SamplerMask : StandardMask;
    QString path = Int(*q, "userdefined") != 0 ? Str(*q, "maskPath").trimmed() : QString();
    if (path.isEmpty()) {
        if (Int(*q, "Subcategories") != 0)
            path += sampler ? QStringLiteral("$Left(%Album%, 1)/") : QStringLiteral("$Left(%Artist%, 1)/");
        if (!sampler && Int(*q, "IncludeArtist") != 0)
            path += MaskArtist + QLatin1Char('/');
        if (Int(*q, "IncludeAlbum") != 0) {
            TSettings* s = GlobalSettings();
            // A marker in front of the album part; ComputeTargetFileName removes it before the
            // path is expanded.
            path += QStringLiteral("*mda*");
            path += (s && s->UseSubfolderForMultiDiscAlbum == 2) ? QStringLiteral("%album%")
                                                                 : (sampler ? MaskAlbumSampler : MaskAlbum);
            path += QLatin1Char('/');
        }
        if (UseGenre)
            path += QStringLiteral("%genre%/");
    } else if (UseGenre && !path.toUpper().contains(QLatin1String("%GENRE%"))) {
        path = QStringLiteral("%genre%/") + path;
    }
    const QString mask = path + name;
    m_folderMasks.insert(folderId, mask);
    return mask;
}

QString TLibrarySync::GetFolderSubpath(int folderId)
{
    // Checked before the cache, so switching the option off takes effect even for folders already
    // looked up.
    if (!UseFolder)
        return QString();
    auto cached = m_folderPaths.constFind(folderId);
    if (cached != m_folderPaths.constEnd())
        return cached.value();
    const QString path = TMerge::GetFolderPath(folderId);
    m_folderPaths.insert(folderId, path);
    return path;
}

// Computes the name afresh, past the name cache. For a track this advances m_pathCounter like any
// other computation.
QString TLibrarySync::GetTargetFileName(TMP3Item* item)
{
    bool counted = false;
    return ComputeTargetFileName(item, counted);
}

QString TLibrarySync::TargetNameOf(TMP3Item* item)
{
    // The name depends on the record's values, the options and the settings,
    // none of which change during a run; the album name is normalised on
    // every computation, so a cached name holds while that is a fixed point.
    const auto hit = m_nameCache.constFind(item);
    if (hit != m_nameCache.constEnd() && hit->AlbumName == item->AlbumName
        && NormalizeAlbumName(item->AlbumName) == item->AlbumName) {
        // A hit advances the counter as a computation would; otherwise the sequence numbers of the
        // names that are computed would depend on what happened to be cached.
        if (!item->IsMetadata)
            ++m_pathCounter;
        return hit->Path;
    }
    bool counted = false;
    const QString path = ComputeTargetFileName(item, counted);
    // A name with a sequence number differs from one computation to the next, so it must not be
    // cached.
    if (!counted)
        m_nameCache.insert(item, TCachedName{item->AlbumName, path});
    return path;
}

// Puts the path together from target root, folder subpath, expanded folder part, name and
// extension. It has two side effects: the item's album name is replaced by its normalised form,
// and for tracks m_pathCounter goes up. `counted` tells the caller that the name used the counter.
QString TLibrarySync::ComputeTargetFileName(TMP3Item* item, bool& counted)
{
    counted = false;
    QString templ = item->Sampler ? SamplerMask : StandardMask;
    const QString albumTemplate = item->Sampler ? MaskAlbumSampler : MaskAlbum;
    templ.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Folder defaults replace the whole template, path and name. The mask defaults below replace
    // only the name part and leave the path part of the chosen template.
    if (UseFolderDefaults && item->FolderID != -1)
        templ = GetFolderMask(item->FolderID);
    QString nameTemplate = templ.section(QLatin1Char('/'), -1);
    if (UseMaskDefaults && item->FolderID != -1)
        nameTemplate = GetFolderMask(item->FolderID).section(QLatin1Char('/'), -1);
    // For "%artist%/%album%/%title%" the path part is "%artist%/%album%/" with its closing slash,
    // and "%title%" is left as the name. A template without a slash has no path part.
    QString maskPath = templ.contains(QLatin1Char('/')) ? templ.section(QLatin1Char('/'), 0, -2) + QLatin1Char('/') : QString();
    item->AlbumName = NormalizeAlbumName(item->AlbumName);
    TSettings* s = GlobalSettings();
    const int multiDisc = s ? s->UseSubfolderForMultiDiscAlbum : 0;
    maskPath.remove(QStringLiteral("*mda*"));
    const QString artist = CutAtDoubleColon(item->ArtistName);
    TMerge::TTitlePathParams p = TMerge::FillTitlePathParams(
        item->TrackID, artist, item->AlbumName, item->AlbumArtist, item->Genre,
        item->Year > 0 ? QString::number(item->Year) : QString(), item->Conductor, item->Composer, item->Orchestra,
        item->Comment, item->RemixArtist, albumTemplate, MaskArtist, item->DiscNumber, item->DiscCount, UseGenre,
        IncludeArtist && !artist.isEmpty() && !item->Sampler, IncludeAlbum && !item->AlbumName.isEmpty(),
        UseSubcategories, s && s->UseAnsiEncodingForFilename, item->Sampler,
        item->DiscCount > 1 ? multiDisc : 0, s ? s->UnknownArtist : QString(), maskPath,
        item->AlbumComplete, item->AlbumReviewed, item->ArtistMBID, item->ArtistDGID, item->AlbumMBID, item->AlbumDGID);
    QString folder = ExpandFolderMask(*m_merge, m_folderNames, p);
    const QString base = TargetRoot + GetFolderSubpath(item->FolderID) + folder;
    // Pictures and playlists keep their own file name and take only the folder from the template.
    // They return before the counter, so they use up no sequence number.
    if (item->IsMetadata) {
        QString name = item->FileName;
        if (item->IsDuplicate && name.size() > 32)
            name.chop(32);
        return FitTargetPath(base + name.section(QLatin1Char('/'), -1), TargetRoot, m_fatNames);
    }
    ++m_pathCounter;
    counted = nameTemplate.contains(QLatin1String("%sequen"), Qt::CaseInsensitive);
    const QString ext = FileExt(item->FileName);
    TFormatFilenameParams f = MakeFormatFilenameParams(
        nameTemplate, item->TrackID, artist, item->AlbumName, item->AlbumArtist, item->TrackName, item->TrackNumber,
        item->TrackCount, m_pathCounter, item->DiscNumber, item->DiscCount, item->Genre,
        item->Year > 0 ? QString::number(item->Year) : QString(), item->Conductor, item->Composer, item->Orchestra,
        item->RemixArtist, item->Comment, item->Bitrate, item->EstimatedBitrate, int(ext.size()),
        s && s->UseAnsiEncodingForFilename, item->Sampler, item->ArtistMBID, item->ArtistDGID, item->AlbumMBID,
        item->AlbumDGID, item->AlbumComplete, item->AlbumReviewed);
    QString path = base + FormatFilename(f) + ext;
    // The limit for the whole path is applied first, then the limits for the single parts.
    path = TMerge::TruncateFileName(path, s ? s->MaxTotalLen : 255);
    return FitTargetPath(path, TargetRoot, m_fatNames);
}

// The path a file really gets: the target name, with the extension changed for audio files that
// are transcoded. "a/b.flac" becomes "a/b.mp3" with "mp3" set. The cached name keeps the source
// extension, since the change is made on a copy.
QString TLibrarySync::ComputedPath(TMP3Item* item)
{
    QString path = TargetNameOf(item);
    if (!item->IsMetadata && NeedsTranscoding(item->FileName) && IsAudioFile(item->FileName)) {
        const QString ext = FileExt(path);
        path = path.left(path.size() - ext.size()) + QLatin1Char('.') + Extension;
    }
    return path;
}

// Makes each part of a path fit the file system. The root is left untouched, as it names a place
// chosen beforehand. Slashes separate parts and are not replaced; an empty first part survives, so
// an absolute path stays absolute.
QString TLibrarySync::FitTargetPath(const QString& path, const QString& root, bool fatNames)
{
    const bool under = !root.isEmpty() && path.startsWith(root);
    const QString head = under ? root : QString();
    const QStringList parts = path.mid(head.size()).split(QLatin1Char('/'));
    QStringList fitted;
    for (int i = 0; i < parts.size(); ++i) {
        QString part = parts.at(i);
        if (fatNames) {
            for (QChar& c : part)
                if (c.unicode() < 32 || QStringLiteral("<>:\"\\|?*").contains(c))
                    c = QLatin1Char('_');
            // FAT names must not end in dots or spaces on Windows, so "Live..." becomes "Live".
            // This comes after the replacement and before the cut to length.
            while (part.endsWith(QLatin1Char('.')) || part.endsWith(QLatin1Char(' ')))
                part.chop(1);
        }
        // Only the last part is a file whose extension is kept; a dot in a folder name has no such
        // meaning.
        fitted << CutName(part, i == parts.size() - 1);
    }
    return head + fitted.join(QLatin1Char('/'));
}

bool TLibrarySync::IsFatFileSystem(const QString& folder)
{
    QString f = folder;
    // The target folder may not exist yet, so the nearest existing parent is asked. The root is
    // its own parent, which ends the loop with an empty string if even that does not exist.
    while (!f.isEmpty() && !QFileInfo::exists(f))
        f = QFileInfo(f).path() == f ? QString() : QFileInfo(f).path();
    if (f.isEmpty())
        return false;
    const QByteArray type = QStorageInfo(f).fileSystemType().toLower();
    return type == "vfat" || type == "msdos" || type == "exfat" || type == "fat" || type == "fat32";
}
