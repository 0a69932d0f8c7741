#pragma once

#include <QString>

// Modal message boxes. A box without a title of its own bears the
// application's title. Texts are plain text: a file name in them is shown as
// it is, never read as markup.
namespace platform {

QString ApplicationTitle();

// An OK box.
void ShowMessage(const QString& text, const QString& title = ApplicationTitle());

// A Yes/No question with No preselected; true when the answer is Yes.
bool AskYesNo(const QString& text, const QString& title = ApplicationTitle());

} // namespace platform
