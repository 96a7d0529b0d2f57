/*
 * Builds the white-header dialogs in code from fixed 96 dpi coordinates and keeps picture, title
 * and placement up to date while they live. The local builders create named, anchored children
 * owned by their parent and fill the TDialogHeader; the dialog constructors call them, so a
 * descendant's constructor can already set the texts. Two dialogs hook into FormCreate and
 * FormShow of TRootForm, while the third derives from QDialog and uses its own show, close and
 * done handlers. The heading must be set before FormCreate, or before the dialog is shown in the
 * third case, because the window title is made from it.
 */
#include "core/ui/DialogBaseForm.h"

#include "core/Language.h"
#include "core/Logging.h"
#include "core/ui/FormStorage.h"
#include "core/ui/IconSets.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

namespace {

// An invalid colour, the default, leaves the background alone and the parent shows through. With a
// colour, autoFillBackground is needed as well, since a child widget does not paint its palette
// background by itself.
QFrame* panel(QWidget* parent, const char* name, const QRect& r, const QColor& color = QColor())
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setGeometry(r);
    if (color.isValid()) {
        p->setAutoFillBackground(true);
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, color);
        p->setPalette(pal);
    }
    return p;
}

QFrame* bevelLine(QWidget* parent, const char* name, const QRect& r)
{
    // A line along the top edge of the given rectangle.
    auto* holder = new QFrame(parent);
    holder->setObjectName(QLatin1String(name));
    holder->setGeometry(r);
    auto* line = new QFrame(holder);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(0, 0, r.width(), 2);
    // The holder has the full rectangle and may be stretched; the line follows its width but stays
    // 2 pixels high at the top.
    SetAnchors(line, akLeft | akTop | akRight);
    return holder;
}

// Builds the header of a 444-pixel wide dialog.
void buildHeader(QWidget* form, TDialogHeader& h, int width)
{
    // The 68 pixels of header height are 62 for the white pnlDialog and 6 for the bevel strip
    // below it.
    h.PanelHeaderOuter = panel(form, "PanelHeaderOuter", QRect(0, 0, width, DialogHeaderHeight), Qt::white);
    SetAnchors(h.PanelHeaderOuter, akLeft | akTop | akRight);
    h.pnlDialogParent = panel(h.PanelHeaderOuter, "pnlDialogParent", QRect(0, 0, width, DialogHeaderHeight));
    SetAnchors(h.pnlDialogParent, akAll);
    h.pnlDialog = panel(h.pnlDialogParent, "pnlDialog", QRect(0, 0, width, 62), Qt::white);
    SetAnchors(h.pnlDialog, akLeft | akTop | akRight);
    h.bvlTop = bevelLine(h.pnlDialogParent, "bvlTop", QRect(0, 62, width, 6));
    SetAnchors(h.bvlTop, akLeft | akTop | akRight);
    h.lblDialog = new QLabel(h.pnlDialog);
    h.lblDialog->setObjectName(QStringLiteral("lblDialog"));
    QFont bold = h.lblDialog->font();
    bold.setBold(true);
    h.lblDialog->setFont(bold);
    // At width 444 the heading runs from 8 to 380, short of the picture, which starts at 444 - 8 -
    // 48 = 388.
    h.lblDialog->setGeometry(8, 8, width - 8 - 64, 16);
    SetAnchors(h.lblDialog, akLeft | akTop | akRight);
    h.lblDialogDescription = new QLabel(h.pnlDialog);
    h.lblDialogDescription->setObjectName(QStringLiteral("lblDialogDescription"));
    h.lblDialogDescription->setWordWrap(true);
    h.lblDialogDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    h.lblDialogDescription->setGeometry(29, 27, 355, 35);
    SetAnchors(h.lblDialogDescription, akAll);
    h.imgPanel = new QLabel(h.pnlDialog);
    h.imgPanel->setObjectName(QStringLiteral("imgPanel"));
    h.imgPanel->setGeometry(width - 8 - 48, 8, 48, 48);
    h.imgPanel->setAttribute(Qt::WA_TranslucentBackground);
    SetAnchors(h.imgPanel, akTop | akRight);
    h.pnlDialogFooter = panel(form, "pnlDialogFooter", QRect(0, DialogHeaderHeight, width, 0));
    h.pnlDialogFooter->hide();
}

