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
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerView.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/MainResearch.h"
#include "mainwindow/ui/MainRoad.h"
#include "online/ui/MBResearchForm.h"
#include "player/BassAccess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace {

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

void OpenResults(TMainForm& form, bool allPending)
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
    w->show();
    w->activateWindow();
}

void FingerprintSearch(TMainForm& form)
{
    TMP3Explorer* e = MainExplorer(form);
    if (!e)
        return;
    e->EndEditNodes();
    if (TAcoustIDSettings::Current().ClientKey.isEmpty()) {
        ShowError(TAcoustID::MissingKeyText());
        return;
    }
    QList<int> ids;
    if (TrackListActive(form))
        e->GetSelectedIDs(ids, 0);
    else if (TExplorerNode* n = e->Tree()->Focused())
        e->GetNodeTrackIDs(n, 0, ids);
    if (ids.isEmpty())
        return;
    QStringList names;
    for (qsizetype i = 0; i < ids.size(); ++i)
        names << QString();
    QPointer<TMainForm> alive(&form);
    auto helper = std::make_shared<std::unique_ptr<TPUIDHelper>>();
    *helper = std::make_unique<TPUIDHelper>(
        names, ids, QList<QByteArray>{},
        [alive, helper](TPUIDHelper* h) {
            const bool stopped = h->Stopped();
            const QString error = h->Success() ? QString() : h->LastError();
            // The helper goes after its threads have reported.
            QTimer::singleShot(0, [helper] { helper->reset(); });
            if (!alive)
                return;
            alive->ShowProgress(-1, -1);
            if (!error.isEmpty())
                ShowError(error);
            if (!stopped)
                OpenResults(*alive, false);
        },
        [alive](int position, int maximum) {
            if (alive)
                alive->ShowProgress(position, maximum);
        });
    (*helper)->OnError = [](const QString& text, bool& abort) {
        abort = MessageBoxQuestion(text, TQuestionKind::Error, {qbRetry, qbCancel}) != qbRetry;
    };
    form.ShowStatus(Tr("Musikerkennung läuft..."));
    try {
        (*helper)->Run();
    } catch (const std::exception& e) {
        LogException("TMainForm", QStringLiteral("FingerprintSearch"), &e);
        helper->reset();
        form.ShowStatus(QString());
        ShowError(QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

void InstallFingerprintActions(TMainForm& form)
{
    form.SetActionHandler(QStringLiteral("acFingerprintSearch"), [&form] { RunLogged([&] { FingerprintSearch(form); }); });
    form.SetActionHandler(QStringLiteral("acLastFingerprintResults"), [&form] {
        RunLogged([&] { OpenResults(form, !(QApplication::keyboardModifiers() & Qt::ShiftModifier)); });
    });
}
