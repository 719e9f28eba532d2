// The check of a database opened to be read: the structure of an SQLite file
// and the code columns in either format, each failure naming the file and
// what is wrong.
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/db/Danos.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <QTest>
#include <optional>

using db::Database;
using db::Modo;

namespace
{

// Reads a schema script from the source tree's data/schema directory. A missing or unreadable file
// stops the whole run with qFatal instead of failing one row, since every content check needs the
// script.
QString esquema(const QString &nombre)
{
    QFile f(QStringLiteral(VT_SOURCE_DIR "/data/schema/") + nombre);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no schema %s", qPrintable(nombre));
    return QString::fromUtf8(f.readAll());
}

// Each entry names a table, a column and the number of digits its codes take: PROVINCIA with 2
// lets "08" pass and refuses "0x". The last two entries name a table and a column that the built
// file lacks, yet the "sana" row must pass, so a listed code column that is absent fails nothing.
const std::vector<db::ColumnaCodigo> kCodigos = {
    {"AMBITOS", "AUTONOMIA", 2},        {"AMBITOS", "PROVINCIA", 2},        {"AMBITOS", "MUNICIPIO", 3},
    {"CANDIDATURAS", "CANDIDATURA", 4}, {"CANDIDATURAS", "AGR_ESTATAL", 4}, {"NO_EXISTE", "CODIGO", 2},
    {"AMBITOS", "NO_EXISTE", 2},
};

} // namespace

