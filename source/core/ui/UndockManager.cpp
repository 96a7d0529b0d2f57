/*
 * Moves pages of a tab widget into windows of their own and back. UndockPage takes a sheet out of
 * the tabs, puts it into a new window and records both in m_items, which the queries and ShowPage
 * then search. Closing the window runs its OnClose callback, which leads to DockBack; that removes
 * the record and inserts the sheet at its place again. The callback points into the manager, so it
 * is cleared before a window is deleted.
 */
#include "core/ui/UndockManager.h"

#include "core/Logging.h"
#include "core/MenuCaption.h"
#include "core/ProgramState.h"
#include "core/SystemUtils.h"
#include "core/ui/IconSets.h"

#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
// Only top-level widgets are compared, and the asking window is skipped so that it does not
// collide with itself.
bool nameInUse(const QString& name, const QWidget* self)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != self && w->objectName() == name)
            return true;
    return false;
}

bool isVideoSheet(const QWidget* sheet)
{
    return sheet && sheet->objectName() == QLatin1String("TabSheetVideo");
}
} // namespace

TUndockedPagecontrolItemForm::TUndockedPagecontrolItemForm(QWidget* owner, const QString& formName,
                                                           QWidget* mainWindow)
    : TBaseForm(owner, QStringLiteral("UndockedPagecontrolItemForm")), m_requestedName(formName), m_mainWindow(mainWindow)
{
    setWindowFlag(Qt::Window, true);
    resize(545, 446);
    setMinimumSize(200, 150);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(0, 0, 545, 446);
    // The window shows a single sheet, so the tab bar would only repeat its title.
    PageControl1->tabBar()->hide();
    SetAnchors(PageControl1, akAll);
}

void TUndockedPagecontrolItemForm::FormCreate()
{
    setWindowIcon(ExtractProgramIcon(90));
    QString name = m_requestedName;
    if (nameInUse(name, this)) {
        name.clear();
        // If TSI_X is taken, TSI_X1 to TSI_X10 are tried in turn. When all are in use the name
        // stays empty and the object name is left as it was.
        for (int i = 1; i <= 10; ++i)
            if (!nameInUse(m_requestedName + QString::number(i), this)) {
                name = m_requestedName + QString::number(i);
                break;
            }
    }
    if (!name.isEmpty())
        setObjectName(name);
    // Created at the main window's density: the screen density would scale
    // the window a second time.
    const int saved = ScreenPixelsPerInch;
    const int mainPpi = m_mainWindow ? GetFormPixelsPerInch(m_mainWindow) : 96;
    ScreenPixelsPerInch = mainPpi;
    SetFormPixelsPerInch(this, 96);
    TBaseForm::FormCreate();
    ScreenPixelsPerInch = saved;
    if (m_mainWindow)
        setFont(m_mainWindow->font());
}

void TUndockedPagecontrolItemForm::FormClose()
{
    // The base class finishes its closing work first, because the callback may schedule this
    // window for deletion.
    TBaseForm::FormClose();
    if (OnClose)
        OnClose(this);
}

TPagecontrolUndockManager::TPagecontrolUndockManager(QTabWidget* pageControl, std::function<void(QWidget*)> pageChanged,
                                                     const QList<QWidget*>& allSheets, QWidget* ownerForm)
    : m_pages(pageControl), m_pageChanged(std::move(pageChanged)), m_allSheets(allSheets), m_owner(ownerForm)
{
}

TPagecontrolUndockManager::~TPagecontrolUndockManager()
{
    // Each record leaves the list before its window is deleted, and the callback is cleared so
    // that closing cannot reach a manager being destroyed. A failure is logged and the remaining
    // windows are still handled.
    for (int i = int(m_items.size()) - 1; i >= 0; --i) {
        try {
            TUndockedPageItem item = m_items.takeAt(i);
            if (item.Window) {
                item.Window->OnClose = nullptr;
                delete item.Window.data();
            }
        } catch (...) {
            LogCaught();
        }
    }
}

