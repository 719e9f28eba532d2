// Start-up: folders from the settings, the databases, the main window with
// its table windows, and the "Error: " end of a failed start.
#include "fixtures/shell/Falsos.h"
#include "fixtures/shell/MainPruebas.h"

#include "estado/General.h"
#include "estado/Idioma.h"
#include "fixtures/common/TempDir.h"
#include "fixtures/db/BaseElecciones.h"
#include "platform/db/Database.h"
#include "platform/settings/Ajustes.h"
#include "platform/ui/DialogosGuionados.h"
#include "platform/ui/ListaImagenes.h"
#include "resources/Recursos.h"
#include "shell/ImagenesArranque.h"
#include "shell/InstanciaUnica.h"
#include "shell/Principal.h"
#include "shell/frmEntrada.h"
#include "shell/frmMenu.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

using namespace General;

namespace
{
// User and group id that Ajeno's child process takes on. soloCuentaLaCopiaDelMismoUsuario checks
// that the files it watches are still owned by this id.
constexpr uid_t kNadie = 65534;

// Another user's program (nobody's), in a child process that has taken
// that user: it leaves a folder or a socket file under a name, listens
// there and keeps what it is sent, or connects and asks for the front.
// The child makes system calls only: the parent has threads.
class Ajeno
{
  public:
    // Carpeta makes a folder open to all; Fichero binds a socket file and exits; Oyente binds and
    // listens until it is stopped; Cliente connects and sends ALFRENTE.
    enum Que { Carpeta, Fichero, Oyente, Cliente };

    // Two close-on-exec pipes link parent and child. salida carries the child's one-byte ready
    // mark, and afterwards whatever the child was sent. The parent closes alto to tell a listener
    // to stop. If either pipe fails, the object stays not ready and recibido returns an empty
    // array.
    Ajeno(Que que, const QString &ruta)
    {
        const QByteArray nombre = QFile::encodeName(ruta);
        sockaddr_un direccion{};
        direccion.sun_family = AF_UNIX;
        // qstrncpy cuts the path to fit sun_path and always ends the string with a terminator.
        qstrncpy(direccion.sun_path, nombre.constData(), sizeof direccion.sun_path);
        int salida[2];
        int alto[2];
        if (::pipe2(salida, O_CLOEXEC) != 0 || ::pipe2(alto, O_CLOEXEC) != 0)
            return;
        hijo_ = ::fork();
        if (hijo_ == 0) {
            ::close(salida[0]);
            ::close(alto[1]);
            // Groups are dropped first, then the group id, then the user id, because after setuid
            // the child could no longer change the other two. Any failure exits with status 2 and
            // sends no ready mark.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNadie) != 0 || ::setuid(kNadie) != 0)
                ::_exit(2);
            const auto *dir = reinterpret_cast<const sockaddr *>(&direccion);
            if (que == Carpeta) {
                // chmod after mkdir so that the umask cannot narrow the 0777 mode.
                if (::mkdir(nombre.constData(), 0777) != 0 || ::chmod(nombre.constData(), 0777) != 0)
                    ::_exit(3);
                ::_exit(::write(salida[1], "L", 1) == 1 ? 0 : 4);
            }
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (que == Cliente) {
                if (::connect(fd, dir, sizeof direccion) != 0 || ::write(fd, "ALFRENTE\n", 9) != 9)
                    ::_exit(3);
                ::_exit(::write(salida[1], "L", 1) == 1 ? 0 : 4);
            }
            // As with the folder, chmod after bind keeps the umask from narrowing the socket
            // file's mode.
            if (::bind(fd, dir, sizeof direccion) != 0 || ::chmod(nombre.constData(), 0777) != 0)
                ::_exit(3);
            if (que == Fichero) // closed without removing: a socket nobody listens on
                ::_exit(::write(salida[1], "L", 1) == 1 ? 0 : 4);
            // The ready mark is written only after listen, so the parent never tries to connect
            // before the socket can accept.
            if (::listen(fd, 4) != 0 || ::write(salida[1], "L", 1) != 1)
                ::_exit(3);
            // Each pass waits on either a new connection or the stop pipe. A poll error, or any
            // event on alto (including its close), ends the child.
            for (;;) {
                pollfd esperas[2] = {{fd, POLLIN, 0}, {alto[0], POLLIN, 0}};
                if (::poll(esperas, 2, -1) < 0 || esperas[1].revents != 0)
                    ::_exit(0);
                const int c = ::accept(fd, nullptr, nullptr);
                pollfd datos = {c, POLLIN, 0};
                char buf[64];
                // Waits up to one second for data, reads at most 64 bytes from the connection and
                // forwards them to the parent. A connection that sends nothing in time is closed
                // unread.
                if (c >= 0 && ::poll(&datos, 1, 1000) > 0)
                    if (const ssize_t n = ::read(c, buf, sizeof buf); n > 0)
                        (void)!::write(salida[1], buf, n);
                ::close(c);
            }
        }
        ::close(salida[1]);
        ::close(alto[0]);
        salida_ = salida[0];
        alto_ = alto[1];
        // Waits up to five seconds for the 'L' mark. A child that exits early closes its end of
        // the pipe, so read returns 0 and listo_ stays false.
        char listo = 0;
        pollfd espera = {salida_, POLLIN, 0};
        listo_ = hijo_ > 0 && ::poll(&espera, 1, 5000) > 0 && ::read(salida_, &listo, 1) == 1 && listo == 'L';
    }
    // Stopping and reaping in the destructor means a test that fails partway does not leave the
    // child running.
    ~Ajeno() { recibido(); }
    [[nodiscard]] bool listo() const { return listo_; }
    // Stops the child; what it was sent while listening.
    QByteArray recibido()
    {
        // Closing alto wakes a listening child, which exits and closes its end of salida. The read
        // loop below ends at that end of file, and waitpid then reaps the child.
        if (alto_ >= 0)
            ::close(alto_);
        alto_ = -1;
        if (salida_ >= 0) {
            char buf[256];
            for (ssize_t n; (n = ::read(salida_, buf, sizeof buf)) > 0;)
                recibido_.append(buf, n);
            ::close(salida_);
            salida_ = -1;
        }
        if (hijo_ > 0)
            ::waitpid(hijo_, nullptr, 0);
        hijo_ = -1;
        return recibido_;
    }

