/*
 * Holds the sheet model: cells kept in a map keyed by (row, column), column widths, merged ranges
 * and a selection, with A1-style cell and range text in both directions. It also reads a
 * line-based text template ("vts 1" first, then one instruction per line) through a private
 * reader. Loading goes file → bytes → text: cargaPlantilla reads the file, cargaPlantillaDeBytes
 * decodes UTF-8, and cargaPlantillaDeTexto builds a fresh Hoja. That fresh Hoja replaces this one
 * only when the whole template has been read, so a template that fails leaves the current sheet as
 * it was. Every rule broken is reported by throwing ErrorHoja.
 */
#include "platform/sheet/Hoja.h"

#include "platform/format/Formato.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cmath>

namespace hoja
{

// The QString is kept beside the std::string given to what(), so callers such as the template
// reader can pass the message on without converting it back.
ErrorHoja::ErrorHoja(const QString &descripcion)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion)
{
}

// Works in bijective base 26, with no zero digit: 28 gives 27%26=1 → 'B', then n=27/26=1 gives 0 →
// 'A', so "AB". A column of 0 or less yields an empty string.
QString letrasColumna(int columna)
{
    QString letras;
    for (int n = columna; n > 0; n = (n - 1) / 26)
        letras.prepend(QChar(u'A' + (n - 1) % 26));
    return letras;
}

namespace
{

// "B12" -> (12, 2); false when it is not a cell inside the sheet's limits.
bool leeCelda(const QString &texto, int &fila, int &columna)
{
    // Up to three letters and six digits; the text is uppercased first, so "b12" is accepted. The
    // letters fold as base 26, so "AB" is 1*26+2=28. Row 0 or anything past MaxFilas/MaxColumnas
    // fails the final check.
    static const QRegularExpression patron(QStringLiteral("^([A-Z]{1,3})([0-9]{1,6})$"));
    const auto m = patron.match(texto.toUpper());
    if (!m.hasMatch())
        return false;
    columna = 0;
    for (const QChar c : m.captured(1))
        columna = columna * 26 + (c.unicode() - u'A' + 1);
    fila = m.captured(2).toInt();
    return fila >= 1 && fila <= MaxFilas && columna >= 1 && columna <= MaxColumnas;
}

void compruebaLimites(int fila, int columna)
{
    if (fila < 1 || fila > MaxFilas || columna < 1 || columna > MaxColumnas)
        throw ErrorHoja(QStringLiteral("La celda (%1, %2) está fuera de la hoja.").arg(fila).arg(columna));
}

} // namespace

// Accepts "B2" or "B2:D5". A reversed range such as "D5:B2" is rejected rather than swapped, "A1:"
// fails because its empty second part does not match, and "A1:B2:C3" fails on the part count.
std::optional<Rango> Rango::lee(const QString &texto)
{
    const QStringList partes = texto.split(u':');
    if (partes.size() > 2)
        return std::nullopt;
    Rango r;
    if (!leeCelda(partes[0], r.fila1, r.columna1))
        return std::nullopt;
    // A single cell becomes a 1×1 range, so callers can always loop from corner 1 to corner 2.
    r.fila2 = r.fila1;
    r.columna2 = r.columna1;
    if (partes.size() == 2 && !leeCelda(partes[1], r.fila2, r.columna2))
        return std::nullopt;
    if (r.fila2 < r.fila1 || r.columna2 < r.columna1)
        return std::nullopt;
    return r;
}

// Inverse of lee: a 1×1 range prints as the single cell "B2", anything larger as "B2:D5".
QString Rango::texto() const
{
    const QString primera = letrasColumna(columna1) + QString::number(fila1);
    if (fila1 == fila2 && columna1 == columna2)
        return primera;
    return primera + u':' + letrasColumna(columna2) + QString::number(fila2);
}

void Hoja::limpia()
{
    celdas_.clear();
    anchos_.clear();
    uniones_.clear();
    seleccion_ = Rango{};
    nombre = QStringLiteral("Hoja1");
    fuentePorDefecto = Fuente{};
}

// The limits are checked before anything is inserted. A new cell takes the default font in force
// at that moment. Cells that already exist keep their font when fuentePorDefecto later changes, so
// the template's "fuente" line only affects cells created after it.
Celda &Hoja::celdaEditable(int fila, int columna)
{
    compruebaLimites(fila, columna);
    auto [it, nueva] = celdas_.try_emplace({fila, columna});
    if (nueva)
        it->second.estilo.fuente = fuentePorDefecto;
    return it->second;
}

