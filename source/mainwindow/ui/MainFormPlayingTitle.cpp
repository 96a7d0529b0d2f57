// The main window's playing-title panel: its controls, what it shows when a
// title starts (the record's names, the album's picture, else the picture
// embedded in the file, and the file's own tags where the record has none).
#include "mainwindow/ui/MainFormPlayer.h"

#include "core/AppFolders.h"
#include "core/Logging.h"
#include "core/Translator.h"
#include "database/Query.h"
#include "database/Settings.h"
#include "editing/LoadMetadataThread.h"
#include "mainwindow/MainPlayer.h"
#include "mainwindow/MetaEntries.h"
#include "mainwindow/ui/MainForm.h"
#include "player/BassAccess.h"
#include "player/ui/PlayDetailsForm.h"
#include "player/ui/PlaylistEditorForm.h"
#include "player/ui/StarBox.h"
#include "tags/ID3AccessBase.h"
#include "tags/MP3List.h"

#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <tuple>

namespace {

const char* const kSender = "TMainFormPlayer";
const TTranslator trMain("TMainForm");

// Gives a new widget its parent and object name and returns it as a plain QWidget, so callers cast
// the result back to the type they have just created. Parenting hands the widget to Qt's
// ownership, so nothing here deletes it. The names are more than labels: the bold title font and
// ShowTempoControls find their widgets by these strings, and a widget renamed in one place drops
// out of those lookups without an error.
QWidget* named(QWidget* parent, QWidget* w, const char* name)
{
    w->setParent(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// Stacks the controls in one grid: picture in row 0, the title labels in 1 to 3, stars in 4, times
// in 5, the position sliders in 6 and 7, buttons in 8, tempo in 9 and pitch in 10. The row numbers
// come from rowCount(), so a block inserted in between moves the later ones down by itself.
void TMainFormPlayer::buildTitlePanel()
{
    m_titleDock = new QDockWidget(trMain("Aktueller Titel"), &m_form);
    m_titleDock->setObjectName(QStringLiteral("PanelPlayingTitle"));
    auto* w = new QWidget(m_titleDock);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(4, 4, 4, 4);
    m_playingPicture = static_cast<QLabel*>(named(w, new QLabel, "ImagePlaying"));
    m_playingPicture->setFixedSize(158, 158);
    m_playingPicture->setAlignment(Qt::AlignCenter);
    m_playingPicture->hide();
    g->addWidget(m_playingPicture, 0, 0, 1, 4, Qt::AlignHCenter);
    for (const char* n : {"lPlayingTitle", "lPlayingArtist", "lPlayingAlbum"}) {
        auto* l = static_cast<QLabel*>(named(w, new QLabel, n));
        g->addWidget(l, g->rowCount(), 0, 1, 4);
    }
    m_stars = static_cast<TStarBox*>(named(w, new TStarBox, "pbStars"));
    m_stars->setToolTip(trMain("Aktuelles Lied bewerten"));
    m_stars->OnRate = [this](int rating) { RunLogged([this, rating] { SetPlayingRating(rating); }); };
    g->addWidget(m_stars, g->rowCount(), 0, 1, 4);
    // The row is fixed before the loop because rowCount() grows as soon as the first time label is
    // added; read inside the loop, it would put the four labels on four rows instead of side by
    // side.
    const int timeRow = g->rowCount();
    int col = 0;
    for (const char* n : {"lPlayingTime", "lRemainingTime", "lRemainingTime2", "lTrackLength2"})
        g->addWidget(named(w, new QLabel, n), timeRow, col++);
    m_position = static_cast<QSlider*>(named(w, new QSlider(Qt::Horizontal), "AudioPosition"));
    m_position->setRange(0, 100);
    m_position->setToolTip(trMain("Position"));
    m_positionExt = static_cast<QSlider*>(named(w, new QSlider(Qt::Horizontal), "AudioPositionExt"));
    m_positionExt->setRange(0, 2000);
    // A page step of 100 on a range of 2000 moves this slider by 5 percent of its length, while a
    // single step is 0.05 percent, twenty times finer than on the slider above.
    m_positionExt->setPageStep(100);
    m_positionExt->setToolTip(trMain("Position"));
    g->addWidget(m_position, g->rowCount(), 0, 1, 4);
    g->addWidget(m_positionExt, g->rowCount(), 0, 1, 4);
    // The navigation as icons: their texts (the actions' captions) would
    // make the panel wider than the window gives it.
    const int buttonRow = g->rowCount();
    auto* buttons = new QHBoxLayout;
    for (const auto& [name, action, icon] :
         {std::tuple{"tbPrev2", "acPlayPreviousTrack", QStyle::SP_MediaSkipBackward}, std::tuple{"tbPlay2", "acPlayFile", QStyle::SP_MediaPlay},
          std::tuple{"tbStop2", "acStopPlaying", QStyle::SP_MediaStop}, std::tuple{"tbNext2", "acPlayNextTrack", QStyle::SP_MediaSkipForward}}) {
        auto* b = static_cast<QToolButton*>(named(w, new QToolButton, name));
        // A button whose action does not exist is still created, with its icon but without tooltip
        // or click. Otherwise the action does the work, so a click and the menu entry take the
        // same path.
        if (QAction* a = m_form.Action(QLatin1String(action))) {
            b->setToolTip(a->text().remove(QLatin1Char('&')));
            connect(b, &QToolButton::clicked, a, &QAction::trigger);
            // The button follows its action: changed fires when the action's text or enabled state
            // changes, and both are copied again. Passing the button as context ends the
            // connection when the button is destroyed. The signal does not fire for the present
            // state, so that is copied once separately below.
            connect(a, &QAction::changed, b, [a, b] {
                b->setEnabled(a->isEnabled());
                b->setToolTip(a->text().remove(QLatin1Char('&')));
            });
            b->setEnabled(a->isEnabled());
        }
        b->setIcon(w->style()->standardIcon(icon));
        b->setIconSize(QSize(22, 22));
        b->setAutoRaise(true);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    g->addLayout(buttons, buttonRow, 0, 1, 4);
    // Tempo and sample rate, in percent; they reach the player at once.
    const int tempoRow = g->rowCount();
    g->addWidget(named(w, new QLabel(trMain("Tempo")), "labelTempo"), tempoRow, 0);
    m_tempo = static_cast<QSlider*>(named(w, new QSlider(Qt::Horizontal), "TrackBarTempo"));
    m_tempo->setRange(-50, 50);
    g->addWidget(m_tempo, tempoRow, 1, 1, 2);
    g->addWidget(named(w, new QLabel(QStringLiteral("0")), "LabelZeroPitch"), tempoRow, 3);
    const int rateRow = g->rowCount();
    g->addWidget(named(w, new QLabel(trMain("Tonhöhe")), "labelPitch"), rateRow, 0);
    m_sampleRate = static_cast<QSlider*>(named(w, new QSlider(Qt::Horizontal), "TrackBarSamplerate"));
    m_sampleRate->setRange(-50, 50);
    g->addWidget(m_sampleRate, rateRow, 1, 1, 2);
    // Without a Bass object the slider still moves, but the value is dropped; nothing here applies
    // it later.
    connect(m_tempo, &QSlider::valueChanged, this, [this](int v) {
        if (TBassAccess* b = m_control->Player().Bass())
            RunLogged([b, v] { b->SetTempo(float(v)); });
    });
    connect(m_sampleRate, &QSlider::valueChanged, this, [this](int v) {
        if (TBassAccess* b = m_control->Player().Bass())
            RunLogged([b, v] { b->SetSampleRate(float(v)); });
    });
    // Texts of any length must not widen the window: the labels take the
    // width they are given.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l != m_playingPicture)
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (QLabel* title = w->findChild<QLabel*>(QStringLiteral("lPlayingTitle"))) {
        QFont f = title->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 1.2);
        title->setFont(f);
    }
    // The rows keep their heights at the top; the space left stays below.
    g->setRowStretch(g->rowCount(), 1);
    auto* scroll = new QScrollArea(m_titleDock);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the dock, and when the dock is too low for the rows, the
    // panel scrolls instead of forcing the window to be taller.
    scroll->setWidgetResizable(true);
    scroll->setWidget(w);
    m_titleDock->setWidget(scroll);
    m_form.addDockWidget(Qt::LeftDockWidgetArea, m_titleDock);

    // Wires both position sliders alike. The range travels with the value because the two scales
    // differ: 50 of 100 and 1000 of 2000 are the same place in the title.
    auto seek = [this](QSlider* s, int range) {
        connect(s, &QSlider::valueChanged, this, [this, range](int v) {
            // setValue() raises valueChanged just as a user's drag does. Code that moves the
            // sliders to follow playback must set this flag around it, or the movement would come
            // back as a seek.
            if (!m_updatingSliders)
                RunLogged([this, v, range] { m_control->SeekSlider(v, range); });
        });
        // Dragging does not start a crossfade.
        connect(s, &QSlider::sliderPressed, this, [this] {
            if (TBassAccess* b = m_control->Player().Bass())
                b->SetFading(false);
        });
        connect(s, &QSlider::sliderReleased, this, [this] {
            // Releasing the slider puts back the user's setting, not the state before the press;
            // without settings, fading is turned on.
            if (TBassAccess* b = m_control->Player().Bass())
                b->SetFading(GlobalSettings() ? GlobalSettings()->UseFading : true);
        });
    };
    seek(m_position, 100);
    seek(m_positionExt, 2000);
    ShowTempoControls(GlobalSettings() && GlobalSettings()->UseFX);
}

// Finds the tempo and pitch widgets by object name, so it can be called again whenever the setting
// changes. It hides the controls but leaves the slider values, and with them the tempo in use, as
// they are. Before the panel is built, the call does nothing.
void TMainFormPlayer::ShowTempoControls(bool on)
{
    if (!m_titleDock)
        return;
    for (const char* n : {"labelTempo", "labelPitch", "LabelZeroPitch", "TrackBarTempo", "TrackBarSamplerate"})
        if (QWidget* c = m_titleDock->findChild<QWidget*>(QLatin1String(n)))
            c->setVisible(on);
}

// Brings the panel to a new title in two stages. What the record and the library know is shown
// within this call; the file itself is read by a TLoadMetadataThread, whose result reaches
// playingFileRead. m_playingFile is set before that read is started, as playingFileRead compares
// against it. item may be null for a file without a record.
void TMainFormPlayer::started(const QString& fileName, const TMP3Item* item)
{
    // The playing title's panel: from the record, else from the file's tags.
    QString title, artist, album;
    // -1 stands for no known rating. It is reset first so that the previous title's stars cannot
    // stay when neither the record nor the library supplies one.
    m_playingRating = -1;
    if (item) {
        title = item->TrackName;
        artist = item->ArtistName;
        album = item->AlbumName;
        if (item->TrackID != -1)
            m_playingRating = item->Rating;
    }
    // completeBaseName() cuts just the last suffix, so "01. Intro.live.mp3" becomes "01.
    // Intro.live".
    if (title.isEmpty())
        title = QFileInfo(fileName).completeBaseName();
    if (item && item->TrackID == -1) {
        // A playlist entry: the library may still know the file.
        RunLogged([&] {
            auto q = CreateQuery(TQueryMode::ReadOnly);
            q->SQL = QStringLiteral("select rating from title where (filename = ? collate unicode_ci or sourcefilename = ? collate unicode_ci) "
                                    "and main=1 and deleted=0 order by main desc, deleted asc");
            q->Params = {fileName, fileName};
            q->Open();
            // The title table keeps the rating on a scale twenty times smaller than the panel's: a
            // stored 4 becomes 80. The Rating of a record with a TrackID is taken over above
            // without this conversion.
            if (!q->Eof())
                m_playingRating = q->FieldByName(QStringLiteral("rating"))->AsInteger() * 20;
        });
    }
    m_playingFile = fileName;
    // Remembers that the title shown is derived from the file name, because playingFileRead cannot
    // tell that from the label, which is not empty in this case. Only then may the file's title
    // tag replace it.
    m_playingTitleFromName = !item || item->TrackName.isEmpty();
    RunLogged([&] { showPlayingPicture(fileName, item); });
    RunLogged([&] { readPlayingFile(fileName); });
    if (QLabel* l = Label(QStringLiteral("lPlayingTitle")))
        l->setText(title);
    if (QLabel* l = Label(QStringLiteral("lPlayingArtist")))
        l->setText(artist);
    if (QLabel* l = Label(QStringLiteral("lPlayingAlbum")))
        l->setText(album);
    m_stars->SetBlank(false);
    m_stars->SetRating(m_playingRating);
    QString status = trMain("Aktueller Titel: ") + (title.isEmpty() ? fileName : title);
    if (!artist.isEmpty() && !album.isEmpty())
        status += QStringLiteral(" (%1: %2)").arg(artist, album);
    else if (!artist.isEmpty())
        status += QStringLiteral(" (%1)").arg(artist);
    m_form.ShowStatus(status);
    // The current-title mark stays only in the playback source.
    for (TPlaylistEditorForm* f : EditorForms())
        if (f->Editor() != m_control->ActiveEditor())
            f->Editor()->ClearPlaying();
    if (m_control->ActiveEditor() != m_editor.get())
        m_editor->ClearPlaying();
    if (m_details)
        m_details->SetCurrentFile(fileName);
    m_refresh->Start();
    showPlayLook();
    Refresh();
}

// Finds the artist and album, picks a picture file from their metadata entries and shows it. It
// ends in showPlayingImage even when nothing was found, since the null image passed then is what
// removes the previous title's picture.
void TMainFormPlayer::showPlayingPicture(const QString& fileName, const TMP3Item* item)
{
    if (!m_playingPicture)
        return;
    int artistId = item ? item->ArtistID : -1, albumId = item ? item->AlbumID : -1;
    // One missing id is enough to ask the library, and a row found replaces both ids, so artist
    // and album come from the same title. Without a row the ids stay as they were, and the search
    // below is skipped if either is -1.
    if (artistId == -1 || albumId == -1) {
        // A playlist entry or a file the record does not place: the library may know it.
        auto q = CreateQuery(TQueryMode::ReadOnly);
        q->SQL = QStringLiteral("select artistid, albumid from title where (sourcefilename = ? collate unicode_ci or filename = ? collate unicode_ci) "
                                "and main=1 and deleted=0");
        q->Params = {fileName, fileName};
        q->Open();
        if (!q->Eof()) {
            artistId = q->FieldByName(QStringLiteral("artistid"))->AsInteger();
            albumId = q->FieldByName(QStringLiteral("albumid"))->AsInteger();
        }
    }
    // The album's picture the details page shows first, else its first picture.
    QString picture;
    if (artistId != -1 && albumId != -1) {
        const TMetaEntryList entries = LoadMetaDataEntries(artistId, albumId);
        const auto isPicture = [](const QString& f) { return IsMetaPictureExtension(QFileInfo(f).suffix()); };
        // The default entry can be absent, out of range or a file that is not a picture, so its
        // index and suffix are tested before it is used; otherwise the loop below takes the first
        // picture in list order.
        if (entries.DefaultIndex >= 0 && entries.DefaultIndex < entries.Files.size() && isPicture(entries.Files.at(entries.DefaultIndex)))
            picture = entries.Files.at(entries.DefaultIndex);
        for (int i = 0; picture.isEmpty() && i < entries.Files.size(); ++i)
            if (isPicture(entries.Files.at(i)))
                picture = entries.Files.at(i);
    }
    QImage image;
    if (!picture.isEmpty()) {
        QImageReader reader(picture);
        // Applies the orientation stored in the picture, so that photos taken with a turned camera
        // stand upright.
        reader.setAutoTransform(true);
        image = reader.read();
        if (image.isNull())
            WriteLog(kSender, LOG_INFO, QStringLiteral("The picture %1 of the playing title cannot be read: %2").arg(picture, reader.errorString()));
    }
    showPlayingImage(image, picture);
}

// Sets the panel's picture, its remembered file name and the details window's picture together, so
// that the three agree. A null image clears them. An image may come without a file name; it is
// then shown with an empty tooltip.
void TMainFormPlayer::showPlayingImage(const QImage& image, const QString& file)
{
    m_playingPictureFile = image.isNull() ? QString() : file;
    if (image.isNull()) {
        m_playingPicture->clear();
        m_playingPicture->hide();
    } else {
        // The picture is fitted into the 158 by 158 label without distortion: 1000 by 500 pixels
        // become 158 by 79, centred. The details window below gets the unscaled image.
        m_playingPicture->setPixmap(QPixmap::fromImage(image.scaled(m_playingPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_playingPicture->setToolTip(QDir::toNativeSeparators(file));
        m_playingPicture->show();
    }
    if (m_details)
        m_details->SetPicture(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// Starts reading the file's tags and pictures without waiting for them. One read counts at a time:
// starting another, or passing an empty name, first cancels the one before it.
void TMainFormPlayer::readPlayingFile(const QString& fileName)
{
    // The previous title's read ends unseen: its pictures are not this one's.
    if (m_playingRead)
        m_playingRead->store(true);
    m_playingRead.reset();
    if (fileName.isEmpty())
        return;
    // The flag is shared by this object, the thread and the callback, so it stays valid whichever
    // of them ends last. Each read gets its own flag; reusing one would revive a cancelled read
    // when the flag is cleared for the next.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_playingRead = cancel;
    QPointer<TMainFormPlayer> self(this);
    TLoadMetadataThread::Create(
        fileName,
        [self, cancel, fileName](TLoadMetadataThread* t) {
            // The window may be gone by the time the read ends, which the QPointer shows as null.
            // This must be tested before self is used.
            if (!self || cancel->load())
                return;
            RunLogged([&] { self->playingFileRead(t, fileName); });
        },
        cancel);
}

void TMainFormPlayer::playingFileRead(TLoadMetadataThread* t, const QString& fileName)
{
    m_playingRead.reset();
    // A second guard beside the cancel flag: a result for any file but the one now playing must
    // not touch the labels or the picture.
    if (fileName != m_playingFile)
        return;
    TID3AccessBase* tags = t->Access();
    if (!tags)
        return;
    // Labels the record left empty take the file's own tags.
    const auto fill = [this](const char* name, const QString& value) {
        QLabel* l = Label(QLatin1String(name));
        if (l && l->text().trimmed().isEmpty() && !value.trimmed().isEmpty())
            l->setText(value);
    };
    fill("lPlayingArtist", tags->Artist);
    fill("lPlayingAlbum", tags->Album);
    if (m_playingTitleFromName && !tags->Title.trimmed().isEmpty())
        if (QLabel* l = Label(QStringLiteral("lPlayingTitle")))
            l->setText(tags->Title);
    // The front cover first; "other" pictures next; the file's icons never.
    const TPictureFile* chosen = nullptr;
    // A lower order wins. Types 0, 1 and 2 are raised to 30, 31 and 32, and the limit of 31 leaves
    // out the last two. With pictures of types 1, 0 and 3, the first is refused, the second taken
    // at 30 and the third takes over at 3. Among equals the first stays.
    int best = 31;
    for (const TPictureFile& p : t->PictureFiles()) {
        const int order = p.PictureType + (p.PictureType >= 0 && p.PictureType <= 2 ? 30 : 0);
        if (order < best) {
            best = order;
            chosen = &p;
        }
    }
    if (!chosen)
        return;
    QImageReader reader(chosen->FileName);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("The embedded picture of %1 cannot be read: %2").arg(fileName, reader.errorString()));
        return;
    }
    // The work folder goes with the read: the picture the panel names is
    // kept in the data folder.
    const QString copy = GetApplicationDataFolder() + QStringLiteral("CurrImage.") + QFileInfo(chosen->FileName).suffix();
    // QFile::copy() does not overwrite an existing file, so the copy of an earlier title has to go
    // first.
    QFile::remove(copy);
    if (!QFile::copy(chosen->FileName, copy)) {
        WriteLog(kSender, LOG_INFO, QStringLiteral("The embedded picture of %1 cannot be kept as %2").arg(fileName, copy));
        // The image is already in memory, so it can be shown even though there is no lasting file
        // to name.
        showPlayingImage(image, QString());
        return;
    }
    showPlayingImage(image, copy);
}
