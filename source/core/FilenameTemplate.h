#pragma once
// The engine that turns a track's values and a template such as
// "%Artist% - %Title%" into one file or folder name: placeholders (English
// and German names), featured artists, user tags and libraries, the "$FUNC(…)"
// template functions, validation and shortening to the allowed length.
//
// Core knows nothing of the library database: the settings, the tags of a
// track, its additional artists and the album-artist rule of the merge engine
// reach the engine through the hooks below, which the data-model layer
// installs. Without hooks the settings have their defaults and a track has no
// tags and no additional artists.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

struct TFormatFilenameParams {
    QString Template;
    int TrackID = -1;
    QString Artist;
    QString Album;
    // Empty: derived from the artist (or by the merge rule, see ResolveAlbumArtist).
    QString AlbumArtist;
    QString Title;
    int TrackNumber = -1;  // negative: none
    int TrackCount = 0;    // 0 or less: unknown
    int Sequence = 0;
    int DiscNumber = 0;
    int DiscCount = 0;
    QString Genre;
    QString Year;
    QString Conductor;
    QString Composer;
    QString Orchestra;
    QString RemixArtist;
    QString Comment;
    int Bitrate = 0;
    int CorrectedBitrate = 0;
    // Characters of the maximum length the caller already spends (the folder part).
    int ReservedLength = 0;
    bool AnsiOnly = false;
    bool ResolveAlbumArtist = false;
    QByteArray ArtistMBID;
    QByteArray ArtistDGID;
    QByteArray AlbumMBID;
    QByteArray AlbumDGID;
    bool Reviewed = false;
    bool Complete = false;
};

// Note the order of the last two: complete, then reviewed.
TFormatFilenameParams MakeFormatFilenameParams(
    const QString& templ, int trackId, const QString& artist, const QString& album, const QString& albumArtist,
    const QString& title, int trackNumber, int trackCount, int sequence, int discNumber, int discCount,
    const QString& genre, const QString& year, const QString& conductor, const QString& composer,
    const QString& orchestra, const QString& remixArtist, const QString& comment, int bitrate,
    int correctedBitrate, int reservedLength, bool ansiOnly, bool resolveAlbumArtist, const QByteArray& artistMBID,
    const QByteArray& artistDGID, const QByteArray& albumMBID, const QByteArray& albumDGID, bool complete,
    bool reviewed);

// --- Hooks the data-model layer installs -------------------------------------

struct TFilenameSettings {
    int MaxFilenameLen = 255;  // 20 to 255
    bool UnknownAlbumHandling = true;
    QString TagSeparatorFilename = QStringLiteral(";");
};

struct TFilenameTemplateHooks {
    // The current values of the settings model.
    std::function<TFilenameSettings()> Settings;
    // The track's tag names of a group: -1 the tags in no group, 1 its libraries.
    std::function<QStringList(int trackId, int groupId)> TagsOfTrack;
    // The track's additional artists with their joining texts ("feat. B, C").
    std::function<QString(int trackId)> AdditionalArtistsText;
    // The album artist the compilation rules of the merge engine give.
    std::function<QString(const QString& album, const QString& artist, const QString& composer,
                          const QString& comment)>
        ResolveAlbumArtist;
};

// Replaces all hooks at once; empty members fall back to the defaults.
void SetFilenameTemplateHooks(const TFilenameTemplateHooks& hooks);
TFilenameTemplateHooks FilenameTemplateHooks();
// The settings hook's values, or the defaults; MaxFilenameLen kept in 20..255.
TFilenameSettings CurrentFilenameSettings();

// --- The engine ----------------------------------------------------------------

// One valid name (never a path: separators in the template or the values do
// not survive). A name longer than MaxFilenameLen minus ReservedLength
// characters, or longer than the 255 bytes of UTF-8 a file system takes, is
// shortened by cutting its values, at most 20 characters a round as the
// rules say; the rounds of a value far too long cost a few renderings, not
// one per 20 characters. Never raises. A shortened name is logged once (one
// warning per call); a name that cannot be shortened enough comes back too
// long and is logged instead.
QString FormatFilename(const TFormatFilenameParams& params);

// Characters 0-31, "*" and "?" removed; '"' → "'"; "/", "\", "|" → blank;
// ":" → " -"; "<" → "["; ">" → "]"; trimmed, trailing points removed. An empty
// result becomes "_" unless allowEmpty. "." and ".." can never come out.
QString MakeValidFilename(const QString& text, bool ansiOnly, bool allowEmpty);
// Every "/"-, "\"- or line-break-separated part made valid, empty parts
// dropped, each part followed by "/". The result is always relative (no
// leading "/", no ".." part); an empty result stays empty.
QString MakeValidPath(const QString& path, bool ansiOnly);

// Values put into a mask stay literal text: ProtectTemplateValue swaps the
// characters that placeholders and template functions react to ("%", "$",
// "(", ")", '"', "|") for private-use stand-ins of the same length, so an
// artist "AC%Title%DC" is neither a placeholder nor a function call, and
// functions over it ($ucase, $left, …) still see its letters and length.
// ReleaseTemplateValues turns the stand-ins back once the mask's
// placeholders and functions are done.
QString ProtectTemplateValue(const QString& value);
QString ReleaseTemplateValues(const QString& text);

// The placeholder replaced (ignoring case) up to six times.
QString ReplacePlaceholder(const QString& text, const QString& placeholder, const QString& value);
// The first occurrence of find (ignoring case) replaced.
QString ReplaceFirstText(const QString& text, const QString& find, const QString& replacement);
// "Last, First" or "First Middle Last" into its two parts.
void SplitPersonName(const QString& name, QString& firstName, QString& lastName);

// "OK" / "vollständig" in the language in use, empty when the flag is false.
QString ReviewedText(bool reviewed);
QString CompleteText(bool complete);

// --- Parts of the engine, for tests and the driver ---------------------------

QString ReplaceTagPlaceholder(const QString& text, const QString& placeholder, int trackId, int groupId);
QString ReplaceFeatPlaceholders(const QString& text, int trackId);
QString ApplyTemplateFunctions(const QString& text);
QString EvalTemplateFunctionAll(const QString& text, const QString& name);
QString EvalTemplateFunction(const QString& text, const QString& name);
// Runs the body of the function name (ignoring case); unknown names give the
// call back as written.
QString CallTemplateFunction(const QString& name, const QString& arguments);
void SplitLastCommaArg(QString& text, bool& found, QString& lastArg);
// The runtime's integer reading: blanks skipped, sign, leading digits, "$" or
// "0x" for hexadecimal; 0 without a leading number. complete tells whether
// the whole (trimmed) text was the number.
qint64 ReadTemplateInt(const QString& text, bool* complete = nullptr);
// The width of "%Track#%" for a track count, and of the disc numbers for a
// disc count.
int TrackNumberWidth(int trackCount);
int DiscNumberWidth(int discCount);
