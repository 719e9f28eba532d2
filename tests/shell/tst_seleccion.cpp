// Scope chooser: its lists, its first display, what an accept publishes and
// refuses, the candidature list with logos, and the main window's scope button.
#include "fixtures/shell/Falsos.h"
#include "fixtures/shell/MainPruebas.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/db/Bloqueos.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/db/Database.h"
#include "platform/ui/DialogosGuionados.h"
#include "resources/Recursos.h"
#include "shell/Principal.h"
#include "shell/frmMenu.h"
#include "shell/frmSeleccion.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

using namespace General;

namespace
{

QStringList nombres(const ListaDatos *l)
{
    QStringList r;
    for (int f = 0; f < l->rowCount(); ++f)
        r << l->item(f, 0)->text();
    return r;
}

int filaDe(const ListaDatos *l, const QString &nombre)
{
    return nombres(l).indexOf(nombre);
}

// The operator's click on an option button (on its indicator) and on a row of a list.
void pulsaOpcion(QRadioButton *op)
{
    QTest::mouseClick(op, Qt::LeftButton, {}, QPoint(4, op->height() / 2));
}

void pulsaFila(ListaDatos *l, const QString &nombre)
{
    const int fila = filaDe(l, nombre);
    QVERIFY(fila >= 0);
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(fila, 0)).center());
}

} // namespace

