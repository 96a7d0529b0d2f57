#pragma once
// The main window's layout rules and stored layout values: the tab pages
// below the track list, the widths of the status panels, the heights and
// widths restored from the settings store, the search band, the undocked
// pages restored at start and the page a page change leaves selected.
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

struct TPageSheet {
    const char* Name;
    const char* Caption; // German source text, context "TMainForm"
    const char* HelpKeyword;
    bool DesignVisible;
};
// The twelve sheets in design order.
const TPageSheet* PageSheets(int* count);
int PageIndexOf(const QString& name); // case-sensitive; -1 when unknown

// Status panels 1 and 2 share what panels 0, 3 and 4 leave.
int SharedStatusPanelWidth(int clientWidth, int panel0, int panel3, int panel4);
// Designed widths of the five panels.
constexpr int kStatusPanelWidths[5] = {22, 325, 300, 55, 65};

int ScaleFrom96(int value, int dpi);
int ScaleTo96(int value, int dpi);
// Height of the page control: the stored EditHeight (pixels at 96 dpi)
// scaled, at most four fifths of the room above the list's minimum, at least 50.
int EditPanelHeight(int stored96, int dpi, int panel5Height, int listMinHeight, int splitterHeight);
// Width of the tree panel: the stored width scaled, at least 100, at most
// half the window.
int TreePanelWidth(int stored96, int dpi, int windowWidth);
// Width of the player information panel: at least its minimum, at most two
// thirds of the page control.
int ReplayInfoWidth(int stored96, int dpi, int minimum, int pageControlWidth);

// The client rectangle of the first start (nothing stored yet): most of the
// available area, centred in it with room for the title bar above, never
// smaller than designed. An area smaller than designed keeps the designed
// size (the window is then only moved onto the screen).
QRect FirstStartClientRect(const QSize& designed, const QRect& available, int titleBarHeight = 32);

// The search band: bands 0 to 3 of the cool bar; answers the widths of band
// 1 and band 3 for a wanted search width.
struct TBandWidths {
    int Band1 = 0;
    int Band3 = 0;
};
TBandWidths SearchBandWidths(int coolBarWidth, int band0Min, int band2Min, int band3Width, int wanted);

// The page Initialize selects from the stored ActivePageIndex: the video page
// only with the browser, a hidden or unknown page never (0 instead).
int RestoredPageIndex(int stored, bool chromium, const QList<bool>& pageVisible);
// The page a page change leaves selected: the CD page needs CD access.
QString PageAfterChange(const QString& activePage, bool cdAccess);
// The help keyword of a page ("main.htm" when it has none).
QString PageHelpKeyword(const QString& page);

// The sheet names stored under "Settings/UndockedTabs" that name a sheet
// (any letter case), in the stored order, each once; junk is skipped.
QStringList StoredUndockedTabs();
void SaveUndockedTabs(const QStringList& sheetNames);
