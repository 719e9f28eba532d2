#pragma once
// Proportional layout of a window's controls: clsObjPos records where a
// control stood against its parent's size, clsResizeManager moves every
// recorded control when the parent changes size, and ctlResizer is the grip
// in the parent's bottom-right corner that lets the operator resize it.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class clsObjPos
{
  public:
    std::int16_t Left = 0, Top = 0, Width = 0, Height = 0;
    QVariant Name;
    QVariant ParentWidth, ParentHeight;
    bool TrackWidth = false, TrackHeight = false, TrackLeft = false, TrackTop = false;
    QPointer<QWidget> ObjectIAm;

    [[nodiscard]] float EstimateNewWidth(std::int16_t NewParentWidth) const;
    [[nodiscard]] float EstimateNewHeight(std::int16_t NewParentHeight) const;
    // Value's share of ValueMax applied to NewValueMax, rounded half to even.
    // Throws std::domain_error when ValueMax is 0.
    [[nodiscard]] static std::int32_t CalculateNewValue(const QVariant &Value, const QVariant &ValueMax,
                                                        const QVariant &NewValueMax);
    [[nodiscard]] std::int32_t EstimateNewLeft(const QVariant &NewParentWidth) const;
    [[nodiscard]] std::int32_t EstimateNewTop(const QVariant &NewParentHeight) const;
};

class clsResizeManager
{
  public:
    void SetParent(QWidget *Parent) { parent_ = Parent; }
    // An object that is not a control is kept as an empty record, never moved.
    void AddObject(QObject *Object, bool TrackHeight, bool TrackWidth, bool TrackLeft, bool TrackTop);
    void ObjectHasResized();
    void Clear() { objetos_.clear(); }
    [[nodiscard]] const std::vector<clsObjPos> &objetos() const { return objetos_; }

  private:
    QPointer<QWidget> parent_;
    std::vector<clsObjPos> objetos_;
};

class ctlResizer : public QWidget
{
    Q_OBJECT
  public:
    ctlResizer(const QString &nombre, QWidget *padre, bool habilitado);

    void AddObjToResizMngr(QObject *Object, bool TrackHeight, bool TrackWidth, bool TrackLeft, bool TrackTop);
    void InitResizeManager(QWidget *ParentObject, const QVariant &Width, const QVariant &Height);
    void ResizeUpdate();
    [[nodiscard]] QVariant RetParentName() const { return {}; }
    [[nodiscard]] bool Enabled() const { return isEnabled(); }
    void setEnabled(bool vEnabled);
    void Clear();

  signals:
    void propiedadCambiada(const QString &nombre);

  protected:
    void resizeEvent(QResizeEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

  private:
    void colocaEnEsquina();
    clsResizeManager &gestor();
    bool arrastrando_ = false;
    std::int16_t inicioX_ = 0, inicioY_ = 0;
    std::unique_ptr<clsResizeManager> gestor_;
};
