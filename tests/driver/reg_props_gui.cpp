// The property dialogs, the picture editor, the path-mask, compilation and
// fill dialogs under "mmkcli gui":
//   open TAlbumPropertiesForm ALBUMID [LIBID]
//   open TArtistPropertiesForm ARTISTID FOLDERID [LIBID]
//   open TFolderPropertiesForm FOLDERID [LIBID] [--albums ID,…] | --fs PATH
//                     (--fs: the disk folder PATH of the file-system view)
//   open TTitlePropertiesForm TRACKID…
//   open TUserdefinedPathSettingsForm FOLDERID [MASK]
//   open TFileImageEditForm TRACKID… | --album ID
//   open TResolveSamplerResultForm ALBUMID [--no-musicbrainz]
//   open TSelectFolderForm
//   open TFillTagsForm [--albums ID,…] [--titles ID,…]
// Pages the dialogs would open in the browser or a picture viewer are printed
// ("open|ADDRESS", "viewer|FILE") instead.
//   dump props        the shown values (NAME|TEXT|red) of the open property dialog,
//                     "description|NEEDED|GIVEN": the header description's height
//   dump pictures     the rows (n|check/lamp|type|description|info), status, lInfo and balloon
//   dump picturelayout  what the picture editor's user sees of its commands:
//                     "window|EXPOSED|WxH|MINWxMINH|RESIZED" (RESIZED: the
//                     window has another size than when it was first shown),
//                     then "control|NAME|TEXT|STATE" for OK, Cancel and every
//                     command of the tool bar: whole, hidden, cut (by a
//                     parent's edge) or covered:OTHER (by a control above it)
//   dump pathtree     the preview tree, indented
//   dump sampler      the grid rows (ticked|artist|title|album|folder), then
//                     the in-place editor (editor|row|column|items|selected)
//   celledit ROW COL  starts the review grid's in-place editor (rows from 1)
//   dump filltags     the edits, buttons and status of the fill dialog
//   sums              runs the open dialog's sums now
#include "CliRegistry.h"
#include "GuiDriver.h"
#include "core/Language.h"
#include "core/Logging.h"
#include "database/Query.h"
#include "editing/ResolveSampler.h"
#include "editing/ui/AlbumPropertiesForm.h"
#include "editing/ui/ArtistPropertiesForm.h"
#include "editing/ui/FileImageEditForm.h"
#include "editing/ui/FillTagsForm.h"
#include "editing/ui/FolderPropertiesForm.h"
#include "editing/ui/RSComboEditLink.h"
#include "editing/ui/ResolveSamplerResultForm.h"
#include "editing/ui/TitlePropertiesForm.h"
#include "explorer/FileSystemView.h"
#include "editing/ui/UserdefinedPathSettingsForm.h"
#include "import/Merge.h"
#include "player/LastFM.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWindow>

