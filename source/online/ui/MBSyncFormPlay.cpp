// The synchronisation window's pre-listening through the main window's
// player (acPlay, the position and volume sliders, the position in status
// panel 1, the main window's next-title command taken over while it plays),
// the cache switch that lasts as long as the window, and the column widths
// and pane height kept in the window's storage section.
#include "online/ui/MBSyncForm.h"

#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/TextUtils.h"
#include "core/Translator.h"
#include "core/WindowTimer.h"
#include "core/ui/FormScaling.h"
#include "core/ui/FormStorage.h"
#include "database/Settings.h"
#include "online/ui/AutoAssignResultForm.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Passed to LogException as the sender for the timer and hand-back errors that are caught in this
// code and not passed on.
constexpr char kSender[] = "MBSyncFm";

const TTranslator Tr("TMBSyncForm");

// Runs once, after the window's first show has put its size in place.
class TFirstShowWatch : public QObject {
public:
    // The watched widget is the parent, so the watch is destroyed with it if the window never
    // shows.
    TFirstShowWatch(QObject* watched, std::function<void()> run) : QObject(watched), m_run(std::move(run)) { watched->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && m_run) {
            // Taking the filter off here makes a second show, for instance after hiding, do
            // nothing.
            watched->removeEventFilter(this);
            // Queued, so the callback runs from the event loop after the show event has been
            // handled. With the watch as context object, the call is dropped if the window dies
            // first.
            QMetaObject::invokeMethod(this, [this] {
                // The callback moves to a local before it runs, so it no longer depends on the
                // members of an object already marked for deletion.
                const std::function<void()> run = std::move(m_run);
                deleteLater();
                run();
            }, Qt::QueuedConnection);
        }
        // The show event is only observed; returning false lets the window still receive it.
        return false;
    }

private:
    std::function<void()> m_run;
};

bool UseCacheSetting()
{
    // Three sources in falling order: the loaded settings, the live HTTP cache, then the registry
    // value, which counts as on when absent.
    if (TSettings* s = GlobalSettings())
        return s->UseCache;
    if (THTTPCache* c = GeneralHTTPCache())
        return c->Enabled();
    return RegistryReadBoolDefault(QStringLiteral("Settings/HTTPCACHE"), QStringLiteral("UseCache"), true);
}

void SetUseCacheSetting(bool on)
{
    // Writes to the first available source in the order UseCacheSetting reads them. With neither
    // settings nor cache object, nothing is stored.
    if (TSettings* s = GlobalSettings())
        s->SetUseCache(on);
    else if (THTTPCache* c = GeneralHTTPCache())
        c->SetEnabled(on);
}

bool BoolSetting(bool TSettings::*field, const char* name, bool def)
{
    // The member pointer picks the field of the loaded settings; name and def matter only for the
    // registry fallback.
    if (TSettings* s = GlobalSettings())
        return s->*field;
    return RegistryReadBoolDefault(QStringLiteral("Settings"), QString::fromLatin1(name), def);
}

int IntSetting(int TSettings::*field, const char* name, int def)
{
    if (TSettings* s = GlobalSettings())
        return s->*field;
    return RegistryReadIntegerDefault(QStringLiteral("Settings"), QString::fromLatin1(name), def);
}

} // namespace

// ---- pre-listening -------------------------------------------------------------------------

