#pragma once
// TPlaylistTool: the one reader and writer of playlist files (".m3u",
// ".m3u8", ".pls"). An instance holds one file read into memory, resolves its
// entries to library titles, records them in table PlaylistInfo and rewrites
// the file after library files moved. The class operations read and write
// lines, create and append playlists, and do the path algebra of entries.
//
// Paths. Lists made here hold native "/" paths. Lists made on Windows hold
// drive letters ("C:\Music\a.mp3"), UNC names ("\\server\share\a.mp3") and
// "\" separators; those stay text (they name no file here until a path change
// maps their prefix), and a list folder in that form follows the Windows rules
// of the algebra exactly. Against a native folder both "/" and "\" separate
// path parts, so relative "..\Music\a.mp3" entries of such lists resolve.
//
// The implementation is split by idea: PlaylistPaths.cpp (path algebra,
// server prefix, #EXTURL lines), PlaylistFiles.cpp (reading and writing the
// text, titles), PlaylistTool.cpp (the instance: read, resolve, rewrite),
// PlaylistAppend.cpp (creating, appending, marking titles).
#include "player/PlaylistEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TFilenameCache;
class TMP3Item;
class TMerge;
class TSettings;

// Playlist kinds: what reading returns and what decides how a file is rewritten.
enum : int { plkUnknown = 0, plkPlainM3U = 1, plkExtendedM3U = 2, plkPLS = 3 };

// The settings the playlist files read, taken at each call.
struct TPlaylistOptions {
    bool ExtendedM3U = true;
    QString ExtendedM3UFormatString = QStringLiteral("%Title%");
    bool UseRelativePathInPlaylists = true;
    bool CreateBackupForPlaylists = true;
    // Without a trailing "/" or "\".
    QString NASPlaylistServerName;
    bool UseExtUrlInPlaylist = false;
    bool UseExtUrlInPlaylistUTF8 = true;
    bool UseExtTrackCountInPlaylist = false;
    bool CutExtUrlServerInPlaylist = false;
    // The settings model's values; the defaults without one.
    static TPlaylistOptions Current();
    static TPlaylistOptions From(const TSettings* settings);
};

// How a file's lines were stored, so that a rewrite keeps it.
struct TPlaylistTextFormat {
    bool CrLf = true;
    bool Utf8Bom = false;
};

class TPlaylistTool {
public:
    // Reads sourceFileName; targetFileName is where Update writes (empty for
    // callers that only read). The engine gets the library folder and the
    // naming masks of the settings.
    TPlaylistTool(int dataId, const QString& targetFileName, const QString& sourceFileName);
    ~TPlaylistTool();
    TPlaylistTool(const TPlaylistTool&) = delete;
    TPlaylistTool& operator=(const TPlaylistTool&) = delete;

    // One slot per entry after UpdateTitles; null where the entry resolved to
    // no library title.
    std::vector<std::unique_ptr<TMP3Item>> Tracks;
    // The entries in file order, each expanded to an absolute name.
    QStringList Entries;
    // Parallel to Entries: the #EXTINF title (empty: none) and seconds (0: none).
    QStringList EntryTitles;
    QList<int> EntryDurations;
    // Parallel to Entries after Update: the name each entry carries after the
    // rewrite, empty for unresolved entries.
    QStringList NewPaths;
    int Kind = plkUnknown;
    // The file represented: the source, after a successful rewrite the target.
    QString FileName;
    // Computes the names titles get on commit: made on first use with the
    // library folder and the naming masks of the settings (GetMerge), unless
    // a caller lends its own engine (BorrowEngine: the commit's).
    std::unique_ptr<TMerge> Merge;
    // Folders with a trailing "/" ("\" for a folder in Windows form).
    QString Folder;
    QString TargetFolder;
    QString TargetFileName;
    int DataID = -1;
    // False: every resolved entry keeps its stored name.
    bool ComputeNewPaths = true;
    // Which resolved entries get a computed name: with false the titles in
    // preview (the names the next commit gives them), with true the committed
    // ones (renaming committed files). RenameAll: every resolved entry.
    bool RenameCommitted = false;
    bool RenameAll = false;
    // True: Update replaces every PlaylistInfo row of DataID.
    bool WritePlaylistInfo = true;
    // With WritePlaylistInfo false: insert a resolved entry's row only when missing.
    bool AddMissingPlaylistInfo = false;
    // Replaces the engine's computation of an entry's new name when set.
    std::function<void(TMP3Item& track, const QString& currentFileName, QString& target, bool flag)> OnGetTargetFileName;
    // Not owned. Set: entries are resolved through it instead of the database.
    TFilenameCache* FilenameCache = nullptr;
    // Why reading the file failed; empty when it did not.
    QString ReadError;