namespace {

// Shared start of the "open" handlers. The library check and the language come before the form is
// built, and the two connections below report what it does. Every handler connects its own
// finished() slot after this call, and Qt runs slots in the order they were connected, so the
// "closed" row comes before rows such as "path", "mask" or "written". The lambdas hold run by
// reference, so run has to outlive them.
template <typename T>
T* Make(TGuiRun& run)
{
    run.NeedLibrary();
    InitLanguage();
    SetOpenURLHandler([&run](const QString& address) {
        run.Out.row({QStringLiteral("open"), address});
        return true;
    });
    auto* f = CreateMmkForm<T>();
    // The form frees itself, so openers keep no owner for it. Qt does this through deleteLater(),
    // which is why slots on finished() can still read values from the form.
    f->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(f, &QDialog::finished, f, [&run](int result) { run.Out.row({QStringLiteral("closed"), QStringLiteral("result=%1").arg(result)}); });
    return f;
}

// Reads a comma list in the order given, duplicates included. Empty parts are dropped and text
// that is no number becomes 0, so "3,,x,7" gives 3, 0, 7. Empty text gives an empty list.
QList<int> Ids(const QString& text)
{
    QList<int> ids;
    for (const QString& s : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids << s.toInt();
    return ids;
}

// Picture editor of the album dialogs: a modal editor over the album's titles.
bool EditAlbumPictures(QWidget* parent, int albumId)
{
    // This editor bypasses Make: exec() blocks until it closes, so it prints no "closed" row and
    // has no WA_DeleteOnClose. It therefore has to be deleted by hand, and only after Changed()
    // has been read.
    auto* e = CreateMmkForm<TFileImageEditForm>(parent);
    e->AddAlbum(albumId);
    e->InitView();
    e->exec();
    const bool changed = e->Changed();
    delete e;
    return changed;
}

MMK_GUI_WINDOW("TAlbumPropertiesForm", "ALBUMID [LIBID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TAlbumPropertiesForm>(run);
    // No web look-ups from the driver.
    f->LookupFactory = nullptr;
    // The album form calls back here for its pictures. Passing f as the parent keeps the editor
    // modal above the dialog, and the result tells the form whether pictures were changed.
    f->EditPictures = [f](int albumId) { return EditAlbumPictures(f, albumId); };
    // LIBID is optional: "open TAlbumPropertiesForm 12" leaves one argument, so the library is
    // passed as -1.
    f->LoadAlbum(int(CliIntArg(a, 0, "ALBUMID")), a.size() > 1 ? int(CliIntArg(a, 1, "LIBID")) : -1);
    return f;
});

MMK_GUI_WINDOW("TArtistPropertiesForm", "ARTISTID FOLDERID [LIBID]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TArtistPropertiesForm>(run);
    // Cleared before LoadArtist for the same reason as in the album dialog: the driver makes no
    // web look-ups.
    f->LookupFactory = nullptr;
    f->LoadArtist(int(CliIntArg(a, 0, "ARTISTID")), int(CliIntArg(a, 1, "FOLDERID")), a.size() > 2 ? int(CliIntArg(a, 2, "LIBID")) : -1);
    return f;
});

// Two ways in: "--fs PATH" shows a disk folder and returns early, without the look-up, mask and
// library settings that follow; otherwise the first argument has to be a FOLDERID.
MMK_GUI_WINDOW("TFolderPropertiesForm", "FOLDERID [LIBID] [--albums ID,…] | --fs PATH", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TFolderPropertiesForm>(run);
    if (a.value(0) == QLatin1String("--fs")) {
        auto* view = new TFileSystemView;
        // The form works on a node of this view but does not own the view. destroyed() is emitted
        // from the QObject destructor, after the form's own destructor has run, so the view
        // outlives all use the form makes of it.
        QObject::connect(f, &QObject::destroyed, [view] { delete view; });
        view->FillTreeView();
        const QString path = CliArg(a, 1, "path");
        // "/" is answered with the root node itself; other paths are looked up in the filled view,
        // and a path without a node ends in the error below.
        TFsNode* node = path == QLatin1String("/") ? view->RootNode() : view->NodeOfPath(path);
        if (!node)
            throw CliError(QStringLiteral("%1 is no folder of the file-system view").arg(path));
        f->LoadFileSystemFolder(view, node);
        // The path is read when the dialog finishes, not when it opens, and is printed whatever
        // the result was, so a cancelled dialog reports it too.
        QObject::connect(f, &QDialog::finished, f, [f, &run](int) { run.Out.row({QStringLiteral("path"), f->FileSystemPath()}); });
        return f;
    }
    f->LookupFactory = nullptr;
    // The mask editor opens on top of this dialog. The new mask comes back through result, and the
    // return value is passed on unchanged.
    f->EditUserMask = [f](int folderId, const QString& mask, QString& result) { return TUserdefinedPathSettingsForm::EditFolderMask(f, folderId, mask, result); };
    // The option may stand second or third, because LIBID can be left out. indexOf() gives -1 when
    // it is missing, and that value decides about the album list below.
    const int albumsAt = int(a.indexOf(QStringLiteral("--albums")));
    QList<int> albums;
    if (albumsAt >= 0)
        albums = Ids(CliArg(a, albumsAt + 1, "album ids"));
    // The second argument is a library only if it is not the option itself. "5 --albums 7,8" gives
    // -1, while "5 2 --albums 7,8" gives 2; without the test the first call would try to read
    // "--albums" as a number.
    const int lib = a.size() > 1 && a.at(1) != QLatin1String("--albums") ? int(CliIntArg(a, 1, "LIBID")) : -1;
    // Without --albums the form gets a null pointer, which differs from an empty list: "--albums
    // ," passes a list with no ids. The list is a local of this handler, so the pointer is good
    // only during the call.
    f->LoadFolder(int(CliIntArg(a, 0, "FOLDERID")), lib, albumsAt >= 0 ? &albums : nullptr, albumsAt >= 0 ? QStringLiteral("A") : QString());
    return f;
});

