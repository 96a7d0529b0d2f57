#pragma once
// The file analyzer: the spectrum of an audio file block by block through the
// audio layer's FFT. Two jobs: the highest frequency the file really contains
// (the cut-off of a lossy encoder, from which the cut-off job estimates the
// bitrate the audio was once encoded with), and a spectrogram picture with
// axes, one per channel or one combined.
//
// An analyzer serves one job at a time on one thread. Failures raise
// EMelomark with the texts the callers show and log.
#include "analysis/SpectrogramCanvas.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

// The FFT modes (data flags of the FFT): 0x80000000 .. 0x80000006 for 256 ..
// 16,384 points.
constexpr unsigned kFFT256 = 0x80000000u;
constexpr unsigned kFFT2048 = 0x80000003u;

// The part of a file a job reads, in seconds.
struct TAnalysisWindow {
    double Start = 0;
    double End = 0;
    bool Valid = false; // false: start not before end ("Invalid start/stop marks.")
};

class TFileAnalyzer {
public:
    TFileAnalyzer();

    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& FileName() const { return m_fileName; }
    void SetFFTMode(unsigned mode);
    unsigned FFTMode() const { return m_fftMode; }
    // Frequency values per channel of the mode.
    int FFTValues() const { return m_values; }

    // Picture size and the extra margins above and below the plot.
    int PictureWidth = 800;
    int PictureHeight = 600;
    int ExtraTop = 0;
    int ExtraBottom = 0;
    // The encoder-tolerant rule of the highest frequency (setting
    // SupportFHGEncoder, read at construction).
    bool SupportFHGEncoder = true;

    // (position, maximum) in bytes of the analysed part; (-1, -1) at the end.
    std::function<void(qint64 position, qint64 maximum)> OnProgress;
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }

    // The highest frequency in Hz; -2 when the file has no considerable
    // length. startValue/endValue select the part (AnalysisWindow).
    int GetHighestFrequency(double startValue, double endValue);
    // Draws the spectrogram into pictureFile (per channel: "name-1.png",
    // "name-2.png" …); the number of pictures written, their names in
    // PictureFiles().
    int CreateSpectrogram(const QString& pictureFile, bool perChannel, double startValue, double endValue);
    const QStringList& PictureFiles() const { return m_pictures; }

    // Of the last job: the file's rate and channels, the full length in
    // seconds, the part analysed and the length read (a day fraction; less
    // than the full length when reading failed).
    int SampleRate() const { return m_rate; }
    int Channels() const { return m_channels; }
    double LengthSeconds() const { return m_lengthSeconds; }
    TAnalysisWindow Window() const { return m_window; }
    double AnalysedLength() const { return m_analysedLength; }
    // Per picture, the highest frequency of each FFT block.
    const QList<int>& BlockFrequencies(int picture) const { return m_lists[picture]; }

    // ---- the rules, for the jobs and the tests ----------------------------------
    // Values per channel of an FFT mode (128 for an unknown one).
    static int ValuesOfMode(unsigned mode);
    // The FFT points a file of that length is read with: fewer for short
    // files (256 below 1 s, 512 below 5 s, 1,024 below 10 s), else the mode's.
    static int PointsForLength(unsigned mode, double lengthSeconds);
    // Start and end values: (0, 0) the whole file; seconds S..E; a start
    // between -99 and -1 is a percentage of the length and the end value the
    // length of the part (20 s at least when it is 0). The start lies at most
    // 20 s before the end of the file. `rate` is the file's frames per second.
    static TAnalysisWindow AnalysisWindow(double startValue, double endValue, double lengthSeconds, int rate);
    // The highest frequency of one block of magnitudes (count values, stride
    // between them) by the encoder-tolerant rule or the strict one (runs of
    // `strictRun` values).
    static int BlockHighestFrequency(const float* values, int count, int stride, double binWidth, bool fhg, int strictRun);
    // The job's result from the blocks' values; the strict rule fails on an
    // empty list.
    static int ResultFrequency(QList<int> blockValues, bool fhg);
    // The colour (0xRRGGBB) of a magnitude in decibels.
    static unsigned ColorOfDecibels(double db);

private:
    struct TOpen;
    void Open(TOpen& o, bool forPicture);
    // The part to read (window, FFT size, first and last byte), positioned there.
    void Prepare(TOpen& o, double startValue, double endValue, const QString& errorPrefix);
    void Progress(qint64 position, qint64 maximum);

    QString m_fileName;
    unsigned m_fftMode = kFFT2048;
    int m_values = 1024;
    int m_rate = 44100;
    int m_channels = 0;
    double m_topFrequency = 22050;
    double m_lengthSeconds = 0;
    double m_analysedLength = 0;
    TAnalysisWindow m_window;
    std::atomic<bool> m_cancelled{false};
    QList<int> m_lists[5];
    QStringList m_pictures;
};
