#pragma once
// Density scaling of the program's windows. Windows are laid out at 96 dots
// per inch with fixed positions (as designed) and scaled at creation to the
// screen's density times the user's dialog font size over 8 (FontSizeMenu),
// again when their stored placement puts them on a screen of another density,
// and whenever the density of their screen changes.
//
// Controls keep their edges to their parent through anchors (left, top, right,
// bottom), which this unit also provides: Qt has no anchors of its own.
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <optional>

enum TAnchorKind : int { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = int;
constexpr TAnchors akLeftTop = akLeft | akTop;
constexpr TAnchors akAll = akLeft | akTop | akRight | akBottom;

// Gives a control anchors, measured from its parent's present size.
void SetAnchors(QWidget* control, TAnchors anchors);
TAnchors GetAnchors(const QWidget* control);
// Measures the anchor distances of the control and all controls inside it anew
// (after their geometry was changed by hand).
void RecordAnchorDistances(QWidget* root);

// Program-wide guard against re-entry from density changes that arrive while
// a form is being resized by these operations.
extern bool ScalingInProgress;
class TScalingGuard {
public:
    TScalingGuard() : m_old(ScalingInProgress) { ScalingInProgress = true; }
    ~TScalingGuard() { ScalingInProgress = m_old; }
private:
    bool m_old;
};

// The density a form is laid out for (96 until it is scaled).
int GetFormPixelsPerInch(const QWidget* form);
void SetFormPixelsPerInch(QWidget* form, int ppi);
// Settings/FontSizeMenu (default 8), Settings/FontNameMenu (default: the
// application font's family).
int FontSizeMenu();
QString FontNameMenu();
// The compact layout switch: the stored setting, unless a caller overrides it
// for the duration of one scaling (the header double-click of dialogs).
bool HideDialogHeader();
void SetHideDialogHeaderOverride(std::optional<bool> value);
// Form density times FontSizeMenu over 8.
int GetMenuPixelsPerInch(const QWidget* form);
// a * b / c rounded to the nearest integer (0 when c is 0).
int MulDiv(int a, int b, int c);

void ScaleForm(QWidget* form, int newDensity, int oldDensity, QWidget* header = nullptr);
void ScaleFormToRect(QWidget* form, int newDensity, int oldDensity, const std::optional<QRect>& rect,
                     QWidget* header = nullptr);
void ApplyFormScaling(QWidget* form, int effectiveNew, int oldDensity, const std::optional<QRect>& rect,
                      QWidget* header, int newDensity, int formDensity);
// The density of the screen that holds the point (the primary screen's when
// none does).
int GetMonitorDpiAt(int x, int y);
// A density change of the form's screen: scales from the form's density.
void ScaleFormOnDpiChange(QWidget* form, int newDensity, const QRect& suggested);
// Hides the control, moves the form's direct children below it up, shrinks a
// panel parent and the form; returns the height removed (≤ 0: nothing done).
int HideControlAndShrinkForm(QWidget* form, QWidget* control);
