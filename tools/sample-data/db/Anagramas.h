#pragma once
#include <QByteArray>
#include <QColor>
#include <QString>

namespace sampledb
{

// Side of a logo in pixels: the logo boxes of the windows are 55 pixels.
inline constexpr int kLogoSide = 55;

// A party logo: a plate in the party's colour with its abbreviation, as PNG.
// Needs a QGuiApplication (fonts). Same input, same bytes.
[[nodiscard]] QByteArray drawLogo(const QString &siglas, const QColor &colour);

} // namespace sampledb
