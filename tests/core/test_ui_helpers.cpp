// Window helpers: the user's folders, combo selection by data, the folder
// chooser, queued main-window messages, tab orders and anchors around an
// exchanged control, the toolbar take-over, the media-player slider, button
// glyphs and undock buttons.
#include "test_ui_support.h"

#include "common/TestEnv.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/ui/ControlExchange.h"
#include "core/ui/FormScaling.h"
#include "core/ui/IconSets.h"
#include "core/ui/ShellFolders.h"
#include "core/ui/SmallControls.h"
#include "core/ui/UndockManager.h"
#include "core/ui/WindowHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace uitest;

namespace {

// Follows the focus chain, which Qt keeps as a ring through the widgets of a window, so coming
// back to w ends the search. isHidden() is asked and not isVisible(), because the form is not
// shown yet when this runs: its children are then not visible, but only those hidden by a call
// count as hidden.
QWidget* nextShownTabStop(QWidget* w)
{
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && !n->isHidden())
            return n;
    // No other widget takes the focus by Tab.
    return nullptr;
}

// Stands in for the main window and keeps the numbers of the main messages in the order of their
// delivery. The event type itself is the message number, so the list can be compared with the WM_
// constants.
class TReceiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (IsMainMessageEvent(e)) {
            Received << int(e->type());
            return true;
        }
        // Other events, such as timers and deferred deletes, still need QObject's own handling.
        return QObject::event(e);
    }
    QList<int> Received;
};

} // namespace

// The steps build on each other: the music folder is missing at first, is then made by the create
// flag, and is at last overruled by the desktop's own setting.
TEST(UiHelpers, SpecialFoldersComeFromTheUserFolders)
{
    // The Music folder below is deleted with all it holds, so the test needs a home folder with
    // nothing to keep in it.
    const QString home = QDir::homePath();
    QDir(home + QStringLiteral("/Music")).removeRecursively();
    // A folder that does not exist is not answered, unless it is to be made.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC), QString());
    EXPECT_EQ(GetKnownFolderPath(QLatin1String(KnownFolder::Music)), QString());
    EXPECT_EQ(GetKnownFolderPath(QLatin1String(KnownFolder::Music), KF_FLAG_DONT_VERIFY), home + QStringLiteral("/Music"));
    // The create flag is or-ed into the folder number. Paths asked by number end with a slash,
    // those asked by identifier do not.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC | CSIDL_FLAG_CREATE), home + QStringLiteral("/Music/"));
    EXPECT_TRUE(QFileInfo(home + QStringLiteral("/Music")).isDir());
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC), home + QStringLiteral("/Music/"));
    // Identifiers compare without case.
    EXPECT_EQ(GetKnownFolderPath(QString::fromLatin1(KnownFolder::Music).toLower()), home + QStringLiteral("/Music"));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PROFILE), home + QLatin1Char('/'));
    EXPECT_EQ(GetKnownFolderPath(QLatin1String(KnownFolder::Profile)), home);

    // A German desktop names its music folder in user-dirs.dirs.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // With an empty value the file below would be written to the root folder, so the test stops
    // here.
    ASSERT_FALSE(config.isEmpty());
    QDir().mkpath(config);
    QDir().mkpath(home + QStringLiteral("/Musik"));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    // $HOME goes into the file literally; the lookup has to expand it.
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
    // Closing writes out the buffer; before that the lookup could read an empty file.
    dirs.close();
    // Music and Musik both exist now, and the entry in the file wins. The earlier answer is not
    // kept, as the file is honoured at the next call.
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_MYMUSIC), home + QStringLiteral("/Musik/"));
    // Without the entry the last check of this test gets Music again.
    QFile::remove(dirs.fileName());

    // Unknown numbers and identifiers answer empty.
    EXPECT_EQ(GetSpecialFolderPath(0x7777), QString());
    EXPECT_EQ(GetKnownFolderPath(QStringLiteral("{00000000-0000-0000-0000-000000000000}")), QString());
    QString location;
    EXPECT_FALSE(GetKnownFolderIDList(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), location));
    EXPECT_TRUE(location.isEmpty());
    // The computer folder has no path on disk, so its location is a URI, while the music folder
    // below is answered as a plain path.
    EXPECT_TRUE(GetKnownFolderIDList(QLatin1String(KnownFolder::ComputerFolder), location));
    EXPECT_EQ(location, QStringLiteral("computer:///"));
    EXPECT_TRUE(GetKnownFolderIDList(QLatin1String(KnownFolder::Music), location));
    EXPECT_EQ(location, home + QStringLiteral("/Music"));
}

