#pragma once
// A colour chooser as a combo box: the usual colours by name, the colour
// shown when it is none of them, and "Benutzerdefiniert..." for any other.
// Its value is the colour as "#rrggbb" (the item data).
#include <QColor>
#include <QComboBox>

class TColourBox : public QComboBox {
    Q_OBJECT
public:
    explicit TColourBox(QWidget* parent = nullptr);
    QColor Colour() const;
    QString ColourText() const { return Colour().name(); }
    // Selects the colour, adding it when the list lacks it.
    void SetColour(const QColor& colour);

private:
    void addColour(const QColor& colour, const QString& name);
    void chooseCustom();
    int m_custom = -1;
    int m_last = 0;
};