void alignHeaderImage(QWidget* form, TDialogHeader& h)
{
    if (!h.imgPanel || !h.pnlDialog)
        return;
    // The margin grows with the density but the picture stays 48 pixels. At 144 ppi and a panel
    // 666 wide the margin is 12 and the picture starts at 666 - 12 - 48 = 606.
    const int ppi = GetFormPixelsPerInch(form);
    h.imgPanel->setGeometry(h.pnlDialog->width() - MulDiv(8, ppi, 96) - 48, h.lblDialog->y(), 48, 48);
    // Without new distances the next resize of the panel would put the picture back at its old
    // distance from the right edge.
    RecordAnchorDistances(h.pnlDialog);
}

void setDialogImage(QWidget* form, TDialogHeader& h, int index)
{
    try {
        // A null pixmap keeps the picture shown so far; the window icon is set in either case.
        const QPixmap p = LoadProgramIconPixmap(index, 48);
        if (!p.isNull())
            h.imgPanel->setPixmap(p);
        form->setWindowIcon(ExtractProgramIcon(index));
    } catch (...) {
        // A missing picture leaves the header as it is.
        LogCaught();
    }
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(r);
    // Anchored to the lower right corner, the button keeps its size and moves with that corner.
    SetAnchors(b, akRight | akBottom);
    return b;
}

// The frame both dialog bases share: 444 x 371 (at least 250 x 250), the
// header, the bevel above the buttons, and OK (the default) and Cancel.
void buildDialogFrame(QDialog* d, TDialogHeader& header, QFrame*& bvlBottom, QPushButton*& btnOK, QPushButton*& btnCancel)
{
    // The size comes first, because SetAnchors notes how far each child is from the edges of its
    // parent at that moment.
    d->resize(444, 371);
    d->setMinimumSize(250, 250);
    buildHeader(d, header, 444);
    bvlBottom = bevelLine(d, "bvlBottom", QRect(0, 371 - 45, 444, 45));
    SetAnchors(bvlBottom, akLeft | akRight | akBottom);
    // OK starts at x = 444 - 8 - 81 - 8 - 81 = 266 and Cancel at 355, both at y = 371 - 8 - 25 - 4
    // = 334, which is 8 below the bevel line at 326.
    btnOK = dialogButton(d, "btnOK", MmkTr("&OK"), QRect(444 - 8 - 81 - 8 - 81, 371 - 8 - 25 - 4, 81, 25));
    btnOK->setDefault(true);
    btnCancel = dialogButton(d, "btnCancel", MmkTr("Abbre&chen"), QRect(444 - 8 - 81, 371 - 8 - 25 - 4, 81, 25));
    QObject::connect(btnOK, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(btnCancel, &QPushButton::clicked, d, &QDialog::reject);
}

} // namespace

// --- TDialogBaseForm -----------------------------------------------------------

TDialogBaseForm::TDialogBaseForm(QWidget* parent, const QString& name) : TRootForm(parent, name)
{
    // Naming the hints one by one leaves out the minimise and maximise buttons a plain Qt::Window
    // would get.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildDialogFrame(this, Header, bvlBottom, btnOK, btnCancel);
    // The picture is a plain QLabel without a double-click signal, so eventFilter listens for it.
    imgPanel->installEventFilter(this);
}

QWidget* TDialogBaseForm::GetHeaderPanel()
{
    return Header.pnlDialogParent;
}

void TDialogBaseForm::FormCreate()
{
    TRootForm::FormCreate();
    // Read once: a heading changed after this does not reach the window title.
    setWindowTitle(QStringLiteral("Melomark - ") + lblDialog->text());
    // Comes after the base call, so it works with the panel width and density which that call
    // leaves behind.
    AlignHeaderImage();
    m_firstActivation = true;
    m_dialogFirstShow = true;
}

