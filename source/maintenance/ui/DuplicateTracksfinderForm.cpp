#include "maintenance/ui/DuplicateTracksfinderForm.h"

#include "core/Registry.h"
#include "core/ui/FormScaling.h"
#include "maintenance/DuplicateTracksFinder.h"

#include <algorithm>

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kSection = QStringLiteral("Settings\\DupTracksFinder");
}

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
    auto box = [&](QCheckBox*& c, const char* name, const QString& text, const char* key, bool def) {
        c = new QCheckBox(text, body);
        c->setObjectName(QLatin1String(name));
        c->setChecked(RegistryReadBoolDefault(kSection, QLatin1String(key), def));
        v->addWidget(c);
    };
    box(cSampler, "cSampler", tr("Auch in Compilations suchen "), "Sampler", true);
    box(cSkipCompleteAlbums, "cSkipCompleteAlbums", tr("Vollständige Alben nicht verändern"), "SkipComplete", true);
    box(cSkipReviewedAlbums, "cSkipReviewedAlbums", tr("Geprüfte Alben nicht verändern"), "SkipReviewed", true);
    box(cUnifyAlbum, "cUnifyAlbum", tr("Alben mit wenigen Titeln zusammenführen"), "UnifyAlbum", false);
    auto* unify = new QFormLayout();
    unify->setContentsMargins(20, 0, 0, 0);
    udTrackCount = new QSpinBox(body);
    udTrackCount->setObjectName(QStringLiteral("udTrackCount"));
    udTrackCount->setRange(1, 999);
    udTrackCount->setValue(std::max(1, RegistryReadIntegerDefault(kSection, QStringLiteral("TrackCount"), 2)));
    sAlbumNameA = new QLineEdit(body);
    sAlbumNameA->setObjectName(QStringLiteral("sAlbumNameA"));
    QString albumName = RegistryReadStringDefault(kSection, QStringLiteral("AlbumName"), tr("Unbekanntes Album"));
    sAlbumNameA->setText(albumName.isEmpty() ? tr("Unbekanntes Album") : albumName);
    unify->addRow(tr("Nur Alben mit maximal x Titeln:"), udTrackCount);
    unify->addRow(tr("Name für das zusammengeführte Album:"), sAlbumNameA);
    v->addLayout(unify);
    connect(cUnifyAlbum, &QCheckBox::clicked, this, [this] { UpdateControls(); });
    v->addStretch(1);
    rAll->setChecked(true);
    for (QRadioButton* r : {rFolder, rArtist, rAlbum})
        r->hide();
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegistryWriteBoolean(kSection, QStringLiteral("Sampler"), cSampler->isChecked());
        RegistryWriteBoolean(kSection, QStringLiteral("SkipComplete"), cSkipCompleteAlbums->isChecked());
        RegistryWriteBoolean(kSection, QStringLiteral("SkipReviewed"), cSkipReviewedAlbums->isChecked());
        RegistryWriteBoolean(kSection, QStringLiteral("UnifyAlbum"), cUnifyAlbum->isChecked());
        RegistryWriteInteger(kSection, QStringLiteral("TrackCount"), udTrackCount->value());
        if (sAlbumNameA->text().trimmed().isEmpty())
            sAlbumNameA->setText(tr("Unbekanntes Album"));
        sAlbumNameA->setText(sAlbumNameA->text().trimmed());
        RegistryWriteString(kSection, QStringLiteral("AlbumName"), sAlbumNameA->text());
        accept();
    });
    UpdateControls();
}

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
    UpdateControls();
}

void TDuplicateTracksfinderForm::UpdateControls()
{
    cSampler->setEnabled(rArtist->isChecked());
    cSkipCompleteAlbums->setEnabled(!rAlbum->isChecked());
    cSkipReviewedAlbums->setEnabled(!rAlbum->isChecked());
    // Merging albums makes no sense for one album.
    if (rAlbum->isChecked())
        cUnifyAlbum->setChecked(false);
    cUnifyAlbum->setEnabled(!rAlbum->isChecked());
    udTrackCount->setEnabled(cUnifyAlbum->isChecked());
    sAlbumNameA->setEnabled(cUnifyAlbum->isChecked());
}

void TDuplicateTracksfinderForm::Configure(TDuplicateTracksfinder& f) const
{
    f.SetIncludeSampler(cSampler->isChecked());
    f.IncludeCompleteAlbums = !cSkipCompleteAlbums->isChecked();
    f.IncludeReviewedAlbums = !cSkipReviewedAlbums->isChecked();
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
