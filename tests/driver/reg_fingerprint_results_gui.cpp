// The fingerprint result window and its dialogs in "mmkcli gui":
//   open TFingerprintResultForm [--all]   the pending results of the last
//                                         search (--all: every pending one)
//   open TFingerprintFilterForm [STATES]  preset with SetFilter
//   open TFingerPrintResultOptionsForm [--simple]
//   open TEditAlbumForm
// Steps:
//   fp-research ARTIST NR TITLE ALBUM    the research window's result for the focused row
//   fp-edit COLUMN TEXT                  an in-place edit of the file list (columns 2..7)
//   fp-take INDEX                        the candidate at that index for the focused file
//   fp-cell ROW COLUMN                   the file list's focused cell (the only selected row)
//   fp-newfolder normal|compilation NAME the options dialog's "Neu..."
//   fp-album INDEX                       the aggregated view's album drop-down of the
//                                        focused candidate row: item INDEX, Enter
//   fp-fakeplayer                        a stand-in main player that prints
//                                        player|save, player|restore, player|stop,
//                                        player|play|FILE, player|redirect|0/1
//   fp-songend                           the stand-in player's end of song
// Dumps:
//   fpresult   fpresult|ROWS|VISIBLE|PANEL0|PANEL1|PANEL3|EXPERT|AGGREGATE, then per row
//              row|TRACKID|STATE|CHECKED|HIDDEN|BACKGROUND|NEWCOLOUR|ITALIC|TITLE|ARTIST|ALBUM|NR|GENRE|YEAR
//   fpdetails  details|FILE, then field|INDEX|ORIGINAL|NEW|SAME (artist, album, title, nr, genre, year)
//   fpfocus    focus|ROW|COLUMN|EDITING|EDITORTEXT|TOOLTIP|BACKGROUND|HINT (the expert hint's text or -)
//   fpcands    cand|ARTIST|TITLE|ALBUM|TYPE|NR|SELECTED
//   fpcolumns  col|LIST|INDEX|WIDTH|HIDDEN
//   fpfilter   fpfilter|FILTER|ALL(0/1/2)|OK enabled
//   fpoptions  fpoptions|NAME=0/1… of the options dialog; folder|NORMAL|COMPILATION and combo|ITEM per compilation folder
#include "AnalysisCli.h"
#include "CliEngine.h"
#include "GuiDriver.h"

#include "analysis/ui/EditAlbumForm.h"
#include "analysis/ui/FingerPrintResultOptionsForm.h"
#include "analysis/ui/FingerprintFilterForm.h"
#include "analysis/ui/FingerprintResultForm.h"
#include "core/ui/RootForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace fpdata;

using CliEngine::Bit;

namespace {

// Finds the T a step or dump works on and throws TGuiNotHere if there is none, so callers use the
// returned pointer without a null check. The search starts at run.Window() and climbs its parents,
// so a dialog parented to the result form still leads to that form. The name argument serves the
// error text alone; the match itself is made by type.
template <class T>
T* Need(TGuiRun& run, const char* name)
{
    // A null Window() skips this loop. A match here is taken even when hidden, unlike in the
    // fallback below.
    for (QWidget* w = run.Window(); w; w = w->parentWidget())
        if (auto* t = qobject_cast<T*>(w))
            return t;
    // Fallback for a form outside the current window's parent chain. Hidden top-level windows are
    // passed over; with two visible ones of the type, the first one listed wins.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
            return t;
    throw TGuiNotHere(QStringLiteral("no %1 is open").arg(QLatin1String(name)));
}

// QColor::name() gives "#rrggbb" without the alpha part, so a half-transparent red also prints as
// "#ff0000".
QString Hex(const QColor& c) { return c.name(); }

} // namespace

MMK_GUI_WINDOW("TFingerprintResultForm", "[--all]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TFingerprintResultForm>();
    // Replaces the opening of a folder with an output row. The callback holds run by reference, so
    // run has to live as long as the form can call it.
    w->OpenFolder = [&run](const QString& folder) { run.Out.row({QStringLiteral("open-folder"), folder}); };
    w->LoadResults(a.contains(QLatin1String("--all")));
    w->show();
    w->activateWindow();
    // Delivers the pending show and activation events, so that the first step or dump finds the
    // form with its visibility and focus settled.
    QApplication::processEvents();
    return w;
});

MMK_GUI_WINDOW("TFingerprintFilterForm", "[STATES]", [](const QStringList& a, TGuiRun&) -> QWidget* {
    UseStoredLanguage();
    auto* w = CreateMmkForm<TFingerprintFilterForm>();
    // Without an argument the form keeps the filter it was created with; SetFilter("") would be a
    // different call.
    if (!a.isEmpty())
        w->SetFilter(a.first());
    return w;
});

