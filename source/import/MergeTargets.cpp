// Target paths of titles: the folder rules of the library folders and the
// naming masks of the engine turned into one path per title.
#include "import/Merge.h"

#include "core/AppFolders.h"
#include "core/FilenameTemplate.h"
#include "core/TextUtils.h"
#include "database/Settings.h"

#include <QCoreApplication>

// Turns the data of one title into its target path. BuildTargetFileName is the entry: it picks the
// root folder, has ExpandNamingMask build the folder levels below it, and appends the formatted or
// existing file name. ExpandNamingMask in turn uses ExpandAlbumMask for the album folder. Values
// are protected while they are put into a mask and released only after the template functions have
// run. At the end the whole path is shortened to a total length and each name below the root to
// 255 bytes.
TMergeContext::TFilenameParams TMergeContext::FillFilenameParams(
    int folderId, int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
    const QString& trackName, bool useGenre, bool subCategories, bool includeArtist, bool includeAlbum, bool sampler,
    int trackNumber, int trackCount, int counter, int discNumber, int discCount, int bitrate, int estimatedBitrate,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& remixArtist, const QString& comment, const QString& artistMBID,
    const QString& albumMBID, const QString& artistDGID, const QString& albumDGID, bool reviewed, bool complete,
    const QString& fileName, const QString& fileExt, const QString& overrideMask, const QString& maskPath)
{
    TFilenameParams p;
    p.FolderID = folderId;
    p.TrackID = trackId;
    p.ArtistName = artistName;
    p.AlbumName = albumName;
    p.AlbumArtist = albumArtist;
    p.TrackName = trackName;
    p.UseGenre = useGenre;
    p.SubCategories = subCategories;
    p.IncludeArtist = includeArtist;
    p.IncludeAlbum = includeAlbum;
    p.Sampler = sampler;
    p.TrackNumber = trackNumber;
    p.TrackCount = trackCount;
    p.Counter = counter;
    p.DiscNumber = discNumber;
    p.DiscCount = discCount;
    p.Bitrate = bitrate;
    p.EstimatedBitrate = estimatedBitrate;
    p.Genre = genre;
    p.Year = year;
    p.Conductor = conductor;
    p.Composer = composer;
    p.Orchestra = orchestra;
    p.RemixArtist = remixArtist;
    p.Comment = comment;
    p.ArtistMBID = artistMBID;
    p.AlbumMBID = albumMBID;
    p.ArtistDGID = artistDGID;
    p.AlbumDGID = albumDGID;
    p.Reviewed = reviewed;
    p.Complete = complete;
    p.FileName = fileName;
    p.FileExt = fileExt;
    p.OverrideMask = overrideMask;
    p.MaskPath = maskPath;
    return p;
}

// Many neighbouring parameters share a type, so a swapped pair compiles unnoticed. The order
// differs from FillFilenameParams: here comment precedes remixArtist, complete precedes reviewed,
// and both artist ids come before both album ids.
TMergeContext::TTitlePathParams TMergeContext::FillTitlePathParams(
    int trackId, const QString& artistName, const QString& albumName, const QString& albumArtist,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& comment, const QString& remixArtist, const QString& albumMask,
    const QString& artistMask, int discNumber, int discCount, bool useGenre, bool includeArtist, bool includeAlbum,
    bool subCategories, bool ansiNames, bool sampler, int multiDiscMode, const QString& unknownArtistText,
    const QString& maskPath, bool complete, bool reviewed, const QByteArray& artistMBID,
    const QByteArray& artistDGID, const QByteArray& albumMBID, const QByteArray& albumDGID)
{
    TTitlePathParams p;
    p.TrackID = trackId;
    p.ArtistName = artistName;
    p.AlbumName = albumName;
    p.AlbumArtist = albumArtist;
    p.Genre = genre;
    p.Year = year;
    p.Conductor = conductor;
    p.Composer = composer;
    p.Orchestra = orchestra;
    p.Comment = comment;
    p.RemixArtist = remixArtist;
    p.AlbumMask = albumMask;
    p.ArtistMask = artistMask;
    p.DiscNumber = discNumber;
    p.DiscCount = discCount;
    p.UseGenre = useGenre;
    p.IncludeArtist = includeArtist;
    p.IncludeAlbum = includeAlbum;
    p.SubCategories = subCategories;
    p.AnsiNames = ansiNames;
    p.Sampler = sampler;
    p.MultiDiscMode = multiDiscMode;
    p.UnknownArtistText = unknownArtistText;
    p.MaskPath = maskPath;
    p.Complete = complete;
    p.Reviewed = reviewed;
    p.ArtistMBID = artistMBID;
    p.ArtistDGID = artistDGID;
    p.AlbumMBID = albumMBID;
    p.AlbumDGID = albumDGID;
    return p;
}

