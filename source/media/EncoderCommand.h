#pragma once
// An encoder command template ("lame -V 2 "%%sourcefilename%%"
// "%%targetfilename%%"") split into its argument vector once. Each token is
// filled into the argument that holds it, so a file name stays one argument
// whatever it contains, and nothing runs through a shell. A template whose
// source is a lone "-" reads the audio from standard input.
#include <QString>
#include <QStringList>

extern const QString kSourceFileToken; // "%%sourcefilename%%"
extern const QString kTargetFileToken; // "%%targetfilename%%"

class TEncoderCommand {
public:
    TEncoderCommand() = default;
    // Raises EMelomark "Missing token for targetfilename" when the target
    // token is missing, "Missing token for sourcefilename" when neither the
    // source token nor a lone "-" is there (tokens compared ignoring case),
    // and "Missing encoder program" for an empty template.
    explicit TEncoderCommand(const QString& commandLine);

    const QString& CommandLine() const { return m_commandLine; }
    const QStringList& Template() const { return m_argv; }
    QString Program() const { return m_argv.value(0); }
    // The encoder reads WAV data from standard input.
    bool UsesStandardInput() const { return m_stdin; }
    // The arguments with every token (exactly as written) replaced.
    QStringList Arguments(const QString& sourceFile, const QString& targetFile) const;

    // The arguments as one line for messages and the log (arguments with
    // blanks or quotes in double quotes).
    static QString Display(const QStringList& argv);

private:
    QString m_commandLine;
    QStringList m_argv;
    bool m_stdin = false;
};
