/*
 * Ties the window's search box to a type-ahead index, a pop-up with the hits and the explorer's
 * quick search. A worker thread builds the index and queues its result to the GUI thread; from
 * then on typing starts lookups, and each finished lookup fills and shows the pop-up. A confirmed
 * search goes to the pop-up's focused row, or else to the explorer as quick-search text. The index
 * is owned here but also published through the global LookupHandler, so it may be freed only after
 * the builder is joined and the global is cleared. The remaining methods serve the pop-up: playing
 * a file, listing, making and filling libraries, and keeping the box's width.
 */
#include "MainSearch.h"

#include "MainForm.h"
#include "mainwindow/ui/MainActionHandlers.h"
#include "core/Logging.h"
#include "core/QuestionService.h"
#include "mainwindow/SearchBoxOptions.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "database/TagSupport.h"
#include "explorer/LookupTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/SearchBox.h"
#include "mainwindow/MainLayout.h"
#include "player/BassAccess.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

namespace {
const char* const kSender = "TMainSearch";
} // namespace

TMainSearch::TMainSearch(TMainForm* form, TSearchBox* box) : QObject(form), m_form(form), m_box(box)
{
    m_box->NoDropDown = true;
    // Lets an open pop-up see the box's keys first; the hook's result tells whether it took the
    // key.
    m_box->KeyHook = [this](QKeyEvent* e) { return boxKey(e); };
    connect(m_box, &QComboBox::editTextChanged, this, &TMainSearch::textChanged);
    connect(m_box, &TSearchBox::SearchChange, this, &TMainSearch::searchChanged);
    connect(qApp, &QApplication::focusChanged, this, &TMainSearch::focusChanged);
    // Read before the stored width is applied. RestoreSearchBoxWidth raises the box's minimum, and
    // the original value has to stay as the lower limit.
    m_minimumBoxWidth = m_box->minimumWidth();
    RestoreSearchBoxWidth();
}

// The order matters: the builder works on the handler through a raw pointer, so it is cancelled
// and joined before the handler goes. A std::thread destroyed while still joinable would also end
// the program.
TMainSearch::~TMainSearch()
{
    if (m_player)
        RunLogged([this] { m_player->Stop(0); });
    if (m_handler) {
        m_handler->Cancel();
        m_handler->Destroying = true;
    }
    if (m_builder.joinable())
        m_builder.join();
    if (m_handler) {
        m_handler->StopLookupThread();
        // The global is cleared only if it still points at this object's handler, so that another
        // one is left alone.
        if (LookupHandler == m_handler.get())
            LookupHandler = nullptr;
    }
    delete m_popup;
}

void TMainSearch::StartIndex()
{
    TSettings* s = GlobalSettings();
    // An existing handler means an index is built or being built, so a second call does nothing.
    // RebuildIndex frees the old one first.
    if (m_handler || !s || !s->UseCoolSearch)
        return;
    try {
        m_handler = std::make_unique<TLookupHandler>();
        // When the check fails the handler is dropped again, and the box works without type-ahead.
        if (!m_handler->CheckMemory()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Library too large for the type-ahead index"));
            m_handler.reset();
            return;
        }
        // Published before the index is filled; m_ready, set only after the build, keeps
        // textChanged from using it too early.
        LookupHandler = m_handler.get();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CreateLookupHandler"), &e);
        m_handler.reset();
        return;
    }
    TLookupHandler* h = m_handler.get();
    QPointer<TMainSearch> self(this);
    // Numbers the builds so that a late result is recognised. If build 1 has queued its result
    // when a rebuild starts build 2, the result finds m_build at 2 and is ignored.
    const int build = ++m_build;
    // Assigning to a std::thread that is still joinable ends the program, so an earlier builder
    // must have been joined; freeIndex does that. The raw h stays valid because the handler is
    // released only after the join.
    m_builder = std::thread([h, self, build] {
        bool ok = true;
        // No exception may leave a thread function, as that would end the program. A failure is
        // logged and passed on as ok = false, which leaves type-ahead off.
        try {
            h->BuildIndex();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("InitLookupHandler"), &e);
            ok = false;
        }
        // Nothing is queued once the handler is being torn down. Otherwise the result is handed to
        // the GUI thread, since the box may be touched only there.
        if (!h->Destroying)
            QMetaObject::invokeMethod(qApp, [self, ok, build] {
                if (!self || self->m_build != build)
                    return;
                self->m_ready = ok;
                self->m_box->LookupMode = ok;
            }, Qt::QueuedConnection);
    });
}

