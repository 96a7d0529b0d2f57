// The base forms: designed sizes and header at two densities and font sizes,
// the compact layout, placement storage, read-only mode and anchors.
#include "test_ui_support.h"

#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ui/DialogBaseForm.h"
#include "core/ui/FormStorage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QScreen>
#include <QStatusBar>
#include <gtest/gtest.h>

using namespace uitest;

namespace {

// One density and menu font size together with the client size, header height and button size they
// must lead to.
struct TDensityCase {
    int ppi;
    int fontSize;
    QSize client;
    int header;
    QSize button;
};

} // namespace

TEST(UiForms, DialogSizesFollowDensityAndFontSize)
{
    // Status bars follow the density alone in the design; here the whole form
    // scales by density × FontSizeMenu / 8.
    const TDensityCase cases[] = {
        {96, 8, QSize(444, 371), 68, QSize(81, 25)},
        {144, 8, QSize(666, 557), 102, QSize(122, 38)},
        {96, 10, QSize(555, 464), 85, QSize(101, 31)},
    };
    // At 144 dpi the factor is 1.5, so 444 × 371 becomes 666 × 556.5, rounded up to 557, and the
    // header 68 × 1.5 = 102. At font size 10 it is 1.25, which gives 555 × 463.75, so 464, and a
    // header of 85.
    for (const auto& c : cases) {
        // Density and font size are read while the form is being created, so both are set first.
        ScreenPixelsPerInch = c.ppi;
        RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), c.fontSize);
        // Each case has a form name of its own, so a placement stored for one cannot affect
        // another.
        auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("SizeDialog%1x%2").arg(c.ppi).arg(c.fontSize));
        EXPECT_EQ(form->size(), c.client) << c.ppi << " dpi, size " << c.fontSize;
        EXPECT_EQ(form->Header.PanelHeaderOuter->height(), c.header) << c.ppi;
        EXPECT_EQ(form->btnOK->size(), c.button) << c.ppi;
        // This is the density alone; the font size enters the layout but not this value.
        EXPECT_EQ(GetFormPixelsPerInch(form), c.ppi);
        // Right and bottom anchored buttons keep their distance to the corner.
        EXPECT_NEAR(form->width() - form->btnCancel->geometry().right(), MulDiv(9, c.ppi * c.fontSize, 96 * 8), 2)
            << c.ppi << "/" << c.fontSize;
        form->show();
        form->resize(form->width() + 40, form->height() + 30);
        QCoreApplication::processEvents();
        EXPECT_NEAR(form->width() - form->btnCancel->geometry().right(), MulDiv(9, c.ppi * c.fontSize, 96 * 8), 2);
        EXPECT_EQ(form->Header.PanelHeaderOuter->width(), form->width());
        delete form;
    }
    ScreenPixelsPerInch = 96;
}

TEST(UiForms, DialogWithStatusBarHasTheSameHeader)
{
    ScreenPixelsPerInch = 144;
    auto* form = CreateMmkForm<TDialogBaseWithStatusbarForm>(nullptr, QStringLiteral("StatusDialog"));
    EXPECT_EQ(form->Header.PanelHeaderOuter->height(), 102);
    EXPECT_EQ(form->size(), QSize(666, 557));
    // The lower edge of the bar is mapped into the form's coordinates, as the bar may sit inside
    // another widget. It has to meet the bottom of the form.
    EXPECT_NEAR(form->StatusBar1->mapTo(form, QPoint(0, form->StatusBar1->height())).y(), form->height(), 1);
    EXPECT_EQ(form->GetHeaderPanel(), form->Header.pnlDialogParent);
    delete form;
}

TEST(UiForms, CaptionAndHeaderImage)
{
    // The form is made with new and finished by CreateForm, so that the label can be filled in
    // between. CreateForm builds the window title from it.
    auto* form = new TDialogBaseForm(nullptr, QStringLiteral("CaptionDialog"));
    form->lblDialog->setText(QStringLiteral("Titel bearbeiten"));
    form->CreateForm();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Melomark - Titel bearbeiten"));
    EXPECT_EQ(form->imgPanel->size(), QSize(48, 48));
    // The picture ends 8 pixels before the right edge of the header panel.
    EXPECT_EQ(form->imgPanel->geometry().right() + 1, form->Header.pnlDialog->width() - 8);
    EXPECT_EQ(form->imgPanel->y(), form->lblDialog->y());
    // A picture number without a file: a sane header and a logged warning.
    form->SetDialogImage(987654);
    // The number is kept although no picture could be loaded for it.
    EXPECT_EQ(form->DialogImageIndex(), 987654);
    EXPECT_TRUE(LogText().contains(QStringLiteral("Icon 987654 not found")));
    delete form;
}

