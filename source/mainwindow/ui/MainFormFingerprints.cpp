// The main window's fingerprint commands: "Musikerkennung/Autotagging" looks
// the selected titles (or those of the focused node) up by their AcoustID
// fingerprints and then opens the result window over the last search;
// "Unbearbeitete Ergebnisse der Musikerkennung..." opens it over every pending
// result (Shift: the last search only). The result window writes into the
// explorer's transaction, pre-listens through the main player and asks the
// research window.
#include "mainwindow/ui/MainActionHandlers.h"

#include "analysis/AcoustID.h"
#include "analysis/PuidTools.h"
#include "analysis/ui/FingerprintResultForm.h"
#include "core/Errors.h"
#include "core/Logging.h"
#include "core/PowerSave.h"
#include "core/QuestionService.h"
#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/RootForm.h"
#include "core/ui/WindowHelpers.h"
#include "explorer/MP3Explorer.h"
#include "explorer/VirtualTree.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/JobFrame.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ProcessList.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainResearch.h"
#include "mainwindow/ui/MainRoad.h"
#include "online/ui/FPRetryForm.h"
#include "online/ui/MBResearchForm.h"
#include "player/BassAccess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

const char* const kSender = "TMainForm";
const TTranslator Tr("TMainForm");

// The main player as the result window borrows it; the next-track command
// is handed back when pre-listening ends.
TFPPlayerHost PlayerHost(TMainForm& form)
{
    TFPPlayerHost h;
    TMainPlayer* p = &form.Road().Player();
    h.SavePlayerState = [p] { p->SavePlayerState(); };
    h.RestorePlayerState = [p] { p->RestorePlayerState(); };
    h.Stop = [p] { p->StopPlaying(); };
    h.Play = [p](const QString& file) { p->PlayFile(file); };
    h.Active = [p] { return p->IsPlaying() || p->IsPaused(); };
    h.Position = [p] { return double(p->BytePosition()); };
    h.Length = [p] { return p->Bass() ? double(p->Bass()->GetLengthBytes(0)) : 0.0; };
    h.Seek = [p](double bytes) {
        if (p->Bass())
            p->Bass()->SetPositionBytes(0, int64_t(bytes));
    };
    h.Volume = [p] { return p->Volume(); };
    h.SetVolume = [p](int v) { p->SetVolume(v); };
    const QString next = QStringLiteral("acPlayNextTrack");
    const auto own = std::make_shared<std::function<void()>>(form.ActionHandler(next));
    QPointer<TMainForm> alive(&form);
    h.RedirectNextTrack = [alive, next, own](std::function<void()> handler) {
        if (alive)
            alive->SetActionHandler(next, handler ? std::move(handler) : *own);
    };
    return h;
}

void OpenResults(TMainForm& form, bool allPending, const QString& note = QString(), bool onlyWithRows = false)
{
    TMP3Explorer* explorer = MainExplorer(form);
    if (explorer)
        explorer->EndEditNodes();
    QPointer<TMainForm> alive(&form);
    auto* w = CreateMmkForm<TFingerprintResultForm>(&form, [alive, explorer](TFingerprintResultForm* f) {
        if (!alive || !f->ResultsWritten() || !explorer)
            return;
        // What the window wrote waits as previews: the tree shows it.
        RunLogged([explorer] { explorer->RefreshTree(); });
    });
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->SetExplorer(explorer);
    if (form.Road().Player().Bass())
        w->SetPlayerHost(PlayerHost(form));
    QPointer<TMBResearchForm> research;
    w->OpenResearch = [research](TFingerprintResultForm* f, const QString& artist, const QString& album,
                                 const QString& title) mutable {
        if (!research) {
            research = new TMBResearchForm(f);
            research->CreateForm();
            research->FreeOnClose = false;
            QPointer<TFingerprintResultForm> owner(f);
            research->SetOnResult([owner](TMBResearchForm* r, const QString& a, const QString& n, const QString& t,
                                          const QString& l) {
                if (owner)
                    owner->ResearchResult(a, n, t, l);
                r->hide();
            });
        }
        research->sArtist->setText(artist);
        research->sAlbum->setText(album);
        research->sTrack->setText(title);
        research->show();
        research->activateWindow();
    };
    w->LoadResults(allPending);
    if (onlyWithRows && w->Results().Files.IsEmpty()) {
        delete w;
        return;
    }
    w->SetLookupNote(note);
    w->show();
    w->activateWindow();
}

// The recognition started from the main window ("Musikerkennung"): one run
// at a time, in a modal progress window whose Cancel ends it. The run's
// errors come to one box at a time, whose Cancel ends the whole run.
class TRecognitionRun : public QObject {
public:
    explicit TRecognitionRun(TMainForm& form) : QObject(&form), m_form(form) { setObjectName(QStringLiteral("FingerprintSearch")); }

    static TRecognitionRun& Of(TMainForm& form)
    {
        auto* run = form.findChild<TRecognitionRun*>(QStringLiteral("FingerprintSearch"), Qt::FindDirectChildrenOnly);
        return run ? *run : *new TRecognitionRun(form);
    }

