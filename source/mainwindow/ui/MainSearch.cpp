#include "MainSearch.h"

#include "MainForm.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "database/Settings.h"
#include "explorer/LookupTools.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/SearchBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
const char* const kSender = "TMainSearch";
} // namespace

TMainSearch::TMainSearch(TMainForm* form, TSearchBox* box) : QObject(form), m_form(form), m_box(box)
{
    m_box->NoDropDown = true;
    m_box->KeyHook = [this](QKeyEvent* e) { return boxKey(e); };
    connect(m_box, &QComboBox::editTextChanged, this, &TMainSearch::textChanged);
    connect(m_box, &TSearchBox::SearchChange, this, &TMainSearch::searchChanged);
    connect(qApp, &QApplication::focusChanged, this, &TMainSearch::focusChanged);
}

TMainSearch::~TMainSearch()
{
    if (m_handler) {
        m_handler->Cancel();
        m_handler->Destroying = true;
    }
    if (m_builder.joinable())
        m_builder.join();
    if (m_handler) {
        m_handler->StopLookupThread();
        if (LookupHandler == m_handler.get())
            LookupHandler = nullptr;
    }
    delete m_popup;
}

void TMainSearch::StartIndex()
{
    TSettings* s = GlobalSettings();
    if (m_handler || !s || !s->UseCoolSearch)
        return;
    try {
        m_handler = std::make_unique<TLookupHandler>();
        if (!m_handler->CheckMemory()) {
            WriteLog(kSender, LOG_WARN, QStringLiteral("Library too large for the type-ahead index"));
            m_handler.reset();
            return;
        }
        LookupHandler = m_handler.get();
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("CreateLookupHandler"), &e);
        m_handler.reset();
        return;
    }
    TLookupHandler* h = m_handler.get();
    QPointer<TMainSearch> self(this);
    m_builder = std::thread([h, self] {
        bool ok = true;
        try {
            h->BuildIndex();
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("InitLookupHandler"), &e);
            ok = false;
        }
        if (!h->Destroying)
            QMetaObject::invokeMethod(qApp, [self, ok] {
                if (!self)
                    return;
                self->m_ready = ok;
                self->m_box->LookupMode = ok;
            }, Qt::QueuedConnection);
    });
}

TMP3Explorer* TMainSearch::explorer() const
{
    return m_form->ExplorerHost() ? m_form->ExplorerHost()->Explorer() : nullptr;
}

void TMainSearch::textChanged(const QString& text)
{
    if (!m_handler || !m_ready)
        return;
    if (text.trimmed().size() < 2) {
        if (m_popup)
            m_popup->close();
        return;
    }
    m_pending = true;
    QPointer<TMainSearch> self(this);
    m_handler->StartLookup(text, [self] {
        if (self)
            self->lookupDone();
    });
}

void TMainSearch::lookupDone()
{
    m_pending = false;
    if (!m_handler || QCoreApplication::closingDown())
        return;
    if (!m_popup) {
        m_popup = new TSearchResultPopupForm(this, explorer(), nullptr);
        m_popup->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    m_popup->ClearResults();
    m_popup->Rows().FillFromLookup(*m_handler);
    if (m_popup->Rows().Count() == 0) {
        m_popup->close();
        return;
    }
    const QString text = m_box->currentText();
    QLineEdit* edit = m_box->lineEdit();
    const int cursor = edit->cursorPosition();
    m_popup->PlaceBelow(m_box);
    m_popup->ShowResults();
    if (!m_box->hasFocus() || QApplication::activeWindow() != m_form)
        FocusSearchBox();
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
        if (m_popup && m_popup->isVisible() && m_popup->Rows().FocusedRow()) {
            m_popup->FilterByFocusedResult();
            return;
        }
        e->SetQuickSearchText(m_box->currentText());
    } else {
        e->SetQuickSearchText(QString());
        e->SetSearchResultFilter(QString());
    }
    PostMainMessage(WM_REFRESHTREE, 0, 0);
}

void TMainSearch::focusChanged(QWidget* old, QWidget* now)
{
    // Focus leaving the application (now null) is a window activation, not a move away from the box.
    if (!m_popup || !m_popup->isVisible() || !old || !now)
        return;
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
    if (m_popup)
        m_popup->close();
    m_box->setEditText(QString());
    m_box->SetSearchActive(false);
    if (TMP3Explorer* e = explorer()) {
        e->SetQuickSearchText(QString());
        e->SetSearchResultFilter(QString());
    }
    if (refresh)
        PostMainMessage(WM_REFRESHTREE, 0, 0);
}