TEST(UiForms, HiddenHeaderShrinksTheDialogAndItsMinimum)
{
    // Written before the form is created, because the layout is chosen at that time.
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("HideDialogHeader"), true);
    auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("CompactDialog"));
    EXPECT_EQ(form->height(), 371 - 68);
    // The minimum has to shrink by the same 68 pixels, from 250 to 182, or the form would keep
    // room for a header that is not there.
    EXPECT_EQ(form->minimumHeight(), 250 - 68);
    EXPECT_FALSE(form->Header.pnlDialogParent->isVisibleTo(form));
    // The buttons stay at the bottom edge.
    EXPECT_EQ(form->height() - form->btnOK->geometry().bottom(), 371 - (371 - 8 - 4 - 1));
    delete form;
}

TEST(UiForms, DoubleClickOnTheHeaderImageGivesTheCompactLayoutOnce)
{
    RegistryWriteBoolean(QStringLiteral("Settings"), QStringLiteral("HideDialogHeader"), false);
    auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("DblClickDialog"));
    // The layout is changed for this form only. The setting stays false, so dialogs opened later
    // have their header.
    form->ShowCompactLayout();
    EXPECT_EQ(form->height(), 371 - 68);
    EXPECT_FALSE(HideDialogHeader()) << "the stored setting keeps its value";
    // The default is true, so a missing value would make the check fail instead of passing for a
    // stored false.
    EXPECT_FALSE(RegistryReadBoolDefault(QStringLiteral("Settings"), QStringLiteral("HideDialogHeader"), true));
    delete form;
}

TEST(UiForms, PlacementIsSavedAndRestoredUnderTheSharedName)
{
    // The ending _2 is not part of the storage name, so numbered copies of a form share one
    // placement, kept under PlacedDialog.
    auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("PlacedDialog_2"));
    form->show();
    form->setGeometry(120, 90, 500, 420);
    // Closing writes the placement. It is checked before the form is deleted, and the stored width
    // right after.
    form->close();
    EXPECT_TRUE(form->PlacementSaved());
    delete form;
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Storage/PlacedDialog"), QStringLiteral("Width"), 0), 500);

    auto* again = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("PlacedDialog"));
    again->show();
    EXPECT_EQ(again->geometry(), QRect(120, 90, 500, 420));
    // Shown a second time: the placement is not restored again.
    again->hide();
    // A position chosen while the form is hidden must survive the next show, so restoring is
    // limited to the first one.
    again->setGeometry(130, 100, 480, 400);
    again->show();
    EXPECT_EQ(again->geometry(), QRect(130, 100, 480, 400));
    delete again;
}

TEST(UiForms, PlacementOnAScreenOfAnotherDensityScalesTheFormOnce)
{
    const int monitor = GetMonitorDpiAt(60, 60);
    // With equal densities nothing would be scaled and the test could not tell one scaling from
    // none.
    if (monitor == 144)
        GTEST_SKIP() << "the screen has the density of the stored form";
    // A form made for 144 dpi, its placement stored at that size.
    ScreenPixelsPerInch = 144;
    auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("DenseDialog"));
    form->show();
    form->setGeometry(40, 40, 666, 557);
    form->close();
    delete form;

    // The next one comes up on this screen: scaled once to its density, at the
    // stored position; density changes meanwhile are ignored.
    auto* again = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("DenseDialog"));
    // Before it is shown the form still has the density it was created for. The step to the
    // screen's density happens in show().
    EXPECT_EQ(GetFormPixelsPerInch(again), 144);
    again->show();
    EXPECT_FALSE(ScalingInProgress);
    EXPECT_EQ(GetFormPixelsPerInch(again), monitor);
    // On a 96 dpi screen, 666 × 557 becomes 444 × 371 and the header 68. Scaling twice would give
    // 296 × 247. The position is a place on the screen and is not scaled.
    EXPECT_EQ(again->geometry(), QRect(40, 40, MulDiv(666, monitor, 144), MulDiv(557, monitor, 144)));
    EXPECT_EQ(again->Header.PanelHeaderOuter->height(), MulDiv(102, monitor, 144));
    {
        // While the guard lives, a request for another density must leave the form alone, or the
        // changes caused by scaling would start a further one.
        TScalingGuard busy;
        ScaleFormOnDpiChange(again, 192, QRect(40, 40, 900, 700));
        EXPECT_EQ(GetFormPixelsPerInch(again), monitor);
    }
    delete again;
    ScreenPixelsPerInch = 96;
}

