// Start-up on damaged databases, and on databases another program holds
// locked. Each start runs in a process of its own (this executable again, in
// the role of the program), so the peak memory of that start and of the Jet
// reader it ran can be read: whatever the damage, the operator gets one
// message that names the file and says what is wrong with it, and the start
// takes no more memory than that of a sound file. A locked file is told as
// locked, never as damaged, and is left where it is.
#include "estado/General.h"
#include "fixtures/db/Bloqueos.h"
#include "fixtures/db/Danos.h"
#include "platform/db/ArchivoJet.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Aplicacion.h"
#include "shell/Principal.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace General;

namespace
{

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kConSanitizers = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kConSanitizers = true;
#else
constexpr bool kConSanitizers = false;
#endif
#else
constexpr bool kConSanitizers = false;
#endif

const char *const kAjustesDelArranque = "VT_ARRANQUE_AJUSTES";
const char *const kAbreAnalisis = "VT_ARRANQUE_ANALISIS";

// The start in its own process: the program's start-up with scripted
// dialogs, then, when asked, the analysis tab. It writes whether the program
// started, every message shown (one a line) and its peak memory and that of
// the reader it waited for, in KiB.
int arranqueAparte()
{
    iniciaRecursos();
    InstanciaUnicaActiva = false;
    settings::estableceFichero(qEnvironmentVariable(kAjustesDelArranque));
    ui::DialogosGuionados &dialogos = ui::instalaDialogosGuionados();
    const bool arrancado = Main();
    if (arrancado && qEnvironmentVariableIsSet(kAbreAnalisis))
        frmMenu::instancia()->clicFicha(FichaAnalisis);
    std::printf("arrancado %d\n", arrancado ? 1 : 0);
    for (const ui::LlamadaDialogo &m : dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje))
        std::printf("mensaje %s\n", qPrintable(QString(m.texto).replace(u'\n', u' ')));
    rusage propio{}, lector{};
    getrusage(RUSAGE_SELF, &propio);
    getrusage(RUSAGE_CHILDREN, &lector);
    std::printf("memoria %ld %ld\n", propio.ru_maxrss, lector.ru_maxrss);
    std::fflush(stdout);
    // What is left of the session is of no interest here.
    ::_exit(0);
}

struct Arranque {
    bool terminado = false;
    bool arrancado = false;
    QStringList mensajes;
    long programaKiB = -1;
    long lectorKiB = -1;
};

Arranque arrancaAparte(const QString &programa, const QString &ajustes, bool abreAnalisis)
{
    QProcess p;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    entorno.insert(QLatin1String(kAjustesDelArranque), ajustes);
    if (abreAnalisis)
        entorno.insert(QLatin1String(kAbreAnalisis), QStringLiteral("1"));
    p.setProcessEnvironment(entorno);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programa, {});
    Arranque a;
    a.terminado = p.waitForFinished(180000) && p.exitStatus() == QProcess::NormalExit;
    for (const QByteArray &linea : p.readAllStandardOutput().split('\n')) {
        const QString l = QString::fromUtf8(linea);
        if (l.startsWith(QLatin1String("arrancado ")))
            a.arrancado = l.endsWith(u'1');
        else if (l.startsWith(QLatin1String("mensaje ")))
            a.mensajes << l.mid(8);
        else if (l.startsWith(QLatin1String("memoria "))) {
            a.programaKiB = l.section(u' ', 1, 1).toLong();
            a.lectorKiB = l.section(u' ', 2, 2).toLong();
        }
    }
    return a;
}

void copia(const QString &origen, const QString &destino)
{
    QFile::remove(destino);
    if (!QFile::copy(origen, destino) ||
        !QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot copy %s", qPrintable(origen));
}

} // namespace

