// The floor of the start-up benchmark: a bare Qt program (Qt Widgets only)
// that shows an empty QMainWindow of the given size and runs until its first
// paint. Prints the ms from the moment its parent noted (argv[1], the
// monotonic clock in ns) to that paint.

#include "Plataforma.h"
#include "VigiaPintado.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    const qint64 inicio = QByteArray(argv[1]).toLongLong();
    bench::eligePlataforma();
    QApplication app(argc, argv);
    VigiaPintado vigia(QStringLiteral("desnuda"));
    QMainWindow ventana;
    auto *centro = new QWidget(&ventana);
    centro->setObjectName(QStringLiteral("desnuda"));
    ventana.setCentralWidget(centro);
    ventana.setFixedSize(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    ventana.show();
    if (!vigia.espera())
        return 1;
    std::printf("%.3f\n", double(relojMonotonoNs() - inicio) / 1e6);
    return 0;
}