class TestComprobacion : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;

  private slots:
    // Every file the cases write lives in dir_, and QTemporaryDir removes it when the test object
    // is destroyed.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each row builds one file with the damage named by dano. fragmentos lists substrings that the
    // failure's description must all contain.
    void baseSqlite_data()
    {
        QTest::addColumn<QString>("dano");
        QTest::addColumn<QStringList>("fragmentos"); // empty: the check passes
        QTest::newRow("sana") << "" << QStringList{};
        // The page is damaged after the file is written and closed, so only a check that reads the
        // file's structure meets it, and the message is general.
        QTest::newRow("página de una tabla") << "pagina" << QStringList{"no supera la comprobación"};
        // "0x" has the two characters PROVINCIA takes but not two digits. The message must name
        // the column, the table, the quoted value and the digit count.
        QTest::newRow("código con una letra")
            << "letra" << QStringList{"PROVINCIA", "AMBITOS", "\"0x\"", "2 cifras"};
        QTest::newRow("código corto") << "corto" << QStringList{"CANDIDATURA", "CANDIDATURAS", "\"12\""};
        // "19 " has the three characters MUNICIPIO takes, so a length test alone would let it
        // through; the space itself must be refused.
        QTest::newRow("código con espacio") << "espacio" << QStringList{"MUNICIPIO", "\"19 \""};
    }
    void baseSqlite()
    {
        QFETCH(QString, dano);
        QFETCH(QStringList, fragmentos);
        // The damage is part of the file name, so each row writes a file of its own; "sana" gives
        // "elecciones-.mdb".
        const QString ruta = dir_.filePath(QStringLiteral("elecciones-%1.mdb").arg(dano));
        {
            // The inner block closes the writing connection and its transaction before the file is
            // damaged or opened again to be read.
            auto b = fixtures::creaBaseElecciones(ruta);
            db::Transaccion t(*b);
            // Enough rows for the table to take pages of its own.
            for (int i = 0; i < 400; ++i)
                fixtures::insertaFila(
                    *b, "CANDIDATURAS",
                    {{"CANDIDATURA", QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'))},
                     {"SIGLA", QStringLiteral("SIGLA %1").arg(i)},
                     {"AGR_ESTATAL", i % 3 ? QVariant(QStringLiteral("0001")) : QVariant()}});
            fixtures::insertaFila(*b, "AMBITOS",
                                  {{"AUTONOMIA", "09"},
                                   {"PROVINCIA", dano == "letra" ? "0x" : "08"},
                                   {"COMARCA", "13"},
                                   {"MUNICIPIO", dano == "espacio" ? "19 " : "019"},
                                   {"DISTRITO", "00"}});
            // The last code written, "0399", becomes "12" inside the same transaction: two digits
            // where CANDIDATURA takes four.
            if (dano == "corto")
                b->ejecuta("UPDATE CANDIDATURAS SET CANDIDATURA = '12' WHERE CANDIDATURA = '0399'");
            t.commit();
        }
        if (dano == "pagina")
            QVERIFY(fixtures::danaPaginaSqlite(ruta, "CANDIDATURAS"));
        // The open runs read-only with the fixtures' password. The damaged page is not met here,
        // but only by the check below.
        auto base = Database::abre(ruta, Modo::SoloLectura, fixtures::contrasenaPruebas);
        db::Comprobacion comprobacion(*base, kCodigos);
        try {
            // espera gives the outcome of the check and throws db::Error when it fails.
            comprobacion.espera();
            // Reaching this line means the check passed, which only a row with no expected
            // fragments allows.
            QVERIFY2(fragmentos.isEmpty(), "the check must fail");
        } catch (const db::Error &e) {
            QVERIFY2(!fragmentos.isEmpty(), qPrintable(e.descripcion()));
            // Every failure must name the file in double quotes, whatever the damage.
            QVERIFY2(e.descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)),
                     qPrintable(e.descripcion()));
            for (const QString &f : fragmentos)
                QVERIFY2(e.descripcion().contains(f), qPrintable(e.descripcion()));
        }
        // From the path, before the file is opened: its structure alone.
        const bool estructura = dano == "pagina";
        // This check gets only the path, with no open connection or code list. The code damages
        // ("letra", "corto", "espacio") must pass it, and only "pagina" fails.
        db::Comprobacion porRuta(ruta);
        try {
            porRuta.espera();
            QVERIFY2(!estructura, "the check by path must fail");
        } catch (const db::Error &e) {
            QVERIFY2(estructura, qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)),
                     qPrintable(e.descripcion()));
        }
    }

    // What the program reads, from the schema script itself: a table or
    // column missing, a table that must hold rows and holds none.
    void contenido_data()
    {
        // sql is a script run on the built file before it is checked; an empty string runs
        // nothing.
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("fragmentos"); // empty: the check passes
        QTest::newRow("completa") << "" << QStringList{};
        // A file without password has no such table, and needs none.
        QTest::newRow("sin tabla de acceso") << "DROP TABLE _ACCESO" << QStringList{};
        QTest::newRow("sin tabla") << "DROP TABLE COLORES" << QStringList{"Falta la tabla \"COLORES\""};
        QTest::newRow("tabla de índices")
            << "DROP TABLE _INDICES" << QStringList{"Falta la tabla \"_INDICES\""};
        QTest::newRow("columna renombrada")
            << "ALTER TABLE ESCRUTINIO RENAME COLUMN CENSO_ACT TO CENSO_ACTUAL"
            << QStringList{"Falta la columna \"CENSO_ACT\" de la tabla \"ESCRUTINIO\""};
        // AMBITOS is the table that db::Contenido names below as one that must hold rows.
        QTest::newRow("ámbitos vacía")
            << "DELETE FROM AMBITOS" << QStringList{"La tabla \"AMBITOS\"", "está vacía"};
        // A unique key of the schema made again without UNIQUE, or unique on
        // other columns, or a primary key lost with its table rebuilt: the
        // rows themselves must then hold each key once. Nulls, as in a
        // unique index, repeat nothing.
        const QString ambitosSinUnica =
            QStringLiteral("DROP INDEX AMBITOS_PrimaryKey; "
                           "CREATE INDEX AMBITOS_PrimaryKey ON AMBITOS (AUTONOMIA, PROVINCIA, COMARCA, "
                           "MUNICIPIO, DISTRITO);");
        const QStringList ambitosRepetidos{
            "está dañada y no se puede leer (filas repetidas en la tabla AMBITOS)"};
        QTest::newRow("clave no única, sin repetidas") << ambitosSinUnica << QStringList{};
        // With the single AMBITOS row built in contenido(), the copy leaves two identical rows.
        QTest::newRow("clave no única, fila repetida")
            << ambitosSinUnica + "INSERT INTO AMBITOS SELECT * FROM AMBITOS" << ambitosRepetidos;
        // The unique index includes NOMBRE, so the copied rows, which differ only in NOMBRE, are
        // accepted by the file. They still repeat the five key columns, which the check must
        // refuse.
        QTest::newRow("única en otras columnas, clave repetida")
            << "DROP INDEX AMBITOS_PrimaryKey; CREATE UNIQUE INDEX AMBITOS_PrimaryKey ON AMBITOS (AUTONOMIA, "
               "PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, NOMBRE); INSERT INTO AMBITOS SELECT AUTONOMIA, "
               "PROVINCIA, COMARCA, MUNICIPIO, DISTRITO, 'Otro nombre', TRAMO FROM AMBITOS"
            << ambitosRepetidos;
        // CREATE TABLE ... AS SELECT copies the rows without any key or index, and the rename
        // gives the table its old name back.
        const QString candidaturasSinClave =
            QStringLiteral("CREATE TABLE C AS SELECT * FROM CANDIDATURAS; DROP TABLE CANDIDATURAS; "
                           "ALTER TABLE C RENAME TO CANDIDATURAS; ");
        QTest::newRow("clave primaria perdida, clave repetida")
            << candidaturasSinClave + "INSERT INTO CANDIDATURAS (CANDIDATURA) VALUES ('0001'), ('0001')"
            << QStringList{"filas repetidas en la tabla CANDIDATURAS"};
        // Two Nulls and one "0001" repeat no key, as in a unique index, so this row passes.
        QTest::newRow("clave primaria perdida, nulos")
            << candidaturasSinClave + "INSERT INTO CANDIDATURAS (CANDIDATURA) VALUES (NULL), (NULL), ('0001')"
            << QStringList{};
    }
    void contenido()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, fragmentos);
        // Each row writes a file named after its data tag.
        const QString ruta = dir_.filePath(QStringLiteral("contenido-%1.mdb").arg(QTest::currentDataTag()));
        {
            auto b = fixtures::creaBaseElecciones(ruta);
            // A single row, so AMBITOS is empty only in the row whose script deletes it.
            fixtures::insertaFila(*b, "AMBITOS",
                                  {{"AUTONOMIA", "09"},
                                   {"PROVINCIA", "08"},
                                   {"COMARCA", "13"},
                                   {"MUNICIPIO", "019"},
                                   {"DISTRITO", "00"}});
            if (!sql.isEmpty())
                b->ejecutaScript(sql);
        }
        // db::Contenido pairs the program's schema script with the tables that must not be empty.
        const db::Contenido contenido{esquema("elecciones.sql"), {QStringLiteral("AMBITOS")}};
        auto base = Database::abre(ruta, Modo::SoloLectura,
                                   sql.contains("_ACCESO") ? QString() : fixtures::contrasenaPruebas);
        db::Comprobacion comprobacion(*base, kCodigos, false, contenido);
        // The same file is judged twice: by a check on the open connection and by compruebaArchivo
        // on the path. The lambda turns the thrown error into an optional, so one loop demands the
        // same outcome and fragments from both.
        for (const std::optional<db::Error> &fallo : {[&]() -> std::optional<db::Error> {
                                                          try {
                                                              comprobacion.espera();
                                                          } catch (const db::Error &e) {
                                                              return e;
                                                          }
                                                          return std::nullopt;
                                                      }(),
                                                      db::Comprobacion::compruebaArchivo(ruta, contenido)}) {
            QCOMPARE(fallo.has_value(), !fragmentos.isEmpty());
            if (!fallo)
                continue;
            QVERIFY2(fallo->descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)),
                     qPrintable(fallo->descripcion()));
            for (const QString &f : fragmentos)
                QVERIFY2(fallo->descripcion().contains(f), qPrintable(fallo->descripcion()));
        }
    }

    // The schema the program brings is the measure of every file: one that
    // does not run, or defines nothing, fails the check as a fault of the
    // installation, never lets the file through unchecked.
    void esquemaRoto_data()
    {
        QTest::addColumn<QString>("guion");
        // "CREATE AMBITOS" is not valid SQL, so the schema script fails to run.
        QTest::newRow("sentencia rota")
            << esquema("elecciones.sql").replace("CREATE TABLE AMBITOS", "CREATE AMBITOS");
        // A script that holds only a comment runs but defines no table.
        QTest::newRow("ninguna tabla") << "-- nada";
    }
    void esquemaRoto()
    {
        QFETCH(QString, guion);
        // Both rows use one file, built only by the first row that finds it missing.
        const QString ruta = dir_.filePath(QStringLiteral("esquema-roto.mdb"));
        if (!QFile::exists(ruta))
            (void)fixtures::creaBaseElecciones(ruta);
        const db::Contenido contenido{guion, {QStringLiteral("AMBITOS")}};
        auto base = Database::abre(ruta, Modo::SoloLectura, fixtures::contrasenaPruebas);
        // Keeps the error from the check on the connection, beside the one compruebaArchivo
        // returns.
        std::optional<db::Error> enHilo;
        try {
            db::Comprobacion(*base, kCodigos, false, contenido).espera();
        } catch (const db::Error &e) {
            enHilo = e;
        }
        for (const std::optional<db::Error> &fallo :
             {enHilo, db::Comprobacion::compruebaArchivo(ruta, contenido)}) {
            // A schema that does not run, or defines nothing, must fail both checks with motivo
            // Esquema. The message names the file and says the installation is damaged.
            QVERIFY2(fallo, "a schema that cannot be read must fail the check");
            QCOMPARE(fallo->motivo(), db::Error::Motivo::Esquema);
            QVERIFY2(
                fallo->descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)) &&
                    fallo->descripcion().contains(QStringLiteral("instalación del programa está dañada")),
                qPrintable(fallo->descripcion()));
        }
    }

    // The copy of a Jet file has its codes checked like a file of SQLite's;
    // it is refused under the Jet file's name.
    void copiaJet()
    {
        const QString ruta = fixtures::muestraJet("Vortane2015.mdb");
        // Besides the sample's password, the open gets the schema script.
        auto base = Database::abre(ruta, Modo::SoloLectura, fixtures::contrasenaMuestraJet,
                                   esquema("elecciones.sql"));
        db::Comprobacion sana(*base, kCodigos, true,
                              db::Contenido{esquema("elecciones.sql"), {QStringLiteral("AMBITOS")}});
        sana.espera();
        // By path, a Jet file (read whole into a copy) and a missing one are
        // left to their opening.
        db::Comprobacion(ruta).espera();
        db::Comprobacion(dir_.filePath(QStringLiteral("no-existe.mdb"))).espera();
        // SIGLA holds names, listed here as a four-digit code column. The check must refuse it,
        // naming the Jet file's path and the column.
        db::Comprobacion siglas(*base, {{"CANDIDATURAS", "SIGLA", 4}});
        try {
            siglas.espera();
            QFAIL("the names of the candidatures are no codes");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().contains(QStringLiteral("\"%1\"").arg(ruta)),
                     qPrintable(e.descripcion()));
            QVERIFY2(e.descripcion().contains("SIGLA"), qPrintable(e.descripcion()));
        }
    }
};

QTEST_GUILESS_MAIN(TestComprobacion)
#include "tst_db_comprobacion.moc"
