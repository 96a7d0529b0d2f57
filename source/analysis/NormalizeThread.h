#pragma once
// Gain-tool normalisation of one album: the MPEG files are copied under
// short ASCII names into a private work folder, mp3gain changes the copies
// (in calls of at most 150 files, each path a single argument, its
// tab-separated result lines appended to "log.txt" there), and only a copy
// whose call succeeded replaces its original, by rename from a temporary
// file beside it. The library rows get hasMp3Gain per file after that.
#include "analysis/NormalizeSettings.h"
#include "analysis/NormalizeWork.h"
#include "core/MkThread.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QTemporaryDir;
class TProgramGroup;

// One call of the gain tool: its argument vector (tool first), the files it
// names, and the file its output goes to.
struct TGainToolInvocation {
    QStringList Args;
    QStringList Files;
    QString LogName;
};

// The switches after the tool's name: -p -c -q -o -f, then -u for the undo,
// else -a (album) or -r (track), -k (no clipping) or -d with the target's
// distance from 89 dB, and -s r for a forced new calculation.
QStringList GainToolSwitches(const TNormalizeOptions& options);
// The calls for the work names: the files the tool accepts (not .ogg, .mp4,
// .m4a, .aac), at most perCall a call. With Undo a first series goes to
// "log.txt~", then the main series to "log.txt".
QList<TGainToolInvocation> GainToolInvocations(const QString& tool, const QStringList& workNames,
                                               const TNormalizeOptions& options, int perCall = 150);
bool IsGainToolFile(const QString& fileName);
// The gain tool's lines by the file name they start with (header, album
// summary and lines without a tab left out), each split at its tabs.
QHash<QString, QStringList> GainToolLines(const QString& text);

class TNormalizeThread : public TMkThread {
public:
    TNormalizeThread(const TNormalizeWorkList& files, std::function<void(TMkThread*)> onTerminate = {});
    ~TNormalizeThread() override;

    void SetTargetDB(int v) { m_options.TargetDB = v; }
    void SetAlbumGain(bool v) { m_options.AlbumGain = v; }
    void SetNoClipping(bool v) { m_options.NoClipping = v; }
    void SetForceRecalc(bool v) { m_options.ForceRecalc = v; }
    void SetUndo(bool v) { m_options.Undo = v; }
    const TNormalizeOptions& Options() const { return m_options; }

    // The tool (default "mp3gain" from the PATH) and the time all its calls
    // for the album may take together.
    QString ToolProgram = QStringLiteral("mp3gain");
    int TimeoutMs = NormalizeToolTimeoutMs;
    // The job's programs: the tool runs as one of them (core/ExecuteProgram.h).
    std::shared_ptr<TProgramGroup> Programs;

    // The private folder of this album's copies; empty when none could be made.
    QString WorkFolder() const;
    QString LogFile() const;
    const QStringList& WorkFiles() const { return m_workFiles; }
    const TNormalizeResults& Results() const { return m_results; }
    const QString& ErrorText() const { return m_errorText; }
    bool CopyOK() const { return m_copyOK; }
    bool RestoreOK() const { return m_restoreOK; }

    // Where the work folders are made: the data folder's "_norm/", created
    // ("/" at the end; empty without a data folder).
    static QString GetTempFolder();
    // Deletes every file of a folder (sub-folders stay); failures are logged.
    static void CleanupTemp(const QString& folder);

protected:
    void executeInternal() override;

private:
    // What an original was when its copy was made: a file changed since is
    // not replaced.
    struct TSourceState {
        qint64 Size = -1;
        qint64 ModifiedNs = -1;
        quint64 Inode = 0;
        unsigned Mode = 0;
        unsigned Uid = 0;
        unsigned Gid = 0;
    };
    bool CopyToWorkFolder();
    bool RunTool(const QList<TGainToolInvocation>& calls, QSet<QString>& failedNames);
    void CopyBack(const QHash<QString, QStringList>& lines, const QSet<QString>& failedNames);
    void Fail(int index, const QString& error);
    void AddError(const QString& text);
    bool ShouldStop() const;

    TNormalizeWorkList m_files;
    TNormalizeOptions m_options;
    std::unique_ptr<QTemporaryDir> m_dir;
    QStringList m_workFiles;
    std::vector<TSourceState> m_sourceStates;
    TNormalizeResults m_results;
    QString m_errorText;
    bool m_copyOK = false;
    bool m_restoreOK = true;
};
