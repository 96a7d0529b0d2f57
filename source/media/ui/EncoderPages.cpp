/*
 * Builds a tab widget with a LAME page and a user-defined page and keeps their edits in step with
 * the quality list. A quality chosen by the user runs QualityChanged, which fills the command line
 * and extension on the other page; LoadQuality sets the list without that effect. Both pages
 * therefore share one command line, whichever is in front.
 */
#include "media/ui/EncoderPages.h"

#include "core/SystemUtils.h"
#include "core/Translator.h"
#include "core/ui/FormScaling.h"
#include "media/LameQuality.h"
#include "media/ui/DefaultEncoder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

const TTranslator Tr("TEncoderPages");

QLabel* Caption(QWidget* parent, const QString& text, const QRect& r)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(r);
    return l;
}

} // namespace

TEncoderPages::TEncoderPages(QWidget* parent, const QRect& g, const char* aboutButton)
{
    PageControl1 = new QTabWidget(parent);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(g);
    SetAnchors(PageControl1, akLeft | akTop | akRight);
    // The pages get their size only when the tab widget is laid out, so
    // their controls are placed for its width and not anchored.
    const int w = g.width() - 8;

    // Created without a parent; addTab below takes the page over.
    TabLame = new QWidget;
    TabLame->setObjectName(QStringLiteral("TabLame"));
    Caption(TabLame, Tr("Qualität:"), QRect(8, 10, 200, 15));
    cLameQuality = new QComboBox(TabLame);
    cLameQuality->setObjectName(QStringLiteral("cLameQuality"));
    cLameQuality->addItems(LameQualityTexts());
    // For a width of 464, w is 456: the list covers 8 to 338, the button 348 to 448, which leaves
    // 8 pixels at the right.
    cLameQuality->setGeometry(8, 28, w - 16 - 110, 22);
    btAboutLame = new QPushButton(Tr("Über LAME"), TabLame);
    btAboutLame->setObjectName(QLatin1String(aboutButton));
    btAboutLame->setAutoDefault(false);
    btAboutLame->setGeometry(w - 8 - 100, 27, 100, 24);
    PageControl1->addTab(TabLame, QStringLiteral("LAME encoder"));

    TabUser = new QWidget;
    TabUser->setObjectName(QStringLiteral("TabUser"));
    Caption(TabUser, Tr("Kommandozeile"), QRect(8, 6, 200, 15));
    sCommandLine = new QLineEdit(TabUser);
    sCommandLine->setObjectName(QStringLiteral("sCommandLine"));
    sCommandLine->setGeometry(8, 22, w - 16, 22);
    Caption(TabUser, Tr("Dateierweiterung"), QRect(8, 48, 200, 15));
    sExtension = new QLineEdit(TabUser);
    sExtension->setObjectName(QStringLiteral("sExtension"));
    sExtension->setGeometry(8, 64, 90, 22);
    PageControl1->addTab(TabUser, Tr("Benutzerdefiniert"));

    // Must follow addTab: TDefaultEncoder recognises a page by the tab widget above it and would
    // not give a loose one the menu.
    Presets = new TDefaultEncoder(1, parent, sCommandLine, sExtension, TabUser);
    // The connection lasts as long as the tab widget and uses this object's address, so this
    // object has to live at least as long.
    QObject::connect(cLameQuality, &QComboBox::currentIndexChanged, PageControl1, [this] { QualityChanged(); });
    QObject::connect(btAboutLame, &QPushButton::clicked, PageControl1, [] { OpenLameHomePage(); });
}

void TEncoderPages::LoadQuality(int index)
{
    // Without the blocker the index change would run QualityChanged and overwrite a command line
    // the user has written.
    const QSignalBlocker block(cLameQuality);
    cLameQuality->setCurrentIndex(index >= 0 && index < cLameQuality->count() ? index : -1);
}

int TEncoderPages::Page() const
{
    // Every index except 1 counts as the LAME page, also -1.
    return PageControl1->currentIndex() == 1 ? 1 : 0;
}

void TEncoderPages::SetPage(int page)
{
    // Stored values out of range are pulled in: 5 becomes 1, -3 becomes 0.
    PageControl1->setCurrentIndex(qBound(0, page, 1));
}

void TEncoderPages::QualityChanged()
{
    const QString line = LameCommandLineForQuality(cLameQuality->currentIndex());
    if (line.isEmpty())
        return;
    sCommandLine->setText(line);
    sExtension->setText(QStringLiteral("mp3"));
}

void OpenLameHomePage()
{
    ShellOpen(QByteArrayLiteral("https://lame.sourceforge.io/"));
}