MMK_GUI_WINDOW("TTitlePropertiesForm", "TRACKID…", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TTitlePropertiesForm>(run);
    // Ids may be separated by blanks, commas or both: "4 5,6" is joined to "4,5,6" and read as
    // three ids.
    const QList<int> ids = Ids(a.join(QLatin1Char(',')));
    if (ids.isEmpty())
        throw CliError(QStringLiteral("TTitlePropertiesForm needs track ids"), 2);
    TTitleValues v;
    if (!ReadTitleValues(ids.first(), v))
        throw CliError(QStringLiteral("title %1 not found").arg(ids.first()));
    // The first title fills the form and has to exist, otherwise the opener has already failed
    // above.
    f->SetTrack(v);
    // With several ids the loop starts again at the first one, so for 4, 5 and 6 AddTrack is
    // called for all three, after SetTrack has had 4. A single id never reaches AddTrack. Later
    // ids that cannot be read are passed over without an error.
    if (ids.size() > 1)
        for (int id : ids)
            if (ReadTitleValues(id, v))
                f->AddTrack(v);
    // Writing happens here and not in the form: only an accepted dialog applies its values to the
    // titles, and the row shows the number Apply returns. ids is captured by value because this
    // handler has long returned when the dialog closes.
    QObject::connect(f, &QDialog::finished, f, [f, ids, &run](int result) {
        if (result != QDialog::Accepted)
            return;
        TMerge merge;
        run.Out.row({QStringLiteral("written"), QString::number(f->Values().Apply(merge, ids))});
    });
    return f;
});

MMK_GUI_WINDOW("TUserdefinedPathSettingsForm", "FOLDERID [MASK]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TUserdefinedPathSettingsForm>(run);
    // A fixed seed, set before the first preview is built, makes whatever the preview draws from
    // it repeat from run to run, so dumps of the tree can be compared.
    f->Preview().Seed = 7;
    f->SetFolder(int(CliIntArg(a, 0, "FOLDERID")));
    // A mask given on the command line replaces the text SetFolder left in the edit, so it has to
    // come second; the preview is then brought up to date explicitly.
    if (a.size() > 1) {
        f->cMaskA->setEditText(a.at(1));
        f->UpdatePreview();
    }
    // Printed after a cancel as well; the "closed" row before it tells the two cases apart.
    QObject::connect(f, &QDialog::finished, f, [f, &run](int) { run.Out.row({QStringLiteral("mask"), f->GetMask()}); });
    return f;
});

MMK_GUI_WINDOW("TFileImageEditForm", "TRACKID… | --album ID", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TFileImageEditForm>(run);
    if (a.value(0) == QLatin1String("--album")) {
        f->AddAlbum(int(CliIntArg(a, 1, "album id")));
    } else {
        for (int id : Ids(a.join(QLatin1Char(',')))) {
            // Only the main, undeleted entry of a track supplies the file name. A track without
            // one is still added, with an empty name and its id, so the editor gets one AddFile
            // call for each id given.
            auto q = OpenQuery(TQueryMode::ReadOnly, QStringLiteral("select filename from title where trackid = %1 and main = 1 and deleted = 0").arg(id));
            f->AddFile(q->IsEmpty() ? QString() : q->Fields(0)->AsString(), id);
        }
    }
    // Comes after the last AddAlbum or AddFile, the same order EditAlbumPictures keeps.
    f->InitView();
    // Replaces the start of an external program; the true it returns reports the file as opened.
    f->OpenWithViewer = [&run](const QString& file) {
        run.Out.row({QStringLiteral("viewer"), file});
        return true;
    };
    QObject::connect(f, &QDialog::finished, f, [f, &run](int) { run.Out.row({QStringLiteral("changed"), f->Changed() ? QStringLiteral("1") : QStringLiteral("0")}); });
    return f;
});

