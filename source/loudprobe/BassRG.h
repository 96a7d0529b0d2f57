#pragma once
// The scanner's own decoder: one file at a time to 44,100 Hz stereo blocks in
// the 16-bit range, handed to its events. Apart from the player's decoder.
#include "core/audio/decode/AudioStream.h"

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace loudprobe {

using TSingleArray = std::vector<float>;
using TDoubleArray = std::vector<double>;

// An error the scanner raises itself; printed as "Exception: <text>".
class ELoudprobe : public std::runtime_error {
public:
    explicit ELoudprobe(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

// A file whose stream ends before the length its header declares (a file cut
// short): an error of that file, never a gain from the part that is there.
// Printed as "Exception: <text>"; the run ends with its own exit code.
class ETruncatedStream : public ELoudprobe {
public:
    using ELoudprobe::ELoudprobe;
};

// A file-system failure (list unreadable, result not writable); printed as
// "FileError: <path>: <reason>".
class EFileError : public std::runtime_error {
public:
    explicit EFileError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromStdString(what()); }
};

// The decoding layer's run-time version differs from the one built against:
// the program ends at once with exit code 6.
class EWrongVersion : public std::runtime_error {
public:
    EWrongVersion() : std::runtime_error("An incorrect version of BASS.DLL was loaded") {}
};

// What the scanner needs of a decoding layer. The default one is the audio
// layer over FFmpeg; tests hand in their own. Shared by every decoder of a
// run, so its calls must be safe from several threads.
class TScanDecoder {
public:
    virtual ~TScanDecoder();
    // False when the layer's run-time version is not the build's.
    virtual bool VersionMatches();
    // False when the layer cannot decode at all.
    virtual bool Init();
    // Opens a file as a stream of float frames; nullptr with the layer's error
    // code in `code` (2 cannot open or read, 41 unsupported format, 44 no
    // decoder).
    virtual mmkaudio::TAudioStreamPtr Open(const QString& path, int& code);
    // The layer's 44,100 Hz stereo mixer over a stream; nullptr with `code`.
    virtual mmkaudio::TAudioStreamPtr Mix(mmkaudio::TAudioStreamPtr source, int& code);
};
std::shared_ptr<TScanDecoder> DefaultScanDecoder();

using TOnSamplesDecoded = std::function<void(quint32 SampleCount, const TDoubleArray& channelLeft, const TDoubleArray& channelRight)>;
using TOnFileDone = std::function<void(const QString& filename)>;

class TBassAccess {
public:
    // Checks the layer's version (EWrongVersion) and initialises it
    // (ELoudprobe "Bass_init failed").
    explicit TBassAccess(std::shared_ptr<TScanDecoder> decoder = DefaultScanDecoder());
    ~TBassAccess();
    TBassAccess(const TBassAccess&) = delete;
    TBassAccess& operator=(const TBassAccess&) = delete;

    TOnSamplesDecoded OnSamplesDecoded;
    TOnFileDone OnFileDone;
    // Asked between blocks; true stops decoding the current file at once,
    // without OnFileDone (a parallel run abandoning files after an error).
    std::function<bool()> ShouldAbort;

    // Decodes one file block by block. True when the file was decoded to its
    // end; false when ShouldAbort stopped it. Raises ELoudprobe when the file
    // cannot be opened, ETruncatedStream when its stream ends (or a read
    // error ends it) before the length its header declares; OnFileDone is
    // then not called.
    bool ConvertToWavMixer(const QString& SourceFile);

    // Stereo frames per block (8,000 bytes of float frames).
    static constexpr int kBlockFrames = 1000;

private:
    // Raises ETruncatedStream when the decoded stream fell short.
    static void CheckWhole(const QString& SourceFile, const mmkaudio::TAudioStream& source);

    std::shared_ptr<TScanDecoder> m_decoder;
};

} // namespace loudprobe
