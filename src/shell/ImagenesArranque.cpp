#include "shell/ImagenesArranque.h"

#include "platform/ui/ListaImagenes.h"

#include <QImage>
#include <algorithm>
#include <future>
#include <utility>
#include <vector>

namespace General
{

namespace
{

using Dibujo = QImage (*)(const QString &);

QImage leeFichero(const QString &ruta)
{
    return QImage(ruta);
}

// One picture of a worker's batch; a list picture is named by its file
// without extension, as the list names it (":/imagenes/listaIconos/19").
struct Precarga {
    QString ruta;
    std::shared_future<std::vector<QImage>> lote;
    std::size_t indice = 0;
};

std::vector<Precarga> &precargas()
{
    static std::vector<Precarga> lista;
    return lista;
}

QString rutaLista(const QString &nombre)
{
    return QStringLiteral(":/imagenes/") + nombre;
}

using Lote = std::vector<std::pair<QString, Dibujo>>;

// QImage, unlike QPixmap, may be made outside the GUI thread; the QPixmap
// made from it later has the same pixels as one made directly.
std::vector<QImage> dibujaLote(const Lote &lote)
{
    std::vector<QImage> imagenes;
    for (const auto &[ruta, dibujo] : lote)
        imagenes.push_back(dibujo(ruta));
    return imagenes;
}

// One worker draws the batch in order; a picture already under way is left out.
void lanza(Lote lote)
{
    auto &lista = precargas();
    std::erase_if(lote, [&](const auto &d) {
        return std::any_of(lista.begin(), lista.end(), [&](const Precarga &p) { return p.ruta == d.first; });
    });
    if (lote.empty())
        return;
    const std::shared_future<std::vector<QImage>> hecho =
        std::async(std::launch::async, dibujaLote, lote).share();
    for (std::size_t i = 0; i < lote.size(); ++i)
        lista.push_back({lote[i].first, hecho, i});
}

} // namespace

void PrecargaImagenesArranque()
{
    const Dibujo fichero = &leeFichero, deLista = &ui::ListaImagenes::dibuja;
    lanza({{QStringLiteral(":/imagenes/frmEntrada/fondo.png"), fichero}});
    lanza({{QStringLiteral(":/imagenes/frmMenu/fondo.png"), fichero}});
    // The toolbar as the turnout tab of the total shows it: icons 1 to 9 as
    // the window builds them, 19 (the tables in front) and 15 (hemicycle,
    // disabled).
    Lote iconos;
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 19, 15})
        iconos.emplace_back(rutaLista(QStringLiteral("listaIconos/%1").arg(i)), deLista);
    lanza(std::move(iconos));
    // The pictures with text together: the first text opens the font database.
    Lote conTexto{{QStringLiteral(":/imagenes/frmMenu/btSelAmbito.svg"), fichero}};
    // The tabs, the turnout tab selected.
    for (int i : {5, 2, 3, 4})
        conTexto.emplace_back(rutaLista(QStringLiteral("ListaMenu/%1").arg(i)), deLista);
    lanza(std::move(conTexto));
}

QPixmap ImagenPrecargada(const QString &ruta)
{
    auto &lista = precargas();
    const auto p =
        std::find_if(lista.begin(), lista.end(), [&](const Precarga &e) { return e.ruta == ruta; });
    if (p == lista.end())
        return QPixmap(ruta);
    QImage imagen = p->lote.get()[p->indice];
    lista.erase(p);
    return QPixmap::fromImage(std::move(imagen));
}

void TomaImagenesPrecargadas(ui::ListaImagenes &lista, const QString &nombre)
{
    const QString carpeta = rutaLista(nombre) + QLatin1Char('/');
    std::erase_if(precargas(), [&](const Precarga &p) {
        if (!p.ruta.startsWith(carpeta))
            return false;
        bool numero = false;
        const int i = QStringView(p.ruta).mid(carpeta.size()).toInt(&numero);
        if (!numero)
            return false;
        lista.ponDibujada(i, p.lote.get()[p.indice]);
        return true;
    });
}

void DescartaImagenesArranque()
{
    for (Precarga &p : precargas())
        if (p.lote.valid())
            p.lote.wait();
    precargas().clear();
}

} // namespace General
