#pragma once
// Window placement kept in the settings store (section "Storage/<form name>"),
// the making inert of a form while a job runs on it, and screen questions.
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class TFormStorage {
public:
    explicit TFormStorage(QWidget* form);
    // "Storage/" followed by the form's name without a trailing "_<digits>".
    QString Section() const;
    // Writes position, size and window state; raises EMelomark when the store
    // cannot be written.
    void SavePlacement();
    // Puts the stored placement back. A placement that lies off every screen,
    // or has no usable size, is not used: the form keeps its designed size and
    // is centred on the primary screen, and the fault is logged. False when
    // nothing (usable) was stored.
    bool RestorePlacement();
    bool Active = true;
private:
    QPointer<QWidget> m_form;
};

TFormStorage* CreateFormStorage(QWidget* form);

// 0-based index of the first screen whose rectangle holds the point; 0 when
// none does.
int GetMonitorIndexAt(int x, int y);
// True when the rectangle shows at least 48 × 24 pixels on some screen.
bool IsRectOnSomeScreen(const QRect& r);

// Disables (enable false) or re-enables a form's menus, direct children and
// actions, remembering in the state list what was enabled so that a control
// disabled before stays disabled. keep stays usable and gets the focus.
void SetFormInputEnabled(QWidget* form, bool enable, QList<QPointer<QObject>>& stateObjects, QList<int>& state,
                         QWidget* keep = nullptr);
