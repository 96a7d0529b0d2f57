// The commit run: "mmkcli commit [NAME=VALUE…]" (options from the settings
// as the commit wizard sets them, then the given ones, then the rules of the
// commit's set-up) and the run's operations as "mmkcli call TMerge.OP".
#include "CliEngine.h"
#include "import/ImportRuns.h"
#include "import/Merge.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>

namespace {

using namespace CliEngine;

// Sets one option by its name, for both the commit command and the --set arguments of the
// operations below, so a new option needs only an entry in this table.
void SetCommitOption(TMerge& m, const QString& name, const QString& v)
{
    // Built once, on the first call, and shared by later ones. The last three entries are written
    // out because they need more than a plain assignment: a cast to unsigned, a setter method, and
    // two fields set together.
    static const OptionTable kSetters = {
        MMK_OPT_S(CommitTargetFolder), MMK_OPT_B(MoveFiles), MMK_OPT_B(RenameFiles), MMK_OPT_B(DeleteSourceFiles),
        MMK_OPT_B(DeleteDuplicates), MMK_OPT_B(IgnoreReadOnlyFlag), MMK_OPT_B(CalcMD5), MMK_OPT_B(RemoveComments), MMK_OPT_B(RemoveUrls),
        MMK_OPT_B(RemovePics), MMK_OPT_I(IntegratePics), MMK_OPT_I(MaxIntegratedPics), MMK_OPT_B(IntegratePicsForCommittedFiles),
        MMK_OPT_B(DeleteSuccessfullyIntegratedPics), MMK_OPT_B(ForceJpeg), MMK_OPT_B(ValidPictureTypesOnly), MMK_OPT_B(SaveTags),
        MMK_OPT_B(StatusBackup), MMK_OPT_B(OnlyProcessReviewedAlbums), MMK_OPT_B(ConvertAlbumToDiscNumber), MMK_OPT_B(DNDMode),
        MMK_OPT_S(FileMask), MMK_OPT_S(FileMaskWithAlbum), MMK_OPT_S(MaskArtist), MMK_OPT_S(MaskAlbum), MMK_OPT_S(MaskAlbumSampler),
        MMK_OPT_S(UnknownArtistText), MMK_OPT_S(UnknownAlbumText), MMK_OPT_B(CreateDupsOnMD5Diff), MMK_OPT_I(UseSubfolderForMultiDiscAlbum),
        {QStringLiteral("PictureTypeSet"), [](TMerge& e, const QString& x) { e.PictureTypeSet = quint32(ToInt(QStringLiteral("PictureTypeSet"), x)); }},
        {QStringLiteral("MD5Check"), [](TMerge& e, const QString& x) { e.SetMD5Check(ToBool(QStringLiteral("MD5Check"), x)); }},
        {QStringLiteral("CommitSelection"), [](TMerge& e, const QString& x) {
             // The two fields are kept in step: a text limits the run to that selection, and an
             // empty value such as "CommitSelection=" lifts the limit again.
             e.CommitSelection = x;
             e.CommitSelectionOnly = !x.isEmpty();
         }},
    };
    SetFromTable(kSetters, m, name, v, "unknown commit option %1");
}

// Keeps a log field on one line of output, so that a message with line breaks cannot split its
// row. Each character is replaced singly, so "\r\n" becomes two spaces.
QString LogField(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Operations on an engine configured as for a commit.
const Kind kCommitEngine{false, false, [](TMerge& m) { ConfigureCommitRun(m); }, SetCommitOption};

// The usage must be a string literal, since it is joined to the --set text at compile time. The
// body goes through __VA_ARGS__ because a comma outside parentheses would otherwise split it into
// several macro arguments.
#define MMK_COMMIT_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kCommitEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)

} // namespace

// Every argument is checked before the library is opened. The test is <= 0 because -1 means no "="
// at all and 0 means an empty name, as in "=1".
MMK_CLI_COMMAND("commit", "[NAME=VALUE…]", [](const QStringList& args, CliOut& o) {
    for (const QString& nv : args)
        if (nv.indexOf(QLatin1Char('=')) <= 0)
            throw CliError(QStringLiteral("usage: mmkcli commit [NAME=VALUE…]"));
    // Declared before the engine, so it is destroyed after it and outlives the whole run.
    Library lib;
    TMerge m;
    m.OnTitleCommitted = [&o](const QString& target) {
        o.row({QStringLiteral("file"), target});
        // A caller that stops the run must see each line as it happens.
        o.stream().flush();
        // Empties the C library's own buffer too, which flushing the stream need not do.
        std::fflush(stdout);
    };
    // The options given override the settings inside the commit's set-up,
    // so that its rules hold for them too.
    const TCommitOutcome outcome = RunCommit(m, [&args](TMerge& e) {
        // Options are applied in the order given, so the last one wins when a name is repeated.
        // Only the first "=" separates: "FileMask=a=b" has eq 8 and sets FileMask to "a=b".
        for (const QString& nv : args) {
            const int eq = int(nv.indexOf(QLatin1Char('=')));
            SetCommitOption(e, nv.left(eq), nv.mid(eq + 1));
        }
    });
    // Log and summary are printed before the outcome is examined, so a failed run still shows how
    // far it came.
    for (const TCommitLogRow& r : ReadCommitLog())
        o.row({QStringLiteral("log"), QString::number(r.Type), LogField(r.FileName), LogField(r.FileName2), LogField(r.Message)});
    o.row({QStringLiteral("summary"), QStringLiteral("committed=%1").arg(m.CommittedTitleCount),
           QStringLiteral("failed=%1").arg(m.FailedTitleCount)});
    // Exit code 1 means the run as a whole failed; 2 means it finished but some titles did not
    // commit, and 0 that none failed.
    if (outcome.Failed)
        throw CliError(QStringLiteral("commit failed: ") + outcome.Error, 1);
    o.exitCode = m.FailedTitleCount > 0 ? 2 : 0;
});

MMK_COMMIT_OP("CommitPreview", "", {
    m.CommitPreview();
    o.out(QStringLiteral("committed"), QString::number(m.CommittedTitleCount));
    o.out(QStringLiteral("failed"), QString::number(m.FailedTitleCount));
});
MMK_COMMIT_OP("CommitMetadata", "", { m.CommitMetadata(); });
MMK_COMMIT_OP("IntegratePicsforCommittedFiles", "", { m.IntegratePicsforCommittedFiles(); });
// The function is static, but it still goes through the commit engine and so accepts --set like
// its neighbours.
MMK_COMMIT_OP("ResizePicture", "FILE MAXWIDTH MAXHEIGHT TARGET FORCEJPEG", {
    o.result(TMerge::ResizePicture(CliArg(a, 0, "FILE"), int(CliIntArg(a, 1, "MAXWIDTH")), int(CliIntArg(a, 2, "MAXHEIGHT")),
                                   CliArg(a, 3, "TARGET"), CliBoolArg(a, 4, "FORCEJPEG")));
});
// The engine fills the list passed in, and each file becomes one item; an empty list prints
// nothing.
MMK_COMMIT_OP("ExtractDeletedTwinPictures", "TRACKID", {
    QStringList files;
    m.ExtractDeletedTwinPictures(int(CliIntArg(a, 0, "TRACKID")), files);
    for (const QString& f : files)
        o.item(f);
});
MMK_COMMIT_OP("VerifyMoveRemovedSource", "SOURCE TARGET", {
    o.result(m.VerifyMoveRemovedSource(CliArg(a, 0, "SOURCE"), CliArg(a, 1, "TARGET")));
});
// LIBRARYPATH is a yes-or-no value, not a path.
MMK_COMMIT_OP("ImportMetaData", "SOURCE ARTISTID ALBUMID MASK LIBRARYPATH", {
    o.result(m.ImportMetaData(CliArg(a, 0, "SOURCE"), int(CliIntArg(a, 1, "ARTISTID")), int(CliIntArg(a, 2, "ALBUMID")),
                              CliArg(a, 3, "MASK"), CliBoolArg(a, 4, "LIBRARYPATH")));
});
// ROWID keeps the width CliIntArg returns, while DATATYPE and ALBUMID are cast to int.
MMK_COMMIT_OP("GetSCNTargetFileName", "ROWID DATATYPE ALBUMID FILE DEFAULTTARGET ARTIST ALBUM", {
    o.result(m.GetSCNTargetFileName(CliIntArg(a, 0, "ROWID"), int(CliIntArg(a, 1, "DATATYPE")), int(CliIntArg(a, 2, "ALBUMID")),
                                    CliArg(a, 3, "FILE"), CliArg(a, 4, "DEFAULTTARGET"), CliArg(a, 5, "ARTIST"), CliArg(a, 6, "ALBUM")));
});
// LastFileError is read after the deletion, so it reflects the state that call left in the engine.
MMK_COMMIT_OP("DeleteTrackFile", "PATH", {
    o.result(m.DeleteTrackFile(CliArg(a, 0, "PATH")));
    o.out(QStringLiteral("LastFileError"), QString::number(m.LastFileError));
});
// A plain call without an engine or a library, so it takes no --set options.
MMK_CLI_CALL("TMerge.FormatOSError", "CODE", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::FormatOSError(int(CliIntArg(a, 0, "CODE"))));
});
MMK_COMMIT_OP("DeleteMetadataFileNow", "FILE", { TMerge::DeleteMetadataFileNow(CliArg(a, 0, "FILE")); });
MMK_COMMIT_OP("intDeleteMetadataIDImmediate", "DATAID", { m.intDeleteMetadataIDImmediate(CliArg(a, 0, "DATAID")); });
MMK_COMMIT_OP("DeleteIntegratedMetaItem", "DATAID", { o.result(m.DeleteIntegratedMetaItem(CliArg(a, 0, "DATAID"))); });
MMK_COMMIT_OP("RemoveEmptyFolderItem", "FOLDER", { o.result(m.RemoveEmptyFolderItem(CliArg(a, 0, "FOLDER"))); });
MMK_COMMIT_OP("SettleCommitJournal", "", { m.SettleCommitJournal(); });
// Needs no TMerge object, but a Library is opened first and held until the name is printed.
MMK_CLI_CALL("TMerge.CommitJournalFileName", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(TMerge::CommitJournalFileName());
});
MMK_CLI_CALL("PictureTypeSetFromText", "TEXT", [](const QStringList& a, CliOut& o) {
    // Widened to a signed 64-bit number, which holds every value of the 32-bit unsigned
    // PictureTypeSet option without turning negative.
    o.result(static_cast<long long>(PictureTypeSetFromText(CliArg(a, 0, "TEXT"))));
});
