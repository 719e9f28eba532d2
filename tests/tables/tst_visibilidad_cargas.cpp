// The loaders give each label of a shown window its visibility once per load:
// a label that stays shown is not hidden and shown again, and reloading the
// same scope changes no label's visibility. The grid is kept from painting
// while it is refilled, never hidden, and ends shown and painting. On a real
// display every change is events, a repaint request and a round trip to the
// X server.
#include "estado/General.h"
#include "fixtures/tables/BaseTablas.h"
#include "platform/grid/Rejilla.h"
#include "tables/F_Candidatura.h"
#include "tables/F_Escrutinio.h"
#include "tables/F_Escrutinio_Anterior.h"
#include "tables/F_Participacion.h"

#include <QLabel>
#include <QtTest>

#include <functional>

using namespace General;

namespace
{

// Show and hide events of every label and grid of a window.
class VigiaEtiquetas : public QObject
{
  public:
    explicit VigiaEtiquetas(QWidget *ventana)
    {
        for (QLabel *l : ventana->findChildren<QLabel *>())
            l->installEventFilter(this);
        for (ui::Rejilla *r : ventana->findChildren<ui::Rejilla *>())
            r->installEventFilter(this);
    }
    void reinicia() { cambios_.clear(); }
    [[nodiscard]] int total() const
    {
        int n = 0;
        for (const QStringList &c : cambios_)
            n += int(c.size());
        return n;
    }
    // The labels that changed more than once, with their changes.
    [[nodiscard]] QStringList repetidas() const
    {
        QStringList r;
        for (auto i = cambios_.begin(); i != cambios_.end(); ++i)
            if (i.value().size() > 1)
                r << i.key() + QLatin1Char(':') + i.value().join(QLatin1Char(','));
        return r;
    }
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Show || evento->type() == QEvent::Hide)
            cambios_[objeto->objectName()]
                << (evento->type() == QEvent::Show ? QStringLiteral("show") : QStringLiteral("hide"));
        return false;
    }

  private:
    QMap<QString, QStringList> cambios_;
};

using Carga = std::function<QWidget *()>;

} // namespace

class TstVisibilidadCargas : public fixtures::PruebaTablas
{
    Q_OBJECT

  private slots:
    void init()
    {
        abreBase();
        // The municipio has no 2011 figures: the previous election's labels go.
        base->ejecuta(QStringLiteral("UPDATE ESCRUTINIO SET CENSO_ANT = NULL WHERE MUNICIPIO = '019'"));
        base->ejecuta(QStringLiteral("UPDATE RESULTADOS SET VOTOS_ANT = NULL WHERE MUNICIPIO = '019'"));
    }
    void cleanup()
    {
        F_Participacion::descarga();
        F_Escrutinio::descarga();
        F_Candidatura::descarga();
        F_Escrutinio_Anterior::descarga();
        cierraBase();
    }

    void unaVezPorCarga_data()
    {
        QTest::addColumn<Carga>("carga");
        QTest::newRow("participación") << Carga([] {
            CargaParticipacion();
            return F_Participacion::instancia();
        });
        QTest::newRow("escrutinio") << Carga([] {
            CargaEscrutinio();
            return F_Escrutinio::instancia();
        });
        QTest::newRow("candidatura") << Carga([] {
            CandidaturaSeleccionada = QStringLiteral("0001");
            CargaCandidaturaPorAmbitos();
            return F_Candidatura::instancia();
        });
        // Shown without waiting modally, and reloaded as an opening does.
        QTest::newRow("2011") << Carga([]() -> QWidget * {
            if (auto *v = F_Escrutinio_Anterior::instancia()) {
                v->CargaEscrutinioAnterior();
                return v;
            }
            return F_Escrutinio_Anterior::carga();
        });
    }
    void unaVezPorCarga()
    {
        QFETCH(Carga, carga);
        const QString provincia = QStringLiteral("09080000000"), municipio = QStringLiteral("09081301900");
        fixtures::eligeAmbito(provincia, NivelProvincia);
        QWidget *ventana = carga();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        VigiaEtiquetas vigia(ventana);

        fixtures::eligeAmbito(provincia, NivelProvincia);
        carga();
        QCOMPARE(vigia.total(), 0);

        // Away and back: some labels go and come again, each once per load.
        for (const auto &[clave, nivel] :
             {std::pair{municipio, NivelMunicipio}, {provincia, NivelProvincia}}) {
            vigia.reinicia();
            fixtures::eligeAmbito(clave, nivel);
            carga();
            QVERIFY(vigia.total() > 0);
            QCOMPARE(vigia.repetidas(), QStringList());
        }
        for (const ui::Rejilla *r : ventana->findChildren<ui::Rejilla *>()) {
            QVERIFY2(r->isVisible() && r->updatesEnabled(), qPrintable(r->objectName()));
            QVERIFY(r->modelo()->rowCount() > 0);
        }
    }
};

QTEST_MAIN(TstVisibilidadCargas)
#include "tst_visibilidad_cargas.moc"