void TMainSearch::freeIndex()
{
    if (!m_handler)
        return;
    // Lookups are switched off first, so typing finds m_ready false while the handler is taken
    // apart. Cancel and Destroying come before the join, which blocks the caller until the builder
    // has returned.
    m_ready = false;
    m_box->LookupMode = false;
    m_handler->Cancel();
    m_handler->Destroying = true;
    if (m_builder.joinable())
        m_builder.join();
    m_handler->StopLookupThread();
    if (LookupHandler == m_handler.get())
        LookupHandler = nullptr;
    // The results shown name rows of the old index.
    if (m_popup)
        m_popup->close();
    m_pending = false;
    m_handler.reset();
}

void TMainSearch::RebuildIndex()
{
    freeIndex();
    StartIndex();
}

TMP3Explorer* TMainSearch::explorer() const
{
    return m_form->ExplorerHost() ? m_form->ExplorerHost()->Explorer() : nullptr;
}

void TMainSearch::textChanged(const QString& text)
{
    if (!m_handler || !m_ready)
        return;
    // Blanks at the ends do not count: "a " has one character and closes the pop-up, "ab" starts a
    // lookup. The text itself is passed on untrimmed.
    if (text.trimmed().size() < 2) {
        if (m_popup)
            m_popup->close();
        return;
    }
    m_pending = true;
    StoreSearchBoxWidth();
    // The callback may come after this object is gone; the QPointer is then null and nothing is
    // called.
    QPointer<TMainSearch> self(this);
    m_handler->StartLookup(text, [self] {
        if (self)
            self->lookupDone();
    });
}

// Runs a lookup for text already in the box, without waiting for an edit.
void TMainSearch::LookupBoxText()
{
    textChanged(m_box->currentText());
    FocusSearchBox();
}

