// A data folder the program cannot write to (a read-only share, a CD) still
// gives a working program on every view.
#include "estado/General.h"
#include "fixtures/shell/MainPruebas.h"
#include "fixtures/shell/SesionMuestra.h"
#include "resources/Recursos.h"
#include "shell/frmMenu.h"

#include <QFile>
#include <QTest>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace
{

// Makes the folder read-only for this process. Permission bits do not stop
// the superuser, so then the folder becomes a read-only mount of its own in
// a private mount namespace. False when neither works here.
bool soloLectura(const QString &carpeta)
{
    if (geteuid() == 0) {
        const QByteArray c = QFile::encodeName(carpeta);
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return false;
    }
    QFile prueba(carpeta + QStringLiteral("prueba"));
    if (prueba.open(QIODevice::WriteOnly)) {
        prueba.remove();
        return false;
    }
    return true;
}

void liberaMontaje(const QString &carpeta)
{
    if (geteuid() == 0)
        umount2(QFile::encodeName(carpeta).constData(), MNT_DETACH);
}

} // namespace

class PruebaSoloLectura : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { iniciaRecursos(); }

    void carpetaDeDatosDeSoloLectura()
    {
        pruebas::SesionMuestra sesion;
        if (!sesion.prepara(true))
            QSKIP(qPrintable(sesion.motivo()));
        if (!soloLectura(sesion.carpetaDatos()))
            QSKIP("no read-only folder can be made here");
        const bool arrancado = sesion.arranca();
        const int vistas = arrancado ? sesion.recorreTodo() : 0;
        const QStringList mensajes = sesion.mensajes();
        sesion.termina();
        liberaMontaje(sesion.carpetaDatos());
        QVERIFY2(arrancado, qPrintable(mensajes.join(u'\n')));
        // The only message: the analysis tab says once that it cannot simulate.
        QCOMPARE(mensajes.size(), 1);
        QVERIFY2(mensajes.first().contains(QStringLiteral("simulación")), qPrintable(mensajes.first()));
        QVERIFY(vistas >= 9);
    }
};

VT_QTEST_MAIN(PruebaSoloLectura)
#include "tst_solo_lectura.moc"
