#include "simulation/Simulacion.h"

#include "estado/General.h"
#include "estado/Servicios.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/Boton3D.h"
#include "platform/ui/CursorEspera.h"
#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"

#include <QLabel>

namespace General
{

void AbreBaseAnalisis()
{
    try {
        BaseAnalisis = db::Database::abre(uneRuta(RutaAnalisis, QStringLiteral("analisis.mdb")),
                                          db::Modo::LecturaEscritura);
    } catch (const std::exception &) {
        BaseAnalisis.reset();
        return;
    }
    try {
        BaseAnalisis->adjunta(uneRuta(RutaDatos, FicheroElecciones), QStringLiteral("elecciones"),
                              ClaveBaseDatos(), EsquemaElecciones());
    } catch (const std::exception &) {
        return;
    }
    for (const char *tabla : {"CANDIDATURAS", "RESULTADOS"}) {
        try {
            BaseAnalisis->vinculaTabla(QLatin1String(tabla), QStringLiteral("elecciones"),
                                       QLatin1String(tabla));
        } catch (const std::exception &) {
        }
    }
}

void PreparaSimulacion()
{
    F_Analisis *w = F_Analisis::instancia();
    if (!w)
        return;
    DescomponeCodigoAmbito();
    NombreAmbitoSeleccionado = ObtenNombreAmbito();
    w->marco.Lb_Ambito->setText(NombreAmbitoSeleccionado);
    w->Bt_Distancia->setVisible(NivelAmbitoSeleccionado == NivelMunicipio);
    ClavesCargadasAnalisis[0] = CodigoAmbitoSeleccionado;
    ClavesCargadasFichas[3] = CodigoAmbitoSeleccionado;
    AmbitoCambiado = true;
    w->setVisible(true);
}

void CalculaDistancia()
{
    F_Distancia *w = F_Distancia::instancia();
    if (!w)
        return;
    ClavesCargadasAnalisis[1] = CodigoAmbitoSeleccionado;
    ClavesCargadasFichas[3] = CodigoAmbitoSeleccionado;
    AmbitoCambiado = true;
    DescomponeCodigoAmbito();
    w->marco.Lb_Ambito->setText(ObtenNombreAmbito());
    w->setVisible(true);
}

ui::Boton3D *creaBotonSubvistaAnalisis(QWidget *ventana, const QString &nombre, const QString &texto,
                                       std::int16_t destino)
{
    auto *boton = new ui::Boton3D(nombre, ventana);
    boton->setGeometry(660, 60, 180, 28);
    boton->setText(texto);
    QObject::connect(boton, &QAbstractButton::clicked, ventana, [destino] {
        const AccionExclusiva accion;
        if (accion.ocupada())
            return;
        SubvistaAnalisisMostrada = static_cast<std::int16_t>(1 - destino);
        SubvistaAnalisis = destino;
        ui::CursorEspera espera;
        if (servicios().MuestraVistaAvisando)
            servicios().MuestraVistaAvisando();
    });
    return boton;
}

} // namespace General
