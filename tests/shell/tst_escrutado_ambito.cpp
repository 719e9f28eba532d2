// The counted percentage on the main window, and the report header that
// reads it, after a change of scope on each tab that writes it: the chosen
// scope's figure, or none when that scope has none (a count row whose
// percentage the feeding system has not written yet, or no count row), never
// the figure of the scope loaded before. The turnout tab writes "0,00%" for
// a percentage not written.
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "platform/db/Database.h"
#include "printing/F_Imprimir.h"
#include "resources/Recursos.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"
#include "ventanas/Controles.h"

#include <QLabel>
#include <QScopeGuard>
#include <QTest>

using namespace General;

namespace
{

void eligeEnElSelector(const QString &clave, int nivel)
{
    frmSeleccion::ejecutaModal = [clave, nivel](frmSeleccion *) {
        CodigoAmbitoElegido = clave;
        NivelAmbitoSeleccionado = static_cast<std::int16_t>(nivel);
    };
    pruebas::clic(frmMenu::instancia()->btSelAmbito);
    frmSeleccion::ejecutaModal = nullptr;
}

// The information line of the first page of the view's report, as the
// preview makes it.
QString cabeceraInforme()
{
    VistaPreviaActiva = true;
    const auto deshace = qScopeGuard([] {
        F_Imprimir::descarga();
        VistaPreviaActiva = false;
    });
    F_Imprimir *f = F_Imprimir::carga();
    if (!f || f->vs->paginas().isEmpty())
        return QStringLiteral("(sin páginas)");
    const QString titulo = Idioma::Texto(11000);
    for (const auto &e : f->vs->paginas().first().elementos)
        if (e.texto.startsWith(titulo))
            return e.texto;
    return QStringLiteral("(sin cabecera)");
}

} // namespace

class PruebaEscrutadoAmbito : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    void escrutadoDelAmbitoElegido_data()
    {
        QTest::addColumn<int>("ficha");
        // How Abrera stands in ESCRUTINIO: its row without percentage, or no row.
        QTest::addColumn<QString>("cambio");
        QTest::addColumn<QString>("insignia"); // what the badge then reads
        const QString nulo = QStringLiteral(
            "UPDATE ESCRUTINIO SET PCENSO_ACT = NULL WHERE PROVINCIA = '08' AND MUNICIPIO = '001'");
        const QString sinFila =
            QStringLiteral("DELETE FROM ESCRUTINIO WHERE PROVINCIA = '08' AND MUNICIPIO = '001'");
        QTest::newRow("participación, sin porcentaje") << 0 << nulo << "0,00%";
        QTest::newRow("participación, sin fila") << 0 << sinFila << "";
        QTest::newRow("escrutinio, sin porcentaje") << 1 << nulo << "";
        QTest::newRow("escrutinio, sin fila") << 1 << sinFila << "";
        QTest::newRow("candidaturas, sin porcentaje") << 2 << nulo << "";
        QTest::newRow("candidaturas, sin fila") << 2 << sinFila << "";
        QTest::newRow("análisis, sin porcentaje") << 3 << nulo << "";
        QTest::newRow("análisis, sin fila") << 3 << sinFila << "";
    }
    void escrutadoDelAmbitoElegido()
    {
        QFETCH(int, ficha);
        QFETCH(QString, cambio);
        QFETCH(QString, insignia);
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara())
            QSKIP(qPrintable(sesion.motivo()));
        {
            const auto base = db::Database::abre(sesion.eleccion(), db::Modo::LecturaEscritura,
                                                 pruebas::SesionMuestra::claveMuestra());
            QVERIFY(base->ejecuta(QStringLiteral(
                        "UPDATE ESCRUTINIO SET PCENSO_ACT = 57.5 WHERE CLAVE = 1 AND PROVINCIA = '17'")) > 0);
            QVERIFY(base->ejecuta(cambio) > 0);
        }
        QVERIFY(sesion.arranca());
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu);
        const QLabel *escrutado = menu->Escrutado;
        const QString titulo = Idioma::Texto(11000);
        const QString escrutadoMinusculas = menu->lb_escrutado->text().toLower();

        pruebas::clic(menu->MenuFichas[ficha]);
        eligeEnElSelector(QStringLiteral("09170000000"), NivelProvincia);
        QCOMPARE(FichaMostrada, ficha);
        const QString deGirona = controles::textoEscrutado(57.5);
        QCOMPARE(escrutado->text(), deGirona);
        QCOMPARE(cabeceraInforme(), titulo + QStringLiteral(" - ") + deGirona + u' ' + escrutadoMinusculas);

        eligeEnElSelector(QStringLiteral("09081100100"), NivelMunicipio);
        QCOMPARE(FichaMostrada, ficha);
        QCOMPARE(NombreAmbitoSeleccionado.trimmed(), QStringLiteral("Barcelona - Abrera"));
        QCOMPARE(escrutado->text(), insignia);
        QCOMPARE(cabeceraInforme(),
                 insignia.isEmpty() ? titulo
                                    : titulo + QStringLiteral(" - ") + insignia + u' ' + escrutadoMinusculas);
        QCOMPARE(sesion.mensajes(), QStringList{});
        sesion.termina();
    }
};

VT_QTEST_MAIN(PruebaEscrutadoAmbito)
#include "tst_escrutado_ambito.moc"
