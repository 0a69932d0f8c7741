#include "photo_like.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace bench {
namespace {

constexpr int kNoiseSpread = 6;

// xorshift32: fast, and the same sequence on every machine. Each draw is a
// statement of its own, as the order of a call's arguments is the compiler's.
class Random
{
public:
    explicit Random(quint32 seed) : m_state(seed * 2654435761u + 1u) {}

    quint32 next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    double uniform() { return next() / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * uniform(); }
    int below(int bound) { return int(next() % quint32(bound)); }
    // A point within reach of the origin on both axes.
    QPointF offset(double reach)
    {
        const double x = between(-reach, reach);
        return QPointF(x, between(-reach, reach));
    }
    QPointF pointIn(QSize size)
    {
        const double x = between(0, size.width());
        return QPointF(x, between(0, size.height()));
    }
    // Mostly muted colours, as nature has them.
    QColor colour(int alpha = 255)
    {
        const int hue = below(360);
        const int saturation = below(256);
        return QColor::fromHsv(hue, saturation * below(256) / 256, 30 + below(210), alpha);
    }

private:
    quint32 m_state;
};

QBrush RandomBrush(Random& random, QPointF centre, double radius)
{
    const QColor first = random.colour(random.below(96) + 160);
    switch (random.below(10)) {
    case 0: {
        static constexpr Qt::BrushStyle kTextures[] = {
            Qt::Dense2Pattern, Qt::Dense4Pattern, Qt::Dense6Pattern,   Qt::HorPattern,
            Qt::CrossPattern,  Qt::BDiagPattern,  Qt::DiagCrossPattern};
        return QBrush(first, kTextures[random.below(std::size(kTextures))]);
    }
    case 1:
    case 2: {
        QRadialGradient gradient(centre, radius);
        gradient.setColorAt(0, first);
        gradient.setColorAt(1, random.colour(random.below(256)));
        return gradient;
    }
    case 3:
    case 4:
    case 5: {
        const double angle = random.between(0, 2 * M_PI);
        const QPointF reach(radius * std::cos(angle), radius * std::sin(angle));
        QLinearGradient gradient(centre - reach, centre + reach);
        gradient.setColorAt(0, first);
        gradient.setColorAt(1, random.colour(first.alpha()));
        return gradient;
    }
    default:
        return first;
    }
}

void DrawShape(QPainter& painter, Random& random, QSize size)
{
    const double longer = std::max(size.width(), size.height());
    // Log-uniform sizes: many small details, a few large regions.
    const double radius = longer * std::exp(random.between(std::log(0.003), std::log(0.3)));
    const QPointF centre = random.pointIn(size);
    painter.setBrush(RandomBrush(random, centre, radius));
    if (random.below(5) < 2) {
        const QColor outline = random.colour();
        painter.setPen(QPen(outline, radius * random.between(0.005, 0.05)));
    } else {
        painter.setPen(Qt::NoPen);
    }
    switch (random.below(4)) {
    case 0:
        painter.drawEllipse(centre, radius, radius * random.between(0.2, 1));
        break;
    case 1: {
        painter.save();
        painter.translate(centre);
        painter.rotate(random.between(0, 180));
        painter.drawRect(QRectF(-radius, -radius / 2, 2 * radius, radius * random.between(0.1, 1)));
        painter.restore();
        break;
    }
    case 2: {
        QPolygonF polygon;
        for (int corners = 3 + random.below(6); corners > 0; --corners)
            polygon << centre + random.offset(radius);
        painter.drawPolygon(polygon);
        break;
    }
    default: {
        QPainterPath path(centre);
        const QPointF first = centre + random.offset(2 * radius);
        const QPointF second = centre + random.offset(2 * radius);
        path.cubicTo(first, second, centre + random.offset(2 * radius));
        const QColor colour = random.colour();
        painter.strokePath(
            path, QPen(colour, radius * random.between(0.02, 0.2), Qt::SolidLine, Qt::RoundCap));
        break;
    }
    }
}

// Short strokes of a few pixels, in clusters, as grass, leaves or gravel are.
void DrawStrokes(QPainter& painter, Random& random, QSize size, int count)
{
    QPointF cluster;
    QColor colour;
    for (int i = 0; i < count; ++i) {
        if (i % 200 == 0) {
            cluster = random.pointIn(size);
            colour = random.colour();
        }
        const QPointF from = cluster + random.offset(150);
        const QPointF to = from + random.offset(12);
        const QColor shade = colour.lighter(60 + random.below(80));
        painter.setPen(QPen(shade, random.between(0.8, 3)));
        painter.drawLine(from, to);
    }
}

// Each channel's mean, rounded down.
QRgb Mean(QRgb a, QRgb b)
{
    return (((a ^ b) & 0xfefefefeu) >> 1) + (a & b);
}

// Enlarged to size, at most twice the small one's: every pixel between
// others is their mean.
QImage Enlarged(const QImage& small, QSize size)
{
    QImage large(size, QImage::Format_RGB32);
    const int lastX = small.width() - 1;
    for (int y = 0; y < large.height(); ++y) {
        const int above = y / 2;
        const int below = std::min(above + (y & 1), small.height() - 1);
        const auto* top = reinterpret_cast<const QRgb*>(small.constScanLine(above));
        const auto* bottom = reinterpret_cast<const QRgb*>(small.constScanLine(below));
        auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x) {
            const int left = x / 2;
            const int right = std::min(left + (x & 1), lastX);
            line[x] = Mean(Mean(top[left], top[right]), Mean(bottom[left], bottom[right]));
        }
    }
    return large;
}

// Luminance noise of a triangular spread and a little colour noise, as an
// image sensor adds.
void AddSensorNoise(QImage& image, Random& random, int spread)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const quint32 bits = random.next();
            const int luminance = ((int(bits & 255) + int((bits >> 8) & 255) - 255) * spread) >> 8;
            const int colour = ((int((bits >> 16) & 255) - 128) * spread) >> 9;
            const QRgb pixel = line[x];
            line[x] = qRgb(std::clamp(qRed(pixel) + luminance + colour, 0, 255),
                           std::clamp(qGreen(pixel) + luminance, 0, 255),
                           std::clamp(qBlue(pixel) + luminance - colour, 0, 255));
        }
    }
}

} // namespace

QImage PhotoLikePicture(QSize size, quint32 seed)
{
    Random random(seed);
    // Shapes and strokes per pixel stay the same at every size.
    const double area = double(size.width()) * size.height() / (6000.0 * 4000.0);
    // The shapes are drawn at half the size and enlarged, which softens their
    // edges as a lens does and takes a quarter of the time.
    const QSize half = (size + QSize(1, 1)) / 2;
    QImage scene(half, QImage::Format_RGB32);
    QPainter painter(&scene);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, half.height());
    sky.setColorAt(0, random.colour());
    sky.setColorAt(0.5, random.colour());
    sky.setColorAt(1, random.colour());
    painter.fillRect(scene.rect(), sky);
    for (int shapes = std::max(60, int(500 * area)); shapes > 0; --shapes)
        DrawShape(painter, random, half);
    painter.end();

    QImage image = Enlarged(scene, size);
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawStrokes(painter, random, size, std::max(4000, int(60000 * area)));
    painter.end();
    AddSensorNoise(image, random, kNoiseSpread);
    return image;
}

} // namespace bench