TEST(UiHelpers, SelectComboItemByObject)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Rock"), 10);
    combo.addItem(QStringLiteral("Jazz"), 20);
    combo.setCurrentIndex(0);
    EXPECT_TRUE(SelectComboItemByObject(&combo, 20));
    EXPECT_EQ(combo.currentIndex(), 1);
    // The result tells whether the selection changed, not whether the object was found: 20 is
    // already current, so the answer is false.
    EXPECT_FALSE(SelectComboItemByObject(&combo, 20));
    // An unknown object keeps the selection; without one item 0 is taken.
    EXPECT_FALSE(SelectComboItemByObject(&combo, 99));
    EXPECT_EQ(combo.currentIndex(), 1);
    combo.setCurrentIndex(-1);
    // Falling back to item 0 moves the index from -1 to 0, which counts as a change although 99 is
    // unknown.
    EXPECT_TRUE(SelectComboItemByObject(&combo, 99));
    EXPECT_EQ(combo.currentIndex(), 0);
    QComboBox empty;
    // An empty combo has no item 0 to fall back to.
    EXPECT_FALSE(SelectComboItemByObject(&empty, 1));
    EXPECT_FALSE(SelectComboItemByObject(nullptr, 1));
}

// The dialog blocks its caller until it is closed, so the answer has to be queued before the
// dialog is opened.
TEST(UiHelpers, SelectFolderDialogConfirmedAndCancelled)
{
    const QString start = mmktest::FreshDir(QStringLiteral("folderstart"));
    const QString target = start + QStringLiteral("/Alben");
    QDir().mkpath(target);
    // Answers the dialog once it shows, however long it takes to come up.
    auto answer = [&](bool accept) {
        // The function is shared on the heap because it runs and queues itself again after
        // answer() has returned.
        auto poll = std::make_shared<std::function<void()>>();
        // After 60 seconds the polling stops, so a dialog that never appears does not keep the
        // timer going.
        auto limit = std::make_shared<QDeadlineTimer>(60000);
        *poll = [&target, accept, poll, limit] {
            auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!fd) {
                if (!limit->hasExpired())
                    QTimer::singleShot(10, *poll);
                return;
            }
            if (accept) {
                fd->setDirectory(target);
                // accept() is protected in QFileDialog but public in QDialog. It is virtual, so
                // the file dialog's own version still runs.
                static_cast<QDialog*>(fd)->accept();
            } else {
                fd->reject();
            }
        };
        // The timer can fire only once an event loop runs, which here is the one of the dialog.
        QTimer::singleShot(0, *poll);
    };
    QString folder;
    answer(false);
    EXPECT_FALSE(SelectFolderDialog(nullptr, QStringLiteral("Ordner wählen"), start, folder));
    // folder was empty before the call, so a cancelled dialog still fills in the start folder.
    // Only the return value tells the two outcomes apart.
    EXPECT_EQ(folder, start);
    answer(true);
    EXPECT_TRUE(SelectFolderDialog(nullptr, QStringLiteral("Ordner wählen"), start, folder));
    EXPECT_EQ(folder, target);
}