    // acFingerprintSearch.
    void Search();
    // CancelFingerprintSearch: the progress window's Cancel and the error box's.
    void Cancel();

    TFingerprintRunState State() const { return m_state; }

private:
    // OnFingerprintError: the error of a lookup (stop: give the run up).
    void OnError(const QString& text, bool& stop);
    // OnFingerprintSearchDone: the coordinator's end, also after a stop.
    void OnDone(TPUIDHelper* sender);
    QList<int> SelectedIds(TMP3Explorer& e) const;
    QString LookupNote(const TPUIDHelper& helper) const;

    TMainForm& m_form;
    std::unique_ptr<TPUIDHelper> m_helper;
    QPointer<TProgressForm> m_progress;
    QPointer<TFPRetryForm> m_retry;
    int m_job = 0;
    bool m_cancelled = false;
    // The error box retries on its own once a run; later it waits for the user.
    bool m_autoRetried = false;
    QString m_cancelReason;
    TFingerprintRunState m_state;
};

QList<int> TRecognitionRun::SelectedIds(TMP3Explorer& e) const
{
    QList<int> ids;
    TExplorerHostForm* host = m_form.ExplorerHost();
    const bool treeFocused = host && QApplication::focusWidget() == host->TreeView();
    if (!treeFocused) {
        // The list's selection counts only while the main window is in front:
        // with another window active (an undocked page) nothing is chosen.
        if (m_form.isActiveWindow() || !QApplication::activeWindow())
            e.GetSelectedIDs(ids, 0);
    } else if (e.IsFilterActive()) {
        e.GetAllIDs(ids, 0);
    } else if (TExplorerNode* n = e.Tree()->Focused()) {
        e.GetNodeTrackIDs(n, 0, ids);
    }
    return ids;
}

void TRecognitionRun::Search()
{
    TMP3Explorer* e = MainExplorer(m_form);
    if (!e || m_helper || !m_form.Frame().CanExecuteAction() || !CheckAvailableRAM(100))
        return;
    e->EndEditNodes();
    if (TAcoustIDSettings::Current().ClientKey.isEmpty()) {
        ShowError(TAcoustID::MissingKeyText());
        return;
    }
    QList<int> ids;
    {
        THourglass wait;
        ids = SelectedIds(*e);
    }
    if (ids.isEmpty()) {
        ShowError(Tr("Keine Titel gewählt."));
        return;
    }
    if (ids.size() > 1000
        && !AskYesNo(Tr("Sie haben eine große Menge von Titeln für die Musikerkennung ausgewählt. Dieser Vorgang kann möglicherweise "
                        "mehrere Stunden in Anspruch nehmen.\nMöchten Sie die Musikerkennung für die gewählten %1 Titel jetzt starten?")
                         .arg(QLocale().toString(int(ids.size())))))
        return;
    QStringList names;
    for (qsizetype i = 0; i < ids.size(); ++i)
        names << QString();
    // The run's writes (ids, states, the marks of this run) get an edit of
    // their own, which its end keeps: an undo of what the user edited before
    // or after never takes them back.
    e->BeginTrans();
    m_cancelled = false;
    m_autoRetried = false;
    m_cancelReason.clear();
    m_state = TFingerprintRunState();
    auto progress = std::make_unique<TProgressForm>(&m_form);
    m_progress = progress.get();
    // Whatever leaves this call early leaves no run behind.
    struct TRunEnd {
        TRecognitionRun& Run;
        ~TRunEnd()
        {
            Run.m_progress = nullptr;
            if (Run.m_job > 0)
                Run.m_form.Frame().Jobs().EndJob(Run.m_job);
            Run.m_job = 0;
            Run.m_helper.reset();
            Run.m_state.Running = false;
        }
    } end{*this};
    {
        THourglass wait;
        m_helper = std::make_unique<TPUIDHelper>(
            names, ids, QList<QByteArray>{}, [this](TPUIDHelper* h) { OnDone(h); },
            [this](int position, int maximum) {
                if (m_progress)
                    m_progress->SetProgress(position, maximum);
            });
    }
    m_state.Running = true;
    m_helper->OnError = [this](const QString& text, bool& stop) { OnError(text, stop); };
    // The programs the lookups start (fpcalc) belong to this run: its end ends them.
    m_job = m_form.Frame().Jobs().BeginJob();
    bool started = false;
    try {
        m_helper->Run();
        started = true;
    } catch (const EMelomark& ex) {
        LogException(kSender, QStringLiteral("FingerprintSearch"), &ex);
        ShowError(ex.message());
    }
    if (started) {
        progress->SetOnCancel([this](TProgressForm*) { Cancel(); });
        progress->setWindowTitle(Tr("Melomark - Musikerkennung"));
        // A run over files that were all gone may have ended already.
        if (!m_helper->Finished() && !m_helper->Stopped()) {
            QApplication::setOverrideCursor(Qt::BusyCursor);
            progress->exec();
            QApplication::restoreOverrideCursor();
        }
    }
    const bool powerDown = started && !m_cancelled && !progress->Cancelled() && progress->cSuspend->isChecked();
    m_progress = nullptr;
    progress.reset();
    m_form.Frame().Jobs().EndJob(m_job);
    m_job = 0;
    if (!started)
        return;
    // No lookup reports to this run any more.
    m_helper->Stop(true);
    if (powerDown) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("Recognition run ended: power action requested"));
        TPowerSave::PowerDown();
    }
    if (!m_helper->Success())
        ShowWarning(Tr("Musikerkennung ist fehlgeschlagen: ") + QStringLiteral("\n\n") + m_helper->LastError());
    // What the result window writes is the user's next edit.
    if (TMP3Explorer* after = MainExplorer(m_form))
        after->BeginTrans();
    QCoreApplication::processEvents();
    m_state.LookupFailures = m_helper->LookupFailures();
    m_state.Stopped = m_cancelled;
    m_state.Note = LookupNote(*m_helper);
    // A cancelled run shows its result window only when it found something.
    RunLogged([&] { OpenResults(m_form, false, m_state.Note, m_cancelled); });
}

