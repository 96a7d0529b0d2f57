// The field tools' dialogs under "mmkcli gui":
//   open TRegexForm|TTagModifyForm|TSwitchTagsForm|TImportTagsFromFilenameForm
//        [--node KIND=ID…] [--titles ID,…] [--info TEXT]
//   open TManageArtistsForm TRACKID
//   open TTagSelectForm [MODE] [--andor] [--chosen A,B]
//   dump fieldpreview  the preview rows of the open tool (cells joined by "|"), then its caption
//   dump artists       main artist, the list lines and the display text
//   dump tagcloud      name|font height|chosen per tag, then the text box
//   tag-click NAME     clicks a tag of the cloud
//   tag-press NAME     marks a tag as last pressed (for tag-delete / tag-rename)
//   tag-delete | tag-rename   the panel's operations on the last pressed tag
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "editing/ui/ImportTagsFromFilenameForm.h"
#include "editing/ui/ManageArtistsForm.h"
#include "editing/ui/RegexForm.h"
#include "editing/ui/SwitchTagsForm.h"
#include "editing/ui/TagModifyForm.h"
#include "editing/ui/TagSelectForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Scope for the dialogs. The ids start at -1 for not given, and ApplyScope passes that value on as
// it stands.
struct ScopeArgs {
    QList<int> Titles;
    int Folder = -1, Artist = -1, Album = -1, Track = -1;
    QString Letters, Info;
};

ScopeArgs ParseScope(const QStringList& a)
{
    ScopeArgs s;
    // Starts at 0, because the window name is not part of the list, unlike the tool name in the
    // edit command. Each option takes its value through ++i, and a word that is not an option is
    // an error.
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--titles")) {
            for (const QString& id : CliArg(a, ++i, "track ids").split(QLatin1Char(','), Qt::SkipEmptyParts))
                s.Titles << id.toInt();
        } else if (a[i] == QLatin1String("--info")) {
            s.Info = CliArg(a, ++i, "text");
        } else if (a[i] == QLatin1String("--node")) {
            const QString node = CliArg(a, ++i, "KIND=ID");
            // Splits at the first equals sign, so the value itself may contain one.
            const qsizetype eq = node.indexOf(QLatin1Char('='));
            const QString kind = node.left(eq).toLower(), v = node.mid(eq + 1);
            if (kind == QLatin1String("folder")) s.Folder = v.toInt();
            else if (kind == QLatin1String("artist")) s.Artist = v.toInt();
            else if (kind == QLatin1String("album")) s.Album = v.toInt();
            else if (kind == QLatin1String("track")) s.Track = v.toInt();
            else if (kind == QLatin1String("letters")) s.Letters = v;
            else throw CliError(QStringLiteral("unknown node kind ") + kind, 2);
        } else {
            throw CliError(QStringLiteral("unknown option ") + a[i], 2);
        }
    }
    return s;
}

// Copies the scope into a form of any of the field tools. The requires tests are settled at
// compile time for each form type: where a form lacks a member the call is not compiled and that
// part of the scope has no effect. Renaming such a setter in a form would therefore raise no
// compile error here but silently drop the value.
template <typename T>
void ApplyScope(T* f, const ScopeArgs& s)
{
    f->SetFolderID(s.Folder);
    f->SetArtistID(s.Artist);
    f->SetAlbumID(s.Album);
    if constexpr (requires { f->SetTrackID(1); })
        f->SetTrackID(s.Track);
    if constexpr (requires { f->SetFolderPath(QString()); })
        f->SetFolderPath(s.Letters);
    if constexpr (requires { f->TrackIDs(); })
        f->TrackIDs() = s.Titles;
}

// Shared opener for the field tool dialogs. The library and the language are set up before the
// form is created, and the scope is set before the form is handed back, so the form is not shown
// with an unset scope.
template <typename T>
QWidget* OpenTool(const QStringList& a, TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    const ScopeArgs s = ParseScope(a);
    auto* f = CreateMmkForm<T>();
    // The form frees itself when closed, so neither this function nor its caller may delete the
    // returned pointer.
    f->setAttribute(Qt::WA_DeleteOnClose);
    ApplyScope(f, s);
    // Compiled for forms that have an lInfo label. Without --info the form keeps its own text.
    if constexpr (requires { f->lInfo; })
        if (!s.Info.isEmpty())
            f->lInfo->setText(s.Info);
    // Comes after ApplyScope so that Initialize works with the scope from the command line. The
    // other forms get no such call here.
    if constexpr (std::is_same_v<T, TImportTagsFromFilenameForm>)
        RunLogged([f] { f->Initialize(); });
    // Passing f as the context ties the connection to the form's life. run is held by reference
    // and must outlive the window. QDialog reports 1 for accepted and 0 for rejected.
    QObject::connect(f, &QDialog::finished, f, [&run](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)});
    });
    return f;
}

