/*
 * Works out the text a user actually reads in labels, message boxes and window titles, and
 * supplies file names that read differently from what they are. Label and message box text goes
 * through one helper. When the widget's format is rich text, or is automatic and the text looks
 * like markup, the helper renders the text as HTML and keeps only the plain text. Otherwise it
 * returns the text unchanged.
 */
#include "shown_text.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QWidget>
#include <QWindow>

namespace showntext {

namespace {

QString shown(const QString& text, Qt::TextFormat format)
{
    // With AutoText, Qt::mightBeRichText decides, so "<b>x<b>.bmp" counts as markup and comes back
    // as "x.bmp".
    const bool markup =
        format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text));
    return markup ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

} // namespace

QString Of(const QLabel* label)
{
    return shown(label->text(), label->textFormat());
}

QString Of(const QMessageBox* box)
{
    return shown(box->text(), box->textFormat());
}

QString TitleOf(const QWidget* window)
{
    // A widget that has no native window yet has no window handle; its title then reads as empty
    // instead of being read through null.
    return window->windowHandle() ? window->windowHandle()->title() : QString();
}

void AddHostileNameRows()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bold tags") << QStringLiteral("<b>x<b>.bmp");
    // Shown as markup, the label would load that other file and show it.
    QTest::newRow("an image tag") << QStringLiteral("<img src=other.bmp>.bmp");
    QTest::newRow("an entity") << QStringLiteral("&amp;.bmp");
    QTest::newRow("a title placeholder") << QStringLiteral("[*].bmp");
    QTest::newRow("two placeholders") << QStringLiteral("a[*][*]b.bmp");
    QTest::newRow("a comment") << QStringLiteral("<!-- x -->y.bmp");
    QTest::newRow("spaces markup would fold") << QStringLiteral("<i>a   b.bmp");
}

} // namespace showntext
