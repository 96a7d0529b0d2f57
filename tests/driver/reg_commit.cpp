// The commit run: "mmkcli commit [NAME=VALUE…]" (options from the settings
// as the commit wizard sets them, then the given ones) and the run's
// operations as "mmkcli call TMerge.OP".
#include "CliEngine.h"
#include "core/Registry.h"
#include "database/Connection.h"
#include "database/DBRegistry.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "import/Merge.h"

#include <QFileInfo>
#include <QMap>

#include <cstdio>

namespace {

using namespace CliEngine;

void SetCommitOption(TMerge& m, const QString& name, const QString& v)
{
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
             e.CommitSelection = x;
             e.CommitSelectionOnly = !x.isEmpty();
         }},
    };
    SetFromTable(kSetters, m, name, v, "unknown commit option %1");
}

// The options the commit wizard gives the engine, from the stored settings.
void ConfigureCommit(TMerge& m)
{
    TSettings* s = GlobalSettings();
    if (!s)
        return;
    m.SetCommitTargetFolder(s->TargetDir);
    m.IgnoreReadOnlyFlag = s->IgnoreReadOnlyFlag;
    m.CaseConvertMode = s->CaseConvertMode;
    m.CalcMD5 = s->CalcMD5;
    m.SetMD5Check(s->CalcMD5Audio);
    m.SaveTags = s->SaveTags;
    m.StatusBackup = s->StatusBackup;
    m.OnlyProcessReviewedAlbums = s->OnlyProcessReviewedAlbums;
    if (!s->UnknownAlbum.isEmpty())
        m.SetUnknownAlbumText(s->UnknownAlbum);
    if (!s->UnknownArtist.isEmpty())
        m.SetUnknownArtistText(s->UnknownArtist);
    m.SetFileMask(s->MaskStandard);
    m.SetFileMaskWithAlbum(s->MaskSampler);
    m.MaskArtist = s->MaskArtist;
    m.MaskAlbum = s->MaskAlbum;
    m.DeleteSourceFiles = s->DeleteSourceFiles;
    const QString section = QStringLiteral("Settings");
    m.SetRemoveComments(TDBRegistry::ReadBool(section, QStringLiteral("DeleteComments"), false));
    m.SetRemoveUrls(TDBRegistry::ReadBool(section, QStringLiteral("DeleteUrls"), false));
    const bool integrate = TDBRegistry::ReadBool(section, QStringLiteral("IntegratePictures"), false);
    const int option = TDBRegistry::ReadInteger(section, QStringLiteral("IntegratePicturesOption"), 1);
    m.SetRemovePics(TDBRegistry::ReadBool(section, QStringLiteral("DeletePictures"), false)
                    || (integrate && option != 0 && TDBRegistry::ReadBool(section, QStringLiteral("DeleteMaxPictures"), false)));
    m.ForceJpeg = TDBRegistry::ReadBool(section, QStringLiteral("ForceJpeg"), false);
    m.ValidPictureTypesOnly = TDBRegistry::ReadBool(section, QStringLiteral("UseValidPictureTypes"), false);
    quint32 types = 0;
    for (const QString& t : TDBRegistry::ReadString(section, QStringLiteral("ValidPictureTyoes"), QString()).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        if (ok && n >= 0 && n < 32)
            types |= 1u << n;
    }
    m.PictureTypeSet = types ? types : (1u << 21) - 1;
    m.SetDeleteDuplicates(s->DeleteDuplicatesOnCommit);
    m.SetMoveFiles(s->MoveFilesOnCommit);
    m.SetRenameFiles(s->RenameFilesOnCommit);
    if (!m.MoveFiles && m.RenameFiles)
        m.DeleteSourceFiles = true;
    if (integrate) {
        m.IntegratePicsForCommittedFiles = TDBRegistry::ReadBool(section, QStringLiteral("IntegratePicturesForCommittedFilesAll"), false);
        m.DeleteSuccessfullyIntegratedPics = TDBRegistry::ReadBool(section, QStringLiteral("DeleteIntegratedPictures"), false);
        if (option == 0) {
            m.SetIntegratePics(3);
        } else if (option == 2) {
            m.SetIntegratePics(2);
            m.SetMaxIntegratedPics(TDBRegistry::ReadInteger(section, QStringLiteral("IntegratePictureCount"), 2));
        } else {
            m.SetIntegratePics(1);
        }
    } else {
        m.SetIntegratePics(0);
        m.IntegratePicsForCommittedFiles = false;
    }
}

QString LogField(QString s)
{
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Operations on an engine configured as for a commit.
const Kind kCommitEngine{false, false, ConfigureCommit, SetCommitOption};

#define MMK_COMMIT_OP(name, usage, ...) MMK_CLI_ENGINE_OP(kCommitEngine, name, "[--set NAME=VALUE…] " usage, __VA_ARGS__)

} // namespace

