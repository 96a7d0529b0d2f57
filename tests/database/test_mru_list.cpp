// Most-recently-used lists: order, case, the maximum, what is stored and
// read back, and the combo box they fill.
#include "common/TestEnv.h"
#include "core/Registry.h"
#include "database/DBRegistry.h"
#include "database/OpenDatabase.h"
#include "database/MRUList.h"
#include "database/ui/MRUCombo.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// The lists live in the library's settings.
struct MRUList : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(OpenConnection()); }
};

// Writes the raw settings a list reads: the count, then Item1, Item2 and so on, numbered from 1.
// It goes past TMRUList, so a test can stage equal, empty or untrimmed entries. A negative count
// stands for the number of items.
void Store(const QString& section, const QStringList& items, int count = -1)
{
    TDBRegistry::WriteInteger(section, QStringLiteral("Count"), count < 0 ? int(items.size()) : count);
    for (int i = 0; i < items.size(); ++i)
        TDBRegistry::WriteString(section, QStringLiteral("Item%1").arg(i + 1), items.at(i));
}

} // namespace

TEST_F(MRUList, AddPutsTheTextFirstAndDropsEqualOnesIgnoringCase)
{
    const QString section = QStringLiteral("MRU\\TestAdd");
    Store(section, {"x", "ABC", "y", "abc"});
    TMRUList list(section);
    list.Add(QStringLiteral("abc"));
    // Both "ABC" and "abc" give way to the one new entry, while "x" and "y" keep their order.
    EXPECT_EQ(list.Items(), QStringList({"abc", "x", "y"}));
}

TEST_F(MRUList, TheMaximumDropsTheOldestAndTellsTheHandler)
{
    const QString section = QStringLiteral("MRU\\TestMax");
    QStringList fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen << QStringLiteral("t%1").arg(i);
    Store(section, fifteen);
    QStringList removed;
    {
        // The fifteen stored entries fill the list, so the new one pushes out t14, the last.
        TMRUList list(section, 15, true, [&removed](TMRUList*, const QString& t) { removed << t; });
        list.Add(QStringLiteral("new"));
        EXPECT_EQ(list.Items().size(), 15);
        EXPECT_EQ(list.Items().first(), QStringLiteral("new"));
        EXPECT_FALSE(list.Items().contains(QStringLiteral("t14")));
    }
    // Compared after the block has freed the list, so a handler call made while it is freed would
    // show up here too.
    EXPECT_EQ(removed, QStringList({"t14"}));
    // A requested maximum of 80 is cut down to 50.
    EXPECT_EQ(TMRUList(QStringLiteral("MRU\\X"), 80).MaxCount(), 50);

    // A stored count above the maximum reads that many only; saving stores it.
    const QString big = QStringLiteral("MRU\\TestBig");
    QStringList forty;
    for (int i = 0; i < 40; ++i)
        forty << QStringLiteral("b%1").arg(i);
    Store(big, forty);
    {
        // No maximum is given, so the default of 15 applies. The block matters: the list stores
        // itself when freed, and only then does the count read below change from 40 to 15.
        TMRUList list(big);
        EXPECT_EQ(list.Items(), forty.mid(0, 15));
    }
    EXPECT_EQ(TDBRegistry::ReadInteger(big, QStringLiteral("Count"), 0), 15);
}

TEST_F(MRUList, EmptyEntriesAndTrimming)
{
    const QString section = QStringLiteral("MRU\\TestEmpty");
    Store(section, {"a", "", "", "b"});
    // Empty texts count as equal to each other, so the second one is dropped, but a single empty
    // entry stays.
    EXPECT_EQ(TMRUList(section).Items(), QStringList({"a", "", "b"}));
    // The untrimmed read first: freeing a trimming list stores the trimmed texts.
    const QString blanks = QStringLiteral("MRU\\TestBlanks");
    Store(blanks, {"  x ", "\ty\n"});
    EXPECT_EQ(TMRUList(blanks, 30, false).Items(), QStringList({"  x ", "\ty\n"}));
    EXPECT_EQ(TMRUList(blanks).Items(), QStringList({"x", "y"}));
    // The temporary list of the line above was freed at the end of its statement, so even an
    // untrimmed read now gets "x" and "y".
    EXPECT_EQ(TMRUList(blanks, 30, false).Items(), QStringList({"x", "y"}));
}

TEST_F(MRUList, TheComboBoxShowsTheEntriesAndCtrlDeleteRemovesOne)
{
    const QString section = QStringLiteral("MRU\\TestCombo");
    Store(section, {"one", "two", "three"});
    QComboBox combo;
    combo.setEditable(true);
    TMRUList list(section);
    BindMRUList(list, &combo);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("one"));
    combo.setEditText(QStringLiteral("typed"));
    list.Add(QStringLiteral("four"));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("four"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("typed")) << "adding leaves the text as it is";
    // Delete alone, or with another modifier, passes the key on.
    combo.setCurrentIndex(2);
    // The entries are now four, one, two, three, so index 2 is "two". Shift+Delete must leave all
    // four.
    QKeyEvent shiftDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ShiftModifier);
    QApplication::sendEvent(&combo, &shiftDel);
    EXPECT_EQ(list.Items().size(), 4);
    QKeyEvent ctrlDel(QEvent::KeyPress, Qt::Key_Delete, Qt::ControlModifier);
    // sendEvent delivers the key before it returns, so list, combo box and settings can be checked
    // straight away.
    QApplication::sendEvent(&combo, &ctrlDel);
    EXPECT_EQ(list.Items(), QStringList({"four", "one", "three"}));
    EXPECT_EQ(combo.count(), 3);
    // Saved at once.
    EXPECT_EQ(TDBRegistry::ReadString(section, QStringLiteral("Item3"), QString()), QStringLiteral("three"));
}
