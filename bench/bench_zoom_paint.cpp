// Paint times of the zoom window for a photo-sized picture: opening, each
// enlarging step up to four times the own size, dragging at that size, and
// the shrinking steps down to an eighth.
// Prints milliseconds; run on the offscreen platform.

#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/image_control.h"
#include "platform/pictures/picture.h"
#include "preview/slide_show_engine.h"
#include "program/program.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdio>

namespace {

// A picture with detail everywhere, so that scaling has real work to do.
QImage photoSized(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    // The gradient covers the whole rect, so none of the image's uninitialised pixels remain.
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    // Each line runs from (x, 0) to (width - x, height), so the lines cross the middle. For 12000
    // pixels that is 300 lines.
    for (int x = 0; x < size.width(); x += 40)
        painter.drawLine(x, 0, size.width() - x, size.height());
    return image;
}

double millisecondsToPaint(QWidget& window)
{
    QElapsedTimer clock;
    clock.start();
    // grab renders the whole widget into a pixmap, so the time includes a full paint even with no
    // screen.
    window.grab();
    return clock.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen is forced here, whatever the environment says.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    Program program;
    Form1& form1 = program.form1;
    preview::Preview& preview = program.preview;
    form1.Load();
    preview.Elemente(false);
    preview.Normalbild();
    // A 1920 x 1080 window makes (960, 540), used for the drag below, its centre.
    form1.setGeometry(0, 0, 1920, 1080);
    preview.slideShow().launch(1);

    const QSize pictureSize(12000, 9000);
    // The picture goes into tile 0 already marked Loaded, so no file is read or decoded.
    preview.setTilePicture(0, platform::Picture(photoSized(pictureSize)), TileContent::Loaded);
    preview.lbl[0]->setText(QStringLiteral("[1] photo.jpg"));

    Form2& zoom = program.form2;
    QElapsedTimer clock;
    clock.start();
    // Opening finishes through events, so the clock runs until Image1 shows, and the first paint
    // is then added.
    preview.VergroesserungsFormLaden(0);
    while (!zoom.Image1->isVisible())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("window 1920x1080, picture %dx%d pixels\n", pictureSize.width(),
                pictureSize.height());
    std::printf("open and first paint at own size: %.1f ms\n",
                clock.nsecsElapsed() / 1e6 + millisecondsToPaint(zoom));

    double slowestStep = 0, totalSteps = 0;
    int steps = 0;
    // The loop stops at the first step whose width reaches four times the picture's. How many
    // steps that takes depends on the zoom window's own step size.
    while (zoom.Image1->widthTwips() < zoom.Image1->picture().widthTwips() * 4) {
        // KeypadModifier makes this the keypad's plus key.
        QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+"));
        clock.restart();
        QApplication::sendEvent(&zoom, &plus);
        // Each step counts the key's handling plus one full paint.
        const double step = clock.nsecsElapsed() / 1e6 + millisecondsToPaint(zoom);
        slowestStep = std::max(slowestStep, step);
        totalSteps += step;
        ++steps;
    }
    // The printed factor can pass 4.00 when the last step overshoots the bound.
    std::printf("%d enlarging steps to %.2f times: mean %.1f ms, slowest %.1f ms\n", steps,
                zoom.Image1->widthTwips() / zoom.Image1->picture().widthTwips(), totalSteps / steps,
                slowestStep);

    // The window's centre, mapped into Image1's coordinates.
    const QPoint grip(zoom.Image1->mapFromParent(QPoint(960, 540)));
    QMouseEvent press(QEvent::MouseButtonPress, grip, zoom.Image1->mapToGlobal(grip),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(zoom.Image1, &press);
    double slowestMove = 0, totalMoves = 0;
    const int moves = 100;
    for (int i = 0; i < moves; ++i) {
        // Moves alternate between grip + (-7, 5) and grip + (9, 5): i = 0 gives the first, i = 1
        // the second. Each move therefore jumps 16 pixels in x.
        const QPoint to = grip + QPoint(i % 2 ? 9 : -7, 5);
        // The right button stays held in every move, as in a drag.
        QMouseEvent move(QEvent::MouseMove, to, zoom.Image1->mapToGlobal(to), Qt::NoButton,
                         Qt::RightButton, Qt::NoModifier);
        clock.restart();
        QApplication::sendEvent(zoom.Image1, &move);
        const double paint = clock.nsecsElapsed() / 1e6 + millisecondsToPaint(zoom);
        slowestMove = std::max(slowestMove, paint);
        totalMoves += paint;
    }
    std::printf("%d drag moves at that size: mean %.1f ms, slowest %.1f ms\n", moves,
                totalMoves / moves, slowestMove);

    QMouseEvent release(QEvent::MouseButtonRelease, grip, zoom.Image1->mapToGlobal(grip),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // The release ends the held button before the shrinking steps start.
    QApplication::sendEvent(zoom.Image1, &release);
    double slowestShrink = 0, totalShrinks = 0;
    int shrinks = 0;
    // The loop stops once the width is at most an eighth of the picture's.
    while (zoom.Image1->widthTwips() > zoom.Image1->picture().widthTwips() / 8) {
        QKeyEvent minus(QEvent::KeyPress, Qt::Key_Minus, Qt::KeypadModifier, QStringLiteral("-"));
        clock.restart();
        QApplication::sendEvent(&zoom, &minus);
        const double step = clock.nsecsElapsed() / 1e6 + millisecondsToPaint(zoom);
        slowestShrink = std::max(slowestShrink, step);
        totalShrinks += step;
        ++shrinks;
    }
    std::printf("%d shrinking steps to %.2f times: mean %.1f ms, slowest %.1f ms\n", shrinks,
                zoom.Image1->widthTwips() / zoom.Image1->picture().widthTwips(),
                totalShrinks / shrinks, slowestShrink);
    return 0;
}
