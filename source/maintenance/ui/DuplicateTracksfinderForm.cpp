/*
 * Offers the scope and album rules for the same-name finder and passes the choices on. The
 * constructor builds the controls from the stored options with the whole collection selected;
 * SetScopes then reveals the narrower scopes the caller has and preselects one. Every switch of
 * scope goes through UpdateControls, which keeps the options consistent with it. OK stores the
 * options and accepts the dialog. Configure reads the controls rather than the stored options, so
 * it has to be called while the dialog still exists.
 */
#include "maintenance/ui/DuplicateTracksfinderForm.h"

#include "core/ui/FormScaling.h"
#include "maintenance/DuplicateTracksFinder.h"
#include "maintenance/DuplicateTracksFinderOptions.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

TDuplicateTracksfinderForm::TDuplicateTracksfinderForm(QWidget* parent)
    : TDialogBaseForm(parent, QStringLiteral("TDuplicateTracksfinderForm"))
{
    ResizeDesignedDialog(this, 480, 460);
    lblDialog->setText(tr("Gleichnamige Titel pro Interpret entfernen"));
    lblDialogDescription->setText(tr("Diese Fuktion sucht nach gleichnamigen Titeln und übernimmt nur die qualitativ beste Version. "
                                     "Die Einstellungen für Dubletten im Einstellungs- Dialog  werden hierbei NICHT berücksichtigt."));
    SetDialogImage(64);
    btnOK->setText(tr("&Starten"));
    auto* body = new QWidget(this);
    body->setGeometry(16, 80, 480 - 32, 460 - 80 - 50);
    SetAnchors(body, akAll);
    auto* v = new QVBoxLayout(body);
    v->setContentsMargins(0, 0, 0, 0);
    // The toggled signal is connected right away, although UpdateControls uses boxes and inputs
    // created further down. This works because no radio button changes its state before all of
    // them exist.
    auto radio = [&](QRadioButton*& r, const char* name, const QString& text) {
        r = new QRadioButton(text, body);
        r->setObjectName(QLatin1String(name));
        v->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    };
    radio(rAll, "rAll", tr("Gesamte Sammlung überprüfen"));
    radio(rFolder, "rFolder", QString());
    radio(rArtist, "rArtist", QString());
    radio(rAlbum, "rAlbum", QString());
    const TDuplicateTracksFinderOptions options = TDuplicateTracksFinderOptions::Load();
    auto box = [&](QCheckBox*& c, const char* name, const QString& text, bool checked) {
        c = new QCheckBox(text, body);
        c->setObjectName(QLatin1String(name));
        c->setChecked(checked);
        v->addWidget(c);
    };
    box(cSampler, "cSampler", tr("Auch in Compilations suchen "), options.Sampler);
    box(cSkipCompleteAlbums, "cSkipCompleteAlbums", tr("Vollständige Alben nicht verändern"), options.SkipComplete);
    box(cSkipReviewedAlbums, "cSkipReviewedAlbums", tr("Geprüfte Alben nicht verändern"), options.SkipReviewed);
    box(cUnifyAlbum, "cUnifyAlbum", tr("Alben mit wenigen Titeln zusammenführen"), options.UnifyAlbum);
    auto* unify = new QFormLayout();
    unify->setContentsMargins(20, 0, 0, 0);
    udTrackCount = new QSpinBox(body);
    udTrackCount->setObjectName(QStringLiteral("udTrackCount"));
    udTrackCount->setRange(1, 999);
    udTrackCount->setValue(options.TrackCount);
    sAlbumNameA = new QLineEdit(body);
    sAlbumNameA->setObjectName(QStringLiteral("sAlbumNameA"));
    sAlbumNameA->setText(options.AlbumName);
    unify->addRow(tr("Nur Alben mit maximal x Titeln:"), udTrackCount);
    unify->addRow(tr("Name für das zusammengeführte Album:"), sAlbumNameA);
    v->addLayout(unify);
    // Uses clicked, not toggled: UpdateControls itself unchecks this box for an album, and with
    // toggled that would call it again from inside itself.
    connect(cUnifyAlbum, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    v->addStretch(1);
    // Has to stay below the creation of all controls, because checking it runs UpdateControls at
    // once.
    rAll->setChecked(true);
    for (QRadioButton* r : {rFolder, rArtist, rAlbum})
        r->hide();
    // Drops every connection from the button to this dialog, so the handler below alone decides
    // when the dialog is accepted, after the options are saved.
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A blank name becomes the default one. The cleaned text is written back to the edit
        // because Configure reads it from there: "  Mix " is stored and used as "Mix".
        if (sAlbumNameA->text().trimmed().isEmpty())
            sAlbumNameA->setText(TDuplicateTracksFinderOptions::DefaultAlbumName());
        sAlbumNameA->setText(sAlbumNameA->text().trimmed());
        TDuplicateTracksFinderOptions options;
        options.Sampler = cSampler->isChecked();
        options.SkipComplete = cSkipCompleteAlbums->isChecked();
        options.SkipReviewed = cSkipReviewedAlbums->isChecked();
        options.UnifyAlbum = cUnifyAlbum->isChecked();
        options.TrackCount = udTrackCount->value();
        options.AlbumName = sAlbumNameA->text();
        options.Save();
        accept();
    });
    UpdateControls();
}

