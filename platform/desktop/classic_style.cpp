/*
 * Narrows the gap between a check box or option button and its caption, and installs that style on
 * the application.
 */
#include "platform/desktop/classic_style.h"

#include <QApplication>

namespace platform {

int ClassicStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const
{
    if (metric == PM_CheckBoxLabelSpacing || metric == PM_RadioButtonLabelSpacing)
        return 4;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

void UseClassicStyle()
{
    // Checked first so that repeated calls leave the installed style in place.
    if (!qobject_cast<ClassicStyle*>(QApplication::style()))
        QApplication::setStyle(new ClassicStyle);
}

} // namespace platform
