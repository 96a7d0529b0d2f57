// Transcoding through command-line encoders: one file (mmkcli transcode) and
// the library's titles in place (mmkcli transcode-inplace).
#include "CliEngine.h"
#include "CliLibrary.h"
#include "CliMediaArgs.h"
#include "CliRegistry.h"
#include "core/Errors.h"
#include "core/MkThread.h"
#include "media/EncoderCommand.h"
#include "media/InPlaceTranscode.h"
#include "media/LameAccess.h"
#include "media/Transcoder.h"
#include "media/TranscoderThread.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <thread>

// Registers calls that show single results of the encoder helpers, and two commands that convert
// files. The first command hands one file to a transcoding thread, waits for it and reads the
// outcome before freeing it. The second lays its arguments over the stored dialog settings, copies
// them into an in-place run and prints the run's report and counts. Both parse their arguments
// before they create the library object, so a wrong call ends early.
MMK_CLI_CALL("TTranscoder.NormalizeExtension", "TEXT", [](const QStringList& a, CliOut& o) {
    o.result(TTranscoder::NormalizeExtension(a.value(0)));
});
MMK_CLI_CALL("TTranscoder.SetCommandLine", "TEMPLATE [WAV TARGET]", [](const QStringList& a, CliOut& o) {
    try {
        const TEncoderCommand c(CliArg(a, 0, "template"));
        o.out(QStringLiteral("stdin"), c.UsesStandardInput() ? QStringLiteral("True") : QStringLiteral("False"));
        // The arguments are listed only if both WAV and TARGET are given. With the template alone
        // the call still parses it and tells whether the encoder reads standard input.
        if (a.size() >= 3)
            for (const QString& arg : c.Arguments(a.at(1), a.at(2)))
                o.item(arg);
    } catch (const EMelomark& e) {
        throw CliError(e.message());
    }
});
MMK_CLI_CALL("TLameAccess.GetEncoderPath", "", [](const QStringList&, CliOut& o) { o.result(TLameAccess::GetEncoderPath()); });
MMK_CLI_CALL("TLameAccess.IsAvailable", "", [](const QStringList&, CliOut& o) { o.result(TLameAccess::IsAvailable()); });
MMK_CLI_CALL("EncoderPackageName", "PROGRAM", [](const QStringList& a, CliOut& o) { o.result(EncoderPackageName(a.value(0))); });

// One file on a transcoding thread, as the program converts files. Prints
// "done|MESSAGE" (the message may be empty); a failed conversion exits 1 with
// the transcoder's message.
MMK_CLI_COMMAND("transcode", "SRC DST [--cmd TEMPLATE] [--reencode] [--wav] [--delete-source] [--lookup NAME]",
                [](const QStringList& args, CliOut& o) {
    QStringList a = args;
    const QString command = TakeCliValue(a, "--cmd");
    const QString lookup = TakeCliValue(a, "--lookup");
    const bool reencode = TakeCliFlag(a, "--reencode");
    const bool wav = TakeCliFlag(a, "--wav");
    const bool deleteSource = TakeCliFlag(a, "--delete-source");
    // All options are out of the list by now, so exactly two paths must be left. A mistyped option
    // stays in the list, makes the count wrong and ends in the usage text.
    if (a.size() != 2)
        throw CliError(QStringLiteral("usage: mmkcli transcode SRC DST [--cmd TEMPLATE] [--reencode] [--wav] "
                                      "[--delete-source] [--lookup NAME]"),
                       2);
    if (!command.isEmpty()) {
        try {
            // Built only so that a template it can't accept throws here, before a library or a
            // thread exists. The thread gets the plain text, not this object.
            TEncoderCommand check(command);
        } catch (const EMelomark& e) {
            throw CliError(e.message());
        }
    }
    CliLibrary lib;
    const QString source = QFileInfo(a.at(0)).absoluteFilePath();
    const QString target = QFileInfo(a.at(1)).absoluteFilePath();
    // Held by a plain pointer because it is ended with Free(), not with delete.
    auto* t = new TTransCoderThread;
    t->SourceFile = source;
    t->TargetFile = target;
    // Without --lookup the absolute source path serves as the lookup name; a given name is passed
    // on as typed.
    t->LookupName = lookup.isEmpty() ? source : lookup;
    t->CommandLine = command;
    t->ReencodeSameFormat = reencode;
    t->WriteWav = wav;
    t->DeleteSource = deleteSource;
    t->AlwaysReport = true;
    // Everything is assigned before the start, because from here on the thread is at work with the
    // object.
    t->Start();
    t->WaitFor();
    // The outcome is read after the wait and copied before Free(), since t must not be touched
    // after that.
    const bool ok = t->LastSucceeded();
    const QString message = t->LastMessage();
    t->Free();
    if (!ok)
        throw CliError(message.isEmpty() ? QStringLiteral("transcoding failed") : message.simplified());
    o.row({QStringLiteral("done"), message});
});

