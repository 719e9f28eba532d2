// Jet 4 files of the feeding system: recognised by their first page, checked
// against the password in their header, read into memory exactly as the
// SQLite databases they were made from, and refused with a message naming the
// file when damaged.
#include "fixtures/db/Danos.h"
#include "platform/db/ArchivoJet.h"
#include "platform/db/Database.h"
#include "platform/db/LectorMdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <optional>

#include <signal.h>

using db::Database;
using db::Modo;

namespace
{

const QString kClave = QStringLiteral("QTX847315");
constexpr int kPagina = 4096;

QString muestra(const QString &nombre)
{
    return QStringLiteral(VT_SOURCE_DIR "/tests/platform/db/jet/") + nombre;
}

QString esquema(const QString &nombre)
{
    QFile f(QStringLiteral(VT_SOURCE_DIR "/data/schema/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no schema %s", qPrintable(nombre));
    return QString::fromUtf8(f.readAll());
}

QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(ruta));
    return f.readAll();
}

void escribe(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(datos) != datos.size())
        qFatal("cannot write %s", qPrintable(ruta));
}

QStringList tablas(const Database &base, const QString &esquemaSql)
{
    db::Recordset r = base.consulta(
        QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT IN ('_INDICES', "
                       "'_ACCESO') ORDER BY name")
            .arg(esquemaSql));
    QStringList nombres;
    for (; !r.eof(); r.moveNext())
        nombres << r.texto(QStringLiteral("name"));
    return nombres;
}

// Equal values of the same storage class; doubles to the last bit.
bool mismoValor(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    if (!a.isValid())
        return true;
    if (a.typeId() != b.typeId())
        return false;
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

} // namespace

