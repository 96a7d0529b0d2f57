/*
 * Supplies the data for the visualization: spectrum bar heights, and the preset files of a folder.
 * For the bars, RecentFrames fetches interleaved stereo frames from the main output and
 * SpectrumBars turns them into heights. Folder and chosen preset are kept in the settings, so no
 * state is held here between calls. IsForeignPlugin judges by the file name alone, and CheckPreset
 * asks it before it opens anything.
 */
#include "Visualization.h"

#include "core/Registry.h"
#include "core/audio/decode/AudioStream.h"
#include "core/audio/output/AudioOutput.h"
#include "player/BassAccess.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

namespace vis {

namespace {
const QString kSettings = QStringLiteral("Settings");
constexpr int kPoints = 1024;

// An equation's brackets close in order (an unclosed one is the usual slip
// that leaves the renderer with half an expression).
bool BalancedEquation(const QByteArray& value)
{
    int depth = 0;
    for (const char c : value) {
        // A bracket that closes too early fails at once: ")(" has equal counts, but depth reaches
        // -1 at the first character.
        if (c == '(')
            ++depth;
        else if (c == ')' && --depth < 0)
            return false;
    }
    return depth == 0;
}
} // namespace

QString PresetFolder()
{
    const QString def = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/visualizations");
    return RegistryReadStringDefault(kSettings, QStringLiteral("VisualizationPluginDir"), def);
}

void SetPresetFolder(const QString& folder) { RegistryWriteString(kSettings, QStringLiteral("VisualizationPluginDir"), folder); }

QString ChosenPreset() { return RegistryReadStringDefault(kSettings, QStringLiteral("VisualizationPlugin"), QString()); }

void SetChosenPreset(const QString& path) { RegistryWriteString(kSettings, QStringLiteral("VisualizationPlugin"), path); }

QStringList ListPresets(const QString& folder)
{
    QStringList r;
    // An empty path would make QDir list the current directory.
    if (folder.isEmpty())
        return r;
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files)
        if (fi.suffix().compare(QLatin1String("milk"), Qt::CaseInsensitive) == 0)
            r << fi.absoluteFilePath();
    return r;
}

bool IsForeignPlugin(const QString& path)
{
    const QFileInfo fi(path);
    const QString name = fi.fileName().toLower();
    if (name == QLatin1String("replaygainanalysis.dll") || name == QLatin1String("tataki.dll"))
        return false;
    return fi.suffix().compare(QLatin1String("svp"), Qt::CaseInsensitive) == 0 ||
           fi.suffix().compare(QLatin1String("dll"), Qt::CaseInsensitive) == 0;
}

QStringList ListForeignPlugins(const QString& folder)
{
    QStringList r;
    if (folder.isEmpty())
        return r;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& fi : files)
        if (IsForeignPlugin(fi.fileName()))
            r << fi.absoluteFilePath();
    return r;
}

bool CheckPreset(const QString& path, QString& message)
{
    if (IsForeignPlugin(path)) {
        message = QCoreApplication::translate("TVisualizationForm",
                                              "\"%1\" ist ein Visualisierungs-Plugin für Windows; es wird nicht geladen.")
                      .arg(path);
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        message = QCoreApplication::translate("TVisualizationForm", "Die Voreinstellung \"%1\" kann nicht gelesen werden: %2")
                      .arg(path, f.errorString());
        return false;
    }
    // At most 4 MiB are read, which bounds the memory that a huge file can take.
    const QByteArray data = f.read(4 * 1024 * 1024);
    int pairs = 0;
    bool bad = data.contains('\0');
    for (const QByteArray& raw : data.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith("//") || (line.startsWith('[') && line.endsWith(']')))
            continue;
        const int eq = line.indexOf('=');
        // Refuses a line without "=" (eq is -1) and one with an empty name (eq is 0); an empty
        // value passes.
        if (eq <= 0 || !BalancedEquation(line.mid(eq + 1))) {
            bad = true;
            break;
        }
        ++pairs;
    }
    // A file of nothing but headers, comments or blank lines has no pair and is refused too.
    if (bad || pairs == 0) {
        message = QCoreApplication::translate("TVisualizationForm", "Die Datei \"%1\" ist keine gültige Voreinstellung.").arg(path);
        return false;
    }
    return true;
}

std::vector<float> SpectrumBars(const float* stereoFrames, int frames, int bars)
{
    std::vector<float> out(size_t(std::max(bars, 0)), 0.0f);
    if (bars <= 0)
        return out;
    std::vector<float> block(size_t(kPoints) * 2, 0.0f);
    const int n = std::clamp(frames, 0, kPoints);
    // Takes the newest n frames and puts them at the start of the block; with fewer than 1024 the
    // zeros stay behind them.
    if (stereoFrames && n > 0)
        std::copy(stereoFrames + size_t(frames - n) * 2, stereoFrames + size_t(frames) * 2, block.begin());
    std::vector<float> mags(kPoints / 2, 0.0f);
    if (!mmkaudio::ComputeFFT(block.data(), 2, kPoints, false, mags.data()))
        return out;
    // Bins 1 .. points/2 - 1 spread over the bars logarithmically.
    const double maxBin = kPoints / 2 - 1;
    int prev = 1;
    for (int b = 0; b < bars; ++b) {
        // The upper edge grows as a power of 511. Four bars give the edges 5, 23, 107 and 511, so
        // they cover bins 1-4, 5-22, 23-106 and 107-510.
        int hi = int(std::lround(std::pow(maxBin, double(b + 1) / bars)));
        // With many bars neighbouring edges round to the same bin; prev + 1 still gives each bar
        // one bin to read.
        hi = std::clamp(std::max(hi, prev + 1), 2, int(maxBin) + 1);
        float peak = 0;
        for (int k = prev; k < hi && k < kPoints / 2; ++k)
            peak = std::max(peak, mags[size_t(k)]);
        prev = std::min(hi, kPoints / 2 - 1);
        // -60 dB .. 0 dB mapped to 0..1.
        const double db = peak > 0 ? 20.0 * std::log10(peak) : -120.0;
        out[size_t(b)] = float(std::clamp((db + 60.0) / 60.0, 0.0, 1.0));
    }
    return out;
}

// The result has frames * 2 floats even when nothing plays, so it can go straight to SpectrumBars
// with the same frame count.
std::vector<float> RecentFrames(TBassAccess* bass, int frames)
{
    std::vector<float> f(size_t(std::max(frames, 0)) * 2, 0.0f);
    if (!bass || frames <= 0 || bass->CheckState(0) != 1)
        return f;
    if (!mmkaudio::OutputStreamRecentFrames(bass->GetChannel(), f.data(), frames))
        std::fill(f.begin(), f.end(), 0.0f);
    return f;
}

} // namespace vis
