#pragma once
// Window convention of the program.
//
// Every window class W derives from Ventana<W> (or Ventana<W, QDialog> when it
// runs modally), declares Q_OBJECT and a public constructor W(QWidget *padre). There is at most one live
// instance:
//   W::carga(padre)  creates it when absent, running its load handler alCargar(),
//                    and returns it (an existing window is returned as is); a
//                    load handler that throws leaves no window behind;
//   W::instancia()   the live window or nullptr; it never loads one;
//   W::descarga()    runs the unload handler alDescargar() and deletes it.
// A window deleted some other way (its parent went away) just stops being
// the live instance; its unload handler does not run then.
//
// The window's objectName is its class name ("F_TARTA", "frmMenu"), which is
// what procedures acting on "any window" compare. Controls carry their own
// names as objectName, "menuIconos(3)" for element 3 of a control array.

#include <QDialog>
#include <QString>
#include <QWidget>

template <class W, class Base = QWidget> class Ventana : public Base
{
  public:
    static W *carga(QWidget *padre = nullptr)
    {
        if (!s_instancia) {
            auto *w = new W(padre);
            if (w->objectName().isEmpty())
                w->setObjectName(QString::fromLatin1(W::staticMetaObject.className()));
            s_instancia = w;
            s_base = w;
            try {
                static_cast<Ventana *>(w)->alCargar();
            } catch (...) {
                // No half-loaded window stays behind as the live one.
                if (s_instancia == w)
                    delete w;
                throw;
            }
        }
        return s_instancia;
    }
    static W *instancia() { return s_instancia; }
    static void descarga()
    {
        if (!s_instancia)
            return;
        W *w = s_instancia;
        static_cast<Ventana *>(w)->alDescargar();
        // The unload handler may itself have unloaded the window.
        if (s_instancia == w) {
            s_instancia = nullptr;
            s_base = nullptr;
            delete w;
        }
    }

  protected:
    explicit Ventana(QWidget *padre = nullptr) : Base(padre) {}
    ~Ventana() override
    {
        if (s_base == this) {
            s_instancia = nullptr;
            s_base = nullptr;
        }
    }
    // Load handler: runs once, right after construction by carga().
    virtual void alCargar() {}
    // Unload handler: runs from descarga(), before the window is deleted.
    virtual void alDescargar() {}

  private:
    static inline W *s_instancia = nullptr;
    static inline Ventana *s_base = nullptr;
};

// Object name of element i of a control array: "menuIconos(3)".
inline QString nombreElemento(const char *matriz, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(matriz)).arg(i);
}
