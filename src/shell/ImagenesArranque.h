#pragma once
// The pictures start-up draws first (the splash and main window backgrounds,
// the scope button), decoded on worker threads while start-up opens the
// databases: decoding a window-sized bitmap and laying out the first text of
// an SVG (which opens the font database) are among the dearest steps of
// start-up, and the windows are built only after the databases.

#include <QPixmap>
#include <QString>

namespace General
{

// Starts decoding them; one already under way is not started again.
void PrecargaImagenesArranque();
// The picture at ruta: the one PrecargaImagenesArranque decoded (waiting for
// it if need be), else loaded now.
[[nodiscard]] QPixmap ImagenPrecargada(const QString &ruta);
// Waits for the pictures no window took and drops them: a start-up that ends
// early leaves no decoding running while the application object goes away.
void DescartaImagenesArranque();

} // namespace General
