/*
 * Exercises ui::ModeloRejilla, the item model that shows a db::Recordset through a list of
 * ui::ColumnaRejilla, and ui::Rejilla, the view that holds it, with ui::dimensionaRejilla sizing
 * the view to its rows. participacion builds the rows and columnas the layout, which includes a
 * column with an empty field name and a second column on C1. Each test binds them with vincula
 * before checking text, roles, size, painting, the source recordset's cursor, or writes through a
 * writer callback.
 */
#include "platform/grid/Rejilla.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QtTest>

namespace
{

// Rows shaped like the turnout grid: name, census, turnout / 100.
db::Recordset participacion(int filas)
{
    QList<QVariantList> datos;
    for (int i = 0; i < filas; ++i)
        datos.append({QStringLiteral("> Municipio %1   ").arg(i), 1000 + i, 0.655, QVariant()});
    return db::Recordset({"NOMBRE", "C1", "C2", "C3"}, datos);
}

QVector<ui::ColumnaRejilla> columnas()
{
    // Field names match regardless of case, so "c1" reads C1. An empty field name shows empty
    // text. The 100 on the second C1 column shows the value divided by 100: a census of 1000
    // becomes "10,00".
    return {
        {"Nombre", "", Qt::AlignLeft | Qt::AlignVCenter, {}, 1, false},
        {"c1", "##,##0", Qt::AlignRight | Qt::AlignVCenter, QColor(Qt::black), 1, false},
        {"c2", "0.00%", Qt::AlignRight | Qt::AlignVCenter, {}, 1, false},
        {"c3", "##,###", Qt::AlignRight | Qt::AlignVCenter, {}, 1, false},
        {"C1", "##0.#0", Qt::AlignRight | Qt::AlignVCenter, {}, 100, false},
        {"", "0.00%", Qt::AlignRight | Qt::AlignVCenter, {}, 1, false},
    };
}

} // namespace

class TestRejilla : public QObject
{
    Q_OBJECT
  private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain)); }

    void modeloMuestraTextosFormateados();
    void dimensiona_data();
    void dimensiona();
    void filasAlternasYAlto();
    void noMueveElCursorDelRecordset();
    void columnasEditablesPorElEscritor();
};

