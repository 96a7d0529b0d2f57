// The workbook writer of the exports and the statistics report: what it
// writes ends up in the .xlsx package, a dropped writer leaves no file, and
// a workbook written beside its target replaces the target only when it is
// complete.
#include "common/TestEnv.h"
#include "common/TestFiles.h"
#include "core/Errors.h"
#include "core/SpreadsheetWriter.h"
#include "core/ZipArchive.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// One part of the package, or "<missing>" when the file is no zip or lacks it.
QString Part(const QString& workbook, const QString& entry)
{
    TMiniZip zip;
    zip.SetUnzipFileName(workbook);
    const QString text = zip.ExtractToMemory(entry) ? QString::fromUtf8(zip.MemoryStream()) : QStringLiteral("<missing>");
    zip.CloseArchives();
    return text;
}

} // namespace

TEST(SpreadsheetWriter, CellsAndSheetNameAreInThePackage)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("sheet-cells"));
    const QString file = dir + QStringLiteral("/list.xlsx");
    {
        // Constant-memory mode puts the texts inline into the sheet.
        TSpreadsheetWriter book(file, true);
        book.AddSheet(QStringLiteral("Titel"));
        const TSpreadsheetWriter::TFormat head = book.AddFormat(TSheetFormat().WithBold().WithFill(0xC5D9D6));
        book.WriteTextRow(0, 0, {QStringLiteral("Interpret"), QStringLiteral("Album")}, head);
        book.WriteText(1, 0, QStringLiteral("Björk & <Friends>"));
        book.WriteNumber(1, 1, 1997);
        book.WriteBoolean(1, 2, true);
        book.SetColumnWidth(0, 1, 30);
        EXPECT_FALSE(QFileInfo::exists(file)) << "nothing is written before Close";
        book.Close();
        EXPECT_FALSE(book.IsOpen());
    }
    const QString sheet = Part(file, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>Interpret</t>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("Björk &amp; &lt;Friends&gt;"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1997</v>"))) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains(QStringLiteral("width=\"30"))) << sheet.toStdString();
    EXPECT_TRUE(Part(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Titel\"")));
    EXPECT_TRUE(Part(file, QStringLiteral("xl/styles.xml")).contains(QStringLiteral("C5D9D6")));
}

TEST(SpreadsheetWriter, TextsGoToTheSharedStringsOutsideConstantMemory)
{
    const QString file = mmktest::FreshDir(QStringLiteral("sheet-shared")) + QStringLiteral("/stats.xlsx");
    TSpreadsheetWriter book(file);
    book.AddSheet();
    book.WriteText(0, 0, QStringLiteral("Gesamte Sammlung"));
    book.Close();
    EXPECT_TRUE(Part(file, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral("Gesamte Sammlung")));
    EXPECT_TRUE(Part(file, QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Sheet1\"")));
}

TEST(SpreadsheetWriter, ADroppedWriterLeavesNoFile)
{
    const QString file = mmktest::FreshDir(QStringLiteral("sheet-dropped")) + QStringLiteral("/never.xlsx");
    {
        TSpreadsheetWriter book(file);
        book.AddSheet();
        book.WriteText(0, 0, QStringLiteral("half done"));
    }
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST(SpreadsheetWriter, CloseOverReplacesTheTargetOnlyWhenTheWorkbookIsWritten)
{
    const QString dir = mmktest::FreshDir(QStringLiteral("sheet-over"));
    const QString target = dir + QStringLiteral("/report.xlsx");
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older report");
    }

    // The written file cannot be made (its folder is missing): the message
    // names the target, which stays as it was.
    TSpreadsheetWriter failing(dir + QStringLiteral("/missing/.report.xlsx.part"));
    failing.AddSheet();
    failing.WriteText(0, 0, QStringLiteral("new"));
    try {
        failing.CloseOver(target);
        ADD_FAILURE() << "a workbook in a missing folder was written";
    } catch (const EMelomark& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot write the workbook \"%1\": ").arg(target))) << e.what();
    }
    EXPECT_EQ(testfiles::ReadOrNone(target), QByteArray("older report"));

    const QString part = dir + QStringLiteral("/.report.xlsx.part");
    TSpreadsheetWriter book(part);
    book.AddSheet();
    book.WriteText(0, 0, QStringLiteral("new"));
    book.CloseOver(target);
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_TRUE(Part(target, QStringLiteral("xl/sharedStrings.xml")).contains(QStringLiteral(">new<")));
}
