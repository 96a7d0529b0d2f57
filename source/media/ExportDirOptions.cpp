/*
 * Loads and stores the options of an export into a folder and checks what the user typed for it.
 * The values live in two stores: the transcoding options go through the Registry functions, the
 * export options through TDBRegistry, and each has its own save method. Load reads both stores in
 * one go. The free functions keep no state of their own; they bound the file-name length, judge
 * and offer masks, and make the target folder ready before files are written.
 */
#include "media/ExportDirOptions.h"

#include "core/FolderCleanup.h"
#include "core/Registry.h"
#include "core/Translator.h"
#include "database/DBRegistry.h"
#include "database/Settings.h"
#include "import/Merge.h"
#include "media/Transcoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Settings");

const TTranslator Tr("TExportDirForm");
} // namespace

int CurrentMaxFilenameLen()
{
    // A missing settings model and a length of 0 or less both lead to 255.
    TSettings* s = GlobalSettings();
    return s && s->MaxFilenameLen > 0 ? s->MaxFilenameLen : 255;
}

TExportDirSettings TExportDirSettings::Load()
{
    // MaskNormal and MaskSampler stay empty here. They must be filled before SaveExport is called
    // on this object, because that writes both masks as they are.
    TExportDirSettings s;
    s.LAMEQualityExport = RegistryReadIntegerDefault(kSection, QStringLiteral("LAMEQualityExport"), 2);
    s.TranscodeOnExport = RegistryReadBoolDefault(kSection, QStringLiteral("TranscodeOnExport"), false);
    s.TranscodeMp3OnExport = RegistryReadBoolDefault(kSection, QStringLiteral("TranscodeMp3OnExport"), false);
    s.TranscodeToWavOnExport = RegistryReadBoolDefault(kSection, QStringLiteral("TranscodeToWavOnExport"), false);
    // A stored page outside the range moves to the nearer end: 5 becomes 1 and -1 becomes 0.
    s.EncoderSettings = qBound(0, RegistryReadIntegerDefault(kSection, QStringLiteral("TranscodeOnExportEncoderSettings"), 0), 1);
    s.CommandLine = RegistryReadStringDefault(kSection, QStringLiteral("LAMECommandlineExport"), TTranscoder::DefaultCommandLine());
    s.Extension = TTranscoder::NormalizeExtension(
        RegistryReadStringDefault(kSection, QStringLiteral("LAMECommandlineExportExtension"), QStringLiteral("mp3")));
    s.ExportFileLen = TDBRegistry::ReadInteger(kSection, QStringLiteral("ExportFileLen"), CurrentMaxFilenameLen());
    s.ExportMetadata = TDBRegistry::ReadBool(kSection, QStringLiteral("ExportMetadata"), true);
    s.ExportNoSubfolder = TDBRegistry::ReadBool(kSection, QStringLiteral("ExportNoSubfolder"), false);
    s.ExportEmptyDir = TDBRegistry::ReadBool(kSection, QStringLiteral("ExportEmptyDir"), false);
    return s;
}

void TExportDirSettings::SaveTranscoding() const
{
    RegistryWriteInteger(kSection, QStringLiteral("LAMEQualityExport"), LAMEQualityExport);
    RegistryWriteBoolean(kSection, QStringLiteral("TranscodeOnExport"), TranscodeOnExport);
    RegistryWriteBoolean(kSection, QStringLiteral("TranscodeMp3OnExport"), TranscodeMp3OnExport);
    // With EncoderSettings 0 this stores false even while the field is true; the field itself
    // keeps its value.
    RegistryWriteBoolean(kSection, QStringLiteral("TranscodeToWavOnExport"), EncoderSettings == 1 && TranscodeToWavOnExport);
    RegistryWriteInteger(kSection, QStringLiteral("TranscodeOnExportEncoderSettings"), qBound(0, EncoderSettings, 1));
    RegistryWriteString(kSection, QStringLiteral("LAMECommandlineExport"), CommandLine);
    RegistryWriteString(kSection, QStringLiteral("LAMECommandlineExportExtension"), TTranscoder::NormalizeExtension(Extension));
}

void TExportDirSettings::SaveExport() const
{
    TDBRegistry::WriteInteger(kSection, QStringLiteral("ExportFileLen"), ExportFileLen);
    TDBRegistry::WriteString(kSection, QStringLiteral("ExportMaskNormal"), MaskNormal);
    TDBRegistry::WriteString(kSection, QStringLiteral("ExportMaskSampler"), MaskSampler);
    TDBRegistry::WriteBool(kSection, QStringLiteral("ExportMetadata"), ExportMetadata);
    TDBRegistry::WriteBool(kSection, QStringLiteral("ExportNoSubfolder"), ExportNoSubfolder);
    TDBRegistry::WriteBool(kSection, QStringLiteral("ExportEmptyDir"), ExportEmptyDir);
}

int ClampExportFileLen(const QString& text, int maxFilenameLen)
{
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    // The fallback passes through the bound as well: "abc" with a maximum of 300 gives 259. "5"
    // gives 10, and a number too large for an int counts as no number.
    if (!ok)
        n = maxFilenameLen;
    return qBound(10, n, 259);
}

bool MasksAllowNoSubfolders(const QString& maskNormal, const QString& maskSampler)
{
    // One separator of either kind in either mask is enough for false; two empty masks give true.
    for (const QString& m : {maskNormal, maskSampler})
        if (m.contains(QLatin1Char('\\')) || m.contains(QLatin1Char('/')))
            return false;
    return true;
}

QStringList DefaultExportMasksNormal(const QString& maskStandard)
{
    return {maskStandard, QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%"),
            QStringLiteral("$num(%track%,2) - %title%"), QStringLiteral("%title%")};
}

QStringList DefaultExportMasksSampler(const QString& maskSampler)
{
    return {maskSampler, QStringLiteral("%artist% - %album% - $num(%track%,2) - %title%"),
            QStringLiteral("%album% - $num(%track%,2) - %artist% - %title%"), QStringLiteral("%title%")};
}

bool PrepareExportFolder(const QString& folder, QString& message)
{
    message.clear();
    // Asked first, so a portable-device path never reaches the file-system checks below.
    if (TMerge::IsPortableDevicePath(folder))
        return true;
    const QString f = folder.trimmed();
    // The order matters: an empty or relative path is refused before anything is created, and
    // EnsureFolder is reached only when the folder is not there yet.
    if (!f.isEmpty() && QDir::isAbsolutePath(f) && (QFileInfo(f).isDir() || EnsureFolder(f)))
        return true;
    message = Tr("Das angegebene Zielverzeichnis \"%1\" ist ungültig").arg(folder);
    return false;
}
