/*
 * Tests db::Tabla::seek on the named indexes of the election fixture schema. initTestCase builds
 * the database writable, inserts AMBITOS and RESULTADOS rows, and then reopens it read-only for
 * every slot. The cases cover full and leading keys, first match in index order, no match, numbers
 * against text and text against numbers, and the current row after a failed seek. The last slot
 * checks that every index listed in _INDICES names columns of its table.
 */
#include "fixtures/db/BaseElecciones.h"
#include "platform/db/Database.h"

#include <QTemporaryDir>
#include <QTest>

using db::Database;

class TestSeek : public QObject
{
    Q_OBJECT
    QTemporaryDir dir_;
    std::shared_ptr<Database> base_;

    // Adds one AMBITOS row from its five code parts and a name, always with TRAMO "0".
    void ambito(const char *a, const char *p, const char *c, const char *m, const char *d, const char *nombre)
    {
        fixtures::insertaFila(*base_, "AMBITOS",
                              {{"AUTONOMIA", a},
                               {"PROVINCIA", p},
                               {"COMARCA", c},
                               {"MUNICIPIO", m},
                               {"DISTRITO", d},
                               {"NOMBRE", nombre},
                               {"TRAMO", "0"}});
    }

  private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString ruta = dir_.filePath("Vortane2015.mdb");
        {
            // The writable handle stays alive through base_ until base_ is reassigned to the
            // read-only connection below.
            auto w = fixtures::creaBaseElecciones(ruta);
            base_ = w;
            // Inserted out of index order, so "first in index order" is not "first inserted".
            ambito("09", "08", "13", "019", "02", "Barcelona - Districte 2");
            ambito("09", "08", "13", "019", "00", "Barcelona");
            ambito("09", "08", "00", "000", "00", "Barcelona (provincia)");
            ambito("09", "17", "00", "000", "00", "Girona");
            // Three RESULTADOS rows for one place differ only in TRAMO, GANADOR_ACT and sigla, so
            // each seek case must pick out exactly one of them.
            for (const auto &[tramo, ganador, sigla] :
                 {std::tuple{"1", 0, "B"}, std::tuple{"0", 1, "A"}, std::tuple{"0", 0, "C"}}) {
                fixtures::insertaFila(*base_, "RESULTADOS",
                                      {{"CLAVE", 3},
                                       {"AUTONOMIA", "09"},
                                       {"PROVINCIA", "08"},
                                       {"COMARCA", "13"},
                                       {"MUNICIPIO", "019"},
                                       {"DISTRITO", "00"},
                                       {"TRAMO", tramo},
                                       {"CANDIDATURA", sigla},
                                       {"AGR_ESTATAL", sigla},
                                       {"GANADOR_ACT", ganador}});
            }
        }
        // Reopening read-only with the fixtures' password runs every seek on that read-only
        // connection.
        base_ = Database::abre(ruta, db::Modo::SoloLectura, fixtures::contrasenaPruebas);
    }

    void seek_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<QString>("indice");
        QTest::addColumn<QVariantList>("claves");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("esperado"); // empty: no match
        QTest::newRow("clave completa")
            << "AMBITOS"
            << "PrimaryKey" << QVariantList{"09", "08", "13", "019", "00"} << "NOMBRE"
            << "Barcelona";
        // Among the rows matching 09 08, COMARCA "00" sorts first, so the provincial row is found
        // even though it was inserted third.
        QTest::newRow("claves iniciales: primera en orden de indice")
            << "AMBITOS"
            << "PrimaryKey" << QVariantList{"09", "08"} << "NOMBRE"
            << "Barcelona (provincia)";
        // The index name is matched without regard to case. Districts 02 and 00 both match the
        // four keys, and 00 comes first.
        QTest::newRow("municipio sin distrito")
            << "AMBITOS"
            << "primarykey" << QVariantList{"09", "08", "13", "019"} << "DISTRITO"
            << "00";
        QTest::newRow("sin coincidencia")
            << "AMBITOS"
            << "PrimaryKey" << QVariantList{"09", "25", "00", "000", "00"} << "NOMBRE"
            << "";
        // "8" does not match the stored "08": text keys are compared as text, not as numbers.
        QTest::newRow("texto exacto")
            << "AMBITOS"
            << "PrimaryKey" << QVariantList{"09", "8", "00", "000", "00"} << "NOMBRE"
            << "";
        // Numbers against text keys and text against number keys, as the map painters seek.
        QTest::newRow("ganador con tramo numerico")
            << "RESULTADOS"
            << "ClaveMapas" << QVariantList{"3", "09", "08", "13", "019", "00", 0, 1} << "CANDIDATURA"
            << "A";
        // Integer 3 and text "0" together with sigla C select the C row out of the three.
        QTest::newRow("agrupacion") << "RESULTADOS"
                                    << "claveAgrupa" << QVariantList{3, "09", "08", "13", "019", "C", "0"}
                                    << "CANDIDATURA"
                                    << "C";
    }
    void seek()
    {
        QFETCH(QString, tabla);
        QFETCH(QString, indice);
        QFETCH(QVariantList, claves);
        QFETCH(QString, campo);
        QFETCH(QString, esperado);
        db::Tabla t = base_->abreTabla(tabla, indice);
        // seek returns true only on a match, and noMatch reports the opposite. Without a match
        // there is no current row, so reading a field throws.
        QCOMPARE(t.seek(claves), !esperado.isEmpty());
        QCOMPARE(t.noMatch(), esperado.isEmpty());
        if (esperado.isEmpty())
            QVERIFY_THROWS_EXCEPTION(db::Error, (void)t.valor(campo));
        else
            QCOMPARE(t.texto(campo), esperado);
    }

    void fallaSinCoincidenciaTrasAcierto()
    {
        db::Tabla t = base_->abreTabla("AMBITOS", "PrimaryKey");
        QVERIFY(t.seek({"09", "17", "00", "000", "00"}));
        // The failed seek also clears the current row left by the earlier hit.
        QVERIFY(!t.seek({"09", "43", "00", "000", "00"}));
        // The row found before is not the current row any more.
        QVERIFY_THROWS_EXCEPTION(db::Error, (void)t.valor("NOMBRE"));
    }

    void errores()
    {
        try {
            (void)base_->abreTabla("AMBITOS", "PorNombre");
            QFAIL("an unknown index must throw");
        } catch (const db::Error &e) {
            // The error text names the unknown index.
            QVERIFY(e.descripcion().contains("PorNombre"));
        }
        QVERIFY_THROWS_EXCEPTION(db::Error, (void)base_->abreTabla("NOEXISTE", "PrimaryKey"));
        db::Tabla t = base_->abreTabla("CANDIDATURAS", "PrimaryKey");
        // This seek with two key values must throw. A default-constructed Tabla has no open table,
        // so seek on it throws as well.
        QVERIFY_THROWS_EXCEPTION(db::Error, t.seek({"0001", "sobra"}));
        db::Tabla cerrada;
        QVERIFY_THROWS_EXCEPTION(db::Error, cerrada.seek({"0001"}));
    }

    // Every index key order of the schema names columns its table has, in
    // positions 1..n, so no seek can fail on a typo.
    void indicesDelEsquema()
    {
        auto indices = base_->consulta("SELECT DISTINCT TABLA, INDICE FROM _INDICES");
        // At least ten table and index pairs are required, so an empty _INDICES cannot pass the
        // loop without checking anything.
        QVERIFY(indices.recordCount() >= 10);
        for (; !indices.eof(); indices.moveNext()) {
            const QString tabla = indices.texto("TABLA");
            const QStringList claves = base_->clavesIndice(tabla, indices.texto("INDICE"));
            const auto posiciones = base_->consulta("SELECT min(POSICION) AS MINIMA, max(POSICION) AS MAXIMA "
                                                    "FROM _INDICES WHERE TABLA = ? AND INDICE = ?",
                                                    {tabla, indices.texto("INDICE")});
            QCOMPARE(posiciones.valor("MINIMA").toInt(), 1);
            // POSICION must run from 1 to the number of key columns that clavesIndice returns.
            QCOMPARE(posiciones.valor("MAXIMA").toInt(), claves.size());
            const auto columnas = base_->consulta("SELECT name FROM pragma_table_info(?)", {tabla});
            QStringList nombres;
            for (int i = 0; i < columnas.recordCount(); ++i)
                nombres << columnas.valor(i, "name").toString().toUpper();
            for (const QString &c : claves)
                QVERIFY2(nombres.contains(c.toUpper()), qPrintable(tabla + "." + c));
        }
    }
};

QTEST_GUILESS_MAIN(TestSeek)
#include "tst_db_seek.moc"
