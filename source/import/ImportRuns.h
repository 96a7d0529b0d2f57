#pragma once
// The runs of the engine as the import and commit wizards, the main window
// and mmkcli start them: how the stored settings become the engine's
// options, and which transaction each run works in. Callers set the
// engine's events, may change single options after the settings, start the
// run here and present what it reports.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

class TMerge;

// ---- options from the settings ------------------------------------------------

// The options of an import (single files, a folder scan or a file list) as
// the import wizard hands its stored settings to the engine. Without a
// settings model the engine keeps its own defaults.
void ConfigureImportRun(TMerge& m);
// The one set-up of a commit's engine, whoever starts the commit (the commit
// wizard, the driver, the archive rescan, the commit after an import): the
// stored settings as the commit wizard hands them to the engine (target
// folder, naming masks, what happens to the files and to their embedded
// pictures) unless the caller's options stand alone, then the caller's
// options, then the rules that hold between the options:
// - no duplicate's file is deleted while the files are not moved, whoever
//   set the options (the settings' own rule);
// - with the settings' options (and what a caller changed of them), a file
//   that gets a new name in place loses its old one.
enum class TCommitOptions { FromSettings, CallersOnly };
void ConfigureCommitRun(TMerge& m, const std::function<void(TMerge&)>& callerOptions = {},
                        TCommitOptions from = TCommitOptions::FromSettings);
// The picture types of a comma text such as "0,3,20" (numbers 0..31, blanks
// allowed, others passed over); every type 0..20 when it names none.
quint32 PictureTypeSetFromText(const QString& text);

// ---- runs ---------------------------------------------------------------------

// Imports files one by one. As a batch (the way the import wizard runs a list
// of files) the engine's look-up caches and its compilation-folder cache are
// on and a missing file is an error without a question; otherwise each file
// is imported as a single file. Each file has a savepoint of its own: a file
// that raises leaves no row, is handed to onFailure with the reason and the
// run goes on. The run itself has a level that is committed at least once a
// second and at the end, so a killed run keeps what was committed before and
// the library stays consistent.
void ImportFiles(TMerge& m, const QStringList& files, bool batch,
                 const std::function<void(const QString& file, const QString& reason)>& onFailure);

// The engine's folder scan over folders (paths or a device location) into
// the folders the engine's options name.
void ScanFolders(TMerge& m, const QStringList& folders, bool recurse);

// An import batch over listed files, each with the library folder it goes to
// (0: the one the engine's options name); minFilesPerSampler below 0 keeps
// the engine's own limit.
void ImportFileBatch(TMerge& m, const QList<QPair<QString, int>>& files, int minFilesPerSampler = -1);

// The commit of every preview (or of the engine's selection), its engine set
// up by ConfigureCommitRun with the caller's options. A failure of the run is
// returned, not raised: what was committed before it stays committed, and the
// commit log tells what happened to each title.
struct TCommitOutcome {
    bool Failed = false;
    QString Error;
};
TCommitOutcome RunCommit(TMerge& m, const std::function<void(TMerge&)>& callerOptions = {},
                         TCommitOptions from = TCommitOptions::FromSettings);
// The commit alone, of an engine set up before: what RunCommit does after
// the set-up (the commit wizard checks the free space in between).
TCommitOutcome CommitConfigured(TMerge& m);

// One row of the commit log (table logfile, types 100 and above).
struct TCommitLogRow {
    int Type = 0;
    QString FileName;
    QString FileName2;
    QString Message;
};
QList<TCommitLogRow> ReadCommitLog();