class PruebaSeleccion : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    pruebas::Falsos f;

    static void ambito(db::Database &b, const char *a, const char *p, const char *c, const char *m,
                       const char *d, const char *nombre, const char *tramo = "0")
    {
        const QString codigo =
            QLatin1String(a) + QLatin1String(p) + QLatin1String(c) + QLatin1String(m) + QLatin1String(d);
        fixtures::insertaAmbito(b, codigo, QString::fromUtf8(nombre), QLatin1String(tramo));
    }
    static void escrutinio(db::Database &b, int clave, const char *a, const char *p, const char *c,
                           const char *m, const char *tramo, const QVariant &pcenso)
    {
        fixtures::insertaFila(b, "ESCRUTINIO",
                              {{"CLAVE", clave},
                               {"AUTONOMIA", a},
                               {"PROVINCIA", p},
                               {"COMARCA", c},
                               {"MUNICIPIO", m},
                               {"DISTRITO", "00"},
                               {"TRAMO", tramo},
                               {"PCENSO_ACT", pcenso}});
    }
    static void resultado(db::Database &b, const char *a, const char *p, const char *c, const char *m,
                          const char *tramo, const char *cand, int votos)
    {
        fixtures::insertaFila(b, "RESULTADOS",
                              {{"CLAVE", 0},
                               {"AUTONOMIA", a},
                               {"PROVINCIA", p},
                               {"COMARCA", c},
                               {"MUNICIPIO", m},
                               {"DISTRITO", "00"},
                               {"TRAMO", tramo},
                               {"CANDIDATURA", cand},
                               {"AGR_ESTATAL", cand},
                               {"VOTOS_ACT", votos}});
    }

    // Opens the chooser on the current selection without a modal loop.
    frmSeleccion *abre()
    {
        DescomponeCodigoAmbito();
        frmSeleccion *w = frmSeleccion::carga(frmMenu::instancia());
        w->primeraVista();
        return w;
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        auto b = fixtures::creaBaseElecciones(dir.filePath(QStringLiteral("e.mdb")));
        ambito(*b, "00", "00", "00", "000", "00", "TOTAL");
        ambito(*b, "09", "00", "00", "000", "00", "Cataluña");
        ambito(*b, "09", "00", "13", "000", "00", "Alt Camp"); // a comarca: not an autonomía
        ambito(*b, "09", "08", "00", "000", "00", "Barcelona");
        ambito(*b, "09", "17", "00", "000", "00", "Girona");
        ambito(*b, "09", "08", "13", "001", "00", "Éller", "1");
        ambito(*b, "09", "08", "13", "002", "00", "Abrera", "3");
        ambito(*b, "09", "17", "21", "003", "00", "Àger", "1");
        ambito(*b, "09", "08", "13", "019", "01", "Ciutat Vella");
        escrutinio(*b, 0, "00", "00", "00", "000", "0", 100);
        escrutinio(*b, 0, "09", "00", "00", "000", "0", 100);
        escrutinio(*b, 1, "09", "08", "00", "000", "0", 0);
        escrutinio(*b, 1, "09", "17", "00", "000", "0", QVariant());
        escrutinio(*b, 3, "09", "08", "13", "002", "3", 55.5);
        resultado(*b, "09", "00", "00", "000", "0", "0001", 100);
        resultado(*b, "09", "00", "00", "000", "0", "0002", 200);
        resultado(*b, "09", "00", "00", "000", "0", "6001", 300);
        resultado(*b, "09", "00", "00", "000", "1", "0003", 999); // another band
        resultado(*b, "09", "08", "13", "002", "3", "0001", 10);
        // Every scope the lists open on has candidatures.
        resultado(*b, "00", "00", "00", "000", "0", "0001", 1000);
        resultado(*b, "00", "00", "00", "000", "0", "0004", 500); // stands at the total only
        resultado(*b, "09", "08", "00", "000", "0", "0001", 50);
        resultado(*b, "09", "17", "00", "000", "0", "0002", 40);
        for (const char *c : {"0001", "0002", "0003", "0004", "6001"})
            fixtures::insertaFila(*b, "CANDIDATURAS",
                                  {{"CANDIDATURA", c},
                                   {"SIGLA", QStringLiteral("S%1").arg(c)},
                                   {"DENOMINACION", QStringLiteral("Candidatura %1").arg(c)},
                                   {"AGR_ESTATAL", c},
                                   {"AGR_AUTONOMICA", QStringLiteral("A%1").arg(c)}});
        QPixmap logo(12, 12);
        logo.fill(Qt::blue);
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        logo.save(&buf, "PNG");
        fixtures::insertaFila(*b, "PARTIDOS", {{"CANDIDATURA", "0002"}, {"Anagrama", png}});
        fixtures::insertaFila(*b, "PARTIDOS", {{"CANDIDATURA", "0001"}, {"Anagrama", QVariant()}});
        BaseElecciones = b;
    }
    void cleanupTestCase() { BaseElecciones.reset(); }
    void init()
    {
        f.instala();
        frmMenu::instancia()->preparaData1();
        for (auto [n, t] : {std::pair{100, "Autonomía"},
                            {110, "Provincia"},
                            {120, "Municipio"},
                            {130, "NO ESCRUTADO"},
                            {305, "Selección de ámbito"},
                            {307, "Ámbito y candidatura"},
                            {10800, "Total"}})
            Idioma::FijaTexto(n, QString::fromUtf8(t));
    }
    void cleanup()
    {
        frmSeleccion::descarga();
        frmSeleccion::ejecutaModal = nullptr;
        f.retira();
    }

    void listasEnOrdenEspanolYSinComarcas()
    {
        frmSeleccion *w = abre();
        QCOMPARE(nombres(w->TListaAutonomias), QStringList{"Cataluña"});
        QCOMPARE(nombres(w->TListaProvincias), (QStringList{"Barcelona", "Girona"}));
        QCOMPARE(nombres(w->TListaMunicipios), (QStringList{"Abrera", "Àger", "Éller"}));
    }

    void primeraVista_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("ficha");
        QTest::addColumn<int>("opcion");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<int>("ancho");
        QTest::newRow("total") << "00000000000" << 0 << 0 << "Total" << 404;
        QTest::newRow("autonomía") << "09000000000" << 1 << 1 << "Autonomía: Cataluña" << 404;
        QTest::newRow("comarca abre su autonomía") << "09001300000" << 1 << 1 << "Autonomía: Cataluña" << 404;
        QTest::newRow("provincia") << "09170000000" << 3 << 2 << "Provincia: Girona" << 404;
        QTest::newRow("municipio") << "09081300200" << 2 << 3 << "Municipio: Abrera" << 840;
    }
    void primeraVista()
    {
        QFETCH(QString, clave);
        QFETCH(int, ficha);
        QFETCH(int, opcion);
        QFETCH(QString, etiqueta);
        QFETCH(int, ancho);
        CodigoAmbitoSeleccionado = clave;
        FichaSeleccionada = static_cast<std::int16_t>(ficha);
        frmSeleccion *w = abre();
        QVERIFY(w->op[opcion]->isChecked());
        QCOMPARE(w->lbAmbito->text(), etiqueta);
        QCOMPARE(w->width(), ancho);
        QCOMPARE(w->titulo(),
                 ficha == 2 ? QStringLiteral("Ámbito y candidatura") : QStringLiteral("Selección de ámbito"));
        QVERIFY(!w->CargandoSeleccion);
    }

    void aceptar_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<QString>("lista"); // list picked by the operator ("" none)
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<int>("opcion"); // option clicked last (-1 none)
        QTest::addColumn<QString>("clave");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("total") << 1 << ""
                               << "" << -1 << "00000000000" << 0 << "";
        QTest::newRow("autonomía") << 1 << "TListaAutonomias"
                                   << "Cataluña" << -1 << "09000000000" << 1 << "";
        QTest::newRow("municipio con su comarca") << 1 << "TListaMunicipios"
                                                  << "Abrera" << -1 << "09081300200" << 3 << "";
        QTest::newRow("provincia sin escrutar en participación")
            << 0 << "TListaProvincias"
            << "Barcelona" << -1 << "09080000000" << 2 << "";
        QTest::newRow("provincia sin escrutar en escrutinio")
            << 1 << "TListaProvincias"
            << "Barcelona" << -1 << "" << 0 << "NO ESCRUTADO";
        QTest::newRow("provincia con escrutado nulo") << 1 << "TListaProvincias"
                                                      << "Girona" << -1 << "09170000000" << 2 << "";
        QTest::newRow("municipio sin escrutinio") << 0 << "TListaMunicipios"
                                                  << "Éller" << -1 << "" << 0 << "ÁMBITO NO ESCRUTADO";
        // The accept reads the list of the option selected last, not the last pick.
        QTest::newRow("municipio y luego autonomías") << 1 << "TListaMunicipios"
                                                      << "Abrera" << 1 << "09000000000" << 1 << "";
        // The provincias option alone takes the first provincia after another pick.
        QTest::newRow("opción provincias sin elegir") << 0 << "TListaMunicipios"
                                                      << "Abrera" << 2 << "09080000000" << 2 << "";
    }
    void aceptar()
    {
        QFETCH(int, ficha);
        QFETCH(QString, lista);
        QFETCH(QString, nombre);
        QFETCH(int, opcion);
        QFETCH(QString, clave);
        QFETCH(int, nivel);
        QFETCH(QString, mensaje);
        FichaSeleccionada = static_cast<std::int16_t>(ficha);
        frmSeleccion *w = abre();
        if (!lista.isEmpty()) {
            auto *l = w->findChild<ListaDatos *>(lista);
            l->eligeFila(filaDe(l, nombre));
        }
        if (opcion >= 0)
            w->op[opcion]->setChecked(true);
        w->btAceptar_Click();
        QCOMPARE(CodigoAmbitoElegido, clave);
        QCOMPARE(int(NivelAmbitoSeleccionado), nivel);
        QCOMPARE(w->terminado(), mensaje.isEmpty());
        QCOMPARE(f.mensajes(), mensaje.isEmpty() ? QStringList{} : QStringList{mensaje});
        QCOMPARE(CandidaturaElegida, QString());
    }

    void distritoFueraDeLaVista()
    {
        frmSeleccion *w = abre();
        QCOMPARE(nombres(w->TListaDistritos), QStringList{"Ciutat Vella"});
        // With the municipios option already selected the pick's own parts stand.
        w->TListaMunicipios->eligeFila(0);
        w->TListaDistritos->eligeFila(0);
        QCOMPARE(QStringList({w->AutonomiaMarcada, w->ProvinciaMarcada, w->ComarcaMarcada,
                              w->MunicipioMarcado, w->DistritoMarcado}),
                 QStringList({"00", "08", "13", "019", "01"}));
        QCOMPARE(w->NivelMarcado, 4);
        QVERIFY(w->op[3]->isChecked());
    }

    void cancelarNoPublicaNada()
    {
        NivelAmbitoSeleccionado = 0;
        frmSeleccion *w = abre();
        w->TListaProvincias->eligeFila(1);
        CodigoAmbitoElegido = QStringLiteral("x");
        w->btCancelar_Click();
        QVERIFY(w->terminado());
        QCOMPARE(CodigoAmbitoElegido, QString());
        QCOMPARE(int(NivelAmbitoSeleccionado), 0);
    }

    void listaDeCandidaturasConLogos()
    {
        FichaSeleccionada = 2;
        CodigoAmbitoSeleccionado = QStringLiteral("09000000000");
        CandidaturaSeleccionada = QStringLiteral("0001");
        frmSeleccion *w = abre();
        // Most voted first, codes from 6000 left out, only band 0 at an autonomía.
        QCOMPARE(nombres(w->TLista), (QStringList{"Candidatura 0002", "Candidatura 0001"}));
        QCOMPARE(w->TLista->parametros().last().toString(), QStringLiteral("0"));
        auto *logo = qobject_cast<QLabel *>(w->TLista->cellWidget(0, 1));
        QVERIFY(logo && !logo->pixmap().isNull());
        QVERIFY(!w->TLista->cellWidget(1, 1)); // a Null logo: the acronym as text
        QCOMPARE(w->TLista->item(1, 1)->text(), QStringLiteral("S0001"));
        // Opens on the selected candidature.
        QCOMPARE(w->TLista->filaActual(), 1);
        QCOMPARE(w->lbCandidatura->text(), QStringLiteral("Candidatura 0001"));
        w->TLista->eligeFila(0);
        QCOMPARE(w->lbCandidatura->text(), QStringLiteral("Candidatura 0002"));
        w->btAceptar_Click();
        QCOMPARE(CandidaturaElegida, QStringLiteral("0002"));
        QCOMPARE(CandidaturaAlternativa, QStringLiteral("A0002"));
    }

    void municipioSinTramoYSinResultadosNoEscrutado()
    {
        FichaSeleccionada = 2;
        CodigoAmbitoSeleccionado = QStringLiteral("09081300200");
        frmSeleccion *w = abre();
        QCOMPARE(w->TLista->parametros().size(), 5); // no band condition for a municipio
        QCOMPARE(nombres(w->TLista), QStringList{"Candidatura 0001"});
        w->TListaMunicipios->eligeFila(filaDe(w->TListaMunicipios, QStringLiteral("Éller")));
        QCOMPARE(f.mensajes(), QStringList{"No escrutado"});
        QCOMPARE(w->TLista->rowCount(), 0);
        QCOMPARE(w->lbCandidatura->text(), QString()); // nor the scope before's candidature
        QCOMPARE(w->CandidaturaMarcada, QStringLiteral("0001"));
    }

    // A lock met by a click or a pick in the open chooser, on either tab: the
    // first query that meets it ends the action's queries (one wait) and is
    // told once, as the lock and naming the file, not as a scope with nothing
    // counted. The territory lists keep their rows and what is marked is what
    // is shown; once the lock is gone every option and list works, with no
    // message. The candidature list, which could not be read for the
    // municipio shown, shows no candidature, nor the total's above it: the
    // accept, or a click on the option already chosen, reads it for that
    // municipio first.
    void bloqueoConElSelectorAbierto_data()
    {
        QTest::addColumn<int>("ficha");
        QTest::addColumn<bool>("porLista"); // Abrera picked in its list, else the Municipios option
        // Once the lock is gone: "todas" every option and a row of every
        // list; "aceptar" the accept; "opción" the Municipios option again;
        // "bloqueado" the accept while the lock is still held, then as "aceptar".
        QTest::addColumn<QString>("despues");
        QTest::addColumn<QString>("clave"); // what the last accept publishes
        QTest::addColumn<QString>("candidatura");
        QTest::newRow("opción en participación") << 0 << false << "todas"
                                                 << "09170000000"
                                                 << "";
        QTest::newRow("lista en participación") << 0 << true << "todas"
                                                << "09170000000"
                                                << "";
        QTest::newRow("opción en candidaturas") << 2 << false << "todas"
                                                << "09170000000"
                                                << "0002";
        QTest::newRow("lista en candidaturas") << 2 << true << "todas"
                                               << "09170000000"
                                               << "0002";
        QTest::newRow("lista en candidaturas y aceptar") << 2 << true << "aceptar"
                                                         << "09081300200"
                                                         << "0001";
        QTest::newRow("opción en candidaturas y la opción otra vez") << 2 << false << "opción"
                                                                     << "09081300200"
                                                                     << "0001";
        QTest::newRow("lista en candidaturas y aceptar aún bloqueado") << 2 << true << "bloqueado"
                                                                       << "09081300200"
                                                                       << "0001";
    }
    void bloqueoConElSelectorAbierto()
    {
        QFETCH(int, ficha);
        QFETCH(bool, porLista);
        QFETCH(QString, despues);
        QFETCH(QString, clave);
        QFETCH(QString, candidatura);
        FichaSeleccionada = static_cast<std::int16_t>(ficha);
        CodigoAmbitoSeleccionado = QStringLiteral("00000000000");
        CandidaturaSeleccionada = QStringLiteral("0004");
        CodigoAmbitoElegido.clear();
        CandidaturaElegida.clear();
        frmSeleccion *w = abre();
        // Real clicks, so the application object's report after a click is in the count.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(f.mensajes(), QStringList{});
        auto territorios = [w] {
            return QList<QStringList>{nombres(w->TListaAutonomias), nombres(w->TListaProvincias),
                                      nombres(w->TListaMunicipios), nombres(w->TListaDistritos)};
        };
        const auto antes = territorios();
        const QStringList candidaturas = nombres(w->TLista);
        const QStringList total{"Candidatura 0001", "Candidatura 0004"};
        QCOMPARE(candidaturas, ficha == 2 ? total : QStringList{});

        QVERIFY(fixtures::manejador(*BaseElecciones));
        const fixtures::EsperasContadas esperas(*BaseElecciones);
        const QString archivo = dir.filePath(QStringLiteral("e.mdb"));
        const QString textoBloqueo =
            QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.").arg(archivo);
        {
            fixtures::Bloqueo bloqueo(archivo, fixtures::ClaseBloqueo::Exclusivo);
            QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
            if (porLista)
                pulsaFila(w->TListaMunicipios, QStringLiteral("Abrera"));
            else
                pulsaOpcion(w->op[3]);
            QCOMPARE(esperas.cuantas(), 1);
            QCOMPARE(f.mensajes().size(), 1);
            QVERIFY2(f.mensajes().first().contains(textoBloqueo), qPrintable(f.mensajes().first()));
            QCOMPARE(territorios(), antes);
            QCOMPARE(nombres(w->TLista), QStringList{});
            QVERIFY(w->op[3]->isChecked());
            QCOMPARE(w->NivelMarcado, 3);
            QCOMPARE(w->TListaMunicipios->columna(5).toString(), QStringLiteral("Abrera"));
            QVERIFY2(w->lbAmbito->text().endsWith(QStringLiteral("Abrera")), qPrintable(w->lbAmbito->text()));
            QCOMPARE(w->MunicipioMarcado, QStringLiteral("002"));
            if (ficha == 2) {
                // Kept for the list's next reading.
                QCOMPARE(w->CandidaturaMarcada, QStringLiteral("0004"));
                QCOMPARE(w->TLista->filaActual(), -1);
                QCOMPARE(w->lbCandidatura->text(), QString());
            }
            if (despues == QStringLiteral("bloqueado")) {
                QTest::mouseClick(w->btAceptar, Qt::LeftButton);
                QCOMPARE(esperas.cuantas(), 2);
                QCOMPARE(f.mensajes().size(), 2);
                QVERIFY2(f.mensajes().last().contains(textoBloqueo), qPrintable(f.mensajes().last()));
                QVERIFY(!w->terminado());
                QCOMPARE(CodigoAmbitoElegido, QString());
                QCOMPARE(nombres(w->TLista), QStringList{});
                QCOMPARE(w->lbCandidatura->text(), QString());
            }
        }
        const qsizetype mensajes = f.mensajes().size();

        if (despues == QStringLiteral("todas")) {
            for (int i : {0, 1, 3, 2}) {
                pulsaOpcion(w->op[i]);
                QCOMPARE(w->NivelMarcado, i);
            }
            for (auto [lista, nombre] : {std::pair{w->TListaAutonomias, "Cataluña"},
                                         {w->TListaMunicipios, "Abrera"},
                                         {w->TListaProvincias, "Girona"}}) {
                pulsaFila(lista, QString::fromUtf8(nombre));
                QVERIFY2(w->lbAmbito->text().endsWith(QString::fromUtf8(nombre)),
                         qPrintable(w->lbAmbito->text()));
                QCOMPARE(lista->columna(5).toString(), QString::fromUtf8(nombre));
            }
            QCOMPARE(w->ProvinciaMarcada, QStringLiteral("17"));
        } else if (despues == QStringLiteral("opción")) {
            pulsaOpcion(w->op[3]);
        } else {
            // The list is read for Abrera and shown; nothing is accepted yet.
            QTest::mouseClick(w->btAceptar, Qt::LeftButton);
            QVERIFY(!w->terminado());
            QCOMPARE(CodigoAmbitoElegido, QString());
        }
        if (ficha == 2) {
            const QString elegida = QStringLiteral("Candidatura %1").arg(candidatura);
            QCOMPARE(nombres(w->TLista), QStringList{elegida});
            QCOMPARE(w->lbCandidatura->text(), elegida);
        }
        QTest::mouseClick(w->btAceptar, Qt::LeftButton);
        QVERIFY(w->terminado());
        QCOMPARE(CodigoAmbitoElegido, clave);
        QCOMPARE(CandidaturaElegida, candidatura);
        QCOMPARE(f.mensajes().size(), mensajes);
        QCOMPARE(esperas.cuantas(), despues == QStringLiteral("bloqueado") ? 2 : 1);
    }

    // A lock that lands between the reading of the territory lists and the
    // first display, on the candidatures tab: the candidature list stays
    // empty, and the scope's name shown above it until the list is read
    // names only the scope picked. It is taken from the candidatures window
    // only when that window was loaded for the scope, and goes as soon as
    // another scope is picked; once the lock is gone the list is read for
    // the scope shown.
    void bloqueoAlAbrirLaListaDeCandidaturas_data()
    {
        QTest::addColumn<bool>("cargada");   // the candidatures window loaded for the scope
        QTest::addColumn<QString>("rotulo"); // the caption above the list at the opening
        QTest::newRow("ventana del ámbito") << true << "TOTAL";
        QTest::newRow("ventana de otro ámbito") << false << "";
    }
    void bloqueoAlAbrirLaListaDeCandidaturas()
    {
        QFETCH(bool, cargada);
        QFETCH(QString, rotulo);
        FichaSeleccionada = FichaCandidaturas;
        CodigoAmbitoSeleccionado = QStringLiteral("00000000000");
        CandidaturaSeleccionada = QStringLiteral("0004");
        // The candidatures window names the total when it was loaded for it,
        // and still the scope before when its last load failed.
        auto *ambito = new QLabel(cargada ? QStringLiteral("TOTAL") : QStringLiteral("Girona"), f.tablas[2]);
        ambito->setObjectName(QStringLiteral("Lb_Ambito"));
        ClavesCargadasCandidatura[0] = cargada ? CodigoAmbitoSeleccionado : ClaveEnBlanco;

        DescomponeCodigoAmbito();
        frmSeleccion *w = frmSeleccion::carga(frmMenu::instancia());
        QCOMPARE(w->lbCandidatura->text(), rotulo);
        QVERIFY(fixtures::manejador(*BaseElecciones));
        const fixtures::EsperasContadas esperas(*BaseElecciones);
        const QString archivo = dir.filePath(QStringLiteral("e.mdb"));
        {
            fixtures::Bloqueo bloqueo(archivo, fixtures::ClaseBloqueo::Exclusivo);
            QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
            w->primeraVista();
            QCOMPARE(esperas.cuantas(), 1);
            QCOMPARE(f.mensajes().size(), 1);
            QVERIFY2(f.mensajes().first().contains(archivo), qPrintable(f.mensajes().first()));
            QCOMPARE(w->TLista->rowCount(), 0);
            QCOMPARE(w->lbCandidatura->text(), rotulo);

            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            pulsaFila(w->TListaMunicipios, QStringLiteral("Abrera"));
            QCOMPARE(esperas.cuantas(), 2);
            QCOMPARE(f.mensajes().size(), 2);
            QVERIFY2(w->lbAmbito->text().endsWith(QStringLiteral("Abrera")), qPrintable(w->lbAmbito->text()));
            QCOMPARE(w->lbCandidatura->text(), QString());
        }
        // The list read for Abrera and shown; the second Aceptar accepts it.
        QTest::mouseClick(w->btAceptar, Qt::LeftButton);
        QCOMPARE(nombres(w->TLista), QStringList{"Candidatura 0001"});
        QCOMPARE(w->lbCandidatura->text(), QStringLiteral("Candidatura 0001"));
        QTest::mouseClick(w->btAceptar, Qt::LeftButton);
        QVERIFY(w->terminado());
        QCOMPARE(CodigoAmbitoElegido, QStringLiteral("09081300200"));
        QCOMPARE(CandidaturaElegida, QStringLiteral("0001"));
        QCOMPARE(f.mensajes().size(), 2);
    }

    // Another program holds the election file locked: the chooser does not
    // open and says so once, naming the file, after one wait for the lock
    // (the first list), not one for each of its lists.
    void archivoBloqueado()
    {
        QVERIFY(fixtures::manejador(*BaseElecciones));
        const fixtures::EsperasContadas esperas(*BaseElecciones);
        int abierto = 0;
        frmSeleccion::ejecutaModal = [&abierto](frmSeleccion *) { ++abierto; };
        const QString archivo = dir.filePath(QStringLiteral("e.mdb"));
        {
            fixtures::Bloqueo bloqueo(archivo, fixtures::ClaseBloqueo::Exclusivo);
            QVERIFY2(bloqueo.activo(), qPrintable(bloqueo.error()));
            frmSeleccion::Cargar();
        }
        QCOMPARE(esperas.cuantas(), 1);
        QCOMPARE(abierto, 0);
        QVERIFY(!frmSeleccion::instancia());
        QCOMPARE(f.mensajes().size(), 1);
        QVERIFY2(
            f.mensajes().first().contains(
                QStringLiteral("La base de datos \"%1\" está bloqueada por otro programa.").arg(archivo)),
            qPrintable(f.mensajes().first()));
        // The lock gone, the chooser opens with its lists.
        frmSeleccion::ejecutaModal = [&abierto](frmSeleccion *w) {
            ++abierto;
            QCOMPARE(nombres(w->TListaProvincias), (QStringList{"Barcelona", "Girona"}));
        };
        frmSeleccion::Cargar();
        QCOMPARE(abierto, 1);
        QCOMPARE(f.mensajes().size(), 1);
    }

    void botonDeAmbito_data()
    {
        QTest::addColumn<bool>("acepta");
        QTest::addColumn<QStringList>("llamadas");
        QTest::newRow("cancelar cierra el mapa y no recarga")
            << false << QStringList{"descarga f_PintaMapas"};
        QTest::newRow("aceptar el mismo ámbito recarga")
            << true << QStringList{"descarga f_PintaMapas", "CargaParticipacion"};
    }
    void botonDeAmbito()
    {
        QFETCH(bool, acepta);
        QFETCH(QStringList, llamadas);
        MuestraVista();
        EjecutaOpcionMenu(6);
        f.llamadas.clear();
        frmSeleccion::ejecutaModal = [acepta](frmSeleccion *w) {
            w->primeraVista();
            if (acepta)
                w->btAceptar_Click();
            else
                w->Cerrar_Click();
        };
        frmMenu::instancia()->clicSelAmbito();
        QCOMPARE(f.llamadas, llamadas);
        QCOMPARE(ModoVistaSeleccionado, 0);
        QVERIFY(!frmSeleccion::instancia());
        QVERIFY(!f.tablas[0]->isHidden());
    }
};

VT_QTEST_MAIN(PruebaSeleccion)
#include "tst_seleccion.moc"
