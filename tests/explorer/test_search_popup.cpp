// The search box and its result pop-up offscreen over the small library: the
// groups of a lookup, focus moves, the rows' actions on the explorer, the
// files of a row, the box's search state, and texts that are too long.
#include "ExplorerFixture.h"

#include "explorer/LookupTools.h"
#include "explorer/SearchBoxRules.h"
#include "explorer/SearchResults.h"
#include "explorer/ui/ExplorerHostForm.h"
#include "explorer/ui/ExplorerView.h"
#include "explorer/ui/SearchBox.h"
#include "explorer/ui/SearchResultPopupForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

using namespace explorertest;

namespace {

// The press and its release go straight to w, whatever widget has the focus, and posted events run
// before the return, so a test can check the effect at once. A character to be typed needs text as
// well as key, because a line edit inserts the event's text and not its key code.
void Key(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
    QApplication::processEvents();
}

// Records what the pop-up asks of its host, so a test can count focus requests and read the files
// handed over. Nothing is played and no focus really moves. Box is only borrowed: the form owns
// it.
struct TestHost : TSearchPopupHost {
    TSearchBox* Box = nullptr;
    QWidget* List = nullptr;
    int BoxFocus = 0, ListFocus = 0, Resets = 0;
    QStringList Played;
    QStringList Playlist;
    TSearchBox* SearchBox() override { return Box; }
    void FocusSearchBox() override { ++BoxFocus; }
    void FocusTrackList() override { ++ListFocus; }
    void PlayFile(const QString& f) override { Played << f; }
    // Files of repeated calls add up in one list, and the flag is not recorded.
    void AddFilesToPlaylist(const QStringList& files, bool) override { Playlist << files; }
    void ResetQuickSearch(bool) override { ++Resets; }
};

struct SearchPopup : ExplorerTest {
    void SetUp() override
    {
        ExplorerTest::SetUp();
        SmallLibrary();
        Title(11, 2, 2, QStringLiteral("Abracadabra"), 3);
        Artist(5, QStringLiteral("Guns 'n' Roses"));
        Album(6, 5, 5, QStringLiteral("Appetite"));
        Title(12, 5, 6, QStringLiteral("Paradise 'City'"), 1, QStringLiteral("/music/para'dise.mp3"));
        // The rows are committed before BuildIndex runs, so a lookup finds titles 11 and 12 beside
        // those of the small library.
        GlobalConnection->CommitTrans();
        handler = std::make_unique<TLookupHandler>();
        // The global is a plain pointer to the handler this fixture owns, so TearDown has to clear
        // it before the handler goes.
        LookupHandler = handler.get();
        handler->BuildIndex();
        form = std::make_unique<TExplorerHostForm>();
        form->show();
        // With the form as its parent the box is deleted by Qt, so a test must neither delete it
        // nor use it after form.reset().
        box = new TSearchBox(form.get());
        box->setObjectName(QStringLiteral("SearchBox"));
        host.Box = box;
        popup = std::make_unique<TSearchResultPopupForm>(&host, form->Explorer());
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The pop-up goes first because it was built over the host and the form's explorer. The
        // form then takes the box with it, and the global pointer is cleared before its handler is
        // destroyed.
        popup.reset();
        form.reset();
        LookupHandler = nullptr;
        handler.reset();
        ExplorerTest::TearDown();
    }
    // What the main window's lookup callback does.
    void Lookup(const QString& text)
    {
        handler->Lookup(text);
        // The old rows are dropped before the new ones are filled in, which lets a test call this
        // several times on one pop-up.
        popup->ClearResults();
        popup->Rows().FillFromLookup(*handler);
        popup->ShowResults();
    }
    // Finds the first row with exactly this text; -1 means that the lookup did not bring it up.
    int RowOf(const QString& text) const
    {
        for (int i = 0; i < popup->Rows().Count(); ++i)
            if (popup->Rows().Row(i).DisplayText == text)
                return i;
        return -1;
    }
    QString FocusedText() const
    {
        // An empty list has no focused row. The empty string then lets a comparison fail where a
        // null pointer would end the whole run.
        const TSearchResultRow* r = popup->Rows().FocusedRow();
        return r ? r->DisplayText : QString();
    }
    std::unique_ptr<TLookupHandler> handler;
    std::unique_ptr<TExplorerHostForm> form;
    std::unique_ptr<TSearchResultPopupForm> popup;
    TSearchBox* box = nullptr;
    TestHost host;
};

TEST_F(SearchPopup, TypedPrefixShowsArtistsTitlesAlbumsInThatOrder)
{
    Lookup(QStringLiteral("ab"));
    EXPECT_EQ(popup->Rows().GroupCaptions(), (QStringList{QStringLiteral("Interpreten"), QStringLiteral("Titel"), QStringLiteral("Alben")}));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(FocusedText(), QStringLiteral("ABBA"));
    const QStringList lines = popup->DumpLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("row|2|Abracadabra| von Beatles|1|"))) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(popup->height(), popup->MaxHeight());
    // A second lookup refills in place.
    Lookup(QStringLiteral("abb"));
    EXPECT_GE(RowOf(QStringLiteral("Abbey Road")), 0);
    EXPECT_EQ(popup->Rows().Focused(), 0);
}