class TestArchivoJet : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

    QString ruta(const QString &nombre) const { return dir_.filePath(nombre); }

    // A reader of the test's own, the shell script 'guion', named for the
    // next opens (with 'plazoMs' as its time), and a copy of the language
    // file for it to read: the copy's path.
    QString conLector(const QString &nombre, const QByteArray &guion, int plazoMs = 5000)
    {
        const QString lector = ruta(nombre + QStringLiteral(".sh"));
        escribe(lector, guion);
        const QString archivo = ruta(nombre + QStringLiteral(".mdb"));
        if (!QFile::setPermissions(lector, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
            !QFile::copy(muestra("idiomas.mdb"), archivo))
            qFatal("cannot set up the reader %s", qPrintable(lector));
        db::estableceLectorJet(lector, plazoMs);
        return archivo;
    }

    // The failure of opening the language file 'archivo' through the reader
    // conLector() named, which is then set back to the usual one; nothing
    // when the open succeeded.
    static std::optional<db::Error> fallaConLector(const QString &archivo)
    {
        std::optional<db::Error> fallo;
        try {
            auto base = Database::abre(archivo, Modo::SoloLectura, {}, esquema("idiomas.sql"));
        } catch (const db::Error &e) {
            fallo = e;
        }
        db::estableceLectorJet({});
        return fallo;
    }

    // Expects the open of 'archivo' to fail with a message that names it and
    // contains 'fragmento'.
    void fallaAlAbrir(const QString &archivo, const QString &contrasena, const QString &fragmento,
                      const QString &esquemaSql = esquema("elecciones.sql"))
    {
        try {
            auto base = Database::abre(archivo, Modo::SoloLectura, contrasena, esquemaSql);
            QFAIL("the open must fail");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().contains(QStringLiteral("\"%1\"").arg(archivo)),
                     qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains(fragmento), qPrintable(e.descripcion()));
            if (!contrasena.isEmpty())
                QVERIFY(!e.descripcion().contains(contrasena));
        }
    }

  private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void formato_data()
    {
        QTest::addColumn<QByteArray>("inicio");
        QTest::addColumn<int>("formato");
        const QByteArray jet = lee(muestra("idiomas.mdb")).left(kPagina);
        QByteArray jet3 = jet;
        jet3[0x14] = 0;
        QTest::newRow("Jet 4") << jet << int(db::Formato::Jet4);
        QTest::newRow("SQLite") << lee(muestra("idiomas.source.sqlite")).left(kPagina)
                                << int(db::Formato::SQLite);
        QTest::newRow("Jet 3") << jet3 << int(db::Formato::Otro);
        QTest::newRow("texto") << QByteArray("Standard Jet DB, o eso dice") << int(db::Formato::Otro);
        QTest::newRow("vacío") << QByteArray() << int(db::Formato::Otro);
    }
    void formato()
    {
        QFETCH(QByteArray, inicio);
        QFETCH(int, formato);
        QCOMPARE(int(db::formatoDe(inicio)), formato);
    }

    void contrasenaDeLaCabecera()
    {
        const QString archivo = muestra("Vortane2015.mdb");
        QCOMPARE(db::contrasenaJet(lee(archivo).left(kPagina), archivo), kClave);
        QCOMPARE(db::contrasenaJet(lee(muestra("idiomas.mdb")).left(kPagina), archivo), QString());
    }

    // Every table but the stand-in's own index list and password record,
    // every row in order, every value with its storage class.
    void leeComoSuOrigen_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("esquemaSql");
        QTest::addColumn<QString>("contrasena");
        QTest::newRow("elecciones") << "Vortane2015"
                                    << "elecciones.sql" << kClave;
        QTest::newRow("idiomas") << "idiomas"
                                 << "idiomas.sql"
                                 << "";
    }
    void leeComoSuOrigen()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, esquemaSql);
        QFETCH(QString, contrasena);
        auto jet =
            Database::abre(muestra(nombre + ".mdb"), Modo::SoloLectura, contrasena, esquema(esquemaSql));
        auto origen = Database::abre(muestra(nombre + ".source.sqlite"), Modo::SoloLectura, kClave);
        QCOMPARE(jet->ruta(), muestra(nombre + ".mdb"));
        const QStringList nombres = tablas(*origen, "main");
        QCOMPARE(tablas(*jet, "main"), nombres);
        for (const QString &tabla : nombres) {
            const QString sql =
                QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(db::identificador(tabla));
            const db::Recordset a = jet->consulta(sql);
            const db::Recordset b = origen->consulta(sql);
            QCOMPARE(a.nombresCampos(), b.nombresCampos());
            QCOMPARE(a.recordCount(), b.recordCount());
            for (int f = 0; f < a.recordCount(); ++f)
                for (int c = 0; c < a.numeroCampos(); ++c)
                    if (!mismoValor(a.valor(f, c), b.valor(f, c)))
                        QFAIL(qPrintable(
                            QStringLiteral("%1 row %2 column %3: %4 <> %5")
                                .arg(tabla)
                                .arg(f)
                                .arg(a.nombreCampo(c), a.valor(f, c).toString(), b.valor(f, c).toString())));
        }
        // The schema's indexes and seek orders come along.
        const QString indices =
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND name NOT "
                           "LIKE 'sqlite_autoindex%' ORDER BY name");
        QCOMPARE(jet->consulta(indices).recordCount(), origen->consulta(indices).recordCount());
        QVERIFY(!jet->clavesIndice(nombres.first(), esquemaSql == "idiomas.sql" ? "Primarykey" : "PrimaryKey")
                     .isEmpty());
        // The file is never written through this connection.
        QVERIFY_THROWS_EXCEPTION(db::Error,
                                 jet->ejecuta(QStringLiteral("DELETE FROM %1").arg(nombres.first())));
    }

    // What the text export of the reading library would lose.
    void valoresDelicados()
    {
        auto jet =
            Database::abre(muestra("Vortane2015.mdb"), Modo::SoloLectura, kClave, esquema("elecciones.sql"));
        const db::Recordset adria =
            jet->consulta(QStringLiteral("SELECT NOMBRE FROM AMBITOS WHERE NOMBRE = ?"),
                          {QStringLiteral("Sant Adrià de Besòs")});
        QCOMPARE(adria.recordCount(), 1);
        QVERIFY(
            jet->consulta(QStringLiteral("SELECT 1 FROM ESCRUTINIO WHERE PVOTOS_ANT IS NULL")).recordCount() >
            0);
        const db::Recordset logo = jet->consulta(
            QStringLiteral("SELECT Anagrama FROM PARTIDOS WHERE length(Anagrama) > 1000 LIMIT 1"));
        QVERIFY(logo.valor(QStringLiteral("Anagrama")).toByteArray().startsWith("\x89PNG\r\n\x1a\n"));
    }

    void contrasena_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("contrasena");
        QTest::addColumn<bool>("abre");
        QTest::newRow("correcta") << "Vortane2015.mdb" << kClave << true;
        QTest::newRow("errónea") << "Vortane2015.mdb"
                                 << "QTX847316" << false;
        QTest::newRow("en minúsculas") << "Vortane2015.mdb"
                                       << "qtx847315" << false;
        QTest::newRow("vacía") << "Vortane2015.mdb"
                               << "" << false;
        QTest::newRow("archivo sin contraseña, vacía") << "idiomas.mdb"
                                                       << "" << true;
        QTest::newRow("archivo sin contraseña, alguna") << "idiomas.mdb" << kClave << true;
    }
    void contrasena()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, contrasena);
        QFETCH(bool, abre);
        const QString sql =
            archivo.startsWith("idiomas") ? esquema("idiomas.sql") : esquema("elecciones.sql");
        try {
            auto base = Database::abre(muestra(archivo), Modo::SoloLectura, contrasena, sql);
            QVERIFY(abre);
        } catch (const db::Error &e) {
            QVERIFY2(!abre, qPrintable(e.descripcion()));
            // The same words as for a SQLite database with another password.
            QCOMPARE(e.descripcion(), db::contrasenaNoValida(muestra(archivo)));
        }
    }

    // A damaged file is refused with a message; nothing else happens to the
    // program. Each case spoils a copy of the election file.
    void danado_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("cortado a media página") << "corte"
                                                << "incompleto";
        QTest::newRow("cortado en una página") << "corte-pagina"
                                               << "dañada";
        QTest::newRow("página de datos con basura") << "basura-datos"
                                                    << "dañada";
        QTest::newRow("catálogo con basura") << "basura-catalogo"
                                             << "";
        QTest::newRow("definición de tabla con basura") << "basura-tabla"
                                                        << "";
        QTest::newRow("falta una tabla") << "sin-tabla"
                                         << "Falta la tabla \"COLORES\"";
        QTest::newRow("falta una columna") << "sin-columna"
                                           << "Falta la columna \"PEXCLUSION\" de la tabla \"ESCRUTINIO\"";
        QTest::newRow("solo la cabecera") << "cabecera"
                                          << "incompleto";
        // A long value whose chain leads back to itself, announcing its own
        // length or 250 MB: refused at once, never read round and round.
        QTest::newRow("valor largo en ciclo") << "ciclo"
                                              << "PARTIDOS: cadena de valor largo que vuelve sobre sí misma";
        QTest::newRow("valor largo de 250 MB") << "enorme"
                                               << "PARTIDOS: valor largo más largo que el archivo";
        // The reader's reason, though the row was half read when it failed.
        QTest::newRow("fallo a media fila") << "enlace"
                                            << "PARTIDOS: página de valor largo ilegible";
    }
    void danado()
    {
        QFETCH(QString, caso);
        QFETCH(QString, fragmento);
        QByteArray datos = lee(muestra("Vortane2015.mdb"));
        // Pages of a table: data pages (type 1) carry the page of their
        // table's definition at offset 4.
        auto paginasDe = [&datos](quint32 definicion) {
            QList<int> paginas;
            for (int p = 0; p < datos.size() / kPagina; ++p) {
                quint32 duena;
                std::memcpy(&duena, datos.constData() + p * kPagina + 4, 4);
                if (datos.at(p * kPagina) == 1 && duena == definicion)
                    paginas << p;
            }
            return paginas;
        };
        auto basura = [&datos](int pagina) {
            QRandomGenerator azar(pagina);
            for (int i = 0; i < kPagina; ++i)
                datos[pagina * kPagina + i] = char(azar.bounded(256));
        };
        const int definicionGrande = 177; // the largest table of the file
        QVERIFY(paginasDe(definicionGrande).size() > 100);
        if (caso == "corte")
            datos.truncate(datos.size() / 2 + 100);
        else if (caso == "corte-pagina")
            datos.truncate(paginasDe(definicionGrande).at(50) * kPagina);
        else if (caso == "basura-datos")
            basura(paginasDe(definicionGrande).at(50));
        else if (caso == "basura-catalogo")
            basura(2);
        else if (caso == "basura-tabla")
            basura(definicionGrande);
        else if (caso == "sin-tabla" || caso == "sin-columna") {
            // The name in the catalogue or the table definition, its last
            // letter changed.
            const QByteArray nombre = caso == "sin-tabla" ? "COLORES" : "PEXCLUSION";
            QByteArray utf16;
            for (char c : nombre)
                utf16 += QByteArray(1, c) + QByteArray(1, '\0');
            const qsizetype i = datos.indexOf(utf16);
            QVERIFY(i > 0 && datos.indexOf(utf16, i + 1) < 0);
            datos[i + 2 * (nombre.size() - 1)] = 'Z';
        } else if (caso == "cabecera")
            datos.truncate(kPagina);
        else if (caso == "ciclo")
            QVERIFY(fixtures::danaValorLargo(datos, fixtures::DanoValorLargo::Ciclo));
        else if (caso == "enorme")
            QVERIFY(fixtures::danaValorLargo(datos, fixtures::DanoValorLargo::LongitudEnorme));
        else if (caso == "enlace")
            QVERIFY(fixtures::danaValorLargo(datos, fixtures::DanoValorLargo::EnlaceRoto));
        const QString archivo = ruta(caso + ".mdb");
        escribe(archivo, datos);
        fallaAlAbrir(archivo, kClave, fragmento);

        // Attached to another database, the same file fails the same way.
        auto otra = Database::crea(ruta(caso + "-otra.sqlite"));
        QVERIFY_THROWS_EXCEPTION(db::Error, otra->adjunta(archivo, "e", kClave, esquema("elecciones.sql")));
        QVERIFY(otra->consulta("SELECT name FROM pragma_database_list WHERE name = 'e'").vacio());
    }

    // The properties of the catalogue's objects are no business of the
    // program: damaged ones (a record the reading library would parse round
    // and round, gigabytes deep) leave the file as readable as it was.
    void propiedadesIlegibles()
    {
        QByteArray datos = lee(muestra("Vortane2015.mdb"));
        QVERIFY(fixtures::danaPropiedades(datos));
        const QString archivo = ruta("propiedades.mdb");
        escribe(archivo, datos);
        auto jet = Database::abre(archivo, Modo::SoloLectura, kClave, esquema("elecciones.sql"));
        auto origen = Database::abre(muestra("Vortane2015.source.sqlite"), Modo::SoloLectura, kClave);
        const QString sql = QStringLiteral("SELECT count(*) AS n, sum(VOTOS_ACT) AS v FROM RESULTADOS");
        QCOMPARE(jet->consulta(sql).valor("n"), origen->consulta(sql).valor("n"));
        QCOMPARE(jet->consulta(sql).valor("v"), origen->consulta(sql).valor("v"));
    }

    // A reader that goes wrong is cut short, and the message blames the
    // reader, not the file. One that never ends (stopped, or gone quiet after
    // closing its stream) is given up after its time, and only once for an
    // unchanged file (start-up reads the election file twice); one that
    // announces a value larger than the file could hold is not waited for.
    void lectorQueFalla_data()
    {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<QString>("fragmento");
        QTest::newRow("no termina") << "exec sleep 60"
                                    << "(no terminó en 1 segundos)";
        QTest::newRow("detenido") << "kill -STOP $$"
                                  << "(no terminó en 1 segundos)";
        QTest::newRow("cierra su salida y no termina") << "exec >&-; exec sleep 60"
                                                       << "(no terminó en 1 segundos)";
        QTest::newRow("matado") << "kill -KILL $$"
                                << "(terminó por la señal 9)";
        QTest::newRow("basura") << "echo 'Segmentation fault'"
                                << "(su respuesta no es válida)";
        QTest::newRow("valor desmedido") << "printf 'T\\0\\0\\0\\0R\\3\\0\\0\\0\\20'; "
                                            "head -c 4000000 /dev/zero"
                                         << "(su respuesta no es válida)";
        QTest::newRow("termina bien sin acabar") << "printf 'T\\0\\0\\0\\0'"
                                                 << "(su respuesta no es válida)";
    }
    void lectorQueFalla()
    {
        QFETCH(QString, guion);
        QFETCH(QString, fragmento);
        const QString nombre = QStringLiteral("lector-%1").arg(QTest::currentDataTag());
        const QString registro = ruta(nombre + QStringLiteral(".log"));
        const QString archivo = conLector(
            nombre, QStringLiteral("#!/bin/sh\necho >> '%1'\n%2\n").arg(registro, guion).toUtf8(), 1000);
        for (int vez = 0; vez < 2; ++vez)
            fallaAlAbrir(archivo, {}, fragmento, esquema("idiomas.sql"));
        db::estableceLectorJet({});
        QCOMPARE(lee(registro).count('\n'), 1);
        try {
            auto base = Database::abre(archivo, Modo::SoloLectura, {}, esquema("idiomas.sql"));
            QFAIL("the open must fail");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().startsWith(QStringLiteral("Ha fallado el lector de la base de datos")),
                     qPrintable(e.descripcion()));
            QVERIFY2(!e.descripcion().contains(QStringLiteral("dañada")), qPrintable(e.descripcion()));
        }
    }

    // How the reader ended, when its stream says nothing: only the status
    // it gives when libmdb refused the file blames the file. Any other is
    // the reader's own failure (126 and 127 are a reader that could not
    // start: not executable, a library missing), told with its status; so is
    // a failing status after a whole stream.
    void estadoDelLector_data()
    {
        QTest::addColumn<QString>("flujo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("culpaAlArchivo");
        for (int estado : {1, 2, 4, 64, 71, 126, 127, 255})
            QTest::addRow("estado %d", estado) << "" << estado << false;
        QTest::newRow("rechazo del archivo") << "" << db::mdb::kSalidaRechazada << true;
        QTest::newRow("flujo entero, estado 1") << "F" << 1 << false;
        QTest::newRow("flujo entero, rechazo") << "F" << db::mdb::kSalidaRechazada << false;
    }
    void estadoDelLector()
    {
        QFETCH(QString, flujo);
        QFETCH(int, estado);
        QFETCH(bool, culpaAlArchivo);
        const QString etiqueta = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        const QString archivo =
            conLector(QStringLiteral("estado-%1").arg(etiqueta),
                      QStringLiteral("#!/bin/sh\nprintf '%1'\nexit %2\n").arg(flujo).arg(estado).toUtf8());
        const QString dano = QStringLiteral("\"%1\" está dañada y no se puede leer").arg(archivo);
        const QString delLector =
            QStringLiteral("Ha fallado el lector de la base de datos \"%1\" (terminó con el "
                           "estado %2); no se sabe si el archivo está dañado.")
                .arg(archivo)
                .arg(estado);
        const std::optional<db::Error> e = fallaConLector(archivo);
        QVERIFY2(e, "the open must fail");
        if (culpaAlArchivo) {
            QVERIFY2(e->descripcion().contains(dano), qPrintable(e->descripcion()));
        } else {
            QCOMPARE(e->descripcion(), delLector);
            QCOMPARE(e->motivo(), db::Error::Motivo::LectorEstado);
            QCOMPARE(e->datos(), QStringList{QString::number(estado)});
        }
    }

    // A reader whose end is lost (here reaped by the system, as when the
    // process ignores SIGCHLD) may have ended in any way: never read as a
    // clean end, though its stream was whole.
    void lectorSinEstado()
    {
        const QString archivo =
            conLector(QStringLiteral("sin-estado"), QByteArrayLiteral("#!/bin/sh\nprintf F\nexit 1\n"));
        struct sigaction previa {
        }, ignora{};
        ignora.sa_handler = SIG_IGN;
        sigemptyset(&ignora.sa_mask);
        QCOMPARE(::sigaction(SIGCHLD, &ignora, &previa), 0);
        const std::optional<db::Error> fallo = fallaConLector(archivo);
        ::sigaction(SIGCHLD, &previa, nullptr);
        QVERIFY2(fallo, "a reader whose end is lost must not read as a sound file");
        QCOMPARE(fallo->motivo(), db::Error::Motivo::LectorSinEstado);
        QVERIFY2(
            fallo->descripcion().contains(QStringLiteral("\"%1\" (no se sabe cómo terminó)").arg(archivo)),
            qPrintable(fallo->descripcion()));
    }

    // Rows the file must not hold twice are damage of the file, told as
    // such and naming it, not the engine's words about a constraint.
    void filasRepetidas()
    {
        const QString fila = QStringLiteral("R\\3\\1\\0\\0\\0A\\1\\1\\0\\0\\0\\0\\0\\0\\0\\0\\0");
        const QString archivo =
            conLector(QStringLiteral("repetidas"),
                      QStringLiteral("#!/bin/sh\nprintf 'T\\0\\0\\0\\0%1%1F'\n").arg(fila).toUtf8());
        const std::optional<db::Error> e = fallaConLector(archivo);
        QVERIFY2(e, "the open must fail");
        QVERIFY2(e->descripcion().contains(QStringLiteral("\"%1\" está dañada").arg(archivo)),
                 qPrintable(e->descripcion()));
        QVERIFY2(e->descripcion().contains(QStringLiteral("filas repetidas en la tabla Textos")),
                 qPrintable(e->descripcion()));
        QVERIFY(!e->descripcion().contains(QStringLiteral("UNIQUE")));
    }

    // The reader is the one beside the program: a missing one is named there.
    void lectorAusente()
    {
        const QString lector = ruta("no-instalado/vortane2015-jet");
        db::estableceLectorJet(lector);
        fallaAlAbrir(muestra("idiomas.mdb"), {}, QStringLiteral("falta el lector \"%1\"").arg(lector),
                     esquema("idiomas.sql"));
        db::estableceLectorJet({});
        // A missing reader says nothing about the file, which reads once it is there.
        auto base = Database::abre(muestra("idiomas.mdb"), Modo::SoloLectura, {}, esquema("idiomas.sql"));
        QVERIFY(!base->consulta("SELECT * FROM Textos").vacio());
    }

    // A reader that is there but that the system will not start is the
    // reader's failure, named with the system's reason; nothing about the
    // file, which is neither called missing nor damaged.
    void lectorQueNoArranca_data()
    {
        QTest::addColumn<QByteArray>("contenido"); // empty: a folder
        QTest::addColumn<bool>("ejecutable");
        QTest::addColumn<QString>("razon");
        QTest::newRow("intérprete inexistente")
            << QByteArray("#!/nonexistent\nexit 0\n") << true << "(no existe el intérprete que pide)";
        QTest::newRow("formato ajeno") << QByteArray::fromHex("4d5a90000300000004000000ffff0000") << true
                                       << "(no es un programa que este sistema pueda ejecutar)";
        QTest::newRow("carpeta") << QByteArray() << true << "(es una carpeta)";
        QTest::newRow("sin permiso de ejecución")
            << QByteArray("#!/bin/sh\nexit 0\n") << false << "(no tiene permiso de ejecución)";
    }
    void lectorQueNoArranca()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, ejecutable);
        QFETCH(QString, razon);
        static int fila = 0;
        const QString nombre = QStringLiteral("no-arranca-%1").arg(++fila);
        const QString lector = ruta(nombre + QStringLiteral("/vortane2015-jet"));
        QVERIFY(QDir().mkpath(QFileInfo(lector).path()));
        if (contenido.isEmpty())
            QVERIFY(QDir().mkdir(lector));
        else
            escribe(lector, contenido);
        QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner;
        if (ejecutable)
            permisos |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
        QVERIFY(QFile::setPermissions(lector, permisos));
        db::estableceLectorJet(lector);
        const QString archivo = ruta(nombre + QStringLiteral(".mdb"));
        QVERIFY(QFile::copy(muestra("idiomas.mdb"), archivo));

        const std::optional<db::Error> e = fallaConLector(archivo);
        QVERIFY2(e, "the open must fail");
        QCOMPARE(e->motivo(), db::Error::Motivo::LectorNoArranca);
        QCOMPARE(e->datos().value(0), lector);
        QCOMPARE(e->descripcion(), QStringLiteral("No se puede iniciar el lector \"%1\" de la base de datos "
                                                  "\"%2\" %3; no se sabe si el archivo está dañado.")
                                       .arg(lector, archivo, razon));
        // Nothing of the failure stays: with the reader mended, the file reads.
        auto base = Database::abre(archivo, Modo::SoloLectura, {}, esquema("idiomas.sql"));
        QVERIFY(!base->consulta("SELECT * FROM Textos").vacio());
    }

    void sinEsquemaNoSeLee()
    {
        fallaAlAbrir(muestra("Vortane2015.mdb"), kClave, "formato", QString());
        try {
            auto base =
                Database::abre(muestra("idiomas.mdb"), Modo::LecturaEscritura, {}, esquema("idiomas.sql"));
            QFAIL("a Jet file never opens for writing");
        } catch (const db::Error &e) {
            QVERIFY(e.descripcion().contains("escribir"));
        }
    }

    // The analysis database links tables of the election file: attaching the
    // Jet file reads the copy that the open made, or makes one.
    void adjuntaLaCopia()
    {
        auto analisis = Database::crea(ruta("analisis.sqlite"));
        analisis->adjunta(muestra("Vortane2015.mdb"), "elecciones", kClave, esquema("elecciones.sql"));
        analisis->vinculaTabla("CANDIDATURAS", "elecciones", "CANDIDATURAS");
        auto elecciones =
            Database::abre(muestra("Vortane2015.mdb"), Modo::SoloLectura, kClave, esquema("elecciones.sql"));
        const QString cuenta = QStringLiteral("SELECT count(*) AS n FROM CANDIDATURAS");
        QCOMPARE(analisis->consulta(cuenta).valor("n"), elecciones->consulta(cuenta).valor("n"));
        QVERIFY(analisis->consulta(cuenta).valor("n").toInt() > 100);
        QVERIFY_THROWS_EXCEPTION(db::Error, analisis->adjunta(muestra("Vortane2015.mdb"), "otra", "mala",
                                                              esquema("elecciones.sql")));
        // A file attached to the copy is read from disk, not from memory.
        elecciones->adjunta(muestra("Vortane2015.source.sqlite"), "origen", kClave);
        QCOMPARE(elecciones->consulta("SELECT count(*) AS n FROM origen.CANDIDATURAS").valor("n"),
                 elecciones->consulta(cuenta).valor("n"));
        elecciones.reset();
        QVERIFY(analisis->consulta(cuenta).valor("n").toInt() > 100);
    }
};

QTEST_GUILESS_MAIN(TestArchivoJet)
#include "tst_db_archivo_jet.moc"
