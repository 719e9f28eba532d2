/*
 * Tests db::Recordset built in memory from field names and rows, with no database involved. It
 * checks that each copy gets its own cursor and covers moves past either end, bookmarks and the
 * empty set. It also checks field lookup by name without regard to case, and that a null value
 * stays distinct from 0 and "".
 */
#include "platform/db/Recordset.h"

#include <QTest>

using db::Recordset;

namespace
{
// The third name repeats the first apart from case, and Votos_act holds a null in row 2 and a 0 in
// row 3, which covers both lookup and null cases.
Recordset tresFilas()
{
    return Recordset({"CANDIDATURA", "Votos_act", "candidatura"},
                     {{"0001", 10, "x"}, {"0002", QVariant(), "y"}, {"0003", 0, "z"}});
}
} // namespace

class TestRecordset : public QObject
{
    Q_OBJECT
  private slots:
    void copiasConCursorPropio()
    {
        Recordset a = tresFilas();
        a.moveNext();
        // The copy keeps a's position, and from then on the two cursors move independently.
        Recordset b = a; // starts where a stood
        QCOMPARE(b.valor("CANDIDATURA").toString(), QString("0002"));
        b.moveLast();
        a.moveFirst();
        QCOMPARE(a.valor("CANDIDATURA").toString(), QString("0001"));
        QCOMPARE(b.valor("CANDIDATURA").toString(), QString("0003"));
        // Reading another row by index moves nobody.
        QCOMPARE(b.valor(0, "candidatura").toString(), QString("0001"));
        // After moveLast on three rows the bookmark is 2, so here bookmarks are zero-based row
        // positions.
        QCOMPARE(b.bookmark(), 2);
    }

    void recorridoYMarcadores()
    {
        Recordset r = tresFilas();
        QVERIFY(!r.bof() && !r.eof());
        QStringList vistos;
        for (r.moveFirst(); !r.eof(); r.moveNext())
            vistos << r.texto("candidatura");
        QCOMPARE(vistos, QStringList({"0001", "0002", "0003"}));
        r.moveNext(); // past the end stays at the end
        QVERIFY(r.eof());
        // At eof there is no current row, so reading a field throws instead of returning a null.
        QVERIFY_THROWS_EXCEPTION(db::Error, (void)r.valor("CANDIDATURA"));

        r.moveLast();
        const int marca = r.bookmark();
        r.movePrevious();
        r.movePrevious();
        // Three steps back from the last row go 2, 1, 0 and then before the first row.
        r.movePrevious();
        QVERIFY(r.bof());
        r.setBookmark(marca);
        QCOMPARE(r.texto("CANDIDATURA"), QString("0003"));
        // A bookmark outside 0..2 throws.
        QVERIFY_THROWS_EXCEPTION(db::Error, r.setBookmark(7));
    }

    void vacioEsBofYEof()
    {
        // With no rows the cursor is before the first row and after the last one at once, and no
        // move changes that.
        Recordset r({"A"}, {});
        QVERIFY(r.vacio() && r.bof() && r.eof());
        r.moveLast();
        r.moveFirst();
        QVERIFY(r.bof() && r.eof());
        QVERIFY_THROWS_EXCEPTION(db::Error, (void)r.valor("A"));
    }

    void camposPorNombre()
    {
        const Recordset r = Recordset({"CANDIDATURA", "Votos_act", "candidatura"},
                                      {{"0002", QVariant(), "y"}, {"0003", 0, "z"}});
        // Without regard to case; a repeated name is its first column.
        QCOMPARE(r.indiceCampo("VOTOS_ACT"), 1);
        QCOMPARE(r.indiceCampo("Candidatura"), 0);
        QCOMPARE(r.indiceCampo("candidatura"), 0); // spelt as the repeat, still the first
        QCOMPARE(r.indiceCampo("Votos_act"), 1);
        QCOMPARE(r.indiceCampo("NOMBRE"), -1);
        // Null is neither 0 nor "".
        QVERIFY(r.esNulo("votos_ACT"));
        QCOMPARE(r.texto("votos_act"), QString());
        // Row index 1 is the second row here, whose Votos_act is 0, not null.
        QVERIFY(!r.valor(1, "votos_act").isNull());
        QCOMPARE(r.valor(1, "votos_act").toInt(), 0);
        try {
            (void)r.valor("NOMBRE");
            QFAIL("a missing field must throw");
        } catch (const db::Error &e) {
            // The error text names the missing field.
            QVERIFY(e.descripcion().contains("NOMBRE"));
        }
    }
};

QTEST_GUILESS_MAIN(TestRecordset)
#include "tst_db_recordset.moc"