MMK_GUI_WINDOW("TResolveSamplerResultForm", "ALBUMID [--no-musicbrainz]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TResolveSamplerResultForm>(run);
    // The form only shows this object and does not free it; the destroyed() connection below does,
    // so it lives as long as the form.
    auto* r = new TResolveSampler;
    // The driver never asks the web: recorded answers are the CLI's business.
    r->UseMusicBrainz = false;
    // The album is resolved before the form sees the results, and UseMusicBrainz has to be off by
    // then.
    r->ResolveAlbum(int(CliIntArg(a, 0, "ALBUMID")));
    f->ShowResults(r);
    QObject::connect(f, &QObject::destroyed, [r] { delete r; });
    QObject::connect(f, &QDialog::finished, f, [f, &run](int) { run.Out.row({QStringLiteral("assigned"), QString::number(f->Assigned)}); });
    return f;
});

MMK_GUI_WINDOW("TSelectFolderForm", "", [](const QStringList&, TGuiRun& run) -> QWidget* {
    auto* f = Make<TSelectFolderForm>(run);
    QObject::connect(f, &QDialog::finished, f, [f, &run](int) { run.Out.row({QStringLiteral("folder"), QString::number(f->GetSelectedFolderID())}); });
    return f;
});

MMK_GUI_WINDOW("TFillTagsForm", "[--albums ID,…] [--titles ID,…]", [](const QStringList& a, TGuiRun& run) -> QWidget* {
    auto* f = Make<TFillTagsForm>(run);
    // No web look-ups from the driver.
    f->LookupFactory = nullptr;
    // Each option takes the argument after it. The ++i sits in the range of the inner loop, which
    // is evaluated once, so "--albums 3,4" at i = 0 reads a[1] and the outer loop goes on at 2.
    // Words that are no option are ignored.
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i) == QLatin1String("--albums"))
            for (int id : Ids(CliArg(a, ++i, "album ids")))
                f->Ids << QString::number(id);
        else if (a.at(i) == QLatin1String("--titles")) {
            f->ByTrack = true;
            for (int id : Ids(CliArg(a, ++i, "track ids")))
                f->Ids << QString::number(id);
        }
    }
    // Both the caption and LoadDefaults rely on Ids and ByTrack, so they follow the argument loop.
    f->lInfo->setText(f->ByTrack ? QStringLiteral("%1 Titel").arg(f->Ids.size()) : QStringLiteral("%1 Alben").arg(f->Ids.size()));
    f->LoadDefaults();
    return f;
});

// Looks for exactly Qt::red in the text role of the palette. Other shades give an empty string,
// which leaves the third column of the row blank.
QString Red(QWidget* w) { return w->palette().color(QPalette::Text) == QColor(Qt::red) ? QStringLiteral("red") : QString(); }

// For a folder the album count runs first, on the folder's own album query, and then the sums. A
// window that is neither a folder nor an album dialog is left alone without an error.
MMK_GUI_STEP("sums", "", [](const QStringList&, TGuiRun& run) {
    QWidget* w = run.Window();
    if (auto* folder = qobject_cast<TFolderPropertiesForm*>(w)) {
        folder->RunAlbumCountNow(folder->Folder().AlbumNamesSQL());
        folder->RunSumsNow();
    } else if (auto* album = qobject_cast<TAlbumPropertiesForm*>(w)) {
        album->RunSumsNow();
    }
});

