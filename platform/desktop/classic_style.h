#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style with the classic desktop's spacing: a check box's
// or option button's caption starts 4 pixels from its box, not 6, so that
// the narrow option buttons the windows were laid out with show theirs whole.
class ClassicStyle : public QProxyStyle
{
    Q_OBJECT
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

// Makes the classic style the application's, once.
void UseClassicStyle();

} // namespace platform