MMK_GUI_WINDOW("TFingerPrintResultOptionsForm", "[--simple]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    auto* w = CreateMmkForm<TFingerPrintResultOptionsForm>();
    // Expert mode is the default here; "--simple" turns it off.
    w->SetExpertMode(!a.contains(QLatin1String("--simple")));
    return w;
});

MMK_GUI_WINDOW("TEditAlbumForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    UseStoredLanguage();
    return CreateMmkForm<TEditAlbumForm>();
});

MMK_GUI_STEP("fp-research", "ARTIST NR TITLE ALBUM", [](const QStringList& a, TGuiRun& run) {
    // The number stands second, before the title, and is passed on as text like the other three.
    Need<TFingerprintResultForm>(run, "TFingerprintResultForm")
        ->ResearchResult(CliArg(a, 0, "artist"), CliArg(a, 1, "number"), CliArg(a, 2, "title"), CliArg(a, 3, "album"));
});

MMK_GUI_STEP("fp-edit", "COLUMN TEXT", [](const QStringList& a, TGuiRun& run) {
    // The words after the column are joined with single blanks, so "fp-edit 3 Two Words" enters
    // "Two Words". With no text at all the cell is edited to an empty string.
    Need<TFingerprintResultForm>(run, "TFingerprintResultForm")->EditCell(int(CliIntArg(a, 0, "column")), a.mid(1).join(QLatin1Char(' ')));
});

MMK_GUI_STEP("fp-cell", "ROW COLUMN", [](const QStringList& a, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    QTreeWidgetItem* row = w->lvFiles->topLevelItem(int(CliIntArg(a, 0, "row")));
    // topLevelItem() returns null for a negative index as well as for one past the end, so this
    // one test covers both.
    if (!row)
        throw CliError(QStringLiteral("fp-cell: no row %1").arg(a.value(0)));
    // The old selection goes first. Depending on the selection mode, setCurrentItem() may or may
    // not select the row itself, so setSelected() below makes sure that it ends up selected.
    w->lvFiles->clearSelection();
    w->lvFiles->setCurrentItem(row, int(CliIntArg(a, 1, "column")));
    row->setSelected(true);
    // Keyboard focus takes effect in an active window, so the window is activated before the list
    // gets the focus.
    w->activateWindow();
    w->lvFiles->setFocus(Qt::OtherFocusReason);
});

MMK_GUI_STEP("fp-take", "INDEX", [](const QStringList& a, TGuiRun& run) {
    Need<TFingerprintResultForm>(run, "TFingerprintResultForm")->TakeCandidate(int(CliIntArg(a, 0, "index")));
});

MMK_GUI_STEP("fp-album", "INDEX", [](const QStringList& a, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    QTreeWidgetItem* row = w->lvMatches->currentItem();
    if (!row)
        throw CliError(QStringLiteral("fp-album: no candidate row in focus"));
    // Column 2 is the album, as in the fpcands dump. Opening the cell's editor is what creates the
    // drop-down, so the lookup by object name has to come after it.
    w->lvMatches->editItem(row, 2);
    auto* combo = w->lvMatches->findChild<QComboBox*>(QStringLiteral("cbAlbumChoice"));
    if (!combo)
        throw CliError(QStringLiteral("fp-album: the album cell has no drop-down here"));
    // The choices are printed before INDEX is read and applied, so the output shows the list as it
    // was offered.
    for (int i = 0; i < combo->count(); ++i)
        run.Out.row({QStringLiteral("album-item"), QString::number(i), combo->itemText(i)});
    combo->setCurrentIndex(int(CliIntArg(a, 0, "index")));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers the key at once, through the event filters on the combo, and does not
    // take ownership, which is why the event can live on the stack.
    QApplication::sendEvent(combo, &press);
    // An item delegate commits and closes its editor through a queued call after Return, so the
    // choice reaches the row when events are processed. The second round handles what the first
    // one has queued.
    QApplication::processEvents();
    QApplication::processEvents();
});

MMK_GUI_STEP("fp-newfolder", "normal|compilation NAME", [](const QStringList& a, TGuiRun& run) {
    auto* w = Need<TFingerPrintResultOptionsForm>(run, "TFingerPrintResultOptionsForm");
    // Any kind other than "compilation" counts as normal.
    const bool compilation = CliArg(a, 0, "kind") == QLatin1String("compilation");
    // Prints nothing when CreateFolder() returns false. Otherwise the row is read back from the
    // matching combo box, so it shows the entry that is now current there, first its text and then
    // its item data.
    if (w->CreateFolder(compilation, CliArg(a, 1, "name")))
        run.Out.row({QStringLiteral("newfolder"), (compilation ? w->cbSamplerFolder : w->cbNormalFolder)->currentText(),
                     (compilation ? w->cbSamplerFolder : w->cbNormalFolder)->currentData().toString()});
});

