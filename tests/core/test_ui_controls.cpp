// Small controls, menus with hints, undocked sheets, icons and the small edit
// dialogs.
#include "test_ui_support.h"

#include "core/AppFolders.h"
#include "core/Registry.h"
#include "core/ui/DragSource.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/IconSets.h"
#include "core/ui/MenuItems.h"
#include "core/ui/SmallControls.h"
#include "core/ui/UndockManager.h"
#include "core/MenuCaption.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace uitest;

namespace {
// Follows the focus chain, which is a ring, and skips widgets that do not take the Tab key, such
// as labels. Back at the start without a find, it gives nullptr.
QWidget* nextTabStop(QWidget* w)
{
    for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain())
        if (n->focusPolicy() & Qt::TabFocus)
            return n;
    return nullptr;
}

// Delivers the press directly and returns when it has been handled, so the result can be tested on
// the next line. The event carries no text, so letters go through TypeText instead.
void press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
} // namespace

TEST(UiControls, SuggestEditCompletesAndSteps)
{
    TSuggestEdit edit;
    // The last two entries differ only in case and count as one.
    edit.SetSuggestions({QStringLiteral("Beatnik Owls"), QStringLiteral("Beacon Hill"), QStringLiteral("beacon hill")});
    EXPECT_EQ(edit.Suggestions().size(), 2) << "duplicates ignored";
    int changes = 0;
    edit.SetChainedOnChange([&] { ++changes; });
    edit.TypeText(QStringLiteral("b"));
    edit.TypeText(QStringLiteral("e"));
    edit.TypeText(QStringLiteral("a"));
    // Both entries start with "bea", and the alphabetically first one wins although it was given
    // second. Its spelling replaces the typed small b, and the 8 characters not typed are
    // selected, so that further typing overwrites them.
    EXPECT_EQ(edit.text(), QStringLiteral("Beacon Hill"));
    EXPECT_EQ(edit.selectedText(), QStringLiteral("con Hill"));
    EXPECT_FALSE(edit.NoSuggestionPending());
    EXPECT_EQ(changes, 3);
    // Backspace removes just the selected rest. No new completion may follow, or the text could
    // never be shortened.
    press(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), QStringLiteral("Bea"));
    EXPECT_TRUE(edit.NoSuggestionPending());
    edit.TypeText(QStringLiteral("c"));
    // Return accepts the suggestion and adds a space, so the cursor stands after 11 + 1 = 12
    // characters.
    press(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("Beacon Hill "));
    EXPECT_EQ(edit.cursorPosition(), 12);
    // Up on the first entry changes nothing.
    edit.setText(QStringLiteral("Beacon"));
    edit.setCursorPosition(3);
    press(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.text(), QStringLiteral("Beacon"));
}

// The second argument of an item is its share in per cent, with 0 for an equal part of what is
// left. Of 1000 pixels b takes 50 %, so 500, and a and c get 250 each.
TEST(UiControls, AutoArrangeSharesTheWidth)
{
    QWidget form;
    auto* a = new QLineEdit(&form);
    auto* b = new QLineEdit(&form);
    auto* c = new QLineEdit(&form);
    TAutoArragnePanel panel(0, &form, 0, 0);
    panel.AddItem(new TControlItem(a, 0, 0));
    panel.AddItem(new TControlItem(b, 50, 0));
    panel.AddItem(new TControlItem(c, 0, 0));
    panel.Arrange(1000);
    EXPECT_EQ(a->width(), 250);
    EXPECT_EQ(b->width(), 500);
    EXPECT_EQ(c->width(), 250);
    EXPECT_EQ(b->x(), 250);
    auto* d = new QLineEdit(&form);
    panel.AddItem(new TControlItem(d, 60, 0));
    // The fixed shares now add up to 50 + 60 = 110 %, which cannot be laid out.
    EXPECT_THROW(panel.Arrange(1000), std::exception);
}

TEST(UiControls, ReadOnlyComboShowsAnEditInItsPlace)
{
    QWidget form;
    auto* combo = new TROComboBox(&form);
    combo->addItems({QStringLiteral("Rock"), QStringLiteral("Jazz")});
    combo->setGeometry(10, 20, 120, 22);
    combo->SetReadOnly(true);
    // The form is never shown, so isVisible() would be false for every child. isVisibleTo asks
    // whether the control would show if the form did.
    EXPECT_FALSE(combo->isVisibleTo(&form));
    EXPECT_TRUE(combo->ReadOnlyEdit()->isVisibleTo(&form));
    // The edit has to cover exactly the place of the combo box, and it shows the current entry,
    // which is the first after filling an empty box.
    EXPECT_EQ(combo->ReadOnlyEdit()->geometry(), combo->geometry());
    EXPECT_EQ(combo->ReadOnlyEdit()->text(), QStringLiteral("Rock"));
    combo->SetReadOnly(false);
    EXPECT_TRUE(combo->isVisibleTo(&form));
}

