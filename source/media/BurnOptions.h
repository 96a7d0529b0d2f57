#pragma once
// The options of the two burn dialogs (data disc and audio CD) with their
// stored values, the file-name templates offered for data discs and the
// preview of a template on sample metadata.
#include <QString>
#include <QStringList>

struct TCDBurnDataSettings {
    // Section Settings/CD of the settings store.
    int LAMEQualityExport = 2;
    bool TranscodeOnExport = false;
    bool TranscodeMp3OnExport = false;
    int EncoderSettings = 0; // 0 the LAME page, 1 user-defined
    QString CommandLine;
    QString Extension = QStringLiteral("mp3");
    bool Eject = true;
    bool Finalize = false;
    bool Verify = false;

    static TCDBurnDataSettings Load();
    void Save() const;
};

struct TCDBurnAudioSettings {
    // Section Settings/AudioCD of the settings store.
    bool Eject = true;
    bool Finalize = true;
    bool Verify = false;
    bool TruncateSilence = true;

    static TCDBurnAudioSettings Load();
    void Save() const;
};

// The volume label of a data disc (the library's settings, Settings/CD).
QString LoadCDVolumeLabel();
void SaveCDVolumeLabel(const QString& label);

// The templates the data-disc dialog adds to its history when missing.
QStringList DefaultCDBurnTemplates();
// The preview of a template on the sample metadata (Settings/Sample); for an
// empty template the text that the names stay as they are.
QString CDBurnTemplatePreview(const QString& templ);

// The notice that burning is not possible is not shown again.
bool HideBurnNotice();
void SetHideBurnNotice(bool hide);
