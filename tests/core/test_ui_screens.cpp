// Pictures of a sample dialog, a wizard page and the progress window in
// German and English, for a look by eye. Runs only when MMK_UI_SCREENSHOT_DIR
// names a folder; the pictures are not kept in the repository. Under a real X
// server (Xvfb) with its fonts:
//   MMK_UI_SCREENSHOT_DIR=/tmp/shots xvfb-run -a bin/test_core -platform xcb --gtest_filter=UiScreens.*
#include "test_ui_support.h"

#include "core/Language.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/ui/EditDialogs.h"
#include "core/ui/ProgressForm.h"
#include "core/ui/SmallControls.h"
#include "core/ui/WizardBaseForm.h"
#include "core/ui/WizardPictures.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

class TShowcaseWizard : public TWizardBaseForm {
public:
    TShowcaseWizard() : TWizardBaseForm(nullptr, MmkTr("Titel, Interpret und Album bearbeiten"), QStringLiteral("Showcase"), QStringLiteral("ShowcaseWizard"))
    {
        for (int i = 0; i < 3; ++i) {
            QWidget* sheet = NewSheet(QStringLiteral("Sheet%1").arg(i), i == 0 ? -2 : 0);
            auto* sub = new QLabel(i == 0 ? MmkTr("Ändern Sie ggf. Namen des Interpreten oder des Albums.") : MmkTr("Interpret"), sheet);
            sub->setProperty("Tag", 1);
            auto* label = new QLabel(MmkTr("Titel"), sheet);
            label->setGeometry(16, 20, 200, 15);
            auto* edit = new QLineEdit(QStringLiteral("Blue in Green"), sheet);
            edit->setGeometry(16, 38, 380, 21);
            auto* check = new QCheckBox(MmkTr("Interpret nicht ändern"), sheet);
            check->setGeometry(16, 70, 380, 17);
        }
    }
};

void save(QWidget* w, const QString& dir, const QString& name)
{
    w->show();
    uitest::RunEvents(50);
    EXPECT_TRUE(w->grab().save(dir + QLatin1Char('/') + name)) << name.toStdString();
}

} // namespace

TEST(UiScreens, SampleWindows)
{
    const QString dir = qEnvironmentVariable("MMK_UI_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "MMK_UI_SCREENSHOT_DIR not set";
    const struct {
        const char* lang;
        int ppi;
    } shots[] = {{"de", 96}, {"de", 144}, {"en", 96}};
    for (const auto& shot : shots) {
        const bool english = QLatin1String(shot.lang) == QLatin1String("en");
        if (english) {
            ASSERT_TRUE(LoadLanguageModule(1033));
        }
        // Numbers follow the language in use (German 1.234, English 1,234).
        QLocale::setDefault(english ? QLocale(QLocale::English, QLocale::UnitedStates)
                                    : QLocale(QLocale::German, QLocale::Germany));
        // A stored placement would scale the windows back to this screen.
        RegistryDeleteKey(QStringLiteral("Storage"));
        ScreenPixelsPerInch = shot.ppi;
        const QString suffix = QString::fromLatin1(shot.lang) + (shot.ppi == 96 ? QString() : QStringLiteral("_%1").arg(shot.ppi));
        auto* dialog = CreateMmkForm<TEditTitleNrArtistAlbumForm>();
        dialog->sTitle->setText(QStringLiteral("So What"));
        dialog->sArtist->setCurrentText(QStringLiteral("Miles Davis"));
        dialog->sAlbum->setCurrentText(QStringLiteral("Kind of Blue"));
        save(dialog, dir, QStringLiteral("dialog_%1.png").arg(suffix));
        auto* wizard = CreateMmkForm<TShowcaseWizard>();
        wizard->SetHeaderImage(PaintWizardHeaderPicture(48));
        wizard->SetActivePage(1);
        save(wizard, dir, QStringLiteral("wizard_%1.png").arg(suffix));
        auto* progress = new TProgressForm();
        progress->SetProgress(1234, 5000);
        save(progress, dir, QStringLiteral("progress_%1.png").arg(suffix));
        progress->SetCanClose(true);
        delete progress;
        delete wizard;
        delete dialog;
    }
    ScreenPixelsPerInch = 96;
}
