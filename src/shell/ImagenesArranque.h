#pragma once
// The pictures start-up draws first (the splash and main window backgrounds,
// the scope button, the toolbar icons and tab pictures shown), decoded and
// drawn on worker threads while start-up opens the databases: decoding a
// window-sized bitmap, drawing a dozen SVG pictures and laying out the first
// text of one (which opens the font database) are among the dearest steps of
// start-up, and the windows are built only after the databases.

#include <QPixmap>
#include <QString>

namespace ui
{
class ListaImagenes;
}

namespace General
{

// Starts decoding them; one already under way is not started again.
void PrecargaImagenesArranque();
// The picture at ruta: the one PrecargaImagenesArranque decoded (waiting for
// it if need be), else loaded now.
[[nodiscard]] QPixmap ImagenPrecargada(const QString &ruta);
// Gives the picture list of that name (as ui::ListaImagenes names it) the
// pictures drawn ahead for it (waiting for them if need be); the rest it
// draws when first asked, as always.
void TomaImagenesPrecargadas(ui::ListaImagenes &lista, const QString &nombre);
// Waits for the pictures no window took and drops them: a start-up that ends
// early leaves no decoding running while the application object goes away.
void DescartaImagenesArranque();

} // namespace General