  private:
    // -1 marks a handle as absent or already released, so a second call to recibido only returns
    // the bytes already saved.
    pid_t hijo_ = -1;
    int salida_ = -1;
    int alto_ = -1;
    bool listo_ = false;
    QByteArray recibido_;
};

// The user of a file (-1 when there is none), without following a link.
qint64 duenoDe(const QString &ruta)
{
    struct stat estado = {};
    // lstat reports the owner of a symbolic link itself, not of its target.
    return ::lstat(QFile::encodeName(ruta).constData(), &estado) == 0 ? qint64(estado.st_uid) : -1;
}

// TMPDIR on a fresh folder open to all, as /tmp is, and no session folder:
// the place where other users' leftovers meet this user's copy.
struct TemporalCompartido {
    // The folder is removed with its contents after the destructor body has restored the
    // environment, because members are destroyed last.
    QTemporaryDir base;
    // Saved before the constructor changes them. isNull tells an unset variable apart from an
    // empty one.
    QByteArray tmpdir = qgetenv("TMPDIR");
    QByteArray sesion = qgetenv("XDG_RUNTIME_DIR");
    TemporalCompartido()
    {
        ::chmod(QFile::encodeName(base.path()).constData(), 01777);
        qputenv("TMPDIR", QFile::encodeName(base.path()));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~TemporalCompartido()
    {
        // Variables that were unset before are unset again rather than set to empty.
        for (const auto &[variable, valor] : {std::pair{"TMPDIR", tmpdir}, {"XDG_RUNTIME_DIR", sesion}})
            valor.isNull() ? qunsetenv(variable) : qputenv(variable, valor);
    }
    QString ruta(const QString &nombre) const { return base.filePath(nombre); }
};
} // namespace

// Tests start-up through Main, and the single-instance guard through InstanciaUnica. Each test
// runs with the recording services installed and no main window, and cleanup releases everything
// the test loaded.
class PruebaArranque : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;
    pruebas::Falsos f;