TEST(UiControls, DropDownWidensToTheLongestEntry)
{
    QWidget form;
    auto* combo = new TZQTNTAutosizeCombobox(&form);
    combo->setGeometry(0, 0, 80, 22);
    // Sixty wide letters need far more than the 80 pixels of the box, whatever font is in use.
    combo->addItem(QString(60, QLatin1Char('W')));
    form.show();
    const int width = AdjustComboDropDownWidth(combo);
    EXPECT_GT(width, 80);
    // The width takes effect through the minimum width of the list, and the box itself keeps its
    // size.
    EXPECT_EQ(combo->view()->minimumWidth(), width);
    combo->clear();
    combo->addItem(QStringLiteral("a"));
    EXPECT_EQ(AdjustComboDropDownWidth(combo), 80) << "never narrower than the box";
}

TEST(UiControls, TrackBarJumpsToTheClick)
{
    TMkTrackBar bar;
    bar.setRange(0, 100);
    bar.resize(400, 24);
    // The middle of 400 pixels is value 50. The tolerance of 3 allows for the handle and the
    // margins of the style, while positions outside the bar give the ends of the range.
    EXPECT_NEAR(bar.ValueAt(QPoint(200, 12)), 50, 3);
    EXPECT_EQ(bar.ValueAt(QPoint(-50, 12)), 0);
    EXPECT_EQ(bar.ValueAt(QPoint(900, 12)), 100);
}

TEST(UiMenus, HintsDrawnAtTheRight)
{
    QMenu menu;
    QAction* play = menu.addAction(QStringLiteral("Play (Ctrl+P)"));
    QAction* open = menu.addAction(QStringLiteral("Play (now"));
    QMenu* sub = menu.addMenu(QStringLiteral("Mehr"));
    QAction* stop = sub->addAction(QStringLiteral("Stop (F8)"));
    // Two items are converted: play and, as submenus are searched too, stop. The entry without a
    // closing bracket has no hint and keeps its text.
    EXPECT_EQ(ConvertToOwnerDrawMenu(&menu), 2);
    EXPECT_EQ(MenuItemCaption(play), QStringLiteral("Play"));
    EXPECT_EQ(MenuItemHint(play), QStringLiteral("Ctrl+P"));
    EXPECT_EQ(open->text(), QStringLiteral("Play (now"));
    EXPECT_EQ(MenuItemHint(stop), QStringLiteral("F8"));
    // Converting twice changes nothing.
    EXPECT_EQ(ConvertToOwnerDrawMenu(&menu), 2);
    EXPECT_EQ(MenuItemCaption(play), QStringLiteral("Play"));
    TMmkMenuItem item(QStringLiteral("x"));
    item.SetCaptionAndHint(QStringLiteral("Als erledigt markieren (F6)"));
    EXPECT_EQ(item.Caption(), QStringLiteral("Als erledigt markieren"));
    EXPECT_EQ(item.HintText(), QStringLiteral("F6"));
}

TEST(UiUndock, SheetsGoOutAndComeBackToTheirPlace)
{
    QWidget main;
    main.setObjectName(QStringLiteral("MainForm"));
    auto* tabs = new QTabWidget(&main);
    QList<QWidget*> sheets;
    for (const char* caption : {"Titel", "Lyrics & Info", "Cover", "Verlauf"}) {
        auto* s = new QWidget();
        // Letters and digits alone go into the name, so "Lyrics & Info" becomes
        // TabSheetLyricsInfo. The undocked window then carries TSI_ in place of TabSheet.
        s->setObjectName(QStringLiteral("TabSheet") + StripToAlphanumeric(QString::fromUtf8(caption)));
        tabs->addTab(s, QString::fromUtf8(caption));
        sheets << s;
    }
    QWidget* changedTo = nullptr;
    // The manager gets the sheets in their designed order, which it needs to find the place of a
    // returning sheet while others are out.
    TPagecontrolUndockManager manager(tabs, [&](QWidget* s) { changedTo = s; }, sheets, &main);
    auto* lyrics = manager.UndockPage(sheets[1]);
    ASSERT_NE(lyrics, nullptr);
    EXPECT_EQ(lyrics->objectName(), QStringLiteral("TSI_LyricsInfo"));
    EXPECT_TRUE(manager.IsUndocked(sheets[1]));
    auto* cover = manager.UndockPage(sheets[2]);
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    // A second window of the same name gets the first free number.
    auto* other = CreateMmkForm<TUndockedPagecontrolItemForm>(nullptr, QStringLiteral("TSI_LyricsInfo"), &main);
    other->show();
    EXPECT_EQ(other->objectName(), QStringLiteral("TSI_LyricsInfo1"));
    delete other;
    // Cover comes back while Lyrics is still out: after Titel.
    cover->close();
    EXPECT_EQ(tabs->indexOf(sheets[2]), 1);
    EXPECT_FALSE(manager.IsUndocked(sheets[2]));
    lyrics->close();
    // Lyrics returns to its place after Titel and pushes Cover on from 1 to 2, which restores the
    // first order.
    EXPECT_EQ(tabs->indexOf(sheets[1]), 1);
    EXPECT_EQ(tabs->indexOf(sheets[2]), 2);
    EXPECT_NE(changedTo, nullptr);
    EXPECT_TRUE(manager.GetUndockedSheets().isEmpty());
}