TEST(UiHelpers, RemovePendingMessagesDropsOnlyThatNumber)
{
    TReceiver main;
    RegisterMainMessageReceiver(&main);
    EXPECT_FALSE(RemovePendingMessages(WM_STARTEDITING_TREE));
    ASSERT_TRUE(PostMainMessage(WM_STARTEDITING_TREE));
    ASSERT_TRUE(PostMainMessage(WM_REFRESHLIST));
    ASSERT_TRUE(PostMainMessage(WM_STARTEDITING_TREE));
    // Both queued copies go in one call, the one before and the one after WM_REFRESHLIST, so the
    // same call finds nothing the second time.
    EXPECT_TRUE(RemovePendingMessages(WM_STARTEDITING_TREE));
    EXPECT_FALSE(RemovePendingMessages(WM_STARTEDITING_TREE));
    EXPECT_FALSE(RemovePendingMessages(42));
    // Delivers what is left in the queue; until here the receiver has got nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(main.Received, QList<int>{WM_REFRESHLIST});
    // The receiver lives on the stack and must be signed off before it is destroyed.
    UnregisterMainMessageReceiver(&main);
    EXPECT_FALSE(RemovePendingMessages(WM_REFRESHLIST));
}

TEST(UiHelpers, ActiveFormAndTaskbar)
{
    // Zero is allowed, for a desktop without a taskbar.
    EXPECT_GE(GetTaskbarHeight(), 0);
    QWidget w;
    w.setObjectName(QStringLiteral("ActiveOne"));
    w.show();
    QApplication::setActiveWindow(&w);
    // Activation may arrive later through the window system, hence the wait of up to two seconds.
    // Its result is checked by the next lines.
    WaitFor([&] { return GetActiveForm() == &w; }, 2000);
    EXPECT_EQ(GetActiveForm(), &w);
    EXPECT_EQ(GetActiveFormHandle(), &w);
}

// The order of calls matters: tab orders and anchors are saved while the placeholder is still in
// place, then the control is exchanged, and only then are both restored, so that they reach the
// new edit.
TEST(UiHelpers, SuggestEditTakesThePlaceholdersPlaceTabOrderAndAnchors)
{
    QWidget form;
    form.setObjectName(QStringLiteral("TagForm"));
    form.resize(400, 200);
    auto* first = new QLineEdit(&form);
    first->setObjectName(QStringLiteral("sArtist"));
    first->setGeometry(8, 8, 200, 21);
    auto* placeholder = new QLineEdit(QStringLiteral("sTagsA"), &form);
    placeholder->setObjectName(QStringLiteral("sTagsA"));
    placeholder->setGeometry(8, 40, 300, 21);
    auto* last = new QPushButton(QStringLiteral("OK"), &form);
    last->setObjectName(QStringLiteral("btnOk"));
    last->setGeometry(300, 160, 80, 25);
    last->setFocusPolicy(Qt::StrongFocus);
    // Tab order designed as OK, tags, artist.
    QWidget::setTabOrder(last, placeholder);
    QWidget::setTabOrder(placeholder, first);
    SetAnchors(placeholder, akLeft | akTop | akRight);
    SetAnchors(last, akRight | akBottom);

    SaveTabOrders(&form);
    // The record is the focus cycle read from the form on (names without case).
    const int okAt = RecordedTabOrder(QStringLiteral("btnok")), tagsAt = RecordedTabOrder(QStringLiteral("sTagsA")),
              artistAt = RecordedTabOrder(QStringLiteral("sArtist"));
    // The modulo checks below would accept a negative position: with okAt = -1 and tagsAt = 0, (-1
    // + 1) % 3 is 0 as well.
    ASSERT_GE(okAt, 0);
    ASSERT_GE(tagsAt, 0);
    ASSERT_GE(artistAt, 0);
    // The cycle may be read from any of the three controls on. With artist 0, OK 1 and tags 2, the
    // step from tags to artist is (2 + 1) % 3 = 0.
    EXPECT_EQ((okAt + 1) % 3, tagsAt);
    EXPECT_EQ((tagsAt + 1) % 3, artistAt);
    TAnchorStore* anchors = SaveFormAnchors(&form);
    ASSERT_TRUE(anchors);
    // The anchors are stored under the name without the trailing A, which is the name the new edit
    // gets.
    EXPECT_EQ(anchors->value(QStringLiteral("sTags")), akLeft | akTop | akRight);
    // Saving also sets the controls back to left and top, so they keep their size until the
    // anchors are restored.
    EXPECT_EQ(GetAnchors(placeholder), akLeftTop);

    int changes = 0;
    TSuggestEdit* edit = ReplaceWithSuggestEdit(&form, placeholder, [&] { ++changes; });
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->objectName(), QStringLiteral("sTags"));
    EXPECT_EQ(edit->geometry(), QRect(8, 40, 300, 21));
    // The placeholder's text is not carried over, only its place and its name without the A.
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(placeholder->isHidden());
    EXPECT_FALSE(edit->isHidden());
    // Takes the store by reference and sets the pointer to null, so it cannot be used for a second
    // restore.
    RestoreFormAnchors(&form, anchors);
    EXPECT_EQ(anchors, nullptr);
    // Something disturbs the order meanwhile; the record puts it right.
    QWidget::setTabOrder(edit, last);
    RestoreTabOrders(&form);
    EXPECT_EQ(GetAnchors(edit), akLeft | akTop | akRight);
    EXPECT_EQ(GetAnchors(last), akRight | akBottom);
    // The hidden placeholder is passed over here, whether or not it is still in the focus chain.
    EXPECT_EQ(nextShownTabStop(last), edit);
    EXPECT_EQ(nextShownTabStop(edit), first);

    // The exchanged edit completes and calls the placeholder's handler.
    edit->SetSuggestions({QStringLiteral("Beatnik Owls"), QStringLiteral("Beacon Hill")});
    edit->TypeText(QStringLiteral("bea"));
    // Both suggestions begin with "bea", whatever the case. Beacon Hill is taken although it
    // stands second in the list; it comes first in the alphabet.
    EXPECT_EQ(edit->text(), QStringLiteral("Beacon Hill"));
    EXPECT_GT(changes, 0);

    // The anchors work on the exchanged edit: it widens with the form.
    form.show();
    form.resize(500, 200);
    QCoreApplication::processEvents();
    // The edit keeps its left edge at 8 and its right margin of 400 - 308 = 92, so in a form 500
    // wide it gets 500 - 8 - 92 = 400.
    EXPECT_EQ(edit->width(), 400);
}