    void SetFileName(const QString& fileName);
    int ReadPlaylist();
    int ReadM3U();
    int ReadPLS();
    void ExpandEntries();
    void SetComputeNewPaths(bool value) { ComputeNewPaths = value; }
    void SetRenameCommitted(bool value) { RenameCommitted = value; }
    // The name under which the renaming of committed files sets RenameCommitted.
    void SetInvertPathKeeping(bool value) { RenameCommitted = value; }
    TMerge& GetMerge();
    // Names are computed by this engine (not owned) from now on.
    void BorrowEngine(TMerge* engine) { m_engine = engine; }
    void UpdateTitles();
    bool Update();
    bool UpdateFile();
    bool UpdateM3U();
    bool UpdatePLS();

    // ---- Class operations: text (PlaylistFiles.cpp) --------------------------
    // Reads a playlist file into lines: byte-order mark, else UTF-8 when the
    // bytes are valid UTF-8 and Windows-1252 otherwise (".m3u8" line by line);
    // any line break; the server prefix. Raises EMelomark when the file cannot
    // be read, is no regular file or holds binary data.
    static void LoadPlaylistLines(const QString& fileName, QStringList& lines, TPlaylistTextFormat* format = nullptr);
    // The same without the server prefix: the lines as stored, for rewrites.
    static void ReadPlaylistText(const QString& fileName, QStringList& lines, TPlaylistTextFormat* format = nullptr);
    // Writes lines as a playlist file; path lines lose the server prefix and
    // become relative to the file's folder as the settings say. ".m3u" and
    // ".m3u8" are UTF-8 without byte-order mark; ".pls" is PLS (M3U lines are
    // turned into its keys) in Windows-1252, or UTF-16 with a mark when a line
    // needs it. Raises EMelomark when it cannot write (nothing is changed then).
    // askForM3U8 is kept for callers: no name ever needs ".m3u8" now.
    static void SavePlaylistFile(const QStringList& lines, const QString& fileName, QString& writtenFileName,
                                 bool askForM3U8);
    static void SavePlaylist(const QStringList& lines, const QString& fileName, QString& writtenFileName, bool askForM3U8)
    {
        SavePlaylistFile(lines, fileName, writtenFileName, askForM3U8);
    }
    // Writes bytes to a new file beside target and renames it over target
    // (after moving an existing target to target + ".bak" when asked). Raises
    // EMelomark with the system's reason; then nothing was changed.
    // sync: the data reach the disk before the rename (files of the user).
    static void ReplaceFile(const QString& target, const QByteArray& bytes, bool backup, bool sync = true);
    // Writes the lines exactly as given (encoding by extension), keeping format.
    static void WritePlaylistLines(const QStringList& lines, const QString& fileName, const TPlaylistTextFormat& format);
    // The path line a writer puts into a list at fileName for an absolute name.
    static QString PathLineFor(const QString& path, const QString& playlistFileName, const TPlaylistOptions& options);
    static bool UseExtendedM3U();
    // The #EXTINF title from "ExtendedM3UFormatString".
    static QString FormatPlaylistTitle(const QString& artist, const QString& album, const QString& title,
                                       const QString& trackNumber);
    // "#EXTINF:" seconds "," title; seconds from a day fraction.
    static QString ExtInfLine(double duration, const QString& title);
    static int DurationToSeconds(double duration);
    // The seconds of an "#EXTINF" or "LengthN" value: -1 (the lists' mark of
    // an unknown length, as streams have) and 0 to 24 hours are kept; any
    // other text or number is no length (0).
    static int LengthSecondsOf(const QString& text);
    // The PLS lines ("[playlist]", FileN, TitleN, LengthN, NumberOfEntries,
    // Version) of M3U lines.
    static QStringList M3ULinesToPLS(const QStringList& lines);
    // The entries of M3U lines (trimmed; comments and blank lines left out)
    // with the title and seconds of the #EXTINF line before each; entries
    // with control characters are skipped.
    static void ParseM3ULines(const QStringList& lines, QStringList& entries, QStringList& titles, QList<int>& seconds);
    // The File values of a PLS file's lines (section [playlist]) in the
    // order of their numbers up to NumberOfEntries, empty ones left out. Only
    // the keys present are looked at: a declared count costs nothing.
    static QStringList PlsFileEntries(const QStringList& lines);
    static bool HasControlChars(const QString& s);
    // A value as one line of a playlist file: every line break (CR, LF and
    // the other characters that end a line) becomes a blank, so that a title
    // or a name can never start a line of its own.
    static QString OneLine(const QString& value);