MMK_CLI_COMMAND("commit", "[NAME=VALUE…]", [](const QStringList& args, CliOut& o) {
    Library lib;
    TMerge m;
    ConfigureCommit(m);
    for (const QString& nv : args) {
        const int eq = int(nv.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("usage: mmkcli commit [NAME=VALUE…]"));
        SetCommitOption(m, nv.left(eq), nv.mid(eq + 1));
    }
    m.OnTitleCommitted = [&o](const QString& target) {
        o.row({QStringLiteral("file"), target});
        // A caller that stops the run must see each line as it happens.
        o.stream().flush();
        std::fflush(stdout);
    };
    bool failedRun = false;
    QString runError;
    try {
        m.CommitPreview();
    } catch (const std::exception& e) {
        failedRun = true;
        runError = QString::fromUtf8(e.what()).simplified();
    }
    auto q = CreateQuery(1);
    q->SQL = QStringLiteral("select logtype, filename, filename2, logmessage from logfile where logtype >= 100 order by rowid");
    q->Open();
    for (; !q->Eof(); q->Next())
        o.row({QStringLiteral("log"), q->Fields(0)->AsString(), LogField(q->Fields(1)->AsString()),
               LogField(q->Fields(2)->AsString()), LogField(q->Fields(3)->AsString())});
    o.row({QStringLiteral("summary"), QStringLiteral("committed=%1").arg(m.CommittedTitleCount),
           QStringLiteral("failed=%1").arg(m.FailedTitleCount)});
    if (failedRun)
        throw CliError(QStringLiteral("commit failed: ") + runError, 1);
    o.exitCode = m.FailedTitleCount > 0 ? 2 : 0;
});

MMK_COMMIT_OP("CommitPreview", "", {
    m.CommitPreview();
    o.out(QStringLiteral("committed"), QString::number(m.CommittedTitleCount));
    o.out(QStringLiteral("failed"), QString::number(m.FailedTitleCount));
});
MMK_COMMIT_OP("CommitMetadata", "", { m.CommitMetadata(); });
MMK_COMMIT_OP("IntegratePicsforCommittedFiles", "", { m.IntegratePicsforCommittedFiles(); });
MMK_COMMIT_OP("ResizePicture", "FILE MAXWIDTH MAXHEIGHT TARGET FORCEJPEG", {
    o.result(TMerge::ResizePicture(CliArg(a, 0, "FILE"), int(CliIntArg(a, 1, "MAXWIDTH")), int(CliIntArg(a, 2, "MAXHEIGHT")),
                                   CliArg(a, 3, "TARGET"), CliBoolArg(a, 4, "FORCEJPEG")));
});
MMK_COMMIT_OP("ExtractDeletedTwinPictures", "TRACKID", {
    QStringList files;
    m.ExtractDeletedTwinPictures(int(CliIntArg(a, 0, "TRACKID")), files);
    for (const QString& f : files)
        o.item(f);
});
MMK_COMMIT_OP("VerifyMoveRemovedSource", "SOURCE TARGET", {
    o.result(m.VerifyMoveRemovedSource(CliArg(a, 0, "SOURCE"), CliArg(a, 1, "TARGET")));
});
MMK_COMMIT_OP("ImportMetaData", "SOURCE ARTISTID ALBUMID MASK LIBRARYPATH", {
    o.result(m.ImportMetaData(CliArg(a, 0, "SOURCE"), int(CliIntArg(a, 1, "ARTISTID")), int(CliIntArg(a, 2, "ALBUMID")),
                              CliArg(a, 3, "MASK"), CliBoolArg(a, 4, "LIBRARYPATH")));
});
MMK_COMMIT_OP("GetSCNTargetFileName", "ROWID DATATYPE ALBUMID FILE DEFAULTTARGET ARTIST ALBUM", {
    o.result(m.GetSCNTargetFileName(CliIntArg(a, 0, "ROWID"), int(CliIntArg(a, 1, "DATATYPE")), int(CliIntArg(a, 2, "ALBUMID")),
                                    CliArg(a, 3, "FILE"), CliArg(a, 4, "DEFAULTTARGET"), CliArg(a, 5, "ARTIST"), CliArg(a, 6, "ALBUM")));
});
MMK_COMMIT_OP("DeleteTrackFile", "PATH", {
    o.result(m.DeleteTrackFile(CliArg(a, 0, "PATH")));
    o.out(QStringLiteral("LastFileError"), QString::number(m.LastFileError));
});
MMK_CLI_CALL("TMerge.FormatOSError", "CODE", [](const QStringList& a, CliOut& o) {
    o.result(TMerge::FormatOSError(int(CliIntArg(a, 0, "CODE"))));
});
MMK_COMMIT_OP("DeleteMetadataFileNow", "FILE", { TMerge::DeleteMetadataFileNow(CliArg(a, 0, "FILE")); });
MMK_COMMIT_OP("intDeleteMetadataIDImmediate", "DATAID", { m.intDeleteMetadataIDImmediate(CliArg(a, 0, "DATAID")); });
MMK_COMMIT_OP("DeleteIntegratedMetaItem", "DATAID", { o.result(m.DeleteIntegratedMetaItem(CliArg(a, 0, "DATAID"))); });
MMK_COMMIT_OP("RemoveEmptyFolderItem", "FOLDER", { o.result(m.RemoveEmptyFolderItem(CliArg(a, 0, "FOLDER"))); });
MMK_COMMIT_OP("SettleCommitJournal", "", { m.SettleCommitJournal(); });
MMK_CLI_CALL("TMerge.CommitJournalFileName", "", [](const QStringList&, CliOut& o) {
    Library lib;
    o.result(TMerge::CommitJournalFileName());
});