MMK_GUI_WINDOW("TRegexForm", "[--node KIND=ID…] [--info TEXT]", OpenTool<TRegexForm>);
MMK_GUI_WINDOW("TTagModifyForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenTool<TTagModifyForm>);
MMK_GUI_WINDOW("TSwitchTagsForm", "[--node KIND=ID…] [--titles ID,…] [--info TEXT]", OpenTool<TSwitchTagsForm>);
MMK_GUI_WINDOW("TImportTagsFromFilenameForm", "[--node KIND=ID…] [--titles ID,…]", OpenTool<TImportTagsFromFilenameForm>);

MMK_GUI_WINDOW("TManageArtistsForm", "TRACKID", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TManageArtistsForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Loads the track before the window is returned, so a bad or missing TRACKID ends in an error
    // and no dialog is handed out.
    f->EditTrack(int(CliIntArg(a, 0, "TRACKID")), nullptr);
    // f can still be read in this handler, because Qt carries out the deletion for
    // WA_DeleteOnClose later from the event loop.
    QObject::connect(f, &QDialog::finished, f, [&run, f](int result) {
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), QStringLiteral("saved=%1").arg(f->Saved() ? 1 : 0),
                     f->MainArtistText()});
    });
    return f;
});

MMK_GUI_WINDOW("TTagSelectForm", "[MODE] [--andor] [--chosen A,B]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    run.NeedLibrary();
    InitLanguage();
    auto* f = CreateMmkForm<TTagSelectForm>();
    f->setAttribute(Qt::WA_DeleteOnClose);
    // Setup receives just the raw pointer, so something has to keep the list alive while the
    // dialog is open. The finished handler below captures this shared pointer and holds it until
    // the connection goes away with the form. Dropping that capture would leave the form with a
    // dangling pointer.
    auto chosen = std::make_shared<TTagList>();
    int mode = -1;
    // A word that is not an option is read as the mode number, and the last one counts. Names from
    // --chosen enter the list with the id 0.
    for (int i = 0; i < a.size(); ++i) {
        if (a[i] == QLatin1String("--andor"))
            f->ShowAndOr(true);
        else if (a[i] == QLatin1String("--chosen"))
            for (const QString& n : CliArg(a, ++i, "names").split(QLatin1Char(','), Qt::SkipEmptyParts))
                chosen->append({n, 0});
        else
            mode = int(CliIntArg(a, i, "MODE"));
    }
    // The cloud is filled before Setup, so the chosen names meet tags that are already loaded.
    f->Cloud().LoadFromLibrary();
    f->Setup(chosen.get());
    // The mode changes the window title and nothing else here. With the default of -1, or a number
    // above 2, the title stays as it is, and the test also keeps the index inside the array.
    if (mode >= 0 && mode <= 2) {
        const char* modes[] = {"Schlagworte hinzufügen", "Schlagworte entfernen", "Schlagworte setzen"};
        f->setWindowTitle(f->windowTitle() + QStringLiteral(" - ") + QCoreApplication::translate("TTagSelectForm", modes[mode]));
    }
    QObject::connect(f, &QDialog::finished, f, [&run, f, chosen](int result) {
        QStringList names;
        // The form of arg with two texts fills both places in one pass, so a tag name that
        // contains %2 is printed as it is.
        for (const TTagEntry& e : *chosen)
            names << QStringLiteral("%1=%2").arg(e.Name, QString::number(e.Id));
        run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result), names.join(QLatin1Char(' ')),
                     f->cAND->isVisible() ? f->Cloud().SearchText(f->cAND->isChecked()) : QString()});
    });
    return f;
});

// Prints top-level items with one cell per column; child items would not appear. The caption comes
// last, so a reader of the output can take it as the end of the rows.
void DumpTree(TGuiRun& run, QTreeWidget* tree, const QString& caption)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QStringList cells{QStringLiteral("row")};
        for (int c = 0; c < tree->columnCount(); ++c)
            cells << tree->topLevelItem(i)->text(c);
        run.Out.row(cells);
    }
    run.Out.row({QStringLiteral("caption"), caption});
}