QString TRecognitionRun::LookupNote(const TPUIDHelper& helper) const
{
    QStringList lines;
    const int failed = helper.LookupFailures();
    if (failed == 1)
        lines << Tr("1 Titel konnte nicht nachgeschlagen werden: %1").arg(helper.LookupFailureText());
    else if (failed > 1)
        lines << Tr("%1 Titel konnten nicht nachgeschlagen werden: %2").arg(QLocale().toString(failed), helper.LookupFailureText());
    if (!m_cancelReason.isEmpty() && !helper.LookupFailureText().contains(m_cancelReason))
        lines << Tr("Die Musikerkennung wurde nach diesem Fehler abgebrochen: %1").arg(m_cancelReason);
    return lines.join(QLatin1Char('\n'));
}

void TRecognitionRun::OnError(const QString& text, bool& stop)
{
    stop = true;
    if (m_cancelled)
        return;
    if (m_retry) {
        // A box of this run is open already: the error joins it there, and
        // the lookup that reported it goes on (what the user answers there
        // decides for the whole run).
        m_retry->AddError(text);
        stop = false;
        return;
    }
    try {
        if (m_progress)
            RunLogged([this] { m_progress->SetProgress(0, 0); });
        QPointer<TFPRetryForm> box(CreateMmkForm<TFPRetryForm>(QApplication::activeWindow()));
        struct TGone {
            QPointer<TFPRetryForm>& Box;
            ~TGone() { delete Box.data(); }
        } gone{box};
        m_retry = box;
        box->AddError(text);
        box->SetAutoRetry(!m_autoRetried);
        ++m_state.ErrorBoxes;
        const int result = box->exec();
        m_retry = nullptr;
        if (result == QDialog::Accepted) {
            if (box->RemainingSeconds() == 0 && box->AutoRetry())
                m_autoRetried = true;
            stop = false;
        } else {
            m_cancelReason = text;
            Cancel();
        }
    } catch (const std::exception& e) {
        m_retry = nullptr;
        LogException(kSender, QStringLiteral("OnHandleError"), &e);
    }
    if (m_progress)
        RunLogged([this] { m_progress->SetProgress(0, 0); });
}

void TRecognitionRun::Cancel()
{
    m_cancelled = true;
    if (m_helper)
        RunLogged([this] { m_helper->Stop(true); });
    // The lookups' programs that still run (fpcalc) end with the run.
    if (m_job > 0)
        RunLogged([this] { m_form.Frame().Jobs().Processes().EndJob(m_job); });
}

void TRecognitionRun::OnDone(TPUIDHelper* sender)
{
    if (TMP3Explorer* e = MainExplorer(m_form))
        RunLogged([e] { e->EndTrans(true); });
    if (sender && sender->Missing() > 0)
        ShowMessage(sender->Missing() == 1
                        ? Tr("Es konnten nicht alle Titel analyisert werden, eine Datei wurde nicht im Dateisystem gefunden.")
                        : Tr("Es konnten nicht alle Titel analyisert werden, %1 Dateien konnten nicht im Dateisystem gefunden werden.")
                              .arg(QLocale().toString(sender->Missing())));
    if (m_progress)
        RunLogged([this] {
            m_progress->SetCanClose(true);
            m_progress->accept();
        });
    if (m_job > 0)
        RunLogged([this] { m_form.Frame().Jobs().Processes().EndJob(m_job); });
}

} // namespace

void InstallFingerprintActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acFingerprintSearch"), [&form] { RunLogged([&] { TRecognitionRun::Of(form).Search(); }); });
    form.SetActionHandler(QStringLiteral("acLastFingerprintResults"), [&form] {
        RunLogged([&] { OpenResults(form, !(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
    });
}

TFingerprintRunState FingerprintRunState(TMainForm& form) { return TRecognitionRun::Of(form).State(); }
