// Every chart and map page of the sample data set, printed to the preview
// through the report dispatcher (the candidature bars by direct call) and
// saved as PDF files, with the turnout report of a municipio whose voters
// outnumber its roll; VT_PAGINAS_PDF names a folder to keep them in.

#include "charts/F_BarrasCandidatura.h"
#include "charts/F_BarrasEscrutinio.h"
#include "charts/F_BarrasParticipacion.h"
#include "charts/F_TARTA.h"
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "maps/LienzoMapa.h"
#include "maps/PintaMapas.h"
#include "maps/f_PintaMapas.h"
#include "maps/f_PintaMapasCandidaturas.h"
#include "maps/f_PintaMapasResultados.h"
#include "platform/db/Database.h"
#include "platform/print/Renderizador.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/Unidades.h"
#include "printing/F_Imprimir.h"
#include "printing/pages/PaginasMapa.h"
#include "resources/Recursos.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace General;

class TstPaginasMuestra : public QObject
{
    Q_OBJECT
    std::shared_ptr<db::Database> base;
    QTemporaryDir temporal;
    QString carpeta;

    // Runs the job of the print window in preview mode and keeps its page.
    impresion::Pagina imprime(const QString &nombre)
    {
        VistaPreviaActiva = true;
        F_Imprimir *f = F_Imprimir::carga();
        const QList<impresion::Pagina> paginas = f->vs->paginas();
        QString motivo;
        const bool escrito = f->vs->guardaPdf(carpeta + u'/' + nombre + QStringLiteral(".pdf"), &motivo);
        F_Imprimir::descarga();
        ImprimiendoMapa = ImprimiendoGrafico = ImprimiendoTarta = false;
        if (!escrito)
            qWarning() << motivo;
        return paginas.value(0);
    }

    static QStringList textos(const impresion::Pagina &p)
    {
        QStringList r;
        for (const auto &e : p.elementos)
            if (e.tipo == impresion::Elemento::Texto)
                r << e.texto;
        return r;
    }

    template <class W> W *abreMapa(const QString &clave, int nivel, int ficha)
    {
        fixtures::eligeAmbito(clave, nivel);
        FichaSeleccionada = std::int16_t(ficha);
        PintaMapas::NivelMapa = std::int16_t(nivel);
        W *w = W::carga();
        PintaMapas::CargaMapa(w->pMapa, clave, true);
        return w;
    }

    // The fill of territory k found at its first point's inside neighbour
    // on the rendered page.
    static bool hayColorDeTerritorio(const impresion::Pagina &p)
    {
        const QImage img = impresion::imagenPagina(p, 144);
        for (int k = 1; k <= PintaMapas::NumTerritorios; ++k) {
            const QColor c = ui::colorBGR(PintaMapas::ColorTerritorio[std::size_t(k)]);
            const QRectF caja = PintaMapas::CaminoTerritorio(k).boundingRect();
            const QPoint centro = paginas::PuntoMapaImpreso(caja.center().toPoint());
            const QPointF enPagina = QPointF(centro) * 1440.0 / 600.0 / 10.0;
            if (PintaMapas::CaminoTerritorio(k).contains(caja.center()) && caja.width() > 3 &&
                caja.height() > 3 && img.pixelColor(enPagina.toPoint()) == c)
                return true;
        }
        return false;
    }

  private slots:
    void initTestCase()
    {
        base = fixtures::abreBaseMuestra();
        if (!base)
            QSKIP("The sample data set has not been built");
        carpeta = qEnvironmentVariable("VT_PAGINAS_PDF", temporal.path());
        iniciaRecursos();
        fixtures::preparaPrograma(base);
        CargaColores();
        PintaMapas::InicializaTablasMapa();
        RutaMapas = qEnvironmentVariable("VT_BIN_DIR") + QStringLiteral("/Mapas/");
        ui::instalaDialogosGuionados();
        // The candidature maps show the winner of the total.
        const db::Recordset ganador = BaseElecciones->consulta(QStringLiteral(
            "SELECT AGR_ESTATAL FROM RESULTADOS WHERE CLAVE = 0 AND AUTONOMIA = '09' AND TRAMO = '0' "
            "ORDER BY VOTOS_ACT DESC LIMIT 1"));
        CandidaturaSeleccionada = ganador.texto(QStringLiteral("AGR_ESTATAL"));
    }
    void cleanupTestCase()
    {
        f_PintaMapas::descarga();
        f_PintaMapasResultados::descarga();
        f_PintaMapasCandidaturas::descarga();
        F_Escrutinio::descarga();
        F_Participacion::descarga();
        F_Candidatura::descarga();
        BaseElecciones.reset();
        TablaAmbitos.reset();
    }

    void mapaDeParticipacionDelTotal()
    {
        CargaParticipacion();
        abreMapa<f_PintaMapas>(QStringLiteral("00000000000"), 0, 0);
        ImprimiendoMapa = true;
        const impresion::Pagina p = imprime(QStringLiteral("mapa-participacion-total"));
        f_PintaMapas::descarga();
        QCOMPARE(p.orientacion, 1);
        QVERIFY(hayColorDeTerritorio(p));
    }

