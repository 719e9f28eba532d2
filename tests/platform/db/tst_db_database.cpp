/*
 * Exercises db::Database and db::Error: opening and attaching with their failures, read-only
 * refusal, Null against zero and empty text, the CUOTA and DIFERENCIA figures in SQL and in C++,
 * bound parameters, affected-row counts, batched rows, transactions, links to attached tables, and
 * damage and locks that name the file they are in. initTestCase builds the shared files that later
 * cases open by name: an election file with one candidature, a text file and an empty file. Each
 * case expects db::Error on failure, with descripcion naming the file for the operator and detalle
 * holding the engine's words and the statement.
 */
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/db/Bloqueos.h"
#include "fixtures/db/Danos.h"
#include "platform/db/Comprobacion.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

using db::Database;
using db::Modo;

class TestDatabase : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    // The election file built in initTestCase, with the single CANDIDATURAS row "0001"/"AAA".
    // abreFalla opens it, soloLecturaNoEscribe reads it and adjuntaYVincula copies it.
    QString elecciones_;

    QString ruta(const QString &nombre) const { return dir_.filePath(nombre); }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // A held lock fails at once here; the program's own wait is for start-up to show.
        db::estableceEsperaBloqueo(100);
        elecciones_ = ruta("Vortane2015.mdb");
        auto base = fixtures::creaBaseElecciones(elecciones_);
        fixtures::insertaFila(*base, "CANDIDATURAS", {{"CANDIDATURA", "0001"}, {"SIGLA", "AAA"}});
        QFile texto(ruta("texto.mdb"));
        QVERIFY(texto.open(QIODevice::WriteOnly));
        // Twenty lines of plain text, so the file has content but no database header.
        texto.write(QByteArray("Esto no es una base de datos, solo un texto cualquiera.\n").repeated(20));
        QFile vacia(ruta("vacia.mdb"));
        // Opened for writing and never written, so the file is left with zero bytes.
        QVERIFY(vacia.open(QIODevice::WriteOnly));
    }

    void abreFalla_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("contrasena");
        QTest::addColumn<int>("modo");
        // noEsBase says whether the description must call the file not a valid database. Only the
        // text and the empty file should.
        QTest::addColumn<bool>("noEsBase");
        QTest::newRow("no existe") << "falta.mdb"
                                   << "" << int(Modo::SoloLectura) << false;
        // Even a writable open must not create the missing file, which the last check of abreFalla
        // confirms.
        QTest::newRow("no existe, escritura") << "falta.mdb"
                                              << "" << int(Modo::LecturaEscritura) << false;
        QTest::newRow("no es una base") << "texto.mdb"
                                        << "" << int(Modo::SoloLectura) << true;
        QTest::newRow("cero bytes") << "vacia.mdb"
                                    << "" << int(Modo::SoloLectura) << true;
        QTest::newRow("contrasena erronea") << "Vortane2015.mdb"
                                            << "QTX847315" << int(Modo::SoloLectura) << false;
        QTest::newRow("sin contrasena") << "Vortane2015.mdb"
                                        << "" << int(Modo::SoloLectura) << false;
    }
    void abreFalla()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, contrasena);
        QFETCH(int, modo);
        QFETCH(bool, noEsBase);
        try {
            auto base = Database::abre(ruta(archivo), Modo(modo), contrasena);
            QFAIL("the open must fail");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().contains(ruta(archivo)), qPrintable(e.descripcion()));
            QCOMPARE(e.descripcion().contains("no es una base de datos válida"), noEsBase);
            // A wrong password given by the user must never appear in the message.
            if (!contrasena.isEmpty())
                QVERIFY(!e.descripcion().contains(contrasena));
        }
        QVERIFY(archivo != "falta.mdb" || !QFile::exists(ruta(archivo)));
    }

    void soloLecturaNoEscribe()
    {
        auto base = Database::abre(elecciones_, Modo::SoloLectura, fixtures::contrasenaPruebas);
        // texto reads SIGLA from the first row, the one row built in initTestCase.
        QCOMPARE(base->consulta("SELECT SIGLA FROM CANDIDATURAS").texto("SIGLA"), QString("AAA"));
        try {
            base->ejecuta("DELETE FROM CANDIDATURAS");
            QFAIL("a read-only database must refuse writes");
        } catch (const db::Error &e) {
            // The operator reads which file; the engine's words go to the log.
            QCOMPARE(e.motivo(), db::Error::Motivo::SoloLectura);
            QVERIFY2(e.descripcion().contains(elecciones_), qPrintable(e.descripcion()));
            // The engine's "readonly" goes only to detalle, and the statement stays out of
            // descripcion.
            QVERIFY2(e.detalle().contains("readonly"), qPrintable(e.detalle()));
            QVERIFY(!e.descripcion().contains("DELETE"));
        }
    }

    void nuloCeroYVacio()
    {
        auto base = Database::crea(ruta("nulos.db"));
        base->ejecuta("CREATE TABLE T (ID INTEGER, N INTEGER, S TEXT)");
        // Row 1 holds Nulls, row 2 holds zero and empty text, and row 3 holds real values.
        base->ejecuta("INSERT INTO T VALUES (1, NULL, NULL), (2, 0, ''), (3, 5, 'x')");
        // Row 4 binds a null QVariant, which is stored as Null, and QString(), which is stored as
        // empty text.
        base->ejecuta("INSERT INTO T VALUES (4, ?, ?)",
                      {QVariant(), QString()}); // QString() is text, not NULL

        auto r = base->consulta("SELECT * FROM T ORDER BY ID");
        QVERIFY(r.esNulo("N") && r.esNulo("S"));
        // Row ID 2: 0 and '' are values, not Null.
        r.moveNext();
        QVERIFY(!r.esNulo("N") && !r.esNulo("S"));
        QCOMPARE(r.valor("N"), QVariant(qlonglong(0)));
        QCOMPARE(r.valor("S"), QVariant(QString("")));
        // Bookmark 3 counts from zero, so with rows ordered by ID it is the row with ID 4.
        r.setBookmark(3);
        QVERIFY(r.esNulo("N"));
        QVERIFY(!r.esNulo("S"));

        // S = '' matches IDs 2 and 4, so the second result row, index 1, holds ID 4.
        const auto vacios = base->consulta("SELECT ID FROM T WHERE S = ? ORDER BY ID", {QString("")});
        QCOMPARE(vacios.recordCount(), 2);
        QCOMPARE(vacios.valor(1, "ID").toInt(), 4);
    }

    // A figure worked out from two counts, read by the C++ rules and by the
    // SQL functions alike: beyond a count's or a share's range only when the
    // counts give it.
    void cifrasDeDosCuentas_data()
    {
        QTest::addColumn<bool>("cuota"); // CUOTA(x, parte, todo), else DIFERENCIA(x, a, b)
        QTest::addColumn<QVariant>("x");
        QTest::addColumn<QVariant>("a");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<QVariant>("esperado");
        const QVariant nulo;
        // With no counts, a figure comes back as it is.
        QTest::newRow("a count") << false << QVariant(5) << nulo << nulo << QVariant(5);
        // 178 − 179 = −1, so a negative difference is accepted when the counts give it.
        QTest::newRow("the difference below 0")
            << false << QVariant(-1) << QVariant(178) << QVariant(179) << QVariant(-1);
        // −5 is not 178 − 179, so the result is Null.
        QTest::newRow("not the difference")
            << false << QVariant(-5) << QVariant(178) << QVariant(179) << nulo;
        QTest::newRow("of a damaged count")
            << false << QVariant(-1) << QVariant(178) << QVariant("x") << nulo;
        // −0.5 equals 0.5 − 1 but is not whole, so it is refused.
        QTest::newRow("not whole") << false << QVariant(-0.5) << QVariant(0.5) << QVariant(1) << nulo;
        QTest::newRow("a share") << true << QVariant(50.0) << nulo << nulo << QVariant(50.0);
        // 179 / 178 × 100 = 100.5617…, which rounds to 100.56, so a share above 100 is accepted.
        QTest::newRow("above 100, rounded")
            << true << QVariant(100.56) << QVariant(179) << QVariant(178) << QVariant(100.56);
        // −1 / 3 × 100 = −33.333…, cut to −33.33.
        QTest::newRow("below 0, cut")
            << true << QVariant(-33.33) << QVariant(-1) << QVariant(3) << QVariant(-33.33);
        // 100.58 is more than rounding away from 100.56, so the result is Null.
        QTest::newRow("a hundredth off")
            << true << QVariant(100.58) << QVariant(179) << QVariant(178) << nulo;
        QTest::newRow("without its counts") << true << QVariant(100.56) << nulo << QVariant(178) << nulo;
        // With both counts 0, the share 100.0 is accepted.
        QTest::newRow("over no whole")
            << true << QVariant(100.0) << QVariant(0) << QVariant(0) << QVariant(100.0);
        // A part of 1 over a whole of 0 gives no share, so 101.0 is refused.
        QTest::newRow("over 0") << true << QVariant(101.0) << QVariant(1) << QVariant(0) << nulo;
        QTest::newRow("text") << true << QVariant("y") << QVariant(179) << QVariant(178) << nulo;
    }
    void cifrasDeDosCuentas()
    {
        QFETCH(bool, cuota);
        QFETCH(QVariant, x);
        QFETCH(QVariant, a);
        QFETCH(QVariant, b);
        QFETCH(QVariant, esperado);
        auto base = Database::crea(ruta("cifras.db"));
        // The same values go through the SQL function on a fresh connection and through the C++
        // function below, and both must agree.
        const QVariant sql =
            base->consulta(cuota ? "SELECT CUOTA(?, ?, ?) AS V" : "SELECT DIFERENCIA(?, ?, ?) AS V",
                           {x, a, b})
                .valor("V");
        QVariant cpp;
        if (cuota) {
            // A Null part stays nullopt. b goes through db::cuenta, so a text whole reaches cuota
            // as cuenta turns it.
            const auto parte = a.isNull() ? std::nullopt : std::optional<qint64>(a.toLongLong());
            if (const auto v = db::cuota(x, parte, db::cuenta(b)))
                cpp = *v;
        } else if (const auto v = db::diferencia(x, a, b)) {
            cpp = *v;
        }
        QCOMPARE(sql.isNull(), esperado.isNull());
        QCOMPARE(cpp.isNull(), esperado.isNull());
        if (!esperado.isNull()) {
            QCOMPARE(sql.toDouble(), esperado.toDouble());
            QCOMPARE(cpp.toDouble(), esperado.toDouble());
        }
    }

    void parametroConComilla()
    {
        auto base = Database::crea(ruta("comillas.db"));
        base->ejecuta("CREATE TABLE T (NOMBRE TEXT)");
        // The apostrophe is bound as a parameter, so the text is stored as written.
        base->ejecuta("INSERT INTO T VALUES (?)", {"L'Hospitalet de Llobregat"});
        QCOMPARE(base->consulta("SELECT count(*) AS N FROM T WHERE NOMBRE = ?", {"L'Hospitalet de Llobregat"})
                     .valor("N")
                     .toInt(),
                 1);
        // Bound text is matched literally, so this string finds no row instead of matching all of
        // them.
        QCOMPARE(base->consulta("SELECT count(*) AS N FROM T WHERE NOMBRE = ?", {"x' OR '1'='1"})
                     .valor("N")
                     .toInt(),
                 0);
    }

    void ejecutaCuentaYFalla()
    {
        auto base = Database::crea(ruta("ejecuta.db"));
        base->ejecuta("CREATE TABLE T (A INTEGER)");
        base->ejecuta("INSERT INTO T VALUES (1), (2), (3)");
        // ejecuta returns the rows changed. A >= 2 matches the values 2 and 3, so the result is 2.
        QCOMPARE(base->ejecuta("UPDATE T SET A = A + 1 WHERE A >= ?", {2}), 2);
        QCOMPARE(base->ejecuta("DELETE FROM T"), 3);
        try {
            base->ejecuta("INSERT INTO NOEXISTE VALUES (1)");
            QFAIL("must throw");
        } catch (const db::Error &e) {
            // detalle holds the engine's message together with the statement, while descripcion
            // holds neither.
            QVERIFY2(e.detalle().contains("no such table"), qPrintable(e.detalle()));
            QVERIFY2(e.detalle().contains("INSERT INTO NOEXISTE"), qPrintable(e.detalle()));
            QVERIFY(!e.descripcion().contains("INSERT"));
        }
    }

    // One statement, one row of values after another: every row in order,
    // each with its own values (no value left over from the row before), texts
    // stored as the same characters (accents too) and "" apart from Null;
    // values that do not fill whole rows, and a failing row, throw.
    void ejecutaFilas()
    {
        auto base = Database::crea(ruta("filas.db"));
        base->ejecuta("CREATE TABLE T (A TEXT, B REAL UNIQUE)");
        const QString sql = QStringLiteral("INSERT INTO T (A, B) VALUES (?, ?)");
        // The flat list is split by the statement's two parameters into four rows: ("Geltrú",
        // 1.5), (Null, 2.0), ("", 0.25) and ("x", 0.5).
        QCOMPARE(base->ejecutaFilas(sql, {QStringLiteral("Geltrú"), 1.5, QVariant(), 2.0, QString(""), 0.25,
                                          QStringLiteral("x"), 0.5}),
                 4);
        const db::Recordset r = base->consulta("SELECT A, B, typeof(A), length(A) FROM T ORDER BY rowid");
        QCOMPARE(r.recordCount(), 4);
        QCOMPARE(r.valor(0, 0).toString(), QStringLiteral("Geltrú"));
        // length counts characters, so "Geltrú" gives 6 and the accent is kept as one character.
        QCOMPARE(r.valor(0, 3).toInt(), 6);
        QVERIFY(r.valor(1, 0).isNull());
        // Row 3's "" is stored as text of length 0, not as Null.
        QCOMPARE(r.valor(2, 2).toString(), QStringLiteral("text"));
        QCOMPARE(r.valor(2, 3).toInt(), 0);
        QCOMPARE(r.valor(2, 1).toDouble(), 0.25);
        QCOMPARE(r.valor(3, 0).toString(), QStringLiteral("x"));
        QCOMPARE(base->consulta("SELECT count(*) FROM T WHERE A = ?", {QStringLiteral("Geltrú")})
                     .valor(0, 0)
                     .toInt(),
                 1);
        QCOMPARE(base->ejecutaFilas(sql, {}), 0);
        // Three values do not fill whole two-value rows.
        QVERIFY_THROWS_EXCEPTION(db::Error, base->ejecutaFilas(sql, {"y", 3.0, "w"}));
        // The second row repeats B = 1.5, which UNIQUE refuses.
        QVERIFY_THROWS_EXCEPTION(db::Error, base->ejecutaFilas(sql, {"y", 3.0, "w", 1.5}));
        // Four rows plus a single ("y", 3.0), whichever refused call wrote it. UNIQUE on B keeps a
        // second 3.0 out.
        QCOMPARE(base->consulta("SELECT count(*) FROM T").valor(0, 0).toInt(), 5);
        // The statement, kept compiled, runs again with values of its own.
        QCOMPARE(base->ejecuta(sql, {QStringLiteral("v"), 7.0}), 1);
        QCOMPARE(base->consulta("SELECT A FROM T WHERE B = 7").valor(0, 0).toString(), QStringLiteral("v"));
    }

    void transaccion()
    {
        auto base = Database::crea(ruta("transaccion.db"));
        base->ejecuta("CREATE TABLE T (A INTEGER)");
        {
            db::Transaccion t(*base);
            base->ejecuta("INSERT INTO T VALUES (1)");
        } // no commit: undone
        // The transaction was destroyed without commit, so its insert is gone.
        QCOMPARE(base->consulta("SELECT count(*) AS N FROM T").valor("N").toInt(), 0);
        try {
            db::Transaccion t(*base);
            base->ejecuta("INSERT INTO T VALUES (1)");
            // The throw comes before commit, so the insert of 1 above is undone as well.
            base->ejecuta("INSERT INTO NOEXISTE VALUES (1)");
            t.commit();
        } catch (const db::Error &) {
        }
        QCOMPARE(base->consulta("SELECT count(*) AS N FROM T").valor("N").toInt(), 0);
        {
            db::Transaccion t(*base);
            base->ejecuta("INSERT INTO T VALUES (2)");
            t.commit();
        }
        QCOMPARE(base->consulta("SELECT A FROM T").valor("A").toInt(), 2);
    }

    void adjuntaYVincula()
    {
        auto analisis = Database::crea(ruta("analisis.mdb"));
        // A stale local table with the link's name goes away.
        analisis->ejecuta("CREATE TABLE CANDIDATURAS (VIEJA INTEGER)");
        // A path with characters that mean something in a URI.
        const QString copia = ruta("dades d'eleccions #1 100%.mdb");
        // The copy is attached rather than elecciones_, so the path's apostrophe, spaces, '#' and
        // '%' are exercised.
        QVERIFY(QFile::copy(elecciones_, copia));
        analisis->adjunta(copia, "elecciones", fixtures::contrasenaPruebas);
        for (int vez = 0; vez < 2; ++vez) // the links are rebuilt at every start
            analisis->vinculaTabla("CANDIDATURAS", "elecciones", "CANDIDATURAS");
        analisis->vinculaTabla("RESULTADOS", "elecciones", "RESULTADOS");

        analisis->ejecuta("CREATE TABLE SIMULACION (CANDIDATURA TEXT, SIGLA TEXT)");
        // The bracket-quoted name reads the linked table, and its single row is copied.
        QCOMPARE(analisis->ejecuta("INSERT INTO SIMULACION SELECT CANDIDATURA, SIGLA FROM [CANDIDATURAS]"),
                 1);
        QCOMPARE(analisis->consulta("SELECT SIGLA FROM SIMULACION").texto("SIGLA"), QString("AAA"));
        QVERIFY(
            analisis->consulta("SELECT name FROM main.sqlite_master WHERE name = 'CANDIDATURAS'").vacio());
        try {
            // Linking a table the attached file lacks must fail, naming the attached file.
            analisis->vinculaTabla("X", "elecciones", "NOEXISTE");
            QFAIL("must throw");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().contains(copia), qPrintable(e.descripcion()));
        }
        // Attached read-only: the links never write into the election file.
        QVERIFY_THROWS_EXCEPTION(db::Error, analisis->ejecuta("DELETE FROM CANDIDATURAS"));
    }

    // A statement that meets damage names the file the damage is in: the
    // attached file's own, or this connection's.
    void falloEnLaBaseAdjunta_data()
    {
        QTest::addColumn<bool>("danaLaAdjunta");
        QTest::newRow("la adjunta") << true;
        QTest::newRow("la propia") << false;
    }
    void falloEnLaBaseAdjunta()
    {
        QFETCH(bool, danaLaAdjunta);
        const QString adjunta = ruta(QStringLiteral("adjunta-%1.mdb").arg(danaLaAdjunta));
        const QString propia = ruta(QStringLiteral("propia-%1.mdb").arg(danaLaAdjunta));
        {
            auto b = fixtures::creaBaseElecciones(adjunta);
            auto p = Database::crea(propia);
            p->ejecuta("CREATE TABLE SIMULACION (CANDIDATURA TEXT, SIGLA TEXT)");
            // Each file gets its own transaction, and both commit after all the rows are written.
            db::Transaccion tb(*b), tp(*p);
            // Enough rows for each table to take pages of its own.
            for (int i = 0; i < 400; ++i) {
                const QString codigo = QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
                fixtures::insertaFila(*b, "CANDIDATURAS",
                                      {{"CANDIDATURA", codigo}, {"SIGLA", "SIGLA " + codigo}});
                p->ejecuta("INSERT INTO SIMULACION VALUES (?, ?)", {codigo, "SIGLA " + codigo});
            }
            tb.commit();
            tp.commit();
        }
        // propia is opened writable without a password before the other file is attached to it.
        auto analisis = Database::abre(propia, Modo::LecturaEscritura);
        analisis->adjunta(adjunta, "elecciones", fixtures::contrasenaPruebas);
        analisis->vinculaTabla("CANDIDATURAS", "elecciones", "CANDIDATURAS");
        // The damage is done after the attach and the link, on whichever file the row names.
        QVERIFY(fixtures::danaPaginaSqlite(danaLaAdjunta ? adjunta : propia,
                                           danaLaAdjunta ? "CANDIDATURAS" : "SIMULACION"));
        try {
            (void)analisis->consulta("SELECT count(*) FROM SIMULACION AS S, CANDIDATURAS AS C "
                                     "WHERE S.CANDIDATURA = C.CANDIDATURA AND C.SIGLA <> ''");
            QFAIL("the damage must be met");
        } catch (const db::Error &e) {
            // The join reads both files. The error must blame the damaged one, by motivo and by
            // path.
            QCOMPARE(e.motivo(), db::Error::Motivo::Danada);
            QCOMPARE(e.ruta(), danaLaAdjunta ? adjunta : propia);
        }
    }

    void adjuntaFalla_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QString>("contrasena");
        QTest::newRow("no existe") << "falta2.mdb"
                                   << "";
        QTest::newRow("contrasena erronea") << "Vortane2015.mdb"
                                            << "ZOWFEK";
        QTest::newRow("no es una base") << "texto.mdb"
                                        << "";
    }
    void adjuntaFalla()
    {
        QFETCH(QString, archivo);
        QFETCH(QString, contrasena);
        auto analisis = Database::crea(ruta("analisis2.mdb"));
        try {
            analisis->adjunta(ruta(archivo), "elecciones", contrasena);
            QFAIL("must throw");
        } catch (const db::Error &e) {
            QVERIFY2(e.descripcion().contains(ruta(archivo)), qPrintable(e.descripcion()));
        }
        // A refused attach must not leave the missing file behind.
        QVERIFY(archivo != "falta2.mdb" || !QFile::exists(ruta(archivo)));
        // Nothing stays attached after a refusal.
        QVERIFY(analisis->consulta("PRAGMA database_list").recordCount() <= 2);
    }

    // A file another program holds locked is told as such, naming that file,
    // whichever way it is reached: opened, attached, read through an earlier
    // attachment, written, or checked. A lock that only keeps writers out
    // lets it be opened and read.
    void bloqueos_data()
    {
        using fixtures::ClaseBloqueo;
        QTest::addColumn<int>("clase");
        QTest::addColumn<bool>("wal");
        QTest::addColumn<bool>("impideLeer");
        // impideLeer says whether the lock keeps readers out as well as writers.
        QTest::newRow("transacción exclusiva") << int(ClaseBloqueo::Exclusivo) << false << true;
        QTest::newRow("bloqueo pendiente") << int(ClaseBloqueo::Pendiente) << false << true;
        QTest::newRow("modo exclusivo") << int(ClaseBloqueo::ModoExclusivo) << false << true;
        QTest::newRow("modo exclusivo, WAL") << int(ClaseBloqueo::ModoExclusivo) << true << true;
        QTest::newRow("reservado") << int(ClaseBloqueo::Reservado) << false << false;
        QTest::newRow("escritor, WAL") << int(ClaseBloqueo::Reservado) << true << false;
    }
    void bloqueos()
    {
        QFETCH(int, clase);
        QFETCH(bool, wal);
        QFETCH(bool, impideLeer);
        // The data tag, with spaces turned into hyphens, goes into the file names, so each row has
        // files of its own.
        const QString etiqueta = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-');
        const QString archivo = ruta("bloqueada-" + etiqueta + ".mdb");
        const QString esquema = QStringLiteral("CREATE TABLE T (A INTEGER);");
        Database::crea(archivo)->ejecutaScript(esquema + "INSERT INTO T VALUES (1);" +
                                               (wal ? "PRAGMA journal_mode = WAL;" : ""));
        // Attached before the other program takes the file (in WAL mode a
        // connection keeps the file shared while it is open, and no other
        // program can then hold it to itself).
        auto antes = Database::crea(ruta("antes-" + etiqueta + ".mdb"));
        std::shared_ptr<Database> abierta;
        // In WAL mode with the file held exclusively, no attachment or open connection is made
        // beforehand, since either would keep the file shared.
        if (!(wal && impideLeer)) {
            antes->adjunta(archivo, "b");
            abierta = Database::abre(archivo, Modo::SoloLectura);
        }
        // otra is created before the lock is taken, so only its attach below meets the lock.
        auto otra = Database::crea(ruta("otra-" + etiqueta + ".mdb"));
        fixtures::Bloqueo bloqueo(archivo, fixtures::ClaseBloqueo(clase));
        QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));

        // Runs one operation and demands a db::Error with motivo Bloqueada that names the locked
        // file by path and in its description. No throw fails the row with the operation's name.
        auto esBloqueo = [&](const std::function<void()> &operacion, const char *que) {
            try {
                operacion();
            } catch (const db::Error &e) {
                QVERIFY2(e.motivo() == db::Error::Motivo::Bloqueada,
                         qPrintable(que + (": " + e.descripcion())));
                QCOMPARE(e.ruta(), archivo);
                QVERIFY2(e.descripcion().contains(archivo), qPrintable(e.descripcion()));
                return;
            }
            QFAIL(que);
        };
        // The check by path runs while the lock is held. Its result is judged below according to
        // the row.
        const std::optional<db::Error> comprobacion =
            db::Comprobacion::compruebaArchivo(archivo, db::Contenido{esquema, {"T"}});
        if (impideLeer) {
            esBloqueo([&] { Database::abre(archivo, Modo::SoloLectura); }, "open to read");
            esBloqueo([&] { Database::abre(archivo, Modo::LecturaEscritura); }, "open to write");
            esBloqueo([&] { otra->adjunta(archivo, "b"); }, "attach");
            // After the refused attach, the list shows only main.
            QCOMPARE(otra->consulta("PRAGMA database_list").recordCount(), 1);
            // Without WAL, the attachment made earlier and the connection already open must meet
            // the lock when they read.
            if (!wal) {
                esBloqueo([&] { (void)antes->consulta("SELECT count(*) FROM b.T"); },
                          "read through the attachment");
                // The check of what an open file holds finds it held, not lacking its tables.
                esBloqueo(
                    [&] {
                        db::Comprobacion(*abierta, {}, false, db::Contenido{esquema, {"T"}}).espera();
                    },
                    "content check");
            }
            QVERIFY(comprobacion);
            QCOMPARE(comprobacion->motivo(), db::Error::Motivo::Bloqueada);
            QCOMPARE(comprobacion->ruta(), archivo);
        } else {
            // A lock that keeps only writers out lets the file be opened and read, both directly
            // and through the earlier attachment.
            QCOMPARE(
                Database::abre(archivo, Modo::SoloLectura)->consulta("SELECT A FROM T").valor(0, 0).toInt(),
                1);
            QCOMPARE(antes->consulta("SELECT count(*) FROM b.T").valor(0, 0).toInt(), 1);
            QCOMPARE(comprobacion, std::nullopt);
            // The write is refused for the file written, not for the sound
            // file the statement reads beside it.
            auto base = Database::abre(archivo, Modo::LecturaEscritura);
            base->adjunta(ruta("otra-" + etiqueta + ".mdb"), "c");
            // The statement reads c, which is not locked, and writes T in the locked file, so the
            // error must name archivo.
            esBloqueo([&] { base->ejecuta("INSERT INTO T SELECT count(*) FROM c.sqlite_master"); }, "write");
        }
        // Once the lock is released, the file must open and read as before.
        bloqueo.suelta();
        // Once the other program has let go, the file is as it was.
        QCOMPARE(Database::abre(archivo, Modo::SoloLectura)->consulta("SELECT A FROM T").valor(0, 0).toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_db_database.moc"