namespace {
// The one slot that fp-fakeplayer fills and fp-songend calls. It is returned by reference so that
// it can be assigned, starts out empty and keeps its content between steps until the process ends.
std::function<void()>& NextTrackHandler()
{
    static std::function<void()> handler;
    return handler;
}
} // namespace

MMK_GUI_STEP("fp-fakeplayer", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    // The callbacks outlive this step, so they hold a pointer to the output and not a reference to
    // a local name.
    CliOut* out = &run.Out;
    // One flag shared by the callbacks below: Play sets it, Stop and RestorePlayerState clear it,
    // and Active reports it. Shared ownership keeps it alive after the step has returned.
    auto playing = std::make_shared<bool>(false);
    TFPPlayerHost h;
    h.SavePlayerState = [out] { out->row({QStringLiteral("player"), QStringLiteral("save")}); };
    h.RestorePlayerState = [out, playing] {
        *playing = false;
        out->row({QStringLiteral("player"), QStringLiteral("restore")});
    };
    h.Stop = [out, playing] {
        *playing = false;
        out->row({QStringLiteral("player"), QStringLiteral("stop")});
    };
    h.Play = [out, playing](const QString& file) {
        *playing = true;
        out->row({QStringLiteral("player"), QStringLiteral("play"), file});
    };
    h.Active = [playing] { return *playing; };
    // Position and length are fixed, so the form sees a song that stands at a quarter (50 of 200)
    // however long it "plays".
    h.Position = [] { return 50.0; };
    h.Length = [] { return 200.0; };
    // An empty handler prints 0 and clears the slot, which hands the end of song back to the main
    // window. The row is written before the move, because the state of a moved-from handler is
    // unspecified.
    h.RedirectNextTrack = [out](std::function<void()> handler) {
        out->row({QStringLiteral("player"), QStringLiteral("redirect"), handler ? QStringLiteral("1") : QStringLiteral("0")});
        NextTrackHandler() = std::move(handler);
    };
    w->SetPlayerHost(h);
});

MMK_GUI_STEP("fp-songend", "", [](const QStringList&, TGuiRun& run) {
    // After "player|redirect|1" the form's own handler runs here. After "player|redirect|0", or
    // with no redirect so far, the row below stands for the main player going on by itself.
    if (NextTrackHandler())
        NextTrackHandler()();
    else
        run.Out.row({QStringLiteral("player"), QStringLiteral("next-track-of-the-main-window")});
});

MMK_GUI_DUMP("fpresult", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    // ROWS includes the hidden rows. Panel 2 is left out, so the third panel text printed is that
    // of panel 3.
    run.Out.row({QStringLiteral("fpresult"), QString::number(w->lvFiles->topLevelItemCount()), QString::number(w->VisibleRowCount()),
                 w->StatusPanels[0]->text(), w->StatusPanels[1]->text(), w->StatusPanels[3]->text(), Bit(w->ExpertMode()),
                 Bit(w->acAggregate->isChecked())});
    for (int i = 0; i < w->lvFiles->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = w->lvFiles->topLevelItem(i);
        // The row carries its TFileItem as a number in the data of column 0, so the pointer holds
        // as long as the form keeps that item. A row without one prints -1 for both track and
        // state.
        const TFileItem* f = reinterpret_cast<TFileItem*>(r->data(0, Qt::UserRole + 1).value<quintptr>());
        // Single cells stand for the whole row: column 1 for the background, column 2 for the text
        // colour and the italics. A cell with no brush of its own prints "#000000", the colour of
        // a default QBrush.
        QStringList fields{QStringLiteral("row"), QString::number(f ? f->TrackID : -1), QString::number(f ? f->State : -1),
                           Bit(r->checkState(0) == Qt::Checked), Bit(r->isHidden()), Hex(r->background(1).color()),
                           Hex(r->foreground(2).color()), Bit(r->font(2).italic())};
        for (int c = 2; c <= 7; ++c)
            fields << r->text(c);
        run.Out.row(fields);
    }
});

MMK_GUI_DUMP("fpdetails", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    run.Out.row({QStringLiteral("details"), w->edFileName->text()});
    // Old and new fields are paired by index, so NewFields must have an entry for each one in
    // OrgFields. The last value compares colours and not texts: 1 means that the new field's base
    // colour differs from the form's.
    for (int i = 0; i < w->OrgFields.size(); ++i)
        run.Out.row({QStringLiteral("field"), QString::number(i), w->OrgFields[i]->text(), w->NewFields[i]->text(),
                     Bit(w->NewFields[i]->palette().color(QPalette::Base) != w->palette().color(QPalette::Base))});
});

