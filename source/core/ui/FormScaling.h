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
// Gives a designed dialog another size before it is shown: the controls it
// has already (header, bottom panel, buttons) move and stretch as their
// anchors say, as they would when the user resizes the window, and the
// anchors are measured anew for later resizes.
void ResizeDesignedDialog(QWidget* dialog, int width, int height);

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

class QAbstractButton;
class QFontMetrics;
class QLabel;
class QToolBar;
class TFormStorage;

// The parts of a form that do not follow the dialog font size: status-bar
// panels, tree columns and rows, toolbar icons. Run inside every scaling with
// the plain densities (newDensity, the form's old density).
void ScaleMenusAndControls(QWidget* form, int newDensity, int oldDensity);
void ScaleControls(QWidget* form, QWidget* container, int newDensity, int oldDensity);
// A toolbar of the program's icons: its design icon size is kept in its "Tag"
// property (taken from its icon size the first time), and its icons become
// the program's size nearest below design size × density ÷ 96 (16, 22 or 24,
// 32, 48), so that scaling twice never grows it twice.
void ScaleToolBar(QToolBar* toolBar, int density);
// The program's icon of that number in the size that fits the button (by the
// smaller side of its contents: 53 and above 48, 37 to 52 32, 27 to 36 the
// large size, else 16). A missing icon leaves the button as it was.
void LoadButtonGlyph(QAbstractButton* button, int index);
// The same for a picture label: above 48 the 48-pixel icon, 32 to 48 the
// 32-pixel one, 22 to 31 the large size, else 16.
void LoadIconIntoImage(QLabel* image, int index);
// The program icon size for a side length, by the rules of LoadButtonGlyph.
int ButtonGlyphSize(int side);
int ImageIconSize(int side);
// True when the control takes its font from its parents all the way up.
bool UsesParentFont(const QWidget* control);
// Name and point size of the desktop's general font (the default of the
// dialog font settings).
void GetIconTitleFont(QString& name, int& size);
// Height of a menu item: the proposed height, or the height of "Wydg" plus 4
// when that is larger.
struct TPopupMenuHelper {
    static int MeasureItem(int proposedHeight, const QFontMetrics& metrics);
};
// Restores the stored placement; a screen of another density than the
// form's scales the form once more (size × screen ÷ form density, dialog
// font size included). Density changes meanwhile are ignored.
bool RestoreFormPlacementScaled(QWidget* form, TFormStorage* placement, QWidget* header);
