#pragma once

#include <QWidget>

class Program;

// The zoom window: one tile's picture alone, laid over the main window.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(Program& program);

private:
    Program& m_program;
};