void Hoja::ponTexto(int fila, int columna, const QString &texto)
{
    celdaEditable(fila, columna).valor = texto;
}

void Hoja::ponNumero(int fila, int columna, double numero)
{
    // NaN and infinities are rejected before the cell is created, so a failed call leaves no empty
    // cell behind.
    if (!std::isfinite(numero))
        throw ErrorHoja(QStringLiteral("La celda %1 no admite el valor %2.")
                            .arg(Rango{fila, columna, fila, columna}.texto())
                            .arg(numero));
    celdaEditable(fila, columna).valor = numero;
}

void Hoja::selecciona(const Rango &rango)
{
    // Both corners are checked, but the order of the corners is not.
    compruebaLimites(rango.fila1, rango.columna1);
    compruebaLimites(rango.fila2, rango.columna2);
    seleccion_ = rango;
}

void Hoja::formatoNumero(const QString &formato)
{
    // This creates a cell for every position in the selection, even empty ones, so formatting a
    // range widens what usado() reports.
    for (int f = seleccion_.fila1; f <= seleccion_.fila2; ++f)
        for (int c = seleccion_.columna1; c <= seleccion_.columna2; ++c)
            celdaEditable(f, c).estilo.formato = formato;
}

const Celda *Hoja::celda(int fila, int columna) const
{
    // Looks the cell up without creating it: a position never touched returns null.
    const auto it = celdas_.find({fila, columna});
    return it == celdas_.end() ? nullptr : &it->second;
}

QString Hoja::textoMostrado(int fila, int columna) const
{
    // An absent cell and a cell with no value both show as empty text.
    const Celda *c = celda(fila, columna);
    if (!c || !c->valor.isValid())
        return {};
    if (!c->esNumero())
        return c->valor.toString();
    const double numero = c->valor.toDouble();
    if (c->estilo.formato.isEmpty())
        return QLocale().toString(numero, 'g', 15);
    return fmt::formatea(numero, c->estilo.formato);
}

void Hoja::fijaAncho(int columna, double caracteres)
{
    compruebaLimites(1, columna);
    // Zero or a negative width removes the entry, so ancho() falls back to AnchoPorDefecto.
    if (caracteres > 0)
        anchos_[columna] = caracteres;
    else
        anchos_.erase(columna);
}

double Hoja::ancho(int columna) const
{
    const auto it = anchos_.find(columna);
    return it == anchos_.end() ? AnchoPorDefecto : it->second;
}

void Hoja::une(const Rango &rango)
{
    // A new merge is refused if seCruzaCon holds for it and any earlier merge; the check is linear
    // in the number of merges.
    for (const Rango &otra : uniones_) {
        if (otra.seCruzaCon(rango))
            throw ErrorHoja(
                QStringLiteral("Las celdas unidas %1 y %2 se solapan.").arg(otra.texto(), rango.texto()));
    }
    uniones_.append(rango);
}

std::optional<Rango> Hoja::usado() const
{
    if (celdas_.empty())
        return std::nullopt;
    // Starts from an inverted box (lowest corner at the maximum), so the first cell sets all four
    // bounds. Cells holding only a style count as used.
    Rango r{MaxFilas, MaxColumnas, 1, 1};
    for (const auto &[pos, celda] : celdas_) {
        r.fila1 = std::min(r.fila1, pos.first);
        r.fila2 = std::max(r.fila2, pos.first);
        r.columna1 = std::min(r.columna1, pos.second);
        r.columna2 = std::max(r.columna2, pos.second);
    }
    return r;
}

// ---------------------------------------------------------------- templates

