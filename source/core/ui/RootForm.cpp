#include "core/ui/RootForm.h"

#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/ui/FormStorage.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QScreen>
#include <QWindow>

void TRootForm::SetReadOnlyMode(bool on)
{
    SetLibraryReadOnlyMode(on);
}

bool TRootForm::ReadOnlyMode()
{
    return LibraryReadOnlyMode();
}

TRootForm::TRootForm(QWidget* parent, const QString& name) : QDialog(parent)
{
    if (!name.isEmpty())
        setObjectName(name);
    // Designed at 96 dpi with a font height of 11 pixels ("Tahoma 8").
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    SetFormPixelsPerInch(this, 96);
}

TRootForm::~TRootForm()
{
    WriteLog(metaObject()->className(), LOG_DEBUG, QStringLiteral("RootForm.FormDestroy"));
    // A form that was never shown has no placement of its own to keep.
    if (m_created && !m_placementSaved && m_shownOnce) {
        try {
            if (m_placement)
                m_placement->SavePlacement();
        } catch (const std::exception& e) {
            LogException(metaObject()->className(), QStringLiteral("RootForm.FormDestroy()"), &e);
        }
        m_placementSaved = true;
    }
}

void TRootForm::CreateForm()
{
    if (m_created)
        return;
    m_created = true;
    FormCreate();
}

void TRootForm::FormCreate()
{
    WriteLog(metaObject()->className(), LOG_DEBUG, QStringLiteral("FormCreate"));
    try {
        QFont f = font();
        f.setFamily(FontNameMenu());
        setFont(f);
    } catch (...) {
        LogCaught();
    }
    // A window that named itself keeps its title; the others bear the program's name.
    if (windowTitle().isEmpty())
        setWindowTitle(QStringLiteral("Melomark"));
    m_placement.reset(CreateFormStorage(this));
    ConvertToWideControls();
    ScaleForm(this, ScreenPixelsPerInch, 96, GetHeaderPanel());
    if (ReadOnlyMode())
        ApplyWriteProtection(this);
    m_placementSaved = false;
    m_firstShow = true;
}

void TRootForm::FormShow()
{
    if (m_firstShow) {
        m_firstShow = false;
        try {
            m_placementRestored = RestoreFormPlacementScaled(this, m_placement.get(), GetHeaderPanel());
        } catch (const std::exception& e) {
            LogException(metaObject()->className(), QStringLiteral("RestoreFormPlacement failed"), &e);
        }
    }
    m_placementSaved = false;
}

void TRootForm::SavePlacementNow(const char* context)
{
    if (!m_shownOnce)
        return;
    try {
        if (m_placement)
            m_placement->SavePlacement();
        m_placementSaved = true;
    } catch (const std::exception& e) {
        LogException(metaObject()->className(), QString::fromLatin1(context), &e);
    }
}

void TRootForm::FormClose()
{
    SavePlacementNow("RootForm.FormClose()");
}

void TRootForm::showEvent(QShowEvent* event)
{
    if (!m_created)
        CreateForm();
    if (!event->spontaneous()) {
        const bool first = m_firstShow;
        FormShow();
        placeOverOwner(first);
        m_shownOnce = true;
    }
    QDialog::showEvent(event);
}

void TRootForm::placeOverOwner(bool firstShow)
{
    // The window that opened this one: the parent's window, else the main
    // window. The window manager keeps the dialog above it.
    QWidget* owner = parentWidget() ? parentWidget()->window() : qobject_cast<QWidget*>(MainWindowHandle());
    if (owner == this || (owner && !owner->isVisible()))
        owner = nullptr;
    if (owner && windowHandle() && !windowHandle()->transientParent() && owner->windowHandle())
        windowHandle()->setTransientParent(owner->windowHandle());
    // Without a stored placement a dialog opens centred over its owner (Qt's
    // own centring is off once the form has been moved or sized in code).
    if (firstShow && owner && !m_placementRestored) {
        QRect g = geometry();
        g.moveCenter(owner->geometry().center());
        move(g.topLeft());
    }
    FitWindowOntoScreen(this);
}

void TRootForm::closeEvent(QCloseEvent* event)
{
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    QDialog::closeEvent(event);
}

void TRootForm::done(int result)
{
    // Accept and reject hide the dialog without a close event.
    if (isVisible())
        FormClose();
    QDialog::done(result);
}

bool TRootForm::event(QEvent* event)
{
    if (event->type() == QEvent::ScreenChangeInternal) {
        if (!ScalingInProgress && windowHandle() && windowHandle()->screen()) {
            const int dpi = qRound(windowHandle()->screen()->logicalDotsPerInchX());
            ScaleFormOnDpiChange(this, dpi, QRect());
        }
    }
    return QDialog::event(event);
}

void TRootForm::ApplyWriteProtection(QWidget* container)
{
    if (!container)
        return;
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setReadOnly(true);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setReadOnly(true);
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setReadOnly(true);
        else if (qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            w->setEnabled(false);
        else if (qobject_cast<QAbstractButton*>(w)) {
            const QString n = w->objectName();
            if (n.compare(QLatin1String("btnOk"), Qt::CaseInsensitive) == 0 ||
                n.compare(QLatin1String("btnApply"), Qt::CaseInsensitive) == 0)
                w->setEnabled(false);
        }
        ApplyWriteProtection(w);
    }
}

// --- TBaseForm -----------------------------------------------------------------

namespace {

// Tool windows scroll their scroll areas by whole wheel notches (a delta
// below 120 scrolls nothing); lists and trees keep their own wheel handling,
// which already scrolls the one under the mouse rather than the focused one.
class TToolWindowWheel : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* target = qobject_cast<QWidget*>(watched);
        if (!target || !qobject_cast<TBaseForm*>(target->window()))
            return false;
        for (QWidget* w = target; w && !w->isWindow(); w = w->parentWidget()) {
            if (qobject_cast<QAbstractItemView*>(w))
                return false;
            if (auto* area = qobject_cast<QScrollArea*>(w)) {
                auto* wheel = static_cast<QWheelEvent*>(event);
                const int notches = wheel->angleDelta().y() / 120;
                QScrollBar* bar = area->verticalScrollBar();
                bar->setValue(bar->value() - notches * bar->singleStep());
                return true;
            }
        }
        return false;
    }
};

void installToolWindowWheel()
{
    static QPointer<TToolWindowWheel> filter;
    if (!filter && qApp) {
        filter = new TToolWindowWheel(qApp);
        qApp->installEventFilter(filter);
    }
}

} // namespace

TBaseForm::TBaseForm(QWidget* parent, const QString& name) : TRootForm(parent, name)
{
    installToolWindowWheel();
    // A window of its own (own task-bar entry), minimised and restored alone.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
}

void TBaseForm::FormCreate()
{
    TRootForm::FormCreate();
    m_baseFirstShow = true;
    m_firstActivation = true;
}

void TBaseForm::FormShow()
{
    TRootForm::FormShow();
    m_baseFirstShow = false;
}

void TBaseForm::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_firstActivation = false;
    TRootForm::changeEvent(event);
}
