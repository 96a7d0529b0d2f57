// The main window as the start-up hands over to it: registration, the
// single-instance codes, the progress display and its normal end.
#include "common/TestEnv.h"
#include "core/HandOver.h"
#include "core/Logging.h"
#include "core/MainMessages.h"
#include "core/ProgramState.h"
#include "core/Registry.h"
#include "core/SingleInstance.h"
#include "core/StartUp.h"
#include "mainwindow/ui/MainForm.h"

#include <QFile>
#include <QCoreApplication>
#include <QProgressBar>
#include <gtest/gtest.h>

TEST(MainForm, TakesMessagesAndCodesAndEndsNormally)
{
    RegistryWriteInteger(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), 1);
    TSingleInstance::DeliverCode(701); // before the window exists: kept
    auto* form = new TMainForm();
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Melomark - "))) << form->windowTitle().toStdString();
    EXPECT_EQ(MainWindowHandle(), form);
    EXPECT_FALSE(ShuttingDown);
    form->show();
    EXPECT_FALSE(StartingUp);

    SetWideParams({});
    ASSERT_TRUE(SaveParamFile({QStringLiteral("/enqueue"), QStringLiteral("/music/x.flac")}));
    TSingleInstance::DeliverCode(702);
    EXPECT_TRUE(CallMainProgressCallback(5, 10));
    QCoreApplication::sendPostedEvents(form);
    QCoreApplication::sendPostedEvents(); // the progress call is queued too
    const QString recent = GetRecentLogLines(0, 0);
    EXPECT_TRUE(recent.contains(QStringLiteral("Single-instance message received: code 701")));
    EXPECT_TRUE(recent.contains(QStringLiteral("Code 702: command line of 2 argument(s): /enqueue | /music/x.flac")));
    EXPECT_FALSE(QFile::exists(GetParamFileName()));
    auto* bar = form->findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->value(), 5);
    CallMainProgressCallback(-1, -1);
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(bar->isHidden());

    // A hand-over always brings the file's lines, never the running
    // program's own arguments (those count at start-up only).
    SetWideParams({QStringLiteral("/play"), QStringLiteral("own.mp3")});
    ASSERT_TRUE(SaveParamFile({QStringLiteral("/add"), QStringLiteral("other.mp3")}));
    TSingleInstance::DeliverCode(702);
    QCoreApplication::sendPostedEvents(form);
    EXPECT_TRUE(GetRecentLogLines(0, 0).contains(QStringLiteral("command line of 2 argument(s): /add | other.mp3")));
    EXPECT_FALSE(GetRecentLogLines(0, 0).contains(QStringLiteral("command line of 2 argument(s): /play | own.mp3")));
    EXPECT_FALSE(QFile::exists(GetParamFileName()));
    SetWideParams({});

    delete form;
    EXPECT_TRUE(ShuttingDown);
    EXPECT_EQ(MainWindowHandle(), nullptr);
    EXPECT_FALSE(HasMainProgressCallback());
    EXPECT_EQ(RegistryReadIntegerDefault(QStringLiteral("Settings"), QStringLiteral("AnalyzeRequired"), -1), 0);
    ShuttingDown = false;
}
