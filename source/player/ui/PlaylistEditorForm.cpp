/*
 * Puts one TPlaylistEditor and the TPlaylistPanel showing it into a window that deletes itself
 * once a close is accepted. The editor is created first and destroyed last, since the panel works
 * on it. Editor calls that open, save or check the file run through RunLogged and carry their
 * result out in a captured local.
 */
#include "player/ui/PlaylistEditorForm.h"

#include "core/Logging.h"
#include "player/ui/RepairPlaylistForm.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QTableView>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QVBoxLayout>

TPlaylistEditorForm::TPlaylistEditorForm(int number, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_editor(std::make_unique<TPlaylistEditor>(QStringLiteral("PlaylistEditorForm%1").arg(number), false)),
      m_number(number)
{
    setObjectName(QStringLiteral("PlaylistEditorForm%1").arg(number));
    // An accepted close destroys the form and its editor, so OnClosing is the host's moment to
    // drop its pointers.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QCoreApplication::translate("TPlaylistEditorForm", "Playliste"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    m_panel = new TPlaylistPanel(m_editor.get(), this);
    v->addWidget(m_panel);
    m_editor->OnPlaylistName = [this](const QString& name) {
        setWindowTitle(name.isEmpty() ? QCoreApplication::translate("TPlaylistEditorForm", "Playliste") : name);
        m_panel->ShowName();
    };
    acRepairPlaylist = new QAction(QCoreApplication::translate("TPlaylistEditorForm", "Playliste reparieren..."), this);
    acRepairPlaylist->setObjectName(QStringLiteral("acRepairPlaylist"));
    addAction(acRepairPlaylist);
    connect(acRepairPlaylist, &QAction::triggered, this, [this] { RepairPlaylist(); });
    // The button repairs the window's own playlist: its list takes the focus first.
    m_panel->SetRepairHook([this] {
        m_panel->List()->setFocus();
        RepairPlaylist();
    });
    resize(420, 520);
}

TRepairPlaylistForm* TPlaylistEditorForm::RepairPlaylist()
{
    // The focus is read before the repair window opens, as that window may take it.
    const QWidget* f = QApplication::focusWidget();
    const bool listActive = f && (f == m_panel->List() || m_panel->List()->isAncestorOf(f));
    // The repair window may outlive this form; the guarded pointer then turns its closing callback
    // into a no-op.
    QPointer<TPlaylistEditorForm> self(this);
    return ShowRepairPlaylistForm(this, m_editor.get(), listActive, RepairSetup, [self](TRepairPlaylistForm*) {
        if (self)
            self->RepairClosed();
    });
}

void TPlaylistEditorForm::RepairClosed()
{
    RunLogged([this] { m_editor->CheckFileChanged(); });
}

// Left to QWidget, the panel would be deleted only after the members, and so after m_editor.
TPlaylistEditorForm::~TPlaylistEditorForm()
{
    // The panel's view goes before the model it shows.
    delete m_panel;
    m_panel = nullptr;
}

void TPlaylistEditorForm::SetStayOnTop(bool on)
{
    m_stayOnTop = on;
    // Changing the flag hides a visible window, so it is shown again.
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        show();
}

bool TPlaylistEditorForm::OpenPlaylist(const QString& fileName)
{
    if (!QFileInfo(fileName).isFile())
        return false;
    bool ok = false;
    RunLogged([&] { ok = m_editor->OpenPlaylist(fileName, false); });
    // Filter and name are updated after a failed open too.
    m_panel->ResetFilter();
    m_panel->ShowName();
    return ok;
}

void TPlaylistEditorForm::closeEvent(QCloseEvent* event)
{
    // Starting at true, the window stays open only when QuerySave answers false.
    bool ok = true;
    RunLogged([&] { ok = m_editor->QuerySave(false); });
    if (!ok) {
        event->ignore();
        return;
    }
    if (OnClosing)
        OnClosing(this);
    event->accept();
}
