// The iTunes import of the import wizard in the driver:
//
//   mmkcli wizard itunes --xml FILE|--com [--answer N…] [CONTROL=VALUE…]
//
// runs the import from the iTunes library XML file (or from iTunes itself,
// which is not running here) with the iTunes page's boxes (cRating, cArtist,
// cAlbum, cTitle, cGenre, cNumber, cComposer, cCompare; 0/1; cbLibraryA as a
// library id) and prints "counters|new=N|exist=N|processed=N", "loaded|0/1",
// "log|FILE|EXISTS" for the compare log and "report|BASE".
#include "CliEngine.h"
#include "CliRegistry.h"
#include "import/ImportWizardRun.h"
#include "import/Merge.h"
#include "sync/ITunesAccess.h"
#include "sync/ITunesImportRun.h"

#include <QFileInfo>

using namespace CliEngine;

void RunITunesWizardCli(const QStringList& args, CliOut& o);

void RunITunesWizardCli(const QStringList& args, CliOut& o)
{
    QStringList a = args;
    QuestionScope questions(o, TakeAnswers(a), false);
    bool com = false;
    QString xml;
    TITunesImportOptions opt = TITunesImportOptions::Load();
    for (int i = 0; i < a.size(); ++i) {
        const QString& x = a[i];
        if (x == QLatin1String("--com")) {
            com = true;
            continue;
        }
        if (x == QLatin1String("--xml")) {
            xml = CliArg(a, ++i, "xml file");
            continue;
        }
        const int eq = int(x.indexOf(QLatin1Char('=')));
        if (eq <= 0)
            throw CliError(QStringLiteral("unknown argument %1").arg(x));
        const QString name = x.left(eq), v = x.mid(eq + 1);
        bool* box = name == QLatin1String("cRating")     ? &opt.Rating
                    : name == QLatin1String("cArtist")   ? &opt.Artist
                    : name == QLatin1String("cAlbum")    ? &opt.Album
                    : name == QLatin1String("cTitle")    ? &opt.Title
                    : name == QLatin1String("cGenre")    ? &opt.Genre
                    : name == QLatin1String("cNumber")   ? &opt.Number
                    : name == QLatin1String("cComposer") ? &opt.Composer
                    : name == QLatin1String("cCompare")  ? &opt.Compare
                                                         : nullptr;
        if (box)
            *box = ToBool(name, v);
        else if (name == QLatin1String("cbLibraryA"))
            opt.Library = ToInt(name, v);
        else if (name == QLatin1String("cDeleteFiles"))
            throw CliError(QStringLiteral("cDeleteFiles is disabled"));
        else
            throw CliError(QStringLiteral("unknown control %1").arg(name));
    }
    if (!com && xml.isEmpty())
        throw CliError(QStringLiteral("usage: mmkcli wizard itunes --xml FILE|--com [CONTROL=VALUE…]"));
    Library lib;
    opt.DeleteFiles = false;
    opt.Store();
    TMerge m;
    TiTunesAccess access;
    ConfigureITunesAccess(access, opt);
    TImportRunTally tally;
    tally.ITunesSource = true;
    bool loaded = true;
    TImportRunParams p;
    p.SourceDir = com ? QStringLiteral("iTunes") : xml;
    p.Library = opt.Library;
    p.SourceRun = [&](TMerge& engine) { loaded = RunITunesImport(engine, access, com, xml, p.UserTags, p.Library, tally); };
    const TImportRunResult r = RunImportWizardJob(m, tally, p, [&access](QObject*) { access.Cancel(); });
    o.row({QStringLiteral("counters"), QStringLiteral("new=%1").arg(tally.NewFiles), QStringLiteral("exist=%1").arg(tally.ExistingFiles),
           QStringLiteral("processed=%1").arg(tally.ProcessedFiles)});
    o.row({QStringLiteral("loaded"), loaded ? "1" : "0"});
    if (opt.Compare)
        o.row({QStringLiteral("log"), TiTunesAccess::ITunesLogFileName(),
               QFileInfo::exists(TiTunesAccess::ITunesLogFileName()) ? "1" : "0"});
    o.row({QStringLiteral("report"), r.ReportBase});
    o.exitCode = loaded && access.RunCompleted ? 0 : 2;
}