TEST(UiForms, APlacementIsPulledOntoTheScreenWithItsTitleBar)
{
    // The client may span x from 4 to 1276 and y from 30 to 896, since the frame needs 4 pixels on
    // three sides and 30 at the top for the title bar. That leaves at most 1272 × 866.
    const QRect area(0, 0, 1280, 900);
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        QRect client;
        // An empty QSize stands for no minimum.
        QSize minimum;
        bool shrink;
        QRect expected;
    } cases[] = {
        // On the screen already: as it is.
        {QRect(100, 100, 400, 300), QSize(), true, QRect(100, 100, 400, 300)},
        // Stored at 0,0: the title bar above it comes onto the screen.
        {QRect(0, 0, 400, 300), QSize(), true, QRect(4, 30, 400, 300)},
        // Off to the right and below: moved back whole.
        {QRect(5000, 4000, 400, 300), QSize(), true, QRect(1276 - 400, 896 - 300, 400, 300)},
        // Smaller than its layout: grown to it.
        {QRect(100, 100, 40, 30), QSize(450, 320), true, QRect(100, 100, 450, 320)},
        // Larger than the screen: made smaller, or with its left edge and
        // title bar on it when it keeps its size.
        {QRect(-50, -50, 2000, 1200), QSize(), true, QRect(4, 30, 1272, 866)},
        {QRect(-50, -50, 2000, 1200), QSize(), false, QRect(4, 30, 2000, 1200)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectOntoArea(c.client, frame, area, c.minimum, c.shrink), c.expected)
            << c.client.x() << "," << c.client.y() << " " << c.client.width() << "x" << c.client.height();
}

TEST(UiForms, PlacementOffEveryScreenIsNotUsed)
{
    // Two placements lie beyond any screen, two have a width or height that is zero or negative,
    // and one is far too wide. Each has to be dropped as a whole in favour of the designed 444 ×
    // 371.
    struct Case {
        int left, top, width, height;
    } cases[] = {{50000, 40000, 444, 371}, {-9000, 10, 444, 371}, {10, 10, 0, 371}, {10, 10, -5, -5},
                 {10, 10, 900000, 371}};
    for (const Case& c : cases) {
        // The values go under the form's name before it is created, as the form looks for them
        // there when it is shown.
        const QString s = QStringLiteral("Storage/Wandering");
        RegistryWriteInteger(s, QStringLiteral("Left"), c.left);
        RegistryWriteInteger(s, QStringLiteral("Top"), c.top);
        RegistryWriteInteger(s, QStringLiteral("Width"), c.width);
        RegistryWriteInteger(s, QStringLiteral("Height"), c.height);
        auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("Wandering"));
        form->show();
        EXPECT_EQ(form->size(), QSize(444, 371)) << c.left << "," << c.top << " " << c.width;
        EXPECT_TRUE(IsRectOnSomeScreen(form->geometry())) << c.left << "," << c.top;
        delete form;
    }
    EXPECT_TRUE(LogText().contains(QStringLiteral("Stored placement of Wandering")));
}

TEST(UiForms, ReadOnlyModeProtectsNewDialogs)
{
    // The mode is static and applies to forms created afterwards, so it is switched on first and
    // off again before the last form.
    TRootForm::SetReadOnlyMode(true);
    auto* form = new TDialogBaseForm(nullptr, QStringLiteral("ProtectedDialog"));
    auto* edit = new QLineEdit(form);
    auto* check = new QCheckBox(form);
    auto* combo = new QComboBox(form);
    auto* radio = new QRadioButton(form);
    auto* apply = new QPushButton(form);
    // Written in capitals on purpose for the check below: the button is recognised by name
    // regardless of case.
    apply->setObjectName(QStringLiteral("BTNAPPLY"));
    auto* help = new QPushButton(form);
    help->setObjectName(QStringLiteral("btnHelp"));
    auto* inner = new QFrame(form);
    // A control inside a frame, so that the protection has to go deeper than the form's direct
    // children.
    auto* innerEdit = new QLineEdit(inner);
    // The controls have to exist by now, because this is where the protection is applied to them.
    form->CreateForm();
    // Text fields become read-only and stay enabled, so their content can still be selected and
    // copied. Cancel and help stay usable, or the dialog could not be left.
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_TRUE(innerEdit->isReadOnly());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    EXPECT_FALSE(radio->isEnabled());
    EXPECT_FALSE(apply->isEnabled());
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_TRUE(form->btnCancel->isEnabled());
    EXPECT_TRUE(help->isEnabled());
    delete form;
    TRootForm::SetReadOnlyMode(false);
    auto* open = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("OpenDialog"));
    EXPECT_TRUE(open->btnOK->isEnabled());
    delete open;
}