namespace {

TSettings* TargetSettings() { return GlobalSettings(); }

// Longest folder name in QChars, before the byte limit applies. The setting is held within 20 to
// 243, so 5 gives 20 and 300 gives 243; without settings it is 70.
int MaxDirLength()
{
    TSettings* s = TargetSettings();
    return s ? qBound(20, s->MaxDirLen, 243) : 70;
}

// An empty path stays empty, since adding a slash would turn it into the file system root.
QString WithSlash(QString path)
{
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// Chops whole code points until the UTF-8 form fits maxBytes.
QString CutToBytes(QString text, int maxBytes)
{
    while (!text.isEmpty() && text.toUtf8().size() > maxBytes) {
        int n = 1;
        // QString stores UTF-16, where a character beyond the basic plane takes two units.
        // Chopping only one would leave half a pair.
        if (text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() && text.at(text.size() - 2).isHighSurrogate())
            n = 2;
        text.chop(n);
    }
    return text;
}

// One folder or file name within the 255 bytes of UTF-8 that Linux file
// systems take; a file keeps its extension.
QString FitNameBytes(const QString& name, bool keepExtension)
{
    constexpr int kMaxBytes = 255;
    if (name.toUtf8().size() <= kMaxBytes)
        return name;
    QString base = name, ext;
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    // A tail counts as an extension only if it is under 32 bytes with its point and does not start
    // the name. A point early in a long title therefore does not protect everything after it.
    if (keepExtension && dot > 0 && name.toUtf8().size() - name.left(dot).toUtf8().size() < 32) {
        base = name.left(dot);
        ext = name.mid(dot);
    }
    // The extension's bytes are set aside first: 300 letters "a" plus ".mp3" are cut to 251 + 4 =
    // 255 bytes.
    base = CutToBytes(base, kMaxBytes - int(ext.toUtf8().size()));
    // A cut may leave a blank or point at the end that the validity rules drop.
    while (!base.isEmpty() && (base.endsWith(QLatin1Char(' ')) || base.endsWith(QLatin1Char('.'))))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("_");
    return base + ext;
}

// Every name below root (folders and the final file name) cut to 255 bytes.
QString FitRelativePath(const QString& root, const QString& relative)
{
    // Only the last part is a file name and may keep an extension. Empty parts are kept, so
    // joining restores the slashes as they were.
    QStringList parts = relative.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i)
        parts[i] = parts.at(i).isEmpty() ? parts.at(i) : FitNameBytes(parts.at(i), i == parts.size() - 1);
    return root + parts.join(QLatin1Char('/'));
}

// A value that lands inside a user-defined folder path: its own separators
// and line breaks must not open further folder levels.
QString PathValue(QString value)
{
    // An artist "A/B" thus gives the single folder "A B" instead of B inside A.
    for (QChar c : {QChar(u'/'), QChar(u'\\'), QChar(u'\r'), QChar(u'\n')})
        value.replace(c, QLatin1Char(' '));
    return value;
}

QString DiscNumberWithSeparator(int discNumber, int discCount, QChar separator)
{
    // A single disc yields nothing, so the separator vanishes with the number. Disc 2 of 3 with a
    // point gives "2.", disc 2 of 12 gives "02.", so that names sort correctly.
    if (discNumber <= 1 && discCount <= 1)
        return QString();
    return IntToZeroPaddedStr(discNumber, discCount <= 10 ? 1 : 2) + separator;
}

QString SafeName(const QString& text, bool ansi) { return MakeValidFilename(text, ansi, true); }

// value is literal text: placeholders and functions inside it stay as written.
QString Replace(QString text, std::initializer_list<const char*> names, const QString& value)
{
    const QString v = ProtectTemplateValue(value);
    for (const char* n : names)
        text = ReplacePlaceholder(text, QString::fromUtf8(n), v);
    return text;
}

// "%Artists%" is mask text for "%Artist%%Feat %", replaced further on.
QString ExpandArtists(QString text)
{
    // This has to run before %Artist% and the feat placeholders are replaced, because it produces
    // both.
    for (const char* n : {"%Artists%", "%Interpreten%"})
        text = ReplacePlaceholder(text, QString::fromUtf8(n), QStringLiteral("%Artist%%Feat %"));
    return text;
}

// Builds one folder level with its closing slash. With cut unset the MaxDirLength limit is
// skipped, and only the byte limit in FitRelativePath still applies.
QString Level(const QString& text, bool ansi, bool cut)
{
    return MakeValidFilename(cut ? text.left(MaxDirLength()) : text, ansi, false) + QLatin1Char('/');
}

} // namespace

