// The lyrics page ("Liedtext") of the main window: shows the focused title's
// lyrics and lets the user edit, delete and copy them. Every change is a
// preview of the title's lyrics column inside the explorer's transaction;
// the commit writes it into the file.
#include "mainwindow/ui/MainActionHandlers.h"

#include "core/Logging.h"
#include "core/Translator.h"
#include "core/ui/RootForm.h"
#include "explorer/MP3Explorer.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "import/Merge.h"
#include "mainwindow/ActionRules.h"
#include "mainwindow/MainFrame.h"
#include "mainwindow/ui/MainForm.h"
#include "online/LyricsAccess.h"
#include "online/ui/EditLyricsForm.h"
#include "tags/MP3List.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {


// Puts one panel into the sheet named tsLyrics and finds it again by its object name, so the
// functions at the end need no stored pointer. LyricsPanelBuild has to run first; before that, the
// others do nothing or return an empty text or -1. LyricsTrackShown hands in the focused title,
// and the panel works on its own clone of it. Editing and deleting both end in store, which
// updates the library, then the clone, then the visible row.
const TTranslator Tr("TMainForm");

class TLyricsPanel : public QWidget {
public:
    TLyricsPanel(TMainForm& form, QWidget* sheet) : QWidget(sheet), m_form(form)
    {
        // lyricsPanelOf searches for this name. The class has no Q_OBJECT, so the search accepts
        // any QWidget type and the name alone picks the panel; it must stay unique in the window
        // and match there.
        setObjectName(QStringLiteral("PanelLyricsBrowser"));
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto* bar = new QToolBar(this);
        bar->setObjectName(QStringLiteral("ToolBar5"));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        m_retrieve = button(bar, "btRetrieveLyrics", Tr("Im Internet suchen"), Tr("Liedtexte im Internet suchen"));
        m_edit = button(bar, "btEditLyrics", Tr("Bearbeiten..."), Tr("Liedtext bearbeiten"));
        m_delete = button(bar, "btDeleteLyrics", Tr("Löschen"), Tr("Liedtext entfernen"));
        m_copy = button(bar, "btCopyLyrics", Tr("Kopieren"), Tr("Liedtext in Zwischenablage kopieren"));
        // The online search has no work of its own here: the button stays hidden
        // (a tool bar shows or hides its widgets through their actions).
        for (QAction* a : bar->actions())
            if (bar->widgetForAction(a) == m_retrieve)
                a->setVisible(false);
        box->addWidget(bar);
        m_browser = new QTextBrowser(this);
        m_browser->setObjectName(QStringLiteral("WebBrowserLyrics"));
        // A click on a link must not replace the lyrics with another page.
        m_browser->setOpenLinks(false);
        box->addWidget(m_browser, 1);
        connect(m_edit, &QToolButton::clicked, this, [this] { RunLogged([this] { Edit(); }); });
        connect(m_delete, &QToolButton::clicked, this, [this] { RunLogged([this] { Delete(); }); });
        connect(m_copy, &QToolButton::clicked, this, [this] { Copy(); });
        // Created after the browser because the callback writes into it. The first event is empty,
        // as no search is started from here.
        m_access = std::make_unique<TLyricsAccess>(TLyricsAccess::TDoneEvent{},
                                                   [this](const QString& html) { m_browser->setHtml(html); });
        updateButtons();
    }

    // The focused title (a copy of it is kept) and the number of selected titles.
    void TrackShown(const TMP3Item* item, int selected)
    {
        m_selected = selected;
        // The clone makes the panel independent of the lifetime of the caller's item. With several
        // titles selected it is still kept, so TrackId() keeps answering although no text is
        // shown.
        m_item.reset(item ? item->Clone() : nullptr);
        if (m_item && selected == 1)
            m_access->ShowLyrics(m_item->Lyrics);
        else
            m_access->Clear();
        updateButtons();
    }

    void Edit()
    {
        // The buttons show the state of the last update, so the title and the read-only mode are
        // tested again when the command runs.
        if (!m_item || LibraryReadOnlyMode())
            return;
        if (TMP3Explorer* e = MainExplorer(m_form))
            e->EndEditNodes();
        // The unique_ptr deletes the dialog on each way out, instead of leaving it to its parent,
        // the main window.
        std::unique_ptr<TEditLyricsForm> editor(CreateMmkForm<TEditLyricsForm>(&m_form));
        editor->SetLyrics(m_item->Lyrics);
        if (editor->exec() != QDialog::Accepted)
            return;
        const QString text = editor->GetLyrics();
        store(text);
        m_access->ShowLyrics(text);
    }

