/*
 * Tests the provincial council window (F_Diputacion) and its judicial-district picker
 * (F_SelecDip). init fills the district and council-result tables for provincia 08 with districts
 * 000, 002 and 007, where the 000 row is the one shown as "Total Provincia". Results exist for 000
 * and 002 but not for 007, and the scope is set to provincia 08 at level 2. Tests set
 * InstitucionSeleccionada before F_Diputacion::carga, read the summary labels (Diputacion) and
 * grid model, and check the globals the window and picker write back.
 */
#include "Comun.h"
#include "estado/General.h"
#include "fixtures/db/BaseElecciones.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "platform/ui/Boton3D.h"
#include "tables/F_Diputacion.h"
#include "tables/F_SelecDip.h"

#include <QtTest>

using namespace General;

class TstDiputacion : public fixtures::PruebaTablas
{
    Q_OBJECT

    void partido(const char *codigo, const char *nombre, int censo)
    {
        // Votes are half the census and previous votes a third, so census 4000 gives the "2.000"
        // votes and "50,00%" share the tests expect.
        fixtures::insertaFila(*base, QStringLiteral("PARTIDOS JUDICIALES"),
                              {{"PROVINCIA", "08"},
                               {"PARTIDO_JUDICIAL", codigo},
                               {"NOMBRE", nombre},
                               {"Censo", censo},
                               {"Votos", censo / 2},
                               {"pVotos", 50.0},
                               {"Diputados", 0},
                               {"Votos_ant", censo / 3},
                               {"pVotos_ANT", 33.3}});
    }
    void resultado(const char *codigo, const char *candidatura, int votos)
    {
        // Every result row has a 10.0 share and no seats; only the votes differ, so they decide
        // the row order.
        fixtures::insertaFila(*base, QStringLiteral("RESULTADOS DIPUTACIONES"),
                              {{"PROVINCIA", "08"},
                               {"PARTIDO_JUDICIAL", codigo},
                               {"CANDIDATURA", candidatura},
                               {"VOTOS", votos},
                               {"PVOTOS", 10.0},
                               {"DIPUTADOS", 0}});
    }

  private slots:
    void init()
    {
        abreBase();
        partido("000", "Barcelona", 4000);
        partido("002", "Badalona", 1000);
        partido("007", "Berga", 300);
        resultado("000", "0002", 900);
        resultado("000", "0001", 1500);
        resultado("002", "0001", 400);
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
    }
    void cleanup()
    {
        // Unloading both windows makes the next test build them anew rather than reusing an
        // instance.
        F_SelecDip::descarga();
        F_Diputacion::descarga();
        cierraBase();
    }

    void sinInstitucionNoCargaNada()
    {
        // InstitucionSeleccionada is not set to the council here, and the load is expected to
        // bring no rows and leave the labels empty.
        auto *v = F_Diputacion::carga();
        QCOMPARE(v->Data1.Recordset.recordCount(), 0);
        QCOMPARE(v->Diputacion[1]->text(), QString());
    }

    // A figure that cannot be a count or a share shows blank in the summary
    // and the grid, and its row goes after the others.
    void figurasDanadasEnBlanco()
    {
        // A negative census and a text share blank labels 1 and 3, while label 2 keeps the derived
        // 2.000 votes.
        base->ejecuta(QStringLiteral("UPDATE \"PARTIDOS JUDICIALES\" SET Censo = -5, pVotos = 'y'"
                                     " WHERE PARTIDO_JUDICIAL = '000'"));
        // 0001's votes of 9223372036854775807 exceed 32 bits; although it would lead with 1500
        // votes undamaged, it is expected to sort after 0002.
        base->ejecuta(QStringLiteral("UPDATE \"RESULTADOS DIPUTACIONES\" SET VOTOS = 9223372036854775807,"
                                     " PVOTOS = -1 WHERE PARTIDO_JUDICIAL = '000' AND CANDIDATURA = '0001'"));
        InstitucionSeleccionada = InstitucionDiputacion;
        auto *v = F_Diputacion::carga();
        QCOMPARE(v->Diputacion[1]->text(), QString());
        QCOMPARE(v->Diputacion[3]->text(), QString());
        QCOMPARE(v->Diputacion[2]->text(), QStringLiteral("2.000"));
        QCOMPARE(columna(v->Data1.Recordset, QStringLiteral("CANDIDATURA")), (QStringList{"0002", "0001"}));
        const auto *modelo = v->Grid_diputacion->modelo();
        QCOMPARE(modelo->texto(0, 1), QStringLiteral("900"));
        QCOMPARE(modelo->texto(1, 1), QString());
        QCOMPARE(modelo->texto(1, 2), QString());
    }