    void mapaDeGanadoresDeBarcelona()
    {
        abreMapa<f_PintaMapasResultados>(QStringLiteral("09080000000"), 2, 1);
        QVERIFY(PintaMapas::NumFilasLeyenda >= 0);
        ImprimiendoMapa = true;
        const impresion::Pagina p = imprime(QStringLiteral("mapa-ganadores-barcelona"));
        f_PintaMapasResultados::descarga();
        QVERIFY(hayColorDeTerritorio(p));
        int muestras = 0;
        for (const auto &e : p.elementos)
            muestras += e.tipo == impresion::Elemento::Rectangulo && e.caja.left() == 650;
        QCOMPARE(muestras, PintaMapas::NumFilasLeyenda + 1);
    }

    void mapaDeCandidaturaEnSusTresModos()
    {
        for (int modo = 1; modo <= 3; ++modo) {
            PintaMapas::ModoMapaCandidatura = std::int16_t(modo);
            abreMapa<f_PintaMapasCandidaturas>(QStringLiteral("09080000000"), 2, 2);
            QCOMPARE(int(PintaMapas::ModoMapaCandidatura), modo);
            ImprimiendoMapa = true;
            const impresion::Pagina p = imprime(QStringLiteral("mapa-candidatura-modo%1").arg(modo));
            f_PintaMapasCandidaturas::descarga();
            QVERIFY(hayColorDeTerritorio(p));
        }
    }

    void barrasDeParticipacion()
    {
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 0;
        CargaParticipacion();
        F_BarrasParticipacion::carga();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-participacion-total"));
        F_BarrasParticipacion::descarga();
        QCOMPARE(p.orientacion, 0);
        QVERIFY(PVotosAmbito[0] > 0);
        const QImage img = impresion::imagenPagina(p, 144);
        // The final turnout bar of 2015 rises from the zero line.
        QCOMPARE(img.pixelColor(460, int(7700 - 30 * PVotosAmbito[0] / 2) / 10), QColor(0, 0, 128));
    }

    void barrasDeEscrutinioDelTotal()
    {
        fixtures::eligeAmbito(QStringLiteral("00000000000"), 0);
        FichaSeleccionada = 1;
        CargaEscrutinio();
        F_BarrasEscrutinio::carga();
        ImprimiendoGrafico = true;
        const impresion::Pagina p = imprime(QStringLiteral("barras-escrutinio-total"));
        F_BarrasEscrutinio::descarga();
        int barras = 0;
        for (const auto &e : p.elementos)
            barras += e.tipo == impresion::Elemento::Rectangulo && qAbs(e.caja.height() - 330) < 0.01;
        QCOMPARE(barras, 12);
        // "Otros": the 252.057 votes of the 261 other lists over the 3.115.583
        // valid votes, not their shares summed after rounding (8,03).
        const QStringList t = textos(p);
        const qsizetype otros = t.indexOf(QStringLiteral("Otros"));
        QVERIFY(otros > 0);
        QCOMPARE(t.at(otros - 1), QStringLiteral("8,09%"));
    }

    // Riumors, 2011: 179 voters on a roll of 178; the report prints the
    // official turnout and abstention.
    void informeDeParticipacionDeRiumors()
    {
        fixtures::eligeAmbito(QStringLiteral("09170215100"), 3);
        FichaSeleccionada = 0;
        CargaParticipacion();
        const QStringList t = textos(imprime(QStringLiteral("informe-participacion-riumors")));
        for (const char *cifra : {"178", "179", "100,56%", "-1", "-0,56%"})
            QVERIFY2(t.contains(QLatin1String(cifra)), cifra);
    }

    void barrasDeCandidatura()
    {
        fixtures::eligeAmbito(QStringLiteral("09080000000"), 2);
        FichaSeleccionada = 2;
        CargaCandidaturaPorAmbitos();
        QWidget *w = F_BarrasCandidatura::carga();
        w->show();
        VistaPreviaActiva = true;
        F_Imprimir *f = F_Imprimir::carga();
        f->ImprimeBarrasCandidatura(w);
        QVERIFY(f->vs->guardaPdf(carpeta + QStringLiteral("/barras-candidatura.pdf")));
        QCOMPARE(f->vs->paginas().size(), 1);
        F_Imprimir::descarga();
        F_BarrasCandidatura::descarga();
    }

    void hemicicloDeBarcelona()
    {
        fixtures::eligeAmbito(QStringLiteral("09081301900"), 3);
        FichaSeleccionada = 1;
        CargaEscrutinio();
        F_TARTA::carga()->show();
        ImprimiendoTarta = true;
        const impresion::Pagina p = imprime(QStringLiteral("hemiciclo-barcelona"));
        F_TARTA::descarga();
        int sectores = 0;
        for (const auto &e : p.elementos)
            sectores += e.tipo == impresion::Elemento::Poligono;
        QCOMPARE(sectores, 7);
    }
};

QTEST_MAIN(TstPaginasMuestra)
#include "tst_paginas_muestra.moc"
