#pragma once

#include <QString>

class QLabel;
class QMessageBox;
class QWidget;

// What the user reads, as against the text a widget was given: a label or
// a message box that takes its text for markup shows what is left of it
// once the markup is read, a window title shows "[*]" as Qt's modified mark.
namespace showntext {

QString Of(const QLabel* label);
QString Of(const QMessageBox* box);
// The title the window system shows for a window.
QString TitleOf(const QWidget* window);

// Adds the column "name" and rows of file names that change when they are
// read as markup or as a window title. Each ends in ".bmp".
void AddHostileNameRows();

} // namespace showntext
