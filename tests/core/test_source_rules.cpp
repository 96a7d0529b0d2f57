// House rules of the source tree that the compiler does not check: no catch
// block swallows a failure without a trace, and library code reaches the main
// window through typed notices or named messages, never by a bare number.
#include "SourceScan.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

#include "common/TestEnv.h"

namespace {

using namespace sourcescan;

struct TSourceFile {
    QString Path; // relative to the source tree
    QString Text;
};

// Reads the .cpp and .h files below the source folder anew on each call. Paths are kept relative
// to the tree, so they begin with "source/", which the tests rely on when they pick out a folder
// or a header. A file that cannot be opened is left out.
QList<TSourceFile> LibrarySources()
{
    QList<TSourceFile> files;
    const QDir root(mmktest::SourceDir());
    for (QDirIterator it(root.filePath(QStringLiteral("source")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        files.append({root.relativeFilePath(path), QString::fromUtf8(f.readAll())});
    }
    // QDirIterator promises no order, so the list is sorted to make the reports come out the same
    // on every machine.
    std::sort(files.begin(), files.end(), [](const TSourceFile& a, const TSourceFile& b) { return a.Path < b.Path; });
    return files;
}

QString Report(const QStringList& places) { return places.join(QLatin1Char('\n')); }

} // namespace

TEST(SourceRules, TheReaderSeesCodeNotTextsOrRemarks)
{
    // The table fixes how each form of catch block is classified, so the tree rules below can
    // trust the kinds. A remark turns a silent block into an explained one, but a block with
    // nothing except a remark still counts as empty.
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
        // Both lists are sorted, so a nested case may give its blocks in either order. The last
        // case expects one that logs and one that is empty, whether the scanner reports the inner
        // or the outer block first.
        std::sort(kinds.begin(), kinds.end());
        QList<TCatchKind> want = c.kinds;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(kinds, want) << c.source;
    }
    // The catch stands on the fourth line of this text, and lines count from 1. Asking with
    // value(0) yields a default block when nothing was found, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(CatchBlocks(QStringLiteral("try {\n f();\n}\ncatch (...) { g(); }")).value(0).Line, 4);

    EXPECT_EQ(BareMessageNumbers(QStringLiteral("PostMainMessage(1806, 1, 0);\nPostMainMessage(WM_COMMITSTATE, 1);")), QList<int>{1});
    EXPECT_EQ(BareMessageNumbers(QStringLiteral("x;\n  postMessage( 1804, -1, 0);")), QList<int>{2});
    EXPECT_TRUE(BareMessageNumbers(QStringLiteral("// PostMainMessage(1806, 1, 0)\nlog(\"PostMainMessage(1804)\");")).isEmpty());
}

// Lists each empty block with its file, line and declaration. A remark does not help here: a block
// that holds nothing else is still of the kind Empty, so it needs a statement.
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

// Looks for the kind Silent alone. A block of the same code with a remark inside is classified as
// Explained and passes, so adding the reason is enough to satisfy this rule.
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
    // The scanner returns one line number for each call that has a literal number first, so a file
    // can appear several times in the report.
    for (const TSourceFile& f : LibrarySources())
        for (int line : BareMessageNumbers(f.Text))
            places << QStringLiteral("%1:%2").arg(f.Path).arg(line);
    EXPECT_TRUE(places.isEmpty()) << "A main-window message is posted by its name (core/MainMessages.h):\n" << Report(places).toStdString();
}

TEST(SourceRules, ColumnsModesAndLogCodesGoByTheirNames)
{
    EXPECT_EQ(LiteralFirstArguments(QStringLiteral("a->setText(3, x);\nb->setText(ColId(TCol::Name), y);\n// c->setText(2, z)\n"
                                                   "q = CreateQuery( 1 );\nAddCommitLogRow(105, p, t);"),
                                    {QStringLiteral("setText"), QStringLiteral("CreateQuery"), QStringLiteral("AddCommitLogRow")}),
              (QList<int>{1, 4, 5}));
    QStringList places;
    for (const TSourceFile& f : LibrarySources())
        for (int line : LiteralFirstArguments(f.Text, {QStringLiteral("setText"), QStringLiteral("CreateQuery"), QStringLiteral("OpenQuery"),
                                                       QStringLiteral("AddCommitLogRow")}))
            places << QStringLiteral("%1:%2").arg(f.Path).arg(line);
    EXPECT_TRUE(places.isEmpty()) << "A list column, a query mode or a commit log code goes by its name:\n" << Report(places).toStdString();
}

