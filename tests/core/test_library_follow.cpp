// How a tool window follows the library's notices (TLibraryFollow): once per
// burst, not while the window holds it, is hidden or sits behind a modal
// dialog (each catches up afterwards), and a refresh's own notices start no
// further refresh.
#include "core/LibraryEvents.h"
#include "core/ui/LibraryFollow.h"

#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the posted events and zero timers until the test holds (at most a
// number of rounds, never a time).
bool FollowSettles(const std::function<bool()>& done = [] { return false; })
{
    // The cap counts rounds, not time, so a slow machine cannot cut the wait short. The default
    // condition is never true, so a bare FollowSettles() runs all 50 rounds, which gives an
    // unwanted refresh every chance to appear.
    for (int round = 0; round < 50; ++round) {
        if (done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
    // The last round may have met the condition, so it is asked once more before giving up.
    return done();
}

// A shown window with its follower and a count of its refreshes. The callback holds the address of
// this struct, so an instance has to stay where it was built.
struct TFollowedWindow {
    QWidget Window;
    int Refreshes = 0;
    std::function<void()> DuringRefresh;
    TLibraryFollow* Follow = nullptr;
    TFollowedWindow()
    {
        // Titles and albums alone are followed. The count rises before DuringRefresh runs, so the
        // hook already belongs to the refresh being counted.
        Follow = new TLibraryFollow(&Window, lkTitles | lkAlbums, [this] {
            ++Refreshes;
            if (DuringRefresh)
                DuringRefresh();
        });
        // A hidden window would not refresh, so it is shown and its start-up events are drained
        // before a test sends its first notice.
        Window.show();
        FollowSettles();
    }
};

} // namespace

TEST(LibraryFollow, ABurstOfNoticesRefreshesOnceAndOtherKindsNotAtAll)
{
    TFollowedWindow w;
    LibraryEvents().NotifyTitles({1});
    LibraryEvents().NotifyAlbums({2});
    LibraryEvents().NotifyTitles({3});
    EXPECT_TRUE(FollowSettles([&] { return w.Refreshes > 0; }));
    // The wait above ends at the first refresh. These further rounds let a second one happen, and
    // without them the count of 1 would prove little.
    FollowSettles();
    EXPECT_EQ(w.Refreshes, 1);
    LibraryEvents().NotifyFolders({4});
    FollowSettles();
    EXPECT_EQ(w.Refreshes, 1) << "folders are not followed";
}

TEST(LibraryFollow, HeldHiddenOrBehindAModalDialogItCatchesUpAfterwards)
{
    // Block puts the window into a state that must hold refreshes back, and Release ends exactly
    // that state.
    struct TCase {
        const char* Name;
        std::function<void(TFollowedWindow&, QDialog&)> Block, Release;
    };
    const TCase cases[] = {
        {"held", [](TFollowedWindow& w, QDialog&) { w.Follow->Hold(true); }, [](TFollowedWindow& w, QDialog&) { w.Follow->Hold(false); }},
        {"hidden", [](TFollowedWindow& w, QDialog&) { w.Window.hide(); }, [](TFollowedWindow& w, QDialog&) { w.Window.show(); }},
        {"behind a modal dialog",
         [](TFollowedWindow&, QDialog& d) {
             // Qt applies modality when a window is shown, so this has to come before show().
             d.setModal(true);
             d.show();
         },
         [](TFollowedWindow&, QDialog& d) { d.hide(); }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TFollowedWindow w;
        QDialog dialog;
        c.Block(w, dialog);
        LibraryEvents().NotifyTitles({1});
        LibraryEvents().NotifyTitles({2});
        FollowSettles();
        EXPECT_EQ(w.Refreshes, 0);
        // The count alone cannot tell a delayed refresh from a lost one. Stale() shows that one is
        // still owed.
        EXPECT_TRUE(w.Follow->Stale());
        c.Release(w, dialog);
        EXPECT_TRUE(FollowSettles([&] { return w.Refreshes > 0; }));
        FollowSettles();
        // Two notices were missed, yet one refresh makes up for both.
        EXPECT_EQ(w.Refreshes, 1);
        EXPECT_FALSE(w.Follow->Stale());
    }
}

TEST(LibraryFollow, WhatARefreshAnnouncesItselfStartsNoFurtherRefresh)
{
    TFollowedWindow w;
    // This notice is of a followed kind and is sent from inside the refresh. Were it followed,
    // each refresh would start the next and the count would run past 1 during the settling rounds.
    w.DuringRefresh = [] { LibraryEvents().NotifyTitles({9}); };
    LibraryEvents().NotifyTitles({1});
    EXPECT_TRUE(FollowSettles([&] { return w.Refreshes > 0; }));
    FollowSettles();
    EXPECT_EQ(w.Refreshes, 1);
    // A notice from elsewhere afterwards is followed again.
    w.DuringRefresh = nullptr;
    LibraryEvents().NotifyAlbums({2});
    EXPECT_TRUE(FollowSettles([&] { return w.Refreshes > 1; }));
}

TEST(LibraryFollow, ARefreshThatCannotReadNowWaitsForCatchUp)
{
    TFollowedWindow w;
    bool busy = true;
    // Postpone() is called inside the callback: the attempt is counted, but the window stays
    // stale. The flag is captured by reference, so clearing it below lets the next attempt
    // succeed.
    w.DuringRefresh = [&] {
        if (busy)
            w.Follow->Postpone();
    };
    LibraryEvents().NotifyTitles({1});
    EXPECT_TRUE(FollowSettles([&] { return w.Refreshes == 1; }));
    EXPECT_TRUE(w.Follow->Stale());
    busy = false;
    // No new notice is sent here, so the second refresh can come only from the one that was
    // postponed.
    w.Follow->CatchUp();
    EXPECT_TRUE(FollowSettles([&] { return w.Refreshes == 2; }));
    EXPECT_FALSE(w.Follow->Stale());
}
