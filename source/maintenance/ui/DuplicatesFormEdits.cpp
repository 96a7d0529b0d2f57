// The duplicate explorer's edits of titles through the program's own
// dialogs (names and folder, title properties, additional artists), the
// recalculation of checksums and fingerprints, and the list of files the
// recognition could not identify.
#include "maintenance/ui/DuplicatesForm.h"

#include "analysis/PuidTools.h"
#include "online/ui/FPRetryForm.h"
#include "analysis/ui/RecalcMD5Form.h"
#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/RootForm.h"
#include "core/ui/SmallControls.h"
#include "core/ui/WindowHelpers.h"
#include "database/LibraryLists.h"
#include "database/Query.h"
#include "database/Reorg.h"
#include "database/Settings.h"
#include "editing/ui/ManageArtistsForm.h"
#include "editing/ui/TitlePropertiesForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <memory>

namespace {

// The caches of the online lookups, off for one run and back afterwards.
class TCacheSwitch {
public:
    // Both values are remembered even when off is false, so the destructor writes the same values
    // back in that case. Without global settings m_settings stays null and the destructor has
    // nothing to do.
    explicit TCacheSwitch(bool off)
    {
        TSettings* s = GlobalSettings();
        if (!s)
            return;
        m_settings = s;
        m_useCache = s->UseCache;
        m_useAcoustIdCache = s->UseAcoustIdCache;
        if (off) {
            s->SetUseCache(false);
            s->SetUseAcoustIdCache(false);
        }
    }
    ~TCacheSwitch()
    {
        if (!m_settings)
            return;
        // Wrapped in RunLogged because an exception that leaves a destructor would end the
        // program.
        RunLogged([this] {
            m_settings->SetUseCache(m_useCache);
            m_settings->SetUseAcoustIdCache(m_useAcoustIdCache);
        });
    }
    // A copy would put the settings back a second time, when the first end may already have been
    // followed by other changes.
    TCacheSwitch(const TCacheSwitch&) = delete;
    TCacheSwitch& operator=(const TCacheSwitch&) = delete;

private:
    TSettings* m_settings = nullptr;
    bool m_useCache = true, m_useAcoustIdCache = true;
};

} // namespace

// Searches all groups one after the other and returns a pointer into m_groups, or null for an id
// that is not loaded. The pointer holds only as long as the groups are not read anew, so callers
// that need a value for longer copy it.
const TDupTitle* TDuplicatesForm::titleById(int trackId) const
{
    for (const TDupGroup& g : m_groups)
        for (const TDupTitle& t : g.Titles)
            if (t.TrackId == trackId)
                return &t;
    return nullptr;
}

// Fills a TDupEdit from the focused title, lets askEdit change it and hands the result to the
// actions object inside runChange. Without a focused title, or after a cancel, nothing is written.
void TDuplicatesForm::RenameFocused()
{
    const TDupTitle* t = titleById(FocusedTrackId());
    if (!t)
        return;
    TDupEdit e;
    e.Artist = t->ArtistName;
    e.Album = t->AlbumName;
    e.Title = t->Title;
    // A title in folder 3 or 4 is offered folder 1 in the dialog, any other folder stays: 4
    // becomes 1, 7 stays 7.
    e.FolderId = t->FolderId == 3 || t->FolderId == 4 ? 1 : t->FolderId;
    if (!askEdit(e))
        return;
    int id = -1;
    runChange([&] {
        // The edit returns a track id, and only a positive one counts as a change. The id is kept
        // outside the lambda because the focus has to follow it after runChange is done.
        id = m_actions->EditTitleArtistAlbum(t->TrackId, e);
        return id > 0 ? 1 : 0;
    });
    if (id > 0)
        FocusTitle(id);
}