    void Delete()
    {
        if (!m_item || LibraryReadOnlyMode())
            return;
        store(QString());
        m_access->Clear();
    }

    void Copy()
    {
        // Takes the stored text of the clone, not the browser's rendered text. Nothing is changed,
        // so this works in read-only mode too.
        if (m_item)
            QApplication::clipboard()->setText(m_item->Lyrics);
    }

    QString ShownText() const { return m_browser->toPlainText(); }
    int TrackId() const { return m_item ? m_item->TrackID : -1; }

private:
    static QToolButton* button(QToolBar* bar, const char* name, const QString& caption, const QString& hint)
    {
        auto* b = new QToolButton(bar);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint);
        bar->addWidget(b);
        return b;
    }

    void updateButtons()
    {
        const bool single = m_item && m_selected == 1;
        // With one title in a read-only library only copying is enabled; with three selected
        // titles no button is.
        const bool writable = single && !LibraryReadOnlyMode();
        m_edit->setEnabled(writable);
        m_delete->setEnabled(writable);
        m_retrieve->setEnabled(writable);
        m_copy->setEnabled(single);
    }

    // The title's lyrics become text, as a preview change of the open edit.
    void store(const QString& text)
    {
        TMP3Explorer* e = MainExplorer(m_form);
        if (!e || !m_item)
            return;
        // The transaction must be open before the merge writes, otherwise the change would not
        // belong to the preview that a rollback undoes.
        e->BeginTrans();
        {
            TMerge merge;
            QVariant stored;
            merge.SetTitleProperty(m_item->TrackID, QStringLiteral("Lyrics"), text, stored);
        }
        // Reached only when SetTitleProperty did not throw, so the clone never shows lyrics that
        // the library did not take.
        m_item->Preview = true;
        m_item->Lyrics = text;
        // The list shows the change at once; without its record the node is read again.
        TMP3Item* row = e->GetFocusedItem();
        // The focus may be on another title or on none, so the track number decides whether this
        // row may be changed directly.
        if (row && row->TrackID == m_item->TrackID) {
            row->Preview = true;
            row->Lyrics = text;
            if (TExplorerHostForm* host = m_form.ExplorerHost())
                host->ListView()->viewport()->update();
        } else {
            RunLogged([e] { e->RefreshHighlighted(); });
        }
        // The number of pending changes may have grown, so the commit commands are set again.
        m_form.Frame().UpdateCommitActions(LibraryCommitCounts());
    }

    TMainForm& m_form;
    std::unique_ptr<TMP3Item> m_item;
    int m_selected = 0;
    QToolButton* m_retrieve = nullptr;
    QToolButton* m_edit = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_copy = nullptr;
    QTextBrowser* m_browser = nullptr;
    std::unique_ptr<TLyricsAccess> m_access;
};

TLyricsPanel* lyricsPanelOf(TMainForm& form) { return form.findChild<TLyricsPanel*>(QStringLiteral("PanelLyricsBrowser")); }

} // namespace

void LyricsPanelBuild(TMainForm& form)
{
    if (lyricsPanelOf(form))
        return;
    QWidget* sheet = nullptr;
    for (QWidget* s : form.PageSheetWidgets())
        if (s->objectName() == QLatin1String("tsLyrics"))
            sheet = s;
    if (!sheet || !sheet->layout())
        return;
    // The sheet's placeholder gives way to the panel.
    for (QWidget* l : sheet->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        l->hide();
    // Built after the loop above: the constructor makes the panel a child of the sheet, and an
    // earlier panel would be hidden along with the placeholder.
    sheet->layout()->addWidget(new TLyricsPanel(form, sheet));
}

void LyricsTrackShown(TMainForm& form, const TMP3Item* item, int selected)
{
    if (TLyricsPanel* p = lyricsPanelOf(form))
        RunLogged([&] { p->TrackShown(item, selected); });
}

QString LyricsPanelText(TMainForm& form)
{
    TLyricsPanel* p = lyricsPanelOf(form);
    return p ? p->ShownText() : QString();
}

int LyricsPanelTrackId(TMainForm& form)
{
    TLyricsPanel* p = lyricsPanelOf(form);
    return p ? p->TrackId() : -1;
}
