/*
 * Answers version queries from values held by the running build and never reads version data out
 * of the file asked about. IsOwnProgramFile is the gate: GetVersionInfoString and ReadValues both
 * consult it, so a foreign or absent file ends with empty texts and no FixedInfo. ReadValues
 * gathers the texts key by key, packs the build's version into FixedInfo and finally derives
 * VersionText from it.
 */
#include "core/VersionInfo.h"

#include "core/AppFolders.h"
#include "core/ProgramState.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
const char* const kOwnPrograms[] = {"MeloMK", "mmkcli", "loudprobe"};

QString descriptionOf(const QString& baseName)
{
    if (baseName == QLatin1String("MeloMK"))
        return QStringLiteral("Melomark music library manager");
    if (baseName == QLatin1String("loudprobe"))
        return QStringLiteral("Melomark loudness probe");
    // Also the answer for the running program when its file bears a name not tested above.
    return QStringLiteral("Melomark command-line driver");
}
} // namespace

bool ParseVersionWords(const QString& text, quint32& ms, quint32& ls)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    // Empty parts survive the split, so "1.2..4" passes this count and fails later in toUInt.
    if (parts.size() != 4)
        return false;
    quint32 v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint n = parts[i].toUInt(&ok);
        if (!ok || n > 0xFFFF)
            return false;
        v[i] = n;
    }
    ms = (v[0] << 16) | v[1];
    ls = (v[2] << 16) | v[3];
    return true;
}

bool IsOwnProgramFile(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (!fi.exists())
        return false;
    // Canonical paths resolve symbolic links, so a link to the running program is recognised as
    // well.
    const QString canonical = fi.canonicalFilePath();
    // applicationFilePath needs an application object; without one only the folder and name test
    // below decides.
    if (QCoreApplication::instance()) {
        const QFileInfo self(QCoreApplication::applicationFilePath());
        if (canonical == self.canonicalFilePath())
            return true;
    }
    const QString folder = QFileInfo(GetProgramFolder()).canonicalFilePath();
    if (fi.canonicalPath() != folder)
        return false;
    for (const char* name : kOwnPrograms)
        if (fi.fileName() == QLatin1String(name))
            return true;
    return false;
}

TVersionInfo::TVersionInfo(const QString& fileName)
{
    ReadValues(fileName);
}

void TVersionInfo::ReadValues(const QString& fileName)
{
    CompanyName = GetVersionInfoString(fileName, QStringLiteral("CompanyName"));
    FileDescription = GetVersionInfoString(fileName, QStringLiteral("FileDescription"));
    FileVersion = GetVersionInfoString(fileName, QStringLiteral("FileVersion"));
    InternalName = GetVersionInfoString(fileName, QStringLiteral("InternalName"));
    LegalCopyright = GetVersionInfoString(fileName, QStringLiteral("LegalCopyright"));
    TradeMarks = GetVersionInfoString(fileName, QStringLiteral("TradeMarks"));
    OriginalFileName = GetVersionInfoString(fileName, QStringLiteral("OriginalFileName"));
    ProductName = GetVersionInfoString(fileName, QStringLiteral("ProductName"));
    ProductVersion = GetVersionInfoString(fileName, QStringLiteral("ProductVersion"));
    Comments = GetVersionInfoString(fileName, QStringLiteral("Comments"));
    // Clears the numbers of an earlier call, which would otherwise survive when this object is
    // reused for a foreign file.
    FixedInfo.reset();
    if (IsOwnProgramFile(fileName)) {
        TFixedFileInfo info;
        if (ParseVersionWords(FileVersionText(), info.FileVersionMS, info.FileVersionLS)) {
            info.ProductVersionMS = info.FileVersionMS;
            info.ProductVersionLS = info.FileVersionLS;
            FixedInfo = info;
        }
    }
    // Has to come last, because it formats the FixedInfo settled just above.
    VersionText = GetVersionText();
}

QString TVersionInfo::GetVersionText() const
{
    if (!FixedInfo)
        return QString();
    const TFixedFileInfo& f = *FixedInfo;
    return QStringLiteral("%1.%2.%3.%4")
        .arg(f.FileVersionMS >> 16)
        .arg(f.FileVersionMS & 0xFFFF)
        .arg(f.FileVersionLS >> 16)
        .arg(f.FileVersionLS & 0xFFFF);
}

QString GetVersionInfoString(const QString& fileName, const QString& key)
{
    if (!IsOwnProgramFile(fileName))
        return QString();
    const QFileInfo fi(fileName);
    const QString base = fi.fileName();
    // Lower-casing makes the key case-insensitive; the literals compared below must therefore stay
    // in lower case.
    const QString k = key.toLower();
    if (k == QLatin1String("companyname"))
        return QStringLiteral("Trovane");
    if (k == QLatin1String("filedescription"))
        return descriptionOf(base);
    if (k == QLatin1String("fileversion") || k == QLatin1String("productversion"))
        return FileVersionText();
    if (k == QLatin1String("internalname"))
        return fi.completeBaseName();
    if (k == QLatin1String("originalfilename"))
        return base;
    if (k == QLatin1String("productname"))
        return QStringLiteral("Melomark");
    if (k == QLatin1String("comments")) {
        const QString date = ReleaseDateText();
        return date.isEmpty() ? QString() : QStringLiteral("Released ") + date;
    }
    // Keys without a branch end here, LegalCopyright and TradeMarks among them.
    return QString();
}
