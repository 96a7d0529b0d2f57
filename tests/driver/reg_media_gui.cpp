// The encoding and burning windows that "mmkcli gui" opens, with their steps
// and dump topics.
#include "GuiDriver.h"
#include "MainFormCli.h"
#include "core/ui/RootForm.h"
#include "media/CDBurn.h"
#include "media/ui/CDBurnAudioOptionsForm.h"
#include "media/ui/CDBurnEditor.h"
#include "media/ui/CDBurnOptionsForm.h"
#include "media/ui/CDBurnPanel.h"
#include "media/ui/CDCommentForm.h"
#include "media/ui/CDCommentSettingsForm.h"
#include "media/ui/ExportDirForm.h"
#include "media/ui/IMAPImissingForm.h"
#include "media/ui/LameAccessForm.h"
#include "media/ui/TranscodeForm.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "mainwindow/ui/MainForm.h"
#include "media/ui/DefaultEncoder.h"

#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QItemSelectionModel>
#include <QTreeView>

namespace {

// Registers factories for the encoding and burning windows, steps that act on them, and a dump of
// the burn list. The factories create a window and hand it back to the driver; the steps and the
// dump then look up the live widgets again on each call. For burning, that lookup prefers an open
// burn panel and falls back to the CD page of the main window, so the same steps work on both.
TCDBurnPanel* FindPanel(TGuiRun& run)
{
    // Walks up from the current window, so the panel is also found when that window is one of its
    // children. With no window the loop doesn't run and the search by object name decides.
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* p = qobject_cast<TCDBurnPanel*>(w))
            return p;
    return run.Find<TCDBurnPanel>(QStringLiteral("CDBurnPanel"));
}

// The compilation of the burn panel, else of the main window's CD page.
TCDBurnEditor* Editor(TGuiRun& run)
{
    if (TCDBurnPanel* p = FindPanel(run))
        return p->Editor;
    if (TCDBurnEditor* e = CDBurnPageEditor(*GuiMainForm(run)))
        return e;
    throw CliError(QStringLiteral("no burn panel is open"));
}

QStringList AbsolutePaths(const QStringList& files)
{
    QStringList out;
    for (const QString& f : files)
        out << QFileInfo(f).absoluteFilePath();
    return out;
}

// Turns the word into the insert constant. Only the exact lower-case words pass; anything else
// throws, so a mistyped mode can't end up as a default position.
int Mode(const QString& text)
{
    if (text == QLatin1String("above"))
        return BurnInsertAbove;
    if (text == QLatin1String("on"))
        return BurnInsertOn;
    if (text == QLatin1String("below"))
        return BurnInsertBelow;
    throw CliError(QStringLiteral("mode must be above, on or below: %1").arg(text));
}

} // namespace

MMK_GUI_WINDOW("TTranscodeForm", "ID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    // The IDs are added after the form has been created, so its constructor sees no tracks.
    auto* form = CreateMmkForm<TTranscodeForm>();
    for (const QString& id : a)
        form->TrackIDs << id.toInt();
    return form;
});
MMK_GUI_WINDOW("TExportDirForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    return CreateMmkForm<TExportDirForm>();
});
MMK_GUI_WINDOW("TCDBurnOptionsForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    return CreateMmkForm<TCDBurnOptionsForm>();
});
// Unlike the windows above, this one is created without asking for a library.
MMK_GUI_WINDOW("TCDBurnAudioOptionsForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return CreateMmkForm<TCDBurnAudioOptionsForm>();
});
MMK_GUI_WINDOW("TIMAPImissingForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return CreateMmkForm<TIMAPImissingForm>();
});
MMK_GUI_WINDOW("TCDCommentForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    return CreateMmkForm<TCDCommentForm>();
});
MMK_GUI_WINDOW("TCDCommentSettingsForm", "[FORMAT COUNTER]", [](const QStringList& a, TGuiRun&) -> QWidget* {
    auto* form = CreateMmkForm<TCDCommentSettingsForm>();
    // Both arguments are optional and go by position: with none the form gets "CD %d" and 1, with
    // one only the counter falls back to its default.
    form->SetFmt(a.value(0, QStringLiteral("CD %d")));
    form->SetNr(a.value(1, QStringLiteral("1")).toInt());
    return form;
});
MMK_GUI_WINDOW("TLameAccessForm", "", [](const QStringList&, TGuiRun&) -> QWidget* {
    return CreateMmkForm<TLameAccessForm>();
});
// The burn panel; "sim:DIR" burns to the simulated recorder over DIR.
MMK_GUI_WINDOW("TCDBurnPanel", "[sim:DIR] [FILE…]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    QStringList files = a;
    std::unique_ptr<TCDBurn> burn;
    // Only the first argument can name the simulated recorder; a later "sim:" text is treated as a
    // file name. It is removed from the list so that only files remain.
    if (!files.isEmpty() && files.first().startsWith(QLatin1String("sim:"))) {
        burn = std::make_unique<TCDBurn>(QList<TDiscRecorderPtr>{OpenDiscRecorder(files.first())});
        files.removeFirst();
    }
    // The burn object passes to the panel. Without "sim:" the pointer is null, and the panel is
    // built with no burn object given.
    auto* panel = new TCDBurnPanel(std::move(burn));
    if (!files.isEmpty())
        panel->Editor->AddFiles(AbsolutePaths(files), -1, BurnInsertBelow);
    return panel;
});

