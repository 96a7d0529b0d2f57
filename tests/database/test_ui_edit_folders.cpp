// The library's folders in the folder box of the small edit dialogs.
#include "DbTestUtil.h"

#include "core/ui/EditDialogs.h"
#include "core/ui/SmallControls.h"
#include "database/ui/DatabaseWindowHooks.h"

#include <memory>

using namespace dbtest;

namespace {
// Renders the box as "name=id" strings in display order, so one list comparison covers names,
// attached ids and sorting.
QStringList FolderBox(TEditArtistAlbumForm* form)
{
    QStringList r;
    for (int i = 0; i < form->cFolder->count(); ++i)
        r << form->cFolder->itemText(i) + QLatin1Char('=') + QString::number(form->cFolder->itemData(i).toInt());
    return r;
}
} // namespace

// The ids run against the alphabet: Rock is 7 and Jazz is 8. Only sorting by name gives Jazz
// first, while id or insertion order would give Rock. Folder 9 is deleted and must not appear.
TEST(EditDialogFolders, FolderBoxListsTheLiveFoldersByName)
{
    ASSERT_TRUE(OpenConnection());
    // A new library already has folders of its own, which would otherwise show up in the expected
    // list.
    GlobalConnection->Execute(QStringLiteral("delete from folders"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, foldername, deleted) values (7, 'Rock', 0)"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, foldername, deleted) values (8, 'Jazz', 0)"));
    GlobalConnection->Execute(QStringLiteral("insert into folders (folderid, foldername, deleted) values (9, 'Old', 1)"));
    InstallDatabaseWindowHooks();
    std::unique_ptr<TEditArtistAlbumForm> form(CreateMmkForm<TEditArtistAlbumForm>(nullptr));
    EXPECT_EQ(FolderBox(form.get()), (QStringList{QStringLiteral("Jazz=8"), QStringLiteral("Rock=7")}));
    EXPECT_EQ(form->cFolder->currentIndex(), 0);
}

TEST(EditDialogFolders, UnreadableFoldersLeaveTheBoxEmptyAndAreLogged)
{
    ASSERT_TRUE(OpenConnection());
    // With the table gone the folder query fails. Creating the form must still succeed, with the
    // error going to the log.
    GlobalConnection->Execute(QStringLiteral("drop table folders"));
    InstallEditDialogFolderList();
    std::unique_ptr<TEditArtistAlbumForm> form(CreateMmkForm<TEditArtistAlbumForm>(nullptr));
    EXPECT_EQ(form->cFolder->count(), 0);
    EXPECT_TRUE(RecentLog().contains(QStringLiteral("Listing the library folders failed"))) << RecentLog().toStdString();
}