// One dump serves all property dialogs: the name lists are the union of their controls, and names
// the open dialog lacks or hides are skipped. isVisibleTo(w) asks whether the control would show
// if w did, so a control inside a hidden parent is left out as well.
MMK_GUI_DUMP("props", "", [](const QStringList&, TGuiRun& run) {
    QWidget* w = run.Window();
    run.Out.row({QStringLiteral("caption"), w->windowTitle()});
    for (const char* name : {"sNameA", "sAlbumArtistA", "sYearA", "sOrgYearA", "sGenreA", "sMaskA", "sTitleA", "sTrackNumberA", "sComposerA",
                             "sConductorA", "sOrchestraA", "sArtistA", "sAlbumA", "sDuration", "sBitrate", "sStereomode", "sSamplerate",
                             "sFileSize", "sChangedTS", "sFileNameA", "sFolderNameA"}) {
        auto* e = run.Find<QLineEdit>(QLatin1String(name));
        if (e && e->isVisibleTo(w))
            run.Out.row({QLatin1String(name), e->text(), Red(e)});
    }
    if (auto* m = run.Find<QPlainTextEdit>(QStringLiteral("mCommentA")); m && m->isVisibleTo(w))
        run.Out.row({QStringLiteral("mCommentA"), m->toPlainText(), Red(m)});
    for (const char* name : {"cmbDiscNumber", "cLibraryA", "jvCBA"}) {
        auto* c = run.Find<QComboBox>(QLatin1String(name));
        if (c && c->isVisibleTo(w))
            run.Out.row({QLatin1String(name), c->currentText()});
    }
    // A partly ticked box counts as checked for isChecked(), so it prints 1 like a full tick.
    for (const char* name : {"cReviewedA", "cCompleteA", "cMbIdA", "cForceGenre", "cForceSampler", "cSampler", "cIncludeArtist", "cSubcategories",
                             "cIncludeAlbum"}) {
        auto* c = run.Find<QCheckBox>(QLatin1String(name));
        if (c && c->isVisibleTo(w))
            run.Out.row({QLatin1String(name), c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), c->isEnabled() ? QString() : QStringLiteral("disabled")});
    }
    for (const char* name : {"lTrackCount", "lTrackDuration", "lTrackSize", "lAlbumCount", "lArtistCount"}) {
        auto* l = run.Find<QLabel>(QLatin1String(name));
        if (l && l->isVisibleTo(w))
            run.Out.row({QLatin1String(name), l->text()});
    }
    if (auto* b = run.Find<QPushButton>(QStringLiteral("btUserdefined")); b && b->isVisibleTo(w))
        run.Out.row({QStringLiteral("btUserdefined"), b->text()});
    // Unlike the controls above, OK is reported even when it is hidden.
    if (auto* ok = run.Find<QPushButton>(QStringLiteral("btnOK")))
        run.Out.row({QStringLiteral("btnOK"), ok->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
    // The header's description wraps: the height its lines need and the one it has.
    if (auto* d = run.Find<QLabel>(QStringLiteral("lblDialogDescription")); d && d->isVisibleTo(w))
        run.Out.row({QStringLiteral("description"), QString::number(d->heightForWidth(d->width())), QString::number(d->height())});
});

MMK_GUI_DUMP("pictures", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TFileImageEditForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no picture editor open"));
    for (int i = 0; i < f->Rows->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = f->Rows->topLevelItem(i);
        // The text of column 1 has several lines; section() drops the first and keeps the rest as
        // the info, so "a\nb\nc" gives "b\nc" and a single line gives nothing. The lamp flag is
        // kept as user data on column 0.
        run.Out.row({QStringLiteral("row"), it->text(0), it->data(0, Qt::UserRole).toBool() ? QStringLiteral("lamp") : QStringLiteral("check"),
                     it->text(2), it->text(3), it->text(1).section(QLatin1Char('\n'), 1)});
    }
    run.Out.row({QStringLiteral("lInfo"), f->lInfo->text()});
    run.Out.row({QStringLiteral("status"), f->StatusBar1->currentMessage()});
    // replace() works in place, so it is given a copy and the form's text stays as it is. Without
    // the line breaks the balloon fits into one row of output.
    if (f->Balloon->isVisible())
        run.Out.row({QStringLiteral("balloon"), QString(f->BalloonText).replace(QLatin1Char('\n'), QStringLiteral(" / "))});
    run.Out.row({QStringLiteral("save"), f->acSave->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled")});
});

namespace {

// Gives a covering widget a name that can be recognised in the output: its object name, else for a
// button the class and caption, such as "QToolButton(Save)", else the class alone.
QString PictureLayoutName(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return QStringLiteral("%1(%2)").arg(QString::fromLatin1(w->metaObject()->className()), b->text());
    return QString::fromLatin1(w->metaObject()->className());
}

// How much of the control the window shows: clipped by each parent, covered
// by what is stacked above it or above one of its parents.
QString PictureLayoutState(QWidget* w, QWidget* window)
{
    // A null widget is allowed and counts as hidden; it stands for a tool bar command that has no
    // button.
    if (!w || !w->isVisibleTo(window))
        return QStringLiteral("hidden");
    // All rectangles are in the coordinates of the window, so those of different parents can be
    // intersected directly.
    const QRect whole(w->mapTo(window, QPoint(0, 0)), w->size());
    QRect seen = whole;
    // Climbs from the control to the window. At each level the visible part is first clipped to
    // the parent, then compared with the siblings of the current widget, so something lying over a
    // whole tool bar is found as well.
    for (QWidget* c = w; c != window && c->parentWidget(); c = c->parentWidget()) {
        QWidget* p = c->parentWidget();
        seen &= QRect(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)), p->size());
        const QObjectList& kids = p->children();
        // Qt keeps children in stacking order, lowest first, so only siblings after c can lie
        // above it: with c at index 2 of 5, indexes 3 and 4 are tested.
        for (qsizetype i = kids.indexOf(c) + 1; i < kids.size(); ++i) {
            auto* above = qobject_cast<QWidget*>(kids.at(i));
            // Windows of their own, hidden widgets and children that are no widgets cover nothing
            // here, and the size grip in the corner is deliberately accepted.
            if (!above || above->isWindow() || !above->isVisibleTo(window) || qobject_cast<QSizeGrip*>(above))
                continue;
            const QRect both = seen & QRect(above->mapTo(window, QPoint(0, 0)), above->size());
            // An overlap needs 3 pixels both ways to count, so a neighbour that reaches 2 pixels
            // over a border is tolerated. The test uses the part still seen, not the whole
            // control, and it returns at once, so "covered" wins over "cut".
            if (both.width() >= 3 && both.height() >= 3)
                return QStringLiteral("covered:") + PictureLayoutName(above);
        }
    }
    // A button 80 pixels wide at x = 350 in a window 400 wide keeps 50 pixels and is "cut"; one
    // that lies fully outside has an empty rest and is "cut" too.
    return seen == whole ? QStringLiteral("whole") : QStringLiteral("cut");
}

} // namespace