// Library titles converted next to their files, as the transcoding dialog
// runs it. Options (NAME=VALUE) default to the dialog's stored settings:
// CommandLine, Extension, KeepOriginalFiles, LAMEQuality, EncoderSettings
// (0 the LAME page, 1 user-defined) and CancelAfter=N (cancel while the
// N-th file is in hand). Prints "report|LINE" per report line, then
// "converted|N", "attempted|N" and "result|MESSAGE".
MMK_CLI_COMMAND("transcode-inplace", "ID… [NAME=VALUE…]", [](const QStringList& args, CliOut& o) {
    // The overrides below change only this copy; nothing here writes them back to the stored
    // settings.
    TInPlaceTranscodeSettings s = TInPlaceTranscodeSettings::Load();
    QList<int> ids;
    // -1 means no cancelling; the idle hook is set only for values from 0 up.
    int cancelAfter = -1;
    for (const QString& a : args) {
        // The first "=" splits name and value, so the value may hold more of them:
        // "CommandLine=enc --q=2" gives the value "enc --q=2". An argument without "=" must be a
        // title ID. IDs and options may be mixed in any order.
        const qsizetype eq = a.indexOf(QLatin1Char('='));
        if (eq < 0) {
            bool ok = false;
            const int id = a.toInt(&ok);
            if (!ok)
                throw CliError(QStringLiteral("not a title id: %1").arg(a), 2);
            ids << id;
            continue;
        }
        const QString name = a.left(eq);
        const QString value = a.mid(eq + 1);
        if (name == QLatin1String("CommandLine"))
            s.CommandLine = value;
        else if (name == QLatin1String("Extension"))
            s.Extension = value;
        else if (name == QLatin1String("KeepOriginalFiles"))
            s.KeepOriginalFiles = CliEngine::ToBool(name, value);
        else if (name == QLatin1String("LAMEQuality"))
            s.LAMEQuality = CliEngine::ToInt(name, value);
        else if (name == QLatin1String("EncoderSettings"))
            s.EncoderSettings = qBound(0, CliEngine::ToInt(name, value), 1);
        else if (name == QLatin1String("CancelAfter"))
            cancelAfter = CliEngine::ToInt(name, value);
        else
            throw CliError(QStringLiteral("unknown option %1").arg(name), 2);
    }
    if (ids.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli transcode-inplace ID… [NAME=VALUE…]"), 2);
    CliLibrary lib;
    // Only the LAME page needs this check; a user-defined command line may run another program.
    if (s.EncoderSettings == 0 && !TLameAccess::CheckAvailable())
        throw CliError(MissingEncoderMessage(QStringLiteral("lame")));
    TInPlaceTranscode run;
    run.TrackIDs = ids;
    run.CommandLine = s.EffectiveCommandLine();
    // The LAME page always writes mp3, so an Extension option has an effect only with
    // EncoderSettings=1.
    run.SetExtension(s.EncoderSettings == 0 ? QStringLiteral("mp3") : s.Extension);
    run.KeepOriginalFiles = s.KeepOriginalFiles;
    // The stored average is in tenths of a second: 45 becomes 4.5 seconds.
    run.AssumedSecondsPerFile = s.AvgTranscodeTime / 10.0;
    // As a user's Cancel: pressed while the thread has the file in hand.
    if (cancelAfter >= 0)
        run.OnIdle = [&run, cancelAfter] {
            // Cancels once, and only while a title is in hand. The index test then waits for the
            // N-th file; with 0 it holds at once, so the first title in hand triggers the cancel.
            if (!run.Cancelled() && run.CurrentTrackID() >= 0 && run.NextIndex() >= cancelAfter)
                run.Cancel();
        };
    try {
        run.Run();
    } catch (const std::exception& e) {
        // The report lines gathered so far are printed before the error, so a run that breaks off
        // still shows what it did. The report isn't saved in this case.
        for (const QString& line : run.Report())
            o.row({QStringLiteral("report"), line});
        throw CliError(QString::fromUtf8(e.what()));
    }
    run.SaveReport();
    for (const QString& line : run.Report())
        o.row({QStringLiteral("report"), line});
    o.row({QStringLiteral("converted"), QString::number(run.Converted())});
    o.row({QStringLiteral("attempted"), QString::number(run.Attempted())});
    o.row({QStringLiteral("result"), run.ResultMessage()});
});
