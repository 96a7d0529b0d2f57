// "Frequenzspektrum..." of the title dialog opens the spectrum window of the
// reference title's file beside the dialog.
#include "PictureFixtures.h"
#include "analysis/ui/ShowSpectrumForm.h"
#include "core/ui/RootForm.h"
#include "database/OpenDatabase.h"
#include "editing/ui/TitlePropertiesForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Opens the spectrum window from the title dialog and follows it until it has deleted itself, once
// after an analysis and once for a file that is not there. Analysis and deletion both need the
// event loop, which this helper turns until its condition holds or the time is up. A timeout is
// not reported, so the caller has to check the state afterwards.
void Settle(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(TitleSpectrum, ButtonOpensTheSpectrumOfTheTitle)
{
    ASSERT_TRUE(OpenConnection());
    const QString dir = mmktest::FreshDir(QStringLiteral("titlespectrum"));
    const QString file = picturetest::Audio(dir, QStringLiteral("a.mp3"));
    if (file.isEmpty())
        GTEST_SKIP() << "ffmpeg missing";
    std::unique_ptr<TTitlePropertiesForm> form(CreateMmkForm<TTitlePropertiesForm>());
    TTitleValues v;
    v.TrackID = 1;
    v.FileName = file;
    form->SetTrack(v);
    form->Button1->click();
    // Becomes null once the window is deleted, which is how the test notices that it freed itself.
    QPointer<QWidget> window = form->SpectrumWindow();
    ASSERT_TRUE(window);
    auto* spectrum = qobject_cast<TShowSpectrumForm*>(window.data());
    ASSERT_NE(spectrum, nullptr);
    EXPECT_TRUE(spectrum->isVisible());
    EXPECT_FALSE(spectrum->isModal());
    // Testing window first keeps the raw pointer from being used after the window is gone.
    Settle([&] { return !window || spectrum->RunningAnalyses() == 0; });
    ASSERT_TRUE(window);
    spectrum->close();
    Settle([&] { return !window; }, 5000);
    EXPECT_FALSE(window) << "the window frees itself when closed";

    // A title whose file vanished: the window says so and closes itself.
    v.FileName = dir + QStringLiteral("/gone.mp3");
    form->SetTrack(v);
    form->Button1->click();
    window = form->SpectrumWindow();
    Settle([&] { return !window; }, 5000);
    EXPECT_FALSE(window);
}

} // namespace
