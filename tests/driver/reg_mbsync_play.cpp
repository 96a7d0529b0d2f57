// The synchronisation window's pre-listening, cache switch and stored layout
// under "mmkcli gui".
//
//   mbsync-fake-player SECONDS    a stand-in for the main player behind the
//                                 window (44.1 kHz stereo 16 bit bytes): prints
//                                 "seek|BYTES", "volume|N", "redirect|on|off"
//                                 besides the opener's "play|FILE" and "stop"
//   mbsync-fake-position SECONDS  where the stand-in's title stands
//   mbsync-next                   the main window's next-title command: the
//                                 handler the window redirected it to, else
//                                 "next|own"
//   mbsync-track N                focuses track row N
//   mbsync-close                  closes the window; the steps go on
//   dump mbsync-play              "prelisten|CAPTION|ENABLED|ACTIVE|SLIDERENABLED|POSITION|VOLUME|PANEL1",
//                                 "cache|CHECKED|SETTING"
//   dump mbsync-cache             "usecache|SETTING" (also with the window gone)
//   dump mbsync-layout            "column|L|U|N|WIDTH", "viewport|L|U|WIDTH",
//                                 "splitter|ALBUMPANE|WINDOWHEIGHT", "scale|DPI"
#include "GuiDriver.h"
#include "CliEngine.h"

#include "core/ui/FormScaling.h"
#include "database/Settings.h"
#include "online/ui/MBSyncForm.h"

#include <QAction>
#include <QApplication>
#include <QSlider>
#include <QSplitter>
#include <QTreeWidget>

#include <memory>

using CliEngine::Bit;

namespace {

constexpr qint64 kBytesPerSecond = 44100 * 4;

struct TFakePlayer {
    bool playing = false;
    qint64 bytes = 0, length = 0;
    int volume = 70;
    std::function<void()> next;
};

std::shared_ptr<TFakePlayer> g_fake;

// The stand-in behind the window: plays and hands back through the
// opener's player (which prints "play|FILE" and "stop"), keeps its own
// position and volume and prints seeks and volume changes.
class TStandInPlayer : public TToolPlayer {
public:
    TStandInPlayer(std::shared_ptr<TFakePlayer> state, CliOut& out, TToolPlayer* opener)
        : m_state(std::move(state)), m_out(out), m_opener(opener)
    {
    }
    TToolPlayer* Opener() const { return m_opener; }
    void Play(const QString& fileName) override
    {
        m_state->playing = true;
        m_state->bytes = 0;
        if (m_opener)
            m_opener->Play(fileName);
    }
    void TogglePause() override {}
    bool Position(TPosition& p) const override
    {
        if (!m_state->playing)
            return false;
        p.Bytes = m_state->bytes;
        p.LengthBytes = m_state->length;
        p.Days = double(m_state->bytes) / kBytesPerSecond / 86400.0;
        p.LengthDays = double(m_state->length) / kBytesPerSecond / 86400.0;
        return true;
    }
    void Seek(qint64 bytes) override
    {
        m_state->bytes = bytes;
        m_out.row({QStringLiteral("seek"), QString::number(bytes)});
    }
    int Volume() const override { return m_state->volume; }
    void SetVolume(int volume) override
    {
        m_state->volume = volume;
        m_out.row({QStringLiteral("volume"), QString::number(volume)});
    }
    void HandBack() override
    {
        m_state->playing = false;
        if (m_opener)
            m_opener->HandBack();
    }

private:
    std::shared_ptr<TFakePlayer> m_state;
    CliOut& m_out;
    TToolPlayer* m_opener;
};

TMBSyncForm* PlayedSyncWindow(TGuiRun& run) { return OpenWindowOf<TMBSyncForm>(run, "the synchronisation window"); }

TFakePlayer& Fake()
{
    if (!g_fake)
        throw CliError(QStringLiteral("no stand-in player: mbsync-fake-player first"));
    return *g_fake;
}


bool UseCacheNow() { return GlobalSettings() ? GlobalSettings()->UseCache : false; }

} // namespace