TEST(UiHelpers, ToolBarTakesOverAnotherOne)
{
    QWidget host;
    // QPointers turn null when their object is deleted, which shows what survives the take-over.
    QPointer<QToolBar> old = new QToolBar(&host);
    old->setIconSize(QSize(24, 24));
    old->setGeometry(4, 4, 300, 30);
    QPointer<QAction> play = old->addAction(QStringLiteral("Play"));
    QPointer<QAction> stop = old->addAction(QStringLiteral("Stop"));
    QPointer<QLineEdit> search = new QLineEdit;
    old->addWidget(search);
    auto* bar = new TMP3ToolBar;
    // The call sets the caller's pointer to null, which needs a plain pointer variable instead of
    // the QPointer.
    QToolBar* variable = old;
    bar->TakeOverToolBar(variable);
    EXPECT_EQ(variable, nullptr);
    // The old bar is gone at once, with no event loop run in between.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(bar->parentWidget(), &host);
    EXPECT_EQ(bar->iconSize(), QSize(24, 24));
    EXPECT_EQ(bar->geometry(), QRect(4, 4, 300, 30));
    // The old bar owned the two actions it created, so they live on only if they were moved before
    // it was deleted.
    ASSERT_TRUE(play && stop && search);
    // addWidget() wraps the edit in an action of its own, which makes the third.
    ASSERT_EQ(bar->actions().size(), 3);
    EXPECT_EQ(bar->actions()[0], play.data());
    EXPECT_EQ(bar->actions()[1], stop.data());
    EXPECT_EQ(search->parentWidget(), bar);
}