MMK_GUI_DUMP("picturelayout", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TFileImageEditForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no picture editor open"));
    // Static, so the size survives from one dump to the next. It is taken by the first dump that
    // finds the window exposed; that dump can therefore never say "resized", and neither can one
    // made before exposure.
    static QHash<const QWidget*, QSize> firstShown;
    // windowHandle() is null until the native window exists, hence the test before isExposed().
    const bool exposed = f->windowHandle() && f->windowHandle()->isExposed();
    if (exposed && !firstShown.contains(f))
        firstShown.insert(f, f->size());
    const bool resized = firstShown.contains(f) && firstShown.value(f) != f->size();
    run.Out.row({QStringLiteral("window"), exposed ? QStringLiteral("exposed") : QStringLiteral("unexposed"),
                 QStringLiteral("%1x%2").arg(f->width()).arg(f->height()),
                 QStringLiteral("%1x%2").arg(f->minimumWidth()).arg(f->minimumHeight()), resized ? QStringLiteral("resized") : QString()});
    for (QPushButton* b : {f->btnOK, f->btnCancel})
        run.Out.row({QStringLiteral("control"), b->objectName(), b->text(), PictureLayoutState(b, f)});
    // Starts from the actions and not from the buttons, so a command that has lost its button
    // still gets a row. The button is found by its default action; without a match shown stays
    // null and the state is "hidden".
    for (QAction* a : f->ToolBar->actions()) {
        QWidget* shown = nullptr;
        for (QToolButton* b : f->ToolBar->findChildren<QToolButton*>())
            if (b->defaultAction() == a)
                shown = b;
        run.Out.row({QStringLiteral("control"), a->objectName(), a->text(), PictureLayoutState(shown, f)});
    }
});