TEST(UiIcons, MissingAndBrokenIconsGiveASaneWindowAndALogLine)
{
    const QIcon icon = ExtractProgramIcon(424242);
    (void)icon;
    EXPECT_TRUE(LoadProgramIconPixmap(424242, 32).isNull());
    EXPECT_TRUE(LogText().contains(QStringLiteral("Icon 424242 not found")));

    const QString folder = GetApplicationDataFolder() + QStringLiteral("UserIcons");
    QDir().mkpath(folder);
    QFile bad(folder + QStringLiteral("/broken.ico"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // This file is not in the stored list. It lies in the folder only, and the log is still
    // expected to name it at the end.
    bad.write("this is no icon at all");
    bad.close();
    QImage good(32, 32, QImage::Format_ARGB32);
    good.fill(Qt::red);
    ASSERT_TRUE(good.save(folder + QStringLiteral("/good.png")));
    // Listed twice in different letter case and once missing.
    RegistryWriteInteger(QStringLiteral("UserIcons"), QStringLiteral("Count"), 3);
    RegistryWriteString(QStringLiteral("UserIcons"), QStringLiteral("Item0"), folder + QStringLiteral("/good.png"));
    RegistryWriteString(QStringLiteral("UserIcons"), QStringLiteral("Item1"), folder + QStringLiteral("/GOOD.png"));
    RegistryWriteString(QStringLiteral("UserIcons"), QStringLiteral("Item2"), folder + QStringLiteral("/gone.ico"));
    TImageList l16(16), l22(22), l32(32), l48(48);
    // One icon remains: the second entry repeats the first in other letters, the third has no file
    // and the broken one cannot be read. The stored count is corrected from 3 to 1 as well.
    EXPECT_EQ(LoadUserIcons(l16, l22, l32, l48), 1);
    EXPECT_EQ(l16.Count(), 1);
    // The picture is 32 pixels wide, so it has been scaled to the size of this list.
    EXPECT_EQ(l48.Images[0].width(), 48);
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("UserIcons"), QStringLiteral("Count"), 0), 1);
    EXPECT_TRUE(LogText().contains(QStringLiteral("broken.ico")));
}

TEST(UiIcons, ShippedIconsLoad)
{
    TImageList a(16), b(24), c(32), d(48);
    const int n = LoadProgramIcons(a, b, c, d, true);
    EXPECT_GT(n, 0) << "icons beside the program in " << ProgramIconFolder().toStdString();
    EXPECT_FALSE(ExtractProgramIcon(74).isNull());
    // value(0) gives a default image when the list is empty, so a failed load shows as a wrong
    // width and not as an invalid access.
    EXPECT_EQ(d.Images.value(0).width(), 48);
}

TEST(UiEditDialogs, TitleAndNumberFieldsStartEmpty)
{
    // The provider is static and has to be in place before the form is created, since the folder
    // box is filled from it. It is reset at the end so that later forms do not use it.
    TEditArtistAlbumForm::FolderListProvider = [] {
        return QList<QPair<QString, int>>{{QStringLiteral("Alben"), 1}, {QStringLiteral("Compilations"), 2}};
    };
    auto* form = CreateMmkForm<TEditTitleNrArtistAlbumForm>();
    EXPECT_TRUE(form->sTitle->text().isEmpty());
    EXPECT_TRUE(form->sNr->text().isEmpty());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Melomark - Titel, Interpret und Album bearbeiten"));
    EXPECT_EQ(form->cFolder->count(), 2);
    EXPECT_EQ(form->cFolder->currentIndex(), 0);
    EXPECT_EQ(form->sNr->width(), 49);
    // right() is the last pixel inside the rectangle, so 1 is added to get the edge. The number
    // field must end where the artist field ends.
    EXPECT_EQ(form->sNr->geometry().right() + 1, form->sArtist->geometry().right() + 1);
    // Tab order: title, number, the keep boxes, artist, album, folder, buttons.
    EXPECT_EQ(nextTabStop(form->sTitle), form->sNr);
    EXPECT_EQ(nextTabStop(form->sNr), form->cKeepArtist);
    EXPECT_EQ(nextTabStop(form->cKeepAlbum), form->sArtist);
    delete form;
    TEditArtistAlbumForm::FolderListProvider = nullptr;
}

TEST(UiDragSource, ClipboardTakesFilesOnly)
{
    QGuiApplication::clipboard()->clear();
    // An empty list is refused and reported as false.
    EXPECT_FALSE(CopyFilesToClipboard({}));
    EXPECT_TRUE(CopyFilesToClipboard({QStringLiteral("/music/a.mp3"), QStringLiteral("/music/b.mp3")}));
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // Both files arrive as URLs, the form in which other programs take files. The test never
    // creates them, so copying must not depend on their being there.
    EXPECT_EQ(data->urls().size(), 2);
}