// Finds the open tool by trying the form types in turn. qobject_cast gives null for a null window
// too, so having no window open ends in the same error as having a different one.
MMK_GUI_DUMP("fieldpreview", "", [](const QStringList&, TGuiRun& run) {
    QWidget* w = run.Window();
    if (auto* f = qobject_cast<TTagModifyForm*>(w))
        DumpTree(run, f->PreviewTree, f->GroupBox3->title());
    else if (auto* s = qobject_cast<TSwitchTagsForm*>(w))
        DumpTree(run, s->PreviewTree, s->GroupBox2->title());
    else if (auto* n = qobject_cast<TImportTagsFromFilenameForm*>(w)) {
        // This tree alone gets a header row, since its column titles are part of what is to be
        // checked. The caption cell carries the current expression instead of a group box title.
        QStringList head{QStringLiteral("header")};
        for (int c = 0; c < n->PreviewTree->columnCount(); ++c)
            head << n->PreviewTree->headerItem()->text(c);
        run.Out.row(head);
        DumpTree(run, n->PreviewTree, n->cRegexSource->currentText());
    } else if (auto* r = qobject_cast<TRegexForm*>(w))
        run.Out.row({QStringLiteral("regex"), r->lInfo->text(), QStringLiteral("global=%1").arg(r->cGlobal->isVisible() ? 1 : 0),
                     QStringLiteral("ok=%1").arg(r->btnOK->isEnabled() ? 1 : 0), QStringLiteral("replace=%1").arg(r->cReplace->isEnabled() ? 1 : 0),
                     QStringLiteral("found=%1").arg(r->FoundCount())});
    else
        throw CliError(QStringLiteral("no field tool open"));
    // A separate cast after the chain, so the state of the OK button is added for whichever tool
    // is open, provided it derives from TDialogBaseForm.
    if (auto* d = qobject_cast<TDialogBaseForm*>(w))
        run.Out.row({QStringLiteral("ok"), d->btnOK->isEnabled() ? QStringLiteral("1") : QStringLiteral("0")});
});

MMK_GUI_DUMP("artists", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TManageArtistsForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no artist dialog open"));
    run.Out.row({QStringLiteral("main"), f->MainArtistText()});
    for (int i = 0; i < f->lbArtistListA->count(); ++i)
        run.Out.row({QStringLiteral("line"), QString::number(i), f->lbArtistListA->item(i)->text()});
    // The display text is put together from two labels, the artist and the featuring part. The
    // split flag is read from the action's enabled state, while modified comes from the editor
    // behind the dialog.
    run.Out.row({QStringLiteral("preview"), f->lArtistA->text() + f->lFeaturingA->text(),
                 QStringLiteral("split=%1").arg(f->acSplitArtist->isEnabled() ? 1 : 0),
                 QStringLiteral("modified=%1").arg(f->Editor().Modified() ? 1 : 0)});
});

// Throws instead of returning null, so the dump and the steps below can use the result without a
// test.
TTagSelectForm* TagForm(TGuiRun& run)
{
    auto* f = qobject_cast<TTagSelectForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no tag dialog open"));
    return f;
}

MMK_GUI_DUMP("tagcloud", "", [](const QStringList&, TGuiRun& run) {
    TTagSelectForm* f = TagForm(run);
    // Reads the labels as drawn, while the chosen mark comes from the cloud; the two are matched
    // by the label text. pixelSize gives -1 for a font that was set in points.
    for (QLabel* l : f->Panel->Labels())
        run.Out.row({QStringLiteral("tag"), l->text(), QString::number(l->font().pixelSize()),
                     f->Cloud().IsChosen(l->text()) ? QStringLiteral("1") : QStringLiteral("0")});
    run.Out.row({QStringLiteral("text"), f->sTagsA->text()});
});

// The dialog is looked up before NAME is read, so with no tag dialog open that error is the one
// reported.
MMK_GUI_STEP("tag-click", "NAME", [](const QStringList& a, TGuiRun& run) { TagForm(run)->Panel->Click(CliArg(a, 0, "NAME")); });
MMK_GUI_STEP("tag-press", "NAME", [](const QStringList& a, TGuiRun& run) { TagForm(run)->Panel->SetLastPressed(CliArg(a, 0, "NAME")); });
// Takes no name, so a tag-press step has to come first to say which tag is meant. A refusal is
// printed as 0 and does not stop the script.
MMK_GUI_STEP("tag-delete", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("tag-delete"), TagForm(run)->Panel->DeleteTag() ? QStringLiteral("1") : QStringLiteral("0")});
});
MMK_GUI_STEP("tag-rename", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("tag-rename"), TagForm(run)->Panel->RenameTag() ? QStringLiteral("1") : QStringLiteral("0")});
});

} // namespace
