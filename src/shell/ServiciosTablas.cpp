// The table windows and their loaders, as the shell reaches them.
#include "shell/ServiciosPorDefecto.h"

#include "simulation/F_Analisis.h"
#include "simulation/F_Distancia.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Participacion.h"

namespace General
{

void serviciosTablasPorDefecto(Servicios &s)
{
    // The loaders are qualified with ::, so they call the global-namespace procedures rather than
    // any General member of the same name.
    s.CargaParticipacion = [] { ::CargaParticipacion(); };
    s.CargaEscrutinio = [] { ::CargaEscrutinio(); };
    s.CargaCandidaturaPorAmbitos = [] { ::CargaCandidaturaPorAmbitos(); };
    s.BuscaCandidaturaGanadora = [](const QString &clave) { ::BuscaCandidaturaGanadora(clave); };
    // Maps a tab and subview to its table window. Subview 0 gives tabs 0 to 3, and only tab 3 has
    // a subview 1, F_Distancia. For example, (3,1) gives F_Distancia, while (1,1) or (4,0) falls
    // through to null.
    s.ventanaTabla = [](int ficha, int subvista) -> QWidget * {
        if (subvista == 0) {
            switch (ficha) {
            case 0:
                return F_Participacion::instancia();
            case 1:
                return F_Escrutinio::instancia();
            case 2:
                return F_Candidatura::instancia();
            case 3:
                return F_Analisis::instancia();
            }
        }
        if (ficha == 3 && subvista == 1)
            return F_Distancia::instancia();
        return nullptr;
    };
    s.cargaVentanasTabla = [] {
        // All five windows are loaded here and unloaded below, in the same order, so the instances
        // ventanaTabla returns come from this one batch.
        F_Participacion::carga();
        F_Escrutinio::carga();
        F_Candidatura::carga();
        F_Analisis::carga();
        F_Distancia::carga();
    };
    s.descargaVentanasTabla = [] {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Analisis::descarga();
        F_Distancia::descarga();
    };
}

} // namespace General
