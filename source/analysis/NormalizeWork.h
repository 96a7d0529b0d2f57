#pragma once
// What the normalisation job hands its worker threads (one album's files)
// and what they hand back per file; the steps both kinds of thread share.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class TID3Access;

struct TNormalizeWorkItem {
    QString FileName;
    int TrackID = -1;
};
using TNormalizeWorkList = QList<TNormalizeWorkItem>;

// The outcome of one file of a run.
struct TNormalizeFileResult {
    QString FileName;
    int TrackID = -1;
    // Normalised (or its normalisation removed): the file and its rows agree.
    bool Done = false;
    // Why not, when not Done; empty for a file a cancelled run left alone.
    QString Error;
    // ReplayGain kind: the gains written, -100 for none.
    double TrackGain = -100;
    double AlbumGain = -100;
    // Gain tool kind: the tool's own line for the file.
    bool HasToolLine = false;
    int MP3Gain = 0;
    double DBGain = 0;
    // The flag set in the file's rows (1 or 0); -1 when untouched.
    int HasReplayGain = -1;
    int HasMp3Gain = -1;
};
using TNormalizeResults = QList<TNormalizeFileResult>;

// The tools' time: after this a tool is ended and its album counts as failed.
constexpr int NormalizeToolTimeoutMs = 1200000;

// Runs a library statement on the main thread's connection (synchronised
// from a worker thread); path is compared exactly, found through the
// filename and sourcefilename indexes. Values bound in order before the two
// path parameters.
void UpdateTitlesOfFile(const QString& setClause, const QVariantList& values, const QString& path);

// A gain as the library keeps it: six decimals of a single-precision value.
double StoredGain(double gain);

// "Die angegebene Datei "X" existiert nicht."
QString FileMissingText(const QString& path);

// Opens a file's tags, lets change() alter them and writes them; the tag lock
// is held for this one file. Answers the error text, empty on success.
QString ChangeGainTags(TID3Access& tags, const QString& path, const std::function<void(class TID3AccessBase*)>& change);
