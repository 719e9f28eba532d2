#include "estado/Idioma.h"

#include "estado/General.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <span>
#include <stdexcept>

// Q_INIT_RESOURCE must stand outside any namespace.
static void registraTextosPropios()
{
    Q_INIT_RESOURCE(textos);
}

namespace Idioma
{

namespace
{

QHash<int, QString> &textos()
{
    static QHash<int, QString> t;
    return t;
}

// Numbers loaded at start, in loading order; 120 and 155 are read twice (same text both times).
const int kNumerosA[] = {
    1,     3,     4,     5,     6,     7,     8,     9,     10,    11,   12,    13,    14,    16,    15,
    17,    18,    19,    20,    21,    22,    23,    24,    25,    26,   27,    28,    29,    30,    31,
    32,    33,    34,    35,    36,    37,    38,    39,    40,    41,   42,    43,    44,    45,    46,
    47,    48,    49,    50,    51,    52,    53,    54,    55,    56,   57,    58,    100,   110,   120,
    125,   130,   140,   150,   155,   160,   170,   180,   190,   200,  210,   220,   300,   310,   1001,
    1002,  1003,  1004,  1005,  1006,  1007,  1008,  1009,  1010,  1011, 1012,  1013,  1014,  1100,  1110,
    1120,  1130,  1140,  2010,  2020,  2030,  2040,  3010,  3070,  3080, 3090,  3100,  4010,  5010,  5020,
    5030,  6010,  6020,  6030,  6040,  6070,  6080,  6100,  6110,  7010, 8010,  8020,  9010,  10010, 10020,
    10030, 10040, 10050, 10060, 10070, 10080, 10090, 10100, 305,   307,  155,   165,   120,   10150, 10200,
    10300, 10400, 10500, 10600, 10610, 10800, 10900, 11000, 11100, 9999, 11200, 11300, 11400, 11410, 11420,
    11430, 11440, 11450, 11460, 11470, 11480, 10620};

// The database failures worded by the language database (see Fallos), and
// the notices of an analysis database replaced (damaged, or in the Jet format).
const int kNumerosBases[] = {11500, 11510, 11520, 11530, 11540, 11550, 11560, 11570,
                             11580, 11590, 11600, 11610, 11620, 11630, 11640};

// The messages of a file that could not be saved: the first line, then one
// text per cause.
const int kNumerosGuardado[] = {10110, 10111, 10112, 10113, 10114, 10115, 10116, 10117, 10118};

QString formularioDe(int n)
{
    switch (n) {
    case 3010:
    case 3070:
    case 3080:
    case 3090:
    case 3100:
        return QStringLiteral("F_Distancia");
    case 4010:
        return QStringLiteral("F_Imprimir");
    default:
        return QStringLiteral("A");
    }
}

struct TextoPropio {
    QString castellano;
    QString catalan;
};

// The texts this program adds to those of the feeding system's language
// database, which has none of them: data/textos/propios.tsv, compiled in
// (the sample-data build writes the same file into idiomas.mdb). By number,
// each under the form key it is loaded from.
const QHash<int, TextoPropio> &propios()
{
    static const QHash<int, TextoPropio> t = [] {
        registraTextosPropios();
        QHash<int, TextoPropio> r;
        QFile f(QStringLiteral(":/textos/propios.tsv"));
        if (!f.open(QIODevice::ReadOnly)) {
            qWarning("The program's own texts are missing from its resources");
            return r;
        }
        // The build checks every line of the file, so none is malformed here;
        // the texts are taken as written, as the build writes them.
        for (QByteArray linea : f.readAll().split('\n')) {
            if (linea.endsWith('\r'))
                linea.chop(1);
            if (linea.startsWith('#'))
                continue;
            const QStringList campos = QString::fromUtf8(linea).split(u'\t');
            bool numerico = false;
            const int n = campos.value(1).toInt(&numerico);
            if (campos.size() == 4 && numerico && campos.at(0) == formularioDe(n))
                r.insert(n, {campos.at(2), campos.at(3)});
        }
        return r;
    }();
    return t;
}

} // namespace

QString Texto(int n)
{
    if (QString t = textos().value(n); !t.isEmpty())
        return t;
    // A number the language database lacks (or holds empty): the program's
    // own text, if it has one, so no message it adds is told as nothing.
    const auto propio = propios().constFind(n);
    return propio == propios().cend() ? QString() : Literal(propio->castellano, propio->catalan);
}

QList<int> NumerosCargados()
{
    QList<int> numeros;
    for (const auto &lista : {std::span<const int>(kNumerosA), std::span<const int>(kNumerosGuardado),
                              std::span<const int>(kNumerosBases)})
        numeros.append(QList<int>(lista.begin(), lista.end()));
    return numeros;
}

bool EsCatalan()
{
    // The name has a non-ASCII letter: compared as UTF-16, never as Latin-1
    // bytes of the source.
    return IdiomaSeleccionado == QStringLiteral("Catal\u00e1n");
}

QString Literal(const QString &castellano, const QString &catalan)
{
    return EsCatalan() ? catalan : castellano;
}

void LimpiaTextos()
{
    textos().clear();
}

void FijaTexto(int n, const QString &texto)
{
    textos().insert(n, texto);
}

std::optional<QString> TextoDeFila(int numero, const QString &formulario)
{
    db::Tabla *tabla = General::TablaTextos.get();
    if (!tabla)
        return std::nullopt;
    const bool hallado = tabla->seek({formulario, numero});
    // The columns are known even when no row matches, so a language without
    // a column is reported whatever the rows hold.
    const db::Recordset &fila = tabla->registro();
    const int columna = fila.indiceCampo(IdiomaSeleccionado);
    if (columna < 0)
        throw std::runtime_error(QStringLiteral("La tabla Textos no tiene la columna del idioma \"%1\"")
                                     .arg(IdiomaSeleccionado)
                                     .toStdString());
    if (!hallado)
        return std::nullopt;
    const QVariant texto = fila.valor(columna);
    // A row the file holds with no text in it is a damaged language file, not
    // a text it lacks: the operator is told which one, rather than shown a
    // blank caption or message.
    if (texto.isNull())
        throw db::Error::inesperado(
            Literal(QStringLiteral("El texto %1 del formulario \"%2\" de la base de datos \"%3\" no tiene "
                                   "valor (Nulo) en la columna \"%4\" de la tabla Textos."),
                    QStringLiteral("El text %1 del formulari \"%2\" de la base de dades \"%3\" no té valor "
                                   "(Nul) a la columna \"%4\" de la taula Textos."))
                .arg(QString::number(numero), formulario, tabla->ruta(), IdiomaSeleccionado),
            tabla->ruta());
    return texto.toString();
}

QString BuscaTexto(int numero, const QString &formulario)
{
    return TextoDeFila(numero, formulario).value_or(QString());
}

void AplicaIdiomaAQt()
{
    const bool catalan = EsCatalan();
    const QLocale local =
        catalan ? QLocale(QLocale::Catalan, QLocale::Spain) : QLocale(QLocale::Spanish, QLocale::Spain);
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(local);

    static QTranslator *traductor = nullptr;
    if (!QCoreApplication::instance())
        return;
    if (traductor) {
        QCoreApplication::removeTranslator(traductor);
        delete traductor;
        traductor = nullptr;
    }
    auto nuevo = std::make_unique<QTranslator>();
    const QString carpeta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (nuevo->load(local, QStringLiteral("qtbase"), QStringLiteral("_"), carpeta)) {
        traductor = nuevo.release();
        QCoreApplication::installTranslator(traductor);
    } else {
        // The dialogs then speak English; nothing the operator must act on.
        qWarning("Qt's translations for %s were not found in %s", qPrintable(local.name()),
                 qPrintable(carpeta));
    }
}

void CargaTextosIdioma()
{
    AplicaIdiomaAQt();
    for (int n : NumerosCargados())
        textos().insert(n, BuscaTexto(n, formularioDe(n)));
}

} // namespace Idioma