class TstArranqueDanado : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    QString bin;
    long picoSana_[2] = {0, 0}; // KiB, by format: SQLite, Jet

    // A data folder (the sample data set in SQLite, or the Jet files of the
    // feeding system) and the settings that point at it.
    QString datos(const QString &nombre, bool jet, const QString &masAjustes = {})
    {
        const QString carpeta = dir.filePath(nombre) + QStringLiteral("/Datos/");
        QDir().mkpath(carpeta);
        const QString muestra = bin + QStringLiteral("/Datos/");
        for (const char *f : {"Vortane2015.mdb", "idiomas.mdb"})
            copia(jet ? fixtures::muestraJet(QLatin1String(f)) : muestra + QLatin1String(f),
                  carpeta + QLatin1String(f));
        copia(muestra + QStringLiteral("analisis.mdb"), carpeta + QStringLiteral("analisis.mdb"));
        const QString clave = jet ? QString::fromLatin1(fixtures::contrasenaMuestraJet) : claveMuestra();
        const QString ajustes = dir.filePath(nombre) + QStringLiteral("/ajustes.ini");
        QFile f(ajustes);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(ajustes));
        f.write(QStringLiteral("[General]\nBaseDatos=%1\nXXYY=%2/Mapas/\nClaveBaseDatos=%3\n%4")
                    .arg(carpeta, bin, clave, masAjustes)
                    .toUtf8());
        return carpeta;
    }
    QString claveMuestra() const
    {
        return QSettings(bin + QStringLiteral("/Vortane2015 pro.ini"), QSettings::IniFormat)
            .value(QStringLiteral("ClaveBaseDatos"))
            .toString();
    }
    static void cambia(const QString &archivo, const QString &clave, const QString &sql)
    {
        auto base = db::Database::abre(archivo, db::Modo::LecturaEscritura, clave);
        QCOMPARE(base->ejecuta(sql), 1);
    }
    // Spoils the bytes of a Jet file in place.
    static void danaJet(const QString &archivo, const std::function<bool(QByteArray &)> &dano)
    {
        QFile f(archivo);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        QVERIFY(dano(bytes));
        QVERIFY(f.seek(0) && f.write(bytes) == bytes.size());
    }
    static std::function<bool(QByteArray &)> valorLargo(fixtures::DanoValorLargo dano)
    {
        return [dano](QByteArray &b) { return fixtures::danaValorLargo(b, dano); };
    }
    // A Jet file whose table or column 'nombre' (found once in the file, in
    // the catalogue or a table definition) has its last letter changed.
    static std::function<bool(QByteArray &)> renombraJet(const QByteArray &nombre)
    {
        return [nombre](QByteArray &b) {
            QByteArray utf16;
            for (char c : nombre)
                utf16 += QByteArray(1, c) + QByteArray(1, '\0');
            const qsizetype i = b.indexOf(utf16);
            if (i < 0 || b.indexOf(utf16, i + 1) >= 0)
                return false;
            b[i + 2 * (nombre.size() - 1)] = 'Z';
            return true;
        };
    }
    static void altera(const QString &archivo, const QString &clave, const QString &sql)
    {
        db::Database::abre(archivo, db::Modo::LecturaEscritura, clave)->ejecutaScript(sql);
    }
    // The copies set aside; a write-ahead log moved beside its copy (the
    // program's own analysis file is in that mode once it has run) is part
    // of that copy.
    static QStringList apartadas(const QString &carpeta)
    {
        QStringList copias = QDir(carpeta).entryList(
            {QStringLiteral("analisis.mdb.danada-*"), QStringLiteral("analisis.mdb.jet-*")}, QDir::Files);
        copias.removeIf([](const QString &f) { return f.endsWith(QLatin1String("-wal")); });
        return copias;
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        bin = qEnvironmentVariable("VT_BIN_DIR");
        if (bin.isEmpty() || !QFile::exists(bin + QStringLiteral("/Datos/Vortane2015.mdb")))
            QSKIP("the sample data set has not been built");
    }

    void danos_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("jet");
        QTest::addColumn<QString>("archivo");    // the file the message must name ("" for none)
        QTest::addColumn<QStringList>("motivo"); // what the message must say
        QTest::addColumn<bool>("arranca");
        const QStringList nada;
        QTest::newRow("sana, SQLite") << "sana" << false << "" << nada << true;
        QTest::newRow("sana, Jet") << "sana" << true << "" << nada << true;
        QTest::newRow("estructura de la base de elecciones")
            << "estructura" << false << "Vortane2015.mdb" << QStringList{"dañada", "estructura"} << false;
        // Start-up trips over the damage before the check is done: the
        // check's verdict is what the operator reads.
        QTest::newRow("página que lee el arranque")
            << "colores" << false << "Vortane2015.mdb" << QStringList{"dañada", "estructura"} << false;
        QTest::newRow("estructura de la base de idiomas")
            << "estructura-idiomas" << false << "idiomas.mdb" << QStringList{"dañada", "estructura"} << false;
        QTest::newRow("código que no es un número") << "codigo" << false << "Vortane2015.mdb"
                                                    << QStringList{"PROVINCIA", "AMBITOS", "\"0x\""} << false;
        QTest::newRow("color fuera de rango")
            << "color" << false << "Vortane2015.mdb" << QStringList{"CANDIDATURAS", "rojo", "300"} << false;
        QTest::newRow("valor largo en ciclo") << "ciclo" << true << "Vortane2015.mdb"
                                              << QStringList{"PARTIDOS", "vuelve sobre sí misma"} << false;
        QTest::newRow("valor largo de 250 MB")
            << "enorme" << true << "Vortane2015.mdb" << QStringList{"PARTIDOS", "más largo que el archivo"}
            << false;
        QTest::newRow("fallo a media fila")
            << "enlace" << true << "Vortane2015.mdb"
            << QStringList{"PARTIDOS: página de valor largo ilegible"} << false;
        // Damage the program has no business with: it starts as usual.
        QTest::newRow("propiedades del catálogo") << "propiedades" << true << "" << nada << true;
        // The program starts; the analysis tab says why it cannot simulate.
        QTest::newRow("contraseña de los enlaces errónea")
            << "enlace-clave" << false << "Vortane2015.mdb" << QStringList{"Contraseña no válida"} << true;
        // A copy of the program elsewhere runs the reader beside it, not the
        // one of the build tree, and names the one it lacks.
        // What the program reads and the file lacks, in either format:
        // refused before any blank figure is shown.
        QTest::newRow("sin columna, SQLite")
            << "sin-columna" << false << "Vortane2015.mdb"
            << QStringList{"Falta la columna \"CENSO_ACT\" de la tabla \"ESCRUTINIO\""} << false;
        QTest::newRow("sin columna, Jet")
            << "sin-columna" << true << "Vortane2015.mdb"
            << QStringList{"Falta la columna \"PEXCLUSION\" de la tabla \"ESCRUTINIO\""} << false;
        QTest::newRow("sin tabla, SQLite") << "sin-tabla" << false << "Vortane2015.mdb"
                                           << QStringList{"Falta la tabla \"COLORES\""} << false;
        QTest::newRow("sin tabla, Jet")
            << "sin-tabla" << true << "Vortane2015.mdb" << QStringList{"Falta la tabla \"COLORES\""} << false;
        QTest::newRow("ámbitos vacía")
            << "ambitos-vacia" << false << "Vortane2015.mdb" << QStringList{"\"AMBITOS\"", "vacía"} << false;
        QTest::newRow("textos vacía")
            << "textos-vacia" << false << "idiomas.mdb" << QStringList{"\"Textos\"", "vacía"} << false;
        QTest::newRow("textos sin la columna de un idioma")
            << "sin-idioma" << false << "idiomas.mdb"
            << QStringList{"Falta la columna \"Catalán\" de la tabla \"Textos\""} << false;
        // A unique key made again without UNIQUE lets a row in twice (the
        // chooser would list the provincia twice): refused, naming the table.
        QTest::newRow("provincia repetida en ámbitos")
            << "ambitos-repetida" << false << "Vortane2015.mdb"
            << QStringList{"está dañada", "filas repetidas en la tabla AMBITOS"} << false;
        QTest::newRow("texto repetido")
            << "textos-repetida" << false << "idiomas.mdb"
            << QStringList{"está dañada", "filas repetidas en la tabla Textos"} << false;
        // A text the language file holds with no value, shared or of a
        // window, in either format: refused, naming the text.
        QTest::newRow("texto nulo, SQLite") << "texto-nulo" << false << "idiomas.mdb"
                                            << QStringList{"\"A\"", " 130 ", "\"Castellano\""} << false;
        QTest::newRow("texto nulo, Jet") << "texto-nulo" << true << "idiomas.mdb"
                                         << QStringList{"\"A\"", " 130 ", "\"Castellano\""} << false;
        QTest::newRow("texto nulo de una ventana")
            << "texto-nulo-ventana" << false << "idiomas.mdb"
            << QStringList{"\"F_Analisis\"", " 7 ", "\"Castellano\""} << false;
        QTest::newRow("copia del programa sin lector")
            << "sin-lector" << true << "Vortane2015.mdb" << QStringList{"falta el lector"} << false;
    }
    void danos()
    {
        QFETCH(QString, caso);
        QFETCH(bool, jet);
        QFETCH(QString, archivo);
        QFETCH(QStringList, motivo);
        QFETCH(bool, arranca);
        const QString nombre = caso + (jet ? QStringLiteral("-jet") : QString());
        const QString carpeta =
            datos(nombre, jet,
                  caso == "enlace-clave" ? QStringLiteral("ClaveEnlaceElecciones=ZOWFEK\n") : QString());
        const QString elecciones = carpeta + QStringLiteral("Vortane2015.mdb");
        QString programa = QCoreApplication::applicationFilePath();
        if (caso == "estructura")
            QVERIFY(fixtures::danaPaginaSqlite(elecciones, "CANDIDATURAS_ANT"));
        else if (caso == "colores")
            QVERIFY(fixtures::danaPaginaSqlite(elecciones, "COLORES"));
        else if (caso == "estructura-idiomas")
            QVERIFY(fixtures::danaPaginaSqlite(carpeta + "idiomas.mdb", "sqlite_autoindex__INDICES_1"));
        else if (caso == "codigo")
            cambia(elecciones, claveMuestra(),
                   "UPDATE AMBITOS SET PROVINCIA = '0x' WHERE rowid = (SELECT max(rowid) FROM AMBITOS)");
        else if (caso == "color")
            cambia(elecciones, claveMuestra(),
                   "UPDATE CANDIDATURAS SET rojo = 300 WHERE rowid = (SELECT min(rowid) FROM CANDIDATURAS)");
        else if (caso == "ciclo")
            danaJet(elecciones, valorLargo(fixtures::DanoValorLargo::Ciclo));
        else if (caso == "enorme")
            danaJet(elecciones, valorLargo(fixtures::DanoValorLargo::LongitudEnorme));
        else if (caso == "enlace")
            danaJet(elecciones, valorLargo(fixtures::DanoValorLargo::EnlaceRoto));
        else if (caso == "propiedades")
            danaJet(elecciones, fixtures::danaPropiedades);
        else if (caso == "sin-columna" && jet)
            danaJet(elecciones, renombraJet("PEXCLUSION"));
        else if (caso == "sin-columna")
            altera(elecciones, claveMuestra(),
                   "ALTER TABLE ESCRUTINIO RENAME COLUMN CENSO_ACT TO CENSO_ACTUAL");
        else if (caso == "sin-tabla" && jet)
            danaJet(elecciones, renombraJet("COLORES"));
        else if (caso == "sin-tabla")
            altera(elecciones, claveMuestra(), "DROP TABLE COLORES");
        else if (caso == "ambitos-vacia")
            altera(elecciones, claveMuestra(), "DELETE FROM AMBITOS");
        else if (caso == "textos-vacia")
            altera(carpeta + "idiomas.mdb", {}, "DELETE FROM Textos");
        else if (caso == "ambitos-repetida")
            altera(
                elecciones, claveMuestra(),
                "DROP INDEX AMBITOS_PrimaryKey; CREATE INDEX AMBITOS_PrimaryKey ON AMBITOS (AUTONOMIA, "
                "PROVINCIA, COMARCA, MUNICIPIO, DISTRITO); INSERT INTO AMBITOS SELECT * FROM AMBITOS WHERE "
                "AUTONOMIA = '09' AND PROVINCIA = '25' AND COMARCA = '00' AND MUNICIPIO = '000'");
        else if (caso == "textos-repetida")
            altera(carpeta + "idiomas.mdb", {},
                   "DROP INDEX Textos_Primarykey; CREATE INDEX Textos_Primarykey ON Textos (FORMULARIO, "
                   "NUMERO); "
                   "INSERT INTO Textos SELECT * FROM Textos WHERE FORMULARIO = 'A' AND NUMERO = 48");
        else if (caso == "texto-nulo" && jet)
            danaJet(carpeta + "idiomas.mdb", [](QByteArray &b) {
                return fixtures::anulaCampoJet(b, QStringLiteral("sin datos escrutados"), 2);
            });
        else if (caso == "texto-nulo")
            altera(carpeta + "idiomas.mdb", {},
                   "UPDATE Textos SET Castellano = NULL WHERE FORMULARIO = 'A' AND NUMERO = 130");
        else if (caso == "texto-nulo-ventana")
            altera(carpeta + "idiomas.mdb", {},
                   "UPDATE Textos SET Castellano = NULL WHERE FORMULARIO = 'F_Analisis' AND NUMERO = 7");
        else if (caso == "sin-idioma")
            altera(carpeta + "idiomas.mdb", {}, "ALTER TABLE Textos RENAME COLUMN \"Catalán\" TO Catalan");
        else if (caso == "sin-lector") {
            programa = dir.filePath(nombre) + QStringLiteral("/instalado/") +
                       QFileInfo(QCoreApplication::applicationFilePath()).fileName();
            QDir().mkpath(QFileInfo(programa).path());
            copia(QCoreApplication::applicationFilePath(), programa);
            motivo << QStringLiteral("\"%1/vortane2015-jet\"").arg(QFileInfo(programa).path());
        }

        const Arranque a = arrancaAparte(programa, dir.filePath(nombre) + QStringLiteral("/ajustes.ini"),
                                         caso == "enlace-clave");
        QVERIFY(a.terminado);
        QCOMPARE(a.arrancado, arranca);
        qInfo("peak memory %.1f MB, its Jet reader %.1f MB; %s", a.programaKiB / 1024.0, a.lectorKiB / 1024.0,
              qPrintable(a.mensajes.value(0, QStringLiteral("no message"))));
        QVERIFY(a.programaKiB > 0);
        // No damage costs more than reading a sound file of the same format;
        // without the sanitizers' own memory, a start stays under 100 MB.
        const long pico = a.programaKiB + a.lectorKiB;
        if (caso == "sana")
            picoSana_[jet] = pico;
        QVERIFY(picoSana_[jet] > 0);
        QVERIFY2(pico <= picoSana_[jet] * 3 / 2,
                 "start-up took half as much memory again as on a sound file");
        if (!kConSanitizers)
            QVERIFY2(pico < 100 * 1024, "start-up took 100 MB or more");
        QCOMPARE(apartadas(carpeta), QStringList{});
        if (archivo.isEmpty()) {
            QCOMPARE(a.mensajes, QStringList{});
            return;
        }
        QCOMPARE(a.mensajes.size(), 1);
        const QString &m = a.mensajes.first();
        QVERIFY2(m.startsWith(arranca ? QStringLiteral("La simulación") : QStringLiteral("Error: ")),
                 qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("\"%1\"").arg(carpeta + archivo)), qPrintable(m));
        for (const QString &f : motivo)
            QVERIFY2(m.contains(f), qPrintable(m));
    }

    // A damaged analysis database (a scratch file) is told once, kept aside
    // under a name of its own, and replaced by a fresh one on which the
    // simulation runs. So is one in the Jet format (brought from an earlier
    // installation), which is not damaged, and is not told as such.
    void analisisDanada_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("apartada"); // how the name of the copy kept aside begins
        QTest::addColumn<QString>("motivo");   // what the message says of the file
        const QString danada = QStringLiteral("analisis.mdb.danada-");
        const QString estaba = QStringLiteral("estaba dañada");
        QTest::newRow("cabecera") << "cabecera" << danada << estaba;
        QTest::newRow("página de una tabla") << "pagina" << danada << estaba;
        QTest::newRow("índice de una tabla") << "indice" << danada << estaba;
        QTest::newRow("sin una tabla") << "sin-tabla" << danada << estaba;
        QTest::newRow("vacía") << "vacia" << danada << estaba;
        QTest::newRow("formato Jet") << "jet"
                                     << "analisis.mdb.jet-"
                                     << "estaba en un formato que la simulación no escribe";
    }
    void analisisDanada()
    {
        QFETCH(QString, caso);
        QFETCH(QString, apartada);
        QFETCH(QString, motivo);
        const QString nombre = QStringLiteral("analisis-") + caso;
        const QString carpeta = datos(nombre, false);
        const QString analisis = carpeta + QStringLiteral("analisis.mdb");
        if (caso == "cabecera") {
            QFile f(analisis);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.write(QByteArray(100, '\x5a')) == 100);
        } else if (caso == "pagina") {
            QVERIFY(fixtures::danaPaginaSqlite(analisis, "COCIENTES"));
        } else if (caso == "indice") {
            QVERIFY(fixtures::danaPaginaSqlite(analisis, "sqlite_autoindex__INDICES_1"));
        } else if (caso == "sin-tabla") {
            altera(analisis, {}, "DROP TABLE SIMULACION");
        } else if (caso == "jet") {
            copia(fixtures::muestraJet(QStringLiteral("idiomas.mdb")), analisis);
        } else {
            QFile f(analisis);
            QVERIFY(f.resize(0));
        }
        const QByteArray danada = [&] {
            QFile f(analisis);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        const Arranque a = arrancaAparte(QCoreApplication::applicationFilePath(),
                                         dir.filePath(nombre) + QStringLiteral("/ajustes.ini"), true);
        QVERIFY(a.terminado);
        QVERIFY(a.arrancado);
        // One message, and not the analysis tab's: the simulation ran.
        QCOMPARE(a.mensajes.size(), 1);
        const QStringList aparte = apartadas(carpeta);
        QCOMPARE(aparte.size(), 1);
        const QString &m = a.mensajes.first();
        QVERIFY2(m.contains(QStringLiteral("\"%1\"").arg(analisis)), qPrintable(m));
        QVERIFY2(m.contains(QStringLiteral("\"%1\"").arg(carpeta + aparte.first())), qPrintable(m));
        QVERIFY2(aparte.first().startsWith(apartada), qPrintable(aparte.first()));
        QVERIFY2(m.contains(motivo), qPrintable(m));
        QCOMPARE(m.contains(QStringLiteral("dañada")), caso != "jet");
        QFile guardada(carpeta + aparte.first());
        QVERIFY(guardada.open(QIODevice::ReadOnly));
        QCOMPARE(guardada.readAll(), danada);

        QFile f(QStringLiteral(VT_SOURCE_DIR "/data/schema/analisis.sql"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(db::Comprobacion::compruebaArchivo(analisis, {QString::fromUtf8(f.readAll()), {}}),
                 std::nullopt);
        auto nueva = db::Database::abre(analisis, db::Modo::SoloLectura);
        QVERIFY(!nueva->consulta(QStringLiteral("SELECT * FROM SIMULACION")).vacio());
    }

    // Another program holds a database locked at start-up: one message says
    // so, naming the file, within seconds. The analysis database is left as
    // it is (the program starts, and the analysis tab says it is locked); the
    // election and language databases end start-up as any other failure to
    // open them. The folder holds the same files, unchanged, afterwards.
    void bloqueos_data()
    {
        using fixtures::ClaseBloqueo;
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<int>("clase");
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("arranca");
        QTest::addColumn<QString>("inicio"); // how the message begins
        // The analysis tab asks for a file that start-up found locked again
        // (it loads once the lock is gone), and fails with the lock.
        const QString sinFicha = QStringLiteral("No se han podido cargar los datos de la ficha.");
        const QString error = QStringLiteral("Error: ");
        QTest::newRow("análisis, transacción exclusiva")
            << "analisis.mdb" << int(ClaseBloqueo::Exclusivo) << false << true << sinFicha;
        QTest::newRow("análisis, bloqueo pendiente")
            << "analisis.mdb" << int(ClaseBloqueo::Pendiente) << false << true << sinFicha;
        QTest::newRow("análisis, modo exclusivo, WAL")
            << "analisis.mdb" << int(ClaseBloqueo::ModoExclusivo) << true << true << sinFicha;
        // Read, not written: the simulation's load is what fails.
        QTest::newRow("análisis, reservado")
            << "analisis.mdb" << int(ClaseBloqueo::Reservado) << false << true << sinFicha;
        QTest::newRow("elecciones, transacción exclusiva")
            << "Vortane2015.mdb" << int(ClaseBloqueo::Exclusivo) << false << false << error;
        QTest::newRow("elecciones, bloqueo pendiente")
            << "Vortane2015.mdb" << int(ClaseBloqueo::Pendiente) << false << false << error;
        QTest::newRow("idiomas, modo exclusivo")
            << "idiomas.mdb" << int(ClaseBloqueo::ModoExclusivo) << false << false << error;
    }
    void bloqueos()
    {
        QFETCH(QString, archivo);
        QFETCH(int, clase);
        QFETCH(bool, wal);
        QFETCH(bool, arranca);
        QFETCH(QString, inicio);
        // (A comma would make a list of the folder in the settings file.)
        const QString nombre =
            QStringLiteral("bloqueo-%1")
                .arg(QString::fromUtf8(QTest::currentDataTag()))
                .replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
        const QString carpeta = datos(nombre, false);
        const QString bloqueada = carpeta + archivo;
        // The journal mode the row names, whatever the copied file had: the
        // sample's analysis file is in WAL mode once the program has run on
        // it, where an exclusive transaction no longer keeps readers out.
        altera(bloqueada, archivo == QLatin1String("Vortane2015.mdb") ? claveMuestra() : QString(),
               wal ? "PRAGMA journal_mode = WAL" : "PRAGMA journal_mode = DELETE");
        // The files of the folder and their bytes; the logs a connection
        // keeps beside an open file aside, and the analysis database, which
        // the program rewrites when it can open it, by name only.
        auto contenido = [&] {
            QMap<QString, QByteArray> archivos;
            for (const QString &f : QDir(carpeta).entryList(QDir::Files)) {
                if (f.endsWith(QLatin1String("-wal")) || f.endsWith(QLatin1String("-shm")))
                    continue;
                QFile a(carpeta + f);
                const bool leer = f == archivo || f != QLatin1String("analisis.mdb");
                archivos[f] = leer && a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
            }
            return archivos;
        };
        const QMap<QString, QByteArray> antes = contenido();

        fixtures::Bloqueo bloqueo(bloqueada, fixtures::ClaseBloqueo(clase));
        QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
        QElapsedTimer reloj;
        reloj.start();
        const Arranque a = arrancaAparte(QCoreApplication::applicationFilePath(),
                                         dir.filePath(nombre) + QStringLiteral("/ajustes.ini"), true);
        qInfo("start and message in %.1f s: %s", double(reloj.elapsed()) / 1000,
              qPrintable(a.mensajes.value(0, QStringLiteral("no message"))));
        bloqueo.suelta();
        QVERIFY(a.terminado);
        QCOMPARE(a.arrancado, arranca);
        QCOMPARE(a.mensajes.size(), 1);
        const QString &m = a.mensajes.first();
        QVERIFY2(m.startsWith(inicio), qPrintable(m));
        QVERIFY2(
            m.contains(
                QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.").arg(bloqueada)),
            qPrintable(m));
        QCOMPARE(contenido(), antes);
    }

    // A Jet reader that never ends keeps the operator waiting once, not once
    // for each of the two readings of start-up, and the splash window is up
    // meanwhile.
    void lectorAtascado()
    {
        const QString carpeta = datos(QStringLiteral("atascado"), true);
        const QString lector = dir.filePath(QStringLiteral("atascado/lector.sh"));
        const QString registro = lector + QStringLiteral(".log");
        QFile guion(lector);
        QVERIFY(guion.open(QIODevice::WriteOnly));
        guion.write(QStringLiteral("#!/bin/sh\necho >> '%1'\nexec sleep 60\n").arg(registro).toUtf8());
        guion.close();
        QVERIFY(QFile::setPermissions(lector, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        db::estableceLectorJet(lector, 3000);
        iniciaRecursos();
        InstanciaUnicaActiva = false;
        settings::estableceFichero(dir.filePath(QStringLiteral("atascado/ajustes.ini")));
        ui::DialogosGuionados &dialogos = ui::instalaDialogosGuionados();
        bool presentacionVisible = false;
        QTimer::singleShot(2000, [&] {
            presentacionVisible = frmEntrada::instancia() && frmEntrada::instancia()->isVisible();
        });

        const bool arrancado = Main();
        const QList<ui::LlamadaDialogo> m = dialogos.llamadasDe(ui::LlamadaDialogo::Mensaje);
        db::estableceLectorJet({});
        settings::estableceFichero(QString());
        ui::estableceDialogos(nullptr);
        CierraBases();

        QVERIFY(!arrancado);
        QVERIFY(presentacionVisible);
        QVERIFY(!frmEntrada::instancia());
        QCOMPARE(m.size(), 1);
        QVERIFY2(m.first().texto.contains(carpeta + QStringLiteral("Vortane2015.mdb")),
                 qPrintable(m.first().texto));
        QVERIFY2(m.first().texto.contains(QStringLiteral("Ha fallado el lector")) &&
                     m.first().texto.contains(QStringLiteral("no terminó en 3 segundos")),
                 qPrintable(m.first().texto));
        QFile lanzamientos(registro);
        QVERIFY(lanzamientos.open(QIODevice::ReadOnly));
        QCOMPARE(lanzamientos.readAll().count('\n'), 1);
    }

    // The program ended by a signal while its Jet reader hangs takes the
    // reader with it: no reader is left running on its own. This process
    // adopts what the program leaves behind, so the reader's end is seen.
    void lectorNoSobreviveAlPrograma()
    {
        QVERIFY(::prctl(PR_SET_CHILD_SUBREAPER, 1) == 0);
        const QString raiz = dir.filePath(QStringLiteral("huerfano"));
        datos(QStringLiteral("huerfano"), true);
        const QString programa = raiz + QStringLiteral("/instalado/") +
                                 QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QDir().mkpath(QFileInfo(programa).path());
        copia(QCoreApplication::applicationFilePath(), programa);
        const QString lector = QFileInfo(programa).path() + QStringLiteral("/vortane2015-jet");
        const QString pidLector = raiz + QStringLiteral("/lector.pid");
        QFile guion(lector);
        QVERIFY(guion.open(QIODevice::WriteOnly));
        guion.write(QStringLiteral("#!/bin/sh\necho $$ > '%1.tmp'\nmv '%1.tmp' '%1'\nexec sleep 120\n")
                        .arg(pidLector)
                        .toUtf8());
        guion.close();
        QVERIFY(QFile::setPermissions(lector, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess p;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QLatin1String(kAjustesDelArranque), raiz + QStringLiteral("/ajustes.ini"));
        p.setProcessEnvironment(entorno);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(programa, {});
        QVERIFY(p.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidLector), 60000);
        QFile f(pidLector);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(f.readAll().trimmed().toLong());
        QVERIFY(pid > 0);

        p.terminate(); // SIGTERM, as the session's end or an operator's kill sends it
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);

        int estado = 0;
        pid_t r = 0;
        QElapsedTimer desde;
        desde.start();
        while ((r = ::waitpid(pid, &estado, WNOHANG)) == 0 && !desde.hasExpired(10000))
            QTest::qWait(20);
        if (r == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &estado, 0);
        }
        QVERIFY2(r == pid, "the reader went on running after the program ended");
        QVERIFY(WIFSIGNALED(estado));
    }
};

int main(int argc, char *argv[])
{
    Aplicacion app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    if (qEnvironmentVariableIsSet(kAjustesDelArranque))
        return arranqueAparte();
    TstArranqueDanado prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}

#include "tst_arranque_danado.moc"
