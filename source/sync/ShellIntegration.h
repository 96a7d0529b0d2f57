#pragma once
// Opening the selected titles with another program: the applications the
// desktop associates with a file type (its desktop entries, read-only, the
// user's default first, each application once), and starting one of them.
// Programs start from an argument vector, never through a shell: an entry's
// Exec line is split by its own quoting rules and every file goes in as one
// argument, whatever characters its name holds.
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// One application of the open-with menu.
struct TOpenWithEntry {
    QString DesktopId;   // "vlc.desktop"
    QString EntryFile;   // the desktop entry's path
    QString Name;        // the application's name (in the user's language where the entry has it)
    QString Caption;     // the menu caption ("Mit VLC öffnen")
    QString Icon;        // the entry's icon name or path
    QStringList Exec;    // the Exec line as arguments, field codes kept
    QString Program;     // the program to start (resolved through PATH)
    QString FieldCode;   // the file code of the Exec line: %f, %F, %u, %U; "" when it has none
};

class TShellIntegration {
public:
    // The files to open (the owner's selection).
    std::function<QStringList()> OnGetFiles;
    // Told of the entry chosen, before its program starts (the owner makes it
    // the repeat action).
    std::function<void(const QString& caption, int index)> OnItemClick;

    // Reads the applications for an extension (".mp3" or "mp3"); entries
    // without Exec, hidden ones and those whose program is missing are left
    // out (Skipped() names them). Answers the number of entries.
    int FillOpenWith(const QString& extension);
    const QList<TOpenWithEntry>& Entries() const { return m_entries; }
    // "DESKTOPID|REASON" of each entry left out by the last fill.
    const QStringList& Skipped() const { return m_skipped; }
    QString Extension() const { return m_extension; }

    // Starts entry index with the files of OnGetFiles. False when nothing
    // started: no such entry, no files, or the program failed to start (a
    // message says which; the remaining starts are not made).
    bool OpenWithItem(int index);
    QString LastError() const { return m_error; }

    // Starts an entry for the files (BuildLaunches); a failed start stops
    // the remaining ones and is shown. False when nothing or not all started.
    static bool StartEntry(const TOpenWithEntry& entry, const QStringList& files, QString* error = nullptr);
    // The argument vectors an entry starts for the files: %f and %u once per
    // file, %F and %U once with all of them, an Exec line without a file code
    // once with the files appended. The first element of each is the program.
    static QList<QStringList> BuildLaunches(const TOpenWithEntry& entry, const QStringList& files);
    // A desktop entry's Exec value as arguments (quoting and escapes of the
    // desktop entry format); false through ok for an unbalanced quote.
    static QStringList SplitExec(const QString& exec, bool* ok = nullptr);
    // Reads one desktop entry; false with reason when it cannot serve.
    static bool ReadDesktopEntry(const QString& file, TOpenWithEntry& entry, QString& reason);

    // The executable part of a command line: the text inside the first pair
    // of quotation marks when the command starts with one, else the text
    // before the first of / " > < | ? (an absolute path that starts with "/":
    // its longest prefix before a blank that names a file, else its first
    // word). With expandProgramFiles the Windows folder placeholders
    // "%ProgramFiles(x86)%" and "%ProgramFiles%" go (there are no such folders).
    static QString ExtractExeFromCommand(const QString& command, bool expandProgramFiles);
    // Fills a file into a command template ("%s", "%1", "%l", "%L") and starts
    // it: the template is split into arguments first, so the file stays one
    // argument. False with error when it could not start.
    static bool ExecuteCommandForFile(const QString& commandTemplate, const QString& fileName, QString* error = nullptr);

private:
    QList<TOpenWithEntry> m_entries;
    QStringList m_skipped;
    QString m_extension;
    QString m_error;
};
