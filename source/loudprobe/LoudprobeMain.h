#pragma once
// The scanner's main routine: command line, list file, analysis, result file
// and exit code.
#include "loudprobe/BassRG.h"
#include "loudprobe/RGCalculator.h"

#include <QLocale>
#include <QStringList>

#include <memory>

namespace loudprobe {

enum TExitCode {
    EXIT_RESULT_WRITTEN = 0,
    EXIT_USAGE = 1,
    EXIT_CANNOT_DELETE = 2,
    EXIT_ERROR = 3,
    // A file's stream ends before the length its header declares: the file
    // is damaged (named in the message); nothing of the run is written.
    EXIT_DAMAGED_FILE = 4,
    EXIT_WRONG_VERSION = 6,
};

// Set to "stderr" in the scanner's environment, it prints FFmpeg's messages
// to standard error, one "warning|error TAB text" line each, for the program
// that started it to log.
constexpr const char* kDecoderMessagesVariable = "LOUDPROBE_DECODER_MESSAGES";

struct TLoudprobeOptions {
    std::shared_ptr<TScanDecoder> decoder = DefaultScanDecoder();
    QLocale locale = ScannerLocaleDefault();
    int threads = 0; // 0: from LOUDPROBE_THREADS or the core count
    static QLocale ScannerLocaleDefault();
};

// Runs the scanner on its two arguments (without the program name) and
// returns the exit code.
int RunLoudprobe(const QStringList& args, TConsole& console, const TLoudprobeOptions& options = TLoudprobeOptions());

// Console text to standard output, UTF-8, flushed after every write.
class TStdoutConsole : public TConsole {
public:
    void Write(const QString& text) override;
};

} // namespace loudprobe

// The program's entry point (app/loudprobe_main.cpp).
int LoudprobeMain(int argc, char** argv);
