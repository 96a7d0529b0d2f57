#pragma once
// The wizards' own pictures, drawn in code so that they stay sharp at every
// density: the side picture above the route map, and a header picture for
// wizards that bring none of their own. Also the route map itself.
#include <QListWidget>
#include <QPixmap>

class QLabel;

// A record on a blue ground with the program's name; width × height pixels.
QPixmap PaintWizardSidePicture(int width, int height);
// A disc with a sparkle, size × size pixels, transparent around it.
QPixmap PaintWizardHeaderPicture(int size);

// The wizard's route map: the picture at the top, aligned left, and below it,
// from the item offset on, one line per page; the active page in bold.
class TWizardRouteMap : public QListWidget {
    Q_OBJECT
public:
    explicit TWizardRouteMap(QWidget* parent = nullptr);
    void SetPicture(const QPixmap& picture);
    QPixmap Picture() const { return m_picture; }
    // Vertical position of the first page line.
    void SetItemOffset(int offset);
    int ItemOffset() const { return m_offset; }
    void SetItemHeight(int height);
    int ItemHeight() const { return m_itemHeight; }
    QLabel* PictureLabel() const { return m_label; }
    // The width that shows the longest page line whole, in bold as the
    // active page's line is, with the map's margins.
    int NeededWidth() const;
protected:
    void resizeEvent(QResizeEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
private:
    void placePicture();
    // A line longer than the map is wide wraps and gets the height of its lines.
    void fitLines();
    QFont lineFont() const;
    // The room around a line's text: the style's item padding and the margins.
    int linePadding() const;
    QPixmap m_picture;
    QLabel* m_label = nullptr;
    int m_offset = 0, m_itemHeight = 25;
};
