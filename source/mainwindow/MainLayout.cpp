/*
 * Works out sizes, page choices and names for the main window from plain numbers and strings,
 * without touching a widget. The sheet table is the common base: page lookup, help keywords, the
 * restored page and the undocked list go through it. The three functions that take a stored size
 * scale it from 96 dpi first and then clamp it, applying the lower limit last so that it wins in a
 * tiny window. Settings are read and written only by the two undocked-tab functions at the end.
 */
#include "mainwindow/MainLayout.h"

#include "core/Logging.h"
#include "core/Registry.h"

#include <QtGlobal>
#include <cmath>
#include <iterator>

namespace {
// The position in this table is the page index that PageIndexOf returns and that RestoredPageIndex
// compares with a stored number, so inserting or reordering rows changes what stored indexes mean.
// Captions are only marked for translation here and stay German until translated elsewhere.
const TPageSheet kSheets[] = {
    {"TabSheet1", QT_TRANSLATE_NOOP("TMainForm", "Allgemein"), "", true},
    {"tsLyrics", QT_TRANSLATE_NOOP("TMainForm", "Liedtext"), "", true},
    {"TabSheet2", QT_TRANSLATE_NOOP("TMainForm", "Alias"), "", true},
    {"TabSheet3", QT_TRANSLATE_NOOP("TMainForm", "leer"), "", false},
    {"tsQuality", QT_TRANSLATE_NOOP("TMainForm", "Analyseergebnis"), "", true},
    {"tsLibraries", QT_TRANSLATE_NOOP("TMainForm", "Bibliotheken"), "", true},
    {"tsPlayerInfo", QT_TRANSLATE_NOOP("TMainForm", "Wiedergabe"), "", true},
    {"tsPreListen", QT_TRANSLATE_NOOP("TMainForm", "Vorhören"), "", true},
    {"tsFlexFilter", QT_TRANSLATE_NOOP("TMainForm", "Filter"), "flexfilter.htm", true},
    {"tsCDBurn", QT_TRANSLATE_NOOP("TMainForm", "CD brennen"), "burn.htm", true},
    {"tsEqualizer", QT_TRANSLATE_NOOP("TMainForm", "Equalizer"), "", true},
    {"TabSheetVideo", QT_TRANSLATE_NOOP("TMainForm", "Video"), "video.htm", true},
};
const QString kUndocked = QStringLiteral("Settings/UndockedTabs");
// More stored entries than this are junk.
constexpr int kMaxStoredTabs = 64;
} // namespace

// The pointer refers to the static table, so it stays valid and must not be freed; count may be
// null.
const TPageSheet* PageSheets(int* count)
{
    if (count)
        *count = int(std::size(kSheets));
    return kSheets;
}

int PageIndexOf(const QString& name)
{
    for (int i = 0; i < int(std::size(kSheets)); ++i)
        if (name == QLatin1String(kSheets[i].Name))
            return i;
    return -1;
}

int SharedStatusPanelWidth(int clientWidth, int panel0, int panel3, int panel4)
{
    // With the designed widths 22, 55 and 65 and a client width of 800, each shared panel gets 658
    // / 2 = 329. An odd pixel is dropped.
    return qMax(0, (clientWidth - panel4 - panel3 - panel0) / 2);
}

// A dpi of zero or less means unknown and leaves the value unscaled. At 144 dpi 101 becomes 152,
// and ScaleTo96 turns 152 back into 101.
int ScaleFrom96(int value, int dpi) { return dpi <= 0 ? value : int(std::lround(double(value) * dpi / 96.0)); }
int ScaleTo96(int value, int dpi) { return dpi <= 0 ? value : int(std::lround(double(value) * 96.0 / dpi)); }

int EditPanelHeight(int stored96, int dpi, int panel5Height, int listMinHeight, int splitterHeight)
{
    int h = ScaleFrom96(stored96, dpi);
    // Dividing before multiplying drops up to four pixels of the room: 403 gives 80 * 4 = 320. A
    // negative room is harmless because the final limit of 50 wins.
    const int room = (panel5Height - listMinHeight - splitterHeight) / 5 * 4;
    h = qMin(h, room);
    return qMax(50, h);
}

int TreePanelWidth(int stored96, int dpi, int windowWidth)
{
    const int w = ScaleFrom96(stored96, dpi);
    return qMax(100, qMin(w, windowWidth / 2));
}

int ReplayInfoWidth(int stored96, int dpi, int minimum, int pageControlWidth)
{
    const int w = ScaleFrom96(stored96, dpi);
    return qMax(minimum, qMin(w, pageControlWidth / 3 * 2));
}