TEST_F(SearchPopup, MovesWrapAndCtrlGoesRoundOnceWithoutDirectMatch)
{
    // A list of its own, without index or pop-up: five rows in one group, none of them a direct
    // match, so the moves alone decide the result.
    TSearchResultList rows;
    for (int i = 0; i < 5; ++i)
        rows.AddResult(20, QStringLiteral("r%1").arg(i), QString(), QStringLiteral("g"), QString(), QString(), QString(), 1, false, false);
    rows.SortRows();
    struct Case {
        int start;
        int step; // +1 down, -1 up
        int count;
        bool ctrl;
        int expected;
    };
    // Positions go round the five rows: 4 + 1 gives 0, and 0 - 1 gives 4. Ctrl+Up from 3 meets no
    // direct match, comes back to 3 and then goes one further, to 2.
    const Case cases[] = {
        {4, 1, 1, false, 0},  // Down on the last row
        {0, -1, 1, false, 4}, // Up on the first row
        {2, 1, 8, false, 0},  // Page Down wraps: 2 + 8 = 10 -> 0
        {1, 1, 1, true, 2},   // Ctrl without a direct match: once round, one further
        {3, -1, 1, true, 2},
    };
    for (const Case& c : cases) {
        rows.SetFocused(c.start);
        if (c.step > 0)
            rows.MoveDown(c.count, c.ctrl);
        else
            rows.MoveUp(c.count, c.ctrl);
        EXPECT_EQ(rows.Focused(), c.expected) << c.start << " " << c.count;
    }
    rows.ClearResults();
    rows.AddResult(20, QStringLiteral("a"), QString(), QStringLiteral("g"), QString(), QString(), QString(), 1, false, false);
    rows.AddResult(20, QStringLiteral("b"), QString(), QStringLiteral("g"), QString(), QString(), QString(), 1, false, false);
    // Only this row's flags differ, which makes it the direct match: Ctrl+Down passes b and stops
    // at index 2.
    rows.AddResult(20, QStringLiteral("c"), QString(), QStringLiteral("g"), QString(), QString(), QString(), 1, true, false);
    rows.SortRows();
    rows.MoveDown(1, true);
    EXPECT_EQ(rows.Focused(), 2);
}

