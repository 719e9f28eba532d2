#include "shell/ImagenesArranque.h"

#include <QImage>
#include <algorithm>
#include <future>
#include <vector>

namespace General
{

namespace
{

struct Precarga {
    QString ruta;
    std::future<QImage> imagen;
};

std::vector<Precarga> &precargas()
{
    static std::vector<Precarga> lista;
    return lista;
}

} // namespace

void PrecargaImagenesArranque()
{
    auto &lista = precargas();
    for (const char *r : {":/imagenes/frmEntrada/fondo.png", ":/imagenes/frmMenu/fondo.png",
                          ":/imagenes/frmMenu/btSelAmbito.svg"}) {
        const QString ruta = QLatin1String(r);
        if (std::any_of(lista.begin(), lista.end(), [&](const Precarga &p) { return p.ruta == ruta; }))
            continue;
        // QImage, unlike QPixmap, may be made outside the GUI thread; the
        // QPixmap made from it later has the same pixels as one loaded directly.
        lista.push_back({ruta, std::async(std::launch::async, [ruta] { return QImage(ruta); })});
    }
}

QPixmap ImagenPrecargada(const QString &ruta)
{
    auto &lista = precargas();
    const auto p =
        std::find_if(lista.begin(), lista.end(), [&](const Precarga &e) { return e.ruta == ruta; });
    if (p == lista.end())
        return QPixmap(ruta);
    QImage imagen = p->imagen.get();
    lista.erase(p);
    return QPixmap::fromImage(std::move(imagen));
}

void DescartaImagenesArranque()
{
    for (Precarga &p : precargas())
        if (p.imagen.valid())
            p.imagen.wait();
    precargas().clear();
}

} // namespace General