// A negative id hides its scope. The narrowest scope offered is preselected: with folder 5, no
// artist and album 12, folder and album are shown and the album is checked. With no scope the
// selection stays as it is.
void TDuplicateTracksfinderForm::SetScopes(int folderId, const QString& folder, int artistId, const QString& artist, int albumId,
                                           const QString& album)
{
    m_folder = folderId;
    m_artist = artistId;
    m_album = albumId;
    rFolder->setText(tr("Ordner: %1").arg(folder));
    rArtist->setText(tr("Interpret: %1").arg(artist));
    rAlbum->setText(tr("Album: %1").arg(album));
    rFolder->setVisible(folderId >= 0);
    rArtist->setVisible(artistId >= 0);
    rAlbum->setVisible(albumId >= 0);
    if (albumId >= 0)
        rAlbum->setChecked(true);
    else if (artistId >= 0)
        rArtist->setChecked(true);
    else if (folderId >= 0)
        rFolder->setChecked(true);
    // Checking a button that is already checked emits nothing, so the controls are refreshed here
    // in that case too.
    UpdateControls();
}

void TDuplicateTracksfinderForm::UpdateControls()
{
    // Disabling leaves the check mark alone, so the stored choice is still there when the artist
    // scope is picked.
    cSampler->setEnabled(rArtist->isChecked());
    cSkipCompleteAlbums->setEnabled(!rAlbum->isChecked());
    cSkipReviewedAlbums->setEnabled(!rAlbum->isChecked());
    // Merging albums makes no sense for one album.
    if (rAlbum->isChecked())
        cUnifyAlbum->setChecked(false);
    cUnifyAlbum->setEnabled(!rAlbum->isChecked());
    // Both inputs follow the check mark, so it has to be cleared for an album before these lines
    // run.
    udTrackCount->setEnabled(cUnifyAlbum->isChecked());
    sAlbumNameA->setEnabled(cUnifyAlbum->isChecked());
}

void TDuplicateTracksfinderForm::Configure(TDuplicateTracksfinder& f) const
{
    f.SetIncludeSampler(cSampler->isChecked());
    // The dialog asks what to skip, the finder what to include, hence the negation.
    f.IncludeCompleteAlbums = !cSkipCompleteAlbums->isChecked();
    f.IncludeReviewedAlbums = !cSkipReviewedAlbums->isChecked();
    // Zero stands for no merging; the spin box starts at 1 and can't produce it by itself.
    f.SetUnifyTrackCount(cUnifyAlbum->isChecked() ? udTrackCount->value() : 0);
    f.SetUnifyAlbumName(cUnifyAlbum->isChecked() ? sAlbumNameA->text() : QString());
    if (rAlbum->isChecked())
        f.SetAlbumID(m_album);
    else if (rArtist->isChecked())
        f.SetArtistID(m_artist);
    else if (rFolder->isChecked())
        f.SetFolderID(m_folder);
    else
        f.SetAllTracks(true);
}