TEST(UiForms, FormInputIsDisabledAndBroughtBack)
{
    auto* form = CreateMmkForm<TDialogBaseForm>(nullptr, QStringLiteral("InertDialog"));
    auto* was = new QLineEdit(form);
    was->setEnabled(false);
    auto* stop = new QPushButton(form);
    // The first call fills these two lists and the second restores from them, so the same pair
    // must be passed to both. A QPointer turns null if its object is deleted in between.
    QList<QPointer<QObject>> objects;
    QList<int> state;
    // The last argument is the one control left usable, such as a button to stop the work.
    SetFormInputEnabled(form, false, objects, state, stop);
    EXPECT_FALSE(form->btnOK->isEnabled());
    EXPECT_TRUE(stop->isEnabled());
    SetFormInputEnabled(form, true, objects, state);
    EXPECT_TRUE(form->btnOK->isEnabled());
    EXPECT_FALSE(was->isEnabled()) << "a control disabled before stays disabled";
    delete form;
}

TEST(UiForms, MonitorIndexOfAPointOutsideEveryScreenIsZero)
{
    // Index 0 is the answer for a point on no screen, so the result can always be used as an
    // index; it is also that of the primary screen.
    EXPECT_EQ(GetMonitorIndexAt(-100000, -100000), 0);
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(GetMonitorIndexAt(g.center().x(), g.center().y()), 0);
}

TEST(UiForms, ToolWindowScrollAreasScrollByWholeNotches)
{
    auto* form = CreateMmkForm<TBaseForm>(nullptr, QStringLiteral("WheelTool"));
    form->resize(300, 200);
    auto* area = new QScrollArea(form);
    area->setGeometry(0, 0, 300, 200);
    auto* content = new QWidget;
    content->resize(280, 3000);
    auto* edit = new QLineEdit(content);
    edit->setGeometry(10, 10, 200, 21);
    // The area takes ownership of its content, which has no parent until then.
    area->setWidget(content);
    form->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(1000);
    // The delta is in eighths of a degree, 120 to a notch. The event is sent straight to the
    // widget, so the mouse pointer need not be there.
    auto wheel = [&](QWidget* over, int delta) {
        QWheelEvent e(QPointF(20, 20), over->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(over, &e);
    };
    // 119 is one short of a notch and must not move the area.
    wheel(area->viewport(), 119);
    EXPECT_EQ(bar->value(), 1000);
    // Two notches away from the user scroll up by two single steps, so the value falls.
    wheel(area->viewport(), 240);
    EXPECT_EQ(bar->value(), 1000 - 2 * bar->singleStep());
    // Over a control inside the area the area scrolls too.
    wheel(edit, -120);
    // One notch back from two steps above 1000 leaves the bar one step above it.
    EXPECT_EQ(bar->value(), 1000 - bar->singleStep());
    delete form;
}

TEST(UiForms, NoScaleDialogKeepsItsDesignAndStoresItsPlacement)
{
    // Together these settings would enlarge a scaling dialog by 1.5 × 1.25 = 1.875, so the
    // designed size below shows that neither is applied.
    ScreenPixelsPerInch = 144;
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), 10);
    auto* about = new TDialogBaseNoScaleForm(nullptr, QStringLiteral("AboutBox"));
    about->lblDialog->setText(QStringLiteral("Über Melomark"));
    about->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(about->size(), QSize(444, 371));
    EXPECT_EQ(about->Header.PanelHeaderOuter->height(), DialogHeaderHeight);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("Melomark - Über Melomark"));
    EXPECT_EQ(about->width() - about->imgPanel->mapTo(about, QPoint(about->imgPanel->width(), 0)).x(), 8);
    about->close();
    delete about;
    // Not scaled, but placed where the user left it.
    EXPECT_FALSE(RegistrySubKeys(QStringLiteral("Storage")).filter(QStringLiteral("AboutBox")).isEmpty());
    // The placement and both settings are put back, as they outlast the form and would affect
    // later tests.
    RegistryDeleteKey(QStringLiteral("Storage\\AboutBox"));
    ScreenPixelsPerInch = 96;
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("FontSizeMenu"), 8);
}