void TMainSearch::lookupDone()
{
    m_pending = false;
    // The index may have been freed between the start of the lookup and this call, and there is
    // then nothing to read the hits from.
    if (!m_handler || QCoreApplication::closingDown())
        return;
    if (!m_popup) {
        // Created at the first lookup to finish and reused. It must survive being closed, so
        // deletion on close is turned off.
        m_popup = new TSearchResultPopupForm(this, explorer(), nullptr);
        m_popup->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_popup->ClearResults();
    m_popup->Rows().FillFromLookup(*m_handler);
    if (m_popup->Rows().Count() == 0) {
        m_popup->close();
        return;
    }
    // Text and cursor are noted before the pop-up is shown and put back afterwards, so that typing
    // continues at the same place.
    const QString text = m_box->currentText();
    QLineEdit* edit = m_box->lineEdit();
    const int cursor = edit->cursorPosition();
    m_popup->PlaceBelow(m_box);
    StoreSearchBoxWidth();
    m_popup->ShowResults();
    if (!m_box->hasFocus() || QApplication::activeWindow() != m_form)
        FocusSearchBox();
    // Set only if it really changed, because setEditText reports a text change, which would start
    // another lookup.
    if (m_box->currentText() != text)
        m_box->setEditText(text);
    edit->setCursorPosition(cursor);
}

bool TMainSearch::boxKey(QKeyEvent* e)
{
    return m_popup && m_popup->isVisible() && m_popup->HandleBoxKey(e);
}

void TMainSearch::searchChanged()
{
    TMP3Explorer* e = explorer();
    if (!e)
        return;
    if (m_box->SearchActive()) {
        // With a row focused in the visible pop-up, that row decides the filter and the typed text
        // is not used.
        if (m_popup && m_popup->isVisible() && m_popup->Rows().FocusedRow()) {
            m_popup->FilterByFocusedResult();
            return;
        }
        e->SetQuickSearchText(m_box->currentText());
    } else {
        // An ended search clears both the quick-search text and the result filter; either one left
        // over would keep the tree narrowed.
        e->SetQuickSearchText(QString());
        e->SetSearchResultFilter(QString());
    }
    e->RequestTreeRefresh();
}

void TMainSearch::focusChanged(QWidget* old, QWidget* now)
{
    // Focus leaving the application (now null) is a window activation, not a move away from the box.
    if (!m_popup || !m_popup->isVisible() || !old || !now)
        return;
    // The editable combo box has its own line edit, which is what usually holds the focus, so both
    // widgets count as the box. The pop-up closes only when the focus goes from the box to a
    // widget outside box and pop-up.
    const bool fromBox = old == m_box || old == m_box->lineEdit();
    const bool toBoxOrPopup = now && (now == m_box || now == m_box->lineEdit() || m_popup->isAncestorOf(now) || now == m_popup);
    if (fromBox && !toBoxOrPopup)
        m_popup->close();
}

void TMainSearch::FocusSearchBox()
{
    // The pop-up never keeps the activation: the window and its box get it back.
    if (QApplication::activeWindow() != m_form)
        m_form->activateWindow();
    m_box->setFocus(Qt::OtherFocusReason);
}

void TMainSearch::FocusTrackList()
{
    if (m_form->ExplorerHost() && m_form->ExplorerHost()->ListView())
        m_form->ExplorerHost()->ListView()->setFocus(Qt::OtherFocusReason);
}

void TMainSearch::ResetQuickSearch(bool refresh)
{
    // The window's reset also empties the quick-search panel.
    ::ResetQuickSearch(*m_form, refresh);
}

// The popup's targets ----------------------------------------------------------

namespace {
int dpiOf(const QWidget* w)
{
    // Falls back to 96 for a missing widget or a dpi that is not positive, so the scaling gets a
    // usable value.
    const int dpi = w ? w->logicalDpiX() : 96;
    return dpi > 0 ? dpi : 96;
}

} // namespace

void TMainSearch::PlayFile(const QString& fileName)
{
    try {
        // This player is separate from the window's main player and is made at the first title
        // played from here.
        if (!m_player) {
            m_player = std::make_unique<TBassAccess>(nullptr);
            m_player->InitDevicesFromSettings();
        }
        m_player->Play(fileName, 0, 0, -100);
        m_form->ShowStatus(fileName);
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("PlayFile (\"%1\")").arg(fileName), &e);
        TQuestion q;
        q.Kind = TQuestionKind::Error;
        q.Text = tr("Der Titel \"%1\" kann nicht abgespielt werden:\n%2").arg(fileName, QString::fromUtf8(e.what()));
        AskQuestion(q);
    }
}

QString TMainSearch::PlayingFile() const { return m_player ? m_player->GetFileName() : QString(); }

QString TMainSearch::PlaylistUnavailableReason() const { return tr("In diesem Fenster ist keine Playliste geöffnet."); }

QList<std::pair<QString, int>> TMainSearch::Libraries()
{
    QList<std::pair<QString, int>> r;
    try {
        TTagList list;
        TTagSupport::GetTagList(true, false, list);
        // System names carry a prefix that is not meant for display. It is cut off only where
        // present; other names are listed unchanged.
        const QString prefix = TTagSupport::SystemNamePrefix();
        for (const TTagEntry& t : std::as_const(list))
            if (t.Id != 1) // the main library holds every title
                r.append({t.Name.startsWith(prefix) ? t.Name.mid(prefix.size()) : t.Name, t.Id});
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("Libraries"), &e);
    }
    return r;
}