void TMBSyncForm::SetupPlayback(QAction* play)
{
    m_acPlay = play;
    play->setToolTip(Tr("Abs&pielen"));
    // The track list's tool bar: play and the two sliders above the list.
    auto* bar = new QToolBar(m_list->parentWidget());
    bar->setObjectName(QStringLiteral("ToolBar4"));
    bar->addAction(play);
    auto slider = [bar](const char* name, const QString& hint) {
        auto* s = new QSlider(Qt::Horizontal, bar);
        s->setObjectName(QLatin1String(name));
        // Both sliders work in percent: the volume directly, the position as a share of the
        // title's length.
        s->setRange(0, 100);
        s->setToolTip(hint);
        // Without focus the sliders cannot take the keyboard away from the track list.
        s->setFocusPolicy(Qt::NoFocus);
        s->setFixedWidth(110);
        bar->addWidget(s);
        return s;
    };
    m_volumeSlider = slider("VolumeSlider", Tr("Lautstärke"));
    m_positionSlider = slider("PositionSlider", Tr("Position"));
    // Only PlayCommand enables it, and StopPreListening disables it again, so there is no seeking
    // without a pre-listening title.
    m_positionSlider->setEnabled(false);
    // indexOf gives -1 when the list is not directly in this layout; the clamp to 0 then puts the
    // bar at the top.
    if (auto* lower = qobject_cast<QVBoxLayout*>(m_list->parentWidget()->layout()))
        lower->insertWidget(std::max(0, lower->indexOf(m_list)), bar);

    m_statusPosition = new QLabel(m_status);
    m_statusPosition->setObjectName(QStringLiteral("StatusPanel1"));
    m_statusPosition->setMinimumWidth(90);
    m_status->addPermanentWidget(m_statusPosition);

    m_audioRefreshTimer = new TTimer(this, 100);
    m_audioRefreshTimer->OnTimer = [this] { AudioRefresh(); };
    m_changeVolumeTimer = new TTimer(this, 10);
    m_changeVolumeTimer->SingleShot = true;
    m_monitorVolumeTimer = new TTimer(this, 100);
    // Runs 10 ms after the last slider move. Each move restarts the timer, so a quick drag over
    // 40, 41 and 42 sends just 42. Monitoring resumes even when setting the volume failed, which
    // brings the slider back to the real value.
    m_changeVolumeTimer->OnTimer = [this] {
        try {
            if (m_player && m_player->Volume() >= 0)
                m_player->SetVolume(m_volumeSlider->value());
        } catch (const std::exception& e) {
            // The monitor shows the volume the device kept.
            LogException(kSender, QStringLiteral("ChangeVolumeTimerTimer"), &e);
        }
        m_monitorVolumeTimer->Start();
    };
    m_monitorVolumeTimer->OnTimer = [this] {
        try {
            const int v = m_player ? m_player->Volume() : -1;
            // A negative volume means there is no player to watch, so polling ends until the next
            // slider move starts it again.
            if (v < 0) {
                m_monitorVolumeTimer->Stop();
                return;
            }
            if (v != m_volumeSlider->value()) {
                // Without the blocker this setValue would count as a user's change: it would stop
                // the monitor and send the volume back to the device.
                const QSignalBlocker block(m_volumeSlider);
                m_volumeSlider->setValue(v);
            }
        } catch (const std::exception& e) {
            LogException(kSender, QStringLiteral("MonitorVolumeTimerTimer"), &e);
            m_monitorVolumeTimer->Stop();
        }
    };
    connect(m_volumeSlider, &QSlider::valueChanged, this, [this] {
        // The monitor stops first; otherwise it could put the slider back to the old volume before
        // the new one has been sent.
        m_monitorVolumeTimer->Stop();
        m_changeVolumeTimer->Stop();
        m_changeVolumeTimer->Start();
    });
    connect(m_positionSlider, &QSlider::valueChanged, this, [this](int value) {
        // m_settingPosition marks moves made by the code, such as the refresh every 100 ms, which
        // must not cause a seek.
        if (m_settingPosition || !m_player)
            return;
        RunGuarded("PositionSliderChange", [this, value] {
            TToolPlayer::TPosition p;
            // Turns percent into bytes: at 25 with a length of 8,000,000 bytes it seeks to byte
            // 2,000,000. A title without a known length is left alone.
            if (m_player && m_player->Position(p) && p.LengthBytes > 0)
                m_player->Seek(std::llround(double(p.LengthBytes) / 100.0 * value));
        });
    });
    // The focused track row decides whether there is anything to play.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] {
        // During pre-listening PlayEnabled stays true, so choosing another row does not lock the
        // stop command.
        if (m_acPlay)
            m_acPlay->setEnabled(PlayEnabled());
    });
    // The layout needs the window's size: it is read once it shows.
    new TFirstShowWatch(this, [this] { RunGuarded("ReadLayout", [this] { ReadLayout(); }); });
}

void TMBSyncForm::SetPlayer(TToolPlayer* player)
{
    // Takes a borrowed pointer. An owned player is released unless it is the very one being set,
    // and an open review window gets the same player, null included.
    m_player = player;
    if (m_ownedPlayer.get() != player)
        m_ownedPlayer.reset();
    if (m_review)
        m_review->SetPlayer(m_player);
}

void TMBSyncForm::SetPlayer(std::unique_ptr<TToolPlayer> player)
{
    TToolPlayer* p = player.get();
    // Ownership is stored before the other overload runs, because that one compares against
    // m_ownedPlayer and would otherwise drop the new player's owner.
    m_ownedPlayer = std::move(player);
    SetPlayer(p);
}

