// Drawings show their own content only: whatever an SVG names outside
// itself (other files, itself, a pipe, style sheets, entities) never reaches
// the picture, and drawings built to blow up are refused.

#include "picture_bytes.h"
#include "platform/pictures/picture_loader.h"
#include "formats/svg/svg_screen.h"
#include "test_files.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using platform::LoadPicture;
using platform::LoadResult;

namespace {

// A 40 x 30 drawing filled blue, with more content on top. Anything from
// outside the drawing is red.
QByteArray Drawing(const QString& content, const QString& prologue = {})
{
    // The prologue goes before the root element, where document types and processing instructions
    // belong. The blue rectangle covers the whole drawing, so any render that succeeds has blue in
    // it.
    return (prologue +
            "<svg xmlns=\"http://www.w3.org/2000/svg\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"30\">"
            "<rect width=\"40\" height=\"30\" fill=\"blue\"/>" +
            content + "</svg>\n")
        .toUtf8();
}

// An image over the whole drawing.
QString Image(const QString& link, const char* attribute = "xlink:href")
{
    // The default xlink:href relies on the prefix declared on the root by Drawing; passing "href"
    // tests the unprefixed form.
    return QStringLiteral("<image x=\"0\" y=\"0\" width=\"40\" height=\"30\" %1=\"%2\"/>")
        .arg(QLatin1String(attribute), link);
}

QString DataUrl(const char* mediaType, const QByteArray& content)
{
    // Puts the content inside the link itself, so the drawing names nothing outside.
    return QStringLiteral("data:%1;base64,%2")
        .arg(QLatin1String(mediaType), QLatin1String(content.toBase64()));
}

QByteArray RedPng()
{
    // The same size as the drawing, so an image of it that got through would cover the drawing in
    // red.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Counts the pixels the predicate accepts, reading each through pixel().
int CountPixels(const QImage& image, bool (*matches)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += matches(image.pixel(x, y));
    return count;
}

bool IsRed(QRgb pixel)
{
    // The margins allow for blending at edges; the alpha test keeps transparent pixels from
    // counting.
    return qRed(pixel) > 200 && qBlue(pixel) < 80 && qAlpha(pixel) > 200;
}

bool IsBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 80 && qAlpha(pixel) > 200;
}

// Groups nested this deep, each drawing the one inside.
QString NestedGroups(int depth)
{
    // All opening tags come first, then all closing ones, so the nesting is as deep as the count.
    return QString("<g>").repeated(depth) + QString("</g>").repeated(depth);
}

// Ten groups, each using the one before ten times: ten billion rectangles.
QString UseBomb()
{
    // u0 is one rectangle. Each later level holds ten uses of the level below, so u1 draws ten
    // rectangles, u2 a hundred, and each further level multiplies by ten.
    QString content = "<defs><g id=\"u0\"><rect width=\"1\" height=\"1\"/></g>";
    for (int level = 1; level < 10; ++level) {
        content += QStringLiteral("<g id=\"u%1\">").arg(level);
        for (int copy = 0; copy < 10; ++copy)
            content += QStringLiteral("<use xlink:href=\"#u%1\"/>").arg(level - 1);
        content += "</g>";
    }
    // Only this last use outside defs draws anything; defs alone render nothing.
    return content + "</defs><use xlink:href=\"#u9\"/>";
}

// Each element uses the one before: a chain of links as deep as it is long.
QString UseChain(int length)
{
    // c0 is a rectangle and each cN uses cN-1, so drawing the last one follows length - 1 links in
    // a row.
    QString content = "<defs><rect id=\"c0\" width=\"1\" height=\"1\"/>";
    for (int link = 1; link < length; ++link)
        content += QStringLiteral("<use id=\"c%1\" xlink:href=\"#c%2\"/>").arg(link).arg(link - 1);
    return content + QStringLiteral("</defs><use xlink:href=\"#c%1\"/>").arg(length - 1);
}

QString BillionLaughs()
{
    // lol is plain text. Each lolN holds ten references to the level below, so lol9 expands to ten
    // to the ninth copies of "lol".
    QString prologue = "<!DOCTYPE svg [<!ENTITY lol \"lol\">";
    for (int level = 1; level < 10; ++level)
        prologue += QStringLiteral("<!ENTITY lol%1 \"%2\">")
                        .arg(level)
                        .arg(QStringLiteral("&lol%1;").arg(level - 1).repeated(10));
    // The base entity is called lol, not lol0, so level 1's references are renamed to it; the
    // final ]> closes the internal subset.
    return prologue.replace("&lol0;", "&lol;") + "]>";
}

} // namespace

