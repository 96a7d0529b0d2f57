// The path dialogs in "mmkcli gui".
//
// Windows: TChangePlaylistPathForm FILE…   the playlist path dialog over the files
//          (the manager opens it with "action acChangePath")
// Dumps:   path-preview                    preview|OLD|NEW|EXISTS per row of either
//                                          path dialog, then result|TEXT when a run ended
#include "CliEngine.h"
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "player/ui/ChangePlaylistPathForm.h"

#include <QDir>
#include <QFileInfo>

MMK_GUI_WINDOW("TChangePlaylistPathForm", "FILE…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    CliNeedArgs(a, 1, "FILE…");
    run.NeedLibrary();
    InitLanguage();
    QStringList files;
    for (const QString& f : a)
        files << QFileInfo(f).absoluteFilePath();
    auto* f = CreateMmkForm<TChangePlaylistPathForm>();
    f->SetPlaylists(files);
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
});

MMK_GUI_DUMP("path-preview", "", [](const QStringList&, TGuiRun& run) {
    TChangeLibPathForm* f = OpenWindowOf<TChangeLibPathForm>(run, "no path dialog");
    for (const TChangeLibPathForm::TPreviewRow& r : f->PreviewRows())
        run.Out.row({QStringLiteral("preview"), r.Old, r.New, r.Exists ? QStringLiteral("1") : QStringLiteral("0")});
    if (!f->ResultText().isEmpty())
        run.Out.row({QStringLiteral("result"), f->ResultText()});
});
