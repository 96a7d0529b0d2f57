#pragma once
// The options of importing titles from an audio CD: the drive and target
// folder last used, the on-line look-up, the encoder (LAME quality or a
// command line), the reading speed, and what is done with the new titles
// (WAV, gain, covers, lyrics, the album-name template). All in section
// Settings; the import's own choices live in the library's settings, the
// drive, look-up and encoder in the settings store.
#include <QString>

struct TCDRipOptions {
    // The settings store.
    int LastCDDrive = 0;
    int CDImportTargetFolder = 1;
    bool UseFreeDB = true;
    int LAMEQuality = 3;   // kept in 0..10
    int EncoderSettings = 0; // 0 the LAME page, 1 user-defined
    QString EncoderCommandLine; // the LAME path with " -V 2" when none is stored
    QString EncoderExtension = QStringLiteral("mp3");
    int CDRipSpeed = 0xFFFF; // KB/s, the drive's fastest when none is stored
    // The library's settings.
    bool CDImportWAV = false;
    bool CDImportReplayGain = false;
    bool CDImportMP3Gain = false;
    bool CDImportSearchCover = false;
    bool CDImportIntegrateCover = false;
    bool CDImportKeepCoverFiles = false;
    QString CDImportFormatString = QStringLiteral("%album%");
    bool CDImportGetLyrics = false;

    static TCDRipOptions Load();
    // The encoder command line offered when none is stored.
    static QString DefaultEncoderCommandLine();
    // The drive and the target folder, kept when the dialog closes.
    void SaveDriveAndFolder() const;
    // The look-up switch, kept with each look-up.
    void SaveLookup() const;
    // The encoder and the import choices, kept when an import starts; the
    // speed only when the drive offered a list of speeds.
    void SaveImport(bool withSpeed) const;
};