TUndockedPagecontrolItemForm* TPagecontrolUndockManager::UndockPage(QWidget* sheet)
{
    if (IsApplicationTerminating() || !sheet || !m_pages || IsUndocked(sheet))
        return nullptr;
    // The video sheet can be undocked only while Chromium is in use; DockBack applies the same
    // condition to its tab.
    if (isVideoSheet(sheet) && !UseChromium())
        return nullptr;
    const int index = m_pages->indexOf(sheet);
    if (index < 0)
        return nullptr;
    TUndockedPageItem item;
    item.PageControl = m_pages;
    item.Sheet = sheet;
    // Must be read before removeTab, after which the index no longer belongs to this sheet. The
    // caption is kept unstripped so that the tab gets it back unchanged.
    item.Caption = m_pages->tabText(index);
    auto* window = CreateMmkForm<TUndockedPagecontrolItemForm>(
        m_owner, QStringLiteral("TSI_") + StripToAlphanumeric(StripMenuAmpersands(item.Caption)), m_owner);
    window->setWindowTitle(StripMenuAmpersands(item.Caption));
    window->OnClose = [this](TUndockedPagecontrolItemForm* w) { DockBack(w); };
    // removeTab does not delete the page; addTab on the window's control then gives it a new
    // parent.
    m_pages->removeTab(index);
    window->PageControl1->addTab(sheet, item.Caption);
    window->PageControl1->setCurrentWidget(sheet);
    SetUndockButtonsVisible(sheet, false);
    window->show();
    item.Window = window;
    // The record is added last, so IsUndocked still answers false for this sheet while removeTab
    // and show run their handlers.
    m_items << item;
    return window;
}

void TPagecontrolUndockManager::DockBack(TUndockedPagecontrolItemForm* window)
{
    if (!window)
        return;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i].Window != window)
            continue;
        TUndockedPageItem item = m_items.takeAt(i);
        if (item.Sheet && item.PageControl) {
            // Back to its designed place among the sheets that are docked.
            int place = 0;
            for (QWidget* s : m_allSheets) {
                if (s == item.Sheet)
                    break;
                if (!IsUndocked(s) && item.PageControl->indexOf(s) >= 0)
                    ++place;
            }
            const int at = item.PageControl->insertTab(place, item.Sheet, item.Caption);
            item.PageControl->setTabVisible(at, !isVideoSheet(item.Sheet) || UseChromium());
            SetUndockButtonsVisible(item.Sheet, true);
            // The callback receives the control's current page, which need not be the sheet that
            // has just returned.
            if (m_pageChanged)
                m_pageChanged(item.PageControl->currentWidget());
        }
        break;
    }
    window->OnClose = nullptr;
    // Deletion is deferred because this usually runs from inside the window's own FormClose. A
    // window without a record is deleted as well.
    window->deleteLater();
}

void TPagecontrolUndockManager::ShowPage(QWidget* sheet)
{
    if (IsApplicationTerminating() || !sheet)
        return;
    if (TUndockedPagecontrolItemForm* w = WindowOf(sheet)) {
        // showNormal also brings back a window that MinimizeAll has minimized.
        w->showNormal();
        w->raise();
        w->activateWindow();
    } else if (m_pages) {
        m_pages->setCurrentWidget(sheet);
    }
}

TUndockedPagecontrolItemForm* TPagecontrolUndockManager::WindowOf(QWidget* sheet) const
{
    for (const auto& item : m_items)
        if (item.Sheet == sheet)
            return item.Window;
    return nullptr;
}

bool TPagecontrolUndockManager::IsUndocked(QWidget* sheet) const
{
    return WindowOf(sheet) != nullptr;
}

QList<QWidget*> TPagecontrolUndockManager::GetUndockedSheets() const
{
    QList<QWidget*> out;
    for (const auto& item : m_items)
        if (item.Sheet && !out.contains(item.Sheet))
            out << item.Sheet;
    return out;
}

void TPagecontrolUndockManager::MinimizeAll()
{
    for (const auto& item : m_items)
        if (item.Window)
            item.Window->showMinimized();
}

int TPagecontrolUndockManager::SetUndockButtonsVisible(QWidget* container, bool visible)
{
    if (!container)
        return 0;
    int changed = 0;
    for (QToolButton* b : container->findChildren<QToolButton*>()) {
        QAction* a = b->defaultAction();
        if (!a || a->objectName().compare(QLatin1String("acUndock"), Qt::CaseInsensitive) != 0)
            continue;
        // isHidden tells the button's own state, while isVisible would also be false for a button
        // on a page that is not showing. Equality means the state differs from the wanted one, so
        // only real changes are made and counted.
        if (b->isHidden() == visible) {
            b->setVisible(visible);
            ++changed;
        }
    }
    return changed;
}