MMK_GUI_DUMP("fpfocus", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    QTreeWidgetItem* row = w->lvFiles->currentItem();
    // Without a focused row this is -1, and the tooltip prints empty and the background as "-".
    const int at = row ? w->lvFiles->indexOfTopLevelItem(row) : -1;
    const int column = w->lvFiles->currentColumn();
    // The in-place editor is a child of the viewport. It may exist while hidden, so its visibility
    // decides whether a cell counts as being edited.
    auto* editor = w->lvFiles->viewport()->findChild<QLineEdit*>(QStringLiteral("edCell"));
    const bool editing = editor && editor->isVisible();
    QWidget* hint = w->ExpertHint();
    auto* hintText = hint ? hint->findChild<QLabel*>(QStringLiteral("lblExpertHint")) : nullptr;
    // Line breaks in the hint become "/" to keep the dump on one line, so a hint of "A" and "B" on
    // two lines prints as "A/B". text() returns a copy, so the label keeps its breaks.
    run.Out.row({QStringLiteral("focus"), QString::number(at), QString::number(column), Bit(editing), editing ? editor->text() : QString(),
                 row ? row->toolTip(column) : QString(), row ? Hex(w->CellBackground(at, column)) : QStringLiteral("-"),
                 hint && hint->isVisible() && hintText ? hintText->text().replace(QLatin1Char('\n'), QLatin1Char('/')) : QStringLiteral("-")});
});

MMK_GUI_DUMP("fpcands", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    for (int i = 0; i < w->lvMatches->topLevelItemCount(); ++i) {
        QTreeWidgetItem* r = w->lvMatches->topLevelItem(i);
        // The last value is the selection, which need not be the focused row that fp-album works
        // on.
        run.Out.row({QStringLiteral("cand"), r->text(0), r->text(1), r->text(2), r->text(3), r->text(4), Bit(r->isSelected())});
    }
});

MMK_GUI_DUMP("fpcolumns", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintResultForm>(run, "TFingerprintResultForm");
    // "1" is the file list and "2" the candidate list. Qt reports width 0 for a hidden column,
    // whatever width it gets back when shown.
    const QList<QPair<QString, QTreeWidget*>> lists{{QStringLiteral("1"), w->lvFiles}, {QStringLiteral("2"), w->lvMatches}};
    for (const auto& l : lists)
        for (int c = 0; c < l.second->columnCount(); ++c)
            run.Out.row({QStringLiteral("col"), l.first, QString::number(c), QString::number(l.second->columnWidth(c)),
                         Bit(l.second->isColumnHidden(c))});
});

MMK_GUI_DUMP("fpfilter", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerprintFilterForm>(run, "TFingerprintFilterForm");
    // The middle value is Qt's check state: 0 unchecked, 1 partially checked, 2 checked.
    run.Out.row({QStringLiteral("fpfilter"), w->GetFilter(), QString::number(int(w->cbAll->checkState())), Bit(w->btnOK->isEnabled())});
});

MMK_GUI_DUMP("fpoptions", "", [](const QStringList&, TGuiRun& run) {
    auto* w = Need<TFingerPrintResultOptionsForm>(run, "TFingerPrintResultOptionsForm");
    // The options are fetched once, so the flags below belong to one moment. RenA1Visible comes
    // from the radio button itself and is also 0 while the dialog is not on screen.
    const TFPStoredOptions o = w->Options();
    run.Out.row({QStringLiteral("fpoptions"), QStringLiteral("UseTitle=") + Bit(o.UseTitle), QStringLiteral("UseArtist=") + Bit(o.UseArtist),
                 QStringLiteral("UseAlbum=") + Bit(o.UseAlbum), QStringLiteral("RenA1=") + Bit(o.RenA1),
                 QStringLiteral("RenA2=") + Bit(o.RenA2), QStringLiteral("RenA3=") + Bit(o.RenA3),
                 QStringLiteral("RenA1Visible=") + Bit(w->rbRenA1->isVisible())});
    run.Out.row({QStringLiteral("folder"), w->cbNormalFolder->currentText(), w->cbSamplerFolder->currentText()});
    // Compilation folders come first, then the normal ones, each in the order of its drop-down.
    for (int i = 0; i < w->cbSamplerFolder->count(); ++i)
        run.Out.row({QStringLiteral("combo"), QStringLiteral("compilation"), w->cbSamplerFolder->itemText(i)});
    for (int i = 0; i < w->cbNormalFolder->count(); ++i)
        run.Out.row({QStringLiteral("combo"), QStringLiteral("normal"), w->cbNormalFolder->itemText(i)});
});