TEST(UiHelpers, MediaPlayerSliderJumpsToTheClick)
{
    TMkJvxSlider slider;
    slider.setRange(0, 100);
    slider.resize(218, 20);
    const struct {
        // In a slider 218 wide the value runs from x = 6 to x = 206, two pixels for one step: (56
        // - 6) / 2 = 25. Clicks outside that stretch give the nearest end, so 0 answers 0 and 500
        // answers 100.
        int x, value;
    } cases[] = {{106, 50}, {6, 0}, {0, 0}, {206, 100}, {500, 100}, {56, 25}};
    for (const auto& c : cases)
        EXPECT_EQ(slider.ValueAt(QPoint(c.x, 10)), c.value) << c.x;
    slider.show();
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(106, 10), slider.mapToGlobal(QPointF(106, 10)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &press);
    // The value is set by the press already, before the button is released.
    EXPECT_EQ(slider.value(), 50);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(106, 10), slider.mapToGlobal(QPointF(106, 10)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&slider, &release);
    // With the setting off the click does what a slider does by itself.
    TMkTrackBar::UseMediaplayerScrollbar = false;
    // Starts from 0, so that 50 could only come from a jump to the click.
    slider.setValue(0);
    QApplication::sendEvent(&slider, &press);
    QApplication::sendEvent(&slider, &release);
    // What a click beside the handle does depends on the style, so only the jump to 50 is ruled
    // out.
    EXPECT_NE(slider.value(), 50);
    // The setting is static and shared by the sliders, so later tests need it switched back on.
    TMkTrackBar::UseMediaplayerScrollbar = true;
}

TEST(UiHelpers, ButtonGlyphsAndPicturesTakeTheSizeThatFits)
{
    ASSERT_FALSE(LoadProgramIconPixmap(0, 16).isNull()) << "icons missing beside the test program";
    const struct {
        // The sides lie on both edges of the limits: 36 still takes the large icon size and 37
        // takes 32, 52 still takes 32 and 53 takes 48.
        int side, glyph;
    } buttons[] = {{20, 16}, {27, LargeIconSize()}, {36, LargeIconSize()}, {37, 32}, {52, 32}, {53, 48}};
    for (const auto& c : buttons) {
        QToolButton b;
        b.resize(c.side, c.side);
        EXPECT_EQ(ButtonGlyphSize(c.side), c.glyph);
        LoadButtonGlyph(&b, 0);
        EXPECT_FALSE(b.icon().isNull()) << c.side;
        // The glyph is chosen by the shorter side of the contents rectangle. The style may make
        // that smaller than the button, so the expected size is worked out from it and not taken
        // from the table.
        EXPECT_EQ(b.iconSize(), QSize(ButtonGlyphSize(qMin(b.contentsRect().width(), b.contentsRect().height())),
                                      ButtonGlyphSize(qMin(b.contentsRect().width(), b.contentsRect().height()))));
    }
    // A 48 × 48 picture takes the 32-pixel icon.
    QLabel image;
    image.resize(48, 48);
    LoadIconIntoImage(&image, 0);
    EXPECT_EQ(image.pixmap().width(), 32);
    image.resize(60, 60);
    LoadIconIntoImage(&image, 0);
    EXPECT_EQ(image.pixmap().width(), 48);
    // A missing icon leaves both as they were, with a logged warning.
    QToolButton none;
    none.resize(40, 40);
    LoadButtonGlyph(&none, 99999);
    EXPECT_TRUE(none.icon().isNull());
    LoadIconIntoImage(&image, 99999);
    // 48 is the width left by the call before.
    EXPECT_EQ(image.pixmap().width(), 48);
}

TEST(UiHelpers, UndockButtonsAreFoundByTheirActionName)
{
    QWidget sheet;
    auto* undock = new QToolButton(&sheet);
    auto* action = new QAction(QStringLiteral("Abdocken"), &sheet);
    action->setObjectName(QStringLiteral("ACUNDOCK"));
    undock->setDefaultAction(action);
    auto* other = new QToolButton(&sheet);
    auto* otherAction = new QAction(QStringLiteral("Suchen"), &sheet);
    otherAction->setObjectName(QStringLiteral("acSearch"));
    other->setDefaultAction(otherAction);
    // The result is the number of undock buttons found. The second call answers 1 again, so a
    // button that is already hidden is still found.
    EXPECT_EQ(TPagecontrolUndockManager::SetUndockButtonsVisible(&sheet, false), 1);
    // The sheet is never shown, so isVisible() would be false for both buttons; isHidden() tells
    // them apart.
    EXPECT_TRUE(undock->isHidden());
    EXPECT_FALSE(other->isHidden());
    EXPECT_EQ(TPagecontrolUndockManager::SetUndockButtonsVisible(&sheet, true), 1);
    EXPECT_FALSE(undock->isHidden());
}
