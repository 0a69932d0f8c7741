#pragma once

#include <QWidget>

class Program;

// The action window: delete, copy or put into the clipboard one tile's picture.
class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(Program& program);

private:
    Program& m_program;
};
