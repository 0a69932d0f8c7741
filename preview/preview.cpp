#include "preview/preview.h"

#include "app/form1.h"
#include "app/module1.h"
#include "platform/units.h"
#include "platform/widgets/auto_size_label.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/image_control.h"
#include "platform/widgets/key_codes.h"
#include "platform/widgets/mouse_codes.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

namespace preview {

Preview::Preview(Form1& form, Module1& state) : m_form(form), m_state(state)
{
    setObjectName(QStringLiteral("Preview"));
    createControls();
    createSlideShow();
    m_form.installEventFilter(this);
}

void Preview::attachWindows(PreviewWindows& windows)
{
    m_windows = &windows;
}

void Preview::createControls()
{
    lblAngehalten = platform::CreateControl<QLabel>(&m_form, "lblAngehalten", 0, 0, 390, 255,
                                                    QStringLiteral("Stop"));
    // The preview's texts stay legible while the action window disables
    // the main window.
    QPalette previewColours = m_form.palette();
    previewColours.setColor(QPalette::Disabled, QPalette::WindowText,
                            previewColours.color(QPalette::Active, QPalette::WindowText));
    lblAngehalten->setPalette(previewColours);
    lblAngehalten->hide();

    const QFont captionFont = platform::DesignFont(QStringLiteral("Small Fonts"), 6);
    for (int i = 0; i < kTiles; ++i) {
        ImageObj[i] = new platform::ImageControl(&m_form);
        ImageObj[i]->setObjectName(QStringLiteral("ImageObj%1").arg(i));
        ImageObj[i]->hide();
        connect(ImageObj[i], &platform::ImageControl::mouseDown, this,
                [this, i](int button, int shift, double x, double y) {
                    ImageObj_MouseDown(i, button, shift, x, y);
                });
        lbl[i] = new platform::AutoSizeLabel(&m_form);
        lbl[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
        lbl[i]->setFont(captionFont);
        lbl[i]->setPalette(previewColours);
        lbl[i]->setAlignment(Qt::AlignCenter);
        lbl[i]->hide();
    }

    Picture1 = platform::CreateControl<QWidget>(&m_form, "Picture1", 120, 5400, 255, 255);
    Picture1->hide();
}

void Preview::pauseShow()
{
    KeyProc(platform::kCharStop);
}

void Preview::resumeShow()
{
    if (m_state.SavedTimeControl == 1)
        KeyProc(platform::kCharResume);
}

void Preview::leavePreview()
{
    KeyEsc(platform::kKeyEsc);
}

QWidget& Preview::mainWindow()
{
    return m_form;
}

// The main window's keys while it shows the preview, and its mouse in both
// views: the window is dragged by its background in either.
bool Preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_form)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        // In the settings view the focused control handles its keys itself.
        if (m_form.settingsViewShown())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (const int keyCode = platform::KeyCodeOf(*key))
            Form_KeyDown(keyCode, platform::ShiftState(key->modifiers()));
        if (const int charCode = platform::CharCodeOf(*key))
            Form_KeyPress(charCode);
        return true;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Labels and the frame pass their presses on; those are not the background's.
        m_pressedOnBackground = !m_form.childAt(mouse->position().toPoint());
        if (m_pressedOnBackground)
            Form_MouseDown(platform::ButtonCode(mouse->button()),
                           platform::ShiftState(mouse->modifiers()),
                           platform::PixelsToTwipsX(mouse->position().x()),
                           platform::PixelsToTwipsY(mouse->position().y()));
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_pressedOnBackground)
            return true;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Relative to where the window is now: while it is dragged, the window
        // system may have made the event before it applied the previous move.
        const QPointF position = m_form.mapFromGlobal(mouse->globalPosition());
        Form_MouseMove(platform::ButtonState(mouse->buttons()),
                       platform::ShiftState(mouse->modifiers()),
                       platform::PixelsToTwipsX(position.x()),
                       platform::PixelsToTwipsY(position.y()));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            m_pressedOnBackground = false;
        return true;
    default:
        return false;
    }
}

} // namespace preview
