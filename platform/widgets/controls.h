#pragma once

#include "platform/units.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>
#include <utility>

// Small helpers for building a window's controls from their design values.
namespace platform {

// Creates a child control with its name and its place in twips; extra
// arguments go to the control's constructor before the parent.
template <typename Control, typename... Args>
Control* CreateControl(QWidget* parent, const char* name, double left, double top, double width,
                       double height, Args&&... args)
{
    auto* control = new Control(std::forward<Args>(args)..., parent);
    control->setObjectName(QLatin1String(name));
    SetGeometryTwips(control, left, top, width, height);
    return control;
}

// Paints a widget's background (or another palette role) in one colour.
inline void SetBackground(QWidget* widget, const QColor& colour,
                          QPalette::ColorRole role = QPalette::Window)
{
    if (role == QPalette::Window)
        widget->setAutoFillBackground(true);
    QPalette colours = widget->palette();
    colours.setColor(role, colour);
    widget->setPalette(colours);
}

// A font by family and size in points (fractions allowed). The windows were
// laid out for Windows' faces; where a face is not installed, Liberation Sans
// takes its place, whose letters are as wide as Arial's, which is what the
// controls' widths leave room for.
inline QFont DesignFont(const QString& family, double pointSize, bool bold = false)
{
    QFont font(family);
    font.setFamilies({family, QStringLiteral("Liberation Sans")});
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

} // namespace platform
