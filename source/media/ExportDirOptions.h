#pragma once
// The options of exporting titles into a folder: target folder, file-name
// templates for albums and compilations, the longest file name, covers,
// sub-folders, emptying the target, and transcoding on the way. The export
// dialog collects them; the export run reads what it stored.
#include <QString>
#include <QStringList>

struct TExportDirSettings {
    // Transcoding, in the settings store (section Settings).
    int LAMEQualityExport = 2;
    bool TranscodeOnExport = false;
    bool TranscodeMp3OnExport = false;
    bool TranscodeToWavOnExport = false;
    int EncoderSettings = 0; // 0 the LAME page, 1 user-defined
    QString CommandLine;
    QString Extension = QStringLiteral("mp3");
    // The export itself, in the library's settings (section Settings).
    int ExportFileLen = 255;
    QString MaskNormal;
    QString MaskSampler;
    bool ExportMetadata = true;
    bool ExportNoSubfolder = false;
    bool ExportEmptyDir = false;

    // Everything but the two masks (their boxes show their history).
    static TExportDirSettings Load();
    // WAV is stored only as asked on the user-defined page.
    void SaveTranscoding() const;
    void SaveExport() const;
};

// The file-name length field: its number (MaxFilenameLen when it is none),
// kept in 10..259.
int ClampExportFileLen(const QString& text, int maxFilenameLen);
// "Keine Unterverzeichnisse erzeugen" makes sense only while neither mask
// makes folders (no "\" or "/").
bool MasksAllowNoSubfolders(const QString& maskNormal, const QString& maskSampler);
// The templates offered when a mask history is empty, the library's own mask
// first.
QStringList DefaultExportMasksNormal(const QString& maskStandard);
QStringList DefaultExportMasksSampler(const QString& maskSampler);
// The setting MaxFilenameLen (255 without a settings model).
int CurrentMaxFilenameLen();
// Makes sure the target folder is usable: a portable-device path is taken as
// it is; another folder is created when missing. False with the message for
// the user when it cannot be created.
bool PrepareExportFolder(const QString& folder, QString& message);