    // Writes the settings file from scratch, truncating any earlier contents, points the settings
    // layer at it and returns its path.
    QString ini(const QString &contenido)
    {
        const QString ruta = dir.filePath(QStringLiteral("ajustes.ini"));
        QFile fichero(ruta);
        fichero.open(QIODevice::WriteOnly | QIODevice::Truncate);
        fichero.write(contenido.toUtf8());
        fichero.close();
        settings::estableceFichero(ruta);
        return ruta;
    }
    // A data folder with the three databases; colores rows in COLORES.
    QString datos(const QString &nombre, int colores)
    {
        // The trailing separator lets the database file names be appended directly.
        const QString carpeta = dir.filePath(nombre) + QLatin1Char('/');
        QDir().mkpath(carpeta);
        auto b = fixtures::creaBaseElecciones(carpeta + QStringLiteral("Vortane2015.mdb"));
        fixtures::insertaFila(*b, QStringLiteral("AMBITOS"),
                              {{"AUTONOMIA", "00"},
                               {"PROVINCIA", "00"},
                               {"COMARCA", "00"},
                               {"MUNICIPIO", "000"},
                               {"DISTRITO", "00"},
                               {"NOMBRE", "TOTAL"},
                               {"TRAMO", "0"}});
        // Adds one COLORES row per colour, numbered from 1. The colour-limit test passes 11 here
        // and the full start-up test passes 10.
        for (int i = 1; i <= colores; ++i)
            fixtures::insertaFila(*b, QStringLiteral("COLORES"),
                                  {{"ORDEN", i}, {"rojo", i}, {"verde", 0}, {"azul", 0}});
        // Closes the elections database before the language database is created.
        b.reset();
        QFile esquema(fixtures::sourceDir() + QStringLiteral("/data/schema/idiomas.sql"));
        esquema.open(QIODevice::ReadOnly);
        auto idiomas = db::Database::crea(carpeta + QStringLiteral("idiomas.mdb"));
        idiomas->ejecutaScript(QString::fromUtf8(esquema.readAll()));
        // arranqueCompletoMuestraLaParticipacion expects this text, form A number 48, as the main
        // window's title.
        fixtures::insertaFila(*idiomas, QStringLiteral("Textos"),
                              {{"FORMULARIO", "A"}, {"NUMERO", 48}, {"Castellano", "Resultados 2015"}});
        return carpeta;
    }

  private slots:
    void initTestCase()
    {
        iniciaRecursos();
        // Cleared once for the whole run; the single-instance tests build InstanciaUnica objects
        // directly.
        InstanciaUnicaActiva = false;
    }
    // Passing false means no main window exists beforehand, so the start-up under test loads its
    // own.
    void init() { f.instala(false); }
    // Unloads the entry window, releases the databases and tables, and clears the settings file,
    // so each test starts from nothing.
    void cleanup()
    {
        f.retira();
        frmEntrada::descarga();
        BaseElecciones.reset();
        BaseIdiomas.reset();
        BaseAnalisis.reset();
        TablaAmbitos.reset();
        TablaTextos.reset();
        settings::estableceFichero(QString());
    }

