#pragma once

#include <QLineEdit>

namespace platform {

// A one-line box that admits only what its mask allows. The mask uses "#"
// for an optional digit; places left open show the prompt character and are
// left out of text().
class MaskedEdit : public QLineEdit
{
    Q_OBJECT
public:
    MaskedEdit(const QString& mask, QChar prompt, QWidget* parent = nullptr);
};

} // namespace platform
