#pragma once
// TStarBox: a row of five rating stars that shows a rating (0..100, 20 a
// star) and, while the mouse is over it, the stars under the mouse; a click
// reports the rating under the mouse. Blank shows nothing (no title).
#include <QWidget>
#include <functional>

class TStarBox : public QWidget {
    Q_OBJECT
public:
    explicit TStarBox(QWidget* parent = nullptr);
    double Rating() const { return m_rating; }
    void SetRating(double rating);
    bool Blank() const { return m_blank; }
    void SetBlank(bool blank);
    // Read-only: no hover look, no clicks.
    bool ReadOnly = false;
    // The hover value (0..5 in halves), -1 when the mouse is outside.
    double Hover() const { return m_hover; }
    // Half stars drawn now.
    int ShownHalfStars() const;
    std::function<void(int rating)> OnRate;

    // What a mouse at x does (the driver and the mouse events share it).
    void HoverAt(int x);
    void ClickAt(int x);

    QSize sizeHint() const override { return {161, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    double m_rating = -1;
    double m_hover = -1;
    bool m_blank = true;
};