TEST(SourceRules, PreviewsAreAnnouncedAsNoticesNotAsACommitStateMessage)
{
    // The main window follows TLibraryEvents for its commit actions; a raw
    // commit-state message would be a second channel beside it.
    static const QRegularExpression post(QStringLiteral("\\b(PostMainMessage|postMessage)\\s*\\(\\s*WM_COMMITSTATE\\b"));
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        // Texts and remarks are blanked first, so a mention of the message in either is no match.
        // The line number is counted in the blanked text, so it relies on Blank keeping the line
        // breaks.
        const QString code = Blank(f.Text);
        // The match is taken with next() inside the body, once per round; a second call there
        // would skip a match. The breaks before the match plus 1 give its line.
        for (auto it = post.globalMatch(code); it.hasNext();)
            places << QStringLiteral("%1:%2").arg(f.Path).arg(code.left(it.next().capturedStart(0)).count(QLatin1Char('\n')) + 1);
    }
    EXPECT_TRUE(places.isEmpty()) << "A preview made or dropped is announced through LibraryEvents():\n" << Report(places).toStdString();
}

TEST(SourceRules, EveryMainWindowMessageIsPostedSomewhere)
{
    // A message that is handled but never posted is a second, dead way
    // beside the one that carries the change now.
    static const QRegularExpression named(QStringLiteral("constexpr\\s+int\\s+(WM_[A-Z_]+)\\s*="));
    // One pass over the tree gathers both sides: the names declared in the messages header, and
    // the code of all files joined into one text. The search can start only after the loop, since
    // a message may be posted in a file that sorts before the header.
    QStringList names;
    QString all;
    for (const TSourceFile& f : LibrarySources()) {
        if (f.Path == QLatin1String("source/core/MainMessages.h"))
            for (auto it = named.globalMatch(f.Text); it.hasNext();)
                names << it.next().captured(1);
        // The added line break keeps the last word of one file from running into the first word of
        // the next.
        all += Blank(f.Text) + QLatin1Char('\n');
    }
    // Without names the loop below would have nothing to check and the test would pass. This stops
    // it when the header is moved or its constants are written in another form.
    ASSERT_FALSE(names.isEmpty());
    QStringList unposted;
    for (const QString& name : names) {
        // Constructing a TMainMessageEvent counts as posting too. The closing word boundary keeps
        // a name from being satisfied by a longer one that begins with it: WM_A is not found in
        // WM_AB, as letters and underscores both belong to the word.
        const QRegularExpression post(QStringLiteral("\\b(PostMainMessage|postMessage|TMainMessageEvent)\\s*\\(\\s*%1\\b").arg(name));
        if (!post.match(all).hasMatch())
            unposted << name;
    }
    EXPECT_TRUE(unposted.isEmpty()) << "Handled, but posted by nothing: " << unposted.join(QStringLiteral(", ")).toStdString();
}