// initTestCase runs before the other slots and prepares the files and the current folder every
// data row depends on.
class TestSvgScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void showsNothingFromOutside_data();
    void showsNothingFromOutside();
    void refusesDrawingsBuiltToBlowUp_data();
    void refusesDrawingsBuiltToBlowUp();
    void showsWhatIsItsOwn_data();
    void showsWhatIsItsOwn();
    void rewrittenDrawingKeepsNoDocumentType();

private:
    QString write(const QString& name, const QByteArray& bytes);

    // Holds every file the tests write, and is removed with the test object.
    QTemporaryDir m_dir;
};

// Returns the path testfiles::WriteFile gives back, ready for LoadPicture.
QString TestSvgScreen::write(const QString& name, const QByteArray& bytes)
{
    return testfiles::WriteFile(m_dir.filePath(name), bytes);
}

// The outside content every hostile drawing reaches for, all of it red. The
// folder of the pictures is the current one, as in the slide show, so that
// bare names reach the files beside the drawing.
void TestSvgScreen::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(QDir::setCurrent(m_dir.path()));
    write("red.png", RedPng());
    write("red.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                     "<rect id=\"r\" width=\"40\" height=\"30\" fill=\"red\"/></svg>");
    write("red.css", "rect { fill: red }");
    // Both are FIFOs. pipe.png is what links point at. The second is named exactly like the
    // undecodable data URL, so a renderer that takes that link for a file name opens a pipe too.
    // mkfifo returns 0 on success.
    for (const char* pipe : {"pipe.png", "data:;base64,AAAA"})
        QCOMPARE(::mkfifo(QFile::encodeName(m_dir.filePath(pipe)).constData(), 0600), 0);
    // The drawing for the relative path case is written into this folder, and its link passes
    // through it.
    QDir(m_dir.path()).mkdir("inner");
}

void TestSvgScreen::showsNothingFromOutside_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // The absolute path to the red PNG, used both bare and as a file URL.
    const QString absolute = m_dir.filePath("red.png");
    // A drawing that uses itself as its own image; following the link would recurse.
    QTest::newRow("image of itself") << "self.svg" << Drawing(Image("self.svg"));
    // Opening a pipe waits for a writer: the test hangs if the renderer tries.
    QTest::newRow("image from a pipe") << "pipe.svg" << Drawing(Image("pipe.png"));
    QTest::newRow("image of another file") << "other.svg" << Drawing(Image("red.png"));
    QTest::newRow("image by absolute path") << "absolute.svg" << Drawing(Image(absolute));
    QTest::newRow("image by file URL") << "url.svg" << Drawing(Image("file://" + absolute));
    // The drawing lies in inner/, while the link, read from the current folder, goes into inner
    // and back out to red.png.
    QTest::newRow("image by relative path")
        << "inner/relative.svg" << Drawing(Image("./inner/../red.png"));
    QTest::newRow("image by plain href") << "plain.svg" << Drawing(Image("red.png", "href"));
    // The xlink namespace bound to a different prefix, l, declared on the element itself.
    QTest::newRow("image by another prefix")
        << "prefix.svg"
        << Drawing("<image xmlns:l=\"http://www.w3.org/1999/xlink\" width=\"40\" height=\"30\" "
                   "l:href=\"red.png\"/>");
    // The link comes only from a default attribute value in the internal subset; the element in
    // the body has none of its own.
    QTest::newRow("image with a DTD default link")
        << "default.svg"
        << Drawing("<image width=\"40\" height=\"30\"/>",
                   "<!DOCTYPE svg [<!ATTLIST image xlink:href CDATA \"red.png\">]>");
    // use pointing at an element inside another file, red.svg.
    QTest::newRow("use of another document")
        << "use.svg" << Drawing("<use xlink:href=\"red.svg#r\"/>");
    QTest::newRow("style sheet import")
        << "import.svg"
        << Drawing("<style>@import url(red.css);</style><rect width=\"20\" height=\"30\"/>");
    // The paint server for the fill is named in a style sheet and lies in another file.
    QTest::newRow("style sheet url")
        << "css.svg"
        << Drawing(
               "<style>rect { fill: url(red.svg#r) }</style><rect width=\"20\" height=\"30\"/>");
    QTest::newRow("style attribute url")
        << "style.svg"
        << Drawing("<rect width=\"20\" height=\"30\" style=\"fill: url('red.svg#r')\"/>");
    // \72 is the CSS escape for r, so once unescaped the property reads url(red.svg#r).
    QTest::newRow("escaped url") << "escape.svg"
                                 << Drawing("<style>rect { fill: u\\72l(red.svg#r) }</style>");
    // The drawing adds nothing of its own; the outside style sheet would turn the blue rectangle
    // red.
    QTest::newRow("processing instruction style sheet")
        << "pi.svg" << Drawing({}, "<?xml-stylesheet type=\"text/css\" href=\"red.css\"?>");
    // An external entity whose replacement text would be the content of red.svg.
    QTest::newRow("external entity")
        << "entity.svg"
        << Drawing("&outside;", "<!DOCTYPE svg [<!ENTITY outside SYSTEM \"red.svg\">]>");
    // Newer renderers take such a link for a file name once its image fails.
    QTest::newRow("embedded image that does not decode")
        << "undecodable.svg" << Drawing(Image("data:;base64,AAAA"));
    // An embedded drawing is screened like the file itself.
    QTest::newRow("embedded drawing naming a file")
        << "embedded.svg" << Drawing(Image(DataUrl("image/svg+xml", Drawing(Image("red.png")))));
    // A gzip drawing; screening must look inside the compression.
    QTest::newRow("compressed drawing naming a file")
        << "compressed.svgz" << picturebytes::Gzip(Drawing(Image("red.png")));
    // The same gzip bytes under a .png name: a render with blue and no red means they were read as
    // a drawing and screened.
    QTest::newRow("compressed drawing named .png")
        << "compressed.png" << picturebytes::Gzip(Drawing(Image("red.png")));
}

