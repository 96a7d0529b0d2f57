/*
 * Moves the options of the data-disc and audio-CD dialogs between plain structs and the settings
 * store, and builds the file-name templates with their preview. Load fills a fresh struct key by
 * key, with a default for each missing value, and Save writes the same keys back, so the key names
 * in the two must stay in step. The volume label shares the data section's name but goes through
 * TDBRegistry, not the Registry functions used for the rest.
 */
#include "media/BurnOptions.h"

#include "core/FilenameTemplate.h"
#include "core/ExampleTracks.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "media/Transcoder.h"

#include <QCoreApplication>

namespace {

const QString kData = QStringLiteral("Settings\\CD");
// Audio CDs have a section of their own, so Eject, Finalize and Verify exist twice and a change
// for one disc type leaves the other alone.
const QString kAudio = QStringLiteral("Settings\\AudioCD");

const TTranslator Tr("TCDBurnOptionsForm");
} // namespace

TCDBurnDataSettings TCDBurnDataSettings::Load()
{
    TCDBurnDataSettings s;
    s.LAMEQualityExport = RegistryReadIntegerDefault(kData, QStringLiteral("LAMEQualityExport"), 2);
    s.TranscodeOnExport = RegistryReadBoolDefault(kData, QStringLiteral("TranscodeOnExport"), false);
    s.TranscodeMp3OnExport = RegistryReadBoolDefault(kData, QStringLiteral("TranscodeMp3OnExport"), false);
    // Clamped to the two known choices: a stored 7 becomes 1 and a stored -3 becomes 0. Save
    // clamps in the same way.
    s.EncoderSettings = qBound(0, RegistryReadIntegerDefault(kData, QStringLiteral("TranscodeOnExportEncoderSettings"), 0), 1);
    s.CommandLine = RegistryReadStringDefault(kData, QStringLiteral("LAMECommandlineExport"), TTranscoder::DefaultCommandLine());
    s.Extension = TTranscoder::NormalizeExtension(
        RegistryReadStringDefault(kData, QStringLiteral("LAMECommandlineExportExtension"), QStringLiteral("mp3")));
    s.Eject = RegistryReadBoolDefault(kData, QStringLiteral("Eject"), true);
    s.Finalize = RegistryReadBoolDefault(kData, QStringLiteral("Finalize"), false);
    s.Verify = RegistryReadBoolDefault(kData, QStringLiteral("Verify"), false);
    return s;
}

void TCDBurnDataSettings::Save() const
{
    RegistryWriteInteger(kData, QStringLiteral("LAMEQualityExport"), LAMEQualityExport);
    RegistryWriteBoolean(kData, QStringLiteral("TranscodeOnExport"), TranscodeOnExport);
    RegistryWriteBoolean(kData, QStringLiteral("TranscodeMp3OnExport"), TranscodeMp3OnExport);
    RegistryWriteInteger(kData, QStringLiteral("TranscodeOnExportEncoderSettings"), qBound(0, EncoderSettings, 1));
    RegistryWriteString(kData, QStringLiteral("LAMECommandlineExport"), CommandLine);
    // Normalised on writing as well as on reading, so a value set directly on the struct is stored
    // in the form that Load hands out.
    RegistryWriteString(kData, QStringLiteral("LAMECommandlineExportExtension"), TTranscoder::NormalizeExtension(Extension));
    RegistryWriteBoolean(kData, QStringLiteral("Eject"), Eject);
    RegistryWriteBoolean(kData, QStringLiteral("Finalize"), Finalize);
    RegistryWriteBoolean(kData, QStringLiteral("Verify"), Verify);
}

TCDBurnAudioSettings TCDBurnAudioSettings::Load()
{
    TCDBurnAudioSettings s;
    s.Eject = RegistryReadBoolDefault(kAudio, QStringLiteral("Eject"), true);
    // A missing Finalize counts as true here but as false for data discs.
    s.Finalize = RegistryReadBoolDefault(kAudio, QStringLiteral("Finalize"), true);
    s.Verify = RegistryReadBoolDefault(kAudio, QStringLiteral("Verify"), false);
    s.TruncateSilence = RegistryReadBoolDefault(kAudio, QStringLiteral("TruncateSilence"), true);
    return s;
}

void TCDBurnAudioSettings::Save() const
{
    RegistryWriteBoolean(kAudio, QStringLiteral("Eject"), Eject);
    RegistryWriteBoolean(kAudio, QStringLiteral("Finalize"), Finalize);
    RegistryWriteBoolean(kAudio, QStringLiteral("Verify"), Verify);
    RegistryWriteBoolean(kAudio, QStringLiteral("TruncateSilence"), TruncateSilence);
}

QString LoadCDVolumeLabel()
{
    return TDBRegistry::ReadString(kData, QStringLiteral("Label"), QStringLiteral("Melomark"));
}

void SaveCDVolumeLabel(const QString& label)
{
    TDBRegistry::WriteString(kData, QStringLiteral("Label"), label);
}

QStringList DefaultCDBurnTemplates()
{
    // The word between title and artist is translated on each call, so the second template depends
    // on the language in use. The last, empty template stands for keeping the file names.
    return {QStringLiteral("%track#% - %title%"), QStringLiteral("%track#% - %title% (") + Tr("von") + QStringLiteral(" %artist%)"),
            QStringLiteral("%track#% - %artist% - %title%"), QStringLiteral("%artist% - %title%"), QStringLiteral("%title%"),
            QString()};
}

QString CDBurnTemplatePreview(const QString& templ)
{
    // Answered before formatting, because an empty template means that names stay unchanged, not
    // that they become empty.
    if (templ.isEmpty())
        return Tr("(leer lassen, um die Dateinamen nicht zu ändern)");
    const TExampleTrack example = TExampleTracks::Current().Normal;
    TFormatFilenameParams p;
    p.Template = templ;
    p.TrackID = -1;
    p.Artist = example.Artist;
    // Copied from p.Artist, so it must come after the line that sets it.
    p.AlbumArtist = p.Artist;
    p.Album = example.Album;
    p.Title = example.Title;
    p.TrackNumber = example.Track;
    p.Genre = example.Genre;
    // From here on the values are fixed samples; example supplies just artist, album, title, track
    // number and genre.
    p.TrackCount = 99;
    p.Sequence = 5;
    p.DiscNumber = 2;
    p.DiscCount = 3;
    p.Year = QStringLiteral("2011");
    p.Comment = QStringLiteral("Comment");
    p.RemixArtist = QStringLiteral("Butch Vig");
    p.Orchestra = QStringLiteral("Seattle Symphony");
    p.Composer = QStringLiteral("Kurt Cobain");
    p.Conductor = QStringLiteral("Gerard Schwarz");
    p.Bitrate = 192;
    p.CorrectedBitrate = 128;
    p.ReservedLength = 4;
    p.AnsiOnly = false;
    return FormatFilename(p);
}

bool HideBurnNotice()
{
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HideIMAPI"), false);
}

void SetHideBurnNotice(bool hide)
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("HideIMAPI"), hide);
}