    void carpetasDeLosAjustes_data()
    {
        QTest::addColumn<QString>("contenido");
        QTest::addColumn<QString>("rutaDatos");
        QTest::addColumn<QString>("rutaMapas");
        QTest::addColumn<bool>("previsualiza");
        // The expected defaults hang off the executable's folder, as in <app>/Datos/ and
        // <app>/Mapas/.
        const QString base = QCoreApplication::applicationDirPath();
        QTest::newRow("sin ajustes") << "" << base + "/Datos/" << base + "/Mapas/" << true;
        QTest::newRow("datos sin mapas") << "[General]\nBaseDatos=/nada/datos/\n"
                                         << "/nada/datos/" << base + "/Mapas/" << false;
        QTest::newRow("datos vacío") << "[General]\nBaseDatos=\n"
                                     << base + "/Datos/" << base + "/Mapas/" << true;
        // A dword value is read as its decimal number, so 0000002a becomes the maps path "42".
        QTest::newRow("mapas numérico") << "[General]\nBaseDatos=/nada/\nXXYY=dword:0000002a\n"
                                        << "/nada/"
                                        << "42" << false;
    }
    void carpetasDeLosAjustes()
    {
        QFETCH(QString, contenido);
        QFETCH(QString, rutaDatos);
        QFETCH(QString, rutaMapas);
        QFETCH(bool, previsualiza);
        ini(contenido);
        int salida = 0;
        // No database there: start-up ends after the folders are read.
        if (rutaDatos.startsWith(QCoreApplication::applicationDirPath()) &&
            QFile::exists(rutaDatos + QStringLiteral("Vortane2015.mdb")))
            QSKIP("the build's sample data lies beside the test");
        QVERIFY(!Main(&salida));
        // In every row the analysis folder follows the data folder.
        QCOMPARE(RutaDatos, rutaDatos);
        QCOMPARE(RutaAnalisis, rutaDatos);
        QCOMPARE(RutaMapas, rutaMapas);
        QCOMPARE(PrevisualizarImpresion, previsualiza);
    }