TEST(SourceRules, TheExplorerChangesTheLibraryThroughTheWriteService)
{
    // Every edit of the explorer goes through TMerge, which announces it to
    // every window; SQL that writes, in the explorer, would tell none of them.
    static const QRegularExpression write(QStringLiteral("\\b(update\\s+\\S+\\s+set|insert\\s+(or\\s+\\w+\\s+)?into|delete\\s+from|replace\\s+into)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        if (!f.Path.startsWith(QLatin1String("source/explorer/")))
            continue;
        for (auto it = write.globalMatch(f.Text); it.hasNext();)
            places << QStringLiteral("%1:%2").arg(f.Path).arg(f.Text.left(it.next().capturedStart(0)).count(QLatin1Char('\n')) + 1);
    }
    EXPECT_TRUE(places.isEmpty()) << "The explorer writes library rows through TMerge:\n" << Report(places).toStdString();
}

namespace {

// The floors of the tree, lowest first: a subsystem's files include only its
// own headers and those of the floors below it. A subsystem's windows live on
// its floor beside what they show.
const QStringList& LayerOrder()
{
    // The position in this list is the floor: core is 0, tags 2, import 4. The include test
    // compares these positions, so moving an entry changes what its files may include, and a new
    // subsystem belongs above everything it uses.
    static const QStringList order = {
        QStringLiteral("core"),    QStringLiteral("loudprobe"), QStringLiteral("tags"),       QStringLiteral("database"),
        QStringLiteral("import"),  QStringLiteral("explorer"),  QStringLiteral("player"),     QStringLiteral("online"),
        QStringLiteral("analysis"), QStringLiteral("editing"),  QStringLiteral("maintenance"), QStringLiteral("media"),
        QStringLiteral("sync"),    QStringLiteral("settingsui"), QStringLiteral("mainwindow")};
    return order;
}

struct TInclude {
    int Line;
    QString Target; // as written between the quotes
};

QList<TInclude> QuotedIncludes(const QString& text)
{
    // The multiline option lets the pattern match at the start of every line instead of only at
    // the start of the text. Headers in angle brackets are not matched; window headers of that
    // form are searched for separately.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                            QRegularExpression::MultilineOption);
    QList<TInclude> out;
    for (auto it = include.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out.append({int(text.left(m.capturedStart(0)).count(QLatin1Char('\n'))) + 1, m.captured(1)});
    }
    return out;
}

// The subsystem of a path relative to the tree ("source/<name>/…") or of an
// include ("<name>/…"); empty for anything else.
QString SubsystemOf(const QString& path)
{
    // "source/" has 7 characters, so "source/player/ui/PlayerForm.cpp" becomes
    // "player/ui/PlayerForm.cpp" and then yields "player". An include has no such prefix and goes
    // straight to the second step.
    QString p = path;
    if (p.startsWith(QLatin1String("source/")))
        p = p.mid(7);
    const QString first = p.section(QLatin1Char('/'), 0, 0);
    // Two conditions must hold: the first part is a known floor, and a slash follows it.
    // "SourceScan.h" is its own first part and is not in the list, and a bare "core" would fail
    // for want of a slash.
    return LayerOrder().contains(first) && p.contains(QLatin1Char('/')) ? first : QString();
}

// The folder must have a slash on both sides, so "player/ui/PlayerForm.h" is a window file, while
// a path that begins with "ui/" is not.
bool IsWindowFile(const QString& path) { return path.contains(QLatin1String("/ui/")); }

} // namespace

TEST(SourceRules, EveryFloorKnowsItsPlace)
{
    // A new subsystem folder must be given its floor here.
    const QDir source(mmktest::SourceDir() + QStringLiteral("/source"));
    // A folder missing from the list would go unnoticed otherwise: SubsystemOf answers with an
    // empty string for its files, and the two tests below skip them. Folders deeper down are not
    // looked at here.
    for (const QString& dir : source.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(LayerOrder().contains(dir)) << dir.toStdString();
    EXPECT_EQ(SubsystemOf(QStringLiteral("source/player/ui/PlayerForm.cpp")), QStringLiteral("player"));
    EXPECT_EQ(SubsystemOf(QStringLiteral("sync/PlaylistExport.h")), QStringLiteral("sync"));
    EXPECT_EQ(SubsystemOf(QStringLiteral("SourceScan.h")), QString());
}

TEST(SourceRules, NoIncludeRunsUpTheFloors)
{
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        const QString from = SubsystemOf(f.Path);
        // A file that belongs to no floor, such as one lying directly in the source folder, has
        // nothing to be compared with.
        if (from.isEmpty())
            continue;
        const qsizetype fromFloor = LayerOrder().indexOf(from);
        for (const TInclude& inc : QuotedIncludes(f.Text)) {
            const QString to = SubsystemOf(inc.Target);
            // The comparison is strict, so includes within one floor pass. A file of tags, floor
            // 2, that includes a header of import, floor 4, is reported; the other way round is
            // allowed. A target outside the floors is ignored.
            if (!to.isEmpty() && LayerOrder().indexOf(to) > fromFloor)
                places << QStringLiteral("%1:%2: %3 (%4 is built on %5)").arg(f.Path).arg(inc.Line).arg(inc.Target, to, from);
        }
    }
    EXPECT_TRUE(places.isEmpty()) << "An include reaches a floor above its own (order: "
                                  << LayerOrder().join(QStringLiteral(" < ")).toStdString() << "):\n"
                                  << Report(places).toStdString();
}

// Window files are those in a ui folder of their subsystem. Every other file that has a floor is
// searched twice, for quoted headers of the tree's own windows and for the widget headers of Qt.
TEST(SourceRules, HeadlessCodeIncludesNoWindow)
{
    // The word boundary makes the class names match whole, so QWidget does not also catch
    // QWidgetAction. For QtWidgets/ the boundary lies between the slash and the header name after
    // it.
    static const QRegularExpression widgets(QStringLiteral("^\\s*#\\s*include\\s*<(QtWidgets/|QWidget|QDialog|QMainWindow|QMessageBox|QApplication)\\b"),
                                            QRegularExpression::MultilineOption);
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        if (SubsystemOf(f.Path).isEmpty() || IsWindowFile(f.Path))
            continue;
        for (const TInclude& inc : QuotedIncludes(f.Text))
            if (IsWindowFile(inc.Target))
                places << QStringLiteral("%1:%2: %3").arg(f.Path).arg(inc.Line).arg(inc.Target);
        // Only the first widget header of a file is reported. That is enough to fail the test, but
        // another may show up once the first is gone.
        if (const QRegularExpressionMatch m = widgets.match(f.Text); m.hasMatch())
            places << QStringLiteral("%1:%2: <%3…>").arg(f.Path).arg(f.Text.left(m.capturedStart(0)).count(QLatin1Char('\n')) + 1).arg(m.captured(1));
    }
    EXPECT_TRUE(places.isEmpty()) << "A headless file includes a window header:\n" << Report(places).toStdString();
}