MMK_GUI_STEP("burn-add", "[REF above|on|below] FILE…", [](const QStringList& a, TGuiRun& run) {
    TCDBurnEditor* e = Editor(run);
    // The form with a reference needs at least three arguments and a mode word in second place: "2
    // above x.mp3" puts x.mp3 above entry 2, while "a.mp3 b.mp3" is two files. Without a
    // reference, -1 stands in for the entry.
    if (a.size() >= 3 && (a[1] == QLatin1String("above") || a[1] == QLatin1String("on") || a[1] == QLatin1String("below")))
        e->AddFiles(AbsolutePaths(a.mid(2)), a[0].toInt(), Mode(a[1]));
    else
        e->AddFiles(AbsolutePaths(a), -1, BurnInsertBelow);
});
// As a drop of the selected entries on entry REF.
MMK_GUI_STEP("burn-drop", "REF above|on|below", [](const QStringList& a, TGuiRun& run) {
    TCDBurnEditor* e = Editor(run);
    TCDBurnListModel* m = e->Model;
    QModelIndexList rows = e->Tree->selectionModel()->selectedRows();
    // The model's mimeData() hands ownership to the caller, so the pointer frees it after the
    // drop.
    std::unique_ptr<QMimeData> data(m->mimeData(rows));
    const int ref = CliArg(a, 0, "ref").toInt();
    const int mode = Mode(CliArg(a, 1, "mode"));
    // Follows Qt's drop convention. A drop on an entry passes that entry as parent and row -1; a
    // drop between entries passes an invalid parent and the row to insert before, so "1 above"
    // gives row 1 and "1 below" row 2.
    if (mode == BurnInsertOn)
        m->dropMimeData(data.get(), Qt::MoveAction, -1, 0, m->index(ref, 0));
    else
        m->dropMimeData(data.get(), Qt::MoveAction, mode == BurnInsertAbove ? ref : ref + 1, 0, QModelIndex());
});
MMK_GUI_STEP("burn-move", "up|down", [](const QStringList& a, TGuiRun& run) {
    // Only "up" is compared; any other word moves the selection down.
    Editor(run)->MoveSelected(CliArg(a, 0, "direction") == QLatin1String("up"));
});
MMK_GUI_STEP("burn-delete", "", [](const QStringList&, TGuiRun& run) { Editor(run)->DeleteSelected(); });
// Chooses preset N (1 MP3, 2 FLAC, 3 OGG, 4 OPUS) of the window's encoder presets.
MMK_GUI_STEP("preset", "N", [](const QStringList& a, TGuiRun& run) {
    QWidget* w = run.Window();
    // Takes the first encoder presets object found at any depth below the window, and treats a
    // missing window like one without presets.
    auto* presets = w ? w->findChild<TDefaultEncoder*>() : nullptr;
    if (!presets)
        throw CliError(QStringLiteral("the window has no encoder presets"));
    presets->PresetClick(CliArg(a, 0, "preset").toInt());
});

MMK_GUI_DUMP("burnlist", "", [](const QStringList&, TGuiRun& run) {
    TCDBurnEditor* e = Editor(run);
    TCDBurnListModel* m = e->Model;
    QItemSelectionModel* sel = e->Tree->selectionModel();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList fields;
        for (int c = 0; c < m->columnCount(); ++c)
            fields << m->data(m->index(r, c), Qt::DisplayRole).toString();
        // Only whether the model supplies a foreground colour is tested, not which one it is.
        const QVariant color = m->data(m->index(r, 0), Qt::ForegroundRole);
        fields << (color.isValid() ? QStringLiteral("fuchsia") : QStringLiteral("normal"));
        // Selected and focused are separate states, as the current row need not be selected. When
        // a state is absent its field stays empty, so the fields keep their places in the row.
        fields << (sel->isRowSelected(r, QModelIndex()) ? QStringLiteral("selected") : QString());
        fields << (e->Tree->currentIndex().row() == r ? QStringLiteral("focused") : QString());
        run.Out.row(QStringList{QStringLiteral("entry")} + fields);
    }
    // The totals come from the place Editor() took the list from: the panel's label if there is a
    // panel, else the gauge of the main window's CD page.
    if (TCDBurnPanel* p = FindPanel(run))
        run.Out.row({QStringLiteral("totals"), p->lTotals->text()});
    else
        run.Out.row(CDBurnPageGauge(*GuiMainForm(run)));
});
