/*
 * Plays a parsed metafile's commands onto a QImage through a QPainter, keeping a device context of
 * its own beside the painter's state. The constructor maps the logical window onto the metafile's
 * own pixel size and that onto the image, and each mapping record recomputes the painter's world
 * transform from the device context. Pens and brushes are converted when selected, and each
 * drawing record copies the context's pen and brush into the painter just before painting.
 * Strokes, fills, text and bitmaps add to an estimate of painted image pixels, and playback stops
 * once it passes the caller's budget.
 */
#include "formats/wmf/wmf_renderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cmath>

namespace platform::wmf {

namespace {

// Values of the device settings the records set.
constexpr int PenNull = 5;          // PS_NULL
constexpr int BrushSolid = 0;       // BS_SOLID
constexpr int BrushHatched = 2;     // BS_HATCHED
constexpr int BrushDibPattern = 5;  // BS_DIBPATTERNPT
constexpr int BkOpaque = 2;         // OPAQUE
constexpr int FillWinding = 2;      // WINDING
constexpr int AlignUpdateCp = 0x01; // TA_UPDATECP
// Text alignment is read through masks: the horizontal bits give left (0), right (2) or centre
// (6), the vertical bits top (0), bottom (8) or baseline (0x18).
constexpr int AlignHorizontal = 0x06;
constexpr int AlignRight = 0x02;
constexpr int AlignCentre = 0x06;
constexpr int AlignVertical = 0x18;
constexpr int AlignBottom = 0x08;
constexpr int AlignBaseline = 0x18;
// A font of height 0 means the device's default, about 12 logical units.
constexpr int DefaultFontHeight = 12;
// Letters taller than this (pixels) could only be clipped away, at great cost.
constexpr double MaxFontPixels = 16384;

// The low-byte style indexes Qt's styles, PS_INSIDEFRAME drawing solid and any style outside the
// table solid too; a negative width is taken as its magnitude.
QPen PenFrom(const PenObject& pen)
{
    static constexpr Qt::PenStyle Styles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                              Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen,
                                              Qt::SolidLine};
    const Qt::PenStyle style =
        pen.style >= 0 && pen.style < int(std::size(Styles)) ? Styles[pen.style] : Qt::SolidLine;
    if (pen.style == PenNull)
        return QPen(Qt::NoPen);
    QPen result(pen.colour, std::abs(pen.width), style, Qt::FlatCap, Qt::MiterJoin);
    result.setCosmetic(pen.width == 0); // one device pixel, however the metafile is scaled
    return result;
}

// A hatch index outside Qt's six patterns fills solid, and every style not handled here, BS_NULL
// included, fills nothing.
QBrush BrushFrom(const BrushObject& brush)
{
    static constexpr Qt::BrushStyle Hatches[] = {Qt::HorPattern,   Qt::VerPattern,
                                                 Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
    switch (brush.style) {
    case BrushSolid:
        return QBrush(brush.colour);
    case BrushHatched:
        return QBrush(brush.colour, brush.hatch >= 0 && brush.hatch < int(std::size(Hatches))
                                        ? Hatches[brush.hatch]
                                        : Qt::SolidPattern);
    case BrushDibPattern:
        return QBrush(brush.pattern);
    default:
        return QBrush(Qt::NoBrush);
    }
}

// The device context the records change, as SaveDC keeps it.
struct DeviceState
{
    // Mapping parts, set by the constructor and then replaced or offset one at a time by
    // SetMapping.
    QPointF windowOrigin;
    QPointF windowExtent;
    QPointF viewportOrigin;
    QPointF viewportExtent;
    QPen pen{Qt::black, 0};
    QBrush brush{Qt::white};
    FontObject font;
    QColor background{Qt::white};
    QColor textColour{Qt::black};
    bool opaqueBackground = true;
    Qt::FillRule fillRule = Qt::OddEvenFill;
    int textAlign = 0;
    // Current position in logical units, moved by MoveTo, LineTo and text drawn with TA_UPDATECP.
    QPointF position;
};

// Keeps the painter open on the image for its lifetime; m_saved grows and shrinks in step with the
// painter's save stack.
class Player
{
public:
    // Needs a non-empty own size, which Render checks, as it divides by it. Own 192x96 on a
    // 384x192 image scales both axes by 2. With a placeable header the window is its box; without
    // one the window equals the own size, so logical units are pixels.
    Player(const Metafile& metafile, QImage& image)
        : m_metafile(metafile), m_painter(&image), m_imageRect(image.rect())
    {
        const QSize own = metafile.ownSize();
        m_toImage = QTransform::fromScale(double(image.width()) / own.width(),
                                          double(image.height()) / own.height());
        if (metafile.unitsPerInch > 0) {
            m_state.windowOrigin = metafile.bounds.topLeft();
            m_state.windowExtent = QPointF(metafile.bounds.width(), metafile.bounds.height());
        } else {
            m_state.windowExtent = QPointF(own.width(), own.height());
        }
        m_state.viewportExtent = QPointF(own.width(), own.height());
        m_painter.setRenderHint(QPainter::Antialiasing);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
        applyMapping();
    }

    // The command that passes the budget is still drawn; the rest are skipped. Returns false when
    // the budget was passed, leaving the image partly painted.
    bool play(double paintBudget)
    {
        for (const Command& command : m_metafile.commands) {
            std::visit([this](const auto& c) { run(c); }, command);
            if (m_paintedPixels > paintBudget)
                break;
        }
        // A metafile may end without restoring what it saved; the painter must not.
        run(RestoreDc{int(m_saved.size())});
        return m_paintedPixels <= paintBudget;
    }

private:
    // Logical units to image pixels: the window maps onto the viewport,
    // whose units are pixels of the metafile's own size.
    QTransform logicalToOwn() const
    {
        // Window origin (100,100), extent (1000,500) and viewport extent (200,100) send logical
        // (600,350) to (500,250), then scaled by 0.2 to (100,50).
        const DeviceState& s = m_state;
        return QTransform::fromTranslate(-s.windowOrigin.x(), -s.windowOrigin.y()) *
               QTransform::fromScale(s.viewportExtent.x() / s.windowExtent.x(),
                                     s.viewportExtent.y() / s.windowExtent.y()) *
               QTransform::fromTranslate(s.viewportOrigin.x(), s.viewportOrigin.y());
    }

    // Drawing uses only the painter's world transform, so this must run after any change to the
    // mapping parts.
    void applyMapping() { m_painter.setWorldTransform(logicalToOwn() * m_toImage); }

    void run(const SetMapping& c)
    {
        // Indexed by the MappingPart value, so this order must stay that of the enum.
        QPointF* targets[] = {&m_state.windowOrigin, &m_state.windowExtent, &m_state.viewportOrigin,
                              &m_state.viewportExtent};
        QPointF& target = *targets[int(c.what)];
        target = c.offset ? target + QPointF(c.value) : QPointF(c.value);
        applyMapping();
    }

    void run(const SelectObject& c)
    {
        // Indexes the table directly, relying on Parse having checked references; selecting a
        // palette or other object changes nothing.
        const GdiObject& object = m_metafile.objects[size_t(c.object)];
        if (const auto* pen = std::get_if<PenObject>(&object))
            m_state.pen = PenFrom(*pen);
        else if (const auto* brush = std::get_if<BrushObject>(&object))
            m_state.brush = BrushFrom(*brush);
        else if (const auto* font = std::get_if<FontObject>(&object))
            m_state.font = *font;
    }

    void run(const SaveDc&)
    {
        // Both stacks are pushed together so RestoreDc can pop them in step; the painter's keeps
        // the clip.
        m_saved.push_back(m_state);
        m_painter.save(); // keeps the clip region
    }

    void run(const RestoreDc& c)
    {
        // Asking for more levels than were saved stops at the oldest state.
        for (int level = 0; level < c.levels && !m_saved.empty(); ++level) {
            m_state = m_saved.back();
            m_saved.pop_back();
            m_painter.restore();
        }
        applyMapping();
    }

    void run(const SetValue& c)
    {
        switch (c.what) {
        case Setting::BkMode:
            // Only OPAQUE gives text backgrounds, and any fill mode but WINDING fills odd-even.
            m_state.opaqueBackground = c.value == BkOpaque;
            break;
        case Setting::PolyFillMode:
            m_state.fillRule = c.value == FillWinding ? Qt::WindingFill : Qt::OddEvenFill;
            break;
        case Setting::TextAlign:
            m_state.textAlign = c.value;
            break;
        }
    }

    void run(const SetColour& c)
    {
        (c.what == ColourSetting::Background ? m_state.background : m_state.textColour) = c.colour;
    }

    void run(const MoveTo& c) { m_state.position = c.point; }

    void run(const LineTo& c)
    {
        // Drawn from the current position, which then moves to the end point for the next LineTo.
        countStroke({m_state.position, QPointF(c.point)});
        strokeOnly();
        m_painter.drawLine(m_state.position, QPointF(c.point));
        m_state.position = c.point;
    }

    void run(const DrawShape& c)
    {
        // Arcs are never filled, so only other shapes with a brush count their box as filled; the
        // stroke is counted along the box's closed outline.
        const QRectF bounds = QRectF(c.bounds).normalized();
        if (c.shape != Shape::Arc && m_state.brush.style() != Qt::NoBrush)
            countFill(bounds);
        countStroke(QPolygonF(bounds)); // the bounds' outline is the longest
        fillAndStroke();
        switch (c.shape) {
        case Shape::Rectangle:
            m_painter.drawRect(bounds);
            break;
        case Shape::Ellipse:
            m_painter.drawEllipse(bounds);
            break;
        case Shape::RoundRect:
            // The record gives the corner ellipse's full size; Qt takes radii.
            m_painter.drawRoundedRect(bounds, std::abs(c.corner.x()) / 2.0,
                                      std::abs(c.corner.y()) / 2.0);
            break;
        case Shape::Arc:
        case Shape::Pie:
        case Shape::Chord:
            drawArc(c, bounds);
            break;
        }
    }

    // The radials from the centre through start and end cut the ellipse;
    // the arc runs counter-clockwise between the cuts, all the way round
    // when they coincide.
    void drawArc(const DrawShape& c, const QRectF& bounds)
    {
        // An empty box would make the angle divide by zero.
        if (bounds.isEmpty())
            return;
        const QPointF centre = bounds.center();
        // Offsets are divided by the box's size, measuring angles as if the ellipse were a circle;
        // y is flipped because logical y grows downward while angles run counter-clockwise.
        const auto angle = [&](QPoint p) {
            const double dx = (p.x() - centre.x()) / bounds.width();
            const double dy = (centre.y() - p.y()) / bounds.height();
            return qRadiansToDegrees(std::atan2(dy, dx));
        };
        const double start = angle(c.start);
        // Start 90 and end 0 give -90, hence 270; equal points give 360, the whole ellipse.
        double sweep = angle(c.end) - start;
        if (sweep <= 0)
            sweep += 360;
        QPainterPath path;
        // A pie starts at the centre, so closing draws both radii; a chord starts on the ellipse,
        // so closing draws the cut between the ends.
        if (c.shape == Shape::Pie)
            path.moveTo(centre);
        else
            path.arcMoveTo(bounds, start);
        path.arcTo(bounds, start, sweep);
        if (c.shape == Shape::Arc) {
            strokeOnly();
        } else {
            path.closeSubpath();
            fillAndStroke();
        }
        m_painter.drawPath(path);
    }

    void run(const DrawPolyline& c)
    {
        countStroke(QPolygonF(c.points));
        strokeOnly();
        m_painter.drawPolyline(c.points);
    }

    void run(const DrawPolygons& c)
    {
        QPainterPath path;
        path.setFillRule(m_state.fillRule);
        // Each polygon is its own closed subpath under one fill rule; appending its first point
        // counts the closing edge.
        for (const QPolygon& polygon : c.polygons) {
            path.addPolygon(polygon);
            path.closeSubpath();
            countStroke(QPolygonF(polygon) << QPointF(polygon.value(0)));
        }
        if (m_state.brush.style() != Qt::NoBrush)
            countFill(path.boundingRect());
        fillAndStroke();
        m_painter.drawPath(path);
    }

    // The selected font at the size its height in logical units comes to.
    QFont selectedFont(double pixelsPerUnit) const
    {
        const FontObject& selected = m_state.font;
        // Height 0 takes the default, a negative one its magnitude; 24 units at 0.5 pixels per
        // unit give 12 pixels, clamped to 1..MaxFontPixels.
        const int height = selected.height == 0 ? DefaultFontHeight : std::abs(selected.height);
        QFont font(selected.faceName);
        font.setPixelSize(int(qBound(1.0, height * pixelsPerUnit, MaxFontPixels)));
        // Weight 0 asks for the normal weight.
        const int weight = selected.weight <= 0 ? int(QFont::Normal) : selected.weight;
        font.setWeight(QFont::Weight(qMin(weight, 1000)));
        font.setItalic(selected.italic);
        font.setUnderline(selected.underline);
        font.setStrikeOut(selected.strikeOut);
        return font;
    }

    // Where the baseline of a text of this width starts, from its anchor.
    QPointF alignedOrigin(const QFontMetricsF& metrics, double width) const
    {
        QPointF origin;
        // Offsets in image pixels from the anchor: right shifts by the whole width, centre by
        // half; top puts the baseline one ascent below, bottom one descent above.
        switch (m_state.textAlign & AlignHorizontal) {
        case AlignRight:
            origin.rx() = -width;
            break;
        case AlignCentre:
            origin.rx() = -width / 2;
            break;
        }
        switch (m_state.textAlign & AlignVertical) {
        case AlignBaseline:
            break;
        case AlignBottom:
            origin.ry() = -metrics.descent();
            break;
        default:
            origin.ry() = metrics.ascent();
        }
        return origin;
    }

    // Text stands upright and keeps its height however the logical axes are
    // turned, so it is laid out in image pixels at the mapped anchor.
    void run(const DrawText& c)
    {
        // Taken before the world transform is replaced below; the opaque rectangle and clip still
        // use logical units.
        const QTransform toImage = m_painter.worldTransform();
        const QRectF rect = QRectF(c.rect).normalized();
        m_painter.save();
        if (c.opaque) {
            countFill(rect);
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(m_state.background);
            m_painter.drawRect(rect);
        }
        if (c.clipped)
            m_painter.setClipRect(rect, Qt::IntersectClip);

        const bool fromPosition = m_state.textAlign & AlignUpdateCp;
        const QPointF anchor = toImage.map(fromPosition ? m_state.position : QPointF(c.position));
        // Length of the mapped logical y unit, so the font follows vertical scaling and turning.
        const QFont font = selectedFont(std::hypot(toImage.m12(), toImage.m22()));
        const QFontMetricsF metrics(font);
        const double width = metrics.horizontalAdvance(c.text);
        const QPointF origin = alignedOrigin(metrics, width);

        // Escapement is counter-clockwise, while Qt rotates clockwise on a downward y, hence the
        // negation.
        m_painter.setWorldTransform(QTransform::fromTranslate(anchor.x(), anchor.y()));
        m_painter.rotate(-m_state.font.escapement / 10.0);
        m_painter.setFont(font);
        // Skipped when the opaque rectangle already filled behind the text.
        if (m_state.opaqueBackground && !c.opaque)
            m_painter.fillRect(
                QRectF(origin.x(), origin.y() - metrics.ascent(), width, metrics.height()),
                m_state.background);
        m_painter.setPen(m_state.textColour);
        m_paintedPixels +=
            qMin(width * metrics.height(), m_imageRect.width() * m_imageRect.height());
        m_painter.drawText(origin, c.text);
        m_painter.restore();
        // Moves the current position to the text's end, mapped back into logical units.
        if (fromPosition && toImage.isInvertible())
            m_state.position = toImage.inverted().map(anchor + QPointF(width, 0));
    }

    void run(const DrawBitmap& c)
    {
        const QRectF target(c.target);
        // A negative target width or height mirrors the bitmap along that axis.
        const bool mirrorX = target.width() < 0;
        const bool mirrorY = target.height() < 0;
        const QImage bitmap = (mirrorX || mirrorY) ? c.bitmap.mirrored(mirrorX, mirrorY) : c.bitmap;
        countFill(target.normalized());
        m_painter.drawImage(target.normalized(), bitmap, QRectF(c.source).normalized());
    }

    void run(const IntersectClip& c)
    {
        m_painter.setClipRect(QRectF(c.rect).normalized(), Qt::IntersectClip);
    }

    // Adds the image pixels that filling these logical bounds may cover.
    void countFill(const QRectF& bounds)
    {
        // Only the part inside the image counts, so shapes far off it add nothing.
        const QRectF covered = m_painter.worldTransform().mapRect(bounds) & m_imageRect;
        m_paintedPixels += covered.width() * covered.height();
    }

    // Adds the image pixels that stroking the line through these logical
    // points may cover: its length times the width of the pen (pixels).
    void countStroke(const QPolygonF& points)
    {
        const QPen& pen = m_state.pen;
        if (pen.style() == Qt::NoPen)
            return;
        const QTransform& toImage = m_painter.worldTransform();
        // A cosmetic width is already in pixels; otherwise width 10 under half scale on both axes
        // gives 10 × sqrt(0.25) = 5 pixels, at least 1.
        const double scale = pen.isCosmetic() ? 1.0 : std::sqrt(std::abs(toImage.determinant()));
        const double width = qMax(1.0, pen.widthF() * scale);
        const QPolygonF line = toImage.map(points);
        for (qsizetype i = 1; i < line.size(); ++i)
            m_paintedPixels += QLineF(line[i - 1], line[i]).length() * width;
    }

    // Records change only m_state, so the painter's pen and brush are set before each draw.
    void strokeOnly()
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(Qt::NoBrush);
    }

    void fillAndStroke()
    {
        m_painter.setPen(m_state.pen);
        m_painter.setBrush(m_state.brush);
    }

    const Metafile& m_metafile;
    QPainter m_painter;
    QRectF m_imageRect;
    double m_paintedPixels = 0;
    QTransform m_toImage; // own-size pixels to image pixels
    DeviceState m_state;
    std::vector<DeviceState> m_saved;
};

} // namespace

bool Render(const Metafile& metafile, QImage& image, double paintBudget)
{
    // Refuses before Player divides by the own size; false also reports a passed budget.
    if (image.isNull() || metafile.ownSize().isEmpty())
        return false;
    Player player(metafile, image);
    return player.play(paintBudget);
}

} // namespace platform::wmf
