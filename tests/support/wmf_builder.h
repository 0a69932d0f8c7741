#pragma once

#include <QByteArray>
#include <QList>
#include <QPolygon>
#include <QRect>
#include <QRgb>

// Writes small Windows metafiles, record by record, for the tests.
class WmfBuilder
{
public:
    // Record functions the tests write.
    enum Function : quint16
    {
        SetBkMode = 0x0102,
        SetTextColor = 0x0209,
        SetWindowOrg = 0x020B,
        SetWindowExt = 0x020C,
        SelectPalette = 0x0234,
        CreatePalette = 0x00F7,
        SaveDc = 0x001E,
        SelectObject = 0x012D,
        CreatePenIndirect = 0x02FA,
        CreateFontIndirect = 0x02FB,
        CreateBrushIndirect = 0x02FC,
        Polyline = 0x0325,
        Ellipse = 0x0418,
        Rectangle = 0x041B,
        TextOut = 0x0521,
        Pie = 0x081A,
        StretchDibits = 0x0F43,
    };

    // With a placeable header: bounds in logical units, unitsPerInch of them.
    WmfBuilder& placeable(QRect bounds, int unitsPerInch);
    WmfBuilder& record(quint16 function, const QList<quint16>& words);
    // A record's bytes exactly as given, size field included.
    WmfBuilder& raw(const QByteArray& bytes);

    WmfBuilder& window(QPoint origin, QSize extent);
    WmfBuilder& pen(int style, int width, QRgb colour);
    WmfBuilder& brush(int style, QRgb colour);
    WmfBuilder& font(int height);
    WmfBuilder& rectangle(QRect rect); // left, top to right, bottom
    WmfBuilder& ellipse(QRect rect);
    WmfBuilder& polyline(const QPolygon& points);
    WmfBuilder& textOut(QPoint position, const QByteArray& text);
    // A 24-bit bitmap of colours (rows top first, stored bottom first), its
    // source rectangle (the whole bitmap when empty) stretched onto target.
    WmfBuilder& bitmap(QRect target, const QList<QList<QRgb>>& rows, QRect source = {});
    // Creates and selects a palette.
    WmfBuilder& palette(const QList<QRgb>& colours);
    // An 8-bit bitmap whose colour table holds indexes into the selected
    // palette; rows (top first) hold places in that table.
    WmfBuilder& paletteBitmap(QRect target, const QList<quint16>& table,
                              const QList<QList<quint8>>& rows);

    // The whole file; the header's largest record is maxRecordWords when
    // that is given, else the true one.
    QByteArray bytes(qint64 maxRecordWords = -1) const;

    static QList<quint16> colourWords(QRgb colour);

private:
    WmfBuilder& stretchDib(QRect target, QRect source, int colourUse, const QByteArray& dib);

    QByteArray m_placeable;
    QByteArray m_records;
    int m_objects = 0;
    quint32 m_maxRecordWords = 3;
};