// Carries values both ways: e fills the dialog, and it is overwritten only after an accept, so a
// cancel leaves the caller's values as they were.
bool TDuplicatesForm::askEdit(TDupEdit& e)
{
    std::unique_ptr<TEditTitleArtistAlbumForm> d(CreateMmkForm<TEditTitleArtistAlbumForm>(this));
    // The folder list is filled here only when the form came without entries; filling it
    // regardless would show each folder twice.
    if (d->cFolder->count() == 0) {
        TIdStringList folders;
        RunLogged([&] { FillFolderList(folders, true, true); });
        for (int i = 0; i < folders.Count(); ++i)
            d->cFolder->addItem(folders.Text(i), folders.Id(i));
    }
    d->sTitle->setText(e.Title);
    d->sArtist->setEditText(e.Artist);
    d->sAlbum->setEditText(e.Album);
    // findData gives -1 for a folder that is not in the list; the box then keeps the entry it has.
    const int fi = d->cFolder->findData(e.FolderId);
    if (fi >= 0)
        d->cFolder->setCurrentIndex(fi);
    // The flag is set before UpdateActionStates so that the states are worked out with the dialog
    // open. It is cleared before the result is looked at, so a cancel gives the actions back as
    // well.
    m_modalOpen = true;
    UpdateActionStates();
    const int result = d->exec();
    m_modalOpen = false;
    UpdateActionStates();
    if (result != QDialog::Accepted)
        return false;
    e.Title = d->sTitle->text();
    e.Artist = d->sArtist->currentText();
    e.Album = d->sAlbum->currentText();
    // An empty box has no valid data, and toInt would turn that into folder 0. The folder passed
    // in is kept instead.
    if (d->cFolder->currentData().isValid())
        e.FolderId = d->cFolder->currentData().toInt();
    return true;
}

// Loads the values of the marked titles into one dialog and applies what it returns to all titles
// that could be read, as one change.
void TDuplicatesForm::SetTitleProperties()
{
    const QList<int> ids = MarkedIds();
    if (ids.isEmpty())
        return;
    std::unique_ptr<TTitlePropertiesForm> d(CreateMmkForm<TTitlePropertiesForm>(this));
    TTitleValues v;
    QList<int> present;
    for (int id : ids) {
        // A title whose values cannot be read is left out of the dialog and also out of present,
        // so the change is later applied only to titles the dialog was shown.
        if (!ReadTitleValues(id, v))
            continue;
        // The first readable title sets up the dialog, the following ones are added to it. With
        // ids 5, 8, 9 where 5 cannot be read, 8 goes to SetTrack and 9 to AddTrack.
        if (present.isEmpty())
            d->SetTrack(v);
        else
            d->AddTrack(v);
        present << id;
    }
    // The order of the test matters: with no readable title the dialog is not opened at all.
    if (present.isEmpty() || d->exec() != QDialog::Accepted)
        return;
    const TTitleProperties values = d->Values();
    // Created after the dialog has closed, so the wait cursor covers the writing and not the
    // user's input.
    THourglass wait;
    runChange([&] { return m_actions->ApplyTitleProperties(values, present); });
}

