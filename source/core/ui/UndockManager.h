#pragma once
// Tab sheets of the main window's page control taken out into windows of
// their own, and put back at their old place when that window closes.
#include "core/ui/RootForm.h"

#include <QList>
#include <QPointer>
#include <functional>

class QTabWidget;

class TUndockedPagecontrolItemForm : public TBaseForm {
    Q_OBJECT
public:
    // Takes the name (or the first free of name1..name10) and the main
    // window's density.
    TUndockedPagecontrolItemForm(QWidget* owner, const QString& formName, QWidget* mainWindow);
    QTabWidget* PageControl1 = nullptr;
    std::function<void(TUndockedPagecontrolItemForm*)> OnClose;
protected:
    void FormCreate() override;
    void FormClose() override;
private:
    QString m_requestedName;
    QPointer<QWidget> m_mainWindow;
};

class TPagecontrolUndockManager {
public:
    TPagecontrolUndockManager(QTabWidget* pageControl, std::function<void(QWidget* sheet)> pageChanged,
                              const QList<QWidget*>& allSheets, QWidget* ownerForm);
    ~TPagecontrolUndockManager();
    // Returns the new window (nullptr when nothing was undocked).
    TUndockedPagecontrolItemForm* UndockPage(QWidget* sheet);
    void DockBack(TUndockedPagecontrolItemForm* window);
    void ShowPage(QWidget* sheet);
    bool IsUndocked(QWidget* sheet) const;
    QList<QWidget*> GetUndockedSheets() const;
    void MinimizeAll();
    TUndockedPagecontrolItemForm* WindowOf(QWidget* sheet) const;
    // Shows or hides every tool button inside the container whose action is
    // named "acUndock" (any case); returns how many it changed.
    static int SetUndockButtonsVisible(QWidget* container, bool visible);
private:
    struct TUndockedPageItem {
        QPointer<QTabWidget> PageControl;
        QPointer<QWidget> Sheet;
        QString Caption;
        QPointer<TUndockedPagecontrolItemForm> Window;
    };
    QPointer<QTabWidget> m_pages;
    std::function<void(QWidget*)> m_pageChanged;
    QList<QWidget*> m_allSheets;
    QPointer<QWidget> m_owner;
    QList<TUndockedPageItem> m_items;
};
