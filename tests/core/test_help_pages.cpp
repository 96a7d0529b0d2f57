// The help pages beside the program: every help keyword a window of the
// program names (its help buttons, help entries, pages and settings pages)
// has its page in German and in English, the pages of both languages are
// the same set, each is a whole page whose links lead to pages that exist,
// and a help request opens the page of the language in use through the
// desktop's opener.
#include "common/TestEnv.h"
#include "core/Language.h"
#include "core/ui/HelpTopics.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString ReadText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every help keyword the program's sources name, with the first place it is
// named: a text literal that is a page name ("main.htm"). Report pages of
// the import ("…_commit.html") and file filters are no help keywords.
QMap<QString, QString> HelpKeywordsOfTheSources()
{
    QMap<QString, QString> keywords;
    static const QRegularExpression literal(QStringLiteral("\"([A-Za-z0-9_]+\\.htm)\""));
    const QDir root(mmktest::SourceDir());
    for (QDirIterator it(root.filePath(QStringLiteral("source")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        const QString text = ReadText(path);
        for (auto m = literal.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch hit = m.next();
            const int line = int(text.left(hit.capturedStart()).count(QLatin1Char('\n'))) + 1;
            if (!keywords.contains(hit.captured(1)))
                keywords.insert(hit.captured(1), QStringLiteral("%1:%2").arg(root.relativeFilePath(path)).arg(line));
        }
    }
    return keywords;
}

QString HelpFolder() { return QDir(mmktest::BinDir()).filePath(QStringLiteral("help")); }

QStringList Pages(const QString& folder)
{
    QStringList pages = QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name);
    return pages;
}

} // namespace

TEST(HelpPages, EveryKeywordOfTheWindowsHasItsPageInBothLanguages)
{
    const QMap<QString, QString> keywords = HelpKeywordsOfTheSources();
    // The scan finds what it must: the main window's and some dialogs'.
    for (const char* known : {"main.htm", "settings.htm", "importwizard.htm", "tagmodify.htm", "Suchen.htm", "properties.htm"})
        EXPECT_TRUE(keywords.contains(QLatin1String(known))) << known;
    QStringList missing;
    for (auto it = keywords.cbegin(); it != keywords.cend(); ++it)
        for (const QString& folder : {HelpFolder(), HelpFolder() + QStringLiteral("/en")})
            if (!QFileInfo(folder + QLatin1Char('/') + it.key()).isFile())
                missing << QStringLiteral("%1 (named in %2) in %3").arg(it.key(), it.value(), folder);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    // The pages beside the program are those of the source tree.
    const QString source = QDir(mmktest::SourceDir()).filePath(QStringLiteral("help"));
    EXPECT_EQ(Pages(HelpFolder()), Pages(source));
    EXPECT_EQ(Pages(HelpFolder() + QStringLiteral("/en")), Pages(source + QStringLiteral("/en")));
}

TEST(HelpPages, BothLanguagesHoldWholePagesWhoseLinksLeadSomewhere)
{
    const QString de = HelpFolder(), en = HelpFolder() + QStringLiteral("/en");
    const QStringList pages = Pages(de);
    ASSERT_GE(pages.size(), 10);
    EXPECT_EQ(Pages(en), pages) << "each German page has its English page and no more";
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]*)(#[^\"]*)?\""));
    static const QRegularExpression title(QStringLiteral("<title>([^<]+)</title>"));
    QStringList faults;
    for (const auto& [folder, lang] : {std::pair{de, QStringLiteral("de")}, std::pair{en, QStringLiteral("en")}}) {
        for (const QString& page : pages) {
            const QString text = ReadText(folder + QLatin1Char('/') + page);
            const QString where = lang + QLatin1Char('/') + page;
            if (!text.contains(QStringLiteral("<html lang=\"%1\">").arg(lang)))
                faults << where + QStringLiteral(": not marked as language ") + lang;
            if (!text.contains(QStringLiteral("<meta charset=\"utf-8\">")))
                faults << where + QStringLiteral(": no character set");
            const QRegularExpressionMatch t = title.match(text);
            if (!t.hasMatch() || t.captured(1).trimmed().isEmpty())
                faults << where + QStringLiteral(": no title");
            if (!text.contains(QStringLiteral("<h1>")) || !text.contains(QStringLiteral("</html>")))
                faults << where + QStringLiteral(": no heading or not whole");
            for (auto m = link.globalMatch(text); m.hasNext();) {
                const QString target = m.next().captured(1);
                if (target.isEmpty() || target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:")))
                    continue;
                if (!QFileInfo(folder + QLatin1Char('/') + target).isFile())
                    faults << where + QStringLiteral(": link to missing ") + target;
            }
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(HelpPages, AHelpRequestOpensThePageOfTheLanguageInUse)
{
    // A stand-in for the desktop's opener that notes what it is asked to open.
    const QString bin = mmktest::FreshDir(QStringLiteral("helpopener"));
    const QString record = bin + QStringLiteral("/opened.txt");
    {
        QFile f(bin + QStringLiteral("/xdg-open"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(record).toUtf8());
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", bin.toUtf8() + ':' + oldPath);
    auto opened = [&](int lines) {
        QStringList got;
        mmktest::WaitUntil([&] {
            got = ReadText(record).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            return got.size() >= lines;
        });
        return got;
    };
    SetLanguage(QStringLiteral("DEU"), false);
    EXPECT_TRUE(ShowHelpTopic(QStringLiteral("main.htm")));
    SetLanguage(QStringLiteral("ENU"), false);
    EXPECT_TRUE(ShowHelpTopic(QStringLiteral("settings.htm")));
    // A keyword names a page, never a path out of the folder; one without a
    // page opens nothing.
    EXPECT_FALSE(ShowHelpTopic(QStringLiteral("no_such_page.htm")));
    // The two openers run on their own, so their lines may come in either order.
    QStringList got = opened(2);
    qputenv("PATH", oldPath);
    SetLanguage(QStringLiteral("DEU"), false);
    got.sort();
    QStringList expected{QFileInfo(HelpFolder() + QStringLiteral("/main.htm")).absoluteFilePath(),
                         QFileInfo(HelpFolder() + QStringLiteral("/en/settings.htm")).absoluteFilePath()};
    expected.sort();
    EXPECT_EQ(got, expected) << got.join(QLatin1Char('\n')).toStdString();
}
