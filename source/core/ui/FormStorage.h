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
    // nothing (usable) was stored. A placement whose title bar would be out of
    // reach on the screens there are now (stored where windows have no frame,
    // as on the offscreen platform) keeps its size and is centred on the
    // primary screen.
    bool RestorePlacement();
    bool Active = true;
    // A restored placement larger than the screen is made smaller (a window
    // that sizes itself, as the main window, keeps its size and only moves).
    bool ShrinkToScreen = true;
private:
    QPointer<QWidget> m_form;
};

TFormStorage* CreateFormStorage(QWidget* form);

// The client rectangle of a window moved (and, with shrink, made smaller) so
// that the window with its frame (the title bar above the client area) lies
// inside area, and grown to at least minimum (what its layout needs) where
// area allows. Without shrink a window larger than area keeps its title bar
// and left edge on it.
QRect FitRectOntoArea(const QRect& client, const QMargins& frame, const QRect& area, const QSize& minimum, bool shrink = true);
// The frame a window manager puts around a window: the window's own when it
// is known, else that of the window over which it opens, else none.
QMargins WindowFrameMargins(const QWidget* window, const QWidget* over = nullptr);
// The available area of the screen that shows most of rect (the primary
// screen when none does).
QRect AvailableAreaFor(const QRect& rect);
// Puts a top-level window fully on its screen, title bar included, and at
// least as large as its layout needs (without shrink: only moved).
void FitWindowOntoScreen(QWidget* window, bool shrink = true);

// A title bar the window manager has not drawn yet (the window was never
// shown) is assumed this high.
constexpr int kAssumedTitleBarHeight = 32;
// True when the title bar above the client rectangle (as high as the frame's
// top, the assumed height when the frame is not known) shows on a screen's
// available area far enough to be taken with the mouse: 8 pixels of its
// height (all of a thinner one) and 48 of its width.
bool TitleBarReachable(const QRect& client, const QMargins& frame);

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