bool TMBSyncForm::PlayEnabled() const
{
    // The same action stops the playing title, so it has to stay available whatever row is focused
    // or work is running.
    if (m_preListening)
        return true;
    if (m_busy || !m_rows || !m_player)
        return false;
    // List rows and m_rows are matched by index. No focused item gives -1, and the range check
    // also covers a list that is longer than the rows.
    const int row = m_list->currentItem() ? m_list->indexOfTopLevelItem(m_list->currentItem()) : -1;
    if (row < 0 || row >= m_rows->Rows().size())
        return false;
    return !TAlbumRows::IsPlaceholder(*m_rows->Rows()[row]);
}

void TMBSyncForm::PlayCommand()
{
    // The command is a toggle: a second call ends the pre-listening before the row is looked at.
    if (m_preListening) {
        StopPreListening();
        return;
    }
    if (!PlayEnabled())
        return;
    const QString file = m_rows->Rows()[m_list->indexOfTopLevelItem(m_list->currentItem())]->Note3;
    if (file.isEmpty())
        return;
    m_positionSlider->setEnabled(true);
    // Set before Play, so that a failed start is undone by the full StopPreListening and the
    // caller still gets the exception.
    m_preListening = true;
    try {
        // The tool player saves the main player's state the first time.
        m_player->Play(file);
    } catch (...) {
        StopPreListening();
        throw;
    }
    // "Next title" in the main window (also at the song's end) ends the
    // pre-listening and brings the main player's title back.
    if (RedirectNextTrack) {
        // The callback is kept outside this form and may be called after the form is gone; the
        // QPointer is then null and nothing happens.
        QPointer<TMBSyncForm> self(this);
        RedirectNextTrack([self] {
            if (self && self->m_preListening)
                self->StopPreListening();
        });
    }
    if (m_player) {
        const int v = m_player->Volume();
        if (v >= 0) {
            // Shows the volume the player already has; blocked signals keep this from being sent
            // back as a change.
            const QSignalBlocker block(m_volumeSlider);
            m_volumeSlider->setValue(v);
        }
    }
    m_audioRefreshTimer->Start();
    m_acPlay->setText(Tr("Stopp"));
    m_acPlay->setToolTip(Tr("Stopp"));
}

void TMBSyncForm::StopPreListening()
{
    // The flag stops the position slider's handler from treating the jump to 0 as a seek to the
    // start of the title.
    m_settingPosition = true;
    m_positionSlider->setValue(0);
    m_settingPosition = false;
    m_positionSlider->setEnabled(false);
    m_audioRefreshTimer->Stop();
    m_statusPosition->clear();
    // Must be cleared before PlayEnabled is asked at the end, which would otherwise answer true
    // without checking the row.
    m_preListening = false;
    try {
        if (m_player)
            m_player->HandBack();
    } catch (const std::exception& e) {
        // The next-title command is given back all the same.
        LogException(kSender, QStringLiteral("HandBack"), &e);
    }
    try {
        // An empty function withdraws the callback that PlayCommand registered.
        if (RedirectNextTrack)
            RedirectNextTrack({});
    } catch (const std::exception& e) {
        LogException(kSender, QStringLiteral("RedirectNextTrack"), &e);
    }
    m_acPlay->setText(Tr("Abs&pielen"));
    m_acPlay->setToolTip(Tr("Abs&pielen"));
    m_acPlay->setEnabled(PlayEnabled());
}

void TMBSyncForm::AudioRefresh()
{
    try {
        TToolPlayer::TPosition p;
        // No position, or a length of 0, ends the refreshing and empties the status text.
        // m_preListening stays set, so the play action still works as stop.
        if (IsApplicationTerminating() || !m_player || !m_player->Position(p) || p.LengthBytes <= 0) {
            m_audioRefreshTimer->Stop();
            m_statusPosition->clear();
            return;
        }
        // Times are fractions of a day. With remaining time shown, a 200 s title at 50 s gives 150
        // s; with fading and a crop of 2000 ms, 2 s more come off, leaving 148 s.
        double shown = p.Days;
        if (BoolSetting(&TSettings::ShowRemainigTime, "ShowRemainigTime", false)) {
            shown = p.LengthDays - p.Days;
            if (BoolSetting(&TSettings::UseFading, "UseFading", true))
                shown -= IntSetting(&TSettings::UseFadingCropEnd, "UseFadingCropEnd", 2000) / 1000.0 / 86400.0;
        }
        // Near the end the crop can exceed what remains, so the value is held at 0.
        m_statusPosition->setText(FormatDaysAndTime(std::max(0.0, shown)));
        m_settingPosition = true;
        // Bytes to whole percent, rounded: 3,000,000 of 8,000,000 is 37.5 and shows as 38.
        m_positionSlider->setValue(int(std::lround(double(p.Bytes) / double(p.LengthBytes) * 100.0)));
        m_settingPosition = false;
    } catch (const std::exception& e) {
        // If the flag stayed set after an error, the user's own slider moves would be ignored from
        // then on.
        m_settingPosition = false;
        m_audioRefreshTimer->Stop();
        LogException(kSender, QStringLiteral("AudioRefreshTimerTimer"), &e);
    }
}

