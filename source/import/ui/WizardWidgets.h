#pragma once
// Small builders the import and commit wizards lay out their pages with:
// named controls at fixed positions, labels, sheets with their sub-title and
// label colours.
#include "core/ui/WizardBaseForm.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRect>
#include <type_traits>

namespace wizardwidgets {

template <typename T> T* Make(QWidget* parent, const char* name, const QString& text, const QRect& r)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QAbstractButton, T> || std::is_same_v<T, QLabel> || std::is_same_v<T, QLineEdit>)
        w->setText(text);
    w->setGeometry(r);
    return w;
}

inline QLabel* Label(QWidget* parent, const QString& text, const QRect& r, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    return l;
}

inline QWidget* Sheet(TWizardBaseForm* w, const char* name, const QString& title, int tag = 0)
{
    QWidget* s = w->NewSheet(QLatin1String(name), tag);
    s->setWindowTitle(title);
    auto* sub = new QLabel(title, s);
    sub->setProperty("Tag", 1);
    sub->setGeometry(10, 4, 400, 14);
    return s;
}

inline void SetColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace wizardwidgets
