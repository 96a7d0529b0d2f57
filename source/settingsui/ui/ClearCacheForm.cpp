#include "settingsui/ui/ClearCacheForm.h"

#include "core/HTTPCache.h"
#include "core/Logging.h"
#include "core/QuestionService.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TClearCacheForm", text); }

} // namespace

TClearCacheForm::TClearCacheForm(QWidget* parent) : TDialogBaseForm(parent, QStringLiteral("ClearCacheForm"))
{
    lblDialog->setText(Tr("Cache leeren"));
    lblDialogDescription->setText(Tr("Wählen Sie die zwischengespeicherten Antworten, die gelöscht werden sollen."));
    auto make = [this](const char* name, const QString& caption, int y) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QLatin1String(name));
        c->setGeometry(24, y, 400, 20);
        c->setChecked(true);
        return c;
    };
    cGeneral = make("cGeneral", Tr("Antworten von MusicBrainz, Discogs und last.fm"), 90);
    cRecognition = make("cRecognition", Tr("Antworten der Musikerkennung"), 116);
    cVideo = make("cVideo", Tr("Ergebnisse der Video-Suche"), 142);
    cFingerprints = make("cFingerprints", Tr("Akustische Fingerabdrücke"), 168);
    disconnect(btnOK, nullptr, this, nullptr);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        ClearChecked();
        accept();
    });
}

int TClearCacheForm::ClearChecked()
{
    int cleared = 0;
    const struct {
        QCheckBox* Box;
        THTTPCache* (*Cache)();
    } caches[] = {{cGeneral, &GeneralHTTPCache}, {cRecognition, &MusicRecognitionHTTPCache}, {cVideo, &VideoSearchHTTPCache},
                  {cFingerprints, &FingerprintHTTPCache}};
    for (const auto& c : caches) {
        THTTPCache* cache = c.Cache();
        if (!c.Box->isChecked() || !cache)
            continue;
        try {
            cache->Clear();
            ++cleared;
        } catch (const std::exception& e) {
            LogException("TClearCacheForm", QStringLiteral("Clearing %1").arg(cache->CacheFolder()), &e);
            ShowError(QString::fromUtf8(e.what()));
        }
    }
    return cleared;
}