    // A share of voters above 100 shows when the counts give it, and is
    // damaged when they do not.
    void masVotantesQueCenso()
    {
        InstitucionSeleccionada = InstitucionDiputacion;
        // With census 178, 179 voters give 179 / 178 = 100.56%, which matches the stored share and
        // shows; 170 voters cannot give above 100, so the share is blank.
        for (const auto &[votos, texto] : {std::pair{179, "100,56%"}, std::pair{170, ""}}) {
            base->ejecuta(QStringLiteral("UPDATE \"PARTIDOS JUDICIALES\" SET Censo = 178, Votos = ?,"
                                         " pVotos = 100.56 WHERE PARTIDO_JUDICIAL = '000'"),
                          {votos});
            // Unloading before each load makes the second pass read the updated row into a new
            // window.
            F_Diputacion::descarga();
            QCOMPARE(F_Diputacion::carga()->Diputacion[3]->text(), QString::fromLatin1(texto));
        }
    }

    void totalDeLaProvinciaYPartido()
    {
        InstitucionSeleccionada = InstitucionDiputacion;
        auto *v = F_Diputacion::carga();
        QCOMPARE(v->windowTitle(), QStringLiteral("Diputación Provincial de Barcelona"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Total Provincia"));
        // At the provincia total the first button is disabled.
        QVERIFY(!v->Bt_Boton1->isEnabled());
        QCOMPARE(v->Diputacion[1]->text(), QStringLiteral("4.000"));
        QCOMPARE(v->Diputacion[3]->text(), QStringLiteral("50,00%"));
        QCOMPARE(v->Diputacion[10]->text(), QStringLiteral("0"));
        QCOMPARE(columna(v->Data1.Recordset, QStringLiteral("CANDIDATURA")), (QStringList{"0001", "0002"}));
        QCOMPARE(v->Grid_diputacion->modelo()->texto(0, 0), QStringLiteral("> Barcelona en Comú"));

        // Codes passed here are provincia plus district: "08" + "002".
        v->CargaDiputacion(QStringLiteral("08002"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Partido Judicial de Badalona"));
        QCOMPARE(v->Diputacion[1]->text(), QStringLiteral("1.000"));

        // A code without a row keeps what is shown and becomes the shown code.
        v->CargaDiputacion(QStringLiteral("08009"));
        QCOMPARE(v->Lb_Ambito->text(), QStringLiteral("Partido Judicial de Badalona"));
        // PartidoJudicialCargado takes the requested code even though no row loaded.
        QCOMPARE(PartidoJudicialCargado, QStringLiteral("08009"));
    }

    void selector()
    {
        InstitucionSeleccionada = InstitucionDiputacion;
        ModoSelecDip = 1;
        auto *s = F_SelecDip::carga();
        QCOMPARE(s->windowTitle(), QStringLiteral("Seleccione Partido Judicial"));
        // The picker lists 002 and 007 but not 000, the provincia total row.
        QCOMPARE(columna(s->Data1.Recordset, QStringLiteral("PARTIDO_JUDICIAL")),
                 (QStringList{"002", "007"}));
        s->table1->selectRow(1);
        // Accepting stores provincia plus district code, "08" + "007".
        s->btAceptar_Click();
        QCOMPARE(PartidoJudicialElegido, QStringLiteral("08007"));
        F_SelecDip::descarga();

        s = F_SelecDip::carga();
        s->Cerrar_Click();
        // Closing without accepting leaves the all-zero district code.
        QCOMPARE(PartidoJudicialElegido, QStringLiteral("00000"));
    }
};

QTEST_MAIN(TstDiputacion)
#include "tst_diputacion.moc"