QString TMBSyncForm::PlayPositionText() const { return m_statusPosition ? m_statusPosition->text() : QString(); }

// ---- the cache switch ----------------------------------------------------------------------

void TMBSyncForm::SetupUseCache(QAction* useCache)
{
    useCache->setCheckable(true);
    // Captured before the user can switch anything here; RestoreUseCache compares against it
    // later.
    m_savedUseCache = UseCacheSetting();
    m_useCacheSaved = true;
    useCache->setChecked(m_savedUseCache);
}

void TMBSyncForm::UseCacheCommand()
{
    if (QAction* a = Action(QStringLiteral("acUseCache")))
        SetUseCacheSetting(a->isChecked());
}

void TMBSyncForm::RestoreUseCache()
{
    // Does nothing when SetupUseCache never ran, and writes only if the present value differs from
    // the saved one.
    if (m_useCacheSaved && UseCacheSetting() != m_savedUseCache)
        SetUseCacheSetting(m_savedUseCache);
}

// ---- the stored layout ---------------------------------------------------------------------

namespace {

// Pairs a tree with the prefix of its stored values; the column number is appended, as in
// ColWidthL0. Reading and writing must use the same pairs.
struct TLayoutColumns {
    QTreeWidget* tree;
    const char* key;
};

} // namespace

void TMBSyncForm::ReadLayout()
{
    m_layoutRead = true;
    const QString section = TFormStorage(this).Section();
    // Widths are stored for 96 pixels per inch. At 144 the scale is 1.5, so a stored 80 becomes
    // 120 pixels.
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    for (const TLayoutColumns& cols : {TLayoutColumns{m_tree, "ColWidthL"}, TLayoutColumns{m_list, "ColWidthU"}}) {
        // No column may be wider than the visible area less 10 pixels, so its right edge can still
        // be reached with the mouse.
        const int limit = std::max(10, cols.tree->viewport()->width() - 10);
        // The header enforces its own minimum section size, which could widen the narrow columns
        // set below.
        cols.tree->header()->setMinimumSectionSize(10);
        for (int c = 0; c < cols.tree->columnCount(); ++c) {
            const int stored = std::max(5, RegistryReadIntegerDefault(section, QLatin1String(cols.key) + QString::number(c), 80));
            // With a viewport of 300 the limit is 290: a stored 250 at scale 1.5 gives 375 and is
            // cut to 290. The lower bound of 10 wins over tiny stored values.
            cols.tree->setColumnWidth(c, std::max(10, std::min(int(std::lround(stored * scale)), limit)));
        }
    }
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter1"))) {
        const int stored = RegistryReadIntegerDefault(section, QStringLiteral("Splitter1"), 250);
        // The upper pane gets at most half the window height. In a window 600 high, 250 at scale
        // 1.5 would be 375 and becomes 300.
        const int top = std::max(10, std::min(int(std::lround(stored * scale)), height() / 2));
        splitter->setSizes({top, std::max(10, splitter->height() - splitter->handleWidth() - top)});
    }
}

void TMBSyncForm::WriteLayout()
{
    // A window that never showed has no layout of the user's to keep.
    if (!m_layoutRead)
        return;
    const QString section = TFormStorage(this).Section();
    const double scale = GetFormPixelsPerInch(this) / 96.0;
    // The reverse of the scaling in ReadLayout: 120 pixels at scale 1.5 are stored as 80, so the
    // layout carries over to a screen of another density.
    auto unscaled = [scale](int v) { return int(std::lround(v / scale)); };
    TRegistryWriteBatch batch;
    for (const TLayoutColumns& cols : {TLayoutColumns{m_tree, "ColWidthL"}, TLayoutColumns{m_list, "ColWidthU"}})
        for (int c = 0; c < cols.tree->columnCount(); ++c)
            RegistryWriteInteger(section, QLatin1String(cols.key) + QString::number(c), unscaled(cols.tree->columnWidth(c)));
    // The list of sizes is checked first because first() needs at least one element.
    if (auto* splitter = findChild<QSplitter*>(QStringLiteral("Splitter1")); splitter && !splitter->sizes().isEmpty())
        RegistryWriteInteger(section, QStringLiteral("Splitter1"), unscaled(splitter->sizes().first()));
    batch.Finish();
}
