/*
 * Holds the program's database error messages and an in-memory result set. Error turns a Motivo, a
 * path and up to two data items into Spanish text, which is also passed to std::runtime_error. A
 * Recordset shares one Campos (field names, looked up without regard to case) and one Datos (the
 * rows) through shared pointers. A cursor, fila_, selects the current row; its off-end positions
 * are -1 and recordCount(). ponValor copies Datos before changing it.
 */
#include "platform/db/Recordset.h"

#include <cerrno>
#include <cstring>

namespace db
{

namespace
{

// The helper that reads a Jet file failed: that says nothing of the file.
QString lectorFallido(const QString &ruta, const QString &porque)
{
    // Used by every Lector* motive: a failing helper tells nothing about the file, so the text
    // says that it is unknown whether the file is damaged.
    return QStringLiteral("Ha fallado el lector de la base de datos \"%1\" (%2); no se sabe si el archivo "
                          "está dañado.")
        .arg(ruta, porque);
}

} // namespace

Error::Error(const QString &descripcion, const QString &detalle)
    : std::runtime_error(descripcion.toStdString()), descripcion_(descripcion), detalle_(detalle)
{
}

Error::Error(Motivo motivo, const QString &ruta, const QString &detalle) : Error(motivo, ruta, {}, detalle) {}

// texto is evaluated twice, once for what() and once for descripcion_, so both carry the same
// words.
Error::Error(Motivo motivo, const QString &ruta, const QStringList &datos, const QString &detalle)
    : std::runtime_error(texto(motivo, ruta, datos).toStdString()), descripcion_(texto(motivo, ruta, datos)),
      detalle_(detalle), motivo_(motivo), ruta_(ruta), datos_(datos)
{
}

// Free-text description, but it still records the path so the caller can tell which file failed;
// motivo_ and datos_ keep whatever the two-argument constructor leaves.
Error Error::inesperado(const QString &descripcion, const QString &ruta, const QString &detalle)
{
    Error e(descripcion, detalle);
    e.ruta_ = ruta;
    return e;
}

QString Error::texto(Motivo motivo, const QString &ruta, const QStringList &datos)
{
    // QStringList::value gives an empty string past the end, so a motive given too few data prints
    // empty quotes instead of failing.
    const QString dato0 = datos.value(0), dato1 = datos.value(1);
    switch (motivo) {
    case Motivo::NoEncontrada:
        return QStringLiteral("No se encuentra la base de datos \"%1\".").arg(ruta);
    case Motivo::NoLegible:
        return QStringLiteral("No se puede leer la base de datos \"%1\".").arg(ruta);
    case Motivo::NoEsBase:
        return QStringLiteral("El archivo \"%1\" no es una base de datos válida.").arg(ruta);
    case Motivo::Danada:
        return QStringLiteral("No se puede leer la base de datos \"%1\": el archivo está vacío, dañado o "
                              "ha sido sustituido.")
            .arg(ruta);
    case Motivo::SoloLectura:
        return QStringLiteral("No se puede escribir en la base de datos \"%1\".").arg(ruta);
    case Motivo::Llena:
        return QStringLiteral("No queda espacio en el disco para la base de datos \"%1\".").arg(ruta);
    case Motivo::Bloqueada:
        return QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.").arg(ruta);
    case Motivo::Consulta:
        return QStringLiteral("No se ha podido acceder a la base de datos \"%1\".").arg(ruta);
    case Motivo::FaltaTabla:
        // arg(ruta, dato0) fills the lowest-numbered placeholder first, so ruta goes to %1 and
        // dato0 to %2, even though %2 appears first in the sentence.
        return QStringLiteral("Falta la tabla \"%2\" en la base de datos \"%1\".").arg(ruta, dato0);
    case Motivo::FaltaColumna:
        return QStringLiteral("Falta la columna \"%3\" de la tabla \"%2\" en la base de datos \"%1\".")
            .arg(ruta, dato0, dato1);
    case Motivo::TablaVacia:
        return QStringLiteral("La tabla \"%2\" de la base de datos \"%1\" está vacía.").arg(ruta, dato0);
    case Motivo::LectorSenal:
        return lectorFallido(ruta, QStringLiteral("terminó por la señal %1").arg(dato0));
    case Motivo::LectorPlazo:
        return lectorFallido(ruta, QStringLiteral("no terminó en %1 segundos").arg(dato0));
    case Motivo::LectorRespuesta:
        return lectorFallido(ruta, QStringLiteral("su respuesta no es válida"));
    case Motivo::LectorEstado:
        return lectorFallido(ruta, QStringLiteral("terminó con el estado %1").arg(dato0));
    case Motivo::LectorSinEstado:
        return lectorFallido(ruta, QStringLiteral("no se sabe cómo terminó"));
    case Motivo::LectorNoArranca:
        // dato1 carries an errno as text; a value that is not a number becomes 0 and is then
        // passed to strerror.
        return QStringLiteral("No se puede iniciar el lector \"%2\" de la base de datos \"%1\" (%3); no se "
                              "sabe si el archivo está dañado.")
            .arg(ruta, dato0, razonArranque(dato1.toInt()));
    case Motivo::Esquema:
        return QStringLiteral("No se puede comprobar la base de datos \"%1\": la definición de sus tablas "
                              "que trae el programa no es válida; la instalación del programa está dañada.")
            .arg(ruta);
    case Motivo::Otro:
        break;
    }
    // Reached by Motivo::Otro and by any value outside the cases above: the text is just the path.
    return ruta;
}

QString Error::razonArranque(int codigo)
{
    switch (codigo) {
    case ENOENT: // the file is there: what it asks to be run by is not
        return QStringLiteral("no existe el intérprete que pide");
    case ENOEXEC:
        return QStringLiteral("no es un programa que este sistema pueda ejecutar");
    case EACCES:
        return QStringLiteral("no tiene permiso de ejecución");
    case EISDIR:
        return QStringLiteral("es una carpeta");
    default:
        // Codes without their own wording use the system's message, decoded from the local 8-bit
        // encoding.
        return QString::fromLocal8Bit(std::strerror(codigo));
    }
}

Recordset::Recordset() : Recordset(QStringList{}, {}) {}

// Names are inserted from last to first, so an earlier column overwrites a later one with the same
// lowercased name. For example, {"Id","id"} leaves "id"→0. comoSeEscriben then maps each exact
// spelling to that same winning index.
Recordset::Campos::Campos(const QStringList &n, const QString &o) : nombres(n), origen(o)
{
    // A repeated name (SELECT * over a join) resolves to its first column.
    for (int i = int(nombres.size()) - 1; i >= 0; --i)
        porNombre.insert(nombres.at(i).toLower(), i);
    for (const QString &nombre : nombres)
        comoSeEscriben.insert(nombre, porNombre.value(nombre.toLower()));
}

Recordset::Recordset(const QStringList &campos, QList<QVariantList> filas)
    : Recordset(std::make_shared<const Campos>(campos), std::move(filas))
{
}

// Every row is checked against the field count before anything is stored; a mismatch throws, and
// no Datos is built.
Recordset::Recordset(std::shared_ptr<const Campos> campos, QList<QVariantList> filas)
{
    for (const auto &fila : filas) {
        if (fila.size() != campos->nombres.size())
            throw Error(QStringLiteral("Fila con %1 valores en un resultado de %2 campos.")
                            .arg(fila.size())
                            .arg(campos->nombres.size()));
    }
    auto datos = std::make_shared<Datos>();
    datos->campos = std::move(campos);
    datos->filas = std::move(filas);
    datos_ = std::move(datos);
}

int Recordset::numeroCampos() const
{
    return int(datos_->campos->nombres.size());
}
QStringList Recordset::nombresCampos() const
{
    return datos_->campos->nombres;
}

QString Recordset::nombreCampo(int columna) const
{
    if (columna < 0 || columna >= numeroCampos())
        throw Error(QStringLiteral("No existe el campo número %1.").arg(columna));
    return datos_->campos->nombres.at(columna);
}

int Recordset::indiceCampo(const QString &campo) const
{
    const Campos &c = *datos_->campos;
    // An exact-spelling hit avoids lowering the name; otherwise the lowercased lookup decides, and
    // -1 means the field is absent.
    const auto tal = c.comoSeEscriben.constFind(campo);
    return tal != c.comoSeEscriben.constEnd() ? *tal : c.porNombre.value(campo.toLower(), -1);
}

int Recordset::columnaDe(const QString &campo) const
{
    const int c = indiceCampo(campo);
    // When the field set has an origin, the error names that file and carries its path.
    if (c < 0) {
        // A column the file lacks: the operator must learn which file.
        if (!datos_->campos->origen.isEmpty())
            throw Error::inesperado(QStringLiteral("No existe el campo \"%1\" en la base de datos \"%2\".")
                                        .arg(campo, datos_->campos->origen),
                                    datos_->campos->origen);
        throw Error(QStringLiteral("No existe el campo \"%1\".").arg(campo));
    }
    return c;
}

const QVariantList &Recordset::filaActual() const
{
    // Valid only from 0 to recordCount()-1; both off-end positions, -1 and recordCount(), throw.
    if (fila_ < 0 || fila_ >= recordCount())
        throw Error(QStringLiteral("No hay registro actual."));
    return datos_->filas.at(fila_);
}

QVariant Recordset::valor(const QString &campo) const
{
    const int c = columnaDe(campo);
    return filaActual().at(c);
}

QVariant Recordset::valor(int columna) const
{
    (void)nombreCampo(columna); // range check
    return filaActual().at(columna);
}

bool Recordset::esNulo(const QString &campo) const
{
    const QVariant v = valor(campo);
    return !v.isValid() || v.isNull();
}

QString Recordset::texto(const QString &campo) const
{
    const QVariant v = valor(campo);
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

QVariant Recordset::valor(int fila, const QString &campo) const
{
    return valor(fila, columnaDe(campo));
}

QVariant Recordset::valor(int fila, int columna) const
{
    (void)nombreCampo(columna); // range check
    if (fila < 0 || fila >= recordCount())
        throw Error(QStringLiteral("No existe el registro número %1.").arg(fila));
    return datos_->filas.at(fila).at(columna);
}

void Recordset::ponValor(int fila, const QString &campo, const QVariant &valor)
{
    const int columna = columnaDe(campo);
    if (fila < 0 || fila >= recordCount())
        throw Error(QStringLiteral("No existe el registro número %1.").arg(fila));
    // The change goes into a copy of Datos, so any other holder of the old Datos keeps its rows
    // unchanged.
    auto copia = std::make_shared<Datos>(*datos_);
    copia->filas[fila][columna] = valor;
    datos_ = std::move(copia);
}

int Recordset::recordCount() const
{
    return int(datos_->filas.size());
}
bool Recordset::eof() const
{
    // True once the cursor reaches recordCount(), and also on an empty set, where moveFirst leaves
    // 0.
    return fila_ >= recordCount();
}
bool Recordset::bof() const
{
    // An empty set reports both bof and eof, so a loop "until eof" runs zero times.
    return fila_ < 0 || recordCount() == 0;
}

// Moving past either end stops there, as a loop "until eof" expects.
void Recordset::moveFirst()
{
    fila_ = 0;
}
void Recordset::moveNext()
{
    // With 3 rows, moving next from row 2 gives 3 (eof). Moving next again stays at 3.
    fila_ = std::min(fila_ + 1, recordCount());
}
void Recordset::movePrevious()
{
    // The lower bound is -1, the position before the first row.
    fila_ = std::max(fila_ - 1, -1);
}
void Recordset::moveLast()
{
    // An empty set gets 0 rather than -1, which equals recordCount(), so eof is true.
    fila_ = recordCount() == 0 ? 0 : recordCount() - 1;
}

void Recordset::setBookmark(int fila)
{
    // Accepts -1 and recordCount() as well as real rows, so a bookmark can restore either off-end
    // position.
    if (fila < -1 || fila > recordCount())
        throw Error(QStringLiteral("Marcador no válido."));
    fila_ = fila;
}

} // namespace db