void TDialogBaseForm::FormShow()
{
    TRootForm::FormShow();
    // The picture is aligned again on the first show after FormCreate; later shows leave it where
    // it is.
    if (m_dialogFirstShow) {
        m_dialogFirstShow = false;
        AlignHeaderImage();
    }
}

void TDialogBaseForm::changeEvent(QEvent* event)
{
    // ActivationChange also arrives when the window loses activation; isActiveWindow tells the two
    // apart. The flag thus stays true until the dialog first becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_firstActivation = false;
    TRootForm::changeEvent(event);
}

void TDialogBaseForm::AlignHeaderImage()
{
    alignHeaderImage(this, Header);
}

void TDialogBaseForm::SetDialogImage(int index)
{
    m_dialogImage = index;
    setDialogImage(this, Header, index);
}

void TDialogBaseForm::ShowCompactLayout()
{
    // The override makes HideDialogHeader answer true for this one call, whatever the setting
    // says. A std::exception is caught below, so the override is taken back after a failure too.
    SetHideDialogHeaderOverride(true);
    try {
        const int ppi = GetFormPixelsPerInch(this);
        ScaleForm(this, ppi, ppi, GetHeaderPanel());
    } catch (const std::exception& e) {
        LogException(metaObject()->className(), QStringLiteral("ShowCompactLayout"), &e);
    }
    SetHideDialogHeaderOverride(std::nullopt);
}

bool TDialogBaseForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == imgPanel && event->type() == QEvent::MouseButtonDblClick) {
        ShowCompactLayout();
        // The double-click is used up here. The picture disappears together with the header, so
        // the user cannot trigger this again.
        return true;
    }
    return TRootForm::eventFilter(watched, event);
}

// --- TDialogBaseWithStatusbarForm --------------------------------------------------