QRect FirstStartClientRect(const QSize& designed, const QRect& available, int titleBarHeight)
{
    const int roomHeight = available.height() - titleBarHeight;
    if (!available.isValid() || available.width() < designed.width() || roomHeight < designed.height())
        return QRect(available.topLeft() + QPoint(0, titleBarHeight), designed);
    // Nine tenths of the room: the library's names get the width a large
    // screen offers, and the desktop stays in sight around the window.
    const int w = qMax(designed.width(), available.width() * 9 / 10);
    // For a design of 1000 x 700 on a 1920 x 1080 area at the origin with a title bar of 32, the
    // room is 1048 high, and the result is 1728 x 943 at (96, 84).
    const int h = qMax(designed.height(), roomHeight * 9 / 10);
    const int x = available.x() + (available.width() - w) / 2;
    const int y = available.y() + titleBarHeight + (roomHeight - h) / 2;
    return QRect(x, y, w, h);
}

TBandWidths SearchBandWidths(int coolBarWidth, int band0Min, int band2Min, int band3Width, int wanted)
{
    const int band3Min = 250;
    TBandWidths r;
    wanted = qMax(wanted, band3Min);
    int B = coolBarWidth - band0Min - band2Min - wanted;
    r.Band1 = B;
    B += 30;
    // The cool bar gives band 3 what band 1 leaves; approach the wanted width.
    int band3 = band3Width;
    // Each round moves band 1 by half the remaining error. With a bar of 1000, minimums of 50,
    // band 3 at 300 and 400 wanted, B runs 530, 480, 490, 495, 497, 499, 500 and band 3 arrives at
    // 400. The loop also ends once B is down to 250 or after 60 rounds.
    for (int round = 0; round < 60 && B > band3Min && band3 != wanted; ++round) {
        const int D = band3 - wanted;
        // nearbyint rounds 0.5 to 0 in the default rounding mode, so without the minimum step of 1
        // the loop would stall one pixel short.
        const int step = qMax(1, int(std::nearbyint(std::abs(D) / 2.0)));
        B = D < 0 ? B - step : B + step;
        r.Band1 = B;
        band3 = coolBarWidth - band0Min - band2Min - B;
    }
    r.Band3 = wanted;
    return r;
}

int RestoredPageIndex(int stored, bool chromium, const QList<bool>& pageVisible)
{
    // Only the low 16 bits count, so a stored -1 becomes 65535, fails the range test below and
    // selects page 0.
    const int index = stored & 0xFFFF;
    const int video = PageIndexOf(QStringLiteral("TabSheetVideo"));
    if (index == video && !chromium)
        return 0;
    if (index < 0 || index >= pageVisible.size() || !pageVisible[index])
        return 0;
    return index;
}

QString PageAfterChange(const QString& activePage, bool cdAccess)
{
    if (activePage == QLatin1String("tsCDBurn") && !cdAccess)
        return QStringLiteral("TabSheet1");
    return activePage;
}

QString PageHelpKeyword(const QString& page)
{
    const int i = PageIndexOf(page);
    // The dereference tests for an empty keyword, so each row of the table needs a non-null
    // HelpKeyword.
    if (i < 0 || !*kSheets[i].HelpKeyword)
        return QStringLiteral("main.htm");
    return QString::fromLatin1(kSheets[i].HelpKeyword);
}

QStringList StoredUndockedTabs()
{
    QStringList names;
    int count = 0;
    try {
        count = RegistryReadIntegerDefault(kUndocked, QStringLiteral("Count"), 0);
    } catch (...) {
        // Without a count there is nothing to read, so this failure ends the search, whereas a
        // failing item below is merely skipped.
        LogCaught();
        return names;
    }
    count = qBound(0, count, kMaxStoredTabs);
    for (int n = 1; n <= count; ++n) {
        QString item;
        try {
            item = RegistryReadStringDefault(kUndocked, QStringLiteral("Item%1").arg(n), QString());
        } catch (...) {
            LogCaught();
            continue;
        }
        for (const TPageSheet& s : kSheets) {
            const QString name = QString::fromLatin1(s.Name);
            if (item.compare(name, Qt::CaseInsensitive) == 0) {
                // The table's spelling is stored instead of the item's, because PageIndexOf is
                // case-sensitive; it also lets contains catch duplicates that differ only in case.
                if (!names.contains(name))
                    names << name;
                break;
            }
        }
    }
    return names;
}

void SaveUndockedTabs(const QStringList& sheetNames)
{
    // The key goes first so that a shorter list leaves no ItemN of a longer one behind. Items are
    // numbered from 1, as StoredUndockedTabs reads them.
    RegistryDeleteKey(kUndocked);
    RegistryWriteInteger(kUndocked, QStringLiteral("Count"), int(sheetNames.size()));
    for (int i = 0; i < sheetNames.size(); ++i)
        RegistryWriteString(kUndocked, QStringLiteral("Item%1").arg(i + 1), sheetNames[i]);
}