    void sinBaseDeDatosUnErrorYFin()
    {
        // The folder exists but holds no database, so opening the database fails.
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(dir.filePath("vacia/")));
        int salida = 0;
        QVERIFY(!Main(&salida));
        // Expects exit code 1 and exactly one message starting with "Error: ", with neither window
        // left loaded.
        QCOMPARE(salida, 1);
        const QStringList m = f.mensajes();
        QCOMPARE(m.size(), 1);
        QVERIFY(m.first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!frmMenu::instancia());
        QVERIFY(!frmEntrada::instancia());
    }

    void contrasenaErroneaNoSeMuestra()
    {
        const QString carpeta = datos(QStringLiteral("clave"), 3);
        // A wrong password for a database that exists. The one error message must not repeat the
        // password.
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=QZZ999999\n").arg(carpeta));
        QVERIFY(!Main());
        const QStringList m = f.mensajes();
        QCOMPARE(m.size(), 1);
        QVERIFY(m.first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!m.first().contains(QStringLiteral("QZZ999999")));
    }

    void masDeDiezColoresDetienenElArranque()
    {
        const QString carpeta = datos(QStringLiteral("colores"), 11);
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(carpeta));
        QVERIFY(!Main());
        QCOMPARE(f.mensajes().size(), 1);
        QVERIFY(f.mensajes().first().startsWith(QStringLiteral("Error: ")));
        QVERIFY(!frmMenu::instancia());
    }

    // A copy that is showing a message (a start-up error) when another copy
    // starts brings that message to the front, not a window behind it.
    void segundaCopiaTraeElMensajeAlFrente()
    {
        TemporalCompartido tmp;
        // Putting the process id in the title keeps test runs that overlap from sharing a name.
        const QString titulo = QStringLiteral("PRUEBA-%1").arg(QCoreApplication::applicationPid());
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        // TraeAlFrente answers the second copy's request to come forward.
        connect(&primera, &InstanciaUnica::activacionPedida, this, &TraeAlFrente);
        QWidget otra;
        otra.show();
        QDialog mensaje;
        mensaje.setWindowModality(Qt::ApplicationModal);
        mensaje.show();
        // Another window is made active, so the test passes only if the request moves focus onto
        // the modal dialog.
        otra.activateWindow();
        QTest::qWait(50);
        InstanciaUnica segunda(titulo);
        QVERIFY(segunda.hayOtra());
        // QTRY_VERIFY keeps processing events while it polls, because the request arrives
        // asynchronously.
        QTRY_VERIFY(mensaje.isActiveWindow());
    }

    // The copy is found by the user id, whatever $USER says: unset (services,
    // containers) it would otherwise give every user the same name, and a
    // second user's copy would only bring the first user's window forward.
    void unaCopiaPorUsuarioSinDependerDeUSER()
    {
        TemporalCompartido tmp;
        const QByteArray usuario = qgetenv("USER");
        const auto restauraUsuario = qScopeGuard([&] {
            if (usuario.isNull())
                qunsetenv("USER");
            else
                qputenv("USER", usuario);
        });
        const QString titulo = QStringLiteral("PRUEBA-USUARIO-%1").arg(QCoreApplication::applicationPid());
        const QString uid = QString::number(::getuid());

        qputenv("USER", "ana");
        // The server name must end with the numeric user id and contain nothing taken from $USER.
        const QString conAna = InstanciaUnica::nombreServidor(titulo);
        QVERIFY2(conAna.endsWith(QLatin1Char('-') + uid), qPrintable(conAna));
        QVERIFY(!conAna.contains(QLatin1String("ana")));
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        QSignalSpy pedidas(&primera, &InstanciaUnica::activacionPedida);

        qunsetenv("USER");
        // With USER unset or changed the name stays the same, so both later copies find the first,
        // and each asks for activation: two requests in all.
        QCOMPARE(InstanciaUnica::nombreServidor(titulo), conAna);
        InstanciaUnica sinUsuario(titulo);
        QVERIFY(sinUsuario.hayOtra());
        qputenv("USER", "benito");
        InstanciaUnica otroNombre(titulo);
        QVERIFY(otroNombre.hayOtra());
        QTRY_COMPARE(pedidas.count(), 2);
    }

    // Only a copy of the same user is ever taken for "another copy": what
    // another user listens on or leaves where this user's copy looks is left
    // alone, and a copy that cannot hold its name still starts and says why.
    void soloCuentaLaCopiaDelMismoUsuario_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("reglaActiva");
        QTest::newRow("socket propio de una copia caida") << 0 << true;
        QTest::newRow("oyente ajeno en el nombre compartido") << 1 << true;
        QTest::newRow("socket ajeno en el nombre compartido") << 2 << true;
        QTest::newRow("carpeta ajena donde iria la propia") << 3 << false;
        QTest::newRow("oyente ajeno dentro de la carpeta propia") << 4 << false;
        QTest::newRow("carpeta de sesion ajena con un oyente") << 5 << true;
    }
    void soloCuentaLaCopiaDelMismoUsuario()
    {
        QFETCH(int, caso);
        QFETCH(bool, reglaActiva);
        // Case 0 needs no other user. The other cases create files as kNadie, which requires root.
        if (caso != 0 && ::getuid() != 0)
            QSKIP("another user's program needs root to take that user");
        TemporalCompartido tmp;
        const QString titulo = QStringLiteral("PRUEBA-AJENO");
        const QString uid = QString::number(::getuid());
        // The path in the shared folder made of the title and this user id. Cases 1 to 3 plant
        // another user's object there, or next to it.
        const QString compartido = tmp.ruta(titulo + QLatin1Char('-') + uid);
        std::optional<Ajeno> ajeno;
        QString vigilada; // another user's, to stay as it is
        switch (caso) {
        case 0: { // bound and closed, as a crash leaves it
            const QString nombre = InstanciaUnica::nombreServidor(titulo);
            sockaddr_un direccion{};
            direccion.sun_family = AF_UNIX;
            qstrncpy(direccion.sun_path, QFile::encodeName(nombre).constData(), sizeof direccion.sun_path);
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            // The socket file stays after close with nobody listening. The rule must still hold,
            // and the first copy must still take the name.
            QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&direccion), sizeof direccion), 0);
            ::close(fd);
            break;
        }
        case 1:
            ajeno.emplace(Ajeno::Oyente, vigilada = compartido);
            break;
        case 2:
            ajeno.emplace(Ajeno::Fichero, vigilada = compartido);
            break;
        case 3:
            // Another user's folder at the name with .d appended. The rule is expected to be off
            // in this case.
            ajeno.emplace(Ajeno::Carpeta, vigilada = compartido + QStringLiteral(".d"));
            break;
        case 4: { // only root could do this; the peer's user still tells
            vigilada = InstanciaUnica::nombreServidor(titulo);
            // Opens this user's own folder briefly so the child can bind inside it, then restores
            // 0700.
            const QByteArray carpeta = QFile::encodeName(QFileInfo(vigilada).path());
            QCOMPARE(::chmod(carpeta.constData(), 0777), 0);
            ajeno.emplace(Ajeno::Oyente, vigilada);
            QCOMPARE(::chmod(carpeta.constData(), 0700), 0);
            break;
        }
        case 5: {
            const QString sesion = tmp.ruta(QStringLiteral("sesion"));
            // Another user's session folder, with a listener inside it under the name this copy's
            // socket would have.
            Ajeno carpeta(Ajeno::Carpeta, sesion);
            QVERIFY(carpeta.listo());
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(sesion));
            ajeno.emplace(Ajeno::Oyente,
                          vigilada = sesion + QLatin1Char('/') + titulo + QLatin1Char('-') + uid);
            break;
        }
        }
        if (ajeno)
            QVERIFY(ajeno->listo());

        // The warning given when the rule is turned off. failOnWarning fails the test if it
        // appears where the rule should hold; otherwise ignoreMessage expects it exactly twice,
        // once for each copy.
        const QRegularExpression apagada(QStringLiteral("^single instance: the one-copy rule is off: .+"));
        if (reglaActiva) {
            QTest::failOnWarning(apagada);
        } else {
            QTest::ignoreMessage(QtWarningMsg, apagada);
            QTest::ignoreMessage(QtWarningMsg, apagada);
        }
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        QSignalSpy pedidas(&primera, &InstanciaUnica::activacionPedida);
        InstanciaUnica segunda(titulo);
        // With the rule off, neither copy sees the other.
        QCOMPARE(segunda.hayOtra(), reglaActiva);
        if (reglaActiva)
            QTRY_COMPARE(pedidas.count(), 1);
        // Nothing may have been sent to the other user's program, and the watched file must keep
        // its owner.
        if (ajeno)
            QCOMPARE(ajeno->recibido(), QByteArray());
        if (!vigilada.isEmpty())
            QCOMPARE(duenoDe(vigilada), qint64(kNadie));
    }

    // Another user who reaches the socket cannot bring this user's window
    // forward: the copy checks who is asking.
    void unClienteAjenoNoTraeLaCopiaAlFrente()
    {
        if (::getuid() != 0)
            QSKIP("another user's program needs root to take that user");
        TemporalCompartido tmp;
        const QString titulo = QStringLiteral("PRUEBA-CLIENTE");
        InstanciaUnica primera(titulo);
        QVERIFY(!primera.hayOtra());
        QSignalSpy pedidas(&primera, &InstanciaUnica::activacionPedida);
        const QString nombre = InstanciaUnica::nombreServidor(titulo);
        const QByteArray carpeta = QFile::encodeName(QFileInfo(nombre).path());
        // 0711 lets the child pass through the folder, and 0777 on the socket lets it connect. The
        // folder goes back to 0700 once the child has connected.
        QCOMPARE(::chmod(carpeta.constData(), 0711), 0);
        QCOMPARE(::chmod(QFile::encodeName(nombre).constData(), 0777), 0);
        Ajeno cliente(Ajeno::Cliente, nombre);
        QVERIFY(cliente.listo());
        QCOMPARE(::chmod(carpeta.constData(), 0700), 0);
        InstanciaUnica segunda(titulo);
        QVERIFY(segunda.hayOtra());
        // Only the second copy's request may count. The extra wait then checks that no late
        // request from the other user's client arrives.
        QTRY_COMPARE(pedidas.count(), 1);
        QTest::qWait(200);
        QCOMPARE(pedidas.count(), 1);
    }

    // The pictures decoded ahead on worker threads are the very pictures of
    // their files; once taken, a window loaded later reads the file again.
    // The toolbar and tab pictures drawn ahead land at their own index of
    // their list, with the pixels of one painted on the GUI thread (an opaque
    // one may be kept without alpha); the pictures not drawn ahead are drawn
    // when first asked for.
    void lasImagenesAdelantadasSonLasDeSusFicheros()
    {
        // Starts the decoding ahead. Each picture is asked for twice: after the first take, the
        // second request must read the file again and still match it.
        PrecargaImagenesArranque();
        for (const char *r : {":/imagenes/frmEntrada/fondo.png", ":/imagenes/frmMenu/fondo.png",
                              ":/imagenes/frmMenu/btSelAmbito.svg"}) {
            const QString ruta = QLatin1String(r);
            const QImage directa = QPixmap(ruta).toImage();
            QVERIFY2(!directa.isNull(), r);
            QCOMPARE(ImagenPrecargada(ruta).toImage(), directa);
            QCOMPARE(ImagenPrecargada(ruta).toImage(), directa);
        }
        auto pintada = [](const QString &svg) {
            QSvgRenderer dibujo(svg);
            QPixmap imagen(dibujo.defaultSize());
            imagen.fill(Qt::transparent);
            QPainter pintor(&imagen);
            dibujo.render(&pintor);
            pintor.end();
            // A reference drawn on the GUI thread and converted to premultiplied ARGB32, so the
            // pixels can be compared exactly.
            return imagen.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        // Lists are indexed from 1: listaIconos holds pictures 1 to 22, drawn from 1.svg to
        // 22.svg.
        for (const auto &[nombre, cuantas] : {std::pair{"listaIconos", 22}, {"ListaMenu", 10}}) {
            ui::ListaImagenes lista{QLatin1String(nombre)};
            TomaImagenesPrecargadas(lista, QLatin1String(nombre));
            QCOMPARE(lista.cuenta(), cuantas);
            for (int i = 1; i <= cuantas; ++i)
                QVERIFY2(
                    lista.imagen(i).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied) ==
                        pintada(QStringLiteral(":/imagenes/%1/%2.svg").arg(QLatin1String(nombre)).arg(i)),
                    qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(nombre)).arg(i)));
        }
        // A second preload followed at once by a discard. The picture asked for afterwards is
        // still read from its file at full size.
        PrecargaImagenesArranque();
        DescartaImagenesArranque();
        QCOMPARE(ImagenPrecargada(QStringLiteral(":/imagenes/frmMenu/fondo.png")).size(), QSize(1024, 720));
    }

    void arranqueCompletoMuestraLaParticipacion()
    {
        // The folder is given without its separator: it is added.
        QString carpeta = datos(QStringLiteral("bien"), 10);
        // Drops the trailing separator to check that start-up adds it back.
        carpeta.chop(1);
        ini(QStringLiteral("[General]\nBaseDatos=%1\nClaveBaseDatos=prueba\n").arg(carpeta));
        QVERIFY(Main());
        QCOMPARE(f.mensajes(), QStringList{});
        frmMenu *menu = frmMenu::instancia();
        QVERIFY(menu && menu->isVisible());
        QVERIFY(!frmEntrada::instancia());
        QCOMPARE(menu->windowTitle(), QStringLiteral("Resultados 2015"));
        // The exact order of service calls made by a full start.
        QCOMPARE(f.llamadas,
                 (QStringList{"BuscaCandidaturaGanadora", "cargaVentanasTabla", "CargaParticipacion"}));
        // Every table is embedded in the main window, and only the participation table is shown.
        for (const auto &t : f.tablas)
            QCOMPARE(t->parentWidget(), menu);
        QVERIFY(!f.tablas[0]->isHidden());
        QVERIFY(VistasIncrustadas);
        QCOMPARE(TituloAplicacion, QStringLiteral("Elecciones 2015"));
        QCOMPARE(CodigoAmbitoSeleccionado, QStringLiteral("00000000000"));
        QCOMPARE(FichaMostrada, 0);
    }
};

VT_QTEST_MAIN(PruebaArranque)
#include "tst_arranque.moc"