MMK_GUI_DUMP("pathtree", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TUserdefinedPathSettingsForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no path-mask dialog open"));
    // Held in a std::function because the lambda calls itself. A node is printed before its
    // children, with two blanks for each level, so depth 2 is indented by four.
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* n, int depth) {
        for (int i = 0; i < n->childCount(); ++i) {
            run.Out.item(QString(depth * 2, QLatin1Char(' ')) + n->child(i)->text(0));
            walk(n->child(i), depth + 1);
        }
    };
    // The invisible root is only the starting point and is not printed; the top entries get depth
    // 0.
    walk(f->Tree->invisibleRootItem(), 0);
});

MMK_GUI_DUMP("sampler", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TResolveSamplerResultForm*>(run.Window());
    if (!f)
        throw TGuiNotHere(QStringLiteral("no review dialog open"));
    for (int i = 0; i < f->Grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* it = f->Grid->topLevelItem(i);
        run.Out.row({it->checkState(0) == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0"), it->text(1), it->text(2), it->text(3), it->text(4)});
    }
    // There is a link only while a cell is being edited; otherwise the "editor" row is missing
    // altogether.
    if (TRSComboEditLink* link = f->EditLink()) {
        QStringList items;
        if (QComboBox* c = link->Combo())
            for (int i = 0; i < c->count(); ++i)
                items << c->itemText(i);
        // Row is counted from 0 inside the grid and printed from 1, so it can be compared with the
        // argument of celledit, while the column is printed as it is. An editor without a combo
        // box is taken to be a line edit, and its items column stays empty.
        run.Out.row({QStringLiteral("editor"), QString::number(link->Row + 1), QString::number(link->Column), items.join(QLatin1Char(';')),
                     link->Combo() ? link->Combo()->currentText() : qobject_cast<QLineEdit*>(link->Editor())->text()});
    }
    run.Out.row({QStringLiteral("changed"), f->ResultsChanged ? QStringLiteral("1") : QStringLiteral("0"), QStringLiteral("notices=%1").arg(f->ForeignKeyNotices)});
});

MMK_GUI_STEP("celledit", "ROW COLUMN", [](const QStringList& a, TGuiRun& run) {
    auto* f = qobject_cast<TResolveSamplerResultForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no review dialog open"));
    // Only the row is shifted: "celledit 1 2" calls EditCell(0, 2). Column 0 of the grid carries
    // the tick, so the texts begin at 1.
    f->EditCell(int(CliIntArg(a, 0, "row")) - 1, int(CliIntArg(a, 1, "column")));
});

MMK_GUI_DUMP("filltags", "", [](const QStringList&, TGuiRun& run) {
    auto* f = qobject_cast<TFillTagsForm*>(run.Window());
    if (!f)
        throw CliError(QStringLiteral("no fill dialog open"));
    // "grey" is told from the italic font of the edit, not from its colour, so a change to that
    // font in the form changes this output.
    run.Out.row({QStringLiteral("year"), f->sDefaultYearA->text(), f->sDefaultYearA->font().italic() ? QStringLiteral("grey") : QString()});
    run.Out.row({QStringLiteral("genre"), f->sDefaultGenreA->text(), f->sDefaultGenreA->font().italic() ? QStringLiteral("grey") : QString()});
    // Lists the search buttons that can be pressed, each in its own fixed column: with only the
    // year search enabled the genre column stays empty.
    run.Out.row({QStringLiteral("search"), f->sbSearchGenreLastFM->isEnabled() ? QStringLiteral("genre") : QString(),
                 f->sbSearchYear->isEnabled() ? QStringLiteral("year") : QString()});
    run.Out.row({QStringLiteral("status"), f->lStatus->text()});
    run.Out.row({QStringLiteral("btnCancel"), f->btnCancel->text()});
});

} // namespace
