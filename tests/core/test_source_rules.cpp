// House rules of the source tree that the compiler does not check: no catch
// block swallows a failure without a trace, and library code reaches the main
// window through typed notices or named messages, never by a bare number.
#include "SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace sourcescan;

struct TSourceFile {
    QString Path; // relative to the source tree
    QString Text;
};

QList<TSourceFile> LibrarySources()
{
    QList<TSourceFile> files;
    const QDir root(QStringLiteral(MMK_TEST_SOURCE_DIR));
    for (QDirIterator it(root.filePath(QStringLiteral("source")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        files.append({root.relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    std::sort(files.begin(), files.end(), [](const TSourceFile& a, const TSourceFile& b) { return a.Path < b.Path; });
    return files;
}

QString Report(const QStringList& places) { return places.join(QLatin1Char('\n')); }

} // namespace

TEST(SourceRules, TheReaderSeesCodeNotTextsOrRemarks)
{
    const struct {
        const char* source;
        QList<TCatchKind> kinds;
    } cases[] = {
        {"try { f(); } catch (...) {}", {TCatchKind::Empty}},
        {"try { f(); } catch (...) {\n    // nothing to do\n}", {TCatchKind::Empty}},
        {"try { f(); } catch (...) { LogCaught(); }", {TCatchKind::Logs}},
        {"try { f(); } catch (const std::exception& e) { LogException(\"T\", QString(), &e); }", {TCatchKind::Logs}},
        {"try { f(); } catch (...) { cleanUp(); throw; }", {TCatchKind::Rethrows}},
        {"try { f(); } catch (const std::exception& e) { error = e.what(); }", {TCatchKind::PassesOn}},
        {"try { f(); } catch (...) { failure = std::current_exception(); }", {TCatchKind::PassesOn}},
        {"try { f(); } catch (const EMelomark&) { return false; }", {TCatchKind::Silent}},
        {"try { f(); } catch (const EMelomark&) {\n    // a missing row is no error here\n    return false;\n}", {TCatchKind::Explained}},
        // Braces, words and quotes inside texts and remarks are no code.
        {"try { f(\"} catch (...) {}\"); } catch (...) { s = \"{ LogCaught(); }\"; }", {TCatchKind::Silent}},
        {"try { f('}'); } catch (...) { /* } LogCaught(); { */ x = 1; }", {TCatchKind::Explained}},
        {"try { f(R\"x(a\"} catch (...) {})x\"); } catch (...) { g(); }", {TCatchKind::Silent}},
        {"try { f(1'000); } catch (std::bad_alloc& e) { tell(e); }", {TCatchKind::PassesOn}},
        // A type without a name names no object: "e" is another variable.
        {"try { f(); } catch (const std::exception&) { e = 1; }", {TCatchKind::Silent}},
        // Marking the caught object unused does not pass it on.
        {"try { f(); } catch (const std::exception& e) { Q_UNUSED(e); return 0; }", {TCatchKind::Silent}},
        {"try { f(); } catch (const std::exception& e) { (void)e; }", {TCatchKind::Silent}},
        {"try { try { f(); } catch (...) { LogCaught(); } } catch (...) { }", {TCatchKind::Logs, TCatchKind::Empty}},
    };
    for (const auto& c : cases) {
        const QList<TCatchBlock> blocks = CatchBlocks(QString::fromUtf8(c.source));
        QList<TCatchKind> kinds;
        for (const TCatchBlock& b : blocks)
            kinds << Classify(b);
        std::sort(kinds.begin(), kinds.end());
        QList<TCatchKind> want = c.kinds;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(kinds, want) << c.source;
    }
    EXPECT_EQ(CatchBlocks(QStringLiteral("try {\n f();\n}\ncatch (...) { g(); }")).value(0).Line, 4);

    EXPECT_EQ(BareMessageNumbers(QStringLiteral("PostMainMessage(1806, 1, 0);\nPostMainMessage(WM_COMMITSTATE, 1);")), QList<int>{1});
    EXPECT_EQ(BareMessageNumbers(QStringLiteral("x;\n  postMessage( 1804, -1, 0);")), QList<int>{2});
    EXPECT_TRUE(BareMessageNumbers(QStringLiteral("// PostMainMessage(1806, 1, 0)\nlog(\"PostMainMessage(1804)\");")).isEmpty());
}

TEST(SourceRules, NoCatchBlockIsEmpty)
{
    QStringList places;
    for (const TSourceFile& f : LibrarySources())
        for (const TCatchBlock& b : CatchBlocks(f.Text))
            if (Classify(b) == TCatchKind::Empty)
                places << QStringLiteral("%1:%2: catch (%3) {%4}").arg(f.Path).arg(b.Line).arg(b.Declaration, b.Text.simplified());
    EXPECT_TRUE(places.isEmpty()) << "A catch block logs what it caught (LogCaught), passes it on or rethrows it:\n"
                                  << Report(places).toStdString();
}

TEST(SourceRules, ASilentFallbackSaysWhySilenceIsRight)
{
    QStringList places;
    for (const TSourceFile& f : LibrarySources())
        for (const TCatchBlock& b : CatchBlocks(f.Text))
            if (Classify(b) == TCatchKind::Silent)
                places << QStringLiteral("%1:%2: catch (%3) {%4}").arg(f.Path).arg(b.Line).arg(b.Declaration, b.Text.simplified());
    EXPECT_TRUE(places.isEmpty()) << "A catch block that neither logs, rethrows nor passes the failure on says in a remark why:\n"
                                  << Report(places).toStdString();
}

TEST(SourceRules, MainWindowMessagesGoByTheirNames)
{
    QStringList places;
    for (const TSourceFile& f : LibrarySources())
        for (int line : BareMessageNumbers(f.Text))
            places << QStringLiteral("%1:%2").arg(f.Path).arg(line);
    EXPECT_TRUE(places.isEmpty()) << "A main-window message is posted by its name (core/MainMessages.h):\n" << Report(places).toStdString();
}

TEST(SourceRules, PreviewsAreAnnouncedAsNoticesNotAsACommitStateMessage)
{
    // The main window follows TLibraryEvents for its commit actions; a raw
    // commit-state message would be a second channel beside it.
    static const QRegularExpression post(QStringLiteral("\\b(PostMainMessage|postMessage)\\s*\\(\\s*WM_COMMITSTATE\\b"));
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        const QString code = Blank(f.Text);
        for (auto it = post.globalMatch(code); it.hasNext();)
            places << QStringLiteral("%1:%2").arg(f.Path).arg(code.left(it.next().capturedStart(0)).count(QLatin1Char('\n')) + 1);
    }
    EXPECT_TRUE(places.isEmpty()) << "A preview made or dropped is announced through LibraryEvents():\n" << Report(places).toStdString();
}
