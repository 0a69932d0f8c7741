#pragma once

#include <QWidget>

class MainWindowLink;

namespace platform {
class ImageControl;
class Picture;
} // namespace platform

// The zoom window: one tile's picture alone, laid over the main window,
// enlarged and shrunk about its centre and moved by keys or by dragging.
// The slide show's time control stays paused while it is open.
// The German names are explained in docs/glossary.md.
class Form2 : public QWidget
{
    Q_OBJECT
public:
    explicit Form2(MainWindowLink& mainWindow);

    // Lays the window over the main window, with its window state, and shows
    // the picture in it; the picture is centred at its own size once the
    // window is active.
    void Load(const platform::Picture& picture);
    // Closes the window; the time control runs again if it ran before it opened.
    void Unload();
    bool isLoaded() const { return m_loaded; }

    void BildMitte();
    void BildHLT();
    void BildVergroessern();
    void BildVerkleinern();
    void ZurueckZuForm1();

    // Handlers; key codes, buttons and shift states as in platform/, x and y
    // in twips relative to Image1.
    void Form_Activate();
    void Form_KeyDown(int keyCode, int shift);
    void Form_MouseDown(int button, int shift, double x, double y);
    void Image1_MouseDown(int button, int shift, double x, double y);
    void Image1_MouseMove(int buttons, int shift, double x, double y);
    void Image1_MouseUp(int button, int shift, double x, double y);

    platform::ImageControl* Image1;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void zoomBy(double factor);
    void moveBy(double dx, double dy);

    MainWindowLink& m_mainWindow;
    bool m_loaded = false;
    // Twips. The centre is recorded before a size change; the proportion
    // (height / width) when the picture is first shown, 0 until then.
    int CentreX = 0;
    int CentreY = 0;
    double AspectRatio = 0;
    // Where the right button went down on Image1, twips relative to it.
    int MouseDownX = 0;
    int MouseDownY = 0;
};