// Returns the library's id, or -1 if the input is cancelled, blank or fails. A name that already
// exists gives the id of the existing library instead of a second one.
int TMainSearch::NewLibrary()
{
    TInputQuery q;
    q.Caption = tr("Neue Bibliothek");
    q.Prompt = tr("Name der Bibliothek:");
    if (!QuestionService().Input(q))
        return -1;
    const QString name = q.Value.trimmed();
    if (name.isEmpty())
        return -1;
    try {
        const QString tagName = TTagSupport::SystemNamePrefix() + name;
        if (!TTagSupport::IsValidTagName(tagName))
            throw EInvalidTag();
        int id = -1;
        // The first lookup does not create anything, and an exception from it is taken as "not
        // found". Both that and a returned -1 lead to the creating call below.
        try {
            id = TTagSupport::GetTagID(tagName, false, true);
        } catch (const EMelomark&) {
            // Not there yet: made below.
            LogCaught(LOG_DEBUG);
            id = -1;
        }
        if (id == -1) {
            id = TTagSupport::GetTagID(tagName, true, true);
            TTagSupport::AddTagToGroup(id, 1);
        }
        return id;
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("NewLibrary (\"%1\")").arg(name), &e);
        TQuestion err;
        err.Kind = TQuestionKind::Error;
        err.Text = QString::fromUtf8(e.what());
        AskQuestion(err);
        return -1;
    }
}

void TMainSearch::ModifyLibraryTracks(const QList<int>& tracks, const QList<int>& albums, bool add, int libraryId)
{
    // Shuts out the main library, id 1, and the -1 that NewLibrary returns on failure.
    if (libraryId <= 1)
        return;
    try {
        // Titles picked directly and titles of picked albums are merged without repeats: with
        // title 5 chosen and an album holding 5 and 6, the list becomes 5, 6.
        QList<int> ids = tracks;
        // An album row stands for its live titles.
        for (int album : albums) {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select trackid from title where albumid = ? and deleted = 0 and main = 1");
            q->Params = {album};
            q->Open();
            for (; !q->Eof(); q->Next())
                if (!ids.contains(q->Fields(0)->AsInteger()))
                    ids << q->Fields(0)->AsInteger();
        }
        TTagList tags{{TTagSupport::GetTagName(libraryId), libraryId}};
        if (add)
            TTagSupport::AddTagsToTracks(ids, tags);
        else
            TTagSupport::RemoveTagsFromTracks(ids, tags);
        m_form->ShowStatus(tr("%1 Titel in der Bibliothek \"%2\" geändert").arg(QString::number(ids.size()), tags.first().Name.trimmed()));
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("ModifyLibraryTracks (%1)").arg(libraryId), &e);
    }
}

void TMainSearch::StoreSearchBoxWidth()
{
    // The box fills its band: its width is the band's without the band's
    // frame, which would otherwise grow the box at each start.
    RunLogged([this] {
        // A hidden box or one without width has no meaningful size, so the stored value is left
        // alone.
        if (m_box->width() > 0 && m_box->isVisible()) {
            TSearchBoxOptions o;
            // Stored relative to 96 dpi, so the width can be scaled back on a screen with another
            // resolution.
            o.WidthSearchBox = ScaleTo96(m_box->width(), dpiOf(m_form));
            o.Save();
        }
    });
}

void TMainSearch::RestoreSearchBoxWidth()
{
    RunLogged([this] {
        const int dpi = dpiOf(m_form);
        // The original minimum serves as the default. The result is then limited: with a minimum
        // of 150, a scaled width of 20 becomes 150 and 5000 becomes 2000. With a minimum above
        // 2000 the upper limit rises to it, as qBound needs limits in order.
        const int stored = TSearchBoxOptions::Load(ScaleTo96(m_minimumBoxWidth, dpi)).WidthSearchBox;
        // Junk in the store gives a box between its minimum and a sane maximum.
        m_box->setMinimumWidth(qBound(m_minimumBoxWidth, ScaleFrom96(stored, dpi), qMax(m_minimumBoxWidth, 2000)));
    });
}
