#pragma once
// Path changes after the user moved the music collection: a leading part of
// every stored file path is replaced in the library tables (no file is
// touched), the library folder setting follows, and the user-tag backup is
// written anew; or the same replacement (or a regular expression) is applied
// to the lines of playlist files. The path dialogs run these operations.
//
// The leading part matches whole path parts only ("/music" changes
// "/music/a.mp3", never "/musicbox/a.mp3"), ignoring letter case; the rest of
// a path keeps its own spelling. When the new part is a native "/" path, a
// changed path's "\" separators become "/" (lists made on Windows).
#include <QString>
#include <QStringList>

#include <functional>

class TPathChange {
public:
    QString Source;
    QString Target;
    // Playlists only: Source is a regular expression (PCRE, case-sensitive)
    // and Target its replacement ("$1", "\1" name groups).
    bool RegexMode = false;
    bool Cancelled = false;
    bool Running = false;
    // Rows (library) or lines (playlists) changed in the current run.
    int ChangeCount = 0;
    std::function<void(int position, int maximum)> OnProgress;
    std::function<void(const QString& text)> OnStatus;

    void Cancel() { Cancelled = true; }

    // What stops a run before it starts, for the dialogs: the error text
    // (empty when none) and whether exactly one of the two texts ends with a
    // path delimiter (the user is asked then).
    static QString CheckInput(const QString& source, const QString& target, bool regexMode, bool& delimitersDiffer);
    // False while the library is read-only (the user's mode or the file).
    static bool LibraryWritable();

    // The library change: tables title, metadata, tagrel and playinfo,
    // commits, TargetDir, the user-tag backup. Raises when the library is
    // read-only; work done before a failure stays committed.
    void ExecuteLibraryChange();
    // The rows of one table (withSource: sourcefilename too).
    void ChangePaths(const QString& table, bool withSource);
    // The playlist change over the files given.
    void ExecutePlaylistChange(const QStringList& playlists);
    void ChangePlaylistFile(const QString& fileName);
    // The registered playlists (undeleted metadata rows of playlist files).
    static QStringList RegisteredPlaylists();
    // What the playlist dialog proposes to replace: the folder of the
    // playlist cut after its first delimiter from the third character on
    // ("/home/" for a list in /home/anna/lists, "D:\" for one in D:\Music).
    static QString PlaylistStartText(const QString& playlist);

    // The path with its leading Source replaced; unchanged when it does not
    // start with Source (as whole path parts).
    QString ReplacePrefix(const QString& path) const;
    bool MatchesPrefix(const QString& path) const;
    // "Es wurden keine Einträge geändert!" and the others, by ChangeCount.
    QString ResultText() const;

    // The preview of the library dialog: the first 100 library paths, and
    // each with the replacement applied.
    static QStringList LoadPreviewRows();
    QStringList UpdatePreview(const QStringList& oldPaths) const;

    // The preview of the playlist dialog: the path entries of the files
    // given, as written (a PLS file's File values), and the comment lines of
    // an M3U file (which a regular expression changes too), in file order,
    // at most max paths; a file that cannot be read adds none (it raises in
    // the run).
    struct TPlaylistEntry {
        QString Playlist;
        QString Entry;
        bool Comment = false;
    };
    static QList<TPlaylistEntry> LoadPlaylistEntries(const QStringList& playlists, int max = 100);
    // An entry with the change of the current mode (prefix or regular
    // expression) applied, as the run would write it.
    QString ChangeEntry(const QString& entry, bool& changed) const;

private:
    // A run from start to end: refused while the library is read-only.
    struct TRun {
        explicit TRun(TPathChange& c);
        ~TRun();
        TPathChange& change;
    };
    QString changeLine(const QString& line, bool& changed) const;
    void status(const QString& text) const;
};
