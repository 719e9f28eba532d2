/*
 * Tests readTextos and writeIdiomas. Each test writes a tab-separated sample into one temporary
 * directory, reads it back as rows keyed by form and number, each with a Castellano and a Catalan
 * text, and checks either the rows or the std::runtime_error raised for a bad line. Error messages
 * must hold the file path, then ':' and the line number, and comment lines count toward that
 * number. The last test builds a database from the schema SQL and these rows, then reads it back
 * through Qt's SQLite driver.
 */
#include "Textos.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using sampledb::readTextos;

class TstSampledbTexts : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

    // Each call writes a new file and returns its path, which the error tests then look for inside
    // the messages.
    QString write(const QByteArray &content)
    {
        // The counter is static, so names keep rising across test functions (t1.tsv, t2.tsv, ...)
        // and no sample overwrites an earlier one.
        static int n = 0;
        const QString path = dir_.filePath(QStringLiteral("t%1.tsv").arg(++n));
        QFile f(path);
        // qFatal stops the whole run, not just the current test, because no later check means
        // anything without the sample.
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the sample");
        f.write(content);
        return path;
    }

  private slots:
    void readsRowsSkippingComments()
    {
        const QString path = write("# FORMULARIO\tNUMERO\tCastellano\tCatal\xc3\xa1n\n"
                                   "A\t1\tElectos\tElectes\r\n"
                                   "\n"
                                   "F_Analisis\t7\tVotos a candidaturas\tVots a candidatures\n"
                                   "A\t12\tde\t\n");
        // Five lines give three rows: the '#' line and the blank line are expected to be skipped.
        const auto t = readTextos({path});
        QCOMPARE(t.size(), 3);
        QCOMPARE(t[0].formulario, QStringLiteral("A"));
        QCOMPARE(t[0].numero, 1);
        QCOMPARE(t[0].catalan, QStringLiteral("Electes")); // the CR of a CRLF line is not kept
        QCOMPARE(t[1].formulario, QStringLiteral("F_Analisis"));
        QCOMPARE(t[1].castellano, QStringLiteral("Votos a candidaturas"));
        QCOMPARE(t[2].catalan, QString()); // an empty text stays a text, not a missing row
    }

    void rejectsMalformedLines_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("where");
        // Here `where` is the ":line:" suffix expected after the path, and it counts every
        // physical line.
        QTest::newRow("three fields") << QByteArray("A\t1\tsolo\n") << QStringLiteral(":1:");
        QTest::newRow("five fields") << QByteArray("# c\nA\t1\ta\tb\tc\n") << QStringLiteral(":2:");
        QTest::newRow("number not a number") << QByteArray("A\tx\ta\tb\n") << QStringLiteral(":1:");
        QTest::newRow("no form key") << QByteArray("\t3\ta\tb\n") << QStringLiteral(":1:");
        QTest::newRow("same text twice")
            << QByteArray("A\t3\ta\tb\nB\t3\ta\tb\nA\t3\tc\td\n") << QStringLiteral(":3:");
    }

    void rejectsMalformedLines()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, where);
        const QString path = write(content);
        try {
            readTextos({path});
            QFAIL("a malformed file was accepted");
        } catch (const std::runtime_error &e) {
            // The build stops with the file and line to fix.
            QVERIFY2(QString::fromUtf8(e.what()).contains(path + where), e.what());
        }
    }

    // The program's own texts are a file of their own, which the program
    // also carries: a number left in both would let the two disagree.
    void rejectsATextGivenInTwoFiles()
    {
        const QString primero = write("A\t3\ta\tb\n");
        const QString segundo = write("# propios\nA\t4\tc\td\nA\t3\ta\tb\n");
        // The same number in different forms or numbers across files is fine, so this baseline
        // gives 2 rows.
        QCOMPARE(readTextos({primero, write("A\t4\tc\td\n")}).size(), 2);
        try {
            readTextos({primero, segundo});
            QFAIL("a text given in two files was accepted");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(segundo + QStringLiteral(":3:")), e.what());
        }
    }

    void writesTheLanguageDatabase()
    {
        const QString out = dir_.filePath(QStringLiteral("idiomas.mdb"));
        sampledb::writeIdiomas(
            out, QStringLiteral(VT_SOURCE_DIR "/data/schema/idiomas.sql"),
            readTextos({write("A\t5\tConcejales\tRegidors\nF_Imprimir\t4010\tP\xc3\xa1gina\tP\xc3\xa0gina\n"
                              "A\t6\t\t\n")}));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("idiomas"));
            db.setDatabaseName(out);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // The accented column name is quoted for SQL.
            QVERIFY(q.exec(QStringLiteral(
                "SELECT \"Catalán\" FROM Textos WHERE FORMULARIO = 'F_Imprimir' AND NUMERO = 4010")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("Pàgina"));
            // An empty text is written as one: the program refuses a Null.
            QVERIFY(q.exec(QStringLiteral(
                "SELECT count(*) FROM Textos WHERE Castellano IS NULL OR \"Catalán\" IS NULL")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 0);
            // The key columns come back from _INDICES in POSICION order, so this also checks their
            // order: FORMULARIO first, then NUMERO.
            QVERIFY(q.exec(QStringLiteral("SELECT COLUMNA FROM _INDICES WHERE TABLA = 'Textos' AND "
                                          "INDICE = 'primarykey' ORDER BY POSICION")));
            QStringList keys;
            while (q.next())
                keys << q.value(0).toString();
            QCOMPARE(keys, (QStringList{QStringLiteral("FORMULARIO"), QStringLiteral("NUMERO")}));
        }
        // The braces above destroy db and q first, so the connection is no longer in use when it
        // is removed.
        QSqlDatabase::removeDatabase(QStringLiteral("idiomas"));
    }
};

QTEST_GUILESS_MAIN(TstSampledbTexts)
#include "tst_sampledb_texts.moc"
