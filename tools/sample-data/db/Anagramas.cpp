#include "Anagramas.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace sampledb
{

QByteArray drawLogo(const QString &siglas, const QColor &colour)
{
    QImage img(kLogoSide, kLogoSide, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(1.5, 1.5, kLogoSide - 3, kLogoSide - 3), 8, 8);
        p.fillPath(plate, colour);
        p.setPen(QPen(colour.darker(140), 1.5));
        p.drawPath(plate);

        // Dark text on light plates, white on dark ones.
        const double luma = 0.299 * colour.red() + 0.587 * colour.green() + 0.114 * colour.blue();
        p.setPen(luma > 150 ? QColor(30, 30, 30) : QColor(Qt::white));

        const QRect box(4, 4, kLogoSide - 8, kLogoSide - 8);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setBold(true);
        // One line at the largest size that fits with a pixel to spare (the
        // painter's layout rounds differently from the metrics and would
        // otherwise break "PSOE" in two); wrap only what fits at no size.
        int size = 20;
        bool cabe = false;
        for (; size > 7; --size) {
            font.setPixelSize(size);
            if (QFontMetrics(font).horizontalAdvance(siglas) <= box.width() - 2) {
                cabe = true;
                break;
            }
        }
        font.setPixelSize(size);
        p.setFont(font);
        p.drawText(box, Qt::AlignCenter | (cabe ? Qt::TextSingleLine : Qt::TextWrapAnywhere), siglas);
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    if (!img.save(&buf, "PNG"))
        throw std::runtime_error("cannot encode a logo as PNG");
    return png;
}

} // namespace sampledb