// Shortens only the base name; folder and extension stay whole. Lengths are counted in QChars, not
// bytes.
QString TMergeContext::TruncateFileName(const QString& path, int maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString folder = path.left(slash + 1);
    const QString name = path.mid(slash + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // For maxLength 50, a folder of 40 and ".mp3", 6 characters remain. At least 5 are kept, so
    // with a folder of 48 the result is 57 long and exceeds maxLength.
    int keep = qMax(maxLength - int(folder.size()) - int(ext.size()), 5);
    if (keep >= base.size())
        return path;
    // Stepping back one unit drops a surrogate pair whole instead of splitting it.
    if (keep > 0 && base.at(keep - 1).isHighSurrogate())
        --keep;
    return folder + base.left(keep) + ext;
}

// Returns two texts: folderText is the expanded mask, validAlbumName the cleaned album name. An
// empty validAlbumName tells ExpandNamingMask to leave out the album level.
void TMergeContext::ExpandAlbumMask(const QString& albumName, const QString& albumMask, const QString& artist,
                             TWideStringHashMap* /*cache*/, const QByteArray& albumDGID, const QByteArray& albumMBID,
                             bool reviewed, bool complete, bool ansiNames, bool includeAlbum, int discCount,
                             int discNumber, int trackId, const QString& year, const QString& genre,
                             const QString& albumArtist, QString& folderText, QString& validAlbumName)
{
    // Cleared up front so that the early return for an unknown album hands back empty texts, not
    // what the caller had in them.
    folderText.clear();
    validAlbumName.clear();
    TSettings* s = TargetSettings();
    const bool unknownHandling = s ? s->UnknownAlbumHandling : true;
    if (includeAlbum && unknownHandling && IsUnknownAlbum(albumName))
        return;
    validAlbumName = SafeName(albumName, ansiNames);
    // A name that cleaning reduced to "_" is treated as no name at all.
    if (validAlbumName == QLatin1String("_"))
        validAlbumName.clear();
    QString t = albumMask;
    t = ExpandArtists(t);
    t = Replace(t, {"%Albumartist%", "%Albuminterpret%"}, albumArtist);
    t = Replace(t, {"%Album%"}, validAlbumName);
    t = Replace(t, {"%AlbumEx%"}, GetAlbumBaseName(validAlbumName));
    t = Replace(t, {"%Artist%", "%Interpret%"}, artist);
    // Genre and year are always cleaned with the ANSI flag set, whatever ansiNames says.
    t = Replace(t, {"%Genre%"}, SafeName(genre, true));
    t = Replace(t, {"%Year%", "%Jahr%"}, SafeName(year, true));
    t = Replace(t, {"%COMPLETE%", "%KOMPLETT%"}, CompleteText(complete));
    t = Replace(t, {"%Reviewed%", "%Geprüft%"}, ReviewedText(reviewed));
    t = Replace(t, {"%AlbumMBID%"}, QString::fromLatin1(albumMBID));
    t = Replace(t, {"%AlbumDGID%"}, QString::fromLatin1(albumDGID));
    t = ReplaceFeatPlaceholders(t, trackId);
    t = Replace(t, {"%DiscNumber.%"}, DiscNumberWithSeparator(discNumber, discCount, QLatin1Char('.')));
    t = Replace(t, {"%DiscNumber-%"}, DiscNumberWithSeparator(discNumber, discCount, QLatin1Char('-')));
    t = Replace(t, {"%DiscNumber%"}, SafeName(QString::number(discNumber), ansiNames));
    t = Replace(t, {"%DiscCount%"}, SafeName(QString::number(discCount), ansiNames));
    t = ReplaceTagPlaceholder(t, QStringLiteral("%Tags%"), trackId, -1);
    t = ReplaceTagPlaceholder(t, QStringLiteral("%Libraries%"), trackId, 1);
    // The functions run while the inserted values are still protected, so text from a title cannot
    // act as a function. Only then are the values turned back into plain text.
    folderText = ReleaseTemplateValues(ApplyTemplateFunctions(t));
}

// Returns the folders below the library folder, without the file name. A MaskPath describes the
// whole path by itself. Otherwise the levels follow in the order genre, initial, artist, album:
// with all switched on and empty masks, genre "Rock", artist "Alpha" and album "Beta" give
// "Rock/A/Alpha/Beta/".
QString TMergeContext::ExpandNamingMask(const TTitlePathParams& p, bool /*useCache*/, TWideStringHashMap* /*cache*/)
{
    // The naming cache of the engine compares its keys without regard to case,
    // so two artists that differ only in case would share a folder spelling:
    // every expansion is computed afresh (it is cheap beside a file copy).
    const bool ansi = p.AnsiNames;
    const QString artistCut = CutAtDoubleColon(p.ArtistName);

    QString albumArtist = p.AlbumArtist;
    // A missing album artist is taken from the track artist, except on samplers, where
    // ResolveAlbumArtistCompilation is asked. If cleaning leaves nothing, "_" stands in.
    if (albumArtist.isEmpty()) {
        if (p.Sampler)
            ResolveAlbumArtistCompilation(p.AlbumName, artistCut, albumArtist, p.Comment, p.Composer);
        else
            albumArtist = artistCut;
    }
    albumArtist = SafeName(albumArtist, ansi);
    if (albumArtist.isEmpty())
        albumArtist = QStringLiteral("_");

    // A blank mask would expand to no folder name, so the plain name placeholder is appended to
    // it. The artist mask is treated the same way.
    const QString albumMask = p.AlbumMask.trimmed().isEmpty() ? p.AlbumMask + QStringLiteral("%Album%") : p.AlbumMask;
    const QString artistMask =
        p.ArtistMask.trimmed().isEmpty() ? p.ArtistMask + QStringLiteral("%Artist%") : p.ArtistMask;

    // This fallback serves only the genre level. A %Genre% inside a mask takes the cleaned genre
    // without it.
    QString genreFolder = SafeName(p.Genre, ansi);
    if (genreFolder.isEmpty() || genreFolder == QLatin1String("_"))
        genreFolder = QCoreApplication::translate("TMerge", "unbekannt");

    // Emptied so that the checks below see a missing artist: no initial level, and the unknown
    // artist text if the mask yields nothing else.
    QString artist = SafeName(artistCut, ansi);
    if (artist == QLatin1String("_"))
        artist.clear();

    // Shared by the full album name and, for multi-disc albums, the name without its disc part.
    // Everything except the name stays the same.
    auto albumFolderOf = [&](const QString& name, QString& valid) {
        QString folder;
        ExpandAlbumMask(name, albumMask, artist, nullptr, p.AlbumDGID, p.AlbumMBID, p.Reviewed, p.Complete, ansi,
                        p.IncludeAlbum, p.DiscCount, p.DiscNumber, p.TrackID, p.Year, p.Genre, albumArtist, folder,
                        valid);
        return folder;
    };
    QString validAlbum;
    const QString albumFolder = albumFolderOf(p.AlbumName, validAlbum);

    // The switches for genre, artist, subcategory and multi-disc levels have no effect in this
    // branch. Values go in with only separators and line breaks replaced, and MakeValidPath cleans
    // the finished path as a whole.
    if (!p.MaskPath.isEmpty()) {
        QString t = p.MaskPath;
        // Done before any value is inserted, so that only separators written in the mask itself
        // form levels.
        t.replace(QLatin1Char('\\'), QLatin1Char('/'));
        t = WithSlash(t);
        t = ExpandArtists(t);
        t = Replace(t, {"%Artist%", "%Interpret%"}, PathValue(artistCut));
        t = Replace(t, {"%Albumartist%", "%Albuminterpret%"}, PathValue(albumArtist));
        t = Replace(t, {"%Album%"}, PathValue(p.AlbumName));
        t = Replace(t, {"%AlbumEx%"}, PathValue(GetAlbumBaseName(p.AlbumName)));
        t = Replace(t, {"%Genre%"}, PathValue(p.Genre));
        t = Replace(t, {"%Year%", "%Jahr%"}, PathValue(p.Year));
        t = Replace(t, {"%Conductor%", "%Dirigent%"}, PathValue(p.Conductor));
        t = Replace(t, {"%Composer%", "%Komponist%"}, PathValue(p.Composer));
        t = Replace(t, {"%Comment%", "%Kommentar%"}, PathValue(p.Comment));
        t = Replace(t, {"%RemixArtist%"}, PathValue(p.RemixArtist));
        t = Replace(t, {"%Orchestra%", "%Orchester%"}, PathValue(p.Orchestra));
        t = Replace(t, {"%COMPLETE%", "%KOMPLETT%"}, CompleteText(p.Complete));
        t = Replace(t, {"%Reviewed%", "%Geprüft%"}, ReviewedText(p.Reviewed));
        t = Replace(t, {"%AlbumMBID%"}, PathValue(QString::fromLatin1(p.AlbumMBID)));
        t = Replace(t, {"%ArtistMBID%", "%InterpretMBID%"}, PathValue(QString::fromLatin1(p.ArtistMBID)));
        t = ReplaceFeatPlaceholders(t, p.TrackID);
        t = Replace(t, {"%DiscNumber.%"}, DiscNumberWithSeparator(p.DiscNumber, p.DiscCount, QLatin1Char('.')));
        t = Replace(t, {"%DiscNumber-%"}, DiscNumberWithSeparator(p.DiscNumber, p.DiscCount, QLatin1Char('-')));
        t = Replace(t, {"%DiscNumber%"}, QString::number(p.DiscNumber));
        t = Replace(t, {"%DiscCount%"}, QString::number(p.DiscCount));
        t = ReleaseTemplateValues(ApplyTemplateFunctions(t));
        t = MakeValidPath(t, ansi);
        // The result is appended to the library folder and must stay relative. A mask
        // "%Genre%/%Artist%" with an empty genre could otherwise begin with a slash.
        while (t.startsWith(QLatin1Char('/')) || t.startsWith(QLatin1Char('\\')))
            t.remove(0, 1);
        return t;
    }

    QString artistFolder = artistMask;
    artistFolder = ExpandArtists(artistFolder);
    artistFolder = Replace(artistFolder, {"%Artist%", "%Interpret%"}, artist);
    artistFolder = Replace(artistFolder, {"%Albumartist%", "%Albuminterpret%"}, albumArtist);
    artistFolder = Replace(artistFolder, {"%Album%"}, validAlbum);
    artistFolder = Replace(artistFolder, {"%Genre%"}, SafeName(p.Genre, ansi));
    artistFolder = Replace(artistFolder, {"%Year%", "%Jahr%"}, SafeName(p.Year, ansi));
    artistFolder = Replace(artistFolder, {"%ArtistMBID%", "%InterpretMBID%"},
                           SafeName(QString::fromLatin1(p.ArtistMBID), true));
    artistFolder = ReplaceFeatPlaceholders(artistFolder, p.TrackID);
    artistFolder = ReplaceTagPlaceholder(artistFolder, QStringLiteral("%Tags%"), p.TrackID, -1);
    artistFolder = ReplaceTagPlaceholder(artistFolder, QStringLiteral("%Libraries%"), p.TrackID, 1);
    artistFolder = ReleaseTemplateValues(ApplyTemplateFunctions(artistFolder));

    QString result;
    if (p.UseGenre)
        result += Level(genreFolder, ansi, true);
    if (p.IncludeArtist) {
        // The mask can expand to nothing when the artist is unknown, and Level would then be given
        // an empty name.
        if (artistFolder.isEmpty())
            artistFolder = p.UnknownArtistText;
        // The initial comes from the artist, not from the expanded mask: "alpha" is filed under
        // "A" even if the mask starts with the year. Without an artist level the album's initial
        // is used instead.
        if (p.SubCategories && !artist.isEmpty())
            result += Level(artist.left(1).toUpper(), ansi, true);
        result += Level(artistFolder, ansi, true);
    } else if (p.SubCategories && p.IncludeAlbum && !validAlbum.isEmpty()) {
        result += Level(validAlbum.left(1).toUpper(), ansi, true);
    }
    if (p.IncludeAlbum && !validAlbum.isEmpty()) {
        QString albumLevel = albumFolder;
        // Any mode but 0 puts the disc folder inside a folder for the album without its disc part.
        // Mode 2 also shortens the inner folder to the disc suffix, if the name has a recognised
        // one; otherwise the full album folder name stays.
        if (p.MultiDiscMode != 0) {
            QString baseValid;
            result += Level(albumFolderOf(GetAlbumNameWithoutDisc(p.AlbumName), baseValid), ansi, false);
            if (p.MultiDiscMode == 2) {
                const QString disc = GetDiscSuffix(p.AlbumName, true);
                if (disc.size() > 2 && IsDiscToken(disc))
                    albumLevel = disc;
            }
        }
        result += Level(albumLevel, ansi, true);
    }
    return result;
}

// MoveFiles decides about the folder and RenameFiles about the name, independently of each other.
// Without an existing file name there is nothing to keep, so both parts are computed whatever the
// switches say.
QString TMergeContext::BuildTargetFileName(const TFilenameParams& p)
{
    TSettings* s = TargetSettings();
    const bool noFile = p.FileName.isEmpty();
    const bool ansi = UseAnsiEncodingForFilename;
    QString ext = p.FileExt;
    QString root, relative;
    if (MoveFiles || noFile) {
        // A computed folder goes with a normalised extension: empty becomes ".mp3", and "FLAC"
        // becomes ".flac".
        if (ext.isEmpty())
            ext = QStringLiteral(".mp3");
        if (!ext.startsWith(QLatin1Char('.')))
            ext.prepend(QLatin1Char('.'));
        ext = ext.toLower();
        // Both paths end in a slash before they are compared, so "/music2/" is not mistaken for a
        // folder below "/music/".
        const QString base = WithSlash(CommitTargetFolder.isEmpty() || CommitTargetFolder == QLatin1String("/")
                                           ? GetApplicationDataFolder()
                                           : CommitTargetFolder);
        // With base "/music/" and library "/music/rock/" the root is "/music/", and "rock/" moves
        // into the relative part, where its names are fitted too. A library outside base becomes
        // the root itself and is left unchanged.
        const QString library = WithSlash(GetLibraryFolderPath(p.FolderID));
        // The user's library root is taken as it is; what lies below it is ours to fit.
        root = library.startsWith(base) ? base : library;
        // Samplers use their own album mask. The multi-disc mode is passed on only from two discs
        // up, so a single disc gets no extra level.
        TTitlePathParams tp = FillTitlePathParams(
            p.TrackID, p.ArtistName, p.AlbumName, p.AlbumArtist, p.Genre, p.Year, p.Conductor, p.Composer,
            p.Orchestra, p.Comment, p.RemixArtist, p.Sampler ? MaskAlbumSampler : MaskAlbum, MaskArtist,
            p.DiscNumber, p.DiscCount, p.UseGenre, p.IncludeArtist, p.IncludeAlbum, p.SubCategories, ansi, p.Sampler,
            p.DiscCount >= 2 ? UseSubfolderForMultiDiscAlbum : 0, UnknownArtistText, p.MaskPath, p.Complete,
            p.Reviewed, p.ArtistMBID.toLatin1(), p.ArtistDGID.toLatin1(), p.AlbumMBID.toLatin1(),
            p.AlbumDGID.toLatin1());
        relative = library.mid(root.size()) + ExpandNamingMask(tp, UseNamingCache, NamingCache());
    } else {
        // The title stays in its folder, which becomes the root and so is not shortened. A name
        // without a slash gives an empty root.
        const int slash = int(p.FileName.lastIndexOf(QLatin1Char('/')));
        root = p.FileName.left(slash + 1);
        // The extension keeps its spelling; one without its point would run
        // into the name.
        if (ext.isEmpty()) {
            const QString name = p.FileName.mid(slash + 1);
            const int dot = int(name.lastIndexOf(QLatin1Char('.')));
            // A point at the very start marks a hidden file, not an extension.
            ext = dot > 0 ? name.mid(dot) : QString();
        } else if (!ext.startsWith(QLatin1Char('.'))) {
            ext.prepend(QLatin1Char('.'));
        }
    }

    // An override mask wins over both engine masks, for samplers too.
    const QString mask = !p.OverrideMask.isEmpty() ? p.OverrideMask : (p.Sampler ? FileMaskWithAlbum : FileMask);
    if (RenameFiles || noFile) {
        const TFormatFilenameParams fp = MakeFormatFilenameParams(
            mask, p.TrackID, CutAtDoubleColon(p.ArtistName), GetAlbumNameWithoutDisc(p.AlbumName), p.AlbumArtist,
            p.TrackName, p.TrackNumber, p.TrackCount, p.Counter, p.DiscNumber, p.DiscCount, p.Genre, p.Year,
            p.Conductor, p.Composer, p.Orchestra, p.RemixArtist, p.Comment, p.Bitrate, p.EstimatedBitrate,
            int(ext.size()), ansi, p.Sampler, p.ArtistMBID.toLatin1(), p.ArtistDGID.toLatin1(),
            p.AlbumMBID.toLatin1(), p.AlbumDGID.toLatin1(), p.Complete, p.Reviewed);
        relative += FormatFilename(fp) + ext;
    } else {
        // The current name already contains its extension, so ext is not appended here.
        relative += p.FileName.mid(p.FileName.lastIndexOf(QLatin1Char('/')) + 1);
    }
    // The total limit counts the root as well and is held within 50 to 2000, or 255 without
    // settings. TruncateFileName never changes the folder part, so the root can be split off again
    // by its length before the names below it are fitted to their byte limit.
    const int maxTotal = s ? qBound(50, s->MaxTotalLen, 2000) : 255;
    return FitRelativePath(root, TruncateFileName(root + relative, maxTotal).mid(root.size()));
}
