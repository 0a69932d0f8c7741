/*
 * Measures the caption of each button, check box, option button, label and frame in a window
 * against the width it is drawn in, and reports the ones that overflow. Buttons get their room
 * from their style's contents sub-element, labels from their contents rect and frames from their
 * whole width.
 */
#include "caption_fit.h"

#include "platform/widgets/frame_box.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The width a button's style gives its caption.
int buttonRoom(const QAbstractButton* button, QStyle::SubElement contents)
{
    // The option carries the button's state, font and text, so the style measures the button as it
    // is drawn.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    return button->style()->subElementRect(contents, &option, button).width();
}

} // namespace

QStringList CaptionsThatDoNotFit(const QWidget* window)
{
    QStringList cut;
    const auto check = [&cut](const QWidget* control, const QString& caption, int room) {
        // A frame's caption keeps as much room on its right as on its left.
        const auto* frame = qobject_cast<const platform::FrameBox*>(control);
        // For example, a caption rect from x=8 to x=57 needs 57+1+8 = 66 pixels.
        const int needed = frame ? frame->captionRect().right() + 1 + frame->captionRect().left()
                                 : control->fontMetrics().horizontalAdvance(caption);
        if (needed > room)
            cut << QStringLiteral("%1: \"%2\" needs %3 pixels, has %4")
                       .arg(control->objectName(), caption)
                       .arg(needed)
                       .arg(room);
    };
    // findChildren searches recursively, so nested controls are checked too; the first kind a
    // control matches decides its room, so each control is checked once.
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        if (auto* box = qobject_cast<const QCheckBox*>(control))
            check(box, box->text(), buttonRoom(box, QStyle::SE_CheckBoxContents));
        else if (auto* option = qobject_cast<const QRadioButton*>(control))
            check(option, option->text(), buttonRoom(option, QStyle::SE_RadioButtonContents));
        else if (auto* button = qobject_cast<const QPushButton*>(control))
            check(button, button->text(), buttonRoom(button, QStyle::SE_PushButtonContents));
        else if (auto* label = qobject_cast<const QLabel*>(control))
            check(label, label->text(), label->contentsRect().width());
        else if (auto* frame = qobject_cast<const platform::FrameBox*>(control))
            check(frame, frame->title(), frame->width());
    }
    return cut;
}
