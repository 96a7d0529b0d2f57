/*
 * Runs conversions off the main thread, either for one file set up beforehand or for a queue that
 * the owner feeds through a callback. executeInternal builds one TTranscoder and keeps it for the
 * whole run; AskNextFile fills the file fields on the main thread, and TranscodeCurrent converts
 * that file and records its outcome. A failure of a single file ends up in the result and the loop
 * goes on, while an error outside a conversion ends the run. The message is shared between threads
 * and goes through m_messageLock; the flags are atomic.
 */
#include "media/TranscoderThread.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "media/Transcoder.h"
#include "tags/ID3Access.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
const char* const kSender = "TTransCoderThread";

QString DotExtension(const QString& path)
{
    // The dot must lie in the file name and not be its first character: "/a/b.mp3" gives ".mp3",
    // while "/a.b/c" and "/a/.mp3" give nothing.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > slash + 1 ? path.mid(dot) : QString();
}
} // namespace

TTransCoderThread::TTransCoderThread() = default;

TTransCoderThread::TTransCoderThread(const QString& source, const QString& target, const QString& lookupName,
                                     const QString& commandLine, bool deleteSource, bool reencodeSameFormat,
                                     bool alwaysReport, bool writeWav, std::function<void(TMkThread*)> onTerminate,
                                     TMP3Item* track, bool enforceID3v2)
    : SourceFile(source), TargetFile(target), LookupName(lookupName), DeleteSource(deleteSource),
      CommandLine(commandLine), ReencodeSameFormat(reencodeSameFormat), AlwaysReport(alwaysReport),
      EnforceID3v2(enforceID3v2), WriteWav(writeWav), Track(track)
{
    FreeOnTerminate = true;
    OnTerminate = std::move(onTerminate);
    // Start comes last because the new thread reads these fields at once.
    Start();
}

void TTransCoderThread::Cancel()
{
    // executeInternal looks at the flag only when no OnGetNextFile is set; with a queue the owner
    // ends the run by answering false.
    m_cancel = true;
    Terminate();
}

QString TTransCoderThread::LastMessage() const
{
    std::lock_guard<std::mutex> g(m_messageLock);
    return m_lastMessage;
}

bool TTransCoderThread::AskNextFile()
{
    bool more = false;
    Synchronize([this, &more] {
        SourceFile.clear();
        TargetFile.clear();
        LookupName.clear();
        more = OnGetNextFile(SourceFile, TargetFile, LookupName);
    });
    return more;
}

void TTransCoderThread::executeInternal()
{
    // Below normal: the window stays responsive while files are converted.
    ::setpriority(PRIO_PROCESS, id_t(::syscall(SYS_gettid)), 5);
    // Declared before the transcoder, which is given a pointer to it, and so destroyed after it.
    TID3Access tags;
    TTranscoder transcoder;
    try {
        if (EnforceID3v2)
            tags.SetID3V2Format(2);
        transcoder.Programs = Programs;
        transcoder.SetReencodeSameFormat(ReencodeSameFormat);
        transcoder.SetTagAccess(&tags);
        if (!CommandLine.isEmpty())
            transcoder.SetCommandLine(CommandLine);
        transcoder.SetWriteWav(WriteWav);
        // A file the owner handed out is in hand and gets finished; after a
        // cancel the owner records it and then hands out no more.
        bool go = OnGetNextFile ? AskNextFile() : !m_cancel;
        while (go && !IsApplicationTerminating()) {
            {
                std::lock_guard<std::mutex> g(m_messageLock);
                m_lastMessage.clear();
            }
            TranscodeCurrent(transcoder);
            if (!OnGetNextFile)
                break;
            go = AskNextFile();
        }
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error in Execute"), &e);
        std::lock_guard<std::mutex> g(m_messageLock);
        if (m_lastMessage.isEmpty())
            m_lastMessage = QString::fromUtf8(e.what());
    }
    // During shutdown the callback is dropped, so the owner is not told of the end.
    if (IsApplicationTerminating())
        OnTerminate = nullptr;
}

void TTransCoderThread::TranscodeCurrent(TTranscoder& transcoder)
{
    if (!WriteWav)
        transcoder.SetTargetExtension(DotExtension(TargetFile));
    bool ok = false;
    QString error;
    try {
        ok = transcoder.Transcode(SourceFile, TargetFile, LookupName, DeleteSource);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Error while transcoding \"%1\"").arg(SourceFile), &e);
        error = QString::fromUtf8(e.what());
        ok = false;
    }
    m_lastOk = ok;
    std::lock_guard<std::mutex> g(m_messageLock);
    // Without a message from the transcoder the text is built from the path and the exception, as
    // in "a.wav: disk full".
    if (!ok && transcoder.Message().isEmpty())
        m_lastMessage = SourceFile + QStringLiteral(": ") + error;
    else if (!ok || AlwaysReport)
        m_lastMessage = transcoder.Message();
    else
        m_lastMessage.clear();
}
