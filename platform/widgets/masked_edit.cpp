#include "platform/widgets/masked_edit.h"

namespace platform {

MaskedEdit::MaskedEdit(const QString& mask, QChar prompt, QWidget* parent) : QLineEdit(parent)
{
    QString qtMask = mask;
    qtMask.replace(QLatin1Char('#'), QLatin1Char('0')); // Qt: "0" is a digit, not required
    setInputMask(qtMask + QLatin1Char(';') + prompt);
}

} // namespace platform