void TestSvgScreen::showsNothingFromOutside()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    // Loads through LoadPicture, the same entry point real files use.
    const LoadResult result = LoadPicture(write(name, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.picture.image().size(), QSize(40, 30));
    // No red at all, yet some blue: the drawing's own content was drawn and nothing from outside
    // was.
    QCOMPARE(CountPixels(result.picture.image(), IsRed), 0);
    QVERIFY(CountPixels(result.picture.image(), IsBlue) > 0);
}

void TestSvgScreen::refusesDrawingsBuiltToBlowUp_data()
{
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("billion laughs") << Drawing("<text>&lol9;</text>", BillionLaughs());
    // Each expansion stays within the parser's own limit; together they do not.
    const QString entity = "<!DOCTYPE svg [<!ENTITY e \"" + QString(4000, 'x') + "\">]>";
    QTest::newRow("many large entities")
        << Drawing("<text>" + QString("&e;").repeated(10000) + "</text>", entity);
    QTest::newRow("use bomb") << Drawing(UseBomb());
    QTest::newRow("long use chain") << Drawing(UseChain(1000));
    // a and b use each other, so following the uses never ends.
    QTest::newRow("use cycle") << Drawing("<g id=\"a\"><use xlink:href=\"#b\"/></g>"
                                          "<g id=\"b\"><use xlink:href=\"#a\"/></g>");
    // A group that uses itself.
    QTest::newRow("use of its own group") << Drawing("<g id=\"a\"><use xlink:href=\"#a\"/></g>");
    // Each gradient inherits from the other through xlink:href, and the rectangle's fill starts
    // the loop.
    QTest::newRow("gradient cycle")
        << Drawing("<linearGradient id=\"a\" xlink:href=\"#b\"/>"
                   "<linearGradient id=\"b\" xlink:href=\"#a\"/>"
                   "<rect width=\"40\" height=\"30\" fill=\"url(#a)\"/>");
    // 100000 levels of nesting.
    QTest::newRow("deep nesting") << Drawing(NestedGroups(100000));
    // Exactly MaxElements groups, with the root and the blue rectangle on top of them.
    QTest::newRow("wide") << Drawing(QString("<g/>").repeated(platform::svg::MaxElements));
    // 40 MiB of spaces shrinks to a small file and grows back only when it is expanded.
    QTest::newRow("compression bomb") << picturebytes::Gzip(
        Drawing("<text>" + QString(qsizetype{40} * 1024 * 1024, ' ') + "</text>"));
    // The root element and the group are never closed.
    QTest::newRow("not well-formed") << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"><g>");
}

