/*
 * Checks an encoder command template once, on construction, then turns it into a finished argument
 * list for each pair of files. The constructor splits the template and settles whether the audio
 * comes from a named file or from standard input, and Arguments relies on both results. Display
 * stands apart from that path and only produces text to read.
 */
#include "media/EncoderCommand.h"

#include "core/Errors.h"
#include "core/ExecuteProgram.h"

const QString kSourceFileToken = QStringLiteral("%%sourcefilename%%");
const QString kTargetFileToken = QStringLiteral("%%targetfilename%%");

TEncoderCommand::TEncoderCommand(const QString& commandLine) : m_commandLine(commandLine)
{
    if (!commandLine.contains(kTargetFileToken, Qt::CaseInsensitive))
        throw EMelomark(QStringLiteral("Missing token for targetfilename"));
    m_argv = SplitCommandLine(commandLine);
    const bool sourceToken = commandLine.contains(kSourceFileToken, Qt::CaseInsensitive);
    // Only a whole argument after the program counts: "lame - %%targetfilename%%" reads standard
    // input, while the dash in "-V" does not match. A source token takes precedence over a lone
    // dash.
    m_stdin = !sourceToken && m_argv.mid(1).contains(QStringLiteral("-"));
    if (!sourceToken && !m_stdin)
        throw EMelomark(QStringLiteral("Missing token for sourcefilename"));
    if (m_argv.isEmpty() || m_argv.first().isEmpty() || m_argv.first().contains(kTargetFileToken, Qt::CaseInsensitive))
        throw EMelomark(QStringLiteral("Missing encoder program"));
}

QStringList TEncoderCommand::Arguments(const QString& sourceFile, const QString& targetFile) const
{
    // One pass over each argument: a filled-in name is never searched for
    // tokens again, whatever it holds.
    QStringList out;
    out.reserve(m_argv.size());
    for (const QString& a : m_argv) {
        QString filled;
        qsizetype i = 0;
        while (i < a.size()) {
            // Near the end mid returns fewer characters than the token has, so the comparison
            // simply fails. "--out=%%targetfilename%%" with "a b.mp3" becomes the single argument
            // "--out=a b.mp3".
            if (a.mid(i, kTargetFileToken.size()) == kTargetFileToken) {
                filled += targetFile;
                i += kTargetFileToken.size();
            } else if (!m_stdin && a.mid(i, kSourceFileToken.size()) == kSourceFileToken) {
                filled += sourceFile;
                i += kSourceFileToken.size();
            } else {
                filled += a.at(i++);
            }
        }
        out << filled;
    }
    return out;
}

QString TEncoderCommand::Display(const QStringList& argv)
{
    QStringList shown;
    for (const QString& a : argv) {
        if (a.isEmpty() || a.contains(QLatin1Char(' ')) || a.contains(QLatin1Char('"')) || a.contains(QLatin1Char('\t'))) {
            QString inner = a;
            // Inner quotes are doubled, so say "hi" is shown as "say ""hi""".
            inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            shown << QLatin1Char('"') + inner + QLatin1Char('"');
        } else {
            shown << a;
        }
    }
    return shown.join(QLatin1Char(' '));
}