TDialogBaseWithStatusbarForm::TDialogBaseWithStatusbarForm(QWidget* parent, const QString& name)
    : TRootForm(parent, name)
{
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(444, 371);
    setMinimumSize(250, 250);
    buildHeader(this, Header, 444);
    // The bottom area is 45 + 19 = 64 high and starts at y = 307: the button strip on top, the
    // status bar at y = 45 within it.
    constexpr int statusHeight = 19, bottomHeight = 45 + statusHeight;
    pnlBottom = panel(this, "pnlBottom", QRect(0, 371 - bottomHeight, 444, bottomHeight));
    SetAnchors(pnlBottom, akLeft | akRight | akBottom);
    pnlBottomTop = panel(pnlBottom, "pnlBottomTop", QRect(0, 0, 444, 45));
    SetAnchors(pnlBottomTop, akLeft | akTop | akRight);
    bvlBottom = bevelLine(pnlBottomTop, "bvlBottom", QRect(0, 0, 444, 45));
    SetAnchors(bvlBottom, akAll);
    // The coordinates are relative to the 45-pixel strip, so the buttons sit at y = 45 - 8 - 25 -
    // 4 = 8; their x positions are those of buildDialogFrame.
    btnOK = dialogButton(pnlBottomTop, "btnOK", MmkTr("&OK"), QRect(444 - 8 - 81 - 8 - 81, 45 - 8 - 25 - 4, 81, 25));
    btnOK->setDefault(true);
    btnCancel = dialogButton(pnlBottomTop, "btnCancel", MmkTr("Abbre&chen"), QRect(444 - 8 - 81, 45 - 8 - 25 - 4, 81, 25));
    StatusBar1 = new QStatusBar(pnlBottom);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setGeometry(0, 45, 444, statusHeight);
    StatusBar1->setSizeGripEnabled(false);
    SetAnchors(StatusBar1, akLeft | akRight | akBottom);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* TDialogBaseWithStatusbarForm::GetHeaderPanel()
{
    return Header.pnlDialogParent;
}

// An explicitly set font marks the bar with WA_SetFont, and ApplyFormScaling then scales it
// separately from the form's font.
void TDialogBaseWithStatusbarForm::FormCreate()
{
    // The status bar follows the form's font from here on.
    StatusBar1->setFont(font());
    TRootForm::FormCreate();
    setWindowTitle(QStringLiteral("Melomark - ") + lblDialog->text());
    AlignHeaderImage();
    m_firstActivation = true;
    m_dialogFirstShow = true;
}

void TDialogBaseWithStatusbarForm::FormShow()
{
    TRootForm::FormShow();
    // One alignment on the first show after FormCreate, as in TDialogBaseForm.
    if (m_dialogFirstShow) {
        m_dialogFirstShow = false;
        AlignHeaderImage();
    }
}

void TDialogBaseWithStatusbarForm::changeEvent(QEvent* event)
{
    // Cleared on gaining activation, not on losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_firstActivation = false;
    TRootForm::changeEvent(event);
}

void TDialogBaseWithStatusbarForm::AlignHeaderImage()
{
    alignHeaderImage(this, Header);
}

void TDialogBaseWithStatusbarForm::SetDialogImage(int index)
{
    m_dialogImage = index;
    setDialogImage(this, Header, index);
}

// --- TDialogBaseNoScaleForm ----------------------------------------------------

TDialogBaseNoScaleForm::TDialogBaseNoScaleForm(QWidget* parent, const QString& name) : QDialog(parent)
{
    setObjectName(name.isEmpty() ? QStringLiteral("DialogBaseNoScaleForm") : name);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // showEvent compares the title with exactly this text to tell whether a descendant has set its
    // own.
    setWindowTitle(QStringLiteral("Melomark"));
    buildDialogFrame(this, Header, bvlBottom, btnOK, btnCancel);
    setMinimumSize(250, 250);
    m_placement.reset(CreateFormStorage(this));
}

// Defaulted here, where FormStorage.h is included, because deleting the storage needs the complete
// type.
TDialogBaseNoScaleForm::~TDialogBaseNoScaleForm() = default;

void TDialogBaseNoScaleForm::savePlacement(const char* context)
{
    // Before the first show the dialog still has its built-in size; saving that would overwrite
    // the stored placement before it was ever restored.
    if (!m_placement || m_firstShow)
        return;
    try {
        m_placement->SavePlacement();
    } catch (const std::exception& e) {
        LogException("TDialogBaseNoScaleForm", QString::fromLatin1(context), &e);
    }
}

void TDialogBaseNoScaleForm::done(int result)
{
    // Checked before the base call, which hides the dialog. A dialog that was not on screen saves
    // nothing.
    if (isVisible())
        savePlacement("DialogBaseNoScale.FormClose()");
    QDialog::done(result);
}

void TDialogBaseNoScaleForm::closeEvent(QCloseEvent* event)
{
    savePlacement("DialogBaseNoScale.FormClose()");
    QDialog::closeEvent(event);
}

void TDialogBaseNoScaleForm::AlignHeaderImage()
{
    alignHeaderImage(this, Header);
}

void TDialogBaseNoScaleForm::SetDialogImage(int index)
{
    setDialogImage(this, Header, index);
}

void TDialogBaseNoScaleForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_firstShow) {
        // Cleared before the restore, so a failing restore is not repeated and later saves are no
        // longer held back.
        m_firstShow = false;
        try {
            if (m_placement)
                m_placement->RestorePlacement();
        } catch (const std::exception& e) {
            LogException("TDialogBaseNoScaleForm", QStringLiteral("RestoreFormPlacement failed"), &e);
        }
    }
    // Only the default title is replaced. A title set by a descendant stays, and so does the
    // default when the heading is empty.
    if (!lblDialog->text().isEmpty() && windowTitle() == QLatin1String("Melomark"))
        setWindowTitle(QStringLiteral("Melomark - ") + lblDialog->text());
    AlignHeaderImage();
}
