// Which of two copies of a title is worth keeping: the new file (described by
// the current-file values) or the existing title row.
#include "import/Merge.h"

#include "core/Logging.h"
#include "database/Query.h"
#include "database/Settings.h"

#include <QFileInfo>

#include <cmath>
#include <cstdlib>

namespace {

// Durations and the import time are handled in days here, so each value is scaled by this factor
// before it meets a limit in seconds.
constexpr double kSecondsPerDay = 86400.0;

struct WeightRange {
    int from, to, weight;
};
// The first range that contains a duration decides; both ends included.
constexpr WeightRange kWeights[] = {
    {0, 30, 0},       {30, 60, 11},     {60, 75, 7},      {75, 90, 8},      {90, 105, 9},     {105, 120, 10},
    {120, 135, 16},   {135, 150, 23},   {150, 165, 33},   {165, 180, 44},   {180, 195, 66},   {195, 210, 94},
    {210, 225, 126},  {225, 240, 122},  {240, 255, 94},   {255, 270, 74},   {270, 285, 54},   {285, 300, 46},
    {300, 315, 34},   {315, 330, 27},   {330, 345, 21},   {345, 360, 18},   {360, 375, 13},   {375, 390, 12},
    {390, 405, 9},    {405, 420, 8},    {420, 450, 12},   {450, 480, 9},    {480, 510, 5},    {510, 540, 4},
    {540, 570, 2},    {570, 600, 2},    {600, 750, 5},    {750, 900, 2},    {900, 1200, 2},   {1200, 1500, 1},
    {1500, 1800, 0},  {1800, 9999999, 2},
};

// May yield null; each caller tests for that and falls back to built-in defaults.
TSettings* Settings() { return GlobalSettings(); }

// Case is ignored. An unlisted type, or missing settings, gives -1 and so ranks below every listed
// type.
int TypePosition(const QString& type)
{
    TSettings* s = Settings();
    if (!s)
        return -1;
    for (int i = 0; i < s->FileTypePrio.size(); ++i)
        if (s->FileTypePrio.at(i).compare(type, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

double Seconds(double days) { return days * kSecondsPerDay; }

} // namespace

// Rounds to whole seconds first, so no duration falls between two ranges. A shared boundary
// belongs to the earlier row: 60 s weighs 11, not 7. Negative or oversized durations weigh 0.
int TMergeImportStep::DurationWeight(double duration)
{
    const double s = std::round(Seconds(duration));
    for (const WeightRange& r : kWeights)
        if (s >= r.from && s <= r.to)
            return r.weight;
    return 0;
}

// Ranks the modes 1, 0, 2, 3 from best to worst; unknown values come last. The numbers matter to
// IsBetterFile, which tests for a grade below 3.
int TMergeImportStep::ChannelModeGrade(int channelMode)
{
    switch (channelMode) {
    case 0:
        return 3;
    case 1:
        return 4;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        return 0;
    }
}

// Returns true when the new file should win on length. Mode 1 always keeps the existing title and
// mode 0 always takes the new one; modes 2 and 3 favour the longer and the shorter file once a
// tolerance is configured.
bool TMergeImportStep::PreferByDuration(int mode, double existingDuration, double newDuration)
{
    if (mode == 1)
        return false;
    if (mode == 0)
        return true;
    TSettings* s = Settings();
    const int cmpMode = s ? s->CompareDuratioMode : 0;
    const int cmpValue = s ? s->CompareDuratioValue : 0;
    const double oldS = Seconds(existingDuration), newS = Seconds(newDuration);
    // Differences within the tolerance keep the existing title. With mode 1 and value 5, a 200 s
    // title tolerates 10 s.
    if (cmpMode != 0) {
        // Mode 1 is a share of the existing duration: a factor above 1 would
        // call every pair of lengths equal.
        const double limit = cmpMode == 1 ? cmpValue / 100.0 * oldS : double(cmpValue);
        if (std::fabs(newS - oldS) <= limit)
            return false;
        if (mode == 2)
            return newS > oldS;
        if (mode == 3)
            return newS < oldS;
        return true;
    }
    // Without a tolerance the weight table decides: the heavier length wins, and equal weights
    // accept the new file only when it is less than 7 s away.
    const int wOld = DurationWeight(existingDuration), wNew = DurationWeight(newDuration);
    const bool r = wOld == wNew ? std::fabs(newS - oldS) < 7 : wOld < wNew;
    // Second chance with the new length cut by 15 s. In mode 2, 215 s against 230 s loses at first
    // (126 against 122), but 230 - 15 = 215 s weighs 126 as well, so the new file wins.
    if (!r && ((mode == 2 && oldS < newS) || (mode != 2 && oldS > newS))) {
        const int wM = DurationWeight(newDuration - 15 / kSecondsPerDay);
        return wOld == wM ? true : wOld < wM;
    }
    return r;
}

bool TMergeImportStep::IsBetterFile(const QString& file, TMP3UniDACQuery* existing)
{
    Q_UNUSED(file);
    C.FileQualityCode = 0;
    // With no current row there is nothing to defend. The overwrite option returns here too,
    // before the protection flag is read.
    if (C.AlwaysOverwriteExistingTitles || !existing || !existing->Active() || existing->Eof())
        return true;
    // One kind of row stays replaceable: a preview whose import time lies within a second of this
    // run's. It still has to pass the checks below. Unreadable fields keep the existing title.
    if (C.NeverOverwriteExistingTitles) {
        try {
            const bool preview = existing->FieldByName(QStringLiteral("preview"))->AsInteger() != 0;
            const double imported = existing->FieldByName(QStringLiteral("imported"))->AsFloat();
            if (!preview || std::fabs(imported - C.ImportTime) * kSecondsPerDay > 1.0)
                return false;
        } catch (const std::exception&) {
            LogCaught(LOG_DEBUG);
            return false;
        }
    }
    try {
        if (existing->FieldByName(QStringLiteral("IsProtected"))->AsInteger() != 0)
            return false;
    } catch (const std::exception&) {
        // An unreadable flag counts as unprotected.
        LogCaught();
    }
    TSettings* s = Settings();
    const int level = s ? s->VerifyBitrateLevel : 250;
    const double preferVBR = s ? s->PreferVBR : 33;
    const int fileMode = s ? s->PreferFileMode : 1;
    const int qMode = s ? s->PreferQualityMode : -1;
    const int qMode2 = s ? s->PreferQualityMode2 : 1;

    auto field = [&](const char* name) { return existing->FieldByName(QLatin1String(name)); };
    const int oldBitrate = field("bitrate")->AsInteger();
    const bool oldVBR = field("isvbr")->AsInteger() != 0;
    const int oldRate = field("samplerate")->AsInteger();
    const int oldChannel = field("channelmode")->AsInteger();
    const double oldDuration = field("duration")->AsFloat();
    const qint64 oldSize = field("filesize")->AsLargeInt();
    const QString oldType = field("filetype")->AsString();

    // a scores the new file and b the existing one. Both come from cutoff frequencies or both from
    // bitrates, never one of each, as the scales differ.
    long a = 0, b = 0;
    bool scored = false;
    C.ExistingCutoffFrequency = -1;
    C.NewCutoffFrequency = -1;
    if (C.VerifyBitrate != 0 && C.CutoffFrequencyProvider) {
        QString oldFile = field("filename")->AsString();
        if (oldFile.isEmpty())
            oldFile = field("sourcefilename")->AsString();
        // A missing existing file gives -1, which leaves scored false and sends the comparison to
        // the bitrates.
        C.ExistingCutoffFrequency = QFileInfo::exists(oldFile) ? C.CutoffFrequencyProvider(oldFile) : -1;
        C.NewCutoffFrequency = C.CutoffFrequencyProvider(file);
        int c = C.ExistingCutoffFrequency, e = C.NewCutoffFrequency;
        // Side effect: the measured cutoff is saved in the row even if the new file is rejected
        // later. The estimate is capped by the stored bitrate: 16000 / 40 = 400 is saved as 320
        // for a 320 title.
        if (c > 0) {
            try {
                existing->Edit();
                field("frequency")->SetAsInteger(c);
                const int estimate = int(std::lround(c / 40.0));
                field("estimatedbitrate")->SetAsInteger(qMin(oldBitrate, estimate));
                existing->Post();
            } catch (const std::exception&) {
                LogCaught(LOG_INFO);
                // A failed write must not leave the row in edit mode; the comparison then goes on
                // with the measured values.
                if (existing->State() != TDataSetState::Browse)
                    existing->Cancel();
            }
        }
        if (e > 0 && c > 0 && c - e > level)
            return false;
        if (c >= 0 && e >= 0) {
            // Cutoffs no further apart than the level count as equal.
            if (std::abs(c - e) <= level)
                c = e;
            // Puts a VBR file just ahead of a non-VBR title: 100 / 40 lifts a above b by 2 or 3,
            // enough to miss the near-tie test below.
            if (C.FID3IsVBR && !oldVBR)
                e = c + 100;
            a = std::lround(e / 40.0);
            b = std::lround(c / 40.0);
            scored = true;
        }
    }
    if (!scored) {
        // VBR bitrates get a percentage bonus: at 33, a VBR 192 scores 255, almost level with a
        // constant 256.
        a = std::lround(C.FID3Bitrate * (C.FID3IsVBR ? 1 + preferVBR / 100.0 : 1.0));
        b = std::lround(oldBitrate * (oldVBR ? 1 + preferVBR / 100.0 : 1.0));
    }
    // For scores at most 5 apart, the type later in the list wins. The 50 points also clear the
    // 10-point margin in the channel test below.
    if (std::labs(b - a) <= 5 && TypePosition(oldType) < TypePosition(C.FID3FileType))
        a = b + 50;
    const long d = a - b;
    const int gNew = ChannelModeGrade(C.FID3ChannelMode), gOld = ChannelModeGrade(oldChannel);
    const double diffS = std::fabs(Seconds(C.FID3Duration) - Seconds(oldDuration));
    const bool sameRate = oldRate == C.FID3SampleRate;
    // Practically the same recording: file size decides, and modes 0 and 1 need a difference of
    // more than 256 bytes.
    if (d >= 0 && d < 2 && sameRate && gNew == gOld && diffS < 1) {
        switch (fileMode) {
        case 0:
            return C.FID3FileSize < oldSize - 256;
        case 1:
            return oldSize + 256 < C.FID3FileSize;
        case 3:
            return true;
        default:
            return false;
        }
    }
    // Equal quality leaves only the length to choose by, so the second quality mode applies here
    // instead of the first.
    if (a == b && sameRate && oldChannel == C.FID3ChannelMode)
        return diffS < 1 ? false : PreferByDuration(qMode2, oldDuration, C.FID3Duration);
    if (a == b && sameRate && gOld < gNew) {
        if (qMode == 1)
            return false;
        if (diffS < 3)
            return true;
        if (PreferByDuration(qMode, oldDuration, C.FID3Duration))
            return true;
        // Last chance for a better channel grade: an existing title with stored quality 2 to 4
        // gives way despite the length.
        if (C.ExtendedQualityCheck) {
            const int q = field("quality")->AsInteger();
            return q >= 2 && q <= 4;
        }
        return false;
    }
    // A new file that scores no higher survives only with a higher sample rate and a deficit of at
    // most 49: 224 against 256 goes on, 200 against 256 does not.
    if (b >= a && (oldRate >= C.FID3SampleRate || std::labs(d) > 49))
        return false;
    // A lower channel grade is accepted only if it is still at least 3 and the score lead exceeds
    // 10.
    if ((gNew < 3 || d <= 10) && gNew < gOld)
        return false;
    if (qMode == 1)
        return false;
    // Quality now favours the new file; only a length difference of 2 s or more can still stop it.
    if (diffS < 2)
        return true;
    return PreferByDuration(qMode, oldDuration, C.FID3Duration);
}

bool TMergeImportStep::IsBetterFileChecked(const QString& file, TMP3UniDACQuery* existing)
{
    const bool r = IsBetterFile(file, existing);
    // The error analysis belongs to the audio analysis; until the program
    // has one no file is measured, FileQualityCode stays 0 and r stands.
    if (r && C.ExtendedQualityCheck && file != m_lastAnalysedFile)
        m_lastAnalysedFile = file;
    return r;
}
