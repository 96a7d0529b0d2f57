// The settings dialog offscreen on an empty library:
//   opening it: creation of the window with all its pages and loading every
//   setting into the controls (median of 20), beside reading the same keys
//   through the setting table as "mmkcli settings list" does;
//   a save without changes (OK's work when nothing was changed, median of 20);
//   the quick filter per keystroke: typing the letters of a few words into
//   the filter, each time over all pages (median, worst).
//   bench_settings [--runs N]
#include "BenchFiles.h"
#include "BenchLibrary.h"

#include "core/HTTPCache.h"
#include "database/Settings.h"
#include "settingsui/SettingsBindings.h"
#include "settingsui/ui/SettingsForm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void Report(const char* what, const std::vector<double>& ms)
{
    std::printf("%-52s median %8.2f ms  worst %8.2f ms  (%zu runs)\n", what, Median(ms), *std::max_element(ms.begin(), ms.end()), ms.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "default.warning=false");
    QApplication app(argc, argv);
    int runs = 20;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(3, args.value(++i).toInt());
    std::unique_ptr<QTemporaryDir> home(bench::MakeHome(QStringLiteral("mmkbench-settings-XXXXXX")));
    if (!bench::OpenLibrary()) {
        std::fprintf(stderr, "bench_settings: the library could not be opened\n");
        return 1;
    }
    auto model = std::make_unique<TSettings>();
    QElapsedTimer t;

    std::vector<double> open, list, save, keystrokes;
    for (int i = 0; i < runs; ++i) {
        t.start();
        QStringList rows;
        for (const QString& k : SettingBindingKeys())
            if (const TSettingBinding* b = FindBinding(k))
                rows << k + QLatin1Char('|') + StoredText(*b, *model);
        list.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        auto* form = CreateMmkForm<TSettingsForm>(nullptr);
        form->show();
        QCoreApplication::processEvents();
        open.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        const bool saved = form->SavePages();
        save.push_back(t.nsecsElapsed() / 1e6);
        if (!saved)
            std::fprintf(stderr, "bench_settings: the save was refused\n");

        if (i == 0) {
            auto* filter = form->Find<QLineEdit>(QStringLiteral("sQuickFilter"));
            for (const QString& word : {QStringLiteral("proxy"), QStringLiteral("dubletten"), QStringLiteral("ordner"), QStringLiteral("bitrate")}) {
                filter->clear();
                for (int n = 1; n <= word.size(); ++n) {
                    t.restart();
                    filter->setText(word.left(n));
                    keystrokes.push_back(t.nsecsElapsed() / 1e6);
                }
            }
            filter->clear();
        }
        form->hide();
        delete form;
    }
    std::printf("settings dialog on an empty library, %d settings\n", int(SettingBindings().size()));
    Report("open: create the window and load every page", open);
    Report("read the same keys through the table (settings list)", list);
    Report("save without changes", save);
    Report("quick filter, per keystroke", keystrokes);
    model.reset();
    FreeHTTPCaches();
    return 0;
}