namespace
{

// Splits one line into words; quoted words keep their blanks. False on an
// unterminated quote.
bool partePalabras(const QString &linea, QStringList &palabras)
{
    // Splits a line into words. `texto "Dice ""hola"""` gives two words: texto and Dice "hola". A
    // doubled quote inside quotes stands for one quote. A quote in the middle of a bare word is
    // kept as a plain character. "" yields an empty word, which the checks on names later reject.
    int i = 0;
    const int n = int(linea.size());
    while (i < n) {
        if (linea[i].isSpace()) {
            ++i;
            continue;
        }
        QString palabra;
        if (linea[i] == u'"') {
            ++i;
            bool cerrada = false;
            while (i < n) {
                if (linea[i] == u'"') {
                    if (i + 1 < n && linea[i + 1] == u'"') {
                        palabra += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    cerrada = true;
                    break;
                }
                palabra += linea[i++];
            }
            if (!cerrada)
                return false;
        } else {
            while (i < n && !linea[i].isSpace())
                palabra += linea[i++];
        }
        palabras << palabra;
    }
    return true;
}

// What a run of properties leaves in a cell: style changes and, maybe, content.
struct Propiedades {
    std::optional<QString> fuente;
    std::optional<double> puntos;
    std::optional<bool> negrita, cursiva;
    std::optional<QColor> color;
    std::optional<std::optional<QColor>> relleno;
    std::optional<QString> formato;
    std::optional<Alineacion> alineacion;
    // An invalid QVariant means the properties bring no content.
    QVariant valor;

    // Only the fields that were set overwrite the cell, so several "celdas" lines can stack their
    // changes on the same cells.
    void aplicaA(Celda &celda) const
    {
        Estilo &e = celda.estilo;
        if (fuente)
            e.fuente.nombre = *fuente;
        if (puntos)
            e.fuente.puntos = *puntos;
        if (negrita)
            e.fuente.negrita = *negrita;
        if (cursiva)
            e.fuente.cursiva = *cursiva;
        if (color)
            e.fuente.color = *color;
        if (relleno)
            e.relleno = *relleno;
        if (formato)
            e.formato = *formato;
        if (alineacion)
            e.alineacion = *alineacion;
        if (valor.isValid())
            celda.valor = valor;
    }

    // Later properties win over earlier ones, as they are read.
    void sumaEstilo(const Propiedades &otra)
    {
        // valor is not copied here, so applying a named style never brings content; the "estilo"
        // instruction also refuses content outright.
        if (otra.fuente)
            fuente = otra.fuente;
        if (otra.puntos)
            puntos = otra.puntos;
        if (otra.negrita)
            negrita = otra.negrita;
        if (otra.cursiva)
            cursiva = otra.cursiva;
        if (otra.color)
            color = otra.color;
        if (otra.relleno)
            relleno = otra.relleno;
        if (otra.formato)
            formato = otra.formato;
        if (otra.alineacion)
            alineacion = otra.alineacion;
    }
};

// A template sets out headings and formats; the rows come from the program.
// Past this many cells (counted once per "celdas" line that names them) it
// is no template of ours, and the sheet would take gigabytes.
constexpr int MaxCeldasPlantilla = 65536;

// Reads a template into a Hoja line by line. linea_ numbers the line being read for the error
// messages. Named styles live in estilos_ and must be defined on an earlier line than any use.
// celdasFijadas_ caps how many cells the template may touch.
class Lector
{
  public:
    Lector(Hoja &hoja, const QString &nombre) : hoja_(hoja), nombre_(nombre) {}

    void lee(const QString &texto)
    {
        // Splitting on '\n' and trimming each line also drops the '\r' of CRLF files.
        const QStringList lineas = texto.split(u'\n');
        bool cabecera = false;
        for (int i = 0; i < lineas.size(); ++i) {
            linea_ = i + 1;
            const QString linea = lineas[i].trimmed();
            if (linea.isEmpty() || linea.startsWith(u'#'))
                continue;
            QStringList p;
            if (!partePalabras(linea, p))
                falla(QStringLiteral("falta cerrar unas comillas"));
            // The first line that is neither blank nor a comment must be exactly "vts 1". A text
            // made only of comments never sets cabecera and is reported as empty.
            if (!cabecera) {
                if (p.size() != 2 || p[0] != u"vts" || p[1] != u"1")
                    falla(QStringLiteral("no empieza con \"vts 1\""));
                cabecera = true;
                continue;
            }
            instruccion(p);
        }
        if (!cabecera)
            throw ErrorHoja(QStringLiteral("La plantilla %1 está vacía.").arg(nombre_));
    }

  private:
    // Every validation helper relies on this never returning, which is why they can return a value
    // straight after the check.
    [[noreturn]] void falla(const QString &motivo) const
    {
        throw ErrorHoja(QStringLiteral("La plantilla %1 no es válida (línea %2): %3.")
                            .arg(nombre_)
                            .arg(linea_)
                            .arg(motivo));
    }

    void cuenta(const QStringList &p, int n) const
    {
        // The count includes the keyword itself, so the message reports n-1 data items.
        if (p.size() != n)
            falla(QStringLiteral("\"%1\" lleva %2 datos").arg(p[0]).arg(n - 1));
    }

    Rango rango(const QString &texto) const
    {
        const auto r = Rango::lee(texto);
        if (!r)
            falla(QStringLiteral("\"%1\" no es un rango de celdas").arg(texto));
        return *r;
    }

    double numero(const QString &texto) const
    {
        bool ok = false;
        const double v = texto.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            falla(QStringLiteral("\"%1\" no es un número").arg(texto));
        return v;
    }

    QColor colorDe(const QString &texto) const
    {
        static const QRegularExpression patron(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
        if (!patron.match(texto).hasMatch())
            falla(QStringLiteral("\"%1\" no es un color #RRGGBB").arg(texto));
        return QColor(texto);
    }

    void instruccion(const QStringList &p)
    {
        const QString &que = p[0];
        if (que == u"hoja") {
            cuenta(p, 2);
            if (p[1].isEmpty() || p[1].size() > 31)
                falla(QStringLiteral("el nombre de la hoja ha de tener de 1 a 31 caracteres"));
            hoja_.nombre = p[1];
        } else if (que == u"fuente") {
            cuenta(p, 3);
            hoja_.fuentePorDefecto.nombre = nombreFuente(p[1]);
            hoja_.fuentePorDefecto.puntos = tamano(p[2]);
        } else if (que == u"ancho") {
            cuenta(p, 3);
            // Columns only ("B:E"): read as the cells of row 1.
            QStringList columnas = p[1].split(u':');
            for (QString &c : columnas)
                c += u'1';
            const Rango r = rango(columnas.join(u':'));
            const double caracteres = numero(p[2]);
            // A width is accepted in the interval (0, 255].
            if (caracteres <= 0 || caracteres > 255)
                falla(QStringLiteral("el ancho ha de estar entre 0 y 255"));
            for (int c = r.columna1; c <= r.columna2; ++c)
                hoja_.fijaAncho(c, caracteres);
        } else if (que == u"estilo") {
            if (p.size() < 3)
                falla(QStringLiteral("\"estilo\" lleva un nombre y sus propiedades"));
            const Propiedades pr = propiedades(p, 2);
            if (pr.valor.isValid())
                falla(QStringLiteral("un estilo no lleva contenido"));
            estilos_.insert(p[1], pr);
        } else if (que == u"celdas") {
            if (p.size() < 3)
                falla(QStringLiteral("\"celdas\" lleva un rango y sus propiedades"));
            const Rango r = rango(p[1]);
            const Propiedades pr = propiedades(p, 2);
            // The cells are counted before any is created, and in 64 bits, so an oversized range
            // fails without allocating. "A1:Z3000" counts 26×3000=78000 > 65536 and fails.
            // Overlapping lines are counted again each time.
            celdasFijadas_ += qint64(r.fila2 - r.fila1 + 1) * (r.columna2 - r.columna1 + 1);
            if (celdasFijadas_ > MaxCeldasPlantilla)
                falla(
                    QStringLiteral("la plantilla da propiedades a más de %1 celdas").arg(MaxCeldasPlantilla));
            for (int f = r.fila1; f <= r.fila2; ++f)
                for (int c = r.columna1; c <= r.columna2; ++c)
                    pr.aplicaA(hoja_.celdaEditable(f, c));
        } else if (que == u"une") {
            cuenta(p, 2);
            // An overlap found by une is reported again as a template error carrying the line
            // number.
            try {
                hoja_.une(rango(p[1]));
            } catch (const ErrorHoja &e) {
                falla(e.descripcion());
            }
        } else {
            falla(QStringLiteral("instrucción desconocida \"%1\"").arg(que));
        }
    }

    // The workbook holds font names of 1 to 31 characters.
    const QString &nombreFuente(const QString &texto) const
    {
        if (texto.isEmpty() || texto.size() > 31)
            falla(QStringLiteral("el nombre de la fuente ha de tener de 1 a 31 caracteres"));
        return texto;
    }

    double tamano(const QString &texto) const
    {
        const double v = numero(texto);
        // The size must be between 1 and 409 points.
        if (v < 1 || v > 409)
            falla(QStringLiteral("el tamaño de letra ha de estar entre 1 y 409"));
        return v;
    }

    Propiedades propiedades(const QStringList &p, int desde) const
    {
        Propiedades pr;
        for (int i = desde; i < p.size(); ++i) {
            const QString &clave = p[i];
            // Advances i past the value it returns, so the for loop then moves on to the next
            // keyword. It fails when the keyword is the last word on the line.
            auto dato = [&]() -> const QString & {
                if (i + 1 >= p.size())
                    falla(QStringLiteral("falta el valor de \"%1\"").arg(clave));
                return p[++i];
            };
            // Properties are applied in order, so later words override earlier ones: "estilo
            // titulo normal" takes all of titulo but then turns bold off.
            if (clave == u"estilo") {
                const QString &nombreEstilo = dato();
                const auto it = estilos_.constFind(nombreEstilo);
                if (it == estilos_.cend())
                    falla(QStringLiteral("el estilo \"%1\" no está definido").arg(nombreEstilo));
                pr.sumaEstilo(*it);
            } else if (clave == u"fuente") {
                pr.fuente = nombreFuente(dato());
            } else if (clave == u"tamaño") {
                pr.puntos = tamano(dato());
            } else if (clave == u"negrita") {
                pr.negrita = true;
            } else if (clave == u"normal") {
                pr.negrita = false;
            } else if (clave == u"cursiva") {
                pr.cursiva = true;
            } else if (clave == u"color") {
                pr.color = colorDe(dato());
            } else if (clave == u"relleno") {
                pr.relleno = std::optional<QColor>(colorDe(dato()));
            } else if (clave == u"sinrelleno") {
                pr.relleno = std::optional<QColor>();
            } else if (clave == u"formato") {
                const QString &formato = dato();
                if (formato.size() > 255)
                    falla(QStringLiteral("un formato numérico tiene 255 caracteres a lo sumo"));
                pr.formato = formato;
            } else if (clave == u"alinea") {
                const QString &a = dato();
                if (a == u"izquierda")
                    pr.alineacion = Alineacion::Izquierda;
                else if (a == u"centro")
                    pr.alineacion = Alineacion::Centro;
                else if (a == u"derecha")
                    pr.alineacion = Alineacion::Derecha;
                else if (a == u"general")
                    pr.alineacion = Alineacion::General;
                else
                    falla(QStringLiteral("alineación desconocida \"%1\"").arg(a));
            } else if (clave == u"texto") {
                // "texto" and "numero" share valor, so whichever comes last on the line decides
                // the content.
                pr.valor = dato();
            } else if (clave == u"numero") {
                pr.valor = numero(dato());
            } else {
                falla(QStringLiteral("propiedad desconocida \"%1\"").arg(clave));
            }
        }
        return pr;
    }

    Hoja &hoja_;
    QString nombre_;
    int linea_ = 0;
    QHash<QString, Propiedades> estilos_;
    qint64 celdasFijadas_ = 0; // cells of every "celdas" line so far
};

} // namespace

void Hoja::cargaPlantillaDeTexto(const QString &texto, const QString &nombrePlantilla)
{
    // The template is read into a separate Hoja; an exception from Lector propagates before the
    // move, leaving *this untouched.
    Hoja nueva;
    Lector(nueva, nombrePlantilla).lee(texto);
    // The selection of the loaded sheet starts as an empty Rango.
    nueva.seleccion_ = Rango{};
    *this = std::move(nueva);
}

void Hoja::cargaPlantilla(const QString &ruta)
{
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly))
        throw ErrorHoja(
            QStringLiteral("No se puede leer la plantilla %1: %2").arg(ruta, fichero.errorString()));
    const QByteArray datos = fichero.readAll();
    // readAll can stop part way on a read error, so the device error is checked as well, rather
    // than parsing partial data.
    if (fichero.error() != QFileDevice::NoError)
        throw ErrorHoja(
            QStringLiteral("No se puede leer la plantilla %1: %2").arg(ruta, fichero.errorString()));
    cargaPlantillaDeBytes(datos, ruta);
}

void Hoja::cargaPlantillaDeBytes(const QByteArray &datos, const QString &nombrePlantilla)
{
    // Invalid UTF-8 is rejected instead of letting replacement characters into names and texts.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(datos);
    if (utf8.hasError())
        throw ErrorHoja(QStringLiteral("La plantilla %1 no está en UTF-8.").arg(nombrePlantilla));
    cargaPlantillaDeTexto(texto, nombrePlantilla);
}

} // namespace hoja