void TestRejilla::modeloMuestraTextosFormateados()
{
    ui::ModeloRejilla modelo;
    // The tester checks the model's consistency and the signals around every reset, and it reports
    // failures through QtTest.
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    modelo.vincula(participacion(3), columnas());

    QCOMPARE(modelo.rowCount(), 3);
    QCOMPARE(modelo.columnCount(), 6);
    const QStringList fila0 = {"> Municipio 0", "1.000", "65,50%", "", "10,00", ""};
    for (int c = 0; c < fila0.size(); ++c)
        QCOMPARE(modelo.data(modelo.index(0, c)).toString(), fila0[c]);
    QCOMPARE(modelo.data(modelo.index(2, 1)).toString(), QStringLiteral("1.002"));
    QCOMPARE(modelo.data(modelo.index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(modelo.data(modelo.index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
    // Qt::UserRole gives the raw field value, so a Null field returns an invalid QVariant rather
    // than formatted text.
    QVERIFY(!modelo.data(modelo.index(0, 3), Qt::UserRole).isValid()); // Null stays Null

    // Rebinding to fewer rows resets cleanly (the tester watches the signals).
    modelo.vincula(participacion(0), columnas());
    QCOMPARE(modelo.rowCount(), 0);
}

void TestRejilla::dimensiona_data()
{
    QTest::addColumn<int>("filas");
    QTest::addColumn<int>("tope");
    QTest::addColumn<int>("alto");
    QTest::addColumn<bool>("barra");

    // Rows are 20 pixels high. 13 rows need 260, which fits under the 262 cap. 14 rows need 280,
    // so the height stops at 262 and a vertical bar appears. A cap equal to the rows' total, 15 ×
    // 20 = 300, needs no bar.
    QTest::newRow("13 filas caben en 262") << 13 << 262 << 260 << false;
    QTest::newRow("14 filas se cortan") << 14 << 262 << 262 << true;
    QTest::newRow("12 filas justas en 241") << 12 << 241 << 240 << false;
    QTest::newRow("13 filas en 241") << 13 << 241 << 241 << true;
    QTest::newRow("tope exacto") << 15 << 300 << 300 << false;
    QTest::newRow("sin filas") << 0 << 262 << 0 << false;
}

void TestRejilla::dimensiona()
{
    QFETCH(int, filas);
    QFETCH(int, tope);
    QFETCH(int, alto);
    QFETCH(bool, barra);

    QWidget ventana;
    ventana.resize(900, 600);
    ui::Rejilla rejilla(QStringLiteral("Grid_participacion"), &ventana);
    rejilla.setGeometry(14, 218, 827, 100);
    rejilla.vincula(participacion(filas), columnas());
    ventana.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ventana));

    // The five widths size the first five columns, and the view keeps the 827 width set by
    // setGeometry.
    ui::dimensionaRejilla(rejilla, filas, tope, {362, 106, 105, 124, 93});
    QCOMPARE(rejilla.height(), alto);
    QCOMPARE(rejilla.width(), 827);
    QCOMPARE(rejilla.verticalScrollBar()->isVisible(), barra);
    QVERIFY(!rejilla.horizontalScrollBar()->isVisible());
    QCOMPARE(rejilla.columnWidth(0), 362);
    QCOMPARE(rejilla.columnWidth(4), 93);
    // The last column fills what is left, less the scroll bar when there is one.
    const int resto = rejilla.viewport()->width() - (362 + 106 + 105 + 124 + 93);
    QCOMPARE(rejilla.columnWidth(5), resto);
    if (!barra && filas > 0)
        QCOMPARE(rejilla.rowViewportPosition(filas - 1) + rejilla.rowHeight(filas - 1), alto);

    ui::dimensionaRejilla(rejilla, filas, tope, {}, 700);
    QCOMPARE(rejilla.width(), 700);
}

void TestRejilla::filasAlternasYAlto()
{
    ui::Rejilla rejilla(QStringLiteral("g"));
    QCOMPARE(rejilla.objectName(), QStringLiteral("g"));
    rejilla.vincula(participacion(3), columnas());
    ui::dimensionaRejilla(rejilla, 3, 262, {50, 50, 50, 50, 50}, 300);
    QCOMPARE(rejilla.rowHeight(0), 20);
    QCOMPARE(rejilla.rowViewportPosition(1), 20);
    QCOMPARE(rejilla.frameWidth(), 0);
    QVERIFY(!rejilla.horizontalHeader()->isVisible());
    QVERIFY(!rejilla.verticalHeader()->isVisible());

    // Sample the empty unbound last column, away from any text.
    const QImage img = rejilla.grab().toImage();
    // Five 50-pixel columns end at x 250, so x 290 falls in the empty sixth column. At 20 pixels a
    // row, y 10, 30 and 50 sample rows 0, 1 and 2, which alternate white and (244, 247, 251).
    QCOMPARE(img.pixelColor(290, 10), QColor(Qt::white));
    QCOMPARE(img.pixelColor(290, 30), QColor(244, 247, 251));
    QCOMPARE(img.pixelColor(290, 50), QColor(Qt::white));
}

void TestRejilla::noMueveElCursorDelRecordset()
{
    db::Recordset datos = participacion(5);
    // bookmark counts rows from 0, so moveLast leaves the cursor on row 4 of 5. Binding and
    // painting the view must leave it there.
    datos.moveLast();
    ui::Rejilla rejilla(QStringLiteral("g"));
    rejilla.vincula(datos, columnas());
    (void)rejilla.grab();
    QCOMPARE(datos.bookmark(), 4);
    // The copy handed to printers and exports starts on its first row.
    db::Recordset copia = rejilla.recordset();
    QCOMPARE(copia.bookmark(), 0);
    QCOMPARE(copia.recordCount(), 5);
}

void TestRejilla::columnasEditablesPorElEscritor()
{
    ui::ModeloRejilla modelo;
    QAbstractItemModelTester tester(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVector<ui::ColumnaRejilla> cols = columnas();
    cols[1].editable = true;
    const db::Recordset datos = participacion(3);
    modelo.vincula(datos, cols);
    // Without a writer nothing is editable.
    QVERIFY(!(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!modelo.setData(modelo.index(0, 1), 5));

    QList<std::tuple<int, QString, QVariant>> escritos;
    bool falla = false;
    // The writer gets the row, the field name as the column spells it, and the value. Throwing
    // db::Error while falla is set makes the write fail.
    modelo.setEscritor([&](int fila, const QString &campo, const QVariant &valor) {
        if (falla)
            throw db::Error(QStringLiteral("disco lleno"));
        escritos.append({fila, campo, valor});
    });
    QVERIFY(modelo.flags(modelo.index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(!(modelo.flags(modelo.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!(modelo.flags(modelo.index(0, 4)) & Qt::ItemIsEditable)); // same field, not editable there

    QSignalSpy cambios(&modelo, &QAbstractItemModel::dataChanged);
    // After the writer succeeds, the model stores 2500 in its own copy and both columns on C1
    // change, "2.500" and divided by 100 "25,00", with a single dataChanged.
    QVERIFY(modelo.setData(modelo.index(1, 1), 2500));
    QCOMPARE(escritos.size(), 1);
    QCOMPARE(std::get<0>(escritos[0]), 1);
    QCOMPARE(std::get<1>(escritos[0]), QStringLiteral("c1"));
    QCOMPARE(modelo.data(modelo.index(1, 1)).toString(), QStringLiteral("2.500"));
    QCOMPARE(modelo.data(modelo.index(1, 4)).toString(),
             QStringLiteral("25,00")); // every column of the field
    QCOMPARE(cambios.size(), 1);
    // The model's rows are its own copy: the recordset it was given is untouched.
    QCOMPARE(datos.valor(1, QStringLiteral("C1")).toInt(), 1001);
    QCOMPARE(modelo.recordset().valor(1, QStringLiteral("C1")).toInt(), 2500);

    // A failed write leaves the rows as they were and reports it.
    falla = true;
    // setData returns false on the writer's error, while escribe lets the error through. Neither
    // changes the row or emits dataChanged.
    QVERIFY(!modelo.setData(modelo.index(2, 1), 7));
    QCOMPARE(modelo.data(modelo.index(2, 1)).toString(), QStringLiteral("1.002"));
    QVERIFY_THROWS_EXCEPTION(db::Error, modelo.escribe(2, QStringLiteral("c1"), 7));
    QCOMPARE(cambios.size(), 1);
}

QTEST_MAIN(TestRejilla)
#include "tst_rejilla.moc"