// Brackets a dialog that writes to the library itself. An external step is opened first; if the
// dialog did not save, the step is closed as empty, otherwise runChange finishes the work and may
// also change the main artist.
void TDuplicatesForm::EditMoreArtists()
{
    const int id = FocusedTrackId();
    const TDupTitle* t = titleById(id);
    if (!t)
        return;
    // Copied now, because the comparison comes after the dialog and inside runChange, when the
    // title found above may no longer be the same object.
    const QString artist = t->ArtistName;
    // The dialog writes by itself: its rows belong to a step of their own.
    m_actions->BeginExternalChange();
    // The similarity factor is a setting shared by the whole program. It is 1.0 only while the
    // dialog runs, and both the catch block and the normal path put the old value back.
    const double similarity = TSettings::SimilarityFactor();
    TSettings::SetSimilarityFactor(1.0);
    std::unique_ptr<TManageArtistsForm> d(CreateMmkForm<TManageArtistsForm>(this));
    bool saved = false;
    QString mainArtist;
    try {
        d->EditTrack(id, nullptr);
        d->exec();
        // Saved() decides what follows, not the result of exec().
        saved = d->Saved();
        mainArtist = d->MainArtistText().trimmed();
    } catch (const std::exception& e) {
        TSettings::SetSimilarityFactor(similarity);
        LogCaught();
        // The dialog has to go before the step is closed, since it takes back its own writes when
        // it is destroyed and those belong to the step.
        d.reset();
        RunLogged([this] { m_actions->EndExternalChange(false); });
        UpdateActionStates();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    TSettings::SetSimilarityFactor(similarity);
    if (!saved) {
        // The dialog takes back what it wrote when it goes; then the step
        // opened for it is empty and goes too.
        d.reset();
        RunLogged([this] { m_actions->EndExternalChange(false); });
        UpdateActionStates();
        return;
    }
    int newId = id;
    runChange([&] {
        // The main artist is changed only when the dialog's text is neither empty nor equal to the
        // old name. The lambda returns 1 in both cases, because the dialog has already written
        // something.
        if (!mainArtist.isEmpty() && mainArtist != artist)
            newId = m_actions->ChangeMainArtist(id, mainArtist);
        return 1;
    });
    FocusTitle(newId);
}

// Recalculates by mode: fingerprints for all titles that lack them, or the checksums through their
// own dialog. The list is read anew at the end in both cases, also when the user cancelled or the
// fingerprint run returned early.
void TDuplicatesForm::Recalc(bool withoutCache)
{
    HideBalloonHint();
    // The switch needs a name: an unnamed object would be destroyed at the end of this line and
    // turn the caches on again before the run. Holding Ctrl switches them off just as the
    // parameter does.
    const TCacheSwitch caches(withoutCache || (QApplication::keyboardModifiers() & Qt::ControlModifier));
    if (m_options.Mode == TDupMode::Fingerprint) {
        ComputeMissingPuids(true, !withoutCache);
    } else {
        if (m_playing)
            acStop->trigger();
        std::unique_ptr<TRecalcMD5Form> d(CreateMmkForm<TRecalcMD5Form>(this));
        d->exec();
        // The checksums are written outside the undo steps: keep what was done.
        RunLogged([this] { m_actions->Keep(); });
    }
    // The database is analyzed and counted first, then the owner is told, and the list is read
    // last, so that both work on the finished state.
    RunLogged([] { AnalyzeDatabaseAndCount(); });
    if (OnChanged)
        OnChanged();
    ReadDuplicates();
}

// Collects the files, lets a TPUIDHelper identify them on its threads behind a modal progress
// window, and then closes the undo step. allTitles takes the titles without a fingerprint from the
// library, otherwise the marked ones are used. Returns early with a message when the query fails,
// nothing is chosen or the run cannot start.
void TDuplicatesForm::ComputeMissingPuids(bool allTitles, bool useCache)
{
    QStringList files;
    QList<int> ids;
    QList<QByteArray> md5s;
    try {
        // Lives inside the try block, so the normal cursor is back before a message box opens in
        // the catch block.
        THourglass wait;
        if (allTitles) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select trackid, filename, sourcefilename, md5sum from title "
                                    "where (puid is null or puidstate is null) and main = 1 and deleted = 0 order by trackid");
            q->Open();
            for (; !q->Eof(); q->Next()) {
                const QString f = q->Fields(1)->AsString();
                // A title without a file name of its own is read from its source file.
                files << (f.isEmpty() ? q->Fields(2)->AsString() : f);
                ids << q->Fields(0)->AsInteger();
                md5s << q->Fields(3)->AsString().toLatin1();
            }
        } else {
            for (int id : MarkedIds())
                if (const TDupTitle* t = titleById(id)) {
                    // The three lists belong together by index, so each title must add one entry
                    // to each of them. No checksum is read for marked titles, hence the empty one.
                    files << t->FileName;
                    ids << id;
                    md5s << QByteArray();
                }
        }
    } catch (const std::exception& e) {
        LogCaught();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (files.isEmpty()) {
        ShowError(tr("Keine Titel gewählt."));
        return;
    }
    auto progress = std::make_unique<TProgressForm>(this);
    progress->setWindowTitle(tr("Melomark - Musikerkennung"));
    TProgressForm* p = progress.get();
    TPUIDHelper* helperPtr = nullptr;
    std::unique_ptr<TPUIDHelper> helper = std::make_unique<TPUIDHelper>(
        files, ids, md5s,
        [p](TPUIDHelper*) {
            p->SetCanClose(true);
            p->accept();
        },
        [p](int position, int maximum) { p->SetProgress(position, maximum); });
    helperPtr = helper.get();
    // The cache is used only when both the settings and the caller allow it; useCache can switch
    // it off but not on.
    helper->Settings.UseAcoustIdCache = helper->Settings.UseAcoustIdCache && useCache;
    // The run's errors come to one box at a time: the lookups of the other
    // threads add theirs to the open box, and its Cancel ends the whole run,
    // so a service that cannot be reached is asked about once.
    struct TRetryBox {
        QPointer<TFPRetryForm> Open;
        bool GivenUp = false;
    };
    auto box = std::make_shared<TRetryBox>();
    // Decides for each failed lookup whether it is given up. The first error opens the box and
    // waits in exec(); errors that arrive meanwhile are added to it and go on. If three lookups
    // fail and the user cancels, one box was shown, and later errors abort at once through
    // GivenUp.
    helper->OnError = [p, box, helperPtr](const QString& text, bool& abort) {
        abort = true;
        if (box->GivenUp || p->Cancelled())
            return;
        if (box->Open) {
            box->Open->AddError(text);
            abort = false;
            return;
        }
        TFPRetryForm retry(p);
        box->Open = &retry;
        retry.AddError(text);
        abort = retry.exec() != QDialog::Accepted;
        // The box lives on the stack and ends with this call. Open is cleared so that the next
        // error after a retry opens a new box.
        box->Open = nullptr;
        if (abort) {
            box->GivenUp = true;
            if (helperPtr)
                helperPtr->Stop(false);
        }
    };
    try {
        helper->Run();
    } catch (const std::exception& e) {
        LogException("TDuplicatesForm", QStringLiteral("PuidHelper.run"), &e);
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // A cancel stops the threads; the last one to end reports the end, which
    // closes the window.
    progress->SetOnCancel([helperPtr](TProgressForm*) { helperPtr->Stop(false); });
    // If the run has already ended, its closing call has been made and would not come again, so
    // the window must not be opened.
    if (!helper->Finished())
        progress->exec();
    // The helper's callbacks hold the plain pointer to the progress window, so the run is stopped
    // before that window is destroyed below.
    helper->Stop(true);
    // Read while the window still exists. The power action needs a run that was neither cancelled
    // nor given up, and a ticked box.
    const bool powerDown = !progress->Cancelled() && !box->GivenUp && progress->cSuspend->isChecked();
    progress.reset();
    // The results are written as they come: keep them, start a new step. This
    // comes before the power action, which may end the program.
    RunLogged([this] { m_actions->Keep(); });
    if (powerDown) {
        WriteLog("TDuplicatesForm", LOG_INFO, QStringLiteral("Recognition run ended: power action requested"));
        TPowerSave::PowerDown();
    }
    if (!helper->Success())
        ShowWarning(tr("Musikerkennung ist fehlgeschlagen: ") + QStringLiteral("\n\n") + helper->LastError());
}

// Runs the recognition for the marked titles, then copies the fingerprints from the library into
// the loaded groups, so the list need not be read anew before the menu opens again.
void TDuplicatesForm::RunRecognitionForMarked()
{
    const QList<int> ids = MarkedIds();
    if (ids.isEmpty()) {
        ShowError(tr("Keine Titel gewählt."));
        return;
    }
    ComputeMissingPuids(false);
    // The ids the run found (as preview rows of the same track ids).
    QHash<int, QByteArray> found;
    try {
        QStringList list;
        // The ids are joined into the query text, for example 12 and 15 to "12,15". The list has
        // at least one entry, since an empty selection returned above.
        for (int id : ids)
            list << QString::number(id); // numbers only
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select trackid, puid from title where trackid in (%1) and deleted = 0").arg(list.join(QLatin1Char(',')));
        q->Open();
        for (; !q->Eof(); q->Next())
            found.insert(q->Fields(0)->AsInteger(), q->Fields(1)->AsString().toLatin1());
    } catch (const std::exception& e) {
        LogCaught();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    // Titles the query did not return keep the fingerprint they have.
    for (TDupGroup& g : m_groups)
        for (TDupTitle& t : g.Titles)
            if (found.contains(t.TrackId))
                t.Puid = found.value(t.TrackId);
    // Back where the user asked: the menu now offers what was found.
    PopupMenu1->popup(m_popupPos);
}

// Writes the list into the application data folder and opens it if the owner has set OpenFile; a
// failed write shows the error and opens nothing.
void TDuplicatesForm::LogUnanalyzable()
{
    QString path;
    try {
        THourglass wait;
        path = TDupActions::WriteUnanalyzableList(GetApplicationDataFolder());
    } catch (const std::exception& e) {
        LogCaught();
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (OpenFile)
        OpenFile(path);
}