MMK_GUI_STEP("mbsync-fake-player", "SECONDS", [](const QStringList& a, TGuiRun& run) {
    TMBSyncForm* f = PlayedSyncWindow(run);
    g_fake = std::make_shared<TFakePlayer>();
    g_fake->length = CliIntArg(a, 0, "seconds") * kBytesPerSecond;
    std::shared_ptr<TFakePlayer> st = g_fake;
    CliOut* out = &run.Out;
    // A second stand-in wraps the opener's player again, not the first one.
    TToolPlayer* opener = f->Player();
    if (auto* previous = dynamic_cast<TStandInPlayer*>(opener))
        opener = previous->Opener();
    f->SetPlayer(std::make_unique<TStandInPlayer>(st, *out, opener));
    f->RedirectNextTrack = [st, out](std::function<void()> handler) {
        out->row({QStringLiteral("redirect"), handler ? QStringLiteral("on") : QStringLiteral("off")});
        st->next = std::move(handler);
    };
});

MMK_GUI_STEP("mbsync-fake-position", "SECONDS", [](const QStringList& a, TGuiRun&) {
    Fake().bytes = CliIntArg(a, 0, "seconds") * kBytesPerSecond;
});

MMK_GUI_STEP("mbsync-next", "", [](const QStringList&, TGuiRun& run) {
    const std::function<void()> next = Fake().next;
    if (next)
        next();
    else
        run.Out.row({QStringLiteral("next"), QStringLiteral("own")});
});

// Closes the window, and the run goes on without it.
MMK_GUI_STEP("mbsync-close", "", [](const QStringList&, TGuiRun& run) {
    QApplication::setQuitOnLastWindowClosed(false);
    PlayedSyncWindow(run)->close();
});

MMK_GUI_STEP("mbsync-track", "N", [](const QStringList& a, TGuiRun& run) {
    QTreeWidget* list = PlayedSyncWindow(run)->ListView();
    const int row = int(CliIntArg(a, 0, "row"));
    QTreeWidgetItem* item = list->topLevelItem(row);
    if (!item)
        throw CliError(QStringLiteral("the track list has no row %1").arg(row));
    list->setCurrentItem(item);
});

MMK_GUI_DUMP("mbsync-play", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = PlayedSyncWindow(run);
    QAction* play = f->Action(QStringLiteral("acPlay"));
    if (!play)
        throw CliError(QStringLiteral("the window has no acPlay"));
    run.Out.row({QStringLiteral("prelisten"), play->text(), Bit(play->isEnabled()), Bit(f->PreListening()),
                 Bit(f->PositionSlider()->isEnabled()), QString::number(f->PositionSlider()->value()),
                 QString::number(f->VolumeSlider()->value()), f->PlayPositionText()});
    QAction* cache = f->Action(QStringLiteral("acUseCache"));
    run.Out.row({QStringLiteral("cache"), Bit(cache && cache->isChecked()), Bit(UseCacheNow())});
});

MMK_GUI_DUMP("mbsync-cache", "", [](const QStringList&, TGuiRun& run) {
    run.Out.row({QStringLiteral("usecache"), Bit(UseCacheNow())});
});

MMK_GUI_DUMP("mbsync-layout", "", [](const QStringList&, TGuiRun& run) {
    TMBSyncForm* f = PlayedSyncWindow(run);
    for (auto [tree, key] : {std::pair{f->TreeViewL(), "L"}, std::pair{f->ListView(), "U"}}) {
        run.Out.row({QStringLiteral("viewport"), QLatin1String(key), QString::number(tree->viewport()->width())});
        for (int c = 0; c < tree->columnCount(); ++c)
            run.Out.row({QStringLiteral("column"), QLatin1String(key), QString::number(c), QString::number(tree->columnWidth(c))});
    }
    auto* splitter = f->findChild<QSplitter*>(QStringLiteral("Splitter1"));
    if (!splitter)
        throw CliError(QStringLiteral("the window has no Splitter1"));
    run.Out.row({QStringLiteral("splitter"), QString::number(splitter->sizes().value(0)), QString::number(f->height())});
    run.Out.row({QStringLiteral("scale"), QString::number(GetFormPixelsPerInch(f))});
});
