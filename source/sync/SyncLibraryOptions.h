#pragma once
// The options of synchronising the library with a folder or device that are
// kept apart from the per-library presets: in the settings store, section
// Settings, the library last synchronised, copying all files again, and
// skipping the free-space check; in section Settings\Transcode the
// transcoding choices offered for a library that has no preset yet.
#include <QString>

struct TSyncLibraryOptions {
    int LastSyncLib = -1; // the library's id; -1 for none
    bool OverwriteAll = false;
    bool SkipCheckFreeDiskSpace = false;

    static TSyncLibraryOptions Load();
    // Each value is stored at its own time; OverwriteAll only while its box
    // can be used.
    void SaveLastSyncLib() const;
    void SaveOverwriteAll() const;
    void SaveSkipCheckFreeDiskSpace() const;
};

struct TSyncTranscodeOptions {
    int LAMEQualityExport = 2;
    bool TranscodeOnExport = false;
    bool TranscodeMp3OnExport = false;
    int EncoderSettings = 0; // 0 the LAME page, 1 user-defined
    QString CommandLine;     // the given default when none is stored
    QString Extension = QStringLiteral("mp3");

    static TSyncTranscodeOptions Load(const QString& defaultCommandLine);
    void Save() const;
};