TEST(SourceRules, NoFunctionIsLongerThan250Lines)
{
    // Function bodies open with a brace alone at the start of a line and
    // close with one there (the tree's format); lambdas and blocks inside are
    // indented.
    constexpr int kMaxLines = 250;
    QStringList places;
    for (const TSourceFile& f : LibrarySources()) {
        // Headers are not measured; the rule covers function bodies in .cpp files.
        if (!f.Path.endsWith(QLatin1String(".cpp")))
            continue;
        // Blanking keeps a brace at the start of a line from counting when it stands in a remark
        // or a multi-line text.
        const QStringList lines = Blank(f.Text).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The brace must be alone and in the first column, though white space may follow it.
            // "namespace {" is therefore no start, and neither is the indented brace of an inner
            // block.
            if (lines[i].trimmed() != QLatin1String("{") || !lines[i].startsWith(QLatin1Char('{')))
                continue;
            qsizetype end = i + 1;
            // The search ends at the first line that begins with a closing brace, whatever follows
            // it there. If there is none, it stops at the end of the file and the length is
            // counted up to that point.
            while (end < lines.size() && !lines[end].startsWith(QLatin1Char('}')))
                ++end;
            // Both brace lines are counted. A body from index 10 to 259 has 250 lines and just
            // passes; one that ends at 260 has 251 and is reported.
            const qsizetype length = end - i + 1;
            if (length > kMaxLines) {
                qsizetype head = i - 1;
                // Steps back over empty lines, which blanked remarks have become, to the last line
                // of the function's head, so the report can show whose body it is.
                while (head > 0 && lines[head].trimmed().isEmpty())
                    --head;
                // A brace on the very first line leaves head at -1, which qMax lifts to 0 so that
                // the index stays valid. The line is given as i + 1 because the list counts from
                // 0.
                places << QStringLiteral("%1:%2: %3 lines (%4)").arg(f.Path).arg(i + 1).arg(length).arg(lines[qMax<qsizetype>(head, 0)].trimmed());
            }
            // The scan goes on after the closing line, as the loop adds 1 to this value, so no
            // line is counted in two bodies.
            i = end;
        }
    }
    EXPECT_TRUE(places.isEmpty()) << "A function is cut into steps a reader can name (at most " << kMaxLines << " lines):\n"
                                  << Report(places).toStdString();
}