    // ---- Class operations: path algebra (PlaylistPaths.cpp) ------------------
    // Streams ("http://…") stay as they are.
    static QString ExpandPlaylistEntry(const QString& folder, const QString& entry);
    // The entry is an address with a scheme ("http://…"), not a file.
    static bool IsUrl(const QString& entry);
    static QString CombinePath(const QString& base, const QString& relative);
    static QString NormalizePath(const QString& path);
    static void SplitPathComponents(const QString& path, QStringList& components);
    static QString ExtractRelativePath(const QString& fromFolder, const QString& toFolder);
    static QString MakeRelativeFileName(const QString& folder, const QString& fileName);
    static QString SlashesToBackslashes(const QString& path);
    // True for drive-letter, UNC and "\"-rooted paths, and for paths whose
    // only separator is "\".
    static bool IsWindowsPathForm(const QString& path);
    // A root-relative line ("\Music\a.mp3") with the server in front; other
    // lines unchanged.
    static QString AddServerPrefix(const QString& line, const QString& server);
    // A path on the server without it, as a root-relative "\" path; other
    // paths unchanged.
    static QString CutServerPrefix(const QString& path, const QString& server);
    // The "#EXTURL:" line of an entry.
    static QString ExtUrlLine(const QString& fileName, const TPlaylistOptions& options);
    // The folder of a path with its trailing separator, and its name.
    static QString FolderOfPath(const QString& path);
    static QString NameOfPath(const QString& path);

    // ---- Class operations: creating and appending (PlaylistAppend.cpp) -------
    static void CreatePlaylistFromTrackIds(const QString& fileName, const QList<int>& trackIds, QString& writtenFileName,
                                           int& artistId, int& albumId);
    // tree: the selected nodes' track records in tree order (null: a node
    // without one, skipped).
    static void CreatePlaylistFromTree(const QString& fileName, const QList<const TMP3Item*>& tree,
                                       QString& writtenFileName, int& artistId, int& albumId);
    static void AppendTracksToPlaylist(const QString& fileName, const QList<int>& trackIds, QString& writtenFileName,
                                       int& artistId, int& albumId);
    static void AppendTreeToPlaylist(const QString& fileName, const QList<const TMP3Item*>& tree,
                                     QString& writtenFileName, int& artistId, int& albumId);
    static void AppendListToPlaylist(const QString& fileName, const QList<RPENodeData>& entries,
                                     QString& writtenFileName, int& artistId, int& albumId);
    static void MarkPlaylistTracks(const QStringList& fileNames, int tagId,
                                   const std::function<void(int index, int last)>& onProgress, int& notFoundCount,
                                   int& foundCount);
    // The library titles a registered playlist lists (PlaylistInfo, undeleted
    // rows), in row order; and the registered playlists that list a title.
    static QList<int> GetPlaylistTrackIDs(int dataId);
    static QList<int> GetPlaylistsOfTrack(int trackId);

private:
    // Key suffix ("3" or " 3") of each PLS entry, parallel to Entries.
    QStringList m_plsSuffix;
    TMerge* m_engine = nullptr;
    bool resolveOne(const QString& entry, int& trackId);
    // The file's lines as stored; false (and ReadError) when it cannot be read.
    bool readText(QStringList& lines, const char* what);
};
