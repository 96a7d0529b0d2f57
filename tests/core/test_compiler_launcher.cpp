// The build's compile launcher and precompiled headers across checkouts: a
// precompiled header that the compiler cache serves from another checkout
// names that checkout's header; the compiles using it work while that
// checkout is there, and once it is gone the header is made afresh.
#include "common/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct TLauncherRun {
    int exitCode = -1;
    QString err;
};

class CompilerLauncher : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* tool : {"ccache", "clang++", "flock"})
            if (!mmktest::HaveProgram(QLatin1String(tool)))
                GTEST_SKIP() << tool << " is missing";
        root = mmktest::FreshDir(QStringLiteral("launcher"));
        cache = root + QStringLiteral("/cache");
        AddCheckout(QStringLiteral("second"));
    }

    void AddCheckout(const QString& checkout) const
    {
        const QString build = Build(checkout);
        ASSERT_TRUE(QDir().mkpath(build));
        Write(build + QStringLiteral("/cmake_pch.hxx"), "#include <vector>\n#include <string>\n");
        Write(build + QStringLiteral("/cmake_pch.hxx.cxx"), "/* generated */\n");
        Write(build + QStringLiteral("/use.cpp"), "std::vector<std::string> v{\"a\", \"b\"};\nint main() { return int(v.size()) - 2; }\n");
    }

    static void Write(const QString& file, const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    QString Build(const QString& checkout) const { return root + QLatin1Char('/') + checkout + QStringLiteral("/build"); }

    TLauncherRun Compile(const QString& checkout, const QStringList& args) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CCACHE_DIR"), cache);
        env.insert(QStringLiteral("TMPDIR"), root);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(Build(checkout));
        p.start(QStringLiteral("sh"), QStringList{mmktest::SourceDir() + QStringLiteral("/cmake/compiler-launcher.sh"),
                                                  QStringLiteral("ccache"), root + QLatin1Char('/') + checkout,
                                                  QStringLiteral("clang++")}
                                          + args);
        TLauncherRun r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            r.err = QStringLiteral("did not finish");
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

    TLauncherRun MakePch(const QString& checkout) const
    {
        const QString b = Build(checkout);
        return Compile(checkout, {"-std=c++20", "-Xclang", "-fno-pch-timestamp", "-Xclang", "-emit-pch", "-include",
                                  b + "/cmake_pch.hxx", "-x", "c++-header", "-o", b + "/cmake_pch.hxx.pch", "-c",
                                  b + "/cmake_pch.hxx.cxx"});
    }

    TLauncherRun UsePch(const QString& checkout) const
    {
        const QString b = Build(checkout);
        return Compile(checkout, {"-std=c++20", "-Xclang", "-fno-pch-timestamp", "-Winvalid-pch", "-Xclang", "-fno-validate-pch",
                                  "-include", b + "/cmake_pch.hxx", "-o", b + "/use.o", "-c", b + "/use.cpp"});
    }

    // Whether the checkout's precompiled header names that checkout's header
    // (by its whole path: not a longer path that ends in it).
    bool PchNames(const QString& checkout, const QString& headerOf) const
    {
        QFile f(Build(checkout) + QStringLiteral("/cmake_pch.hxx.pch"));
        if (!f.open(QIODevice::ReadOnly))
            return false;
        const QByteArray data = f.readAll();
        const QByteArray path = (Build(headerOf) + QStringLiteral("/cmake_pch.hxx")).toUtf8();
        for (qsizetype at = data.indexOf(path); at >= 0; at = data.indexOf(path, at + 1))
            if (at == 0 || !QChar::isPrint(uchar(data[at - 1])))
                return true;
        return false;
    }

    QString root, cache;
};

} // namespace

TEST_F(CompilerLauncher, AHeaderOfAnotherCheckoutIsUsedWhileItIsThereAndMadeAfreshWhenItIsGone)
{
    // The first checkout's path ends in the second one's (as "/check/work"
    // does in "/work"): a header is told by its whole path.
    const QString first = QStringLiteral("first") + root + QStringLiteral("/second");
    const QString second = QStringLiteral("second");
    AddCheckout(first);
    TLauncherRun r = MakePch(first);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_EQ((r = UsePch(first)).exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(PchNames(first, first));

    // The second checkout is served by the cache, header and all.
    ASSERT_EQ((r = MakePch(second)).exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(PchNames(second, first)) << "the cache served the other checkout's precompiled header";
    ASSERT_EQ((r = UsePch(second)).exitCode, 0) << r.err.toStdString();

    // The first checkout goes: the next compile in the second one remakes
    // the precompiled header for itself and succeeds.
    ASSERT_TRUE(QDir(root + QStringLiteral("/first")).removeRecursively());
    QFile::remove(Build(second) + QStringLiteral("/use.o"));
    Write(Build(second) + QStringLiteral("/use.cpp"), "std::vector<std::string> v{\"a\", \"b\", \"c\"};\nint main() { return int(v.size()) - 3; }\n");
    r = UsePch(second);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QLatin1String("AST file"))) << r.err.toStdString();
    EXPECT_TRUE(PchNames(second, second));
    EXPECT_FALSE(PchNames(second, first));
    EXPECT_TRUE(QFile::exists(Build(second) + QStringLiteral("/use.o")));

    // A third checkout made while the one the cache names is gone gets a
    // precompiled header of its own at once.
    const QString third = QStringLiteral("third");
    AddCheckout(third);
    ASSERT_TRUE(QDir(root + QLatin1Char('/') + second).removeRecursively());
    ASSERT_EQ((r = MakePch(third)).exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(PchNames(third, third));
    EXPECT_EQ((r = UsePch(third)).exitCode, 0) << r.err.toStdString();
}