TEST_F(SearchPopup, KeysOfTheBoxMoveAndActOnTheFocusedRow)
{
    Lookup(QStringLiteral("ab"));
    const int last = popup->Rows().Count() - 1;
    // Starting on the last row makes a single Down show the wrap to row 0.
    popup->Rows().SetFocused(last);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    EXPECT_TRUE(popup->HandleBoxKey(&down));
    EXPECT_EQ(popup->Rows().Focused(), 0);
    QKeyEvent ctrlDown(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
    popup->HandleBoxKey(&ctrlDown);
    EXPECT_TRUE(popup->Rows().FocusedRow()->DirectMatch);

    // Enter on the title row shows the title in the explorer's list.
    popup->Rows().SetFocused(RowOf(QStringLiteral("Abracadabra")));
    // RowOf may have given -1, so the focus is checked before Enter acts on it.
    ASSERT_EQ(FocusedText(), QStringLiteral("Abracadabra"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(popup->HandleBoxKey(&enter));
    QApplication::processEvents();
    TExplorerNode* focused = form->Explorer()->List()->Focused();
    // Both pointers are checked with an ASSERT, since the next line reads through them.
    ASSERT_TRUE(focused && focused->Track);
    EXPECT_EQ(focused->Track->TrackID, 11);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(host.ListFocus, 1);
    // Showing a title only moves the list's focus; unlike the filter below, it leaves the box
    // without an active search.
    EXPECT_FALSE(box->SearchActive());

    // Shift+Enter filters by artist and title; an album row by artist and album.
    Lookup(QStringLiteral("ab"));
    popup->Rows().SetFocused(RowOf(QStringLiteral("Abracadabra")));
    QKeyEvent shiftEnter(QEvent::KeyPress, Qt::Key_Return, Qt::ShiftModifier);
    popup->HandleBoxKey(&shiftEnter);
    // The filter text is artist, album and title, each ended by a line feed. A part that the row
    // does not use leaves an empty line: the album here, the title for the album row below.
    EXPECT_EQ(form->Explorer()->SearchResultFilter(), QStringLiteral("Beatles\n\nAbracadabra\n"));
    EXPECT_TRUE(box->SearchActive());
    Lookup(QStringLiteral("ab"));
    popup->Rows().SetFocused(RowOf(QStringLiteral("Abbey Road")));
    popup->FilterByFocusedResult();
    EXPECT_EQ(form->Explorer()->SearchResultFilter(), QStringLiteral("Beatles\nAbbey Road\n\n"));

    // Escape gives the focus back to the box.
    Lookup(QStringLiteral("ab"));
    // Earlier steps may have asked for the box's focus too, so only the difference is checked.
    const int before = host.BoxFocus;
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(popup->HandleBoxKey(&esc));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(host.BoxFocus, before + 1);
    // Keys are left alone while the pop-up is hidden.
    EXPECT_FALSE(popup->HandleBoxKey(&down));
}

TEST_F(SearchPopup, ResultFilesBindNamesWithQuotesAndKeepTheLimit)
{
    TSearchResultRow row;
    row.RowArtist = QStringLiteral("Guns 'n' Roses");
    row.RowTitle = QStringLiteral("Paradise 'City'");
    TSearchResultFiles f = GetResultFiles(row, 10);
    EXPECT_EQ(f.Files, QStringList{QStringLiteral("/music/para'dise.mp3")});
    EXPECT_EQ(f.TrackIds, QList<int>{12});
    EXPECT_EQ(f.AlbumIds, QList<int>{6});
    // A new row drops the title set above, which would otherwise narrow the search for ABBA's
    // files.
    row = TSearchResultRow();
    row.RowArtist = QStringLiteral("ABBA");
    // ABBA has three files, tracks 1, 2 and 8, so a limit of 2 has to cut one off.
    f = GetResultFiles(row, 2);
    EXPECT_EQ(f.TrackIds.size(), 2);
    // Album order: the compilation comes last.
    f = GetResultFiles(row, 10);
    EXPECT_EQ(f.TrackIds, (QList<int>{1, 2, 8}));
    // Pasted into the statement, this name would close the string and add a condition true for
    // every row. Bound as a value it is just an artist nobody has, and no file comes back.
    row.RowArtist = QStringLiteral("x' or '1'='1");
    EXPECT_TRUE(GetResultFiles(row, 10).Files.isEmpty());
}

TEST_F(SearchPopup, PlayAndPlaylistTakeTheRowsFiles)
{
    Lookup(QStringLiteral("paradise"));
    popup->Rows().SetFocused(RowOf(QStringLiteral("Paradise 'City'")));
    ASSERT_EQ(FocusedText(), QStringLiteral("Paradise 'City'"));
    popup->PlayFirstResult();
    EXPECT_EQ(host.Played, QStringList{QStringLiteral("/music/para'dise.mp3")});
    popup->SendToPlaylist(false);
    EXPECT_EQ(host.Playlist, QStringList{QStringLiteral("/music/para'dise.mp3")});
}

TEST_F(SearchPopup, LongAndOddSearchTextsShowNothingAndDoNotFail)
{
    // The texts cover great length, quotes, letters outside ASCII, the wildcards of LIKE and
    // eleven separate words. As a LIKE pattern, %_% would match every name that is not empty.
    for (const QString& text : {QString(300, QLatin1Char('a')), QStringLiteral("' or 1=1 --"), QString(300, QChar(0x00E4)),
                                QStringLiteral("%_%"), QStringLiteral("a b c d e f g h i j k")}) {
        Lookup(text);
        EXPECT_EQ(popup->Rows().Count(), 0) << text.toStdString();
        EXPECT_FALSE(popup->Rows().FocusedRow());
        // Both actions are called with no row focused and have to return without doing anything.
        popup->ShowFocusedResultInList();
        popup->FilterByFocusedResult();
    }
}

TEST_F(SearchPopup, BoxHintSearchStartAndEnd)
{
    int changes = 0;
    QObject::connect(box, &TSearchBox::SearchChange, box, [&] { ++changes; });
    // The hint shows while the box is empty and the focus is elsewhere, so the focus is moved to
    // the tree first.
    form->TreeView()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(box->HintVisible());
    EXPECT_EQ(box->SearchHint(), QStringLiteral("Suche"));
    box->NoDropDown = true;
    box->setEditText(QStringLiteral("abba"));
    EXPECT_FALSE(box->HintVisible());
    // Enter starts the search, also with the text unchanged.
    Key(box, Qt::Key_Return);
    EXPECT_TRUE(box->SearchActive());
    Key(box, Qt::Key_Return);
    // One change for each Enter; setting the text by setEditText added none.
    EXPECT_EQ(changes, 2);
    // A typed character ends it unless the type-ahead index is in use.
    box->LookupMode = true;
    Key(box, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    EXPECT_TRUE(box->SearchActive());
    box->LookupMode = false;
    Key(box, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    EXPECT_FALSE(box->SearchActive());
    // A click into the text starts it; a click on the undo glyph ends it.
    EXPECT_TRUE(box->HandleClick(4) || box->SearchActive());
    EXPECT_TRUE(box->SearchActive());
    const int before = changes;
    // Three pixels from the right edge lies on the undo glyph, while the click at 4 above falls
    // into the text.
    EXPECT_TRUE(box->HandleClick(box->lineEdit()->width() - 3));
    EXPECT_TRUE(box->ClickedOnGlyph());
    EXPECT_FALSE(box->SearchActive());
    EXPECT_EQ(changes, before + 1);
}

TEST(SearchBoxRules, GlyphSizesAndListSizes)
{
    struct Case {
        int w, h, box, size, list;
    };
    // With -1 for width and height the box decides: 30 gives 22, 49 gives 32, 24 gives 16. Given
    // sizes come out one larger, 20 as 21 and 60 as 61, but 10 is raised to 16. The list size is a
    // step not above the glyph: 21 falls to 16, 61 to 48.
    const Case cases[] = {{20, 30, 30, 21, 16}, {10, 10, 21, 16, 16}, {60, 60, 60, 61, 48}, {-1, -1, 30, 22, 22},
                          {-1, -1, 49, 32, 32}, {-1, -1, 24, 16, 16}};
    for (const Case& c : cases) {
        EXPECT_EQ(SearchGlyphSize(c.w, c.h, c.box), c.size);
        EXPECT_EQ(SearchGlyphListSize(c.size), c.list);
    }
}

TEST(SearchBoxRules, MultiCompletionWorksOnTheLastPart)
{
    const QStringList items{QStringLiteral("Rock"), QStringLiteral("Pop"), QStringLiteral("Jazz")};
    struct Case {
        const char* text;
        const char* result;
        int selStart;
        bool found;
    };
    // SelStart is where the typed text ends, so the added letters can be selected: "Rock, j" has 7
    // characters and becomes "Rock, Jazz" with 7. The item's own spelling replaces the typed one,
    // as "ro" turns into "Rock". In "Jazz, ja" the item is already in the list, so it counts as
    // found but the text stays.
    const Case cases[] = {
        {"ro", "Rock", 2, true},           {"Rock, j", "Rock, Jazz", 7, true}, {"Rock,p", "Rock,Pop", 6, true},
        {"Rock, x", "Rock, x", 7, false}, {"Jazz, ja", "Jazz, ja", 8, true},   {"", "", 0, false},
    };
    for (const Case& c : cases) {
        const TMultiCompletion m = CompleteMultiItem(items, QString::fromUtf8(c.text));
        EXPECT_EQ(m.Text, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(m.SelStart, c.selStart) << c.text;
        EXPECT_EQ(m.Found, c.found) << c.text;
    }
}

} // namespace
