/*
 * Fills a combo box with named colours and keeps a "custom" entry at its end. Each colour's item
 * data is its "#rrggbb" name, which is used both to find an entry and to read the value back. The
 * last real choice is remembered so that a cancelled colour dialog can return to it.
 */
#include "settingsui/ui/ColourBox.h"

#include "core/Translator.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QPainter>
#include <QPixmap>

namespace {

const TTranslator Tr("TSettingsForm");

QIcon Swatch(const QColor& c)
{
    QPixmap p(16, 12);
    p.fill(c);
    QPainter painter(&p);
    painter.setPen(Qt::gray);
    // The outline reaches one pixel beyond the given size, so 15 by 11 frames the 16 by 12 pixmap.
    painter.drawRect(0, 0, 15, 11);
    return QIcon(p);
}

} // namespace

TColourBox::TColourBox(QWidget* parent) : QComboBox(parent)
{
    static const struct {
        QRgb Rgb;
        const char* Name;
    } kColours[] = {{0x000000, QT_TRANSLATE_NOOP("TSettingsForm", "Schwarz")},  {0xFFFFFF, QT_TRANSLATE_NOOP("TSettingsForm", "Weiß")},
                    {0x0000C8, QT_TRANSLATE_NOOP("TSettingsForm", "Blau")},     {0xC80000, QT_TRANSLATE_NOOP("TSettingsForm", "Dunkelrot")},
                    {0xFF0000, QT_TRANSLATE_NOOP("TSettingsForm", "Rot")},      {0x609000, QT_TRANSLATE_NOOP("TSettingsForm", "Grün")},
                    {0xD2FFD2, QT_TRANSLATE_NOOP("TSettingsForm", "Hellgrün")}, {0x808080, QT_TRANSLATE_NOOP("TSettingsForm", "Grau")},
                    {0xC0C0C0, QT_TRANSLATE_NOOP("TSettingsForm", "Silber")},   {0x000080, QT_TRANSLATE_NOOP("TSettingsForm", "Marine")},
                    {0x800080, QT_TRANSLATE_NOOP("TSettingsForm", "Violett")},  {0x808000, QT_TRANSLATE_NOOP("TSettingsForm", "Oliv")}};
    for (const auto& c : kColours)
        addColour(QColor(c.Rgb), Tr(c.Name));
    addItem(Tr("Benutzerdefiniert..."));
    // Until here m_custom is -1 and addColour appends. With the twelve colours above it becomes
    // 12, and later colours go in front of it.
    m_custom = count() - 1;
    // activated comes only from the user's choice, so setCurrentIndex in SetColour cannot open the
    // colour dialog.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index == m_custom)
            chooseCustom();
        else
            m_last = index;
    });
}

void TColourBox::addColour(const QColor& colour, const QString& name)
{
    const int at = m_custom >= 0 ? m_custom : count();
    insertItem(at, Swatch(colour), name, colour.name());
    // The insertion pushed the custom entry down by one; its index must follow.
    if (m_custom >= 0)
        ++m_custom;
}

QColor TColourBox::Colour() const
{
    const QString data = currentData().toString();
    // The custom entry carries no data and reads as black, as does an empty selection.
    return data.isEmpty() ? QColor(Qt::black) : QColor(data);
}

void TColourBox::SetColour(const QColor& colour)
{
    // name() leaves out the alpha value, so colours that differ only in transparency share one
    // entry.
    int i = findData(colour.name());
    if (i < 0) {
        addColour(colour, colour.name());
        i = findData(colour.name());
    }
    setCurrentIndex(i);
    m_last = i;
}

void TColourBox::chooseCustom()
{
    const QColor chosen = QColorDialog::getColor(Colour(), this);
    // A cancelled dialog returns an invalid colour; the box then leaves the custom entry again.
    if (chosen.isValid())
        SetColour(chosen);
    else
        setCurrentIndex(m_last);
}