void TestSvgScreen::refusesDrawingsBuiltToBlowUp()
{
    QFETCH(QByteArray, bytes);
    const LoadResult result = LoadPicture(write("bomb.svg", bytes));
    // Refusing means failing with a message, not with an empty error.
    QVERIFY(!result.ok());
    QVERIFY(!result.error.isEmpty());
}

void TestSvgScreen::showsWhatIsItsOwn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");

    // A red drawing to embed; unlike red.svg it is never written to disk.
    const QByteArray redDrawing =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
        "height=\"30\"><rect width=\"40\" height=\"30\" fill=\"red\"/></svg>";
    QTest::newRow("embedded PNG") << "png.svg" << Drawing(Image(DataUrl("image/png", RedPng())));
    QTest::newRow("embedded drawing")
        << "drawing.svg" << Drawing(Image(DataUrl("image/svg+xml", redDrawing)));
    // Percent-encoded after the comma instead of base64.
    QTest::newRow("embedded drawing, percent-encoded")
        << "percent.svg"
        << Drawing(
               Image("data:image/svg+xml," + QString::fromLatin1(redDrawing.toPercentEncoding())));
    // The red rectangle exists only inside defs, so red shows only if the local use is followed.
    QTest::newRow("local use") << "use.svg"
                               << Drawing("<defs><rect id=\"r\" width=\"40\" height=\"30\" "
                                          "fill=\"red\"/></defs><use xlink:href=\"#r\"/>");
    // g has no stops of its own and takes them from #stops through its link; the class rule
    // applies g, so red shows only if both the local link and the style sheet url are followed.
    QTest::newRow("gradient linking a gradient")
        << "gradient.svg"
        << Drawing("<linearGradient id=\"stops\"><stop offset=\"0\" stop-color=\"red\"/>"
                   "<stop offset=\"1\" stop-color=\"red\"/></linearGradient>"
                   "<linearGradient id=\"g\" xlink:href=\"#stops\"/>"
                   "<style>.r { fill: url(#g) }</style>"
                   "<rect class=\"r\" width=\"20\" height=\"30\"/>");
    // The fill comes from an internal entity, which has to be expanded to give red.
    QTest::newRow("internal entity")
        << "entity.svg"
        << Drawing("<rect width=\"40\" height=\"30\" fill=\"&c;\"/>",
                   "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY c \"red\">]>");
    // Names an outside DTD by public identifier and URL; the drawing still has to load.
    QTest::newRow("public document type")
        << "public.svg"
        << Drawing("<rect width=\"20\" height=\"30\" fill=\"red\"/>",
                   "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                   "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">");
    QTest::newRow("compressed") << "compressed.svgz"
                                << picturebytes::Gzip(
                                       Drawing("<rect width=\"20\" height=\"30\" fill=\"red\"/>"));
    // Uses xlink:href without declaring the xlink prefix, and must still load with the use
    // followed.
    QTest::newRow("undeclared prefix")
        << "prefix.svg"
        << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"30\">"
                      "<defs><rect id=\"r\" width=\"40\" height=\"30\" fill=\"red\"/></defs>"
                      "<use xlink:href=\"#r\"/></svg>");
}

// Red here is the drawing's own.
void TestSvgScreen::showsWhatIsItsOwn()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    const LoadResult result = LoadPicture(write(name, bytes));
    QVERIFY2(result.ok(), qPrintable(result.error));
    QCOMPARE(result.picture.image().size(), QSize(40, 30));
    // Some red is required; the blue underneath may show too.
    QVERIFY(CountPixels(result.picture.image(), IsRed) > 0);
}

void TestSvgScreen::rewrittenDrawingKeepsNoDocumentType()
{
    // Calls ScreenSvg directly so the rewritten text can be inspected.
    const platform::svg::Screened screened = platform::svg::ScreenSvg(
        Drawing("<!-- note --><rect width=\"1\" height=\"1\" fill=\"&c;\"/>",
                "<!DOCTYPE svg [<!ENTITY c \"red\">]><?pi data?>"));
    QVERIFY2(screened.ok(), qPrintable(screened.error));
    // The document type, its entity declaration, the processing instruction and the comment must
    // all be gone, while &c; survives expanded as fill="red".
    QVERIFY(!screened.document.contains("DOCTYPE"));
    QVERIFY(!screened.document.contains("ENTITY"));
    QVERIFY(!screened.document.contains("<?pi"));
    QVERIFY(!screened.document.contains("note"));
    QVERIFY(screened.document.contains("fill=\"red\""));
}

// Builds a main that runs the slots; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestSvgScreen)
#include "test_svg_screen.moc"
